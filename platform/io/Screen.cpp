/*
 * Keeps the size and sleep setting in one static shared by the accessors; the setters only store,
 * so a reader sees a change the next time it asks.
 */
#include "platform/io/Screen.h"

namespace engine {

namespace {
struct ScreenState {
  int width = 1280;
  int height = 720;
  int sleepTimeout = Screen::kSystemSetting;
};
ScreenState& state() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
void Screen::setSize(int width, int height) {
  state().width = width;
  state().height = height;
}
int Screen::sleepTimeout() { return state().sleepTimeout; }
void Screen::setSleepTimeout(int value) { state().sleepTimeout = value; }

}  // namespace engine

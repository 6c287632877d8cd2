#pragma once
// The UI's share of the frame: it keeps the enabled canvases, takes pointer presses (mouse and
// touch, queued by the window or by tests as they arrive) and handles them in the UI phase of
// the frame, with the keyboard and pad navigation commands: presses and releases are matched to buttons and sliders using the layout of that
// moment, and the clicks they make are run after all of them were handled. Nothing here reads
// game time, so the UI works the same at time scale 0.
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UINavigation.h"

namespace engine {

class Button;
class Canvas;

struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int pointer = 0;            // kMouse, or a touch finger's id
  Vector2 position{0, 0};     // screen pixels, origin top left, y down
  static constexpr int kMouse = -1;
};

class UISystem final : public EngineSystem {
 public:
  /// The UI system of the running engine; added on first use.
  static UISystem& get();
  /// The UI system of the running engine, or null when there is none.
  static UISystem* find();

  /// Queues a pointer event for the next UI phase.
  void queuePointer(const PointerEvent& event) { pending_.push_back(event); }
  /// Queues a keyboard or pad navigation command for the next UI phase.
  void queueNavigation(NavigationCommand command) { navigation_.queue(command); }
  /// The focus of keyboard and pad navigation.
  const UINavigation& navigation() const { return navigation_; }
  UINavigation& navigation() { return navigation_; }
  /// A tap (press and release) at a screen position, for tests and bots.
  void tap(Vector2 position);

  /// The current layout of every enabled canvas for the current screen size.
  std::vector<UIElement> layout() const;
  /// The screen rectangle of `object` in the current layout (false when it is not laid out).
  bool screenRect(const GameObject* object, UIRect& out) const;
  /// True when the pointer is over an element that catches presses.
  bool isPointerOverUI(Vector2 position) const;

  void uiFrame() override;
  void sceneUnloading() override;

  void addCanvas(Canvas* canvas);
  void removeCanvas(Canvas* canvas);

 private:
  struct PointerState {
    int pointer = 0;
    Vector2 position{0, 0};
    bool down = false;
    Ref<Component> pressed;  // the Button or Slider the press started on
  };
  PointerState& state(int pointer);
  void handle(const PointerEvent& e, const std::vector<UIElement>& layout, std::vector<Ref<Button>>& clicks);
  void dragSlider(Component* handler, const std::vector<UIElement>& layout, Vector2 position);

  ComponentRegistry<Canvas> canvases_;
  std::vector<PointerEvent> pending_;
  std::vector<PointerState> pointers_;
  Ref<Button> hovered_;
  UINavigation navigation_;
};

}  // namespace engine

#pragma once
// Shared pieces of the framework tests: the folder of their scene files, a recorder component
// that scene call lists can reach, and a frame driver that reports when something happened.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace testsupport {

inline std::string dataDir() { return (std::filesystem::path(__FILE__).parent_path().parent_path() / "framework" / "data").string(); }

/// Notes what scene call lists tell it, in order.
class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder, engine::Component)
 public:
  std::vector<std::string> notes;
  void Note(const std::string& what) { notes.push_back(what); }
  static void reflect(engine::TypeBuilder<Recorder>& t);
};

/// Steps frames of `dt` until `done` holds or `limit` seconds of real time passed; returns the
/// real time (since the engine started) at which it held, or -1.
inline double stepUntil(engine::Engine& engine, const std::function<bool()>& done, float dt, double limit) {
  double end = engine.time().unscaledTime + limit;
  while (engine.time().unscaledTime < end) {
    engine.step(dt);
    if (done()) return engine.time().unscaledTime;
  }
  return -1;
}

/// Scene objects with this name in the loaded scenes, inactive ones included.
inline int countNamed(const std::string& name) {
  int n = 0;
  for (engine::GameObject* o : engine::loadedObjects(true)) n += o->name() == name ? 1 : 0;
  return n;
}

}  // namespace testsupport

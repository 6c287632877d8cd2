/*
 * Turns engine callbacks into plain data that a test can check. Probe writes its one-time and
 * enable hooks to the shared journal, so their order can be compared across several probes, while
 * its per-frame hooks only raise counters on the instance. CorePauseProbe keeps its own list
 * instead.
 */
#pragma once
// Small components that record what the engine does to them, for the core's tests.
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace testsupport {

/// Shared journal of life-cycle calls: "name.Hook".
std::vector<std::string>& journal();

class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe, engine::Component)
 public:
  std::string label = "probe";
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;
  int value = 0;
  float speed = 0;
  bool flag = false;
  engine::Ref<engine::GameObject> other;
  engine::Ref<Probe> peer;
  std::vector<int> numbers;
  engine::CallList onPoke;
  std::string lastMessage;

  static void reflect(engine::TypeBuilder<Probe>& t);
  // The label is read when the hook runs, so a probe not yet renamed by then is logged as
  // "probe.Awake".
  void Awake() override { journal().push_back(label + ".Awake"); }
  void OnEnable() override { journal().push_back(label + ".OnEnable"); }
  void Start() override { journal().push_back(label + ".Start"); }
  void Update() override {
    ++updates;
    // The counter is raised first, so a callback sees updates at 1 on its first call.
    if (onUpdate) onUpdate(this);
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal().push_back(label + ".OnDestroy"); }

  void Tick() { ++value; }
  void Add(int n) { value += n; }
  void Say(const std::string& s) { lastMessage = s; }
  void Fail() { throw std::runtime_error("probe failure"); }

  // A plain function pointer: a lambda assigned here cannot capture, and reaches its state through
  // the probe it is passed.
  void (*onUpdate)(Probe*) = nullptr;
};

/// Records the application pause and resume calls it gets.
class CorePauseProbe : public engine::Component {
  ENGINE_COMPONENT(CorePauseProbe, engine::Component)
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

}  // namespace testsupport

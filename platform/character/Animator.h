#pragma once
// A character's animation controller at run time: the values of its controller's parameters
// and, per layer, the state it plays and how far through it is. Each frame, after every
// Update (in LateUpdate), each layer first takes the first transition that holds, then moves
// its time on by the frame's game time. Playing a state or forcing its normalised time acts at
// once. The poses themselves are the renderer's business; this is the timing the game reads.
//
// Asking for a parameter, state or layer the controller does not have logs a warning naming
// this object (once per name) and changes nothing.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/character/AnimatorController.h"
#include "platform/character/AnimatorStateInfo.h"
#include "platform/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

class Animator : public Component {
  ENGINE_COMPONENT(Animator, Component)
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;  // multiplies every state's speed

  static void reflect(TypeBuilder<Animator>& t);

  /// Swaps the controller; parameters go back to their defaults and layers to their default states.
  void setController(std::shared_ptr<AnimatorController> c);

  /// True when the controller has a parameter of this name.
  bool HasParameter(const std::string& name) const { return value(name) != nullptr; }
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  /// Plays `state` on `layer` from `normalizedTime`.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
  /// Moves the current state of `layer` to `normalizedTime` without changing the state.
  void ForceNormalizedTime(float normalizedTime, int layer = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  int layerCount() const;

  /// Runs the layers on by `dt` seconds (what LateUpdate does with the frame's game time).
  void Advance(float dt);

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Value {
    bool isBool = false;
    float f = 0;
    bool b = false;
  };
  struct LayerState {
    int state = -1;
    float normalizedTime = 0;
  };
  void rebuild();
  Value* value(const std::string& name, bool wantBool, const char* op);
  const Value* value(const std::string& name) const;
  bool layerOk(int layer, const char* op) const;
  bool holds(const AnimatorTransition& t, const LayerState& ls, const AnimatorLayer& layer) const;
  const AnimatorMotion* selectedMotion(const AnimatorStateData& s) const;
  float runLength(const AnimatorStateData& s) const;
  void warnOnce(const std::string& key, const std::string& message) const;

  std::shared_ptr<AnimatorController> built_;  // the controller the run-time state was made for
  std::vector<std::string> names_;
  std::vector<Value> values_;
  std::vector<LayerState> layers_;
  mutable std::set<std::string> warned_;
};

}  // namespace engine

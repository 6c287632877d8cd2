#pragma once
// The data of a character's animation controller: its parameters and, per layer, its timed
// states and the transitions between them. Shared by every Animator that names it; loaded from
// content/animators/NAME.json (a JSON object of the AnimatorControllerData fields).
//
// A state plays for `length` seconds per run (normalised time 0 to 1, and on past 1 for as long
// as it stays current). A state with a `selector` holds several motions and plays the one whose
// threshold is nearest the selector parameter's value: the boarding state "Drive Car" plays one
// motion per "CarStatus" step this way.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflection.h"

namespace engine {

struct AnimatorParameter {
  static constexpr const char* kRecordName = "AnimatorParameter";
  std::string name;
  std::string type = "Float";  // "Float" or "Bool"
  float defaultFloat = 0;
  bool defaultBool = false;
  static void reflect(RecordBuilder<AnimatorParameter>& r);
};

struct AnimatorMotion {
  static constexpr const char* kRecordName = "AnimatorMotion";
  std::string name;
  float threshold = 0;  // the selector value this motion stands for
  float length = 1;     // seconds
  bool loop = false;
  static void reflect(RecordBuilder<AnimatorMotion>& r);
};

struct AnimatorStateData {
  static constexpr const char* kRecordName = "AnimatorState";
  std::string name;
  float length = 1;  // seconds per run, when the state has no motions
  bool loop = false;
  float speed = 1;
  std::string selector;  // a Float parameter choosing among `motions`; empty: none
  std::vector<AnimatorMotion> motions;
  static void reflect(RecordBuilder<AnimatorStateData>& r);
};

struct AnimatorCondition {
  static constexpr const char* kRecordName = "AnimatorCondition";
  std::string parameter;
  std::string mode = "If";  // Bool: "If", "IfNot"; Float: "Greater", "Less", "Equals", "NotEqual"
  float threshold = 0;
  static void reflect(RecordBuilder<AnimatorCondition>& r);
};

struct AnimatorTransition {
  static constexpr const char* kRecordName = "AnimatorTransition";
  static constexpr const char* kAnyState = "Any State";
  std::string from;  // a state of the layer, or "Any State"
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;  // with hasExitTime: the normalised time the state must have reached
  static void reflect(RecordBuilder<AnimatorTransition>& r);
};

struct AnimatorLayer {
  static constexpr const char* kRecordName = "AnimatorLayer";
  std::string name;
  std::string defaultState;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransition> transitions;  // tried in order; the first that holds is taken
  static void reflect(RecordBuilder<AnimatorLayer>& r);
};

struct AnimatorControllerData {
  static constexpr const char* kRecordName = "AnimatorController";
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  static void reflect(RecordBuilder<AnimatorControllerData>& r);

  /// Empty when the data is usable; otherwise what is wrong, naming the field
  /// ("layers[0].states[2].length: must be above 0").
  std::string validate() const;
  const AnimatorParameter* parameter(const std::string& name) const;
};

class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetKind = "AnimatorController";
  /// Throws std::invalid_argument, naming the controller and the field, when `data` is not usable.
  AnimatorController(std::string name, AnimatorControllerData data);
  const AnimatorControllerData& data() const { return data_; }

  /// Reads and checks a controller from JSON text; throws std::runtime_error naming `source`.
  static std::shared_ptr<AnimatorController> fromJson(const std::string& name, const std::string& text,
                                                      const std::string& source);

 private:
  AnimatorControllerData data_;
};

}  // namespace engine

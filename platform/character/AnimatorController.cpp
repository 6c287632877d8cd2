/*
 * Turns a controller's JSON text into checked data that can be shared. The reflect functions bind
 * field names to members, fromJson fills an AnimatorControllerData through them, and validate
 * refuses data whose names, lengths or modes do not fit together. The constructor runs validate as
 * well, so a controller built directly from code meets the same rules as one loaded by the
 * registered asset loader. Parameters are checked before layers because selectors and conditions
 * refer to them by name.
 */
#include "platform/character/AnimatorController.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/core/Assets.h"
#include "platform/core/JsonAssetFile.h"
#include "platform/core/JsonRecord.h"

namespace engine {

void AnimatorParameter::reflect(RecordBuilder<AnimatorParameter>& r) {
  r.field("name", &AnimatorParameter::name)
      .field("type", &AnimatorParameter::type)
      .field("defaultFloat", &AnimatorParameter::defaultFloat)
      .field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorMotion::reflect(RecordBuilder<AnimatorMotion>& r) {
  r.field("name", &AnimatorMotion::name)
      .field("threshold", &AnimatorMotion::threshold)
      .field("length", &AnimatorMotion::length)
      .field("loop", &AnimatorMotion::loop);
}

void AnimatorStateData::reflect(RecordBuilder<AnimatorStateData>& r) {
  r.field("name", &AnimatorStateData::name)
      .field("length", &AnimatorStateData::length)
      .field("loop", &AnimatorStateData::loop)
      .field("speed", &AnimatorStateData::speed)
      .field("selector", &AnimatorStateData::selector)
      .field("motions", &AnimatorStateData::motions);
}

void AnimatorCondition::reflect(RecordBuilder<AnimatorCondition>& r) {
  r.field("parameter", &AnimatorCondition::parameter)
      .field("mode", &AnimatorCondition::mode)
      .field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::reflect(RecordBuilder<AnimatorTransition>& r) {
  r.field("from", &AnimatorTransition::from)
      .field("to", &AnimatorTransition::to)
      .field("conditions", &AnimatorTransition::conditions)
      .field("hasExitTime", &AnimatorTransition::hasExitTime)
      .field("exitTime", &AnimatorTransition::exitTime);
}

void AnimatorLayer::reflect(RecordBuilder<AnimatorLayer>& r) {
  r.field("name", &AnimatorLayer::name)
      .field("defaultState", &AnimatorLayer::defaultState)
      .field("states", &AnimatorLayer::states)
      .field("transitions", &AnimatorLayer::transitions);
}

void AnimatorControllerData::reflect(RecordBuilder<AnimatorControllerData>& r) {
  r.field("parameters", &AnimatorControllerData::parameters).field("layers", &AnimatorControllerData::layers);
}

// Linear search; null when the name is unknown. The pointer points into `parameters`, so it is
// good only until that vector changes.
const AnimatorParameter* AnimatorControllerData::parameter(const std::string& name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

namespace {

// Builds one step of an error path: at("states", 2) gives "states[2]".
std::string at(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

}  // namespace

// Stops at the first problem found. Within a layer all states are gathered before the default
// state and transitions are looked at, so a transition may name a state listed anywhere in its
// layer.
std::string AnimatorControllerData::validate() const {
  std::set<std::string> names;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnimatorParameter& p = parameters[i];
    std::string where = at("parameters", i);
    if (p.name.empty()) return where + ".name: must not be empty";
    // insert reports false when the name is already in the set, which is how duplicates show up.
    if (!names.insert(p.name).second) return where + ".name: '" + p.name + "' is defined twice";
    if (p.type != "Float" && p.type != "Bool") return where + ".type: '" + p.type + "' is not Float or Bool";
  }
  if (layers.empty()) return "layers: there must be at least one layer";
  for (size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& layer = layers[l];
    std::string lw = at("layers", l);
    if (layer.states.empty()) return lw + ".states: a layer needs at least one state";
    std::set<std::string> states;
    for (size_t s = 0; s < layer.states.size(); ++s) {
      const AnimatorStateData& st = layer.states[s];
      std::string sw = lw + "." + at("states", s);
      if (st.name.empty()) return sw + ".name: must not be empty";
      // A transition whose `from` has this text applies to any state, so a real state of that name
      // could not be told apart from it.
      if (st.name == AnimatorTransition::kAnyState) return sw + ".name: 'Any State' is reserved";
      if (!states.insert(st.name).second) return sw + ".name: '" + st.name + "' is defined twice";
      // Written as a negated comparison so that NaN is refused too; a speed of 0 passes.
      if (!(st.speed >= 0)) return sw + ".speed: must not be negative";
      // Without a selector the state's own length counts and must be positive. With one, each
      // motion's length is checked instead and the state's own length is not looked at.
      if (st.selector.empty()) {
        if (!(st.length > 0)) return sw + ".length: must be above 0";
        if (!st.motions.empty()) return sw + ".motions: motions need a selector parameter";
      } else {
        const AnimatorParameter* p = parameter(st.selector);
        if (!p) return sw + ".selector: no parameter '" + st.selector + "'";
        if (p->type != "Float") return sw + ".selector: '" + st.selector + "' is not a Float parameter";
        if (st.motions.empty()) return sw + ".motions: a state with a selector needs motions";
        for (size_t m = 0; m < st.motions.size(); ++m)
          if (!(st.motions[m].length > 0)) return sw + "." + at("motions", m) + ".length: must be above 0";
      }
    }
    // An empty defaultState fails here as well, since no state can have an empty name.
    if (!states.count(layer.defaultState)) return lw + ".defaultState: no state '" + layer.defaultState + "'";
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
      const AnimatorTransition& tr = layer.transitions[t];
      std::string tw = lw + "." + at("transitions", t);
      if (tr.from != AnimatorTransition::kAnyState && !states.count(tr.from)) return tw + ".from: no state '" + tr.from + "'";
      // "Any State" is not let through as a target: the name can never be in `states`, so the
      // lookup fails.
      if (!states.count(tr.to)) return tw + ".to: no state '" + tr.to + "'";
      // With neither, nothing would hold the transition back, as an empty list of conditions is
      // met trivially.
      if (tr.conditions.empty() && !tr.hasExitTime) return tw + ".conditions: a transition needs a condition or an exit time";
      for (size_t c = 0; c < tr.conditions.size(); ++c) {
        const AnimatorCondition& cond = tr.conditions[c];
        std::string cw = tw + "." + at("conditions", c);
        const AnimatorParameter* p = parameter(cond.parameter);
        if (!p) return cw + ".parameter: no parameter '" + cond.parameter + "'";
        bool boolMode = cond.mode == "If" || cond.mode == "IfNot";
        bool floatMode = cond.mode == "Greater" || cond.mode == "Less" || cond.mode == "Equals" || cond.mode == "NotEqual";
        if (!boolMode && !floatMode) return cw + ".mode: '" + cond.mode + "' is not a condition mode";
        // The mode is now known to be of exactly one kind and the type to be Float or Bool, so one
        // comparison catches both mismatches: "If" on a Float gives true != false, "Less" on a
        // Bool gives false != true.
        if (boolMode != (p->type == "Bool"))
          return cw + ".mode: '" + cond.mode + "' does not fit the " + p->type + " parameter '" + p->name + "'";
      }
    }
  }
  return {};
}

AnimatorController::AnimatorController(std::string name, AnimatorControllerData data)
    : Asset(std::move(name)), data_(std::move(data)) {
  // Throwing here means no controller object ever exists with data that failed the check. The
  // message uses this->name() because the `name` parameter has already been moved from.
  std::string error = data_.validate();
  if (!error.empty()) throw std::invalid_argument("AnimatorController '" + this->name() + "': " + error);
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const std::string& name, const std::string& text,
                                                                 const std::string& source) {
  AnimatorControllerData data;
  JsonReadResult read = JsonRecord::fromJsonOverwrite(text, data);
  if (!read) throw std::runtime_error(source + ": " + read.error);
  // Checked before construction so that the error names `source` and is a runtime_error; left to
  // the constructor, it would be an invalid_argument naming only the controller.
  std::string error = data.validate();
  if (!error.empty()) throw std::runtime_error(source + ": " + error);
  return std::make_shared<AnimatorController>(name, std::move(data));
}

namespace {

// The asset name serves both to find the file under "animators" and as the controller's own name;
// file.path() becomes the source named in errors.
std::shared_ptr<Asset> loadAnimatorController(Assets& assets, const std::string& name) {
  JsonAssetFile file(assets, "AnimatorController", "animators", name);
  return AnimatorController::fromJson(name, file.text(), file.path());
}

}  // namespace

ENGINE_REGISTER_ASSET_LOADER(AnimatorController, loadAnimatorController)

}  // namespace engine

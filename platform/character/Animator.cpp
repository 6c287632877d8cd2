/*
 * Runs one state machine per layer of an animator controller, each with a current state and a
 * normalized time. LateUpdate hands the frame's time to Advance, which takes at most one
 * transition per layer and then moves the time on. Parameter names and values sit in two parallel
 * lists that rebuild fills from the controller's defaults. The setters, Play, ForceNormalizedTime
 * and Advance rebuild first if the controller field has changed; the const readers answer from the
 * last build.
 */
#include "platform/character/Animator.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator)

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

void Animator::Awake() { rebuild(); }

// Rebuilds even for the same controller, so parameters and states return to their defaults.
// Assigning the field directly has that effect only at the next call that compares it with built_.
void Animator::setController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  rebuild();
}

void Animator::rebuild() {
  // Recorded before the null test, so a null controller counts as built and is not rebuilt on each
  // call.
  built_ = controller;
  names_.clear();
  values_.clear();
  layers_.clear();
  if (!built_) return;
  const AnimatorControllerData& d = built_->data();
  for (const AnimatorParameter& p : d.parameters) {
    names_.push_back(p.name);
    Value v;
    v.isBool = p.type == "Bool";
    v.f = p.defaultFloat;
    v.b = p.defaultBool;
    values_.push_back(v);
  }
  for (const AnimatorLayer& layer : d.layers) {
    LayerState ls;
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == layer.defaultState) ls.state = static_cast<int>(i);
    layers_.push_back(ls);
  }
}

void Animator::warnOnce(const std::string& key, const std::string& message) const {
  // The key decides what is a repeat, not the text: a missing parameter reported by SetFloat stays
  // quiet when SetBool names it. Rebuilding does not clear the keys.
  if (!warned_.insert(key).second) return;
  std::string owner = gameObject() ? gameObject()->name() : std::string("?");
  Log::warning("Animator on '" + owner + "': " + message);
}

// The pointer leads into values_, so it holds only until the next rebuild. Null means an unknown
// name or the wrong type, and the setters then change nothing.
Animator::Value* Animator::value(const std::string& name, bool wantBool, const char* op) {
  if (built_ != controller) rebuild();
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) {
      if (values_[i].isBool != wantBool) {
        warnOnce(std::string(op) + ":" + name, std::string(op) + ": parameter '" + name + "' is not a " +
                                                   (wantBool ? "Bool" : "Float"));
        return nullptr;
      }
      return &values_[i];
    }
  warnOnce(std::string("param:") + name, std::string(op) + ": parameter '" + name + "' does not exist");
  return nullptr;
}

// Unlike the overload above, this neither rebuilds nor warns; GetFloat and GetBool turn null into
// 0 and false.
const Animator::Value* Animator::value(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return &values_[i];
  return nullptr;
}

void Animator::SetFloat(const std::string& name, float v) {
  if (Value* p = value(name, false, "SetFloat")) p->f = v;
}
float Animator::GetFloat(const std::string& name) const {
  const Value* p = value(name);
  return p && !p->isBool ? p->f : 0.0f;
}
void Animator::SetBool(const std::string& name, bool v) {
  if (Value* p = value(name, true, "SetBool")) p->b = v;
}
bool Animator::GetBool(const std::string& name) const {
  const Value* p = value(name);
  return p && p->isBool && p->b;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

// Without a controller there are no layers, so a true result also tells the caller that built_ is
// not null.
bool Animator::layerOk(int layer, const char* op) const {
  if (layer >= 0 && layer < layerCount()) return true;
  warnOnce(std::string("layer:") + std::to_string(layer),
           std::string(op) + ": there is no layer " + std::to_string(layer) + (built_ ? "" : " (no controller)"));
  return false;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (built_ != controller) rebuild();
  if (!layerOk(layer, "Play")) return;
  const AnimatorLayer& data = built_->data().layers[static_cast<size_t>(layer)];
  for (size_t i = 0; i < data.states.size(); ++i)
    if (data.states[i].name == state) {
      // Playing the state that is already current restarts it at the given time.
      layers_[static_cast<size_t>(layer)] = {static_cast<int>(i), normalizedTime};
      return;
    }
  warnOnce("state:" + state, "Play: there is no state '" + state + "' on layer " + std::to_string(layer));
}

void Animator::ForceNormalizedTime(float normalizedTime, int layer) {
  if (built_ != controller) rebuild();
  if (!layerOk(layer, "ForceNormalizedTime")) return;
  layers_[static_cast<size_t>(layer)].normalizedTime = normalizedTime;
}

// Picks the motion whose threshold is nearest the selector parameter; null means the state plays
// as itself. With thresholds 0, 2 and 6, a value of 3 picks 2. A value of 1 is a tie between 0 and
// 2, and the strict comparison keeps the earlier motion in the list.
const AnimatorMotion* Animator::selectedMotion(const AnimatorStateData& s) const {
  if (s.selector.empty() || s.motions.empty()) return nullptr;
  float v = GetFloat(s.selector);
  const AnimatorMotion* best = &s.motions[0];
  for (const AnimatorMotion& m : s.motions)
    if (std::fabs(m.threshold - v) < std::fabs(best->threshold - v)) best = &m;
  return best;
}

float Animator::runLength(const AnimatorStateData& s) const {
  const AnimatorMotion* m = selectedMotion(s);
  return m ? m->length : s.length;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!layerOk(layer, "GetCurrentAnimatorStateInfo")) return info;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (ls.state < 0) return info;
  const AnimatorStateData& s = built_->data().layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  const AnimatorMotion* m = selectedMotion(s);
  info.name = s.name;
  info.motion = m ? m->name : s.name;
  info.normalizedTime = ls.normalizedTime;
  info.length = m ? m->length : s.length;
  info.loop = m ? m->loop : s.loop;
  return info;
}

// Needs a valid ls.state, which Advance checks first. All conditions must pass, so a transition
// with none depends on its source state and exit time alone.
bool Animator::holds(const AnimatorTransition& t, const LayerState& ls, const AnimatorLayer& layer) const {
  const std::string& current = layer.states[static_cast<size_t>(ls.state)].name;
  if (t.from == AnimatorTransition::kAnyState) {
    if (t.to == current) return false;  // "Any State" never restarts the state it would enter
  } else if (t.from != current) {
    return false;
  }
  // The normalized time is not wrapped in looping states, so once past the exit time this test
  // stays passed until the state or its time is set anew.
  if (t.hasExitTime && ls.normalizedTime < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Value* v = value(c.parameter);
    if (!v) return false;
    if (c.mode == "If" && !v->b) return false;
    if (c.mode == "IfNot" && v->b) return false;
    if (c.mode == "Greater" && !(v->f > c.threshold)) return false;
    if (c.mode == "Less" && !(v->f < c.threshold)) return false;
    if (c.mode == "Equals" && !(v->f == c.threshold)) return false;
    if (c.mode == "NotEqual" && !(v->f != c.threshold)) return false;
  }
  return true;
}

void Animator::Advance(float dt) {
  if (built_ != controller) rebuild();
  if (!built_) return;
  const AnimatorControllerData& d = built_->data();
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerState& ls = layers_[l];
    if (ls.state < 0) continue;
    const AnimatorLayer& layer = d.layers[l];
    for (const AnimatorTransition& t : layer.transitions)
      if (holds(t, ls, layer)) {
        for (size_t i = 0; i < layer.states.size(); ++i)
          if (layer.states[i].name == t.to) ls = {static_cast<int>(i), 0.0f};
        // The first transition that holds wins, so their order is their priority. Stopping here
        // also means that going from A through B to C takes at least two calls.
        break;
      }
    // Looked up after the transition, so a newly entered state already receives this whole step.
    const AnimatorStateData& s = layer.states[static_cast<size_t>(ls.state)];
    // Time runs in fractions of the motion's length: 0.5 seconds at speeds 1 and 2 over a length
    // of 4 adds 0.25.
    ls.normalizedTime += dt * speed * s.speed / runLength(s);
  }
}

void Animator::LateUpdate() { Advance(Time::deltaTime()); }

}  // namespace engine

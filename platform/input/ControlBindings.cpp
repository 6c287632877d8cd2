/*
 * Maps game actions to two keys and one gamepad button, and answers whether an action is held or
 * was just pressed. The bindings start from built-in defaults and are kept in the preferences as
 * JSON text that uses names, not numbers. Reading that text lays the usable values over the
 * defaults, so a damaged or older text still gives a full set. Conflicts are looked for only
 * between actions that can be live at the same time.
 */
#include "platform/input/ControlBindings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace engine {

namespace {

// Indexed by ControlAction, so the order must follow the enum. The names are also the keys of the
// stored text: after a renaming, an entry kept under the old name is no longer found and the
// default applies.
const char* const kActionNames[kControlActionCount] = {
    "Drive", "Brake", "SteerLeft", "SteerRight", "Handbrake", "Nitro", "Camera",
    "WalkForward", "WalkBack", "WalkLeft", "WalkRight", "GetIn", "Pause",
};

// Indexed by GamepadButton and written to the stored text, so order and spelling both matter.
const char* const kPadNames[kGamepadButtonCount] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "Misc1", "Paddle1",
    "Paddle2", "Paddle3", "Paddle4", "Touchpad",
};

// The range tests here and in isWalking depend on the order of the enum: an action inserted
// between two others can land in a group it does not belong to. Camera and Pause belong to both
// groups.
bool isDriving(ControlAction a) { return a <= ControlAction::Camera || a == ControlAction::Pause; }
bool isWalking(ControlAction a) {
  return (a >= ControlAction::WalkForward && a <= ControlAction::GetIn) || a == ControlAction::Camera ||
         a == ControlAction::Pause;
}
// Two actions can be asked for in the same frame: while driving, or while walking the driver.
bool liveTogether(ControlAction a, ControlAction b) {
  // Drive and WalkForward may both use W, since one is for driving and the other for walking.
  // Camera shares a group with both, so a key it has in common with either is a conflict.
  return (isDriving(a) && isDriving(b)) || (isWalking(a) && isWalking(b));
}

bool padHeld(const PadBinding& pad) {
  if (!pad.bound) return false;
  for (const Gamepad& p : Input::get().gamepads())
    if (p.button(pad.button)) return true;
  return false;
}

// The match is exact, including case; -1 means no such button.
int padFromName(const std::string& name) {
  for (int i = 0; i < kGamepadButtonCount; ++i)
    if (name == kPadNames[i]) return i;
  return -1;
}

}  // namespace

const char* actionName(ControlAction action) { return kActionNames[static_cast<size_t>(action)]; }

// The list is built once, on the first call, and its order sets the order of conflicts() and of
// the stored text.
const std::array<ControlAction, kControlActionCount>& allActions() {
  static const std::array<ControlAction, kControlActionCount> all = [] {
    std::array<ControlAction, kControlActionCount> a{};
    for (int i = 0; i < kControlActionCount; ++i) a[i] = static_cast<ControlAction>(i);
    return a;
  }();
  return all;
}

ControlBindings ControlBindings::defaults() {
  ControlBindings b;
  // Leaving out pad keeps the action without a gamepad button, as for driving, steering and
  // walking below.
  auto set = [&b](ControlAction a, KeyCode k0, KeyCode k1, int pad = -1) {
    ActionBinding& x = b.bindings_[index(a)];
    x.keys = {k0, k1};
    if (pad >= 0) x.pad = PadBinding{true, static_cast<GamepadButton>(pad)};
  };
  using K = KeyCode;
  using P = GamepadButton;
  set(ControlAction::Drive, K::W, K::UpArrow);
  set(ControlAction::Brake, K::S, K::DownArrow);
  set(ControlAction::SteerLeft, K::A, K::LeftArrow);
  set(ControlAction::SteerRight, K::D, K::RightArrow);
  set(ControlAction::Handbrake, K::Space, K::None, static_cast<int>(P::A));
  set(ControlAction::Nitro, K::LeftShift, K::None, static_cast<int>(P::X));
  set(ControlAction::Camera, K::C, K::None, static_cast<int>(P::RightShoulder));
  set(ControlAction::WalkForward, K::W, K::UpArrow);
  set(ControlAction::WalkBack, K::S, K::DownArrow);
  set(ControlAction::WalkLeft, K::A, K::LeftArrow);
  set(ControlAction::WalkRight, K::D, K::RightArrow);
  set(ControlAction::GetIn, K::F, K::None, static_cast<int>(P::Y));
  set(ControlAction::Pause, K::Escape, K::None, static_cast<int>(P::Start));
  return b;
}

// A slot outside the key list makes at() throw std::out_of_range; a negative one turns into a huge
// index and throws too. Clashes are not checked here, so a caller that cares asks conflicts().
void ControlBindings::bindKey(ControlAction action, int slot, KeyCode key) {
  bindings_[index(action)].keys.at(static_cast<size_t>(slot)) = key;
}

void ControlBindings::bindPad(ControlAction action, PadBinding pad) { bindings_[index(action)].pad = pad; }

// Lists the other actions that share a key, in either slot, or the pad button with this one.
// Binding Nitro to Space on top of the defaults makes conflicts(Nitro) return Handbrake. Empty key
// slots and an unbound pad are passed over, or two actions with a free slot would seem to clash.
std::vector<ControlAction> ControlBindings::conflicts(ControlAction action) const {
  const ActionBinding& mine = of(action);
  std::vector<ControlAction> found;
  for (ControlAction other : allActions()) {
    if (other == action || !liveTogether(action, other)) continue;
    const ActionBinding& theirs = of(other);
    bool shared = mine.pad.bound && mine.pad == theirs.pad;
    for (KeyCode k : mine.keys)
      if (k != KeyCode::None && std::find(theirs.keys.begin(), theirs.keys.end(), k) != theirs.keys.end()) shared = true;
    if (shared) found.push_back(other);
  }
  return found;
}

bool ControlBindings::held(ControlAction action) const {
  const ActionBinding& b = of(action);
  for (KeyCode k : b.keys)
    if (k != KeyCode::None && Input::GetKeyboardKey(k)) return true;
  return padHeld(b.pad);
}

bool ControlBindings::pressed(ControlAction action) const {
  const ActionBinding& b = of(action);
  for (KeyCode k : b.keys)
    if (k != KeyCode::None && Input::GetKeyboardKeyDown(k)) return true;
  // The bound flag is tested first, because an unbound PadBinding still has a button value that
  // would otherwise be asked for.
  return b.pad.bound && Input::GetPadButtonDown(b.pad.button);
}

std::string ControlBindings::toText() const {
  // ordered_json keeps the order of insertion, whereas plain json sorts its keys by name.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (ControlAction a : allActions()) {
    const ActionBinding& b = of(a);
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    // An empty name stands for a free slot, and fromText reads it back as one.
    for (KeyCode k : b.keys) keys.push_back(k == KeyCode::None ? "" : keyName(k));
    // The library turns a braced list of pairs that start with a string into an object, so this
    // makes one with "keys" and "pad".
    doc[actionName(a)] = {{"keys", keys}, {"pad", b.pad.bound ? kPadNames[static_cast<size_t>(b.pad.button)] : ""}};
  }
  return doc.dump();
}

ControlBindings ControlBindings::fromText(const std::string& text, std::string* problem) {
  ControlBindings result = defaults();
  std::vector<std::string> skipped;
  // With exceptions turned off, broken text yields a discarded value, which fails the is_object
  // test just as an array or a number does.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    if (problem) *problem = "the bindings are not a JSON object";
    return result;
  }
  for (ControlAction a : allActions()) {
    auto entry = doc.find(actionName(a));
    if (entry == doc.end()) continue;  // an action added after the bindings were kept
    ActionBinding& b = result.bindings_[index(a)];
    const std::string name = actionName(a);
    auto keys = entry->find("keys");
    if (keys != entry->end() && keys->is_array() && keys->size() == 2) {
      for (size_t slot = 0; slot < 2; ++slot) {
        const nlohmann::json& k = (*keys)[slot];
        KeyCode key = k.is_string() ? keyFromName(k.get<std::string>()) : KeyCode::None;
        // An empty string clears the slot on purpose, while an unknown name or a non-string keeps
        // the default and is reported. For Drive, ["", 5] frees the first slot, leaves UpArrow in
        // the second and reports "Drive.keys[1]".
        if (k.is_string() && (k.get<std::string>().empty() || key != KeyCode::None))
          b.keys[slot] = key;
        else
          skipped.push_back(name + ".keys[" + std::to_string(slot) + "]");
      }
    } else if (keys != entry->end()) {
      skipped.push_back(name + ".keys");
    }
    auto pad = entry->find("pad");
    if (pad != entry->end()) {
      // Same rule as for keys: an empty string unbinds the button, a known name binds it, and
      // anything else keeps the default and is reported.
      int button = pad->is_string() ? padFromName(pad->get<std::string>()) : -1;
      if (pad->is_string() && pad->get<std::string>().empty())
        b.pad = PadBinding{};
      else if (button >= 0)
        b.pad = PadBinding{true, static_cast<GamepadButton>(button)};
      else
        skipped.push_back(name + ".pad");
    }
  }
  if (problem) {
    // Cleared first, so an empty problem tells the caller that nothing was skipped, whatever the
    // string held before.
    problem->clear();
    for (const std::string& s : skipped) *problem += (problem->empty() ? "" : ", ") + s;
  }
  return result;
}

ControlBindings ControlBindings::load() {
  // Without stored bindings the defaults are used quietly; a warning is logged only when stored
  // text had parts that could not be used.
  if (!Preferences::HasKey(kPreferenceKey)) return defaults();
  std::string problem;
  ControlBindings b = fromText(Preferences::GetString(kPreferenceKey), &problem);
  if (!problem.empty())
    Log::warning(std::string("Control bindings in the preferences: kept the default for ") + problem);
  return b;
}

void ControlBindings::store() const {
  Preferences::SetString(kPreferenceKey, toText());
  Preferences::Save();
}

}  // namespace engine

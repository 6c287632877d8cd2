/*
 * Fills a Text from a template in which braced action names stand for keys. OnEnable writes it
 * unconditionally; after that Update compares the stored bindings with the live ones and calls
 * refresh only when they differ. The writing goes through expand, which resolves each name with
 * actionNamed and lists its keys with keysOf. Where expand tolerates a bad placeholder and prints
 * it as written, validate stops at the first one and reports it.
 */
#include "gameplay/BoundKeysText.h"

#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UpperCase.h"

ENGINE_REGISTER_COMPONENT(BoundKeysText)

namespace {

/// The key as a player reads it on the keyboard: "W", "SPACE", "LEFT SHIFT", "UP ARROW".
std::string readableKey(engine::KeyCode key) {
  using K = engine::KeyCode;
  switch (key) {
    case K::UpArrow: return "UP ARROW";
    case K::DownArrow: return "DOWN ARROW";
    case K::LeftArrow: return "LEFT ARROW";
    case K::RightArrow: return "RIGHT ARROW";
    case K::LeftShift: return "LEFT SHIFT";
    case K::RightShift: return "RIGHT SHIFT";
    case K::LeftControl: return "LEFT CTRL";
    case K::RightControl: return "RIGHT CTRL";
    case K::LeftAlt: return "LEFT ALT";
    case K::RightAlt: return "RIGHT ALT";
    case K::Return: return "ENTER";
    default: break;
  }
  std::string name = engine::keyName(key);
  // A prefix test, as rfind may only match at position 0; dropping the five letters turns "Alpha1"
  // into "1".
  if (name.rfind("Alpha", 0) == 0) return name.substr(5);  // the digit keys
  return engine::upperCase(name);
}

std::optional<engine::ControlAction> actionNamed(const std::string& name) {
  for (engine::ControlAction a : engine::allActions())
    if (name == engine::actionName(a)) return a;
  return std::nullopt;
}

std::string keysOf(const engine::ActionBinding& b) {
  std::string out;
  // Empty slots are skipped before the slash is added, so W, None, UpArrow gives "W/UP ARROW".
  for (engine::KeyCode k : b.keys)
    if (k != engine::KeyCode::None) out += (out.empty() ? "" : "/") + readableKey(k);
  return out.empty() ? "NO KEY" : out;
}

}  // namespace

void BoundKeysText::reflect(engine::TypeBuilder<BoundKeysText>& t) { t.field("Template", &BoundKeysText::Template); }

std::string BoundKeysText::expand(const std::string& templ, const engine::ControlBindings& bindings) {
  std::string out;
  size_t from = 0;
  // In "Press {Drive} now" open is 6 and close 12, so the name is the 5 characters from 7, and the
  // search resumes at 13.
  for (size_t open; (open = templ.find('{', from)) != std::string::npos;) {
    const size_t close = templ.find('}', open);
    // Leaves `from` at the unclosed stretch, so the return below appends it unchanged.
    if (close == std::string::npos) break;
    out += templ.substr(from, open - from);
    const std::string name = templ.substr(open + 1, close - open - 1);
    if (auto action = actionNamed(name)) out += keysOf(bindings.of(*action));
    else out += templ.substr(open, close - open + 1);  // not an action: left as written
    from = close + 1;
  }
  return out + templ.substr(from);
}

std::string BoundKeysText::validate() const {
  for (size_t open = Template.find('{'); open != std::string::npos; open = Template.find('{', open + 1)) {
    const size_t close = Template.find('}', open);
    if (close == std::string::npos) return "BoundKeysText.Template: '{' without '}' in \"" + Template + "\"";
    const std::string name = Template.substr(open + 1, close - open - 1);
    if (!actionNamed(name)) return "BoundKeysText.Template: {" + name + "} names no control action";
  }
  return {};
}

void BoundKeysText::OnEnable() { refresh(); }

// The bindings change only in the settings, but a tip may be shown over a level the player
// rebinds in (a scenario, a future in-level settings page); comparing them is cheap.
void BoundKeysText::Update() {
  // The empty case is tested first, as the comparison dereferences the optional.
  if (!shownFor_ || !(*shownFor_ == engine::Input::get().controlBindings())) refresh();
}

void BoundKeysText::refresh() {
  const engine::ControlBindings& bindings = engine::Input::get().controlBindings();
  if (auto* text = GetComponent<engine::Text>()) text->text = expand(Template, bindings);
  // Stored even when there is no Text, otherwise Update would call refresh again every frame.
  shownFor_ = bindings;
}

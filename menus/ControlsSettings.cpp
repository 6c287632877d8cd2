/*
 * Builds one row per action by copying a template, then switches between two states: idle, or
 * waiting for the one press that fills a slot. A click on a slot leads to Listen, Update polls the
 * input until a press answers, and apply hands the changed bindings to the input, stores them and
 * redraws the rows. Menu navigation is off during the wait, so the code that ends a wait goes
 * through stopListening, which turns it on again. The rows must stay in the order of the action
 * values, because refresh turns a row's index back into its action.
 */
#include "menus/ControlsSettings.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(ControlsSettings)

namespace {

// What the player reads for each action.
const char* const kActionTitles[engine::kControlActionCount] = {
    "DRIVE", "BRAKE / REVERSE", "STEER LEFT", "STEER RIGHT", "HANDBRAKE", "NITRO", "CAMERA",
    "WALK FORWARD", "WALK BACK", "WALK LEFT", "WALK RIGHT", "GET IN", "PAUSE",
};

// The enum value is the index, so the titles must follow the order of the enum. A list with too
// few titles would still compile and leave null pointers at its end.
const char* title(engine::ControlAction a) { return kActionTitles[static_cast<size_t>(a)]; }

// A null object gives a null result, so lookups can be chained: a row without "Key0" simply has no
// "Label" to write to.
engine::GameObject* child(engine::GameObject* o, const char* name) {
  engine::Transform* t = o ? o->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void setText(engine::GameObject* o, const std::string& text) {
  if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = text;
}

std::string keyText(engine::KeyCode k) { return k == engine::KeyCode::None ? "-" : engine::keyName(k); }

// Indexed by the button's value: 0 to 20 have a name, in the order of the enum.
const char* const kPadNames[] = {"A", "B", "X", "Y", "BACK", "GUIDE", "START", "L3", "R3", "LB", "RB",
                                 "D-UP", "D-DOWN", "D-LEFT", "D-RIGHT", "MISC", "P1", "P2", "P3", "P4", "PAD"};

std::string padText(const engine::PadBinding& p) {
  return p.bound ? std::string("PAD ") + kPadNames[static_cast<size_t>(p.button)] : "-";
}

}  // namespace

void ControlsSettings::reflect(engine::TypeBuilder<ControlsSettings>& t) {
  t.field("RowTemplate", &ControlsSettings::RowTemplate)
      .field("RowsParent", &ControlsSettings::RowsParent)
      .field("Prompt", &ControlsSettings::Prompt)
      .field("RowSpacing", &ControlsSettings::RowSpacing)
      .method("ResetDefaults", &ControlsSettings::ResetDefaults);
}

void ControlsSettings::Start() {
  buildRows();
  refresh();
}

void ControlsSettings::OnDisable() { stopListening(); }

void ControlsSettings::buildRows() {
  engine::GameObject* templ = RowTemplate.get();
  engine::GameObject* parent = RowsParent.get();
  // Without a template or parent rows_ stays empty, and refresh then only writes the prompt.
  if (!templ || !parent) return;
  auto* templRect = templ->GetComponent<engine::RectTransform>();
  const engine::Vector2 top = templRect ? templRect->anchoredPosition : engine::Vector2{0, 0};
  for (engine::ControlAction action : engine::allActions()) {
    engine::GameObject* row = engine::GameObject::Instantiate(templ, parent->transform());
    row->setName(std::string("Row") + engine::actionName(action));
    // Placed by the action's value: with spacing 52 and the template at y = 0, action 3 stands at
    // y = -156.
    if (auto* rect = row->GetComponent<engine::RectTransform>())
      rect->anchoredPosition = {top.x, top.y - RowSpacing * static_cast<float>(static_cast<int>(action))};
    setText(child(row, "Action"), title(action));
    const char* slots[] = {"Key0", "Key1", "Pad"};
    // Slots 0 and 1 are also the indices into the binding's keys; 2 stands for the pad.
    for (int slot = 0; slot < 3; ++slot)
      if (auto* button = child(row, slots[slot]) ? child(row, slots[slot])->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener([this, action, slot] { Listen(action, slot); }, this);
    row->SetActive(true);
    rows_.push_back(row);
  }
}

void ControlsSettings::refresh() {
  const engine::ControlBindings& b = engine::Input::get().controlBindings();
  for (size_t i = 0; i < rows_.size(); ++i) {
    engine::GameObject* row = rows_[i].get();
    if (!row) continue;
    const auto action = static_cast<engine::ControlAction>(i);
    const engine::ActionBinding& a = b.of(action);
    setText(child(child(row, "Key0"), "Label"), keyText(a.keys[0]));
    setText(child(child(row, "Key1"), "Label"), keyText(a.keys[1]));
    setText(child(child(row, "Pad"), "Label"), padText(a.pad));
    std::string clash;
    // The first clash brings the lead-in, later ones a comma, as in "SAME AS NITRO, CAMERA".
    for (engine::ControlAction other : b.conflicts(action)) clash += (clash.empty() ? "SAME AS " : ", ") + std::string(title(other));
    setText(child(row, "Conflict"), clash);
  }
  if (engine::Text* p = Prompt.get()) {
    if (listening_)
      p->text = std::string(listening_->slot == 2 ? "PRESS A PAD BUTTON FOR " : "PRESS A KEY FOR ") + title(listening_->action) +
                "  (ESCAPE CANCELS, BACKSPACE CLEARS)";
    else
      p->text = "CHOOSE A KEY OR BUTTON TO CHANGE IT";
  }
}

void ControlsSettings::Listen(engine::ControlAction action, int slot) {
  // A second call during a wait moves the wait to the new slot.
  listening_ = Waiting{action, slot, engine::Time::frameCount()};
  // The keys the menus move by must bind, not navigate, while the panel waits.
  engine::Input::get().navigateUI = false;
  refresh();
}

void ControlsSettings::stopListening() {
  // Lets OnDisable and ResetDefaults call this in either state.
  if (!listening_) return;
  listening_.reset();
  if (engine::Input* in = engine::Input::find()) in->navigateUI = true;
  refresh();
}

void ControlsSettings::ResetDefaults() {
  // Ends a wait first, so that the next key press cannot change the fresh defaults.
  stopListening();
  apply(engine::ControlBindings::defaults());
}

void ControlsSettings::apply(const engine::ControlBindings& b) {
  // The input needs the new set before refresh, which reads the bindings back from it.
  engine::Input::get().setControlBindings(b);
  b.store();
  refresh();
}

void ControlsSettings::Update() {
  // A wait begun in frame 100 is first answered in frame 101.
  if (!listening_ || engine::Time::frameCount() <= listening_->fromFrame) return;
  const Waiting w = *listening_;
  // Tested ahead of the scan below, so Escape, Backspace and Delete cannot be bound to an action
  // here. They work for the pad slot too.
  if (engine::Input::GetKeyboardKeyDown(engine::KeyCode::Escape)) {
    stopListening();
    return;
  }
  // Edited as a copy; the input's own bindings change in apply.
  engine::ControlBindings b = engine::Input::get().controlBindings();
  if (engine::Input::GetKeyboardKeyDown(engine::KeyCode::Backspace) ||
      engine::Input::GetKeyboardKeyDown(engine::KeyCode::Delete)) {
    if (w.slot == 2) b.bindPad(w.action, engine::PadBinding{});
    else b.bindKey(w.action, w.slot, engine::KeyCode::None);
    stopListening();
    apply(b);
    return;
  }
  if (w.slot == 2) {
    for (int i = 0; i < engine::kGamepadButtonCount; ++i) {
      const auto button = static_cast<engine::GamepadButton>(i);
      if (!engine::Input::GetPadButtonDown(button)) continue;
      b.bindPad(w.action, engine::PadBinding{true, button});
      stopListening();
      apply(b);
      return;
    }
    return;
  }
  // If several keys go down in one frame, the lowest code wins.
  for (int code = 1; code < engine::kKeyCodeCount; ++code) {
    const auto key = static_cast<engine::KeyCode>(code);
    if (!engine::isKnownKey(key) || !engine::Input::GetKeyboardKeyDown(key)) continue;
    // The window's own keys (full screen, screenshot) keep their jobs: a player taking a
    // screenshot of the list must not bind F12 to driving.
    if (key == engine::KeyCode::F11 || key == engine::KeyCode::F12) continue;
    b.bindKey(w.action, w.slot, key);
    stopListening();
    apply(b);
    return;
  }
}

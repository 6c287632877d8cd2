#pragma once
// The key and button list of the settings: a row for every player action with its two keys and
// its pad button. Pressing a slot waits for the next key (or, in the pad slot, pad button) and
// binds it; Escape cancels, Backspace or Delete clears the slot. Actions that share a key while
// both are live show what they clash with. RESET puts the defaults back. Every change is kept in
// the preferences at once and reaches the game's input straight away.
//
// The rows are copies of RowTemplate (an inactive object with the children "Action" and
// "Conflict" (texts) and "Key0", "Key1", "Pad" (buttons with a "Label" text)), stacked
// RowSpacing apart from the template's own position under RowsParent.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/input/ControlBindings.h"
#include "platform/ui/Text.h"

class ControlsSettings : public engine::Component {
  ENGINE_COMPONENT(ControlsSettings, engine::Component)
 public:
  engine::Ref<engine::GameObject> RowTemplate;
  engine::Ref<engine::GameObject> RowsParent;
  engine::Ref<engine::Text> Prompt;  // what the panel waits for, or a hint
  float RowSpacing = 52;             // reference pixels between rows

  /// Starts waiting for a key for the action's slot 0 or 1, or (slot 2) a pad button.
  void Listen(engine::ControlAction action, int slot);
  /// Waiting for a key or button now.
  bool listening() const { return listening_.has_value(); }
  /// Puts back the default keys and buttons.
  void ResetDefaults();

  void Start() override;
  void OnDisable() override;
  void Update() override;

  static void reflect(engine::TypeBuilder<ControlsSettings>& t);

 private:
  struct Waiting {
    engine::ControlAction action;
    int slot;
    uint64_t fromFrame;  // the press that started listening is not taken as the answer
  };
  void buildRows();
  void refresh();
  void apply(const engine::ControlBindings& b);
  void stopListening();

  std::optional<Waiting> listening_;
  std::vector<engine::Ref<engine::GameObject>> rows_;
};

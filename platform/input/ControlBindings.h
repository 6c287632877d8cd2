#pragma once
// Which keys and gamepad button give each of the player's actions, rebindable in the settings
// and kept in the preferences. Each action has two key slots and one pad button. Actions that are
// used at the same time (while driving, or while walking the driver) must not share a key or a
// button; conflicts() says which do, so the settings can show them. Walking and driving may
// share keys, since only one of them is live at a time.
#include <array>
#include <string>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/core/EnumValues.h"

namespace engine {

enum class ControlAction : int32_t {
  Drive = 0, Brake, SteerLeft, SteerRight, Handbrake, Nitro, Camera,
  WalkForward, WalkBack, WalkLeft, WalkRight, GetIn, Pause,
};
inline constexpr int kControlActionCount = 13;

/// The action's name as the settings and the preferences write it ("SteerLeft").
const char* actionName(ControlAction action);
/// Every action in the settings' order.
const std::array<ControlAction, kControlActionCount>& allActions();

/// A pad button, or none.
struct PadBinding {
  bool bound = false;
  GamepadButton button = GamepadButton::A;
  friend bool operator==(const PadBinding&, const PadBinding&) = default;
};

struct ActionBinding {
  std::array<KeyCode, 2> keys{KeyCode::None, KeyCode::None};
  PadBinding pad;
  friend bool operator==(const ActionBinding&, const ActionBinding&) = default;
};

class ControlBindings {
 public:
  /// The preferences key the bindings are kept under.
  static constexpr const char* kPreferenceKey = "Controls";

  /// W/S or the up and down arrows, A/D or the left and right arrows, Space handbrake, Left
  /// Shift nitro, C camera, W/A/S/D walking, F get in, Escape pause; the pad's A, X, Y,
  /// right shoulder and Start.
  static ControlBindings defaults();

  const ActionBinding& of(ControlAction action) const { return bindings_[index(action)]; }
  /// Puts a key in one of the action's two slots (0 or 1); KeyCode::None clears the slot.
  void bindKey(ControlAction action, int slot, KeyCode key);
  void bindPad(ControlAction action, PadBinding pad);
  /// The actions live at the same time as `action` that share one of its keys or its button.
  std::vector<ControlAction> conflicts(ControlAction action) const;

  /// True while a key or the pad button of the action is held (on the running engine's input).
  bool held(ControlAction action) const;
  /// True in the frame a key or the pad button of the action went down.
  bool pressed(ControlAction action) const;

  /// The bindings as JSON text, for the preferences.
  std::string toText() const;
  /// Reads bindings written by toText; actions or slots missing or unreadable keep their
  /// defaults, and `problem` (when given) says what was skipped.
  static ControlBindings fromText(const std::string& text, std::string* problem = nullptr);

  /// The bindings kept in the preferences, or the defaults (a warning names what was skipped).
  static ControlBindings load();
  /// Writes the bindings to the preferences (saved with them).
  void store() const;

  friend bool operator==(const ControlBindings&, const ControlBindings&) = default;

 private:
  static size_t index(ControlAction action) { return static_cast<size_t>(action); }
  std::array<ActionBinding, kControlActionCount> bindings_{};
};

template <>
struct EnumValues<ControlAction> : EnumValueList<ControlAction::Drive, ControlAction::Brake, ControlAction::SteerLeft, ControlAction::SteerRight, ControlAction::Handbrake, ControlAction::Nitro, ControlAction::Camera, ControlAction::WalkForward, ControlAction::WalkBack, ControlAction::WalkLeft, ControlAction::WalkRight, ControlAction::GetIn, ControlAction::Pause> {};

}  // namespace engine

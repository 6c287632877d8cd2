#pragma once
// A pressable UI element. A press that is released over the same button clicks it: onClick runs
// its scene-wired calls, then its run-time listeners. The button tints the graphic on its object
// by state (normal, hovered, pressed, not interactable). A button inside a canvas group that is
// not interactable does not click. Keyboard and pad navigation: see UINavigation.
#include <cstdint>

#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

template <class T> class TypeBuilder;

/// An arrow key (or d-pad direction) that presses a button directly: a screen's previous and
/// next arrows, so the arrows browse cars or drivers while the focus stays on the main choice.
enum class ArrowKey : int32_t { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

class Button : public Component {
  ENGINE_COMPONENT(Button, Component)
 public:
  CallList onClick;
  bool interactable = true;
  bool navigable = true;    // Tab, the arrow keys and the d-pad can focus it
  bool backButton = false;  // the back key (Escape, pad B/Back/Start) presses it when it is the topmost one shown
  bool firstFocus = false;  // the focus starts here when its screen appears (else on the first control)
  ArrowKey arrowKey = ArrowKey::None;  // this arrow presses it while it can be reached, instead of moving the focus
  Color normalColor = Color::white();
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
  Color pressedColor{0.72f, 0.72f, 0.72f, 1};
  Color disabledColor{0.7f, 0.7f, 0.7f, 0.5f};

  /// Clicks the button as a tap would: runs onClick when the button is active, enabled and
  /// interactable (its canvas groups included). Returns whether it ran.
  bool Click();
  /// Interactable here and in every enclosing canvas group.
  bool IsInteractable() const;

  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }
  /// The tint for the current state.
  Color stateColor() const;

  static void reflect(TypeBuilder<Button>& t);

 protected:
  void OnDisable() override;

 private:
  friend class UISystem;
  bool hovered_ = false;
  bool pressed_ = false;
};

template <>
struct EnumValues<ArrowKey> : EnumValueList<ArrowKey::None, ArrowKey::Left, ArrowKey::Right, ArrowKey::Up, ArrowKey::Down> {};

}  // namespace engine

/*
 * Decides whether a button may be clicked and which tint it shows, from its own flags and the
 * canvas groups around it.
 */
#include "platform/ui/Button.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button)

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("onClick", &Button::onClick)
      .field("interactable", &Button::interactable)
      .field("navigable", &Button::navigable)
      .field("firstFocus", &Button::firstFocus)
      .field("arrowKey", &Button::arrowKey)
      .field("backButton", &Button::backButton)
      .field("normalColor", &Button::normalColor)
      .field("highlightedColor", &Button::highlightedColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::groupsAllowInteraction(gameObject()); }

bool Button::Click() {
  // Checked on each call, so clicks made from code obey the same conditions.
  if (isDestroying() || !isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

Color Button::stateColor() const {
  // The order is the priority: a button both hovered and pressed shows pressedColor, and a blocked
  // one shows disabledColor whatever the pointer does.
  if (!IsInteractable()) return disabledColor;
  if (pressed_) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

void Button::OnDisable() {
  // Forgotten here so that a button enabled again doesn't come back looking held or hovered.
  hovered_ = false;
  pressed_ = false;
}

}  // namespace engine

#include "platform/input/TouchStick.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TouchStick)

void TouchStick::reflect(TypeBuilder<TouchStick>& t) { t.field("knob", &TouchStick::knob); }

void TouchStick::release() {
  if (held_) Input::controls().setStick({0, 0});
  held_ = false;
  if (RectTransform* k = knob.get()) k->anchoredPosition = {0, 0};
}

void TouchStick::OnDisable() { release(); }

void TouchStick::Update() {
  UISystem* ui = UISystem::find();
  UIRect rect;
  if (!ui || !ui->screenRect(gameObject(), rect) || rect.width <= 0) {
    release();
    return;
  }
  const Touch* owner = nullptr;
  for (const Touch& t : Input::touches()) {
    if (held_ && t.fingerId == finger_) owner = &t;
    // A finger that comes down on the stick takes it, when no other finger holds it.
    if (!held_ && t.phase == TouchPhase::Began && rect.contains(t.position.x, t.position.y)) {
      held_ = true;
      finger_ = t.fingerId;
      owner = &t;
    }
  }
  if (!held_) return;
  if (!owner || owner->phase == TouchPhase::Ended || owner->phase == TouchPhase::Canceled) {
    release();
    return;
  }
  const float radius = rect.width / 2;
  Vector2 offset = (owner->position - rect.center()) / radius;
  offset.y = -offset.y;  // screen y runs down, the stick's forward is up
  if (float length = glm::length(offset); length > 1) offset /= length;
  Input::controls().setStick(offset);
  if (RectTransform* k = knob.get()) {
    // The knob travels within the stick's own rectangle, in canvas units.
    if (auto* own = GetComponent<RectTransform>()) k->anchoredPosition = offset * (own->sizeDelta.x / 2);
  }
}

}  // namespace engine

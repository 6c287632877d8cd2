/*
 * Eases the orbit step x towards a target each frame and then turns the object about vehicleRoot
 * by it. A moving finger sets the target from its drag; with no finger, or more than one, the
 * target is a slow drift.
 */
#include "gameplay/CamRotate.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

ENGINE_REGISTER_COMPONENT(CamRotate)

void CamRotate::reflect(engine::TypeBuilder<CamRotate>& t) {
  t.field("cameraRotateSpeed", &CamRotate::cameraRotateSpeed)
      .field("vehicleRoot", &CamRotate::vehicleRoot)
      .field("x", &CamRotate::x)
      .field("y", &CamRotate::y)
      .field("inBackGround", &CamRotate::inBackGround);
}

void CamRotate::Update() {
  namespace Mathf = engine::Mathf;
  const float dt = engine::Time::deltaTime();
  engine::Camera* view = engine::Camera::main();
  // A single finger held still changes nothing here, so the orbit goes on at its last step.
  if (engine::Input::touchCount() == 1) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Moved) {
      // At speed 5 the drag target lies within -10 to 10, against 0.25 when idle.
      x = Mathf::Lerp(x, Mathf::Clamp(touch.deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed, 5 * dt);
      if (view) {
        view->fieldOfView = Mathf::Clamp(view->fieldOfView, 20.0f, 60.0f);
        view->fieldOfView = Mathf::Lerp(view->fieldOfView, 60.0f, dt);
      }
    }
  } else {
    x = Mathf::Lerp(x, cameraRotateSpeed * 0.05f, 5 * dt);
    if (view) view->fieldOfView = Mathf::Lerp(view->fieldOfView, 45.0f, dt);
  }
  if (engine::Transform* root = vehicleRoot.get()) transform()->RotateAround(root->position(), engine::Vec3::up, x);
}

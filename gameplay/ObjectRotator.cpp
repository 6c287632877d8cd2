/*
 * Start records the object's local Euler angles and whether it has a collider or body; Update then
 * advances the angle and writes it over one component of that record.
 */
#include "gameplay/ObjectRotator.h"

#include "platform/core/Time.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"

ENGINE_REGISTER_COMPONENT(ObjectRotator)

void ObjectRotator::reflect(engine::TypeBuilder<ObjectRotator>& t) {
  t.field("RotateAxis", &ObjectRotator::RotateAxis)
      .field("RotarSpeed", &ObjectRotator::RotarSpeed)
      .field("rotateDegree", &ObjectRotator::rotateDegree)
      .field("OriginalRotate", &ObjectRotator::OriginalRotate);
}

void ObjectRotator::Start() {
  OriginalRotate = transform()->localEulerAngles();
  decor_ = !GetComponentInChildren<engine::Collider>(true) && !GetComponentInChildren<engine::Rigidbody>(true);
}

void ObjectRotator::Update() {
  // The remainder keeps the angle bounded in both directions: 350 plus a step of 20 gives 10, and
  // -350 minus 20 gives -10.
  rotateDegree = engine::Mathf::FloatRemainder(rotateDegree + RotarSpeed * engine::Time::deltaTime(), 360.0f);
  if (decor_ && engine::RenderSystem::visualsSkipped()) return;
  // Starting from the recorded angles each frame keeps the other two axes from drifting.
  engine::Vector3 e = OriginalRotate;
  switch (RotateAxis) {
    case Axis::Y: e.y = rotateDegree; break;
    case Axis::Z: e.z = rotateDegree; break;
    default: e.x = rotateDegree; break;  // X, and any value the data may hold beyond the three
  }
  transform()->setLocalEulerAngles(e);
}

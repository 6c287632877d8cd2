/*
 * Each physics step, turns the two input axes into a world direction relative to the main camera
 * and hands it to the character found in Start.
 */
#include "platform/character/ThirdPersonUserControl.h"

#include "platform/character/ThirdPersonCharacter.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ThirdPersonUserControl)

void ThirdPersonUserControl::reflect(TypeBuilder<ThirdPersonUserControl>&) {}

void ThirdPersonUserControl::Start() {
  character_ = GetComponent<ThirdPersonCharacter>();
  if (!character_)
    Log::warning("ThirdPersonUserControl on '" + gameObject()->name() + "' has no ThirdPersonCharacter to drive");
}

// The character keeps its last move command until the next call, so without this zero it would
// walk on.
void ThirdPersonUserControl::OnDisable() {
  if (ThirdPersonCharacter* c = character_.get()) c->Move({0, 0, 0});
}

void ThirdPersonUserControl::FixedUpdate() {
  ThirdPersonCharacter* c = character_.get();
  if (!c) return;
  float h = Input::GetAxis("Horizontal");
  float v = Input::GetAxis("Vertical");
  Vector3 forward = Vec3::forward, right = Vec3::right;
  if (Camera* cam = Camera::main()) {
    Vector3 f = cam->transform()->forward();
    f.y = 0;
    // A camera looking straight up or down has no usable flat heading, so the world axes stay in
    // use.
    if (Magnitude(f) > 1e-4f) {
      forward = Normalized(f);
      right = glm::cross(Vec3::up, forward);  // left-handed: up x forward is right
    }
  }
  // Both axes at 1 give a length of about 1.41, which the character caps at 1.
  c->Move(forward * v + right * h);
}

}  // namespace engine

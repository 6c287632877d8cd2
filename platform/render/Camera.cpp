/*
 * Keeps the render system's camera list in step with enabling and disabling, and derives view,
 * projection and screen points from a camera's transform and fields. main() and allCameras()
 * filter that list afresh on each call, so their results hold only for the moment.
 * WorldToScreenPoint chains the two matrices and depends on their handedness and clip range.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera)

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnable() { RenderSystem::get().cameras().add(this); }
void Camera::OnDisable() {
  // With no render system there is no list to leave, so null is simply skipped.
  if (RenderSystem* r = RenderSystem::find()) r->cameras().remove(this);
}

Camera* Camera::main() {
  RenderSystem* r = RenderSystem::find();
  if (!r) return nullptr;
  for (Camera* c : r->cameras().live())
    if (c->isActiveAndEnabled() && !c->isDestroying() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  RenderSystem* r = RenderSystem::find();
  if (!r) return out;
  for (Camera* c : r->cameras().live())
    if (c->isActiveAndEnabled() && !c->isDestroying()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Matrix4 Camera::worldToCameraMatrix() const {
  // The camera's own frame without scale: a scaled parent must not squash the view.
  Matrix4 m = glm::mat4_cast(transform()->rotation());
  m[3] = Vector4(transform()->position(), 1);
  return glm::inverse(m);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
  // At 0 or 180 degrees the tangent inside the projection would be zero or unbounded.
  float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f);
  float n = nearClipPlane > 0.001f ? nearClipPlane : 0.001f;
  // The projection divides by f - n, so the planes must stay apart: near 0.3 with far 0.1 gives a
  // far plane of 0.31.
  float f = farClipPlane > n + 0.01f ? farClipPlane : n + 0.01f;
  return glm::perspectiveLH_NO(fov * Mathf::Deg2Rad, aspect > 0 ? aspect : 1.0f, n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const {
  Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  Vector4 clip = projectionMatrix(screenWidth / screenHeight) * view;
  // Here w equals the depth in front of the camera, so a point in the camera's own plane cannot be
  // divided.
  if (clip.w == 0) return Vector3(0, 0, view.z);
  Vector3 ndc = Vector3(clip) / clip.w;
  // Clip space has y up and the screen has y down: ndc.y of 1 lands on row 0 and -1 on
  // screenHeight.
  return Vector3((ndc.x * 0.5f + 0.5f) * screenWidth, (0.5f - ndc.y * 0.5f) * screenHeight, view.z);
}

}  // namespace engine

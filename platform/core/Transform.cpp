/*
 * Stores the pose relative to the parent and works out world values by recursing up the parent
 * chain. World setters go the other way, converting into the parent's space before storing.
 * Changes to the pose or the parent end in touch(), which moves the stamps that pose watchers
 * compare. SetParent keeps the child lists, the scene's root list and the active state in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Transform)

void Transform::detachFromParent() {
  // A transform is listed either among its parent's children or among the scene's roots, so it is
  // removed from the one that holds it.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else if (Scene* scene = gameObject()->scene()) {
    scene->removeRoot(gameObject());
  }
  parent_ = nullptr;
  GameObject::hierarchyChanged();
  touch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The active state and world pose are read before detaching, because they depend on the old
  // parent chain.
  bool wasActive = gameObject()->activeInHierarchy();
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  detachFromParent();
  parent_ = newParent;
  GameObject::hierarchyChanged();
  touch();
  if (watched_) watchPose();  // the new parents' moves now move it
  if (parent_) {
    parent_->children_.push_back(this);
    gameObject()->scene_ = parent_->gameObject()->scene();
  } else if (Scene* scene = gameObject()->scene()) {
    scene->addRoot(gameObject());
  }
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    // Divides the wanted world scale by the new parent's: world 2 under a parent of 4 gives local
    // 0.5. On an axis where the parent's scale is 0 there is no quotient, and the world value is
    // stored as it is.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    touch();
  }
  // Comes last, so that the change of active state is judged against the new parent.
  gameObject()->onHierarchyActiveChanged(wasActive);
}

void Transform::watchPose() {
  // A watched transform's parents are all watched, so the walk stops at the first one that is.
  watched_ = true;
  for (Transform* t = parent_; t && !t->watched_; t = t->parent_) t->watched_ = true;
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* c : children_)
    if (c->gameObject()->name() == name) return c;
  return nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A root gives 0 whatever its place in the scene's root list.
int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  touch();
}

Quaternion Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  touch();
}

// Multiplies axis by axis and ignores rotation, so under a rotated child of an unevenly scaled
// parent it only approximates the true world scale.
Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Scales, rotates, then moves, as the matrix above does. With scale 2, no rotation and position
// (1,0,0), the point (1,0,0) becomes (3,0,0).
Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the parents' transforms first, from the root down, then this one in reverse order:
// (3,0,0) gives (3-1)/2 = 1 on x in the example above. An axis with scale 0 cannot be undone and
// yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
  return Vector3(localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
                 localScale_.z != 0 ? v.z / localScale_.z : 0);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = AngleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  // Multiplying q on the left turns about the world axis; on the right it would turn about the
  // local one.
  setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - position();
  // A target at the transform's own position gives no direction, so the rotation is left alone.
  if (glm::length(d) > 1e-6f) setRotation(LookRotation(d, up));
}

// A transform counts as its own child, which is how SetParent also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace engine

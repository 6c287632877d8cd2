#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the ordered list
// of its children. World values are derived from the parent chain on each read.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class Transform final : public Component {
  ENGINE_COMPONENT(Transform, Component)
 public:
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  /// First direct child with this name, or null.
  Transform* Find(const std::string& name) const;
  /// The topmost transform of this hierarchy.
  Transform* root() const;
  int GetSiblingIndex() const;

  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    touch();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s) {
    localScale_ = s;
    touch();
  }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vector3& e) {
    localRotation_ = Euler(e);
    touch();
  }

  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void setEulerAngles(const Vector3& e) { setRotation(Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }

  Matrix4 localToWorldMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vector3& delta) { setPosition(position() + delta); }
  /// Rotates by Euler angles about the local axes.
  void Rotate(const Vector3& eulerDegrees) { setLocalRotation(localRotation_ * Euler(eulerDegrees)); }
  /// Rotates about an axis through `point` in world space.
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& up = Vec3::up);

  bool IsChildOf(const Transform* other) const;

  /// A stamp that changes whenever this transform or one of its parents is moved, turned,
  /// scaled or re-parented: equal stamps mean an unchanged world pose (a cheap test for code
  /// that copies poses every physics step).
  uint64_t poseStamp() const { return parent_ ? std::max(changed_, parent_->poseStamp()) : changed_; }

  /// Asks to hear of every later change to this transform's world pose: it and the transforms
  /// above it (also after a re-parent) count their changes in watchedChanges(). For code that
  /// copies the poses of many transforms that seldom move (the physics system's static
  /// colliders): while the count stands still, none of them moved and none need a look.
  void watchPose();
  /// Changes so far to watched transforms and those above them (it only grows).
  static uint64_t watchedChanges() { return watchedChanges_; }

 private:
  friend class GameObject;
  friend class Engine;
  void detachFromParent();
  void touch() {
    changed_ = ++changes_;
    if (watched_) ++watchedChanges_;
  }

  static inline uint64_t changes_ = 0;  // counts every change of any transform
  static inline uint64_t watchedChanges_ = 0;  // counts the changes of watched transforms
  uint64_t changed_ = ++changes_;       // the count at this transform's last change
  bool watched_ = false;                // it, or a transform below it, is watched (never cleared)

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine

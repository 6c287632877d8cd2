#pragma once
// Conversions between the engine's math types and Bullet's. Both use the same axes and the
// same rotation arithmetic, so the numbers carry over unchanged.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Math.h"

namespace engine::bullet {

inline btVector3 toBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 fromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion fromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vector3& p, const Quaternion& q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace engine::bullet

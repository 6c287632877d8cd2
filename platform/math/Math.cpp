/*
 * Stateless helpers in three layers: scalars, vectors, then rotations, with the later ones built
 * on the earlier. Angles go in and out in degrees and turn into radians only around the
 * trigonometric calls. Much of the code guards the edges, where a zero length or a rounding error
 * would otherwise end in a division by zero or a NaN.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Repeat(float t, float length) {
  // floor rounds down, so negative input wraps upwards: -30 with length 360 gives -30 + 360 = 330.
  // The clamp stops rounding from stepping outside 0 to length.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 Repeat gives 340, which becomes -20; from 350 to 10 it gives 20 and stays.
  // Exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  // The sum is not wrapped: halfway from 350 to 10 is 360, not 0.
  return a + delta * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
bool Approximately(float a, float b) {
  // The relative part takes over only above a magnitude of 8. Below that the fixed 8e-6 holds, so
  // numbers near zero can still match; at 1000 the tolerance is about 0.001.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
float FloatRemainder(float a, float b) { return std::fmod(a, b); }
}  // namespace Mathf

float Magnitude(const Vector3& v) { return glm::length(v); }
Vector3 Normalized(const Vector3& v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vector3(0.0f);
}
float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float m = glm::length(d);
  // The zero test matters when maxDistance is negative: the first test then fails even at the
  // target, and d / m would divide by zero.
  if (m <= maxDistance || m == 0.0f) return target;
  return current + d / m * maxDistance;
}
bool Approximately(const Vector3& a, const Vector3& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, Normalized(axis));
}
Quaternion Euler(float x, float y, float z) {
  // Applied to a vector: roll (Z) first, then pitch (X), then heading (Y). The axes are unit
  // already, so they skip AngleAxis's normalising (the same numbers).
  return glm::angleAxis(y * Mathf::Deg2Rad, Vec3::up) * glm::angleAxis(x * Mathf::Deg2Rad, Vec3::right) *
         glm::angleAxis(z * Mathf::Deg2Rad, Vec3::forward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

float WrapAngle(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder such as -1e-6 plus 360 rounds to exactly 360 in a float; this makes
  // it 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
  // Decompose R = Ry * Rx * Rz. With that order, m[2][1] (row 1, col 2 in column-major glm
  // indexing m[col][row]) is -sin(x).
  Quaternion q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x, y, z;
  // The limit is a pitch of about 89.7 degrees. Beyond it the arguments of both atan2 calls below
  // shrink towards zero, and heading and roll would be mostly noise.
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: heading and roll share one axis; put it all into heading.
    x = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {WrapAngle(x * Mathf::Rad2Deg), WrapAngle(y * Mathf::Rad2Deg), WrapAngle(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  Vector3 f = Normalized(forwardIn);
  if (glm::length(f) < 1e-6f) return Identity();
  Vector3 r = glm::cross(upIn, f);
  // An up parallel to forward gives no right axis, so world up stands in, or world forward when
  // the view itself is nearly vertical.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? Vec3::up : Vec3::forward, f);
  r = Normalized(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  // One float step below 1 would already read as about 0.04 degrees, well above Approximately's
  // default 0.001, so such a dot product counts as no rotation.
  return d > 1.0f - 1e-7f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Mathf::Clamp01(t));
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The share of the way to go: 30 degrees allowed out of 90 gives a third, and the min prevents
  // overshoot.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
bool Approximately(const Quaternion& a, const Quaternion& b, float toleranceDegrees) {
  return Angle(a, b) <= toleranceDegrees;
}

}  // namespace engine

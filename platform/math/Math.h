#pragma once
// Vector and rotation types of the engine, and the scalar helpers gameplay code relies on.
// Coordinates are left-handed: X right, Y up, Z forward. Euler angles are in degrees and are
// applied roll about Z first, then pitch about X, then heading about Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // w, x, y, z
using Matrix4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color rgba(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
  static Color red() { return {1, 0, 0, 1}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
};

namespace Vec3 {
inline const Vector3 zero{0, 0, 0};
inline const Vector3 one{1, 1, 1};
inline const Vector3 up{0, 1, 0};
inline const Vector3 down{0, -1, 0};
inline const Vector3 forward{0, 0, 1};
inline const Vector3 back{0, 0, -1};
inline const Vector3 right{1, 0, 0};
inline const Vector3 left{-1, 0, 0};
}  // namespace Vec3

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
/// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
/// Interpolates angles in degrees the short way round (wrapping at 360); t clamped.
float LerpAngle(float a, float b, float t);
/// Shortest signed difference from `current` to `target` in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
/// Wraps t into [0, length).
float Repeat(float t, float length);
/// True when the two numbers differ by less than a small relative tolerance.
bool Approximately(float a, float b);
/// The remainder of a / b with the sign of a (C's fmod).
float FloatRemainder(float a, float b);
}  // namespace Mathf

// Vector helpers.
float Magnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);
/// Unsigned angle between two vectors in degrees, 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
/// Equal within 1e-5 per component, the tolerance used for positions.
bool Approximately(const Vector3& a, const Vector3& b, float tolerance = 1e-5f);

// Rotation helpers.
/// Rotation from Euler angles in degrees: Z, then X, then Y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Identity();
/// Rotation whose forward (+Z) looks along `forward` with `up` as near to up as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
/// Rotates from `from` towards `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// True when both represent the same rotation (q and -q are equal), within `toleranceDegrees`.
bool Approximately(const Quaternion& a, const Quaternion& b, float toleranceDegrees = 1e-3f);
/// Wraps an angle in degrees into [0, 360).
float WrapAngle(float degrees);

}  // namespace engine

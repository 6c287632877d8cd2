#pragma once
// A view into the scene. Every enabled camera on an active object draws each frame, lowest
// depth first, so a camera of higher depth draws over the ones below it (with clearFlags
// DepthOnly it keeps their picture and only adds its own objects).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

template <class T> class TypeBuilder;

class Camera : public Component {
  ENGINE_COMPONENT(Camera, Component)
 public:
  enum class ClearFlags : int32_t { Skybox = 0, SolidColor = 1, DepthOnly = 2 };

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int cullingMask = -1;  // bit per layer; -1 draws every layer

  /// The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  /// Every enabled camera on an active object, lowest depth first (ties in the order enabled).
  static std::vector<Camera*> allCameras();

  /// World-to-camera matrix (camera looking along its +Z).
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix(float aspect) const;
  /// The screen point (pixels, origin top left) a world point falls on; z is the distance
  /// in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const;

  static void reflect(TypeBuilder<Camera>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

template <>
struct EnumValues<Camera::ClearFlags> : EnumValueList<Camera::ClearFlags::Skybox, Camera::ClearFlags::SolidColor, Camera::ClearFlags::DepthOnly> {};

}  // namespace engine

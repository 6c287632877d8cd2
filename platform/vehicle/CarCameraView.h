#pragma once
// One of the vehicle camera's views, cycled by CarCamera::NextView.
#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

template <class T> class RecordBuilder;

enum class CarCameraMode : int32_t {
  Chase = 0,    // behind the car at `distance` and `height`, turning after it
  Mounted = 1,  // fixed to the car at `offset` (bonnet or bumper), looking ahead
  Top = 2,      // `height` above the car looking down, turned with the car
};

struct CarCameraView {
  static constexpr const char* kRecordName = "CarCameraView";
  std::string name;
  CarCameraMode mode = CarCameraMode::Chase;
  float distance = 6.5f;      // metres behind (Chase)
  float height = 2.2f;        // metres above (Chase, Top)
  float lookHeight = 1.0f;    // the point looked at, metres above the car's origin
  Vector3 offset{0, 1.1f, 0.4f};  // car-local position (Mounted)
  float fieldOfView = 60;     // degrees

  static void reflect(RecordBuilder<CarCameraView>& r);
};

template <>
struct EnumValues<CarCameraMode> : EnumValueList<CarCameraMode::Chase, CarCameraMode::Mounted, CarCameraMode::Top> {};

}  // namespace engine

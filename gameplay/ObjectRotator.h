#pragma once
// Spins its object about one local axis at a steady rate. The angle counts from 0 when the
// component starts, not from the angle the object had; the other two axes keep their start values.
// A spinner with no collider or body below it (a coin's model) is decor: in a run that draws
// nothing its angle still counts, but its transform is left alone.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

class ObjectRotator : public engine::Component {
  ENGINE_COMPONENT(ObjectRotator, engine::Component)
 public:
  enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

  Axis RotateAxis = Axis::X;
  float RotarSpeed = 0;                 // degrees per second
  float rotateDegree = 0;               // working angle, degrees in (-360, 360)
  engine::Vector3 OriginalRotate{0};    // local Euler angles at start

  void Start() override;
  void Update() override;

  static void reflect(engine::TypeBuilder<ObjectRotator>& t);

 private:
  bool decor_ = false;  // nothing that collides turns with it (seen at Start)
};

template <>
struct engine::EnumValues<ObjectRotator::Axis> : engine::EnumValueList<ObjectRotator::Axis::X, ObjectRotator::Axis::Y, ObjectRotator::Axis::Z> {};

#pragma once
// The vehicle camera rig: follows its target car through a list of views, and holds a child
// Camera (the picture). The two hold flags are for stunts: while `isFixXRotation` is set the
// rig stays behind the car along the world's forward axis, at its follow distance and height,
// looking at the car, instead of turning with the car (a flip would spin the view); while
// `isFixYRotation` is set it stays behind the car along its own current heading the same way
// (a flat spin does not swing it round).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/vehicle/CarCameraView.h"

namespace engine {

template <class T> class TypeBuilder;
class Camera;
class CarController;
class GameObject;

class CarCamera : public Component {
  ENGINE_COMPONENT(CarCamera, Component)
 public:
  Ref<CarController> playerCar;      // the car followed; none: the rig stays where it is
  std::vector<CarCameraView> views;  // empty: chase, far chase, bonnet and top views
  int viewIndex = 0;
  float rotationDamping = 3.0f;  // per second: how fast the chase view turns after the car
  float heightDamping = 4.0f;    // per second: how fast it follows the car up and down
  bool isFixXRotation = false;
  bool isFixYRotation = false;
  float extraFieldOfView = 0;    // degrees added to the view's own (the game widens it at speed)

  static void reflect(TypeBuilder<CarCamera>& t);

  /// Follows `car` from now on (and makes it the player's car in the registry); null clears.
  void SetTarget(CarController* car);
  /// Follows the CarController on `car` or its children, if any.
  void SetTarget(GameObject* car);
  /// Stops following: the rig stays where it is.
  void RemoveTarget();
  CarController* target() const;

  /// Switches to the next view in the list, wrapping round.
  void NextView();
  /// The same as NextView (the name level scripts use).
  void ChangeCamera() { NextView(); }
  const CarCameraView& currentView() const;

  /// The picture camera among the rig's children (inactive ones too), or null.
  Camera* camera() const;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void place(bool snap);

  float yaw_ = 0;      // heading of the chase view, degrees
  float height_ = 0;   // smoothed height of the car followed
  bool snap_ = true;   // the next placement jumps straight to the view
};

}  // namespace engine

/*
 * Places a camera rig relative to a car in each LateUpdate, in one of three ways chosen by the
 * current view: behind the car with smoothing, fixed to it, or above it looking down. Heading and
 * height are kept between frames for the smoothing. Changing the target or view, or enabling the
 * rig, raises a flag that makes the next placement jump to its goal, and LateUpdate then clears
 * it.
 */
#include "platform/vehicle/CarCamera.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CarCamera)

void CarCameraView::reflect(RecordBuilder<CarCameraView>& r) {
  r.field("name", &CarCameraView::name)
      .field("mode", &CarCameraView::mode)
      .field("distance", &CarCameraView::distance)
      .field("height", &CarCameraView::height)
      .field("lookHeight", &CarCameraView::lookHeight)
      .field("offset", &CarCameraView::offset)
      .field("fieldOfView", &CarCameraView::fieldOfView);
}

void CarCamera::reflect(TypeBuilder<CarCamera>& t) {
  t.field("playerCar", &CarCamera::playerCar)
      .field("views", &CarCamera::views)
      .field("viewIndex", &CarCamera::viewIndex)
      .field("rotationDamping", &CarCamera::rotationDamping)
      .field("heightDamping", &CarCamera::heightDamping)
      .field("isFixXRotation", &CarCamera::isFixXRotation)
      .field("isFixYRotation", &CarCamera::isFixYRotation)
      .field("extraFieldOfView", &CarCamera::extraFieldOfView)
      .method("NextView", &CarCamera::NextView)
      .method("ChangeCamera", &CarCamera::ChangeCamera)
      .method("RemoveTarget", &CarCamera::RemoveTarget)
      .method("SetTarget", static_cast<void (CarCamera::*)(GameObject*)>(&CarCamera::SetTarget));
}

namespace {
std::vector<CarCameraView> defaultViews() {
  CarCameraView chase;
  chase.name = "Chase";
  CarCameraView far = chase;
  far.name = "Far";
  far.distance = 10;
  far.height = 3.5f;
  CarCameraView bonnet;
  bonnet.name = "Bonnet";
  bonnet.mode = CarCameraMode::Mounted;
  bonnet.fieldOfView = 65;
  CarCameraView top;
  top.name = "Top";
  top.mode = CarCameraMode::Top;
  top.height = 18;
  return {chase, far, bonnet, top};
}

// Heading in degrees of a direction seen from above (0 along +Z, 90 along +X).
float headingOf(const Vector3& direction, float fallback) {
  // A car pointing almost straight up or down has no usable heading, so the caller's last one is
  // kept.
  if (direction.x * direction.x + direction.z * direction.z < 1e-6f) return fallback;
  return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}
}  // namespace

void CarCamera::Awake() {
  if (views.empty()) views = defaultViews();
}

void CarCamera::OnEnable() {
  VehicleRegistry::Instance().RegisterPlayerCamera(this);
  snap_ = true;
}

CarController* CarCamera::target() const { return playerCar.get(); }

void CarCamera::SetTarget(CarController* car) {
  playerCar = car;
  // Clearing the target leaves the registry's player vehicle as it was.
  if (car) VehicleRegistry::Instance().RegisterPlayerVehicle(car);
  snap_ = true;
}

void CarCamera::SetTarget(GameObject* car) { SetTarget(car ? car->GetComponentInChildren<CarController>(true) : nullptr); }

void CarCamera::RemoveTarget() { playerCar.reset(); }

void CarCamera::NextView() {
  // Filled here too, or an empty list would make the remainder below divide by zero.
  if (views.empty()) views = defaultViews();
  viewIndex = (viewIndex + 1) % static_cast<int>(views.size());
  // Mounted updates neither yaw_ nor height_, and Top only yaw_, so easing into a chase view would
  // start from stale values.
  snap_ = true;
}

const CarCameraView& CarCamera::currentView() const {
  static const CarCameraView fallback;
  if (views.empty()) return fallback;
  int n = static_cast<int>(views.size());
  // Accepts any index, even a negative one: with 4 views, -1 % 4 is -1, plus 4 is 3, the last
  // view.
  return views[static_cast<size_t>(((viewIndex % n) + n) % n)];
}

Camera* CarCamera::camera() const { return GetComponentInChildren<Camera>(true); }

void CarCamera::LateUpdate() {
  place(snap_);
  snap_ = false;
}

void CarCamera::place(bool snap) {
  CarController* car = target();
  if (!car) return;
  Transform* carT = car->transform();
  Transform* rig = transform();
  const CarCameraView& view = currentView();
  const Vector3 carPos = carT->position();
  const float dt = Time::deltaTime();
  const float carYaw = headingOf(carT->forward(), yaw_);

  switch (view.mode) {
    case CarCameraMode::Mounted:
      rig->setPosition(carT->TransformPoint(view.offset));
      rig->setRotation(carT->rotation());
      break;
    case CarCameraMode::Top:
      yaw_ = carYaw;
      rig->setPosition(carPos + Vec3::up * view.height);
      // Looking straight down, world up cannot orient the picture, so the car's heading serves as
      // its up direction.
      rig->setRotation(LookRotation(Vec3::down, Euler(0, yaw_, 0) * Vec3::forward));
      break;
    case CarCameraMode::Chase: {
      bool hold = isFixXRotation || isFixYRotation;
      // X wins when both flags are set. The held heading is stored in yaw_, so the chase eases on
      // from it once the hold ends.
      if (isFixXRotation) yaw_ = 0;  // behind along the world's forward axis
      else if (isFixYRotation) yaw_ = headingOf(rig->forward(), yaw_);  // keep its own heading
      else yaw_ = snap ? carYaw : Mathf::LerpAngle(yaw_, carYaw, rotationDamping * dt);
      // A hold follows the car's height exactly. Otherwise, at 4 per second and a 0.02 s frame,
      // 0.08 of the gap closes each frame.
      height_ = snap || hold ? carPos.y : Mathf::Lerp(height_, carPos.y, heightDamping * dt);
      Vector3 behind = Euler(0, yaw_, 0) * Vec3::back;
      Vector3 position = Vector3(carPos.x, height_, carPos.z) + behind * view.distance + Vec3::up * view.height;
      rig->setPosition(position);
      rig->LookAt(carPos + Vec3::up * view.lookHeight);
      break;
    }
  }
  // Computed afresh from the view each time, so the extra degrees never pile up.
  if (Camera* cam = camera()) cam->fieldOfView = view.fieldOfView + extraFieldOfView;
}

}  // namespace engine

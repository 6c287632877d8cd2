/*
 * Runs getting into and out of a car as one state machine. OnTriggerStay spots the handle zone,
 * caches the car's parts and sets gettingOnCar; from then on Update calls GetinCar each frame,
 * which acts on playerCarStatus. The animator's normalized time paces the steps after the walk to
 * the handle, and advance() rewinds it as it moves to the next status. sit() holds the sequence
 * until the player asks to leave, and the CloseDoor step detaches the driver and returns to Idle.
 */
#include "gameplay/DriveVehicle.h"

#include "gameplay/AIContoller.h"
#include "gameplay/AIVehicle.h"
#include "gameplay/GameControl.h"
#include "gameplay/NitroBarRefill.h"
#include "gameplay/_GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

ENGINE_REGISTER_COMPONENT(DriveVehicle)

using engine::GameObject;
using engine::Log;
using engine::Time;

namespace {
const char* const kCarStatus = "CarStatus";
const char* const kDriveCar = "DriveCar";
const char* const kDriveState = "Drive Car";

void play(const engine::Ref<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.get()) s->Play();
}
}  // namespace

void DriveVehicle::reflect(engine::TypeBuilder<DriveVehicle>& t) {
  t.field("characterComponents", &DriveVehicle::characterComponents);
}

void DriveVehicle::Start() { m_Animator = GetComponent<engine::Animator>(); }

void DriveVehicle::Update() {
  if (gettingOnCar) GetinCar();
}

void DriveVehicle::setPrompt(bool shown) {
  if (GameControl* control = GameControl::manager.get())
    if (GameObject* prompt = control->getInVehicle.get()) prompt->SetActive(shown);
}

// Touch mode shares one flag between both requests: GameControl::driving true asks to get in,
// false asks to get out. Simple mode reads the same held key for both, so which request it means
// depends on whether OnTriggerStay or sit() is asking.
bool DriveVehicle::wantsToBoard() const {
  GameControl* control = GameControl::manager.get();
  if (!control) return false;
  switch (control->controlMode) {
    case ControlMode::simple: return engine::Input::get().controlBindings().held(engine::ControlAction::GetIn);
    case ControlMode::touch: return GameControl::driving;
  }
  return false;  // any other mode never boards
}

bool DriveVehicle::wantsToLeave() const {
  GameControl* control = GameControl::manager.get();
  if (!control) return false;
  switch (control->controlMode) {
    case ControlMode::simple: return engine::Input::get().controlBindings().held(engine::ControlAction::GetIn);
    case ControlMode::touch: return !GameControl::driving;
  }
  return false;
}

// Standing in the zone only shows the prompt; the car's parts are cached once the player asks to
// board.
void DriveVehicle::OnTriggerStay(engine::Collider* other) {
  if (!other->gameObject()->CompareTag("HandleTrigger")) return;
  setPrompt(true);
  if (!wantsToBoard()) return;
  GameObject* root = other->transform()->root()->gameObject();
  Log::info(root->name());
  Vehicle = root;
  auto* seat = root->GetComponent<CarComponents>();
  if (!seat) return;  // not a car with a seat record
  carComponents = seat;
  m_AIVehicle = root->GetComponent<AIVehicle>();
  m_VehicleControl = root->GetComponent<engine::CarController>();
  handleTrigger = seat->handleTrigger;
  door = seat->door;
  sitPoint = seat->sitPoint;
  // GetinCar works from the references filled above, so the flag that starts it is set after them.
  gettingOnCar = true;
  gettingOnBike = false;
  setPrompt(false);
}

void DriveVehicle::OnTriggerExit(engine::Collider* other) {
  if (other->gameObject()->CompareTag("HandleTrigger")) setPrompt(false);
}

void DriveVehicle::ComponentsStatus(bool active) {
  CharacterComponents& c = characterComponents;
  if (c.myThirdPersonUserControl) c.myThirdPersonUserControl->setEnabled(active);
  if (c.myThirdPersonCharacter) c.myThirdPersonCharacter->setEnabled(active);
  if (c.myNavMeshObstacle) c.myNavMeshObstacle->setEnabled(active);
  // A kinematic body takes no forces, so gravity and contacts do not fight the sequence, which
  // moves the transform directly.
  if (c.myRigidbody) c.myRigidbody->isKinematic = !active;
  if (c.myCollider) c.myCollider->setEnabled(active);
}

// Without an animator the time reads as 1, a finished animation, so the timed steps complete at
// once instead of waiting for a clip that will never play.
float DriveVehicle::stateTime() const {
  engine::Animator* animator = m_Animator.get();
  return animator ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 1.0f;
}

// Ends the current step. The animation time has to go back to 0 here, or the next step would still
// read the old value of 1 or more and finish in its first frame. The status moves on by adding
// one, so the enumerators of PlayerCarStatus must stay declared in the order the steps run.
void DriveVehicle::advance(float carStatus) {
  if (engine::Animator* animator = m_Animator.get()) {
    animator->SetFloat(kCarStatus, carStatus);
    animator->ForceNormalizedTime(0);
  }
  playerCarStatus = static_cast<PlayerCarStatus>(static_cast<int32_t>(playerCarStatus) + 1);
}

// Moves at a constant speed and stops on the target without overshooting. At 15 m/s and 250
// degrees per second, a frame of 0.02 s covers up to 0.3 m and 5 degrees.
void DriveVehicle::moveTowards(engine::Transform* target, float metresPerSecond, float degreesPerSecond) {
  if (!target) return;
  const float dt = Time::deltaTime();
  engine::Transform* t = transform();
  t->setPosition(engine::MoveTowards(t->position(), target->position(), metresPerSecond * dt));
  t->setRotation(engine::RotateTowards(t->rotation(), target->rotation(), degreesPerSecond * dt));
}

namespace {
// Turns a part relative to its parent. The last argument is the limit for this one call, so
// callers pass a rate multiplied by the frame time.
void turnLocal(engine::Transform* t, const engine::Quaternion& to, float degrees) {
  if (t) t->setLocalRotation(engine::RotateTowards(t->localRotation(), to, degrees));
}
}  // namespace

// Handles one status per call; a status set here is acted on in the next frame. Within a step the
// highest time threshold is tested first, since a finished clip would also pass the lower ones.
void DriveVehicle::GetinCar() {
  const float dt = Time::deltaTime();
  CarComponents* seat = carComponents.get();
  engine::Animator* animator = m_Animator.get();
  engine::Transform* self = transform();
  switch (playerCarStatus) {
    // This step repeats each frame until the driver reaches the handle, so its actions must bear
    // being repeated; the parent test keeps the attaching to once.
    case PlayerCarStatus::Idle: {
      Log::info("idle");
      if (seat && seat->sitZone) seat->sitZone->SetActive(false);
      ComponentsStatus(false);  // the player no longer steers the driver
      // From here the driver moves with the car (and rides in it once seated); getting out
      // detaches it again. Local turns below are relative to the car.
      if (GameObject* car = Vehicle.get(); car && self->parent() != car->transform())
        self->SetParent(car->transform(), true);
      engine::Transform* handle = handleTrigger.get();
      moveTowards(handle, 15, 250);
      // Place and turn must both match, because the two move at separate rates and either can
      // arrive first.
      if (handle && engine::Approximately(self->position(), handle->position()) &&
          engine::Approximately(self->rotation(), handle->rotation())) {
        // Does by hand what advance() does for later steps, as the animator must also be brought
        // into the driving state first.
        if (animator) {
          animator->ForceNormalizedTime(0);
          animator->SetFloat(kCarStatus, 1);
          animator->SetBool(kDriveCar, true);
          animator->Play(kDriveState, 0);
        }
        if (seat) play(seat->openDoor);
        playerCarStatus = PlayerCarStatus::OpenDoor;
      }
      break;
    }
    // The door starts to swing at 60 percent of the clip, when the hand has reached it. From shut,
    // 45 degrees at 300 degrees per second takes 0.15 s.
    case PlayerCarStatus::OpenDoor:
      Log::info("open door");
      if (stateTime() >= 1) {
        Log::info("opening");
        advance(2);
      } else if (stateTime() > 0.6f) {
        turnLocal(door.get(), engine::Euler(0, 45, 0), 300 * dt);
      }
      break;
    // For the first 30 percent of the clip the driver turns to face the way the car does: identity
    // is the car's own heading, as the driver is its child. After that the driver slides to the
    // sit point.
    case PlayerCarStatus::inCar:
      Log::info("in car");
      if (seat) seat->driving = false;
      if (stateTime() >= 1) {
        advance(3);
      } else if (stateTime() > 0.3f) {
        moveTowards(sitPoint.get(), 15, 250);
      } else {
        turnLocal(self, engine::Identity(), 500 * dt);
      }
      break;
    case PlayerCarStatus::RollDoor:
      Log::info("roll door");
      if (stateTime() >= 1) {
        advance(4);
        if (seat) play(seat->closeDoor);
        // Seated again after getting out: the player has the car back.
        if (AIVehicle* car = m_AIVehicle.get()) car->SetVehicleStatus(AIVehicle::kDriven);
      } else if (stateTime() > 0.5f) {
        turnLocal(door.get(), engine::Identity(), 350 * dt);
      }
      break;
    case PlayerCarStatus::Sit: sit(); break;
    // Getting out runs the other way round: the door swings open between 10 and 30 percent of the
    // clip, then the driver moves to the handle, at 3 m/s instead of the 15 used for boarding.
    case PlayerCarStatus::OutCar:
      if (stateTime() >= 1) {
        advance(6);
      } else if (stateTime() > 0.3f) {
        moveTowards(handleTrigger.get(), 3, 250);
      } else if (stateTime() > 0.1f) {
        turnLocal(door.get(), engine::Euler(0, 45, 0), 250 * dt);
      }
      break;
    case PlayerCarStatus::CloseDoor: {
      Log::info("close door");
      AIContoller* cams = AIContoller::manager.get();
      if (cams) {
        if (engine::Camera* walkCam = cams->playerCamera.get()) {
          walkCam->setEnabled(true);
          walkCam->gameObject()->SetActive(true);
        }
        if (engine::CarCamera* carCam = cams->vehicleCamera.get()) carCam->setEnabled(false);
      }
      Log::info("cloling");
      // This step ends halfway through its clip, unlike the others, which wait for 1.
      if (stateTime() > 0.5f) {
        gettingOnCar = false;
        // Detaching keeps the world position, so the driver stays beside the car. It comes before
        // the walking components return, so the player never steers a driver who is still the
        // car's child.
        self->SetParent(nullptr, true);
        ComponentsStatus(true);
        if (seat) play(seat->closeDoor);
        // Keeps only the heading, so a driver leaving a tilted car stands upright: angles of (12,
        // 90, 5) become (0, 90, 0).
        self->setEulerAngles({0, self->eulerAngles().y, 0});
        playerCarStatus = PlayerCarStatus::Idle;
      } else if (stateTime() > 0.2f) {
        // Shut, as the door's rest turn is: a turn further (to -90) would swing it into the car.
        if (engine::Transform* handle = handleTrigger.get())
          if (auto* handleSeat = handle->root()->gameObject()->GetComponent<CarComponents>())
            turnLocal(handleSeat->door.get(), engine::Identity(), 350 * dt);
        if (animator) animator->SetBool(kDriveCar, false);
      }
      break;
    }
  }
}

// A missing car or one without a body counts as at rest, so it does not hold up getting out. The
// limit of 0.5 m/s is 1.8 km/h.
bool DriveVehicle::carAtRest() const {
  GameObject* car = Vehicle.get();
  auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
  return !body || engine::Magnitude(body->velocity()) < kAtRest;
}

// Runs each frame while the driver is seated, so the camera switch and target are set again each
// time.
void DriveVehicle::sit() {
  Log::info("sit");
  if (AIContoller* cams = AIContoller::manager.get()) {
    if (engine::Camera* walkCam = cams->playerCamera.get()) {
      walkCam->setEnabled(false);
      walkCam->gameObject()->SetActive(false);
    }
    if (engine::CarCamera* carCam = cams->vehicleCamera.get()) {
      carCam->gameObject()->SetActive(true);
      carCam->SetTarget(Vehicle.get());
      if (auto* bar = carCam->gameObject()->GetComponent<NitroBarRefill>()) bar->Player = Vehicle;
    }
  }
  if (GameObject* holder = GameObject::FindWithTag("GameController"))
    if (auto* level = holder->GetComponent<_GameController>()) level->StartCountDown();  // acts once
  // Getting out leaves the car to its traffic-driver record; without one the driver stays.
  // The request waits until the car has all but stopped: nobody steps out of a moving car, and
  // an empty car takes no input to stop it.
  AIVehicle* car = m_AIVehicle.get();
  // The sitting clip must also have played through. In simple mode nothing stores the request, so
  // the key has to be down in a frame when the car is slow enough; in touch mode the flag stays
  // set until then.
  if (car && stateTime() >= 1 && wantsToLeave() && carAtRest()) {
    advance(5);
    car->SetVehicleStatus(AIVehicle::kEmpty);
  }
}

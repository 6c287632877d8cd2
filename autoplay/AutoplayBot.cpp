/*
 * Plays a level through held controls and button taps, moving through phases: choose a driver,
 * walk to the car, board until GO, drive, then wait for the result. Each render() refreshes the
 * view and checks for a win, a loss or the time limit before it handles a pending retry or the
 * current phase. While driving, the Pilot decides what the car should do and drive() turns that
 * into keys. A new scene starts over through startAttempt(), and end() is final. Held keys stay
 * down between frames, so leaving a phase has to release them.
 */
#include "autoplay/AutoplayBot.h"

#include <cmath>

#include "gameplay/CarComponents.h"
#include "gameplay/DriveVehicle.h"
#include "gameplay/GameControl.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/_GameController.h"
#include "gameplay/CharacterSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/CarController.h"
#include "state/GameManager.h"

namespace autoplay {

namespace {

using Action = engine::ControlAction;

constexpr int kTapFinger = 9;          // the finger the bot taps with
constexpr int kFramesBetweenTaps = 8;  // a tap and the scene's answer to it take a few frames
constexpr double kWalkLimit = 40;      // seconds to reach the car's door
constexpr double kBoardLimit = 40;     // seconds from the door to GO
constexpr float kWalkStuck = 1.5f;     // seconds without moving on foot before stepping aside

// Drops the height, so distances and directions on foot are measured along the ground.
engine::Vector3 flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

std::string metres(float m) { return std::to_string(static_cast<int>(std::lround(m))) + " m"; }

}  // namespace

AutoplayBot::AutoplayBot(BotSettings settings) : settings_(settings) {}

void AutoplayBot::beginFrame(float unscaledDelta) { frameDelta_ = unscaledDelta; }

void AutoplayBot::render() {
  if (phase_ == Phase::Done) return;
  bool changed = false;
  // Without a level the bot idles; from WaitLevel, a changed scene leads on through
  // startAttempt().
  if (!view_.refresh(&changed)) {
    phase_ = Phase::WaitLevel;
    return;
  }
  if (changed) startAttempt();
  // These clocks add the delta from beginFrame(), whereas drive() below is given the engine's
  // Time::deltaTime().
  phaseTime_ += frameDelta_;
  attemptTime_ += frameDelta_;
  ++framesInPhase_;
  if (framesInPhase_ < 3 && phase_ == Phase::ChooseDriver) return;  // let the scene start

  // Checked before any phase work, so the result is noticed in every phase, even while a retry is
  // being tapped.
  if (view_.winDialogShown()) return end(true, {});
  if (view_.lost()) {
    _GameController* c = view_.controller();
    // An enabled timer at 0 or below means the time ran out; any other loss is put down to the
    // chances. The route is added only if GO was reached, as pilot_ is null before that.
    std::string why = c && c->isTimerEnabled && c->LevelTime <= 0 ? "the clock ran out" : "the last chance was used";
    if (pilot_)
      why += " at " + metres(pilot_->progress()) + " of the " + metres(pilot_->route().length()) + " route";
    return end(false, "lost: " + why);
  }
  // attemptTime_ covers the whole attempt, from choosing the driver to tapping retry, and restarts
  // only with a new scene.
  if (attemptTime_ > settings_.giveUpAfter)
    return end(false, "the level was not decided within " + std::to_string(static_cast<int>(settings_.giveUpAfter)) +
                          " s (phase " + std::to_string(static_cast<int>(phase_)) + ")");
  if (retrying_) {
    // Pause, then retry from the pause menu, as a player would.
    if (framesInPhase_ % kFramesBetweenTaps != 0) return;
    // The retry button is tried first. While it cannot be tapped, the pause button is tapped
    // instead, and eight frames later the search runs again. retrying_ stays set until the new
    // scene calls startAttempt().
    if (tapButtonCalling("RetryLevel")) return;
    if (!tapButtonCalling("PauseGame")) end(false, reason_ + "; there is no pause button to retry from");
    return;
  }

  switch (phase_) {
    case Phase::WaitLevel: break;
    case Phase::ChooseDriver: chooseDriver(); break;
    case Phase::Walk: walk(); break;
    case Phase::Board:
      // The pilot is made at GO, because its route takes the car's position at that moment.
      if (view_.go()) {
        engine::GameObject* car = view_.car();
        const Level_Data* level = view_.levelData();
        if (!car || !level) return end(false, "no car or level in play at GO");
        pilot_ = std::make_unique<Pilot>(Route::ofLevel(*level, view_.route(), car->transform()->position()));
        if (pilot_->route().empty()) return end(false, "the level has no route and no finish points to drive to");
        engine::Log::info(std::string("autoplay: GO, driving a ") + (pilot_->route().fromLevel() ? "level" : "fallback") +
                          " route of " + std::to_string(pilot_->route().stops().size()) + " points, " +
                          metres(pilot_->route().length()));
        phase_ = Phase::Drive;
        phaseTime_ = 0;
      } else if (phaseTime_ > kBoardLimit) {
        end(false, "the countdown did not end within " + std::to_string(static_cast<int>(kBoardLimit)) +
                       " s of boarding");
      }
      break;
    case Phase::Drive: drive(engine::Time::deltaTime()); break;
    // Nothing to do after the finish line: the checks at the top end the run on the win dialog, a
    // loss or the time limit.
    case Phase::Finish:
    case Phase::Done: break;
  }
}

// Resets everything measured per attempt and releases the controls, so that a key held in the old
// scene does not act in the new one. bestProgress_ must return to 0, or the new drive would seem
// to make no headway until it passed the old best.
void AutoplayBot::startAttempt() {
  keys_.releaseAll();
  engine::Input::controls().releaseAll();
  ++attempts_;
  pilot_.reset();
  phase_ = Phase::ChooseDriver;
  phaseTime_ = attemptTime_ = 0;
  framesInPhase_ = 0;
  noHeadway_ = bestProgress_ = flipped_ = 0;
  walkStill_ = walkAside_ = 0;
  retrying_ = false;
}

// The character picked in the game state, or null if there is no presentation or the index is
// outside the list; callers must test for null.
engine::GameObject* AutoplayBot::driver() const {
  GamePlayController* p = view_.presentation();
  if (!p) return nullptr;
  const int i = GameManager::Instance().CurrentCharacter;
  if (i < 0 || i >= static_cast<int>(p->Characters.size())) return nullptr;
  return p->Characters[i].get();
}

void AutoplayBot::chooseDriver() {
  GamePlayController* p = view_.presentation();
  if (!p) return end(false, "the gameplay scene has no GamePlayController");
  engine::GameObject* lineUp = p->charaterSelectionObj.get();
  auto* selection = lineUp ? lineUp->GetComponent<CharacterSelection>() : nullptr;
  engine::GameObject* ui = p->CharacterSelectionUI.get();
  if (!selection || !lineUp->activeInHierarchy() || !ui || !ui->activeInHierarchy()) {
    // The driver is chosen (or the scene has no line-up): go to the car.
    if (engine::GameObject* d = driver(); d && d->activeInHierarchy()) {
      phase_ = Phase::Walk;
      phaseTime_ = 0;
      framesInPhase_ = 0;
    } else if (phaseTime_ > 10) {
      end(false, "no driver line-up to choose from and no driver on foot");
    }
    return;
  }
  // Waits while nextee or prevee is set and taps at most once in eight frames, so CharIndex is not
  // read in the middle of a change.
  if (selection->nextee || selection->prevee || framesInPhase_ % kFramesBetweenTaps != 0) return;
  const int want = settings_.driver - 1;
  // The setting counts from 1 and CharIndex from 0: for driver 3, want is 2, so an index of 0
  // gives Next until it reads 2, then SelectCharacter.
  const char* method = selection->CharIndex < want ? "Next" : selection->CharIndex > want ? "Prev" : "SelectCharacter";
  if (!tapButtonCalling(method) && phaseTime_ > 10)
    end(false, std::string("no button to tap for ") + method + " in the driver line-up");
}

void AutoplayBot::walk() {
  engine::GameObject* d = driver();
  auto* entry = d ? d->GetComponent<DriveVehicle>() : nullptr;
  engine::GameObject* car = view_.car();
  auto* seat = car ? car->GetComponent<CarComponents>() : nullptr;
  if (!entry || !seat) return end(false, "no driver on foot or no car with a door to walk to");
  if (entry->gettingOnCar) {
    // Let go of F at once: held in the seat, it asks to get out again.
    keys_.releaseAll();
    phase_ = Phase::Board;
    phaseTime_ = 0;
    return;
  }
  if (phaseTime_ > kWalkLimit)
    return end(false, "the driver did not reach the car's door within " + std::to_string(static_cast<int>(kWalkLimit)) + " s");
  engine::Transform* handle = seat->handleTrigger.get();
  engine::GameObject* zone = seat->sitZone.get();
  // Aims for the door handle if the car has one, else the sit zone, else the car itself.
  const engine::Vector3 target = handle ? handle->position() : zone ? zone->transform()->position() : car->transform()->position();
  const engine::Vector3 to = flat(target - d->transform()->position());
  // The walk keys are taken relative to the camera, with world axes as the fallback. A camera
  // looking straight down has almost no flat direction, which could not be normalized. For forward
  // (0, 0, 1) the cross product gives right as (1, 0, 0).
  engine::Vector3 forward{0, 0, 1}, right{1, 0, 0};
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Vector3 f = flat(cam->transform()->forward());
    if (glm::length(f) > 1e-3f) {
      forward = glm::normalize(f);
      right = glm::cross(engine::Vec3::up, forward);
    }
  }
  // Step aside when walking into something, as a person would.
  if (glm::length(flat(d->transform()->position() - walkSpot_)) < 0.01f) walkStill_ += frameDelta_; else walkStill_ = 0;
  // Updated each frame, so standing still means moving less than 0.01 since the previous frame.
  walkSpot_ = d->transform()->position();
  // Standing still within 0.5 of the target is arrival, not an obstacle. Otherwise the driver
  // sidesteps for 0.8 seconds.
  if (walkStill_ > kWalkStuck && glm::length(to) > 0.5f) {
    walkAside_ = 0.8f;
    walkStill_ = 0;
  }
  float v = 0, h = 0;
  if (glm::length(to) > 0.25f) {
    const engine::Vector3 dir = glm::normalize(to);
    v = glm::dot(dir, forward);
    h = glm::dot(dir, right);
  }
  if (walkAside_ > 0) {
    walkAside_ -= frameDelta_;
    // Swapping and negating turns the direction a quarter to the left: straight ahead (v 1, h 0)
    // becomes left (v 0, h -1), and right becomes straight ahead.
    std::swap(v, h);
    h = -h;
  }
  // 0.38 is about the sine of 22.5 degrees, which splits the circle into eight directions: at 45
  // degrees both parts are 0.71 and two keys are held, at 10 degrees the side part is 0.17 and
  // only one is.
  keys_.set(Action::WalkForward, v > 0.38f);
  keys_.set(Action::WalkBack, v < -0.38f);
  keys_.set(Action::WalkRight, h > 0.38f);
  keys_.set(Action::WalkLeft, h < -0.38f);
  // At the door: F boards where the controls ask for it; the get-in button where it is shown.
  const bool near = glm::length(to) < 4.0f;
  keys_.set(Action::GetIn, near);
  if (near && !GameControl::driving && framesInPhase_ % kFramesBetweenTaps == 0) tapButtonCalling("GetInVehicle");
}

void AutoplayBot::drive(float dt) {
  // The keys are let go at the finish line because no later phase updates them.
  if (view_.finished()) {
    keys_.releaseAll();
    phase_ = Phase::Finish;
    return;
  }
  engine::CarController* cc = view_.carController();
  engine::Rigidbody* body = view_.carBody();
  if (!cc || !body || !pilot_) return end(false, "the car is gone");
  CarState s;
  s.position = body->position();
  s.forward = body->forward();
  s.right = body->right();
  s.up = body->rotation() * engine::Vec3::up;
  s.speed = cc->speed();
  s.grounded = cc->isGrounded();
  s.steerAngle = cc->steerAngle;
  s.highSpeedSteerAngle = cc->highSpeedSteerAngle;
  s.maxSpeed = cc->maxspeed;
  const PilotCommand cmd = pilot_->drive(s, dt);

  // Digital steering ramps towards full lock while a key is held and back to the centre when
  // let go; pressing the other way snaps through the centre. Hold or let go to follow the
  // wanted value.
  const float now = cc->steerInput();
  const float want = cmd.steer;
  // Within 0.04 of the wanted value no key is held, except beyond 0.9 either way, where letting go
  // would drop the wheel back from full lock.
  bool right = false, left = false;
  // No key is needed when the wheel only has to come back towards the centre: from -0.8 to -0.3
  // letting go is enough, while from -0.8 to 0.5 the right key is pressed. The left side mirrors
  // this.
  if (want > now + 0.04f) right = !(now < 0 && want <= 0);
  else if (want < now - 0.04f) left = !(now > 0 && want >= 0);
  else if (want > 0.9f) right = true;
  else if (want < -0.9f) left = true;
  keys_.set(Action::SteerRight, right);
  keys_.set(Action::SteerLeft, left);
  // Braking wins when the pilot asks for both.
  keys_.set(Action::Drive, cmd.throttle && !cmd.brake);
  keys_.set(Action::Brake, cmd.brake);
  keys_.set(Action::Handbrake, cmd.handbrake);
  keys_.set(Action::Nitro, cmd.nitro);

  // Lost causes, where a player would restart: on the roof, or no headway for a long time.
  if (s.up.y < 0.3f && std::fabs(s.speed) < 5) flipped_ += dt; else flipped_ = 0;
  // Headway counts only in gains of more than 3 over the best so far: from 100, reaching 102 keeps
  // the clock running and 104 resets it. Rolling back and forth on the spot therefore does not
  // hide a stuck car.
  if (pilot_->progress() > bestProgress_ + 3) {
    bestProgress_ = pilot_->progress();
    noHeadway_ = 0;
  } else {
    noHeadway_ += dt;
  }
  // flipped_ grows while up.y is below 0.3, a tilt of more than about 72 degrees, and the speed is
  // under 5; it drops to 0 as soon as either no longer holds.
  if (flipped_ > settings_.flippedAfter)
    retry("the car lay on its roof at " + metres(pilot_->progress()) + " of the " + metres(pilot_->route().length()) + " route");
  else if (noHeadway_ > settings_.lostAfter)
    retry("no headway for " + std::to_string(static_cast<int>(settings_.lostAfter)) + " s at " +
          metres(pilot_->progress()) + " of the " + metres(pilot_->route().length()) + " route");
}

// Allows retries + 1 attempts: with retries at 2, attempts 1 and 2 are retried and the third ends
// the run. The taps themselves are made by render(), which skips the driving phase while retrying_
// is set; reason_ is kept for the message if no pause button is found.
void AutoplayBot::retry(const std::string& why) {
  keys_.releaseAll();
  if (attempts_ > settings_.retries) return end(false, why + " (gave up after " + std::to_string(attempts_) + " attempts)");
  engine::Log::info("autoplay: retrying the level: " + why);
  reason_ = why;
  retrying_ = true;
  framesInPhase_ = 0;
}

// Once the phase is Done, render() returns at once, so the result stays as set here. A win clears
// the reason a former retry may have left.
void AutoplayBot::end(bool won, const std::string& reason) {
  keys_.releaseAll();
  phase_ = Phase::Done;
  won_ = won;
  reason_ = won ? std::string() : reason;
  if (won)
    engine::Log::info("autoplay: the level is won");
  else
    engine::Log::warning("autoplay: " + reason_);
  if (settings_.quitWhenDone && engine::Engine::exists()) engine::Engine::current().requestQuit();
}

// Finds the button by the method its click calls, not by its name or place in the scene, and taps
// the first match that can be pressed and has a screen rectangle. True means the tap is queued,
// not yet handled, which is why callers leave frames between taps.
bool AutoplayBot::tapButtonCalling(const std::string& method) {
  engine::UISystem* ui = engine::UISystem::find();
  if (!ui) return false;
  for (engine::GameObject* o : engine::loadedObjects(false)) {
    auto* button = o->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) continue;
    bool calls = false;
    for (const engine::PersistentCall& c : button->onClick.persistent()) calls |= c.method == method;
    if (!calls) continue;
    engine::UIRect rect;
    if (!ui->screenRect(o, rect)) continue;
    const engine::Vector2 at = rect.center();
    engine::Input& input = engine::Input::get();
    input.queue(engine::InputEvent::touchBegin(kTapFinger, at));
    input.queue(engine::InputEvent::touchEnd(kTapFinger, at));
    return true;
  }
  return false;
}

}  // namespace autoplay

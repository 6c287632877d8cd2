/*
 * Turns a car entering the trigger into a roll request and, if sideCam is set, a timed cut-away.
 * OnTriggerEnter checks tag, roller and speed, calls DoBarrelRoll and disables the car's camera;
 * AnimateCam follows after 0.05 s, starts the slow motion and schedules KillCam, which undoes
 * both. PlayerCar carries the car from the first step to the last, and the time scale these steps
 * change is shared by the whole game.
 */
#include "gameplay/RollTrigger.h"

#include <sstream>

#include "gameplay/BarrelRoller.h"
#include "gameplay/CarDetector.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/vehicle/CarCamera.h"

ENGINE_REGISTER_COMPONENT(RollTrigger)

using engine::GameObject;
using engine::Log;

namespace {

// Gives null when the object or its AudioSource is not found; OnTriggerEnter then skips that
// praise sound.
engine::AudioSource* sourceOf(const char* name) {
  GameObject* holder = GameObject::Find(name);
  return holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
}

// The picture camera of the car's vehicle camera rig.
void setPlayerCamera(BarrelRoller* roller, bool enabled) {
  // Only the Camera component is switched, so the rig object itself keeps its active state.
  if (!roller) return;
  if (engine::CarCamera* rig = roller->playerCam.get())
    if (auto* cam = rig->gameObject()->GetComponentInChildren<engine::Camera>(true)) cam->setEnabled(enabled);
}

}  // namespace

void RollTrigger::reflect(engine::TypeBuilder<RollTrigger>& t) {
  t.field("endRoller", &RollTrigger::endRoller)
      .field("sideCam", &RollTrigger::sideCam)
      .field("rollDirection", &RollTrigger::rollDirection)
      .field("rollRotationAxies", &RollTrigger::rollRotationAxies)
      .field("minVelocity", &RollTrigger::minVelocity)
      .field("rollCount", &RollTrigger::rollCount)
      .field("automaticRollCount", &RollTrigger::automaticRollCount)
      .field("ObjectToOn", &RollTrigger::ObjectToOn)
      .method("AnimateCam", &RollTrigger::AnimateCam)
      .method("KillCam", &RollTrigger::KillCam);
}

void RollTrigger::Start() {
  b_audioSource = sourceOf("briliant_Audio");
  ex_audioSource = sourceOf("excelent_Audio");
}

int32_t RollTrigger::FindRollCountByVelocity(float velocity) {
  if (velocity > 40 && velocity < 60) return 1;
  if (velocity > 60 && velocity < 70) return 2;
  return 3;
}

void RollTrigger::OnTriggerEnter(engine::Collider* other) {
  GameObject* root = other->transform()->root()->gameObject();
  Log::info("ouut ");
  Log::info("other tag is" + other->gameObject()->tag());
  Log::info("other name is" + other->gameObject()->name());
  Log::info("other root is" + root->name());
  if (!root->CompareTag("Player")) return;
  Log::info("inn");
  PlayerCar = root;
  auto* roller = root->GetComponent<BarrelRoller>();
  if (!roller) {
    Log::info("No BarrelRoll Component Found On Triggered Object " + other->gameObject()->name());
    return;
  }
  Log::info("inn more");
  engine::Rigidbody* body = other->attachedRigidbody();
  const float v = body ? glm::length(body->velocity()) : 0.0f;
  if (v < minVelocity) return;
  if (automaticRollCount) rollCount = FindRollCountByVelocity(v);
  // This must follow the choice by speed to override it: at 75 m/s the automatic count is 3, and a
  // Neutral roll still asks for 1.
  if (rollDirection == RollDirection::Neutral) rollCount = 1;
  roller->DoBarrelRoll(rollRotationAxies, rollDirection, rollCount);
  if (sideCam) {
    setPlayerCamera(roller, false);
    Invoke("AnimateCam", 0.05f);
  }
  if (endRoller)
    if (auto* detector = root->GetComponent<CarDetector>()) detector->enableSmoke();
  engine::AudioSource* praise = engine::Random::Range(0, 2) == 1 ? ex_audioSource.get() : b_audioSource.get();
  if (praise) praise->Play();
}

void RollTrigger::AnimateCam() {
  if (GameObject* animated = ObjectToOn.get())
    if (auto* tween = animated->GetComponent<engine::TweenAnimation>()) tween->DORestart();
  if (sideCam) sideCam->SetActive(true);
  StartCoroutine(ChangeTimeScale(1.0f, 0.45f, 0.05f));
  Invoke("KillCam", 1.0f);
}

void RollTrigger::KillCam() {
  // The scale jumps back without a ramp. The 0.05 s ramp has to be over by now, or its next frame
  // would slow the game again.
  engine::Time::setTimeScale(1.0f);
  if (sideCam) sideCam->SetActive(false);
  if (GameObject* car = PlayerCar.get()) setPlayerCamera(car->GetComponent<BarrelRoller>(), true);
}

engine::Routine RollTrigger::ChangeTimeScale(float vStart, float vEnd, float duration) {
  float elapsed = 0;
  while (elapsed < duration) {
    const float scale = engine::Mathf::Lerp(vStart, vEnd, elapsed / duration);
    engine::Time::setTimeScale(scale);
    std::ostringstream line;
    line << "changing time scale is " << scale;
    Log::info(line.str());
    // The ramp counts game time, which it slows itself, so going from 1 to 0.45 over 0.05 s takes
    // about 0.07 s of real time.
    elapsed += engine::Time::deltaTime();
    co_await engine::nextFrame();
  }
  // The loop stops short of vEnd: with steps of 0.02 s over 0.05 s it sets 1, 0.78 and 0.56, and
  // this line sets the final 0.45. A duration of 0 skips the loop and its division and lands here
  // directly.
  engine::Time::setTimeScale(vEnd);
}

/*
 * Dispatches the car's contacts by tag to handlers that call the level controllers, play sounds or
 * change the rigidbody. Side-camera shots share one path: a handler fills SideCamPos, SideCamRot
 * and CamRot_Time, AnimateCam starts the slow motion and the tweens, and an invoked KillCam undoes
 * both. A braking zone keeps its state from OnTriggerStay to OnTriggerExit in inBreakZone_ and
 * carMaxSpeed. The finish raises gamend, which Update reads to hold the drag, and leaves
 * LevelComplete to stop the car and report the end.
 */
#include "gameplay/CarDetector.h"

#include <sstream>

#include "gameplay/CameraTriggerScript.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/NosBoost.h"
#include "gameplay/_GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Handheld.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

ENGINE_REGISTER_COMPONENT(CarDetector)

using engine::GameObject;
using engine::Log;
using engine::RigidbodyConstraints;
using engine::Time;

namespace {

// The scene's controllers, looked up afresh for every call.
template <class T>
T* sceneController() {
  // Null both when no object has the tag and when it lacks the component, so callers test the
  // result.
  GameObject* holder = GameObject::FindWithTag("GameController");
  return holder ? holder->GetComponent<T>() : nullptr;
}

void play(const engine::Ref<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.get()) s->Play();
}

// The final glide of each shipped level keeps the car on its line: levels whose last stretch
// runs across the world's X axis freeze Z (constraint A), all others freeze X (constraint B).
constexpr auto kConstraintA =
    RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
// Position Y and rotation Y stay free in both sets, so the car can still fall and yaw.
constexpr auto kConstraintB =
    RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;

// The level number means something only together with the mode: level 4 gives constraint A in
// CareerMode but B in FreeMode.
bool usesConstraintA(CurrentMode mode, int level) {
  switch (mode) {
    case CurrentMode::CareerMode: return level == 4 || level == 9;
    case CurrentMode::FreeMode: return level == 6 || level == 8;
    case CurrentMode::CarStuntMode: return level == 7 || level == 10;
  }
  return false;
}

// Keeps a mode outside these three from falling into constraint B, which the plain false of
// usesConstraintA would select; onFinish then leaves the body's constraints alone.
bool isKnownMode(CurrentMode mode) {
  return mode == CurrentMode::CareerMode || mode == CurrentMode::FreeMode || mode == CurrentMode::CarStuntMode;
}

std::string formatScale(float scale) {
  std::ostringstream out;
  out << scale;
  return out.str();
}

}  // namespace

void CarDetector::reflect(engine::TypeBuilder<CarDetector>& t) {
  t.field("Smoke", &CarDetector::Smoke)
      .field("wavesGroup", &CarDetector::wavesGroup)
      .field("SpeedTxt", &CarDetector::SpeedTxt)
      .field("SideCam", &CarDetector::SideCam)
      .field("coinFx", &CarDetector::coinFx)
      .field("checkpointFx", &CarDetector::checkpointFx)
      .field("hitFx", &CarDetector::hitFx)
      .field("WoohoFx", &CarDetector::WoohoFx)
      .method("enableSmoke", &CarDetector::enableSmoke)
      .method("DisableSmoke", &CarDetector::DisableSmoke)
      .method("EnableUpCamera", &CarDetector::EnableUpCamera)
      .method("EnableSideCamera", &CarDetector::EnableSideCamera)
      .method("EnableUpCameraRcc", &CarDetector::EnableUpCameraRcc)
      .method("AnimateCam", &CarDetector::AnimateCam)
      .method("KillCam", &CarDetector::KillCam)
      .method("DisableCoin", &CarDetector::DisableCoin);
}

void CarDetector::Start() {
  // The panel starts hidden; Update goes on writing the text regardless.
  if (engine::Text* text = SpeedTxt.get())
    if (engine::Transform* panel = text->transform()->parent()) panel->gameObject()->SetActive(false);
  rb_player = GetComponent<engine::Rigidbody>();
  // OnTriggerExit restores this value, so it has to be read before a braking zone or the finish
  // changes the drag.
  if (engine::Rigidbody* body = rb_player.get()) carDrag = body->drag;
}

// The cast comes before the doubling, so the read-out is always even: 45.7 becomes 45 and then 90,
// where doubling first would give 91.
std::string CarDetector::speedText(float speed) { return std::to_string(static_cast<int>(speed) * 2); }

void CarDetector::Update() {
  engine::Rigidbody* body = rb_player.get();
  if (gamend && body) body->drag = 0.25f;  // every frame, so nothing else changes the glide
  if (engine::Text* text = SpeedTxt.get())
    if (auto* car = GetComponent<engine::CarController>()) text->text = speedText(car->speed());
  // Written when it changes, not every frame: the line is for following slow motion.
  if (Time::timeScale() != loggedTimeScale_) {
    loggedTimeScale_ = Time::timeScale();
    Log::info(formatScale(loggedTimeScale_));
  }
}

// ---------------------------------------------------------------- contacts

void CarDetector::OnTriggerEnter(engine::Collider* other) {
  GameObject* zone = other->gameObject();
  // Independent tests, as level content carries one tag per object.
  if (zone->CompareTag("CheckPoint")) {
    if (auto* presentation = sceneController<GamePlayController>()) presentation->spawnPoint = zone->transform();
    if (auto* level = sceneController<_GameController>()) level->EnableCheckPoint();
    play(checkpointFx);
  }
  if (zone->CompareTag("Finish")) onFinish();
  if (zone->CompareTag("GameOver")) {
    engine::Handheld::Vibrate();
    if (auto* presentation = sceneController<GamePlayController>()) {
      presentation->UpdateChances();
      presentation->ReSpawnCar();
    }
  }
  if (zone->CompareTag("Coin")) onCoin(zone);
  if (zone->CompareTag("CamTrigger")) onCameraZone(zone);
  if (zone->CompareTag("Boost"))
    if (auto* nitro = GetComponent<NosBoost>()) nitro->UseBoost();
}

void CarDetector::onFinish() {
  Log::info("in after finish");
  gamend = true;
  // From here on the level is being completed: its clock stops and it can no longer be lost.
  if (auto* level = sceneController<_GameController>()) level->FinishReached();
  EnableUpCamera();
  const GameManager& game = GameManager::Instance();
  // The assignment replaces the body's former constraints instead of adding to them.
  if (engine::Rigidbody* body = rb_player.get(); body && isKnownMode(game.currentmode))
    body->constraints = usesConstraintA(game.currentmode, game.CurrentLevel) ? kConstraintA : kConstraintB;
  Invoke("DisableSmoke", 2.5f);
  // The shot's tweens run on game time, so at 0.75 speed their 2.5 s would need about 3.3 s of
  // real time; LevelComplete waits 2.5 real seconds and so puts the speed back to 1 before they
  // are through.
  StartCoroutine(LevelComplete());
}

void CarDetector::onCoin(GameObject* coin) {
  Coin = coin;
  play(coinFx);
  engine::Transform* t = coin->transform();
  // Children are told apart by position: the first is what shows until the pick-up, the second
  // what shows after it. The counts are tested so that a coin with fewer children still works.
  if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
  if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(true);
  if (SaveData::Instance) SaveData::Instance->AddCoins(1);
  if (auto* level = sceneController<_GameController>()) level->UpdateCoins();
  // Each coin goes 0.5 s after its own pick-up, however many follow within that time.
  StartCoroutine(DisableCoinLater(coin));
}

// The coin is taken by value so that the coroutine keeps its own Ref across the wait; by then the
// Coin member may name a later pick-up.
engine::Routine CarDetector::DisableCoinLater(engine::Ref<GameObject> coin) {
  co_await engine::waitSeconds(0.5f);
  if (GameObject* c = coin.get()) c->SetActive(false);
}

void CarDetector::DisableCoin() {
  if (GameObject* c = Coin.get()) c->SetActive(false);
}

void CarDetector::onCameraZone(GameObject* zone) {
  engine::Rigidbody* body = rb_player.get();
  // The length covers the whole velocity, falling included, and a speed of exactly 20 still gives
  // no shot.
  if (!body || glm::length(body->velocity()) <= 20.0f) return;  // too slow for a shot
  // Must come before AnimateCam, which reads these three fields. A zone without the component
  // leaves them as the last shot set them.
  if (auto* shot = zone->GetComponent<CameraTriggerScript>()) {
    SideCamRot = shot->SideCamRot;
    SideCamPos = shot->SideCamPos;
    CamRot_Time = shot->Duration;
  }
  play(WoohoFx);
  if (wavesGroup) wavesGroup->SetActive(true);
  AnimateCam();
  Invoke("KillCam", CamRot_Time);
}

void CarDetector::OnTriggerStay(engine::Collider* other) {
  GameObject* zone = other->gameObject();
  Log::info("in stay" + zone->name());
  if (!zone->CompareTag("BreakZone")) return;
  auto* car = GetComponent<engine::CarController>();
  if (car) {
    // This runs repeatedly while the car is inside. With a top speed of 240, the first call saves
    // 240 and caps it at 50; without the flag the second would save 50, and leaving the zone would
    // restore that.
    if (!inBreakZone_) carMaxSpeed = car->maxspeed;  // remembered once, before the first cap
    car->maxspeed = 50;
  }
  inBreakZone_ = true;
  if (engine::Rigidbody* body = rb_player.get()) body->drag = 1.5f;
}

void CarDetector::OnTriggerExit(engine::Collider* other) {
  if (!other->gameObject()->CompareTag("BreakZone")) return;
  // The flag is tested before it is cleared: if no OnTriggerStay came first, carMaxSpeed was not
  // captured for this zone and must not be written back.
  if (auto* car = GetComponent<engine::CarController>(); car && inBreakZone_) car->maxspeed = carMaxSpeed;
  inBreakZone_ = false;
  // After the finish this lasts only until the next Update, which sets the drag to 0.25 again.
  if (engine::Rigidbody* body = rb_player.get()) body->drag = carDrag;
}

void CarDetector::OnCollisionEnter(const engine::Collision& collision) {
  GameObject* prop = collision.transform()->gameObject();
  Log::info("in collision" + prop->name());
  if (!prop->CompareTag("Others")) return;
  play(hitFx);
  engine::Handheld::Vibrate();
  // A prop without a rigidbody still gives the sound and the vibration, but is not pushed.
  if (engine::Rigidbody* body = collision.rigidbody) body->AddForce(engine::Vec3::up * 200.0f, engine::ForceMode::Force);
}

// ---------------------------------------------------------------- smoke and camera shots

void CarDetector::enableSmoke() {
  for (auto& s : Smoke)
    if (GameObject* go = s.get()) go->SetActive(true);
}

void CarDetector::DisableSmoke() {
  for (auto& s : Smoke)
    if (GameObject* go = s.get()) go->SetActive(false);
}

void CarDetector::EnableUpCamera() {
  SideCamPos = {0, 5, -5};
  SideCamRot = {0, -90, -45};
  CamRot_Time = 2.5f;
  AnimateCam();
  Invoke("KillCam", CamRot_Time);
}

void CarDetector::EnableSideCamera() {
  SideCamRot = {0, -35, 0};
  SideCamPos = {0, 0, 0};
  CamRot_Time = 1.5f;
  AnimateCam();
  Invoke("KillCam", 1.5f);
}

void CarDetector::EnableUpCameraRcc() {
  if (auto* level = sceneController<_GameController>()) level->ChangeCarCam();
  Time::setTimeScale(0.5f);
}

void CarDetector::AnimateCam() {
  // Started before the camera check, so slow motion comes even without a SideCam. The ramp begins
  // at 1.0 whatever the current scale, so a shot begun in slow motion first returns to full speed.
  StartCoroutine(ChangeTimeScale(1.0f, 0.75f, 0.05f));
  GameObject* cam = SideCam.get();
  if (!cam) return;
  cam->SetActive(true);
  // Default easing, game time: under slow motion the shot takes longer in real time.
  engine::Tweens::LocalMove(cam->transform(), SideCamPos, CamRot_Time);
  engine::Tweens::LocalRotate(cam->transform(), SideCamRot, CamRot_Time);
}

void CarDetector::KillCam() {
  // Speed and waves are reset before the camera check, so a car without a SideCam does not stay in
  // slow motion.
  Time::setTimeScale(1.0f);
  if (wavesGroup) wavesGroup->SetActive(false);
  GameObject* cam = SideCam.get();
  if (!cam) return;
  // The tweens have to stop before the pose is reset, or they would go on moving the camera away
  // from rest.
  engine::Tweens::Kill(cam->transform(), false);
  cam->SetActive(false);
  cam->transform()->setLocalPosition({0, 0, 0});
  cam->transform()->setLocalRotation(engine::Identity());
}

engine::Routine CarDetector::ChangeTimeScale(float vStart, float vEnd, float duration) {
  float elapsed = 0;
  // With frames that each add 0.02 and a ramp from 1.0 to 0.75 over 0.05, the scales are 1.0, 0.9
  // and 0.8, then the exact end value after the loop. A duration of zero skips the loop, and with
  // it the division, and sets vEnd at once.
  while (elapsed < duration) {
    Time::setTimeScale(engine::Mathf::Lerp(vStart, vEnd, elapsed / duration));
    elapsed += Time::deltaTime();
    co_await engine::nextFrame();
  }
  Time::setTimeScale(vEnd);
}

engine::Routine CarDetector::LevelComplete() {
  // Counted in real time so that slow motion does not stretch the wait.
  co_await engine::waitSecondsRealtime(2.5f);
  Time::setTimeScale(1.0f);
  // The car is brought to a halt before the level controller is told that the level is complete.
  if (engine::Rigidbody* body = rb_player.get()) body->setVelocity({0, 0, 0});
  if (auto* level = sceneController<_GameController>()) level->LevelComplete();
  Log::info("car detector level complete");
}

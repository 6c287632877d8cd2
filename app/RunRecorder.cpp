/*
 * Gathers the run report by watching the level from outside. beginFrame refreshes the view, resets
 * the level figures when the view reports a change, and follows the level through GO, finish and
 * verdict. afterFixedStep adds up the driving between GO and the finish, gated by the flags that
 * the frame side sets.
 */
#include "app/RunRecorder.h"

#include <cmath>

#include "gameplay/BarrelRoller.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/NosBoost.h"
#include "gameplay/_GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace app {

namespace {
// A move longer than this within one physics step is a respawn, not driving.
constexpr float kTeleport = 4.0f;

// Gives 0 along +z and 90 along +x, within -180 to 180, so differences need the wrap in
// afterFixedStep.
float yawDegrees(const engine::Vector3& forward) { return std::atan2(forward.x, forward.z) * 57.29578f; }
int savedCoins() { return SaveData::Instance ? SaveData::Instance->Coins : 0; }
}  // namespace

RunRecorder::RunRecorder() : wallStart_(std::chrono::steady_clock::now()) {}

void RunRecorder::beginFrame(float unscaledDelta) {
  ++report_.frames;
  report_.simulatedSeconds += unscaledDelta;
  bool changed = false;
  if (!view_.refresh(&changed)) {
    inLevel_ = false;
    return;
  }
  if (changed) startLevel();
  watchLevel();
}

// Resets what belongs to one attempt; frames, physicsSteps and simulatedSeconds keep counting over
// the whole run. A levelTime of -1 stays when the level is never finished.
void RunRecorder::startLevel() {
  inLevel_ = true;
  go_ = finished_ = decided_ = false;
  havePose_ = false;
  rolling_ = boosting_ = false;
  ++report_.attempts;
  report_.outcome = "unfinished";
  report_.levelTime = -1;
  report_.parTime = 0;
  report_.coinsPicked = report_.coinsPaid = report_.chancesUsed = 0;
  report_.distance = report_.headingTurn = report_.greatestHeight = report_.climb = report_.airTime = 0;
  report_.stuntRolls = report_.nitroUses = 0;
}

void RunRecorder::watchLevel() {
  // The first verdict holds until startLevel: later frames leave the outcome and coins as they
  // were.
  if (decided_) return;
  if (!go_ && view_.go()) {
    go_ = true;
    goTime_ = engine::Time::time();
    GamePlayController* p = view_.presentation();
    chancesAtGo_ = p ? p->Chances : 0;
    coinsAtGo_ = savedCoins();
    // The level list is chosen when the level controller starts; by GO the route is there.
    const LevelRoute* route = view_.route();
    report_.parTime = route ? route->ParTime : 0;
    if (engine::GameObject* car = view_.car()) spawnHeight_ = car->transform()->position().y;
  }
  if (!go_) return;
  if (GamePlayController* p = view_.presentation()) report_.chancesUsed = chancesAtGo_ - p->Chances;
  if (!finished_ && view_.finished()) {
    finished_ = true;
    report_.levelTime = engine::Time::time() - goTime_;
  }
  if (view_.won()) {
    decided_ = true;
    report_.outcome = "won";
    report_.reason.clear();
    if (_GameController* c = view_.controller()) report_.coinsPaid = c->total;
    // Counts the payout as already in the saved coins and takes it off: 100 at GO, 650 now and 500
    // paid leave 50 picked up.
    report_.coinsPicked = savedCoins() - coinsAtGo_ - report_.coinsPaid;
  } else if (view_.lost()) {
    decided_ = true;
    report_.outcome = "lost";
    report_.coinsPicked = savedCoins() - coinsAtGo_;
  } else {
    report_.coinsPicked = savedCoins() - coinsAtGo_;
  }
}

void RunRecorder::afterFixedStep() {
  ++report_.physicsSteps;
  if (!inLevel_ || !go_ || finished_ || decided_) return;
  engine::GameObject* car = view_.car();
  engine::Rigidbody* body = view_.carBody();
  if (!car || !body || !car->activeInHierarchy()) return;
  const engine::Vector3 p = body->position();
  const float yaw = yawDegrees(body->forward());
  // A jump of kTeleport or more adds nothing, but the pose is still stored below, so the next step
  // measures from the new spot.
  if (havePose_ && glm::length(p - lastPosition_) < kTeleport) {
    report_.distance += glm::length(p - lastPosition_);
    float turn = std::fabs(yaw - lastYaw_);
    // From 179 to -179 degrees the raw difference is 358, but the car turned only 2.
    if (turn > 180) turn = 360 - turn;
    report_.headingTurn += turn;
    if (p.y > lastPosition_.y) report_.climb += p.y - lastPosition_.y;
  }
  havePose_ = true;
  lastPosition_ = p;
  lastYaw_ = yaw;
  report_.greatestHeight = std::max(report_.greatestHeight, static_cast<double>(p.y - spawnHeight_));
  if (engine::CarController* cc = view_.carController(); cc && !cc->isGrounded())
    report_.airTime += engine::Time::fixedDeltaTime();
  auto* roller = car->GetComponent<BarrelRoller>();
  const bool rolling = roller && roller->isDoingBarrelRoll;
  // Counted on the change from off to on, so a roll lasting many steps is one roll; nitro below
  // works the same way.
  if (rolling && !rolling_) ++report_.stuntRolls;
  rolling_ = rolling;
  auto* nitro = car->GetComponent<NosBoost>();
  const bool boosting = nitro && nitro->usingNitro;
  if (boosting && !boosting_) ++report_.nitroUses;
  boosting_ = boosting;
}

const RunReport& RunRecorder::finish() {
  // Measured anew on each call, from the construction of the recorder.
  report_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  return report_;
}

}  // namespace app

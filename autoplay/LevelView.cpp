/*
 * Answers questions about the running level by walking from one held handle, controller_, on every
 * call: to the level data, its root and route, or to the player's car and its components. Nothing
 * further down is kept, so a car replaced under the same controller is seen at once. A missing
 * link gives null or false, so callers need no checks before asking.
 */
#include "autoplay/LevelView.h"

#include "gameplay/CarDetector.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/_GameController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "state/GameManager.h"

namespace autoplay {

namespace {
bool shown(const engine::Ref<engine::GameObject>& o) {
  // An active object under an inactive parent counts as hidden.
  const engine::GameObject* g = o.get();
  return g && g->activeInHierarchy();
}
}  // namespace

bool LevelView::refresh(bool* changed) {
  if (changed) *changed = false;
  // While the held controller still resolves, the tag search is skipped and changed stays false.
  // The first controller found counts as a change too.
  if (controller_.get()) return true;
  engine::GameObject* holder = engine::GameObject::FindWithTag("GameController");
  auto* c = holder ? holder->GetComponent<_GameController>() : nullptr;
  if (!c) return false;
  controller_ = c;
  if (changed) *changed = true;
  return true;
}

GamePlayController* LevelView::presentation() const {
  _GameController* c = controller();
  return c ? c->GetComponent<GamePlayController>() : nullptr;
}

const Level_Data* LevelView::levelData() const {
  _GameController* c = controller();
  return c ? c->currentLevelData() : nullptr;
}

engine::GameObject* LevelView::levelRoot() const {
  const Level_Data* l = levelData();
  return l ? l->LevelObject.get() : nullptr;
}

LevelRoute* LevelView::route() const {
  engine::GameObject* root = levelRoot();
  return root ? root->GetComponent<LevelRoute>() : nullptr;
}

engine::GameObject* LevelView::car() const {
  _GameController* c = controller();
  return c ? c->player.get() : nullptr;
}

engine::CarController* LevelView::carController() const {
  engine::GameObject* o = car();
  return o ? o->GetComponent<engine::CarController>() : nullptr;
}

engine::Rigidbody* LevelView::carBody() const {
  engine::GameObject* o = car();
  return o ? o->GetComponent<engine::Rigidbody>() : nullptr;
}

CarDetector* LevelView::detector() const {
  engine::GameObject* o = car();
  return o ? o->GetComponent<CarDetector>() : nullptr;
}

bool LevelView::go() const {
  _GameController* c = controller();
  // Both are needed: the countdown flag alone does not count as GO until the HUD is active as
  // well.
  return c && c->CountdownStarted && shown(c->Game_Elements.Hud);
}

bool LevelView::finished() const {
  CarDetector* d = detector();
  return d && d->gamend;
}

bool LevelView::won() const {
  _GameController* c = controller();
  return c && c->levelWon();
}

bool LevelView::lost() const {
  // The status is kept in GameManager, outside the controller, so it counts only while a
  // controller is held. A win takes precedence over it.
  return controller() && GameManager::Instance().GameStatus == std::string(GameManager::kLost) && !won();
}

bool LevelView::winDialogShown() const {
  _GameController* c = controller();
  return c && (shown(c->Game_Elements.LevelComplete) || shown(c->Game_Elements.FinalComplete));
}

bool LevelView::lossDialogShown() const {
  _GameController* c = controller();
  return c && shown(c->Game_Elements.LevelFailed);
}

}  // namespace autoplay

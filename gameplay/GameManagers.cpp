/*
 * Feeds two HUD texts and turns a held button into a game-state flag with a sound. Start writes
 * the lives once and schedules the hiding of the save point, while Update rewrites the coin count
 * each frame. BoastDown and BoastUp form a pair around the same flag and sound source.
 */
#include "gameplay/GameManagers.h"

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(GameManagers)

namespace {
// A handle, so that a scene that unloaded leaves no dangling instance behind.
engine::Ref<GameManagers> g_instance;
}  // namespace

GameManagers* GameManagers::instance() { return g_instance.get(); }

void GameManagers::reflect(engine::TypeBuilder<GameManagers>& t) {
  t.field("resetbtn", &GameManagers::resetbtn)
      .field("SavePoint", &GameManagers::SavePoint)
      .field("coinscollect", &GameManagers::coinscollect)
      .field("LiveCount", &GameManagers::LiveCount)
      .field("Coins", &GameManagers::Coins)
      .field("live", &GameManagers::live)
      .field("CoinsCOunt", &GameManagers::CoinsCOunt)
      .method("StartDelay", &GameManagers::StartDelay)
      .method("BoastDown", &GameManagers::BoastDown)
      .method("BoastUp", &GameManagers::BoastUp);
}

void GameManagers::Start() {
  if (!g_instance) g_instance = this;
  if (LiveCount) LiveCount->text = std::to_string(live);
  // The method is given as a string, so a rename has to change this text and the entry in reflect
  // as well.
  Invoke("StartDelay", 0.5f);
}

void GameManagers::StartDelay() {
  if (SavePoint) SavePoint->SetActive(false);
}

void GameManagers::Update() {
  if (Coins) Coins->text = std::to_string(CoinsCOunt);
}

engine::AudioSource* GameManagers::buttonSound() const {
  // Checked before GetChild(0); on null the callers change only the flag.
  if (transform()->childCount() == 0) return nullptr;
  return transform()->GetChild(0)->GetComponent<engine::AudioSource>();
}

void GameManagers::BoastDown() {
  GameManager::Instance()._FieldViewBool = true;
  if (engine::AudioSource* sound = buttonSound()) {
    // BoastUp leaves the source disabled, so it is enabled again before Play.
    sound->setEnabled(true);
    sound->Play();
  }
}

void GameManagers::BoastUp() {
  GameManager::Instance()._FieldViewBool = false;
  if (engine::AudioSource* sound = buttonSound()) {
    sound->setEnabled(false);
    sound->Stop();
  }
}

// The argument is ignored: a button held while the app is paused does not leave the flag raised.
void GameManagers::OnApplicationPause(bool /*paused*/) { BoastUp(); }

/*
 * Switches what the player sees and hears around the drive. Start writes the counter, hides the
 * controls and picks a sky. EnableControls and LevelComplete then change the controls through
 * behindFade, which hands a member function to the screen fader, while DisableControls acts at
 * once. The respawn and the choice of driver work directly on the referenced scene objects, and a
 * reference that is not set just skips its step.
 */
#include "gameplay/GamePlayController.h"

#include <string>

#include "framework/ScreenFader.h"
#include "gameplay/CarComponents.h"
#include "gameplay/CharacterSelection.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(GamePlayController)

void GamePlayController::reflect(engine::TypeBuilder<GamePlayController>& t) {
  t.field("skyBoxes", &GamePlayController::skyBoxes)
      .field("Characters", &GamePlayController::Characters)
      .field("charaterSelectionObj", &GamePlayController::charaterSelectionObj)
      .field("CharacterSelectionUI", &GamePlayController::CharacterSelectionUI)
      .field("characterControllerObj", &GamePlayController::characterControllerObj)
      .field("CharacterCam", &GamePlayController::CharacterCam)
      .field("engineSound", &GamePlayController::engineSound)
      .field("ChancesText", &GamePlayController::ChancesText)
      .field("Chances", &GamePlayController::Chances)
      .field("rcc_Cam", &GamePlayController::rcc_Cam)
      .field("Fader", &GamePlayController::Fader)
      .field("controls", &GamePlayController::controls)
      .field("PlayerCar", &GamePlayController::PlayerCar)
      .field("spawnPoint", &GamePlayController::spawnPoint);
  t.method("ChangeSky", &GamePlayController::ChangeSky)
      .method("EnableControls", &GamePlayController::EnableControls)
      .method("DisableControls", &GamePlayController::DisableControls)
      .method("LevelComplete", &GamePlayController::LevelComplete)
      .method("UpdateChances", &GamePlayController::UpdateChances)
      .method("ReSpawnCar", &GamePlayController::ReSpawnCar)
      .method("SelectCharacter", &GamePlayController::SelectCharacter);
}

// Returns a problem text, empty when there is none. ChangeSky tests for the same case itself, so
// it leaves the sky as it is when the list is empty.
std::string GamePlayController::validate() const {
  if (skyBoxes.empty()) return "GamePlayController.skyBoxes: needs at least one sky box material";
  return {};
}

void GamePlayController::Start() {
  if (engine::Text* t = ChancesText.get()) t->text = std::to_string(Chances);
  // The controls stay hidden from here until EnableControls brings them back.
  for (auto& c : controls)
    if (engine::GameObject* o = c.get()) o->SetActive(false);
  ChangeSky();
}

void GamePlayController::ChangeSky() {
  if (skyBoxes.empty()) {
    engine::Log::warning("GamePlayController.ChangeSky: skyBoxes is empty");
    return;
  }
  // r is used as an index, so the upper bound counts as exclusive: four sky boxes give 0 to 3.
  const int r = engine::Random::Range(0, static_cast<int>(skyBoxes.size()));
  engine::RenderSettings::setSkybox(skyBoxes[r]);
}

// Switches only the camera component; the rig object keeps its own active state. The search
// includes inactive children.
void GamePlayController::setRigCamera(bool enabled) {
  if (engine::GameObject* rig = rcc_Cam.get())
    if (auto* cam = rig->GetComponentInChildren<engine::Camera>(true)) cam->setEnabled(enabled);
}

void GamePlayController::showControls() {
  for (auto& c : controls)
    if (engine::GameObject* o = c.get()) o->SetActive(true);
  setRigCamera(true);
  if (engine::AudioSource* s = engineSound.get()) s->Play();
}

// Takes a pointer to a member function, so that showing and hiding share the same fade and the
// same fallback.
void GamePlayController::behindFade(void (GamePlayController::*action)()) {
  ScreenFader* fader = ScreenFader::Instance();
  if (!fader) {
    // Without a fader the controls still have to change; do it at once.
    engine::Log::warning("GamePlayController: no ScreenFader in the scene; controls switched without a fade");
    (this->*action)();
    return;
  }
  // The callback may run after this object is gone. It holds a Ref instead of a bare pointer and
  // does nothing once that reads null.
  engine::Ref<GamePlayController> self(this);
  fader->FadeInOut(1.0f, 0.0f, [self, action] {
    if (GamePlayController* c = self.get()) (c->*action)();
  });
}

void GamePlayController::EnableControls() { behindFade(&GamePlayController::showControls); }

void GamePlayController::DisableControls() {
  for (auto& c : controls)
    if (engine::GameObject* o = c.get()) o->SetActive(false);
  setRigCamera(false);
}

void GamePlayController::LevelComplete() { behindFade(&GamePlayController::DisableControls); }

void GamePlayController::UpdateChances() {
  Chances -= 1;
  if (engine::Text* t = ChancesText.get()) t->text = std::to_string(Chances);
  // The test is for exactly 0, so the loss is reported on one step of the way down: from 2, the
  // calls give 1, then 0 with GameLoose. A further call gives -1 and reports nothing.
  if (Chances == 0) GameManager::Instance().GameLoose(0);
}

void GamePlayController::ReSpawnCar() {
  engine::GameObject* car = PlayerCar.get();
  if (!car) return;
  // Activation and the cleared velocity do not depend on spawnPoint; without one the car stays
  // where it is.
  car->SetActive(true);
  if (auto* body = car->GetComponent<engine::Rigidbody>()) body->setVelocity(engine::Vector3(0));
  if (engine::Transform* point = spawnPoint.get()) {
    car->transform()->setPosition(point->position());
    car->transform()->setRotation(point->rotation());
    // The body gets the same pose as the transform, so that physics and the drawn car agree on the
    // new place.
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
      body->setPosition(point->position());
      body->setRotation(point->rotation());
    }
  }
}

void GamePlayController::SelectCharacter() {
  engine::GameObject* lineUp = charaterSelectionObj.get();
  auto* selection = lineUp ? lineUp->GetComponent<CharacterSelection>() : nullptr;
  // A missing line-up or selection component falls back to driver 0.
  const int i = selection ? selection->CharIndex : 0;
  // The door-handle zone of the car lets the driver board once it is reached.
  engine::GameObject* car = PlayerCar.get();
  if (auto* seat = car ? car->GetComponent<CarComponents>() : nullptr)
    if (engine::GameObject* zone = seat->sitZone.get()) zone->SetActive(true);
  if (lineUp) lineUp->SetActive(false);
  if (engine::GameObject* ui = CharacterSelectionUI.get()) ui->SetActive(false);
  // An index outside Characters shows no driver and leaves the camera alone, but the lines after
  // this block still activate the controller object and store the index.
  if (i >= 0 && i < static_cast<int>(Characters.size()))
    if (engine::GameObject* c = Characters[i].get()) {
      if (engine::GameObject* cam = CharacterCam.get())
        if (auto* follow = cam->GetComponentInChildren<engine::ThirdPersonCamera>(true)) {
          // The target is set before Snap, which takes no argument and so has to work from the
          // camera's own fields.
          follow->target = c->transform();
          follow->Snap();
        }
      c->SetActive(true);
    }
  if (engine::GameObject* c = characterControllerObj.get()) c->SetActive(true);
  GameManager::Instance().CurrentCharacter = i;
}

/*
 * Dresses the end cut-scene from the choices held in GameManager and ends it after a fixed delay.
 * Start shows the car and driver, plays the sound found through the tagged level controller, then
 * schedules LevelComplete, which reports to GameManager. Choices are looked up through at(), so a
 * number outside a list skips that step instead of reading past the end.
 */
#include "gameplay/EndCutSceneHandler.h"

#include <string>

#include "gameplay/_GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(EndCutSceneHandler)

namespace {

// Returns null for an index out of range, negative ones included. The pointer refers into the list
// itself, so it holds only while the list is not changed.
template <class T>
const T* at(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

void paint(const engine::Ref<engine::GameObject>& body, const std::vector<std::shared_ptr<engine::Material>>& mats,
           int index, const char* what) {
  engine::GameObject* o = body.get();
  auto* renderer = o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
  const auto* m = at(mats, index);
  // A missing body, a missing renderer and a bad index all end here, and the body keeps the
  // material it had.
  if (!renderer || !m) {
    engine::Log::warning(std::string("EndCutSceneHandler: no ") + what + " " + std::to_string(index) + " to apply");
    return;
  }
  renderer->setMaterial(*m);
}

}  // namespace

void EndCutSceneHandler::reflect(engine::TypeBuilder<EndCutSceneHandler>& t) {
  t.field("PlayerCharacters", &EndCutSceneHandler::PlayerCharacters)
      .field("PlayerCars", &EndCutSceneHandler::PlayerCars)
      .field("ParkCam", &EndCutSceneHandler::ParkCam)
      .field("RotateCam", &EndCutSceneHandler::RotateCam)
      .field("AnimDuration", &EndCutSceneHandler::AnimDuration);
  // Start passes the name LevelComplete to Invoke as a string, so a rename has to cover both
  // places.
  t.method("EnablePlayerCar", &EndCutSceneHandler::EnablePlayerCar)
      .method("LevelComplete", &EndCutSceneHandler::LevelComplete);
}

void EndCutSceneHandler::Start() {
  EnablePlayerCar();
  if (engine::GameObject* holder = engine::GameObject::FindWithTag("GameController"))
    if (auto* level = holder->GetComponent<_GameController>())
      if (engine::GameObject* celebrate = level->LevelCelebrate.get())
        if (auto* sound = celebrate->GetComponent<engine::AudioSource>()) sound->Play();
  Invoke("LevelComplete", kCelebrationSeconds);
}

void EndCutSceneHandler::EnablePlayerCar() {
  GameManager& gm = GameManager::Instance();
  const CarValues* car = at(PlayerCars, gm.CurrentPlayer);
  if (!car) {
    engine::Log::warning("EndCutSceneHandler: no car " + std::to_string(gm.CurrentPlayer) + " in PlayerCars");
    return;
  }
  paint(car->BodyObj, car->Mats, gm.CurrentMat, "paint");
  if (engine::GameObject* o = car->PlayerObject.get()) o->SetActive(true);

  if (!car->PlayerCharacters.empty()) {
    // Line-up numbers 0..3 are driver models 0, 1, 0, 1 in outfits 0, 0, 1, 1.
    if (gm.CurrentCharacter <= 1)
      gm.CurrentMat_Char = 0;
    else if (gm.CurrentCharacter <= 3)
      gm.CurrentMat_Char = 1;
    // Choice 3 has outfit 1 and becomes model 3 - 2 * 1 = 1; choice 2 becomes model 0 in outfit 1.
    // The result goes back into the shared game state, so the line-up number is gone afterwards.
    gm.CurrentCharacter = gm.CurrentCharacter - 2 * gm.CurrentMat_Char;
    const CharacterValues* driver = at(car->PlayerCharacters, gm.CurrentCharacter);
    if (!driver) {
      engine::Log::warning("EndCutSceneHandler: car " + std::to_string(gm.CurrentPlayer) + " has no driver " +
                           std::to_string(gm.CurrentCharacter));
      return;
    }
    paint(driver->Char_BodyObj, driver->Char_Mats, gm.CurrentMat_Char, "outfit");
    if (engine::GameObject* o = driver->PlayerCharacter.get()) o->SetActive(true);
    return;
  }
  // Reached only by a car without its own drivers; here the line-up number is used as it stands.
  if (const auto* driver = at(PlayerCharacters, gm.CurrentCharacter))
    if (engine::GameObject* o = driver->get()) o->SetActive(true);
}

void EndCutSceneHandler::LevelComplete() { GameManager::Instance().TaskComplete(); }

/*
 * Sorts the car's contacts by the tag of the object touched and passes the result on to the game
 * state, the respawn point, sounds and coins. Start looks up the sounds and the car's own
 * components, the two contact handlers do the work, and a finish sets gamend, which Update then
 * answers with drag.
 */
#include "gameplay/Manager_game.h"

#include "gameplay/GamePlayController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/CarController.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(Manager_game)

using engine::GameObject;

namespace {

// Null both when the object is not found and when it has no audio source, so callers need a single
// test.
engine::AudioSource* sourceNamed(const char* name) {
  GameObject* holder = GameObject::Find(name);
  return holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
}

void activateFirstChild(engine::Transform* t) {
  if (t && t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(true);
}

}  // namespace

void Manager_game::reflect(engine::TypeBuilder<Manager_game>& t) {
  t.field("rb_player", &Manager_game::rb_player).method("DisableCoin", &Manager_game::DisableCoin);
}

void Manager_game::Start() {
  rb_player = GetComponent<engine::Rigidbody>();
  rcc = GetComponent<engine::CarController>();
  if (GameObject::Find("CheckPoint_Sfx")) checkpoint = sourceNamed("CheckPoint_Sfx");
  if (GameObject::Find("HitSfx")) hitsfx = sourceNamed("HitSfx");
  // The only sound whose absence is logged; a coin can still be picked up without it, silently.
  coinFx = sourceNamed("CoinSound");
  if (!coinFx) engine::Log::error(gameObject()->name() + " (Manager_game): the scene needs an object \"CoinSound\" with an audio source");
}

void Manager_game::Update() {
  // Written again every frame after the finish, so a different drag set elsewhere in between does
  // not last.
  if (gamend)
    if (engine::Rigidbody* body = rb_player.get()) body->drag = 0.5f;
}

void Manager_game::OnCollisionEnter(const engine::Collision& collision) {
  GameObject* prop = collision.transform()->gameObject();
  if (!prop->CompareTag("Props")) return;
  // The push follows the world's forward axis, not the car's heading. A prop without a rigidbody
  // gets no push but still makes the sound.
  if (engine::Rigidbody* body = collision.rigidbody) body->AddForce(engine::Vec3::forward * 3000.0f, engine::ForceMode::Force);
  // A sound already playing is not restarted, so hitting several props in a row does not make it
  // stutter.
  if (engine::AudioSource* s = hitsfx.get(); s && !s->isPlaying()) s->Play();
}

void Manager_game::OnTriggerEnter(engine::Collider* other) {
  GameObject* zone = other->gameObject();
  if (zone->CompareTag("CheckPoint")) {
    // The zone's own transform becomes the spawn point, so its placement decides where the car
    // comes back.
    if (GameObject* holder = GameObject::FindWithTag("GameController"))
      if (auto* presentation = holder->GetComponent<GamePlayController>()) presentation->spawnPoint = zone->transform();
    if (engine::AudioSource* s = checkpoint.get()) s->Play();
  }
  if (zone->CompareTag("Finish")) {
    GameManager::Instance().TaskComplete();
    // Switches on the first child of the main camera, then below that of the finish zone; either
    // is skipped when it has no children.
    if (engine::Camera* main = engine::Camera::main()) activateFirstChild(main->transform());
    engine::Log::info("in finish");
    activateFirstChild(zone->transform());
    engine::Log::info("in after finish");
    gamend = true;
  }
  if (zone->CompareTag("GameOver")) GameManager::Instance().GameLoose(0);
  if (zone->CompareTag("Coin")) {
    Coin = zone;
    if (engine::AudioSource* s = coinFx.get()) s->Play();
    engine::Transform* t = zone->transform();
    // Swaps the coin's first child for its second, while the coin object itself stays active until
    // the delayed call hides it.
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(true);
    StartCoroutine(DisableCoinLater(zone));  // each coin half a second after its own pick-up
  }
}

// Works on its own reference instead of Coin, which another pick-up within the half second would
// overwrite. The reference is tested after the wait because the coin may be gone by then.
engine::Routine Manager_game::DisableCoinLater(engine::Ref<GameObject> coin) {
  co_await engine::waitSeconds(0.5f);
  if (GameObject* c = coin.get()) c->SetActive(false);
}

// Hides at once and reaches only the latest coin: after two quick pick-ups the first is left to
// its own routine.
void Manager_game::DisableCoin() {
  if (GameObject* c = Coin.get()) c->SetActive(false);
}

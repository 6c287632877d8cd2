#pragma once
// A simpler car-contact component than the car detector, for car set-ups that use it: it moves
// the respawn point at checkpoints, reports the objective at the finish, loses the level in a
// kill zone (no chance is used), hides picked-up coins without counting them, and knocks props
// tagged "Props" forwards.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioSource;
class CarController;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class Manager_game : public engine::Component {
  ENGINE_COMPONENT(Manager_game, engine::Component)
 public:
  bool gamend = false;
  engine::Ref<engine::Rigidbody> rb_player;
  engine::Ref<engine::CarController> rcc;
  engine::Ref<engine::AudioSource> checkpoint;     // from "CheckPoint_Sfx", optional
  engine::Ref<engine::AudioSource> hitsfx;         // from "HitSfx", optional
  engine::Ref<engine::ParticleSystem> buff_fx;     // not read
  engine::Ref<engine::AudioSource> coinFx;         // from "CoinSound", required
  engine::Ref<engine::GameObject> Coin;            // the coin picked up last

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  /// Deactivates the coin picked up last.
  void DisableCoin();

  static void reflect(engine::TypeBuilder<Manager_game>& t);

 private:
  engine::Routine DisableCoinLater(engine::Ref<engine::GameObject> coin);
};

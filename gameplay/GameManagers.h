#pragma once
// A small scene helper of the gameplay HUD: shows the lives and coin counts it was given, hides
// the save point shortly after start, and turns the nitro button's press and release into the
// game state's flag and a sound on its first child.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace engine {
class AudioClip;
class AudioSource;
}

class GameManagers : public engine::Component {
  ENGINE_COMPONENT(GameManagers, engine::Component)
 public:
  /// The first GameManagers that started (null once it is gone); later ones leave it unchanged.
  static GameManagers* instance();

  engine::Ref<engine::GameObject> resetbtn;   // not read
  engine::Ref<engine::GameObject> SavePoint;  // optional, hidden 0.5 s after start
  std::shared_ptr<engine::AudioClip> coinscollect;  // not read
  engine::Ref<engine::Text> LiveCount;        // optional
  engine::Ref<engine::Text> Coins;
  int32_t live = 3;
  int32_t CoinsCOunt = 0;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void StartDelay();
  /// Nitro button pressed: raises GameManager._FieldViewBool and starts the first child's sound.
  void BoastDown();
  /// Nitro button released: lowers the flag and stops that sound.
  void BoastUp();

  static void reflect(engine::TypeBuilder<GameManagers>& t);

 private:
  engine::AudioSource* buttonSound() const;
};

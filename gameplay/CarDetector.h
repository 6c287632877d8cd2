#pragma once
// On the root of the player's car: turns the car's contacts with the level into game events,
// by the tag of what it touched. Checkpoints move the respawn point, coins count into the saved
// total, the finish starts the overhead shot in slow motion and ends the level 2.5 s of real
// time later, kill zones cost a chance and respawn the car, camera zones cut to the car's side
// camera in slow motion, boost pads fire the nitro, braking zones cap the top speed, and props
// tagged "Others" are knocked upwards. It also keeps the HUD's speed read-out up to date.
//
// The level controller and the presentation controller are looked up on the object tagged
// "GameController" for every call, never kept.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace engine {
class AudioSource;
class Rigidbody;
class Text;
}  // namespace engine

class CarDetector : public engine::Component {
  ENGINE_COMPONENT(CarDetector, engine::Component)
 public:
  // ---- scene and car data ----
  std::vector<engine::Ref<engine::GameObject>> Smoke;  // smoke effects, on and off together
  engine::Ref<engine::GameObject> wavesGroup;          // speed lines during a camera-zone shot
  engine::Ref<engine::Text> SpeedTxt;                  // HUD read-out; its parent is the panel
  engine::Ref<engine::GameObject> SideCam;             // camera carried by the car; at rest at zero

  // ---- working state ----
  bool gamend = false;  // the car has entered the finish
  engine::Ref<engine::Rigidbody> rb_player;
  engine::Vector3 SideCamRot{0};  // local Euler target of the next shot, degrees
  engine::Vector3 SideCamPos{0};  // local position target of the next shot
  float CamRot_Time = 0;          // seconds of the next shot

  // ---- scene sounds ----
  engine::Ref<engine::AudioSource> coinFx;
  engine::Ref<engine::AudioSource> checkpointFx;
  engine::Ref<engine::AudioSource> hitFx;
  engine::Ref<engine::AudioSource> WoohoFx;

  // ---- working state ----
  engine::Ref<engine::GameObject> Coin;  // the coin picked up last
  float carMaxSpeed = 0;  // top speed in force before a braking zone lowered it
  float carDrag = 0;      // the body's drag at start

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void enableSmoke();
  void DisableSmoke();
  /// Overhead finish shot: 2.5 s from behind and above, slow motion until KillCam.
  void EnableUpCamera();
  /// Side shot of 1.5 s.
  void EnableSideCamera();
  /// Next vehicle-camera view at half speed; nothing here sets the speed back.
  void EnableUpCameraRcc();
  /// Starts the shot described by SideCamPos, SideCamRot and CamRot_Time.
  void AnimateCam();
  /// Ends any shot: normal speed, camera back at rest and hidden.
  void KillCam();
  /// Deactivates the coin picked up last.
  void DisableCoin();

  /// Ramps the global time scale from vStart to vEnd over `duration` seconds of game time.
  engine::Routine ChangeTimeScale(float vStart, float vEnd, float duration);
  /// The end of the finish sequence, 2.5 s of real time after the finish.
  engine::Routine LevelComplete();

  /// The read-out for a speed: the speed truncated to a whole number, doubled ("90" for 45.7).
  static std::string speedText(float speed);

  static void reflect(engine::TypeBuilder<CarDetector>& t);

 private:
  void onFinish();
  void onCoin(engine::GameObject* coin);
  void onCameraZone(engine::GameObject* zone);
  engine::Routine DisableCoinLater(engine::Ref<engine::GameObject> coin);
  bool inBreakZone_ = false;  // carMaxSpeed holds the top speed from before the zone
  float loggedTimeScale_ = -1;  // the time scale last written to the log (-1: none yet)
};

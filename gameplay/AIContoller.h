#pragma once
// The gameplay scene's camera manager, reached through `manager`: it holds the vehicle camera
// rig and the camera that follows the walking driver, which the boarding sequence switches
// between when the driver sits down and when the driver gets out.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Camera;
class CarCamera;
template <class T> class TypeBuilder;
}  // namespace engine

class AIContoller : public engine::Component {
  ENGINE_COMPONENT(AIContoller, engine::Component)
 public:
  /// The scene's camera manager: the last one created; reads null once it is destroyed.
  static engine::Ref<AIContoller> manager;

  engine::Ref<engine::CarCamera> vehicleCamera;  // the vehicle camera rig
  engine::Ref<engine::Camera> playerCamera;      // the camera following the walking driver

  static void reflect(engine::TypeBuilder<AIContoller>& t);
  void Awake() override;
};

#pragma once
// The walking driver's own components that the boarding sequence switches off while the driver
// is moved into the car, and back on when the driver gets out.
#include "platform/character/NavMeshObstacle.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/core/Reflection.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

struct CharacterComponents {
  static constexpr const char* kRecordName = "CharacterComponents";
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<engine::Collider> myCollider;
  engine::Ref<engine::NavMeshObstacle> myNavMeshObstacle;
  engine::Ref<engine::ThirdPersonCharacter> myThirdPersonCharacter;
  engine::Ref<engine::ThirdPersonUserControl> myThirdPersonUserControl;

  static void reflect(engine::RecordBuilder<CharacterComponents>& r) {
    r.field("myRigidbody", &CharacterComponents::myRigidbody)
        .field("myCollider", &CharacterComponents::myCollider)
        .field("myNavMeshObstacle", &CharacterComponents::myNavMeshObstacle)
        .field("myThirdPersonCharacter", &CharacterComponents::myThirdPersonCharacter)
        .field("myThirdPersonUserControl", &CharacterComponents::myThirdPersonUserControl);
  }
};

#pragma once
// Third-person walking on a capsule: told where to go by Move (from the player's input or from
// a script), the character turns towards that direction, faster when standing, and walks
// forward as far as it faces it. The body is the character's dynamic Rigidbody (rotation
// frozen): on the ground its velocity is set along the ground's slope every physics step, so
// the physics world keeps it out of walls, cars and props; in the air it falls and keeps its
// momentum. A character with no Rigidbody (or a kinematic one) moves its Transform instead,
// with no collision. The animator's "Forward", "Turn" and "OnGround" parameters follow, when
// its controller has them.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace engine {

template <class T> class TypeBuilder;
class Animator;
class Rigidbody;

class ThirdPersonCharacter : public Component {
  ENGINE_COMPONENT(ThirdPersonCharacter, Component)
 public:
  float moveSpeed = 3.5f;             // metres per second at full input, facing the way
  float movingTurnSpeed = 360;        // degrees per second while walking at full speed
  float stationaryTurnSpeed = 180;    // degrees per second while standing
  float groundCheckDistance = 0.3f;   // metres below the feet that still count as ground
  int groundLayers = Physics::DefaultRaycastLayers;

  static void reflect(TypeBuilder<ThirdPersonCharacter>& t);

  /// The direction to walk in world space, flattened; a length above 1 counts as 1, zero
  /// stands. Holds until the next call.
  void Move(const Vector3& move);
  const Vector3& moveCommand() const { return move_; }

  bool isGrounded() const { return grounded_; }
  const Vector3& groundNormal() const { return groundNormal_; }
  /// How far the character faces its move direction, scaled by the input: -1 to 1.
  float forwardAmount() const { return forward_; }
  /// The angle left to turn towards the move direction, radians (positive: to the right).
  float turnAmount() const { return turn_; }

  void Start() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void checkGround(Rigidbody* body);
  void updateAnimator();

  static constexpr float kSkin = 0.05f;  // metres of gap that still count as standing on the ground

  Vector3 move_{0, 0, 0};
  bool grounded_ = true;
  bool touching_ = true;
  Vector3 groundNormal_{0, 1, 0};
  float forward_ = 0, turn_ = 0;
  Ref<Animator> animator_;
};

}  // namespace engine

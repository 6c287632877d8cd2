#pragma once
// Code that runs inside the physics step (the vehicle controller): told when the bodies are in
// the world and about to be stepped, when the step is done, and before a body leaves the world.
namespace engine {

class Rigidbody;

class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  /// Bodies enabled since the last step exist and have taken their poses; `dt` is the step.
  virtual void beforePhysicsStep(float /*dt*/) {}
  /// Poses have been written back; contacts are not yet dispatched.
  virtual void afterPhysicsStep(float /*dt*/) {}
  /// `body`'s Bullet body is about to be freed: drop anything that points into it.
  virtual void bodyRemoving(Rigidbody* /*body*/) {}
};

}  // namespace engine

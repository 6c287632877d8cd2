#pragma once
// The settings' steering choice (GameManager.isLeftRightControlls) put on the driven car and
// the on-screen driving controls: on-screen left and right buttons, or tilt. Tilt comes from
// a gamepad's motion sensor when one has reported, otherwise the steering keys roll a tilt of
// their own (see Input::acceleration), so the choice works on a desktop too.
namespace engine {
class GameObject;
}

namespace SteeringChoice {

/// Sets the car's steering mode from the game state and shows the on-screen steering buttons
/// under `controls` only for button steering. Either argument may be null.
void apply(engine::GameObject* car, engine::GameObject* controls);

}  // namespace SteeringChoice

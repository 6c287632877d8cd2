#pragma once
// How hard one tyre slides on the ground now: 0 gripping .. 1 sliding hard, and 0 in the air.
// The largest of the tyre's own skid (the handbrake, grip lost), the sideways speed of its
// contact patch (a drift the tyre has not caught), wheelspin (full throttle on a driven wheel at
// a crawl) and a hard brake or the handbrake at speed. The simulated tyres roll with the ground and never spin or
// lock, so those two come from the driver's pedals. What the tyre effects follow.
namespace engine {
class CarController;
class WheelCollider;
}  // namespace engine

float wheelSlip(const engine::CarController& car, const engine::WheelCollider& wheel);

#pragma once
// A hash of the simulated state of the running engine: the clocks (frames, physics steps, game
// time), every rigid body's pose and motion in creation order, the game state of the level
// (objectives left, status, chances, the level clock) and the coin total. Two runs with the
// same build, seed, frame delta and inputs end with the same hash; any drift changes it.
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace app {

uint64_t stateHash(const engine::Engine& engine);
/// stateHash as 16 hex digits.
std::string stateHashHex(const engine::Engine& engine);

}  // namespace app

#pragma once
// Uniform random numbers for gameplay. One generator (PCG32) shared by the whole game, seeded
// from the system at start-up or with a fixed seed (--seed, and tests), after which every draw
// is repeatable on every machine: the mapping to ranges is done here, not by the library.
#include <cstdint>

namespace engine {

class Random {
 public:
  /// Restarts the sequence from `seed`.
  static void InitState(uint64_t seed);
  /// The seed the current sequence was started from.
  static uint64_t seed();

  /// A whole number in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
  /// With the bounds reversed the result lies in (maxExclusive, minInclusive].
  static int Range(int minInclusive, int maxExclusive);
  /// A number in [min, max], both ends included (either order of the bounds).
  static float Range(float minInclusive, float maxInclusive);
  /// A number in [0, 1], both ends included.
  static float value();

  /// The next raw 32-bit output.
  static uint32_t nextUInt();
  /// A whole number in [0, bound) without modulo bias; 0 when bound is 0.
  static uint32_t below(uint32_t bound);
};

}  // namespace engine

#include "platform/io/Random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {

// PCG32 (XSH RR) by M. E. O'Neill: small, fast and well distributed; its output is fixed by
// its definition, unlike the standard library's distributions.
struct Pcg32 {
  uint64_t state = 0;
  uint64_t inc = 1;

  void seed(uint64_t initState, uint64_t sequence) {
    state = 0;
    inc = (sequence << 1u) | 1u;
    next();
    state += initState;
    next();
  }
  uint32_t next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

constexpr uint64_t kSequence = 54;  // the stream of the reference implementation's demo

struct Shared {
  Pcg32 generator;
  uint64_t seed = 0;
  Shared() {
    std::random_device device;
    uint64_t s = (static_cast<uint64_t>(device()) << 32) | device();
    seed = s;
    generator.seed(s, kSequence);
  }
};

Shared& shared() {
  static Shared s;
  return s;
}

}  // namespace

void Random::InitState(uint64_t seed) {
  shared().seed = seed;
  shared().generator.seed(seed, kSequence);
}

uint64_t Random::seed() { return shared().seed; }

uint32_t Random::nextUInt() { return shared().generator.next(); }

uint32_t Random::below(uint32_t bound) {
  if (bound == 0) return 0;
  // Reject the few lowest outputs that would make some remainders more likely than others.
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = nextUInt();
    if (r >= threshold) return r % bound;
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  if (minInclusive < maxExclusive) {
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + below(span));
  }
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) - below(span));
}

float Random::value() {
  // 2^24 + 1 equally likely steps from 0 to 1: every one is exact in a float, 1 included.
  constexpr uint32_t kSteps = 1u << 24;
  return static_cast<float>(below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = value();
  if (t >= 1.0f) return maxInclusive;
  float r = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding may step just past the far end; keep the promise of the closed range.
  float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(r, lo, hi);
}

}  // namespace engine

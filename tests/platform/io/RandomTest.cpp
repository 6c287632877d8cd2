/*
 * Seeds one shared static generator and checks what it draws: raw output against fixed numbers,
 * then how integer and float ranges treat their bounds. Draws share that state, so each test
 * starts from its own InitState, which also makes the statistical checks repeat exactly from run
 * to run.
 */
#include "platform/io/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using engine::Random;

TEST(Random, GeneratorMatchesThePcg32ReferenceOutput) {
  // pcg32-demo: seed 42, stream 54.
  Random::InitState(42);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(Random::nextUInt(), e);
}

TEST(Random, SameSeedGivesTheSameSequence) {
  // Mixes integer, float and unit draws so that a change in how much state one of them uses shifts
  // the rest. An int or float of this size widens to double without loss, so whole vectors compare
  // exactly.
  auto draw = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
      out.push_back(Random::Range(200, 500));
      out.push_back(Random::Range(-3.5f, 7.25f));
      out.push_back(Random::value());
    }
    return out;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
  Random::InitState(7);
  EXPECT_EQ(Random::seed(), 7u);
}

TEST(Random, IntegerRangesAreHalfOpenAndCoverEveryValue) {
  Random::InitState(1);
  struct Case {
    int min, max;
  };
  for (Case c : {Case{0, 2}, Case{200, 500}, Case{-5, 5}, Case{0, 1}}) {
    std::set<int> seen;
    // The widest case has 300 values, each expected about 67 times, so a missing value points at
    // the range and not at luck.
    for (int i = 0; i < 20000; ++i) {
      int r = Random::Range(c.min, c.max);
      ASSERT_GE(r, c.min);
      ASSERT_LT(r, c.max) << "the upper bound is never returned";
      seen.insert(r);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
  }
  EXPECT_EQ(Random::Range(4, 4), 4);
  for (int i = 0; i < 1000; ++i) {
    int r = Random::Range(5, 2);  // reversed: (2, 5]
    ASSERT_GT(r, 2);
    ASSERT_LE(r, 5);
  }
  // The widest range does not overflow.
  for (int i = 0; i < 1000; ++i) {
    int r = Random::Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(r, INT32_MAX);
  }
}

TEST(Random, IntegerRangeIsUniform) {
  Random::InitState(99);
  std::map<int, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 3)];
  // 20000 per value within 600, about five standard deviations: sqrt(60000 * 1/3 * 2/3) is about
  // 115.
  for (auto& [value, n] : counts) EXPECT_NEAR(n, draws / 3, draws / 100) << value;
}

TEST(Random, FloatRangesAreInclusive) {
  Random::InitState(3);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float r = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
    float rev = Random::Range(3.0f, -2.0f);
    ASSERT_GE(rev, -2.0f);
    ASSERT_LE(rev, 3.0f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

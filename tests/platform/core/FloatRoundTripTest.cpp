// Every finite float survives a write and a read, in plain records and in the preferences:
// the edges of the float range, the smallest normal and denormal, negative zero and a spread of
// ordinary values; numbers beyond float range are still refused.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <random>

#include "support/PreferencesFixture.h"
#include "platform/io/JsonFloat.h"
#include "platform/core/JsonRecord.h"

using namespace testsupport;

using engine::JsonRecord;

namespace {

struct Floats {
  static constexpr const char* kRecordName = "Floats";
  std::vector<float> values;
  static void reflect(engine::RecordBuilder<Floats>& r) { r.field("values", &Floats::values); }
};

std::vector<float> edgeFloats() {
  std::vector<float> v = {FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN, -0.0f, 0.0f,
                          0.1f,    1.0f / 3, 16777217.0f, std::nextafter(FLT_MAX, 0.0f), std::nextafter(FLT_MIN, 0.0f)};
  // A spread over every exponent, with random mantissas.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (std::isfinite(f)) v.push_back(f);
  }
  return v;
}

// Same value, and the same sign for zeros.
bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

TEST(FloatRoundTrip, EveryFiniteFloatOfARecordReadsBackUnchanged) {
  Floats written{edgeFloats()};
  Floats read;
  engine::JsonReadResult result = JsonRecord::fromJsonOverwrite(JsonRecord::toJson(written), read);
  ASSERT_TRUE(result) << result.error;
  ASSERT_EQ(read.values.size(), written.values.size());
  for (size_t i = 0; i < written.values.size(); ++i)
    ASSERT_TRUE(same(read.values[i], written.values[i])) << written.values[i] << " read back as " << read.values[i];
  EXPECT_NE(JsonRecord::toJson(Floats{{0.1f}}).find("0.1\n"), std::string::npos) << "still the short form";
}

TEST(FloatRoundTrip, NumbersBeyondFloatRangeAreRefusedNotRounded) {
  for (const char* text : {"3.4028236e38", "-3.5e38", "1e39", "1e300"}) {
    Floats read;
    engine::JsonReadResult result = JsonRecord::fromJsonOverwrite(std::string("{\"values\": [") + text + "]}", read);
    EXPECT_FALSE(result) << text;
    EXPECT_NE(result.error.find("out of the float range"), std::string::npos) << result.error;
  }
  float out = 5;
  EXPECT_FALSE(engine::floatFromJsonNumber(std::nan(""), out));
  EXPECT_EQ(out, 5.0f);
}

using FloatPreferences = PreferencesFixture;

TEST_F(FloatPreferences, EdgeFloatsSurviveSaveAndReload) {
  const std::vector<float> values = {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -0.0f, 0.1f};
  for (size_t i = 0; i < values.size(); ++i) engine::Preferences::SetFloat("f" + std::to_string(i), values[i]);
  ASSERT_TRUE(engine::Preferences::Save());
  engine::Preferences::Unload();
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string key = "f" + std::to_string(i);
    ASSERT_TRUE(engine::Preferences::HasKey(key)) << values[i] << " was dropped on reading";
    EXPECT_TRUE(same(engine::Preferences::GetFloat(key, 42), values[i])) << values[i];
  }
  EXPECT_FALSE(engine::Files::Exists(badFile())) << "nothing was set aside";
}

}  // namespace

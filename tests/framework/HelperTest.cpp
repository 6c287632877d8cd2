/*
 * Checks Helper's static functions for messages, angles, child lookup, text formatting and a
 * real-time countdown. The first four are called directly and compared with fixed results. The
 * countdown runs on a component and takes two sources of time: a replaceable clock, held still
 * here, gives the seconds already gone at the start, and the engine's unscaled time does the
 * counting from there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "support/FrameworkTestSupport.h"
#include "framework/Helper.h"
#include "framework/ROL.h"
#include "platform/ui/Text.h"

using namespace testsupport;

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Red, green and blue come from the argument while alpha is set to 0. No frame is stepped, so this
// is the state right after the call; a null text is accepted.
TEST(Helper, ShowMessageSetsTheTextAndAnInvisibleColour) {
  Engine engine;
  auto* text = GameObject::Create("info")->AddComponent<Text>();
  Helper::ShowMessage(text, "AD NOT FOUND", Color::red(), 2.0f);
  EXPECT_EQ(text->text, "AD NOT FOUND");
  EXPECT_EQ(text->color, Color::rgba(1, 0, 0, 0));
  EXPECT_NO_THROW(Helper::ShowMessage(nullptr, "x", Color::red(), 1.0f));
}

struct AngleCase {
  Vector3 second;
  float degrees;
};

// The angle is that of the first argument minus the second, with z ignored: {1,0,5} from the
// origin gives 0, and {3,2} minus {2,1} is {1,1}, which gives 45.
TEST(Helper, FindAngleInDgreesMeasuresInTheXYPlaneFromZeroUpTo360) {
  const std::vector<AngleCase> cases = {
      {{0, -1, 0}, 270}, {{-1, 0, 0}, 180}, {{1, 0, 5}, 0}, {{1, 1, 0}, 45}, {{0, 1, -3}, 90}, {{1, -1, 0}, 315},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Helper::FindAngleInDgrees(c.second, {0, 0, 0}), c.degrees, 1e-4f) << c.second.x << "," << c.second.y;
  EXPECT_NEAR(Helper::FindAngleInDgrees({3, 2, 0}, {2, 1, 0}), 45, 1e-4f);  // from the first to the second
  // Just below the x axis: a tiny negative angle must not come out as 360.
  float a = Helper::FindAngleInDgrees({1, -1e-30f, 0}, {0, 0, 0});
  // The raw angle is about -5.7e-29 degrees, and in float adding 360 to it rounds to exactly 360,
  // outside the half-open range.
  EXPECT_GE(a, 0.0f);
  EXPECT_LT(a, 360.0f);
}

TEST(Helper, FindChildWalksTheHierarchyDepthFirstIncludingInactiveObjects) {
  Engine engine;
  GameObject* root = GameObject::Create("Panel");
  auto child = [](GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform());
    return o;
  };
  GameObject* a = child(root, "A");
  GameObject* deep = child(a, "Button");
  GameObject* b = child(root, "Button");
  GameObject* hidden = child(b, "Hidden");
  // "Hidden" lies below this inactive object, so finding it shows that the search also descends
  // through inactive parents.
  b->SetActive(false);
  EXPECT_EQ(Helper::FindChild(root, "Panel"), root);
  EXPECT_EQ(Helper::FindChild(root, "Button"), deep);  // depth first: A's child before B
  EXPECT_EQ(Helper::FindChild(root, "Hidden"), hidden);
  EXPECT_EQ(Helper::FindChild(root->transform(), "A"), a);
  EXPECT_EQ(Helper::FindChild(root, "button"), nullptr);  // exact, case-sensitive
  // The cast selects the GameObject form, since a bare nullptr would not say which pointer type is
  // meant.
  EXPECT_EQ(Helper::FindChild(static_cast<GameObject*>(nullptr), "A"), nullptr);
}

// Doubled braces stand for literal ones, so "{{{0}}}" is a brace, the argument and a brace. The
// number after the comma is a minimum width: 4 pads "ab" with two spaces on the left, -4 on the
// right. An index other than 0 and an unmatched brace of either kind throw.
TEST(Helper, FormatWithFillsTheOneArgument) {
  EXPECT_EQ(Helper::FormatWith("Next reward in {0}", "0:0:29"), "Next reward in 0:0:29");
  EXPECT_EQ(Helper::FormatWith("{0}/{0}", "x"), "x/x");
  EXPECT_EQ(Helper::FormatWith("{{{0}}}", "x"), "{x}");
  EXPECT_EQ(Helper::FormatWith("[{0,4}]", "ab"), "[  ab]");
  EXPECT_EQ(Helper::FormatWith("[{0,-4}]", "ab"), "[ab  ]");
  EXPECT_EQ(Helper::FormatWith("no argument", "x"), "no argument");
  EXPECT_THROW(Helper::FormatWith("{1}", "x"), std::invalid_argument);
  EXPECT_THROW(Helper::FormatWith("{0", "x"), std::invalid_argument);
  EXPECT_THROW(Helper::FormatWith("0}", "x"), std::invalid_argument);
}

class CountdownTest : public ::testing::Test {
 protected:
  CountdownTest() {
    Helper::setClock([this] { return now; });
    host = GameObject::Create("timer")->AddComponent<Kestrum::ROL>();
    ui = GameObject::Create("label")->AddComponent<Text>();
  }
  // The clock is static and its lambda holds this fixture's address, so it must be replaced before
  // the fixture goes away.
  ~CountdownTest() override { Helper::setClock({}); }
  Engine engine;
  // Tests do not advance this instant; they pass a start time before it, such as now - 30s, to say
  // how much has elapsed.
  Helper::TimePoint now = std::chrono::system_clock::time_point(1700000000s);
  Component* host;
  Text* ui;
};

// One minute less the 30 s gone leaves 30. The label shows one second less than what remains, so
// it starts at 29 and reads 0:0:0 after 29 s, while the end callback comes a second later, at 30.
TEST_F(CountdownTest, CountsTheRestOfTheMinuteInRealTimeThenEnds) {
  LogCapture log;
  Time::setTimeScale(0);  // real time: the global time scale does not matter
  double endedAt = -1;
  Helper::StartRealtimeCountdown(host, now - 30s, 1.0f, "Free coins in {0}", ui,
                                 [&] { endedAt = engine.time().unscaledTime; });
  EXPECT_EQ(log.countExact("30 total seconds..."), 1);
  EXPECT_EQ(ui->text, "Free coins in 0:0:29");
  engine.runFor(29.0f, 0.5f);
  EXPECT_EQ(ui->text, "Free coins in 0:0:0");
  EXPECT_LT(endedAt, 0);
  engine.runFor(1.0f, 0.5f);
  EXPECT_DOUBLE_EQ(endedAt, 30.0);
}

// The 0.9 minutes are cut down to 0, leaving nothing to count, so the end callback runs inside the
// call.
TEST_F(CountdownTest, OnlyWholeMinutesCount) {
  LogCapture log;
  bool ended = false;
  Helper::StartRealtimeCountdown(host, now, 0.9f, "{0}", ui, [&] { ended = true; });
  EXPECT_TRUE(ended);
  EXPECT_EQ(ui->text, "");
  EXPECT_EQ(log.countExact("0 total seconds..."), 1);
}

// 65 minutes are 3900 s; less the one elapsed and the one the label runs ahead, 3898 s remain to
// show: 1 h, 4 min, 58 s. A null end callback is accepted.
TEST_F(CountdownTest, ShowsHoursMinutesAndSecondsWithoutLeadingZeros) {
  Helper::StartRealtimeCountdown(host, now - 1s, 65.0f, "{0}", ui, nullptr);
  EXPECT_EQ(ui->text, "1:4:58");
}

// The label starts at 59 and reaches 57 after 2 s. The 70 s that follow would pass the end of the
// minute, but the routine went with its component.
TEST_F(CountdownTest, EndsWithTheComponentThatRunsIt) {
  bool ended = false;
  Helper::StartRealtimeCountdown(host, now, 1.0f, "{0}", ui, [&] { ended = true; });
  engine.runFor(2.0f, 0.5f);
  GameObject::Destroy(host->gameObject());
  engine.runFor(70.0f, 0.5f);
  EXPECT_FALSE(ended);
  EXPECT_EQ(ui->text, "0:0:57");
}

}  // namespace

// The shipped cars on a flat road: each model settles at its top speed (more only with nitro),
// its ratings in vehicle selection follow from what it measures, a tap of full steering at
// 160 km/h leaves it on the road, and off a ramp it flies and lands on its wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "gameplay/NosBoost.h"
#include "tests/app/ShippedCarTrack.h"

namespace {

const std::string kSelectionScene = std::string(STUNTCAR_CONTENT_DIR) + "/scenes/VehicleSelection.json";

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the measured ratings into the line-up of vehicle selection (run with
// STUNTCAR_WRITE_RATINGS=1 after a handling change); each entry is rated as its model.
void writeRatings(const CarRatings (&ratings)[5]) {
  std::string text = readFile(kSelectionScene);
  std::regex entry(R"re(("PlayerObject": "car(\d)", "Speed": )\d+(, "Handling": )\d+(, "Grip": )\d+(, "Torque": )\d+)re");
  std::string out;
  auto begin = std::sregex_iterator(text.begin(), text.end(), entry);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const CarRatings& r = ratings[std::stoi(m[2]) % 5];
    out += text.substr(last, m.position() - last);
    out += m[1].str() + std::to_string(r.Speed) + m[3].str() + std::to_string(r.Handling) + m[4].str() +
           std::to_string(r.Grip) + m[5].str() + std::to_string(r.Torque);
    last = m.position() + m.length();
  }
  out += text.substr(last);
  std::ofstream(kSelectionScene) << out;
}

// The car list of the PlayerSelection component somewhere in the scene.
const nlohmann::json* findPlayers(const nlohmann::json& j) {
  if (j.is_object() && j.value("type", "") == "PlayerSelection" && j.contains("Players")) return &j["Players"];
  if (j.is_object() || j.is_array())
    for (const auto& v : j)
      if (const nlohmann::json* found = findPlayers(v)) return found;
  return nullptr;
}

using ShippedCars = ShippedCarTrack;

TEST_F(ShippedCars, SettleAtTheirTopSpeedAndAreRatedByWhatTheyMeasure) {
  CarFigures figures[5];
  CarRatings ratings[5];
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kCarModels[i]);
    figures[i] = measure(kCarModels[i]);
    ratings[i] = ratingsFrom(figures[i]);
    const float limit = maxspeedOf(kCarModels[i]);
    std::printf("%-7s top %5.1f km/h  0-100 %5.2f s  grip %.2f g  turn-in %4.1f deg  ->  speed %d handling %d grip %d torque %d\n",
                kCarModels[i], figures[i].topSpeed, figures[i].toHundred, figures[i].grip, figures[i].turnIn,
                ratings[i].Speed, ratings[i].Handling, ratings[i].Grip, ratings[i].Torque);
    EXPECT_GE(figures[i].topSpeed, 0.95f * limit) << "it has the power to reach its limit";
    EXPECT_LE(figures[i].topSpeed, limit + 0.5f) << "and never goes past it on its own";
    EXPECT_GT(figures[i].toHundred, 4.0f);
    EXPECT_LT(figures[i].toHundred, 11.0f);
  }
  if (std::getenv("STUNTCAR_WRITE_RATINGS")) writeRatings(ratings);

  // Every pair of models differs clearly somewhere.
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b) {
      const CarRatings &x = ratings[a], &y = ratings[b];
      int widest = std::max({std::abs(x.Speed - y.Speed), std::abs(x.Handling - y.Handling), std::abs(x.Grip - y.Grip),
                             std::abs(x.Torque - y.Torque)});
      EXPECT_GE(widest, 10) << kCarModels[a] << " and " << kCarModels[b] << " feel alike";
    }

  // The line-up shows each car's model as measured (the paint does not change the handling).
  const nlohmann::json scene = nlohmann::json::parse(readFile(kSelectionScene));
  const nlohmann::json* players = findPlayers(scene);
  ASSERT_NE(players, nullptr);
  ASSERT_EQ(players->size(), 10u);
  for (size_t i = 0; i < players->size(); ++i) {
    const nlohmann::json& p = (*players)[i];
    const CarRatings& r = ratings[i % 5];
    SCOPED_TRACE(p["Name"].get<std::string>());
    EXPECT_NEAR(p["Speed"].get<int>(), r.Speed, 1);
    EXPECT_NEAR(p["Handling"].get<int>(), r.Handling, 1);
    EXPECT_NEAR(p["Grip"].get<int>(), r.Grip, 1);
    EXPECT_NEAR(p["Torque"].get<int>(), r.Torque, 1);
  }
  EXPECT_EQ(errors(), "");
}

class ShippedCarModel : public ShippedCarTrack, public ::testing::WithParamInterface<const char*> {};

// Only nitro takes a car past its top speed.
TEST_P(ShippedCarModel, NitroTakesItPastItsTopSpeed) {
  engine::CarController* car = placeCar(GetParam(), {0, 0, -2800});
  driveFor(car, 50, 1);
  const float top = car->speed();
  car->GetComponent<NosBoost>()->UseBoost();
  driveFor(car, 2.9f, 1);
  EXPECT_GT(car->speed(), top + 8.0f);
  driveFor(car, 10, 1);
  EXPECT_LT(car->speed(), top + 1.0f) << "back to its own top speed after the boost";
}

// A twitch of the wheel at speed: full steering for a quarter of a second at 160 km/h, then
// straight on with nothing corrected. The car must stay well within a 24 m road.
TEST_P(ShippedCarModel, ATapOfSteeringAt160KeepsItOnTheRoad) {
  engine::CarController* car = placeCar(GetParam(), {0, 0, -2800});
  driveFor(car, 0.5f, 0);
  ASSERT_LT(accelerateTo(car, 160, 60), 60.0f) << "reaches 160 km/h";
  const float x0 = car->transform()->position().x, h0 = heading(car);
  driveFor(car, 0.25f, 1, 1);
  float offset = 0, turned = 0, lowestUp = 1;
  int lifted = 0;
  for (int i = 0; i < 3 * 120; ++i) {
    stepWith(car, 1);
    offset = std::max(offset, std::fabs(car->transform()->position().x - x0));
    turned = std::max(turned, std::fabs(engine::Mathf::DeltaAngle(h0, heading(car))));
    lowestUp = std::min(lowestUp, car->transform()->up().y);
    if (car->groundedWheelCount() < 4) ++lifted;
  }
  EXPECT_LT(offset, 7.0f) << "metres off its line after 3 s";
  EXPECT_LT(turned, 4.0f) << "degrees of heading";
  EXPECT_GT(lowestUp, 0.97f) << "no lurch";
  EXPECT_EQ(lifted, 0) << "steps with a wheel off the road";
  EXPECT_GT(car->speed(), 150.0f);
}

// Off a 3 m ramp at the speed a run-up of 100 m gives: more than a second in the air, then all
// four wheels down, upright, and driving on.
TEST_P(ShippedCarModel, FliesOffARampAndLandsOnItsWheels) {
  ramp(100, 12, 3);
  engine::CarController* car = placeCar(GetParam(), {0, 0, 0});
  driveFor(car, 0.5f, 0);
  int air = 0, longest = 0, sinceLanding = -1;
  float lowestUp = 1, takeoff = 0;
  bool allDown = false;
  for (int i = 0; i < 120 * 14; ++i) {
    stepWith(car, 1);
    if (car->groundedWheelCount() == 0) {
      if (air++ == 0) takeoff = car->speed();
    } else {
      if (air > 60) sinceLanding = 0;
      longest = std::max(longest, air);
      air = 0;
    }
    if (sinceLanding >= 0 && sinceLanding < 240) {
      lowestUp = std::min(lowestUp, car->transform()->up().y);
      if (sinceLanding < 60 && car->groundedWheelCount() == 4) allDown = true;
      ++sinceLanding;
    }
  }
  std::printf("%s takeoff %.0f km/h, %.2f s in the air\n", GetParam(), takeoff, longest / 120.0f);
  EXPECT_GT(longest, 120) << "a second in the air";
  EXPECT_TRUE(allDown) << "all four wheels down within half a second of touching down";
  EXPECT_GT(lowestUp, 0.9f) << "no tumble after landing";
  EXPECT_EQ(car->groundedWheelCount(), 4);
  EXPECT_GT(car->speed(), takeoff) << "drives on";
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Cars, ShippedCarModel, ::testing::ValuesIn(kCarModels),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

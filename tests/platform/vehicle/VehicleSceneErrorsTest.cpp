/*
 * Loads cars from JSON text and checks what comes of it. Each parameterized case has one fault,
 * and loading it must throw a SceneError whose message holds both the object's name and the
 * field's problem. The last test loads the same car without a fault and lets it settle, which
 * shows that the cases fail for the swapped value and not for the rest of the data.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneError.h"
#include "platform/physics/BulletPhysics.h"

namespace engine {
namespace {

// A car as scene data, with one value or reference swapped by each case.
std::string carJson(const std::string& mass, const std::string& rearRight, const std::string& frontLeftRadius) {
  // The name doubles as the id, and the ids are what the CarController's wheel fields refer to.
  std::string wheel = R"({"name": "%N", "id": "%N", "position": [%X, 0, %Z],
      "components": [{"type": "WheelCollider", "radius": %R, "suspensionDistance": 0.25}]})";
  auto make = [&](const std::string& name, const char* x, const char* z, const std::string& radius) {
    std::string w = wheel;
    // Each key is replaced until none is left, so %N fills both name and id. The loop ends only
    // because no value contains its own key.
    for (auto [key, value] : {std::pair{"%N", name}, std::pair{"%X", std::string(x)}, std::pair{"%Z", std::string(z)},
                              std::pair{"%R", radius}})
      for (size_t at; (at = w.find(key)) != std::string::npos;) w.replace(at, 2, value);
    return w;
  };
  // The mass and rearRight go in as raw JSON, so a reference must bring its own quotes ("\"RR\"")
  // while null stands bare. The RR child is built either way: the case with null tests a missing
  // reference, not a missing wheel object.
  return R"({"name": "PlayerCar", "tag": "Player", "components": [
      {"type": "Rigidbody", "mass": )" + mass + R"(},
      {"type": "CarController", "FrontLeft": "FL", "FrontRight": "FR", "RearLeft": "RL", "RearRight": )" + rearRight + R"(}],
    "children": [
      {"name": "Body", "components": [{"type": "BoxCollider", "size": [1.8, 0.6, 4.2]}]},
      )" + make("FL", "-0.8", "1.3", frontLeftRadius) + "," + make("FR", "0.8", "1.3", "0.34") + "," +
         make("RL", "-0.8", "-1.3", "0.34") + "," + make("RR", "0.8", "-1.3", "0.34") + "]}";
}

struct SceneErrorCase {
  const char* name;
  std::string json;
  const char* where;    // the object and component the message names
  const char* problem;  // the field and what is wrong with it
};

class VehicleSceneErrorTest : public ::testing::TestWithParam<SceneErrorCase> {
 protected:
  Engine engine;
};

TEST_P(VehicleSceneErrorTest, NamesTheObjectAndTheField) {
  const SceneErrorCase& c = GetParam();
  installPhysics(engine);
  try {
    SceneBuild::instantiateJson(engine, c.json, "cars.json");
    FAIL() << "loaded a broken car";
  } catch (const SceneError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find(c.where), std::string::npos) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
  }
}

// The lambda at the end turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleSceneErrorTest,
    ::testing::Values(
        SceneErrorCase{"BodyWithoutShape", R"({"name": "Crate", "components": [{"type": "Rigidbody", "mass": 5}]})",
                       "object 'Crate'", "Rigidbody.colliders: the body has no collider"},
        SceneErrorCase{"NegativeMass", carJson("-1300", "\"RR\"", "0.34"), "object 'PlayerCar'",
                       "Rigidbody.mass: must not be negative (is -1300)"},
        SceneErrorCase{"ThreeWheels", carJson("1300", "null", "0.34"), "object 'PlayerCar'",
                       "CarController.RearRight: no wheel collider (a car needs four wheels)"},
        SceneErrorCase{"LooseWheelRadiusZero", R"({"name": "Spare", "components": [{"type": "WheelCollider", "radius": 0}]})",
                       "object 'Spare'", "WheelCollider.radius: must be greater than 0 (is 0)"},
        // The car is checked before its children, so it names the wheel it was given.
        SceneErrorCase{"WheelRadiusZero", carJson("1300", "\"RR\"", "0"), "object 'PlayerCar'",
                       "CarController.FrontLeft: WheelCollider.radius: must be greater than 0 (is 0)"}),
    [](const ::testing::TestParamInfo<SceneErrorCase>& info) { return std::string(info.param.name); });

TEST(VehicleSceneTest, AGoodCarLoadsAndSettlesOnItsWheels) {
  Engine engine;
  installPhysics(engine);
  SceneBuild::instantiateJson(engine, R"({"name": "Ground", "position": [0, -0.5, 0],
      "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]})", "ground.json");
  GameObject* car = SceneBuild::instantiateJson(engine, carJson("1300", "\"RR\"", "0.34"), "cars.json");
  car->transform()->setPosition({0, 0.6f, 0});
  engine.run(240, 1.0f / 120.0f);
  // The ground's top is at y = 0. At 0.5 the body box, 0.6 high, clears it by 0.2; a car lying on
  // its body would be at about 0.3, outside the tolerance. The start at 0.6 is just above radius
  // plus suspension, 0.34 + 0.25 = 0.59, and 240 steps give it two seconds to settle.
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace engine

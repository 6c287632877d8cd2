/*
 * Checks how cars drive: top speed, jumps, cornering, braking and reverse, the limits and switches
 * set on a car, and the errors reported for bad wheels. Most tests lay ground, build a car, let it
 * settle, then hold inputs through drive() or setInputs() with steps() and read back speed in
 * km/h, pose and wheel contacts. A step lasts 1/120 s, so step counts in the loops stand for time.
 * One scripted drive is hashed and repeated to check that equal inputs give equal states.
 */
#include <cmath>
#include <cstring>
#include <map>

#include <gtest/gtest.h>

#include "support/CarTestWorld.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/WheelCollider.h"

using namespace testsupport;

namespace engine {
namespace {

/// What a nitro does each physics step: pushes the car forward as an acceleration.
class ForwardPush : public Component {
  ENGINE_COMPONENT(ForwardPush, Component)
 public:
  float acceleration = 5;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    rb->AddForce(rb->forward() * acceleration, ForceMode::Acceleration);
  }
};
ENGINE_REGISTER_COMPONENT(ForwardPush)

/// Counts how often the car asked it for commands.
struct FullThrottle : CarInputSource {
  int reads = 0;
  CarInput readCarInput(const CarController&, float) override {
    ++reads;
    return {1, 0, 0, 0};
  }
};

// Yaw in degrees. It can jump where the angle wraps, so the tests compare headings through
// Mathf::DeltaAngle and not by subtraction.
float heading(const CarController* car) { return car->transform()->eulerAngles().y; }

// Each TEST_P on this class runs once for each entry of carModels(), which GetParam() hands over.
class CarModelTest : public CarTest, public ::testing::WithParamInterface<CarModel> {};

TEST_P(CarModelTest, ReachesItsTopSpeedBetween150And200) {
  flatGround(8000);
  // At 200 km/h, 55.6 m/s, 40 seconds cover about 2200 m, so a car starting at z = -3500 ends
  // short of z = 0.
  CarController* car = buildCar(GetParam(), {0, 0, -3500});
  steps(60);
  drive(car, 40, 1);
  EXPECT_GE(car->speed(), 150.0f);
  EXPECT_LE(car->speed(), 200.0f);
  EXPECT_LE(car->speed(), car->maxspeed + 0.5f) << "never past its limit";
  EXPECT_EQ(car->groundedWheelCount(), 4);
  EXPECT_GT(car->transform()->up().y, 0.99f);
  EXPECT_NEAR(car->transform()->position().x, 0.0f, 1.0f) << "runs straight";
}

TEST_P(CarModelTest, TakesARampFliesAndLandsOnItsWheels) {
  GameObject* ground = flatGround(3000);
  // The probe on the ground records contacts through the whole run, so a scrape of the body at any
  // moment shows in the count at the end.
  auto* groundProbe = ground->AddComponent<PhysicsProbe>();
  ramp(60, 12, 3);
  CarController* car = buildCar(GetParam(), {0, 0, -40});
  steps(60);
  // airSteps counts the current stretch with no wheel down. sinceLanding stays -1 until a real
  // flight ends, then counts steps from the touchdown.
  int airSteps = 0, longestFlight = 0, sinceLanding = -1;
  float takeoff = 0, lowestUp = 1;
  bool allDown = false;
  for (int i = 0; i < 120 * 12; ++i) {
    car->setInputs(1, 0, 0, 0);
    steps(1);
    if (car->groundedWheelCount() == 0) {
      // The old value of airSteps is tested, so the speed is taken on the first airborne step
      // only. A later hop overwrites it.
      if (airSteps++ == 0) takeoff = car->speed();
    } else {
      // Read before airSteps is cleared. More than 60 steps, half a second, make a flight, so a
      // small bounce does not restart the landing window.
      if (airSteps > 60) sinceLanding = 0;  // a real flight just ended
      // Updated only with a wheel down, so a flight still going on when the loop ends would not
      // count.
      longestFlight = std::max(longestFlight, airSteps);
      airSteps = 0;
    }
    // The tilt is watched for 240 steps, two seconds after touchdown; the four wheels must all be
    // down within the first 60.
    if (sinceLanding >= 0 && sinceLanding < 240) {
      lowestUp = std::min(lowestUp, car->transform()->up().y);
      if (sinceLanding < 60 && car->groundedWheelCount() == 4) allDown = true;
      ++sinceLanding;
    }
  }
  EXPECT_GT(longestFlight, 120) << "it flew for more than a second";
  EXPECT_GT(takeoff, 90.0f);
  EXPECT_TRUE(allDown) << "all four wheels down within half a second of touching down";
  // An up.y of 0.95 is a tilt of about 18 degrees.
  EXPECT_GT(lowestUp, 0.95f) << "no tumble after landing";
  EXPECT_EQ(groundProbe->count("collide Body"), 0) << "the body never touched the ground";
  EXPECT_GT(car->speed(), takeoff) << "it drives on";
  EXPECT_EQ(car->groundedWheelCount(), 4);
}

// The model's name becomes the suffix of the test's name. gtest needs these suffixes to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Models, CarModelTest, ::testing::ValuesIn(carModels()),
                         [](const ::testing::TestParamInfo<CarModel>& info) { return info.param.name; });

const CarModel& model(const std::string& name) {
  for (const CarModel& m : carModels())
    if (m.name == name) return m;
  // A misspelt name throws, which fails the test that asked for it and keeps it from driving some
  // other model.
  throw std::invalid_argument(name);
}

using CarControllerTest = CarTest;

TEST_F(CarControllerTest, TheModelsHandleDifferently) {
  flatGround(4000);
  std::map<std::string, float> toHundred, radius;
  float x = -1500;
  for (const CarModel& m : carModels()) {
    CarController* car = buildCar(m, {x, 0, -1500});
    x += 600;
    steps(60);
    int n = 0;
    // The bound of 20 seconds keeps a car that never reaches 100 from looping forever; its time of
    // 20 then fails the check for under 8.
    while (car->speed() < 100 && n < 20 * 120) {
      drive(car, kStep, 1);
      ++n;
    }
    toHundred[m.name] = n * kStep;
    // Full lock at 60 km/h for two seconds: the circle it drives.
    drive(car, 5, 0, 0, 1);
    while (car->speed() < 60) drive(car, kStep, 1);
    // The long brake and the climb back to 60 give the models about the same entry speed, however
    // fast they were before.
    float start = heading(car), turned = 0, previous = start;
    for (int i = 0; i < 240; ++i) {
      drive(car, kStep, 0.4f, 1);
      // Summed step by step, because DeltaAngle folds its result into half a turn either way and
      // one difference over the whole two seconds would lose full circles.
      turned += Mathf::DeltaAngle(previous, heading(car));
      previous = heading(car);
    }
    // Radius is speed over turn rate. A car at 54 km/h that turned 90 degrees does 15 m/s at 45
    // degrees, or 0.785 rad, per second: a circle of about 19 m.
    radius[m.name] = (car->speed() / 3.6f) / (turned / 2 * Mathf::Deg2Rad);
    GameObject::Destroy(car->gameObject());
  }
  for (auto& [name, t] : toHundred) {
    EXPECT_GT(t, 3.0f) << name;
    EXPECT_LT(t, 8.0f) << name;
  }
  // The most torque per kilogram gets there first, the least last.
  for (auto& [name, t] : toHundred) {
    // Left out because a strict comparison of a time with itself would fail.
    if (name != "Super") {
      EXPECT_LT(toHundred["Super"], t) << name;
    }
    if (name != "Hatch") {
      EXPECT_GT(toHundred["Hatch"], t) << name;
    }
  }
  // Long and little lock turns wide; short with much lock turns tight.
  EXPECT_GT(radius["Muscle"], radius["Rally"] * 1.3f);
  EXPECT_GT(radius["Muscle"], radius["Hatch"] * 1.3f);
}

TEST_F(CarControllerTest, ThrottleGoesForwardSteerTurnsRightBrakeStopsThenReverses) {
  flatGround();
  CarController* car = buildCar(model("Coupe"));
  steps(60);
  drive(car, 3, 1);
  EXPECT_GT(car->speed(), 40.0f);
  EXPECT_GT(car->transform()->position().z, 10.0f);
  // Speed is signed and measured along the car's nose: 10 m/s forward reads 36, backward -36, and
  // a sideways slide adds nothing.
  EXPECT_NEAR(car->speed(), glm::dot(car->rigidbody()->velocity(), car->transform()->forward()) * 3.6f, 1e-3f);

  drive(car, 1, 0.5f, 1);
  EXPECT_GT(Mathf::DeltaAngle(0, heading(car)), 20.0f) << "right is clockwise seen from above";
  EXPECT_GT(car->FrontLeft->steerAngle(), 5.0f);
  EXPECT_EQ(car->RearLeft->steerAngle(), 0.0f);

  // Six seconds cover both the stop and the start of the reverse; the next six let it settle at
  // its limit, which is stored as a positive number.
  drive(car, 6, 0, 0, 1);
  EXPECT_LT(car->speed(), 0.0f) << "held brake from a standstill reverses";
  drive(car, 6, 0, 0, 1);
  EXPECT_NEAR(car->speed(), -car->maxReverseSpeed, 2.0f);
  drive(car, 4, 1);
  EXPECT_GT(car->speed(), 0.0f) << "throttle brakes the reverse, then drives forward";
}

TEST_F(CarControllerTest, ALoweredMaxspeedSlowsTheCarAndRestoringItFreesIt) {
  flatGround(4000);
  CarController* car = buildCar(model("Super"), {0, 0, -1800});
  steps(60);
  drive(car, 20, 1);
  ASSERT_GT(car->speed(), 160.0f);
  car->maxspeed = 50;  // a braking zone
  // Full throttle is still held, so the loss of speed is the work of the limit and not of a
  // released pedal.
  drive(car, 5, 1);
  EXPECT_LE(car->speed(), 51.0f);
  EXPECT_GE(car->speed(), 45.0f);
  car->maxspeed = 200;
  drive(car, 8, 1);
  EXPECT_GT(car->speed(), 150.0f);
}

TEST_F(CarControllerTest, ANitroPushTakesTheCarPastItsNormalTopSpeed) {
  flatGround(8000);
  CarController* car = buildCar(model("Coupe"), {0, 0, -3500});
  steps(60);
  drive(car, 30, 1);
  float normal = car->speed();
  // The limit has to rise along with the push, since a car above maxspeed is slowed down to it.
  car->maxspeed += 25;
  car->gameObject()->AddComponent<ForwardPush>();
  drive(car, 10, 1);
  EXPECT_GT(car->speed(), normal + 15);
  // The push may carry the car a little over the raised limit, but not by more than 5 km/h.
  EXPECT_LE(car->speed(), car->maxspeed + 5);
}

TEST_F(CarControllerTest, WithoutControlTheCommandsAreIgnored) {
  flatGround();
  CarController* car = buildCar(model("Hatch"));
  // The test keeps its own shared pointer so that it can read the counter after handing the source
  // to the car.
  auto source = std::make_shared<FullThrottle>();
  car->setInputSource(source);
  car->canControl = false;
  steps(240);
  EXPECT_NEAR(car->speed(), 0.0f, 0.5f);
  EXPECT_EQ(source->reads, 0) << "the source is not even asked";
  // Commands given directly must be ignored as well, not just those from the source.
  car->setInputs(1, 0, 0, 0);
  steps(120);
  EXPECT_NEAR(car->speed(), 0.0f, 0.5f);
  car->canControl = true;
  steps(240);
  EXPECT_GT(car->speed(), 20.0f);
  // More than 200 reads in 240 steps means that the source is asked about once a step, not once
  // per change.
  EXPECT_GT(source->reads, 200);
}

TEST_F(CarControllerTest, ControlCutMidDriveLetsTheCarRollOn) {
  flatGround();
  CarController* car = buildCar(model("Coupe"));
  steps(60);
  drive(car, 5, 1);
  float before = car->speed();
  car->canControl = false;
  // Twelve steps with the throttle argument ignored. A car at 60 km/h must still be doing more
  // than 57.
  drive(car, 0.1f, 1);  // the nitro's short input cut
  EXPECT_GT(car->speed(), before * 0.95f) << "no brake while the player's input is cut";
}

TEST_F(CarControllerTest, WheelsReportTheGroundTheyStandOn) {
  GameObject* ground = flatGround();
  CarController* car = buildCar(model("Rally"));
  GameObject* rim = GameObject::Create("Rim");
  rim->transform()->SetParent(car->FrontLeft->transform(), false);
  car->FrontLeft->wheelModel = rim->transform();
  steps(120);
  ASSERT_EQ(car->allWheelColliders().size(), 4u);
  for (WheelCollider* w : car->allWheelColliders()) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit)) << w->gameObject()->name();
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_GT(hit.compression, 0.1f);
    EXPECT_LT(hit.compression, 0.7f);
    // The wheel's centre is a radius above its contact.
    EXPECT_NEAR(w->wheelPosition().y, w->radius, 0.01f);
  }
  // The rim is placed where the wheel really is, wheelPosition(), and not left at the origin of
  // the collider's object.
  EXPECT_TRUE(Approximately(rim->transform()->position(), car->FrontLeft->wheelPosition(), 1e-4f));

  car->transform()->setPosition({0, 20, 0});
  // Two steps are enough for the wheels to notice the move and far too few for the car to fall
  // back down.
  steps(2);
  EXPECT_FALSE(car->isGrounded());
  for (WheelCollider* w : car->allWheelColliders()) EXPECT_FALSE(w->isGrounded());
}

TEST_F(CarControllerTest, WheelsIgnoreTriggersUnderThem) {
  flatGround();
  // The last argument makes the box a trigger. It surrounds the wheels, so one that took it for
  // ground would change the resting height checked below.
  staticBox("Checkpoint", {0, 0, 0}, {10, 4, 10}, true);
  CarController* car = buildCar(model("Hatch"));
  steps(120);
  EXPECT_EQ(car->groundedWheelCount(), 4);
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(CarControllerTest, ARespawnLeavesTheCarStandingStill) {
  flatGround();
  CarController* car = buildCar(model("Muscle"));
  steps(60);
  // Some steering is mixed in so that the car is also turning when it is moved.
  drive(car, 5, 1, 0.3f);
  ASSERT_GT(car->speed(), 60.0f);
  Rigidbody* rb = car->rigidbody();
  const Vector3 spawn{30, 0.55f, -20};
  car->transform()->setPosition(spawn);
  car->transform()->setRotation(Euler(0, 180, 0));
  // Setting position and rotation does not stop a body, so both velocities are cleared too;
  // otherwise the car would leave the spawn point at its old speed.
  rb->setVelocity(Vec3::zero);
  rb->setAngularVelocity(Vec3::zero);
  EXPECT_EQ(car->speed(), 0.0f);
  car->setInputs(0, 0, 0, 0);
  // Two seconds at rest would reveal a slow creep or turn, which a check right after the move
  // could not.
  steps(240);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  Vector3 p = car->transform()->position();
  EXPECT_NEAR(p.x, spawn.x, 0.05f);
  EXPECT_NEAR(p.z, spawn.z, 0.05f);
  EXPECT_NEAR(Mathf::DeltaAngle(heading(car), 180), 0.0f, 0.5f);
  EXPECT_EQ(car->groundedWheelCount(), 4);
}

// ---- determinism ----

uint64_t fnv(uint64_t h, const void* data, size_t n) {
  auto* p = static_cast<const unsigned char*>(data);
  // Each byte is xored in before the multiplication, which wraps as unsigned arithmetic does.
  // Passing the last result back in as h chains the fields, so their order counts.
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A scripted 30 s drive over a ramp, with steering, handbrake and braking; returns a hash of
// the car's state every second and at the end.
uint64_t scriptedDrive(float steerNudge) {
  // Deriving from the fixture gives a plain function its helpers, and each call a fixture of its
  // own that ends with it. TestBody is pure virtual in gtest, hence the empty override.
  struct Run : CarTest {
    void TestBody() override {}
    uint64_t go(float nudge) {
      flatGround(3000);
      ramp(80, 12, 2.5f);
      CarController* car = buildCar(model("Rally"), {0, 0, -30});
      uint64_t h = 1469598103934665603ull;
      for (int i = 0; i < 30 * 120; ++i) {
        float t = i * kStep;
        // Steering starts after 8 seconds, while the nudge is added from the first step on.
        float steer = (t > 8 ? 0.6f * std::sin(t * 1.3f) : 0.0f) + nudge;
        float brake = (t > 20 && t < 21.5f) ? 1.0f : 0.0f;
        float handbrake = (t > 24 && t < 24.6f) ? 1.0f : 0.0f;
        car->setInputs(brake > 0 ? 0.0f : 1.0f, brake, steer, handbrake);
        steps(1);
        // True at i = 119, 239 and so on up to 3599, the last step, so the sample of the final
        // second is also the end state.
        if (i % 120 == 119) {
          Transform* tr = car->transform();
          Rigidbody* rb = car->rigidbody();
          Vector3 p = tr->position(), v = rb->velocity(), w = rb->angularVelocity();
          Quaternion q = tr->rotation();
          // Raw bytes are hashed, so the states must match bit for bit; a difference in the last
          // digit of one float changes the result.
          h = fnv(h, &p, sizeof p);
          h = fnv(h, &q, sizeof q);
          h = fnv(h, &v, sizeof v);
          h = fnv(h, &w, sizeof w);
          for (WheelCollider* wc : car->allWheelColliders()) {
            bool g = wc->isGrounded();
            Vector3 wp = wc->wheelPosition();
            h = fnv(h, &g, sizeof g);
            h = fnv(h, &wp, sizeof wp);
          }
        }
      }
      return h;
    }
  } run;
  return run.go(steerNudge);
}

TEST(CarDeterminismTest, AScriptedDriveEndsInTheSameStateEveryTime) {
  uint64_t first = scriptedDrive(0);
  uint64_t second = scriptedDrive(0);
  EXPECT_EQ(first, second);
  // Without this check a hash that ignored the state would pass the one above.
  EXPECT_NE(first, scriptedDrive(1e-4f)) << "the hash sees a tiny change of input";
}

// ---- set-up errors ----

TEST_F(CarControllerTest, AWheelOfRadiusZeroIsAnError) {
  flatGround();
  CarController* car = buildCar(model("Hatch"));
  car->RearLeft->radius = 0;
  EXPECT_EQ(car->RearLeft->validate(), "WheelCollider.radius: must be greater than 0 (is 0)");
  // The car repeats the wheel's own message with the name of the slot in front.
  EXPECT_EQ(car->validate(), "CarController.RearLeft: WheelCollider.radius: must be greater than 0 (is 0)");
  LogCapture log;
  // A wheel that wakes with radius 0 is reported with its place in the car.
  GameObject* spare = GameObject::Create("Spare");
  // Kept inactive while it is put together, so that the wheel already has radius 0 when
  // SetActive(true) wakes it.
  spare->SetActive(false);
  spare->transform()->SetParent(car->transform());
  spare->AddComponent<WheelCollider>()->radius = 0;
  spare->SetActive(true);
  EXPECT_EQ(log.count(LogLevel::Error, "Hatch/Spare: WheelCollider.radius: must be greater than 0"), 1);
  // The car reports the bad wheel it was given and does not drive on it.
  steps(1);
  EXPECT_EQ(log.count(LogLevel::Error, "Hatch: CarController.RearLeft: WheelCollider.radius: must be greater than 0"), 1);
  drive(car, 2, 1);
  EXPECT_LT(std::fabs(car->speed()), 1.0f);
}

TEST_F(CarControllerTest, ACarWithoutFourWheelsIsAnErrorAndDoesNotDrive) {
  flatGround();
  CarController* car = buildCar(model("Coupe"));
  GameObject::Destroy(car->RearRight->gameObject());
  steps(1);
  // The slot was not reassigned: a destroyed wheel reads as missing.
  EXPECT_EQ(car->validate(), "CarController.RearRight: no wheel collider (a car needs four wheels)");
  car->RearLeft = car->FrontLeft.get();
  // RearRight is still missing, so this also shows that the duplicate in RearLeft is reported
  // first.
  EXPECT_EQ(car->validate(), "CarController.RearLeft: the same wheel collider as FrontLeft");

  CarController* other = buildCar(model("Coupe"), {20, 0, 0});
  // The name heads the log line. The first car is still in the scene with bad wheels, so the count
  // needs a name that only this one has.
  other->gameObject()->setName("Wreck");
  other->FrontRight.reset();
  LogCapture log;
  steps(1);
  EXPECT_EQ(log.count(LogLevel::Error, "Wreck: CarController.FrontRight: no wheel collider (a car needs four wheels)"), 1);
  drive(other, 2, 1);
  EXPECT_LT(std::fabs(other->speed()), 1.0f);
}

TEST_F(CarControllerTest, ACarNeedsARigidbody) {
  GameObject* go = GameObject::Create("Cart");
  auto* car = go->AddComponent<CarController>();
  // The cart has no wheels either, so the body is checked before them.
  EXPECT_EQ(car->validate(), "CarController.rigidbody: no Rigidbody on the car's object");
}

}  // namespace
}  // namespace engine

// The decorative helpers: spinning, orbiting, texture scrolling and the random sky box.
#include <gtest/gtest.h>

#include "support/CarWorld.h"
#include "gameplay/Animationtexture.h"
#include "gameplay/ObjectRotator.h"
#include "gameplay/RotateArounder.h"
#include "gameplay/environmentSelect.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace testsupport {
namespace {

using engine::GameObject;
using engine::Vector3;

// Adds nothing to CarWorld but a suite name. The rates in these tests rely on frames(n) advancing
// n steps of 1/60 s, so frames(60) is one second.
class DecorTest : public CarWorld {};

TEST_F(DecorTest, ObjectRotatorCountsFromZeroNotFromTheStartAngle) {
  GameObject* fan = GameObject::Create("Fan");
  fan->transform()->setLocalEulerAngles({10, 45, 0});
  auto* rotator = fan->AddComponent<ObjectRotator>();
  rotator->RotateAxis = ObjectRotator::Axis::Y;
  rotator->RotarSpeed = 90;
  frames(1);
  Vector3 e = fan->transform()->localEulerAngles();
  EXPECT_NEAR(e.y, 1.5f, 1e-3f) << "one frame of 90 deg/s from 0, not from 45";
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  // The start angles, 45 on Y included, stay recorded in OriginalRotate even though the count
  // ignores them.
  EXPECT_TRUE(engine::Approximately(rotator->OriginalRotate, Vector3(10, 45, 0), 1e-3f));
  frames(59);
  EXPECT_NEAR(fan->transform()->localEulerAngles().y, 90.0f, 1e-2f);
  frames(240);  // four more seconds: 450 degrees wrap to 90
  // Reads the counter itself, because the transform's rotation is the same at 450 and at 90
  // degrees and could not show that the count wraps.
  EXPECT_NEAR(rotator->rotateDegree, 90.0f, 1e-2f);
}

TEST_F(DecorTest, ObjectRotatorReplacesOnlyItsAxis) {
  struct Case { ObjectRotator::Axis axis; Vector3 expected; };
  // One second at 30 degrees per second puts 30 on the chosen axis, while the other two keep their
  // start values from (10, 45, 20). The value 7 matches no tested axis and must give the same
  // result as X.
  for (Case c : {Case{ObjectRotator::Axis::X, {30, 45, 20}}, Case{ObjectRotator::Axis::Z, {10, 45, 30}},
                 Case{static_cast<ObjectRotator::Axis>(7), {30, 45, 20}}}) {
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform()->setLocalEulerAngles({10, 45, 20});
    auto* rotator = wheel->AddComponent<ObjectRotator>();
    rotator->RotateAxis = c.axis;
    rotator->RotarSpeed = 30;
    frames(60);
    // Compare as rotations: Euler readings of an equal rotation may differ in form.
    EXPECT_TRUE(engine::Approximately(wheel->transform()->localRotation(), engine::Euler(c.expected), 0.05f))
        << "axis " << static_cast<int>(c.axis);
    GameObject::Destroy(wheel);
  }
}

// The moon starts at offset (0, 2, 10) from the centre. 45 degrees per second for 2 s is 90
// degrees, which turns the offset into (10, 2, 0) and so gives position (15, 2, 5). The height
// stays at 2 because the axis is vertical.
TEST_F(DecorTest, RotateArounderOrbitsTheTargetAboutWorldUp) {
  GameObject* centre = GameObject::Create("Centre");
  centre->transform()->setPosition({5, 0, 5});
  GameObject* moon = GameObject::Create("Moon");
  moon->transform()->setPosition({5, 2, 15});
  auto* orbit = moon->AddComponent<RotateArounder>();
  orbit->target = centre;
  orbit->speed = 45;
  frames(120);  // 2 s: a quarter turn, clockwise seen from above in a left-handed frame
  Vector3 p = moon->transform()->position();
  EXPECT_NEAR(p.x, 15.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 5.0f, 1e-3f);
  GameObject::Destroy(centre);
  // Two frames are needed for x to tell: still orbiting, 1.5 degrees at radius 10 would shift x by
  // about 0.0034, above the 0.001 tolerance, while one frame would shift it by only about 0.0009.
  frames(2);  // a lost centre leaves the object where it is
  EXPECT_NEAR(moon->transform()->position().x, 15.0f, 1e-3f);
}

TEST_F(DecorTest, AnimationtextureScrollsTheMainTextureOfItsOwnMaterialCopy) {
  auto shared = std::make_shared<engine::Material>("Belt");
  GameObject* belt = GameObject::Create("Belt");
  auto* renderer = belt->AddComponent<engine::MeshRenderer>();
  renderer->materials = {shared};
  auto* scroll = belt->AddComponent<Animationtexture>();
  frames(60);
  // Fetched after the scrolling has run and kept for the later checks. The offset found on it
  // shows that this is the same copy the scroller writes to.
  auto own = renderer->material();
  EXPECT_NEAR(own->GetTextureOffset("_MainTex").x, -0.5f, 1e-4f) << "default speed: -0.5 per second along U";
  EXPECT_NEAR(own->GetTextureOffset("_MainTex").y, 0.0f, 1e-6f);
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), engine::Vector2(0, 0)) << "the shared material is untouched";

  // A disabled renderer keeps its offset while the working offset keeps counting.
  renderer->setEnabled(false);
  // The second 60 frames take uvOffset from -0.5 to -1.0, so it is neither wrapped nor held back
  // while the renderer is off.
  frames(60);
  EXPECT_NEAR(scroll->uvOffset.x, -1.0f, 1e-4f);
  EXPECT_NEAR(own->GetTextureOffset("_MainTex").x, -0.5f, 1e-4f);
}

TEST_F(DecorTest, EnvironmentSelectSetsASkyOnlyInGameplayWithSkies) {
  auto before = std::make_shared<engine::Material>("Before");
  auto a = std::make_shared<engine::Material>("A");
  auto b = std::make_shared<engine::Material>("B");
  struct Case { bool gameplay; bool withSkies; bool changes; };
  for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    // The sky box is a global setting, so each pass puts the known one back; otherwise the sky
    // chosen in the first case would still be there in the next two.
    engine::RenderSettings::setSkybox(before);
    GameObject* env = GameObject::Create("Environment");
    auto* select = env->AddComponent<environmentSelect>();
    // The fields are filled after AddComponent, so the choice has to wait for the first frame to
    // see them. With no skies given, the list stays empty and the current sky must survive.
    select->isGamePlay = c.gameplay;
    if (c.withSkies) select->skyBoxes = {a, b};
    frames(1);
    auto sky = engine::RenderSettings::skybox();
    if (c.changes)
      EXPECT_TRUE(sky == a || sky == b);
    else
      EXPECT_EQ(sky, before);
    GameObject::Destroy(env);
  }
}

}  // namespace
}  // namespace testsupport

// The free levels' props, as the player meets them: set down on the road at rest, asleep from
// the start (they cost the physics step nothing until the car hits one), and where the level put
// them until then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "tests/app/PlaythroughFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class PropsPlayTest : public PlaythroughTest {};

TEST_F(PropsPlayTest, PropsSitOnTheRoadAsleepWhereTheLevelPutThem) {
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE("free level " + std::to_string(level));
    startLevel(CurrentMode::FreeMode, level);
    GameObject* root = at("FreeLevel" + std::to_string(level));
    ASSERT_NE(root, nullptr);
    std::vector<std::pair<GameObject*, Vector3>> props;
    for (GameObject* o : engine::loadedObjects(false))
      if (o->name().rfind("Prop", 0) == 0 && o->GetComponent<engine::Rigidbody>() && o->transform()->IsChildOf(root->transform()))
        props.emplace_back(o, o->transform()->position());
    ASSERT_FALSE(props.empty());
    runFor(2.0f);  // the driver line-up: nothing comes near them yet
    for (auto& [prop, placed] : props) {
      EXPECT_TRUE(prop->GetComponent<engine::Rigidbody>()->IsSleeping()) << prop->name();
      EXPECT_EQ(prop->transform()->position(), placed) << prop->name() << " has not moved";
      // A ray down its own axis leaves its box and meets the road flush under it, as the road slopes.
      const Vector3 down = prop->transform()->rotation() * Vector3(0, -1, 0);
      engine::RaycastHit hit;
      ASSERT_TRUE(engine::Physics::Raycast(placed, down, hit, 3.0f)) << prop->name();
      // Within a centimetre and a half: the road is straight boxes between the route's samples.
      EXPECT_NEAR(hit.distance, 0.6f, 0.015f) << prop->name() << " rests on the road";
      EXPECT_GT(glm::dot(hit.normal, -down), 0.999f) << prop->name() << " lies as the road does";
    }
  }
  EXPECT_EQ(errors(), "");
}

}  // namespace

// The drivers of the shipped gameplay scene are bent (skinned) only in the frames that draw
// them: with the camera turned away from the line-up their meshes keep the pose drawn last and
// the new one waits, asked for; seen, each frame draws the pose of its instant, with nothing
// left waiting once it is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LevelInWindow.h"
#include "support/XvfbRunner.h"
#include "app/LevelChoice.h"
#include "platform/character/AnimatedSkin.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

using namespace engine;

namespace {

uint64_t drawnRevision(AnimatedSkin* skin) {
  std::shared_ptr<const PartedMesh> mesh = skin->renderer ? skin->renderer->modelMesh() : nullptr;
  return mesh ? mesh->revision : 0;
}

TEST(DriverPoseOnDemandTest, TheLineUpIsBentOnlyInTheFramesThatDrawIt) {
  XVFB_TEST_PRELUDE();
  testsupport::LevelInWindow level;
  app::LevelChoice choice;
  ASSERT_EQ(level.open(choice, 0), "");
  WindowSession& session = level.session();
  std::vector<AnimatedSkin*> skins;
  for (AnimatedSkin* skin : GameObject::FindObjectsOfType<AnimatedSkin>())
    if (skin->renderer && skin->renderer->modelMesh()) skins.push_back(skin);
  ASSERT_FALSE(skins.empty()) << "no posed driver in the scene";
  // The test's camera 12 m in front of the middle of the line-up, looking at it, then turned round.
  Vector3 middle(0);
  for (AnimatedSkin* skin : skins) middle += skin->transform()->position() / static_cast<float>(skins.size());
  const Vector3 at = middle + Vector3(0, 1.5f, -12);
  const Quaternion facing = LookRotation(middle + Vector3(0, 1, 0) - at);
  GameObject* eye = level.ownCamera(60);
  struct Case {
    const char* name;
    Quaternion rotation;
    bool seen;
  };
  const Case cases[] = {
      {"looking at the line-up", facing, true},
      {"turned away from it", AngleAxis(180, Vec3::up) * facing, false},
      {"looking at it again", facing, true},
  };
  std::vector<bool> animated(skins.size(), false);  // bent in every frame that showed it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eye->transform()->setPosition(at);
    eye->transform()->setRotation(c.rotation);
    session.frame(1.0f / 60);  // the first frame after a turn may still bend a driver it leaves
    std::vector<uint64_t> before;
    for (AnimatedSkin* skin : skins) before.push_back(drawnRevision(skin));
    const int frames = 5;
    for (int i = 0; i < frames; ++i) session.frame(1.0f / 60);
    int bent = 0;
    for (size_t i = 0; i < skins.size(); ++i) {
      const uint64_t drawn = drawnRevision(skins[i]);
      if (c.seen) {
        if (drawn != before[i] + frames) continue;  // one the camera does not see
        ++bent;
        animated[i] = true;
        // What was drawn is this instant's pose: nothing waits to be bent.
        skins[i]->posedMesh();
        EXPECT_EQ(drawnRevision(skins[i]), drawn) << skins[i]->gameObject()->name() << " was drawn in an older pose";
      } else {
        EXPECT_EQ(drawn, before[i]) << skins[i]->gameObject()->name() << " was bent out of sight";
        if (!animated[i]) continue;
        // The new pose waits and is there when asked for.
        skins[i]->posedMesh();
        EXPECT_EQ(drawnRevision(skins[i]), drawn + 1) << skins[i]->gameObject()->name();
      }
    }
    if (c.seen) EXPECT_GT(bent, 0) << "no driver of the line-up was bent in the frames that showed it";
  }
}

}  // namespace

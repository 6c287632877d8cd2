// The sun's shadow keeps the static casters' depth between frames: on a shipped level, with the
// camera flown along the route (the shadow's area stepping on to new ground) and a static piece
// taken away, each picture drawn from the kept depth is the one drawn with every caster anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/LevelInWindow.h"
#include "support/XvfbRunner.h"
#include "app/LevelChoice.h"
#include "gameplay/LevelRoute.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Screenshot.h"

using namespace engine;

namespace {

// The largest difference of one channel between two pictures.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
  return largest;
}

struct Pictures {
  std::vector<uint8_t> kept, fresh;
  bool keptServed = false;  // the kept depth was used, not drawn again
};

// The same instant drawn twice (no time passes): from the kept static depth, then with every
// caster drawn anew.
Pictures drawBothWays(WindowSession& session, GLRenderer& renderer) {
  Pictures p;
  session.frame(0);
  p.keptServed = !renderer.lastStats().shadowStaticDrawn;
  p.kept = Screenshot::readBackBuffer(1280, 720);
  renderer.setShadowCaching(false);
  session.frame(0);
  p.fresh = Screenshot::readBackBuffer(1280, 720);
  renderer.setShadowCaching(true);
  return p;
}

TEST(ShadowCacheTest, PicturesFromTheKeptStaticShadowMatchThoseDrawnAnew) {
  XVFB_TEST_PRELUDE();
  {
    testsupport::LevelInWindow level;
    app::LevelChoice choice;
    choice.level = 2;
    ASSERT_EQ(level.open(choice, 1), "");
    WindowSession& session = level.session();
    ASSERT_FALSE(level.controller().skyBoxes.empty());
    RenderSettings::setSkybox(level.controller().skyBoxes[0]);  // the day, with the sharpest shadows
    for (int i = 0; i < 5; ++i) session.frame(1.0f / 60);
    LevelRoute* route = &level.route();
    ASSERT_GE(route->Points.size(), 2u);
    GameObject* eye = level.ownCamera(60);
    GLRenderer& renderer = level.renderer();
    auto lookFrom = [&](const Vector3& here, const Vector3& ahead) {
      eye->transform()->setPosition(here + Vector3(0, 4, 0));
      Vector3 flat = glm::normalize(Vector3(ahead.x - here.x, 0, ahead.z - here.z));
      eye->transform()->setRotation(LookRotation(flat + Vector3(0, -0.3f, 0), Vec3::up));
    };

    // Along the route's first legs in 2 m steps: the area moves on every few steps.
    const int stepsBefore = renderer.shadowMap().staticDraws();
    int served = 0, positions = 0;
    Vector3 here = route->worldPosition(0);
    for (size_t leg = 1; leg < route->Points.size() && positions < 24; ++leg) {
      Vector3 to = route->worldPosition(leg);
      for (float along = 0; along < glm::length(to - here) && positions < 24; along += 2, ++positions) {
        Vector3 at = here + glm::normalize(to - here) * along;
        SCOPED_TRACE("leg " + std::to_string(leg) + ", " + std::to_string(static_cast<int>(along)) + " m along");
        lookFrom(at, to);
        Pictures p = drawBothWays(session, renderer);
        ASSERT_GT(renderer.lastStats().shadowCasters, 0) << "no shadow drawn";
        served += p.keptServed ? 1 : 0;
        EXPECT_EQ(largestDifference(p.kept, p.fresh), 0);
      }
      here = to;
    }
    const int stepped = renderer.shadowMap().staticDraws() - stepsBefore;
    EXPECT_GT(served, positions / 2) << "the kept depth seldom served";
    EXPECT_GE(stepped, 2) << "the area never moved on";

    // A static piece in the shadow's area taken away: the set of static pieces changes, and
    // the kept depth must not go on casting its shadow.
    lookFrom(route->worldPosition(0), route->worldPosition(1));
    session.frame(0);
    const std::vector<uint8_t> before = Screenshot::readBackBuffer(1280, 720);
    const Vector3 ahead = route->worldPosition(0) + glm::normalize(route->worldPosition(1) - route->worldPosition(0)) * 20.0f;
    MeshRenderer* nearest = nullptr;
    float best = 1e9f;
    for (MeshRenderer* r : GameObject::FindObjectsOfType<MeshRenderer>()) {
      if (!r->isStatic || !r->castShadows || !r->isActiveAndEnabled()) continue;
      Vector3 p = r->transform()->position();
      if (p.y < 0.5f) continue;  // something standing up, with a shadow of its own to see
      float d = glm::length(p - ahead);
      if (d < best) best = d, nearest = r;
    }
    ASSERT_NE(nearest, nullptr);
    nearest->gameObject()->SetActive(false);
    Pictures p = drawBothWays(session, renderer);
    EXPECT_FALSE(p.keptServed) << "the kept depth served with a static piece gone";
    EXPECT_GT(largestDifference(before, p.fresh), 0) << "the piece taken away changed nothing";
    EXPECT_EQ(largestDifference(p.kept, p.fresh), 0);
  }
}

}  // namespace

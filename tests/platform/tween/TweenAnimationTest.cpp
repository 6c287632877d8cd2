/*
 * Drives a TweenAnimation through frames of fixed length and checks where its object stands
 * afterwards. place() sets up a move from 0 to 8 along z, the test steps the engine, and z() reads
 * the result. Start makes the tween during the component's first frame, so an autoplaying move
 * lags the frame count by one. The last two tests load scenes from the data directory beside this
 * source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Core.h"
#include "platform/core/SceneError.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {

// An eighth is exact in binary, so sums of frames do not round and EXPECT_EQ can compare
// positions. The 0 to 8 move takes eight frames, so z grows by 1 a frame.
constexpr float kDt = 0.125f;

// Derived from the path the compiler was given for this source, so the sources must still be on
// disk when the tests run.
std::string dataDir() { return (std::filesystem::path(__FILE__).parent_path() / "data").string(); }

class TweenAnimationTest : public ::testing::Test {
 protected:
  // The duration stays at its default, which the expected positions take to be one second.
  TweenAnimation* place(bool autoPlay) {
    GameObject* go = GameObject::Create("pivot");
    auto* a = go->AddComponent<TweenAnimation>();
    a->endValueV3 = {0, 0, 8};
    a->easeType = Ease::Linear;
    a->autoPlay = autoPlay;
    return a;
  }
  float z(TweenAnimation* a) const { return a->transform()->localPosition().z; }
  Engine engine;
};

TEST_F(TweenAnimationTest, AutoPlayStartsWithTheComponentAndRestartGoesBackToTheBeginning) {
  TweenAnimation* a = place(true);
  engine.step(kDt);  // Start makes the tween; it advances from the next frame
  EXPECT_EQ(z(a), 0.0f);
  engine.run(4, kDt);
  EXPECT_EQ(z(a), 4.0f);
  a->DORestart();
  EXPECT_EQ(z(a), 0.0f);  // at once, not at the next frame
  engine.run(7, kDt);
  EXPECT_EQ(z(a), 7.0f);
  engine.step(kDt);
  EXPECT_EQ(z(a), 8.0f);
  EXPECT_TRUE(a->tween().IsComplete());
  // A completed animation can be played again from its start as often as asked.
  a->DORestart();
  EXPECT_EQ(z(a), 0.0f);
  engine.run(8, kDt);
  EXPECT_EQ(z(a), 8.0f);
}

// The restart needs no start frame: its two delay frames leave z at 0 and the third already
// reaches 1.
TEST_F(TweenAnimationTest, RestartRunsTheDelayAgain) {
  TweenAnimation* a = place(true);
  a->delay = 0.25f;
  engine.run(5, kDt);  // start frame, two delay frames, two moving frames
  EXPECT_EQ(z(a), 2.0f);
  a->DORestart();
  engine.run(2, kDt);
  EXPECT_EQ(z(a), 0.0f);
  engine.step(kDt);
  EXPECT_EQ(z(a), 1.0f);
}

TEST_F(TweenAnimationTest, WithoutAutoPlayNothingMovesUntilPlayedAndPauseHolds) {
  TweenAnimation* a = place(false);
  engine.run(4, kDt);
  EXPECT_EQ(z(a), 0.0f);
  a->DOPlay();
  engine.run(2, kDt);
  EXPECT_EQ(z(a), 2.0f);
  a->DOPause();
  engine.run(4, kDt);
  EXPECT_EQ(z(a), 2.0f);
  a->DOPlay();
  engine.run(6, kDt);
  EXPECT_EQ(z(a), 8.0f);
}

// The restart is asked for before the component has woken and has to hold until activation. The
// count of 1 shows that activation added no second tween to the transform.
TEST_F(TweenAnimationTest, RestartOnAnInactiveObjectPlaysOnceWhenItIsActivated) {
  GameObject* holder = GameObject::Create("sideCam");
  holder->SetActive(false);
  auto* a = holder->AddComponent<TweenAnimation>();  // not awake: the object is inactive
  a->endValueV3 = {0, 0, 8};
  a->easeType = Ease::Linear;
  a->DORestart();
  holder->SetActive(true);
  engine.run(4, kDt);
  EXPECT_EQ(z(a), 4.0f);
  EXPECT_EQ(Tweens::get().count(a->transform()), 1);
}

// Three frames are the start frame and two moving ones, hence 2. The transform is fetched first
// because the component goes away while its object stays.
TEST_F(TweenAnimationTest, DestroyingTheComponentStopsItsTweenWithoutCompleting) {
  TweenAnimation* a = place(true);
  Transform* t = a->transform();
  engine.run(3, kDt);
  GameObject::Destroy(a);
  engine.run(8, kDt);
  EXPECT_EQ(t->localPosition().z, 2.0f);
  EXPECT_EQ(Tweens::get().count(), 0);
}

// Five frames are the start frame plus four of 1/8 s, just the half second both animations last.
TEST_F(TweenAnimationTest, RotateAndScaleAnimateTheirOwnValues) {
  GameObject* go = GameObject::Create("prop");
  auto* spin = go->AddComponent<TweenAnimation>();
  spin->animationType = TweenAnimation::AnimationType::Rotate;
  spin->endValueV3 = {0, -35, 0};
  spin->duration = 0.5f;
  GameObject* other = GameObject::Create("badge");
  auto* grow = other->AddComponent<TweenAnimation>();
  grow->animationType = TweenAnimation::AnimationType::Scale;
  grow->endValueV3 = {2, 2, 2};
  grow->duration = 0.5f;
  engine.run(5, kDt);
  EXPECT_TRUE(Approximately(go->transform()->localRotation(), Euler(0, -35, 0)));
  EXPECT_EQ(other->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenAnimationTest, PlacedInASceneItReadsItsFieldsAndRunsItsCompletionCalls) {
  engine.scenes().addSearchPath(dataDir());
  engine.scenes().loadNow("TweenAnimationScene");
  GameObject* pivot = GameObject::Find("SideCamPivot");
  GameObject* overlay = GameObject::Find("Overlay");
  ASSERT_TRUE(pivot && overlay);
  auto* move = pivot->GetComponent<TweenAnimation>();
  auto* image = overlay->GetComponent<Image>();
  EXPECT_FALSE(move->autoPlay);
  EXPECT_EQ(move->endValueV3, Vector3(0, 0, 8));

  // The overlay's fade ignores the time scale; the pivot waits to be restarted.
  Time::setTimeScale(0);
  engine.run(6, kDt);
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_EQ(pivot->transform()->localPosition().z, 0.0f);

  Time::setTimeScale(1);
  move->DORestart();
  engine.run(8, kDt);
  EXPECT_EQ(pivot->transform()->localPosition().z, 8.0f);
  GameObject* banner = nullptr;
  // Searches by name through loadedObjects(true); the banner has to be active once the pivot's
  // move has ended.
  for (GameObject* o : loadedObjects(true))
    if (o->name() == "Banner") banner = o;
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->activeSelf());
}

// The message has to name the scene, the object and the reason, so that a faulty scene can be
// mended from the error alone.
TEST_F(TweenAnimationTest, AFadeWithoutAGraphicIsASceneError) {
  engine.scenes().addSearchPath(dataDir());
  try {
    engine.scenes().loadNow("TweenAnimationBadFade");
    FAIL() << "the scene loaded";
  } catch (const SceneError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("TweenAnimationBadFade"), std::string::npos) << message;
    EXPECT_NE(message.find("Plain"), std::string::npos) << message;
    EXPECT_NE(message.find("a fade needs an image or a text"), std::string::npos) << message;
  }
}

}  // namespace

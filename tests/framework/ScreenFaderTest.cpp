/*
 * Checks ScreenFader, which fades the alpha of an Image on its own object and calls back at the
 * end or at the covered midpoint. The fixture builds a canvas with one fader below it, and the
 * tests step frames and read the image's alpha and enabled state. The first fader becomes the
 * shared instance and moves to the persistent scene with its canvas. Fades follow real time, while
 * the wait before the midpoint action follows game time.
 */
#include <gtest/gtest.h>

#include "support/FrameworkTestSupport.h"
#include "framework/ScreenFader.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using namespace testsupport;

using namespace engine;

namespace {

constexpr float kDt = 0.125f;

class ScreenFaderTest : public ::testing::Test {
 protected:
  // The image is added before the fader so that it is already there for the fader to find; the
  // first test reads _image without stepping a frame.
  ScreenFaderTest() {
    canvas = GameObject::Create("FaderCanvas");
    GameObject* overlay = GameObject::Create("Fader");
    overlay->transform()->SetParent(canvas->transform());
    image = overlay->AddComponent<Image>();
    image->color = Color::rgba(0.1f, 0.2f, 0.3f, 1.0f);
    fader = overlay->AddComponent<ScreenFader>();
  }
  Engine engine;
  GameObject* canvas;
  Image* image;
  ScreenFader* fader;
};

TEST_F(ScreenFaderTest, TheFirstFaderRegistersKeepsItsCanvasAndSwitchesItsImageOff) {
  EXPECT_EQ(ScreenFader::Instance(), fader);
  EXPECT_EQ(fader->_image.get(), image);
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(canvas->scene(), engine.persistentScene());

  // A later fader switches its own image off as well, but it neither replaces the instance nor is
  // destroyed, and it stays in the active scene.
  GameObject* second = GameObject::Create("SecondFader");
  auto* secondImage = second->AddComponent<Image>();
  auto* later = second->AddComponent<ScreenFader>();
  engine.step(kDt);
  EXPECT_EQ(ScreenFader::Instance(), fader);
  EXPECT_FALSE(later->isDestroying());
  EXPECT_FALSE(secondImage->enabled());
  EXPECT_EQ(second->scene(), engine.activeScene());
}

TEST_F(ScreenFaderTest, DoFadeRunsOnRealTimeAndEndsAsAsked) {
  Time::setTimeScale(0);
  int ended = 0;
  // The last argument asks for the image to be switched off at the end. Half a second is four
  // frames, so after three the image is still on and the callback has not run.
  fader->DoFade(0.2f, 0.8f, 0.5f, [&] { ++ended; }, true);
  EXPECT_TRUE(image->enabled());
  EXPECT_FLOAT_EQ(image->color.a, 0.2f);
  EXPECT_EQ(image->color.r, 0.1f);  // only the alpha is touched
  engine.run(3, kDt);
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(ended, 0);
  engine.step(kDt);
  EXPECT_FLOAT_EQ(image->color.a, 0.8f);
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(ended, 1);

  fader->FadeIn(0.25f);
  engine.run(2, kDt);
  EXPECT_TRUE(image->enabled());  // a cover keeps the image on by default
  EXPECT_EQ(image->color.a, 1.0f);
  fader->FadeOut(0.25f);
  engine.run(2, kDt);
  EXPECT_FALSE(image->enabled());  // an uncover switches it off by default
  EXPECT_EQ(image->color.a, 0.0f);
}

// The duration of 1 s covers both halves, so the screen is covered at 0.5 s, where the action
// runs, give or take a frame. The 16 frames last 2 s, enough to show that the action is not
// repeated and no tween is left.
TEST_F(ScreenFaderTest, FadeInOutActsOnceAtTheCoveredMidpointAndEndsUncovered) {
  int actions = 0;
  double actedAt = -1;
  float alphaAtAction = 0;
  bool onAtAction = false;
  double start = engine.time().time;
  fader->FadeInOut(1.0f, 0.0f, [&] {
    // These values are captured inside the action because the uncovering that follows changes
    // them.
    ++actions;
    actedAt = Time::time() - start;
    alphaAtAction = image->color.a;
    onAtAction = image->enabled();
  });
  engine.run(16, kDt);
  EXPECT_EQ(actions, 1);
  EXPECT_NEAR(actedAt, 0.5, kDt);
  EXPECT_TRUE(onAtAction);
  EXPECT_GT(alphaAtAction, 0.9f);
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_EQ(Tweens::get().count(), 0);
}

// Three real seconds finish the cover but not the wait, even though the in-between time is 0. Once
// game time runs, the action comes within four frames, and the uncovering needs its own 0.5 s
// before the end callback.
TEST_F(ScreenFaderTest, AtTimeScaleZeroTheFadesRunButTheInBetweenWaitHolds) {
  Time::setTimeScale(0);
  int actions = 0;
  bool ended = false;
  fader->FadeInOut(1.0f, 0.0f, [&] { ++actions; }, [&] { ended = true; });
  engine.run(24, kDt);
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(image->enabled());  // held covered
  EXPECT_EQ(image->color.a, 1.0f);

  Time::setTimeScale(1);
  engine.run(4, kDt);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(ended);
  engine.run(4, kDt);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(image->enabled());
}

TEST_F(ScreenFaderTest, FadeInOutEndsWithTheFader) {
  int actions = 0;
  fader->FadeInOut(1.0f, 0.0f, [&] { ++actions; });
  engine.run(2, kDt);
  // This is 0.25 s in, before the midpoint. The fader sits below the canvas, so deactivating the
  // parent ends its sequence too.
  canvas->SetActive(false);
  engine.run(12, kDt);
  EXPECT_EQ(actions, 0);
}

// Both fades last four frames and write the same alpha; the one started second decides the result,
// 0.25 and not 1.
TEST_F(ScreenFaderTest, TwoFadesAtOnceLeaveTheLaterOnesOpacity) {
  fader->DoFade(0.0f, 1.0f, 0.5f);
  fader->DoFade(1.0f, 0.25f, 0.5f);
  engine.run(4, kDt);
  EXPECT_FLOAT_EQ(image->color.a, 0.25f);
}

// Made without the fixture, whose own fader would already have taken the shared instance. Fading
// after the second load shows that the image was kept along with the fader.
TEST(ScreenFaderAlone, PlacedInASceneItFindsItsImageAndOutlivesTheScene) {
  Engine engine;
  engine.scenes().addSearchPath(testsupport::dataDir());
  engine.scenes().loadNow("FwFader");  // the image is listed after the fader
  ScreenFader* fader = ScreenFader::Instance();
  ASSERT_NE(fader, nullptr);
  ASSERT_NE(fader->_image.get(), nullptr);
  EXPECT_FALSE(fader->_image->enabled());
  engine.scenes().loadNow("FwEmpty");
  EXPECT_EQ(ScreenFader::Instance(), fader);
  bool covered = false;
  fader->FadeIn(0.25f, [&] { covered = true; });
  engine.run(3, 0.125f);
  EXPECT_TRUE(covered);
  EXPECT_EQ(fader->_image->color.a, 1.0f);
}

// With nothing to fade, the end callback runs inside the FadeIn call instead of after 0.5 s, so
// code waiting for it is not left hanging.
TEST(ScreenFaderAlone, AFaderWithoutAnImageWarnsAndStillEnds) {
  Engine engine;
  LogCapture log;
  auto* bare = GameObject::Create("Bare")->AddComponent<ScreenFader>();
  EXPECT_EQ(bare->gameObject()->scene(), engine.persistentScene());  // at the root it keeps itself
  bool ended = false;
  bare->FadeIn(0.5f, [&] { ended = true; });
  EXPECT_TRUE(ended);
  EXPECT_EQ(log.count(LogLevel::Warning, "has no Image"), 1);
}

}  // namespace

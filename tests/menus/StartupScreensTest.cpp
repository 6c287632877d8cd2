// Consent dialog, splash screen and the combined consent-and-splash screen on fixture scenes.
#include "support/MenuFixture.h"
#include "menus/ConsentScript.h"
#include "menus/newconsent.h"
#include "menus/SplashScreen.h"
#include "platform/io/Screen.h"

using namespace testsupport;

namespace {

using StartupScreens = MenuFixture;

TEST_F(StartupScreens, ConsentAcceptedIsRememberedAndTheNextStartSkipsTheDialog) {
  load("MenuConsent");
  EXPECT_TRUE(active("Dialog"));
  EXPECT_EQ(sceneName(), "MenuConsent");
  // Yes() closes the dialog within the call, but the change of scene is checked after one more
  // frame.
  engine::GameObject::FindObjectOfType<ConsentScript>()->Yes();
  EXPECT_FALSE(active("Dialog"));
  step();
  EXPECT_EQ(sceneName(), "MenuSplash");

  // The next start reads the stored answer from the file.
  engine::Preferences::Unload();
  // Calls the scene loader directly and steps two frames by hand: they leave time for the consent
  // scene to start, read the answer and move on.
  eng->scenes().loadNow("MenuConsent");
  step();
  step();
  EXPECT_EQ(sceneName(), "MenuSplash") << "accepted once: straight through";
}

TEST_F(StartupScreens, ConsentDeclinedGoesOnButAsksAgainAtTheNextStart) {
  load("MenuConsent");
  engine::GameObject::FindObjectOfType<ConsentScript>()->No();
  step();
  EXPECT_EQ(sceneName(), "MenuSplash");
  // Dropping the preferences held in memory makes the next read come from the file. The default of
  // 0 means the check below passes whether the key is missing or stored as 0.
  engine::Preferences::Unload();
  EXPECT_EQ(engine::Preferences::GetInt("IsFirsttime", 0), 0);
  load("MenuConsent");
  // One frame more than the accepted start was given above, so a still present dialog is a
  // decision and not a slow load.
  step(3);
  EXPECT_EQ(sceneName(), "MenuConsent");
  EXPECT_TRUE(active("Dialog"));
}

TEST_F(StartupScreens, SplashCountsThePercentageThenLoadsTheNextScene) {
  // Two uses: the splash has to set the scale back to 1, and the start frame gets half a frame's
  // delta, which the percentages below build on.
  engine::Time::setTimeScale(0.5f);
  GameManager::Instance().Initialized = false;
  SaveData::Instance->Coins = 77;
  SaveLoad::SaveProgress();
  // With the record in memory gone, the file is the one place the 77 coins can come from.
  SaveData::Instance.reset();
  load("MenuSplash");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::Application::targetFrameRate(), 300);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
  ASSERT_TRUE(SaveData::Instance) << "the splash loads the saved progress";
  EXPECT_EQ(SaveData::Instance->Coins, 77);
  EXPECT_TRUE(GameManager::Instance().Initialized);
  EXPECT_EQ(textOf("Percent"), "0%");
  // The start frame's delta was taken at the time scale in force when that frame began (0.5):
  // it adds 1/120 s, 0.28 % of 3 s, so the next frame still rounds to 0 %.
  step();
  EXPECT_EQ(textOf("Percent"), "0%");
  step();
  EXPECT_EQ(textOf("Percent"), "1%") << "1/120 + 1/60 s is 0.83 %";
  // The total is 1.475 s of 3 s, or 49.17 %.
  step(87);  // 1/120 + 88/60 s
  EXPECT_EQ(textOf("Percent"), "49%");
  step(91);  // 1/120 + 179/60 s: the last frame short of 3 s
  EXPECT_EQ(textOf("Percent"), "100%") << "99.7 % rounds up";
  EXPECT_EQ(sceneName(), "MenuSplash");
  // One more frame brings the total to about 3.008 s, the first value past the wait.
  step();
  EXPECT_EQ(sceneName(), "MenuAfter");
}

TEST_F(StartupScreens, SplashPercentageRoundsHalvesToEvenAndAZeroWaitLoadsAtOnce) {
  // Frames of 1/8 s over a 1 s splash give exact halves: 12.5 % reads 12 %, 37.5 % reads 38 %.
  struct Case {
    float waitTime;
    std::vector<std::string> readouts;  // after each frame, from the start frame on
  };
  // Steps of 1/8 are exact in binary, so no rounding error tips a half: 62.5 % reads 62 % and 87.5
  // % reads 88 %. The ninth frame reaches 1 s and loads. With no wait the first frame already
  // loads, so no read-out is left to collect.
  const std::vector<Case> cases = {
      {1.0f, {"0%", "12%", "25%", "38%", "50%", "62%", "75%", "88%"}},
      {0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("WaitTime " + std::to_string(c.waitTime));
    load("MenuAfter");
    auto* text = engine::GameObject::Create("Percent")->AddComponent<engine::Text>();
    // A mark the splash would not write, so a frame that left the text alone shows up in the list.
    text->text = "-";
    auto* splash = engine::GameObject::Create("Splash")->AddComponent<SplashScreen>();
    // The next scene has the name of the current one, so the scene name cannot prove a load; the
    // count of log lines does.
    splash->NextSceneName = "MenuAfter";
    splash->percentTxt = text;
    splash->WaitTime = c.waitTime;
    // The load destroys both objects. These references then give null, which ends the loop and
    // guards the read of the text, where the raw pointers would dangle.
    engine::Ref<SplashScreen> alive(splash);
    engine::Ref<engine::Text> readout(text);
    int loadsBefore = log.countExact("scene loaded: MenuAfter");
    std::vector<std::string> shown;
    // The limit of 20 frames ends the loop if the splash does not load at all.
    for (int frame = 0; frame < 20 && alive.get(); ++frame) {
      eng->step(0.125f);
      if (readout.get()) shown.push_back(readout->text);
    }
    EXPECT_EQ(shown, c.readouts);
    EXPECT_EQ(log.countExact("scene loaded: MenuAfter"), loadsBefore + 1) << "loaded once, right after the last read-out";
  }
}

TEST_F(StartupScreens, SplashAgainInTheSameRunKeepsTheRecordInMemory) {
  // The record is still in Instance here, unlike in the percentage test, which resets it to force
  // a load from the file.
  SaveData::Instance->Coins = 5;  // not saved: a reload would lose it
  load("MenuSplash");
  EXPECT_EQ(SaveData::Instance->Coins, 5);
}

TEST_F(StartupScreens, NewconsentFirstRunShowsConsentOverTheSplashAndWaitsForAccept) {
  load("MenuNewConsent");
  // The logged value is the one read before the screen stores its own 1, checked below.
  EXPECT_EQ(log.countExact("first prefs: 0"), 1);
  EXPECT_TRUE(active("Splash"));
  EXPECT_TRUE(active("Consent"));
  EXPECT_EQ(engine::Preferences::GetInt("ISFirst", 0), 1);
  EXPECT_EQ(engine::Preferences::GetInt("app_open", 0), 1);
  EXPECT_EQ(engine::Preferences::GetFloat("Music", 0), 1.0f);
  eng->runFor(3.1f, kFrame);
  EXPECT_FALSE(active("Splash"));
  // Longer than the five seconds after which a later run moves on, so it really is accept that is
  // awaited.
  eng->runFor(6, kFrame);
  EXPECT_EQ(sceneName(), "MenuNewConsent") << "no load before accept";
  engine::GameObject::FindObjectOfType<newconsent>()->accepte();
  EXPECT_TRUE(active("Loading"));
  // 4.9 s and then 0.2 s more bracket the five seconds between accept and the load.
  eng->runFor(4.9f, kFrame);
  EXPECT_EQ(sceneName(), "MenuNewConsent");
  eng->runFor(0.2f, kFrame);
  EXPECT_EQ(sceneName(), "HomeMenu_Brassowl");
}

TEST_F(StartupScreens, NewconsentLaterRunGoesOnByItselfAfterFiveSeconds) {
  engine::Preferences::SetInt("ISFirst", 1);
  engine::Preferences::Save();
  // Forces the screen to read the flag from the file, as a new start would.
  engine::Preferences::Unload();
  load("MenuNewConsent");
  EXPECT_EQ(log.countExact("first prefs: 1"), 1);
  EXPECT_FALSE(active("Consent"));
  EXPECT_TRUE(active("Loading"));
  eng->runFor(5.1f, kFrame);
  EXPECT_EQ(sceneName(), "HomeMenu_Brassowl");
}

}  // namespace

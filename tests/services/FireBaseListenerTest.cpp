// FireBaseListener: the event names of each operation, the mode and level parts, and nothing
// sent or queued before the analytics is ready.
#include "services/FireBaseListener.h"

#include "platform/core/GameObject.h"
#include "platform/io/Preferences.h"
#include "support/FbAnalyticsFixture.h"

using namespace testsupport;

namespace {

// Adds a way to make listeners to the analytics fixture. A listener copies the current level when
// it is enabled, which happens as it is created, so a test sets GameManager's values before it
// calls makeListener().
class ListenerFixture : public FbAnalyticsFixture {
 protected:
  // Each call makes a new object with its own listener; earlier ones stay alive, which the last
  // test relies on.
  FireBaseListener* makeListener() {
    return engine::GameObject::Create("Listener")->AddComponent<FireBaseListener>();
  }
};

using Operation = void (FireBaseListener::*)();

// One row of the table: a label for failure messages, the operation as a member function pointer,
// and the exact event name it must send. Irregular spellings such as "closed" or "Level_:3" are
// part of the expected names, so tidying them in the listener breaks the test.
struct NameCase {
  const char* label;
  Operation operation;
  const char* name;
};

// "selectmode" absent, level index 3, career mode.
const NameCase kNames[] = {
    {"consent opened", &FireBaseListener::UserConsent_Panel_Opened, "UserConsent_Panel_Opened"},
    {"consent closed", &FireBaseListener::UserConsent_Panel_Closed, "UserConsent_Panel_Closed"},
    {"consent yes", &FireBaseListener::UserConsentYes_BtnClick, "UserConsent_Panel_Yes_BtnClick"},
    {"consent no", &FireBaseListener::UserConsentNo_BtnClick, "UserConsent_Panel_No_BtnClick"},
    {"menu open", &FireBaseListener::MenuScreenOpen, "MainMenu_Screen_Opened"},
    {"menu close", &FireBaseListener::MenuScreenClose, "MainMenu_Screen_Closed"},
    {"exit open", &FireBaseListener::Exit_Panel_Opened, "MainMenu_Exit_Panel_Opened"},
    {"exit close", &FireBaseListener::Exit_Panel_Closed, "MainMenu_Exit_Panel_Closed"},
    {"car open", &FireBaseListener::carSelectionOpen, "CarSelection_Screen_Opened"},
    {"car close (lower-case c)", &FireBaseListener::carSelectionclose, "CarSelection_Screen_closed"},
    {"mode open", &FireBaseListener::ModeSelectionOpen, "ModeSelection_Screen_Opened"},
    {"mode close", &FireBaseListener::ModeSelectionClose, "ModeSelection_Screen_Closed"},
    {"level selection open", &FireBaseListener::LevelSelectionOpen, "Mode_0_LevelSelection_Screen_Opened"},
    {"level selection close", &FireBaseListener::LevelSelectionClose, "Mode_0_LevelSelection_Screen_Closed"},
    {"gameplay opened", &FireBaseListener::GamePlay_Scene_Opened, "Mode_0_Level_3_Started"},
    {"gameplay closed (colon)", &FireBaseListener::GamePlay_Scene_Closed, "Mode_0_Level_:3_closed"},
    {"pause open", &FireBaseListener::Pause_Panel_Opened, "Mode_CareerMode_Level_3_Paused"},
    {"pause close", &FireBaseListener::Pause_Panel_Closed, "Mode_CareerMode_Level_3_Paused_Closed"},
    {"complete open", &FireBaseListener::LevelComplete_Panel_Opened, "Mode_CareerMode_Level_3_Complete"},
    {"complete close", &FireBaseListener::LevelComplete_Panel_Closed, "Mode_CareerMode_Level_3_Complete_Panel_Close"},
    {"failed open", &FireBaseListener::LevelFailed_Panel_Opened, "Mode_CareerMode_Level_3_Failed"},
    {"failed close", &FireBaseListener::LevelFailed_Panel_Closed, "Mode_CareerMode_Level_3_Fail_Panel_Close"},
};

TEST_F(ListenerFixture, EachOperationSendsItsEventName) {
  // Set before the listener exists, because it takes its copy of the level on enable; the 3 in the
  // expected names comes from here.
  GameManager::Instance().CurrentLevel = 3;
  FireBaseListener* listener = makeListener();
  ready();
  for (const NameCase& c : kNames) {
    (listener->*c.operation)();
    EXPECT_EQ(sentNames().back(), c.name) << c.label;
  }
  // The table has 22 rows, so 23 events with login. Checking only the last name after each call
  // would miss an operation that sent two events.
  EXPECT_EQ(service->sentEvents().size(), std::size(kNames) + 1) << "one each, after login";
}

// The listener drops what happens before readiness, unlike a direct FbAnalytics::LogEvent call,
// which queues the name for later.
TEST_F(ListenerFixture, BeforeReadinessNothingIsSentOrQueued) {
  FireBaseListener* listener = makeListener();
  for (const NameCase& c : kNames) (listener->*c.operation)();
  FbAnalytics* analytics = FbAnalytics::Instance();
  EXPECT_FALSE(analytics->InitSuccessful);
  EXPECT_TRUE(analytics->logEvents.empty());
  // Running past readiness shows that nothing was held back elsewhere: a kept name would follow
  // login within this second.
  engine_->runFor(1.0f, kFrame);
  EXPECT_EQ(sentNames(), std::vector<std::string>{"login"});
}

TEST_F(ListenerFixture, EnablingCopiesTheCurrentLevelWhateverTheMode) {
  GameManager::Instance().currentmode = CurrentMode::CarStuntMode;
  GameManager::Instance().CurrentLevel = 7;
  FireBaseListener* listener = makeListener();
  ready();
  // The name joins two sources: the mode is read from GameManager when reporting, the level from
  // the copy taken on enable.
  listener->LevelFailed_Panel_Opened();
  EXPECT_EQ(sentNames().back(), "Mode_CarStuntMode_Level_7_Failed");

  // The copy is taken on enable, not when reporting.
  GameManager::Instance().CurrentLevel = 12;
  GameManager::Instance().currentmode = CurrentMode::FreeMode;
  // The mode has moved on to FreeMode while the level is still 7, not 12, so only the level is a
  // copy.
  listener->Pause_Panel_Opened();
  EXPECT_EQ(sentNames().back(), "Mode_FreeMode_Level_7_Paused");
  // Switching off and on again takes a fresh copy, which brings in level 12.
  listener->setEnabled(false);
  listener->setEnabled(true);
  listener->GamePlay_Scene_Closed();
  // The gameplay events take their number from the "selectmode" preference, here absent and so 0,
  // and not from currentmode, which is FreeMode at this point.
  EXPECT_EQ(sentNames().back(), "Mode_0_Level_:12_closed");
}

// Mode 0 reports the copied current level, mode 1 currentLevelIndexPark and mode 2
// currentLevelIndexTaxi. Other values, negative ones included, send no gameplay event.
TEST_F(ListenerFixture, TheSelectModePreferenceChoosesTheLevelIndexOfTheGameplayEvents) {
  GameManager::Instance().CurrentLevel = 4;
  FireBaseListener* listener = makeListener();
  // The three indices 4, 21 and 32 all differ, so reporting the wrong one shows in the name.
  listener->currentLevelIndexPark = 21;
  listener->currentLevelIndexTaxi = 32;
  ready();
  struct Case {
    int selectmode;
    const char* started;  // null: nothing sent
  };
  for (Case c : {Case{0, "Mode_0_Level_4_Started"}, Case{1, "Mode_1_Level_21_Started"},
                 Case{2, "Mode_2_Level_32_Started"}, Case{3, nullptr}, Case{-1, nullptr}}) {
    // The same listener serves every case, so the preference has to be read at each report and not
    // remembered.
    engine::Preferences::SetInt(FireBaseListener::kSelectModeKey, c.selectmode);
    size_t before = service->sentEvents().size();
    listener->GamePlay_Scene_Opened();
    listener->GamePlay_Scene_Closed();
    if (c.started) {
      ASSERT_EQ(service->sentEvents().size(), before + 2) << c.selectmode;
      // Opened is called first, so its event stands at index `before` and the closed event right
      // after it.
      EXPECT_EQ(service->sentEvents()[before].name, c.started);
    } else {
      EXPECT_EQ(service->sentEvents().size(), before) << "mode " << c.selectmode << " sends nothing";
    }
    // The level selection events do not check the mode: with -1 the name is
    // "Mode_-1_LevelSelection_Screen_Opened", although the gameplay events stayed silent.
    listener->LevelSelectionOpen();
    EXPECT_EQ(sentNames().back(), "Mode_" + std::to_string(c.selectmode) + "_LevelSelection_Screen_Opened");
  }
}

// A newer listener takes over Instance, whereas a second FbAnalytics removes itself and leaves the
// first in place.
TEST_F(ListenerFixture, InstanceIsTheMostRecentListener) {
  FireBaseListener* first = makeListener();
  EXPECT_EQ(FireBaseListener::Instance.get(), first);
  FireBaseListener* second = makeListener();
  EXPECT_EQ(FireBaseListener::Instance.get(), second);
  EXPECT_TRUE(engine::Ref<FireBaseListener>(first).alive()) << "nothing is destroyed";
}

}  // namespace

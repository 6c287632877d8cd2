// Every screen of the shipped game, checked against what the player is promised: each screen,
// panel and control exists and is wired to the operation it stands for (a button's call list, a
// relay's analytics event), and the screens behave on the shipped content: the services made
// by the first screen stay the only ones, "AD NOT FOUND" fades in, the splash bar fills, the
// show car keeps its spot, the purchase dialog's close brings the cars back, and the gameplay
// scene fades its controls in behind its screen fader.
#include <gtest/gtest.h>

#include <sstream>

#include "framework/EnableDisableEventHandler.h"
#include "framework/Enable_Disable_Handler.h"
#include "framework/ScreenFader.h"
#include "menus/PlayerSelection.h"
#include "services/AdsManager_Admob.h"
#include "services/FbAnalytics.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdsSettings.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "state/SaveLoad.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

namespace {

using engine::GameObject;

struct Wiring {
  const char* scene;
  const char* path;  // from a root of the scene
  // "click Type.Method", "click Type.Method(arg)", "click SetActive(true|false)" (a scene
  // object's own call), "relay Open/Close" (the analytics listener's operations run when the
  // object is enabled and disabled), "lifetime Open/Close" (those operations run when the object
  // starts and when it is destroyed), "has Type" (a component on the object).
  const char* wiring;
};

// What each screen offers, by the screen's design.
const Wiring kScreens[] = {
    // Consent: accept, decline, the two links and quit; the answers and the dialog's showing reported.
    {"Consent", "ConsentCanvas", "has ConsentScript"},
    {"Consent", "ConsentCanvas", "has FireBaseListener"},
    {"Consent", "Analytics", "has FbAnalytics"},
    {"Consent", "EventLog", "has LogSettings"},
    {"Consent", "ConsentCanvas/Dialog", "relay UserConsent_Panel_Opened/UserConsent_Panel_Closed"},
    {"Consent", "ConsentCanvas/Dialog/Yes", "click FireBaseListener.UserConsentYes_BtnClick"},
    {"Consent", "ConsentCanvas/Dialog/Yes", "click ConsentScript.Yes"},
    {"Consent", "ConsentCanvas/Dialog/No", "click FireBaseListener.UserConsentNo_BtnClick"},
    {"Consent", "ConsentCanvas/Dialog/No", "click ConsentScript.No"},
    {"Consent", "ConsentCanvas/Dialog/Privacy", "click ConsentScript.openPrivacyPolicy"},
    {"Consent", "ConsentCanvas/Dialog/Terms", "click ConsentScript.openTermPolicy"},
    {"Consent", "ConsentCanvas/Dialog/Exit", "click ConsentScript.Exit"},
    // Splash: the analytics and the event log also when the game starts here.
    {"SplashScreen", "Splash", "has SplashScreen"},
    {"SplashScreen", "Analytics", "has FbAnalytics"},
    {"SplashScreen", "EventLog", "has LogSettings"},
    // Main menu.
    {"CarMenu", "Ui", "relay MenuScreenOpen/MenuScreenClose"},
    {"CarMenu", "Ui/Play", "click MainMenu.PlayBtn"},
    {"CarMenu", "Ui/FreeCoins", "click MainMenu.WatchVideo"},
    {"CarMenu", "Ui/RateUs", "click MainMenu.ShowRateUs"},
    {"CarMenu", "Ui/MoreGames", "click MainMenu.MoreFunBtn(https://www.example-studio.com/games)"},
    {"CarMenu", "Ui/Privacy", "click MainMenu.PrivacypolicyBtn(https://www.example-studio.com/privacy-policy)"},
    {"CarMenu", "Ui/ResetProgress", "click SetActive(true)"},
    {"CarMenu", "Ui/ResetDialog/Yes", "click MainMenu.ResetSaveData"},
    {"CarMenu", "Ui/Quit", "click SetActive(true)"},
    {"CarMenu", "Ui/Exit", "relay Exit_Panel_Opened/Exit_Panel_Closed"},
    {"CarMenu", "Ui/Exit/Yes", "click MainMenu.Exit"},
    {"CarMenu", "Ui/Exit/No", "click SetActive(false)"},
    {"CarMenu", "Ui/Settings", "click SetActive(true)"},
    {"CarMenu", "Ui/Store", "click SetActive(true)"},
    // The settings panel: tabs, quality, steering, sound, the links.
    {"CarMenu", "Ui/SettingsPanel", "has Setting"},
    {"CarMenu", "Ui/SettingsPanel/Tab0", "click Setting.MainButtonsSelect(0)"},
    {"CarMenu", "Ui/SettingsPanel/Tab1", "click Setting.MainButtonsSelect(1)"},
    {"CarMenu", "Ui/SettingsPanel/Tab2", "click Setting.MainButtonsSelect(2)"},
    {"CarMenu", "Ui/SettingsPanel/GraphicsPage/Low", "click Setting.SetQuality(0)"},
    {"CarMenu", "Ui/SettingsPanel/GraphicsPage/Medium", "click Setting.SetQuality(1)"},
    {"CarMenu", "Ui/SettingsPanel/GraphicsPage/High", "click Setting.SetQuality(2)"},
    {"CarMenu", "Ui/SettingsPanel/ControlsPage/Buttons", "click Setting.SelectGameControlls(0)"},
    {"CarMenu", "Ui/SettingsPanel/ControlsPage/Tilt", "click Setting.SelectGameControlls(1)"},
    {"CarMenu", "Ui/SettingsPanel/SoundPage/SoundOn", "click Setting.SoundActiveDisactive"},
    {"CarMenu", "Ui/SettingsPanel/SoundPage/SoundOff", "click Setting.SoundActiveDisactive"},
    {"CarMenu", "Ui/SettingsPanel/RateUs", "click Setting.ShowRateUs"},
    {"CarMenu", "Ui/SettingsPanel/Privacy", "click Setting.PrivacyPolicy"},
    {"CarMenu", "Ui/SettingsPanel/Close", "click SetActive(false)"},
    // The coin store: its items, its free-coins video, its close.
    {"CarMenu", "Ui/StorePanel", "has StoreManager"},
    {"CarMenu", "Ui/StorePanel", "has CoinsStoreManager"},
    {"CarMenu", "Ui/StorePanel/Nitro", "click StoreManager.PurchaseVirtualItem(0)"},
    {"CarMenu", "Ui/StorePanel/Shield", "click StoreManager.PurchaseVirtualItem(1)"},
    {"CarMenu", "Ui/StorePanel/Magnet", "click StoreManager.PurchaseVirtualItem(2)"},
    {"CarMenu", "Ui/StorePanel/FreeCoins", "click CoinsStoreManager.ShowRewardedVideo"},
    {"CarMenu", "Ui/StorePanel/Close", "click StoreManager.CloseStore"},
    // Mode and level selection.
    {"LevelSelection", "Canvas", "has FireBaseListener"},
    {"LevelSelection", "Canvas/Modes", "relay ModeSelectionOpen/ModeSelectionClose"},
    {"LevelSelection", "Canvas/LevelPanel", "relay LevelSelectionOpen/LevelSelectionClose"},
    {"LevelSelection", "Canvas/Back", "click LevelSelection.BackBtn"},
    {"LevelSelection", "Canvas/LevelPanel/Modes", "click LevelSelection.ToModes"},
    // Vehicle selection.
    {"VehicleSelection", "Canvas", "relay carSelectionOpen/carSelectionclose"},
    {"VehicleSelection", "Canvas/Play", "click PlayerSelection.PlayLevel"},
    {"VehicleSelection", "Canvas/Back", "click PlayerSelection.BackBtn"},
    {"VehicleSelection", "Canvas/Purchase/Close", "click PlayerSelection.ClosePurchaseDialog"},
    // Gameplay: the scene, the pause, completion and failure dialogs reported; the fader.
    {"GamePlay", "Canvas", "has FireBaseListener"},
    {"GamePlay", "Canvas/SceneEvents", "lifetime GamePlay_Scene_Opened/GamePlay_Scene_Closed"},
    {"GamePlay", "Canvas/PauseMenu", "relay Pause_Panel_Opened/Pause_Panel_Closed"},
    {"GamePlay", "Canvas/LevelComplete", "relay LevelComplete_Panel_Opened/LevelComplete_Panel_Closed"},
    {"GamePlay", "Canvas/FinalComplete", "relay LevelComplete_Panel_Opened/LevelComplete_Panel_Closed"},
    {"GamePlay", "Canvas/LevelFailed", "relay LevelFailed_Panel_Opened/LevelFailed_Panel_Closed"},
    {"GamePlay", "Canvas/Hud/Pause", "click _GameController.PauseGame"},
    {"GamePlay", "Canvas/PauseMenu/Resume", "click _GameController.ResumeGame"},
    {"GamePlay", "FaderCanvas/ScreenFader", "has ScreenFader"},
};

/// Whether a call list holds a call `Type.Method(arg)` (or a scene object's `Method(arg)`) whose
/// target is really such a component (or object). `arg` empty: any argument.
bool holdsCall(const engine::CallList& list, const std::string& type, const std::string& method, const std::string& arg) {
  for (const engine::PersistentCall& c : list.persistent()) {
    if (c.componentType != type || c.method != method) continue;
    engine::Object* target = engine::ObjectTable::instance().resolve(c.target);
    if (type.empty()) {
      if (!dynamic_cast<GameObject*>(target)) continue;
    } else {
      auto* component = dynamic_cast<engine::Component*>(target);
      if (!component || component->type().name() != type) continue;
    }
    if (arg.empty()) return true;
    std::string given;
    switch (c.arg.kind) {
      case engine::CallArg::Kind::Bool: given = c.arg.b ? "true" : "false"; break;
      case engine::CallArg::Kind::Int: given = std::to_string(c.arg.i); break;
      case engine::CallArg::Kind::String: given = c.arg.s; break;
      default: break;
    }
    if (given == arg) return true;
  }
  return false;
}

/// Whether `opens` calls the analytics listener's operation before the '/' of `what`, and
/// `closes` the one after it.
::testing::AssertionResult reportsOpenAndClose(const engine::CallList& opens, const char* opening,
                                               const engine::CallList& closes, const char* closing,
                                               const std::string& what) {
  const std::string open = what.substr(0, what.find('/')), close = what.substr(what.find('/') + 1);
  if (!holdsCall(opens, "FireBaseListener", open, "")) return ::testing::AssertionFailure() << opening << " does not report " << open;
  if (!holdsCall(closes, "FireBaseListener", close, "")) return ::testing::AssertionFailure() << closing << " does not report " << close;
  return ::testing::AssertionSuccess();
}

class ShippedScreensTest : public GameRunFixture {
 protected:
  static ::testing::AssertionResult wiredAs(const Wiring& w);
  void open(const std::string& scene) {
    eng->scenes().loadNow(scene);
    step(2);
  }
  static bool shown(const std::string& path) {
    GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
};

::testing::AssertionResult ShippedScreensTest::wiredAs(const Wiring& w) {
  GameObject* o = at(w.path);
  if (!o) return ::testing::AssertionFailure() << "no object";
  std::istringstream in(w.wiring);
  std::string kind, what;
  in >> kind >> what;
  if (kind == "has") {
    for (auto& c : o->components())
      if (c->type().name() == what) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no " << what << " on it";
  }
  if (kind == "lifetime") {
    auto* relay = o->GetComponent<Enable_Disable_Handler>();
    if (!relay) return ::testing::AssertionFailure() << "no start/destroy relay";
    return reportsOpenAndClose(relay->start, "starting", relay->onDestroy, "going away", what);
  }
  if (kind == "relay") {
    auto* relay = o->GetComponent<EnableDisableEventHandler>();
    if (!relay) return ::testing::AssertionFailure() << "no enable/disable relay";
    return reportsOpenAndClose(relay->onEnableEvent, "enabling", relay->onDisableEvent, "disabling", what);
  }
  auto* button = o->GetComponent<engine::Button>();
  if (!button) return ::testing::AssertionFailure() << "no button";
  std::string type, method = what, arg;
  if (size_t dot = what.find('.'); dot != std::string::npos) {
    type = what.substr(0, dot);
    method = what.substr(dot + 1);
  }
  if (size_t paren = method.find('('); paren != std::string::npos) {
    arg = method.substr(paren + 1, method.size() - paren - 2);
    method = method.substr(0, paren);
  }
  if (!holdsCall(button->onClick, type, method, arg)) return ::testing::AssertionFailure() << "the click does not call it";
  return ::testing::AssertionSuccess();
}


TEST_F(ShippedScreensTest, EveryScreenPanelAndControlIsWiredToItsOperation) {
  std::string loaded;
  for (const Wiring& w : kScreens) {
    if (loaded != w.scene) {
      eng->scenes().loadNow(w.scene);
      loaded = w.scene;
    }
    EXPECT_TRUE(wiredAs(w)) << w.scene << ": " << w.path << ": " << w.wiring;
  }
}

// With no video to show, the message fades in where the player looks, then goes again.
TEST_F(ShippedScreensTest, AdNotFoundFadesInAndOut) {
  engine::AdNetwork::current().setSettings(engine::AdsSettings::forBehaviour(engine::AdsBehaviour::NoFill));
  struct Case {
    const char* scene;
    const char* button;
    const char* info;
    const char* opener;  // a panel to open first, or null
  };
  for (const Case& c : {Case{"CarMenu", "Ui/FreeCoins", "Ui/Info", nullptr},
                        Case{"CarMenu", "Ui/StorePanel/FreeCoins", "Ui/StorePanel/Info", "Ui/Store"},
                        Case{"LevelSelection", "Canvas/FreeCoins", "Canvas/Info", nullptr},
                        Case{"VehicleSelection", "Canvas/FreeCoins", "Canvas/Info", nullptr}}) {
    SCOPED_TRACE(c.button);
    open(c.scene);
    runFor(1);  // the network answers "no fill"
    if (c.opener) {
      at(c.opener)->GetComponent<engine::Button>()->Click();
      step();
    }
    auto* info = at(c.info)->GetComponent<engine::Text>();
    ASSERT_TRUE(at(c.button)->GetComponent<engine::Button>()->Click());
    step();
    EXPECT_EQ(info->text, "AD NOT FOUND");
    float brightest = 0;
    for (int i = 0; i < 90; ++i) {
      step();
      brightest = std::max(brightest, info->color.a);
    }
    EXPECT_GT(brightest, 0.95f) << "shown in full";
    EXPECT_EQ(info->color.r, 1.0f) << "in red";
    runFor(2);
    EXPECT_LT(info->color.a, 0.01f) << "gone again";
  }
  EXPECT_EQ(errors(), "");
}

// The start-up screens each hold the services (analytics and the ad manager): the first ones
// made survive every later screen, and the copies the next screens bring destroy themselves, so
// the game runs with one of each from consent to the main menu.
TEST_F(ShippedScreensTest, TheServicesMadeFirstStayTheOnlyOnes) {
  open("Consent");
  FbAnalytics* analytics = FbAnalytics::Instance();
  AdsManager_Admob* ads = AdsManager_Admob::Instance();
  ASSERT_TRUE(analytics && ads);
  EXPECT_EQ(analytics->gameObject()->scene(), eng->persistentScene()) << "kept across scene loads";
  auto onlyOnes = [&] {
    EXPECT_EQ(GameObject::FindObjectsOfType<FbAnalytics>(true), std::vector<FbAnalytics*>{analytics});
    EXPECT_EQ(GameObject::FindObjectsOfType<AdsManager_Admob>(true), std::vector<AdsManager_Admob*>{ads});
    EXPECT_EQ(FbAnalytics::Instance(), analytics);
  };
  ASSERT_TRUE(at("ConsentCanvas/Dialog/Yes")->GetComponent<engine::Button>()->Click());
  step(2);
  ASSERT_EQ(eng->scenes().activeSceneName(), "SplashScreen");
  onlyOnes();
  runFor(8);
  ASSERT_EQ(eng->scenes().activeSceneName(), "CarMenu");
  onlyOnes();
  EXPECT_EQ(errors(), "");
}

TEST_F(ShippedScreensTest, TheSplashBarFillsWithThePercentage) {
  open("SplashScreen");
  auto* bar = at("Canvas/Bar")->GetComponent<engine::Image>();
  auto* percent = at("Canvas/Percent")->GetComponent<engine::Text>();
  EXPECT_LT(bar->fillAmount(), 0.05f);
  runFor(1.5f);
  EXPECT_NEAR(bar->fillAmount(), std::stof(percent->text) / 100.0f, 0.02f) << percent->text;
}

TEST_F(ShippedScreensTest, TheShowCarKeepsItsSpotAndClosingThePurchaseDialogBringsTheCarsBack) {
  open("VehicleSelection");
  auto* screen = GameObject::FindObjectOfType<PlayerSelection>();
  ASSERT_GE(screen->Players.size(), 2u);
  GameObject* first = screen->Players[0].PlayerObject.get();
  const float y = first->transform()->position().y;
  for (int i = 0; i < 3; ++i) {
    at("Canvas/Next")->GetComponent<engine::Button>()->Click();
    at("Canvas/Prev")->GetComponent<engine::Button>()->Click();
  }
  EXPECT_FLOAT_EQ(first->transform()->position().y, y);

  // A locked car one cannot afford: the dialog hides the cars; its close shows them again.
  SaveData::Instance->Coins = 0;
  int locked = -1;
  for (size_t i = 0; i < screen->Players.size() && locked < 0; ++i)
    if (screen->Players[i].Locked) locked = static_cast<int>(i);
  ASSERT_GE(locked, 0) << "the line-up has a locked car";
  for (int i = 0; i < locked; ++i) at("Canvas/Next")->GetComponent<engine::Button>()->Click();
  step();
  ASSERT_TRUE(at("Canvas/Buy")->GetComponent<engine::Button>()->Click());
  step();
  ASSERT_TRUE(shown("Canvas/Purchase"));
  EXPECT_FALSE(shown("Vehicles"));
  ASSERT_TRUE(at("Canvas/Purchase/Close")->GetComponent<engine::Button>()->Click());
  step();
  EXPECT_FALSE(shown("Canvas/Purchase"));
  EXPECT_TRUE(shown("Vehicles"));
  EXPECT_TRUE(screen->Players[locked].PlayerObject->activeInHierarchy());
  EXPECT_EQ(errors(), "");
}

TEST_F(ShippedScreensTest, TheGameplaySceneHasItsScreenFader) {
  open("GamePlay");
  ScreenFader* fader = ScreenFader::Instance();
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->gameObject()->name(), "ScreenFader");
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "no ScreenFader"), 0);
}

// Reset progress asks first; NO keeps everything, RESET starts a fresh record and the coin
// texts show it at once.
TEST_F(ShippedScreensTest, ResetProgressAsksFirstThenStartsAFreshRecord) {
  open("CarMenu");
  SaveData::Instance->Coins = 4321;
  SaveData::Instance->CareerLevel = 3;
  SaveLoad::SaveProgress();
  auto click = [&](const char* path) {
    ASSERT_TRUE(at(path)->GetComponent<engine::Button>()->Click()) << path;
    step();
  };
  click("Ui/ResetProgress");
  ASSERT_TRUE(shown("Ui/ResetDialog"));
  click("Ui/ResetDialog/No");
  EXPECT_FALSE(shown("Ui/ResetDialog"));
  EXPECT_EQ(SaveData::Instance->Coins, 4321);
  click("Ui/ResetProgress");
  click("Ui/ResetDialog/Yes");
  EXPECT_FALSE(shown("Ui/ResetDialog"));
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  EXPECT_EQ(SaveData::Instance->CareerLevel, 1);
  EXPECT_EQ(at("Ui/Coins")->GetComponent<engine::Text>()->text, "0");
  EXPECT_EQ(errors(), "");
}

// Every coin count on the main menu follows the coins: the menu's own chip behind the store
// after a purchase (before, it kept the count from before the purchase until the menu was
// entered again), and the settings panel each time it opens (before, it kept the count of its
// first opening, so coins won in between never showed there).
TEST_F(ShippedScreensTest, TheMenusCoinCountsFollowPurchasesAndRewards) {
  eng->scenes().loadNow("SplashScreen");
  runFor(1.0f);  // the ad manager, with a rewarded video loaded
  open("CarMenu");
  SaveData::Instance->Coins = 1000;
  auto click = [&](const char* path) {
    ASSERT_TRUE(at(path)->GetComponent<engine::Button>()->Click()) << path;
    step();
  };
  auto text = [](const char* path) { return at(path)->GetComponent<engine::Text>()->text; };
  click("Ui/Settings");
  click("Ui/SettingsPanel/Close");
  click("Ui/Store");
  ASSERT_TRUE(shown("Ui/StorePanel"));
  click("Ui/StorePanel/Nitro");
  ASSERT_EQ(SaveData::Instance->Coins, 700);
  EXPECT_EQ(text("Ui/StorePanel/Coins"), "700");
  EXPECT_EQ(text("Ui/Coins"), "700") << "the menu's chip, dimmed behind the store";
  click("Ui/StorePanel/FreeCoins");
  auto& ads = engine::AdNetwork::current();
  ASSERT_TRUE(ads.currentShowing()) << "the store's free-coins video";
  for (int i = 0; i < 60 * 40 && ads.currentShowing(); ++i) {
    if (ads.currentShowing()->rewardEarned && ads.currentShowing()->closeButtonVisible) ads.closeCurrent();
    step();
  }
  step(2);
  ASSERT_EQ(SaveData::Instance->Coins, 1700);
  click("Ui/StorePanel/Close");
  EXPECT_EQ(text("Ui/Coins"), "1700");
  click("Ui/Settings");
  EXPECT_EQ(text("Ui/SettingsPanel/Coins"), "1700") << "the settings panel opened again";
  EXPECT_EQ(errors(), "");
}

}  // namespace

/*
 * Checks two components that run lists of calls, set up in the scene FwRelays, when their objects
 * are enabled, started, disabled or destroyed. Those calls add lines to a Recorder, whose notes
 * the tests compare in order. Loading the scene already fires the enable lists, so notes exist
 * before a test body begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FrameworkTestSupport.h"
#include "framework/EnableDisableEventHandler.h"
#include "framework/Enable_Disable_Handler.h"

using namespace testsupport;

using namespace engine;

namespace {

class RelaysTest : public ::testing::Test {
 protected:
  RelaysTest() {
    engine.scenes().addSearchPath(testsupport::dataDir());
    engine.scenes().loadNow("FwRelays");
    recorder = GameObject::Find("Analytics")->GetComponent<Recorder>();
    panel = GameObject::Find("Panel");
    // The listener outlives the panels, as the analytics service does.
    GameObject::DontDestroyOnLoad(recorder->gameObject());
  }
  std::vector<std::string>& notes() { return recorder->notes; }
  Engine engine;
  Recorder* recorder = nullptr;
  GameObject* panel = nullptr;
};

// Start waits for the first frame, unlike enable, which has already run at the load. Switching the
// panel off and on repeats disable and enable but not start, and destroying an active panel runs
// its disable list before its destroy list.
TEST_F(RelaysTest, HandlerRunsItsListsOnEnableStartDisableAndDestroy) {
  EXPECT_EQ(notes(), (std::vector<std::string>{"panel enabled", "popup enabled"}));
  notes().clear();
  engine.step(0.1f);
  EXPECT_EQ(notes(), std::vector<std::string>{"panel started"});
  panel->SetActive(false);
  panel->SetActive(true);
  engine.step(0.1f);
  EXPECT_EQ(notes(), (std::vector<std::string>{"panel started", "panel disabled", "panel enabled"}));
  notes().clear();
  GameObject::Destroy(panel);
  engine.step(0.1f);
  EXPECT_EQ(notes(), (std::vector<std::string>{"panel disabled", "panel destroyed"}));
}

TEST_F(RelaysTest, EventHandlerRunsItsListsOnEnableAndDisableInOrder) {
  GameObject* popup = GameObject::Find("Popup");
  auto* relay = popup->GetComponent<EnableDisableEventHandler>();
  notes().clear();
  // Switching off the component alone, with its object still active, is enough to run the list.
  // Both entries run within the call, as no frame is stepped.
  relay->setEnabled(false);
  relay->setEnabled(true);
  EXPECT_EQ(notes(), (std::vector<std::string>{"popup closed", "popup closed again", "popup enabled"}));
  relay->HideBanner();  // named by scenes, does nothing
}

// The panels are still active when the scene goes, so their disable lists run too. The recorder
// can be read afterwards because it was kept across loads.
TEST_F(RelaysTest, ASceneLoadRunsTheClosingListsOfItsPanels) {
  notes().clear();
  engine.scenes().loadNow("FwEmpty");
  // Each root of the old scene is disabled and destroyed in turn.
  EXPECT_EQ(notes(), (std::vector<std::string>{"panel disabled", "panel destroyed", "popup closed",
                                               "popup closed again"}));
}

}  // namespace

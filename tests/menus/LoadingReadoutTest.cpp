// The loading read-out of the main menu, level selection and vehicle selection against a real
// asynchronous load of a scene large enough to take several frames, and the optional 1-second
// wait before the load starts.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/MenuFixture.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenu.h"
#include "menus/PlayerSelection.h"
#include "platform/core/AsyncOperation.h"

using namespace testsupport;

namespace readout_test {

using OperationOf = std::shared_ptr<engine::AsyncOperation> (*)();

/// Records, after the frame's updates and before the frame's scene load, the load progress the
/// screen saw and the read-out it wrote.
class ReadoutProbe : public engine::Component {
  ENGINE_COMPONENT(ReadoutProbe, engine::Component)
 public:
  struct Seen {
    float progress;
    std::string text;
  };
  engine::Ref<engine::Text> readout;
  OperationOf operation = nullptr;
  std::vector<Seen>* seen = nullptr;

  void LateUpdate() override {
    std::shared_ptr<engine::AsyncOperation> op = operation();
    if (op && readout) seen->push_back({op->progress(), readout->text});
  }
};
ENGINE_REGISTER_COMPONENT(ReadoutProbe)

}  // namespace readout_test

namespace {

using readout_test::ReadoutProbe;

template <class Screen>
Screen* screen() {
  return engine::GameObject::FindObjectOfType<Screen>();
}

struct ScreenCase {
  const char* scene;
  void (*configure)(const std::string& nextScene, bool loadingCheck);
  void (*play)();
  readout_test::OperationOf operation;  // null until the screen has started its load
};

const ScreenCase kScreens[] = {
    {"MenuMain",
     [](const std::string& next, bool check) {
       screen<MainMenu>()->NextSceneName = next;
       screen<MainMenu>()->LoadingCheck = check;
     },
     [] { screen<MainMenu>()->PlayBtn(); },
     []() -> std::shared_ptr<engine::AsyncOperation> {
       MainMenu* m = screen<MainMenu>();
       return m ? m->async : nullptr;
     }},
    {"MenuLevels",
     [](const std::string& next, bool check) {
       screen<LevelSelection>()->NextScene = next;
       screen<LevelSelection>()->LoadingCheck = check;
     },
     [] { screen<LevelSelection>()->PlayLevel(1); },
     []() -> std::shared_ptr<engine::AsyncOperation> {
       LevelSelection* s = screen<LevelSelection>();
       return s ? s->async : nullptr;
     }},
    {"MenuCars",
     [](const std::string& next, bool check) {
       screen<PlayerSelection>()->NextScene = next;
       screen<PlayerSelection>()->LoadingCheck = check;
     },
     [] { screen<PlayerSelection>()->PlayLevel(); },
     []() -> std::shared_ptr<engine::AsyncOperation> {
       PlayerSelection* s = screen<PlayerSelection>();
       return s ? s->async : nullptr;
     }},
};

constexpr const char* kTarget = "MenuLoadTarget";

class LoadingReadoutTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // A flat scene of 800 objects: the engine builds a few hundred per frame, so the progress
    // passes several values between its start and 0.9.
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream out(dir / "scenes/MenuLoadTarget.json");
    out << "{\"name\": \"MenuLoadTarget\", \"objects\": [";
    for (int i = 0; i < 800; ++i) out << (i ? "," : "") << "{\"name\": \"Filler" << i << "\"}";
    out << "]}";
    out.close();
    eng->scenes().addSearchPath(dir.path());
  }

  /// Starts the screen's load with the probe watching its read-out.
  void startWatched(const ScreenCase& c, bool loadingCheck) {
    load(c.scene);
    c.configure(kTarget, loadingCheck);
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<ReadoutProbe>();
    probe->readout = percent();
    probe->operation = c.operation;
    probe->seen = &seen;
    c.play();
  }
  /// The read-out text, found also while its overlay is hidden.
  static engine::Text* percent() {
    for (engine::GameObject* o : engine::loadedObjects(true))
      if (o->name() == "Percent") return o->GetComponent<engine::Text>();
    ADD_FAILURE() << "no read-out";
    return nullptr;
  }
  /// Steps until the scene changes, at most `frames` frames; returns the frames stepped.
  int stepUntilSceneChanges(const std::string& from, int frames) {
    int n = 0;
    while (n < frames && sceneName() == from) step(), ++n;
    return n;
  }

  std::vector<ReadoutProbe::Seen> seen;
};

// Whole percent cut down, and 100 from 0.9 on: worked out here apart from the screens' code.
std::string expectedReadout(float progress) {
  if (progress >= 0.9f) return "100%";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(progress * 100.0f));
  return buf;
}

TEST_F(LoadingReadoutTest, ReadoutFollowsARealLoadFromZeroToFull) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.scene);
    seen.clear();
    startWatched(c, false);
    EXPECT_TRUE(active("Loading"));
    ASSERT_TRUE(c.operation()) << "the load starts at once without the wait";
    std::shared_ptr<engine::AsyncOperation> op = c.operation();
    stepUntilSceneChanges(c.scene, 60);
    ASSERT_EQ(sceneName(), kTarget);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());

    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front().text, "0%") << "the first frame of the load";
    EXPECT_GE(seen.back().progress, 0.9f) << "the frame the scene switches";
    EXPECT_EQ(seen.back().text, "100%");
    int between = 0, last = -1;
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].text, expectedReadout(seen[i].progress)) << "frame " << i << " at " << seen[i].progress;
      int shown = std::stoi(seen[i].text);
      EXPECT_GE(shown, last) << "frame " << i;
      if (shown > 0 && shown < 100 && shown != last) ++between;
      last = shown;
    }
    EXPECT_GE(between, 2) << "the read-out passes through the build, not only 0 and 100";
  }
}

TEST_F(LoadingReadoutTest, LoadingCheckWaitsOneSecondOfGameTimeBeforeTheLoad) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.scene);
    seen.clear();
    startWatched(c, true);
    percent()->text = "unset";
    engine::Time::setTimeScale(0.5f);  // one second of game time takes two of real time
    EXPECT_TRUE(active("Loading")) << "the overlay shows during the wait";
    EXPECT_FALSE(c.operation());
    eng->runFor(1.9f, kFrame);
    EXPECT_FALSE(c.operation()) << "0.95 s of game time";
    EXPECT_EQ(textOf("Percent"), "unset") << "no read-out before the load";
    EXPECT_EQ(sceneName(), c.scene);
    eng->runFor(0.15f, kFrame);
    ASSERT_TRUE(c.operation()) << "the load has started after 1 s of game time";
    stepUntilSceneChanges(c.scene, 60);
    EXPECT_EQ(sceneName(), kTarget);
    // The wait ends in the routine phase, after this frame's updates: the read-out is first
    // written in the next frame.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "unset");
    EXPECT_EQ(seen[1].text, "0%");
    EXPECT_EQ(seen.back().text, "100%");
  }
}

}  // namespace

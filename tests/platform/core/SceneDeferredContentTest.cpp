// An inactive prefab placement in a scene file is one bare object until it is first activated;
// references into it made by the scene hold their target from then on, and a placement
// destroyed unbuilt leaves them null. Problems in the content are reported naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/CoreProbes.h"
#include "support/TempFolder.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneError.h"

using namespace engine;
using namespace testsupport;

namespace {

class DeferredPlacement : public ::testing::Test {
 protected:
  DeferredPlacement() {
    std::filesystem::create_directories(dir() / "scenes");
    std::filesystem::create_directories(dir() / "prefabs");
    engine.scenes().addSearchPath(dir().string());
    // Two children named Gate: a path names the first, as Transform::Find does.
    write("prefabs/Course.json", R"({"name": "Course",
      "components": [ {"type": "Probe", "label": "course", "other": "second"} ],
      "children": [
        {"name": "Spawn", "position": [1, 2, 3]},
        {"name": "Gate", "components": [ {"type": "Probe", "label": "gate1", "value": 1} ]},
        {"id": "second", "name": "Gate", "components": [ {"type": "Probe", "label": "gate2", "value": 2} ]},
        {"name": "Deep", "children": [ {"name": "Marker", "components": [ {"type": "Probe", "label": "marker"} ]} ]}
      ]})");
  }
  std::filesystem::path dir() const { return folder.path(); }
  void write(const std::string& file, const std::string& text) { std::ofstream(dir() / file) << text; }
  // A scene with a controller pointing into two placements of the course, both inactive.
  void writeScene(const std::string& courseRefs) {
    write("scenes/Courses.json", R"({"objects": [
      {"id": "ctrl", "name": "Controller", "components": [ )" + courseRefs + R"( ]},
      {"prefab": "Course", "id": "a", "name": "CourseA", "active": false},
      {"prefab": "Course", "id": "b", "name": "CourseB", "active": false}
    ]})");
  }
  Probe* controller() { return GameObject::Find("Controller")->GetComponent<Probe>(); }

  testsupport::TempFolder folder;
  Engine engine;
};

TEST_F(DeferredPlacement, ReferencesIntoAPlacementHoldTheirTargetsOnceItIsActivated) {
  writeScene(R"({"type": "Probe", "other": "CourseA/Deep/Marker", "peer": "CourseA/Gate",
                 "onPoke": [ {"target": "CourseA/Gate", "component": "Probe", "method": "Add", "arg": 10},
                             {"target": "CourseA/Spawn", "method": "SetActive", "arg": false} ]})");
  engine.scenes().loadNow("Courses");
  GameObject* course = loadedObjectAt("CourseA");
  ASSERT_NE(course, nullptr);
  EXPECT_TRUE(course->contentDeferred());
  EXPECT_EQ(course->transform()->childCount(), 0);
  EXPECT_EQ(course->GetComponent<Probe>(), nullptr);
  Probe* ctrl = controller();
  EXPECT_EQ(ctrl->other.get(), nullptr) << "nothing to point at before the first activation";
  EXPECT_EQ(ctrl->peer.get(), nullptr);
  Ref<Probe> copy = ctrl->peer;  // copies made meanwhile follow the same target

  course->SetActive(true);
  EXPECT_FALSE(course->contentDeferred());
  ASSERT_EQ(course->transform()->childCount(), 4);
  GameObject* gate1 = course->transform()->GetChild(1)->gameObject();
  GameObject* marker = course->transform()->Find("Deep")->Find("Marker")->gameObject();
  EXPECT_EQ(ctrl->other.get(), marker);
  EXPECT_EQ(ctrl->peer.get(), gate1->GetComponent<Probe>());
  EXPECT_EQ(copy.get(), gate1->GetComponent<Probe>());
  // Ids inside the prefab are its own, and the content took its place in the order of building.
  EXPECT_EQ(course->GetComponent<Probe>()->other.get(), course->transform()->GetChild(2)->gameObject());
  EXPECT_TRUE(Approximately(course->transform()->Find("Spawn")->localPosition(), Vector3(1, 2, 3)));
  EXPECT_TRUE(gate1->GetComponent<Probe>()->isActiveAndEnabled()) << "woken up with the activation";
  engine.step(1.0f / 60);
  EXPECT_EQ(gate1->GetComponent<Probe>()->updates, 1) << "a component that took a reserved id is updated";
  ctrl->onPoke.Invoke();
  EXPECT_EQ(gate1->GetComponent<Probe>()->value, 11);
  EXPECT_FALSE(course->transform()->Find("Spawn")->gameObject()->activeSelf());
  // The other placement was never activated: still one bare object.
  ASSERT_NE(loadedObjectAt("CourseB"), nullptr);
  EXPECT_TRUE(loadedObjectAt("CourseB")->contentDeferred());
}

TEST_F(DeferredPlacement, APlacementDestroyedUnbuiltLeavesItsReferencesNull) {
  writeScene(R"({"type": "Probe", "other": "CourseB/Spawn", "peer": "CourseB/Gate"})");
  engine.scenes().loadNow("Courses");
  LogCapture log;
  Probe* ctrl = controller();
  GameObject::Destroy(loadedObjectAt("CourseB"));
  engine.step(1.0f / 60);
  // Another object made since must not take the ids the references held.
  GameObject* later = GameObject::Create("Later");
  later->AddComponent<Probe>();
  loadedObjectAt("CourseA")->SetActive(true);
  EXPECT_EQ(ctrl->other.get(), nullptr);
  EXPECT_EQ(ctrl->peer.get(), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, ""), 0);
}

TEST_F(DeferredPlacement, ProblemsInTheContentAreReportedAtItsActivationNamingTheFile) {
  struct Case {
    std::string refs;     // the controller's component
    std::string prefab;   // replaces the course, or empty
    std::vector<std::string> fragments;
  };
  const std::vector<Case> cases = {
      {R"({"type": "Probe", "other": "CourseA/Nowhere"})", "", {"Courses.json", "Controller", "field 'other'", "CourseA/Nowhere"}},
      {R"({"type": "Probe", "peer": "CourseA/Spawn"})", "", {"Courses.json", "field 'peer'", "Probe", "CourseA/Spawn"}},
      {R"({"type": "Probe"})", R"({"name": "Course", "children": [ {"name": "Spawn", "components": [ {"type": "Probe", "valu": 1} ]} ]})",
       {"Course.json", "Course/Spawn", "field 'valu'", "placed by"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    writeScene(cases[i].refs);
    if (!cases[i].prefab.empty()) write("prefabs/Course.json", cases[i].prefab);
    ASSERT_NO_THROW(engine.scenes().loadNow("Courses")) << "the content is read when it is first shown";
    LogCapture log;
    loadedObjectAt("CourseA")->SetActive(true);
    ASSERT_EQ(log.count(LogLevel::Error, ""), 1);
    std::string line;
    for (const auto& l : log.lines())
      if (l.level == LogLevel::Error) line = l.text;
    for (const std::string& f : cases[i].fragments) EXPECT_NE(line.find(f), std::string::npos) << line;
  }
}

TEST_F(DeferredPlacement, AnUnknownPrefabIsStillAnErrorOfTheSceneLoad) {
  write("scenes/Missing.json", R"({"objects": [ {"prefab": "NoSuchCourse", "name": "X", "active": false} ]})");
  try {
    engine.scenes().loadNow("Missing");
    ADD_FAILURE() << "loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown prefab 'NoSuchCourse'"), std::string::npos) << e.what();
  }
}

}  // namespace

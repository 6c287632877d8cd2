// Scene and prefab files that must be refused with a scene error, never a crash or a silently
// changed value: numbers beyond range, nesting deep enough to overflow a recursive walk, and
// errors inside a prefab, which name the prefab's file and object and the scene that placed it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempFolder.h"
#include "support/CoreProbes.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneManager.h"

using namespace testsupport;

using namespace engine;

namespace {

class SceneFiles : public ::testing::Test {
 protected:
  SceneFiles() {
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    engine.scenes().addSearchPath(dir.path());
  }
  void write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }
  /// The scene error of loading `text` as a scene, or "" when it loaded.
  std::string loadError(const std::string& text) {
    write("scenes/Test.json", text);
    try {
      engine.scenes().loadNow("Test");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }
  static std::string nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  }

  testsupport::TempFolder dir;
  Engine engine;
};

TEST_F(SceneFiles, NumbersBeyondRangeAreRefusedNamingTheField) {
  struct Case {
    const char* what;
    std::string object;
    std::string field;
  };
  const Case cases[] = {
      {"a float field", R"({"name": "A", "components": [{"type": "Probe", "speed": 1e39}]})", "field 'speed'"},
      {"a negative one", R"({"name": "A", "components": [{"type": "Probe", "speed": -3.5e38}]})", "field 'speed'"},
      {"a position", R"({"name": "A", "position": [0, 1e300, 0]})", "object 'A'.position"},
      {"an integer field", R"({"name": "A", "components": [{"type": "Probe", "value": 1e39}]})", "field 'value'"},
  };
  for (const Case& c : cases) {
    std::string error = loadError(R"({"objects": [)" + c.object + "]}");
    EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(error.find("out of the float range") != std::string::npos || error.find("integer") != std::string::npos)
        << c.what << ": " << error;
  }
  // The largest float itself is fine.
  EXPECT_EQ(loadError(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 3.4028235e38}]}]})"), "");
  EXPECT_FLOAT_EQ(GameObject::Find("A")->GetComponent<testsupport::Probe>()->speed, 3.4028235e38f);
}

// Each number fits a float, but the object's place in the world they make does not: it would
// stand at infinity (or nowhere, as NaN), which nothing downstream can draw or collide with.
TEST_F(SceneFiles, APlaceInTheWorldBeyondFloatRangeIsRefusedNamingTheObject) {
  write("prefabs/Far.json", R"({"name": "Far", "children": [{"name": "Tip", "position": [3e38, 0, 0]}]})");
  struct Case {
    const char* what;
    std::string objects;
    std::string named;
  };
  const Case cases[] = {
      {"a child far out under a parent far out",
       R"({"name": "P", "position": [3e38, 0, 0], "children": [{"name": "C", "position": [3e38, 0, 0]}]})",
       "object 'P/C'.position"},
      {"a position under a huge scale",
       R"({"name": "P", "scale": [1, 3e38, 1], "children": [{"name": "C", "position": [0, 10, 0]}]})",
       "object 'P/C'.position"},
      {"scales multiplied past float range",
       R"({"name": "P", "scale": [1e20, 1, 1], "children": [{"name": "C", "scale": [1e20, 1, 1]}]})",
       "object 'P/C'.scale"},
      {"a prefab's child placed far out",
       R"({"name": "Yard", "position": [3e38, 0, 0], "children": [{"prefab": "Far"}]})",
       "Far.json: object 'Far/Tip' (placed by " + dir / "scenes/Test.json" + ": object 'Yard/Far').position"},
  };
  for (const Case& c : cases) {
    std::string error = loadError(R"({"objects": [)" + c.objects + "]}");
    EXPECT_NE(error.find(c.named + ": "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("beyond float range"), std::string::npos) << c.what << ": " << error;
  }
  // Far out but finite is a place.
  EXPECT_EQ(loadError(R"({"objects": [{"name": "P", "position": [1e38, 0, 0], "children": [{"name": "C", "position": [1e38, 0, 0]}]}]})"), "");
}

// A rotation written as four numbers is any multiple of a unit quaternion; one whose squares
// overflow a float (or vanish below it) is still the rotation it names, not zero or none.
TEST_F(SceneFiles, ARotationOfFourLargeOrTinyNumbersIsTheRotationTheyName) {
  struct Case {
    const char* rotation;
  } cases[] = {{"[0, 0, 1e30, 1e30]"}, {"[0, 0, 1e-30, 1e-30]"}, {"[0, 0, 3e38, 3e38]"}};
  for (const Case& c : cases) {
    ASSERT_EQ(loadError(std::string(R"({"objects": [{"name": "A", "rotation": )") + c.rotation + "}]}"), "") << c.rotation;
    const Quaternion q = GameObject::Find("A")->transform()->rotation();
    EXPECT_NEAR(q.z, 0.70710678f, 1e-6) << c.rotation;
    EXPECT_NEAR(q.w, 0.70710678f, 1e-6) << c.rotation;
  }
}

TEST_F(SceneFiles, DeepNestingIsAnErrorNotAStackOverflow) {
  const int deep = 80000;
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"children", R"({"objects": [)" + nested(R"({"name": "N", "children": [)", R"({"name": "Leaf"})", "]}", deep) + "]}"},
      {"a wrong-typed value", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": )" +
                                  nested("[", "1", "]", deep) + "}]}]}"},
  };
  for (const Case& c : cases) {
    std::string error = loadError(c.text);
    EXPECT_NE(error.find("Test.json: nested deeper than"), std::string::npos) << c.what << ": " << error.substr(0, 300);
  }
  // The same through a prefab: the prefab's file is named.
  write("prefabs/Deep.json", R"({"name": "Deep", "children": [)" + nested(R"({"children": [)", "{}", "]}", deep) + "]}");
  std::string error = loadError(R"({"objects": [{"prefab": "Deep"}]})");
  EXPECT_NE(error.find("Deep.json: nested deeper than"), std::string::npos) << error.substr(0, 300);
}

TEST_F(SceneFiles, AWrongValueIsNamedByKindNotPrinted) {
  // A long array where a number belongs: the message stays one short line.
  std::string big = "[1";
  for (int i = 0; i < 25000; ++i) big += ",1";
  big += "]";
  std::string error = loadError(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": )" + big + "}]}]}");
  EXPECT_NE(error.find("expected a number, got an array of 25001"), std::string::npos) << error.substr(0, 300);
  EXPECT_LT(error.size(), 400u);
  // So does a file the parser gives up on in the middle of a long token.
  error = loadError(R"({"objects": [{"name": ")" + std::string(100000, 'x'));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos);
  EXPECT_LT(error.size(), 600u);
}

TEST_F(SceneFiles, AnErrorInsideAPrefabNamesItsFileAndObjectAndWhatPlacedIt) {
  write("prefabs/Crate.json", R"({"name": "Crate", "children": [
      {"name": "Lid", "components": [{"type": "Probe", "value": "heavy"}]}]})");
  write("prefabs/Stack.json", R"({"name": "Stack", "children": [{"prefab": "Crate"}]})");
  struct Case {
    const char* what;
    std::string scene;
    std::vector<std::string> fragments;
  };
  const std::string prefabs = dir / "prefabs", scenes = dir / "scenes";
  const Case cases[] = {
      {"a named instance",
       R"json({"objects": [{"name": "Yard", "children": [{"name": "Crate (2)", "prefab": "Crate"}]}]})json",
       {prefabs + "/Crate.json: object 'Crate/Lid' (placed by " + scenes + "/Test.json: object 'Yard/Crate (2)'): component 'Probe': field 'value'"}},
      {"an unnamed instance goes by the prefab's name",
       R"({"objects": [{"name": "Yard", "children": [{"prefab": "Crate"}]}]})",
       {"(placed by " + scenes + "/Test.json: object 'Yard/Crate')"}},
      {"a prefab inside a prefab names both placements",
       R"({"objects": [{"prefab": "Stack"}]})",
       {prefabs + "/Crate.json: object 'Crate/Lid' (placed by " + prefabs + "/Stack.json: object 'Stack/Crate' (placed by " +
        scenes + "/Test.json: object 'Stack'))"}},
  };
  for (const Case& c : cases) {
    std::string error = loadError(c.scene);
    for (const std::string& f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << c.what << ":\n" << error;
    EXPECT_EQ(error.find("GameObject"), std::string::npos) << c.what << ": " << error;
  }
  // An instance's own mistakes stay in the scene's file.
  std::string error = loadError(R"({"objects": [{"prefab": "Crate", "overrides": [{"component": "Nope", "fields": {}}]}]})");
  EXPECT_NE(error.find(scenes + "/Test.json: object 'Crate'.overrides[0].component"), std::string::npos) << error;
}

}  // namespace

// Scene files changed at random, the way a slip of a level designer's hand or a broken
// download would change them: every load either works or fails with a scene error that names
// the file; nothing crashes, throws anything else, or leaves half a scene behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "support/GameRunFixture.h"
#include "platform/core/SceneError.h"

using namespace testsupport;

namespace {

using json = nlohmann::ordered_json;

class SceneMutation : public GameRunFixture {
 protected:
  std::mt19937 rng{20261223};

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  /// Every value in the tree, for picking one to change.
  static void collect(json& j, std::vector<json*>& out) {
    out.push_back(&j);
    if (j.is_object() || j.is_array())
      for (auto& child : j) collect(child, out);
  }

  json randomValue() {
    switch (pick(9)) {
      case 0: return nullptr;
      case 1: return true;
      case 2: return -7;
      case 3: return 1e30;
      case 4: return "Nowhere/Missing";
      case 5: return json::array({1, "two", nullptr});
      case 6: return json::object({{"unexpected", 1}});
      case 7: return std::numeric_limits<int64_t>::max();
      default: return "";
    }
  }

  /// One structural change: a value replaced by one of another kind, a member dropped or added,
  /// an element removed or repeated.
  void mutate(json& doc) {
    std::vector<json*> nodes;
    collect(doc, nodes);
    json* n = nodes[pick(static_cast<int>(nodes.size()))];
    switch (pick(5)) {
      case 0: *n = randomValue(); break;
      case 1:
        if (n->is_object() && !n->empty()) {
          auto it = n->begin();
          std::advance(it, pick(static_cast<int>(n->size())));
          n->erase(it.key());
        }
        break;
      case 2:
        if (n->is_object()) (*n)["mutant" + std::to_string(pick(100))] = randomValue();
        break;
      case 3:
        if (n->is_array() && !n->empty()) n->erase(n->begin() + pick(static_cast<int>(n->size())));
        break;
      case 4:
        if (n->is_array() && !n->empty()) n->push_back((*n)[pick(static_cast<int>(n->size()))]);
        break;
    }
  }
};

TEST_F(SceneMutation, MutatedShippedScenesLoadOrFailWithASceneError) {
  const std::filesystem::path content = STUNTCAR_CONTENT_DIR;
  const std::filesystem::path mutants = dir / "mutants";
  std::filesystem::create_directories(mutants / "scenes");
  eng->scenes().addSearchPath(mutants.string());

  std::vector<std::pair<std::string, json>> originals;
  for (auto& entry : std::filesystem::directory_iterator(content / "scenes")) {
    std::ifstream in(entry.path());
    originals.push_back({entry.path().stem().string(), json::parse(in)});
  }
  std::sort(originals.begin(), originals.end(), [](auto& a, auto& b) { return a.first < b.first; });
  ASSERT_FALSE(originals.empty());

  int loaded = 0, rejected = 0;
  for (int round = 0; round < 600; ++round) {
    auto& [name, original] = originals[round % originals.size()];
    json doc = original;
    for (int k = 1 + pick(3); k > 0; --k) mutate(doc);
    std::string text = doc.dump(2);
    if (round % 7 == 6) text.resize(text.size() * (pick(90) + 5) / 100);  // cut short
    const std::string mutant = "Mutant" + std::to_string(round);
    std::ofstream(mutants / "scenes" / (mutant + ".json")) << text;
    const size_t objectsBefore = engine::loadedObjects(true).size();
    try {
      eng->scenes().loadNow(mutant);
      ++loaded;
      step(3);  // its components wake up and run a few frames
    } catch (const engine::SceneError& e) {
      ++rejected;
      EXPECT_NE(std::string(e.what()).find(mutant + ".json"), std::string::npos)
          << "round " << round << " (" << name << "): " << e.what();
      EXPECT_EQ(engine::loadedObjects(true).size(), objectsBefore) << "a rejected scene leaves the current one as it was";
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << round << " (" << name << ") threw something else: " << e.what();
    }
  }
  std::printf("[ measured ] %d mutated scenes loaded, %d rejected with a scene error\n", loaded, rejected);
  EXPECT_GT(rejected, 0);
}

}  // namespace

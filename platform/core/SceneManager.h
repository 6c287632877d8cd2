#pragma once
// Scenes by name. A scene named N is the file scenes/N.json under the content folder (or under
// a folder added with addSearchPath). LoadScene takes effect at the end of the current frame;
// LoadSceneAsync spreads reading and building over frames and reports progress. Objects marked
// to survive scene loads are kept; everything else of the old scene is freed.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Event.h"

namespace engine {

class Engine;
class SceneBuild;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Loads the scene at the end of this frame. A scene that cannot be loaded is logged as an
  /// error naming `requestedBy` (the component and field that named the scene, see fieldOf),
  /// raises loadFailed, and the current scene stays.
  void LoadScene(const std::string& name, const std::string& requestedBy = "");
  /// Starts loading; the returned operation's progress rises over the next frames and isDone
  /// turns true in the frame the scene becomes active. Fails as LoadScene does.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, const std::string& requestedBy = "");
  /// Loads at once (start-up and tests); throws SceneError on a bad file.
  void loadNow(const std::string& name);

  /// Folders searched for scenes/N.json and prefabs/N.json, before the content folder.
  void addSearchPath(const std::string& dir);
  /// The file of a scene or prefab, or empty when none exists.
  std::string findFile(const std::string& folder, const std::string& name) const;
  bool hasScene(const std::string& name) const { return !findFile("scenes", name).empty(); }
  /// The folders findFile looks in for `folder`, in order, comma-separated (for error messages).
  std::string searchedFolders(const std::string& folder) const;

  const std::string& activeSceneName() const;
  /// Raised after a scene became active, with its name.
  Event<const std::string&> sceneLoaded;
  /// Raised when a LoadScene or LoadSceneAsync failed, or content of the active scene built when
  /// it is first shown could not be built whole (contentFailed), with the error (also logged).
  Event<const std::string&> loadFailed;
  /// Reports content of the active scene that could not be built whole; the problem is already
  /// on the log.
  void contentFailed(const std::string& problem);

  /// Called by the engine at the end of each frame.
  void endOfFrame();

  /// The scene manager of the running engine.
  static SceneManager& get();

 private:
  void activate(SceneBuild& build);
  std::vector<std::string> roots() const;
  std::string noSceneMessage(const std::string& name) const;
  void reportFailure(const std::string& error, const std::string& requestedBy);

  Engine& engine_;
  std::vector<std::string> searchPaths_;
  std::string pendingName_, pendingRequestedBy_, asyncRequestedBy_;
  bool pending_ = false;
  std::unique_ptr<SceneBuild> async_;
  std::shared_ptr<AsyncOperation> asyncOp_;
  struct QueuedLoad {
    std::string name, requestedBy;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<QueuedLoad> queuedAsync_;
};

}  // namespace engine

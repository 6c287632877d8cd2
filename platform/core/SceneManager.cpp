/*
 * Finds scene files by name and swaps the active scene, either in one go or spread over frames.
 * LoadScene and LoadSceneAsync only record a request; endOfFrame carries it out, so the caller's
 * scene stays in place until then. An immediate request goes first and discards an asynchronous
 * build under way, while queued loads run one at a time through SceneBuild's stages. Both ways end
 * in activate, and errors caught in endOfFrame go through reportFailure to the log and loadFailed.
 */
#include "platform/core/SceneManager.h"

#include <climits>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneError.h"
#include "platform/io/Log.h"

namespace engine {

namespace {
// How many objects an asynchronous load creates per frame.
constexpr int kObjectsPerFrame = 200;
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::get() { return Engine::current().scenes(); }

void SceneManager::addSearchPath(const std::string& dir) { searchPaths_.push_back(dir); }

// Added folders come first, in the order they were added, and the content folder last. A file in
// an added folder therefore hides one with the same name in the content folder.
std::vector<std::string> SceneManager::roots() const {
  std::vector<std::string> roots = searchPaths_;
  roots.push_back(engine_.contentDir());
  return roots;
}

std::string SceneManager::searchedFolders(const std::string& folder) const {
  std::string list;
  for (const auto& root : roots()) list += (list.empty() ? "" : ", ") + (std::filesystem::path(root) / folder).string();
  return list;
}

std::string SceneManager::findFile(const std::string& folder, const std::string& name) const {
  // Names come from scene data and settings: they name a file, never a path.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..")
    return {};
  for (const auto& root : roots()) {
    std::filesystem::path p = std::filesystem::path(root) / folder / (name + ".json");
    // The error_code overload reports a folder that cannot be read as "not a file" instead of
    // throwing, so the search goes on with the next root.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::string SceneManager::noSceneMessage(const std::string& name) const {
  return "no scene named '" + name + "' (looked in " + searchedFolders("scenes") + ")";
}

const std::string& SceneManager::activeSceneName() const { return engine_.activeScene()->name(); }

// There is one slot for an immediate load: a second call before the end of the frame overwrites
// the name and requester of the first.
void SceneManager::LoadScene(const std::string& name, const std::string& requestedBy) {
  pendingName_ = name;
  pendingRequestedBy_ = requestedBy;
  pending_ = true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, const std::string& requestedBy) {
  auto op = std::make_shared<AsyncOperation>();
  queuedAsync_.push_back({name, requestedBy, op});
  return op;
}

void SceneManager::loadNow(const std::string& name) {
  std::string path = findFile("scenes", name);
  if (path.empty()) throw SceneError(noSceneMessage(name));
  SceneBuild build(engine_, name, path);
  build.read();
  // INT_MAX lifts the batch limit, so one call creates the whole scene and its result needs no
  // check.
  build.createSome(INT_MAX);
  build.finish();
  activate(build);
}

void SceneManager::activate(SceneBuild& build) {
  std::unique_ptr<Scene> scene = build.takeScene();
  Scene* raw = scene.get();
  // The engine owns the scene from here on, and raw stays usable for the steps below. The swap
  // comes before activation so that code run by Awake and OnEnable meets the new scene as the
  // active one.
  engine_.replaceActiveScene(std::move(scene));
  // The loop walks a copy of the root list, because activated components may add roots or
  // re-parent them, which changes the scene's own list.
  for (GameObject* root : std::vector<GameObject*>(raw->roots()))
    if (!root->isDestroying()) activateBuiltObject(root);
  Log::info("scene loaded: " + raw->name());
  sceneLoaded.raise(raw->name());
}

void SceneManager::endOfFrame() {
  if (pending_) {
    // Cleared before the load, so that a LoadScene made while the new scene activates is kept for
    // the next end of frame.
    pending_ = false;
    // An immediate load replaces any asynchronous one under way.
    if (async_) {
      async_.reset();
      asyncOp_->markFailed("replaced by the load of " + pendingName_);
      asyncOp_.reset();
    }
    try {
      loadNow(pendingName_);
    } catch (const std::exception& e) {
      reportFailure(e.what(), pendingRequestedBy_);
    }
    return;
  }
  if (!async_ && !queuedAsync_.empty()) {
    // Copied out before the erase, which would leave a reference to the front element dangling.
    QueuedLoad load = queuedAsync_.front();
    queuedAsync_.erase(queuedAsync_.begin());
    std::string path = findFile("scenes", load.name);
    if (path.empty()) {
      load.op->markFailed(noSceneMessage(load.name));
      reportFailure(noSceneMessage(load.name), load.requestedBy);
      return;
    }
    async_ = std::make_unique<SceneBuild>(engine_, load.name, path);
    asyncOp_ = load.op;
    asyncRequestedBy_ = load.requestedBy;
    return;  // the work starts next frame
  }
  if (!async_) return;
  try {
    // Picks one stage per frame from the progress values. This relies on progress leaving 0 after
    // read(), staying below 0.9 until finish(), and reaching 0.9 with it; createSome must also
    // keep returning true once the objects exist. With 450 objects, one frame reads, three create
    // 200, 200 and 50, the third of them also runs finish(), and the next activates.
    if (asyncOp_->progress() == 0.0f && async_->progress() == 0.0f) {
      async_->read();
    } else if (!async_->createSome(kObjectsPerFrame)) {
      // more objects next frame
    } else if (async_->progress() < 0.9f) {
      async_->finish();
    } else {
      activate(*async_);
      async_.reset();
      asyncOp_->markDone();
      asyncOp_.reset();
      return;
    }
    asyncOp_->setProgress(async_->progress());
  } catch (const std::exception& e) {
    async_.reset();
    asyncOp_->markFailed(e.what());
    asyncOp_.reset();
    reportFailure(e.what(), asyncRequestedBy_);
  }
}

void SceneManager::contentFailed(const std::string& problem) {
  loadFailed.raise("content of scene " + activeSceneName() + " failed to build: " + problem);
}

void SceneManager::reportFailure(const std::string& error, const std::string& requestedBy) {
  std::string message = "scene load failed: " + error;
  if (!requestedBy.empty()) message += "; the scene was named by " + requestedBy;
  Log::error(message);
  loadFailed.raise(message);
}

}  // namespace engine

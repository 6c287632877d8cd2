#pragma once
// The engine: owns the scene objects, the clocks, the routine scheduler, timed calls, scenes,
// assets and the systems (physics, audio, window...). One engine runs at a time and is reached
// through Engine::current(); tests make one per test. step() runs exactly one frame, so a test
// or a bot can drive the game with a fixed delta, deterministically.
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/TimedCalls.h"

namespace engine {

class Assets;
class Component;
class GameObject;
class Scene;
class SceneManager;

struct EngineOptions {
  std::string contentDir;  // empty: the build's content folder
  float fixedDeltaTime = 1.0f / 120.0f;
  /// Seed of the shared random numbers: a run with the same seed and inputs plays the same.
  uint64_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  /// Runs one frame that lasted `realDelta` seconds of real time.
  void step(float realDelta);
  /// Runs `frames` frames of `realDelta` each.
  void run(int frames, float realDelta);
  /// Runs frames of `realDelta` until `seconds` of real time have passed.
  void runFor(float seconds, float realDelta);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RoutineScheduler& routines() { return *routines_; }
  TimedCalls& timedCalls() { return timedCalls_; }
  SceneManager& scenes() { return *scenes_; }
  Assets& assets() { return *assets_; }
  const std::string& contentDir() const { return options_.contentDir; }

  /// Adds a system; systems run in the order added. Returns the system.
  template <class T>
  T* addSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    systemCache_.clear();  // it may be the first of a type asked for before
    return raw;
  }
  /// The first system of type T; when there is none, one made from `args` is added at the end
  /// (tests that make a bare engine; the game adds its systems at one place, in order).
  template <class T, class... Args>
  T& ensureSystem(Args&&... args) {
    if (T* existing = system<T>()) return *existing;
    return *addSystem(std::make_unique<T>(std::forward<Args>(args)...));
  }
  /// The first system of type T (or derived from it), or null.
  template <class T>
  T* system() const {
    // Components ask for their systems every frame; a failed dynamic_cast compares type names,
    // so the answer is kept per type (by its type_info's address) until a system is added.
    const std::type_info* type = &typeid(T);
    for (const auto& [known, found] : systemCache_)
      if (known == type) return static_cast<T*>(found);
    T* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (cacheSystems_) systemCache_.emplace_back(type, found);
    return found;
  }
  /// The first system of type T of the running engine, or null (also when no engine runs).
  template <class T>
  static T* runningSystem() {
    return exists() ? current().system<T>() : nullptr;
  }

  Scene* activeScene() const { return activeScene_.get(); }
  Scene* persistentScene() const { return persistentScene_.get(); }
  /// All live scene objects in creation order (loaded scenes and survivors).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  /// Sends OnApplicationPause to every active component and to the systems.
  void applicationPause(bool paused);
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Frees everything whose destruction was requested; runs OnDisable/OnDestroy first.
  void flush();

  // ---- used by the object model ----
  GameObject* createObject(const std::string& name, Scene* scene);
  void registerComponent(Component* c);
  /// A component registered under `old` now has another id (it took one reserved for it).
  void componentRenumbered(Component* c, ObjectId old);
  void queueStart(Component* c);
  void requestDestroy(Object* target);
  /// Swaps in a freshly built scene: frees the old scene's objects (survivors stay).
  void replaceActiveScene(std::unique_ptr<Scene> scene);
  bool isLoadingScene() const { return loadingDepth_ > 0; }
  void beginSceneBuild() { ++loadingDepth_; }
  void endSceneBuild() { --loadingDepth_; }

 private:
  struct Slot {
    Component* c;
    ObjectId id;
  };
  enum class Phase { Fixed, Update, Late };

  void runStarts();
  void runPhase(Phase phase);
  void fixedSteps();
  void compactLists();
  void freeObject(GameObject* object);
  void syncClocks();

  EngineOptions options_;
  TimeState time_;
  RoutineClocks clocks_;
  std::unique_ptr<RoutineScheduler> routines_;
  TimedCalls timedCalls_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Assets> assets_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  mutable std::vector<std::pair<const std::type_info*, void*>> systemCache_;  // see system()
  bool cacheSystems_ = true;  // off while the systems are destroyed

  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Slot> updateList_, fixedList_, lateList_;
  std::vector<Slot> pendingStart_;
  std::vector<ObjectId> destroyQueue_;
  size_t deadSlots_ = 0;
  int loadingDepth_ = 0;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine

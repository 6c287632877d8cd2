#pragma once
// Builds a scene from its file in stages, so that a load can be spread over frames:
// read and check the file, create the objects a batch at a time, resolve references, then
// activate. Objects are created into a scene that is not yet loaded, so nothing finds or
// updates them until activation. Every error names the file, object path, component and field.
#include <memory>
#include <string>

namespace engine {

class Engine;
class Scene;
class GameObject;
class Transform;

class SceneBuild {
 public:
  SceneBuild(Engine& engine, std::string sceneName, std::string path);
  ~SceneBuild();

  /// Reads and parses the file; throws SceneError.
  void read();
  /// Creates up to `maxObjects` more objects; returns true when all exist. Throws SceneError.
  bool createSome(int maxObjects);
  /// Resolves references and validates components; throws SceneError.
  void finish();
  /// Fraction of the work done, 0 to 1.
  float progress() const;

  const std::string& sceneName() const { return sceneName_; }
  /// Hands the built scene over (after finish()).
  std::unique_ptr<Scene> takeScene();

  /// Creates a prefab's objects at once, active, in the active scene; throws SceneError.
  static GameObject* instantiatePrefab(Engine& engine, const std::string& name, Transform* parent);
  /// Builds the content of an inactive prefab placement that a scene file kept for its first
  /// activation (GameObject::SetActive calls it); problems are logged naming file and object.
  static void buildDeferred(GameObject* root);
  /// Builds objects from a JSON object text in the active scene (tests, tools); throws SceneError.
  static GameObject* instantiateJson(Engine& engine, const std::string& jsonText, const std::string& label);

  struct State;

 private:
  std::unique_ptr<State> state_;
  Engine& engine_;
  std::string sceneName_;
  std::string path_;
};

/// Activates a subtree built while the engine was loading: Awake and OnEnable in hierarchy order.
void activateBuiltObject(GameObject* root);

}  // namespace engine

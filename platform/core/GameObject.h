#pragma once
// A scene object: a name, tag and layer, an active flag, a transform and a list of components.
// Objects are created and freed by the engine; destruction is deferred to the next flush so
// that code walking objects or components never sees one vanish under it.
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace engine {

class Transform;
class Scene;
struct DeferredContent;

class GameObject final : public Object {
 public:
  /// Creates an active, empty object at the root of the active scene.
  static GameObject* Create(const std::string& name = "GameObject");
  /// Deep copy of `original` and its children (fields, references inside the copy remapped).
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation);
  /// The same copy with only the components that `keep` accepts (the transforms always): a
  /// look-alike of an object without its behaviours, such as a ghost car with only its renderers.
  static GameObject* InstantiateOnly(const GameObject* original, Transform* parent,
                                     const std::function<bool(const ComponentType&)>& keep);
  /// Requests destruction of the object and its children; takes effect at the next flush.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  /// Keeps the root of `object` alive across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  /// First active object with this name in the loaded scenes, in hierarchy order, or null.
  static GameObject* Find(const std::string& name);
  /// First active object with this tag, or null; all active objects with this tag.
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  /// Components of type T on active objects of all loaded scenes, in hierarchy order.
  template <class T> static T* FindObjectOfType(bool includeInactive = false);
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& tag) { tag_ = tag; }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  /// Activates or deactivates; components get OnEnable/OnDisable as their state changes.
  void SetActive(bool active);
  /// True for an inactive prefab placement of a scene file whose children and components are
  /// made on its first activation (until then references into it read as null).
  bool contentDeferred() const { return deferred_ != nullptr; }

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  Component* AddComponent(const ComponentType& type);
  template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(T::staticType())); }
  Component* GetComponent(const ComponentType& type) const;
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  /// This object first, then its children depth first; inactive ones only when asked.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object first, then its parents.
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Objects in this object's subtree in hierarchy order, this one first.
  void collectSubtree(std::vector<GameObject*>& out, bool includeInactive) const;

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneBuild;
  GameObject(const std::string& name, Scene* scene);
  /// Sends OnEnable/OnDisable through the subtree when its active-in-hierarchy state changed.
  void onHierarchyActiveChanged(bool wasActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // activeInHierarchy as last worked out, good while no active flag or parent has changed
  // anywhere since (hierarchyRevision_): phases ask it of every component every frame.
  mutable bool activeCached_ = false;
  mutable uint64_t activeRevision_ = 0;
  static uint64_t hierarchyRevision_;
  /// Some object's active flag or parent changed: every cached activeInHierarchy is stale.
  static void hierarchyChanged() { ++hierarchyRevision_; }
  bool freed_ = false;  // freed at the end of the current flush
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  // The content of an inactive prefab placement that is built when the object is first
  // activated (SceneBuild); null once built, or for every other object.
  std::shared_ptr<DeferredContent> deferred_;
};

/// Objects of the loaded scenes in hierarchy order (active ones, or all).
std::vector<GameObject*> loadedObjects(bool includeInactive);
/// The object at `path` from a root of the loaded scenes ("Canvas/Hud/Timer"), active or not,
/// or null: the first root of that name that has the rest of the path below it.
GameObject* loadedObjectAt(const std::string& path);

// ---- templates ----

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  for (GameObject* o : loadedObjects(includeInactive))
    for (auto& c : o->components_)
      if (auto* t = componentAs<T>(c.get()); t && (includeInactive || t->enabled())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* o : loadedObjects(includeInactive))
    for (auto& c : o->components_)
      if (auto* t = componentAs<T>(c.get()); t && (includeInactive || t->enabled())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = componentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = componentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<GameObject*> objects;
  collectSubtree(objects, includeInactive);
  for (GameObject* o : objects)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<GameObject*> objects;
  collectSubtree(objects, includeInactive);
  std::vector<T*> out;
  for (GameObject* o : objects)
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  return out;
}

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine

#include "platform/core/Transform.h"

namespace engine {
template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}
}  // namespace engine

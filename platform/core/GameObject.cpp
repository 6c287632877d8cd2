/*
 * Implements the life of a scene object: creation with its Transform, adding components, switching
 * active state, deferred destruction and lookup in the loaded scenes. Objects are made and freed
 * through the current Engine, while each object owns its components. Active state combines the
 * object's own flag with those of its parents and is cached against one shared revision counter,
 * so a flag change must bump that counter before anything reads the state again. Lookups walk the
 * active scene's roots first, then the persistent scene's, parents before children.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"
#include "platform/io/Log.h"

namespace engine {

GameObject::GameObject(const std::string& name, Scene* scene) : name_(name), scene_(scene) {
  // The Transform goes in first and stays at index 0; transform_ is only a shortcut to it, as
  // components_ holds the ownership.
  auto t = std::unique_ptr<Component>(new Transform());
  t->gameObject_ = this;
  transform_ = static_cast<Transform*>(t.get());
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) {
  Engine& e = Engine::current();
  return e.createObject(name, e.activeScene());
}

void GameObject::Destroy(GameObject* object) {
  if (object) Engine::current().requestDestroy(object);
}
void GameObject::Destroy(Component* component) {
  if (!component) return;
  if (component == component->gameObject()->transform()) {
    Log::error("cannot destroy the Transform of " + component->gameObject()->name() + "; destroy the object");
    return;
  }
  Engine::current().requestDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->transform()->root()->gameObject();
  Engine& e = Engine::current();
  // A root that already survives loads must not be added to the persistent scene's roots a second
  // time.
  if (root->scene_ == e.persistentScene()) return;
  if (root->scene_) root->scene_->removeRoot(root);
  std::vector<GameObject*> subtree;
  root->collectSubtree(subtree, true);
  for (GameObject* o : subtree) o->scene_ = e.persistentScene();
  e.persistentScene()->addRoot(root);
}

// Starts at 1 while each object's activeRevision_ starts at 0, so the first query computes the
// state instead of trusting the unset cache.
uint64_t GameObject::hierarchyRevision_ = 1;

bool GameObject::activeInHierarchy() const {
  if (activeRevision_ == hierarchyRevision_) return activeCached_;
  bool active = true;
  for (const Transform* t = transform_; t && active; t = t->parent()) active = t->gameObject()->activeSelf_;
  activeCached_ = active;
  activeRevision_ = hierarchyRevision_;
  return active;
}

void GameObject::collectSubtree(std::vector<GameObject*>& out, bool includeInactive) const {
  // Only the own flag is tested, not the parents'; an inactive object cuts off its whole branch,
  // even children whose own flag is on.
  if (!includeInactive && !activeSelf_) return;
  out.push_back(const_cast<GameObject*>(this));
  for (Transform* c : transform_->children()) c->gameObject()->collectSubtree(out, includeInactive);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Content kept for later is built before anything of it wakes up.
  if (active && deferred_) SceneBuild::buildDeferred(this);
  // The old state has to be read before the flag changes, and the revision bumped before the
  // comparison; otherwise the cached value would look unchanged and no component would be
  // notified.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  hierarchyChanged();
  onHierarchyActiveChanged(was);
}

void GameObject::onHierarchyActiveChanged(bool wasActive) {
  Engine& engine = Engine::current();
  if (engine.isLoadingScene()) return;  // the loader activates the new scene when it is complete
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  std::vector<GameObject*> subtree;
  // When turning off, inactive objects must be included: after SetActive(false) this object's own
  // flag is already off, so an active-only walk would return nothing.
  collectSubtree(subtree, !now);
  if (now) {
    for (GameObject* o : subtree) {
      // A callback run for an earlier object may have switched this one off again.
      if (!o->activeInHierarchy()) continue;
      // Indexed because a callback may add components, which can reallocate the vector and would
      // break iterators.
      for (size_t i = 0; i < o->components_.size(); ++i) Component::activate(o->components_[i].get());
    }
  } else {
    for (GameObject* o : subtree) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        Component::deactivate(c);
        engine.routines().stopAll(c);
      }
    }
  }
}

Component* GameObject::AddComponent(const ComponentType& type) {
  if (!type.canCreate()) throw std::invalid_argument("component type " + type.name() + " cannot be created");
  if (type.isA(Transform::staticType())) throw std::invalid_argument("an object has exactly one Transform");
  std::unique_ptr<Component> c = type.create();
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  Engine& engine = Engine::current();
  engine.registerComponent(raw);
  // During a scene build the component is only registered; activation waits until the scene is
  // complete.
  if (!engine.isLoadingScene() && activeInHierarchy()) Component::activate(raw);
  return raw;
}

Component* GameObject::GetComponent(const ComponentType& type) const {
  for (auto& c : components_)
    if (c->type().isA(type)) return c.get();
  return nullptr;
}

namespace {
template <class F>
void walkLoaded(F&& visit) {
  Engine& e = Engine::current();
  for (Scene* s : {e.activeScene(), e.persistentScene()}) {
    // Iterates over a copy, so the root list may change during the visit.
    for (GameObject* root : std::vector<GameObject*>(s->roots())) {
      std::vector<GameObject*> objects;
      root->collectSubtree(objects, false);
      for (GameObject* o : objects)
        if (!o->isDestroying() && visit(o)) return;
    }
  }
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  walkLoaded([&](GameObject* o) {
    if (o->name() == name) found = o;
    return found != nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  walkLoaded([&](GameObject* o) {
    if (o->tag() == tag) found = o;
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  walkLoaded([&](GameObject* o) {
    if (o->tag() == tag) out.push_back(o);
    return false;
  });
  return out;
}

std::vector<GameObject*> loadedObjects(bool includeInactive) {
  Engine& e = Engine::current();
  std::vector<GameObject*> out;
  for (Scene* s : {e.activeScene(), e.persistentScene()})
    for (GameObject* root : s->roots()) root->collectSubtree(out, includeInactive);
  out.erase(std::remove_if(out.begin(), out.end(), [](GameObject* o) { return o->isDestroying(); }), out.end());
  return out;
}

GameObject* loadedObjectAt(const std::string& path) {
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  Engine& e = Engine::current();
  for (Scene* s : {e.activeScene(), e.persistentScene()})
    for (GameObject* root : s->roots()) {
      if (root->isDestroying() || root->name() != rootName) continue;
      Transform* t = root->transform();
      // For "Canvas/Hud/Timer" the root name is "Canvas" and start is 6; next is 10, giving "Hud",
      // then the last pass takes the remainder, "Timer". Without a slash the loop is skipped and
      // the root itself is the result. A missing child makes t null, and the search moves on to
      // the next root of the same name.
      for (size_t start = slash; t && start != std::string::npos;) {
        const size_t next = path.find('/', start + 1);
        t = t->Find(path.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1));
        start = next;
      }
      if (t) return t->gameObject();
    }
  return nullptr;
}

}  // namespace engine

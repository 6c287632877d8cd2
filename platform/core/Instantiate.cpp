// Deep copy of a scene object and its children: the serialised fields of every component are
// copied, and references that point into the copied subtree are redirected to the copies.
#include <map>

#include "platform/core/CallList.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"

namespace engine {

namespace {

using Remap = std::map<ObjectId, Object*, bool (*)(const ObjectId&, const ObjectId&)>;
// Slot index first, then generation: two ids that used the same slot at different times remain
// distinct keys in the map.
bool idLess(const ObjectId& a, const ObjectId& b) {
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// Redirects the references inside one already copied value, descending into lists and records. A
// target that is not in `remap` lies outside the copied subtree or was filtered out, so its
// reference keeps pointing at the original.
void remapValue(const TypeDesc& t, void* value, const Remap& remap) {
  switch (t.kind) {
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef: {
      Object* target = t.getRef(value);
      if (!target) return;
      auto it = remap.find(target->id());
      if (it != remap.end()) t.setRef(value, it->second);
      return;
    }
    case ValueKind::List: {
      size_t n = t.size(value);
      for (size_t i = 0; i < n; ++i) remapValue(*t.element, t.at(value, i), remap);
      return;
    }
    case ValueKind::Record:
      for (auto& f : t.fields) remapValue(*f.type, f.access(value), remap);
      return;
    case ValueKind::CallList:
      // Calls hold their target as an id rather than a pointer, so the lookup needs no resolve and
      // the copy's id is written back.
      for (auto& call : static_cast<CallList*>(value)->persistent()) {
        auto it = remap.find(call.target);
        if (it != remap.end()) call.target = it->second->id();
      }
      return;
    default:
      return;
  }
}

// Visits the fields of the component's own type first, then those of each base type. Two
// components of the same type give the same sequence, which InstantiateOnly relies on to pair
// fields by position.
template <class F>
void forEachField(Component* c, F&& fn) {
  for (const ComponentType* t = &c->type(); t; t = t->base())
    for (auto& f : t->fields()) fn(f, f.access(t->self(c)));
}

}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
  return InstantiateOnly(original, parent, nullptr);
}

GameObject* GameObject::InstantiateOnly(const GameObject* original, Transform* parent,
                                        const std::function<bool(const ComponentType&)>& keep) {
  if (!original) return nullptr;
  Engine& engine = Engine::current();
  std::vector<GameObject*> sources;
  // The root has to come first and parents before their children: copies.front() is taken as the
  // root, and remap.at() below throws for a parent that has no copy yet.
  original->collectSubtree(sources, true);
  Remap remap(idLess);
  std::vector<std::pair<Component*, Component*>> pairs;  // copy, original
  std::vector<GameObject*> copies;

  engine.beginSceneBuild();
  for (GameObject* src : sources) {
    GameObject* copy = engine.createObject(src == original ? src->name() + "(Clone)" : src->name(), engine.activeScene());
    copy->tag_ = src->tag_;
    copy->layer_ = src->layer_;
    copy->activeSelf_ = src->activeSelf_;
    GameObject::hierarchyChanged();
    Transform* st = src->transform();
    Transform* ct = copy->transform();
    if (src != original) {
      auto* parentCopy = static_cast<GameObject*>(remap.at(st->parent()->gameObject()->id()));
      ct->SetParent(parentCopy->transform(), false);
    }
    ct->setLocalPosition(st->localPosition());
    ct->setLocalRotation(st->localRotation());
    ct->setLocalScale(st->localScale());
    remap[src->id()] = copy;
    remap[st->id()] = ct;
    for (auto& c : src->components_) {
      // The new object already has its transform, whose pose is copied above, so only the other
      // components are added. A null `keep` accepts every type.
      if (c.get() == st || (keep && !keep(c->type()))) continue;
      Component* cc = copy->AddComponent(c->type());
      cc->enabled_ = c->enabled_;
      remap[c->id()] = cc;
      pairs.push_back({cc, c.get()});
    }
    copies.push_back(copy);
  }
  // Fields are filled in a second pass because a reference may point to an object or component
  // created later in the first. Each copy is made before remapping, as copying brings in the
  // original's references.
  for (auto& [copy, src] : pairs) {
    std::vector<std::pair<const FieldDesc*, void*>> dst;
    forEachField(copy, [&](const FieldDesc& f, void* p) { dst.push_back({&f, p}); });
    size_t i = 0;
    forEachField(src, [&](const FieldDesc& f, void* p) {
      if (f.type->copy) f.type->copy(dst[i].second, p);
      // The index advances even when a type has no copy function, otherwise later fields would be
      // paired wrongly.
      ++i;
    });
    for (auto& [f, p] : dst) remapValue(*f->type, p, remap);
  }
  engine.endSceneBuild();

  GameObject* root = copies.front();
  Transform* rt = root->transform();
  if (parent) {
    rt->SetParent(parent, false);
  } else {
    // The local pose copied above was relative to the original's parent, so a copy without a
    // parent takes the world pose instead. A child at local (1, 0, 0) under an unrotated, unscaled
    // parent at (10, 0, 0) yields a copy at (11, 0, 0).
    rt->setPosition(original->transform()->position());
    rt->setRotation(original->transform()->rotation());
  }
  if (root->activeInHierarchy()) activateBuiltObject(root);
  return root;
}

GameObject* GameObject::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation) {
  GameObject* copy = Instantiate(original, nullptr);
  if (copy) {
    copy->transform()->setPosition(position);
    copy->transform()->setRotation(rotation);
  }
  return copy;
}

}  // namespace engine

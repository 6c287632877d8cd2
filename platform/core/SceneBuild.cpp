#include "platform/core/SceneBuild.h"

#include <cmath>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/CallList.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneManager.h"
#include "platform/io/JsonNumber.h"
#include "platform/io/Log.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

// Ids are kept as ObjectIds: content built on first activation resolves them long after the
// scene's build, when an object may be gone.
struct Scope;
using ScopePtr = std::shared_ptr<Scope>;
struct Scope {
  std::map<std::string, ObjectId> ids;
  ScopePtr parent;
};

struct PendingRef {
  void* field;
  const TypeDesc* type;
  std::string ref;
  Scope* scope;
  std::string where;
};

struct PendingCall {
  CallList* list;
  size_t index;
  std::string ref;
  json arg;
  Scope* scope;
  std::string where;
};

struct WorkItem {
  std::shared_ptr<json> holder;  // keeps merged prefab nodes alive
  const json* node;
  Transform* parent;
  ScopePtr scope;
  std::string file;
  std::string path;      // of the parent, for messages
  int depth;
  std::string placedBy;  // for objects of a prefab: " (placed by <file>: object '<path>')", for messages
  // While content kept for later is built: 1 for its root, 2 for an object whose parent is the
  // first of its name on a path that something outside asked for (`chain`, the parent's names
  // below the root); 0 otherwise.
  int track = 0;
  std::string chain;
};

// An object (or a component of one) below a placement whose content is not built yet, which a
// reference outside it names by path: the reference holds `id` until the content is built.
struct Reservation {
  std::string chain;                            // names below the placement: "Gate1/Marker"
  const ComponentType* component = nullptr;     // null: the object itself
  ObjectId id;
  std::string ref, where;                       // for the message when nothing takes it
  bool taken = false;
};

const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                           "scale", "components", "children", "prefab", "overrides"};


[[noreturn]] void fail(const std::string& where, const std::string& message) {
  throw SceneError(where + ": " + message);
}

// Deeper than any scene needs, and shallow enough for the recursive walks below (copying,
// counting, reading values) to stay well within the stack.
constexpr int kMaxNesting = 256;

// Refuses a document nested deeper than kMaxNesting; walks with its own stack, not recursion.
void checkNesting(const json& doc, const std::string& file) {
  std::vector<std::pair<const json*, int>> pending{{&doc, 1}};
  while (!pending.empty()) {
    auto [j, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxNesting) fail(file, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    if (j->is_structured())
      for (const json& child : *j)
        if (child.is_structured()) pending.push_back({&child, depth + 1});
  }
}

/// The member `key` of `j` when it is a string, else `fallback` (callers that need it to be a
/// string check that themselves, with a message).
std::string textOr(const json& j, const char* key, const std::string& fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

float number(const json& j, const std::string& where) {
  float value = 0;
  if (std::string why = readJsonFloat(j, value); !why.empty()) fail(where, why);
  return value;
}

std::vector<float> numbers(const json& j, size_t minCount, size_t maxCount, const std::string& where) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    fail(where, "expected an array of " + std::to_string(minCount) +
                    (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, got " +
                    describeJson(j));
  std::vector<float> out;
  for (auto& v : j) out.push_back(number(v, where));
  return out;
}

// Reads a JSON file; every failure is a SceneError naming the file.
json readJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot be read");
  // Read whole, then parsed from memory: parsing from the stream costs a call per character.
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) fail(path, "cannot be read");
  json j;
  try {
    j = json::parse(text);
  } catch (const std::exception& e) {
    // The parser quotes what it last read, which can be a whole long token.
    std::string reason = e.what();
    if (reason.size() > 300) reason = reason.substr(0, 297) + "...";
    fail(path, "not valid JSON: " + reason);
  }
  checkNesting(j, path);
  return j;
}

// The keys of one object: a prefab instance placed with no overrides and no children of its own
// reads its own keys first and the rest from the prefab's file, with no merged copy (a level
// places hundreds of such pieces).
struct ObjectKeys {
  const json* own = nullptr;   // the instance, or null
  const json* base = nullptr;  // the prefab, or the merged or plain node

  const json* find(const char* key) const {
    if (own && std::strcmp(key, "id") != 0 && std::strcmp(key, "children") != 0) {
      auto it = own->find(key);
      if (it != own->end()) return &*it;
    }
    auto it = base->find(key);
    return it != base->end() ? &*it : nullptr;
  }
};

}  // namespace

// An inactive prefab placement whose objects are made when it is first activated: a level that
// the gameplay scene holds but may never show costs one object until then.
struct DeferredContent {
  json node;        // the placement: a prefab name, its own name and keys
  ScopePtr scope;   // the ids around the placement
  std::string file, path, placedBy;
  int depth = 0;
  std::vector<Reservation> reservations;

  DeferredContent() = default;
  DeferredContent(const DeferredContent&) = delete;
  DeferredContent& operator=(const DeferredContent&) = delete;
  ~DeferredContent() {
    for (auto& r : reservations)
      if (!r.taken) ObjectTable::instance().remove(r.id);
  }

  ObjectId reserve(const std::string& chain, const ComponentType* component, const std::string& ref,
                   const std::string& where) {
    for (auto& r : reservations)
      if (r.chain == chain && r.component == component) return r.id;
    reservations.push_back({chain, component, ObjectTable::instance().reserve(), ref, where});
    return reservations.back().id;
  }

  // True when a reservation names `chain` or something below it.
  bool wanted(const std::string& chain) const {
    for (auto& r : reservations)
      if (!r.taken && r.chain.compare(0, chain.size(), chain) == 0 &&
          (r.chain.size() == chain.size() || r.chain[chain.size()] == '/'))
        return true;
    return false;
  }
};

struct SceneBuild::State {
  json doc;
  std::unique_ptr<Scene> scene;
  std::vector<WorkItem> stack;  // depth-first: the next object to create is at the back
  std::vector<ScopePtr> scopes;
  std::vector<PendingRef> refs;
  std::vector<PendingCall> calls;
  std::vector<std::pair<Component*, std::string>> components;  // with their location, for validate
  std::map<std::string, json> prefabs;
  std::map<std::string, std::string> prefabFiles;  // name -> path; a look-up is a file system call
  int total = 0;
  int created = 0;
  bool read = false;
  bool finished = false;
  std::string file;

  Engine* engine = nullptr;
  // Inactive prefab placements keep their content for their first activation (scene files).
  bool deferInactive = false;
  // Set while building content kept for later: its placement's object and the record.
  GameObject* lazyRoot = nullptr;
  DeferredContent* deferred = nullptr;

  ScopePtr newScope(const ScopePtr& parent) {
    scopes.push_back(std::make_shared<Scope>());
    scopes.back()->parent = parent;
    return scopes.back();
  }

  Scene* targetScene() const { return scene ? scene.get() : lazyRoot ? lazyRoot->scene() : nullptr; }

  const std::string& prefabFile(const std::string& name) {
    auto it = prefabFiles.find(name);
    if (it == prefabFiles.end()) it = prefabFiles.emplace(name, engine->scenes().findFile("prefabs", name)).first;
    return it->second;
  }

  const json& prefab(const std::string& name, const std::string& where) {
    auto it = prefabs.find(name);
    if (it != prefabs.end()) return it->second;
    std::string path = prefabFile(name);
    if (path.empty()) fail(where, "unknown prefab '" + name + "' (looked in " + engine->scenes().searchedFolders("prefabs") + ")");
    json j = readJsonFile(path);
    if (!j.is_object()) fail(path, "a prefab file holds one object");
    return prefabs[name] = std::move(j);
  }

  static int countObjects(const json& node) {
    int n = 1;
    if (node.is_object() && node.contains("children") && node["children"].is_array())
      for (auto& c : node["children"]) n += countObjects(c);
    return n;
  }

  // ---- values ----

  // One reader per kind of value; readValue picks by the field's type.
  void readValue(const json& j, const TypeDesc& t, void* field, Scope* scope, const std::string& where) {
    switch (t.kind) {
      case ValueKind::Bool: readBool(j, static_cast<bool*>(field), where); break;
      case ValueKind::Int:
      case ValueKind::Enum:
        readInt(j, static_cast<int32_t*>(field), where);
        if (std::string why = enumValueProblem(t, *static_cast<int32_t*>(field)); !why.empty()) fail(where, why);
        break;
      case ValueKind::Float: *static_cast<float*>(field) = number(j, where); break;
      case ValueKind::String: readString(j, static_cast<std::string*>(field), where); break;
      case ValueKind::Vector2:
      case ValueKind::Vector3:
      case ValueKind::Quaternion:
      case ValueKind::Color: readVectorLike(j, t.kind, field, where); break;
      case ValueKind::List: readList(j, t, field, scope, where); break;
      case ValueKind::Record: readRecord(j, t, field, scope, where); break;
      case ValueKind::ObjectRef:
      case ValueKind::ComponentRef: readReference(j, t, field, scope, where); break;
      case ValueKind::AssetRef: readAsset(j, t, field, where); break;
      case ValueKind::CallList: readCalls(j, static_cast<CallList*>(field), scope, where); break;
    }
  }

  static void readBool(const json& j, bool* out, const std::string& where) {
    if (!j.is_boolean()) fail(where, "expected true or false, got " + describeJson(j));
    *out = j.get<bool>();
  }

  static void readInt(const json& j, int32_t* out, const std::string& where) {
    if (!j.is_number()) fail(where, "expected an integer, got " + describeJson(j));
    double d = j.get<double>();
    if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) fail(where, "expected an integer, got " + describeJson(j));
    *out = static_cast<int32_t>(d);
  }

  // null clears the string.
  static void readString(const json& j, std::string* out, const std::string& where) {
    if (j.is_null()) {
      out->clear();
      return;
    }
    if (!j.is_string()) fail(where, "expected a string, got " + describeJson(j));
    *out = j.get<std::string>();
  }

  // Vectors, rotations and colours are arrays of numbers.
  static void readVectorLike(const json& j, ValueKind kind, void* field, const std::string& where) {
    switch (kind) {
      case ValueKind::Vector2: {
        auto v = numbers(j, 2, 2, where);
        *static_cast<Vector2*>(field) = Vector2(v[0], v[1]);
        break;
      }
      case ValueKind::Vector3: {
        auto v = numbers(j, 3, 3, where);
        *static_cast<Vector3*>(field) = Vector3(v[0], v[1], v[2]);
        break;
      }
      case ValueKind::Quaternion: {
        // Three numbers are Euler angles in degrees; four are x, y, z, w.
        auto v = numbers(j, 3, 4, where);
        // Four numbers are normalised in double: in float their squares overflow from about 1e19
        // (or vanish below 1e-19), and the rotation they name would come out as none.
        *static_cast<Quaternion*>(field) =
            v.size() == 3 ? Euler(v[0], v[1], v[2]) : Quaternion(glm::normalize(glm::dquat(v[3], v[0], v[1], v[2])));
        break;
      }
      case ValueKind::Color: {
        auto v = numbers(j, 3, 4, where);
        *static_cast<Color*>(field) = Color{v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
        break;
      }
      default: break;
    }
  }

  void readList(const json& j, const TypeDesc& t, void* field, Scope* scope, const std::string& where) {
    if (!j.is_array()) fail(where, "expected an array, got " + describeJson(j));
    t.resize(field, j.size());
    for (size_t i = 0; i < j.size(); ++i)
      readValue(j[i], *t.element, t.at(field, i), scope, where + "[" + std::to_string(i) + "]");
  }

  void readRecord(const json& j, const TypeDesc& t, void* field, Scope* scope, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object (" + t.name + "), got " + describeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldDesc* f = nullptr;
      for (auto& fd : t.fields)
        if (fd.name == it.key()) f = &fd;
      if (!f) fail(where + "." + it.key(), "unknown field of " + t.name);
      readValue(it.value(), *f->type, f->access(field), scope, where + "." + it.key());
    }
  }

  // An id or path, resolved once every object of the build exists; null clears it.
  void readReference(const json& j, const TypeDesc& t, void* field, Scope* scope, const std::string& where) {
    if (j.is_null()) {
      t.setRef(field, nullptr);
      return;
    }
    if (!j.is_string()) fail(where, "expected an object id or path, got " + describeJson(j));
    refs.push_back({field, &t, j.get<std::string>(), scope, where});
  }

  void readAsset(const json& j, const TypeDesc& t, void* field, const std::string& where) {
    if (j.is_null()) {
      t.setAsset(field, nullptr);
      return;
    }
    if (!j.is_string()) fail(where, "expected the name of a " + t.name + ", got " + describeJson(j));
    std::shared_ptr<Asset> asset;
    try {
      asset = engine->assets().load(t.name, j.get<std::string>());
    } catch (const std::exception& e) {
      fail(where, e.what());
    }
    if (!t.setAsset(field, asset)) fail(where, "'" + j.get<std::string>() + "' is not a " + t.name);
  }

  // Each call's target is resolved with the references; its argument once the method is known.
  void readCalls(const json& j, CallList* list, Scope* scope, const std::string& where) {
    if (!j.is_array()) fail(where, "expected an array of calls, got " + describeJson(j));
    for (size_t i = 0; i < j.size(); ++i) {
      const json& call = j[i];
      std::string w = where + "[" + std::to_string(i) + "]";
      if (!call.is_object() || !call.contains("target") || !call.contains("method") || !call["target"].is_string() ||
          !call["method"].is_string())
        fail(w, "a call needs \"target\" and \"method\" strings");
      for (auto it = call.begin(); it != call.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "component" && it.key() != "arg")
          fail(w + "." + it.key(), "unknown key of a call");
      PersistentCall pc;
      pc.method = call["method"].get<std::string>();
      if (call.contains("component")) {
        if (!call["component"].is_string()) fail(w + ".component", "expected a component type name");
        pc.componentType = call["component"].get<std::string>();
      }
      list->addPersistent(pc);
      calls.push_back({list, list->persistent().size() - 1, call["target"].get<std::string>(),
                       call.contains("arg") ? call["arg"] : json(), scope, w});
    }
  }

  // ---- objects ----

  void applyOverrides(json& base, const json& overrides, const std::string& where) {
    if (!overrides.is_array()) fail(where + ".overrides", "expected an array");
    for (size_t i = 0; i < overrides.size(); ++i) {
      const json& o = overrides[i];
      std::string w = where + ".overrides[" + std::to_string(i) + "]";
      if (!o.is_object() || !o.contains("component") || !o["component"].is_string() || !o.contains("fields") ||
          !o["fields"].is_object() || (o.contains("path") && !o["path"].is_string()))
        fail(w, "an override needs \"component\" (a type name) and \"fields\" (an object), and may name a \"path\"");
      json* node = &base;
      std::string path = textOr(o, "path", "");
      std::stringstream ss(path);
      std::string part;
      while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        json* next = nullptr;
        if (node->contains("children") && (*node)["children"].is_array())
          for (auto& c : (*node)["children"])
            if (textOr(c, "name", "") == part) {
              next = &c;
              break;
            }
        if (!next) fail(w + ".path", "the prefab has no child '" + path + "'");
        node = next;
      }
      json* comp = nullptr;
      if (node->contains("components") && (*node)["components"].is_array())
        for (auto& c : (*node)["components"])
          if (textOr(c, "type", "") == o["component"].get<std::string>()) {
            comp = &c;
            break;
          }
      if (!comp) fail(w + ".component", "the prefab object has no " + o["component"].dump());
      for (auto it = o["fields"].begin(); it != o["fields"].end(); ++it) (*comp)[it.key()] = it.value();
    }
  }

  // A placement whose content waits for its first activation: an inactive prefab instance that
  // names itself and adds nothing of its own (no overrides or children), so that its object can
  // be made, found and referenced without reading the prefab.
  bool deferrable(const json& node) const {
    if (!deferInactive || !node.contains("prefab") || node.contains("overrides") || node.contains("children"))
      return false;
    auto name = node.find("name");
    auto active = node.find("active");
    return name != node.end() && name->is_string() && active != node.end() && active->is_boolean() &&
           !active->get<bool>() && node["prefab"].is_string();
  }

  // Tag, layer, active flag and local pose of a new object.
  void applyObjectKeys(GameObject* go, const ObjectKeys& keys, Scope* scope, const std::string& where) {
    if (const json* tag = keys.find("tag")) {
      if (!tag->is_string()) fail(where + ".tag", "expected a string");
      go->setTag(tag->get<std::string>());
    }
    if (const json* layerValue = keys.find("layer")) {
      int layer = 0;
      readValue(*layerValue, typeDesc<int>(), &layer, scope, where + ".layer");
      if (layer < 0 || layer > 31) fail(where + ".layer", "a layer is 0 to 31");
      go->setLayer(layer);
    }
    if (const json* activeValue = keys.find("active")) {
      bool active = true;
      readValue(*activeValue, typeDesc<bool>(), &active, scope, where + ".active");
      go->activeSelf_ = active;
      GameObject::hierarchyChanged();
    }
    Transform* t = go->transform();
    if (const json* position = keys.find("position")) {
      Vector3 p;
      readValue(*position, typeDesc<Vector3>(), &p, scope, where + ".position");
      t->setLocalPosition(p);
    }
    if (const json* rotation = keys.find("rotation")) {
      Quaternion q;
      readValue(*rotation, typeDesc<Quaternion>(), &q, scope, where + ".rotation");
      t->setLocalRotation(q);
    }
    if (const json* scale = keys.find("scale")) {
      Vector3 s;
      readValue(*scale, typeDesc<Vector3>(), &s, scope, where + ".scale");
      t->setLocalScale(s);
    }
    // Every number may fit a float and the place they make in the world still not (a child far
    // out under a parent far out, scales multiplied): the object would stand at infinity. Only a
    // pose of its own can take it there, since its parent's was checked when it was made.
    auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    const char* beyond = "its place in the world, with its parents' positions, rotations and scales, is beyond float range";
    if (keys.find("position") || keys.find("scale")) {
      if (!finite(t->position())) fail(where + (keys.find("position") ? ".position" : ".scale"), beyond);
      if (!finite(t->lossyScale())) fail(where + ".scale", beyond);
    }
  }

  // Gives reserved ids (of references made before this content existed) to the object and to
  // its components, once the object is the first of its name along the reserved path.
  void takeReservations(GameObject* go, const std::string& chain, bool components) {
    for (auto& r : deferred->reservations) {
      if (r.taken || r.chain != chain || (r.component != nullptr) != components) continue;
      if (!r.component) {
        if (ObjectTable::instance().adopt(*go, r.id)) r.taken = true;
        continue;
      }
      Component* c = go->GetComponent(*r.component);
      const ObjectId old = c ? c->id() : ObjectId{};
      if (!c || !ObjectTable::instance().adopt(*c, r.id)) continue;
      r.taken = true;
      engine->componentRenumbered(c, old);
    }
  }

  // Creates every object on the stack, then resolves the references and checks the result.
  void buildAll() {
    while (!stack.empty()) {
      WorkItem item = std::move(stack.back());
      stack.pop_back();
      createObject(std::move(item));
    }
    resolve();
    validateAll();
  }

  void createObject(WorkItem item) {
    const json& node = *item.node;
    if (!node.is_object())
      fail(item.file + ": object under '" + item.path + "'" + item.placedBy, "expected an object, got " + describeJson(node));
    // Where this node is in its own file; an unnamed prefab instance goes by the prefab's name.
    auto located = [&](const std::string& name) {
      return item.file + ": object '" + item.path + (item.path.empty() ? "" : "/") + name + "'" + item.placedBy;
    };
    std::string shownName = textOr(node, "name", "");
    if (shownName.empty() && node.contains("prefab") && node["prefab"].is_string()) {
      const std::string& prefabName = node["prefab"].get<std::string>();
      shownName = textOr(prefab(prefabName, located(prefabName)), "name", prefabName);
    }
    if (shownName.empty()) shownName = "GameObject";
    const std::string placement = located(shownName);
    std::string where = placement;
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!kObjectKeys.count(it.key())) fail(where + "." + it.key(), "unknown key of an object");

    // The lazily built placement's own object exists already, in its place.
    const bool reuseRoot = item.track == 1;
    // Whether this is the first object of its name along a path reserved from outside.
    std::string chain;
    bool tracked = reuseRoot;
    if (item.track == 2) {
      chain = item.chain.empty() ? shownName : item.chain + "/" + shownName;
      tracked = deferred->wanted(chain) && !(item.parent && item.parent->Find(shownName));
    }

    if (!reuseRoot && deferrable(node) && !(tracked && deferred->wanted(chain))) {
      createPlaceholder(item, node, where);
      return;
    }

    ObjectKeys keys{nullptr, &node};
    std::shared_ptr<json> holder = item.holder;
    ScopePtr ownScope = item.scope;
    std::string file = item.file;
    std::string path = item.path;          // of this object's parent, in `file`
    std::string placedBy = item.placedBy;  // for this object and its children
    std::string prefabRootName;            // set for a prefab instance
    if (node.contains("prefab")) {
      if (!node["prefab"].is_string()) fail(where + ".prefab", "expected a prefab name");
      if (item.depth > 16) fail(where, "prefabs nested too deeply (a prefab that contains itself?)");
      std::string prefabName = node["prefab"].get<std::string>();
      const json& base = prefab(prefabName, where);
      if (!node.contains("overrides") && !node.contains("children")) {
        // Children point into the prefab itself, which the build keeps until it ends.
        keys = {&node, &base};
        holder = nullptr;
      } else {
        auto merged = std::make_shared<json>(base);
        for (auto it = node.begin(); it != node.end(); ++it) {
          const std::string& k = it.key();
          if (k == "prefab" || k == "overrides" || k == "children" || k == "id") continue;
          (*merged)[k] = it.value();
        }
        if (node.contains("overrides")) applyOverrides(*merged, node["overrides"], where);
        if (node.contains("children")) {
          if (!node["children"].is_array()) fail(where + ".children", "expected an array");
          for (auto& c : node["children"]) (*merged)["children"].push_back(c);
        }
        merged->erase("prefab");
        holder = merged;
        keys = {nullptr, merged.get()};
      }
      ownScope = newScope(item.scope);  // ids inside the prefab are its own
      // From here on a problem is in the prefab's file, at its object path, placed by `placement`.
      file = prefabFile(prefabName);
      // Objects are named as the prefab's file has them, whatever name the instance gives.
      prefabRootName = textOr(base, "name", "GameObject");
      placedBy = " (placed by " + placement + ")";
      where = file + ": object '" + prefabRootName + "'" + placedBy;
      total += countObjects(holder ? *holder : base) - 1;
    }
    const json* nameValue = keys.find("name");
    if (nameValue && !nameValue->is_string()) fail(where + ".name", "expected a string");
    std::string name = nameValue ? nameValue->get<std::string>() : "GameObject";

    GameObject* go = reuseRoot ? lazyRoot : engine->createObject(name, targetScene());
    if (tracked && !reuseRoot) takeReservations(go, chain, false);
    if (item.parent && !reuseRoot) go->transform()->SetParent(item.parent, false);
    if (node.contains("id") && !reuseRoot) {
      if (!node["id"].is_string()) fail(where + ".id", "expected a string");
      std::string id = node["id"].get<std::string>();
      if (item.scope->ids.count(id)) fail(where + ".id", "duplicate id '" + id + "'");
      item.scope->ids[id] = go->id();
    }
    if (const json* ownId = keys.find("id"); ownScope != item.scope && ownId && ownId->is_string())
      ownScope->ids[ownId->get<std::string>()] = go->id();

    applyObjectKeys(go, keys, ownScope.get(), where);
    if (const json* components = keys.find("components")) {
      const json& comps = *components;
      if (!comps.is_array()) fail(where + ".components", "expected an array");
      for (size_t i = 0; i < comps.size(); ++i) addComponent(go, comps[i], ownScope.get(), where);
    }
    if (tracked) takeReservations(go, chain, true);
    if (const json* childList = keys.find("children")) {
      const json& children = *childList;
      if (!children.is_array()) fail(where + ".children", "expected an array");
      const std::string& shown = prefabRootName.empty() ? name : prefabRootName;
      std::string childPath = !prefabRootName.empty() || path.empty() ? shown : path + "/" + shown;
      for (size_t i = children.size(); i-- > 0;)
        stack.push_back({holder, &children[i], go->transform(), ownScope, file, childPath, item.depth + 1, placedBy,
                         tracked ? 2 : 0, chain});
    }
    ++created;
  }

  // The object of a placement whose content waits for its first activation: its name, id, tag,
  // layer, flag and pose as the placement gives them. The prefab is only looked for.
  void createPlaceholder(const WorkItem& item, const json& node, const std::string& where) {
    const std::string prefabName = node["prefab"].get<std::string>();
    if (prefabFile(prefabName).empty())
      fail(where, "unknown prefab '" + prefabName + "' (looked in " + engine->scenes().searchedFolders("prefabs") + ")");
    const std::string name = node["name"].get<std::string>();
    GameObject* go = engine->createObject(name, targetScene());
    if (item.parent) go->transform()->SetParent(item.parent, false);
    if (node.contains("id")) {
      if (!node["id"].is_string()) fail(where + ".id", "expected a string");
      std::string id = node["id"].get<std::string>();
      if (item.scope->ids.count(id)) fail(where + ".id", "duplicate id '" + id + "'");
      item.scope->ids[id] = go->id();
    }
    applyObjectKeys(go, ObjectKeys{nullptr, &node}, item.scope.get(), where);
    auto content = std::make_shared<DeferredContent>();
    content->node = node;
    content->scope = item.scope;
    content->file = item.file;
    content->path = item.path;
    content->placedBy = item.placedBy;
    content->depth = item.depth;
    go->deferred_ = std::move(content);
    ++created;
  }

  void addComponent(GameObject* go, const json& c, Scope* scope, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      fail(where + ".components", "each component needs a \"type\"");
    std::string typeName = c["type"].get<std::string>();
    std::string w = where + ": component '" + typeName + "'";
    const ComponentType* type = ComponentType::find(typeName);
    if (!type) fail(w, "unknown component type");
    if (type == &Transform::staticType()) fail(w, "use position, rotation and scale on the object");
    if (!type->canCreate()) fail(w, "this component type cannot be placed in a scene");
    Component* comp = go->AddComponent(*type);
    for (auto it = c.begin(); it != c.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      if (key == "enabled") {
        bool e = true;
        readValue(it.value(), typeDesc<bool>(), &e, scope, w + ": field 'enabled'");
        comp->enabled_ = e;
        continue;
      }
      const FieldDesc* field = nullptr;
      const ComponentType* owner = nullptr;
      for (const ComponentType* t = type; t && !field; t = t->base())
        for (auto& f : t->fields())
          if (f.name == key) {
            field = &f;
            owner = t;
            break;
          }
      if (!field) fail(w + ": field '" + key + "'", "unknown field");
      readValue(it.value(), *field->type, field->access(owner->self(comp)), scope, w + ": field '" + key + "'");
    }
    components.push_back({comp, w});
  }

  // ---- references ----

  // What a reference names: an object, or a path below a placement whose content is not built
  // yet (the reference then holds a reserved id, see Reservation).
  struct Found {
    GameObject* object = nullptr;
    DeferredContent* later = nullptr;
    std::string chain;
    explicit operator bool() const { return object || later; }
    ObjectId reserve(const ComponentType* component, const std::string& ref, const std::string& where) const {
      return later->reserve(chain, component, ref, where);
    }
  };

  Found lookup(const std::string& ref, Scope* scope) {
    for (Scope* s = scope; s; s = s->parent.get()) {
      auto it = s->ids.find(ref);
      if (it != s->ids.end()) return {static_cast<GameObject*>(ObjectTable::instance().resolve(it->second)), nullptr, {}};
    }
    // A path from a root: "Canvas/Hud/Timer". Searched in the scene being built, then in the
    // loaded scenes (for prefabs placed at run time).
    std::vector<std::string> parts;
    std::stringstream ss(ref);
    std::string part;
    while (std::getline(ss, part, '/'))
      if (!part.empty()) parts.push_back(part);
    if (parts.empty()) return {};
    std::vector<const std::vector<GameObject*>*> rootLists;
    if (scene) rootLists.push_back(&scene->roots());
    rootLists.push_back(&engine->activeScene()->roots());
    rootLists.push_back(&engine->persistentScene()->roots());
    for (auto* roots : rootLists)
      for (GameObject* root : *roots) {
        if (root->name() != parts[0]) continue;
        Transform* t = root->transform();
        for (size_t i = 1; t && i < parts.size(); ++i) {
          if (DeferredContent* later = t->gameObject()->deferred_.get()) {
            Found found{nullptr, later, parts[i]};
            for (size_t k = i + 1; k < parts.size(); ++k) found.chain += "/" + parts[k];
            return found;
          }
          t = t->Find(parts[i]);
        }
        if (t) return {t->gameObject(), nullptr, {}};
      }
    return {};
  }

  void resolve() {
    for (auto& r : refs) {
      Found found = lookup(r.ref, r.scope);
      if (!found) fail(r.where, "no object with id or path '" + r.ref + "'");
      if (r.type->kind == ValueKind::ObjectRef) {
        if (found.later)
          r.type->setRefId(r.field, found.reserve(nullptr, r.ref, r.where));
        else
          r.type->setRef(r.field, found.object);
      } else {
        const ComponentType& wanted = r.type->componentType();
        if (found.later) {
          r.type->setRefId(r.field, found.reserve(&wanted, r.ref, r.where));
          continue;
        }
        Component* c = found.object->GetComponent(wanted);
        if (!c) fail(r.where, "object '" + r.ref + "' has no " + wanted.name());
        r.type->setRef(r.field, c);
      }
    }
    for (auto& call : calls) {
      PersistentCall& pc = call.list->persistent()[call.index];
      Found found = lookup(call.ref, call.scope);
      if (!found) fail(call.where, "no object with id or path '" + call.ref + "'");
      CallArg::Kind wanted = CallArg::Kind::None;
      if (pc.componentType.empty()) {
        if (pc.method != "SetActive") fail(call.where, "a scene object offers only SetActive; name a \"component\"");
        pc.target = found.later ? found.reserve(nullptr, call.ref, call.where) : found.object->id();
        wanted = CallArg::Kind::Bool;
      } else {
        const ComponentType* type = ComponentType::find(pc.componentType);
        if (!type) fail(call.where + ".component", "unknown component type " + pc.componentType);
        Component* c = found.later ? nullptr : found.object->GetComponent(*type);
        if (!found.later && !c) fail(call.where, "object '" + call.ref + "' has no " + pc.componentType);
        const MethodDesc* m = (c ? c->type() : *type).findMethod(pc.method);
        if (!m) fail(call.where + ".method", pc.componentType + " has no method " + pc.method);
        pc.target = c ? c->id() : found.reserve(type, call.ref, call.where);
        wanted = m->arg;
      }
      pc.arg = readArg(call.arg, wanted, call.scope, call.where + ".arg");
    }
    refs.clear();
    calls.clear();
  }

  CallArg readArg(const json& j, CallArg::Kind kind, Scope* scope, const std::string& where) {
    CallArg a;
    a.kind = kind;
    switch (kind) {
      case CallArg::Kind::None:
        if (!j.is_null()) fail(where, "the method takes no argument");
        break;
      case CallArg::Kind::Bool: readValue(j, typeDesc<bool>(), &a.b, scope, where); break;
      case CallArg::Kind::Int: readValue(j, typeDesc<int>(), &a.i, scope, where); break;
      case CallArg::Kind::Float: a.f = number(j, where); break;
      case CallArg::Kind::String: readValue(j, typeDesc<std::string>(), &a.s, scope, where); break;
      case CallArg::Kind::Object:
        if (!j.is_null()) {
          if (!j.is_string()) fail(where, "expected an object id or path");
          const std::string ref = j.get<std::string>();
          Found found = lookup(ref, scope);
          if (!found) fail(where, "no object with id or path '" + ref + "'");
          a.object = found.later ? found.reserve(nullptr, ref, where) : found.object->id();
        }
        break;
    }
    return a;
  }

  void validateAll() {
    for (auto& [c, where] : components) {
      std::string problem = c->validate();
      if (!problem.empty()) fail(where, problem);
    }
    components.clear();
  }

  GameObject* buildDetached(const json& node, Transform* parent, const std::string& label);

  void discard() {
    if (!scene) return;
    for (GameObject* root : std::vector<GameObject*>(scene->roots())) engine->requestDestroy(root);
    engine->flush();
    scene.reset();
  }
};

namespace {
struct BuildGuard {
  Engine& e;
  explicit BuildGuard(Engine& engine) : e(engine) { e.beginSceneBuild(); }
  ~BuildGuard() { e.endSceneBuild(); }
};
}  // namespace

SceneBuild::SceneBuild(Engine& engine, std::string sceneName, std::string path)
    : state_(std::make_unique<State>()), engine_(engine), sceneName_(std::move(sceneName)), path_(std::move(path)) {
  state_->engine = &engine_;
  state_->file = path_;
  state_->deferInactive = true;
}

SceneBuild::~SceneBuild() {
  if (state_) state_->discard();
}

void SceneBuild::read() {
  state_->doc = readJsonFile(path_);
  const json& doc = state_->doc;
  if (!doc.is_object()) throw SceneError(path_ + ": a scene file holds one object with \"objects\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "name" && it.key() != "objects")
      throw SceneError(path_ + ": " + it.key() + ": unknown key of a scene");
  if (!doc.contains("objects") || !doc["objects"].is_array()) throw SceneError(path_ + ": \"objects\" must be an array");
  state_->scene = std::make_unique<Scene>(sceneName_);
  ScopePtr root = state_->newScope(nullptr);
  const json& objects = doc["objects"];
  for (size_t i = objects.size(); i-- > 0;) state_->stack.push_back({nullptr, &objects[i], nullptr, root, path_, "", 0, "", 0, ""});
  for (auto& o : objects) state_->total += State::countObjects(o);
  state_->read = true;
}

bool SceneBuild::createSome(int maxObjects) {
  BuildGuard guard(engine_);
  for (int i = 0; i < maxObjects && !state_->stack.empty(); ++i) {
    WorkItem item = std::move(state_->stack.back());
    state_->stack.pop_back();
    state_->createObject(std::move(item));
  }
  return state_->stack.empty();
}

void SceneBuild::finish() {
  BuildGuard guard(engine_);
  state_->resolve();
  state_->validateAll();
  state_->finished = true;
}

float SceneBuild::progress() const {
  if (!state_->read) return 0.0f;
  if (state_->finished) return 0.9f;
  float built = state_->total > 0 ? static_cast<float>(state_->created) / static_cast<float>(state_->total) : 1.0f;
  return 0.1f + 0.75f * std::min(1.0f, built);
}

std::unique_ptr<Scene> SceneBuild::takeScene() { return std::move(state_->scene); }

void activateBuiltObject(GameObject* root) {
  std::vector<GameObject*> objects;
  root->collectSubtree(objects, false);
  for (GameObject* o : objects) {
    if (o->isDestroying() || !o->activeInHierarchy()) continue;
    // Index loop: Awake may add components.
    for (size_t i = 0; i < o->components().size(); ++i) Component::activate(o->components()[i].get());
  }
}


GameObject* SceneBuild::State::buildDetached(const json& node, Transform* parent, const std::string& label) {
  Engine& engine = *this->engine;
  State& state = *this;
  {
    BuildGuard guard(engine);
    ScopePtr root = state.newScope(nullptr);
    state.scene = std::make_unique<Scene>("(instantiate)");
    state.stack.push_back({nullptr, &node, nullptr, root, label, "", 0, "", 0, ""});
    state.total = SceneBuild::State::countObjects(node);
    state.buildAll();
  }
  GameObject* go = state.scene->roots().front();
  // Move into the live scene, then wake it up.
  state.scene->removeRoot(go);
  std::vector<GameObject*> subtree;
  go->collectSubtree(subtree, true);
  for (GameObject* o : subtree) o->scene_ = engine.activeScene();
  engine.activeScene()->addRoot(go);
  state.scene.reset();
  if (parent) go->transform()->SetParent(parent, false);
  if (go->activeInHierarchy()) activateBuiltObject(go);
  return go;
}

void SceneBuild::buildDeferred(GameObject* root) {
  // Taken off the object first: a reference made during the build finds the object itself.
  std::shared_ptr<DeferredContent> content = std::move(root->deferred_);
  root->deferred_.reset();
  if (!content) return;
  Engine& engine = Engine::current();
  State state;
  state.engine = &engine;
  state.deferInactive = true;
  state.lazyRoot = root;
  state.deferred = content.get();
  std::string firstProblem;
  try {
    BuildGuard guard(engine);
    state.stack.push_back({nullptr, &content->node, root->transform()->parent(), content->scope, content->file,
                           content->path, content->depth, content->placedBy, 1, ""});
    state.buildAll();
  } catch (const std::exception& e) {
    // What was built stays, as a scene load keeps nothing half made only because it can
    // discard the whole scene; here the rest of the scene is already in play.
    Log::error(e.what());
    if (firstProblem.empty()) firstProblem = e.what();
  }
  for (const Reservation& r : content->reservations)
    if (!r.taken) {
      std::string problem = r.where + ": " +
                            (r.component ? "no object with a " + r.component->name() + " at path '" + r.ref + "'"
                                         : "no object with id or path '" + r.ref + "'");
      Log::error(problem);
      if (firstProblem.empty()) firstProblem = problem;
    }
  // Content shown half built (a level without its road or its gates) is no better than a scene
  // that cannot be loaded at all, and is told the same way.
  if (!firstProblem.empty()) engine.scenes().contentFailed(firstProblem);
}

GameObject* SceneBuild::instantiatePrefab(Engine& engine, const std::string& name, Transform* parent) {
  State state;
  state.engine = &engine;
  json node = {{"prefab", name}};
  try {
    return state.buildDetached(node, parent, "prefab '" + name + "'");
  } catch (...) {
    state.discard();
    throw;
  }
}

GameObject* SceneBuild::instantiateJson(Engine& engine, const std::string& jsonText, const std::string& label) {
  State state;
  state.engine = &engine;
  json node;
  try {
    node = json::parse(jsonText);
  } catch (const std::exception& e) {
    throw SceneError(label + ": not valid JSON: " + e.what());
  }
  checkNesting(node, label);
  try {
    return state.buildDetached(node, nullptr, label);
  } catch (...) {
    state.discard();
    throw;
  }
}

}  // namespace engine

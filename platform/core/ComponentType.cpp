/*
 * Looks up component types by scene-file name and follows base_ links to answer questions about
 * inheritance. A type is registered as the last step of define, once its fields and methods are
 * filled in.
 */
#include "platform/core/ComponentType.h"

#include <stdexcept>

#include "platform/core/Component.h"

namespace engine {

namespace {
std::map<std::string, ComponentType*>& registry() {
  static std::map<std::string, ComponentType*> types;
  return types;
}
}  // namespace

bool ComponentType::isA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

std::unique_ptr<Component> ComponentType::create() const {
  if (!create_) throw std::invalid_argument("component type " + name_ + " cannot be created");
  return create_();
}

const MethodDesc* ComponentType::findMethod(const std::string& name) const {
  // Starts at the most derived type, so its method hides a base's of the same name.
  for (const ComponentType* t = this; t; t = t->base_) {
    auto it = t->methods_.find(name);
    if (it != t->methods_.end()) return &it->second;
  }
  return nullptr;
}

const ComponentType* ComponentType::find(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentType::all() {
  std::vector<const ComponentType*> out;
  for (auto& [name, t] : registry()) out.push_back(t);
  return out;
}

void ComponentType::registerType(ComponentType* type) {
  // emplace leaves an existing entry alone, so the first type keeps the name and a different
  // second one throws.
  auto [it, inserted] = registry().emplace(type->name_, type);
  if (!inserted && it->second != type)
    throw std::logic_error("two component types are registered as " + type->name_);
}

// The root is not passed to registerType, so find does not return it; with create_ left empty,
// create throws.
const ComponentType& ComponentType::defineRoot(const char* name) {
  auto* type = new ComponentType();
  type->name_ = name;
  type->toSelf_ = [](Component* c) -> void* { return c; };
  type->isInstance_ = [](const Component* c) { return c != nullptr; };
  return *type;
}

}  // namespace engine

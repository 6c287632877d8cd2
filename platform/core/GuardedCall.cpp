/*
 * Formats and logs an exception thrown by a component's hook; the component and its game object
 * must still exist, since both are dereferenced.
 */
#include "platform/core/GuardedCall.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"

namespace engine {

void logHookFailure(const Component* c, std::string_view hook, const std::exception& e) {
  Log::error(c->gameObject()->name() + " (" + c->type().name() + ")." + std::string(hook) + ": " + e.what());
}

}  // namespace engine

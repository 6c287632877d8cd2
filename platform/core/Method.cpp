/*
 * Holds the parts of method calls that need no template: labels for argument kinds and the lookup
 * of object arguments.
 */
#include "platform/core/Method.h"

namespace engine {

const char* argKindName(CallArg::Kind kind) {
  switch (kind) {
    case CallArg::Kind::None: return "no argument";
    case CallArg::Kind::Bool: return "bool";
    case CallArg::Kind::Int: return "int";
    case CallArg::Kind::Float: return "float";
    case CallArg::Kind::String: return "string";
    case CallArg::Kind::Object: return "object";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

Object* resolveCallObject(const CallArg& arg) { return ObjectTable::instance().resolve(arg.object); }

}  // namespace engine

/*
 * Turns member functions with different parameters into callbacks of one signature, so a caller
 * needs only a component and a CallArg. The makeMethod overload is chosen by the parameter type;
 * it records the matching kind and stores a lambda that passes on the matching CallArg member.
 */
#pragma once
// Methods of a component that can be named in data: timed invocations and scene call lists.
// A method takes no argument or one bool, int, float, string or object argument.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/Object.h"

namespace engine {

class Component;

struct CallArg {
  enum class Kind { None, Bool, Int, Float, String, Object };
  Kind kind = Kind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  // Kept as an id, so an object freed before the call resolves to null.
  ObjectId object;
};

const char* argKindName(CallArg::Kind kind);

struct MethodDesc {
  std::string name;
  CallArg::Kind arg = CallArg::Kind::None;
  // The component must really be of the type the method was made for, as the cast is unchecked.
  // The kind is not compared either: a bool method given an Int argument receives `b`, false by
  // default.
  std::function<void(Component*, const CallArg&)> call;
};

Object* resolveCallObject(const CallArg& arg);

template <class T>
MethodDesc makeMethod(const char* name, void (T::*fn)()) {
  return {name, CallArg::Kind::None, [fn](Component* c, const CallArg&) { (static_cast<T*>(c)->*fn)(); }};
}
template <class T>
MethodDesc makeMethod(const char* name, void (T::*fn)(bool)) {
  return {name, CallArg::Kind::Bool, [fn](Component* c, const CallArg& a) { (static_cast<T*>(c)->*fn)(a.b); }};
}
template <class T>
MethodDesc makeMethod(const char* name, void (T::*fn)(int)) {
  return {name, CallArg::Kind::Int, [fn](Component* c, const CallArg& a) { (static_cast<T*>(c)->*fn)(a.i); }};
}
template <class T>
MethodDesc makeMethod(const char* name, void (T::*fn)(float)) {
  return {name, CallArg::Kind::Float, [fn](Component* c, const CallArg& a) { (static_cast<T*>(c)->*fn)(a.f); }};
}
template <class T>
MethodDesc makeMethod(const char* name, void (T::*fn)(const std::string&)) {
  return {name, CallArg::Kind::String, [fn](Component* c, const CallArg& a) { (static_cast<T*>(c)->*fn)(a.s); }};
}
template <class T>
MethodDesc makeMethod(const char* name, void (T::*fn)(std::string)) {
  return {name, CallArg::Kind::String, [fn](Component* c, const CallArg& a) { (static_cast<T*>(c)->*fn)(a.s); }};
}
// An object that is gone or not an O reaches the method as null, so such methods must accept null.
template <class T, class O>
MethodDesc makeMethod(const char* name, void (T::*fn)(O*)) {
  return {name, CallArg::Kind::Object, [fn](Component* c, const CallArg& a) {
            (static_cast<T*>(c)->*fn)(dynamic_cast<O*>(resolveCallObject(a)));
          }};
}

}  // namespace engine

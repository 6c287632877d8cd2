/*
 * Converts records to and from JSON by walking their type descriptions, with no knowledge of the
 * C++ types. Both public functions first refuse a type that is not a record or that contains
 * references, then recurse through a pair of mutually recursive functions, one for values and one
 * for records. Reading carries the path of the current field along, so that a failure deep inside
 * can name it. Such failures travel as ReadError up to overwrite(), which turns them into a
 * result.
 */
#include "platform/core/JsonRecord.h"

#include "platform/io/JsonFloat.h"
#include "platform/io/JsonNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

// ---- checks ----

// Plain records hold values only. Checked over the whole type, not only the members a text
// happens to contain, so a record type that could never be saved fails on every use.
void checkPlain(const TypeDesc& type, const std::string& where) {
  switch (type.kind) {
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef:
    case ValueKind::AssetRef:
    case ValueKind::CallList:
      throw std::invalid_argument("JsonRecord: field \"" + where + "\" is a " + type.name +
                                  "; plain records hold only values");
    case ValueKind::List:
      // Brackets without an index stand for every element, so a reference inside a list of records
      // is reported as "items[].target".
      checkPlain(*type.element, where + "[]");
      break;
    case ValueKind::Record:
      for (const FieldDesc& f : type.fields) checkPlain(*f.type, where.empty() ? f.name : where + "." + f.name);
      break;
    default:
      break;
  }
}

// ---- writing ----

ordered_json writeValue(const TypeDesc& type, const void* value);

// Members appear in the order of `type.fields`, because ordered_json keeps insertion order where
// plain json would sort the names. The const_cast is there because `access` takes a mutable
// address; the record is only read.
ordered_json writeRecord(const TypeDesc& type, const void* record) {
  ordered_json object = ordered_json::object();
  for (const FieldDesc& f : type.fields)
    object[f.name] = writeValue(*f.type, f.access(const_cast<void*>(record)));
  return object;
}

ordered_json writeFloats(const float* components, const char* const* names, int count) {
  ordered_json object = ordered_json::object();
  for (int i = 0; i < count; ++i) object[names[i]] = jsonNumberForFloat(components[i]);
  return object;
}

constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};

ordered_json writeValue(const TypeDesc& type, const void* value) {
  switch (type.kind) {
    case ValueKind::Bool: return *static_cast<const bool*>(value);
    case ValueKind::Int: return *static_cast<const int32_t*>(value);
    // Enums are accessed through int32_t here and in readValue, so a described enum must be 32
    // bits wide.
    case ValueKind::Enum: return *static_cast<const int32_t*>(value);
    case ValueKind::Float: return jsonNumberForFloat(*static_cast<const float*>(value));
    case ValueKind::String: return *static_cast<const std::string*>(value);
    case ValueKind::Vector2: {
      auto& v = *static_cast<const Vector2*>(value);
      float c[] = {v.x, v.y};
      return writeFloats(c, kXyzw, 2);
    }
    case ValueKind::Vector3: {
      auto& v = *static_cast<const Vector3*>(value);
      float c[] = {v.x, v.y, v.z};
      return writeFloats(c, kXyzw, 3);
    }
    case ValueKind::Quaternion: {
      auto& q = *static_cast<const Quaternion*>(value);
      float c[] = {q.x, q.y, q.z, q.w};
      return writeFloats(c, kXyzw, 4);
    }
    case ValueKind::Color: {
      auto& col = *static_cast<const Color*>(value);
      float c[] = {col.r, col.g, col.b, col.a};
      return writeFloats(c, kRgba, 4);
    }
    case ValueKind::List: {
      ordered_json array = ordered_json::array();
      void* list = const_cast<void*>(value);
      size_t n = type.size(list);
      for (size_t i = 0; i < n; ++i) array.push_back(writeValue(*type.element, type.at(list, i)));
      return array;
    }
    case ValueKind::Record: return writeRecord(type, value);
    default: break;  // refused by checkPlain
  }
  return nullptr;
}

// ---- reading ----

// A read failure with the path of the field it happened in.
struct ReadError {
  // This is not a std::exception, so a handler for that type does not catch it; overwrite() has to
  // catch it by name.
  std::string message;
};

// The library calls both 3 and 3.5 "number". Telling them apart makes a message such as "expected
// integer, got number" meaningful for 3.5.
const char* jsonTypeName(const json& j) {
  if (j.is_number_integer()) return "integer";
  if (j.is_number_float()) return "number";
  return j.type_name();
}

[[noreturn]] void mismatch(const std::string& where, const char* expected, const json& got) {
  throw ReadError{"field \"" + where + "\": expected " + expected + ", got " + jsonTypeName(got)};
}

// Accepts only numbers written as integers: 2.0 is parsed as a float and refused, even though its
// value is whole.
int32_t readInt32(const json& j, const std::string& where, const char* expected) {
  if (!j.is_number_integer()) mismatch(where, expected, j);
  bool fits;
  int64_t v = 0;
  // The parser stores non-negative integers as unsigned, so the range is tested before the cast to
  // signed. Cast first, 18446744073709551615 would become -1 and pass as a valid int32_t.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    fits = u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    v = static_cast<int64_t>(u);
  } else {
    v = j.get<int64_t>();
    fits = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
  }
  if (!fits) throw ReadError{"field \"" + where + "\": " + j.dump() + " is out of the 32-bit range"};
  return static_cast<int32_t>(v);
}

// Integers are accepted as well, so a float field can be given as 3 or 3.0.
float readFloat(const json& j, const std::string& where) {
  if (!j.is_number()) mismatch(where, "number", j);
  // Beyond float range the value would turn into infinity, which cannot be written back.
  float v = 0;
  if (std::string why = readJsonFloat(j, v); !why.empty()) throw ReadError{"field \"" + where + "\": " + why};
  return v;
}

// The caller fills `components` with the current values, and names missing from the object leave
// theirs alone. Reading {"y": 5} over (1, 2, 3) gives (1, 5, 3).
void readFloats(const json& j, const std::string& where, const char* expected, float* components,
                const char* const* names, int count) {
  if (!j.is_object()) mismatch(where, expected, j);
  for (int i = 0; i < count; ++i)
    if (auto it = j.find(names[i]); it != j.end()) components[i] = readFloat(*it, where + "." + names[i]);
}

void readValue(const json& j, const TypeDesc& type, void* value, const std::string& where);

// Loops over the declared fields rather than the JSON members, which is why unknown members go
// unnoticed. Fields are stored as they are read, so a failure leaves the earlier ones already
// changed.
void readRecord(const json& j, const TypeDesc& type, void* record, const std::string& where) {
  if (!j.is_object()) mismatch(where, ("object (" + type.name + ")").c_str(), j);
  for (const FieldDesc& f : type.fields) {
    auto it = j.find(f.name);
    if (it == j.end()) continue;  // missing: keeps its value
    readValue(*it, *f.type, f.access(record), where.empty() ? f.name : where + "." + f.name);
  }
}

void readValue(const json& j, const TypeDesc& type, void* value, const std::string& where) {
  switch (type.kind) {
    case ValueKind::Bool:
      if (!j.is_boolean()) mismatch(where, "true or false", j);
      *static_cast<bool*>(value) = j.get<bool>();
      return;
    case ValueKind::Int: *static_cast<int32_t*>(value) = readInt32(j, where, "integer"); return;
    case ValueKind::Enum: {
      const int32_t v = readInt32(j, where, "integer (enum)");
      // The number is checked before it is stored, so a value the enum does not list never reaches
      // the field.
      if (std::string why = enumValueProblem(type, v); !why.empty()) throw ReadError{"field \"" + where + "\": " + why};
      *static_cast<int32_t*>(value) = v;
      return;
    }
    case ValueKind::Float: *static_cast<float*>(value) = readFloat(j, where); return;
    case ValueKind::String:
      if (!j.is_string()) mismatch(where, "string", j);
      *static_cast<std::string*>(value) = j.get<std::string>();
      return;
    case ValueKind::Vector2: {
      auto& v = *static_cast<Vector2*>(value);
      float c[] = {v.x, v.y};
      readFloats(j, where, "object (Vector2)", c, kXyzw, 2);
      v = Vector2(c[0], c[1]);
      return;
    }
    case ValueKind::Vector3: {
      auto& v = *static_cast<Vector3*>(value);
      float c[] = {v.x, v.y, v.z};
      readFloats(j, where, "object (Vector3)", c, kXyzw, 3);
      v = Vector3(c[0], c[1], c[2]);
      return;
    }
    case ValueKind::Quaternion: {
      auto& q = *static_cast<Quaternion*>(value);
      float c[] = {q.x, q.y, q.z, q.w};
      readFloats(j, where, "object (Quaternion)", c, kXyzw, 4);
      // The constructor takes w first, while `c` holds x, y, z, w in the order of kXyzw.
      q = Quaternion(c[3], c[0], c[1], c[2]);
      return;
    }
    case ValueKind::Color: {
      auto& col = *static_cast<Color*>(value);
      float c[] = {col.r, col.g, col.b, col.a};
      readFloats(j, where, "object (Color)", c, kRgba, 4);
      col = Color{c[0], c[1], c[2], c[3]};
      return;
    }
    case ValueKind::List: {
      if (!j.is_array()) mismatch(where, ("array (" + type.name + ")").c_str(), j);
      // The array replaces the list; elements start from their defaults.
      type.resize(value, 0);
      // Growing from zero creates new elements instead of reusing old ones. If the list held {a:
      // 1, b: 2} and the text gives [{"a": 5}], b ends up at its default and not at 2.
      type.resize(value, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        readValue(j[i], *type.element, type.at(value, i), where + "[" + std::to_string(i) + "]");
      return;
    }
    case ValueKind::Record: readRecord(j, type, value, where); return;
    default: break;  // refused by checkPlain
  }
}

}  // namespace

std::string JsonRecord::write(const TypeDesc& type, const void* record) {
  if (type.kind != ValueKind::Record) throw std::invalid_argument("JsonRecord: " + type.name + " is not a record");
  checkPlain(type, "");
  return writeRecord(type, record).dump(4, ' ', false, ordered_json::error_handler_t::replace);
}

// Errors are reported in two ways: an unsuitable type throws std::invalid_argument, as it is a
// mistake in the program, while bad text comes back as a failed result. This writes straight into
// `record`; fromJsonOverwrite passes a copy where it can, so that a failure halfway leaves the
// caller's record unchanged.
JsonReadResult JsonRecord::overwrite(const std::string& text, const TypeDesc& type, void* record) {
  if (type.kind != ValueKind::Record) throw std::invalid_argument("JsonRecord: " + type.name + " is not a record");
  checkPlain(type, "");
  json parsed;
  try {
    parsed = json::parse(text);
  } catch (const json::exception& e) {  // parse_error, and out_of_range for a number like 1e400
    return JsonReadResult{false, e.what()};
  }
  // Tested here because the path is still empty at the top level, and readRecord would report the
  // mismatch as being in field "".
  if (!parsed.is_object())
    return JsonReadResult{false, std::string("expected a JSON object (") + type.name + "), got " + jsonTypeName(parsed)};
  try {
    readRecord(parsed, type, record, "");
  } catch (const ReadError& e) {
    return JsonReadResult{false, e.message};
  }
  return JsonReadResult{};
}

}  // namespace engine

#pragma once
// JSON text for plain records (structs with `static void reflect(RecordBuilder<T>&)`): written
// pretty-printed with 4-space indentation, members in declared order, as UTF-8 (invalid bytes
// in strings become U+FFFD rather than failing). Reading overwrites: members present replace
// the record's values, missing members keep them, unknown members are ignored.
//
// Values: bool, int, float, string, 32-bit enums (as their number), Vector2/3, Quaternion and
// Color (as objects of their components), lists and nested records. Scene references, assets
// and call lists belong to scenes, not plain records, and are refused.
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Reflection.h"

namespace engine {

/// Outcome of reading a record: ok, or a message naming the field (or the parser's reason).
struct JsonReadResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

class JsonRecord {
 public:
  /// The record as pretty-printed JSON. Throws std::invalid_argument when the record type
  /// holds a field that plain records cannot have (naming it).
  template <class T>
  static std::string toJson(const T& record) {
    return write(typeDesc<T>(), &record);
  }

  /// Overwrites `record` from `text`. On any error (bad JSON, a value of the wrong type, a
  /// number out of range) a copyable record is left exactly as it was; the error names the field.
  template <class T>
  static JsonReadResult fromJsonOverwrite(const std::string& text, T& record) {
    if constexpr (std::is_copy_assignable_v<T>) {
      T copy = record;
      JsonReadResult result = overwrite(text, typeDesc<T>(), &copy);
      if (result.ok) record = std::move(copy);
      return result;
    } else {
      return overwrite(text, typeDesc<T>(), &record);
    }
  }

  // The untyped forms behind the templates.
  static std::string write(const TypeDesc& type, const void* record);
  static JsonReadResult overwrite(const std::string& text, const TypeDesc& type, void* record);
};

}  // namespace engine

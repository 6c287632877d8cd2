/*
 * Keeps typed values in one in-memory map that is filled from the JSON file on first use. The
 * getters, setters, deletes and Save go through loaded(), which calls load once and leaves later
 * calls with the map. Changes touch memory alone and mark the store dirty; Save writes the whole
 * map when that mark is set and clears it once the write succeeds. Unload resets the state, so the
 * next call reads the file again.
 */
#include "platform/io/Preferences.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/JsonFloat.h"
#include "platform/io/JsonNumber.h"
#include "platform/io/Log.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
  bool loaded = false;
  // The map differs from what was last loaded or saved; Save does nothing without it.
  bool dirty = false;
  std::map<std::string, Value> values;  // sorted: the file is written in a stable order
  std::set<std::string> toldWrongKind;  // keys read as another kind, told once per load
};

// The case numbers follow the order of the types in Value; reordering the variant means reordering
// these.
const char* kindName(const Value& v) {
  switch (v.index()) {
    case 0: return "a whole number";
    case 1: return "a number with a fraction";
    default: return "a string";
  }
}

Store& store() {
  static Store s;
  return s;
}


std::string badCopyPath(const std::string& path) { return path + ".bad"; }

// Moves an unusable file out of the way, so the next save cannot overwrite what it held.
void moveAside(const std::string& path, const std::string& reason) {
  std::string bad = badCopyPath(path);
  if (FileStatus moved = Files::MoveAside(path, bad))
    Log::warning("Preferences file " + path + " is unusable (" + reason + "); starting with empty preferences, the old file is kept as " + bad);
  else
    Log::warning("Preferences file " + path + " is unusable (" + reason + ") and could not be moved aside (" +
                 moved.message() + "); starting with empty preferences");
}

void load(Store& s) {
  // Set before the file is touched: the early returns below then leave a loaded, empty store, and
  // a missing or bad file is not tried again at every get.
  s.loaded = true;
  s.dirty = false;
  s.values.clear();
  s.toldWrongKind.clear();
  const std::string path = Preferences::filePath();
  if (!Files::Exists(path)) return;
  // Preferences take a few hundred bytes. A file far larger is none the game wrote; read whole it
  // would be held in memory and written back whole at every save.
  constexpr std::uintmax_t kLargest = 1 << 20;
  std::error_code sizeError;
  // When the size cannot be had the check is passed over, and ReadAll below gets to report the
  // trouble. A file of exactly 1048576 bytes is still accepted.
  if (const std::uintmax_t size = std::filesystem::file_size(path, sizeError); !sizeError && size > kLargest) {
    moveAside(path, std::to_string(size) + " bytes, more than preferences ever take (" + std::to_string(kLargest) + " at most)");
    return;
  }

  FileText file = Files::ReadAll(path);
  if (!file.ok()) {
    moveAside(path, file.status.reason());
    return;
  }
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(file.text);
  } catch (const nlohmann::json::exception& e) {  // parse_error, and out_of_range for a number like 1e400
    moveAside(path, e.what());
    return;
  }
  if (!parsed.is_object()) {
    moveAside(path, std::string("expected a JSON object, got ") + parsed.type_name());
    return;
  }

  bool skipped = false;
  for (auto& [key, value] : parsed.items()) {
    if (value.is_number_integer()) {
      // The sign kind is tested first because a huge unsigned number would wrap in an int64_t:
      // 18446744073709551615 would become -1 and seem to fit. As it is, 3000000000 fails the first
      // comparison and -5 passes the second.
      bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                             : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                   value.get<int64_t>() <= std::numeric_limits<int>::max();
      if (fits) {
        s.values[key] = static_cast<int>(value.get<int64_t>());
        continue;
      }
    } else if (value.is_number_float()) {
      // A number beyond float range would become infinity, which JSON cannot store back.
      if (float number = 0; floatFromJsonNumber(value.get<double>(), number)) {
        s.values[key] = number;
        continue;
      }
    } else if (value.is_string()) {
      s.values[key] = value.get<std::string>();
      continue;
    }
    Log::warning("Preferences file " + path + ": key \"" + key + "\" holds " + describeJson(value) +
                 ", which is not a 32-bit whole number, a number within float range or a string; it is skipped");
    // The store is not marked dirty for this, so the file keeps its skipped keys until some value
    // really changes and is saved.
    skipped = true;
  }
  if (skipped) {
    // Keep the whole original next to the file: the next save drops the skipped keys.
    FileStatus copied = Files::KeepAside(badCopyPath(path), file.text);
    if (copied) Log::warning("Preferences file " + path + ": the original is kept as " + badCopyPath(path));
    else Log::warning("Preferences file " + path + ": cannot keep a copy of the original: " + copied.message());
  }
}

Store& loaded() {
  Store& s = store();
  if (!s.loaded) load(s);
  return s;
}

// Looks for exactly the type T, with no conversion between kinds: a stored whole number 1 read
// through GetFloat gives the default, not 1.0.
template <class T>
T get(const std::string& key, const T& defaultValue) {
  Store& s = loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  // A value of another kind (a hand edit: "yes" for 1, 1.5 for a level) is ignored; say so once.
  if (s.toldWrongKind.insert(key).second)
    Log::warning("Preferences file " + Preferences::filePath() + ": key \"" + key + "\" holds " + kindName(it->second) +
                 ", not " + kindName(Value(T{})) + "; the game uses its default");
  return defaultValue;
}

void set(const std::string& key, Value value) {
  Store& s = loaded();
  auto it = s.values.find(key);
  // Variants are equal only when both kind and value match, so storing 1.0f over the int 1 is a
  // change, while storing the same int again leaves the store clean and spares a write.
  if (it != s.values.end() && it->second == value) return;
  s.values[key] = std::move(value);
  s.dirty = true;
}

}  // namespace

std::string Preferences::filePath() { return Files::Join(DataFolder::configPath(), kFileName); }

int Preferences::GetInt(const std::string& key, int defaultValue) { return get<int>(key, defaultValue); }
float Preferences::GetFloat(const std::string& key, float defaultValue) { return get<float>(key, defaultValue); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  return get<std::string>(key, defaultValue);
}

// The parameter's type picks the alternative of Value, so the setter used decides which getter
// will find the value later.
void Preferences::SetInt(const std::string& key, int value) { set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { set(key, value); }

// True for a value of whatever kind, so a key can exist while a getter of another type still
// returns its default.
bool Preferences::HasKey(const std::string& key) { return loaded().values.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
  Store& s = loaded();
  if (s.values.erase(key) != 0) s.dirty = true;
}

void Preferences::DeleteAll() {
  Store& s = loaded();
  // Tested before the clear: emptying an already empty store is no change and must not cause a
  // write.
  if (!s.values.empty()) s.dirty = true;
  s.values.clear();
}

bool Preferences::Save() {
  Store& s = loaded();
  if (!s.dirty) return true;
  // ordered_json keeps insertion order and the map is walked sorted by key, so the same values
  // give the same text each time.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (auto& [key, value] : s.values) {
    if (auto* i = std::get_if<int>(&value)) object[key] = *i;
    else if (auto* f = std::get_if<float>(&value)) object[key] = jsonNumberForFloat(*f);
    else object[key] = std::get<std::string>(value);
  }
  // By default dump throws on a string that is not valid UTF-8. With replace, the bad bytes become
  // the replacement character in the file, and the map keeps the original bytes.
  const std::string text = object.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  FileStatus written = Files::WriteAtomic(filePath(), text);
  if (!written) {
    Log::warning("Preferences could not be saved: " + written.message());
    // Returns with dirty still set, so a later Save tries the write again.
    return false;
  }
  s.dirty = false;
  return true;
}

void Preferences::Unload() {
  // Takes store() and not loaded(), which would read the file only to throw the values away.
  Store& s = store();
  s.loaded = false;
  s.dirty = false;
  s.values.clear();
  s.toldWrongKind.clear();
}

}  // namespace engine

// The preferences reader on any file: it never crashes, and every value it takes from the file
// survives a save and a reload with its type and value.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

using engine::Preferences;

namespace {

struct Held {
  std::string key;
  bool has;
  int i;
  float f;
  std::string s;
};

Held read(const std::string& key) {
  // Defaults no stored value can equal by accident, so each read shows the type stored.
  return {key, Preferences::HasKey(key), Preferences::GetInt(key, -7), Preferences::GetFloat(key, -7.5f),
          Preferences::GetString(key, "\x01unset")};
}

bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useScratchDataFolders();
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::writeFile(Preferences::filePath(), input);
  // An unusable file is moved aside; the last input's copy would otherwise be kept beside it,
  // numbered, once for every input.
  engine::Files::Remove(Preferences::filePath() + ".bad");
  Preferences::Unload();

  std::vector<std::string> keys;
  try {
    nlohmann::json parsed = nlohmann::json::parse(input);
    if (parsed.is_object())
      for (auto& item : parsed.items()) keys.push_back(item.key());
  } catch (const nlohmann::json::exception&) {
  }
  std::vector<Held> before;
  for (const std::string& k : keys) before.push_back(read(k));

  // Any change makes the store write itself out.
  Preferences::SetInt("\x01" "fuzz", 1);
  Preferences::DeleteKey("\x01" "fuzz");
  Preferences::Save();
  Preferences::Unload();
  for (const Held& b : before) {
    Held a = read(b.key);
    fuzz::require(a.has == b.has, "a key read from the file is still there after a save");
    fuzz::require(a.i == b.i && sameFloat(a.f, b.f) && a.s == b.s, "a value survives a save and a reload");
  }
  Preferences::Unload();
  return 0;
}

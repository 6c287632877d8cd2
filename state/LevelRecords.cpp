#include "state/LevelRecords.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"

namespace {

constexpr int kFormat = 1;

std::string keyOf(CurrentMode mode, int level) {
  const char* name = mode == CurrentMode::CareerMode ? "career" : mode == CurrentMode::FreeMode ? "free" : "stunt";
  return std::string(name) + "/" + std::to_string(level);
}

bool validTime(double seconds) { return std::isfinite(seconds) && seconds > 0; }

// Reads the table or says what is wrong with the file; never throws.
std::string parse(const std::string& text, std::map<std::string, double>& out) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object()) return "not a JSON object";
  auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || format->get<int>() != kFormat)
    return "\"format\" is not " + std::to_string(kFormat);
  auto levels = doc.find("levels");
  if (levels == doc.end() || !levels->is_object()) return "\"levels\" is not an object";
  for (auto it = levels->begin(); it != levels->end(); ++it) {
    if (!it.value().is_number() || !validTime(it.value().get<double>()))
      return "\"levels\"." + it.key() + " is not a positive number of seconds";
    out[it.key()] = it.value().get<double>();
  }
  return {};
}

}  // namespace

Medal medalFor(double seconds, double parSeconds) {
  if (!(parSeconds > 0) || !validTime(seconds)) return Medal::None;
  if (seconds <= parSeconds * 1.10) return Medal::Gold;
  if (seconds <= parSeconds * 1.30) return Medal::Silver;
  if (seconds <= parSeconds * 1.60) return Medal::Bronze;
  return Medal::None;
}

const char* medalName(Medal medal) {
  switch (medal) {
    case Medal::Gold: return "gold";
    case Medal::Silver: return "silver";
    case Medal::Bronze: return "bronze";
    case Medal::None: break;
  }
  return "none";
}

std::string LevelRecords::defaultPath() {
  return engine::Files::Join(engine::DataFolder::persistentDataPath(), kFileName);
}

LevelRecords LevelRecords::load(const std::string& path) {
  LevelRecords records;
  if (!engine::Files::Exists(path)) return records;
  engine::FileText file = engine::Files::ReadAll(path);
  std::string problem = file.ok() ? parse(file.text, records.best_) : file.status.reason();
  if (problem.empty()) return records;
  records.best_.clear();
  std::string kept;
  if (file.ok()) {
    // Keep the damaged file for a look; the next save replaces the records.
    engine::FileStatus copied = engine::Files::WriteAtomic(path + ".bad", file.text);
    kept = copied ? "; kept as " + path + ".bad" : "";
  }
  engine::Log::warning("Best times " + path + " could not be read (" + problem + "); starting with no records" + kept);
  return records;
}

std::optional<double> LevelRecords::best(CurrentMode mode, int level) const {
  auto it = best_.find(keyOf(mode, level));
  if (it == best_.end()) return std::nullopt;
  return it->second;
}

bool LevelRecords::record(CurrentMode mode, int level, double seconds) {
  if (!validTime(seconds)) return false;
  auto [it, inserted] = best_.emplace(keyOf(mode, level), seconds);
  if (inserted) return true;
  if (seconds >= it->second) return false;
  it->second = seconds;
  return true;
}

engine::FileStatus LevelRecords::save(const std::string& path) const {
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  doc["levels"] = nlohmann::ordered_json::object();
  for (const auto& [key, seconds] : best_) doc["levels"][key] = seconds;
  return engine::Files::WriteAtomic(path, doc.dump(4));
}

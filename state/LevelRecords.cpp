/*
 * Keeps a table of best times in memory and converts it to and from JSON. load fills the table
 * through parse, record changes it only for a first or faster time, and save writes it out; record
 * does not save by itself, so the caller must. Times pass validTime both when read and when
 * recorded, so a stored time is finite and above zero. Medals are not stored but worked out from
 * time and par.
 */
#include "state/LevelRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/io/DataFolder.h"
#include "platform/io/JsonNumber.h"
#include "platform/io/Log.h"

namespace {

constexpr int kFormat = 1;

// FreeMode with level 3 gives "free/3". These strings are also the keys in the file, so changing a
// prefix would orphan the records already saved.
std::string keyOf(CurrentMode mode, int level) {
  const char* name = mode == CurrentMode::CareerMode ? "career" : mode == CurrentMode::FreeMode ? "free" : "stunt";
  return std::string(name) + "/" + std::to_string(level);
}

bool validTime(double seconds) { return std::isfinite(seconds) && seconds > 0; }

// Reads the table or says what is wrong with the file; never throws.
std::string parse(const std::string& text, std::map<std::string, LevelRecord>& out) {
  // The false argument turns exceptions off; a syntax error gives a discarded value instead.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object()) return "not a JSON object";
  auto format = doc.find("format");
  int formatNumber = 0;
  if (format == doc.end() || !format->is_number_integer() || !engine::readJsonInt(*format, formatNumber).empty() ||
      formatNumber != kFormat)
    return "\"format\" is not " + std::to_string(kFormat);
  auto levels = doc.find("levels");
  if (levels == doc.end() || !levels->is_object()) return "\"levels\" is not an object";
  for (auto it = levels->begin(); it != levels->end(); ++it) {
    const std::string where = "\"levels\"." + it.key();
    if (!it.value().is_object()) return where + " is not an object";
    auto time = it.value().find("time");
    // The order matters: get<double>() throws on a value that is not a number, so is_number() must
    // come first.
    if (time == it.value().end() || !time->is_number() || !validTime(time->get<double>()))
      return where + ".time is not a positive number of seconds";
    auto par = it.value().find("par");
    if (par == it.value().end() || !par->is_number() || !std::isfinite(par->get<double>()) || par->get<double>() < 0)
      return where + ".par is not a number of seconds";
    // Entries are stored as they pass, so an error in a later one leaves the earlier ones in the
    // table.
    out[it.key()] = LevelRecord{time->get<double>(), par->get<double>()};
  }
  return {};
}

}  // namespace

Medal medalFor(double seconds, double parSeconds) {
  // Written as a negation so that a NaN par is refused too.
  if (!(parSeconds > 0) || !validTime(seconds)) return Medal::None;
  // The tightest limit is tested first. With a par of 60 s, 70 s misses gold (66) but is within
  // silver (78), and 97 s is beyond bronze (96).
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

std::string formatLevelTime(double seconds) {
  // Rounding to whole hundredths before splitting lets the carry reach the minutes: 59.999 becomes
  // 6000 and prints "1:00.00", not "0:60.00".
  long centis = std::lround(std::max(0.0, seconds) * 100.0);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", centis / 6000, (centis / 100) % 60, centis % 100);
  return text;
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
  // Drops whatever parse had stored before it met the problem.
  records.best_.clear();
  std::string kept;
  if (file.ok()) {
    // Keep the damaged file for a look; the next save replaces the records.
    engine::FileStatus copied = engine::Files::KeepAside(path + ".bad", file.text);
    kept = copied ? "; kept as " + path + ".bad"
                  : "; no copy could be kept (" + copied.message() + "), so the next best time replaces it";
  }
  engine::Log::warning("Best times " + path + " could not be read (" + problem + "); starting with no records" + kept);
  return records;
}

std::optional<LevelRecord> LevelRecords::best(CurrentMode mode, int level) const {
  auto it = best_.find(keyOf(mode, level));
  if (it == best_.end()) return std::nullopt;
  return it->second;
}

bool LevelRecords::record(CurrentMode mode, int level, double seconds, double parSeconds) {
  if (!validTime(seconds)) return false;
  // A par that is negative or not finite becomes 0. JSON has no NaN, and parse rejects the whole
  // file over one bad par.
  LevelRecord fresh{seconds, std::isfinite(parSeconds) && parSeconds > 0 ? parSeconds : 0};
  // emplace leaves an existing entry untouched and returns its position, so the old time can still
  // be compared below.
  auto [it, inserted] = best_.emplace(keyOf(mode, level), fresh);
  if (inserted) return true;
  // An equal time keeps the old record together with its par.
  if (seconds >= it->second.time) return false;
  it->second = fresh;
  return true;
}

engine::FileStatus LevelRecords::save(const std::string& path) const {
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  doc["levels"] = nlohmann::ordered_json::object();
  for (const auto& [key, r] : best_) doc["levels"][key] = {{"time", r.time}, {"par", r.par}};
  return engine::Files::WriteAtomic(path, doc.dump(4));
}

#pragma once
// The best time of every won level, kept in "BestTimes.json" in the persistent data folder,
// apart from the saved progress so that its format never changes for it. A damaged or
// unreadable records file costs only the records: the table starts empty with a warning,
// the damaged file is kept beside it as "BestTimes.json.bad", and the save is never touched.
#include <map>
#include <optional>
#include <string>

#include "platform/io/Files.h"
#include "state/CurrentMode.h"

/// Medals for a won level's time against the level's par time (the autoplay bot's time on it):
/// gold within 110 % of par, silver within 130 %, bronze within 160 %, none beyond.
enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

/// The medal a time earns on a level with the given par; a level without par (0 or less) gives none.
Medal medalFor(double seconds, double parSeconds);
/// "gold", "silver", "bronze" or "none".
const char* medalName(Medal medal);
/// A level time as the menus and dialogs show it: "M:SS.cc".
std::string formatLevelTime(double seconds);

/// A level's best time and the par it was set against (kept with it, so the menus can show the
/// medal without the level's data).
struct LevelRecord {
  double time = 0;  // seconds from GO to the last finish
  double par = 0;   // the level's par time then; 0 when it had none
  Medal medal() const { return medalFor(time, par); }
};

class LevelRecords {
 public:
  static constexpr const char* kFileName = "BestTimes.json";

  /// The records file in the persistent data folder.
  static std::string defaultPath();
  /// Reads the records; a missing file is an empty table, a damaged one an empty table with a
  /// warning that names the file and what is wrong (the file is kept as "<path>.bad").
  static LevelRecords load(const std::string& path);

  /// The best time of a level, if it was ever won.
  std::optional<LevelRecord> best(CurrentMode mode, int level) const;
  /// Records a won level's time against its par; true when it is the level's first or a faster
  /// time. Times that are not positive and finite are refused (false).
  bool record(CurrentMode mode, int level, double seconds, double parSeconds = 0);
  /// Writes the table atomically; the old file stays whole when the write fails.
  engine::FileStatus save(const std::string& path) const;

 private:
  std::map<std::string, LevelRecord> best_;  // by "career/3"
};

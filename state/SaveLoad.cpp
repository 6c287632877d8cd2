#include "state/SaveLoad.h"

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/core/JsonRecord.h"
#include "platform/io/Log.h"
#include "platform/io/Sha256.h"

using engine::Files;
using engine::JsonRecord;
using engine::Log;

namespace {

// Every caller creates the record first; one that did not gets the defaults, not a crash.
SaveData& instance() {
  if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
  return *SaveData::Instance;
}

}  // namespace

std::string SaveLoad::GetSavePath() { return Files::Join(engine::DataFolder::persistentDataPath(), kFileName); }

std::string SaveLoad::HashGenerator(const std::string& saveContent) { return engine::Sha256::hex(saveContent); }

SaveData SaveLoad::SaveObjectCreator() {
  const SaveData& current = instance();
  return SaveData(current.RemoveAds, current.Level, current.Coins, current.Players);
}

std::string SaveLoad::digestOf(const SaveData& record) {
  SaveData digestRecord(record.RemoveAds, record.Level, record.Coins, record.Players);
  return HashGenerator(JsonRecord::toJson(digestRecord));
}

namespace {

// Set when the file could not be read at load, or a damaged one could not be kept: the player's
// file is then left as it is, and nothing is saved over it until the next load (or until it is
// gone).
std::string& blockedReason() {
  static std::string reason;
  return reason;
}

std::string badCopyPath(const std::string& path) { return path + ".bad"; }

// Keeps a damaged or edited save beside the file before new progress replaces it.
bool keepBadCopy(const std::string& path, const std::string& text) {
  engine::FileStatus copied = Files::KeepAside(badCopyPath(path), text);
  if (!copied) {
    blockedReason() = "a copy of the damaged file could not be kept: " + copied.message();
    Log::warning("Save file " + path + " is damaged and " + blockedReason() +
                 "; playing on with new progress in memory, and the file is not saved over in this run");
    return false;
  }
  Log::warning("Save file " + path + " is damaged or was edited; it is kept as " + badCopyPath(path));
  return true;
}

// Values no game ever writes, which a file with a good digest can still hold (the level counters
// are outside the digest; a balance may have been written by an older build that let it wrap
// round): each is brought to the nearest value the game can play with, and the log says so.
// Returns whether anything changed.
bool holdWithinRange(SaveData& record, const std::string& path) {
  bool changed = false;
  auto atLeast = [&](int32_t& value, int32_t lowest, const char* field, const char* meaning) {
    if (value >= lowest) return;
    Log::warning("Save file " + path + ": \"" + field + "\" is " + std::to_string(value) + ", below " +
                 std::to_string(lowest) + "; " + meaning);
    value = lowest;
    changed = true;
  };
  atLeast(record.CareerLevel, 1, "CareerLevel", "career level 1 is playable");
  atLeast(record.FreeLevel, 1, "FreeLevel", "free level 1 is playable");
  atLeast(record.CarStuntLevel, 1, "CarStuntLevel", "car stunt level 1 is playable");
  atLeast(record.Coins, 0, "Coins", "the balance is 0");
  return changed;
}

}  // namespace

bool SaveLoad::SaveProgress() {
  SaveData& record = instance();
  record.hashOfSaveData = HashGenerator(JsonRecord::toJson(SaveObjectCreator()));
  const std::string path = GetSavePath();
  // Once nothing is at the path any more there is nothing left to lose.
  if (!blockedReason().empty() && Files::Exists(path)) {
    Log::warning("Saving progress skipped, the progress stays in memory: " + path + " is left as it is (" +
                 blockedReason() + ")");
    return false;
  }
  engine::FileStatus written = Files::WriteAtomic(path, JsonRecord::toJson(record));
  if (!written) {
    Log::warning("Saving progress failed, the progress stays in memory: " + written.message());
    return false;
  }
  return true;
}

bool SaveLoad::SavingBlocked() { return !blockedReason().empty(); }

void SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  blockedReason().clear();
  // A run killed in the middle of a save leaves its temporary file; the save itself is whole.
  Files::RemoveStaleTemporaries(path);
  if (!Files::Exists(path)) {
    Log::info("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }

  engine::FileText file = Files::ReadAll(path);
  if (!file.ok()) {
    // Not the content's fault (no permission, an I/O error): the file may be whole, so it must
    // survive until the cause is fixed.
    blockedReason() = "it could not be read: " + file.status.reason();
    Log::warning("Save file " + path + " could not be read (" + file.status.reason() +
                 "); playing on with new progress in memory, and the file is not saved over in this run");
    Log::info("Game Load Successful --> " + path);
    return;
  }
  if (engine::JsonReadResult read = JsonRecord::fromJsonOverwrite(file.text, instance()); !read) {
    // The record keeps its defaults: a failed read changes nothing.
    Log::warning("Save file " + path + " could not be loaded (" + read.error + "); starting with new progress");
    if (keepBadCopy(path, file.text)) SaveProgress();
  } else if (digestOf(instance()) != instance().hashOfSaveData) {
    SaveData::Instance = std::make_shared<SaveData>();
    if (keepBadCopy(path, file.text)) {
      DeleteProgress();
      SaveProgress();
    }
    Log::warning("Save file modification detected, Resetting your progress !");
  } else if (holdWithinRange(instance(), path)) {
    // The file left behind loads as it is played; the edited one is kept beside it.
    if (keepBadCopy(path, file.text)) SaveProgress();
  }
  Log::info("Game Load Successful --> " + path);
}

void SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  if (!Files::Exists(path)) return;
  // Only the player's own reset asks for this while saving is blocked; that intent stands.
  engine::FileStatus removed = Files::Remove(path);
  if (!removed) Log::warning("Deleting saved progress failed: " + removed.message());
}

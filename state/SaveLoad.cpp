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

bool SaveLoad::SaveProgress() {
  SaveData& record = instance();
  record.hashOfSaveData = HashGenerator(JsonRecord::toJson(SaveObjectCreator()));
  const std::string path = GetSavePath();
  engine::FileStatus written = Files::WriteAtomic(path, JsonRecord::toJson(record));
  if (!written) {
    Log::warning("Saving progress failed, the progress stays in memory: " + written.message());
    return false;
  }
  return true;
}

void SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  // A run killed in the middle of a save leaves its temporary file; the save itself is whole.
  Files::RemoveStaleTemporaries(path);
  if (!Files::Exists(path)) {
    Log::info("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }

  engine::FileText file = Files::ReadAll(path);
  std::string problem;
  if (!file.ok()) {
    problem = file.status.reason();
  } else if (engine::JsonReadResult read = JsonRecord::fromJsonOverwrite(file.text, instance()); !read) {
    problem = read.error;  // the record keeps its defaults: a failed read changes nothing
  }
  if (!problem.empty()) {
    Log::warning("Save file " + path + " could not be loaded (" + problem + "); starting with new progress");
    SaveProgress();
  } else if (digestOf(instance()) != instance().hashOfSaveData) {
    SaveData::Instance = std::make_shared<SaveData>();
    DeleteProgress();
    SaveProgress();
    Log::warning("Save file modification detected, Resetting your progress !");
  }
  Log::info("Game Load Successful --> " + path);
}

void SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  if (!Files::Exists(path)) return;
  engine::FileStatus removed = Files::Remove(path);
  if (!removed) Log::warning("Deleting saved progress failed: " + removed.message());
}

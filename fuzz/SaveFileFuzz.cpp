// The save loader on any file: it never crashes, and whatever it ends up with is what a save
// writes and the next load reads back. A file it reads is kept as it was; one it judges damaged
// is kept beside it as SavedGame.json.bad.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/io/Files.h"
#include "platform/core/JsonRecord.h"
#include "platform/io/Log.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

using engine::Files;

namespace {

SaveData& loadFresh() {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  return *SaveData::Instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::useScratchDataFolders();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string path = SaveLoad::GetSavePath();
  Files::Remove(path + ".bad");
  fuzz::writeFile(path, input);

  // The plain record reader: whatever it accepts is written and read back unchanged.
  SaveData record;
  if (engine::JsonRecord::fromJsonOverwrite(input, record)) {
    const std::string written = engine::JsonRecord::toJson(record);
    SaveData again;
    fuzz::require(bool(engine::JsonRecord::fromJsonOverwrite(written, again)), "a written record reads back");
    fuzz::require(again == record, "a record read back equals the one written");
    fuzz::require(engine::JsonRecord::toJson(again) == written, "writing is stable");
  }

  const SaveData loaded = loadFresh();
  const std::string onDisk = Files::ReadAll(path).text;
  fuzz::require(onDisk == input || Files::ReadAll(path + ".bad").text == input,
                "the file is either kept or set aside before it is replaced");
  // The progress in memory is what a save writes and the next load reads.
  SaveLoad::SaveProgress();
  const SaveData saved = *SaveData::Instance;
  fuzz::require(loadFresh() == saved, "a save reads back as written");
  fuzz::require(saved.Coins == loaded.Coins && saved.Players == loaded.Players, "saving changes no progress");
  return 0;
}

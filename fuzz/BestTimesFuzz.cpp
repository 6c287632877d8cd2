// The best-times reader on any file: it never crashes, a file it refuses is kept beside it as
// BestTimes.json.bad, and the records it accepts are written and read back as the same table.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/io/Files.h"
#include "state/LevelRecords.h"

using engine::Files;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  const std::string folder = fuzz::scratchFolder();
  const std::string path = folder + "/" + LevelRecords::kFileName;
  const std::string input(reinterpret_cast<const char*>(data), size);
  Files::Remove(path + ".bad");
  fuzz::writeFile(path, input);

  LevelRecords records = LevelRecords::load(path);
  fuzz::require(Files::ReadAll(path).text == input, "reading leaves the file as it was");
  const std::string first = folder + "/first.json", second = folder + "/second.json";
  fuzz::require(bool(records.save(first)), "the records are written");
  const std::string written = Files::ReadAll(first).text;
  LevelRecords again = LevelRecords::load(first);
  fuzz::require(!Files::Exists(first + ".bad"), "written records read back without a warning");
  fuzz::require(bool(again.save(second)), "the records are written again");
  fuzz::require(Files::ReadAll(second).text == written, "records read back as written");
  return 0;
}

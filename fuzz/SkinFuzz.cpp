// The UI skin reader on any file: it never crashes, and a file it cannot use is an error naming
// the file and the field.
#include <cstdint>

#include "AssetFileFuzz.h"
#include "platform/ui/UISkin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::loadAsset<engine::UISkin>("skins", data, size);
  return 0;
}

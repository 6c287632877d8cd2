// The animator controller reader on any text: it never crashes, and a controller it accepts is
// written and read back to the same data.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "platform/character/AnimatorController.h"
#include "platform/core/JsonRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<engine::AnimatorController> controller;
  try {
    controller = engine::AnimatorController::fromJson("Fuzz", input, "fuzz input");
  } catch (const std::runtime_error&) {
    return 0;
  }
  const std::string written = engine::JsonRecord::toJson(controller->data());
  std::shared_ptr<engine::AnimatorController> again;
  try {
    again = engine::AnimatorController::fromJson("Fuzz", written, "written again");
  } catch (const std::exception& e) {
    fuzz::require(false, "an accepted controller reads back");
  }
  fuzz::require(engine::JsonRecord::toJson(again->data()) == written, "a controller reads back as written");
  return 0;
}

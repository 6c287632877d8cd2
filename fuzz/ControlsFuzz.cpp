// The control bindings kept in the preferences, on any text: they never crash, every binding the
// text cannot give is kept at its default (and named), and what is read is written and read
// back as the same bindings.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/input/ControlBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const engine::ControlBindings read = engine::ControlBindings::fromText(input, &problem);
  const std::string written = read.toText();
  const engine::ControlBindings again = engine::ControlBindings::fromText(written, &problem);
  fuzz::require(problem.empty(), "written bindings read back without a problem");
  fuzz::require(again == read, "bindings read back as written");
  return 0;
}

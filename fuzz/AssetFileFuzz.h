#pragma once
// For the targets that read one asset from the content folder: a scratch content folder with
// the input written as <folder>/Fuzz.json, and the load of it, where only a std::runtime_error
// (a message naming the file) may come out.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Assets.h"
#include "platform/io/Log.h"

namespace fuzz {

/// Loads the input as the asset "Fuzz" of type T from `folder`; null when the loader refused it.
template <class T>
std::shared_ptr<T> loadAsset(const char* folder, const uint8_t* data, size_t size) {
  static const std::string content = [folder] {
    engine::Log::setConsoleLevel(engine::LogLevel::Error);
    const std::string c = scratchFolder() + "/content";
    std::filesystem::create_directories(c + "/" + folder);
    return c;
  }();
  writeFile(content + "/" + folder + "/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
  engine::Assets assets(content);
  try {
    return assets.load<T>("Fuzz");
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

}  // namespace fuzz

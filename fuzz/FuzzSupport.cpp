/*
 * File and logging helpers for the fuzz targets. The scratch folder is made on first use and
 * shared by later calls in the process, so inputs overwrite files there instead of piling up
 * folders.
 */
#include "FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"

namespace fuzz {

const std::string& scratchFolder() {
  static const std::string folder = [] {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/stuntcar-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) std::abort();
    // Removed when the run ends, however many inputs it went through.
    static std::string removeAtExit = pattern;
    std::atexit([] {
      // The error code overload keeps a failed removal from throwing during exit.
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return pattern;
  }();
  return folder;
}

void quietLog() { engine::Log::setConsoleLevel(engine::LogLevel::Error); }

void useScratchDataFolders() {
  static const bool done = [] {
    quietLog();
    engine::DataFolder::configure({scratchFolder(), scratchFolder() + "/config"});
    return true;
  }();
  (void)done;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz

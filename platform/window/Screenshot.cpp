#include "platform/window/Screenshot.h"

#include <stb_image_write.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/io/Files.h"
#include "platform/window/GLHeaders.h"

namespace engine {

std::vector<uint8_t> Screenshot::readBackBuffer(int width, int height) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL's rows start at the bottom; images start at the top.
  std::vector<uint8_t> topDown(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  return topDown;
}

bool Screenshot::save(const std::string& path, int width, int height, std::string& error) {
  return writePng(path, readBackBuffer(width, height), width, height, error);
}

bool Screenshot::writePng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                          std::string& error) {
  // Encoded in memory and written as a whole: the image writer's own file output does not check
  // its writes or its close, so a full disk left an empty file that it called written.
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 3, pixels.data(), width * 3)) {
    error = "cannot encode " + path + " as PNG";
    return false;
  }
  FileStatus written = Files::WriteAtomic(path, png);
  if (!written) {
    error = "cannot write " + written.message();
    return false;
  }
  return true;
}

std::string Screenshot::freePathIn(const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder + ": " + ec.message();
    return {};
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = (fs::path(folder) / (std::string("stuntcar-") + stamp)).string();
  std::string path = base + ".png";
  for (int n = 2; fs::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
  return path;
}

}  // namespace engine

#pragma once
// SHA-256 digests (through OpenSSL), as raw bytes or as lowercase hexadecimal text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  /// The digest of the bytes of `data` (a std::string is taken byte for byte, so UTF-8 text
  /// is hashed as its UTF-8 encoding).
  static Digest digest(std::string_view data);
  /// 64 lowercase hexadecimal digits, first byte first.
  static std::string hex(std::string_view data);
  static std::string toHex(const Digest& digest);
};

}  // namespace engine

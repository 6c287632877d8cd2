#include "platform/io/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

Sha256::Digest Sha256::digest(std::string_view data) {
  Digest out{};
  unsigned int length = 0;
  // The one-shot call needs no context; it fails only when OpenSSL itself is broken.
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 || length != out.size())
    throw std::runtime_error("SHA-256: OpenSSL could not compute the digest");
  return out;
}

std::string Sha256::toHex(const Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (uint8_t b : digest) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0f]);
  }
  return text;
}

std::string Sha256::hex(std::string_view data) { return toHex(digest(data)); }

}  // namespace engine

#include "platform/io/Sha256.h"

#include <gtest/gtest.h>

using engine::Sha256;

// Published test vectors (FIPS 180-2 examples and the NIST "one million a" message).
TEST(Sha256, MatchesPublishedTestVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256::hex(c.message), c.digest) << c.message.substr(0, 60);
}

TEST(Sha256, HashesBytesNotCharactersAndWritesLowercaseHex) {
  // "é" is two bytes in UTF-8; a NUL byte in the middle is hashed like any other.
  std::string utf8 = "caf\xc3\xa9";
  EXPECT_NE(Sha256::hex(utf8), Sha256::hex("caf\xe9"));
  EXPECT_NE(Sha256::hex(std::string("a\0b", 3)), Sha256::hex("a"));

  std::string hex = Sha256::hex("abc");
  ASSERT_EQ(hex.size(), 64u);
  for (char ch : hex) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << hex;
  EXPECT_EQ(Sha256::toHex(Sha256::digest("abc")), hex);
}

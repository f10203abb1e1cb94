#include <gtest/gtest.h>

#include <cstring>

#include "u_hex.h"

namespace {

TEST(UHex, BytesToUpperCaseTextWithoutTerminator)
{
  const U8 in[] = {0x0A, 0xF3, 0x00, 0xFF};
  char out[10];
  memset(out, '#', sizeof out);
  U_HEX_v2ASCII(in, out, 2);
  EXPECT_EQ(std::string(out, 5), "0AF3#");
  U_HEX_v2ASCII(in, out, 4);
  EXPECT_EQ(std::string(out, 9), "0AF300FF#");
}

TEST(UHex, TextToBytesInBothCases)
{
  const struct { const char* in; U8 out[3]; U32 n; } cases[] = {
      {"0af3", {0x0A, 0xF3}, 2},
      {"0AF3", {0x0A, 0xF3}, 2},
      {"7fFe10", {0x7F, 0xFE, 0x10}, 3},
  };
  for (const auto& c : cases) {
    U8 out[3] = {0x55, 0x55, 0x55};
    U_HEX_v2Hex(c.in, out, c.n);
    EXPECT_EQ(0, memcmp(out, c.out, c.n)) << c.in;
  }
}

TEST(UHex, ShortTextStopsAtItsEnd)
{
  // An identification record shorter than expected: an odd digit count and a missing pair.
  // The buffer beyond the terminator is poisoned to show it is not read.
  char text[8] = {'1', '2', 'f', '\0', '9', '9', '9', '9'};
  U8 out[4] = {0x55, 0x55, 0x55, 0x55};
  U_HEX_v2Hex(text, out, 4);
  EXPECT_EQ(out[0], 0x12);
  EXPECT_EQ(out[1], 0xF0);
  EXPECT_EQ(out[2], 0x00);
  EXPECT_EQ(out[3], 0x00);
}

TEST(UHex, NonHexCharactersAreNotRejected)
{
  // Not validated: "G" counts as 16 and a high-bit byte is handled without failing.
  U8 out[2] = {0, 0};
  U_HEX_v2Hex("G0\xC3\xA9", out, 2);
  EXPECT_EQ(out[0], 0x00);  // 16 * 16 + 0 kept to 8 bits
}

TEST(UHex, RoundTrip)
{
  U8 bytes[256];
  for (int i = 0; i < 256; i++) bytes[i] = (U8)i;
  char text[513] = {};
  U8 back[256] = {};
  U_HEX_v2ASCII(bytes, text, 256);
  U_HEX_v2Hex(text, back, 256);
  EXPECT_EQ(0, memcmp(bytes, back, 256));
}

}  // namespace

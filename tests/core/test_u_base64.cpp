/*
 * Checks the Base64 encoder, decoder and validity test with RFC 4648 style vectors, odd lengths
 * and malformed text. Encode and Decode wrap the C calls: they copy the allocated result into a
 * string, release it with H_MEMORY_vFree and turn a null result into the text "<null>". The
 * decoder is lenient and reports its byte count through a pointer, while BASE64_bIsBase64 is the
 * stricter judge of the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "h_memory.h"
#include "u_base64.h"

namespace {

std::string Encode(const std::string& bytes)
{
  char* text = BASE64_pcEncode((const U8*)bytes.data(), (int)bytes.size());
  if (text == nullptr) return "<null>";
  std::string s(text);
  H_MEMORY_vFree(text);
  return s;
}

std::string Decode(const char* text, int* pnLen)
{
  U8* bytes = BASE64_pu8Decode(text, pnLen);
  if (bytes == nullptr) return "<null>";
  // The length comes from the decoder's count and not from a terminator, so decoded zero bytes
  // survive in the string.
  std::string s((const char*)bytes, (size_t)*pnLen);
  H_MEMORY_vFree(bytes);
  return s;
}

TEST(Base64, EncodeRfc4648Vectors)
{
  const struct { const char* in; const char* out; } cases[] = {
      {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"f", "Zg=="}, {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) EXPECT_EQ(Encode(c.in), c.out) << c.in;
  // The explicit length keeps the trailing zero byte. The bits split into 62, 63, 60 and 0, which
  // reaches both non-alphanumeric characters: "+/8A".
  EXPECT_EQ(Encode(std::string("\xFB\xFF\x00", 3)), "+/8A");
}

TEST(Base64, EncodeRefusesEmptyAndNull)
{
  const U8 b = 1;
  EXPECT_EQ(BASE64_pcEncode(nullptr, 3), nullptr);
  EXPECT_EQ(BASE64_pcEncode(&b, 0), nullptr);
  EXPECT_EQ(BASE64_pcEncode(&b, -1), nullptr);
}

TEST(Base64, DecodeCountsPaddingAndMissingCharacters)
{
  const struct { const char* in; const char* out; int len; } cases[] = {
      {"TWFu", "Man", 3}, {"TWE=", "Ma", 2}, {"TQ==", "M", 1}, {"TQ", "M", 1},
      {"TWE", "Ma", 2}, {"T", "", 0}, {"", "", 0}, {"Zm9vYmFy", "foobar", 6},
      {"Zm9vYg==", "foob", 4}, {"TWFuT", "Man", 3}, {"+/8A", "\xFB\xFF", 3},
  };
  for (const auto& c : cases) {
    int n = -1;
    const std::string got = Decode(c.in, &n);
    EXPECT_EQ(n, c.len) << c.in;
    // Only the listed prefix is compared; for "+/8A" the third byte is zero and ends the literal
    // early, so just the length check covers it.
    EXPECT_EQ(got.substr(0, strlen(c.out)), c.out) << c.in;
  }
}

TEST(Base64, DecodeRoundTripsAllByteValues)
{
  std::string bytes;
  for (int i = 0; i < 256; i++) bytes += (char)i;
  // Lengths 1, 2 and 3 give two, one and no padding characters; the longer ones carry the pattern
  // over many groups, up to every byte value.
  for (size_t len : {1u, 2u, 3u, 100u, 256u}) {
    int n = 0;
    EXPECT_EQ(Decode(Encode(bytes.substr(0, len)).c_str(), &n), bytes.substr(0, len));
  }
}

TEST(Base64, DecodeOfBadCharactersGivesBytesWithoutFailing)
{
  // Characters outside the alphabet (including bytes above 127) are not detected by the
  // decoder; it must still stay inside its buffers.
  int n = -1;
  const std::string got = Decode("T\x80\xFF!\n\t==*", &n);
  // Nine characters make two full groups and one left over: three bytes from the first, one from
  // the second because of its "==", and none from the single last character.
  EXPECT_EQ(n, 3 + 1 + 0);
  EXPECT_EQ(Decode(nullptr, &n), "<null>");
  EXPECT_EQ(n, 0);
}

TEST(Base64, IsBase64)
{
  // The length must be a multiple of four. In the last group "=" passes in the second to fourth
  // place, even before a letter as in "T=Eu", but not in the first; in an earlier group it is
  // refused, as in "TW=uTWFu".
  const struct { const char* in; BOOLEAN ok; } cases[] = {
      {"TWE=", TRUE}, {"TWE", FALSE}, {"T=Eu", TRUE}, {"TW=uTWFu", FALSE}, {"", TRUE},
      {"TWFu", TRUE}, {"TQ==", TRUE}, {"TWF*", FALSE}, {"TWF\xC3", FALSE}, {"====", FALSE},
      {"A===", TRUE}, {"TWFuTQ==", TRUE}, {"TW u", FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(BASE64_bIsBase64(c.in), c.ok) << c.in;
  EXPECT_EQ(BASE64_bIsBase64(nullptr), FALSE);
}

}  // namespace

// The Trailix unique id: a known digest and the digests of the openssl command line, the
// interface it falls back to, and the type bits.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "temp_dir.h"

#include "u_corvio_common.h"

namespace {

// The hardware address each interface answers with (none: not there).
struct Interfaces {
  const char* name;
  U8 mac[6];
};
std::vector<Interfaces> g_interfaces;
std::vector<std::string> g_asked;

BOOLEAN ReadMac(U8 mac[6], const char* interface)
{
  g_asked.push_back(interface);
  for (const Interfaces& i : g_interfaces)
    if (strcmp(i.name, interface) == 0) {
      memcpy(mac, i.mac, 6);
      return TRUE;
    }
  return FALSE;
}

class TrailixId : public ::testing::Test {
 protected:
  void SetUp() override
  {
    g_interfaces.clear();
    g_asked.clear();
    U_CORVIO_COMMON_vSetMacReaderForTest(ReadMac);
  }
  void TearDown() override { U_CORVIO_COMMON_vSetMacReaderForTest(nullptr); }
  static U64 Id(const char* name, U32 count, U32 date)
  {
    TRAILIX* t = new TRAILIX{};
    strncpy(t->tHeader.sName, name, sizeof t->tHeader.sName);
    t->tHeader.nCount = count;
    t->tHeader.u32DateTime = date;
    U_CORVIO_COMMON_vGenerateTrailixUID(t);
    const U64 id = t->tHeader.u64UID;
    delete t;
    return id;
  }
};

TEST_F(TrailixId, KnownDigestOverTheAddressNameCountAndDate)
{
  g_interfaces = {{"eth0", {0x02, 0, 0, 0, 0, 0x01}}};
  const U64 id = Id("TX0001", 10, 0x12345678);
  EXPECT_EQ(0xF7022C6Eu, (U32)id);
  EXPECT_EQ(0x6134u, (U32)(id >> 32));
  EXPECT_EQ((std::vector<std::string>{"eth0"}), g_asked);
}

// The SHA-1 of the bytes hashed (address, name, count and date little-endian) by the openssl
// command line: the id's words, or "" when it cannot be asked.
std::string OpensslWords(const std::string& bytes)
{
  test_support::TempDir dir("trailix-id");
  const std::string path = dir.path() + "/bytes";
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return "";
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  FILE* p = popen(("openssl dgst -sha1 -r '" + path + "' 2>/dev/null").c_str(), "r");
  char hex[64] = {};
  const bool read = p != nullptr && fscanf(p, "%40s", hex) == 1;
  if (p == nullptr || pclose(p) != 0 || !read || strlen(hex) != 40) return "";
  const unsigned long h0 = strtoul(std::string(hex, 8).c_str(), nullptr, 16), h1 = strtoul(std::string(hex + 8, 8).c_str(), nullptr, 16);
  char words[32];
  snprintf(words, sizeof words, "%08lx %04lx", h0, (h1 & 0xFFFu) | 0x6000u);
  return words;
}

std::string Le32(U32 v) { return {(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)}; }

// The ids of recorded tracks are kept in their files and exchanged with the motor: they stay the
// digest the standard SHA-1 gives, whatever computes it.
TEST_F(TrailixId, IsTheDigestOfTheOpensslCommandLine)
{
  ASSERT_EQ(system("command -v openssl >/dev/null"), 0) << "scripts/deps.sh installs openssl";
  const struct {
    bool address;
    const char* name;
    U32 count, date;
  } cases[] = {
      {true, "TX0001", 10, 0x12345678}, {true, "ABCDEFGHIJKL", 352, 0xFFFFFFFF}, {false, "TX9999", 0, 0},
      {false, "", 1, 2}, {true, "Home lake", 0x01020304, 0xA0B0C0D0},
  };
  for (const auto& c : cases) {
    g_interfaces.clear();
    const std::string mac = {0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    if (c.address) g_interfaces = {{"eth0", {0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}}};
    const std::string bytes = (c.address ? mac : "") + std::string(c.name, strnlen(c.name, 12)) + Le32(c.count) + Le32(c.date);
    const std::string want = OpensslWords(bytes);
    ASSERT_FALSE(want.empty()) << "openssl dgst failed";
    const U64 id = Id(c.name, c.count, c.date);
    char got[32];
    snprintf(got, sizeof got, "%08x %04x", (unsigned)(U32)id, (unsigned)(U32)(id >> 32));
    EXPECT_EQ(got, want) << c.name;
  }
}

TEST_F(TrailixId, FallsBackToTheAvahiAliasThenToNoAddress)
{
  g_interfaces = {{"eth0:avahi", {0x02, 0, 0, 0, 0, 0x01}}};
  EXPECT_EQ(0xF7022C6Eu, (U32)Id("TX0001", 10, 0x12345678));
  EXPECT_EQ((std::vector<std::string>{"eth0", "eth0:avahi"}), g_asked);
  g_interfaces.clear();
  EXPECT_NE(0xF7022C6Eu, (U32)Id("TX0001", 10, 0x12345678));
}

TEST_F(TrailixId, UnitsDifferingOnlyInAddressGetDifferentIdsWithTheTypeBits)
{
  for (U32 n = 0; n < 64; n++) {
    g_interfaces = {{"eth0", {0x02, 0, 0, 0, 0, 0x01}}};
    const U64 a = Id("SAME", n, 1000 + n);
    g_interfaces = {{"eth0", {0x02, 0, 0, 0, 0, 0x02}}};
    const U64 b = Id("SAME", n, 1000 + n);
    EXPECT_NE(a, b) << n;
    for (U64 id : {a, b}) {
      const U32 high = (U32)(id >> 32);
      EXPECT_EQ(0x6000u, high & 0x6000u) << std::hex << high;
      EXPECT_EQ(0u, high & 0xFFFF9000u) << std::hex << high;
    }
  }
}

}  // namespace

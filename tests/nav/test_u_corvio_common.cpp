// The Trailix unique id: a known digest, the interface it falls back to, and the type bits.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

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

// A unit on a PC stopped from outside (SIGTERM, SIGINT) runs the orderly shutdown first: the
// settings it holds reach the settings file before the exit status 2.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "unit_run.h"

namespace {

// The stored value of an 'S' key in ROOT/usr/korvel: its slot (the three characters after the
// 'S' in base 36) in nvr_entries.dat, valid when its bit of nvr_statbit.dat is set.
bool StoredSetting(const std::string& root, const char* key, unsigned* value)
{
  static const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const size_t slot = digits.find(key[1]) * 1296 + digits.find(key[2]) * 36 + digits.find(key[3]);
  const std::string bits = unit_run::ReadAll(root + "/usr/korvel/nvr_statbit.dat");
  const std::string entries = unit_run::ReadAll(root + "/usr/korvel/nvr_entries.dat");
  auto le = [](const std::string& s, size_t at) {
    return (unsigned)(unsigned char)s[at] | (unsigned)(unsigned char)s[at + 1] << 8 |
           (unsigned)(unsigned char)s[at + 2] << 16 | (unsigned)(unsigned char)s[at + 3] << 24;
  };
  if (4 * (slot / 32) + 4 > bits.size() || !((le(bits, 4 * (slot / 32)) >> (slot % 32)) & 1)) return false;
  if (4 * slot + 4 > entries.size()) return false;
  *value = le(entries, 4 * slot);
  return true;
}

}  // namespace

TEST(StopUnit, SignalsSaveTheSettingsBeforeTheExit)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  // 'SFMT' (digits format) is not in the seeded store: only the unit's own save puts it there.
  for (int sig : {SIGTERM, SIGINT}) {
    unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"});
    ASSERT_TRUE(unit.WaitForStatus("SFMT", "*", 120)) << "the unit holds the digits format" << unit.Log();
    const std::string held = unit_run::Status(unit.root, "SFMT")["SFMT"];
    unsigned stored = 0;
    ASSERT_FALSE(StoredSetting(unit.root, "SFMT", &stored)) << "not stored before the stop" << unit.Log();
    kill(unit.pid, sig);
    EXPECT_EQ(unit.Wait(120), 2) << unit.Log();
    ASSERT_TRUE(StoredSetting(unit.root, "SFMT", &stored)) << "signal " << sig << unit.Log();
    EXPECT_EQ(std::to_string(stored), held);
  }
}

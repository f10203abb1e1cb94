// The start-up address editor of the running unit, opened with MENU on the system status page:
// a static address changed by the keys is stored, and the Ethernet task writes it into the
// interface configuration file and restarts eth0 (journaled: ifdown, then ifup).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "unit_run.h"

namespace {

const char* const kDiagnosticState = "7";
const char* const kSystemStatusView = "151";

unsigned long EditorNumber(const std::string& text)
{
  return text.empty() || text == "-" ? ~0ul : strtoul(text.c_str(), nullptr, 0);
}

}  // namespace

TEST(AddressEditorUnit, AStaticAddressSavedByKeysIsWrittenForEth0)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  // 192.168.1.11, mask 255.255.255.0, gateway 192.168.1.1, static.
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true,
                             "SIPD=0 SIPA=3232235787 SIPM=4294967040 SIPG=3232235777");
  ASSERT_EQ(unit.ChooseStartOption({"south", "south", "south", "east"}), "") << unit.Log();  // "System Status"
  ASSERT_TRUE(unit.WaitForStatus("state", kDiagnosticState)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("view", kSystemStatusView)) << unit.Log();
  ASSERT_EQ(EditorNumber(unit.Status("SIPA")["SIPA"]), 3232235787ul) << unit.Status("SIPA")["SIPA"];

  // Mode, down to Address, into its value, on to the fourth octet, 11 down to 10, right to
  // Save, right to save.
  for (const char* key : {"menu", "south", "east", "east", "east", "east", "south", "east", "east"})
    ASSERT_EQ(unit.Key(key), 0) << key;
  EXPECT_TRUE(unit_run::Within(60, [&] { return EditorNumber(unit.Status("SIPA")["SIPA"]) == 0xC0A8010Aul; }))
      << "SIPA " << unit.Status("SIPA")["SIPA"] << "\n" << unit.Log();
  const std::string file = unit.root + "/etc/network/interfaces";
  EXPECT_TRUE(unit_run::Within(60, [&] {
    return unit_run::ReadAll(file).find("address 192.168.1.10") != std::string::npos;
  })) << unit_run::ReadAll(file);
  const std::string text = unit_run::ReadAll(file);
  EXPECT_NE(text.find("iface eth0 inet static"), std::string::npos) << text;
  EXPECT_NE(text.find("netmask 255.255.255.0"), std::string::npos) << text;
  const std::string journal = unit_run::ReadAll(unit.root + "/tmp/host-commands.log");
  const size_t down = journal.rfind("ifdown eth0"), up = journal.rfind("ifup eth0");
  ASSERT_NE(down, std::string::npos) << journal;
  ASSERT_NE(up, std::string::npos) << journal;
  EXPECT_LT(down, up) << journal;
  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  const size_t error = log.find("runtime error");
  EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos || error < 2000 ? 0 : error - 2000, 6000);
}

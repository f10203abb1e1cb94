// Two running units on one network, each in a namespace of its own, with sonar on, the standard
// transducer and the first-boot mask set: once its address is up, each unit lists its own sonar
// pictures as network offers and takes its own for the 2D tab at once: the tab's unit item holds
// the unit's identity, its descriptor this unit's transducer and kind, its name items the unit's
// name, and the tab's model file the unit's model text.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "unit_pair.h"

namespace {

unsigned long ItemNumber(const std::string& text) { return text.empty() || text == "-" ? ~0ul : strtoul(text.c_str(), nullptr, 0); }

TEST(EthernetUnit, OnFirstBootEachUnitTakesItsOwnSonarOffer)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 240 nodisclaimer", std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::A_IP,
                          std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::B_IP, "SSEN=1 SSTS=1 SSFB=31");
  for (const char* unit : {"a", "b"}) {
    ASSERT_TRUE(unit_run::Within(120, [&] { return pair.Running(unit); })) << unit << ":\n" << pair.Log(unit);
    ASSERT_TRUE(unit_run::Within(60, [&] { return ItemNumber(pair.Item(unit, "SMAC")) != ~0ul; })) << unit;
    const unsigned long id = ItemNumber(pair.Item(unit, "SMAC")) & 0xFFFFFF;
    EXPECT_NE(id, 0ul) << unit;
    EXPECT_TRUE(unit_run::Within(60, [&] { return ItemNumber(pair.Item(unit, "SN2D")) == id; }))
        << unit << ": SN2D " << pair.Item(unit, "SN2D") << ", identity " << id << ", IERD " << pair.Item(unit, "IERD")
        << "\n" << pair.Log(unit);
    // Device-name id 119 (this build's), transducer 1, kind 2D: the selection is set after the
    // names, the model file and the gain type it checks next.
    EXPECT_TRUE(unit_run::Within(30, [&] { return ItemNumber(pair.Item(unit, "S0NS")) == (119ul << 24 | 1ul << 16); }))
        << unit << ": S0NS " << pair.Item(unit, "S0NS");
    for (const char* n : {"0", "1", "2"})
      EXPECT_EQ(pair.Item(unit, std::string("SEN") + n), pair.Item(unit, std::string("SUN") + n)) << unit << n;
    const std::string model = unit_run::ReadAll(pair.Root(unit) + "/usr/korvel/networkTab/0");
    EXPECT_FALSE(model.empty()) << unit;
  }
  // The identities come from the serial numbers each seeded root got: the two units are told apart.
  EXPECT_NE(pair.Item("a", "SN2D"), pair.Item("b", "SN2D"));
}

}  // namespace

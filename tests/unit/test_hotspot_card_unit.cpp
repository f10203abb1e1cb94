// The hot-spot card of ornax-gen-hotspot on a running unit in simulation, as a new owner uses it:
// the root is seeded with the items the generator prints (the simulator's start on its lake); the
// card put into slot 0 is found as a hot-spot card, and INFO offers "Quarrow", whose lake list
// opens the fish-search menu of the generator's lake.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

// The generator's output, and the seed items of its "korvel-hostctl seed ..." line.
std::string RunGenerator(const std::string& card, std::string* seed)
{
  const std::string cmd = "'" + unit_run::BuildDir() + "/ornax-gen-hotspot' '" + card + "' 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    if (pclose(p) != 0) return out;
  }
  const std::string mark = "korvel-hostctl seed ";
  const size_t at = out.find(mark);
  if (at != std::string::npos) *seed = out.substr(at + mark.size(), out.find('\n', at) - at - mark.size());
  return out;
}

}  // namespace

TEST(HotSpotCardUnit, TheGeneratorsCardIsAHotSpotCardWhoseLakeOpensTheFishSearch)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-hotspot"))
    GTEST_SKIP() << "unit or tools not built";
  const test_support::TempDir card("hotspot-card");
  std::string seed;
  const std::string out = RunGenerator(card.path(), &seed);
  ASSERT_NE(seed.find("SNLT="), std::string::npos) << out;
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, seed, true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_FALSE(unit.SettledView().empty());
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card.path() + "' >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSL0", "5")) << "a hot-spot card\n" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "1")) << "the card's chart in use\n" << unit.Log();

  const auto menu = [&] { return unit.Status("menu")["menu"]; };
  ASSERT_TRUE(unit_run::PressOnce(unit, "info", [&] { return menu().find("Quarrow") != std::string::npos; }))
      << menu() << unit.Log();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Quarrow")) << menu();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return menu().find("Quarrow") == std::string::npos; })) << unit.Log();
  // the lake list's one lake, then its menu: the fish search's preview pane (green) at the right
  const unsigned char previewGround[3] = {0, 130, 0};
  unit_run::UnitScreen s;
  ASSERT_EQ(unit.Key("south"), 0);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    return unit_run::TakeScreenshot(unit, "fish.png", &s) && s.width == 800 && s.Same(640, 200, previewGround);
  })) << unit.root << "/fish.png\n" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
}

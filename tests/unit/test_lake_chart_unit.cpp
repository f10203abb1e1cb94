// Lake-map cards of ornax-gen-lakecard put into slot 0 of the running unit in simulation with
// korvel-hostctl, the boat seeded over the lake and the chart view shown: a good card opens
// through the lake-map library, and hostile cards (truncated tiles, 19 grids, lengths past the
// file, a glyph file shorter than its size, no set-up file, an index pointing at itself) leave the
// unit running: it answers its status, writes no fatal log, does not reset, and opens the good
// card again after each.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart_metres.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace lake_unit {

namespace fs = std::filesystem;

// The generated lake's centre (UTM 500000 E, 5000000 N of zone 15, WGS 84).
const double kLakeLat = 45.1534771834, kLakeLon = -93.0;

// The seeded boat position at a point, in the settings' chart metres.
std::string SeedPosition(double lat, double lon)
{
  POINT mm{};
  DegreesToMM(lat, lon, &mm);
  return "SNLT=" + std::to_string(mm.y) + " SNLN=" + std::to_string(mm.x);
}

// A card tree with the generated card as its TvaleMap directory; "" when the generator fails.
std::string LakeCard(const std::vector<std::string>& options)
{
  const std::string card = test_support::MakeTempDir("lake-card");
  std::string cmd = "'" + unit_run::BuildDir() + "/ornax-gen-lakecard' '" + card + "/TvaleMap/'";
  for (const std::string& o : options) cmd += " " + o;
  return system((cmd + " >/dev/null").c_str()) == 0 ? card : "";
}

bool Insert(const unit_run::UnitProcess& unit, const std::string& dir)
{
  return unit.Hostctl("card insert 0 '" + dir + "'") == 0 && unit.WaitForStatus("CSD0", "1");
}

bool Remove(const unit_run::UnitProcess& unit)
{
  return unit.Hostctl("card remove 0") == 0 && unit.WaitForStatus("CSD0", "0");
}

// A file named FATAL.LOG anywhere in the unit's host root: the fatal-error journal.
bool HasFatalLog(const std::string& root)
{
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->path().filename() == "FATAL.LOG") return true;
  return false;
}

bool StillRunning(const unit_run::UnitProcess& unit) { return waitpid(unit.pid, nullptr, WNOHANG) == 0; }

// The card in slot 0 opened through the lake-map library ('IPCS' 1), then taken out again
// ('IPCS' back to 4: the in-house engine with the seeded base map). The chart task handles cards
// one after another, so once this card has opened, every card put in before it has been dealt
// with.
void OpensAndCloses(const unit_run::UnitProcess& unit, const std::string& card)
{
  ASSERT_TRUE(Insert(unit, card)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "1")) << unit.Log();
  ASSERT_TRUE(Remove(unit)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "4")) << unit.Log();
}

TEST(LakeChartUnit, HostileCardsLeaveTheUnitRunning)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-lakecard") || !unit_run::Built("korvel-hostctl"))
    GTEST_SKIP() << "unit or tools not built";
  struct Card {
    const char* what;
    std::vector<std::string> options;
    bool bWithoutSetup;
    bool bOpens;  // the card itself opens: what is broken is read while rendering
  };
  const Card cards[] = {
      {"truncated tiles", {"--broken", "lzo-truncated"}, false, true},
      {"NumGrids 19", {"--broken", "numgrids19"}, false, false},
      {"lengths past the file", {"--broken", "length-past-file"}, false, true},
      {"a glyph file shorter than its size", {"--broken", "glyph-short"}, false, true},
      {"no setup.bin", {}, true, false},
      {"an index pointing at itself", {"--broken", "index-self"}, false, true},
  };
  const std::string good = LakeCard({});
  ASSERT_NE(good, "");
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SINE=1 " + SeedPosition(kLakeLat, kLakeLon), true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  ASSERT_NO_FATAL_FAILURE(OpensAndCloses(unit, good));
  for (const Card& c : cards) {
    SCOPED_TRACE(c.what);
    const std::string card = LakeCard(c.options);
    ASSERT_NE(card, "");
    if (c.bWithoutSetup) fs::remove(card + "/TvaleMap/setup.bin");
    ASSERT_TRUE(Insert(unit, card)) << unit.Log();
    // the chart task's kind of the card: a lake map, or no chart without its set-up
    EXPECT_TRUE(unit.WaitForStatus("CSL0", c.bWithoutSetup ? "-1" : "4")) << unit.Log();
    if (c.bOpens) {
      EXPECT_TRUE(unit.WaitForStatus("IPCS", "1")) << unit.Log();
    }
    // the chart view over the lake, nearer, and the cursor moved over it
    for (const char* k : {"zoomin", "zoomin", "east"}) EXPECT_EQ(unit.Key(k), 0);
    unit_run::UnitScreen s;
    EXPECT_TRUE(unit_run::TakeScreenshot(unit, "hostile.png", &s) && s.width == 800);
    ASSERT_TRUE(Remove(unit)) << unit.Log();
    // the good card opens after it: the hostile card has been dealt with
    ASSERT_NO_FATAL_FAILURE(OpensAndCloses(unit, good));
    auto st = unit.Status();
    EXPECT_EQ(st["view"], "43");
    EXPECT_EQ(st["state"], "4");
    EXPECT_FALSE(HasFatalLog(unit.root));
    ASSERT_TRUE(StillRunning(unit)) << unit.Log();
  }
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

// The screen once two screenshots in a row agree.
bool SettledScreen(const unit_run::UnitProcess& unit, const std::string& name, unit_run::UnitScreen* pShot)
{
  unit_run::UnitScreen before;
  return unit_run::Within(60, [&] {
    before = *pShot;
    return unit_run::TakeScreenshot(unit, name + ".png", pShot) && unit_run::ChartPaneSame(*pShot, before);
  });
}

// The screen against tests/golden/chart/<name>.png within a minute; ORNAX_UPDATE_GOLDEN=1 keeps
// the settled screenshot as the new reference.
void ExpectChartScreen(const unit_run::UnitProcess& unit, const std::string& name)
{
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/" + name + ".png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  unit_run::UnitScreen want, shot;
  if (update && update[0] == '1') {
    ASSERT_TRUE(SettledScreen(unit, name, &shot));
    EXPECT_TRUE(unit_run::WritePng(golden, shot)) << golden;
    return;
  }
  ASSERT_TRUE(unit_run::ReadPng(golden, &want)) << golden;
  EXPECT_TRUE(unit_run::Within(60, [&] { return unit_run::TakeScreenshot(unit, name + ".png", &shot) && unit_run::ChartPaneSame(shot, want); }))
      << "the screen never matched " << golden << "; last in " << unit.root << "/" << name << ".png";
}

// The lake card drawn in the chart view over the lake (depth shading, contours and their labels),
// and the chart before the card back once it is taken out.
TEST(LakeChartUnit, TheInsertedLakeCardIsDrawnAndRemovingItRestoresTheBaseMap)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-lakecard") || !unit_run::Built("korvel-hostctl"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = LakeCard({});
  ASSERT_NE(card, "");
  // the live map wholly transparent: what the simulator's soundings grid around the still boat grows as it runs
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true,
                             "SINE=1 SACT=100 " + SeedPosition(kLakeLat, kLakeLon), true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "4")) << unit.Log();
  unit_run::UnitScreen base, shot;
  ASSERT_TRUE(SettledScreen(unit, "base", &base));
  ASSERT_TRUE(Insert(unit, card)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "1")) << unit.Log();
  // nearer, where the whole lake fills the pane
  for (const char* k : {"zoomin", "zoomin"}) ASSERT_EQ(unit.Key(k), 0);
  ExpectChartScreen(unit, "unit_lake_chart_view");
  for (const char* k : {"zoomout", "zoomout"}) ASSERT_EQ(unit.Key(k), 0);
  ASSERT_TRUE(Remove(unit)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "4")) << unit.Log();
  EXPECT_TRUE(unit_run::Within(60, [&] { return unit_run::TakeScreenshot(unit, "removed.png", &shot) && unit_run::ChartPaneSame(shot, base); }))
      << "the chart before the card never came back; last in " << unit.root << "/removed.png";
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace lake_unit

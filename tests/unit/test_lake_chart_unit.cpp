// Lake-map cards of ornax-gen-lakecard put into slot 0 of the running unit in simulation with
// korvel-hostctl, the boat seeded over the lake and the chart view shown: a good card opens
// through the lake-map library, and hostile cards (truncated tiles, 19 grids, lengths past the
// file, a glyph file shorter than its size, no set-up file, an index pointing at itself) leave the
// unit running: it answers its status, writes no fatal log, does not reset, and opens the good
// card again after each. With the good card in, the chart-select menus: the QZ Chart tab's "Base
// Layer" picker lists the card's layer, and the Chart tab's "Map Source" offers the card (a vendor
// card's choice there: VendorChartUnit).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart_metres.h"
#include "shared_unit.h"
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
    const char* broken;  // ornax-gen-lakecard's --broken kind, "" for the plain card
    bool bWithoutSetup;
    bool bOpens;  // the card itself opens: what is broken is read while rendering
  };
  const Card cards[] = {
      {"truncated tiles", "lzo-truncated", false, true},
      {"NumGrids 19", "numgrids19", false, false},
      {"lengths past the file", "length-past-file", false, true},
      {"a glyph file shorter than its size", "glyph-short", false, true},
      {"no setup.bin", "", true, false},
      {"an index pointing at itself", "index-self", false, true},
  };
  const std::string good = unit_run::LakeCard("", "lake-card");
  ASSERT_NE(good, "");
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SINE=1 " + SeedPosition(kLakeLat, kLakeLon), true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  ASSERT_NO_FATAL_FAILURE(OpensAndCloses(unit, good));
  for (const Card& c : cards) {
    SCOPED_TRACE(c.what);
    const std::string card = unit_run::LakeCard(c.broken, "lake-card");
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

bool ToolsBuilt()
{
  return unit_run::Built("ornax") && unit_run::Built("ornax-gen-lakecard") && unit_run::Built("korvel-hostctl");
}

// `view` shown and held: at once when it already is.
bool AtView(const unit_run::UnitProcess& unit, const std::string& view) { return unit.SettledView() == view || unit.StepToView(view); }

// The cases with the boat seeded over the lake and the live map wholly transparent (what the
// simulator's soundings grid around the still boat grows as it runs) share one unit in the
// simulator (a suite of their own: the hostile cards' case runs in a process of its own), each
// handed it with no card in, no menu open, no cursor, the in-house engine drawing the base map and
// "Map Source" at "Auto".
class LakeCardSharedUnit : public unit_run::SharedUnitSuite<LakeCardSharedUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static unit_run::SharedUnit shared(
        [] {
          return std::make_unique<unit_run::UnitProcess>(std::vector<std::string>{"quit_sec", "900", "nodisclaimer"}, true,
                                                         "SINE=1 SACT=100 " + SeedPosition(kLakeLat, kLakeLon), true);
        },
        [](unit_run::UnitProcess& unit) -> std::string {
          if (const std::string failed = unit.ChooseStartOption({"south", "east"}); !failed.empty()) return failed;  // "Simulator"
          if (!unit.WaitForStatus("state", "4")) return "not in the simulator";
          return unit.SettledView().empty() ? "no view holds" : "";
        },
        [](const unit_run::UnitProcess& unit) -> std::string {
          auto st = unit.Status("CMNU CSD0 CSD1 ICAC IPCS SCSL");
          if (st["CMNU"] != "0") return "a menu is open";
          if (st["CSD0"] != "0" || st["CSD1"] != "0") return "a card is in";
          if (st["ICAC"] != "0") return "the cursor is on";
          if (st["IPCS"] != "4") return "chart engine " + st["IPCS"] + ", not the in-house one";
          if (st["SCSL"] != "0") return "map source " + st["SCSL"] + ", not Auto";
          return unit.SettledView().empty() ? "no view holds" : "";
        });
    return shared;
  }
};

// The lake card drawn in the chart view over the lake (depth shading, contours and their labels),
// and the chart before the card back once it is taken out.
TEST_F(LakeCardSharedUnit, TheInsertedLakeCardIsDrawnAndRemovingItRestoresTheBaseMap)
{
  if (!ToolsBuilt()) GTEST_SKIP() << "unit or tools not built";
  const std::string card = unit_run::LakeCard("", "lake-card");
  ASSERT_NE(card, "");
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(AtView(unit, "43")) << unit.Log();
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
  // left for the next case; the stop is checked when the suite ends
}

// The main menu's box (tab strip and rows) and, right of its lowest rows, the picker's column.
const unit_run::ScreenBox kMenu{145, 0, 653, 444}, kPicker{620, 362, 799, 410};
// Everything else, not compared.
const std::vector<unit_run::ScreenBox> kOutsideMenus = {{0, 0, 144, 479}, {654, 0, 799, 361}, {654, 411, 799, 479}, {145, 445, 653, 479}};

bool SameIn(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, const unit_run::ScreenBox& box)
{
  if (a.width != 800 || b.width != 800 || a.height != b.height) return false;
  for (int y = box.y0; y <= box.y1; y++)
    for (int x = box.x0; x <= box.x1; x++)
      if (!a.Same(x, y, b.at(x, y))) return false;
  return true;
}

TEST_F(LakeCardSharedUnit, TheBaseLayerPickerListsTheLakeCardsLayer)
{
  if (!ToolsBuilt()) GTEST_SKIP() << "unit or tools not built";
  const std::string card = unit_run::LakeCard("", "lake-select-card");
  ASSERT_NE(card, "");
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(AtView(unit, "43")) << unit.Log();
  ASSERT_EQ(0, unit.Hostctl("card insert 0 '" + card + "'"));
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "1")) << "the card opened through the lake-map library\n" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSL0", "4")) << unit.Log();

  // MENU twice: the pane's own menu, then the main menu on its first tab ("Setup")
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() == "3"; })) << unit.Log();
  unit_run::UnitScreen shot;
  const auto settled = [&](unit_run::UnitScreen* s, const unit_run::ScreenBox& box) {
    unit_run::UnitScreen before;
    return unit_run::Within(30, [&] {
      before = *s;
      return unit_run::TakeScreenshot(unit, "menu.png", s) && SameIn(*s, before, box);
    });
  };
  // each key press seen in the box before the next
  const auto step = [&](const char* key, const unit_run::ScreenBox& box) {
    unit_run::UnitScreen before;
    return settled(&before, box) && unit_run::PressOnce(unit, key, [&] {
             unit_run::UnitScreen now;
             return unit_run::TakeScreenshot(unit, "menu.png", &now) && !SameIn(now, before, box);
           });
  };
  // six tabs east to "QZ Chart", the card's tab; eight rows south to "Base Layer"; EAST opens
  // the picker beside it: one lake, so only its layer column, the card's "2D Map" marked chosen
  for (int i = 1; i <= 6; i++) ASSERT_TRUE(step("east", kMenu)) << "tab " << i << unit.Log();
  for (int i = 1; i <= 8; i++) ASSERT_TRUE(step("south", kMenu)) << "row " << i << unit.Log();
  ASSERT_TRUE(step("east", kPicker)) << unit.Log();
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/unit_chart_select_base_layer.png";
  EXPECT_EQ("", unit_run::MatchGolden(unit.root, golden, "picker.png", kOutsideMenus));

  // EXIT closes the picker; back north to the tab strip and WEST to the "Chart" tab, SOUTH onto
  // "Map Source": EAST steps through "Auto", the internal chart, the card ("Veltrane Legacy", the
  // lake map's own choice) and the base map, and no further
  ASSERT_TRUE(step("exit", kPicker)) << unit.Log();
  for (int i = 1; i <= 8; i++) ASSERT_TRUE(step("north", kMenu)) << "row " << i << unit.Log();
  ASSERT_TRUE(step("west", kMenu)) << unit.Log();
  ASSERT_TRUE(step("south", kMenu)) << unit.Log();
  const auto source = [&] { return unit.Status("SCSL")["SCSL"]; };
  std::string seen = source();
  ASSERT_EQ("0", seen);
  for (const char* want : {"1", "5", "7"}) {
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return source() != seen; })) << "after " << seen << unit.Log();
    seen = source();
    EXPECT_EQ(want, seen);
    if (seen == "5") {
      ASSERT_TRUE(settled(&shot, kMenu));
      const std::string row = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/unit_chart_select_map_source_lake.png";
      EXPECT_EQ("", unit_run::MatchGolden(unit.root, row, "source.png", {{0, 0, 144, 479}, {654, 0, 799, 479}, {145, 312, 653, 479}}));
    }
  }
  ASSERT_TRUE(settled(&shot, kMenu));
  ASSERT_EQ(0, unit.Key("east"));
  ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return source() != "7"; })) << unit.Log();
  EXPECT_EQ("5", source());

  // "Auto" again, the menu closed and the card out for the next case; the stop is checked when
  // the suite ends
  for (const char* want : {"1", "0"})
    ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return source() == want; })) << source() << unit.Log();
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Log();
  ASSERT_TRUE(Remove(unit)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "4")) << unit.Log();
  test_support::RemoveTree(card);
}

}  // namespace lake_unit

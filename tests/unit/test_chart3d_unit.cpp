// The running unit's bird's-eye view over a 3-D chart card: a terrain card of ornax-gen-terrain
// (512-texel textures) with aerial photos of ornax-gen-tpg, made once by the build and copied for
// each case, put into slot 0 with korvel-hostctl, the boat seeded in the simulator over the lake
// west of its island (the simulator heads it east), the bird's-eye view chosen by keys at the
// factory zoom 18. Once 'IBP3' says the 3-D picture shows and
// the frame has filled in, the screen matches a reviewed picture (tests/golden/chart3d): with
// photos, and with 'SP3O' off without them.
// Taking the card out gives the 2-D view again ('IBP3' 0). The blinking "Simulation" bar and the
// readings, which change, are left out of the comparison; ORNAX_UPDATE_GOLDEN=1 keeps the
// screenshot as the new reference once the screen has stayed the same for 10 seconds.
// Compiled alone: its screen helpers carry the names of the chart screens test's.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "l_types.h"
#include "chart_metres.h"
#include "shared_unit.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

using unit_run::ScreenBox;
// The blinking "Simulation" bar, and the readings over the chart's bottom left (the depth follows
// the simulated bottom, the clock the minute).
const std::vector<ScreenBox> kChanging = {{0, 440, 799, 479}, {0, 250, 179, 479}};
// In view 51 the readings stand higher, over the bird's-eye pane between the compass strip and the
// instruments' row.
const std::vector<ScreenBox> kInstrumentsChanging = {{0, 440, 799, 479}, {0, 160, 179, 399}};

// The screen against tests/golden/chart3d/<name>.png outside the simulation bar, within three
// minutes (the picture fills in one tile a pass).
void ExpectScreen(const unit_run::UnitProcess& unit, const std::string& name, const std::vector<ScreenBox>& mask = kChanging)
{
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart3d/" + name + ".png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  const bool updating = update && update[0] == '1';
  unit_run::UnitScreen want, shot, before;
  ASSERT_TRUE(updating || unit_run::ReadPng(golden, &want)) << golden;
  // a new reference: a screen that has stayed the same for 10 s (the frame is complete)
  auto since = std::chrono::steady_clock::now();
  const bool same = unit_run::Within(180, [&] {
    if (!unit_run::TakeScreenshot(unit, name + ".png", &shot)) return false;
    if (!updating) return unit_run::SameOutside(shot, want, mask);
    if (!unit_run::SameOutside(shot, before, mask)) before = shot, since = std::chrono::steady_clock::now();
    return std::chrono::steady_clock::now() - since > std::chrono::seconds(10);
  });
  if (updating && same) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    unit_run::GreyOut(&shot, mask);
    EXPECT_TRUE(unit_run::WritePng(golden, shot)) << golden;
  }
  EXPECT_TRUE(same) << "the screen never matched " << golden << " ("
                    << unit_run::Differences(shot, want, [&](int x, int y) { return !unit_run::InBoxes(mask, x, y); })
                    << "); last in " << unit.root << "/" << name << ".png";
}

// A card tree of its own with the generated terrain under VAVUDIZIZ/CHARTS/ and its level-2
// photos in TopDown/: a copy of the one the build made (tests/unit/CMakeLists.txt); "" when it
// is missing or cannot be copied.
std::string TerrainCard() { return unit_run::CopyOfMade("unit-terrain-card", "terrain-card"); }

// West of the island (the lake's origin is at 1200000 E, 6700000 N chart metres).
const char* kSeed = "SINE=1 SNLT=6701100 SNLN=1202300";

// What a fresh unit's active pane is ('CVAS'): the cases sharing a unit hand it on with that pane
// active again.
std::string g_startPane;

// The left pane made the active one through the pane menu's first item, "Active Pane" (from "Right"
// to "Left": 'CVAS' follows), and the menu closed.
bool LeftPaneActive(const unit_run::UnitProcess& unit)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  const std::string closed = menu(), pane = unit.Status("CVAS")["CVAS"];
  return unit_run::PressOnce(unit, "menu", [&] { return menu() != closed; }) &&
         unit_run::PressOnce(unit, "west", [&] { return unit.Status("CVAS")["CVAS"] != pane; }) &&
         unit_run::PressOnce(unit, "exit", [&] { return menu() == closed; });
}

// The same item set back from "Left" to "Right", where the unit starts, and the menu closed.
bool RightPaneActive(const unit_run::UnitProcess& unit)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  const std::string closed = menu();
  return unit_run::PressOnce(unit, "menu", [&] { return menu() != closed; }) &&
         unit_run::PressOnce(unit, "east", [&] { return unit.Status("CVAS")["CVAS"] == g_startPane; }) &&
         unit_run::PressOnce(unit, "exit", [&] { return menu() == closed; });
}

bool ToolsBuilt()
{
  return unit_run::Built("ornax") && unit_run::Built("korvel-hostctl") && unit_run::Built("ornax-gen-terrain") &&
         unit_run::Built("ornax-gen-tpg");
}

// A unit in the simulator with the boat seeded (`seed`), without the base map: the vendor library
// is then the chart source, and the bird's-eye view is offered. It quits by itself after
// `quitSeconds`.
std::unique_ptr<unit_run::UnitProcess> StartWithoutBaseMap(const std::string& seed, const char* quitSeconds = "400")
{
  return std::make_unique<unit_run::UnitProcess>(std::vector<std::string>{"quit_sec", quitSeconds, "nodisclaimer"}, true, seed, true,
                                                 [](const std::string& root) { test_support::RemoveTree(root + "/usr/korvel/Brenmar"); });
}

// `view` shown and held: at once when it already is.
bool AtView(const unit_run::UnitProcess& unit, const std::string& view) { return unit.SettledView() == view || unit.StepToView(view); }

// The terrain card put into slot 0 of a unit in the simulator, `view` chosen (and `inView` done
// there), the bird's-eye picture against its golden; then the card taken out: the 2-D view.
void BirdsEyeOverTheCard(const unit_run::UnitProcess& unit, const std::string& golden, const std::string& view,
                         const std::vector<ScreenBox>& changing, const std::function<bool(const unit_run::UnitProcess&)>& inView)
{
  const std::string card = TerrainCard();
  ASSERT_NE(card, "");
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(AtView(unit, view)) << unit.Log();
  if (inView) {
    ASSERT_TRUE(inView(unit)) << unit.Log();
  }
  ASSERT_TRUE(unit.WaitForStatus("IBP3", "1", 120)) << unit.Log();
  ExpectScreen(unit, golden, changing);
  // the card taken out: the 2-D view
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "0")) << unit.Log();
}

// The same on a unit of its own, seeded with `seed`, stopped cleanly at the end.
void BirdsEyeOverTheCard(const std::string& seed, const std::string& golden, const std::string& view = "47",
                         const std::vector<ScreenBox>& changing = kChanging,
                         const std::function<bool(const unit_run::UnitProcess&)>& inView = {})
{
  if (!ToolsBuilt()) GTEST_SKIP() << "unit or tools not built";
  const std::unique_ptr<unit_run::UnitProcess> started = StartWithoutBaseMap(seed);
  unit_run::UnitProcess& unit = *started;
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  BirdsEyeOverTheCard(unit, golden, view, changing, inView);
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

// One unit in the simulator seeded with `seed` for the cases of a suite, each handed it with no
// card in (nor photo file open), no menu open, no cursor, "Summit 3D" on, the bird's-eye zoom at
// 18, the split of view 50 at 50 % and the start's pane active.
unit_run::SharedUnit SharedWithoutBaseMap(const std::string& seed)
{
  return unit_run::SharedUnit(
      [seed] { return StartWithoutBaseMap(seed, "900"); },  // long cases on a loaded machine
      [](unit_run::UnitProcess& unit) -> std::string {
        if (const std::string failed = unit.ChooseStartOption({"south", "east"}); !failed.empty()) return failed;
        if (!unit.WaitForStatus("state", "4")) return "not in the simulator";
        g_startPane = unit.Status("CVAS")["CVAS"];
        return unit.SettledView().empty() ? "no view holds" : "";
      },
      [](const unit_run::UnitProcess& unit) -> std::string {
        auto st = unit.Status("CMNU CSD0 CSD1 IPEN ICAC SP3E SNBS SZCB CVAS");
        if (st["CMNU"] != "0") return "a menu is open";
        if (st["CSD0"] != "0" || st["CSD1"] != "0") return "a card is in";
        if (st["IPEN"] != "0") return "a photo file is open";
        if (st["ICAC"] != "0") return "the cursor is on";
        if (st["SP3E"] != "1") return "Summit 3D is off";
        if (st["SNBS"] != "18") return "bird's-eye zoom " + st["SNBS"] + ", not 18";
        if (st["SZCB"] != "50") return "split " + st["SZCB"] + ", not 50";
        if (st["CVAS"] != g_startPane) return "active pane " + st["CVAS"] + ", not " + g_startPane;
        return unit.SettledView().empty() ? "no view holds" : "";
      });
}

// The cases seeded with kSeed alone share one unit (a suite of their own: the other cases each run
// in a process of their own).
class Chart3DSharedUnit : public unit_run::SharedUnitSuite<Chart3DSharedUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static unit_run::SharedUnit shared = SharedWithoutBaseMap(kSeed);
    return shared;
  }
};

// The cases that set a menu's item and set it back share another, seeded with kSeed and view 51's
// switch 'SVI2' on (a suite of its own, beside the first: each suite's cases stay well inside the
// time-out of one entry on a loaded machine).
class Chart3DMenuSharedUnit : public unit_run::SharedUnitSuite<Chart3DMenuSharedUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static unit_run::SharedUnit shared = SharedWithoutBaseMap(std::string(kSeed) + " SVI2=1");
    return shared;
  }
};

TEST_F(Chart3DSharedUnit, TheBirdsEyeViewOfATerrainCardWithPhotos)
{
  if (!ToolsBuilt()) GTEST_SKIP() << "unit or tools not built";
  unit_run::UnitProcess* unit = ForCase();
  ASSERT_NE(unit, nullptr);
  BirdsEyeOverTheCard(*unit, "unit_chart3d_photos", "47", kChanging, {});
  // left for the next case; the stop is checked when the suite ends
}

TEST(Chart3DUnit, TheBirdsEyeViewOfATerrainCardWithoutPhotos)
{
  BirdsEyeOverTheCard(std::string(kSeed) + " SP3O=0", "unit_chart3d_no_photos");
}

// A unit in the simulator with the boat over the lake west of the island, the terrain card in
// slot 0 and the bird's-eye view chosen; "" once 'IBP3' says the 3-D picture shows, else what failed.
std::string BirdsEyeShown(const unit_run::UnitProcess& unit, const std::string& card)
{
  if (!unit.WaitForStatus("state", "4")) return "not in the simulator";
  if (unit.Hostctl("card insert 0 '" + card + "'") != 0 || !unit.WaitForStatus("CSD0", "1")) return "no card in slot 0";
  if (!AtView(unit, "47")) return "no bird's-eye view";
  if (!unit.WaitForStatus("IBP3", "1", 120)) return "no 3-D picture";
  return "";
}

// One zoom key press taken: 'SNBS' (the bird's-eye zoom level) moves from `from` by one.
bool ZoomStep(const unit_run::UnitProcess& unit, const std::string& key, int from)
{
  const std::string want = std::to_string(key == "zoomout" ? from + 1 : from - 1);
  return unit_run::PressOnce(unit, key, [&] { return unit.StatusIs("SNBS", want, "SNBS"); });
}

// The bird's-eye zoom level leaves 16..21 by the zoom keys: at 22 and at 15 the layer shows the
// 2-D view ('IBP3' FALSE), back at 21 the 3-D picture again.
TEST_F(Chart3DSharedUnit, AZoomLevelOutsideSixteenToTwentyOneGivesTheTwoDView)
{
  if (!ToolsBuilt()) GTEST_SKIP() << "unit or tools not built";
  const std::string card = TerrainCard();
  ASSERT_NE(card, "");
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_EQ(BirdsEyeShown(unit, card), "") << unit.Log();
  ASSERT_TRUE(unit.StatusIs("SNBS", "18", "SNBS"));
  for (int level = 18; level < 22; level++) ASSERT_TRUE(ZoomStep(unit, "zoomout", level)) << level << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "0")) << "zoom 22" << unit.Log();
  ASSERT_TRUE(ZoomStep(unit, "zoomin", 22)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "1")) << "zoom 21" << unit.Log();
  for (int level = 21; level > 15; level--) ASSERT_TRUE(ZoomStep(unit, "zoomin", level)) << level << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "0")) << "zoom 15" << unit.Log();
  // zoom 18 again and the card out for the next case; the stop is checked when the suite ends
  for (int level = 15; level < 18; level++) ASSERT_TRUE(ZoomStep(unit, "zoomout", level)) << level << unit.Log();
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
}

// A second card in slot 1 holds the same data set without its texture links ("LAKE.D2T"). While
// the whole card is in slot 0 its data set (listed first) gives the 3-D picture; with slot 0
// emptied only the card without links covers the boat: its data set does not open and the layer
// shows the 2-D view ('IBP3' FALSE), until the whole card is back.
TEST_F(Chart3DSharedUnit, ACardWithoutItsTextureLinksGivesTheTwoDView)
{
  if (!ToolsBuilt()) GTEST_SKIP() << "unit or tools not built";
  const std::string card = TerrainCard(), unlinked = TerrainCard();
  ASSERT_NE(card, "");
  ASSERT_NE(unlinked, "");
  ASSERT_TRUE(std::filesystem::remove(unlinked + "/VAVUDIZIZ/CHARTS/LAKE.D2T"));
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_EQ(BirdsEyeShown(unit, card), "") << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 1 '" + unlinked + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD1", "1")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "0")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "1", 120)) << unit.Log();
  // both cards out for the next case; the stop is checked when the suite ends
  ASSERT_EQ(unit.Hostctl("card remove 1"), 0);
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0") && unit.WaitForStatus("CSD1", "0")) << unit.Log();
}

// The boat held 100 m east of the data set's east edge (8 tiles of 512 m and a margin of 256 m
// from the origin): the bird's-eye view is a cursor view, and SOUTH moves its cursor back along
// the viewing heading (east) into the data set, where the 3-D picture shows ('IBP3' TRUE); EXIT
// takes the cursor away and the view centre back to the boat outside the data set: the 2-D view.
TEST(Chart3DUnit, ABoatOutsideTheDataSetGivesTheTwoDView)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-terrain") ||
      !unit_run::Built("ornax-gen-tpg"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = TerrainCard();
  ASSERT_NE(card, "");
  const int east = 1200000 + 8 * 512 + 256;
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "SINE=1 SNLT=6701100 SNLN=" + std::to_string(east + 100), true,
                             [](const std::string& root) { test_support::RemoveTree(root + "/usr/korvel/Brenmar"); });
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("47")) << unit.Log();
  const auto cursorEasting = [&] { return atoi(unit.Status("ICLN")["ICLN"].c_str()); };
  for (int i = 0; i < 30 && !(unit.StatusIs("ICAC", "1", "ICAC") && cursorEasting() < east - 100); i++) {
    const int before = cursorEasting();
    ASSERT_TRUE(unit_run::PressOnce(unit, "south", [&] { return unit.StatusIs("ICAC", "1", "ICAC") && cursorEasting() != before; }))
        << unit.Log();
  }
  ASSERT_LT(cursorEasting(), east - 100);
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "1", 120)) << "the cursor inside" << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.StatusIs("ICAC", "0", "ICAC"); })) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "0")) << "the boat outside" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

// With a photo file on the card ("LAKE.AP", the harbour's of ornax-gen-vendorchart) the unit
// offers the vendor's "Summit" tab of the main menu. Its second row, "Summit 3D" ('SP3E'), switched
// off gives the 2-D view ('IBP3' FALSE), on again the 3-D picture. The tab is found by its strip,
// the reviewed golden unit_chart3d_summit_tab compared there only (recorded on the seventh tab
// east of "Setup").
TEST_F(Chart3DMenuSharedUnit, SummitThreeDOffGivesTheTwoDView)
{
  if (!ToolsBuilt() || !unit_run::Built("ornax-gen-vendorchart")) GTEST_SKIP() << "unit or tools not built";
  const std::string card = TerrainCard(), harbour = test_support::MakeTempDir("harbour-photos");
  ASSERT_NE(card, "");
  ASSERT_EQ(0, system((unit_run::BuildDir() + "/ornax-gen-vendorchart --card '" + harbour + "' --photos").c_str()));
  std::filesystem::copy_file(harbour + "/VAVUDIZIZ/CHARTS/HARBOUR.AP", card + "/VAVUDIZIZ/CHARTS/LAKE.AP");
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_EQ(BirdsEyeShown(unit, card), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPEN", "1")) << unit.Log();
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() == "3"; })) << unit.Log();
  // everything but the tab strip left out
  const std::vector<ScreenBox> strip = {{0, 41, 799, 479}, {0, 0, 116, 40}, {683, 0, 799, 40}};
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart3d/unit_chart3d_summit_tab.png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  const bool updating = update && update[0] == '1';
  unit_run::UnitScreen want, shot, before;
  ASSERT_TRUE(updating || unit_run::ReadPng(golden, &want)) << golden;
  const auto settled = [&] {
    return unit_run::Within(30, [&] {
      before = shot;
      return unit_run::TakeScreenshot(unit, "menu.png", &shot) && unit_run::SameOutside(shot, before, strip);
    });
  };
  bool found = false;
  for (int tab = 0; tab < 16 && !found; tab++) {
    ASSERT_TRUE(settled()) << "tab " << tab;
    found = updating ? tab == 7 : unit_run::SameOutside(shot, want, strip);
    if (found) break;
    const unit_run::UnitScreen at = shot;
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
      unit_run::UnitScreen now;
      return unit_run::TakeScreenshot(unit, "menu.png", &now) && !unit_run::SameOutside(now, at, strip);
    })) << "tab " << tab << unit.Log();
  }
  ASSERT_TRUE(found) << "no Summit tab like " << golden;
  if (updating) {
    unit_run::GreyOut(&shot, strip);
    ASSERT_TRUE(unit_run::WritePng(golden, shot)) << golden;
  }
  // SOUTH onto the first row, SOUTH onto "Summit 3D" (each seen in the menu's rows), WEST or EAST
  // switches it
  const std::vector<ScreenBox> rows = {{0, 0, 799, 40}, {0, 41, 116, 479}, {683, 41, 799, 479}, {117, 220, 682, 479}};
  for (int row = 1; row <= 2; row++) {
    ASSERT_TRUE(settled());
    const unit_run::UnitScreen at = shot;
    ASSERT_TRUE(unit_run::PressOnce(unit, "south", [&] {
      unit_run::UnitScreen now;
      return unit_run::TakeScreenshot(unit, "menu.png", &now) && !unit_run::SameOutside(now, at, rows);
    })) << "row " << row << unit.Log();
  }
  ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return unit.StatusIs("SP3E", "0", "SP3E"); })) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "0")) << "Summit 3D off" << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SP3E", "1", "SP3E"); })) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IBP3", "1", 120)) << "Summit 3D on" << unit.Log();
  // the menu closed and the card out for the next case; the stop is checked when the suite ends
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPEN", "0")) << "the photo file stays open" << unit.Log();
}

// View 51, offered once its view switch 'SVI2' is on: a bird's-eye view only while its left pane
// is the active one, and then the bird's-eye picture in that pane above the instruments' row,
// the chart in the right pane.
TEST_F(Chart3DMenuSharedUnit, TheBirdsEyeInstrumentViewShowsThePictureInItsPane)
{
  if (!ToolsBuilt()) GTEST_SKIP() << "unit or tools not built";
  unit_run::UnitProcess* unit = ForCase();
  ASSERT_NE(unit, nullptr);
  BirdsEyeOverTheCard(*unit, "unit_chart3d_instruments", "51", kInstrumentsChanging, LeftPaneActive);
  // the right pane active again for the next case; the stop is checked when the suite ends
  ASSERT_TRUE(RightPaneActive(*unit)) << unit->Log();
}

// The split of view 50 moved by the pane menu's "Split Position" (from 50 to 60: 'SZCB' follows)
// and the menu closed.
bool SplitMoved(const unit_run::UnitProcess& unit)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  const std::string closed = menu();
  return unit.StatusIs("SZCB", "50", "SZCB") && unit_run::PressOnce(unit, "menu", [&] { return menu() != closed; }) &&
         unit_run::StepToRow(unit, "south", "Split Position") &&
         unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SZCB", "60", "SZCB"); }) &&
         unit_run::PressOnce(unit, "exit", [&] { return menu() == closed; });
}

// The split of view 50 moved back from 60 to 50 % the same way, and the menu closed.
bool SplitBack(const unit_run::UnitProcess& unit)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  const std::string closed = menu();
  return unit_run::PressOnce(unit, "menu", [&] { return menu() != closed; }) && unit_run::StepToRow(unit, "south", "Split Position") &&
         unit_run::PressOnce(unit, "west", [&] { return unit.StatusIs("SZCB", "50", "SZCB"); }) &&
         unit_run::PressOnce(unit, "exit", [&] { return menu() == closed; });
}

// View 50 with its split moved to 60 %: the bird's-eye picture drawn anew for its wider left pane,
// not the old one stretched.
TEST_F(Chart3DSharedUnit, AMovedSplitDrawsTheBirdsEyePictureForItsNewPane)
{
  if (!ToolsBuilt()) GTEST_SKIP() << "unit or tools not built";
  unit_run::UnitProcess* unit = ForCase();
  ASSERT_NE(unit, nullptr);
  BirdsEyeOverTheCard(*unit, "unit_chart3d_split_60", "50", kChanging, SplitMoved);
  // the split at 50 % again for the next case; the stop is checked when the suite ends
  ASSERT_TRUE(SplitBack(*unit)) << unit->Log();
}

// The harbour card of ornax-gen-vendorchart with its aerial photos (HARBOUR.AP and the tiled
// pictures of TOPDOWN/ it names) in slot 0, the chart view about a still boat in the harbour
// (map units 2300, 1800 of the card's square map from 45.2 N, 85.1 W) with the chart's aerial
// overlay on land ('SPCO' 1): the land west of the coast shows the photo mosaic under the chart's
// lines and symbols, the water as before. Equal to the reviewed golden
// tests/golden/chart3d/unit_chart_aerial_photos outside the readings and the "Simulation" bar.
TEST(Chart3DUnit, TheChartViewShowsTheVendorCardsAerialPhotos)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-vendorchart"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = test_support::MakeTempDir("harbour-photos");
  ASSERT_EQ(0, system((unit_run::BuildDir() + "/ornax-gen-vendorchart --card '" + card + "' --harbour --photos").c_str()));
  POINT sw{}, ne{};
  DegreesToMM(45.2, -85.1, &sw);
  DegreesToMM(45.3, -85.0, &ne);
  const double metresPerUnit = (ne.y - sw.y) / 4096.0;
  const POINT boat{(S32)lround(sw.x + 2300 * metresPerUnit), (S32)lround(sw.y + 1800 * metresPerUnit)};
  // the live map wholly transparent: the simulator's soundings grid would grow round the boat
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true,
                             "SINE=1 SNLT=" + std::to_string(boat.y) + " SNLN=" + std::to_string(boat.x) + " SACT=100 SPCO=1", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPEN", "1", 90)) << unit.Log();  // the photo file is open
  // the harbour drawn with its land no longer of the plain land colour
  unit_run::UnitScreen s;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "photos.png", &s, 120, [](const unit_run::UnitScreen& t) {
    static const unsigned char land[3] = {231, 227, 132}, shallow[3] = {99, 227, 198};
    int plain = 0;
    for (int y = 20; y < 240; y++)
      for (int x = 190; x < 280; x++) plain += t.Same(x, y, land);
    return t.width == 800 && t.Same(330, 400, shallow) && plain < 100;
  })) << unit.root << "/photos.png";
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart3d/unit_chart_aerial_photos.png";
  EXPECT_EQ(unit_run::MatchGolden(unit, golden, "photos.png", kChanging, 90), "");
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace

// The fish search of the running unit in simulation over a hot-spot card (a lake-map card with a
// "lakes" directory of the tests' lake-package writer) put into slot 0 with korvel-hostctl: INFO
// on the chart view offers "Quarrow", whose lake list opens the fish-search menu for the lake (the
// reviewed golden unit_fish_options: its name and preview); a species search that matches
// nothing leaves the menu up, one that matches closes it, 'CSMR' goes TRUE and back to 0 and the
// chart view shows the matching cells as magenta squares at scale 12 (the live depth map of the
// simulation, drawn over them, grows from run to run: no reviewed picture of it); RIGHT
// held on "Depth End" stops at the lake's greatest depth with the rejected click (the buzzer
// journal); EXIT from an open preset flyout steps back to the tab row and then closes the menu.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "chart_metres.h"
#include "lake_package.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace fish_unit {

// The lake card's lake centre (UTM 500000 E, 5000000 N of zone 15); the hot-spot lake's 200 x
// 100 m of 10 m cells lie round it.
const double kLat = 45.1534771834, kLon = -93.0;

const unsigned char kPanel[3] = {90, 89, 90}, kTitle[3] = {57, 65, 66}, kPreviewGround[3] = {0, 130, 0};

std::string Seed()
{
  POINT mm{};
  DegreesToMM(kLat, kLon, &mm);
  return "SINE=1 SNCS=12 SNLT=" + std::to_string(mm.y) + " SNLN=" + std::to_string(mm.x);
}

std::string Rows(const std::string& row) { return "<condition name=\"none\"><str name=\"r\">" + row + "</str></condition>"; }

// A lake-map card with the hot-spot lake beside it; "" when the lake-map card cannot be made.
std::string HotSpotCard()
{
  const std::string card = unit_run::LakeCard("", "hotspot-card");
  if (card.empty()) return "";
  lake_package::Lake lake;
  lake.name = "Ornax Test Lake", lake.dir = "ornaxtest";
  lake.originEasting = 499900, lake.originNorthing = 4999950, lake.zone = 15;
  lake.fishXml = "<fish><species name=\"Walleye\"><season name=\"Summer\"><time_of_day name=\"Morning\">" +
                 Rows("0,20,0,15,0,15,0,15,99,0,0,15") + "</time_of_day></season></species>" +
                 "<species name=\"Zander\"><season name=\"Winter\"><time_of_day name=\"Night\">" +
                 Rows("900,1000,0,15,0,15,0,15,99,0,0,15") + "</time_of_day></season></species></fish>";
  lake_package::FillAll(lake, [](uint32_t column, uint32_t row) { return (column + row) % 3 == 0 ? 5 : 60; });
  lake_package::WriteCard(card, {lake});
  lake_package::WriteFile(card + "/lakes/tkqzqw.bin", std::string("k"));
  return card;
}

bool MenuUp(const unit_run::UnitScreen& s)
{
  return s.width == 800 && s.Same(640, 200, kPreviewGround) && s.Same(300, 300, kPanel);
}
bool OptionsShown(const unit_run::UnitScreen& s) { return MenuUp(s) && s.Same(84, 45, kPanel); }
bool SpeciesShown(const unit_run::UnitScreen& s) { return MenuUp(s) && s.Same(84, 45, kTitle) && s.Same(140, 45, kPanel); }
int Magenta(const unit_run::UnitScreen& s)
{
  int n = 0;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++) {
      const unsigned char* p = s.at(x, y);
      n += p[0] > 240 && p[1] < 16 && p[2] > 240;
    }
  return n;
}

// A message box over the menu: a side of its orange frame, taller than any row's highlight.
bool NoteShown(const unit_run::UnitScreen& s)
{
  static const unsigned char kFrame[3] = {255, 186, 33};
  for (int x = 82; x < 566; x++)
    for (int y = 0, run = 0; y < s.height; y++)
      if ((run = s.Same(x, y, kFrame) ? run + 1 : 0) >= 90) return true;
  return false;
}

// The timed note `text` as the status and the screen give it: the status's boxes read it while
// the screen shows a box, and once they read none the screen shows none. "" when so, else what
// differed.
std::string NoteFollowsTheScreen(const unit_run::UnitProcess& unit, const std::string& text)
{
  const auto boxes = [&] { return unit.Status("boxes")["boxes"]; };
  unit_run::UnitScreen s;
  if (!unit_run::TakeScreenshotUntil(unit, "note.png", &s, 30, NoteShown)) return "no note on the screen";
  if (boxes() != text) return "shown, the status reads " + boxes();
  if (!unit_run::Within(30, [&] { return boxes() == "-"; })) return "the note stays: " + boxes();
  if (!unit_run::TakeScreenshot(unit, "gone.png", &s)) return "no screenshot";
  return NoteShown(s) ? "the screen keeps the note the status has gone: " + unit.root + "/gone.png" : "";
}

// A key pressed once, then screenshots until `want`.
bool KeyUntil(const unit_run::UnitProcess& unit, const std::string& key, const std::function<bool(const unit_run::UnitScreen&)>& want)
{
  unit_run::UnitScreen s;
  return unit_run::PressOnce(unit, key, [&] { return unit_run::TakeScreenshot(unit, "fish.png", &s) && want(s); });
}

// The rejected clicks of the journal since line `from`: the lower second pulse of their burst.
size_t BadClicks(const std::vector<unit_run::BuzzerLine>& lines, size_t from)
{
  size_t n = 0;
  for (size_t i = from; i < lines.size(); i++) n += lines[i].hz == 990 || lines[i].hz == 1330;
  return n;
}

// Keys to the open menu, which takes them in order once it holds them.
void Keys(const unit_run::UnitProcess& unit, std::initializer_list<const char*> keys)
{
  for (const char* k : keys) ASSERT_EQ(unit.Key(k), 0) << k;
}

TEST(FishSearchUnit, TheLakeListOpensTheMenuAndASearchMarksTheChart)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-lakecard") || !unit_run::Built("korvel-hostctl"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = HotSpotCard();
  ASSERT_NE(card, "");
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, Seed(), true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSL0", "5")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "1")) << unit.Log();

  // INFO: "Chart Info" with "Quarrow"; its lake list; the lake
  ASSERT_TRUE(unit_run::PressOnce(unit, "info", [&] { return unit.Status("menu")["menu"].find("Quarrow") != std::string::npos; }))
      << unit.Status("menu")["menu"] << unit.Log();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Quarrow")) << unit.Status("menu")["menu"];
  // the status names the lake list's rows, its sort row highlighted, then the lake
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("menu")["menu"] == ">Sort By|Ornax Test Lake"; }))
      << unit.Status("menu")["menu"] << unit.Log();
  ASSERT_TRUE(KeyUntil(unit, "south", [](const unit_run::UnitScreen& s) { return !MenuUp(s); }));
  EXPECT_EQ(unit.Status("menu")["menu"], "Sort By|>Ornax Test Lake");
  ASSERT_TRUE(KeyUntil(unit, "east", OptionsShown)) << unit.root << "/fish.png\n" << unit.Log();
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/fish/unit_fish_options.png";
  // the menu, without the chart seen above the information panel
  EXPECT_EQ(unit_run::MatchGolden(unit, golden, "options.png", {80, 0, 719, 457}, {{568, 40, 719, 191}}), "");
  // the status reads the fish-search menu's rows as the screen shows them, the tab row holding the keys
  const std::string options = unit.Status("menu")["menu"];
  EXPECT_NE(options.find("Select Lake"), std::string::npos) << options;
  EXPECT_EQ(options.find('>'), std::string::npos) << options;
  // "Clear Results" notes so; the status reads the note while the screen shows it, and once the
  // status has it gone the screen has too; then EXIT back to the tab row
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Clear Results")) << unit.Status("menu")["menu"];
  ASSERT_EQ(unit.Key("east"), 0);
  EXPECT_EQ(NoteFollowsTheScreen(unit, "Results Cleared"), "");
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.Status("menu")["menu"].find('>') == std::string::npos; }));

  // "Species": "Zander" matches nothing; the note, and the menu stays
  ASSERT_TRUE(KeyUntil(unit, "east", SpeciesShown)) << unit.root << "/fish.png";
  ASSERT_NO_FATAL_FAILURE(Keys(unit, {"south", "east", "south", "south", "south", "south", "south", "south", "east"}));
  ASSERT_TRUE(unit.WaitForText("match count 0", 60)) << unit.Log();
  EXPECT_EQ(NoteFollowsTheScreen(unit, "No results found within search area."), "");
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "nomatch.png", &s, 60, MenuUp)) << unit.root << "/nomatch.png";
  EXPECT_EQ(Magenta(s), 0);

  // "Advanced": the preset "Shallow" "Structure" (15 ft at most, 5 m in the unit's metres), then
  // RIGHT held on "Depth End" of "Depth/Slope" counts up to the lake's 60 ft (18 m) and sounds
  // the rejected click there
  ASSERT_NO_FATAL_FAILURE(Keys(unit, {"north", "north", "north", "north", "north", "north", "north", "east", "south",
                                      "east", "east", "east"}));
  ASSERT_TRUE(unit.WaitForStatus("CS14", "5")) << unit_run::StatusText(unit.root, "CS14 SUDP");  // 15 ft in metres
  ASSERT_NO_FATAL_FAILURE(Keys(unit, {"north", "north", "north", "north", "east", "south", "south"}));
  const size_t heard = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("east", "down"), 0);
  EXPECT_TRUE(unit.WaitForStatus("CS14", "18", 90)) << unit.Status("CS14")["CS14"];  // 60 ft
  EXPECT_TRUE(unit_run::Within(30, [&] { return BadClicks(unit_run::ReadBuzzer(unit), heard) > 0; }));
  ASSERT_EQ(unit.Key("east", "up"), 0);
  EXPECT_EQ(unit.Status("CS14")["CS14"], "18");

  // "Walleye" matches: the menu closes, 'CSMR' back to 0, the squares on the chart
  ASSERT_NO_FATAL_FAILURE(Keys(unit, {"exit", "exit", "west", "south", "west", "south", "south", "south", "south",
                                      "south", "south", "east"}));
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "cells.png", &s, 90, [](const unit_run::UnitScreen& t) {
    return !MenuUp(t) && Magenta(t) > 1000;
  })) << unit.root << "/cells.png\n" << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("CSMR", "0")) << unit.Log();

  // the menu again for the loaded lake; EXIT from an open preset flyout, step by step
  ASSERT_TRUE(unit_run::PressOnce(unit, "info", [&] { return unit.Status("menu")["menu"].find("Quarrow") != std::string::npos; }));
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Quarrow"));
  ASSERT_TRUE(KeyUntil(unit, "east", OptionsShown)) << "the loaded lake opens at once" << unit.Log();
  ASSERT_NO_FATAL_FAILURE(Keys(unit, {"west", "south", "east", "east"}));  // "Advanced", "Preset Searches", "Shallow"
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("menu")["menu"].rfind(">Structure|", 0) == 0; }))
      << "the open flyout's rows: " << unit.Status("menu")["menu"];
  for (int i = 0; i < 3; i++) ASSERT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "tabrow.png", &s, 60, MenuUp)) << unit.root << "/tabrow.png";
  ASSERT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "closed.png", &s, 60, [](const unit_run::UnitScreen& t) {
    return t.width == 800 && !MenuUp(t) && Magenta(t) > 1000;
  })) << unit.root << "/closed.png";
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace fish_unit

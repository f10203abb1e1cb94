// The track appearance dialogs of the running unit in simulation, as a person meets them: MENU,
// the navigation tab, "Current Track" and its choice "Appearance" open "Current Track" over the
// menu; Right on "Visibility" while visible is refused (the accepted click the dialog signals
// right after is not heard: the tone task drops a click while another plays); Left hides the
// track, Down goes straight to "Save" and Right saves: 'SCTV' reads 0. EXIT with nothing changed
// closes at once; after a change it asks "Save Changes?" and the dialog stays until the answer.
// "Saved Tracks Defaults" opens "Default Track": Left on the colour with setting 15 turns random
// on ("Random", a colour number 0 to 14), Left again is refused, Right returns to 15; saving
// with only the colour changed writes 'SNRC' and 'SNDC' and leaves 'SNDS' and 'SNDV' as they
// were. The dialogs are compared with reviewed pictures (tests/golden/nav) inside the dialog's
// box; ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new reference once two in a row agree.
#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace nav_track_appearance_unit {

using unit_run::UnitProcess;

// ---- screens ----
struct Box {
  int x0, y0, x1, y1;  // screen pixels, top row 0, edges inclusive
};
// The dialog: a 410-pixel title bar and body right of the side column, the views and the menu
// moving around it.
// A current track dialog of the hidden track has two rows only.
const Box kDialog = {195, 92, 604, 349}, kHidden = {195, 92, 604, 241};

const Box& BoxOf(const std::string& name) { return name.find("hidden") != std::string::npos ? kHidden : kDialog; }
bool Inside(const Box& b, int x, int y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }
bool SameIn(const Box& box, const unit_run::UnitScreen& a, const unit_run::UnitScreen& b)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = box.y0; y <= box.y1; y++)
    for (int x = box.x0; x <= box.x1; x++)
      if (!a.Same(x, y, b.at(x, y))) return false;
  return true;
}
bool SameInDialog(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) { return SameIn(kDialog, a, b); }
bool WriteReference(const std::string& path, const Box& box, unit_run::UnitScreen s)
{
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++)
      if (!Inside(box, x, y)) {
        unsigned char* p = &s.rgb[3 * ((size_t)y * s.width + x)];
        p[0] = p[1] = p[2] = 128;
      }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)s.width;
  image.height = (png_uint_32)s.height;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, s.rgb.data(), 0, nullptr) != 0;
}
std::string GoldenPath(const std::string& name)
{
  return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/" + name + ".png";
}
bool Updating()
{
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  return update && update[0] == '1';
}
// The dialog against its reference, within a minute.
bool MatchesGolden(const UnitProcess& unit, const std::string& name)
{
  unit_run::UnitScreen want, shot, before;
  if (!Updating() && !unit_run::ReadPng(GoldenPath(name), &want)) return false;
  const bool same = unit_run::Within(60, [&] {
    before = shot;
    if (!unit_run::TakeScreenshot(unit, name + ".png", &shot)) return false;
    return SameIn(BoxOf(name), shot, Updating() ? before : want);
  });
  if (Updating() && same) {
    EXPECT_TRUE(WriteReference(GoldenPath(name), BoxOf(name), shot)) << name;
  }
  return same;
}
bool TitleOnScreen(const UnitProcess& unit);
// No dialog's title bar on screen, within 20 seconds.
bool TitleGone(const UnitProcess& unit)
{
  return unit_run::Within(20, [&] { return !TitleOnScreen(unit); });
}

using unit_run::ConfirmationShown;

// ---- keys and clicks ----
std::string Menu(const UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

bool OpenMainMenu(const UnitProcess& unit)
{
  if (!unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) != "0" && Menu(unit) != "-"; })) return false;
  return Menu(unit) == "3" || unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "3"; });
}

bool BadTone(unsigned hz) { return hz == 990 || hz == 1330; }
size_t BadClicks(const std::vector<unit_run::BuzzerLine>& lines, size_t from)
{
  size_t n = 0;
  for (size_t i = from; i < lines.size(); i++) n += BadTone(lines[i].hz);
  return n;
}
// A key pressed once and awaited until the main menu's picture (its tabs and rows, over the
// moving views) changes, or `also` holds.
bool MenuKeyShown(const UnitProcess& unit, const std::string& key, const std::function<bool()>& also = {})
{
  const Box menu = {150, 2, 650, 250};
  const auto same = [&](const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return false;
    for (int y = menu.y0; y <= menu.y1; y++)
      for (int x = menu.x0; x <= menu.x1; x++)
        if (!a.Same(x, y, b.at(x, y))) return false;
    return true;
  };
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeScreenshot(unit, "before.png", &before)) return false;
  return unit_run::PressOnce(unit, key, [&] {
    return (also && also()) || (unit_run::TakeScreenshot(unit, "now.png", &now) && !same(before, now));
  });
}

// A key pressed once and awaited until the screen inside the box changes.
bool KeyShown(const UnitProcess& unit, const std::string& key, const Box& box = kDialog)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeScreenshot(unit, "before.png", &before)) return false;
  return unit_run::PressOnce(unit, key, [&] {
    return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameIn(box, before, now);
  });
}

// A dialog's title bar on screen: its outline's light left edge and its dark fill right of the
// title.
bool TitleShown(const unit_run::UnitScreen& s)
{
  static const unsigned char fill[3] = {33, 32, 33}, edge[3] = {132, 130, 132};
  if (s.width != 800 || !s.Same(196, 100, edge)) return false;
  for (int x = 400; x <= 600; x++)
    if (!s.Same(x, 100, fill)) return false;
  return true;
}
bool TitleOnScreen(const UnitProcess& unit)
{
  unit_run::UnitScreen s;
  return unit_run::TakeScreenshot(unit, "title.png", &s) && TitleShown(s);
}
// EXIT until no menu is open ('CMNU' 0), one press a level: the choice list, which closes
// leaving 'CMNU' and the menu's rows in status as they were, then the menu. Each press is seen
// taken by the menu's picture or its state changing; at most 6.
bool CloseMenus(const UnitProcess& unit)
{
  const auto state = [&] {
    auto st = unit.Status("CMNU menu");
    return st["CMNU"] + " " + st["menu"];
  };
  for (int i = 0; i < 6; i++) {
    const std::string at = state();
    if (at.rfind("0 ", 0) == 0) return true;
    if (!MenuKeyShown(unit, "exit", [&] { return state() != at; })) return false;
  }
  return Menu(unit) == "0";
}

// The key that opens a dialog, pressed once and awaited until its title bar shows.
bool Opens(const UnitProcess& unit, const std::string& key)
{
  return unit_run::PressOnce(unit, key, [&] { return TitleOnScreen(unit); });
}

std::string StartInSimulation(UnitProcess& unit)
{
  const std::string failed = unit.ChooseStartOption({"south", "east"});  // "Simulator"
  if (!failed.empty()) return failed;
  if (!unit.WaitForStatus("state", "4", 120)) return "no simulation";
  if (!unit.WaitForStatus("CSDE", "*")) return "no settings";
  return "";
}

// The main menu (on Setup), west to the navigation tab and down to its row `row` (1: "Current
// Track", 4: "Saved Tracks Defaults").
std::string OpenNavRow(const UnitProcess& unit, int row)
{
  if (!OpenMainMenu(unit)) return "no main menu";
  for (int i = 0; i < 3; i++)
    if (!MenuKeyShown(unit, "west")) return "no sign of West";
  for (int i = 0; i < row; i++)
    if (!MenuKeyShown(unit, "south")) return "no sign of South";
  return "";
}

void ExpectCleanStop(UnitProcess& unit)
{
  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

// "Current Track", its choice list opened by Right and stepped down to "Appearance" (the third
// choice while recording, the first otherwise), then Right: the dialog over the menu. The choice
// list stays open on "Appearance" after the dialog has closed.
std::string OpenAppearance(const UnitProcess& unit)
{
  if (!MenuKeyShown(unit, "east")) return "no choice list";
  const int steps = unit.Status("CTRE")["CTRE"] == "1" ? 2 : 0;
  for (int i = 0; i < steps; i++)
    if (!MenuKeyShown(unit, "south")) return "no sign of South in the choice list";
  if (!Opens(unit, "east")) return "no dialog";
  return "";
}

TEST(NavTrackAppearanceUnit, CurrentTrackHiddenSavedAndExitWithAndWithoutChanges)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(StartInSimulation(unit), "") << unit.Log();
  ASSERT_EQ(OpenNavRow(unit, 1), "") << unit.Log();
  ASSERT_EQ(OpenAppearance(unit), "") << unit.Log();
  ASSERT_TRUE(MatchesGolden(unit, "unit_current_track")) << "see " << unit.root << "/unit_current_track.png";

  // Right on "Visibility" while visible: refused, and nothing changes. A click is not played
  // while another tone plays: pressed once the buzzer's journal ends in silence.
  EXPECT_TRUE(unit_run::Within(30, [&] {
    const auto tones = unit_run::ReadBuzzer(unit);
    return tones.empty() || tones.back().hz == 0;
  }));
  size_t from = unit_run::ReadBuzzer(unit).size();
  EXPECT_TRUE(unit_run::PressOnce(unit, "east", [&] { return BadClicks(unit_run::ReadBuzzer(unit), from) > 0; }))
      << "no rejected click";
  EXPECT_TRUE(MatchesGolden(unit, "unit_current_track")) << "Right on the visible track changed the dialog";

  // Left hides; Down goes straight to "Save"; Right saves and closes
  ASSERT_TRUE(KeyShown(unit, "west")) << "Left did not hide the track";
  ASSERT_TRUE(KeyShown(unit, "south", kHidden)) << "Down did not move";
  EXPECT_TRUE(MatchesGolden(unit, "unit_current_track_hidden_save")) << "Down from the hidden visibility is not Save";
  from = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("east"), 0);
  EXPECT_TRUE(unit.WaitForStatus("SCTV", "0", 30)) << unit.Status("SCTV")["SCTV"];
  EXPECT_TRUE(TitleGone(unit)) << "the dialog stays after Save";
  EXPECT_EQ(BadClicks(unit_run::ReadBuzzer(unit), from), 0u);

  // Opened again (Right on "Appearance") and EXIT with nothing changed: closed at once, no question
  ASSERT_TRUE(Opens(unit, "east")) << "no dialog";
  ASSERT_TRUE(MatchesGolden(unit, "unit_current_track_hidden")) << "see " << unit.root << "/unit_current_track_hidden.png";
  ASSERT_EQ(unit.Key("exit"), 0);
  EXPECT_TRUE(TitleGone(unit)) << "EXIT without changes does not close";
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "closed.png", &screen));
  EXPECT_FALSE(ConfirmationShown(screen)) << "a question after EXIT without changes";

  // Opened again, shown (Right), EXIT: "Save Changes?" over the dialog, which stays until Yes
  ASSERT_TRUE(Opens(unit, "east")) << "no dialog";
  ASSERT_TRUE(MatchesGolden(unit, "unit_current_track_hidden"));
  ASSERT_TRUE(KeyShown(unit, "east", kHidden)) << "Right did not show the track";
  ASSERT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "question.png", &screen, 60, ConfirmationShown))
      << "no \"Save Changes?\", see " << unit.root << "/question.png";
  EXPECT_EQ(unit.Status("SCTV")["SCTV"], "0") << "saved before the answer";
  unit_run::UnitScreen hidden;
  ASSERT_TRUE(unit_run::ReadPng(GoldenPath("unit_current_track_hidden"), &hidden));
  EXPECT_TRUE(SameIn(Box{195, 92, 604, 131}, screen, hidden)) << "the dialog's title gone under the question";
  ASSERT_EQ(unit.Key("east"), 0);  // Yes
  EXPECT_TRUE(unit.WaitForStatus("SCTV", "1", 30)) << unit.Status("SCTV")["SCTV"];
  ExpectCleanStop(unit);
}

TEST(NavTrackAppearanceUnit, DefaultTrackColourTurnsRandomAndSavesOnlyTheColour)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "SNRC=15 SNDC=3 SNDS=2", true);
  ASSERT_EQ(StartInSimulation(unit), "") << unit.Log();
  const auto before = unit.Status("SNDS SNDV SNRC SNDC");
  ASSERT_EQ(before.at("SNRC"), "15");
  ASSERT_EQ(OpenNavRow(unit, 4), "") << unit.Log();
  ASSERT_TRUE(Opens(unit, "east")) << "no dialog";
  ASSERT_TRUE(MatchesGolden(unit, "unit_default_track")) << "see " << unit.root << "/unit_default_track.png";

  // Down twice to the colour, Left: random
  ASSERT_TRUE(KeyShown(unit, "south"));
  ASSERT_TRUE(KeyShown(unit, "south"));
  ASSERT_TRUE(KeyShown(unit, "west"));
  EXPECT_TRUE(MatchesGolden(unit, "unit_default_track_random")) << "see " << unit.root << "/unit_default_track_random.png";
  size_t from = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("west"), 0);
  EXPECT_TRUE(unit_run::Within(20, [&] { return BadClicks(unit_run::ReadBuzzer(unit), from) > 0; })) << "Left again is not refused";
  ASSERT_TRUE(KeyShown(unit, "east")) << "Right does not leave random";
  ASSERT_TRUE(KeyShown(unit, "west")) << "Left does not return to random";

  // Down to Save, Right: the colour setting and its number written, nothing else
  ASSERT_TRUE(KeyShown(unit, "south"));
  ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_TRUE(unit.WaitForStatus("SNRC", "16", 30)) << unit.Status("SNRC")["SNRC"];
  const auto after = unit.Status("SNDS SNDV SNRC SNDC");
  const int colour = atoi(after.at("SNDC").c_str());
  EXPECT_GE(colour, 0);
  EXPECT_LE(colour, 14);
  EXPECT_EQ(after.at("SNDS"), before.at("SNDS"));
  EXPECT_EQ(after.at("SNDV"), before.at("SNDV"));
  EXPECT_TRUE(TitleGone(unit)) << "the dialog stays after Save";
  ExpectCleanStop(unit);
}

}  // namespace nav_track_appearance_unit

namespace nav_track_appearance_unit {

// The chart pane of view 43 at 1 m a pixel ('SNCS' 12), where the simulator's 2.5 m/s boat draws
// its current track a few pixels a second, with the live map transparent ('SACT' 100) over the
// base map's lake. The track in colour 2 of the overlay's table (RGB565 0xA710), which neither
// the lake, the boat's orange nor the heading line's green is.
const unsigned char kTrackColour[3] = {165, 227, 132}, kBoat[3] = {239, 89, 24};
long PanePixels(const unit_run::UnitScreen& s, const unsigned char rgb[3])
{
  long n = 0;
  for (int y = 0; y < 440 && y < s.height; y++)  // above the readouts and the blinking bar
    for (int x = 0; x < s.width; x++)
      if (!(x < 180 && y >= 200) && s.Same(x, y, rgb)) n++;
  return n;
}

// The track recorded in simulation shown on the chart; hidden by "Current Track" and saved, the
// next chart frames draw the boat and no track.
TEST(NavTrackAppearanceUnit, AHiddenCurrentTrackIsNoLongerDrawnOnTheChart)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SNCS=12 SNCC=2 SACT=100", true);
  ASSERT_EQ(StartInSimulation(unit), "") << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  // A track of some 100 pixels behind the boat.
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "track.png", &s, 240, [](const unit_run::UnitScreen& t) {
    return PanePixels(t, kTrackColour) > 200 && PanePixels(t, kBoat) > 100;
  })) << "no current track on the chart, see " << unit.root << "/track.png (SNCS " << unit.Status("SNCS")["SNCS"] << ")";

  // Hidden and saved
  ASSERT_EQ(OpenNavRow(unit, 1), "") << unit.Log();
  ASSERT_EQ(OpenAppearance(unit), "") << unit.Log();
  ASSERT_TRUE(KeyShown(unit, "west")) << "Left did not hide the track";
  ASSERT_TRUE(KeyShown(unit, "south", kHidden)) << "Down did not move";
  ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_TRUE(unit.WaitForStatus("SCTV", "0", 30)) << unit.Status("SCTV")["SCTV"];
  ASSERT_TRUE(TitleGone(unit)) << "the dialog stays after Save";
  ASSERT_TRUE(CloseMenus(unit)) << "CMNU " << Menu(unit);
  ASSERT_EQ(unit.Status()["view"], "43");

  // The chart drawn again with the boat and without the track
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "hidden.png", &s, 60, [](const unit_run::UnitScreen& t) {
    return PanePixels(t, kTrackColour) == 0 && PanePixels(t, kBoat) > 100;
  })) << "the track is still drawn, see " << unit.root << "/hidden.png";
  EXPECT_EQ(unit.Status("SCTV")["SCTV"], "0");
  ExpectCleanStop(unit);
}

}  // namespace nav_track_appearance_unit

// Reviewed pictures of the running unit in simulation that show its built-in pictures: the main
// menu with each tab active in turn (every tab its icon, the active one its highlighted icon and
// its title); the chart pane with the boat at rest, a waypoint of each icon family, a MOB
// waypoint and an AIS cargo ship; the 2-D sonar with its colour bar; the live map's colour
// palette and bottom hardness colour choices. Each screen is compared within the boxes that
// hold those pictures (moving echoes, readouts and the blinking "Simulation" bar are left out);
// ORNAX_UPDATE_GOLDEN=1 keeps the screenshot as the new reference (tests/golden/unit, the boxes
// not compared painted grey) once two in a row agree.
// Compiled alone: its screen helpers have the names of the chart screens test's.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#include "ais_encoder.h"
#include "gp_navig.h"
#include "source_path.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_int.h"
#include "uart_fixture.h"
#include "nmea_text.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

using nmea_text::DegreesMinutes;
using nmea_text::Nmea;

struct Box {
  int x0, y0, x1, y1;  // screen pixels, top row 0, edges inclusive
};

bool Inside(const std::vector<Box>& keep, int x, int y)
{
  for (const Box& b : keep)
    if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return true;
  return false;
}

bool SameInside(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, const std::vector<Box>& keep)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++)
      if (Inside(keep, x, y) && !a.Same(x, y, b.at(x, y))) return false;
  return true;
}

// The reference with what is not compared painted grey.
bool WriteReference(const std::string& path, unit_run::UnitScreen s, const std::vector<Box>& keep)
{
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++)
      if (!Inside(keep, x, y)) {
        unsigned char* p = &s.rgb[3 * ((size_t)y * s.width + x)];
        p[0] = p[1] = p[2] = 128;
      }
  return unit_run::WritePng(path, s);
}

// The screen against tests/golden/unit/<name>.png within the boxes, within a minute.
void ExpectScreen(const unit_run::UnitProcess& unit, const std::string& name, const std::vector<Box>& keep)
{
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/" + name + ".png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  const bool updating = update && update[0] == '1';
  unit_run::UnitScreen want, shot, before;
  ASSERT_TRUE(updating || unit_run::ReadPng(golden, &want)) << golden;
  // A new reference only from a screen that has had time to settle (a pane redrawn after the
  // first fix, a menu's rows after it opened): two equal shots alone may both be early.
  if (updating) sleep(8);
  const bool same = unit_run::Within(60, [&] {
    before = shot;
    if (!unit_run::TakeScreenshot(unit, name + ".png", &shot)) return false;
    return SameInside(shot, updating ? before : want, keep);
  });
  if (updating && same) {
    EXPECT_TRUE(WriteReference(golden, shot, keep)) << golden;
  }
  EXPECT_TRUE(same) << "the screen never matched " << golden << "; last in " << unit.root << "/" << name << ".png";
}

bool Clean(const unit_run::UnitProcess& unit)
{
  const std::string log = unit.Log();
  return log.find("runtime error") == std::string::npos && log.find("AddressSanitizer") == std::string::npos;
}

std::string Menu(const unit_run::UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// ---- the store of a unit with waypoints: files of the data directory before it starts ----

const POINT kBoat = {-9000000, 4100000};  // Mercator metres, near 34.6 N, 80.8 W

void WriteSlot(const std::string& dir, U32 slot, const WAYPOINT& record)
{
  U8 file[(int)NAV_FILE_HEADER + (int)NAV_WAYPOINT_IMAGE] = {};
  const U32 mark = NAV_FILE_MARK;
  memcpy(file, &mark, 4);  // little-endian, as the unit writes it
  file[4] = NAV_FILE_WAYPOINT;
  file[5] = 3;  // the waypoint record's version
  file[6] = (U8)slot, file[7] = (U8)(slot >> 8);
  T_NAV_TWR_vWaypointToImage(&record, file + NAV_FILE_HEADER);
  std::ofstream(dir + "/" + std::to_string(slot), std::ios::binary).write((const char*)file, sizeof file);
}

void WriteGroup(const std::string& dir, U32 slot, const GROUP_SLOT& g)
{
  WAYPOINT record = {};
  T_NAV_TWR_vGroupToRecord(&g, &record);
  WriteSlot(dir, slot, record);
}

// The root group "Home" holding the waypoints of slots 1 + 1 ... 1 + n, one of each icon
// family and a MOB, on a ring of 700 m about the boat; the root's anchor body in slot 2999.
struct Mark {
  U8 icon, status;
  const char* name;
};
const Mark kMarks[] = {{WAYPOINT1_ICON, NAV_STATUS_WAYPOINT, "Mark"},  {HOME1_ICON, NAV_STATUS_WAYPOINT, "Dock"},
                       {FISH1_ICON, NAV_STATUS_WAYPOINT, "Fish"},      {DUCK1_ICON, NAV_STATUS_WAYPOINT, "Duck"},
                       {BUOY1_ICON, NAV_STATUS_WAYPOINT, "Buoy"},      {9, NAV_STATUS_WAYPOINT, "Danger"},
                       {12, NAV_STATUS_WAYPOINT, "Weed"},              {31, NAV_STATUS_WAYPOINT, "Ice hole"},
                       {30, NAV_STATUS_MOB, "MOB"}};

void WriteWaypoints(const std::string& root)
{
  const std::string dir = root + "/usr/korvel/wpts";
  mkdir(dir.c_str(), 0755);
  GROUP_SLOT header = {}, body = {}, anchor = {};
  header.header.u8Status = NAV_STATUS_GROUP_HEADER;
  header.header.u8Icon = HOME1_ICON;
  header.header.u16ParentIndex = NAV_LINK_NONE;
  header.header.u16FirstBodyIndex = NAV_LINK_GROUP | 1;
  strcpy(header.header.sName, "Home");
  body.body.u8Status = NAV_STATUS_GROUP_BODY;
  body.body.u16NextIndex = NAV_LINK_ANCHOR;
  for (U16& link : body.body.u16Item) link = NAV_LINK_NONE;
  anchor.body = body.body;
  anchor.body.bWpNotShared = 1;
  anchor.body.u16NextIndex = NAV_LINK_NONE;
  const int n = (int)(sizeof kMarks / sizeof kMarks[0]);
  for (int k = 0; k < n; k++) {
    WAYPOINT w = {};
    w.u8Status = kMarks[k].status;
    w.u8Icon = kMarks[k].icon;
    w.u32DateTime = 0x5D54374E;
    const double a = 2 * M_PI * k / n;
    w.pt = {kBoat.x + (S32)lround(700 * sin(a)), kBoat.y + (S32)lround(700 * cos(a))};
    strncpy(w.sName, kMarks[k].name, sizeof w.sName - 1);
    WriteSlot(dir, (U32)(2 + k), w);
    body.body.u16Item[k] = (U16)(2 + k);
  }
  WriteGroup(dir, 0, header);
  WriteGroup(dir, 1, body);
  WriteGroup(dir, 2999, anchor);
}

// NMEA 0183 on port 2 once a second: a GPS fix at the boat, at rest (RMC and GGA), and an AIS
// cargo ship 500 m north-east of it, at rest, heading 60 degrees (its static report every fifth
// time). The unit parses serial sentences in a normal run only, not in simulation.
class Port2Feed {
 public:
  explicit Port2Feed(const uart_test::Pty& port) : m_port(port)
  {
    POSITION at = {}, ship = {};
    nv_MeterToDegr(&kBoat, &at);
    m_at = DegreesMinutes(at.lat, 2, 'N', 'S') + "," + DegreesMinutes(at.lon, 3, 'E', 'W');
    const POINT shipAt = {kBoat.x + 354, kBoat.y + 354};
    nv_MeterToDegr(&shipAt, &ship);
    ais_test::Position p;
    p.mmsi = 366000077, p.lat = llround(ship.lat * 600000), p.lon = llround(ship.lon * 600000), p.cog10 = 600,
    p.heading = 60;
    p.status = 5;  // moored
    for (const std::string& line : ais_test::Sentences(ais_test::Encode(p))) m_position += line + "\r\n";
    ais_test::StaticVoyage v;
    v.mmsi = 366000077, v.name = "ORE CARRIER", v.shiptype = 70, v.a = 60, v.b = 20, v.c = 8, v.d = 8;
    for (const std::string& line : ais_test::Sentences(ais_test::Encode(v))) m_static += line + "\r\n";
    m_thread = std::thread([this] {
      for (int i = 0; !m_stop; i++) {
        m_port.Write(Fix() + m_position + (i % 5 == 0 ? m_static : ""));
        m_port.Read(65536, 1);  // what the unit sends on the port is not read here
        for (int t = 0; t < 10 && !m_stop; t++) usleep(100000);
      }
    });
  }
  ~Port2Feed()
  {
    m_stop = true;
    m_thread.join();
  }

 private:
  // The fix at the time of sending: a receiver's clock runs on.
  std::string Fix() const
  {
    const time_t now = time(nullptr);
    struct tm t = {};
    gmtime_r(&now, &t);
    char hms[16], dmy[16];
    strftime(hms, sizeof hms, "%H%M%S.00", &t);
    strftime(dmy, sizeof dmy, "%d%m%y", &t);
    return Nmea(std::string("GPRMC,") + hms + ",A," + m_at + ",0.0,90.0," + dmy + ",,,A") +
           Nmea(std::string("GPGGA,") + hms + "," + m_at + ",1,08,1.0,10.0,M,0.0,M,,");
  }

  const uart_test::Pty& m_port;
  std::string m_at, m_position, m_static;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The start in simulation; "" or what failed.
std::string StartSimulation(const unit_run::UnitProcess& unit)
{
  const std::string failed = unit.ChooseStartOption({"south", "east"});  // "Simulator"
  if (!failed.empty()) return failed;
  return unit.WaitForStatus("state", "4") ? "" : "no simulation (state 4)";
}


// The pictures here are those of a unit whose charts come from the vendor library: the seeded
// base map taken away (the in-house engine's chart menus and pane differ).
void NoBaseMap(const std::string& root) { test_support::RemoveTree(root + "/usr/korvel/Brenmar"); }

}  // namespace

TEST(ArtworkUnit, MainMenuWithEachTabActiveInTurn)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SINE=1", true, NoBaseMap);
  ASSERT_EQ(StartSimulation(unit), "") << unit.Log();
  ASSERT_NE(unit.SettledView(), "") << unit.Log();
  // MENU twice: the view's Swiftel menu, then the main menu on its first tab ("Setup").
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "3"; })) << unit.Log();
  // The tab strip and the first two rows: the shortest tab's rows end below them, and the views
  // beside and below the menu move.
  const std::vector<Box> menu = {{145, 0, 653, 147}};
  // "Accessories" is the longest title: its tab, and so the menu, is wider than the others.
  const std::vector<Box> accessoriesMenu = {{128, 0, 671, 147}};
  const int kTabs = 7;  // Setup, Views, Accessories, Sonar, Nav, Chart, QZ Chart
  unit_run::UnitScreen last;
  for (int tab = 0; tab < kTabs; tab++) {
    if (tab > 0) {
      ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
        unit_run::UnitScreen s;
        return unit_run::TakeScreenshot(unit, "step.png", &s) && !SameInside(s, last, menu);
      })) << "tab " << tab;
    }
    ExpectScreen(unit, "art_main_menu_tab_" + std::to_string(tab), tab == 2 ? accessoriesMenu : menu);
    ASSERT_TRUE(unit_run::TakeScreenshot(unit, "last.png", &last));
  }
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_TRUE(Clean(unit)) << unit.Log();
}

TEST(ArtworkUnit, ChartPaneWithTheBoatWaypointsOfEachFamilyAMobAndAnAisShip)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  uart_test::Pty port2;
  // A normal run (no transducer): the fix and the ship come on port 2. AIS targets shown, the
  // single chart at the 250 m scale.
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SQCD=1 SAIS=1 SNCS=14", false,
                             [&](const std::string& root) {
                               NoBaseMap(root);
                               WriteWaypoints(root);
                               mkdir((root + "/dev").c_str(), 0755);
                               port2.Open(root, "/dev/ttyO3");
                             });
  ASSERT_GE(port2.master, 0);
  Port2Feed feed(port2);
  ASSERT_TRUE(unit.WaitForStatus("state", "3")) << unit.Log();
  // The store read, and the fix taken and held for 15 s: the receiver's first fixes come and go.
  const std::string stored = std::to_string(sizeof kMarks / sizeof kMarks[0]);
  auto since = std::chrono::steady_clock::now();
  ASSERT_TRUE(unit_run::Within(180, [&] {
    auto s = unit.Status("ILAT ILON waypoints");
    if (s["waypoints"] != stored || s["ILAT"] != std::to_string(kBoat.y) || s["ILON"] != std::to_string(kBoat.x))
      since = std::chrono::steady_clock::now();
    return std::chrono::steady_clock::now() - since > std::chrono::seconds(15);
  })) << "the fix on port 2 is not taken (or stays stale)" << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  // The pane without the readouts at the left.
  ExpectScreen(unit, "art_chart_pane", {{180, 0, 799, 479}});
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_TRUE(Clean(unit)) << unit.Log();
}

TEST(ArtworkUnit, SonarColourBarAndTheLiveMapColourMenus)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // The colour bar on; the live map's bottom layer on, so that its colour menus are offered.
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SINE=1 SSCI=1 SABL=1", true, NoBaseMap);
  ASSERT_EQ(StartSimulation(unit), "") << unit.Log();
  ASSERT_TRUE(unit.StepToView("21")) << unit.Log();
  // The 2-D sonar: the colour bar at the right edge, the echoes scrolling beside it.
  ExpectScreen(unit, "art_sonar_colour_bar", {{766, 0, 799, 439}});
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  // The chart pane's Swiftel menu, its third row "Depthora", then "Depthora Options" and its
  // "Color Palette" row highlighted (the chosen palette's icon between the arrows). Each row
  // step is pressed once and awaited until status 'menu' shows the highlight moved.
  const auto toRow = [&](const char* row) {
    ASSERT_TRUE(unit_run::StepToRow(unit, "south", row)) << row << ": " << unit.Status("menu")["menu"];
  };
  // A sub-menu opened: the menu item 'CMNU' changes. Within the sub-menus it does not tell one
  // from the next: there a key is pressed once and awaited until the menu's box (all menu, no
  // readouts) changes.
  const std::vector<Box> box = {{0, 0, 411, 440}};
  const auto press = [&](const char* key, const char* why) {
    unit_run::UnitScreen before, now;
    ASSERT_TRUE(unit_run::Within(30, [&] {  // the keys before it taken: the box holds still
      now = before;
      return unit_run::TakeScreenshot(unit, "before.png", &before) && SameInside(now, before, box);
    })) << why;
    ASSERT_TRUE(unit_run::PressOnce(unit, key, [&] {
      return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameInside(now, before, box);
    })) << why << unit.Log();
  };
  const auto open = [&](const char* why) {
    const std::string before = Menu(unit);
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Menu(unit) != before; })) << why << unit.Log();
  };
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "2"; })) << unit.Log();
  toRow("Depthora");
  open("Depthora");
  toRow("Depthora Options");
  open("Depthora Options");
  toRow("Color Palette");
  ExpectScreen(unit, "art_live_map_palette_menu", box);  // the readouts show below the box
  // EXIT: back in "Depthora" on its first row; its ninth row "Hardness Options" (the bottom
  // layer on), and its "Hardness Color" row highlighted.
  press("exit", "back to Depthora");
  toRow("Hardness Options");
  press("east", "Hardness Options");
  toRow("Hardness Color");
  ExpectScreen(unit, "art_live_map_hardness_menu", {{0, 0, 411, 256}});
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_TRUE(Clean(unit)) << unit.Log();
}

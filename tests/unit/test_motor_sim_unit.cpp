// The simulated trolling motor moving the boat on a running unit in simulation, as an owner uses
// it: automatic propeller on ('SIAP'), a go-to to a point some 260 m east picked with the cursor
// (the boat's distance to it falls at the motor's speed, 7.0 of 10 tenths of 1.34112 m/s, and it
// arrives with the navigation ended); a route of three waypoints from a card's export, run from
// GOTO's "Nav Data", followed leg by leg to its end; and a contour of a lake card from
// ornax-gen-lakecard, offered by GOTO at the cursor and followed "to Start": the boat goes out to
// it and along it within a few metres of the line (the follow menu over the traced contour
// compared with a reviewed picture; ORNAX_UPDATE_GOLDEN=1 keeps a new one); and a contour of the
// live depth map recorded in simulation, followed "to End" along its traced legs to where the map
// ends; on a new unit GOTO's "Circle", "Clockwise" circles at the radius its menu shows; after
// "Anchorix At Vessel" a new navigation runs at the speed the motor had before; and "Jog" on the
// remote panel moves the hold point.
#include <gtest/gtest.h>
#include <math.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "chart_metres.h"
#include "nav_card.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace motor_sim_unit {

using unit_run::UnitProcess;
using Clock = std::chrono::steady_clock;

const double kMotorSpeed = 7.0 * 0.1 * 1.34112;  // m/s

std::string Golden(const std::string& name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/" + name + ".png"; }

double Number(const UnitProcess& unit, const std::string& item)
{
  const std::string v = unit.Status(item)[item];
  return v.empty() || v == "-" ? NAN : atof(v.c_str());
}

// The unit in simulation with the simulated motor, its note gone, at a known start.
std::string StartWithTheMotor(UnitProcess& unit)
{
  const std::string failed = unit.ChooseStartOption({"south", "east"});  // "Simulator"
  if (!failed.empty()) return failed;
  if (!unit.WaitForStatus("state", "4", 120)) return "not in simulation";
  if (!unit.WaitForStatus("IPNE", "1", 60)) return "no autopilot navigation ('IPNE')";
  return "";
}

// The boat's distance to go 'IDTG' over a stretch of its way: metres a second.
double SpeedOverTheWay(const UnitProcess& unit, double metres)
{
  double from = NAN;
  if (!unit_run::Within(30, [&] { return !isnan(from = Number(unit, "IDTG")); })) return 0;
  const auto start = Clock::now();
  if (!unit_run::Within(3 * (int)(metres / kMotorSpeed) + 60, [&] { return Number(unit, "IDTG") <= from - metres; })) return 0;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return (from - Number(unit, "IDTG")) / seconds;
}

TEST(MotorSimUnit, TheMotorTakesTheBoatToAPointAtItsSpeedAndTheNavigationEndsThere)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "900", "nodisclaimer"}, true, "SINE=1 SIAP=1", true);
  ASSERT_EQ(StartWithTheMotor(unit), "") << unit.Log();
  EXPECT_EQ(unit.Status("IPRP")["IPRP"], "0");

  // The cursor east of the boat, tap by tap, until it lies some 250 m away (the chart's scale
  // moves it about 26 m a tap), within the autopilot's quarter mile.
  for (int i = 0; i < 40 && !(Number(unit, "ICBD") >= 240); i++) ASSERT_EQ(unit.Key("east"), 0);
  const double away = Number(unit, "ICBD");
  ASSERT_GE(away, 240) << "the cursor did not move away";
  ASSERT_LE(away, 380);

  // GOTO opens "GoTo Position" highlighted; GOTO again sends the motor there
  const std::string menu = unit.Status("CMNU")["CMNU"];
  ASSERT_EQ(unit.Key("goto"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Status("CMNU")["CMNU"] != menu; })) << "the go-to menu" << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "goto", [&] { return unit.StatusIs("IPNO", "1", "IPNO"); })) << unit.Log();
  auto st = unit.Status("IPMD IPRP INIP");
  EXPECT_EQ(st["IPMD"], "5") << "go to waypoint";
  EXPECT_EQ(st["IPRP"], "1") << "the automatic propeller";
  EXPECT_EQ(st["INIP"], "1");
  ASSERT_TRUE(unit_run::Within(30, [&] { return fabs(Number(unit, "ISOG") - kMotorSpeed) < 0.01; }))
      << "'ISOG' " << Number(unit, "ISOG");

  // the distance falls at the motor's speed (the rudder's wobble takes a little of it)
  const double speed = SpeedOverTheWay(unit, 40);
  EXPECT_GT(speed, 0.75 * kMotorSpeed) << "IDTG " << Number(unit, "IDTG");
  EXPECT_LT(speed, 1.15 * kMotorSpeed);
  const double left = Number(unit, "IDTG");
  ASSERT_FALSE(isnan(left)) << "no distance to go";
  EXPECT_LT(left, away - 30);

  // it arrives: the navigation ends and the propeller goes off, the boat at the point
  ASSERT_TRUE(unit_run::Within(3 * (int)(left / kMotorSpeed) + 120, [&] { return unit.StatusIs("IPNO", "0", "IPNO"); }))
      << "IDTG " << Number(unit, "IDTG") << unit.Log();
  st = unit.Status("IPRP INIP ILAT ILON");
  EXPECT_EQ(st["IPRP"], "0");
  EXPECT_EQ(st["INIP"], "0");
  EXPECT_LE(Number(unit, "ICBD"), 3.0) << "the cursor still marks the point";
  EXPECT_TRUE(unit_run::Within(10, [&] { return Number(unit, "ISOG") == 0; }));
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
}

// Three waypoints some 50 m apart from the simulation's start (chart metres, north then east then
// north), and the route "Bay Loop" over them, as a card's nav data export.
const int kStartX = -9346567, kStartY = 4048494;
const int kLegs[3][2] = {{kStartX, kStartY + 60}, {kStartX + 60, kStartY + 60}, {kStartX + 60, kStartY + 120}};

std::string RouteCard()
{
  namespace c = nav_card;
  c::Bytes vwr;
  c::Slot(vwr, 0, c::Header("Home", 0xFFFF, 0xC001));
  c::Slot(vwr, 1, c::Body(0x11, 0xCFFF, {2, 3, 4, 0x8800}));
  c::Slot(vwr, 2, c::Waypoint(kLegs[0][0], kLegs[0][1], "Leg One", 18));
  c::Slot(vwr, 3, c::Waypoint(kLegs[1][0], kLegs[1][1], "Leg Two", 12));
  c::Slot(vwr, 4, c::Waypoint(kLegs[2][0], kLegs[2][1], "Leg Three", 3));
  c::Slot(vwr, 2999, c::Body(0x91, 0xFFFF, {}));
  c::Record(vwr, 3, 0, c::Route("Bay Loop", {2, 3, 4}), 128);
  return c::WriteCard(test_support::MakeTempDir("ornax-route-card"), vwr);
}

int StoredFiles(const UnitProcess& unit, const std::string& dir)
{
  int n = 0;
  if (FILE* p = popen(("find '" + unit.root + "/usr/korvel/" + dir + "' -type f 2>/dev/null | wc -l").c_str(), "r")) {
    char line[32] = {};
    if (fgets(line, sizeof line, p)) n = atoi(line);
    pclose(p);
  }
  return n;
}

// A key pressed and released, and the picker's frame seen to change (the point picker is a
// window of the navigation task, not a menu whose rows the status lists; the views around it
// move on their own).
const std::vector<unit_run::ScreenBox> kAroundThePicker = {{0, 0, 234, 479}, {562, 0, 799, 479}, {235, 295, 561, 479}};
bool SameInPicker(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) { return unit_run::SameOutside(a, b, kAroundThePicker); }

bool KeyChangesThePicker(const UnitProcess& unit, const std::string& key, int seconds = 30)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeStillScreenshot(unit, "before.png", &before, SameInPicker)) return false;
  if (unit.Key(key, "down") != 0 || unit.Key(key, "up") != 0) return false;
  return unit_run::Within(seconds, [&] { return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameInPicker(now, before); });
}

TEST(MotorSimUnit, ARouteFromNavDataIsFollowedLegByLegToItsEnd)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "900", "nodisclaimer"}, true,
                   "SINE=1 SIAP=1 SNWS=0 SNLT=" + std::to_string(kStartY) + " SNLN=" + std::to_string(kStartX), true);
  ASSERT_EQ(StartWithTheMotor(unit), "") << unit.Log();
  auto st = unit.Status("ILAT ILON");
  ASSERT_EQ(st["ILAT"], std::to_string(kStartY));
  ASSERT_EQ(st["ILON"], std::to_string(kStartX));

  // the card's export loaded on Yes (the right-hand choice)
  const std::string card = RouteCard();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "offer.png", &screen, 60, unit_run::ConfirmationShown))
      << "no \"Upload Nav Data from SD card?\", see " << unit.root << "/offer.png";
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return StoredFiles(unit, "routes") > 0; })) << unit.Log();
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "answered.png", &screen, 30, [](const unit_run::UnitScreen& t) {
    return !unit_run::ConfirmationShown(t);
  }));

  // GOTO, Down to "Nav Data", Right: the picker sorted by name, "Bay Loop to start", "Bay Loop to
  // end", then the waypoints; Down twice to "to end" and Right runs it on the motor. The import's
  // note of its count holds every key but POWER until it has gone.
  ASSERT_TRUE(unit_run::NavNoteGone(unit.root)) << "the import's note stays";
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  ASSERT_TRUE(unit_run::PressOnce(unit, "goto", [&] { return rows().find("Nav Data|") != std::string::npos; })) << rows();
  std::string seen = rows();
  auto since = Clock::now();
  ASSERT_TRUE(unit_run::Within(30, [&] {  // the motor's rows may still come
    const std::string now = rows();
    if (now != seen) seen = now, since = Clock::now();
    return Clock::now() - since > std::chrono::seconds(2);
  })) << rows();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Nav Data")) << rows();
  ASSERT_TRUE(KeyChangesThePicker(unit, "east", 60)) << "no picker";
  for (int i = 0; i < 2; i++) ASSERT_TRUE(KeyChangesThePicker(unit, "south")) << "Down " << i;
  ASSERT_EQ(unit.Key("east", "down"), 0);
  ASSERT_EQ(unit.Key("east", "up"), 0);
  ASSERT_TRUE(unit.WaitForStatus("IPNO", "1", 30)) << unit.Log();
  st = unit.Status("IPMD IPRP INIP");
  EXPECT_EQ(st["IPMD"], "7") << "the route to its end";
  EXPECT_EQ(st["IPRP"], "1");
  EXPECT_EQ(st["INIP"], "1");

  // each leg ends at its waypoint (within the arrival radius and a second's way) and the next
  // begins; after the last the navigation ends and the propeller goes off
  const double legSeconds = 60 * 1.2 / kMotorSpeed;
  for (int leg = 0; leg < 3; leg++) {
    std::map<std::string, std::string> at;
    const std::string next = leg < 2 ? std::to_string(leg + 2) : "0";
    ASSERT_TRUE(unit_run::Within(3 * (int)legSeconds + 60, [&] {
      at = unit.Status("INIP ILAT ILON IPNO");
      return at["INIP"] == next;
    })) << "leg " << leg + 1 << " INIP " << at["INIP"] << unit.Log();
    const double dx = atof(at["ILON"].c_str()) - kLegs[leg][0], dy = atof(at["ILAT"].c_str()) - kLegs[leg][1];
    EXPECT_LT(hypot(dx, dy), 8.0) << "leg " << leg + 1 << " ended at " << at["ILON"] << "," << at["ILAT"];
  }
  ASSERT_TRUE(unit.WaitForStatus("IPNO", "0", 30));
  EXPECT_TRUE(unit.WaitForStatus("IPRP", "0", 30));
  test_support::RemoveTree(card);
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
}

// ---- Follow the contour over a lake card ----

// The lake of ornax-gen-lakecard: depth 40 (1 - r^2) card units, r the distance from its centre
// in semi-axes of 300 m east and 200 m north (UTM zone 15, the centre on the zone's meridian).
const double kLakeLat = 45.1534771834, kLakeLon = -93.0;
// Metres a degree of latitude and of longitude there, in the zone's scale.
const double kNorthPerDegree = 111134.74 * 0.9996, kEastPerDegree = 78636.11 * 0.9996;

struct LakePoint {
  double east, north;
};
LakePoint OnTheLake(const UnitProcess& unit)
{
  auto st = unit.Status("ILAT ILON");
  double lat = 0, lon = 0;
  MMToDegrees(POINT{atoi(st["ILON"].c_str()), atoi(st["ILAT"].c_str())}, &lat, &lon);
  return {(lon - kLakeLon) * kEastPerDegree, (lat - kLakeLat) * kNorthPerDegree};
}
// The boat's distance from the contour of `depth` (an ellipse of the same centre), along the ray
// from the centre: near enough the normal distance for a few metres off the line.
double OffTheContour(LakePoint p, double depth)
{
  const double scale = sqrt(1 - depth / 40.0), dx = p.east / 300.0, dy = p.north / 200.0, r = hypot(dx, dy);
  if (r == 0) return 300 * scale;
  return fabs(r - scale) / r * hypot(p.east, p.north);
}

// The chart cursor moved by `key`, `first` taps and then `taps` at a time for at most `tries`
// moves, until GOTO offers "Follow the Contour" there; chosen, its follow menu opens. "" when it
// did, else what failed.
std::string OpenTheFollowMenu(const UnitProcess& unit, const char* key, int first, int taps, int tries)
{
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  for (int t = 0; t < tries; t++) {
    for (int i = 0; i < (t == 0 ? first : taps); i++)
      if (unit.Key(key) != 0) return "the key was not taken";
    if (!unit_run::PressOnce(unit, "goto", [&] { return rows().find("Nav Data|") != std::string::npos; }))
      return "no go-to menu: " + rows();
    if (rows().find("|Follow the Contour|") == std::string::npos) {
      if (!unit_run::ExitMenus(unit)) return "the go-to menu stays: " + rows();
      continue;
    }
    if (!unit_run::StepToRow(unit, "south", "Follow the Contour")) return "no row: " + rows();
    if (!unit_run::PressOnce(unit, "east", [&] { return rows().find("|Navigate to End|") != std::string::npos; }))
      return "no follow menu: " + rows();
    return "";
  }
  return "no \"Follow the Contour\" within " + unit.Status("ICBD")["ICBD"] + " m of the boat";
}

// The chart pane's picture around the follow menu: the sonar pane beside it moves.
const std::vector<unit_run::ScreenBox> kSonarPane = {{0, 0, 194, 479}, {195, 201, 321, 479}};

TEST(MotorSimUnit, TheMotorFollowsALakeCardsContourChosenFromGoTo)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim") || !unit_run::Built("ornax-gen-lakecard"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = unit_run::LakeCard("", "lake-card");
  ASSERT_NE(card, "");
  POINT centre{};
  DegreesToMM(kLakeLat, kLakeLon, &centre);
  UnitProcess unit({"quit_sec", "900", "nodisclaimer"}, true,
                   "SINE=1 SIAP=1 SACT=100 SNLT=" + std::to_string(centre.y) + " SNLN=" + std::to_string(centre.x), true);
  ASSERT_EQ(StartWithTheMotor(unit), "") << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "1")) << "the lake card's chart" << unit.Log();
  for (int i = 0; i < 3; i++) ASSERT_EQ(unit.Key("zoomin"), 0);  // the 250 m scale

  // the cursor west from the boat, a few taps at a time, until GOTO offers the contour there
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  ASSERT_EQ(OpenTheFollowMenu(unit, "west", 45, 4, 25), "") << unit.Log();
  // the traced contour's two ways drawn from the cursor (one of them cyan), under the follow menu
  const auto traced = [](const unit_run::UnitScreen& sc) {
    int cyan = 0;
    for (int y = 201; y < sc.height; y++)
      for (int x = 330; x < sc.width; x++) {
        const unsigned char* c = sc.at(x, y);
        cyan += c[0] < 90 && c[1] > 170 && c[2] > 170;
      }
    return cyan > 40;
  };
  // The chart under the menu lies where the cursor's taps took it, which moves by a pixel with
  // the keys' timing on a loaded machine: the reviewed picture is compared over the follow menu,
  // and the trace is read off the chart by its colour.
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_follow_contour"), "contour.png", unit_run::ScreenBox{195, 0, 605, 200},
                                  kSonarPane, 60, traced),
            "");
  unit_run::UnitScreen shot;
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit_run::TakeScreenshot(unit, "contour.png", &shot) && traced(shot); }))
      << "no traced contour on the chart";
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Navigate to Start")) << rows();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("IPNO", "1", "IPNO"); })) << rows() << unit.Log();
  auto st = unit.Status("IPMD IPRP");
  EXPECT_EQ(st["IPMD"], "9") << "the contour mode";
  EXPECT_EQ(st["IPRP"], "1");

  // the boat goes out to the contour nearest the cursor (35, the first band edge from the lake's
  // deepest 40) and then along it: each position a few metres from the line at most
  const double depth = 35;
  LakePoint p{};
  ASSERT_TRUE(unit_run::Within(240, [&] { return OffTheContour(p = OnTheLake(unit), depth) < 2.0; }))
      << "the boat never reached the contour: at " << p.east << " E, " << p.north << " N" << unit.Log();
  const LakePoint reached = p;
  double worst = 0, way = 0;
  LakePoint last = reached;
  const auto until = Clock::now() + std::chrono::seconds(150);
  while (way < 60 && Clock::now() < until) {
    usleep(500000);
    p = OnTheLake(unit);
    worst = std::max(worst, OffTheContour(p, depth));
    way += hypot(p.east - last.east, p.north - last.north);
    last = p;
  }
  EXPECT_GE(way, 60) << "the boat stopped on the contour";
  EXPECT_LT(worst, 4.0) << "off the contour by " << worst << " m";
  EXPECT_TRUE(unit.StatusIs("IPNO", "1", "IPNO"));
  test_support::RemoveTree(card);
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
}

// ---- Follow the contour over the live depth map ----

// "Record" in the chart pane's Depthora menu (its first row) turned on or off.
void RecordTheLiveMap(const UnitProcess& unit, bool on)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Depthora")) << unit.Status("menu")["menu"];
  const std::string tab = menu();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return menu() != tab; })) << "Depthora" << unit.Log();
  ASSERT_TRUE(unit_run::Within(10, [&] { return unit_run::HighlightedRow(unit.Status("menu")["menu"]) == "Record"; }))
      << unit.Status("menu")["menu"];
  const std::string want = on ? "1" : "0";
  ASSERT_TRUE(unit_run::PressOnce(unit, on ? "east" : "west", [&] { return unit.StatusIs("CDPL", want, "CDPL"); }))
      << "Record" << unit.Log();
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Status("menu")["menu"];
}

POINT BoatAt(const std::map<std::string, std::string>& st)
{
  return POINT{atoi(st.at("ILON").c_str()), atoi(st.at("ILAT").c_str())};
}

// The cross-track distance's size, a missing one as infinitely far.
double OffTheLeg(const std::string& xte) { return xte.empty() || xte == "-" ? INFINITY : fabs(atof(xte.c_str())); }

// The follow menu at the top of the chart view, and the traced contour's two ways drawn below it
// from the cursor (the long one salmon, the short one cyan).
const unit_run::ScreenBox kFollowMenu = {194, 0, 605, 202};
bool TracedBelowTheMenu(const unit_run::UnitScreen& sc)
{
  int traced = 0;
  for (int y = kFollowMenu.y1 + 1; y < 440 && y < sc.height; y++)
    for (int x = 200; x < 640 && x < sc.width; x++) {
      const unsigned char* c = sc.at(x, y);
      traced += (c[0] > 220 && c[1] > 100 && c[1] < 180 && c[2] > 100 && c[2] < 180) || (c[0] < 90 && c[1] > 170 && c[2] > 170);
    }
  return traced > 40;
}

// In simulation the live map's own track drives the boat while "Record" is on (its soundings
// gridded into the map); with "Record" off the motor moves it again. A contour of the recorded
// map, a metre's interval, offered by GOTO at the cursor and followed "to End": the boat goes out
// to it and along it, off its traced legs by the motor's cross-track distance 'IXTE' of a few
// metres at most, and stops at the contour's end where the map ends.
TEST(MotorSimUnit, TheMotorFollowsAContourOfTheRecordedLiveMapToItsEnd)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "900", "nodisclaimer"}, true, "SINE=1 SIAP=1 SACI=2", true);
  ASSERT_EQ(StartWithTheMotor(unit), "") << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  for (int z = 0; z < 7; z++) {  // the 15 m scale, where the followed way shows beside the boat
    const std::string before = unit.Status("SNCS")["SNCS"];
    ASSERT_TRUE(unit_run::PressOnce(unit, "zoomin", [&] { return unit.Status("SNCS")["SNCS"] != before; })) << unit.Log();
  }

  // some 100 chart metres of the live map's track recorded
  RecordTheLiveMap(unit, true);
  double way = 0;
  POINT last = BoatAt(unit.Status("ILAT ILON"));
  ASSERT_TRUE(unit_run::Within(180, [&] {
    const POINT now = BoatAt(unit.Status("ILAT ILON"));
    way += hypot(now.x - last.x, now.y - last.y);
    last = now;
    return way >= 100;
  })) << "the live map's track moved the boat " << way << " m" << unit.Log();
  RecordTheLiveMap(unit, false);
  EXPECT_TRUE(unit.StatusIs("IPNO", "0", "IPNO"));
  EXPECT_TRUE(unit_run::Within(10, [&] { return Number(unit, "ISOG") == 0; })) << "the motor's propeller is off";

  // the cursor east from the boat, tap by tap, until GOTO offers the contour there
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  ASSERT_EQ(OpenTheFollowMenu(unit, "east", 1, 1, 40), "") << unit.Log();
  // the map's extent depends on the seconds recorded: the menu is compared, the ways drawn under
  // it only found
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_follow_live_contour"), "live-contour.png", kFollowMenu, {}, 60,
                                  TracedBelowTheMenu),
            "");
  unit_run::UnitScreen shot;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "live-traced.png", &shot, 30, TracedBelowTheMenu))
      << "no traced contour under the menu: " << unit.root << "/live-traced.png";
  const std::string outward = unit.Status("TRLX")["TRLX"];
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Navigate to End")) << rows();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("IPNO", "1", "IPNO"); })) << rows() << unit.Log();
  auto st = unit.Status("IPMD IPRP CDPL");
  EXPECT_EQ(st["IPMD"], "9") << "the contour mode";
  EXPECT_EQ(st["IPRP"], "1");
  EXPECT_EQ(st["CDPL"], "0");

  // out to the contour: its first leg begins with a new course 'TRLX'; on that leg the boat turns
  // onto the line (at the motor's speed and the rudder's gain it swings out up to some 5 m)
  std::string leg;
  ASSERT_TRUE(unit_run::Within(120, [&] { return (leg = unit.Status("TRLX")["TRLX"]) != outward; }))
      << "the boat never reached the contour, 'IXTE' " << Number(unit, "IXTE") << unit.Log();
  double turning = 0;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    auto now = unit.Status("TRLX IXTE");
    turning = std::max(turning, OffTheLeg(now["IXTE"]));
    return now["TRLX"] != leg;
  })) << "no second leg" << unit.Log();
  EXPECT_LT(turning, 8.0) << "turning onto the contour";
  // along the rest, each leg's cross-track distance a few metres at most, to its end
  double worst = 0;
  way = 0;
  last = BoatAt(unit.Status("ILAT ILON"));
  auto shotAt = Clock::now();
  const bool ended = unit_run::Within(240, [&] {
    st = unit.Status("IPNO IXTE ILAT ILON");
    const POINT now = BoatAt(st);
    way += hypot(now.x - last.x, now.y - last.y);
    last = now;
    if (st["IPNO"] == "0") return true;
    worst = std::max(worst, OffTheLeg(st["IXTE"]));
    if (Clock::now() > shotAt) {  // the followed way drawn, kept for a look
      unit_run::TakeScreenshot(unit, "live-followed.png", &shot);
      shotAt = Clock::now() + std::chrono::seconds(5);
    }
    return false;
  });
  ASSERT_TRUE(ended) << "still following after " << way << " m" << unit.Log();
  EXPECT_GE(way, 15) << "the boat stopped on the contour";
  EXPECT_LT(worst, 4.0) << "off the contour by " << worst << " m";
  EXPECT_TRUE(unit.WaitForStatus("IPRP", "0", 30));
  EXPECT_TRUE(unit_run::Within(10, [&] { return Number(unit, "ISOG") == 0; }));
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
}

// GOTO's menu, then EAST on its row `row` (SOUTH steps to it), each press once its sign shows.
bool GoToChoose(const UnitProcess& unit, const std::string& row)
{
  if (!unit_run::PressOnce(unit, "goto", [&] { return unit.Status("menu")["menu"] != "-"; })) return false;
  return unit_run::StepToRow(unit, "south", row);
}

// A new unit: 'SPCR' is the navigation task's 9 m, and "Clockwise" plans and navigates that
// circle: the motor's circle mode, the navigated radius 9 m and the boat under way.
TEST(MotorSimUnit, OnANewUnitTheCircleCirclesAtTheRadiusItsMenuShows)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SINE=1 SIAP=1", true);
  ASSERT_EQ(StartWithTheMotor(unit), "") << unit.Log();
  EXPECT_EQ("9", unit.Status("SPCR")["SPCR"]) << "the default radius";
  ASSERT_TRUE(GoToChoose(unit, "Circle")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit_run::HighlightedRow(unit.Status("menu")["menu"]) == "Clockwise"; }))
      << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("IPNO", "1", "IPNO"); })) << unit.Log();
  auto st = unit.Status("IPMD SPCN IPRP");
  EXPECT_EQ("9", st["IPMD"]) << "the motor follows the circle";
  EXPECT_EQ("9", st["SPCN"]) << "at the radius planned";
  EXPECT_EQ("1", st["IPRP"]);
  EXPECT_TRUE(unit_run::Within(30, [&] { return fabs(Number(unit, "ISOG") - kMotorSpeed) < 0.01; })) << Number(unit, "ISOG");
  EXPECT_EQ(unit.Stop(), 2);
}

// "Anchorix At Vessel" holds at thrust 0 ('IPPT' 0); the circle started from GOTO then ends the
// hold and runs at the 7.0 the motor had before it, and the boat goes.
TEST(MotorSimUnit, AfterAnAnchorixANewNavigationRunsAtTheSpeedBeforeIt)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SINE=1 SIAP=1", true);
  ASSERT_EQ(StartWithTheMotor(unit), "") << unit.Log();
  EXPECT_EQ("7", unit.Status("IPPT")["IPPT"]);
  ASSERT_TRUE(GoToChoose(unit, "Anchorix At Vessel")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("IPMD", "3", "IPMD"); })) << unit.Log();
  EXPECT_EQ("0", unit.Status("IPPT")["IPPT"]) << "the motor holds";
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Status("CMNU")["CMNU"] == "0"; }));
  ASSERT_TRUE(GoToChoose(unit, "Circle")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit_run::HighlightedRow(unit.Status("menu")["menu"]) == "Clockwise"; }))
      << unit.Status("menu")["menu"];
  // the owner's own radius, one step up on "Radius" (so that the circle stands on no default)
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Radius")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SPCR", "10", "SPCR"); })) << unit.Status("SPCR")["SPCR"];
  ASSERT_TRUE(unit_run::StepToRow(unit, "north", "Clockwise")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("IPMD", "9", "IPMD"); })) << unit.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.StatusIs("IPPT", "7", "IPPT"); })) << unit.Status("IPPT")["IPPT"];
  EXPECT_EQ("1", unit.Status("IPRP")["IPRP"]);
  EXPECT_EQ("65535", unit.Status("IPSL")["IPSL"]) << "the hold ended";
  EXPECT_TRUE(unit_run::Within(30, [&] { return fabs(Number(unit, "ISOG") - kMotorSpeed) < 0.01; })) << Number(unit, "ISOG");
  EXPECT_EQ(unit.Stop(), 2);
}

// The hold's mark "AX001" in the chart beside the panel: the right end of its label, the last
// white column in the band of its row (the ring of the boat left of it stays); -1 when none.
int HoldLabelEnd(const unit_run::UnitScreen& s)
{
  if (s.width != 800 || s.height != 480) return -1;
  for (int x = 524; x >= 240; x--)
    for (int y = 228; y <= 250; y++) {
      const unsigned char* p = s.at(x, y);
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) return x;
    }
  return -1;
}

// "Jog" "Forward" on the remote panel (ZOOM IN while the hold's block shows) moves the hold point
// five feet ahead of the boat, heading east: the mark moves right at the chart's finest scale.
TEST(MotorSimUnit, JogOnTheRemotePanelMovesTheHoldPoint)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // the chart view's panel on, its window the active one
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SINE=1 SIAP=1 SO10=21 SVEW=43", true);
  ASSERT_EQ(StartWithTheMotor(unit), "") << unit.Log();
  EXPECT_EQ("1", unit.Status("IPJG")["IPJG"]) << "the simulated motor offers the jog";
  ASSERT_TRUE(GoToChoose(unit, "Anchorix At Vessel")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("IPMD", "3", "IPMD"); })) << unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Status("CMNU")["CMNU"] == "0"; }));
  // "Active Pane" to the chart, down to its finest scale, and back to the panel
  const auto pane = [&](const std::string& side, const std::string& cvas) {
    return unit_run::PressOnce(unit, "menu", [&] { return unit_run::HighlightedRow(unit.Status("menu")["menu"]) == "Active Pane"; }) &&
           unit_run::PressOnce(unit, side, [&] { return unit.Status("CVAS")["CVAS"] == cvas; }) && unit_run::ExitMenus(unit);
  };
  ASSERT_TRUE(pane("west", "1"));
  for (int i = 0; i < 20 && Number(unit, "SNCS") > 8; i++) {
    const double scale = Number(unit, "SNCS");
    ASSERT_TRUE(unit_run::PressOnce(unit, "zoomin", [&] { return Number(unit, "SNCS") < scale; })) << scale;
  }
  ASSERT_TRUE(pane("east", "5"));
  unit_run::UnitScreen before, after;
  ASSERT_TRUE(unit_run::TakeStillScreenshot(unit, "hold.png", &before, [](const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) {
    return HoldLabelEnd(a) == HoldLabelEnd(b);
  }));
  const int from = HoldLabelEnd(before);
  ASSERT_GT(from, 0) << "the hold's mark, see " << unit.root << "/hold.png";
  ASSERT_EQ(unit.Key("zoomin"), 0);
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "jogged.png", &after, 30, [&](const unit_run::UnitScreen& s) {
    const int to = HoldLabelEnd(s);
    return to >= from + 15 && to <= from + 60;
  })) << from << " -> " << HoldLabelEnd(after) << ", see " << unit.root << "/jogged.png";
  EXPECT_EQ("3", unit.Status("IPMD")["IPMD"]) << "still holding";
  EXPECT_EQ(unit.Stop(), 2);
}

}  // namespace motor_sim_unit

// The pulse radar's picture on a running unit: the unit wired to the radar stand-in, each in a
// network namespace of its own, a GPS fix at rest on the base map's lake (heading 0) on NMEA
// port 2, transmitting at 3 nm. With the scene frozen (the coast, three still targets, a rain
// cell) the full radar view and the chart and radar view equal reviewed pictures, with the data
// boxes off and on, and AIS targets reported at the targets' positions are drawn on their
// echoes; with the targets moving, each echo lies on its track and the cursor put on a target
// reads the target's distance and bearing.
// ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new reference once two in a row agree.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ais_encoder.h"
#include "bridge_unit.h"
#include "net_bridge.h"
#include "nmea_text.h"
#include "radar_scene.h"
#include "radar_standin_run.h"
#include "source_path.h"
#include "uart_fixture.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace radar_picture_unit {

using Screen = unit_run::UnitScreen;
using radar_standin_run::StandIn;

const double kLat = 34.325, kLon = -83.958;  // on the base map's lake
const double kRangeM = 3 * 1852.0;
const char kAlias[] = "127.82.0.101/24 dev eth0 label eth0:serv";

// A position `east`, `north` metres from the boat, in degrees (the picture's scale is a minute of
// latitude a nautical mile).
double LatOf(double north) { return kLat + north / (1852.0 * 60); }
double LonOf(double east) { return kLon + east / (1852.0 * 60 * cos(kLat * M_PI / 180)); }

// The fix once a second on port 2 (RMC at rest with course 0, GGA) and after it AIS position
// reports of the stand-in's targets where they stand at time 0, when asked for.
class Port2Feed {
 public:
  Port2Feed(const uart_test::Pty& port, bool ais) : m_port(port)
  {
    if (ais)
      for (size_t i = 0; i < std::size(radar_scene::kTargets); ++i) {
        const radar_scene::Target& g = radar_scene::kTargets[i];
        ais_test::Position p;
        p.mmsi = 366000200 + (long long)i;
        p.lat = llround(LatOf(g.y0) * 600000), p.lon = llround(LonOf(g.x0) * 600000);
        p.cog10 = 3600, p.sog10 = 0, p.heading = 511;
        for (const std::string& s : ais_test::Sentences(ais_test::Encode(p))) m_ais.push_back(s + "\r\n");
      }
    const std::string at = nmea_text::DegreesMinutes(kLat, 2, 'N', 'S') + "," + nmea_text::DegreesMinutes(kLon, 3, 'E', 'W');
    m_thread = std::thread([this, at] {
      while (!m_stop) {
        const time_t now = time(nullptr);
        struct tm t = {};
        gmtime_r(&now, &t);
        char hms[16], dmy[16];
        strftime(hms, sizeof hms, "%H%M%S.00", &t);
        strftime(dmy, sizeof dmy, "%d%m%y", &t);
        m_port.Write(nmea_text::Nmea(std::string("GPRMC,") + hms + ",A," + at + ",0.0,0.0," + dmy + ",,,A") +
                     nmea_text::Nmea(std::string("GPGGA,") + hms + "," + at + ",1,08,1.0,10.0,M,0.0,M,,"));
        for (const std::string& s : m_ais) {
          usleep(20000);  // about the pace of the port's line
          m_port.Write(s);
        }
        m_port.Read(65536, 1);  // what the unit sends on the port is not read here
        for (int k = 0; k < 10 && !m_stop; k++) usleep(100000);
      }
    });
  }
  Port2Feed(const Port2Feed&) = delete;
  Port2Feed& operator=(const Port2Feed&) = delete;
  ~Port2Feed()
  {
    m_stop = true;
    m_thread.join();
  }

 private:
  const uart_test::Pty& m_port;
  std::vector<std::string> m_ais;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// An item's value as the status gives it (a float item as a float), NaN for none.
double Number(const std::string& v)
{
  if (v.empty() || v == "-") return NAN;
  return atof(v.c_str());
}

// The unit and the radar stand-in on one bridge, the unit wired to the radar, its fix on port 2.
struct RadarUnit {
  net_bridge::Bridge net{2};  // the unit, the radar stand-in
  uart_test::Pty port2;
  std::unique_ptr<StandIn> radar;
  std::unique_ptr<net_bridge::Unit> unit;
  std::unique_ptr<Port2Feed> feed;

  // "" once the unit transmits at 3 nm in view 160 with a fix, else what failed.
  std::string Start(const std::string& seed, bool ais)
  {
    if (!net.Up()) return "no bridge";
    radar = std::make_unique<StandIn>(net, 1, "--frozen");
    if (radar->pid <= 0) return "no radar stand-in";
    if (!net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias))) return "no alias address";
    unit = std::make_unique<net_bridge::Unit>(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1 " + seed, "transducer=1 depth_m=10 noise=20",
                                              false, [this](const std::string& root) {
                                                mkdir((root + "/dev").c_str(), 0755);
                                                port2.Open(root, "/dev/ttyO3");
                                              });
    if (unit->pid <= 0 || port2.master < 0) return "no unit";
    feed = std::make_unique<Port2Feed>(port2, ais);
    const std::string& root = unit->root;
    if (!unit_run::Within(150, [&] { return unit->Item("CRSE") == "3" && unit->Item("SRMC") == "10"; }))
      return "the radar not ready: CRSE " + unit->Item("CRSE") + " SRMC " + unit->Item("SRMC");
    if (!unit_run::Within(120, [&] { return unit->Item("IPFI") == "1"; })) return "no fix";
    if (!radar_standin_run::StepToView(*unit, "160")) return "no view 160";
    const unit_run::UnitKeys keys(root, unit->pid);
    if (!unit_run::PressOnce(keys, "menu", [&] { return unit->Item("CMNU") == "2"; })) return "no hot menu";
    const std::string rows = unit_run::Status(root, "menu")["menu"];
    if (rows.rfind(">Start Transmission|", 0) != 0) return "hot menu " + rows;
    if (!unit_run::PressOnce(keys, "east", [&] { return unit->Item("CRXM") == "1"; })) return "no transmission";
    if (!unit_run::Within(30, [&] { return unit->Item("CRSE") == "9"; })) return "not active: CRSE " + unit->Item("CRSE");
    if (!unit_run::ExitMenus(keys)) return "the menu stays";
    if (!radar_standin_run::ZoomOutTo(*unit, "3")) return "not at 3 nm: " + unit->Item("CRRG");
    return "";
  }
};

bool Usable()
{
  return unit_run::Built("ornax") && unit_run::Built("korvel-hostctl") && unit_run::Built("ornax-radar-standin") &&
         net_bridge::Available();
}

// The screen point of a position east, north metres from the boat, about the picture's centre.
struct Pixel {
  double x, y;
};
Pixel At(double cx, double cy, double east, double north) { return {cx + east * 240 / kRangeM, cy - north * 240 / kRangeM}; }

bool Coloured(const Screen& s, Pixel p)
{
  const int x = (int)lround(p.x), y = (int)lround(p.y);
  if (x < 0 || x > 799 || y < 0 || y > 479) return false;
  const unsigned char* c = s.at(x, y);
  return !(c[0] == c[1] && c[1] == c[2]);  // not black, white or grey
}

// Echoes of the frozen scene at 3 nm on the screen about the centre (cx, cy): the coast's land
// just beyond its edge all along it inside the range dial (a picture of the range before, or of a
// turn not yet done, leaves some of it black), the rain cell's middle and the three targets; and
// no message bar ("Radar Ready" for its 3 s) along the bottom.
bool SceneShown(const Screen& s, double cx, double cy, const std::vector<unit_run::ScreenBox>& besides = {})
{
  if (s.width != 800 || s.height != 480) return false;
  static const unsigned char barGrey[3] = {90, 89, 90};
  int bar = 0;
  for (int x = 0; x < 800; ++x) bar += s.Same(x, 470, barGrey);
  if (bar > 200) return false;
  // The coast x + y = 2500 m: (x - cx) - (y - cy) = 108 pixels; 12 pixels beyond it.
  for (double x = cx - 110; x < 800; x += 3) {
    const double y = x - cx + cy - 120;
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 236 * 236) continue;
    if (y >= 0 && y < 430 && !unit_run::InBoxes(besides, (int)lround(x), (int)lround(y)) && !Coloured(s, {x, y}))
      return false;
  }
  if (!Coloured(s, At(cx, cy, 900, -900))) return false;
  for (const radar_scene::Target& g : radar_scene::kTargets)
    if (!Coloured(s, At(cx, cy, g.x0, g.y0))) return false;
  return true;
}

// The same with an AIS vessel's picture on each target (purple: a vessel of no type reported).
bool SceneWithAisShown(const Screen& s, double cx, double cy)
{
  static const unsigned char vessel[3] = {181, 65, 198};
  for (const radar_scene::Target& g : radar_scene::kTargets) {
    const Pixel p = At(cx, cy, g.x0, g.y0);
    int n = 0;
    for (int y = (int)p.y - 10; y <= (int)p.y + 10; ++y)
      for (int x = (int)p.x - 10; x <= (int)p.x + 10; ++x) n += s.Same(x, y, vessel);
    if (n < 20) return false;
  }
  // (the vessels' pictures cover the targets' echoes, and their labels the coast right of them)
  Screen echoes = s;
  std::vector<unit_run::ScreenBox> labels;
  for (const radar_scene::Target& g : radar_scene::kTargets) {
    const Pixel p = At(cx, cy, g.x0, g.y0);
    unsigned char* c = &echoes.rgb[3 * ((size_t)lround(p.y) * 800 + (size_t)lround(p.x))];
    c[0] = 1, c[1] = 2, c[2] = 3;
    labels.push_back({(int)p.x + 6, (int)p.y - 14, (int)p.x + 150, (int)p.y + 14});
  }
  return SceneShown(echoes, cx, cy, labels);
}

std::string Golden(const char* name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/" + name; }

// The screen against the golden; then, on the screenshot that matched, no echo beyond the range
// dial in the radar pane, which begins at column `left` (its readout boxes, the bottom 44 rows,
// left out, and beside the chart the arrow of the active pane at its top left).
std::string MatchScene(const RadarUnit& r, const char* golden, double cx, double cy, int left,
                       const std::vector<unit_run::ScreenBox>& mask = {}, bool ais = false)
{
  const std::string match =
      unit_run::MatchGolden(r.unit->root, Golden(golden), "radar.png", unit_run::ScreenBox{0, 0, 799, 479}, mask, 120,
                            [&](const Screen& s) { return ais ? SceneWithAisShown(s, cx, cy) : SceneShown(s, cx, cy); });
  if (!match.empty()) return match;
  Screen shot;
  if (!unit_run::ReadPng(r.unit->root + "/radar.png", &shot)) return "no screenshot";
  const int beyond =
      radar_standin_run::ColouredBeyondTheDial(shot, (int)cx, (int)cy, {left, 0, 799, 435}, {{left, 30, left + 40, 80}});
  return beyond == 0 ? "" : std::to_string(beyond) + " echo pixels beyond the range dial";
}

// The frozen scene at 3 nm, head-up, rings and bearing scale on: the full radar view
// (radar_pulse_view_160.png), then the chart and radar view (radar_pulse_view_60.png), the base
// map's lake in the left pane and the radar about the right pane's middle.
TEST(RadarPictureUnit, TheFrozenSceneInTheRadarViewAndBesideTheChart)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces here";
  RadarUnit r;
  ASSERT_EQ(r.Start("", false), "");
  EXPECT_EQ(MatchScene(r, "radar_pulse_view_160.png", 400, 239, 0), "");
  ASSERT_TRUE(radar_standin_run::StepToView(*r.unit, "60")) << unit_run::Status(r.unit->root, "")["view"];
  // The pane from column 320 (40 % of the width) on: its middle at 560. The clock over the chart
  // left out.
  EXPECT_EQ(MatchScene(r, "radar_pulse_view_60.png", 560, 239, 320, {{0, 420, 159, 479}}), "");
}

// The data boxes on ('SDBO' 2): AIS targets reported at the targets' positions are drawn on their
// echoes in the full view (radar_pulse_view_ais.png), whose centre moves 80 pixels right beside
// the boxes; in the chart and radar view the radar pane begins right of them, the AIS targets on
// the chart too (radar_pulse_view_60_boxes.png). The boxes' clock is left out.
TEST(RadarPictureUnit, DataBoxesMoveThePaneAndAisTargetsLieOnTheirEchoes)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces here";
  RadarUnit r;
  ASSERT_EQ(r.Start("SDBO=2 SAIS=1", true), "");
  const std::vector<unit_run::ScreenBox> clock = {{0, 288, 159, 385}};  // the boxes' "Time"
  // The full view begins left of the boxes' column (160 wide): its centre 80 pixels right.
  EXPECT_EQ(MatchScene(r, "radar_pulse_view_ais.png", 480, 239, 160, clock, true), "");
  ASSERT_TRUE(radar_standin_run::StepToView(*r.unit, "60")) << unit_run::Status(r.unit->root, "")["view"];
  // The split at 40 % of the width right of the column, 416: the pane's middle at 608.
  EXPECT_EQ(MatchScene(r, "radar_pulse_view_60_boxes.png", 608, 239, 416, clock, true), "");
}

// The centre of the target echo nearest `want` within 12 pixels (the colour of pulse samples 7 and
// up in palette 1, which the coast shares: the targets keep away from it); FALSE when none.
bool EchoCentre(const Screen& s, Pixel want, Pixel* centre)
{
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = (int)want.y - 12; y <= (int)want.y + 12; ++y)
    for (int x = (int)want.x - 12; x <= (int)want.x + 12; ++x) {
      if (x < 0 || x > 799 || y < 0 || y > 479) continue;
      const unsigned char* c = s.at(x, y);
      if (c[0] == 74 && c[1] == 231 && c[2] == 90) sx += x, sy += y, ++n;
    }
  if (n == 0) return false;
  *centre = {sx / n, sy / n};
  return true;
}

// The targets moving on their tracks (one west at 5 m/s, one north at 4 m/s, one still): each time
// the scene is held, once the picture has caught up every echo centre lies within 2 pixels of its
// track's position at the scene's time (range x 240 / 'CRRG' pixels from the centre, the heading
// 0). Then the cursor, stepped onto the still target, reads its distance and bearing within a
// pixel's worth.
TEST(RadarPictureUnit, MovingTargetsLieOnTheirTracksAndTheCursorReadsThem)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces here";
  RadarUnit r;
  ASSERT_EQ(r.Start("", false), "");
  Screen shot;
  const auto track = [](const radar_scene::Target& g, double t) { return At(400, 239, g.x0 + g.vx * t, g.y0 + g.vy * t); };
  const auto onTracks = [&](double t, std::string* why) {
    if (!unit_run::TakeScreenshot(r.unit->root, "tracks.png", &shot) || shot.width != 800) return false;
    for (const radar_scene::Target& g : radar_scene::kTargets) {
      const Pixel want = track(g, t);
      Pixel got;
      if (!EchoCentre(shot, want, &got) || fabs(got.x - want.x) > 2 || fabs(got.y - want.y) > 2) {
        *why = "a target at " + std::to_string(want.x) + "," + std::to_string(want.y) +
               (EchoCentre(shot, want, &got) ? " drawn at " + std::to_string(got.x) + "," + std::to_string(got.y) : " not drawn");
        return false;
      }
    }
    return true;
  };
  std::string why;
  ASSERT_TRUE(unit_run::Within(60, [&] { return onTracks(0, &why); })) << "time 0: " << why;
  double held = 0;
  for (int round = 0; round < 2; ++round) {
    // Moving until the first target's echo has left where it was by 4 pixels (about 20 s).
    r.radar->Tell("move");
    const Pixel was = track(radar_scene::kTargets[0], held);
    ASSERT_TRUE(unit_run::Within(90, [&] {
      Pixel got;
      return unit_run::TakeScreenshot(r.unit->root, "moving.png", &shot) && shot.width == 800 &&
             EchoCentre(shot, {was.x - 6, was.y}, &got) && got.x < was.x - 4;
    })) << "the targets do not move";
    const size_t before = r.radar->Received("scene").size();
    r.radar->Tell("freeze");
    ASSERT_TRUE(unit_run::Within(30, [&] { return r.radar->Received("scene").size() > before; }));
    const std::string frozen = r.radar->Received("scene").back();  // "frozen SECONDS"
    held = atof(frozen.c_str() + frozen.find(' ') + 1);
    ASSERT_GT(held, 0.0) << frozen;
    EXPECT_TRUE(unit_run::Within(60, [&] { return onTracks(held, &why); })) << "time " << held << ": " << why;
  }

  // The cursor onto the still target, a pixel a tap (the cursor's rows count up from the bottom),
  // each tap seen to put the cursor on or move it before the next; at most 120 taps.
  const radar_scene::Target& still = radar_scene::kTargets[2];
  const Pixel on = track(still, 0);
  const int tx = (int)lround(on.x), ty = 479 - (int)lround(on.y);
  const auto item = [&](const char* k) { return Number(r.unit->Item(k)); };
  const unit_run::UnitKeys keys(r.unit->root, r.unit->pid);
  const auto cursor = [&] {
    auto st = keys.Status("ICAC ICPX ICPY");
    return st["ICAC"] + " " + st["ICPX"] + " " + st["ICPY"];
  };
  for (int i = 0; i < 120; ++i) {
    const double x = item("ICPX"), y = item("ICPY");
    if (r.unit->Item("ICAC") == "1" && x == tx && y == ty) break;
    const char* key = r.unit->Item("ICAC") != "1" || x > tx ? "west" : x < tx ? "east" : y < ty ? "north" : "south";
    const std::string at = cursor();
    ASSERT_TRUE(unit_run::PressOnce(keys, key, [&] { return cursor() != at; })) << key << " from " << at;
  }
  ASSERT_EQ(item("ICPX"), tx);
  ASSERT_EQ(item("ICPY"), ty);
  const double metres = hypot(still.x0, still.y0), bearing = fmod(atan2(still.x0, still.y0) * 180 / M_PI + 360, 360);
  const double pixel = kRangeM / 240;
  EXPECT_TRUE(unit_run::Within(20, [&] { return fabs(item("ICBD") - metres) <= pixel; })) << item("ICBD") << " m, not " << metres;
  EXPECT_NEAR(item("ICBH"), bearing, atan(1 / (metres / pixel)) * 180 / M_PI) << "degrees";
}

}  // namespace radar_picture_unit

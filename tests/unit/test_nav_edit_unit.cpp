// The AIS dialogs of the nav edit dialogs on the running unit: nine vessels sent as "!AIVDM"
// sentences on NMEA port 2 (encoded here and read back by python3-ais to the same MMSIs, names
// and positions) beside a GPS fix; the main menu's "AIS" sub-menu (it comes with the first
// sentence heard) opens "AIS List" (compared with a reviewed picture outside the "Last Message"
// and "TCPA" columns, which follow the clock and the boat) and Right moves the cursor onto the
// first vessel and closes the list; "CPA Limits" opens on 'SCPA' 0.5 as "00.50NM" (picture),
// the first digit stepped up twice, Right on to "Save", Right again and Yes on "Save Changes?"
// store 20.5. ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new reference once two in a row
// agree.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ais_encoder.h"
#include "gp_navig.h"
#include "source_path.h"
#include "temp_dir.h"
#include "uart_fixture.h"
#include "unit_fixture.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace nav_edit_unit {

const POINT kBoat = {-9346000, 4072000};

struct Vessel {
  long long mmsi;
  const char* name;
  int shiptype;
  POINT at;  // chart metres
  bool course;  // COG and speed sent (else "not available")
};

const Vessel kVessels[9] = {
    {366000100, "TENLETTERS", 70, {kBoat.x + 300, kBoat.y + 400}, true},
    {366000101, "ELEVENCHARS", 36, {kBoat.x - 300, kBoat.y + 500}, true},
    {366000102, "NO COURSE", 60, {kBoat.x + 600, kBoat.y - 200}, false},
    {366000103, "NORTH STAR", 60, {kBoat.x - 700, kBoat.y - 300}, true},
    {366000104, "KESTREL", 52, {kBoat.x + 900, kBoat.y + 100}, true},
    {366000105, "ORE CARRIER ONE", 80, {kBoat.x - 900, kBoat.y + 900}, true},
    {366000106, "PILOT", 50, {kBoat.x + 100, kBoat.y - 900}, true},
    {366000107, "TUG SEVEN", 31, {kBoat.x - 100, kBoat.y + 1200}, true},
    {366000108, "SEA LION", 35, {kBoat.x + 1200, kBoat.y - 600}, true},
};

std::string Nmea(const std::string& body)
{
  unsigned sum = 0;
  for (char c : body) sum ^= (unsigned char)c;
  char tail[8];
  snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

std::string DegreesMinutes(double v, int degreeDigits, char positive, char negative)
{
  const double a = fabs(v);
  const int d = (int)a;
  char out[32];
  snprintf(out, sizeof out, "%0*d%07.4f,%c", degreeDigits, d, (a - d) * 60, v >= 0 ? positive : negative);
  return out;
}

POSITION Degrees(POINT p)
{
  POSITION d = {};
  nv_MeterToDegr(&p, &d);
  return d;
}

// The position reports and static reports of the nine vessels.
std::vector<std::string> AisSentences(bool statics)
{
  std::vector<std::string> out;
  for (const Vessel& v : kVessels) {
    const POSITION d = Degrees(v.at);
    ais_test::Position p;
    p.mmsi = v.mmsi, p.lat = llround(d.lat * 600000), p.lon = llround(d.lon * 600000);
    p.cog10 = v.course ? 1234 : 3600, p.sog10 = v.course ? 0 : 1023, p.heading = 511;
    for (const std::string& s : ais_test::Sentences(ais_test::Encode(p))) out.push_back(s);
    if (!statics) continue;
    ais_test::StaticVoyage sv;
    sv.mmsi = v.mmsi, sv.name = v.name, sv.shiptype = v.shiptype, sv.a = 20, sv.b = 10, sv.c = 4, sv.d = 4;
    for (const std::string& s : ais_test::Sentences(ais_test::Encode(sv))) out.push_back(s);
  }
  return out;
}

std::string RunProgram(const std::vector<std::string>& argv)
{
  int fd[2];
  if (pipe(fd) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fd[1], 1);
    close(fd[0]);
    close(fd[1]);
    std::vector<char*> a;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execv(a[0], a.data());
    _exit(127);
  }
  close(fd[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, (size_t)n);
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

// What python3-ais reads from the sentences: "mmsi name lat lon" per static report joined with
// the position before it.
const char* const kPythonDecode = R"(
import sys
from ais import nmea_queue
q = nmea_queue.NmeaQueue()
for line in sys.argv[1].splitlines():
    q.put(line)
pos = {}
while True:
    m = nmea_queue.GetOrNone(q)
    if m is None:
        break
    d = m.get('decoded')
    if d is None:
        continue
    if d['id'] == 1:
        pos[d['mmsi']] = (d['y'], d['x'])
    elif d['id'] == 5:
        y, x = pos[d['mmsi']]
        print('%d|%s|%.6f|%.6f' % (d['mmsi'], d['name'].rstrip('@ '), y, x))
)";

class Port2Feed {
 public:
  explicit Port2Feed(const uart_test::Pty& port) : m_port(port)
  {
    const POSITION at = Degrees(kBoat);
    m_at = DegreesMinutes(at.lat, 2, 'N', 'S') + "," + DegreesMinutes(at.lon, 3, 'E', 'W');
    for (const std::string& s : AisSentences(true)) m_ais.push_back(s + "\r\n");
    // A sentence every 20 ms, about the pace of the port's line (a burst of all of them at once
    // could lose one to a loaded unit, and a vessel heard a round later is listed last).
    m_thread = std::thread([this] {
      while (!m_stop) {
        m_port.Write(Fix());
        for (size_t i = 0; m_aisOn && i < m_ais.size() && !m_stop; i++) {
          usleep(20000);
          m_port.Write(m_ais[i]);
        }
        m_port.Read(65536, 1);  // what the unit sends on the port is not read here
        for (int t = 0; t < 5 && !m_stop; t++) usleep(100000);
      }
    });
  }
  // The vessels from now on, after the fix: the unit lists them in the order first heard.
  void StartAis() { m_aisOn = true; }
  ~Port2Feed()
  {
    m_stop = true;
    m_thread.join();
  }

 private:
  std::string Fix() const
  {
    const time_t now = time(nullptr);
    struct tm t = {};
    gmtime_r(&now, &t);
    char hms[16], dmy[16];
    strftime(hms, sizeof hms, "%H%M%S.00", &t);
    strftime(dmy, sizeof dmy, "%d%m%y", &t);
    return Nmea(std::string("GPRMC,") + hms + ",A," + m_at + ",0.0,90.0," + dmy + ",,,A") +
           Nmea(std::string("GPGGA,") + hms + "," + m_at + ",1,08,1.0,10.0,M,0.0,M,,") +
           Nmea(std::string("GPHDT,90.0,T"));
  }

  const uart_test::Pty& m_port;
  std::string m_at;
  std::vector<std::string> m_ais;
  std::atomic<bool> m_stop{false}, m_aisOn{false};
  std::thread m_thread;
};

// ---- screens ----
using Box = unit_run::ScreenBox;

bool SameInside(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, const Box& in,
                const std::vector<Box>& mask = {})
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = in.y0; y <= in.y1; y++)
    for (int x = in.x0; x <= in.x1; x++)
      if (!unit_run::InBoxes(mask, x, y) && !a.Same(x, y, b.at(x, y))) return false;
  return true;
}

std::string GoldenPath(const std::string& name)
{
  return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/" + name + ".png";
}

// The box of the screen against the reference outside the mask, within a minute; the reference
// holds the box only (grey elsewhere and in the mask). With NAV_EDIT_UNIT_DUMP a failed match
// keeps its last screenshot there.
bool MatchesGolden(const unit_run::UnitProcess& unit, const std::string& name, const Box& box,
                   const std::vector<Box>& mask)
{
  const std::string failed = unit_run::MatchGolden(unit, GoldenPath(name), name + ".png", box, mask);
  if (failed.empty()) return true;
  fprintf(stderr, "%s: %s\n", name.c_str(), failed.c_str());
  unit_run::UnitScreen last;
  if (getenv("NAV_EDIT_UNIT_DUMP") && unit_run::ReadPng(unit.root + "/" + name + ".png", &last))
    unit_run::WritePng(std::string(getenv("NAV_EDIT_UNIT_DUMP")) + "/" + name + "_a.png", last);
  return false;
}

// ---- keys ----
std::string Menu(const unit_run::UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// A key pressed again until the screen inside the box changes (a key not yet taken leaves it).
bool KeyShown(const unit_run::UnitProcess& unit, const std::string& key, const Box& box)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::Within(30, [&] {  // the keys before it taken: the box holds still
        now = before;
        return unit_run::TakeScreenshot(unit, "before.png", &before) && SameInside(now, before, box);
      }))
    return false;
  return unit_run::PressUntil(unit, key, [&] {
    return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameInside(now, before, box);
  });
}

// The screen right of the sonar pane, which scrolls at the left.
const Box kRight = {330, 0, 799, 479};

// A screenshot kept as NAV_EDIT_UNIT_DUMP/name.png when that folder is given (the host root goes
// with the unit).
void Dump(const unit_run::UnitProcess& unit, const std::string& name)
{
  const char* dir = getenv("NAV_EDIT_UNIT_DUMP");
  unit_run::UnitScreen s;
  if (dir && unit_run::TakeScreenshot(unit, "dump.png", &s)) unit_run::WritePng(std::string(dir) + "/" + name + ".png", s);
}

// The main menu's "AIS" sub-menu opened (its own 'CMNU'): MENU to the main menu, east to
// "Accessories", then down to its third row and Right.
std::string OpenAisMenu(const unit_run::UnitProcess& unit)
{
  if (!unit_run::PressUntil(unit, "menu", [&] { return Menu(unit) != "0" && Menu(unit) != "-"; })) return "no menu";
  if (Menu(unit) != "3" && !unit_run::PressUntil(unit, "menu", [&] { return Menu(unit) == "3"; }))
    return "no main menu: CMNU " + Menu(unit);
  const Box menu = {145, 0, 653, 250};
  // The menu opens on its last tab: east until "Accessories", the strip's last, is the one
  // highlighted (its orange frame over the strip's right end).
  const auto accessories = [&] {
    unit_run::UnitScreen s;
    if (!unit_run::TakeScreenshot(unit, "tab.png", &s)) return false;
    for (int x : {560, 640}) {
      const unsigned char* p = s.at(x, 2);
      if (p[0] < 230 || p[1] < 150 || p[1] > 220 || p[2] > 80) return false;
    }
    return true;
  };
  for (int tab = 0; !accessories(); tab++)
    if (tab == 7 || !KeyShown(unit, "east", menu)) return "no Accessories tab";
  // Its rows: "Screen Snapshot Waypoint", "NMEA2K Gateway", "AIS".
  for (int row = 0; row < 3; row++)
    if (!KeyShown(unit, "south", menu)) return "no row step";
  usleep(500000);
  if (unit.Key("east") != 0) return "no key";
  if (unit_run::Within(5, [&] { return Menu(unit) != "3"; })) return "";
  return "no AIS sub-menu in Accessories";
}

TEST(NavEditUnit, AisListAndCpaLimitsOverNineVesselsOnPortTwo)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  // The sentences as python3-ais reads them.
  std::string sent;
  for (const std::string& s : AisSentences(true)) sent += s + "\n";
  const std::string decoded = RunProgram({"/usr/bin/python3", "-c", kPythonDecode, sent});
  std::string want;
  for (const Vessel& v : kVessels) {
    const POSITION d = Degrees(v.at);
    char line[128];
    snprintf(line, sizeof line, "%lld|%s|%.6f|%.6f\n", v.mmsi, v.name, llround(d.lat * 600000) / 600000.0,
             llround(d.lon * 600000) / 600000.0);
    want += line;
  }
  ASSERT_EQ(decoded, want) << "python3-ais reads the sentences otherwise";

  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "SAIS=1 SCPA=0.5 STCP=185", false,
                             [&](const std::string& root) {
                               mkdir((root + "/dev").c_str(), 0755);
                               port2.Open(root, "/dev/ttyO3");
                             });
  ASSERT_GE(port2.master, 0);
  Port2Feed feed(port2);
  ASSERT_TRUE(unit.WaitForStatus("state", "3")) << unit.Log();
  ASSERT_TRUE(unit_run::Within(180, [&] {
    auto s = unit.Status("ILAT ILON");
    return s["ILAT"] == std::to_string(kBoat.y) && s["ILON"] == std::to_string(kBoat.x);
  })) << "the fix on port 2 is not taken" << unit.Log();
  feed.StartAis();
  sleep(5);  // a few rounds of the nine heard, the AIS menu set up by the first
  ASSERT_NE(unit.SettledView(), "") << unit.Log();

  // "AIS List": its third row "Target List".
  ASSERT_EQ(OpenAisMenu(unit), "") << unit.Log();
  const Box sub = {0, 0, 653, 300};
  for (const char* k : {"south", "south"}) ASSERT_TRUE(KeyShown(unit, k, sub)) << k;
  ASSERT_TRUE(KeyShown(unit, "east", kRight));
  usleep(1000000);
  // The list's window; the clock's and the boat's columns left out above the footer (its down
  // arrow alone on the first vessel).
  const Box list = {80, 24, 719, 471};
  const std::vector<Box> changing = {{362, 90, 496, 443}, {628, 90, 690, 443}};
  Dump(unit, "list");
  EXPECT_TRUE(MatchesGolden(unit, "unit_ais_list", list, changing)) << "see " << unit.root << "/unit_ais_list.png";
  // Right: the cursor onto the first vessel, the list and the menus closed.
  ASSERT_EQ(unit.Key("east"), 0);
  const POINT first = kVessels[0].at;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    auto s = unit.Status("ICLT ICLN");
    return s["ICLT"] != "-" && std::abs(atoi(s["ICLT"].c_str()) - first.y) <= 3 &&
           std::abs(atoi(s["ICLN"].c_str()) - first.x) <= 3;
  })) << unit.Status("ICLT ICLN")["ICLT"] << unit.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] { return Menu(unit) == "0"; })) << "CMNU " << Menu(unit);
  for (const char* k : {"ICHD", "ICTD", "ICND"}) EXPECT_NE(unit.Status(k)[k], "-") << k;

  // "CPA Limits": the second row.
  ASSERT_TRUE(unit_run::PressUntil(unit, "exit", [&] { return unit.Status("ICAC")["ICAC"] != "1"; }) ||
              unit.Status("ICAC")["ICAC"] != "1");
  ASSERT_EQ(OpenAisMenu(unit), "") << unit.Log();
  ASSERT_TRUE(KeyShown(unit, "south", sub));
  ASSERT_TRUE(KeyShown(unit, "east", kRight));
  usleep(1000000);
  ASSERT_TRUE(KeyShown(unit, "east", kRight));  // into the CPA value
  Dump(unit, "cpa");
  // The editor over the "CPA Limits" box; the chart beside the editor above the box left out.
  EXPECT_TRUE(MatchesGolden(unit, "unit_cpa_limits", {196, 172, 604, 404}, {{196, 172, 224, 200}, {576, 172, 604, 200}}))
      << "see " << unit.root;
  // A tap is held 100 ms; a machine loaded enough to hold it past the cursor's first repeat
  // (200 ms in a dialog) steps a digit twice.
  for (const char* k : {"north", "north", "east", "east", "east", "east", "south"})
    ASSERT_TRUE(KeyShown(unit, k, kRight)) << k;
  ASSERT_TRUE(KeyShown(unit, "east", kRight));  // "Save Changes?"
  Dump(unit, "confirm");
  ASSERT_EQ(unit.Key("east"), 0);                // Yes
  // The setting holds the float's bits.
  const float saved = 20.5f;
  unsigned bits = 0;
  memcpy(&bits, &saved, sizeof bits);
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("SCPA")["SCPA"] == std::to_string(bits); }))
      << "SCPA " << unit.Status("SCPA")["SCPA"];
  EXPECT_EQ(unit.Status("STCP")["STCP"], "185") << "the TCPA was not changed";

  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace nav_edit_unit

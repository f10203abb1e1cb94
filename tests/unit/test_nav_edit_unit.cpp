// The AIS dialogs of the nav edit dialogs on the running unit: nine vessels sent as "!AIVDM"
// sentences on NMEA port 2 (encoded here and read back by python3-ais to the same MMSIs, names
// and positions) beside a GPS fix; the main menu's "AIS" sub-menu (it comes with the first
// sentence heard) opens "AIS List" (compared with a reviewed picture outside the "Last Message"
// and "TCPA" columns, which follow the clock and the boat) and Right moves the cursor onto the
// first vessel and closes the list; "CPA Limits" opens on 'SCPA' 0.5 as "00.50NM" (picture),
// the first digit stepped up twice, Right on to "Save", Right again and Yes on "Save Changes?"
// store 20.5. The list follows its highlighted vessel while vessels time out (the test's fixes
// run their clock ahead of a vessel fallen silent), and the TCPA limit is edited digit by digit.
// Dialog keys are pressed and released at once, each step once the screen shows the one before.
// ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new reference once two in a row agree.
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
#include <memory>
#include <mutex>
#include <set>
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

// A vessel's position report and static report.
std::vector<std::string> VesselSentences(const Vessel& v)
{
  std::vector<std::string> out;
  const POSITION d = Degrees(v.at);
  ais_test::Position p;
  p.mmsi = v.mmsi, p.lat = llround(d.lat * 600000), p.lon = llround(d.lon * 600000);
  p.cog10 = v.course ? 1234 : 3600, p.sog10 = v.course ? 0 : 1023, p.heading = 511;
  for (const std::string& s : ais_test::Sentences(ais_test::Encode(p))) out.push_back(s);
  ais_test::StaticVoyage sv;
  sv.mmsi = v.mmsi, sv.name = v.name, sv.shiptype = v.shiptype, sv.a = 20, sv.b = 10, sv.c = 4, sv.d = 4;
  for (const std::string& s : ais_test::Sentences(ais_test::Encode(sv))) out.push_back(s);
  return out;
}

// The sentences of the nine vessels.
std::vector<std::string> AisSentences()
{
  std::vector<std::string> out;
  for (const Vessel& v : kVessels)
    for (const std::string& s : VesselSentences(v)) out.push_back(s);
  return out;
}

std::string RunProgram(const std::vector<std::string>& argv)
{
  int fd[2];
  if (pipe(fd) != 0) return "";
  const ChildExec exec(argv);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fd[1], 1);
    close(fd[0]);
    close(fd[1]);
    exec.Exec(127);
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
    for (size_t i = 0; i < std::size(kVessels); i++)
      for (const std::string& s : VesselSentences(kVessels[i])) m_ais.push_back({i, kVessels[i].mmsi, s + "\r\n"});
    // A sentence every 20 ms, about the pace of the port's line (a burst of all of them at once
    // could lose one to a loaded unit, and a vessel heard a round later is listed last).
    m_thread = std::thread([this] {
      while (!m_stop) {
        m_port.Write(Fix());
        for (size_t i = 0; i < m_ais.size() && !m_stop; i++) {
          if (m_ais[i].vessel >= m_heard || Muted(m_ais[i].mmsi)) continue;
          usleep(20000);
          m_port.Write(m_ais[i].sentence);
        }
        m_port.Read(65536, 1);  // what the unit sends on the port is not read here
        for (int t = 0; t < 5 && !m_stop; t++) usleep(100000);
        if (m_fast) m_clock += kFastStepS;
        if (m_heard == std::size(kVessels)) m_rounds++;
      }
    });
  }
  // The first n vessels from the next round on, after the fix: the unit lists them in the order
  // first heard (and loses bytes a loaded unit leaves too long on its port's receive queue).
  void Hear(size_t n) { m_heard = n; }
  // A vessel no longer sent from the next round on.
  void Mute(long long mmsi)
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_muted.insert(mmsi);
  }
  // The fixes' clock runs ahead by kFastStepS a round while fast: a vessel no longer sent falls
  // silent for the unit's 16 minutes within a few seconds, while the others, heard every round,
  // stay well inside them.
  void Fast(bool on) { m_fast = on; }
  // Rounds of all the vessels written to the port.
  int Rounds() const { return m_rounds; }
  ~Port2Feed()
  {
    m_stop = true;
    m_thread.join();
  }

 private:
  std::string Fix() const
  {
    const time_t now = time(nullptr) + m_clock;
    struct tm t = {};
    gmtime_r(&now, &t);
    char hms[16], dmy[16];
    strftime(hms, sizeof hms, "%H%M%S.00", &t);
    strftime(dmy, sizeof dmy, "%d%m%y", &t);
    return Nmea(std::string("GPRMC,") + hms + ",A," + m_at + ",0.0,90.0," + dmy + ",,,A") +
           Nmea(std::string("GPGGA,") + hms + "," + m_at + ",1,08,1.0,10.0,M,0.0,M,,") +
           Nmea(std::string("GPHDT,90.0,T"));
  }

  static constexpr int kFastStepS = 100;
  bool Muted(long long mmsi)
  {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_muted.count(mmsi) != 0;
  }

  const uart_test::Pty& m_port;
  std::string m_at;
  struct Sentence {
    size_t vessel;
    long long mmsi;
    std::string sentence;
  };
  std::vector<Sentence> m_ais;
  std::mutex m_lock;
  std::set<long long> m_muted;
  std::atomic<long> m_clock{0};
  std::atomic<int> m_rounds{0};
  std::atomic<size_t> m_heard{0};
  std::atomic<bool> m_stop{false}, m_fast{false};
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

// A key pressed and released at once, as one reading of the keypad sees it: a tap held 100 ms
// that a loaded machine holds past the first repeat (200 ms in a dialog) would step twice.
bool Press(const unit_run::UnitProcess& unit, const std::string& key)
{
  const bool sent = unit.Key(key, "down") == 0 && unit.Key(key, "up") == 0;
  usleep(150000);  // taps apart, as a hand keeps them
  return sent;
}

// A key pressed once, when the box has held still, and awaited until the screen inside the box
// changes outside the mask: a key dropped or taken without effect fails the case.
bool KeyShown(const unit_run::UnitProcess& unit, const std::string& key, const Box& box,
              const std::vector<Box>& mask = {})
{
  unit_run::UnitScreen before, now;
  const auto same = [&](const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) { return SameInside(a, b, box, mask); };
  if (!unit_run::TakeStillScreenshot(unit, "before.png", &before, same)) return false;
  if (!Press(unit, key)) return false;
  return unit_run::Within(30, [&] {
    return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameInside(now, before, box, mask);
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
  const auto opened = [&] { return Menu(unit) != "0" && Menu(unit) != "-"; };
  // An alarm up (a vessel inside the CPA limit) holds every key but POWER and takes the next as
  // its dismissal: MENU once, awaited until the alarm has gone and the keys are the views' again
  // (or the menu opened, the alarm having gone by itself first); then MENU for the menu.
  const auto alarmGone = [&] { return unit_run::NoAlarmHoldsKeys(unit.root); };
  if (!alarmGone() && !unit_run::PressOnce(unit, "menu", [&] { return opened() || alarmGone(); })) return "the alarm stays";
  if (!opened() && !unit_run::PressOnce(unit, "menu", opened)) return "no menu";
  if (Menu(unit) != "3" && !unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "3"; }))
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
  // One press a tab, each seen to move the strip before the next; at most the strip's seven.
  for (int tab = 0; !accessories(); tab++)
    if (tab == 7 || !KeyShown(unit, "east", menu)) return "no Accessories tab";
  // Its rows: "Screen Snapshot Waypoint", "NMEA2K Gateway" and, once the unit has heard a
  // vessel, "AIS".
  const auto rows = [&] { return unit.Status("menu")["menu"]; };
  if (!unit_run::Within(60, [&] { return rows().find("|AIS") != std::string::npos || rows().find(">AIS") != std::string::npos; }))
    return "no AIS row in Accessories: " + rows();
  if (!unit_run::StepToRow(unit, "south", "AIS")) return "no row step: " + rows();
  return unit_run::PressOnce(unit, "east", [&] { return Menu(unit) != "3"; }) ? "" : "no AIS sub-menu in Accessories";
}

// The list's window; the clock's and the boat's columns ("Last Message", "TCPA") change above
// the footer.
const Box kList = {80, 24, 719, 471};
const std::vector<Box> kChanging = {{362, 90, 496, 443}, {628, 90, 690, 443}};

// The unit with the fix on port 2 and, once it has taken the fix, the nine vessels.
struct AisUnit {
  uart_test::Pty port2;
  unit_run::UnitProcess unit;
  std::unique_ptr<Port2Feed> feed;

  explicit AisUnit(const std::string& seed)
      : unit({"quit_sec", "600", "nodisclaimer"}, true, seed, false, [this](const std::string& root) {
          mkdir((root + "/dev").c_str(), 0755);
          port2.Open(root, "/dev/ttyO3");
        })
  {
  }
  std::string Start()
  {
    if (port2.master < 0) return "no port 2";
    feed = std::make_unique<Port2Feed>(port2);
    if (!unit.WaitForStatus("state", "3")) return "no normal run";
    if (!unit_run::Within(180, [&] {
          auto s = unit.Status("ILAT ILON");
          return s["ILAT"] == std::to_string(kBoat.y) && s["ILON"] == std::to_string(kBoat.x);
        }))
      return "the fix on port 2 is not taken";
    // One vessel more once the unit holds those before it, so that the order first heard is the
    // vessels' order however many sentences it loses; then two rounds of the nine.
    for (size_t n = 1; n <= std::size(kVessels); n++) {
      feed->Hear(n);
      if (!unit_run::Within(60, [&] { return unit.Status("ais")["ais"] == std::to_string(n); }))
        return "the AIS table holds " + unit.Status("ais")["ais"] + " vessels, not " + std::to_string(n);
    }
    const int rounds = feed->Rounds();
    if (!unit_run::Within(60, [&] { return feed->Rounds() >= rounds + 2; })) return "the vessels are not sent";
    if (unit.SettledView() == "") return "no view settles";
    return "";
  }
  void ExpectCleanStop()
  {
    feed.reset();
    EXPECT_EQ(unit.Stop(), 2);
    const std::string log = unit.Log();
    EXPECT_EQ(log.find("runtime error"), std::string::npos);
    EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
  }
};

// "Target List", the AIS menu's third row, opened.
std::string OpenTargetList(const unit_run::UnitProcess& unit)
{
  const std::string failed = OpenAisMenu(unit);
  if (!failed.empty()) return failed;
  if (!unit_run::StepToRow(unit, "south", "Target List"))
    return "no Target List row in the AIS menu: " + unit.Status("menu")["menu"];
  if (!KeyShown(unit, "east", kRight)) return "no list";
  return "";
}

// Right in the list: the cursor onto the vessel, the list and the menus closed.
std::string RightOnto(const unit_run::UnitProcess& unit, const Vessel& v)
{
  if (!Press(unit, "east")) return "no key";
  if (!unit_run::Within(30, [&] {
        auto s = unit.Status("ICLT ICLN");
        return s["ICLT"] != "-" && std::abs(atoi(s["ICLT"].c_str()) - v.at.y) <= 3 &&
               std::abs(atoi(s["ICLN"].c_str()) - v.at.x) <= 3;
      }))
    return std::string("the cursor is not on ") + v.name + " (ICLT " + unit.Status("ICLT")["ICLT"] + ")";
  if (!unit_run::Within(30, [&] { return Menu(unit) == "0"; })) return "the menus stay: CMNU " + Menu(unit);
  return "";
}

// EXIT until the cursor is off the chart, so that MENU opens the main menu: each press once the
// last is seen taken (a list or menu over the chart closes first).
bool CursorOff(const unit_run::UnitProcess& unit)
{
  const auto state = [&] {
    auto st = unit.Status("ICAC CMNU menu");
    return st["ICAC"] + " " + st["CMNU"] + " " + st["menu"];
  };
  for (int i = 0; i < 4; i++) {
    const std::string at = state();
    const auto off = [&] { return unit.Status("ICAC")["ICAC"] != "1"; };
    if (!unit_run::PressOnce(unit, "exit", [&] { return off() || state() != at; }) || off()) break;
  }
  return unit.Status("ICAC")["ICAC"] != "1";
}

// The open list's rows as the screen shows them: how many (a vessel's MMSI in white and the
// row's line above it, grey, or gold where a highlight's frame runs) and which is highlighted
// (the gold frame at the row's left edge; -1 for none).
struct ListRows {
  int count = 0, highlighted = -1;
};
ListRows RowsShown(const unit_run::UnitScreen& s)
{
  static const unsigned char gold[3] = {255, 186, 33}, line[3] = {132, 130, 132};
  ListRows r;
  if (s.width != 800) return r;
  for (int row = 0; row < 8; row++) {
    const int top = 91 + 44 * row;  // rows 44 high below the column heads
    bool lined = true;
    for (int x : {200, 300, 520}) lined = lined && (s.Same(x, top, line) || s.Same(x, top, gold));
    int white = 0;
    for (int y = top + 8; y < top + 36; y++)
      for (int x = 249; x < 345; x++) {
        const unsigned char* p = s.at(x, y);
        white += p[0] > 200 && p[1] > 200 && p[2] > 200;
      }
    if (lined && white > 50) r.count = row + 1;
    if (s.Same(82, top + 22, gold)) r.highlighted = row;
  }
  return r;
}

// Down in the open list until it highlights `row` (from the first): one press a row, each once
// the screen shows the one before taken, the frame one row lower.
std::string DownTo(const unit_run::UnitProcess& unit, int row)
{
  unit_run::UnitScreen s;
  const auto highlighted = [&] { return unit_run::TakeScreenshot(unit, "rows.png", &s) ? RowsShown(s).highlighted : -2; };
  if (!unit_run::Within(30, [&] { return highlighted() == 0; })) return "the list does not open on its first row";
  for (int at = 0; at < row; at++) {
    if (!Press(unit, "south")) return "no key";
    const bool moved = unit_run::Within(30, [&] {
      const int h = highlighted();
      return h >= 0 && h != at;
    });
    if (!moved) return "Down " + std::to_string(at) + " never moved the highlight";
    if (RowsShown(s).highlighted != at + 1) return "Down " + std::to_string(at) + " went to row " + std::to_string(RowsShown(s).highlighted);
  }
  return "";
}

// The vessel no longer sent and the fixes' clock run ahead until the AIS table holds one vessel
// fewer and the open list shows it: its rows redrawn from the table without the vessel, the
// highlight on `row`. Then a key reaches the list as it shows (no alarm holds the keys).
std::string TimesOut(AisUnit& a, long long mmsi, int row)
{
  const unit_run::UnitProcess& unit = a.unit;
  const int vessels = atoi(unit.Status("ais")["ais"].c_str());
  if (vessels < 2) return "no vessels";
  a.feed->Mute(mmsi);
  a.feed->Fast(true);
  const bool left = unit_run::Within(180, [&] { return unit.Status("ais")["ais"] == std::to_string(vessels - 1); });
  a.feed->Fast(false);
  if (!left) return "the AIS table still holds " + unit.Status("ais")["ais"] + " vessels";
  unit_run::UnitScreen s;
  ListRows shown;
  if (!unit_run::Within(30, [&] {
        if (!unit_run::TakeScreenshot(unit, "now.png", &s)) return false;
        shown = RowsShown(s);
        return shown.count == std::min(vessels - 1, 8) && shown.highlighted == row;
      }))
    return "the list shows " + std::to_string(shown.count) + " rows, row " + std::to_string(shown.highlighted) +
           " highlighted; see " + unit.root + "/now.png";
  return unit_run::NoAlarmHoldsKeys(unit.root) ? "" : "an alarm holds the keys";
}

TEST(NavEditUnit, AisListAndCpaLimitsOverNineVesselsOnPortTwo)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  // The sentences as python3-ais reads them.
  std::string sent;
  for (const std::string& s : AisSentences()) sent += s + "\n";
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

  AisUnit a("SAIS=1 SCPA=0.5 STCP=185");
  ASSERT_EQ(a.Start(), "") << a.unit.Log();
  const unit_run::UnitProcess& unit = a.unit;

  // "AIS List": its third row "Target List".
  ASSERT_EQ(OpenTargetList(unit), "") << unit.Log();
  // The list's window; the clock's and the boat's columns left out above the footer (its down
  // arrow alone on the first vessel).
  Dump(unit, "list");
  EXPECT_TRUE(MatchesGolden(unit, "unit_ais_list", kList, kChanging)) << "see " << unit.root << "/unit_ais_list.png";
  // Right: the cursor onto the first vessel, the list and the menus closed.
  ASSERT_EQ(RightOnto(unit, kVessels[0]), "") << unit.Log();
  for (const char* k : {"ICHD", "ICTD", "ICND"}) EXPECT_NE(unit.Status(k)[k], "-") << k;

  // "CPA Limits": the second row.
  ASSERT_TRUE(CursorOff(unit));
  ASSERT_EQ(OpenAisMenu(unit), "") << unit.Log();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "CPA Limits")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(KeyShown(unit, "east", kRight));
  ASSERT_TRUE(KeyShown(unit, "east", kRight));  // into the CPA value
  Dump(unit, "cpa");
  // The editor over the "CPA Limits" box; the chart beside the editor above the box left out.
  EXPECT_TRUE(MatchesGolden(unit, "unit_cpa_limits", {196, 172, 604, 404}, {{196, 172, 224, 200}, {576, 172, 604, 200}}))
      << "see " << unit.root;
  for (const char* k : {"north", "north", "east", "east", "east", "east", "south"})
    ASSERT_TRUE(KeyShown(unit, k, kRight)) << k;
  ASSERT_TRUE(KeyShown(unit, "east", kRight));  // "Save Changes?"
  Dump(unit, "confirm");
  ASSERT_TRUE(Press(unit, "east"));  // Yes
  // The setting holds the float.
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("SCPA")["SCPA"] == "20.5"; }))
      << "SCPA " << unit.Status("SCPA")["SCPA"];
  EXPECT_EQ(unit.Status("STCP")["STCP"], "185") << "the TCPA was not changed";

  a.ExpectCleanStop();
}

// The highlighted vessel is followed by its MMSI while the table changes under the open list: a
// vessel before it timing out moves the rows up and the highlight with them; the highlighted
// vessel timing out moves it to the one that follows, the last to the new last. Right tells
// which vessel is highlighted: the cursor goes onto it.
TEST(NavEditUnit, TheListsHighlightFollowsItsVesselThroughTimeOuts)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  AisUnit a("SAIS=1");
  ASSERT_EQ(a.Start(), "") << a.unit.Log();
  const unit_run::UnitProcess& unit = a.unit;
  struct Case {
    int downs;            // from the first row
    long long timingOut;  // the vessel that falls silent
    int highlighted;      // the vessel highlighted after
    int row;              // and its row
    const char* what;
  };
  // The table in the order first heard: 100 ... 108; then 101 ... 108; then 101, 103 ... 108.
  const Case cases[] = {
      {2, kVessels[0].mmsi, 2, 1, "a vessel before the highlighted one timed out"},
      {1, kVessels[2].mmsi, 3, 1, "the highlighted vessel timed out"},
      {6, kVessels[8].mmsi, 7, 5, "the last, highlighted, timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CursorOff(unit));
    ASSERT_EQ(OpenTargetList(unit), "") << unit.Log();
    ASSERT_EQ(DownTo(unit, c.downs), "") << "see " << unit.root << "/rows.png";
    ASSERT_EQ(TimesOut(a, c.timingOut, c.row), "");
    EXPECT_EQ(RightOnto(unit, kVessels[c.highlighted]), "");
  }
  a.ExpectCleanStop();
}

// "CPA Limits" on 'STCP' 185: the TCPA editor opens on "03:05" (picture); stepped digit by digit
// to "05:90" ('9' up gives '0' with no carry, twice on the way) and saved: 'STCP' 390, opened
// again as "06:30" (picture). A digit changed and Left from the first character back to the row
// leaves it unsaved; EXIT asks "Save Changes?" and No keeps 390.
TEST(NavEditUnit, TheTcpaLimitIsEditedDigitByDigitAndSavedAsSeconds)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  AisUnit a("SAIS=1 SCPA=0.5 STCP=185");
  ASSERT_EQ(a.Start(), "") << a.unit.Log();
  const unit_run::UnitProcess& unit = a.unit;
  const Box editor = {196, 172, 604, 404};
  const std::vector<Box> beside = {{196, 172, 224, 200}, {576, 172, 604, 200}};
  const auto openTcpa = [&]() -> std::string {
    if (!KeyShown(unit, "south", kRight)) return "no TCPA row";
    if (!KeyShown(unit, "east", kRight)) return "no TCPA editor";
    return "";
  };
  ASSERT_EQ(OpenAisMenu(unit), "") << unit.Log();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "CPA Limits")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(KeyShown(unit, "east", kRight)) << "no CPA Limits";
  ASSERT_EQ(openTcpa(), "");
  EXPECT_TRUE(MatchesGolden(unit, "unit_tcpa_limits", editor, beside)) << "see " << unit.root;

  // 03:05 -> 05:05 -> (the tens of seconds 0 up to 9, up to 0, up to 9) 05:95 -> (5 up to 0) 05:90
  std::vector<std::string> keys = {"east", "north", "north", "east"};
  for (int i = 0; i < 19; i++) keys.push_back("north");
  keys.push_back("east");
  for (int i = 0; i < 5; i++) keys.push_back("north");
  for (size_t i = 0; i < keys.size(); i++) ASSERT_TRUE(KeyShown(unit, keys[i], kRight)) << keys[i] << " " << i;
  ASSERT_TRUE(KeyShown(unit, "east", kRight)) << "Right from the last digit to Save";
  ASSERT_TRUE(KeyShown(unit, "east", kRight)) << "no \"Save Changes?\"";
  ASSERT_TRUE(Press(unit, "east"));  // Yes
  EXPECT_TRUE(unit.WaitForStatus("STCP", "390", 30)) << "STCP " << unit.Status("STCP")["STCP"];

  // Opened again: 06:30
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "closed.png", &s, 30, [](const unit_run::UnitScreen& t) {
    return !unit_run::ConfirmationShown(t);
  }));
  ASSERT_TRUE(KeyShown(unit, "east", kRight)) << "no CPA Limits again";
  ASSERT_EQ(openTcpa(), "");
  EXPECT_TRUE(MatchesGolden(unit, "unit_tcpa_limits_0630", editor, beside)) << "see " << unit.root;

  // Up on the first digit, Left back to the row: unsaved; EXIT asks, No keeps it
  ASSERT_TRUE(KeyShown(unit, "north", kRight));
  ASSERT_TRUE(KeyShown(unit, "west", kRight)) << "Left on the first character does not leave the editor";
  EXPECT_EQ(unit.Status("STCP")["STCP"], "390");
  ASSERT_TRUE(Press(unit, "exit"));
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "question.png", &s, 60, unit_run::ConfirmationShown))
      << "no \"Save Changes?\" after EXIT, see " << unit.root << "/question.png";
  ASSERT_TRUE(Press(unit, "west"));  // No
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "answered.png", &s, 30, [](const unit_run::UnitScreen& t) {
    return !unit_run::ConfirmationShown(t);
  }));
  EXPECT_EQ(unit.Status("STCP")["STCP"], "390") << "saved though answered No";
  a.ExpectCleanStop();
}

}  // namespace nav_edit_unit

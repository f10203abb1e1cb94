// The AIS target table: sentences on port 2 fill it as Debian's python3-ais reads them, and
// nothing while AIS is off; closest approach, the alarm rule, time-outs, lookups, ship types.
#include <math.h>
#include <sys/wait.h>

#include <map>
#include <string>
#include <vector>

#include "ais_encoder.h"
#include "child_exec.h"
#include "l_mutex.h"
#include "nmea_fixture.h"
#include "chart_metres.h"
#include "t_nmea_ais.h"
#include "t_nmea_nav_seam.h"
#include "u_wstring.h"

using namespace nmea_test;
using namespace ais_test;

namespace {

// Fills the AIS table in two ways: encoded sentences fed through port 2, which exercise the
// decoder, and rows written straight into g_NMEA_pAisTable, which give the collision, alarm and
// time-out code exact inputs. Own position, speed, course and the clock come from data items, so a
// test sets those before it feeds or calculates. For the decoded fields the expected values come
// from python3-ais, run in a child process on the same sentences. Port 2 fills the table only
// while "SAIS" is on.
const double kFactor = 0.8689765802121867;

std::vector<std::pair<U32, int>> g_deleted;  // (MMSI, index) the target lists were told of

// Hooked in as a plain function pointer, which carries no context, so the calls are noted in a
// list at file scope that SetUp empties.
void Deleted(U32 mmsi, int index) { g_deleted.push_back({mmsi, index}); }

// The key needs at least four characters, as the first four make up the item's code. The value is
// stored as never stale, so it cannot lapse during a test.
void SetBool(const char* key, BOOLEAN b)
{
  H_DATABASE_bUpdateEverythingBoolean(FOURCC(key[0], key[1], key[2], key[3]), b, P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NEVER_STALE);
}

// Longitude becomes x and latitude y. A failed conversion marks the test as failed but still
// returns the point, because an ASSERT cannot be used in a function that returns a value.
POINT Point(double lat, double lon)
{
  POINT p = {};
  EXPECT_EQ(GP_SUCCESS, DegreesToMM(lat, lon, &p));
  return p;
}

class AisTable : public NmeaTask {
 protected:
  void SetUp() override
  {
    NmeaTask::SetUp();
    g_deleted.clear();
    // Zeroed first, so the calls these tests do not use are null.
    NMEA_NAV_CALLS nav = {};
    nav.pfnDeleteTargetListIndex = Deleted;
    T_NMEA_vRegisterNavCalls(&nav);
    // The clock that row ages are measured against. Target() stamps its rows with the same 100000,
    // so they start with age 0.
    SetU32("IDTM", 100000);
  }
  void TearDown() override
  {
    // Unhooks the callback before the base class tears down, so nothing is recorded after the
    // test.
    T_NMEA_vRegisterNavCalls(nullptr);
    NmeaTask::TearDown();
  }
  // Own vessel at lat, lon with knots on course (degrees true).
  static void Own(double lat, double lon, double knots, float course)
  {
    POINT p = Point(lat, lon);
    SetS32("ILAT", p.y);
    SetS32("ILON", p.x);
    SetFloat("ISOG", (float)dConvertToInternal(knots, D_SPEED, U_KNOTS));
    SetFloat("IHDG", course);
  }
  // A row of its own (the table emptied first).
  static ais_DeviceInfo* Target(double lat, double lon, double sog, double cog, ULONG mmsi = 366000001)
  {
    AISPOOL* t = g_NMEA_pAisTable;
    // Appends at the old count and raises it, so after a memset of the table the first call gives
    // row 0. The pointer returned goes into the table itself: it sees later calculations, but
    // names another target once rows have moved up.
    const U32 i = t->NumOfTargets++;
    ais_DeviceInfo* r = &t->TargetStruct[i];
    *r = {};
    r->aisInfo.validTarget = TRUE;
    r->aisInfo.MMSI = mmsi;
    r->aisInfo.Latitude = lat, r->aisInfo.Longitude = lon, r->aisInfo.Sog = sog, r->aisInfo.Cog = cog;
    r->ReceiveLastTime = 100000;
    T_NMEA_vAisForgetCollisionInputs();  // rows written here, not by the decoder
    return r;
  }
  static void FeedPort2(const std::vector<std::string>& sentences)
  {
    // The encoder's sentences have no line end, so it is added here.
    for (const std::string& s : sentences) Feed(ID_EXTERNAL_GPS, s + "\r\n");
  }
};

// ---- closest approach ----------------------------------------------------------------------

TEST_F(AisTable, ClosestApproachCases)
{
  const double nmDeg = 1.0 / 60.0;  // one minute of latitude
  struct Case {
    const char* what;
    double ownKnots, ownCourse;
    double tLat, tLon, tSog, tCog;  // target relative to own at 10 N 20 E (degrees)
    double tcpa, cpa;               // expected; tcpa < 0: only "above 0"
    double tcpaTol, cpaTol;
  };
  // One nautical mile counts as kFactor in the CPA. Head on, 2 miles at 10 + 10 knots take 0.1
  // hour, or 6 minutes. In the crossing case the target starts 2 miles north and 1 west and moves
  // 10 knots east and 10 south relative to own; after 0.15 hour (9 minutes) it is 0.5 north and
  // 0.5 east, sqrt(0.5) miles off. The cosine turns miles into degrees of longitude at 10 north.
  const Case cases[] = {
      {"own 0.2 kn: no approach, the present distance", 0.2, 0, nmDeg, 0, 10, 180, 0, kFactor, 0, 1e-3},
      {"target moving away", 10, 0, nmDeg, 0, 15, 0, 0, kFactor, 0, 1e-3},
      {"head on, 2 nm apart at 20 kn closing", 10, 0, 2 * nmDeg, 0, 10, 180, 6.0, 0, 0.1, 0.01},
      {"same course and speed: no approach", 6, 90, 0, 3 * nmDeg / cos(10 * M_PI / 180), 6, 90, 0, 3 * kFactor, 0, 0.01},
      {"crossing ahead: passes 0.71 nm off", 10, 0, 2 * nmDeg, -1 * nmDeg / cos(10 * M_PI / 180), 10, 90, 9.0,
       kFactor * sqrt(0.5), 0.15, 0.02},
  };
  for (const Case& c : cases) {
    // Empties the table for each case, so Target() takes row 0 again and no earlier target is
    // calculated along with it.
    memset(g_NMEA_pAisTable, 0, sizeof *g_NMEA_pAisTable);
    Own(10, 20, c.ownKnots, (float)c.ownCourse);
    const aisTargetINFO& t = Target(10 + c.tLat, 20 + c.tLon, c.tSog, c.tCog)->aisInfo;
    T_NMEA_vAisCalculateCollisionValue();
    EXPECT_NEAR(c.tcpa, t.TCPA, c.tcpaTol) << c.what;
    EXPECT_NEAR(c.cpa, t.CPA, c.cpaTol) << c.what;
  }
}

TEST_F(AisTable, TheOwnHeadingReplacesTheCourseAndMissingOwnDataChangesNothing)
{
  Own(10, 20, 10, 90);  // course east, heading north: the heading counts
  SetFloat("IHDC", 0);
  const aisTargetINFO& t = Target(10 + 2.0 / 60, 20, 10, 180)->aisInfo;
  T_NMEA_vAisCalculateCollisionValue();
  EXPECT_NEAR(6.0, t.TCPA, 0.1);
  // A marker the calculation would overwrite: if it is still -1 afterwards, the row was left
  // alone.
  g_NMEA_pAisTable->TargetStruct[0].aisInfo.TCPA = -1;
  H_DATABASE_vInit();  // no own position at all
  T_NMEA_vAisCalculateCollisionValue();
  EXPECT_EQ(-1, t.TCPA);
}

TEST_F(AisTable, EveryTargetFollowsTheOwnVesselAndEachItsOwnReports)
{
  SetBool("SAIS", TRUE);
  Own(10, 20, 10, 0);
  // Positions are in 1/10,000 minute, so 10 degrees are 6,000,000 and 6,020,000 lies 2 minutes, or
  // 2 miles, further north. Speed and course are in tenths: 10 knots, 180 degrees.
  FeedPort2(Sentences(Encode(Position{.mmsi = 366000011, .sog10 = 100, .lon = 20 * 600000, .lat = 6020000,
                                      .cog10 = 1800})));
  FeedPort2(Sentences(Encode(Position{.mmsi = 366000012, .sog10 = 100, .lon = 20 * 600000, .lat = 6040000,
                                      .cog10 = 1800})));
  // The pointers are taken once and read again after later reports, which works because a report
  // from a known MMSI updates its row in place.
  ais_DeviceInfo *a = nullptr, *b = nullptr;
  ASSERT_TRUE(T_NMEA_bScanAisPoints(0, &a) && T_NMEA_bScanAisPoints(1, &b));
  EXPECT_NEAR(6.0, a->aisInfo.TCPA, 0.1);  // 2 and 4 nm ahead, closing at 20 knots
  EXPECT_NEAR(12.0, b->aisInfo.TCPA, 0.1);
  Own(10 + 1.0 / 60, 20, 10, 0);  // one mile on: both nearer
  // Only the first target reports, yet both rows must follow the own vessel: 1 mile at 20 knots is
  // 3 minutes, and 3 miles are 9. A report therefore recalculates the whole table, not just its
  // own row.
  FeedPort2(Sentences(Encode(Position{.mmsi = 366000011, .sog10 = 100, .lon = 20 * 600000, .lat = 6020000,
                                      .cog10 = 1800})));
  EXPECT_NEAR(3.0, a->aisInfo.TCPA, 0.1);
  EXPECT_NEAR(9.0, b->aisInfo.TCPA, 0.1);
  FeedPort2(Sentences(Encode(Position{.mmsi = 366000012, .sog10 = 100, .lon = 20 * 600000, .lat = 6040000,
                                      .cog10 = 0})));  // b turns away
  // Now heading north at the own vessel's speed, b no longer closes, which counts as a TCPA of 0;
  // a keeps its value.
  EXPECT_EQ(0, b->aisInfo.TCPA);
  EXPECT_NEAR(3.0, a->aisInfo.TCPA, 0.1);
}

TEST_F(AisTable, DeadReckoningTakesWholeDegreesAndWholeMetres)
{
  POINT from = Point(0, 0), to = {};
  // 10 knots for 60 minutes are 10 miles, or 18,520 m. With the course left at 89.6 degrees, y
  // would move by about 129 m, so the unchanged y below shows the rounding to 90.
  T_NMEA_vCalFuturePos(&from, &to, 10, 89.6, 60);  // 90 degrees, 18520 m at the equator
  EXPECT_NEAR(from.x + 18520 * 1019 / 1024, to.x, 1);  // the store's scale there is 1,019/1,024
  EXPECT_EQ(from.y, to.y);
  from = Point(60, 0);  // twice the map units per metre at 60 degrees
  // 1 knot for 1 minute is 30.87 m. Unrounded that would be about 61.7 map units, outside the
  // tolerance of 1 around 60.
  T_NMEA_vCalFuturePos(&from, &to, 1, 0, 1);  // a whole 30 m: 60 map units, give or take the scale's rounding
  EXPECT_EQ(from.x, to.x);
  EXPECT_NEAR(from.y + 60, to.y, 1);
}

// ---- the alarm rule ------------------------------------------------------------------------

TEST_F(AisTable, AlarmRuleCases)
{
  const double nm = 1.0 / 60.0;
  struct Case {
    const char* what;
    double tLat, tLon, tSog, tCog;  // relative to own at 10 N 20 E, stationary
    double cpa, tcpa;
    bool alarm;
  };
  const double east = 0.05 * nm / cos(10 * M_PI / 180);
  // CPA and TCPA are set by hand, so each case meets one branch of the rule. In the fifth, 10
  // minutes at 2.8 knots cover 0.467 mile of the 0.5, leaving 0.033 north and 0.05 east: 0.06
  // mile, or 0.052 after kFactor, within 0.1. In the sixth, 1 knot covers only 0.167 mile, and the
  // 0.333 left is far outside.
  const Case cases[] = {
      {"present distance 0.05 within 0.1: at once", 0.05 / kFactor * nm, 0, 0, 0, 5, 100, true},
      {"CPA above the limit", 0.5 * nm, 0, 3, 180, 0.2, 5, false},
      {"closest approach behind", 0.5 * nm, 0, 3, 0, 0.08, 0, false},
      {"within the time limit", 0.5 * nm, 0, 3, 180, 0.08, 5, true},
      {"CPA 0.08, TCPA 12: dead-reckoned 10 min within 0.1", 0.5 * nm, east, 2.8, 180, 0.08, 12, true},
      {"CPA 0.08, TCPA 12: dead-reckoned 10 min still apart", 0.5 * nm, east, 1.0, 180, 0.08, 12, false},
  };
  // The limits for all cases: a CPA of 0.1 and a TCPA of 10 minutes.
  SetFloat("SCPA", 0.1f);
  SetU32("STCP", 10);
  for (const Case& c : cases) {
    memset(g_NMEA_pAisTable, 0, sizeof *g_NMEA_pAisTable);
    Own(10, 20, 0, 0);
    ais_DeviceInfo* r = Target(10 + c.tLat, 20 + c.tLon, c.tSog, c.tCog);
    r->aisInfo.CPA = c.cpa;
    r->aisInfo.TCPA = c.tcpa;
    EXPECT_EQ(c.alarm, T_NMEA_bAisHasAlarm(r) == TRUE) << c.what;
  }
  H_DATABASE_vRelinquishOwnership(FCC("ILAT"));
  EXPECT_FALSE(T_NMEA_bAisHasAlarm(&g_NMEA_pAisTable->TargetStruct[0])) << "no own position, no alarm";
}

// ---- time-out, lookups, texts --------------------------------------------------------------

TEST_F(AisTable, ATargetSilentFor960SecondsLeavesTheTableAndTheTargetLists)
{
  memset(g_NMEA_pAisTable, 0, sizeof *g_NMEA_pAisTable);
  Target(10, 20, 0, 0, 211000001)->ReceiveLastTime = 100000 - 959;
  // The limit is inclusive: a silence of 959 seconds keeps the row, 960 removes it.
  Target(10, 20, 0, 0, 211000002)->ReceiveLastTime = 100000 - 960;
  Target(10, 20, 0, 0, 211000003)->ReceiveLastTime = 100000;
  EXPECT_FALSE(T_NMEA_bAisCheckTimeout(&g_NMEA_pAisTable->TargetStruct[0], 0));
  EXPECT_TRUE(T_NMEA_bAisCheckTimeout(&g_NMEA_pAisTable->TargetStruct[1], 1));
  // The target lists are told the index the row had before the later rows moved up.
  EXPECT_EQ((std::vector<std::pair<U32, int>>{{211000002, 1}}), g_deleted);
  ASSERT_EQ(2u, T_NMEA_u32GetAisNumOfTargets());
  EXPECT_EQ(0, T_NMEA_s32GetAisIndex(211000001));
  // The third target has moved from row 2 to row 1, so an index or row pointer held across a
  // time-out check may mean another target.
  EXPECT_EQ(1, T_NMEA_s32GetAisIndex(211000003)) << "the rows stay contiguous";
  EXPECT_EQ(-1, T_NMEA_s32GetAisIndex(211000002));
  ais_DeviceInfo* row = nullptr;
  EXPECT_TRUE(T_NMEA_bScanAisPoints(1, &row));
  EXPECT_EQ(211000003u, row->aisInfo.MMSI);
  // With two rows left, index 2 is just past the end. It is refused like -1, the value a failed
  // MMSI lookup returns, so a lookup result can be passed on unchecked.
  EXPECT_FALSE(T_NMEA_bScanAisPoints(2, &row));
  EXPECT_FALSE(T_NMEA_bScanAisPoints(-1, &row));
  // The clock is now 99,000 and row 0 was last heard at 99,041, so being only 41 seconds ahead of
  // the clock is enough for removal.
  SetU32("IDTM", 100000 - 1000);  // the clock set back: the wrap-around difference is huge
  EXPECT_TRUE(T_NMEA_bAisCheckTimeout(&g_NMEA_pAisTable->TargetStruct[0], 0));
}

TEST_F(AisTable, ShipTypeTextsAndCountries)
{
  // Holds both ends of each range of ten, such as 20 and 29, and the codes just outside, such as
  // 19 and 100. Codes without a text give a single space, not an empty string.
  const std::map<ULONG, std::string> expected = {
      {0, " "},          {19, " "},         {20, "Wing in ground"}, {29, "Wing in ground"},
      {30, "Fishing"},   {31, "Towing"},    {32, "Towing"},         {33, "Dredger"},
      {34, "Dive vessel"}, {35, "Millitary"}, {36, "Sailing"},      {37, "Passenger"},
      {38, "Reserved"},  {39, "Reserved"},  {40, "High speed craft"}, {49, "High speed craft"},
      {50, "Pilot Vessel"}, {51, " "},      {52, "Tugs"},           {53, "Port tenders"},
      {54, "Vessel with antipollution"}, {55, "Law enforcement"}, {56, "Spare for assignment"},
      {57, "Spare for assignment"}, {58, "Medical transport"}, {59, "RR resolution N18"},
      {60, "Passenger"}, {69, "Passenger"}, {70, "Cargo"},          {79, "Cargo"},
      {80, "Tanker"},    {89, "Tanker"},    {90, "Unknown"},        {99, "Unknown"},
      {100, " "},        {255, " "},
  };
  for (const auto& [type, text] : expected) {
    // Starts as "x", so a call that wrote nothing could not pass.
    char out[64] = "x";
    T_NMEA_vGetShipTypeStr(type, 0, out);
    EXPECT_EQ(text, out) << type;
  }
  char wide[64] = {};
  T_NMEA_vGetShipTypeStr(30, LANGUAGE_JAPANESE, wide);
  // Two bytes per character, high byte first. A string comparison would stop at the leading zero,
  // so the 8 bytes are compared as memory.
  EXPECT_EQ(0, memcmp(wide, "\0F\0i\0s\0h", 8)) << "the wide text in a wide language";
  T_NMEA_vGetShipTypeStr(51, LANGUAGE_JAPANESE, wide);
  // A type without a text gives the one-byte space in a wide language too, and it must end the
  // string over the "Fish" left in the buffer.
  EXPECT_STREQ(" ", wide);
  EXPECT_NE(std::string::npos, std::string(GetRegInfoFromMMSI(366123456)).find("United States"));
  // The first three digits of an MMSI give the country: 366 is the United States, and 999 belongs
  // to none.
  EXPECT_STREQ("UnKnown", GetRegInfoFromMMSI(999123456));
}

// ---- sentences on port 2 against python3-ais -----------------------------------------------

std::string Run(const std::vector<std::string>& argv)
{
  int fd[2];
  if (pipe(fd) != 0) return "";
  // Built before the fork, so the child has only its descriptors to set up before it calls Exec.
  const ChildExec exec(argv);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd[1], 1);
    close(fd[0]);
    exec.Exec(127);
  }
  // The parent must give up its own write end, or read() would never report the end of the output
  // and the loop would hang.
  close(fd[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd[0], buf, sizeof buf)) > 0) out.append(buf, (size_t)n);
  close(fd[0]);
  int status = 0;
  // Waits only after reading everything: a child with more output than the pipe holds would block
  // in its write and never exit.
  waitpid(pid, &status, 0);
  return out;
}

// Per MMSI, the fields of its messages as python3-ais decodes them, later messages over earlier.
const char* const kPython = R"(
import sys
from ais import nmea_queue
q = nmea_queue.NmeaQueue()
for line in sys.argv[1].splitlines():
    q.put(line)
rows = {}
while True:
    m = nmea_queue.GetOrNone(q)
    if m is None:
        break
    d = m.get('decoded')
    if d:
        rows.setdefault(d['mmsi'], {}).update(d)
for mmsi, d in sorted(rows.items()):
    print('\t'.join('%s=%s' % (k, repr(v) if isinstance(v, float) else v) for k, v in sorted(d.items())))
)";

typedef std::map<std::string, std::string> Fields;

// The script prints one line per MMSI, with tab-separated key=value pairs. A pair is split at its
// first "=", so a value may contain more of them. Floats are printed with repr, which keeps all
// their digits; the 1e-9 comparison of positions relies on that.
std::vector<Fields> PythonRows(const std::vector<std::string>& sentences)
{
  std::string joined;
  for (const std::string& s : sentences) joined += s + "\n";
  std::vector<Fields> rows;
  std::string out = Run({"/usr/bin/python3", "-c", kPython, joined});
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    Fields f;
    size_t p = 0;
    while (p < line.size()) {
      size_t e = line.find('\t', p);
      if (e == std::string::npos) e = line.size();
      const std::string kv = line.substr(p, e - p);
      const size_t q = kv.find('=');
      if (q != std::string::npos) f[kv.substr(0, q)] = kv.substr(q + 1);
      p = e + 1;
    }
    if (!f.empty()) rows.push_back(f);
  }
  return rows;
}

// A missing field becomes NAN, which fails every EXPECT_NEAR, so it cannot pass for a decoded 0.
double Num(const Fields& f, const char* k) { return f.count(k) ? atof(f.at(k).c_str()) : NAN; }

// Drops the "@" and spaces that pad AIS texts to their fixed length, so that "SEATTLE WA" compares
// equal to the table's text.
std::string Text(const Fields& f, const char* k)
{
  std::string s = f.count(k) ? f.at(k) : "";
  while (!s.empty() && (s.back() == '@' || s.back() == ' ')) s.pop_back();
  return s;
}

// Ten messages from six vessels, and the test that compares the rows counts on those six. Several
// vessels send more than one message, so their rows must be put together.
std::vector<std::string> TableSentences()
{
  std::vector<std::string> v;
  // The last argument is the number of payload characters per sentence. A smaller one splits the
  // message over more sentences, which the decoder has to join again.
  auto add = [&](const Bits& b, char ch, int seq, size_t per) {
    for (const std::string& s : Sentences(b, ch, seq, per)) v.push_back(s);
  };
  add(Encode(Position{.type = 1, .mmsi = 366053209, .status = 3, .rot = -20, .sog10 = 123, .acc = 1,
                      .lon = -73404970, .lat = 22681271, .cog10 = 2193, .heading = 218, .ts = 59}), 'A', 0, 60);
  add(Encode(StaticVoyage{.mmsi = 366053209, .imo = 9123456, .callsign = "WDC1234", .name = "NORTHERN LIGHT",
                          .destination = "SEATTLE WA", .shiptype = 70, .a = 100, .b = 50, .c = 10, .d = 12,
                          .month = 3, .day = 15, .hour = 14, .minute = 30, .draught10 = 87}), 'A', 4, 60);
  add(Encode(Position{.type = 2, .mmsi = 235001234, .status = 7, .rot = 127, .sog10 = 1022, .acc = 0,
                      .lon = 1234567, .lat = -30000000, .cog10 = 3599, .heading = 359, .ts = 12}), 'B', 0, 60);
  add(Encode(StaticVoyage{.mmsi = 235001234, .imo = 0, .callsign = "G", .name = "A", .destination = "",
                          .shiptype = 52}), 'B', 7, 30);  // three sentences
  add(Encode(Position{.type = 3, .mmsi = 211222333, .status = 15, .rot = -128, .sog10 = 50, .acc = 0,
                      .lon = 6000000, .lat = 32000000, .cog10 = 900, .heading = 511, .ts = 60}), 'A', 0, 60);
  add(Encode(Sar{.mmsi = 111232511, .alt = 303, .sog = 140, .acc = 1, .lon = 600000, .lat = 3000000,
                 .cog10 = 1805, .ts = 30}), 'A', 0, 60);
  // One row from three messages: position from type 18, name from part 0 of type 24, and call
  // sign, ship type and dimensions from part 1.
  add(Encode(ClassB{.type = 18, .mmsi = 338123456, .sog10 = 55, .acc = 1, .lon = -70000000, .lat = 25000000,
                    .cog10 = 900, .heading = 91, .ts = 40}), 'B', 0, 60);
  add(Encode(Static24{.mmsi = 338123456, .part = 0, .name = "LITTLE FISH"}), 'B', 0, 60);
  add(Encode(Static24{.mmsi = 338123456, .part = 1, .callsign = "KX55", .shiptype = 37, .a = 7, .b = 3,
                      .c = 1, .d = 2}), 'B', 0, 60);
  add(Encode(ClassB{.type = 19, .mmsi = 503123456, .sog10 = 205, .acc = 0, .lon = 90000000, .lat = -20000000,
                    .cog10 = 1, .heading = 0, .ts = 5, .name = "SEA BREEZE", .shiptype = 36, .a = 5, .b = 6,
                    .c = 2, .d = 3}), 'A', 2, 40);
  return v;
}

// Position, speed and course are compared for each target, so a row without them fails. The other
// fields are compared only if python3-ais decoded them, since not every message type carries them.
void ExpectRowAsPython(const aisTargetINFO& t, const Fields& f)
{
  const ULONG m = t.MMSI;
  EXPECT_NEAR(Num(f, "x"), t.Longitude, 1e-9) << m;
  EXPECT_NEAR(Num(f, "y"), t.Latitude, 1e-9) << m;
  EXPECT_NEAR(Num(f, "sog"), t.Sog, 1e-4) << m;
  EXPECT_NEAR(Num(f, "cog"), t.Cog, 1e-4) << m;
  if (f.count("true_heading")) {
    EXPECT_EQ((UINT)Num(f, "true_heading"), t.TrueHeading) << m;
  }
  if (f.count("nav_status")) {
    EXPECT_EQ((int)Num(f, "nav_status"), (int)t.NavStatus) << m;
  }
  if (f.count("name")) {
    EXPECT_EQ(Text(f, "name"), (const char*)t.Name) << m;
  }
  if (f.count("callsign")) {
    EXPECT_EQ(Text(f, "callsign"), (const char*)t.CallSign) << m;
  }
  if (f.count("destination")) {
    EXPECT_EQ(Text(f, "destination"), (const char*)t.Destination) << m;
  }
  if (f.count("type_and_cargo")) {
    EXPECT_EQ((UINT)Num(f, "type_and_cargo"), (UINT)t.ShipType) << m;
  }
  if (f.count("dim_a")) {
    EXPECT_EQ((UINT)Num(f, "dim_a"), t.ShipDimension.DimBow_A) << m;
    EXPECT_EQ((UINT)Num(f, "dim_b"), t.ShipDimension.DimStern_B) << m;
    EXPECT_EQ((UINT)Num(f, "dim_c"), t.ShipDimension.DimPort_C) << m;
    EXPECT_EQ((UINT)Num(f, "dim_d"), t.ShipDimension.DimStarboard_D) << m;
  }
  if (f.count("imo_num")) {
    EXPECT_EQ((ULONG)Num(f, "imo_num"), t.IMO) << m;
  }
  if (f.count("draught")) {
    EXPECT_NEAR(Num(f, "draught"), t.Draught, 1e-4) << m;
  }
  if (f.count("eta_day")) {
    // The table packs the ETA without a year: 15 March becomes 150300, and 14:30 becomes 143000.
    EXPECT_EQ((UT_DATE)(Num(f, "eta_day") * 10000 + Num(f, "eta_month") * 100), t.Eta.Date) << m;
    EXPECT_EQ((UT_TIME)(Num(f, "eta_hour") * 10000 + Num(f, "eta_minute") * 100), t.Eta.Time) << m;
  }
}

TEST_F(AisTable, SentencesOnPort2FillTheTableAsPython3AisReadsThem)
{
  SetBool("SAIS", TRUE);
  // The own position has to be there before the sentences arrive, because without it the collision
  // calculation leaves the rows as they are.
  Own(10, 20, 5, 0);
  const std::vector<std::string> sentences = TableSentences();
  FeedPort2(sentences);
  const std::vector<Fields> theirs = PythonRows(sentences);
  std::string mmsis;
  for (const Fields& f : theirs) mmsis += " " + (f.count("mmsi") ? f.at("mmsi") : "?");
  // Stops here if the script gave nothing or something else; otherwise the loop below would
  // compare few rows or none and still pass.
  ASSERT_EQ(6u, theirs.size()) << "python3-ais (Debian's /usr/bin/python3) decoded other targets:" << mmsis;
  ASSERT_EQ(6u, T_NMEA_u32GetAisNumOfTargets());
  // Held while the row pointers are in use, as they point into the shared table.
  L_MUTEX_LockWait(RES_AIS_DATA);
  for (const Fields& f : theirs) {
    const S32 i = T_NMEA_s32GetAisIndex((ULONG)Num(f, "mmsi"));
    ais_DeviceInfo* row = nullptr;
    ASSERT_TRUE(T_NMEA_bScanAisPoints(i, &row)) << Num(f, "mmsi");
    EXPECT_EQ(100000, row->ReceiveLastTime);
    ExpectRowAsPython(row->aisInfo, f);
    EXPECT_FALSE(std::isnan(row->aisInfo.CPA)) << "collision values computed";
  }
  L_MUTEX_Unlock(RES_AIS_DATA);
}

TEST_F(AisTable, WithAisOffTheTableStaysEmpty)
{
  SetBool("SAIS", FALSE);
  // The same sentences that give six rows with AIS on.
  FeedPort2(TableSentences());
  EXPECT_EQ(0u, T_NMEA_u32GetAisNumOfTargets());
}

TEST_F(AisTable, DamagedSentencesLeaveTheTableAsItWas)
{
  SetBool("SAIS", TRUE);
  std::vector<std::string> good = Sentences(Encode(Position{.mmsi = 366000009, .sog10 = 10, .lon = 1, .lat = 1}));
  FeedPort2(good);
  ASSERT_EQ(1u, T_NMEA_u32GetAisNumOfTargets());
  // A full copy, so the comparison at the end catches a changed byte in any row, not just a
  // changed count.
  const AISPOOL before = *g_NMEA_pAisTable;
  std::string bad = good[0];
  // The sentence ends in a comma, the fill digit, "*" and two checksum digits, which makes the
  // sixth character from the end the last one of the payload.
  bad[bad.size() - 6] = 'x';  // outside the armour (checksum recomputed below)
  // Cuts off the "!" and the three checksum characters. With a fresh checksum the sentence can be
  // refused only for its payload.
  const std::string body = bad.substr(1, bad.size() - 4);
  // Four kinds of damage: a character outside the armour, a wrong checksum, a payload that ends
  // too early, and the second half of a message whose first half never came.
  FeedPort2({WithChecksum(body), "!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,7*00",
             WithChecksum("AIVDM,1,1,,A,13u?et,0"), WithChecksum("AIVDM,2,2,3,A,000000,0")});
  EXPECT_EQ(0, memcmp(&before, g_NMEA_pAisTable, sizeof before));
}

}  // namespace

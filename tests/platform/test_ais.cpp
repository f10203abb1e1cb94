// The AIS decoder against Debian's python3-ais and gpsd's gpsdecode on sentences the test
// encodes itself; multi-sentence assembly; bad sentences dropped with the table unchanged; the
// full table; row removal; the countries of the MMSI digits.
#include <math.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ais.h"
#include "ais_encoder.h"
#include "hp_spawn.h"

using namespace ais_test;

namespace {

// One decoded message, as the text the other decoder printed for each key. A key that appears
// twice keeps its later value.
typedef std::map<std::string, std::string> Fields;

// A program's output, run without a shell.
std::string RunProgram(std::vector<std::string> args)
{
  std::vector<char*> argv;
  // The arguments are taken by value, so data() points into writable copies that live until the
  // function returns, which covers the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fd = -1;
  int pid = HP_Spawn(argv.data(), false, &fd);
  // A program that can't be started gives empty output. That parses to no messages, so the count
  // checks in the tests fail instead of comparing nothing.
  if (pid < 0 || fd < 0) return "";
  std::string out;
  char buf[4096];
  // The pipe is emptied before the wait below: a child blocked on a full pipe would never exit,
  // and waitpid would then hang.
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, (size_t)n);
  close(fd);
  int status;
  // Reaps the child so that it doesn't stay as a zombie. The exit status is not looked at; a
  // program that failed shows up as missing messages.
  waitpid(pid, &status, 0);
  return out;
}

// Puts a newline after each sentence, the last one too, so that a reader working line by line gets
// every sentence as a finished line.
std::string Joined(const std::vector<std::string>& lines)
{
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

// One "key=value<TAB>..." line per message python3-ais decodes from the sentences, in order.
const char* const kPythonDecode = R"(
import sys
from ais import nmea_queue
q = nmea_queue.NmeaQueue()
for line in sys.argv[1].splitlines():
    q.put(line)
while True:
    m = nmea_queue.GetOrNone(q)
    if m is None:
        break
    d = m.get('decoded')
    if d is None:
        continue
    print('\t'.join('%s=%s' % (k, repr(v) if isinstance(v, float) else v) for k, v in sorted(d.items())))
)";

// Turns each line into one Fields: with a tab and '=' as separators, "id=1<TAB>mmsi=366053209"
// gives two entries. A last line without a newline still counts, and pieces without the eq
// character are skipped.
std::vector<Fields> ParseLines(const std::string& out, char sep, char eq)
{
  std::vector<Fields> msgs;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    at = end + 1;
    Fields f;
    size_t p = 0;
    while (p < line.size()) {
      size_t e = line.find(sep, p);
      if (e == std::string::npos) e = line.size();
      std::string kv = line.substr(p, e - p);
      // Only the first eq splits, so the value may hold more of them: "eta:03-15T14:30Z" keeps the
      // whole time as its value.
      size_t q = kv.find(eq);
      if (q != std::string::npos) f[kv.substr(0, q)] = kv.substr(q + 1);
      p = e + 1;
    }
    // Lines without any pair add nothing, so an index into the result is the index of a decoded
    // message.
    if (!f.empty()) msgs.push_back(f);
  }
  return msgs;
}

// The sentences travel as one argument, which the script reads as sys.argv[1]. No shell sees them,
// so their '!' and '*' need no quoting.
std::vector<Fields> PythonDecode(const std::vector<std::string>& sentences)
{
  return ParseLines(RunProgram({"/usr/bin/python3", "-c", kPythonDecode, Joined(sentences)}), '\t', '=');
}

// gpsdecode's JSON, flattened crudely: "key":value pairs with quotes taken off.
std::vector<Fields> GpsdDecode(const std::vector<std::string>& sentences)
{
  // The sentences are passed as $1 instead of being pasted into the command text, so the shell
  // doesn't interpret them; the extra "sh" fills $0. printf %s copies them unchanged to gpsdecode.
  std::string out = RunProgram({"/bin/sh", "-c", "printf %s \"$1\" | gpsdecode -j", "sh", Joined(sentences)});
  std::string flat;
  // With braces and quotes gone, the comma is the only separator left, so a comma inside a text
  // value would split it. The texts in Samples() hold none, and new ones must not either.
  for (char c : out)
    if (c != '{' && c != '}' && c != '"') flat += c;
  return ParseLines(flat, ',', ':');
}

// Only the end is cut, so inner blanks stay: "NORTHERN LIGHT@@@@@@" becomes "NORTHERN LIGHT".
std::string Trimmed(std::string s)  // without the "@" and blank padding
{
  while (!s.empty() && (s.back() == '@' || s.back() == ' ')) s.pop_back();
  return s;
}

// A number, NAN when the field is missing or not a number.
double Num(const Fields& f, const char* k)
{
  auto it = f.find(k);
  if (it == f.end()) return NAN;
  char* end;
  // strtod leaves end at the start when it finds no number, which tells a text from a real 0. Text
  // after a number is ignored.
  double d = strtod(it->second.c_str(), &end);
  return end == it->second.c_str() ? NAN : d;
}

std::string Str(const Fields& f, const char* k)
{
  auto it = f.find(k);
  return it == f.end() ? "<none>" : it->second;
}

// Holds a table and counters of its own for each test, since gtest builds a new fixture object
// every time. Tests push sentences through Feed or FeedAll and then look at the rows.
class AisDecoder : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ais_InitStruct(&m_table);
    // The registered callback is not part of the fixture, so one left by an earlier test, such as
    // that of the full table, would still be called here if it weren't cleared.
    ais_vRegisterGiveWay(nullptr);
  }
  // Hands the decoder one sentence with its receive time and returns its verdict. The counters run
  // on through a test, so a check on them must allow for everything fed before.
  U32 Feed(const std::string& s, S32 now = 1000)
  {
    return ais_DecodeVDM(&m_table, &m_taken, &m_dropped, s.c_str(), &now);
  }
  // Returns the verdict on the last sentence only. For a message in several parts that is the one
  // that counts: the earlier parts answer AIS_PART_PENDING, the last one AIS_OK. An empty list
  // returns 0.
  U32 FeedAll(const std::vector<std::string>& v, S32 now = 1000)
  {
    U32 r = 0;
    for (auto& s : v) r = Feed(s, now);
    return r;
  }
  // Searches only the rows in use and returns a pointer into m_table, not a copy. A later message
  // for the same MMSI shows through it, but it is stale once rows move or the table is reset.
  const aisTargetINFO* Row(ULONG mmsi) const
  {
    for (U32 i = 0; i < m_table.NumOfTargets; i++)
      if (m_table.TargetStruct[i].aisInfo.MMSI == mmsi) return &m_table.TargetStruct[i].aisInfo;
    return nullptr;
  }
  // Compares the whole table byte by byte, with receive times and unused rows, so even a sentence
  // that merely refreshed a time is noticed. Take the copy just before the sentences under test.
  bool TableIs(const AISPOOL& before) const { return memcmp(&before, &m_table, sizeof before) == 0; }

  AISPOOL m_table;
  U32 m_taken = 0, m_dropped = 0;
};

// ---- against the oracles ----

// One message of each kind the decoder fills the table from, some of several sentences.
struct Sample {
  std::vector<std::string> sentences;
  bool gpsdReports;  // gpsd reports message 24 once it has both parts of a target
};

// The samples are in the order both decoders must see them. Values are in the units sent on air:
// positions in 1/10000 minute, so 22681271 / 600000 is about 37.802 degrees, and speed and course
// in tenths, so 123 is 12.3 knots.
std::vector<Sample> Samples()
{
  std::vector<Sample> v;
  // per is the number of payload characters in a sentence. The 424 bits of a type 5 message take
  // 71 characters, so 60 gives two sentences and 30 gives three.
  auto add = [&](const Bits& b, char ch, int seq, size_t per, bool gpsd = true) {
    v.push_back({Sentences(b, ch, seq, per), gpsd});
  };
  add(Encode(Position{.type = 1, .mmsi = 366053209, .status = 3, .rot = -20, .sog10 = 123, .acc = 1,
                      .lon = -73404970, .lat = 22681271, .cog10 = 2193, .heading = 218, .ts = 59}), 'A', 0, 60);
  // Values at the edge of what is still valid: speed 1022 is one below "not available", course
  // 3599 and heading 359 are the last before a full circle, and the latitude is south.
  add(Encode(Position{.type = 2, .mmsi = 235001234, .status = 7, .rot = 127, .sog10 = 1022, .acc = 0,
                      .lon = 1234567, .lat = -30000000, .cog10 = 3599, .heading = 359, .ts = 12}), 'B', 0, 60);
  // Every field that can be "not available" is so here: the longitude is 181 * 600000 and the
  // latitude 91 * 600000, with status 15, turn -128, speed 1023, course 3600, heading 511 and
  // second 60.
  add(Encode(Position{.type = 3, .mmsi = 211222333, .status = 15, .rot = -128, .sog10 = 1023, .acc = 0,
                      .lon = 108600000, .lat = 54600000, .cog10 = 3600, .heading = 511, .ts = 60}), 'A', 0, 60);
  add(Encode(StaticVoyage{.mmsi = 366053209, .imo = 9123456, .callsign = "WDC1234", .name = "NORTHERN LIGHT",
                          .destination = "SEATTLE WA", .shiptype = 70, .a = 100, .b = 50, .c = 10, .d = 12,
                          .month = 3, .day = 15, .hour = 14, .minute = 30, .draught10 = 87}), 'A', 4, 60);
  add(Encode(StaticVoyage{.mmsi = 235001234, .imo = 0, .callsign = "G", .name = "A", .destination = "",
                          .shiptype = 52}), 'B', 7, 30);  // three sentences
  add(Encode(Sar{.mmsi = 111232511, .alt = 303, .sog = 140, .acc = 1, .lon = 600000, .lat = 3000000,
                 .cog10 = 1805, .ts = 30}), 'A', 0, 60);
  add(Encode(ClassB{.type = 18, .mmsi = 338123456, .sog10 = 55, .acc = 1, .lon = -70000000, .lat = 25000000,
                    .cog10 = 900, .heading = 91, .ts = 40}), 'B', 0, 60);
  // A type 19 message has 312 bits, or 52 characters, so 40 to a sentence splits it in two.
  add(Encode(ClassB{.type = 19, .mmsi = 503123456, .sog10 = 205, .acc = 0, .lon = 90000000, .lat = -20000000,
                    .cog10 = 1, .heading = 0, .ts = 5, .name = "SEA BREEZE", .shiptype = 36, .a = 5, .b = 6,
                    .c = 2, .d = 3}), 'A', 2, 40);
  // Part 0 must come before part 1 of the same MMSI below. gpsd is silent here and reports both
  // parts together at the next sample.
  add(Encode(Static24{.mmsi = 338123456, .part = 0, .name = "LITTLE FISH"}), 'B', 0, 60, false);
  add(Encode(Static24{.mmsi = 338123456, .part = 1, .callsign = "KX55", .shiptype = 37, .a = 7, .b = 3,
                      .c = 1, .d = 2}), 'B', 0, 60);
  // An MMSI that starts with 98 is a craft belonging to a mother ship. Its part 0 is not among the
  // samples, so gpsd reports nothing for it.
  add(Encode(Static24{.mmsi = 982221111, .part = 1, .callsign = "AUX1", .shiptype = 30}), 'A', 0, 60, false);
  return v;
}

// A field missing from the other decoder's output arrives as NAN. No difference with NAN is within
// a tolerance, so the check fails instead of passing unnoticed.
void ExpectNear(double mine, double theirs, double tol, const char* what, ULONG mmsi)
{
  EXPECT_NEAR(mine, theirs, tol) << what << " of " << mmsi;
}

void ExpectPosition(const aisTargetINFO& t, const Fields& f)
{
  // The "not available" values are compared as well: for the third sample the row must hold 181
  // and 91 degrees, whatever its validity flags say.
  ExpectNear(t.Longitude, Num(f, "x"), 1e-9, "longitude", t.MMSI);
  ExpectNear(t.Latitude, Num(f, "y"), 1e-9, "latitude", t.MMSI);
  ExpectNear(t.Cog, Num(f, "cog"), 1e-4, "course", t.MMSI);
  ExpectNear(t.Sog, Num(f, "sog"), 1e-4, "speed", t.MMSI);
  EXPECT_EQ(t.PosAccuracy, (int)Num(f, "position_accuracy")) << t.MMSI;
}

void ExpectDims(const aisTargetINFO& t, const Fields& f)
{
  EXPECT_EQ(t.ShipType, (UINT)Num(f, "type_and_cargo")) << t.MMSI;
  EXPECT_EQ(t.ShipDimension.DimBow_A, (UINT)Num(f, "dim_a")) << t.MMSI;
  EXPECT_EQ(t.ShipDimension.DimStern_B, (UINT)Num(f, "dim_b")) << t.MMSI;
  EXPECT_EQ(t.ShipDimension.DimPort_C, (UINT)Num(f, "dim_c")) << t.MMSI;
  EXPECT_EQ(t.ShipDimension.DimStarboard_D, (UINT)Num(f, "dim_d")) << t.MMSI;
}

// The row's fields that the message of type id carried equal what python3-ais read from it.
void ExpectAsPython(const aisTargetINFO& t, const Fields& f)
{
  int id = (int)Num(f, "id");
  // LastMsg changes with each message for the MMSI, so the row must be checked right after its own
  // sample, before the next one is fed.
  EXPECT_EQ(t.LastMsg, id);
  switch (id) {
    case 1: case 2: case 3: {
      ExpectPosition(t, f);
      EXPECT_EQ(t.NavStatus, (int)Num(f, "nav_status")) << t.MMSI;
      EXPECT_EQ(t.TrueHeading, (UINT)Num(f, "true_heading")) << t.MMSI;
      EXPECT_EQ(t.TimeStamp_UTCsec, (UINT)Num(f, "timestamp")) << t.MMSI;
      double rot = Num(f, "rot");
      // The row keeps the rate as a magnitude plus a direction flag, while python3-ais gives one
      // signed number. A turn to the left must therefore show a positive Value with Right at 0.
      ExpectNear(t.Rot.Value, fabs(rot), 1e-3, "rate of turn", t.MMSI);
      EXPECT_EQ(t.Rot.Right != 0, rot > 0) << t.MMSI;
      break;
    }
    case 5:
      EXPECT_EQ((const char*)t.Name, Trimmed(Str(f, "name"))) << t.MMSI;
      EXPECT_EQ((const char*)t.CallSign, Trimmed(Str(f, "callsign"))) << t.MMSI;
      EXPECT_EQ((const char*)t.Destination, Trimmed(Str(f, "destination"))) << t.MMSI;
      EXPECT_EQ(t.IMO, (ULONG)Num(f, "imo_num")) << t.MMSI;
      ExpectNear(t.Draught, Num(f, "draught"), 1e-4, "draught", t.MMSI);
      ExpectDims(t, f);
      // The date is packed as day, month and two zero digits: 15 March is 15 * 10000 + 3 * 100 =
      // 150300. The time is packed the same way, 14:30 being 143000.
      EXPECT_EQ(t.Eta.Date, (UT_DATE)(Num(f, "eta_day") * 10000 + Num(f, "eta_month") * 100)) << t.MMSI;
      EXPECT_EQ(t.Eta.Time, (UT_TIME)(Num(f, "eta_hour") * 10000 + Num(f, "eta_minute") * 100)) << t.MMSI;
      break;
    case 9:
      ExpectPosition(t, f);
      EXPECT_EQ(t.Altitude, (UINT)Num(f, "alt")) << t.MMSI;
      break;
    case 18: case 19:
      ExpectPosition(t, f);
      EXPECT_EQ(t.TrueHeading, (UINT)Num(f, "true_heading")) << t.MMSI;
      // Type 19 extends type 18 with name, ship type and dimensions, so these are checked only
      // there.
      if (id == 19) {
        EXPECT_EQ((const char*)t.Name, Trimmed(Str(f, "name"))) << t.MMSI;
        ExpectDims(t, f);
      }
      break;
    case 24:
      // The two parts of message 24 carry different fields: part 0 the name, part 1 the call sign,
      // the ship type and the dimensions.
      if (Num(f, "part_num") == 0) {
        EXPECT_EQ((const char*)t.Name, Trimmed(Str(f, "name"))) << t.MMSI;
      } else {
        EXPECT_EQ((const char*)t.CallSign, Trimmed(Str(f, "callsign"))) << t.MMSI;
        EXPECT_EQ(t.ShipType, (UINT)Num(f, "type_and_cargo")) << t.MMSI;
        // For a craft with a mother ship the dimension bits hold that ship's MMSI. The dimensions
        // are compared only when python3-ais has reported them.
        if (f.count("dim_a")) ExpectDims(t, f);
      }
      break;
    default:
      // A message type without a comparison above fails, so a new kind of sample can't go
      // unchecked.
      ADD_FAILURE() << "python3-ais gave message " << id;
  }
}

TEST_F(AisDecoder, FieldsEqualWhatPython3AisDecodes)
{
  std::vector<Sample> samples = Samples();
  std::vector<std::string> all;
  // One run of Python decodes all the sentences, and message i then belongs to sample i. The count
  // check below guards this pairing: one message too few would shift all that follow.
  for (auto& s : samples) all.insert(all.end(), s.sentences.begin(), s.sentences.end());
  std::vector<Fields> theirs = PythonDecode(all);
  ASSERT_EQ(theirs.size(), samples.size()) << "python3-ais (Debian's /usr/bin/python3) decoded another count";
  for (size_t i = 0; i < samples.size(); i++) {
    EXPECT_EQ(FeedAll(samples[i].sentences), AIS_OK) << samples[i].sentences[0];
    // The row is looked up by the MMSI python3-ais read, so an MMSI decoded differently ends as a
    // missing row.
    const aisTargetINFO* t = Row((ULONG)Num(theirs[i], "mmsi"));
    ASSERT_NE(t, nullptr) << samples[i].sentences[0];
    ExpectAsPython(*t, theirs[i]);
  }
  EXPECT_EQ(m_dropped, 0u);
  // m_taken counts sentences, not messages: each part of a longer message counts by itself.
  EXPECT_EQ(m_taken, all.size());
}

TEST_F(AisDecoder, FieldsEqualWhatGpsdecodeDecodes)
{
  std::vector<Sample> samples = Samples();
  std::vector<std::string> all;
  size_t reports = 0;
  for (auto& s : samples) {
    all.insert(all.end(), s.sentences.begin(), s.sentences.end());
    reports += s.gpsdReports;
  }
  std::vector<Fields> theirs = GpsdDecode(all);
  ASSERT_EQ(theirs.size(), reports) << "gpsdecode -j decoded another count";
  size_t next = 0;
  for (auto& s : samples) {
    // Samples gpsd doesn't report are still fed. Its report for 338123456 comes with part 1 but
    // holds the name from part 0, so the row needs both parts as well.
    FeedAll(s.sentences);
    if (!s.gpsdReports) continue;
    // next moves only for reported samples, which keeps it in step with gpsd's list: 9 reports for
    // the 11 samples.
    const Fields& f = theirs[next++];
    const aisTargetINFO* t = Row((ULONG)Num(f, "mmsi"));
    ASSERT_NE(t, nullptr) << s.sentences[0];
    EXPECT_EQ(t->LastMsg, (int)Num(f, "type"));
    // Positions, speeds and courses are compared only where the row marks them valid and gpsd
    // gives a number.
    if (t->validityFlag[SHIPPOS_FLAG_INDEX] && f.count("lat")) {
      ExpectNear(t->Latitude, Num(f, "lat"), 1e-6, "latitude", t->MMSI);
      ExpectNear(t->Longitude, Num(f, "lon"), 1e-6, "longitude", t->MMSI);
    }
    if (t->validityFlag[SOG_FLAG_INDEX] && !isnan(Num(f, "speed"))) {
      ExpectNear(t->Sog, Num(f, "speed"), 1e-6, "speed", t->MMSI);
    }
    if (t->validityFlag[COG_FLAG_INDEX] && !isnan(Num(f, "course"))) {
      ExpectNear(t->Cog, Num(f, "course"), 1e-6, "course", t->MMSI);
    }
    if (f.count("heading")) {
      EXPECT_EQ(t->TrueHeading, (UINT)Num(f, "heading")) << t->MMSI;
    }
    if (f.count("shipname")) {
      // gpsdecode's texts are compared as they come, without the trimming python3-ais needs.
      EXPECT_EQ((const char*)t->Name, Str(f, "shipname")) << t->MMSI;
    }
    if (f.count("callsign")) {
      EXPECT_EQ((const char*)t->CallSign, Str(f, "callsign")) << t->MMSI;
    }
    if (f.count("destination")) {
      EXPECT_EQ((const char*)t->Destination, Str(f, "destination")) << t->MMSI;
    }
    if (f.count("shiptype")) {
      EXPECT_EQ(t->ShipType, (UINT)Num(f, "shiptype")) << t->MMSI;
    }
    if (f.count("to_bow")) {
      EXPECT_EQ(t->ShipDimension.DimBow_A, (UINT)Num(f, "to_bow")) << t->MMSI;
    }
    if (f.count("draught")) {
      ExpectNear(t->Draught, Num(f, "draught"), 1e-6, "draught", t->MMSI);
    }
  }
}

// ---- fields and flags ----

TEST_F(AisDecoder, NotAvailableValuesClearTheirFlags)
{
  // This first message gives every flag tested below a valid value. Without it the later checks
  // would also pass if the flags had never been set.
  FeedAll(Sentences(Encode(Position{.type = 1, .mmsi = 211222333, .status = 0, .rot = 0, .sog10 = 10, .lon = 600000,
                                    .lat = 600000, .cog10 = 10, .heading = 10, .ts = 10})));
  const aisTargetINFO* t = Row(211222333);
  ASSERT_NE(t, nullptr);
  for (int i : {NAVSTATUS_FLAG_INDEX, ROT_FLAG_INDEX, SOG_FLAG_INDEX, COG_FLAG_INDEX, SHIPPOS_FLAG_INDEX,
                TRUEHEAD_FLAG_INDEX, UTCSEC_FLAG_INDEX})
    EXPECT_TRUE(t->validityFlag[i]) << i;
  EXPECT_FALSE(t->validityFlag[NAME_FLAG_INDEX]);
  // The same ship now sends "not available" in each field. The row is updated in place, so t needs
  // no new lookup.
  FeedAll(Sentences(Encode(Position{.type = 1, .mmsi = 211222333, .status = 15, .rot = -128, .sog10 = 1023,
                                    .lon = 108600000, .lat = 54600000, .cog10 = 3600, .heading = 511, .ts = 60})));
  for (int i : {NAVSTATUS_FLAG_INDEX, ROT_FLAG_INDEX, SOG_FLAG_INDEX, COG_FLAG_INDEX, SHIPPOS_FLAG_INDEX,
                TRUEHEAD_FLAG_INDEX, UTCSEC_FLAG_INDEX})
    EXPECT_FALSE(t->validityFlag[i]) << i;
  // Losing every reading must not lose the ship: the row stays valid with its MMSI.
  EXPECT_TRUE(t->validityFlag[MMSI_FLAG_INDEX]);
  EXPECT_TRUE(t->validTarget);
}

TEST_F(AisDecoder, StaticDataStaysWhenPositionsFollow)
{
  FeedAll(Sentences(Encode(StaticVoyage{.mmsi = 366000001, .imo = 1, .callsign = "AB", .name = "ONE",
                                        .destination = "TWO", .shiptype = 30, .month = 1, .day = 2, .hour = 3,
                                        .minute = 4, .draught10 = 5})));
  // The position comes at a later time and carries no static data. It must join the row by MMSI,
  // renew its time and leave name, destination and ETA as they were.
  FeedAll(Sentences(Encode(Position{.mmsi = 366000001, .sog10 = 50})), 2000);
  const aisTargetINFO* t = Row(366000001);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ((const char*)t->Name, "ONE");
  EXPECT_STREQ((const char*)t->Destination, "TWO");
  EXPECT_TRUE(t->validityFlag[ETA_FLAG_INDEX]);
  // Day 2, month 1 packs to 2 * 10000 + 1 * 100 = 20100, and 3:04 to 30400.
  EXPECT_EQ(t->Eta.Date, 20100u);
  EXPECT_EQ(t->Eta.Time, 30400u);
  EXPECT_EQ(t->LastMsg, 1);
  EXPECT_EQ(m_table.TargetStruct[0].ReceiveLastTime, 2000);
  EXPECT_EQ(m_table.NumOfTargets, 1u);
}

TEST_F(AisDecoder, AuxiliaryCraftKeepsItsDimensions)
{
  FeedAll(Sentences(Encode(ClassB{.type = 19, .mmsi = 982221111, .name = "TENDER", .a = 3, .b = 2, .c = 1, .d = 1})));
  // The 511s fill bits that hold the mother ship's MMSI for an MMSI starting with 98. Taken as
  // dimensions, they would replace the 3 from the type 19 message.
  FeedAll(Sentences(Encode(Static24{.mmsi = 982221111, .part = 1, .callsign = "AUX1", .a = 511, .b = 511})));
  const aisTargetINFO* t = Row(982221111);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ShipDimension.DimBow_A, 3u);
  EXPECT_STREQ((const char*)t->CallSign, "AUX1");
}

// ---- assembly ----

TEST_F(AisDecoder, PartsAreAssembledPerChannel)
{
  auto a = Sentences(Encode(StaticVoyage{.mmsi = 366000001, .name = "ALPHA"}), 'A', 3, 30);
  // Both messages use sequence number 3, so only the channel tells their parts apart. Assembly by
  // sequence number alone would mix the two names.
  auto b = Sentences(Encode(StaticVoyage{.mmsi = 366000002, .name = "BRAVO"}), 'B', 3, 30);
  ASSERT_EQ(a.size(), 3u);
  for (size_t i = 0; i < a.size(); i++) {
    U32 ra = Feed(a[i]), rb = Feed(b[i]);
    U32 want = i + 1 < a.size() ? (U32)AIS_PART_PENDING : (U32)AIS_OK;
    EXPECT_EQ(ra, want);
    EXPECT_EQ(rb, want);
  }
  ASSERT_NE(Row(366000001), nullptr);
  ASSERT_NE(Row(366000002), nullptr);
  EXPECT_STREQ((const char*)Row(366000001)->Name, "ALPHA");
  EXPECT_STREQ((const char*)Row(366000002)->Name, "BRAVO");
}

TEST_F(AisDecoder, BrokenSequencesDiscardThePendingMessage)
{
  auto m = Sentences(Encode(StaticVoyage{.mmsi = 366000001, .name = "ALPHA"}), 'A', 3, 30);
  // The other message is on the same channel with another sequence number, so its parts compete
  // with those of m.
  auto other = Sentences(Encode(StaticVoyage{.mmsi = 366000002, .name = "BRAVO"}), 'A', 4, 30);
  ASSERT_EQ(m.size(), 3u);
  // Each feed has a gap, a repeat or a foreign part, and no row may come of it. With the part
  // repeated, the second m[1] ends the assembly, so m[2] finds nothing to complete although all
  // three parts were heard.
  struct Case {
    const char* what;
    std::vector<std::string> feed;
  } cases[] = {
      {"part lost", {m[0], m[2]}},
      {"part repeated", {m[0], m[1], m[1], m[2]}},
      {"out of order", {m[1], m[0], m[2]}},
      {"only later parts", {m[1], m[2]}},
      {"another sequence between", {m[0], m[1], other[1], m[2]}},
      {"other sequence's last part", {m[0], m[1], other[2]}},
  };
  for (auto& c : cases) {
    ais_InitStruct(&m_table);
    for (auto& s : c.feed) Feed(s);
    EXPECT_EQ(m_table.NumOfTargets, 0u) << c.what;
  }
  // a new first part replaces the pending message, which then completes normally
  ais_InitStruct(&m_table);
  Feed(other[0]);
  EXPECT_EQ(FeedAll(m), AIS_OK);
  EXPECT_NE(Row(366000001), nullptr);
  // A single row shows that nothing of the replaced message got into the table.
  EXPECT_EQ(m_table.NumOfTargets, 1u);
}

TEST_F(AisDecoder, SingleSentencesPassBetweenParts)
{
  auto m = Sentences(Encode(StaticVoyage{.mmsi = 366000001, .name = "ALPHA"}), 'A', 3, 30);
  Feed(m[0]);
  // A message complete in one sentence, on the same channel, must neither end the pending assembly
  // nor be taken for one of its parts.
  EXPECT_EQ(FeedAll(Sentences(Encode(Position{.mmsi = 366000009}), 'A')), AIS_OK);
  Feed(m[1]);
  EXPECT_EQ(Feed(m[2]), AIS_OK);
  EXPECT_EQ(m_table.NumOfTargets, 2u);
}

// ---- bad input ----

TEST_F(AisDecoder, BadSentencesAreDroppedWithTheTableUnchanged)
{
  // The row starts at 1.0 knot, and most of the bad sentences carry 9.9 for the same ship. If one
  // of them were taken, the table's bytes would change.
  FeedAll(Sentences(Encode(Position{.mmsi = 366000001, .sog10 = 10})));
  const std::string good = Sentences(Encode(Position{.mmsi = 366000001, .sog10 = 99}))[0];
  int fill;
  // The 168 bits fill 28 characters exactly, so the payload needs no fill bits, and the cases that
  // break something else end in ",0".
  const std::string payload = Armour(Encode(Position{.mmsi = 366000001, .sog10 = 99}), &fill);
  Bits shortBits = Encode(Position{.mmsi = 366000001});
  Bits shortOne;
  for (size_t i = 0; i + 1 < shortBits.Size(); i++) shortOne.Put(shortBits.Raw()[i], 1);  // 167 bits
  std::string badSum = good;
  // Puts '1' in place of a '0' and '0' in place of anything else, so the last checksum digit
  // always differs.
  badSum[badSum.size() - 1] = badSum[badSum.size() - 1] == '0' ? '1' : '0';
  // Most cases get a correct checksum from WithChecksum, so that the sentence reaches the check it
  // is meant for and isn't stopped by the checksum first.
  struct Case {
    const char* what;
    std::string s;
    U32 result;
  } cases[] = {
      {"bad checksum", badSum, AIS_ERR_CHECKSUM},
      {"no checksum", good.substr(0, good.size() - 3), AIS_ERR_FORMAT},
      {"armour character 'X'", WithChecksum("AIVDM,1,1,,A," + payload.substr(0, 10) + "X" + payload.substr(11) + ",0"),
       AIS_ERR_ARMOUR},
      {"armour character 'x'", WithChecksum("AIVDM,1,1,,A,x" + payload.substr(1) + ",0"), AIS_ERR_ARMOUR},
      {"167 bits of a position report", Sentences(shortOne)[0], AIS_ERR_LENGTH},
      {"fill bits 6", WithChecksum("AIVDM,1,1,,A," + payload + ",6"), AIS_ERR_FILL_BITS},
      {"fill bits 9", WithChecksum("AIVDM,1,1,,A," + payload + ",9"), AIS_ERR_FILL_BITS},
      {"fill bits more than the payload", WithChecksum("AIVDM,1,1,,A,,2"), AIS_ERR_FILL_BITS},
      {"empty payload", WithChecksum("AIVDM,1,1,,A,,0"), AIS_ERR_LENGTH},
      {"part 2 of 1", WithChecksum("AIVDM,1,2,,A," + payload + ",0"), AIS_ERR_FRAGMENT},
      {"part count 0", WithChecksum("AIVDM,0,0,,A," + payload + ",0"), AIS_ERR_FRAGMENT},
      {"fields missing", WithChecksum("AIVDM,1,1,,A," + payload), AIS_ERR_FORMAT},
      {"a field too many", WithChecksum("AIVDM,1,1,,A," + payload + ",0,0"), AIS_ERR_FORMAT},
      {"not VDM", WithChecksum("AIVDO,1,1,,A," + payload + ",0"), AIS_ERR_FORMAT},
      {"MMSI 0", Sentences(Encode(Position{.mmsi = 0}))[0], AIS_ERR_MMSI},
      {"empty", "", AIS_ERR_FORMAT},
      {"junk after the checksum", good + "x", AIS_ERR_FORMAT},
  };
  AISPOOL before = m_table;
  U32 dropped = m_dropped;
  for (auto& c : cases) {
    EXPECT_EQ(Feed(c.s), c.result) << c.what << ": " << c.s;
    EXPECT_TRUE(TableIs(before)) << c.what;
  }
  // Each bad sentence is counted as dropped exactly once.
  EXPECT_EQ(m_dropped - dropped, sizeof cases / sizeof cases[0]);
  EXPECT_EQ(Feed(good + "\r\n"), AIS_OK);  // and the good one is taken, line end and all
  EXPECT_NEAR(Row(366000001)->Sog, 9.9, 1e-9);
}

TEST_F(AisDecoder, EveryTypeOneBitShortIsDropped)
{
  const Bits whole[] = {
      Encode(Position{.type = 1, .mmsi = 366000001}), Encode(Position{.type = 2, .mmsi = 366000001}),
      Encode(Position{.type = 3, .mmsi = 366000001}), Encode(StaticVoyage{.mmsi = 366000001, .name = "A"}),
      Encode(Sar{.mmsi = 111366001}), Encode(ClassB{.type = 18, .mmsi = 366000001}),
      Encode(ClassB{.type = 19, .mmsi = 366000001}), Encode(Static24{.mmsi = 366000001, .part = 0, .name = "A"}),
      Encode(Static24{.mmsi = 366000001, .part = 1}),
  };
  for (const Bits& b : whole) {
    Bits cut;
    // Copies all bits but the last. Writing i + 1 < Size() avoids the unsigned wrap that Size() -
    // 1 would have for an empty message.
    for (size_t i = 0; i + 1 < b.Size(); i++) cut.Put(b.Raw()[i], 1);
    EXPECT_EQ(FeedAll(Sentences(cut)), AIS_ERR_LENGTH) << b.Size() << " bits less one";
    EXPECT_EQ(m_table.NumOfTargets, 0u);
    EXPECT_EQ(FeedAll(Sentences(b)), AIS_OK) << b.Size() << " bits";
    // Emptied after each type, since the next round expects no rows after its cut message.
    ais_InitStruct(&m_table);
  }
}

TEST_F(AisDecoder, FillBitsOnlyOnTheLastPart)
{
  auto m = Sentences(Encode(StaticVoyage{.mmsi = 366000001, .name = "ALPHA"}), 'A', 3, 30);
  // Takes off the leading '!' and the "*hh" at the end, four characters in all. The last character
  // left is the fill bit count.
  std::string first = m[0].substr(1, m[0].size() - 4);
  first[first.size() - 1] = '2';
  // The checksum is computed anew, so only the fill bits are wrong. The first part is refused, and
  // the two good parts after it must not make a message.
  Feed(WithChecksum(first));
  Feed(m[1]);
  Feed(m[2]);
  EXPECT_EQ(m_table.NumOfTargets, 0u);
}

TEST_F(AisDecoder, MessagesOfNoUseLeaveTheTableUnchanged)
{
  Bits baseStation;  // message 4: a base station report
  // The fields add up to 168 bits, the full length of the message, so it is passed over for its
  // type and not for its length. The other message below also has 168.
  baseStation.Put(4, 6).Put(0, 2).Put(3669999, 30).Put(0, 130);
  Bits part3;  // message 24 with the part number 3, which does not exist
  part3.Put(24, 6).Put(0, 2).Put(366000001, 30).Put(3, 2).Put(0, 128);
  AISPOOL before = m_table;
  EXPECT_EQ(FeedAll(Sentences(baseStation)), AIS_NOT_USED);
  EXPECT_EQ(FeedAll(Sentences(part3)), AIS_NOT_USED);
  EXPECT_TRUE(TableIs(before));
  // A well-formed message the table has no use for is not an error and must not count as dropped.
  EXPECT_EQ(m_dropped, 0u);
}

// ---- table ----

TEST_F(AisDecoder, FullTableGivesTheRowHeardLongestAgo)
{
  // Static because the callback is a plain function pointer, so its lambda can't capture a local.
  // It is cleared for runs that repeat the test in one process.
  static std::vector<std::pair<ULONG, int>> told;
  told.clear();
  ais_vRegisterGiveWay([](ULONG mmsi, int index) { told.push_back({mmsi, index}); });
  // Row 7 gets the earliest time, and a negative one. Choosing the first row would fail, and so
  // would comparing times as unsigned, where -5 is the latest of all.
  for (int i = 0; i < AIS_MAX_TARGETS; i++)
    FeedAll(Sentences(Encode(Position{.mmsi = 200000000 + i})), i == 7 ? -5 : 100 + i);
  ASSERT_EQ(m_table.NumOfTargets, (UINT)AIS_MAX_TARGETS);
  EXPECT_EQ(FeedAll(Sentences(Encode(Position{.mmsi = 366000001})), 500), AIS_OK);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair((ULONG)200000007, 7));
  EXPECT_EQ(m_table.NumOfTargets, (UINT)AIS_MAX_TARGETS);
  EXPECT_EQ(Row(200000007), nullptr);
  // The rows behind the removed one have moved up, and the new ship stands at the end instead of
  // in slot 7.
  EXPECT_EQ(m_table.TargetStruct[AIS_MAX_TARGETS - 1].aisInfo.MMSI, 366000001u);
  for (U32 i = 0; i < m_table.NumOfTargets; i++) EXPECT_TRUE(m_table.TargetStruct[i].aisInfo.validTarget);
}

TEST_F(AisDecoder, RemovedRowsCloseUp)
{
  for (int i = 0; i < 4; i++) FeedAll(Sentences(Encode(Position{.mmsi = 200000000 + i})));
  ais_RemoveTarget(&m_table, 1);
  ais_RemoveTarget(&m_table, 7);   // beyond the rows: nothing
  ais_RemoveTarget(&m_table, -1);
  ASSERT_EQ(m_table.NumOfTargets, 3u);
  EXPECT_EQ(m_table.TargetStruct[0].aisInfo.MMSI, 200000000u);
  EXPECT_EQ(m_table.TargetStruct[1].aisInfo.MMSI, 200000002u);
  EXPECT_EQ(m_table.TargetStruct[2].aisInfo.MMSI, 200000003u);
  // The slot left free at the end must be cleared too, not keep a copy of the row that moved.
  EXPECT_FALSE(m_table.TargetStruct[3].aisInfo.validTarget);
  ais_RemoveTarget(&m_table, 2);
  EXPECT_EQ(m_table.NumOfTargets, 2u);
  // The removed ship is heard again and gets a new row at the end.
  FeedAll(Sentences(Encode(Position{.mmsi = 200000003})));
  EXPECT_EQ(m_table.TargetStruct[2].aisInfo.MMSI, 200000003u);
}

TEST(AisCountry, MaritimeIdentificationDigits)
{
  // The country comes from the first three of nine digits. 1234567 has only seven, so it counts as
  // 001234567 and not as 123, and 4000000000 has ten. 200 lies just below 201, the lowest code in
  // use.
  struct Case {
    ULONG mmsi;
    const char* country;
  } cases[] = {
      {366053209, "United States"}, {338123456, "United States"}, {999123456, "UnKnown"},
      {235001234, "United Kingdom"}, {211222333, "Germany"}, {201000000, "Albania"},
      {775999999, "Venezuela"}, {503123456, "Australia"}, {200000000, "UnKnown"},
      {1234567, "UnKnown"}, {4000000000u, "UnKnown"},
  };
  for (auto& c : cases) EXPECT_STREQ(GetRegInfoFromMMSI(c.mmsi), c.country) << c.mmsi;
}

}  // namespace

// Sun and moon series written from python3-ephem's events decode to those events within one
// DeltaFactor: sunrise and sunset at a station, and the principal moon phases of 2024 to 2026.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "TavBlock.h"
#include "TavMoonPhasePredictor.h"
#include "TavMoonSunPredictor.h"
#include "gen_tavchart_tides.h"
#include "tav_chart_fixture.h"
#include "temp_dir.h"

using namespace TavLib;
using namespace TavTest;
namespace G = GenTavChart;

namespace {

// "S lat lon y m d days": the sun's risings and settings in order from that date; "M y m d y m d":
// the principal moon phases between the dates. Each line "<kind> <Unix milliseconds>".
const char* const kEphem = R"PY(
import sys, ephem
epoch = ephem.Date('1970/1/1')
def ms(d): return '%.0f' % ((d - epoch) * 86400000)
out = []
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == 'S':
        o = ephem.Observer()
        o.lat, o.lon, o.pressure, o.horizon = f[1], f[2], 0, '-0:34'
        o.date = ephem.Date((int(f[3]), int(f[4]), int(f[5])))
        end = o.date + int(f[6])
        while o.date < end:
            r, s = o.next_rising(ephem.Sun()), o.next_setting(ephem.Sun())
            t, kind = (r, 'r') if r < s else (s, 's')
            out.append(kind + ' ' + ms(t))
            o.date = t + ephem.second
    else:
        t = ephem.Date((int(f[1]), int(f[2]), int(f[3])))
        end = ephem.Date((int(f[4]), int(f[5]), int(f[6])))
        events = []
        for kind, step in (('n', ephem.next_new_moon), ('f', ephem.next_first_quarter_moon),
                           ('q', ephem.next_full_moon), ('l', ephem.next_last_quarter_moon)):
            u = t
            while True:
                u = step(u)
                if u > end: break
                events.append((u, kind))
        for u, kind in sorted(events): out.append(kind + ' ' + ms(u))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

bool EphemInstalled() { return system("/usr/bin/python3 -c 'import ephem' >/dev/null 2>&1") == 0; }

struct Event {
  char kind;
  Int64 ms;
};

std::vector<Event> AskEphem(const std::string& query)
{
  const test_support::TempDir made("tav_ephem");
  const std::string& dir = made.path();
  if (dir.empty()) return {};
  std::ofstream(dir + "/oracle.py") << kEphem;
  std::ofstream(dir + "/query.txt") << query << "\n";
  std::vector<Event> events;
  if (system(("/usr/bin/python3 " + dir + "/oracle.py " + dir + "/query.txt " + dir + "/answer.txt").c_str()) == 0) {
    std::ifstream answer(dir + "/answer.txt");
    Event e;
    while (answer >> e.kind >> e.ms) events.push_back(e);
  }
  return events;
}

// Steps scaled by the DeltaFactor must stay within 32 bits: the offset leaves room for the first
// interval (a quarter moon is 10,600 minutes) and for the swings of the later ones.
G::EventHeader Header(UInt16 encoding, UInt32 firstFlag)
{
  G::EventHeader h;
  h.encoding = encoding;
  h.flags = firstFlag | G::Compressed;
  h.deltaFactor = 60000;
  h.positiveDeltaFactor = 16384LL * 60000;
  return h;
}

std::vector<Int64> Instants(const std::vector<Event>& events)
{
  std::vector<Int64> instants;
  for (const Event& e : events) instants.push_back(e.ms);
  return instants;
}

}  // namespace

TEST(TavEphemerisSeries, SunriseAndSunsetOfAStation)
{
  if (!EphemInstalled()) GTEST_SKIP() << "python3-ephem is not installed (scripts/deps.sh installs it)";
  const auto events = AskEphem("S 37.5 -122.5 2024 6 1 60");
  ASSERT_GT(events.size(), 100u);
  const G::EventHeader h = Header(4, events[0].kind == 'r' ? 0x8 : 0x10);
  auto sun = TavMoonSunPredictor::Create(Q(G::EventSeriesOf(h, Instants(events))));
  ASSERT_TRUE(sun);
  EXPECT_EQ(sun->PredictionCount(), int(events.size()) - 1);
  auto p = sun->GetFirst();
  for (size_t k = 0; k < events.size(); ++k, p = sun->GetNext()) {
    ASSERT_TRUE(p.IsValid()) << k;
    EXPECT_LE(std::abs(p.GetDateTime().msecSinceEpoch() - events[k].ms), h.deltaFactor) << k;
    EXPECT_EQ(p.IsRise(), events[k].kind == 'r') << k;
  }
  EXPECT_FALSE(p.IsValid());
}

TEST(TavEphemerisSeries, MoonPhasesOfThreeYears)
{
  if (!EphemInstalled()) GTEST_SKIP() << "python3-ephem is not installed (scripts/deps.sh installs it)";
  const auto events = AskEphem("M 2024 1 1 2026 12 31");
  ASSERT_GT(events.size(), 140u);
  const char kinds[] = "nfql";
  const UInt32 firstFlag = 0x80u << (std::string(kinds).find(events[0].kind));
  const QByteArray table = Q(G::EventSeriesOf(Header(5, firstFlag), Instants(events)));
  auto phases = TavMoonPhasePredictor::Create();
  phases->ProcessBlock(TavBlockPtr(new TavBlock(table, TavBlockId_MoonPhaseTable, TavBlockFlags_None, 0)), 0, {});
  auto p = phases->GetFirst();
  for (size_t k = 0; k < events.size(); ++k, p = phases->GetNext()) {
    ASSERT_TRUE(p.IsValid()) << k;
    EXPECT_LE(std::abs(p.GetDateTime().msecSinceEpoch() - events[k].ms), 60000) << k;
    const bool kindMatches = (events[k].kind == 'n' && p.IsNew()) || (events[k].kind == 'f' && p.IsFirstQuarter()) ||
                             (events[k].kind == 'q' && p.IsFull()) || (events[k].kind == 'l' && p.IsThirdQuarter());
    EXPECT_TRUE(kindMatches) << k << " " << events[k].kind;
  }
  EXPECT_LE(std::abs(phases->LastPredictionDateTime().msecSinceEpoch() - events.back().ms), 60000);
}

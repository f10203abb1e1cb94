// Chart display defaults: every per-preset key of both models, the full run and the restore of
// one preset, start-up defaults that keep stored values, and the mailboxes told of changes.
#include <algorithm>
#include <string>
#include <vector>

#include "model.h"
#include "nav_fixture.h"
#include "t_nav_chart_defaults.h"

using namespace nav_test;

namespace {

// Each case works through the database alone: it stores items by four-character key, calls Run,
// and reads the keys back. A per-preset key is a three-letter stem and a preset digit, so one
// setting has three entries.
class ChartDefaults : public NavTask {
 protected:
  static void Model(bool domestic) { SetU32("SMDL", domestic ? MODEL_DOMESTIC : MODEL_DEFAULT); }
  // With bForce FALSE a value already stored is kept; with TRUE it is overwritten. bCurrentOnly
  // narrows the run to the preset that 'SCCS' holds.
  static void Run(BOOLEAN bForce, BOOLEAN bCurrentOnly)
  {
    T_NAV_vSetChartObjectDefaults(bForce, bCurrentOnly);
    T_NAV_vSetDepthContourLinesDefaults(bForce, bCurrentOnly);
  }
  // Key("SYB", 2) gives "SYB2". The digit is formed by adding to '0', so p must stay within 0 to
  // 9.
  static std::string Key(const char* stem, int p) { return std::string(stem) + (char)('0' + p); }
  static bool Bool(const std::string& k)
  {
    // A fetch that writes nothing leaves the 2 here, and the result is then false. A missing key
    // therefore reads like a stored FALSE, and Exists is used where absence matters.
    BOOLEAN b = 2;
    H_DATABASE_bFetchBoolean(Id(k.c_str()), &b, nullptr, nullptr);
    return b == TRUE;
  }
  // The keys of the new-data mail at a mailbox since the last look.
  static std::vector<std::string> Told(MBOX box)
  {
    // Reading empties the mailbox, so a second call reports only what was sent in between. Mail of
    // other kinds is dropped and freed as well.
    std::vector<std::string> out;
    while (RTXCMSG* r = L_MBOX_Receive(box)) {
      const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)r;
      if (m->Header.Cmd == CMD_ID_NEW_DATA) {
        const FOURCHARID id = m->FourCharId;
        out.push_back({(char)FCC_cChar(id, 0), (char)FCC_cChar(id, 1), (char)FCC_cChar(id, 2), (char)FCC_cChar(id, 3)});
      }
      H_MEMORY_vDumpMail(r);
    }
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& k)
  {
    return std::find(v.begin(), v.end(), k) != v.end();
  }
};

// Preset-0 values of the 23 check items (presets 1 and 2 hold TRUE for each).
const std::vector<std::pair<const char*, bool>> kObjects = {
    {"SYA", true},  {"SYB", false}, {"SYC", true}, {"SYD", true}, {"SYE", true},  {"SYF", true},
    {"SYG", false}, {"SYI", false}, {"SYJ", false}, {"SYK", false}, {"SYL", true}, {"SYM", true},
    {"SYO", true},  {"SYP", true},  {"SYQ", true}, {"SYR", true}, {"SYS", true},  {"SYT", true},
    {"SYU", true},  {"SYV", true},  {"SYW", true}, {"SYX", false}, {"SYZ", true}, {"SZA", false}};

// Indexed by preset: 'SDY0' is expected to be 4, 'SDY1' 3 and 'SDY2' 1.
const U32 kShading[3] = {4, 3, 1};

TEST_F(ChartDefaults, EveryPresetKeyOfBothModels)
{
  for (bool domestic : {false, true}) {
    // The run below is not forced and keeps what it finds, so the second model needs an empty
    // database or it would be checked against the first model's values.
    EmptyDatabase();
    Model(domestic);
    Run(FALSE, FALSE);
    // The domestic defaults are round numbers of feet held in metres: 10 ft is 3.048 against 3.0
    // for the other model, so the tolerance of 1e-4 tells the two apart.
    const double ft = 0.3048;
    for (int p = 0; p < 3; p++) {
      for (const auto& o : kObjects) EXPECT_EQ(Bool(Key(o.first, p)), p == 0 ? o.second : true) << Key(o.first, p);
      const double filter = p ? 0.0 : domestic ? 10 * ft : 3.0;
      EXPECT_NEAR(Float(Key("SYH", p).c_str()), filter, 1e-4) << p << domestic;
      EXPECT_EQ(Float(Key("SYN", p).c_str()), 0.0f);
      EXPECT_TRUE(Bool(Key("SCL", p)));
      EXPECT_EQ(U32Item(Key("SDv", p).c_str()), 0u);
      EXPECT_NEAR(Float(Key("SDw", p).c_str()), domestic ? 18000 * ft : 5400.0, 1e-2);
      EXPECT_EQ(Float(Key("SDx", p).c_str()), 0.0f);
      EXPECT_EQ(U32Item(Key("SDy", p).c_str()), 0u);
      EXPECT_TRUE(Bool(Key("SDS", p)));
      // Preset 0 expects 15.24 m (50 ft) or 15 m, presets 1 and 2 expect 30.48 m (100 ft) or 30 m.
      const double palette = p == 0 ? (domestic ? 50 * ft : 15.0) : (domestic ? 100 * ft : 30.0);
      EXPECT_NEAR(Float(Key("SDW", p).c_str()), palette, 1e-3) << p << domestic;
      EXPECT_EQ(Float(Key("SDX", p).c_str()), 0.0f);
      EXPECT_EQ(U32Item(Key("SDY", p).c_str()), kShading[p]);
      EXPECT_EQ(U32Item(Key("SDZ", p).c_str()), 20u);
    }
    EXPECT_EQ(U32Item("SCCS"), 0u);
    EXPECT_EQ(U32Item("SCCR"), 0u);
  }
}

TEST_F(ChartDefaults, StartUpKeepsStoredValuesAndAForcedRunResetsBothPanes)
{
  // Both stored values differ from the defaults (FALSE and 0), so a run that overwrote them would
  // show.
  H_DATABASE_bUpdateEverythingBoolean(FCC("SYB0"), TRUE, P_NVR, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SCCS"), 2, P_NVR, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  Run(FALSE, FALSE);
  EXPECT_TRUE(Bool("SYB0")) << "a stored value survives a start";
  EXPECT_EQ(U32Item("SCCS"), 2u);
  SetU32("SCCR", 1);
  Run(TRUE, FALSE);
  EXPECT_FALSE(Bool("SYB0"));
  EXPECT_EQ(U32Item("SCCS"), 0u);
  EXPECT_EQ(U32Item("SCCR"), 0u);
}

TEST_F(ChartDefaults, RestoringPresetOneRewritesOnlyItsKeys)
{
  Run(TRUE, FALSE);
  // Preset 1 is made current. 'SCCR' gets another number, so a reset or a mix-up of the two panes'
  // items would be noticed below.
  SetU32("SCCS", 1);
  SetU32("SCCR", 2);
  // All three presets get the same values, none of them a default, so each key shows whether it
  // was rewritten.
  for (int p = 0; p < 3; p++) {
    SetBool(Key("SYA", p).c_str(), false);
    SetU32(Key("SDY", p).c_str(), 5);
    SetFloat(Key("SDW", p).c_str(), 99.0f);
  }
  Run(TRUE, TRUE);
  for (int p = 0; p < 3; p++) {
    EXPECT_EQ(Bool(Key("SYA", p)), p == 1) << p;
    EXPECT_EQ(U32Item(Key("SDY", p).c_str()), p == 1 ? 3u : 5u) << p;
    EXPECT_EQ(Float(Key("SDW", p).c_str()), p == 1 ? 30.0f : 99.0f) << p;
  }
  // A full forced run sets both selections to 0, as the case above shows; a restore of one preset
  // must leave them.
  EXPECT_EQ(U32Item("SCCS"), 1u);
  EXPECT_EQ(U32Item("SCCR"), 2u);
  // A preset out of range forms no key: nothing is written.
  SetU32("SCCS", 7);
  SetBool("SYA1", false);
  Run(TRUE, TRUE);
  EXPECT_FALSE(Bool("SYA1"));
  EXPECT_FALSE(Exists("SYA7"));
}

TEST_F(ChartDefaults, NavigationAndChartTasksAreTold)
{
  Run(FALSE, FALSE);
  // The first run stores the defaults and so may send mail of its own. Both boxes are emptied to
  // leave only the changes made below.
  Told(M_NAV);
  Told(M_CHART);
  SetBool("SYA0", false);  // navaids: both
  SetBool("SYB0", true);   // labels: the chart task only
  SetU32("SCCS", 1);
  SetBool("SDz2", true);
  SetBool("SDS1", false);
  SetBool("SDH0", true);
  // Each box is read once and the list kept, because Told takes the mail away and several keys are
  // looked up in it.
  auto nav = Told(M_NAV), chart = Told(M_CHART);
  for (const char* k : {"SYA0", "SCCS", "SDz2", "SDS1"}) EXPECT_TRUE(Has(nav, k)) << k;
  EXPECT_FALSE(Has(nav, "SYB0"));
  for (const char* k : {"SYA0", "SYB0", "SCCS", "SDS1", "SDH0"}) EXPECT_TRUE(Has(chart, k)) << k;
  // 'SCCS' also on an update with the same value; a navaid key only on a change.
  SetU32("SCCS", 1);
  SetBool("SYA0", false);
  nav = Told(M_NAV);
  EXPECT_TRUE(Has(nav, "SCCS"));
  EXPECT_FALSE(Has(nav, "SYA0"));
  Told(M_CHART);
}

}  // namespace

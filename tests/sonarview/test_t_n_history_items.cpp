// The sonar settings items: each one's type, default, data kind, name, notification and
// priority; the model, ice-mode and 360-mode variants; the transducer chosen for each sonar
// source.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "model.h"
#include "s_transducer.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_startup.h"

using sonarview_test::Key;
using sonarview_test::NoSleep;

namespace {

// Picks the DB_DATA_TYPE member that Read and ValueOf use for an item: S takes s32Val, F takes
// fVal, and U and B both take u32Val. B is separate from U only so that Other flips the value
// between 0 and 1 where it would add 1 to a number.
enum Kind { U, S, F, B };
// The mail expected in the history mailbox when an item is written: NONE gives no mail at all, CHG
// one mail when the value differs from the one held, CHG_UPD one mail even when the same value is
// written again.
enum Notify { NONE, CHG, CHG_UPD };
// How registration treats a value already stored at P_NVR. REG: it survives a normal start but
// yields to forced defaults. NORMAL: the default replaces it in both cases. UNOWNED: it survives
// both, and the data type and a missing name are not checked for such an item.
enum Prio { REG, NORMAL, UNOWNED };

// One row of expectations, shared by the tests that loop over kItems. A row added here is
// therefore checked for its default, its mails and its behaviour with stored values at once, so
// all of its columns must be right.
struct Item {
  const char* key;
  Kind kind;
  double value;  // default on a normal start of an international model outside ice mode
  Notify notify;
  Prio prio;
  DATA_TYPE type;
  const char* name;  // English entry, or null
};

// The database holds lengths in metres, so expectations given in feet are multiplied by this: 15
// feet are 15 * 0.3048 = 4.572.
const double M = 0.3048;  // feet in metres

// clang-format off
const Item kItems[] = {
    {"SV14", B, 0, NONE, REG, D_UNKNOWN, "2D View"},          {"SVSO", B, 1, NONE, REG, D_UNKNOWN, "2D View"},
    {"SVDO", B, 1, NONE, REG, D_UNKNOWN, "DI View"},          {"SV13", B, 1, NONE, REG, D_UNKNOWN, "Flasher View"},
    {"SV12", B, 1, NONE, REG, D_UNKNOWN, "Flasher/2D View"},  {"SV18", B, 1, NONE, REG, D_UNKNOWN, "Chart/Flasher View"},
    {"SV11", B, 1, NONE, REG, D_UNKNOWN, "Flasher/2D Zoom View"},
    {"SVSS", B, 0, NONE, REG, D_UNKNOWN, "Split Sonar View"}, {"SV16", B, 0, NONE, REG, D_UNKNOWN, "Split Sonar View"},
    {"SV15", B, 0, NONE, REG, D_UNKNOWN, "Big Digits View"},  {"SV10", B, 0, NONE, REG, D_UNKNOWN, "2D Zoom View"},
    {"SVSZ", B, 1, NONE, REG, D_UNKNOWN, "2D Zoom View"},     {"SVBD", B, 1, NONE, REG, D_UNKNOWN, "Big Digits View"},
    {"SVSV", B, 1, NONE, REG, D_UNKNOWN, "SI View"},          {"SVDZ", B, 1, NONE, REG, D_UNKNOWN, "DI/SI/2D View"},
    {"SVS2", B, 1, NONE, REG, D_UNKNOWN, "SI/2D View"},       {"SVSH", B, 0, NONE, REG, D_UNKNOWN, "SI/SI View"},
    {"SVDH", B, 1, NONE, REG, D_UNKNOWN, "SI/DI View"},       {"SSDH", B, 1, NONE, REG, D_UNKNOWN, "SI/2D/DI View"},
    {"SVDS", B, 0, NONE, REG, D_UNKNOWN, "DI/SI View"},       {"SV2D", B, 1, NONE, REG, D_UNKNOWN, "DI/2D View"},
    {"SVPD", B, 1, NONE, REG, D_UNKNOWN, "360 View"},         {"SVPH", B, 1, NONE, REG, D_UNKNOWN, "360 View"},
    {"SVP2", B, 1, NONE, REG, D_UNKNOWN, "360/2D View"},      {"SVP3", B, 1, NONE, REG, D_UNKNOWN, "360/Chart View"},
    {"SVP4", B, 1, NONE, REG, D_UNKNOWN, "360/DI View"},      {"SVP5", B, 1, NONE, REG, D_UNKNOWN, "360/2D/DI View"},
    {"SZS2", S, 30, CHG, REG, D_UNKNOWN, nullptr},  {"SZSH", S, 50, CHG, REG, D_UNKNOWN, nullptr},
    {"SZDH", S, 50, CHG, REG, D_UNKNOWN, nullptr},  {"SZDS", S, 30, CHG, REG, D_UNKNOWN, nullptr},
    {"SZFZ", S, 62, NONE, NORMAL, D_UNKNOWN, nullptr}, {"SZGZ", S, 62, NONE, NORMAL, D_UNKNOWN, nullptr},
    {"SZHZ", S, 62, NONE, NORMAL, D_UNKNOWN, nullptr}, {"SZD2", S, 50, CHG, REG, D_UNKNOWN, nullptr},
    {"SZD3", S, 50, CHG, REG, D_UNKNOWN, nullptr},  {"SZC1", S, 30, NONE, REG, D_UNKNOWN, nullptr},
    {"SZC2", S, 30, CHG, REG, D_UNKNOWN, nullptr},  {"SZC4", S, 30, CHG, REG, D_UNKNOWN, nullptr},
    {"SZDZ", S, 30, CHG, REG, D_UNKNOWN, nullptr},  {"SZP2", S, 40, CHG, REG, D_UNKNOWN, nullptr},
    {"SZPC", S, 40, CHG, REG, D_UNKNOWN, nullptr},  {"SZP4", S, 40, CHG, REG, D_UNKNOWN, nullptr},
    {"SZP5", S, 40, CHG, REG, D_UNKNOWN, nullptr},
    // display and sonar settings
    {"SSVL", B, 0, CHG_UPD, REG, D_UNKNOWN, "SI Range Lines"}, {"SSIN", B, 1, CHG_UPD, REG, D_UNKNOWN, "SI Navigation"},
    {"SIRO", B, 1, CHG_UPD, REG, D_UNKNOWN, "SI Readouts"},    {"CSIR", F, 0, CHG, NORMAL, D_DEPTH, nullptr},
    {"ICSI", U, 0, NONE, REG, D_UNKNOWN, nullptr},   {"SSIE", U, 0, NONE, REG, D_UNKNOWN, nullptr},
    {"SSSL", U, 0, CHG, REG, D_UNKNOWN, nullptr},    {"SDSL", U, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SPAL", U, 1, NONE, REG, D_UNKNOWN, "Color Palette"},     {"SSPL", U, 3, CHG, REG, D_UNKNOWN, "Sonar"},
    {"SCW0", U, 1, CHG, REG, D_UNKNOWN, nullptr},    {"SCW1", U, 1, CHG, REG, D_UNKNOWN, nullptr},
    {"SCW2", U, 0, CHG, REG, D_UNKNOWN, nullptr},    {"SCW7", U, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SCH0", U, 1, NONE, REG, D_UNKNOWN, nullptr},   {"SCH1", U, 1, NONE, REG, D_UNKNOWN, nullptr},
    {"SCH2", U, 0, NONE, REG, D_UNKNOWN, nullptr},   {"SCH7", U, 0, NONE, REG, D_UNKNOWN, nullptr},
    {"SCLB", U, 1, NONE, REG, D_UNKNOWN, nullptr},   {"SVMS", U, 0, NONE, REG, D_UNKNOWN, nullptr},
    {"SSCI", B, 1, CHG, REG, D_UNKNOWN, "Color Bar"},          {"SSTO", B, 0, CHG, REG, D_UNKNOWN, "Temperature"},
    {"SSBV", U, 0, CHG, REG, D_UNKNOWN, "Bottom View"},
    {"SSLD", F, 0, NONE, REG, D_DEPTH, nullptr},     {"YSLD", F, 0, CHG, REG, D_DEPTH, nullptr},
    {"SSUD", F, 0, CHG, REG, D_DEPTH, nullptr},
    {"SSS2", U, 10, CHG, REG, D_UNKNOWN, "2D Sensitivity"},    {"SDLC", U, 10, CHG, REG, D_UNKNOWN, "Sensitivity"},
    {"SSS8", S, 0, CHG, REG, D_SIGNED32, "83kHz Balance"},     {"SSS5", S, 0, CHG, REG, D_SIGNED32, "50kHz Sensitivity"},
    {"S2SG", U, 20, CHG, REG, D_UNKNOWN, nullptr},
    {"SSS4", S, 0, CHG, REG, D_SIGNED32, "455kHz Balance"},
    {"SDSC", U, 6, CHG, REG, D_UNKNOWN, nullptr},    {"SSSC", U, 6, CHG, REG, D_UNKNOWN, nullptr},
    {"SSST", S, 256, NONE, REG, D_SIGNED32, "TVG Adjust"},     {"SSSS", S, 10, CHG, REG, D_SIGNED32, nullptr},
    {"SSSN", U, 10, CHG, REG, D_UNKNOWN, nullptr},   {"SSSG", U, 10, NONE, REG, D_UNKNOWN, nullptr},
    {"SMSC", U, 6, CHG, REG, D_UNKNOWN, nullptr},    {"SNIM", B, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SMSS", S, 10, CHG, REG, D_SIGNED32, nullptr},  {"SMSN", U, 10, CHG, REG, D_UNKNOWN, nullptr},
    {"SMSG", U, 10, CHG, REG, D_UNKNOWN, nullptr},   {"SMSL", U, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SDSS", S, 10, CHG, REG, D_SIGNED32, nullptr},  {"SDSN", U, 10, CHG, REG, D_UNKNOWN, nullptr},
    {"SDSG", U, 10, NONE, REG, D_UNKNOWN, nullptr},  {"SSWV", U, 3, CHG, REG, D_UNKNOWN, nullptr},
    {"SSWU", U, 1, CHG, REG, D_UNKNOWN, nullptr},    {"SSWL", U, 2, CHG, REG, D_UNKNOWN, nullptr},
    {"SSZL", U, 0, CHG, REG, D_UNKNOWN, "Zoom Level"},         {"SSBL", B, 0, CHG, REG, D_UNKNOWN, "Floorhold"},
    {"SSBR", F, 5, CHG, REG, D_DEPTH, "Bottom Range"},         {"SSZB", S, 25, CHG, REG, D_PERCENT, nullptr},
    {"SSWF", U, 140, CHG, REG, D_UNKNOWN, "DerudAdiz Level"},
    {"SUDP", U, U_METRES, NONE, REG, D_UNITS, "Units - Depth"}, {"YUDP", U, U_METRES, CHG, REG, D_UNITS, "Units - Depth"},
    {"SSSP", U, 5, CHG, REG, D_UNKNOWN, "Chart Speed"},        {"SICA", U, 0, NONE, REG, D_UNKNOWN, nullptr},
    {"YICR", U, 0, CHG, NORMAL, D_UNKNOWN, nullptr}, {"SICR", U, 0, NONE, NORMAL, D_UNKNOWN, nullptr},
    {"CICZ", U, 0, CHG, REG, D_UNKNOWN, nullptr},    {"SICS", U, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SSRF", U, 66, CHG, REG, D_UNKNOWN, nullptr},   {"SFRW", U, 66, CHG, REG, D_UNKNOWN, nullptr},
    {"SFRT", F, 0, CHG, REG, D_UNKNOWN, nullptr},    {"SSRW", U, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SSRT", F, 1, CHG, REG, D_UNKNOWN, nullptr},    {"SZRW", U, 66, CHG, REG, D_UNKNOWN, nullptr},
    {"SZRT", F, 0, CHG, REG, D_UNKNOWN, nullptr},    {"SSQL", U, 1, CHG, REG, D_UNKNOWN, nullptr},
    {"CSCH", U, 480, CHG, UNOWNED, D_UNKNOWN, nullptr}, {"CSCW", U, 400, CHG, UNOWNED, D_UNKNOWN, nullptr},
    {"YSWA", U, 0, CHG, UNOWNED, D_UNKNOWN, nullptr},   {"SDBW", U, 2, CHG, UNOWNED, D_UNKNOWN, nullptr},
    {"ISEN", B, 1, CHG, UNOWNED, D_UNKNOWN, nullptr},
    {"SSAS", F, 8 * 0.44704, CHG, NORMAL, D_SPEED, nullptr},
    {"SSSV", U, 1, NONE, REG, D_UNKNOWN, "Beam Select"},       {"YSSV", U, 1, CHG_UPD, REG, D_UNKNOWN, "Beam Select"},
    // ranges
    {"SSSR", F, 30, CHG, REG, D_DISTANCE_SHORT, "SI Range"},   {"SSDR", F, 30, NONE, REG, D_DISTANCE_SHORT, "SI Range"},
    {"YSSR", F, 30, CHG, REG, D_DISTANCE_SHORT, "SI Range"},   {"SASR", F, 25, NONE, REG, D_DISTANCE_SHORT, "360 Range"},
    {"YASR", F, 25, CHG, REG, D_DISTANCE_SHORT, "360 Range"},  {"SIOL", F, 0, CHG, REG, D_DEPTH, "SI Range"},
    {"SIOR", F, 0, CHG, REG, D_DEPTH, "SI Range"},
    // display, playback and 360
    {"SSDL", U, 3, CHG, REG, D_UNKNOWN, "Depth Lines"},        {"SSFI", B, 0, NONE, REG, D_UNKNOWN, "Fintrace +"},
    {"YSFI", B, 0, CHG, REG, D_UNKNOWN, "Fintrace +"},         {"SSFA", U, 0, NONE, REG, D_UNKNOWN, "Fish Alarm"},
    {"YSFA", U, 0, CHG, REG, D_UNKNOWN, "Fish Alarm"},         {"CSPD", F, 30, CHG, UNOWNED, D_DEPTH, nullptr},
    {"SSZW", U, 320, CHG, REG, D_UNKNOWN, nullptr},
    {"MSSC", B, 0, CHG_UPD, REG, D_UNKNOWN, "360 View"},       {"MSSD", B, 0, CHG_UPD, REG, D_UNKNOWN, "360 View"},
    {"IMSS", U, 0, NONE, REG, D_UNKNOWN, nullptr},   {"YMSE", U, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SSPB", U, 3, CHG, REG, D_UNKNOWN, nullptr},    {"YSPS", U, 4, CHG, REG, D_UNKNOWN, nullptr},
    {"SSPS", U, 4, CHG, REG, D_UNKNOWN, nullptr},    {"SSPO", U, 1, CHG, REG, D_UNKNOWN, nullptr},
    {"PPIZ", U, 0, NONE, REG, D_UNKNOWN, nullptr},   {"SADS", F, 0, CHG_UPD, REG, D_SPEED, nullptr},
    {"YADS", F, 0, CHG_UPD, REG, D_SPEED, nullptr},  {"SMDD", U, 8, CHG, REG, D_UNKNOWN, "360 Depth"},
    {"SRNG", B, 1, CHG, REG, D_UNKNOWN, nullptr},    {"SMSB", B, 1, CHG, REG, D_UNKNOWN, nullptr},
    {"Y36A", S, 222, NONE, NORMAL, D_UNKNOWN, nullptr}, {"Y36B", S, 444, NONE, NORMAL, D_UNKNOWN, nullptr},
    {"SMHL", S, 0, NONE, REG, D_SIGNED32, nullptr},  {"YMHL", S, 0, CHG, REG, D_SIGNED32, nullptr},
    {"MHLE", U, 0, CHG, REG, D_UNSIGNED32, nullptr}, {"MAVG", B, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SARM", B, 0, CHG_UPD, REG, D_UNKNOWN, nullptr}, {"M36P", U, 2400, NONE, NORMAL, D_UNKNOWN, nullptr},
    {"YSPL", U, 1, CHG, REG, D_UNKNOWN, nullptr},
    // terrain, CHIRP, readouts and gamma corrections
    {"SITM", B, 0, CHG, REG, D_UNKNOWN, nullptr},    {"SMTM", B, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SCFB", B, 1, CHG, REG, D_UNKNOWN, "Frequency Label"},
    {"SCMC", S, 0, CHG, REG, D_SIGNED32, "Medium Sensitivity Offset"},
    {"SCLS", S, 0, CHG, REG, D_SIGNED32, "Low Sensitivity Offset"},
    {"SCHS", S, 0, CHG, REG, D_SIGNED32, "High (455 kHz) Sensitivity Offset"},
    {"SCDW", B, 0, NONE, REG, D_UNKNOWN, nullptr},   {"SCIW", B, 0, NONE, REG, D_UNKNOWN, nullptr},
    {"SSGC", U, 0, CHG, REG, D_UNKNOWN, nullptr},    {"SDGC", U, 0, CHG, REG, D_UNKNOWN, nullptr},
    {"SMGC", U, 1, CHG, REG, D_UNKNOWN, nullptr},
    {"TSMG", U, M_HISTORY, NONE, NORMAL, D_MAILBOX, nullptr},
};
// clang-format on

double Read(const Item& it)
{
  // Zeroed first, so the result is never indeterminate if the fetch writes nothing.
  DB_DATA_TYPE v = {};
  H_DATABASE_bFetch(Key(it.key), &v, nullptr, nullptr);
  switch (it.kind) {
    case S: return v.s32Val;
    case F: return v.fVal;
    default: return v.u32Val;
  }
}

// The reverse of Read: puts a table number into the member that belongs to the kind. The integer
// casts cut off fractions, so U, S and B rows need whole numbers; F rows are rounded to F32, which
// is why values are compared with a tolerance.
DB_DATA_TYPE ValueOf(Kind k, double d)
{
  DB_DATA_TYPE v = {};
  if (k == F) v.fVal = (F32)d;
  else if (k == S) v.s32Val = (S32)d;
  else v.u32Val = (U32)d;
  return v;
}

// Another value of the item's kind.
double Other(const Item& it) { return it.kind == B ? (it.value ? 0 : 1) : it.value + 1; }

// Receives until the mailbox returns null and releases each mail. A mail left behind would be
// counted by a later MailsFor and would keep its memory occupied.
void DrainMail()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_HISTORY)) H_MEMORY_vDumpMail(m);
}

// New-data mails for the key now waiting in the history mailbox (all are released).
int MailsFor(FOURCHARID key)
{
  // The whole mailbox is emptied, mails for other keys included, so the count covers everything
  // since the last drain and a second call straight away gives 0. Call it directly after the write
  // under test.
  int n = 0;
  while (RTXCMSG* m = L_MBOX_Receive(M_HISTORY)) {
    const MESSAGE_NEW_DATA* d = (const MESSAGE_NEW_DATA*)m;
    // The command is compared before the key, because the cast to MESSAGE_NEW_DATA only has a
    // meaning for a mail of that command.
    if (d->Header.Cmd == CMD_ID_NEW_DATA && d->FourCharId == key) n++;
    H_MEMORY_vDumpMail(m);
  }
  return n;
}

// Every item gone for readers; the nodes stay, so that many tests fit the memory partitions.
void ClearDatabase()
{
  // Keys are collected first and deleted in a second pass, so that no entry disappears while the
  // search is still walking over the entries. Only keys beginning with a capital letter are found,
  // which covers every key in kItems.
  std::vector<FOURCHARID> keys;
  for (char c = 'A'; c <= 'Z'; c++) {
    // The structure carries the progress of the search from one call to the next, so each letter
    // begins with a zeroed one.
    MULTI_FETCH_CONTROL_STRUCTURE ctl = {};
    ctl.cMatch = c;
    while (H_DATABASE_bFetchNextBeginningWith(&ctl)) keys.push_back(ctl.id);
  }
  for (FOURCHARID k : keys) H_DATABASE_vDeleteEntry(k);
}

// Fixture for registration tests. The database, the mailbox and T_N_HISTORY_tTask are global and
// outlive a test, so SetUp brings them back to a known start. A test then writes its preconditions
// with Set, calls Register and reads the results; anything written after Register takes effect
// only through a further registration or as a mail.
class SonarItems : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    sonarview_test::InitOnce();
    // The mailbox needs its semaphore before the first registration, as subscribed items post
    // their mails to M_HISTORY.
    L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
    // Replaces the task's sleep function, so that registration does not really wait during the
    // tests.
    T_N_HISTORY_vSetSleepForTest(NoSleep);
    H_DATABASE_vInit();
  }
  void SetUp() override
  {
    // The order matters: the mailbox is drained after the deletions so that any mail they cause
    // goes too, and 'CCST' is written last because clearing the database would remove it again.
    ClearDatabase();
    DrainMail();
    T_N_HISTORY_tTask = {};
    Set("CCST", STATE_NORMAL_RUN);
  }
  void TearDown() override { DrainMail(); }
  static void Set(const char* key, U32 v, U32 prio = P_NORMAL) { H_DATABASE_bUpdateValueU32(Key(key), v, prio); }
  // The fallback marks an entry that could not be read. Tests compare with 0xDEAD to prove that
  // registration did not write an item, which a fallback of 0 could not tell from a stored 0.
  static U32 Get(const char* key, U32 fallback = 0xDEADu)
  {
    U32 v = fallback;
    H_DATABASE_bFetchU32(Key(key), &v, nullptr, nullptr);
    return v;
  }
  static float GetF(const char* key)
  {
    // A failed fetch shows up as -1, which none of the lengths and ratios compared through this
    // helper can equal.
    F32 v = -1;
    H_DATABASE_bFetchFloat(Key(key), &v, nullptr, nullptr);
    return v;
  }
  static void Register(BOOLEAN forced = FALSE)
  {
    // The mails of the registration itself are dropped, so a later MailsFor counts only what the
    // test causes. A test that wants to see those mails has to call
    // T_N_HISTORY_vRegisterDatabaseItems directly.
    T_N_HISTORY_vRegisterDatabaseItems(forced);
    DrainMail();
  }
  // A transducer of the catalogue whose sources are exactly `sources`; 0 when none.
  static U32 TransducerWith(U32 sources)
  {
    // The source mask must match exactly: for 0x7 a transducer with sources 0xF is passed over.
    // The lowest matching number wins.
    for (U32 id = 1; id <= 38; id++)
      if (S_TRANSDUCER_u32GetSonarSources(id) == sources) return id;
    return 0;
  }
};

TEST_F(SonarItems, EveryItemHasItsTypeDefaultKindAndName)
{
  Register();
  for (const Item& it : kItems) {
    SCOPED_TRACE(it.key);
    DB_ATTRIBUTES a = {};
    // An assertion that fails here leaves the whole test, so the rows after a missing item are not
    // checked in that run.
    ASSERT_TRUE(H_DATABASE_bFetch(Key(it.key), nullptr, nullptr, &a));
    EXPECT_NEAR(Read(it), it.value, 1e-4);
    if (it.prio != UNOWNED) {
      EXPECT_EQ(a.DataType, it.type);
    }
    if (it.name) {
      // Has to be an ASSERT: the next lines dereference the text table.
      ASSERT_NE(a.ppcText, nullptr);
      EXPECT_STREQ(a.ppcText[0], it.name);
      std::string wide;  // the Unicode languages hold the 16-bit form
      // Each character is two bytes, high byte first, and a pair of zero bytes ends the text. "2D"
      // is 00 32 00 44 00 00: c[1] picks 32 and then 44, and the loop stops at the third pair.
      // Testing c[0] alone would stop at the first character.
      for (const char* c = a.ppcText[26]; c[0] != 0 || c[1] != 0; c += 2) wide += c[1];
      EXPECT_EQ(wide, it.name);
    } else if (it.prio != UNOWNED) {
      EXPECT_EQ(a.ppcText, nullptr);
    }
    EXPECT_EQ(a.u32TimeOut, (U32)DB_NEVER_STALE);
  }
}

TEST_F(SonarItems, SubscriptionsFollowChangesAndUpdatesAsListed)
{
  Register();
  for (const Item& it : kItems) {
    SCOPED_TRACE(it.key);
    const FOURCHARID k = Key(it.key);
    // Guaranteed to differ from the registered default, so the first write below is a real change:
    // 'SSSP' goes from 5 to 6, 'ISEN' from 1 to 0.
    const DB_DATA_TYPE other = ValueOf(it.kind, Other(it));
    // Written at P_HIGHEST so that the priority used at registration cannot hold the write back
    // and hide a missing mail.
    H_DATABASE_bUpdateValue(k, other, P_HIGHEST);
    EXPECT_EQ(MailsFor(k), it.notify == NONE ? 0 : 1) << "on a change";
    // The same value a second time separates CHG, which stays silent, from CHG_UPD, which sends
    // again.
    H_DATABASE_bUpdateValue(k, other, P_HIGHEST);
    EXPECT_EQ(MailsFor(k), it.notify == CHG_UPD ? 1 : 0) << "on an unchanged update";
  }
  // Items followed without being written here, and the depth's invalidation.
  for (const char* k : {"CVEW", "CVAS", "CCST", "ELPM", "ENPM", "YST1", "YST4", "SLNG", "SDBO", "SC54", "YMDI", "YCFT"}) {
    SCOPED_TRACE(k);
    Set(k, 77, P_HIGHEST);
    EXPECT_EQ(MailsFor(Key(k)), 1);
  }
  Set("IDEP", 5, P_HIGHEST);
  // Drops the mail of the write above, so the one counted afterwards can only come from giving up
  // the ownership.
  DrainMail();
  H_DATABASE_vRelinquishOwnership(FCC("IDEP"));
  EXPECT_EQ(MailsFor(FCC("IDEP")), 1);
}

TEST_F(SonarItems, RestoredValuesWinUnlessDefaultsAreForcedOrThePriorityIsFixed)
{
  // Stands in for the restore from non-volatile memory, which has to come before registration.
  // 'TSMG' is left out because it holds a mailbox number, and M_HISTORY + 1 would name a different
  // mailbox.
  for (const Item& it : kItems)
    if (strcmp(it.key, "TSMG") != 0) H_DATABASE_bUpdateValue(Key(it.key), ValueOf(it.kind, Other(it)), P_NVR);
  Register();
  for (const Item& it : kItems) {
    SCOPED_TRACE(it.key);
    if (strcmp(it.key, "TSMG") == 0) continue;
    // For example 'SZFZ' is stored as 63 and returns to 62, while 'SSSP' keeps its stored 6.
    const bool replaced = it.prio == NORMAL;
    EXPECT_NEAR(Read(it), replaced ? it.value : Other(it), 1e-4) << "normal start";
    DB_ATTRIBUTES a = {};
    H_DATABASE_bFetch(Key(it.key), nullptr, nullptr, &a);
    if (it.name) {
      EXPECT_TRUE(a.ppcText && strcmp(a.ppcText[0], it.name) == 0) << "a restored value keeps its name";
    }
  }
  // Runs on the values the first registration left, without clearing: 'SSSP' now falls from 6 to
  // its default 5, whereas the unowned 'CSCH' remains at 481.
  Register(TRUE);
  for (const Item& it : kItems) {
    SCOPED_TRACE(it.key);
    if (strcmp(it.key, "TSMG") == 0 || strcmp(it.key, "YUDP") == 0) continue;
    EXPECT_NEAR(Read(it), it.prio == UNOWNED ? Other(it) : it.value, 1e-4) << "forced defaults";
  }
}

TEST_F(SonarItems, ADomesticModelStartsInFeet)
{
  Set("SMDL", MODEL_DOMESTIC);
  // Makes sure the model setting is really seen as domestic; otherwise every value below would
  // fail for a misleading reason.
  ASSERT_TRUE(MODEL_bDomesticModel());
  Register();
  EXPECT_EQ(Get("SUDP"), (U32)U_FEET);
  EXPECT_EQ(Get("YUDP"), (U32)U_FEET);
  EXPECT_NEAR(GetF("SSBR"), 15 * M, 1e-4);
  // Round numbers in feet, not conversions of the metric defaults: 100 feet are 30.48 m against 30
  // m, and 80 feet are 24.384 m against 25 m.
  for (const char* k : {"SSSR", "SSDR", "YSSR"}) EXPECT_NEAR(GetF(k), 100 * M, 1e-4) << k;
  for (const char* k : {"SASR", "YASR"}) EXPECT_NEAR(GetF(k), 80 * M, 1e-4) << k;
  EXPECT_EQ(SonarViewInfo.unitsDepth, U_FEET);
  EXPECT_NEAR(SonarViewInfo.fMinDepthRangeDifference, 10 * M, 1e-4);
}

TEST_F(SonarItems, AnImpossibleStoredDepthUnitIsReplacedNotFatal)
{
  Set("YUDP", 99, P_NVR);
  Register();
  EXPECT_EQ(Get("YUDP"), (U32)U_METRES);
  EXPECT_EQ(SonarViewInfo.unitsDepth, U_METRES);
  EXPECT_NEAR(SonarViewInfo.fMinDepthRangeDifference, 3.0, 1e-4);
  // P_HIGHEST lets this replace the unit set by the first registration. The second registration
  // then derives the smallest range difference from it: 2 fathoms, 3.6576 m, where metres give 3 m
  // and feet give 10 feet.
  Set("YUDP", U_FATHOMS, P_HIGHEST);
  Register();
  EXPECT_NEAR(SonarViewInfo.fMinDepthRangeDifference, 2 * 1.8288, 1e-3);
}

TEST_F(SonarItems, IceModeChangesTheDefaultsAndLeavesTheImagingSourcesAlone)
{
  // Ice mode has to be stored before registration, since it selects the defaults. Compared with
  // kItems, 'SSS2' becomes 12 in place of 10, 'SSPL' 10 in place of 3, and the views listed below
  // swap 0 and 1.
  Set("SICE", TRUE, P_NVR);
  Set("SSTS", TransducerWith(0x7), P_NVR);
  Set("ITXD", 1);
  Register();
  EXPECT_EQ(Get("SSS2"), 12u);
  EXPECT_EQ(Get("SSPL"), 10u);
  EXPECT_EQ(Get("SBAK"), 7u);
  for (const char* k : {"SV14", "SV16", "SV15", "SV10"}) EXPECT_EQ(Get(k), 1u) << k;
  for (const char* k : {"SVSO", "SVDO", "SVSV", "SVP2", "SVPD"}) EXPECT_EQ(Get(k), 0u) << k;
  EXPECT_NEAR(GetF("SFRT"), 1.0, 1e-6);
  EXPECT_NEAR(GetF("SZRT"), 1.0, 1e-6);
  // Reading the fallback proves these three were not written at all, not merely set to 0; 'YST1'
  // below is still written.
  for (const char* k : {"YST2", "YST3", "YST4"}) EXPECT_EQ(Get(k), 0xDEADu) << k;
  EXPECT_NE(Get("YST1"), 0xDEADu);
}

TEST_F(SonarItems, BacklightIsNotTouchedAtThePointOfSale)
{
  // Ice mode is needed for the test to mean anything, as that is where registration sets 'SBAK' to
  // 7. Only the state differs from that case.
  Set("SICE", TRUE, P_NVR);
  Set("CCST", STATE_POINT_OF_SALE);
  Register();
  EXPECT_EQ(Get("SBAK"), 0xDEADu);
}

TEST_F(SonarItems, SourcesFollowTheDetectedTransducer)
{
  const U32 all3 = TransducerWith(0x7);
  // TransducerWith returns 0 when nothing matches, and 0 is also the result expected without a
  // transducer, so it must be ruled out before the comparisons.
  ASSERT_NE(all3, 0u);
  Set("SSTS", all3, P_NVR);
  Set("ITXD", 1);
  Register();
  EXPECT_EQ(Get("YST1"), all3);
  EXPECT_EQ(Get("YST2"), all3);
  EXPECT_EQ(Get("YST3"), all3);
  EXPECT_EQ(Get("LSTS"), all3);
  EXPECT_EQ(Get("SSES"), 0x7u);
  EXPECT_EQ(Get("SUST"), 1u);
  EXPECT_EQ(Get("SSMS"), 0u);
  EXPECT_EQ(Get("IMSL"), 0u);

  // No transducer detected: no local transducer and no sources.
  H_DATABASE_bUpdateValueU32(FCC("ITXD"), 0xFFFFFFFFu, P_HIGHEST);
  Register();
  EXPECT_EQ(Get("YST1"), 0u);
  EXPECT_EQ(Get("LSTS"), 0u);
  EXPECT_EQ(s_db_SonarElementSelect, 0u);
}

TEST_F(SonarItems, The360SourceModeOneTakesTheRemote360Transducer)
{
  Set("SSPM", 1, P_NVR);
  // Stored as a default setting, not at P_NVR as in the other source tests; with 'SSPM' at 1
  // registration replaces it with 0.
  Set("SSTS", TransducerWith(0x7), P_DEFAULT_SETTING);
  Set("ITXD", 1);
  Register();
  EXPECT_EQ(Get("SSTS"), 0u);
  EXPECT_EQ(Get("YST3"), 38u);
  EXPECT_EQ(Get("SSMS"), 38u);
  EXPECT_EQ(Get("IMSL"), 1u);
  EXPECT_EQ(Get("SSCS"), 1u);
}

TEST_F(SonarItems, A360SourceIsFedOnlyInSimulationAndPointOfSale)
{
  U32 with360 = 0;
  // Stops at the first transducer that has source bit 0x8. Other bits may be set too, unlike in
  // TransducerWith, which wants an exact match.
  for (U32 id = 1; id <= 38 && !with360; id++)
    if (S_TRANSDUCER_u32GetSonarSources(id) & 0x8) with360 = id;
  ASSERT_NE(with360, 0u);
  struct Case {
    U32 state;
    U32 yst4;
  };
  for (Case c : {Case{STATE_SIMULATION, 16}, Case{STATE_POINT_OF_SALE, 16}, Case{STATE_NORMAL_RUN, 0}}) {
    // Each case needs an empty database, or values registered for the previous state would carry
    // over. It must come before the Set calls, because it deletes their entries and puts 'CCST'
    // back to normal run.
    SetUp();
    Set("CCST", c.state);
    Set("SSTS", with360, P_NVR);
    Set("ITXD", 1);
    Register();
    EXPECT_EQ(Get("YST4"), c.yst4) << c.state;
  }
}

TEST_F(SonarItems, ForcedDefaultsTakeTheCatalogueDefaultAndAddTheDetected360)
{
  Set("SSMS", 38);
  Set("ITXD", 1);
  Register(TRUE);
  const U32 def = S_TRANSDUCER_u32GetDefaultTransducer();
  EXPECT_EQ(Get("SSTS"), def);
  // The sources are joined bit by bit, so one present in both transducers counts once: 0x7 and 0x8
  // would give 0xF, 0xF and 0x8 also 0xF.
  EXPECT_EQ(Get("SSES"), S_TRANSDUCER_u32GetSonarSources(def) | S_TRANSDUCER_u32GetSonarSources(38));
  EXPECT_TRUE(T_N_HISTORY_tTask.bTransducerChanged);
  for (BOOLEAN b : s_bTransducerUpdated) EXPECT_TRUE(b);
}

TEST_F(SonarItems, DownImagingAmplitudeForTransducer34)
{
  struct Case {
    BOOLEAN tvg;
    BOOLEAN superUser;
    U32 amplitude;
  };
  // Once 'YTVG' exists it alone decides: 30 when true, 40 when false. The 77 in 'SA2D' is written
  // in every case to show that it is ignored here, even for the super user.
  for (Case c : {Case{TRUE, FALSE, 30}, Case{FALSE, FALSE, 40}, Case{TRUE, TRUE, 30}, Case{FALSE, TRUE, 40}}) {
    SetUp();
    Set("YST2", 34);
    Set("YTVG", c.tvg);
    Set("SMSU", c.superUser);
    Set("SA2D", 77);
    Register();
    EXPECT_EQ(T_N_HISTORY_tTask.u32AmplitudeAdjust, c.amplitude) << (int)c.tvg << (int)c.superUser;
  }
  SetUp();
  // Here 'YTVG' is deliberately absent, and now the super user's stored 'SA2D' of 77 is taken.
  Set("SMSU", TRUE);
  Set("SA2D", 77);
  Register();
  EXPECT_EQ(T_N_HISTORY_tTask.u32AmplitudeAdjust, 77u);
  EXPECT_TRUE(T_N_HISTORY_tTask.bSelectTvgView) << "no 'YTVG' yet";
}

TEST_F(SonarItems, DepthLineOnlyWithTheServiceMenus)
{
  Register();
  EXPECT_FALSE(T_N_HISTORY_tTask.bDrawDepthLine);
  EXPECT_EQ(Get("SDLN"), 0xDEADu);
  // The entry did not exist after the first registration; registering again with 'SMSU' set
  // creates it and switches the line on.
  Set("SMSU", TRUE);
  Register();
  EXPECT_TRUE(T_N_HISTORY_tTask.bDrawDepthLine);
  EXPECT_EQ(Get("SDLN"), 1u);
}

TEST_F(SonarItems, EverySubscribedItemIsSentOnceMoreAtTheEnd)
{
  // Called directly because Register would drain the very mails examined here.
  T_N_HISTORY_vRegisterDatabaseItems(FALSE);
  std::vector<FOURCHARID> keys;
  while (RTXCMSG* m = L_MBOX_Receive(M_HISTORY)) {
    // The key is copied out before the mail is released, since its memory may not be read after
    // that.
    keys.push_back(((const MESSAGE_NEW_DATA*)m)->FourCharId);
    H_MEMORY_vDumpMail(m);
  }
  auto count = [&](FOURCHARID k) { return std::count(keys.begin(), keys.end(), k); };
  // At least one, not exactly one: writing the item during registration can send a mail of its own
  // besides the final one.
  EXPECT_GE(count(FCC("SSS2")), 1);
  EXPECT_GE(count(FCC("YUDP")), 1);
  EXPECT_EQ(count(FCC("SSST")), 0) << "not subscribed";
}

}  // namespace

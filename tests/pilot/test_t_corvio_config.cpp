// What the unit and the motor keep in step: settings both ways, the motor's GPS and compass,
// its screen pictures and whole sets of waypoints and Trailixs; bodies from the motor as their
// bytes on the link, what the unit sends caught at its send path.
#include <math.h>

#include "corvio_store_fixture.h"
#include "t_corvio_config.h"
#include "t_corvio_int.h"
#include "t_corvio_state.h"
#include "t_mmc_nbr.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_alarm.h"
#include "u_convert.h"
#include "u_corvio.h"
#include "u_kxcrypt.h"

namespace corvio_test {
namespace {

// Checks the exchange that keeps unit and motor alike, in both directions and down to the bytes.
// Small builders lay out message bodies word by word, Deliver feeds them to the task, and the
// results are read from the database, from g_wire as raw bytes, from g_sent as decoded words, or
// from the mailboxes of the card and alarm tasks. Transfers of pictures and item sets run over
// several messages and keep state in the task between them, so the order of the deliveries
// matters. CorvioConfig resets that state around each case and supplies waypoints, Trailixs and
// item lists from the navigation store.
const U8 kCfgKey[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};

// Lays out one setting as four words: a leading 1, the change time, the key and the value. The
// reference to a five-character array makes the compiler reject a literal that is not exactly four
// characters long.
Bytes CfgItem(U32 stamp, const char (&key)[5], U32 value) { return Cat({Le32(1), Le32(stamp), Le32(FCC(key)), Le32(value)}); }

// Builds a whole fix with only the tested fields open. The fixed ones are scaled as well: 270 is
// read as whole degrees, 2500 as 2.5 and 150 as 1.5, while sog is in hundredths of a mile per
// hour.
Bytes GpsBody(U32 fixFlags, S32 lon, S32 lat, S32 sog)
{
  return Cat({Le32(1), Le32(0), Le32(fixFlags), Le32(0x7000), Le32((U32)lon), Le32((U32)lat), Le32(12), Le32(0), Le32(0),
              Le32((U32)sog), Le32(270), Le32(2500), Le32(150)});
}

// The meaning of offset depends on sub: with 0 it announces the picture's total length, with 1 it
// is the position of the piece, and 2 closes the transfer. The byte count is taken from data, so
// it always matches what follows.
Bytes ShotBody(U32 sub, U32 offset, const Bytes& data = {})
{
  return Cat({Le32(1), Le32(sub), Le32(offset), Le32((U32)data.size()), data});
}

// The pictures mailed to the card task: their bytes, the mail freed.
std::vector<Bytes> TakePictures()
{
  // Empties the card task's mailbox and drops other mail on the way. The picture is a separate
  // allocation that the mail only points to, so it is copied, then freed, before the mail itself
  // goes.
  std::vector<Bytes> out;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MMC)) {
    if (g->Cmd == CMD_ID_CORVIO_SCREENSHOT) {
      MSG_CORVIO_SCREENSHOT* m = (MSG_CORVIO_SCREENSHOT*)g;
      out.emplace_back(m->pData, m->pData + m->u32Length);
      H_MEMORY_vFree(m->pData);
    }
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  return out;
}

// The notes shown, as their texts.
std::vector<std::string> TakeNotes()
{
  std::vector<std::string> out;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_ALARM)) {
    if (g->Cmd == CMD_ID_SET_ALARM) {
      const ALARM_SET_MESSAGE* s = (const ALARM_SET_MESSAGE*)g;
      // A note without a text is kept as an empty string, so it still counts in the comparison.
      out.push_back(s->pMessageString ? s->pMessageString : "");
    }
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  return out;
}

// Whether the autopilot's own mailbox heard of a change of the key.
bool Echoed(const char (&key)[5])
{
  // Reads the mailbox to its end and does not stop at the first match. The mail is used up, so a
  // second call can only see changes made after this one.
  bool heard = false;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_CORVIO)) {
    if (g->Cmd == CMD_ID_NEW_DATA && ((const MESSAGE_NEW_DATA*)g)->FourCharId == FCC(key)) heard = true;
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  return heard;
}

const S32 kLinkX = -504000000, kLinkY = 270000000;

// Adds to the store fixture a data key, an alarm mailbox and clean transfer state, and offers
// helpers that fill the store and hand item lists to the task. Its positions are given in link
// units and converted, so they can be compared with what goes over the link.
class CorvioConfig : public CorvioStore {
 protected:
  void SetUp() override
  {
    CorvioStore::SetUp();
    U_CONVERT_vInitialiseConversionUtility();
    // Without a data key the task drops its commands, and the export, delete and upload cases all
    // check one.
    U_KXCRYPT_vSetDataKey(kCfgKey);
    T_CORVIO_CONFIG_vResetForTest();
    // TALR tells the code under test where notes go; TakeNotes reads that same mailbox. The
    // mailboxes and both reply lists are emptied last, since the steps before them, finding the
    // motor included, leave mail and replies behind.
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    Drain(M_CORVIO);
    TakePictures();
    TakeNotes();
    g_wire.clear();
    g_sent.clear();
  }
  void TearDown() override
  {
    // The transfer state and the item list are dropped before the base class clears the store that
    // their indexes refer to.
    T_CORVIO_CONFIG_vResetForTest();
    T_CORVIO_vSetMultiPointData(nullptr);
    TakePictures();
    TakeNotes();
    CorvioStore::TearDown();
  }
  // Returns the store index, which the item lists use to name a waypoint. Different steps lie 6000
  // link units apart, so the waypoints do not share a position.
  static U16 AddWaypoint(const std::string& name, S32 step)
  {
    WAYPOINT w{};
    strncpy(w.sName, name.c_str(), NAV_NAME_SIZE);
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.u8Icon = 3;
    EXPECT_TRUE(T_CORVIO_bLinkToMeter(kLinkX + step * 6000, kLinkY, &w.pt));
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  // Makes the shortest useful Trailix, two points 6000 link units apart in x, with step moving the
  // pair in y. The UID is chosen by the caller because the delete case has to find it again in the
  // bytes sent.
  static U16 AddTrailix(const char* name, U64 uid, S32 step)
  {
    TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
    strcpy(t->tHeader.sName, name);
    t->tHeader.u64UID = uid;
    t->tHeader.nCount = 2;
    EXPECT_TRUE(T_CORVIO_bLinkToMeter(kLinkX, kLinkY + step * 6000, &t->aTrackPoints[0]));
    EXPECT_TRUE(T_CORVIO_bLinkToMeter(kLinkX + 6000, kLinkY + step * 6000, &t->aTrackPoints[1]));
    const U16 index = T_NAV_u16SaveTrailixFromCorvio(t);
    H_MEMORY_vFree(t);
    return index;
  }
  // Builds the list in the form the task takes over: it is posted with the command and not freed
  // here, and the task is expected to have let go of it when the transfer ends. One spare element
  // keeps the allocation non-empty for an empty list.
  static KX_MULTIPOINT_DATA* Items(std::vector<U16> waypoints, std::vector<U16> trailixs)
  {
    KX_MULTIPOINT_DATA* d = (KX_MULTIPOINT_DATA*)H_MEMORY_pvCalloc(1, sizeof(KX_MULTIPOINT_DATA));
    d->nWayptCount = (U16)waypoints.size();
    d->paWayptList = (U16*)H_MEMORY_pvCalloc(waypoints.size() + 1, sizeof(U16));
    std::copy(waypoints.begin(), waypoints.end(), d->paWayptList);
    d->nTrlxCount = (U16)trailixs.size();
    d->paTrlxList = (U16*)H_MEMORY_pvCalloc(trailixs.size() + 1, sizeof(U16));
    std::copy(trailixs.begin(), trailixs.end(), d->paTrlxList);
    return d;
  }
  // Handles mail until the box is empty, so mail that a handler posts to the task itself is run in
  // the same call.
  static void RunMail()
  {
    while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
      T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  }
  static bool Valid(const char (&key)[5])
  {
    BOOLEAN valid = FALSE;
    DB_DATA_TYPE v{};
    return H_DATABASE_bFetch(FCC(key), &v, &valid, nullptr) && valid;
  }
};

// ---- Settings ----

TEST_F(CorvioConfig, TheFirstSyncListsSeventeenKeysAndLaterOnesEight)
{
  H_DATABASE_bUpdateValueFloat(FCC("SIBT"), 160.9344f, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SWID"), 42, P_NORMAL);
  T_CORVIO_pLink()->bFirstTimeFound = TRUE;
  T_CORVIO_vCorvioConfigSync();
  T_CORVIO_vCorvioConfigSync();
  ASSERT_EQ(2u, g_sent.size());
  const char* first[] = {"SWID", "SIID", "SIAA", "SIOC", "SINC", "SATO", "SLNG", "SDST", "SLTZ",
                         "SUDP", "SUDS", "SUTE", "SUSP", "SIDF", "SITF", "SIAP", "SIBT"};
  const char* later[] = {"SWID", "SIID", "SIAA", "SIOC", "SINC", "SATO", "SIAP", "SIBT"};
  // Words alternate between key and value, so only the even ones are read, each as its four
  // characters in memory.
  auto keys = [](const Sent& s) {
    std::vector<std::string> k;
    for (size_t i = 0; i < s.words.size(); i += 2) k.push_back(std::string((const char*)&s.words[i], 4));
    return k;
  };
  EXPECT_EQ(GMSG_ID_CORVIO_STARTUP_CONFIG, g_sent[0].id);
  EXPECT_EQ(std::vector<std::string>(std::begin(first), std::end(first)), keys(g_sent[0]));
  EXPECT_EQ(std::vector<std::string>(std::begin(later), std::end(later)), keys(g_sent[1]));
  EXPECT_EQ(42u, g_sent[1].words[1]);
  // The last word is the value of SIBT: 160.9344 times 1000, with the fraction dropped.
  EXPECT_EQ(160934u, g_sent[1].words.back()) << "the backtrack distance in thousandths";
}

TEST_F(CorvioConfig, ASyncWithNoChangeTimeTakesTheClockAndKeepsIt)
{
  H_DATABASE_bUpdateValueU32(FCC("SICT"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("IDTM"), 0x12345, P_NORMAL);
  T_CORVIO_vCorvioConfigSync();
  ASSERT_EQ(1u, g_wire.size());
  // Offset 4 is the change time, right after the leading word. With SICT at 0 the sync has no time
  // to send, so it takes IDTM and also stores it, which lets later messages carry the same stamp.
  EXPECT_EQ(0x12345u, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(0x12345u, U32Item("SICT"));
}

TEST_F(CorvioConfig, ASettingSentIsStampedByItsKind)
{
  H_DATABASE_bUpdateValueU32(FCC("IDTM"), 0x5555, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SICT"), 0x1111, P_NORMAL);
  // The clock IDTM and the last change SICT are given different values to tell the two rules
  // apart. IPNE goes out with the old 0x1111 and leaves SICT alone; SIAA is a synchronised key, so
  // it takes 0x5555 from the clock and moves SICT to it.
  T_CORVIO_vSetConfigItem(FCC("IPNE"), 1);  // not a synchronised key: the last change's time
  EXPECT_EQ(0x1111u, U32Item("SICT"));
  T_CORVIO_vSetConfigItem(FCC("SIAA"), 77);
  ASSERT_EQ(2u, g_wire.size());
  EXPECT_EQ(Cat({Le32(1), Le32(0x1111), Le32(FCC("IPNE")), Le32(1)}), g_wire[0].bytes);
  EXPECT_EQ(Cat({Le32(1), Le32(0x5555), Le32(FCC("SIAA")), Le32(77)}), g_wire[1].bytes);
  EXPECT_EQ(0x5555u, U32Item("SICT"));
}

TEST_F(CorvioConfig, ASettingFromTheMotorIsConvertedWrittenWithoutEchoAndAcknowledged)
{
  // Each row names the key as sent and the item it ends up in, since IPCR lands in SPCN. Speeds
  // come in tenths of a mile per hour: 50 is 5 mph, or 5 * 0.44704 = 2.2352 m/s, and 120 would be
  // 12 mph but is held at 9.9, giving 4.425696. A distance of 100 tenths of a foot is 3.048 m.
  struct Case {
    const char* key;
    U32 value;
    const char* item;
    F32 expect;  // a float item, or NAN for the raw word
  } cases[] = {
      {"SIBT", 1500, "SIBT", 1.5f},
      {"IPCT", 120, "IPCT", 4.425696f},  // 12 mph held at 9.9
      {"IPCT", 50, "IPCT", 2.2352f},
      {"IPFO", 100, "IPFO", 3.048f},     // tenths of a foot
      {"IPCR", 2550, "SPCN", 25.5f},     // hundredths of a metre
      {"SIAP", 1, "SIAP", NAN},
  };
  for (const Case& c : cases) {
    g_wire.clear();
    Drain(M_CORVIO);
    char key[5] = {};
    memcpy(key, c.key, 4);
    ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_CONFIG_ITEM, Cat({Le32(1), Le32(0x2222), Le32(FCC(key)), Le32(c.value)})));
    char item[5] = {};
    memcpy(item, c.item, 4);
    if (isnan(c.expect)) {
      U32 v = 0;
      H_DATABASE_bFetchU32(FCC(item), &v, nullptr, nullptr);
      EXPECT_EQ(c.value, v) << c.key;
    } else {
      F32 v = -1;
      H_DATABASE_bFetchFloat(FCC(item), &v, nullptr, nullptr);
      EXPECT_NEAR(c.expect, v, 1e-5) << c.key << " " << c.value;
    }
    // A setting from the motor brings its own change time, and SICT takes that and not the unit's
    // clock; both sides then agree on when the last change was made.
    EXPECT_EQ(0x2222u, U32Item("SICT"));
    ASSERT_EQ(1u, g_wire.size()) << c.key;
    EXPECT_EQ(GMSG_ID_CORVIO_ACK, g_wire[0].id);
    EXPECT_EQ(std::vector<U32>{1}, g_sent.back().words);
  }
  EXPECT_FALSE(Echoed("SIBT")) << "the motor's own value does not go back to it";
  // The link state keeps the cruise target in the motor's own units, 50 from the last IPCT row,
  // and not the converted 2.2352.
  EXPECT_EQ(50u, T_CORVIO_pLink()->u32CruiseControlTargetSpeed) << "the last target kept as sent";
}

// Dropping a key and acknowledging it are separate: the motor gets its answer of 1 even though
// SNLT keeps its 7. In a list the refused entry does not stop the ones after it, and the whole
// list earns a single acknowledgement.
TEST_F(CorvioConfig, AKeyTheMotorMayNotWriteIsDroppedButAcknowledged)
{
  H_DATABASE_bUpdateValueU32(FCC("SNLT"), 7, P_NORMAL);
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_CONFIG_ITEM, CfgItem(0x3333, "SNLT", 0xFFFFFFFF)));
  EXPECT_EQ(7u, U32Item("SNLT"));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ(std::vector<U32>{1}, g_sent.back().words);
  // a list: its known keys written, the rest dropped, one acknowledgement
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_CONFIG_LIST, ListBody({{FCC("SNLT"), 9}, {FCC("SIBT"), 250}, {FCC("SWID"), 12}})));
  EXPECT_EQ(7u, U32Item("SNLT"));
  EXPECT_NEAR(0.25f, FloatItem("SIBT"), 1e-6);
  EXPECT_EQ(12u, U32Item("SWID"));
  EXPECT_EQ(1u, g_wire.size());
  EXPECT_FALSE(Echoed("SWID"));
  // bodies too short for their fields reach no handler
  g_wire.clear();
  // The item lacks its value word, and the list ends after a key with no value. Neither may be
  // acknowledged or written, so SWID must still read 12 afterwards.
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_CONFIG_ITEM, Cat({Le32(1), Le32(0x3333), Le32(FCC("SWID"))})));
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_CONFIG_LIST, Cat({Le32(1), Le32(0), Le32(5), Le32(5), Le32(1), Le32(FCC("SWID"))})));
  EXPECT_TRUE(g_wire.empty());
  EXPECT_EQ(12u, U32Item("SWID"));
}

// ---- GPS and heading ----

TEST_F(CorvioConfig, TheMotorsFixKindAndSourceStateAndPosition)
{
  // In each row IGSM equals the two lowest bits of the flags: 0x33 gives 3, 0x05 gives 1, 0x12
  // gives 2. IPFI is 2 only in the row with both 0x10 and 0x20 set; with one of them or neither it
  // is 1.
  struct Case {
    U32 flags, igsm, ipfi;
  } cases[] = {{0x33, 3, 2}, {0x05, 1, 1}, {0x12, 2, 1}, {0x21, 1, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Deliver(GMSG_ID_CRVO_GPS_DATA, GpsBody(c.flags, kLinkX, kLinkY, 500)));
    EXPECT_EQ(c.igsm, U32Item("IGSM")) << std::hex << c.flags;
    EXPECT_EQ(c.ipfi, U32Item("IPFI")) << std::hex << c.flags;
  }
  // 500 hundredths are 5 mph, so ISOG holds 5 * 0.44704 = 2.2352 m/s.
  EXPECT_NEAR(5.0 * 0.44704, FloatItem("ISOG"), 1e-5);
  EXPECT_NEAR(270.0f, FloatItem("IHDG"), 1e-5);
  EXPECT_NEAR(2.5f, FloatItem("IEPE"), 1e-5);
  EXPECT_NEAR(1.5f, FloatItem("IHDP"), 1e-5);
  EXPECT_EQ(0x7000u, U32Item("ITME"));
  POINT expect{};
  ASSERT_TRUE(T_CORVIO_bLinkToMeter(kLinkX, kLinkY, &expect));
  S32 lat = 0;
  H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr);
  // The position is compared with the same conversion done here, with two units of slack for
  // rounding.
  EXPECT_NEAR(expect.y, lat, 2);
  DB_ATTRIBUTES a{};
  DB_DATA_TYPE v{};
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("ISOG"), &v, nullptr, &a));
  EXPECT_EQ(4u, a.u32TimeOut) << "speed and position lapse 4 s after the last message";
  EXPECT_FALSE(Deliver(GMSG_ID_CRVO_GPS_DATA, Cat({Le32(1), Le32(0), Le32(0x33)}))) << "short: dropped";
}

// The heading arrives in tenths of a degree, so 3595 is 359.5 magnetic. Adding the variation of 10
// gives 369.5, which must wrap round to 9.5. Pitch is signed and stored as sent, so -12 has to
// survive its trip through an unsigned word.
TEST_F(CorvioConfig, TheCompassGivesTrueHeadingWithTheVariation)
{
  H_DATABASE_bUpdateEverythingFloat(FCC("IMGV"), 10.0f, P_NORMAL, D_FLOAT, nullptr, DB_NEVER_STALE);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_HDG_DATA, Cat({Le32(1), Le32(0), Le32(3595), Le32((U32)-12), Le32(7)})));
  EXPECT_NEAR(359.5f, FloatItem("IHDM"), 1e-4);
  EXPECT_NEAR(9.5f, FloatItem("IHDC"), 1e-4);
  S32 pitch = 0;
  H_DATABASE_bFetchS32(FCC("IPTH"), &pitch, nullptr, nullptr);
  EXPECT_EQ(-12, pitch);
  EXPECT_EQ(1u, U32Item("IPCD"));
  EXPECT_TRUE(g_wire.empty()) << "no reply";
}

// ---- The circle pattern ----

TEST_F(CorvioConfig, TheMotorsCirclePatternRebuildsTheNavigatedCircleOnlyWhenItMayNavigate)
{
  // The navigated circle is a global outside the database, so it is reset before and after the
  // case.
  T_NAV_CORVIO_CIRCLE_vResetForTest();
  POINT centre{};
  ASSERT_TRUE(T_CORVIO_bLinkToMeter(kLinkX, kLinkY, &centre));
  // The parameters are not in the order of the body, where the radius follows the type. The centre
  // is sent in the store's own coordinates, not in link units, and the radius in hundredths of a
  // metre.
  auto pattern = [&](U32 type, S32 direction, S32 start, U32 radius) {
    return Cat({Le32(1), Le32(type), Le32(radius), Le32((U32)centre.x), Le32((U32)centre.y), Le32((U32)direction),
                Le32((U32)start), Le32(4)});
  };
  T_CORVIO_pLink()->bNavAllowed = FALSE;
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_PATTERN_MODE, pattern(0, 1, 90, 2500)));
  EXPECT_EQ(0.0, g_NAV_CircleModeNavigating.dCircleModeRadiusInMeter) << "not while navigation is not allowed";
  T_CORVIO_pLink()->bNavAllowed = TRUE;
  // Each refused pattern has one value out of range: the type, the direction, a start of 360, a
  // start of -1 and a radius of 0. Deliver still returns true, because the body is well formed and
  // it is the handler that ignores it.
  for (const Bytes& refused : {pattern(3, 1, 90, 2500), pattern(0, 5, 90, 2500), pattern(0, 1, 360, 2500),
                               pattern(0, -1, -1, 2500), pattern(0, 1, 90, 0)}) {
    ASSERT_TRUE(Deliver(GMSG_ID_CRVO_PATTERN_MODE, refused));
    EXPECT_EQ(0.0, g_NAV_CircleModeNavigating.dCircleModeRadiusInMeter);
  }
  // Direction -1 is valid here, which shows that the fourth pattern above was refused for its
  // start index. A radius of 2500 becomes 25 m.
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_PATTERN_MODE, pattern(0, -1, 90, 2500)));
  EXPECT_NEAR(25.0, g_NAV_CircleModeNavigating.dCircleModeRadiusInMeter, 1e-9);
  EXPECT_EQ(90, g_NAV_CircleModeNavigating.s32CircleStartIndex);
  EXPECT_EQ(-1, g_NAV_s32CircleCurrentDirection);
  EXPECT_EQ(centre.x, (S32)g_NAV_CircleModeNavigating.dCircleModelMMX);
  EXPECT_TRUE(g_wire.empty()) << "no reply";
  EXPECT_FALSE(Deliver(GMSG_ID_CRVO_PATTERN_MODE, Cat({Le32(1), Le32(0), Le32(2500)}))) << "short: dropped";
  T_NAV_CORVIO_CIRCLE_vResetForTest();
}

// ---- Screen pictures ----

TEST_F(CorvioConfig, APictureInThreePiecesReachesTheCardWhole)
{
  Bytes picture(10000);
  // Neighbouring bytes differ, and the pattern does not line up at offsets 4000 and 8000, so a
  // piece copied to the wrong place would spoil the comparison.
  for (size_t i = 0; i < picture.size(); i++) picture[i] = (U8)(i * 7 + 3);
  auto piece = [&](size_t at, size_t n) { return Bytes(picture.begin() + at, picture.begin() + at + n); };
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(0, 10000)));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 0, piece(0, 4000))));
  // Carries other bytes than the first piece, so writing it again would show in the picture that
  // arrives.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 0, Bytes(4000, 0xEE)))) << "repeated: dropped";
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 4000, piece(4000, 4000))));
  // 8000 + 2001 is one byte past the announced 10000. The piece is refused as a whole and the
  // transfer stays open, so the correct 2000 bytes that follow still complete the picture.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 8000, Bytes(2001, 1)))) << "beyond the length: dropped";
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 8000, piece(8000, 2000))));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(2, 0)));
  const std::vector<Bytes> got = TakePictures();
  ASSERT_EQ(1u, got.size());
  EXPECT_TRUE(got[0] == picture);
  EXPECT_TRUE(g_wire.empty()) << "no reply";
}

// Only 60 of 100 bytes arrive before the end message, so nothing may be mailed, and that end also
// closes the transfer. A refused start must leave no transfer open either: the pieces and ends
// sent after it are taken in without effect.
TEST_F(CorvioConfig, APictureWithBytesMissingOrTooLargeIsNotSaved)
{
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(0, 100)));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 0, Bytes(60, 1))));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(2, 0)));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(2, 0))) << "no transfer open";
  // lengths that wrapped an allocation in 32 bits, or beyond what the unit takes
  for (U32 length : {0xFFFFFFFFu, 0xFFFFF900u, (U32)CORVIO_SCREENSHOT_MAX + 1}) {
    ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(0, length)));
    ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 0, Bytes(4000, 2))));
    ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(2, 0)));
  }
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(7, 0))) << "an unknown step";
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 0, Bytes(10, 3)))) << "a piece without a start";
  EXPECT_TRUE(TakePictures().empty());
  // the largest picture taken still goes
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(0, 4)));
  // A complete four-byte picture arrives whole after all these refusals, so none of them left
  // state that would block or alter the next transfer.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(1, 0, Bytes{1, 2, 3, 4})));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SCREENSHOT, ShotBody(2, 0)));
  EXPECT_EQ((std::vector<Bytes>{{1, 2, 3, 4}}), TakePictures());
}

// ---- Sets of items ----

TEST_F(CorvioConfig, AnExportSendsOneItemPerAcknowledgementWaypointsFirst)
{
  const U16 a = AddWaypoint("A", 1), b = AddWaypoint("B", 2), c = AddWaypoint("C", 3);
  const U16 t1 = AddTrailix("T1", 0x600000000001ull, 1), t2 = AddTrailix("T2", 0x600000000002ull, 2);
  ASSERT_TRUE(U_CORVIO_bPost(KX_CMD_PRESET_DATA, 0, 0, 0, Items({a, b, c}, {t1, t2})));
  RunMail();
  EXPECT_EQ(std::vector<std::string>{"Exporting nav data to Corvio. Please wait."}, TakeNotes());
  EXPECT_EQ(std::vector<std::string>{"27 0 0"}, SentCommands());
  g_wire.clear();
  T_CORVIO_vStatusChange(CORVIO_STATUS_TWR_ERASED, 0);
  std::vector<GMSG_ID_TYPE> ids;
  std::vector<std::string> names;
  for (int ack = 0; ack < 5; ack++) {
    // Exactly one message may be waiting at each turn: none would mean a stalled export, two an
    // item sent without its acknowledgement.
    ASSERT_EQ(1u, g_wire.size()) << ack;
    ids.push_back(g_wire[0].id);
    // The name follows two leading words, hence offset 8, in both kinds of message.
    names.push_back(Name16(g_wire[0].bytes, 8));
    // Noted before the list is cleared, because the kind of item decides which acknowledgement has
    // to be played back.
    const bool waypoint = g_wire[0].id == GMSG_ID_CRVO_U_STORE_WAYPOINT;
    g_wire.clear();
    if (waypoint)
      ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_WP_ACK, {}));
    else
      T_CORVIO_vPresetData(M_CORVIO, nullptr, nullptr, nullptr);  // the Trailix acknowledgement's handler
  }
  EXPECT_TRUE(g_wire.empty());
  EXPECT_EQ((std::vector<GMSG_ID_TYPE>{GMSG_ID_CRVO_U_STORE_WAYPOINT, GMSG_ID_CRVO_U_STORE_WAYPOINT,
                                       GMSG_ID_CRVO_U_STORE_WAYPOINT, GMSG_ID_CRVO_U_STORE_TRAILIX,
                                       GMSG_ID_CRVO_U_STORE_TRAILIX}),
            ids);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "T1", "T2"}), names);
  EXPECT_EQ(std::vector<std::string>{"Nav data successfully exported to Corvio."}, TakeNotes());
  EXPECT_FALSE(T_CORVIO_pMode()->bPreloadActive);
  EXPECT_EQ(nullptr, T_CORVIO_pMultiPointData());
}

TEST_F(CorvioConfig, AnExportSkipsItemsThatAreGoneAtOnce)
{
  const U16 a = AddWaypoint("A", 1);
  // Slots 2999 and 49 hold nothing. The missing waypoint stands before A, so A must go out on the
  // erase report alone; the missing Trailix stands last, so the acknowledgement of A must end the
  // export. Waiting for an acknowledgement of an item never sent would hang the transfer.
  ASSERT_TRUE(U_CORVIO_bPost(KX_CMD_PRESET_DATA, 0, 0, 0, Items({2999, a}, {49})));
  RunMail();
  g_wire.clear();
  T_CORVIO_vStatusChange(CORVIO_STATUS_TWR_ERASED, 0);
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ("A", Name16(g_wire[0].bytes, 8));
  g_wire.clear();
  T_CORVIO_vPresetData(M_CORVIO, nullptr, nullptr, nullptr);
  EXPECT_TRUE(g_wire.empty());
  EXPECT_FALSE(T_CORVIO_pMode()->bPreloadActive);
}

// Runs one item at a time: the unit asks the motor to mark an item, and the acknowledgement lets
// it go on to the next. Once the three are marked they are gone from the unit's store too, and a
// single command has been sent.
TEST_F(CorvioConfig, ADeleteMarksEachItemOnTheMotorDeletesItHereAndEndsWithTheDelete)
{
  const U16 a = AddWaypoint("A", 1), b = AddWaypoint("B", 2);
  const U16 t = AddTrailix("T1", 0x600000ABCDEFull, 1);
  ASSERT_TRUE(U_CORVIO_bPost(KX_CMD_DELETE_DATA, 0, 0, 0, Items({a, b}, {t})));
  RunMail();
  std::vector<GMSG_ID_TYPE> ids;
  // The loop also stops when nothing is waiting, so a stalled delete fails in the comparison of
  // ids and does not read from an empty list.
  for (int ack = 0; ack < 3 && !g_wire.empty(); ack++) {
    ids.push_back(g_wire.back().id);
    if (g_wire.back().id == 0x1C004A) {
      // The UID 0x600000ABCDEF travels as two words with the low one first: 0x00ABCDEF, then
      // 0x6000.
      EXPECT_EQ(Cat({Le32(0x00ABCDEF), Le32(0x6000)}), g_wire.back().bytes);
    }
    g_wire.clear();
    ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_MARKFOR_UID_ACK, Cat({Le32(0), Le32(0)})));
  }
  EXPECT_EQ((std::vector<GMSG_ID_TYPE>{0x1C0062, 0x1C0062, 0x1C004A}), ids);
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(a)->u8Status);
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(b)->u8Status);
  EXPECT_EQ(0u, T_NAV_pGetTrailix(t)->tHeader.nCount);
  EXPECT_EQ(std::vector<std::string>{"35 0 0"}, SentCommands());
  EXPECT_FALSE(T_CORVIO_pMode()->bMultiDeleteActive);
}

TEST_F(CorvioConfig, AnUploadKeepsEveryItemBeyondSixteenOrUndoesThemAll)
{
  // Both runs upload the same twenty items; only the second reports one that could not be stored.
  // The store and the sent list are cleared between them, as the second run reuses the same names
  // and positions.
  for (bool fits : {true, false}) {
    Clear();
    g_sent.clear();
    T_CORVIO_vStartAutoUpload();
    EXPECT_EQ(std::vector<std::string>{"39 0 0"}, SentCommands());
    const U16 there = AddWaypoint("THERE", 40);
    const WAYPOINT* w = T_NAV_pGetWaypoint(there);
    S32 x = 0, y = 0;
    // Takes the position of THERE back to link units so that SAME arrives at the same spot under
    // another name. It must be recognised as already present and left out of the count, or an undo
    // would delete a waypoint the unit had before.
    ASSERT_TRUE(T_CORVIO_bMeterToLink(w->pt, &x, &y));
    auto upload = [](const std::string& name, S32 lx, S32 ly) {
      return Cat({Le32(1), Le32(0), Name16Bytes(name), Le32(0x5000), Le16(0), {3, 1}, Le32((U32)lx), Le32((U32)ly), Le32(0),
                  Le32(0), Le32(0), Le32(0)});
    };
    ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPLOAD_WAYPT, upload("SAME", x, y))) << "one already here: nothing to undo";
    for (int i = 0; i < 20; i++) ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPLOAD_WAYPT, upload("U" + std::to_string(i), kLinkX + i * 6000, kLinkY)));
    // Reports an item that found no slot, with 0xFFFF as its index. That one failure is enough to
    // turn the end of the upload into an undo of the whole set.
    if (!fits) T_CORVIO_vUploadCounted(TRUE, FALSE, 0xFFFF);
    const KX_MULTIPOINT_DATA* d = T_CORVIO_pMultiPointData();
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(20, d->nWayptSent) << "none lost past 16";
    // The indexes are copied now because the task drops its list when the upload stops, and they
    // are needed afterwards to look the waypoints up.
    std::vector<U16> stored(d->paWayptList, d->paWayptList + 20);
    for (int i = 0; i < 20; i++) EXPECT_EQ("U" + std::to_string(i), std::string(T_NAV_pGetWaypoint(stored[i])->sName)) << i;
    GMSG_CORVIO_CMD stop{KX_CMD_STOP_AUTOUPLOAD, 0, 0};
    T_CORVIO_vMotorCommand(&stop);
    const std::vector<std::string> notes = TakeNotes();
    ASSERT_EQ(1u, notes.size());
    if (fits) {
      // The note counts 20 and not 21, because SAME matched a waypoint that was already there.
      EXPECT_EQ("0 Trailixs and 20 Waypoints were added to the network", notes[0]);
      EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(stored[19])->u8Status);
    } else {
      EXPECT_EQ("There is not enough memory to copy from Corvio. Remove Data from the network.", notes[0]);
      // Each of the twenty slots filled by the upload is free again, while THERE, which was never
      // on the list, remains.
      for (U16 s : stored) EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(s)->u8Status) << s;
      EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(there)->u8Status) << "what was here stays";
    }
    EXPECT_FALSE(T_CORVIO_pMode()->bUploadActive);
    EXPECT_EQ(nullptr, T_CORVIO_pMultiPointData());
  }
  // An item counted while no upload is running must not create a list, since no stop command would
  // come to release it.
  T_CORVIO_vUploadCounted(FALSE, TRUE, 3);  // no upload: nothing kept
  EXPECT_EQ(nullptr, T_CORVIO_pMultiPointData());
}

}  // namespace
}  // namespace corvio_test

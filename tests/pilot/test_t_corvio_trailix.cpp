// Trailixs exchanged with the motor against a real store: the body's conversions, the motor's
// Trailix requests and its recording start, the bodies as their clear bytes.
#include <stdio.h>

#include <algorithm>

#include "corvio_store_fixture.h"
#include "t_corvio_int.h"
#include "gp_navig.h"
#include "t_corvio_state.h"
#include "t_corvio_trailix.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_track.h"
#include "u_convert.h"

namespace corvio_test {
namespace {

const U8 kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

// Link words of points near 45 N 84 W, one 1/1000 degree apart.
std::vector<S32> Words(U32 points, S32 shift = 0)
{
  // Longitude comes before latitude: -504000000 is 84 W and 270000000 is 45 N in 1/6,000,000
  // degree. Each step adds 6000 east and 3000 north, so point 2 lies at 45.001 N 83.998 W. shift
  // moves the longitudes alone.
  std::vector<S32> w;
  for (U32 i = 0; i < points; i++) {
    w.push_back(-504000000 + (S32)i * 6000 + shift);
    w.push_back(270000000 + (S32)i * 3000);
  }
  return w;
}

// The message body points into words, so a copy of this struct would still use the first one's
// values. Keep it where it was built and do not resize words afterwards.
struct Body {
  GMSG_CRVO_U_TRAILIX b{};
  std::vector<S32> words;
  Body(const char* name, std::vector<S32> w, U32 date = 0x5000) : words(std::move(w))
  {
    // Twelve characters leave no room for an ending zero; a shorter name ends in the zeros of the
    // initialised body.
    for (size_t i = 0; i < 12 && name[i]; i++) b.uName[i] = (U16)name[i];
    b.u32DateTime = date;
    b.u32UID_L = 0x11112222;
    b.u32UID_H = 0x6123;
    // The count is of words, two to a point.
    b.daPoints = {(int)words.size(), words.data()};
  }
  Bytes Encrypted()
  {
    // With a null out the serializer provides the buffer and size tells its length. The bytes are
    // copied before the buffer goes back to the H_MEMORY heap.
    void* out = nullptr;
    int remaining = 0, size = 0;
    EXPECT_GT(DT_CRVO_U_TRAILIX.pfSerialize(&b, &out, &remaining, &size, &DT_CRVO_U_TRAILIX), 0);
    Bytes bytes((U8*)out, (U8*)out + size);
    H_MEMORY_vFree(out);
    return bytes;
  }
};

class CorvioTrailixs : public CorvioStore {
 protected:
  void SetUp() override
  {
    CorvioStore::SetUp();
    U_CONVERT_vInitialiseConversionUtility();
    U_KXCRYPT_vSetDataKey(kKey);
    g_NAV_CurrentContourLineType = 0;
    record_ = (TRAILIX*)calloc(1, sizeof(TRAILIX));
  }
  void TearDown() override
  {
    free(record_);
    g_NAV_CurrentContourLineType = 0;
    CorvioStore::TearDown();
  }
  // A stored Trailix of n points in slot `slot`.
  static void Store(U32 slot, const char* name, U32 points, S32 shift = 0)
  {
    // Converts straight into the slot, without the store's search for the same points. Each Body
    // has the same id, so the slot's own is set afterwards, and an id in a reply tells which slot
    // it came from.
    Body b(name, Words(points, shift), 0x7000 + slot);
    TRAILIX* t = T_NAV_pGetTrailix(slot);
    ASSERT_TRUE(T_CORVIO_bGmsgToTrailix(&b.b, t));
    t->tHeader.u64UID = 0x600000000000ull + slot;
  }
  static U32 StoredCount()
  {
    U32 n = 0;
    for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) n += T_NAV_pGetTrailix(i)->tHeader.nCount ? 1 : 0;
    return n;
  }
  TRAILIX* record_ = nullptr;
};

TEST_F(CorvioTrailixs, BodyToRecordConversions)
{
  // An odd last word has no partner and is dropped: 11 words give 5 points and 1 word gives none.
  // 400 points stop at NAV_TRAILIX_POINTS.
  const struct {
    U32 values;
    U32 points;
  } counts[] = {{10, 5}, {11, 5}, {0, 0}, {1, 0}, {2 * 400, NAV_TRAILIX_POINTS}};
  for (const auto& c : counts) {
    std::vector<S32> w = Words((c.values + 1) / 2);
    w.resize(c.values);
    Body b("T", w);
    EXPECT_TRUE(T_CORVIO_bGmsgToTrailix(&b.b, record_)) << c.values;
    EXPECT_EQ(c.points, record_->tHeader.nCount) << c.values;
  }
  Body b("NAMED", Words(3));
  // Distance and bearing arrive in tenths and are cut: 125 becomes 12 and 2705 becomes 270.
  b.b.u16distance = 125;
  b.b.u16bearing = 2705;
  b.b.u32ClosestPt = 2;
  ASSERT_TRUE(T_CORVIO_bGmsgToTrailix(&b.b, record_));
  const TRAILIX_HEADER& h = record_->tHeader;
  EXPECT_EQ(12u, h.u32ClosestDTG);
  EXPECT_EQ(270u, h.u32ClosestBRG);
  EXPECT_EQ(2u, h.u32ClosestTP);
  EXPECT_EQ(1u, h.u32Visible);
  EXPECT_EQ(0x612311112222ull, h.u64UID) << std::hex << h.u64UID;
  EXPECT_STREQ("NAMED", std::string(h.sName, strnlen(h.sName, 12)).c_str());
  POINT first{}, last{};
  // The points run north-east, so the first is the lower left corner and the third, 2 * 0.001
  // degree east and 2 * 0.0005 north of it, the upper right.
  const POSITION p0 = {45.0, -84.0}, p2 = {45.001, -83.998};
  nv_DegrToMeter(&p0, &first);
  nv_DegrToMeter(&p2, &last);
  EXPECT_EQ(first.x, record_->aTrackPoints[0].x);
  EXPECT_EQ(first.y, record_->aTrackPoints[0].y);
  EXPECT_EQ(first.x, h.ptLowerLeft.x);
  EXPECT_EQ(first.y, h.ptLowerLeft.y);
  EXPECT_EQ(last.x, h.ptUpperRight.x);
  EXPECT_EQ(last.y, h.ptUpperRight.y);

  // While this contour line type is set, the record is named FTC whatever name the body has.
  g_NAV_CurrentContourLineType = 4;
  ASSERT_TRUE(T_CORVIO_bGmsgToTrailix(&b.b, record_));
  EXPECT_EQ(std::string("FTC"), std::string(h.sName, strnlen(h.sName, 12)));

  Body pole("POLE", {-504000000, 510000000});  // 85 degrees north
  EXPECT_FALSE(T_CORVIO_bGmsgToTrailix(&pole.b, record_));
}

TEST_F(CorvioTrailixs, PointsHashIsCrc32MpegOverTheBigEndianWords)
{
  Body b("H", Words(7));
  ASSERT_TRUE(T_CORVIO_bGmsgToTrailix(&b.b, record_));
  // Hex digits put the most significant byte first, which gives the big-endian order the hash is
  // taken over.
  std::string hex;
  for (S32 v : b.words) {
    char w[9];
    snprintf(w, sizeof w, "%08x", (U32)v);
    hex += w;
  }
  // A separate implementation gives the expected value, so the test needs python3 with the crcmod
  // package when it runs. Without them fgets finds no output and the test fails there.
  const std::string cmd = "/usr/bin/python3 -c \"import crcmod.predefined,binascii;"
                          "print('%08x' % crcmod.predefined.mkCrcFun('crc-32-mpeg')(binascii.unhexlify('" +
                          hex + "')))\"";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(nullptr, p);
  char out[32] = {};
  ASSERT_NE(nullptr, fgets(out, sizeof out, p));
  ASSERT_EQ(0, pclose(p));
  EXPECT_EQ((U32)strtoul(out, nullptr, 16), record_->tHeader.u32PointsHash);
}

TEST_F(CorvioTrailixs, OneTrailixAsItsClearBodyAndAMissingOne)
{
  for (U32 i = 0; i < 6; i++) Store(i, "TR", 4, (S32)i * 60000);
  g_wire.clear();
  // The second part of the token picks the slot, here 2 of the six, while the 0x33 of the body
  // comes back at offset 4.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_GET_TRAILIX_DATA, Le32(0x33), kMotor, Token(1, 2)));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_TRAILIX_DATA, g_wire[0].id);
  const Bytes& b = g_wire[0].bytes;
  // Eighty bytes of header, four of count, then 8 values of 4 bytes: 80 + 4 + 32 = 116.
  ASSERT_EQ(80u + 4 + 8 * 4 * sizeof(S32) / 4, b.size());
  EXPECT_EQ(1u, Get32(b, 0));
  EXPECT_EQ(0x33u, Get32(b, 4));
  EXPECT_EQ("TR", Name16(b, 8));
  EXPECT_EQ(0x600000000002ull, (U64)Get32(b, 32) | (U64)Get32(b, 36) << 32);
  EXPECT_EQ(0x7002u, Get32(b, 40));
  EXPECT_EQ(0u, b[46]);
  EXPECT_EQ(8u, Get32(b, 80));
  // the stored chart metres in 1/6,000,000 degree, truncated toward zero
  for (U32 i = 0; i < 4; i++) {
    // The exact values are computed from the stored point, because whole chart metres lose part of
    // the link's finer unit. The last check allows for that loss against the words first stored,
    // slot 2 being shifted by 2 * 60000.
    POSITION pos{};
    ASSERT_TRUE(gp_Accepted(nv_MeterToDegr(&T_NAV_pGetTrailix(2)->aTrackPoints[i], &pos)));
    EXPECT_EQ((S32)(pos.lon * 6000000), (S32)Get32(b, 84 + 8 * i)) << i;
    EXPECT_EQ((S32)(pos.lat * 6000000), (S32)Get32(b, 88 + 8 * i)) << i;
    EXPECT_NEAR(Words(4, 2 * 60000)[2 * i], (S32)Get32(b, 84 + 8 * i), 60) << "about a metre";
  }

  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_GET_TRAILIX_DATA, Le32(0x33), kMotor, Token(1, 7)));
  ASSERT_EQ(1u, g_wire.size());
  // Slot 7 holds nothing. The answer is the header and a zero count, 80 + 4 bytes, with 255 at
  // offset 46 where a found Trailix has 0; even the requested 0x33 is left 0.
  Bytes none(84, 0);
  none[0] = 1;
  none[46] = 255;
  EXPECT_EQ(none, g_wire[0].bytes);
}

TEST_F(CorvioTrailixs, StoreKeepsOneCopyAndAnswersWithoutPoints)
{
  Body b("MOTOR", Words(5));
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_TRAILIX, b.Encrypted()));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CRVO_U_STORE_TRAILIX_ACK, g_wire[0].id);
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(84u, g_wire[0].bytes.size()) << "no points in the answer";
  ASSERT_EQ(1u, StoredCount());
  const TRAILIX_HEADER& h = T_NAV_pGetTrailix(0)->tHeader;
  EXPECT_EQ(5u, h.nCount);
  EXPECT_EQ(1u, h.u32Style);
  EXPECT_EQ(23u, h.u32Color);

  // Each Body has the same unique id, yet the one named UP is later stored beside the first, so a
  // copy is recognised by its points and not by the id alone.
  Body same("OTHER", Words(5), 0x9999);  // the same points under another name
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_TRAILIX, same.Encrypted()));
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(1u, StoredCount());
  // the upload stores as well, without the navigation test
  T_CORVIO_pLink()->bNavEnabled = FALSE;
  // Shifted by 0.1 degree to differ from the stored points; otherwise the unchanged count would
  // not show that switching navigation off stops the storing.
  Body other("UP", Words(5, 600000));
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_TRAILIX, other.Encrypted()));
  EXPECT_EQ(1u, StoredCount()) << "navigation off: acknowledged, not stored";
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_UPLOAD_TRAILIX, other.Encrypted()));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_UPLOAD_TX_ACK, g_wire[0].id);
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(2u, StoredCount());
  // points that do not convert: failure
  Body pole("POLE", {-504000000, 510000000});
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_UPLOAD_TRAILIX, pole.Encrypted()));
  EXPECT_EQ(KX_STATUS_FAIL, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(2u, StoredCount());
}

TEST_F(CorvioTrailixs, DeleteByUniqueIdTakesItAndItsGroupLinks)
{
  Body b("GONE", Words(5));
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_TRAILIX, b.Encrypted()));
  ASSERT_EQ(1u, StoredCount());
  const U64 uid = T_NAV_pGetTrailix(0)->tHeader.u64UID;
  ASSERT_EQ(0u, T_NAV_u16FindTrailixByUid(uid));
  // another body carrying only the id
  Body byId("", {});
  // The 64-bit id travels as two words, low and high. Name and points stay empty, as the id is
  // enough to find the Trailix.
  byId.b.u32UID_L = (U32)uid;
  byId.b.u32UID_H = (U32)(uid >> 32);
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_DELETE_TRAILIX, byId.Encrypted()));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_DELETE_TRAILIX_ACK, g_wire[0].id);
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(0u, StoredCount());
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(0x4C00));
  // none to delete: still 1
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_DELETE_TRAILIX, byId.Encrypted()));
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
}

TEST_F(CorvioTrailixs, QueryListsByNameWithinRange)
{
  Store(0, "ZULU", 3);
  Store(1, "ALPHA", 3, 6000);
  Store(2, "FAR", 3, 6000000);  // a degree east
  // A mark the query must clear on all three, FAR included, though it is out of range.
  for (U32 i = 0; i < 3; i++) T_NAV_pGetTrailix(i)->tHeader.u32ClosestTP = 2;
  // The range of 500 takes in ZULU at the query point and ALPHA 0.001 degree away, but not FAR.
  // The reply is sorted by name, so slot 1 comes before slot 0.
  const Bytes query = Cat({Le32(1), Le16(500), {2, 3}, Le32((U32)-504000000), Le32(270000000)});
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_QUERY_TRAILIXS, query));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CRVO_U_TRAILIX_LIST, g_wire[0].id);
  const Bytes& b = g_wire[0].bytes;
  ASSERT_EQ(2u, Get32(b, 0));
  // A count, then entries of 52 bytes: the first starts at 4, the second at 4 + 52 = 56.
  ASSERT_EQ(4u + 2 * 52, b.size());
  EXPECT_EQ("ALPHA", Name16(b, 8));
  EXPECT_EQ(1u, Get16(b, 4 + 48));
  EXPECT_EQ(0x600000000001ull, (U64)Get32(b, 4 + 28) | (U64)Get32(b, 4 + 32) << 32);
  EXPECT_EQ("ZULU", Name16(b, 56 + 4));
  EXPECT_EQ(0u, Get16(b, 56 + 44)) << "the query point is ZULU's first";
  for (U32 i = 0; i < 3; i++) EXPECT_EQ(0u, T_NAV_pGetTrailix(i)->tHeader.u32ClosestTP) << i;
}

TEST_F(CorvioTrailixs, TheMotorsRecordingStartNamesItAndTellsTheNavigationTask)
{
  TakeNavMail();
  // Latitude comes before longitude here, the reverse of the point words and of the query.
  const Bytes start = Cat({Le32(1), Le32(0), Name16Bytes("TX0042"), Le32(5), Le32(0), Le32(0), Le32(270000000),
                           Le32((U32)-504000000)});
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_RECORDING, start));
  char name[13] = {};
  T_CORVIO_vCopyActiveStr(name, sizeof name);
  EXPECT_STREQ("TX0042", name);
  EXPECT_EQ(1u, U32Item("IPRA"));
  std::vector<POINT> points;
  const auto mail = TakeNavMail(&points);
  EXPECT_NE(mail.end(), std::find(mail.begin(), mail.end(), std::make_pair((int)NAV_CORVIO_TRLX, (int)NAV_IP_TRLX_REC_STARTED)));
  POINT expect{};
  const POSITION at = {45.0, -84.0};
  // The navigation task gets the start position in chart metres, as the one point in its mail.
  nv_DegrToMeter(&at, &expect);
  ASSERT_EQ(1u, points.size());
  EXPECT_EQ(expect.x, points[0].x);
  EXPECT_EQ(expect.y, points[0].y);
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_ACK, g_wire[0].id);
  EXPECT_EQ(Le32(1), g_wire[0].bytes);
}

}  // namespace
}  // namespace corvio_test

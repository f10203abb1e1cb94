// The display side of the motor's modes and its direct controls: what the unit sends to the
// motor (bodies as their clear bytes on the link, commands as their three words) when it starts,
// cancels and answers, against a real store.
#include "corvio_store_fixture.h"
#include "t_corvio_ctrl.h"
#include "t_corvio_int.h"
#include "t_corvio_navops.h"
#include "t_corvio_record.h"
#include "t_corvio_state.h"
#include "t_corvio_trailix.h"
#include "t_messagebox.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_task.h"
#include "t_nav_track.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_convert.h"
#include "u_corvio.h"
#include "u_kxcrypt.h"
#include "u_nav.h"

namespace corvio_test {
namespace {

// Handed to U_KXCRYPT_vSetDataKey in SetUp, so each test starts with the same data key.
const U8 kOpsKey[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

// Gathers the texts in visiting order. The lambda captures nothing, so that it converts to a plain
// function pointer, and reaches the vector through ctx. A null text becomes an empty string. The
// tests compare the whole vector, so a message left standing by another test would fail them.
std::vector<std::string> Statements()
{
  std::vector<std::string> out;
  T_MESSAGEBOX_vVisit([](void* ctx, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION,
                         MESSAGEBOX_FUNCTION) { ((std::vector<std::string>*)ctx)->push_back(s ? s : ""); },
                      &out);
  return out;
}

// A wait of one tick that returns 0 counts as a click. SetUp sets both click semaphores pending,
// so a click from before the test is not taken for one of its own.
bool Clicked(SEMA s) { return L_SEMA_WaitTicks(s, 1) == 0; }

class CorvioNavOps : public CorvioStore {
 protected:
  void SetUp() override
  {
    CorvioStore::SetUp();
    U_CONVERT_vInitialiseConversionUtility();
    U_KXCRYPT_vSetDataKey(kOpsKey);
    g_NAV_CurrentFTCType = FTC_TYPE_NONE;
    L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
    // Cleared last, so the exact message and command counts in the tests leave out whatever the
    // setup above has sent.
    g_wire.clear();
    g_sent.clear();
  }
  void TearDown() override
  {
    // The steer, trim, message and contour type settings live outside the fixture object and would
    // carry over into the next test, so they are put back before the base class tears down.
    T_CORVIO_vSetSteerContinue(FALSE, KX_STEER_NONE);
    T_CORVIO_vSetTrimContinue(FALSE);
    T_MESSAGEBOX_vRemoveAllMatching("Save Current Trailix?");
    T_MESSAGEBOX_vRemoveAllMatching("Navigation Cancelled");
    g_NAV_CurrentFTCType = FTC_TYPE_NONE;
    TakeNavMail();
    CorvioStore::TearDown();
  }
  // Stores a permanent waypoint given in link units and returns its index. The struct starts
  // zeroed, so a name shorter than NAV_NAME_SIZE stays terminated after strncpy.
  static U16 AddWaypoint(const char* name, S32 linkX, S32 linkY)
  {
    WAYPOINT w{};
    strncpy(w.sName, name, NAV_NAME_SIZE);
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.u8Icon = 3;
    w.u32DateTime = 0x6000;
    // EXPECT and not ASSERT, because the ASSERT macros of gtest return without a value and this
    // function returns an index.
    EXPECT_TRUE(T_CORVIO_bLinkToMeter(linkX, linkY, &w.pt));
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  // First message with this id, or null when none was sent. The pointer goes into g_wire, so it
  // must not be used after g_wire is cleared or grows.
  static const Wire* Find(GMSG_ID_TYPE id)
  {
    for (const Wire& w : g_wire)
      if (w.id == id) return &w;
    return nullptr;
  }
};

// Link units are 6,000,000 to a degree: -504000000 is 84 degrees west and 270000000 is 45 degrees
// north. An offset of 6000 in the tests is therefore 0.001 degree.
const S32 kX = -504000000, kY = 270000000;

// ---- Go-to, Trailix and route starts ----

TEST_F(CorvioNavOps, AGoToCarriesTheDisplayFlagAndHoldAddsTheAnchorixBit)
{
  const U16 fish = AddWaypoint("FISH", kX, kY);
  struct Case {
    // The hold flag comes out as 0x100 on top of the 0x8000 that is sent in both cases: 0x8000 |
    // 0x100 = 0x8100.
    U32 flags, sent;
  } cases[] = {{0, 0x8000}, {KX_COMM_ANCHORIX_AT_TARGET, 0x8100}};
  for (const Case& c : cases) {
    g_wire.clear();
    T_CORVIO_vGotoWaypointIndex(fish, c.flags);
    ASSERT_EQ(1u, g_wire.size());
    EXPECT_EQ(GMSG_ID_CRVO_U_GOTO_WAYPOINT, g_wire[0].id);
    EXPECT_EQ(c.sent, Get32(g_wire[0].bytes, 4));
    EXPECT_EQ("FISH", Name16(g_wire[0].bytes, 8));
  }
  g_wire.clear();
  T_CORVIO_vGotoWaypointIndex(fish + 1, 0);  // a free slot
  T_CORVIO_vGotoWaypointIndex(5000, 0);      // beyond the store
  EXPECT_TRUE(g_wire.empty());
  EXPECT_EQ(CORVIO_MANUAL_MODE, T_CORVIO_pMode()->eActiveMode) << "the mode waits for the motor's report";
}

TEST_F(CorvioNavOps, ARouteGoesWithItsPointsStartPointAndDirection)
{
  ROUTE r{};
  strcpy(r.sName, "Shore");
  r.nCount = 3;
  for (U32 i = 0; i < 3; i++) r.anWaypoint[i] = AddWaypoint(("R" + std::to_string(i)).c_str(), kX + (S32)i * 6000, kY);
  struct Case {
    // Without flags, start 0 gives target 0. With flag 1, start 1 gives target 2, and the flag
    // itself travels in the word at byte 4.
    U32 start, flags, target, comm;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 2, 1}};
  for (const Case& c : cases) {
    g_wire.clear();
    T_CORVIO_vRunRoute(&r, c.start, c.flags);
    ASSERT_EQ(1u, g_wire.size());
    const Bytes& b = g_wire[0].bytes;
    EXPECT_EQ(GMSG_ID_CRVO_U_FOLLOW_ROUTE, g_wire[0].id);
    EXPECT_EQ(c.comm, Get32(b, 4));
    // The name begins at byte 8 and takes 20 two-byte characters, so the count is at 8 + 40 = 48.
    // The mask leaves the two top bits of that word out of the comparison.
    EXPECT_EQ(3u, Get32(b, 48) & 0x3FFFFFFF) << "count after the 20-character name";
    EXPECT_EQ(c.target, Get32(b, 56));
  }
  g_wire.clear();
  ROUTE empty{};
  T_CORVIO_vRunRoute(&empty, 0, 0);
  // The first and third points are still valid. One point that cannot be found stops the whole
  // route, so no shortened route goes out.
  r.anWaypoint[1] = 2999;  // a point that is not stored
  T_CORVIO_vRunRoute(&r, 0, 0);
  EXPECT_TRUE(g_wire.empty());
}

TEST_F(CorvioNavOps, AFollowedTrailixGetsItsPointsHashStoredOnce)
{
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
  strcpy(t->tHeader.sName, "TX0007");
  t->tHeader.nCount = 2;
  ASSERT_TRUE(T_CORVIO_bLinkToMeter(kX, kY, &t->aTrackPoints[0]));
  ASSERT_TRUE(T_CORVIO_bLinkToMeter(kX + 6000, kY + 6000, &t->aTrackPoints[1]));
  const U16 index = T_NAV_u16SaveTrailixFromCorvio(t);
  H_MEMORY_vFree(t);
  ASSERT_NE(0xFFFF, index);
  // The hash is still zero after saving, so a value found after the go-to must have been put there
  // by the go-to.
  ASSERT_EQ(0u, T_NAV_pGetTrailix(index)->tHeader.u32PointsHash);

  T_CORVIO_vGotoTrailixIndex(index, 1);
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, g_wire[0].id);
  EXPECT_EQ((U32)KX_COMM_TO_START, Get32(g_wire[0].bytes, 4));
  const U32 hash = T_NAV_pGetTrailix(index)->tHeader.u32PointsHash;
  EXPECT_NE(0u, hash);
  // The points follow the word count as x, y pairs from byte 84, so two points give four words.
  // Hashing the words from the message, not the metre points, keeps conversion rounding from
  // making a difference.
  const S32 words[4] = {(S32)Get32(g_wire[0].bytes, 84), (S32)Get32(g_wire[0].bytes, 88), (S32)Get32(g_wire[0].bytes, 92),
                        (S32)Get32(g_wire[0].bytes, 96)};
  EXPECT_EQ(T_CORVIO_u32PointsHash(words, 4), hash) << "over the points as sent";
  T_CORVIO_vGotoTrailixIndex(index + 1, 0);  // none there
  // Still the one message from the start above, as g_wire was not cleared in between.
  EXPECT_EQ(1u, g_wire.size());
}

// ---- Contours ----

TRAILIX* Contour(const char* name)
{
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
  strcpy(t->tHeader.sName, name);
  t->tHeader.nCount = 2;
  t->aTrackPoints[0] = {-84000000, 45000000};  // millionths of a degree
  t->aTrackPoints[1] = {-84000100, 45000100};
  return t;
}

TEST_F(CorvioNavOps, AContourStartScalesItsPointsNamesItAndMarksTheCircle)
{
  for (bool circle : {false, true}) {
    g_wire.clear();
    // The circle mark comes from this global and not from the record: it adds 0x100000 to the 0x10
    // that both contour starts carry.
    g_NAV_CurrentFTCType = circle ? FTC_TYPE_CIRCLE : FTC_TYPE_NONE;
    TRAILIX* t = Contour("15");
    T_CORVIO_vStartFollowContourCmd(&t);
    ASSERT_NE(nullptr, t) << "not recording: the caller keeps the record";
    const Wire* start = Find(GMSG_ID_CRVO_U_FOLLOW_TRAILIX);
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(circle ? 0x100010u : 0x10u, Get32(start->bytes, 4));
    EXPECT_EQ(2u * 2, Get32(start->bytes, 80)) << "the point list's word count";
    // Millionths of a degree times 6 give link units: -84000000 * 6 = -504000000, which still fits
    // in 32 signed bits. The cast compares it with the raw unsigned word.
    EXPECT_EQ((U32)(-84000000 * 6), Get32(start->bytes, 84));
    // Byte 96 is the fourth word, the y of the second point: 45000100 * 6 = 270000600.
    EXPECT_EQ((U32)(45000100 * 6), Get32(start->bytes, 96));
    char name[13] = {};
    T_CORVIO_vCopyActiveStr(name, sizeof name);
    EXPECT_STREQ("Contour 15", name);
    const Wire* rename = Find(GMSG_ID_CRVO_U_NAME_CHANGE);
    ASSERT_NE(nullptr, rename) << "the motor is told the name";
    EXPECT_EQ("Contour 15", Name16(rename->bytes, 12));
    EXPECT_TRUE(T_CORVIO_pMode()->bFTCinitiator);
    H_MEMORY_vFree(t);
  }
  g_wire.clear();
  TRAILIX* none = Contour("20");
  none->tHeader.nCount = 0;
  T_CORVIO_vStartFollowContourCmd(&none);
  EXPECT_TRUE(g_wire.empty()) << "no points, nothing sent";
  H_MEMORY_vFree(none);
}

TEST_F(CorvioNavOps, AStartWhileRecordingWaitsForTheQuestionWithItsFlags)
{
  T_CORVIO_pMode()->bRecordActive = TRUE;
  TRAILIX* t = Contour("8");
  T_CORVIO_vStartFollowContourCmd(&t);
  EXPECT_EQ(nullptr, t) << "the record is taken over";
  EXPECT_EQ(std::vector<std::string>{"Save Current Trailix?"}, Statements());
  EXPECT_EQ(nullptr, Find(GMSG_ID_CRVO_U_FOLLOW_TRAILIX));
  g_wire.clear();
  // The flag word must match that of a direct start, 0x10, which shows that it was kept while the
  // question stood.
  T_CORVIO_vDiscardRecording();  // the answer: the recording ends, then the contour starts
  const Wire* start = Find(GMSG_ID_CRVO_U_FOLLOW_TRAILIX);
  ASSERT_NE(nullptr, start);
  EXPECT_EQ(0x10u, Get32(start->bytes, 4));
  T_CORVIO_pMode()->bRecordActive = FALSE;

  // a go-to kept with its hold flag
  const U16 fish = AddWaypoint("FISH", kX, kY);
  T_CORVIO_pMode()->bRecordActive = TRUE;
  // Kept with index and flags, the go-to must later send the same 0x8100 as a direct one with the
  // hold flag. The check reads the last message, since ending the recording may send something
  // before it.
  T_CORVIO_vDeferBehindRecording(POSTREC_GOTO_WAYPOINT, fish, 0, KX_COMM_ANCHORIX_AT_TARGET, nullptr, FALSE);
  g_wire.clear();
  T_CORVIO_vDiscardRecording();
  ASSERT_FALSE(g_wire.empty());
  EXPECT_EQ(0x8100u, Get32(g_wire.back().bytes, 4)) << "after the recording's end";
  T_CORVIO_pMode()->bRecordActive = FALSE;
}

// ---- Cancel ----

TEST_F(CorvioNavOps, CancelSendsTheCommandOfTheFirstModeThatRuns)
{
  // Rows set several modes at once to fix the order of precedence: autopilot before anchorix,
  // anchorix before route, contour before route. The vector must hold exactly one command, so a
  // lower mode may not add its own. Contour, route and go-to all send 12; only
  // bCancelRouteMenuPressed tells the route row from the other two.
  struct Case {
    const char* what;
    BOOLEAN autopilot, anchorix, contour, route;
    std::string sent;
    BOOLEAN routeMenuPressed;
  } cases[] = {
      {"autopilot and anchorix", TRUE, TRUE, FALSE, FALSE, "22 0 0", FALSE},
      {"anchorix", FALSE, TRUE, FALSE, TRUE, "18 0 0", FALSE},
      {"contour", FALSE, FALSE, TRUE, TRUE, "12 0 0", FALSE},
      {"route", FALSE, FALSE, FALSE, TRUE, "12 0 0", TRUE},
      {"go-to", FALSE, FALSE, FALSE, FALSE, "12 0 0", FALSE},
  };
  for (const Case& c : cases) {
    // Each row starts from a reset mode, otherwise the flags that the previous cancel set would
    // satisfy the checks.
    T_CORVIO_vResetMode();
    CORVIO_MODE_STATE* s = T_CORVIO_pMode();
    s->bAutoPilotActive = c.autopilot;
    s->bAnchorixActive = c.anchorix;
    s->bFTContourActive = c.contour;
    s->bRouteActive = c.route;
    g_sent.clear();
    EXPECT_TRUE(T_CORVIO_bCancelNavigation());
    EXPECT_EQ(std::vector<std::string>{c.sent}, SentCommands()) << c.what;
    EXPECT_EQ(c.routeMenuPressed, s->bCancelRouteMenuPressed) << c.what;
    EXPECT_TRUE(s->bInitiateRoute) << c.what;
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD)) << c.what;
  }
}

TEST_F(CorvioNavOps, SteeringCancelsOnlyARunningNavigationAndSaysSo)
{
  // With no navigation running there is neither a command nor, as the single statement at the end
  // shows, a message.
  T_CORVIO_vCancelNavigationBySteering();
  EXPECT_TRUE(SentCommands().empty());
  T_CORVIO_pMode()->bNavigationActive = TRUE;
  T_CORVIO_vCancelNavigationBySteering();
  EXPECT_EQ(std::vector<std::string>{"12 0 0"}, SentCommands());
  EXPECT_EQ(std::vector<std::string>{"Navigation Cancelled"}, Statements());
}

// ---- Anchorix, resume, reverse ----

TEST_F(CorvioNavOps, AnchorixCommandsAndTheirClicks)
{
  const U16 dock = AddWaypoint("DOCK", kX, kY);
  // T_CORVIO_vAnchorixHere takes its target from this item. It goes out as a go-to with the hold
  // bit, not as a three-word command, so it does not appear in the command list at the end.
  H_DATABASE_bUpdateValueU32(FCC("ICWP"), dock, P_NORMAL);
  T_CORVIO_vAnchorixHere();
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ(GMSG_ID_CRVO_U_GOTO_WAYPOINT, g_wire[0].id);
  EXPECT_EQ(0x8100u, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ("DOCK", Name16(g_wire[0].bytes, 8));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));

  // Commands from here on pile up and are checked once, in order: start 16, the refused second
  // start nothing, the remote 18 while holding and 16 when not, resume 34, reverse 11, mark 29.
  EXPECT_TRUE(T_CORVIO_bStartAnchorix());
  T_CORVIO_pMode()->bAnchorixActive = TRUE;
  EXPECT_FALSE(T_CORVIO_bStartAnchorix()) << "already holding";
  T_CORVIO_vBluetoothRemoteAnchorix();
  T_CORVIO_pMode()->bAnchorixActive = FALSE;
  T_CORVIO_vBluetoothRemoteAnchorix();
  EXPECT_TRUE(T_CORVIO_bResumeNavigation());
  T_CORVIO_vReverseNavigation();
  T_CORVIO_vMarkAnchorix();  // a motor, no cursor: the motor marks its position
  EXPECT_EQ((std::vector<std::string>{"16 0 0", "18 0 0", "16 0 0", "34 0 0", "11 0 0", "29 0 0"}), SentCommands());
}

TEST_F(CorvioNavOps, SavingTheAnchorixKeepsTheTemporaryWaypoint)
{
  WAYPOINT w{};
  strcpy(w.sName, "AX004");
  w.u8Status = NAV_STATUS_TEMPORARY;
  ASSERT_TRUE(T_CORVIO_bLinkToMeter(kX, kY, &w.pt));
  const U16 temp = T_NAV_nAddWaypoint(&w, FALSE);
  T_CORVIO_pMode()->u16TempWaypt = temp;
  T_CORVIO_pMode()->bSaveAnchorix = TRUE;
  T_CORVIO_vSaveAnchorix();
  // Only the low six bits hold the status compared here, so the two upper bits are masked off.
  // Saving changes the waypoint in place, under the same index, and sets the mode's reference to
  // it back to 0xFFFF.
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(temp)->u8Status & 0x3F);
  EXPECT_EQ(0xFFFF, T_CORVIO_pMode()->u16TempWaypt);
  EXPECT_FALSE(T_CORVIO_pMode()->bSaveAnchorix);
  EXPECT_EQ(std::vector<std::string>{"17 0 0"}, SentCommands());
}

// ---- Backtrack ----

class CorvioBacktrack : public CorvioNavOps {
 protected:
  void SetUp() override
  {
    CorvioNavOps::SetUp();
    ASSERT_TRUE(T_CORVIO_pLink()->bNavAllowed);
    // Must come before the two clears, since handling this mail can itself send to the motor.
    RunMail();  // what the motor's find left in the mailbox
    g_wire.clear();
    g_sent.clear();
  }
  void TearDown() override
  {
    // The current track belongs to the store and not to the fixture, so it is emptied before the
    // base class tears down.
    U_NAV_vClearTrack(&T_NAV_pGetCurrentTrackPtr()->tHeader);
    T_CORVIO_pMode()->bRecordActive = FALSE;
    CorvioNavOps::TearDown();
  }
  // The boat's current track: n points eastwards from (kX, kY), about 31 m apart.
  static void CurrentTrack(int n)
  {
    TRACK* t = T_NAV_pGetCurrentTrackPtr();
    U_NAV_vClearTrack(&t->tHeader);
    for (int i = 0; i < n; i++) {
      POINT p{};
      ASSERT_TRUE(T_CORVIO_bLinkToMeter(kX + i * kStep, kY, &p));
      U_NAV_vAddTrackPoint(t, p, 0, FALSE);
    }
  }
  // The autopilot task's mail handled as its loop does: the store's hand-over reaches the link.
  static void RunMail()
  {
    // Runs until the box is empty, including mail posted while handling. Each message is released
    // only after the handler has read it.
    while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
      T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  }
  // within the metre grid of track points (a step is 2400)
  static bool Near(S32 expected, U32 sent) { return abs((S32)sent - expected) <= 100; }
  // 2400 link units are 0.0004 degree, which for longitude at 45 degrees north is about 31 m.
  static const S32 kStep = 2400;
};

TEST_F(CorvioBacktrack, TheCurrentTrackGoesToTheMotorAsABacktrackNewestPointFirst)
{
  CurrentTrack(4);
  T_CORVIO_vStartBackTrack();
  RunMail();
  EXPECT_TRUE(g_wire.empty()) << "four track points make no backtrack";
  // The click only confirms the key press: it comes even though no backtrack was made.
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));

  CurrentTrack(10);
  T_CORVIO_vStartBackTrack();
  EXPECT_TRUE(g_wire.empty()) << "handed to the autopilot task, not sent from the caller";
  RunMail();
  const Wire* follow = Find(GMSG_ID_CRVO_U_FOLLOW_TRAILIX);
  ASSERT_NE(nullptr, follow);
  const Bytes& b = follow->bytes;
  EXPECT_EQ((U32)KX_COMM_BACKTRACK, Get32(b, 4));
  EXPECT_EQ("TX0001", Name16(b, 8)) << "named from 'SIID', which counts on";
  EXPECT_EQ(1u, U32Item("SIID"));
  ASSERT_EQ(2u, g_wire.size());
  EXPECT_EQ(GMSG_ID_CORVIO_CONFIG_ITEM, g_wire[0].id) << "the counter kept in step before the start";
  EXPECT_EQ(FCC("SIID"), Get32(g_wire[0].bytes, 8));
  EXPECT_EQ(1u, Get32(g_wire[0].bytes, 12));
  // 528 feet are about 161 m. Five steps of some 31.5 m make 157 m and a sixth would pass the
  // limit, so the newest point and five older ones go: 6 points of 2 words, 12 words.
  const U32 words = Get32(b, 80);
  // every point (each over 10 m from the last) as far as the backtrack distance 'SIBT', 528 feet
  ASSERT_EQ(2u * 6, words);
  EXPECT_TRUE(Near(kX + 9 * kStep, Get32(b, 84))) << (S32)Get32(b, 84) << ": the newest first";
  EXPECT_TRUE(Near(kY, Get32(b, 88)));
  // With 12 words the last pair starts at 84 + 4 * 10 = 124. It is point 9 - 5 = 4 of the track.
  EXPECT_TRUE(Near(kX + 4 * kStep, Get32(b, 84 + 4 * (words - 2)))) << "five steps back last";
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // kept in the store, where the motor's later reports find it
  EXPECT_EQ(0, memcmp("TX0001", T_NAV_pGetTrailixHeader(0)->sName, 7));
  EXPECT_EQ(6u, T_NAV_pGetTrailixHeader(0)->nCount);
}

TEST_F(CorvioBacktrack, WhileTheMotorRecordsTheQuestionComesFirstAndTheAnswerStartsIt)
{
  CurrentTrack(10);
  T_CORVIO_pMode()->bRecordActive = TRUE;
  // TRUE is returned although only the question has been raised so far.
  EXPECT_TRUE(T_CORVIO_bStartBackTrack()) << "the remote panel's form";
  RunMail();
  EXPECT_EQ(std::vector<std::string>{"Save Current Trailix?"}, Statements());
  EXPECT_EQ(std::vector<std::string>{"15 0 0"}, SentCommands()) << "the motor's recording stopped, nothing followed";
  EXPECT_EQ(nullptr, Find(GMSG_ID_CRVO_U_FOLLOW_TRAILIX));
  // Slot 0 is where a backtrack lands in an empty store, so a count of zero shows that building
  // waits for the answer too.
  EXPECT_EQ(0u, T_NAV_pGetTrailixHeader(0)->nCount) << "nothing built yet";

  g_wire.clear();
  g_sent.clear();
  T_CORVIO_vDiscardRecording();
  // Dropped before the mail runs, so the kept start is handled with no recording active.
  T_CORVIO_pMode()->bRecordActive = FALSE;  // as the motor's report of the end does
  RunMail();
  EXPECT_EQ(std::vector<std::string>{"28 0 0"}, SentCommands()) << "the recording discarded first";
  const Wire* start = Find(GMSG_ID_CRVO_U_FOLLOW_TRAILIX);
  ASSERT_NE(nullptr, start);
  EXPECT_EQ((U32)KX_COMM_BACKTRACK, Get32(start->bytes, 4));
  // Back at the plain confirmation, so no kept start is left to run again at a later answer.
  EXPECT_EQ(POSTREC_JUST_CONFIRM, T_CORVIO_pMode()->eRecordConfirmation);
}

}  // namespace
}  // namespace corvio_test

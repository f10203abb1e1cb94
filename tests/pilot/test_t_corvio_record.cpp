// The unit's own Trailix recording (no motor to navigate): the boat moved through 'ILAT' and
// 'ILON', its points mailed to the real navigation task, the question and its two answers; and
// the start and stop of a recording on the motor.
#include <algorithm>

#include "corvio_store_fixture.h"
#include "gp_navig.h"
#include "t_corvio_int.h"
#include "t_corvio_record.h"
#include "t_corvio_state.h"
#include "t_corvio_trailix.h"
#include "t_messagebox.h"
#include "t_nav_corvio.h"

namespace corvio_test {
namespace {

const char kQuestion[] = "Save Current Trailix?";

class CorvioRecord : public CorvioStore {
 protected:
  void SetUp() override
  {
    CorvioStore::SetUp();
    T_CORVIO_vResetRecordForTest();
    T_NAV_CORVIO_vResetForTest();
    T_MESSAGEBOX_vRemoveAllMatching(kQuestion);
    H_DATABASE_bUpdateEverythingU32(FCC("SIID"), 7, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), 0x12345678, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    const POSITION start = {45.0, -84.0};
    nv_DegrToMeter(&start, &boat_);
    MoveTo(boat_);
  }
  void TearDown() override
  {
    T_MESSAGEBOX_vRemoveAllMatching(kQuestion);
    T_CORVIO_vResetRecordForTest();
    T_NAV_CORVIO_vResetForTest();
    CorvioStore::TearDown();
  }
  static void MoveTo(POINT p)
  {
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), p.y, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), p.x, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  // The boat moved north by the ground metres, then one tick of the autopilot task (or only its
  // recording step: a motor that sends no status would be lost after 20 ticks).
  void Step(double metres, bool wholeTick = true)
  {
    POINT next{};
    ASSERT_TRUE(gp_Accepted(nv_PolarToGeographic(boat_, metres / 1852.0, 0, &next)));
    boat_ = next;
    MoveTo(boat_);
    if (wholeTick)
      T_CORVIO_vTick();
    else
      T_CORVIO_vRecordTick();
  }
  // The mail to the navigation task handed to it, as (group, event) pairs.
  static std::vector<int> ToNavigationTask()
  {
    std::vector<int> events;
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_NAV)) {
      if (g->Cmd == CMD_ID_NAV_CORVIO) {
        NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)g;
        if (m->eIpCmd == NAV_CORVIO_TRLX) events.push_back(m->eIpSubCmd);
        T_NAV_CORVIO_vExecuteCorvioCmd(m);
      }
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return events;
  }
  static int Questions()
  {
    int n = 0;
    T_MESSAGEBOX_vVisit(
        [](void* ctx, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes) {
          if (strcmp(s, kQuestion) == 0 && pNo == T_CORVIO_vDiscardRecording && pYes == T_CORVIO_vSaveRecording)
            ++*(int*)ctx;
        },
        &n);
    return n;
  }
  static std::string ActiveName()
  {
    char name[13] = {};
    T_CORVIO_vCopyActiveStr(name, sizeof name);
    return name;
  }
  static U32 StoredCount()
  {
    U32 n = 0;
    for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) n += T_NAV_pGetTrailix(i)->tHeader.nCount ? 1 : 0;
    return n;
  }
  // The unit records by itself: the motor does not navigate.
  void StartOwn()
  {
    T_CORVIO_pLink()->bNavEnabled = FALSE;
    T_CORVIO_vRecord(1);
  }
  // Recorded up to the full record: the question shows.
  void RecordFull()
  {
    StartOwn();
    for (U32 i = 1; i < NAV_TRAILIX_POINTS; i++) {
      Step(12, false);
      ToNavigationTask();
    }
    T_CORVIO_vRecordTick();
  }
  POINT boat_{};
};

TEST_F(CorvioRecord, StartNamesTheRecordingAndAPointComesEveryTenMetres)
{
  g_sent.clear();
  StartOwn();
  EXPECT_EQ("TX0008", ActiveName());
  EXPECT_EQ(7u, U32Item("SIID")) << "counted only when saved";
  EXPECT_EQ(1u, U32Item("IPRA"));
  EXPECT_TRUE(g_sent.empty()) << "nothing to the motor";
  EXPECT_EQ((std::vector<int>{NAV_IP_TRLX_REC_STARTED}), ToNavigationTask());
  const struct {
    double metres;
    bool point;
  } steps[] = {{0, false}, {5, false}, {4, false}, {12, true}, {9, false}, {2, true}};
  for (const auto& s : steps) {
    Step(s.metres);
    EXPECT_EQ(s.point ? std::vector<int>{NAV_IP_TRLX_REC_ADD_POINT} : std::vector<int>{}, ToNavigationTask())
        << s.metres;
  }
  const TRAILIX* recorded = T_NAV_CORVIO_vGetRecordedTrlx();
  ASSERT_NE(nullptr, recorded);
  EXPECT_EQ(3u, recorded->tHeader.nCount);
  EXPECT_NEAR(32, T_CORVIO_pMode()->u32DistTraveled, 2) << "whole metres from each recorded point: 21 and 11";
}

TEST_F(CorvioRecord, AFullRecordAsksAndYesStoresIt)
{
  RecordFull();
  EXPECT_EQ(1, Questions());
  EXPECT_FALSE(T_CORVIO_pMode()->bRecordActive);
  Step(50, false);
  EXPECT_TRUE(ToNavigationTask().empty()) << "no point past the question";
  T_CORVIO_vSaveRecording();
  ASSERT_EQ(1u, StoredCount());
  const TRAILIX* t = T_NAV_pGetTrailix(0);
  const TRAILIX_HEADER& h = t->tHeader;
  EXPECT_EQ(NAV_TRAILIX_POINTS, h.nCount);
  EXPECT_EQ("TX0008", std::string(h.sName, strnlen(h.sName, 12)));
  EXPECT_EQ(1u, h.u32Style);
  EXPECT_EQ(23u, h.u32Color);
  EXPECT_EQ(0x12345678u, h.u32DateTime);
  EXPECT_NEAR(351 * 12 / 0.3048, h.u32TotalLengthFt, 351 / 0.3048) << "feet";
  EXPECT_EQ(8u, U32Item("SIID"));
  EXPECT_EQ(0u, U32Item("IPRA"));
  EXPECT_EQ(0x6000u, (U32)(h.u64UID >> 32) & 0xF000u);
  GMSG_CRVO_U_TRAILIX body{};
  ASSERT_TRUE(T_CORVIO_bTrailixToGmsg(&body, t, TRUE));
  EXPECT_EQ(T_CORVIO_u32PointsHash((const S32*)body.daPoints.pData, (U32)body.daPoints.nCount), h.u32PointsHash);
  H_MEMORY_vFree(body.daPoints.pData);
}

TEST_F(CorvioRecord, NoStoresNothing)
{
  RecordFull();
  ASSERT_EQ(1, Questions());
  T_CORVIO_vDiscardRecording();
  EXPECT_EQ(0u, StoredCount());
  EXPECT_EQ(7u, U32Item("SIID"));
  EXPECT_EQ(0u, U32Item("IPRA"));
}

TEST_F(CorvioRecord, StoppingAsksAndStoppingWhenNoneRunsDoesNothing)
{
  g_sent.clear();
  T_CORVIO_vRecord(0);
  EXPECT_EQ(0, Questions());
  EXPECT_TRUE(g_sent.empty());
  StartOwn();
  Step(12);
  T_CORVIO_vRecord(0);
  EXPECT_EQ(1, Questions());
  EXPECT_TRUE(g_sent.empty()) << "the unit's own recording: nothing to the motor";
}

// A motor whose lockouts come and go while the unit records asks the question at each return of
// navigation: each asking takes the place of the one queued, so the queue never grows.
TEST_F(CorvioRecord, TheQuestionAskedAgainTakesThePlaceOfTheOneQueued)
{
  StartOwn();
  ToNavigationTask();
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->bUnitFound = TRUE;
  l->bNavEnabled = TRUE;
  for (int i = 0; i < 5; i++) {
    l->bInPropLockout = TRUE;
    T_CORVIO_bCheckNavAllowed();
    l->bInPropLockout = FALSE;
    ASSERT_TRUE(T_CORVIO_bCheckNavAllowed());
  }
  EXPECT_EQ(1, Questions());
  T_CORVIO_vRecord(0);
  EXPECT_EQ(1, Questions()) << "the stop asks the same question";
  l->bUnitFound = FALSE;
  T_CORVIO_bCheckNavAllowed();
  g_sent.clear();
}

// A start asked for while the unit records waits for the answer: nothing goes to the motor before
// it, the answer takes the start once (a second answer starts nothing), and a kept contour is
// released after its start. (What each start then sends is the navigation operations' own test.)
TEST_F(CorvioRecord, AStartAskedForWhileRecordingWaitsForTheAnswer)
{
  struct Case {
    U32 option, index;
    bool contour, yes;
  };
  for (const Case c : {Case{POSTREC_GOTO_WAYPOINT, 17, false, false}, Case{POSTREC_GOTO_TRAILIX, 3, false, true},
                       Case{POSTREC_TRAVEL_ROUTE, 4, false, true}, Case{POSTREC_START_FTC, 0, true, false},
                       Case{POSTREC_JUST_CONFIRM, 0, false, true}}) {
    SCOPED_TRACE(c.option * 100 + c.index);
    StartOwn();
    ToNavigationTask();
    TRAILIX* contour = c.contour ? (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX)) : nullptr;
    g_sent.clear();
    T_CORVIO_vDeferBehindRecording(c.option, c.index, 1, 0, contour, TRUE);
    EXPECT_EQ(1, Questions());
    EXPECT_TRUE(g_sent.empty()) << "nothing starts before the answer";
    EXPECT_EQ(c.option, T_CORVIO_pMode()->eRecordConfirmation);
    T_MESSAGEBOX_vRemoveAllMatching(kQuestion);
    if (c.yes)
      T_CORVIO_vSaveRecording();
    else
      T_CORVIO_vDiscardRecording();
    EXPECT_EQ((U32)POSTREC_JUST_CONFIRM, T_CORVIO_pMode()->eRecordConfirmation) << "taken once";
    EXPECT_FALSE(T_CORVIO_pMode()->bRecordActive);
    ToNavigationTask();
  }
  g_sent.clear();
}

TEST_F(CorvioRecord, WithAMotorTheMotorRecords)
{
  static const U8 key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  U_KXCRYPT_vSetDataKey(key);
  g_sent.clear();
  T_CORVIO_vRecord(1);
  ASSERT_EQ(1u, g_sent.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_COMMAND, g_sent[0].id);
  EXPECT_EQ((std::vector<U32>{13, 0, 0}), g_sent[0].words);
  EXPECT_TRUE(ToNavigationTask().empty());
  T_CORVIO_vStatusChange(CORVIO_STATUS_RECORDING, 1);  // as the motor's recording start does
  g_sent.clear();
  T_CORVIO_vRecord(0);
  EXPECT_EQ(1, Questions());
  ASSERT_EQ(1u, g_sent.size());
  EXPECT_EQ((std::vector<U32>{15, 0, 0}), g_sent[0].words);
  g_sent.clear();
  T_CORVIO_vSaveRecording();
  ASSERT_EQ(1u, g_sent.size());
  EXPECT_EQ((std::vector<U32>{28, 1, 0}), g_sent[0].words);
  EXPECT_EQ(0u, StoredCount());
}

// While the motor records, a waiting start stops the motor's recording first; the answer saves
// it on the motor, then starts the waiting go-to.
TEST_F(CorvioRecord, AStartWaitingBehindTheMotorsRecordingStopsItFirst)
{
  static const U8 key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  U_KXCRYPT_vSetDataKey(key);
  T_CORVIO_vStatusChange(CORVIO_STATUS_RECORDING, 1);
  g_sent.clear();
  T_CORVIO_vDeferBehindRecording(POSTREC_GOTO_WAYPOINT, 2, 0, 1, nullptr, TRUE);
  ASSERT_EQ(1u, g_sent.size());
  EXPECT_EQ((std::vector<U32>{15, 0, 0}), g_sent[0].words);
  T_CORVIO_vSaveRecording();
  ASSERT_EQ(2u, g_sent.size());
  EXPECT_EQ((std::vector<U32>{28, 1, 0}), g_sent[1].words);
  EXPECT_EQ((U32)POSTREC_JUST_CONFIRM, T_CORVIO_pMode()->eRecordConfirmation) << "the go-to taken";
}

// The Mark key's menu: "Anchorix" while one may be marked, the recording's start once an
// autopilot was seen, its stop while one runs; the start and stop reach the recording by mail.
TEST_F(CorvioRecord, TheMarkMenuOffersTheRecordingItsStopAndTheAnchorix)
{
  const auto entries = [] {
    std::vector<std::string> out;
    for (const MenuMail& m : TakeMenuMail())
      if (m.cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM && m.tab == "Mark") out.push_back(m.name);
    return out;
  };
  struct Case {
    bool seen, recording, anchorix;
    std::vector<std::string> offered;
  };
  for (const Case& c : {Case{false, false, false, {}}, Case{true, false, false, {"Record Trailix"}},
                        Case{true, true, true, {"Anchorix", "Stop Recording Trailix"}},
                        Case{false, true, true, {"Anchorix"}}}) {
    H_DATABASE_bUpdateEverythingBoolean(FCC("SIUF"), c.seen, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    T_CORVIO_pMode()->bRecordActive = c.recording;
    T_CORVIO_pLink()->bMarkAnchorixMenu = c.anchorix;
    TakeMenuMail();
    EXPECT_EQ(T_CORVIO_bRegisterCorvioMarkMenu(), c.offered.empty() ? FALSE : TRUE);
    EXPECT_EQ(c.offered, entries()) << c.seen << c.recording << c.anchorix;
  }
  T_CORVIO_pMode()->bRecordActive = FALSE;
  T_CORVIO_pLink()->bMarkAnchorixMenu = FALSE;

  const auto handled = [] {
    while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
      T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  };
  handled();  // the settings changes above
  T_CORVIO_pLink()->bNavEnabled = FALSE;
  T_CORVIO_vStartRecord();
  handled();
  EXPECT_TRUE(T_CORVIO_pMode()->bRecordActive) << "the unit records";
  EXPECT_EQ("TX0008", ActiveName());
  T_CORVIO_vStopRecord();
  handled();
  EXPECT_EQ(1, Questions());
  ToNavigationTask();
}

}  // namespace
}  // namespace corvio_test

// The autopilot's command front end and mode state: mail from other tasks through the
// dispatcher, the motor's commands, status changes and operation reports as their real bytes.
#include "corvio_fixture.h"
#include "t_messagebox.h"
#include "t_corvio_int.h"
#include "t_corvio_record.h"
#include "t_corvio_state.h"
#include "t_messagebox.h"
#include "t_nav_task.h"
#include "t_nav_twr.h"
#include "u_corvio.h"

namespace corvio_test {

// Tests drive the task without its loop: a request is posted, RunMail handles it, and what would
// go to the motor is read from g_sent through Commands(). Status() calls the status handler
// directly, while Deliver() brings the same change as a body, with a token and an answer.
class CorvioState : public CorvioLink {
 protected:
  void SetUp() override
  {
    CorvioLink::SetUp();
    H_DATABASE_bUpdateEverythingU32(FCC("INIP"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  // A motor registered, found with navigation allowed and authenticated.
  void FindAuthenticatedMotor()
  {
    // The order matters. The registration leaves settings mail behind, so RunMail handles it
    // before Reset, and a test that compares the whole of g_sent sees just its own messages. A
    // failed ASSERT leaves this helper, not the calling test.
    FindMotor();
    static const U8 key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    U_KXCRYPT_vSetDataKey(key);
    ASSERT_TRUE(T_CORVIO_pLink()->bNavAllowed);
    RunMail();  // the settings changes of the registration
    Reset();
  }
  // Every mail of mailbox 70 handled as the task loop does.
  static void RunMail()
  {
    // Runs until the mailbox is empty, so mail posted while another is handled gets its turn too.
    // A mail is dumped after its handler returns, because the handler still reads it.
    while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
      T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  }
  static void* Block(size_t n)
  {
    // Taken from the H_MEMORY heap because the block changes owner: once it is posted or handed to
    // the state, the test must not free it.
    void* p = H_MEMORY_pvMalloc(n);
    memset(p, 0, n);
    return p;
  }
  void Status(U32 code, U16 param) { T_CORVIO_vStatusChange(code, param); }
  static Bytes OpBody(U32 cmd, S32 lat, S32 lon, U32 target, U32 d1, U32 d2, U32 brg)
  {
    // Eight little-endian words. Positions are in 1/6,000,000 degree, distances in tenths of a
    // foot and the bearing in tenths of a degree, so 45 N is 270000000 and 1234 is 123.4 ft.
    return Cat({Le32(1), Le32(cmd), Le32((U32)lat), Le32((U32)lon), Le32(target), Le32(d1), Le32(d2), Le32(brg)});
  }
  static std::vector<std::string> Commands()
  {
    std::vector<std::string> out;
    for (const Sent& s : g_sent) {
      std::string w = std::to_string(s.id & 0xFFFF) + ":";
      for (U32 v : s.words) w += " " + std::to_string(v);
      out.push_back(w);
    }
    return out;
  }
};

// ---- The dispatcher ----

struct MailCase {
  const char* what;
  // In the order U_CORVIO_bPost takes them. For the one-parameter command, index is the motor's
  // command and flags its parameter: KX_CMD_TRIM with KX_TRIM_UP gives "39: 60 2 0".
  U32 cmd, flags, index, sub;
  // navAllowed has an effect only when found is true; without a motor no lockout is set.
  bool found, navAllowed;
  std::vector<std::string> sent;  // message id's low 16 bits, then the body's words
};

// Deploy and the controller update go out with navigation locked, a skip does not. Without a motor
// a trim still goes, a stow or a steer does not.
TEST_F(CorvioState, TheDispatcherSendsWhatEachSubCommandAsksAndDropsTheRest)
{
  // An update's version is cut to 16 bits: flags 0x1C6F1 goes out as 50929, which is 0xC6F1. Index
  // 347 gives 82 and 346 gives 67. A version query has 65535 in the version's place, and its flags
  // 3 ask for both.
  const std::vector<MailCase> cases = {
      {"stow", KX_CMD_STOW_MOTOR, 0, 0, 0, true, true, {"39: 56 0 0"}},
      {"deploy without navigation", KX_CMD_DEPLOY_MOTOR, 0, 0, 0, true, false, {"39: 57 0 0"}},
      {"pause", KX_CMD_PAUSE_STOWDEPLOY, 0, 0, 0, true, true, {"39: 58 0 0"}},
      {"stow, no motor", KX_CMD_STOW_MOTOR, 0, 0, 0, false, false, {}},
      {"trim, no motor", KX_CMD_SEND_CMD_ONEPARAM, KX_TRIM_UP, KX_CMD_TRIM, 0, false, false, {"39: 60 2 0"}},
      {"steer, no motor", KX_CMD_SEND_CMD_ONEPARAM, KX_STEER_LEFT, KX_CMD_STEER, 0, false, false, {}},
      {"steer", KX_CMD_SEND_CMD_ONEPARAM, KX_STEER_LEFT, KX_CMD_STEER, 0, true, true, {"39: 59 1 0"}},
      {"remote update", KX_CMD_UPDATE_SW, 0x1C6F1, 347, 0, true, true, {"41: 1 82 50929"}},
      {"controller update", KX_CMD_UPDATE_SW, 50929, 346, 0, true, false, {"41: 1 67 50929"}},
      {"both versions", KX_CMD_QUERY_SW, 3, 0, 0, true, true, {"41: 0 82 65535", "41: 0 67 65535"}},
      {"skip", KX_CMD_SKIP_NEXT_ROUTEPT, 0, 0, 0, true, true, {"39: 6 0 0"}},
      {"skip without navigation", KX_CMD_SKIP_NEXT_ROUTEPT, 0, 0, 0, true, false, {}},
      {"reverse", KX_CMD_REVERSE_NAV, 0, 0, 0, true, true, {"39: 11 0 0"}},
      {"stop", KX_CMD_STOP_GOTO, 0, 0, 0, true, true, {"39: 12 0 0"}},
      {"heading", KX_CMD_ADJUST_AUTOPILOT, 0, 271, 0, true, true, {"39: 25 271 0"}},
      {"no parameter", KX_CMD_SEND_CMD_NOPARAM, 0, 64, 0, true, true, {"39: 64 0 0"}},
      {"one parameter", KX_CMD_SEND_CMD_ONEPARAM, 7, KX_CMD_TOGGLE_HSB, 0, true, true, {"39: 61 7 0"}},
      {"ignored", KX_CMD_UPDATE_PLAYBACK, 0, 0, 0, true, true, {}},
      {"past the last", 200, 0, 0, 0, true, true, {}},
  };
  for (const MailCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh link, but the framework sets up once per test. The first pass tears
    // down what the framework set up, and the framework tears down the last case, so the pairs
    // stay balanced.
    CorvioLink::TearDown();
    SetUp();
    if (c.found) FindAuthenticatedMotor();
    static const U8 key[16] = {};
    U_KXCRYPT_vSetDataKey(key);
    T_CORVIO_pLink()->bHaveCorvioAddress = TRUE;  // the trim goes out to the last motor
    if (c.found && !c.navAllowed) {
      T_CORVIO_vSetCmdLockout(TRUE);
      ASSERT_FALSE(T_CORVIO_pLink()->bNavAllowed);
      g_sent.clear();
    }
    ASSERT_TRUE(U_CORVIO_bPost(c.cmd, c.flags, c.index, c.sub, Block(40)));  // every block is freed
    RunMail();
    EXPECT_EQ(c.sent, Commands());
  }
}

TEST_F(CorvioState, SoftwareRequestsGoThroughTheirSenders)
{
  FindAuthenticatedMotor();
  U_CORVIO_vQuerySoftwareVersions(TRUE, TRUE);
  ASSERT_TRUE(U_CORVIO_bRequestSwUpdate(347, 50945));
  ASSERT_TRUE(U_CORVIO_bRequestSwUpdate(12, 50945));
  RunMail();
  EXPECT_EQ((std::vector<std::string>{"41: 0 82 65535", "41: 0 67 65535", "41: 1 82 50945", "41: 1 67 50945"}),
            Commands());
}

TEST_F(CorvioState, RecordingStartsWithoutAMotorAndAGoToWhileRecordingAsksFirst)
{
  ASSERT_TRUE(U_CORVIO_bPost(KX_CMD_START_RECORD, 1, 0, 0, nullptr));
  RunMail();
  EXPECT_EQ(1u, U32Item("IPRA")) << "the unit records by itself";
  char name[13] = {};
  T_CORVIO_vCopyActiveStr(name, sizeof name);
  EXPECT_STREQ("TX0001", name);

  FindAuthenticatedMotor();
  // Set by hand so that the go-to meets a running recording. The box from the motor's arrival has
  // to go first, or the count below would start at one.
  T_CORVIO_pMode()->bRecordActive = TRUE;
  T_MESSAGEBOX_vRemoveAllMatching("Save Current Trailix?");  // asked when the motor came
  ASSERT_TRUE(U_CORVIO_bPost(KX_CMD_GOTO_WAYPOINT, KX_COMM_ANCHORIX_AT_TARGET, 17, 0, nullptr));
  RunMail();
  const auto calls = T_CORVIO_CALLS_Take();
  int asked = 0;
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION, MESSAGEBOX_FUNCTION) {
        if (strcmp(s, "Save Current Trailix?") == 0) ++*(int*)ctx;
      },
      &asked);
  EXPECT_EQ(1, asked) << "the recording question comes first";
  T_MESSAGEBOX_vRemoveAllMatching("Save Current Trailix?");
  EXPECT_FALSE(Called(calls, "T_CORVIO_vGotoWaypointIndex"));
  // The go-to is parked, not dropped: its index and flags wait in the mode state for the answer,
  // and until then nothing goes to the motor.
  EXPECT_EQ(17u, T_CORVIO_pMode()->u32ConfirmIndex);
  EXPECT_EQ((U32)KX_COMM_ANCHORIX_AT_TARGET, T_CORVIO_pMode()->u32ConfirmFlags);
  EXPECT_TRUE(g_sent.empty());

  T_CORVIO_pMode()->bRecordActive = FALSE;
  ASSERT_TRUE(U_CORVIO_bPost(KX_CMD_GOTO_WAYPOINT, 0, 17, 0, nullptr));
  RunMail();
  EXPECT_TRUE(g_sent.empty()) << "no such waypoint: nothing goes";
}

// The two parameters differ in the bit 0x80000, the keep flag: 0x20000 is 131072 and 0xA0000 is
// 655360. Both reach the motor as command 45, but only the second clears the temporary waypoint,
// where 0xFFFF stands for none.
TEST_F(CorvioState, KeepingTheRouteMakesTheTemporaryWaypointPermanent)
{
  FindAuthenticatedMotor();
  T_CORVIO_pMode()->u16TempWaypt = 12;
  T_CORVIO_pMode()->u8AnchorixStatusRestore = 2;
  ASSERT_TRUE(U_CORVIO_bPost(KX_CMD_SEND_CMD_ONEPARAM, 0x20000, KX_CMD_CLR_ROUTE_CONFIRM, 0, nullptr));
  RunMail();
  EXPECT_EQ(12, T_CORVIO_pMode()->u16TempWaypt) << "without the keep flag nothing changes";
  ASSERT_TRUE(U_CORVIO_bPost(KX_CMD_SEND_CMD_ONEPARAM, 0xA0000, KX_CMD_CLR_ROUTE_CONFIRM, 0, nullptr));
  RunMail();
  EXPECT_EQ(0xFFFF, T_CORVIO_pMode()->u16TempWaypt);
  EXPECT_EQ(0, T_CORVIO_pMode()->u8AnchorixStatusRestore);
  EXPECT_EQ((std::vector<std::string>{"39: 45 131072 0", "39: 45 655360 0"}), Commands());
}

// The task holds one block at a time and owns it with its lists. The preset's block is still held
// when the delete's block arrives, so taking the new one has to release the old; the test frees
// neither.
TEST_F(CorvioState, APresetOrDeleteBlockPassesToTheTaskAndTheNextReleasesIt)
{
  FindAuthenticatedMotor();
  for (U32 cmd : {(U32)KX_CMD_PRESET_DATA, (U32)KX_CMD_DELETE_DATA}) {
    KX_MULTIPOINT_DATA* d = (KX_MULTIPOINT_DATA*)Block(sizeof(KX_MULTIPOINT_DATA));
    d->nWayptCount = 1;
    d->paWayptList = (U16*)Block(2 * sizeof(U16));
    d->paWayptList[0] = 0xFFFF;  // no such waypoint
    ASSERT_TRUE(U_CORVIO_bPost(cmd, 0, 0, 0, d));
    RunMail();
    if (cmd == KX_CMD_PRESET_DATA) {
      EXPECT_EQ(d, T_CORVIO_pMultiPointData()) << "kept until the motor's erase";
    }
  }
  // the export waits for the erase; the delete finds nothing to mark, releases the block and
  // has the motor delete what was marked
  EXPECT_EQ((std::vector<std::string>{"39: 27 0 0", "39: 35 0 0"}), Commands());
  // The delete's block is gone as well, since its one waypoint matched nothing. The preload flag
  // stays up because no erase answer came from the motor in this test.
  EXPECT_EQ(nullptr, T_CORVIO_pMultiPointData());
  EXPECT_TRUE(T_CORVIO_pMode()->bPreloadActive);
  EXPECT_FALSE(T_CORVIO_pMode()->bMultiDeleteActive);
}

TEST_F(CorvioState, TheKeysSendersReachTheMotorThroughTheTask)
{
  FindAuthenticatedMotor();
  T_CORVIO_pLink()->u32TrimPos = 30;  // room to trim up
  U_CORVIO_vStowMotor();
  U_CORVIO_vSendSteerLeft();
  U_CORVIO_vSendSteerStop();
  U_CORVIO_vSendTrimUp();
  U_CORVIO_vSendJogBack();
  U_CORVIO_vSendHighSpeedBypassSetting();
  RunMail();
  // One message for each key, in the order pressed. The second word is the key's value: 1 for
  // steer left, 4 for steer stop, 2 for trim up, 2 for jog back.
  EXPECT_EQ((std::vector<std::string>{"39: 56 0 0", "39: 59 1 0", "39: 59 4 0", "39: 60 2 0", "39: 62 2 0",
                                      "39: 61 0 0"}),
            Commands());
  // The steer stop cleared what steer left had set. Trim up had no stop, so its held state remains
  // and is cleared by hand, to keep it from reaching the next test.
  U32 steer = 0;
  EXPECT_FALSE(T_CORVIO_bSteerContinueHeld(&steer)) << "released";
  EXPECT_TRUE(T_CORVIO_bTrimContinueHeld()) << "the trim key is still held";
  T_CORVIO_vSetTrimContinue(FALSE);
}

TEST_F(CorvioState, OtherTasksReadTheStateThroughTheInstalledCalls)
{
  FindAuthenticatedMotor();
  EXPECT_FALSE(T_CORVIO_bIsAutoPilotNavigating());
  Status(CORVIO_STATUS_AUTOPILOT, 91);
  EXPECT_TRUE(T_CORVIO_bIsAutoPilotNavigating());
  Status(CORVIO_STATUS_ANCHORIX_RESUME, 1);
  EXPECT_TRUE(T_CORVIO_bIsNavigationPaused());
  EXPECT_TRUE(T_CORVIO_bIsAnchorixActive());
  EXPECT_EQ(0xFFFF, T_CORVIO_u16GetAnchorixIndex());
  T_CORVIO_vSetLegPoint(LEG_TARGET, POINT{-5, 7});
  POINT p = {};
  T_CORVIO_vGetTrailixTargetPt(&p);
  EXPECT_EQ(-5, p.x);
  EXPECT_EQ(7, p.y);
  T_CORVIO_vSetActiveStr("Weedline");
  char name[13];
  T_CORVIO_vGetActiveStr(name, sizeof name);
  EXPECT_STREQ("Weedline", name);
}

// ---- Commands from the motor ----

TEST_F(CorvioState, TheEndOfAnUploadSaysWhatWasAddedOrThatThereWasNoRoom)
{
  FindAuthenticatedMotor();
  T_CORVIO_pLink()->bStartUp = FALSE;
  struct Case {
    // wSent and tSent fill the note, Trailixs first: 2 and 3 give "3 Trailixs and 2 Waypoints". A
    // waypoint count of 1 with nothing sent gives the memory note, and all zeros give none.
    U16 wCount, wSent, tCount, tSent;
    const char* note;  // null: none
  } cases[] = {
      {0, 2, 0, 3, "3 Trailixs and 2 Waypoints were added to the network"},
      {1, 0, 0, 0, "There is not enough memory to copy from Corvio. Remove Data from the network."},
      {0, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    KX_MULTIPOINT_DATA* d = (KX_MULTIPOINT_DATA*)Block(sizeof(KX_MULTIPOINT_DATA));
    *d = {c.wCount, c.wSent, (U16*)Block(8), c.tCount, c.tSent, (U16*)Block(8)};
    // The state takes the block with both lists. The stop command below releases them and leaves
    // the pointer null, so each case brings a block of its own.
    T_CORVIO_vSetMultiPointData(d);
    testing::internal::CaptureStdout();
    g_sent.clear();
    GMSG_CORVIO_CMD cmd = {KX_CMD_STOP_AUTOUPLOAD, 0, 0};
    GMSG_HEADER h = {};
    h.u64Token = 77;
    GMSG_vMakeSocketAddress(&h.SrcAddress, kMotor, kMotorPort);
    GMSG_INFO info = {};
    info.pMsgHeader = &h;
    info.u32PeerAddress = kMotor;
    info.pStructMsg = &cmd;
    T_CORVIO_bGmsgCommand(M_CORVIO, &info, nullptr, nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    // Both notes have the word "network" in them, so its absence shows that neither was given.
    if (c.note)
      EXPECT_NE(std::string::npos, log.find(c.note)) << log;
    else
      EXPECT_EQ(std::string::npos, log.find("network")) << log;
    EXPECT_EQ(nullptr, T_CORVIO_pMultiPointData());
    ASSERT_EQ(1u, g_sent.size());
    EXPECT_EQ(GMSG_ID_CORVIO_ACK, g_sent[0].id);
    EXPECT_EQ(77u, g_sent[0].token);
    EXPECT_EQ(std::vector<U32>{1}, g_sent[0].words);
  }
}

// A command from the motor, as its handler receives it after decryption.
static void MotorCommand(U32 cmd, U32 param)
{
  // Everything here lives on the stack and holds for this one call. The token stays 0, so tests
  // that check the answer's token build their own header.
  GMSG_CORVIO_CMD c = {cmd, param, 0};
  GMSG_HEADER h = {};
  GMSG_vMakeSocketAddress(&h.SrcAddress, kMotor, kMotorPort);
  GMSG_INFO info = {};
  info.pMsgHeader = &h;
  info.u32PeerAddress = kMotor;
  info.pStructMsg = &c;
  T_CORVIO_bGmsgCommand(M_CORVIO, &info, nullptr, nullptr);
}

static U32 StoredRoutes()
{
  U32 n = 0;
  // A route counts as stored when its slot has points. The conditional takes the whole &&
  // expression, so a null pointer or an empty slot adds 0.
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) n += T_NAV_pGetRoute(i) && T_NAV_pGetRoute(i)->nCount ? 1 : 0;
  return n;
}

TEST_F(CorvioState, TheMotorsRouteEndSavesAPlainRouteAndDeletesOrKeepsOneItBuilt)
{
  FindAuthenticatedMotor();
  // A plain route is saved as a new one with 0xA0000 alone. A route the motor built already has
  // slot 7, so keeping it adds nothing, while 0x20000 without the keep bit 0x80000 deletes it. A
  // parameter of 0 changes no route.
  struct Case {
    bool builtByMotor;
    U32 param;
    U32 newRoutes;    // routes stored by the save
    bool slotKept;    // the motor's route in slot 7
  } cases[] = {
      {false, 0xA0000, 1, true}, {false, 0x20000, 0, true}, {false, 0, 0, true},
      {true, 0x20000, 0, false}, {true, 0xA0000, 0, true}, {true, 0, 0, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.builtByMotor) + " " + std::to_string(c.param);
    // Emptied for each case, since a route saved by the case before would still count in
    // StoredRoutes().
    for (U32 i = 0; i < NAV_MAX_ROUTES; i++) memset(T_NAV_pGetRoute(i), 0, sizeof(ROUTE));
    const U16 points[3] = {3, 4, 5};  // local waypoint slots
    ROUTE* motors = T_NAV_pGetRoute(7);
    motors->nCount = 3;
    memcpy(motors->anWaypoint, points, sizeof points);
    memcpy(motors->sName, "Motor", 5);
    g_NAV_CurrentRoute = ROUTE{};
    g_NAV_CurrentRoute.nCount = 3;
    memcpy(g_NAV_CurrentRoute.anWaypoint, points, sizeof points);
    // Navigation is marked as running, or the 0 expected at the end would prove nothing.
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 1, P_NORMAL);
    CORVIO_MODE_STATE* m = T_CORVIO_pMode();
    // Both flags and the slot number mark the route as the motor's; 0xFFFF says that no stored
    // route is active.
    m->bRouteIsTemporary = m->bRouteFromUnified = c.builtByMotor ? TRUE : FALSE;
    m->u16ActiveRouteNdx = c.builtByMotor ? 7 : 0xFFFF;
    const U32 before = StoredRoutes();
    testing::internal::CaptureStdout();
    MotorCommand(KX_CMD_CLR_ROUTE_CONFIRM, c.param);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.slotKept, T_NAV_pGetRoute(7)->nCount == 3) << what;
    // Slot 7 is the one route stored before, so the first case expects 1 + 1 - 0 = 2 and the
    // fourth 1 + 0 - 1 = 0.
    EXPECT_EQ(before + c.newRoutes - (c.slotKept ? 0 : 1), StoredRoutes()) << what << log;
    EXPECT_EQ(0u, U32Item("INIP")) << what << ": navigation ends in every case";
  }
}

// A box without a statement is stored as an empty string, because a std::string must not be built
// from a null pointer.
static void CollectStatement(void* ctx, int, const char* pStatement, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION,
                             MESSAGEBOX_FUNCTION)
{
  ((std::vector<std::string>*)ctx)->push_back(pStatement ? pStatement : "");
}
static std::vector<std::string> Boxes()
{
  std::vector<std::string> out;
  T_MESSAGEBOX_vVisit(CollectStatement, &out);
  return out;
}

TEST_F(CorvioState, TheMotorsRecordingQuestionIsAskedAndTakenBack)
{
  FindAuthenticatedMotor();
  T_MESSAGEBOX_vRemoveAllMatching("Save Current Trailix?");
  // Starts at another value so that the change shows: the motor's question must not run a Trailix
  // go-to left pending from before.
  T_CORVIO_pMode()->eRecordConfirmation = POSTREC_GOTO_TRAILIX;
  MotorCommand(KX_CMD_RECORD_CONFIRM, 1);
  EXPECT_EQ(std::vector<std::string>{"Save Current Trailix?"}, Boxes());
  EXPECT_EQ((U32)POSTREC_JUST_CONFIRM, T_CORVIO_pMode()->eRecordConfirmation) << "the question only confirms";
  MotorCommand(KX_CMD_RECORD_CONFIRM, 0);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(2u, g_sent.size());
  for (const Sent& s : g_sent) EXPECT_EQ(GMSG_ID_CORVIO_ACK, s.id);
}

// ---- Status changes ----

TEST_F(CorvioState, StatusBodiesAreAnsweredAndTheStartOfAnUploadHasItsOwnAnswer)
{
  FindAuthenticatedMotor();
  // The high half of the word is the status code, the low half its parameter: 0x001D0000 is code
  // 29 with 0, 0x001C0000 code 28 and 0x00630000 code 99. Code 29 has its own answer; an unknown
  // code still gets the ordinary one.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_CHANGE, Cat({Le32(0x001D0000)}), kMotor, 5));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_CHANGE, Cat({Le32(0x001C0000)}), kMotor, 6));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_CHANGE, Cat({Le32(0x00630000)}), kMotor, 7));  // past the last
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_OPERATION_STATUS, OpBody(3, 0, 0, 0, 0, 0, 0), kMotor, 8));
  ASSERT_EQ(4u, g_sent.size());
  EXPECT_EQ(GMSG_ID_CORVIO_START_UPLOAD_ACK, g_sent[0].id);
  EXPECT_EQ(GMSG_ID_CORVIO_ACK, g_sent[1].id);
  EXPECT_EQ(GMSG_ID_CORVIO_ACK, g_sent[2].id);
  EXPECT_EQ(GMSG_ID_CORVIO_ACK, g_sent[3].id) << "an operation status while nothing is active";
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(5 + i, g_sent[i].token);
    EXPECT_EQ(std::vector<U32>{1}, g_sent[i].words);
  }
}

TEST_F(CorvioState, ARepeatedNoneChangesNothingNotEvenIpno)
{
  FindAuthenticatedMotor();
  Status(CORVIO_STATUS_none, 9);
  // The 7 serves as a marker. It survives the second 9 because code and parameter are both as
  // before; the 10 differs, so the change is handled and IPNO goes to 0.
  H_DATABASE_bUpdateValueU32(FCC("IPNO"), 7, P_NORMAL);
  Status(CORVIO_STATUS_none, 9);
  EXPECT_EQ(7u, U32Item("IPNO"));
  Status(CORVIO_STATUS_none, 10);
  EXPECT_EQ(0u, U32Item("IPNO"));
}

TEST_F(CorvioState, TheHeadingAutopilotFollowsTheLockoutsAndAnAnchorixPause)
{
  FindAuthenticatedMotor();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_CHANGE, Cat({Le32(0x00170100)})));
  EXPECT_EQ(256u, U32Item("IPAH"));
  EXPECT_EQ(255u, U32Item("IPAO"));
  // The last registration or removal of the cancel entry in the menu mail: +1, -1, 0 none.
  const auto cancelEntry = [] {
    // Taking the mail empties it, so each call judges what came since the last one, and the latest
    // entry wins over earlier ones.
    int last = 0;
    for (const MenuMail& m : TakeMenuMail())
      if (m.name == "Cancel Navigation") last = m.cmd == CMD_ID_REGISTER_MENU_ITEM ? 1 : m.cmd == CMD_ID_UNREGISTER_MENU_ITEM ? -1 : last;
    return last;
  };
  EXPECT_EQ(1, cancelEntry());
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_CHANGE, Cat({Le32(0x00170000)})));  // the motor ends it
  EXPECT_EQ(0u, U32Item("IPAH"));
  EXPECT_EQ(-1, cancelEntry()) << "nothing left to cancel";
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_CHANGE, Cat({Le32(0x00170100)})));
  EXPECT_EQ(1, cancelEntry());

  Status(CORVIO_STATUS_ANCHORIX_RESUME, 1);
  // The pause zeroes the item but the heading is remembered: the resume brings 256 back without a
  // new heading from the motor.
  EXPECT_EQ(0u, U32Item("IPAH"));
  EXPECT_TRUE(T_CORVIO_pMode()->bNavigationPaused);
  Status(CORVIO_STATUS_ANCHORIX_RESUME, 0);
  EXPECT_EQ(256u, U32Item("IPAH"));
  EXPECT_FALSE(T_CORVIO_pMode()->bNavigationPaused);

  // Code 34 with 1. IPNE and SNNE move in opposite directions, here to 0 and 1, and swap back when
  // the lockout ends.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_CHANGE, Cat({Le32(0x00220001)})));  // command lockout
  EXPECT_EQ(1u, U32Item("IPPL"));
  EXPECT_EQ(0u, U32Item("IPNE"));
  EXPECT_EQ(1u, U32Item("SNNE"));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_CHANGE, Cat({Le32(0x00170100)})));
  EXPECT_EQ(0u, U32Item("IPAH"));
  EXPECT_FALSE(T_CORVIO_pMode()->bAutoPilotActive);
  EXPECT_EQ(-1, cancelEntry()) << "the autopilot ended by the lockout";

  Status(CORVIO_STATUS_COMMAND_LOCKOUT, 0);
  EXPECT_EQ(0u, U32Item("IPPL"));
  EXPECT_EQ(1u, U32Item("IPNE"));
  EXPECT_EQ(0u, U32Item("SNNE"));
}

TEST_F(CorvioState, LosingTheMotorHidesTheRecordEntryACancelShowsIt)
{
  FindAuthenticatedMotor();
  for (U32 code : {(U32)CORVIO_STATUS_DISCONNECTED, (U32)CORVIO_STATUS_NAVIGATION_CANCELLED}) {
    Status(CORVIO_STATUS_RECORDING, 1);
    EXPECT_EQ(1u, U32Item("IPRA"));
    // Drops the mail of the recording's start, so that the pair found below comes from the status
    // change that follows.
    TakeNavMail();
    Status(code, 0);
    EXPECT_EQ(0u, U32Item("IPRA"));
    const auto mail = TakeNavMail();
    EXPECT_NE(mail.end(), std::find(mail.begin(), mail.end(), std::make_pair((int)NAV_CORVIO_TRLX, (int)NAV_IP_TRLX_REC_ENDED)))
        << "the navigation task hears the recording ended";
    // After a cancel the remote panel offers "Record Trailix" again (after a disconnect the link's
    // loss of the motor settles the entry with the navigation entries).
    const CORVIO_REMOTE_VIEW panel = T_CORVIO_REMOTE_tViewForTest();
    if (code == CORVIO_STATUS_NAVIGATION_CANCELLED) {
      EXPECT_TRUE(panel.bRecordTrailix);
      EXPECT_TRUE(panel.bStartNotStop);
    }
  }
}

TEST_F(CorvioState, ANavigationUpdateWithANewTargetMovesTheLeg)
{
  FindAuthenticatedMotor();
  Status(CORVIO_STATUS_TRAILIX_TO_END, 0);
  ASSERT_TRUE(T_CORVIO_bIsCorvioNavigating());
  // 45 N 93 W, then a target a little north-east; 123.4 ft travelled, 56.7 ft left, bearing 45.6.
  const S32 lat = 45 * 6000000, lon = -93 * 6000000;
  // Tenths are cut, not rounded: 1234 gives 123 ft and 567 gives 56. IDST is in metres, 123 *
  // 0.3048 = 37.49.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_OPERATION_STATUS, OpBody(3, lat, lon, 0, 1234, 567, 456)));
  const POINT current = T_CORVIO_tLegPoint(LEG_CURRENT);
  EXPECT_NE(0, current.y);
  EXPECT_EQ(0, T_CORVIO_tLegPoint(LEG_TARGET).y) << "without a new target only the current point moves";
  EXPECT_EQ(123u, T_CORVIO_u32GetTrailixTravelDistFt());
  EXPECT_EQ(56u, T_CORVIO_pMode()->u32DistRemaining);
  EXPECT_NEAR(123 * 0.3048, FloatItem("IDST"), 1e-3);

  // A new target number changes the meaning of the position: it is now the target's, so
  // LEG_CURRENT keeps the point of the first report. The next report, with target 6, makes the
  // point of target 5 the origin.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_OPERATION_STATUS, OpBody(3, lat + 6000, lon + 6000, 5, 0, 0, 450)));
  const POINT target = T_CORVIO_tLegPoint(LEG_TARGET);
  EXPECT_GT(target.y, current.y);
  EXPECT_EQ(5, T_CORVIO_pMode()->u16TrailixTargetIndex);
  EXPECT_EQ(0, T_CORVIO_tLegPoint(LEG_ORIGIN).y) << "the old target (none yet) becomes the origin";
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_OPERATION_STATUS, OpBody(3, lat + 12000, lon, 6, 0, 0, 450)));
  EXPECT_EQ(target.y, T_CORVIO_tLegPoint(LEG_ORIGIN).y);
  EXPECT_EQ(target.x, T_CORVIO_tLegPoint(LEG_ORIGIN).x);
  EXPECT_EQ(current.y, T_CORVIO_tLegPoint(LEG_CURRENT).y);
}

TEST_F(CorvioState, BadOperationReportsChangeNothingAndAreStillAnswered)
{
  FindAuthenticatedMotor();
  Status(CORVIO_STATUS_TRAILIX_TO_END, 0);
  // Latitude 95 and longitude -190 are out of range, and 99 is not an accepted operation. The
  // third body also names target 7, so storing the target before checking the position would show
  // in the index.
  for (const Bytes& b : {OpBody(3, 95 * 6000000, 0, 0, 10, 10, 10), OpBody(99, 0, 0, 0, 10, 10, 10),
                         OpBody(3, 0, -190 * 6000000, 7, 10, 10, 10)}) {
    ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_OPERATION_STATUS, b));
  }
  EXPECT_EQ(0, T_CORVIO_tLegPoint(LEG_CURRENT).y);
  EXPECT_EQ(0, T_CORVIO_tLegPoint(LEG_TARGET).y);
  EXPECT_EQ(0, T_CORVIO_pMode()->u16TrailixTargetIndex);
  EXPECT_EQ(3u, g_sent.size());
}

TEST_F(CorvioState, TheDefaultsAtStartKeepTheUsersValueAFactoryResetDoesNot)
{
  H_DATABASE_bUpdateValueFloat(FCC("SIAA"), 30.0f, P_NORMAL);
  // The keeping call has to be checked first, because the reset overwrites the 30.
  T_CORVIO_vSetDefaults(FALSE);
  EXPECT_FLOAT_EQ(30.0f, FloatItem("SIAA"));
  T_CORVIO_vSetDefaults(TRUE);
  EXPECT_FLOAT_EQ(15.24f, FloatItem("SIAA"));
  EXPECT_NEAR(160.9344f, FloatItem("SIBT"), 1e-3);
}

TEST_F(CorvioState, TheActiveNameIsAlwaysEnded)
{
  // Sixteen characters are cut to the twelve the state holds. The x filling of wide would expose a
  // missing end, and narrow has room for four characters and the zero.
  T_CORVIO_vSetActiveStr("ABCDEFGHIJKLMNOP");
  char wide[20];
  memset(wide, 'x', sizeof wide);
  T_CORVIO_vCopyActiveStr(wide, sizeof wide);
  EXPECT_STREQ("ABCDEFGHIJKL", wide);
  char narrow[5];
  T_CORVIO_vCopyActiveStr(narrow, sizeof narrow);
  EXPECT_STREQ("ABCD", narrow);
}

}  // namespace corvio_test

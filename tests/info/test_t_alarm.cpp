// The alarm task in its own thread, as other tasks meet it: raise, clear, key and peer mail in;
// tone mail, layer and key registrations, clicks, 'HACH' and peer removals out. The test plays
// the tone, keyboard and view tasks by owning their mailboxes.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "lsvc_fixture.h"
#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "golden.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "t_alarm.h"
#include "t_startup.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_view.h"
#include "test_wait.h"
#include "temp_dir.h"

namespace {
using test_support::Eventually;
using test_support::TakeSignal;

// One alarm message to a peer as Sink caught it: the destination port and a copy of the body,
// without the message header.
struct Sent {
  U32 port;
  std::vector<U8> bytes;
};

// Guards g_sent, which the sending task fills while the test thread reads and clears it. The
// counters below are atomic for the same reason: the alarm callbacks can run in the alarm task's
// thread.
std::mutex g_sentLock;
std::vector<Sent> g_sent;
std::atomic<int> g_cancels{0}, g_lefts{0}, g_rights{0};
// The count-down timer's clock in milliseconds. It stands still until a test adds to it, so
// run-out times are exact and need no real waiting.
std::atomic<U32> g_nowMs{100000};

// The payload as the serializer puts it on the wire.
BOOLEAN Sink(MBOX from, const GMSG_ADDRESS* pDest, GMSG_ID_TYPE id, const U8* bytes, U32 len)
{
  std::lock_guard<std::mutex> lock(g_sentLock);
  // Other messages are dropped without a record, yet still reported as sent.
  if (from == M_ALARM && id == GMSG_ID_ALARM_RECEIVE_DATA)
    g_sent.push_back({pDest->uAddr.Socket.u32Port, std::vector<U8>(bytes, bytes + len)});
  return TRUE;
}

U32 Word(const std::vector<U8>& b, size_t at)
{
  return (U32)b[at] | (U32)b[at + 1] << 8 | (U32)b[at + 2] << 16 | (U32)b[at + 3] << 24;
}

// A whole message as it comes off the wire: the 72-byte header image, then the body.
MSG_GMSG_RECEIVE* Received(GMSG_ID_TYPE id, const U8* body, U32 len)
{
  GMSG_HEADER h = {};
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = id;
  h.u32MsgSize = len;
  h.u64Token = 0;
  h.__u64ReplyToken = GMSG_TOKEN_NONE;
  // The same address as the peer added in SetUpTestSuite, so the message comes from a unit the
  // alarm task knows.
  GMSG_vMakeSocketAddress(&h.SrcAddress, 0x0201A8C0, ALARM_SERVICE_PORT);
  U8* wire = (U8*)H_MEMORY_pvMalloc(GMSG_HEADER_BYTES + len);
  GMSG_vEncodeHeader(&h, wire);
  // A message without a body passes a null pointer, which memcpy must not be given.
  if (len) memcpy(wire + GMSG_HEADER_BYTES, body, len);
  MSG_GMSG_RECEIVE* m = (MSG_GMSG_RECEIVE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_GMSG_RECEIVE;
  m->Mailbox = M_ALARM;
  EXPECT_TRUE(GMSG_bReceiveSocketAdapter(wire, GMSG_HEADER_BYTES + len, &m->MsgInfo));
  return m;
}

void Cancel() { g_cancels++; }
void Left() { g_lefts++; }
void Right() { g_rights++; }
U32 Now() { return g_nowMs.load(); }

// Mail of one kind out of a mailbox the test owns.
struct Out {
  CMD_ID cmd;
  U32 a;  // tone id, key mask or layer
  const void* p;
};

// Empties the mailbox without waiting and returns its mail in order. What the tests compare is
// copied out first, because each mail is freed in the loop.
std::vector<Out> Drain(MBOX mbox)
{
  std::vector<Out> out;
  for (RTXCMSG* m = L_MBOX_Receive(mbox); m; m = L_MBOX_Receive(mbox)) {
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)m;
    // The second field stays 0 for kinds not listed below, menu mail among them, so Count(..., 0)
    // counts every such mail of one command.
    Out o = {g->Cmd, 0, nullptr};
    if (g->Cmd == CMD_ID_PLAY_TONE) {
      o.a = ((MSG_PLAY_TONE*)g)->StandardToneID;
      o.p = ((MSG_PLAY_TONE*)g)->pCustomTone;
    } else if (g->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
      o.a = ((MSG_REGISTER_FOR_KEYS*)g)->keys;
    } else if (g->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
      o.a = ((MSG_UNREGISTER_FOR_KEYS*)g)->keys;
    } else if (g->Cmd == CMD_ID_REGISTER_LAYER) {
      o.a = ((MSG_REGISTER_LAYER*)g)->layer;
    } else if (g->Cmd == CMD_ID_UNREGISTER_LAYER) {
      o.a = ((MSG_UNREGISTER_LAYER*)g)->layer;
    }
    out.push_back(o);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

int Count(const std::vector<Out>& v, CMD_ID cmd, U32 a)
{
  int n = 0;
  for (const Out& o : v) n += o.cmd == cmd && o.a == a;
  return n;
}

// Runs the real alarm task in its own thread and talks to it by mail alone. The helpers that send
// mail return only after the task has handled it, so a test can check state and mailboxes straight
// after a call.
class AlarmTask : public ::testing::Test {
 protected:
  // Both suites share one alarm task, started once.
  static void SetUpTestSuite()
  {
    // AlarmTimer inherits this function and GoogleTest calls it again for that suite. A root
    // already set means the task is running, and a second start would put two tasks on one
    // mailbox.
    if (!s_root.empty()) return;
    s_root = test_support::MakeTempDir("ornax-talarm");
    ASSERT_FALSE(s_root.empty());
    HP_SetRoot(s_root.c_str());
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vResetTable();
    L_MBOX_DefineSema(M_ALARM, SEMA_MBOX_ALARM);
    // The receiving tasks are looked up in the database and none of them runs here, so what the
    // alarm task sends stays in their mailboxes until Drain takes it.
    H_DATABASE_bUpdateEverythingU32(FCC("TTON"), M_TONE, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    // Both hooks go in before the task starts, so no message reaches a real socket and no timer
    // reading comes from the real clock.
    T_INFO_GMSG_vSetSinkForTest(Sink);
    T_ALARM_vSetTimerClockForTest(Now);
    ASSERT_EQ(lsvc_test::StartTask(ALARMTASK, T_ALARM_vMain), 0);
    // 'TALR' in the database is the sign that the task has started.
    ASSERT_TRUE(Eventually([] { return H_DATABASE_bFetchU32(FCC("TALR"), nullptr, nullptr, nullptr); }));
    GMSG_ADDRESS peer = {};
    peer.uAddr.Socket.u32Address = 0x0201A8C0;
    // This peer stays for the whole run. The expected removal lists count on exactly one peer, so
    // a test that adds another has to take it out again.
    ASSERT_TRUE(U_ALARM_bAddPeer(&peer));
    Barrier();
    // Removal waits for the process to end because the second suite still uses the directory. The
    // handler is registered after s_root was constructed, so it runs before that string is
    // destroyed.
    atexit(RemoveRoot);
  }
  static void RemoveRoot()
  {
    std::string cmd = "rm -rf '" + s_root + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", s_root.c_str());
  }
  void SetUp() override
  {
    // The task may take its mail before the signal: wait until it has taken the signal too, so
    // that the clearing cannot come after the test's first alarms.
    L_SEMA_Signal(SEMA_CLEAR_ALARMS);
    // A value of -lsSEMA_DONE means the signal is still pending, that is, not yet taken by the
    // task.
    ASSERT_TRUE(Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_CLEAR_ALARMS) != -lsSEMA_DONE; }));
    Barrier();
    ASSERT_TRUE(Eventually([] { return T_ALARM_u32ActiveAlarms() == 0; }));
    // The list can be empty before the task has sent the mail that follows from it. This barrier
    // lets the key and layer removals arrive, so that the drains below catch them.
    Barrier();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    Drain(M_TONE);
    Drain(M_KEYB);
    Drain(M_VIEW);
    TakeSignal(SEMA_KEYCLICK_GOOD);
    TakeSignal(SEMA_KEYCLICK_BAD);
    std::lock_guard<std::mutex> lock(g_sentLock);
    // Drops messages left by the previous test, so PeerRemovals starts from nothing.
    g_sent.clear();
    g_cancels = g_lefts = g_rights = 0;
  }

  // Returns once the alarm task has handled every mail sent before it.
  static void Barrier()
  {
    // The mail has the same priority as the tests' own and so queues behind them. The task answers
    // through SEMA_USER_TEST, waited for up to 5000 ticks. Unlike mail given to Post, this record
    // stays with the sender and is freed here.
    GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->Cmd = CMD_ID_USER_TEST;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_ALARM, &m->msghdr, NORMAL_PRIORITY, SEMA_USER_TEST, 5000), 0);
    H_MEMORY_vFree(m);
  }

  // Hands the record over to the alarm task, so the caller must not touch or free it afterwards.
  // The barrier makes its effects visible on return.
  static void Post(GENERIC_MESSAGE* m)
  {
    ASSERT_EQ(L_MBOX_Send(M_ALARM, &m->msghdr, NORMAL_PRIORITY, 0), 0);
    Barrier();
  }

  // Builds a plain alarm record. The text is kept as a pointer, so callers pass string literals or
  // null. The calloc leaves the extended fields null, and Cancel lets a test count how often the
  // sender's function is called.
  static ALARM_SET_MESSAGE* NewAlarm(S32 prio, const char* text, TONE_SEQUENCE first = TONE_USE_CUSTOM,
                                     TONE_SEQUENCE reminder = TONE_USE_CUSTOM)
  {
    ALARM_SET_MESSAGE* m = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->header.Cmd = CMD_ID_SET_ALARM;
    m->Priority = (ALARM_PRIORITY)prio;
    m->pMessageString = text;
    m->InitialToneID = first;
    m->ReminderToneID = reminder;
    m->pFunctionAlarmCancel = Cancel;
    return m;
  }

  static void Raise(S32 prio, const char* text, TONE_SEQUENCE first = TONE_USE_CUSTOM)
  {
    Post(&NewAlarm(prio, text, first)->header);
  }

  static void Clear(S32 prio)
  {
    ALARM_CLEAR_MESSAGE* m = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->header.Cmd = CMD_ID_CLEAR_ALARM;
    m->Priority = (ALARM_PRIORITY)prio;
    Post(&m->header);
  }

  // The defaults describe a press of a key other than the cursor pad, where no direction applies.
  // A release or a cursor direction has to be passed explicitly.
  static void Key(U32 key, CURSOR_POSITION cursor = CURSOR_ILLEGAL, KEY_STATE state = KEY_DOWN)
  {
    MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = key;
    m->state = state;
    m->cursor = cursor;
    Post(&m->header);
  }

  static void Peer(const U8* bytes, U32 len, U32 id = GMSG_ID_ALARM_RECEIVE_DATA)
  {
    Post(&Received(id, bytes, len)->GenericMessage);
  }

  // The priorities of the removals sent to peers, in order.
  static std::vector<U32> PeerRemovals()
  {
    // Empties the record as it reads, so each call returns only the removals sent since the last
    // one.
    std::lock_guard<std::mutex> lock(g_sentLock);
    std::vector<U32> out;
    for (const Sent& s : g_sent) {
      // version word 1, activate 0, the priority
      EXPECT_EQ(s.bytes.size(), 12u);
      // The reads below index up to byte 11, so a message of another size fails the check above
      // and is then skipped.
      if (s.bytes.size() != 12) continue;
      EXPECT_EQ(Word(s.bytes, 0), 1u);
      EXPECT_EQ(Word(s.bytes, 4), 0u);
      EXPECT_EQ(s.port, (U32)ALARM_SERVICE_PORT);
      out.push_back(Word(s.bytes, 8));
    }
    g_sent.clear();
    return out;
  }

  static inline std::string s_root;
};

TEST_F(AlarmTask, MostSeriousIsShownAndAcknowledgingShowsTheNextWithItsFirstTone)
{
  Raise(DEPTH_ALARM, "Depth Alarm", TONE_GENERAL_ALERT);
  EXPECT_EQ(T_ALARM_s32ShownAlarm(), DEPTH_ALARM);
  std::vector<Out> keys = Drain(M_KEYB), view = Drain(M_VIEW);
  // One registration covers the whole time an alarm is shown. The same mask has to come back in
  // the unregistration at the end of this test.
  EXPECT_EQ(Count(keys, CMD_ID_REGISTER_FOR_KEYS, 0x3FE), 1);
  EXPECT_EQ(Count(view, CMD_ID_REGISTER_LAYER, ALARM_LAYER), 1);

  Raise(LOW_BATTERY_ALARM, "Low Battery", TONE_ALARM_ALERT);
  EXPECT_EQ(T_ALARM_s32ShownAlarm(), DEPTH_ALARM);
  EXPECT_EQ(T_ALARM_u32ActiveAlarms(), 2u);
  std::vector<Out> tones = Drain(M_TONE);
  ASSERT_EQ(tones.size(), 1u);  // alarm 5 is covered: no tone yet
  EXPECT_EQ(tones[0].a, (U32)TONE_GENERAL_ALERT);

  Key(KEY_BIT_MENU);  // any key but POWER acknowledges a plain alarm
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(g_cancels.load(), 1);
  EXPECT_EQ(T_ALARM_s32ShownAlarm(), LOW_BATTERY_ALARM);
  // The covered alarm's first tone was held back, and plays now that the acknowledgement has
  // brought it to the front.
  tones = Drain(M_TONE);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].a, (U32)TONE_ALARM_ALERT);
  EXPECT_EQ(PeerRemovals(), (std::vector<U32>{DEPTH_ALARM}));

  // Set to a value other than 0, so that the 0 read at the end must come from the task taking down
  // its last alarm.
  H_DATABASE_bUpdateValueS32(FCC("HACH"), 7, P_NORMAL);
  Clear(LOW_BATTERY_ALARM);  // a withdrawal calls no function of the sender
  EXPECT_EQ(g_cancels.load(), 1);
  EXPECT_EQ(T_ALARM_s32ShownAlarm(), -1);
  keys = Drain(M_KEYB);
  view = Drain(M_VIEW);
  EXPECT_EQ(Count(keys, CMD_ID_UNREGISTER_FOR_KEYS, 0x3FE), 1);
  EXPECT_EQ(Count(view, CMD_ID_UNREGISTER_LAYER, ALARM_LAYER), 1);
  S32 hach = 1;
  ASSERT_TRUE(H_DATABASE_bFetchS32(FCC("HACH"), &hach, nullptr, nullptr));
  EXPECT_EQ(hach, 0);
  EXPECT_EQ(PeerRemovals(), (std::vector<U32>{LOW_BATTERY_ALARM}));
}

// What the host's status reads as a box: the statement of the alarm shown, the more serious first.
TEST_F(AlarmTask, TheShownStatementFollowsTheShownAlarm)
{
  // Starts non-empty, so that the empty string below shows the call wrote to the buffer even
  // though it returned FALSE.
  char text[64] = "x";
  EXPECT_FALSE(T_ALARM_bShownStatement(text, sizeof text));
  EXPECT_STREQ(text, "");
  Raise(NAV_UI_ALARM, "Corvio Connected", TONE_GENERAL_ALERT);
  ASSERT_TRUE(T_ALARM_bShownStatement(text, sizeof text));
  EXPECT_STREQ(text, "Corvio Connected");
  Raise(DEPTH_ALARM, "Depth Alarm", TONE_GENERAL_ALERT);
  // Room for 6 bytes holds five characters and the terminator: "Depth Alarm" becomes "Depth".
  ASSERT_TRUE(T_ALARM_bShownStatement(text, 6));  // cut to the room given
  EXPECT_STREQ(text, "Depth");
  Key(KEY_BIT_VIEW);
  ASSERT_TRUE(T_ALARM_bShownStatement(text, sizeof text));
  EXPECT_STREQ(text, "Corvio Connected");
  Key(KEY_BIT_VIEW);
  EXPECT_FALSE(T_ALARM_bShownStatement(text, sizeof text));
}

TEST_F(AlarmTask, ARaiseOfTheSameNumberReplacesItInPlace)
{
  Raise(NAV_ARRIVAL_ALARM, "Arrival", TONE_GENERAL_ALERT);
  Drain(M_KEYB);
  Drain(M_VIEW);
  Drain(M_TONE);
  Raise(NAV_ARRIVAL_ALARM, "Arrival again", TONE_GENERAL_ALERT);
  // The replaced raise gets its cancel call, although the alarm number stays listed.
  EXPECT_EQ(g_cancels.load(), 1);
  EXPECT_EQ(T_ALARM_u32ActiveAlarms(), 1u);
  EXPECT_EQ(Drain(M_TONE).size(), 1u);  // the first tone plays again
  std::vector<Out> keys = Drain(M_KEYB), view = Drain(M_VIEW);
  EXPECT_TRUE(keys.empty());  // keys and layer stay registered
  EXPECT_TRUE(view.empty());
}

TEST_F(AlarmTask, ExtendedAlarmsTakeOnlyCursorLeftAndRight)
{
  ALARM_SET_MESSAGE* m = NewAlarm(MAINTENANCE_ALARM1, "Service due?");
  // The command, not the filled-in fields, makes the alarm an extended one; the second half of
  // this test shows the reverse.
  m->header.Cmd = CMD_ID_SET_EXT_ALARM;
  m->pLeftChoice = "No";
  m->pRightChoice = "Yes";
  m->pFunctionCbLeftKeyAction = Left;
  m->pFunctionCbRightKeyAction = Right;
  Post(&m->header);
  // Neither EXIT nor cursor up is an answer to the question: the alarm stays listed and the peers
  // hear nothing.
  Key(KEY_BIT_EXIT);
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(TakeSignal(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(T_ALARM_bListed(MAINTENANCE_ALARM1));
  EXPECT_TRUE(PeerRemovals().empty());
  // Cursor right picks the right-hand choice and runs its function instead of the cancel function.
  // The alarm then goes, and the peers are told as for a plain acknowledgement.
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(g_rights.load(), 1);
  EXPECT_EQ(g_lefts.load(), 0);
  EXPECT_EQ(g_cancels.load(), 0);
  EXPECT_FALSE(T_ALARM_bListed(MAINTENANCE_ALARM1));
  EXPECT_EQ(PeerRemovals(), (std::vector<U32>{MAINTENANCE_ALARM1}));

  // A plain raise does not keep extended fields a sender left in the record.
  ALARM_SET_MESSAGE* p = NewAlarm(MAINTENANCE_ALARM2, "Oil");
  p->pFunctionCbRightKeyAction = Right;
  Post(&p->header);
  // On a plain alarm cursor right is just another key. It calls the cancel function, and g_rights
  // stays at the 1 from the extended alarm above.
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(g_rights.load(), 1);
  EXPECT_EQ(g_cancels.load(), 1);
}

TEST_F(AlarmTask, BadRaisesClearsAndPeerMessagesChangeNothing)
{
  // The number of supported alarms is itself the first one out of range. A negative and a very
  // large number follow, as the priority arrives as a plain signed value.
  Raise(NUMBER_OF_SUPPORTED_ALARMS, "too far");
  Raise(-5, "negative");
  Raise(0x7FFFFFFF, "huge");
  EXPECT_EQ(T_ALARM_u32ActiveAlarms(), 0u);
  // Unlike the withdrawal of a valid number that is not listed, an out-of-range one is not passed
  // on to peers.
  Clear(1000);
  Clear(-1);
  EXPECT_TRUE(PeerRemovals().empty());

  Raise(HEADING_LOST_ALARM, "Heading lost");
  // Builds the 12-byte body PeerRemovals expects: three little-endian words. Byte i is taken from
  // word i / 4 at shift 8 * (i % 4), so byte 5 is bits 8 to 15 of the activate word.
  auto wire = [](U32 version, U32 activate, U32 priority) {
    std::vector<U8> b(12);
    U32 v[3] = {version, activate, priority};
    for (int i = 0; i < 12; i++) b[i] = (U8)(v[i / 4] >> (8 * (i % 4)));
    return b;
  };
  // In turn: an activation instead of a removal, two priorities that must be refused, a valid one
  // that is not listed, and an unknown version. The listed alarm has to survive them.
  const std::vector<U8> bad[] = {wire(1, 1, HEADING_LOST_ALARM), wire(1, 0, 82), wire(1, 0, 0xFFFFFFFF),
                                 wire(1, 0, DEPTH_ALARM),        wire(2, 0, HEADING_LOST_ALARM)};
  for (const std::vector<U8>& b : bad) Peer(b.data(), (U32)b.size());
  std::vector<U8> good = wire(1, 0, HEADING_LOST_ALARM);
  // Eight bytes carry the version and the activate word but stop before the priority.
  Peer(good.data(), 8);                                     // truncated
  Peer(good.data(), 12, GMSG_ID_ALARM_RECEIVE_DATA + 1);    // another message id
  Peer(nullptr, 0);  // no body
  EXPECT_TRUE(T_ALARM_bListed(HEADING_LOST_ALARM));

  // The same body, now whole and under the right id, does remove the alarm, so the refusals above
  // were due to the defects and not to the helper.
  Peer(good.data(), 12);
  EXPECT_FALSE(T_ALARM_bListed(HEADING_LOST_ALARM));
  EXPECT_EQ(g_cancels.load(), 0);
  // Forwarding would send the removal back to the unit it came from.
  EXPECT_TRUE(PeerRemovals().empty());  // a received removal is not forwarded
}

TEST_F(AlarmTask, WithdrawalsTellPeersExceptTheAnchorSpeedAlarm)
{
  Clear(NAV_DRIFT_ALARM);  // not listed: the peers are still told
  // This one number is not sent, so the list below holds a single entry for two withdrawals.
  Clear(VAREK_SPEED_ALARM);
  EXPECT_EQ(PeerRemovals(), (std::vector<U32>{NAV_DRIFT_ALARM}));

  GMSG_ADDRESS second = {};
  second.uAddr.Socket.u32Address = 0x0301A8C0;
  ASSERT_TRUE(U_ALARM_bAddPeer(&second));
  Clear(NAV_DRIFT_ALARM);
  // One copy goes to each peer, hence the same priority twice.
  EXPECT_EQ(PeerRemovals(), (std::vector<U32>{NAV_DRIFT_ALARM, NAV_DRIFT_ALARM}));
  ASSERT_TRUE(U_ALARM_bRemovePeer(&second));
  Clear(NAV_DRIFT_ALARM);
  EXPECT_EQ(PeerRemovals(), (std::vector<U32>{NAV_DRIFT_ALARM}));

  ASSERT_TRUE(U_ALARM_bAddPeer(&second));
  MSG_GMSG_DISCONNECT* gone = (MSG_GMSG_DISCONNECT*)H_MEMORY_pvCalloc(1, sizeof *gone);
  gone->GenericMessage.Cmd = CMD_ID_GMSG_DISCONNECT;
  gone->Address = second;
  // Peers are matched by address without the port. If the port counted, this peer would stay on
  // the list and the last check would see two removals.
  gone->Address.uAddr.Socket.u32Port = 1234;  // the peer's own port: still the same unit
  Post(&gone->GenericMessage);
  Clear(NAV_DRIFT_ALARM);
  EXPECT_EQ(PeerRemovals(), (std::vector<U32>{NAV_DRIFT_ALARM}));
}

TEST_F(AlarmTask, InTheInLineTestStateAlarmsAreRefusedAtOnce)
{
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_INLINE_TEST, P_NORMAL);
  Raise(DEPTH_ALARM, "Depth Alarm", TONE_GENERAL_ALERT);
  // The sender learns of the refusal through its cancel function. The state needs no restoring
  // here, as SetUp puts the normal one back.
  EXPECT_EQ(g_cancels.load(), 1);
  EXPECT_EQ(T_ALARM_u32ActiveAlarms(), 0u);
  EXPECT_TRUE(Drain(M_TONE).empty());
  EXPECT_TRUE(Drain(M_VIEW).empty());
}

TEST_F(AlarmTask, ClearAllRemovesEverythingSilently)
{
  Raise(DEPTH_ALARM, "a", TONE_GENERAL_ALERT);
  Raise(LOW_BATTERY_ALARM, "b", TONE_GENERAL_ALERT);
  Raise(LEAST_IMPORTANT_ALARM, "c", TONE_GENERAL_ALERT);
  // Takes the tones of the raises away, so any tone found later would come from the clearing.
  Drain(M_TONE);
  L_SEMA_Signal(SEMA_CLEAR_ALARMS);
  ASSERT_TRUE(Eventually([] { return T_ALARM_u32ActiveAlarms() == 0; }));
  // The active count reaches 0 before the unregister mail is certain to be in the keyboard
  // mailbox.
  Barrier();
  EXPECT_EQ(T_ALARM_s32ShownAlarm(), -1);
  EXPECT_TRUE(Drain(M_TONE).empty());  // no alarm is shown on the way out
  // Clearing in bulk differs from acknowledging or withdrawing one by one: no cancel function is
  // called and no peer is told.
  EXPECT_EQ(g_cancels.load(), 0);
  EXPECT_TRUE(PeerRemovals().empty());
  EXPECT_EQ(Count(Drain(M_KEYB), CMD_ID_UNREGISTER_FOR_KEYS, 0x3FE), 1);
}

TEST_F(AlarmTask, TheTimerAlarmRemindsBackToBack)
{
  Post(&NewAlarm(TIMER_ALARM, nullptr, TONE_ALARM_ALERT, TONE_ALARM_ALERT)->header);
  std::vector<Out> tones;
  // The reminder follows the 200-tick first tone without the usual extra second.
  ASSERT_TRUE(Eventually([&] {
    // Each drain empties the mailbox, so the tones have to be gathered across the repeated polls.
    for (const Out& o : Drain(M_TONE)) tones.push_back(o);
    return tones.size() >= 2;
  }));
  EXPECT_EQ(tones[0].a, (U32)TONE_ALARM_ALERT);
  EXPECT_EQ(tones[1].a, (U32)TONE_ALARM_ALERT);
  Clear(TIMER_ALARM);
}

TEST_F(AlarmTask, Nmea2000AlarmMenusFollowTheDataAndResetToFactoryValues)
{
  Drain(M_MENU);
  H_DATABASE_bUpdateValueU32(FCC("SNID"), 1, P_NORMAL);
  // Relies on the database change reaching the alarm task's mailbox ahead of the barrier's own
  // mail.
  Barrier();
  std::vector<Out> menu = Drain(M_MENU);
  // Menu mail has no value copied by Drain, so the 0 matches each registration: 17 in total.
  EXPECT_EQ(Count(menu, CMD_ID_REGISTER_MENU_ITEM, 0), 3 + 5 + 9);
  F32 f = 1;
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("SDA1"), &f, nullptr, nullptr));  // made to exist for its slider
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_SIMULATION, P_NORMAL);    // still wanted: nothing again
  Barrier();
  EXPECT_TRUE(Drain(M_MENU).empty());
  // The items are wanted while 'SNID' is set or the simulation runs. With 'SNID' at 0 the
  // simulation still holds them; the return to the normal state below ends that, and the 17 are
  // taken out.
  H_DATABASE_bUpdateValueU32(FCC("SNID"), 0, P_NORMAL);
  Barrier();
  EXPECT_TRUE(Drain(M_MENU).empty());
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
  Barrier();
  EXPECT_EQ(Count(Drain(M_MENU), CMD_ID_UNREGISTER_MENU_ITEM, 0), 3 + 5 + 9);

  // Both values are moved off their factory settings first, so the reset has something to undo.
  H_DATABASE_bUpdateValueFloat(FCC("SATP"), 20.0f, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SAI5"), 1, P_NORMAL);
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Cmd = CMD_ID_RESET_POS;
  Post(m);
  // Starts at 9, so a 0 further down must have come from the database.
  U32 u = 9;
  ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("SATP"), &f, nullptr, nullptr));
  EXPECT_EQ(f, -41.0f);
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SAI5"), &u, nullptr, nullptr));
  EXPECT_EQ(u, 0u);
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("STAW"), &u, nullptr, nullptr));
  EXPECT_EQ(u, 0u);
  Drain(M_MENU);
}

// The alarm layer draws exactly the box of the shown alarm, through the dialog toolkit.
TEST_F(AlarmTask, TheLayerDrawsTheShownAlarm)
{
  const COLOR kSea = 0x2A8F;
  const FONT_DEF* pFont = myriad_pro_size17_font_def_ptr;
  // Draws the layer and the expected box on two equal canvases and compares the whole storage, so
  // a stray pixel outside the box fails as well.
  auto same = [&](const std::function<void(BITMAP*)>& expected) {
    Canvas drawn(800, 480, kSea), want(800, 480, kSea);
    vDrawCurrentAlarm(drawn.bmp, nullptr);
    expected(want.bmp);
    return drawn.storage == want.storage;
  };
  Raise(LOW_BATTERY_ALARM, "Battery Low");
  Raise(DATASOURCE_ALARM_DEPTH, "Depth source lost");
  // The battery alarm is the more serious of the two, so it is drawn although the other was raised
  // last.
  EXPECT_TRUE(same([](BITMAP* b) { U_DIALOG_vDrawDialogAlarm(b, "Battery Low"); }));
  Canvas page(800, 480, kSea);
  vDrawCurrentAlarm(page.bmp, nullptr);
  // Makes sure something was drawn at all, as two untouched canvases would also compare equal.
  EXPECT_GT(page.changed(kSea).size(), 1000u);
  Clear(LOW_BATTERY_ALARM);
  // A lost data source uses another dialog, with a title of its own above the text.
  EXPECT_TRUE(same([&](BITMAP* b) {
    U_DIALOG_vDrawDialogWithConfirm(b, "Lost Source", "Depth source lost", pFont, nullptr, nullptr,
                                    JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0);
  }));
  Clear(DATASOURCE_ALARM_DEPTH);
  Post(&NewAlarm(TIMER_ALARM, nullptr)->header);  // no text: the timer draws its own box
  // The expected canvas is left untouched, so the alarm layer must draw nothing for this alarm.
  EXPECT_TRUE(same([](BITMAP*) {}));
  Clear(TIMER_ALARM);
}

// ---- count-down timer ----

class AlarmTimer : public AlarmTask {
 protected:
  void SetUp() override
  {
    // The base part comes first: it clears the alarm list, and the steps after it deal with timer
    // state, which lives on from one test to the next.
    AlarmTask::SetUp();
    ALARM_TIMER_STATE st;
    T_ALARM_vTimerState(&st);
    if (st.bLaunched || st.bToConfirm) T_ALARM_vClearTimer();
    if (st.bDisplayed) {
      Key(KEY_BIT_CURSOR, CURSOR_WEST);
      Key(KEY_BIT_EXIT);
    }
    // The key presses above may have clicked, and a test checking for a click must not find
    // theirs.
    TakeSignal(SEMA_KEYCLICK_GOOD);
    TakeSignal(SEMA_KEYCLICK_BAD);
  }
  static ALARM_TIMER_STATE State()
  {
    ALARM_TIMER_STATE st;
    T_ALARM_vTimerState(&st);
    return st;
  }
  static S32 Itaw()
  {
    // The -1 stays if 'ITAW' cannot be fetched, and no remaining time has that value.
    S32 v = -1;
    H_DATABASE_bFetchS32(FCC("ITAW"), &v, nullptr, nullptr);
    return v;
  }
  // Opens the dialog and sets the duration with the cursor key from zero.
  static void SetDuration(U32 h, U32 m, U32 s)
  {
    T_ALARM_vInitTimer();
    // The presses start from the values the dialog opens with: with 5 seconds shown and 2 wanted,
    // the first loop presses left three times and the second does nothing.
    ALARM_TIMER_STATE st = State();
    ASSERT_TRUE(st.bDisplayed);
    for (U32 row = 0; row < 3; row++) {
      U32 have = row == 0 ? st.u32Hours : row == 1 ? st.u32Minutes : st.u32Seconds;
      U32 want = row == 0 ? h : row == 1 ? m : s;
      for (; have > want; have--) Key(KEY_BIT_CURSOR, CURSOR_WEST);
      for (; have < want; have++) Key(KEY_BIT_CURSOR, CURSOR_EAST);
      // Moves on to the next row. After the third pass the cursor is on row 3, where left and
      // right choose an action instead of changing a number.
      Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
    }
  }
};

TEST_F(AlarmTimer, RunsOutRaisesTheTimerAlarmAndClosesItself)
{
  SetDuration(0, 0, 5);
  EXPECT_EQ(State().u32Row, 3u);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);  // "Start"
  ALARM_TIMER_STATE st = State();
  EXPECT_TRUE(st.bLaunched);
  EXPECT_FALSE(st.bDisplayed);
  U32 staw = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("STAW"), &staw, nullptr, nullptr));
  EXPECT_EQ(staw, 5u);

  // Two of the five seconds are gone, so 3 remain.
  g_nowMs += 2000;
  T_ALARM_vCheckTimer();
  EXPECT_EQ(Itaw(), 3);
  // The total is 5001 ms, just past the five seconds.
  g_nowMs += 3001;
  T_ALARM_vCheckTimer();
  EXPECT_TRUE(State().bToConfirm);
  // The timer state changes at once in this thread, but the alarm is raised by mail to the task,
  // so its listing has to be waited for.
  ASSERT_TRUE(Eventually([] { return T_ALARM_bListed(TIMER_ALARM); }));
  Barrier();
  std::vector<Out> tones = Drain(M_TONE);
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones[0].a, (U32)TONE_ALARM_ALERT);
  EXPECT_EQ(Count(Drain(M_VIEW), CMD_ID_REGISTER_LAYER, ALARM_TIMER_WARNING_LAYER), 1);

  // The clock is not moved here: each call counts as one second of the wait for an answer.
  for (int i = 0; i < 30; i++) T_ALARM_vCheckTimer();
  EXPECT_TRUE(State().bToConfirm);
  T_ALARM_vCheckTimer();  // the 31st second
  EXPECT_FALSE(State().bToConfirm);
  ASSERT_TRUE(Eventually([] { return !T_ALARM_bListed(TIMER_ALARM); }));
  // After closing, the remaining time shows the full duration again.
  EXPECT_EQ(Itaw(), 5);
}

TEST_F(AlarmTimer, ConfirmationRepeatAndClear)
{
  SetDuration(0, 1, 0);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  g_nowMs += 60001;
  T_ALARM_vCheckTimer();
  ASSERT_TRUE(Eventually([] { return T_ALARM_bListed(TIMER_ALARM); }));
  // Takes away the clicks of the setup presses, so the two checks below see only what EXIT does.
  TakeSignal(SEMA_KEYCLICK_GOOD);
  Key(KEY_BIT_EXIT);  // ignored without a click
  EXPECT_FALSE(TakeSignal(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(TakeSignal(SEMA_KEYCLICK_BAD));
  Key(KEY_BIT_CURSOR, CURSOR_EAST);  // "Repeat"
  // The repeat runs with the same duration, which is why another 60001 ms ends it below.
  EXPECT_TRUE(State().bLaunched);
  EXPECT_FALSE(State().bToConfirm);
  ASSERT_TRUE(Eventually([] { return !T_ALARM_bListed(TIMER_ALARM); }));

  g_nowMs += 60001;
  T_ALARM_vCheckTimer();
  ASSERT_TRUE(Eventually([] { return T_ALARM_bListed(TIMER_ALARM); }));
  Key(KEY_BIT_CURSOR, CURSOR_WEST);  // "Clear"
  EXPECT_FALSE(State().bLaunched);
  EXPECT_FALSE(State().bToConfirm);
  ASSERT_TRUE(Eventually([] { return !T_ALARM_bListed(TIMER_ALARM); }));
}

TEST_F(AlarmTimer, DialogLimitsExitQuestionAndZeroDuration)
{
  // The duration in force before the dialog opens, whatever an earlier test left. Leaving with
  // "No" must bring it back.
  U32 before = State().u32Duration;
  SetDuration(0, 0, 0);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);  // "Start" with nothing set
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(State().bLaunched);
  // Called directly, without a key press, and still refused with the bad click.
  T_ALARM_vStartTimer();  // the menu action likewise
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(State().bLaunched);

  // SetDuration ends on row 3, so three presses lead to the hours on row 0.
  for (int i = 0; i < 3; i++) Key(KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(State().u32Row, 0u);
  TakeSignal(SEMA_KEYCLICK_GOOD);
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);  // already at the top
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));
  Key(KEY_BIT_CURSOR, CURSOR_WEST);  // hours already 0
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));
  // 23 presses take the hours from 0 to 23; the last one is refused and does not wrap round to 0.
  for (int i = 0; i < 24; i++) Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(State().u32Hours, 23u);
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));  // the 24th press
  Key(KEY_BIT_CURSOR, CURSOR_NORTH_EAST);
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));

  Key(KEY_BIT_EXIT);  // changed: the question comes up
  EXPECT_TRUE(State().bExitWarning);
  // While the question is up EXIT is no answer to it.
  Key(KEY_BIT_EXIT);
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));
  Key(KEY_BIT_CURSOR, CURSOR_WEST);  // "No": the old value comes back
  ALARM_TIMER_STATE st = State();
  EXPECT_FALSE(st.bDisplayed);
  EXPECT_FALSE(st.bExitWarning);
  EXPECT_EQ(st.u32Duration, before);
  EXPECT_EQ(st.u32Hours, before / 3600);
}

}  // namespace

namespace {

// Over the self-test page the box stands on the menu's mask: the page round it is dimmed; over
// the sonar page it is left as it is.
TEST_F(AlarmTimer, TheSetupBoxStandsOnTheMaskOfTheSelfTestPage)
{
  SetDuration(0, 1, 0);
  for (const auto& [view, masked] : {std::pair{DIAGNOSTIC_SELF_TEST, true}, std::pair{SONAR_VIEW_PRIORITY, false}}) {
    H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), (S32)view, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    // On a white page the two corner pixels, which lie outside the box, change only if the mask
    // was drawn.
    Canvas page(800, 480, 0xFFFF);
    T_ALARM_vDrawTimer(page.bmp, nullptr);
    EXPECT_EQ(masked, page.at(5, 5) != 0xFFFF) << view;
    EXPECT_EQ(masked, page.at(795, 475) != 0xFFFF) << view;
  }
}

TEST_F(AlarmTimer, HoldingTheCursorSpeedsUpOnRedraws)
{
  SetDuration(0, 0, 0);
  // Two rows up from row 3 is row 1.
  for (int i = 0; i < 2; i++) Key(KEY_BIT_CURSOR, CURSOR_NORTH);  // minutes
  ASSERT_EQ(State().u32Row, 1u);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);  // the press adds one
  Canvas page(800, 480);
  std::vector<U32> minutes;
  for (int redraw = 1; redraw <= 6; redraw++) {
    // Each redraw while the key is held counts as a step. The fourth adds 1 and gives 2 minutes,
    // the fifth adds 5 / 5 + 1 = 2 and gives 4, the sixth again 2 and gives 6.
    T_ALARM_vDrawTimer(page.bmp, nullptr);
    minutes.push_back(State().u32Minutes);
  }
  // Redraws 1..3 add nothing, then floor(steps / 5) + 1 each: 1, 2, 2.
  EXPECT_EQ(minutes, (std::vector<U32>{1, 1, 1, 2, 4, 6}));
  Key(KEY_BIT_CURSOR, CURSOR_UP, KEY_UP);  // released: no more steps, no click
  EXPECT_FALSE(TakeSignal(SEMA_KEYCLICK_BAD));
  T_ALARM_vDrawTimer(page.bmp, nullptr);
  EXPECT_EQ(State().u32Minutes, 6u);
  // The duration follows the rows while the dialog is still open: 6 * 60.
  EXPECT_EQ(State().u32Duration, 360u);
  EXPECT_GT(page.changed(0).size(), 10000u);  // the dialog was drawn
  // The stored picture shows the state reached above, so a change to the presses or redraws before
  // this point changes what is compared.
  Canvas shot(800, 480, 0x2A8F);
  T_ALARM_vDrawTimer(shot.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(shot.bmp, "alarm_timer_setup"));
}

}  // namespace

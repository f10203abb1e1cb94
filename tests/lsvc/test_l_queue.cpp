/*
 * Drives the service layer's fixed-width ring queues through single, burst, timed and blocking
 * calls, and checks both the data and the semaphores bound to the conditions not empty, not full,
 * full and empty. Queues and semaphores are global and set up once for the suite, so state
 * survives from one test to the next in the same process. Tests therefore redefine or purge a
 * queue where they need a known start, and clear signals they leave behind.
 */
#include "l_queue.h"

#include <string>

#include "lsvc_fixture.h"

using namespace lsvc_test;

class Queue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitServiceLayer(); }
};

// TRUE once: the semaphore was signalled, and only once since it was last taken.
static bool SignalledOnce(SEMA s) { return L_SEMA_WaitTicks(s, 0) == 0 && L_SEMA_WaitTicks(s, 0) == -lsTIMEOUT; }
// Waiting 0 ticks polls without sleeping. A signal that is found is also taken, so a false result
// here leaves the semaphore pending.
static bool NotSignalled(SEMA s) { return L_SEMA_WaitTicks(s, 0) == -lsTIMEOUT; }

// The calls run while the array is being initialised; the loop only compares results. Queue
// numbers 1 to 13 are valid, which makes 0, -1 and 14 the nearest bad ones. The row with count 5
// passes a single byte, so it must be refused before anything is copied.
TEST_F(Queue, BadArgumentsAreRefused)
{
  U8 byte = 0;
  struct Case {
    const char* what;
    S32 got, want;
  } cases[] = {
      {"Put 0", L_QUEUE_Put(0, &byte), -lsQUEUE_INVALID},
      {"Get 14", L_QUEUE_Get(14, &byte), -lsQUEUE_INVALID},
      {"GetWait -1", L_QUEUE_GetWait(-1, &byte), -lsQUEUE_INVALID},
      {"PutWaitTicks 14", L_QUEUE_PutWaitTicks(14, &byte, 5), -lsQUEUE_INVALID},
      {"Purge 0", L_QUEUE_Purge(0), -lsQUEUE_INVALID},
      {"Inquire 14", L_QUEUE_Inquire(14), -lsQUEUE_INVALID},
      {"Define 0", L_QUEUE_Define(0, 1, 1, nullptr, 0), -lsQUEUE_INVALID},
      {"Define width 0", L_QUEUE_Define(Q_SOUND, 0, 4, nullptr, 0), -lsQUEUE_INVALID},
      {"Define count above depth", L_QUEUE_Define(Q_SOUND, 1, 4, &byte, 5), -lsQUEUE_INVALID},
      {"Put null element", L_QUEUE_Put(Q_SOUND, nullptr), -lsQUEUE_INVALID},
      {"DefineSema condition 4", L_QUEUE_DefineSema(Q_SOUND, 5, 4), -lsQCOND_INVALID},
      {"DefineSema sema 340", L_QUEUE_DefineSema(Q_SOUND, 340, QNE), -lsSEMA_INVALID},
      {"DefineSema queue 14", L_QUEUE_DefineSema(14, 5, QNE), -lsQUEUE_INVALID},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
}

TEST_F(Queue, FillDrainWrapAndConditionSignals)
{
  const QUEUE q = Q_TRANSMIT_UART0;  // 1 byte x 128
  // Each condition gets its own semaphore, so a signal tells which condition raised it.
  L_QUEUE_DefineSema(q, SEMA_QUEUE_TX0, QNE);
  L_QUEUE_DefineSema(q, SEMA_QUEUE_RX0, QNF);
  L_QUEUE_DefineSema(q, SEMA_QUEUE_TX1, QF);
  L_QUEUE_DefineSema(q, SEMA_QUEUE_RX1, QE);
  for (int i = 0; i < 128; i++) {
    U8 b = (U8)i;
    ASSERT_EQ(0, L_QUEUE_Put(q, &b)) << i;
  }
  U8 extra = 0xEE;
  // The refused element must not be stored: the drain below finds 0xEE once, from the later put
  // that succeeds.
  EXPECT_EQ(-lsQUEUE_FULL, L_QUEUE_Put(q, &extra));
  EXPECT_EQ(128, L_QUEUE_Inquire(q));
  // A semaphore holds one signal and drops more, so one is left here whether the queue signals on
  // the first put or on each of the 128.
  EXPECT_TRUE(SignalledOnce(SEMA_QUEUE_TX0));
  EXPECT_TRUE(SignalledOnce(SEMA_QUEUE_TX1));

  U8 out = 0;
  EXPECT_EQ(0, L_QUEUE_Get(q, &out));
  EXPECT_EQ(0, out);
  EXPECT_TRUE(SignalledOnce(SEMA_QUEUE_RX0));  // not full any more
  EXPECT_EQ(0, L_QUEUE_Put(q, &extra));         // wraps to the start of the ring
  for (int i = 1; i < 128; i++) {
    ASSERT_EQ(0, L_QUEUE_Get(q, &out));
    ASSERT_EQ((U8)i, out);
  }
  // One element is still held, so the empty condition must not have fired yet.
  EXPECT_TRUE(NotSignalled(SEMA_QUEUE_RX1));
  EXPECT_EQ(0, L_QUEUE_Get(q, &out));
  EXPECT_EQ(0xEE, out);
  EXPECT_TRUE(SignalledOnce(SEMA_QUEUE_RX1));
  EXPECT_EQ(-lsQUEUE_EMPTY, L_QUEUE_Get(q, &out));
  // A timed get that runs out reports the empty queue, not lsTIMEOUT.
  EXPECT_EQ(-lsQUEUE_EMPTY, L_QUEUE_GetWaitTicks(q, &out, 10));
  // The put that wrapped refilled the queue and the drain made room again, so these may be
  // signalled once more; clearing them keeps that out of later tests.
  L_SEMA_SetPending(SEMA_QUEUE_RX0);
  L_SEMA_SetPending(SEMA_QUEUE_TX0);
  L_SEMA_SetPending(SEMA_QUEUE_TX1);
}

// A burst taken in one call: what waits, in order and across the ring's end, up to the count
// asked for; the conditions signal as single gets would.
TEST_F(Queue, GetManyTakesWhatWaits)
{
  const QUEUE q = Q_TRANSMIT_UART0;  // 1 byte x 128
  L_QUEUE_Define(q, 1, 128, nullptr, 0);
  L_QUEUE_DefineSema(q, SEMA_QUEUE_RX1, QE);
  U8 out[200] = {};
  // Nothing waiting is a count of 0 here, not the -lsQUEUE_EMPTY that a single get returns.
  EXPECT_EQ(0, L_QUEUE_GetMany(q, out, sizeof out));
  EXPECT_EQ(-lsQUEUE_INVALID, L_QUEUE_GetMany(14, out, 1));
  EXPECT_EQ(-lsQUEUE_INVALID, L_QUEUE_GetMany(q, nullptr, 1));
  for (int i = 0; i < 100; i++) {
    U8 b = (U8)i;
    L_QUEUE_Put(q, &b);
  }
  EXPECT_EQ(90, L_QUEUE_GetMany(q, out, 90));
  for (int i = 0; i < 60; i++) {
    U8 b = (U8)(100 + i);
    ASSERT_EQ(0, L_QUEUE_Put(q, &b)) << "room after the burst";
  }
  // 10 left from the first burst plus 60 new ones make 70, although 110 are asked for. In total
  // 160 elements pass through 128 slots, so the ring must wrap.
  EXPECT_EQ(70, L_QUEUE_GetMany(q, out + 90, 110));
  for (int i = 0; i < 160; i++) ASSERT_EQ((U8)i, out[i]) << i;
  EXPECT_EQ(0, L_QUEUE_Inquire(q));
  L_SEMA_SetPending(SEMA_QUEUE_RX1);
  EXPECT_EQ(0, L_QUEUE_GetMany(q, out, 1));
}

// A burst put in one call: as much as there is room for, in order and across the ring's end,
// with one not-empty signal for the burst and the full signal when it fills the queue.
TEST_F(Queue, PutManyPutsWhatFits)
{
  const QUEUE q = Q_TRANSMIT_UART0;  // 1 byte x 128
  L_QUEUE_Define(q, 1, 128, nullptr, 0);
  L_QUEUE_DefineSema(q, SEMA_QUEUE_RX1, QNE);
  L_QUEUE_DefineSema(q, SEMA_QUEUE_RX0, QF);
  U8 in[200], out[256] = {};
  for (int i = 0; i < 200; i++) in[i] = (U8)i;
  EXPECT_EQ(-lsQUEUE_INVALID, L_QUEUE_PutMany(14, in, 1));
  EXPECT_EQ(-lsQUEUE_INVALID, L_QUEUE_PutMany(q, nullptr, 1));
  EXPECT_EQ(0, L_QUEUE_PutMany(q, in, 0));
  EXPECT_TRUE(NotSignalled(SEMA_QUEUE_RX1)) << "nothing put";
  EXPECT_EQ(100, L_QUEUE_PutMany(q, in, 100));
  EXPECT_TRUE(SignalledOnce(SEMA_QUEUE_RX1)) << "one wake for the burst";
  EXPECT_EQ(90, L_QUEUE_GetMany(q, out, 90));
  EXPECT_EQ(100, L_QUEUE_PutMany(q, in + 100, 100)) << "across the ring's end";
  EXPECT_TRUE(NotSignalled(SEMA_QUEUE_RX0));
  // 10 left over plus 100 put make 110 held, so 18 of the 50 fit and the full signal comes only
  // now.
  EXPECT_EQ(18, L_QUEUE_PutMany(q, in, 50)) << "the room left";
  EXPECT_TRUE(SignalledOnce(SEMA_QUEUE_RX0)) << "full";
  // A full queue gives a count of 0, where a single put returns -lsQUEUE_FULL.
  EXPECT_EQ(0, L_QUEUE_PutMany(q, in, 1));
  EXPECT_EQ(128, L_QUEUE_GetMany(q, out + 90, 200));
  for (int i = 0; i < 200; i++) ASSERT_EQ((U8)i, out[i]) << i;
  for (int i = 0; i < 18; i++) ASSERT_EQ((U8)i, out[200 + i]) << i;
  L_SEMA_SetPending(SEMA_QUEUE_RX1);
  L_SEMA_SetPending(SEMA_QUEUE_RX0);
}

TEST_F(Queue, PurgeSignalsOnlyWhenSomethingWasHeld)
{
  const QUEUE q = Q_PING;  // 2 bytes x 64
  // Bound to the empty condition here, whatever the semaphore's name suggests.
  L_QUEUE_DefineSema(q, SEMA_PING_QNE, QE);
  EXPECT_EQ(0, L_QUEUE_Purge(q));
  EXPECT_TRUE(NotSignalled(SEMA_PING_QNE));
  U16 v = 0x1234;
  L_QUEUE_Put(q, &v);
  L_QUEUE_Put(q, &v);
  EXPECT_EQ(0, L_QUEUE_Purge(q));
  EXPECT_EQ(0, L_QUEUE_Inquire(q));
  EXPECT_TRUE(SignalledOnce(SEMA_PING_QNE));
  // A value different from the purged ones shows that the get does not return an old element.
  v = 0x5678;
  L_QUEUE_Put(q, &v);
  U16 out = 0;
  EXPECT_EQ(0, L_QUEUE_Get(q, &out));
  EXPECT_EQ(0x5678, out);
}

TEST_F(Queue, DefineWithCallerBufferAndOwnShapes)
{
  const QUEUE q = Q_JSON_MSG;
  U32 buffer[3] = {11, 22, 33};
  // Only the first 2 of the 3 elements count as held. The 33 lies beyond them, so the put of 44
  // takes the last place and the drain gives 11, 22, 44.
  ASSERT_EQ(0, L_QUEUE_Define(q, 4, 3, buffer, 2));
  EXPECT_EQ(2, L_QUEUE_Inquire(q));
  U32 v = 44;
  EXPECT_EQ(0, L_QUEUE_Put(q, &v));
  EXPECT_EQ(-lsQUEUE_FULL, L_QUEUE_Put(q, &v));
  U32 out = 0;
  for (U32 want : {11u, 22u, 44u}) {
    ASSERT_EQ(0, L_QUEUE_Get(q, &out));
    EXPECT_EQ(want, out);
  }

  ASSERT_EQ(0, L_QUEUE_Define(q, 8, 2, nullptr, 0));  // own buffer, starts empty
  EXPECT_EQ(0, L_QUEUE_Inquire(q));
  // Eight different bytes, so a copy of the wrong width or order shows.
  U64 big = 0x0102030405060708ull, bigOut = 0;
  EXPECT_EQ(0, L_QUEUE_Put(q, &big));
  EXPECT_EQ(0, L_QUEUE_Put(q, &big));
  EXPECT_EQ(-lsQUEUE_FULL, L_QUEUE_PutWaitTicks(q, &big, 5));
  EXPECT_EQ(0, L_QUEUE_Get(q, &bigOut));
  EXPECT_EQ(big, bigOut);
  // Grows from 2 x 8 = 16 bytes to 200 x 4 = 800 bytes.
  ASSERT_EQ(0, L_QUEUE_Define(q, 4, 200, nullptr, 0));  // larger: a new buffer
  for (U32 i = 0; i < 200; i++) ASSERT_EQ(0, L_QUEUE_Put(q, &i));
  EXPECT_EQ(200, L_QUEUE_Inquire(q));
  L_QUEUE_Purge(q);
}

TEST_F(Queue, BlockingGetAndPutMeetAcrossTasks)
{
  const QUEUE q = Q_SOUND;  // 2 bytes x 16
  ASSERT_EQ(0, L_QUEUE_Define(q, 2, 16, nullptr, 0));
  std::atomic<int> sum{0};
  // The task adds up what it receives; a failed get adds nothing and shows as a short sum.
  ASSERT_EQ(0, StartTask(33, [&] {
              for (int i = 0; i < 40; i++) {
                U16 v = 0;
                if (L_QUEUE_GetWait(q, &v) == 0) sum += v;
              }
            }));
  // With 16 places for 40 elements, the last put cannot succeed until the task has taken at least
  // 24, so a put that finds the queue full has to sleep and be woken.
  for (U16 i = 1; i <= 40; i++) ASSERT_EQ(0, L_QUEUE_PutWait(q, &i));
  // The task uses q and sum by reference, so it must end before this function returns. The sum is
  // 40 x 41 / 2 = 820.
  ASSERT_TRUE(WaitFinished(33));
  EXPECT_EQ(820, sum.load());
}

TEST_F(Queue, DumpLine)
{
  testing::internal::CaptureStdout();
  L_QUEUE_Debug();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find(" queue information (13 total)\r\n"));
  // No test here touches this queue, so its row shows the shape from initialisation in whatever
  // order the tests run.
  EXPECT_NE(std::string::npos, out.find("  02 Q_RECEIVE_UART0: width 2 depth 1050 count 0 QNE 0 QNF 0 QF 0 QE 0 mutex.lock 0"));
}

/*
 * Sends mail through numbered mailboxes from the test's own thread, and starts helper tasks as
 * receivers where a wait has to be woken from outside. The records are locals of the test bodies
 * and are compared by address when received, so a mailbox must hand back the very record that was
 * sent. Mailboxes and semaphores live on from case to case: the cases drain what they queue, and
 * those that bind a semaphore to M_NVRAM unbind it with number 0 before they end.
 */
#include "l_mbox.h"

#include <string>

#include "lsvc_fixture.h"

using namespace lsvc_test;

class Mbox : public ::testing::Test {
 protected:
  // Runs once, before the first case of the suite, so a signal or a record left behind by one case
  // is met by the next.
  static void SetUpTestSuite() { InitServiceLayer(); }
};

// The record starts zeroed; the send fills in the sender's task and the priority. The caller's
// copy must stay alive while it is queued, because the mailbox keeps its address.
static GENERIC_MESSAGE Mail(CMD_ID cmd)
{
  GENERIC_MESSAGE m = {};
  m.Cmd = cmd;
  return m;
}

// The dump counts 83 mailboxes, so 84 is the first number past the end and 0 lies below the first.
// The number must be checked before any waiting: L_MBOX_ReceiveWait(0) has no time limit and would
// otherwise hang the test.
TEST_F(Mbox, BadNumbersAreRefused)
{
  GENERIC_MESSAGE m = Mail(CMD_ID_SHUTDOWN);
  EXPECT_EQ(-lsMBOX_INVALID, L_MBOX_Send(0, &m.msghdr, NORMAL_PRIORITY, 0));
  EXPECT_EQ(-lsMBOX_INVALID, L_MBOX_Send(84, &m.msghdr, NORMAL_PRIORITY, 0));
  EXPECT_EQ(-lsMBOX_INVALID, L_MBOX_Send(M_NVRAM, nullptr, NORMAL_PRIORITY, 0));
  EXPECT_EQ(-lsMBOX_INVALID, L_MBOX_SendWaitTicks(84, &m.msghdr, NORMAL_PRIORITY, 100, 1));
  EXPECT_EQ(-lsMBOX_INVALID, L_MBOX_DefineSema(0, 46));
  EXPECT_EQ(-lsSEMA_INVALID, L_MBOX_DefineSema(M_NVRAM, 340));
  EXPECT_EQ(-lsSEMA_INVALID, L_MBOX_DefineSema(M_NVRAM, -1));
  EXPECT_EQ(nullptr, L_MBOX_Receive(84));
  EXPECT_EQ(nullptr, L_MBOX_ReceiveWait(0));
  EXPECT_EQ(nullptr, L_MBOX_ReceiveWaitTicks(-5, 10));
  EXPECT_EQ(-lsMBOX_INVALID, L_MBOX_AckMessage(nullptr));
  // A send that waits for its acknowledgement needs a semaphore to wait on, so 0 is refused here,
  // while plain L_MBOX_Send takes 0 as no acknowledgement wanted.
  EXPECT_EQ(-lsSEMA_INVALID, L_MBOX_SendWait(M_MENU, &m.msghdr, NORMAL_PRIORITY, 0));
  EXPECT_EQ(nullptr, L_MBOX_Receive(M_MENU));  // nothing was queued by the refused send
}

TEST_F(Mbox, PriorityOrderAndOneArrivalSignal)
{
  ASSERT_EQ(0, L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM));
  GENERIC_MESSAGE a = Mail(CMD_ID_WRITE_TO_NVR), b = Mail(CMD_ID_SHUTDOWN), c = Mail(CMD_ID_NEW_DATA);
  GENERIC_MESSAGE d = Mail(CMD_ID_SCRATCH_NVR);
  EXPECT_EQ(0, L_MBOX_Send(M_NVRAM, &a.msghdr, NORMAL_PRIORITY, 0));
  EXPECT_EQ(0, L_MBOX_Send(M_NVRAM, &b.msghdr, EXTREMELY_HIGH_PRIORITY, 0));
  EXPECT_EQ(0, L_MBOX_Send(M_NVRAM, &c.msghdr, NORMAL_PRIORITY, 0));
  EXPECT_EQ(0, L_MBOX_Send(M_NVRAM, &d.msghdr, EXTREMELY_LOW_PRIORITY, 0));
  // Of the four sends just the first met an empty mailbox and signalled, so one wait succeeds and
  // the second times out.
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_MBOX_NVRAM, 0));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(SEMA_MBOX_NVRAM, 0));
  // The highest priority comes first; a and c have the same priority and keep the order in which
  // they were sent.
  const RTXCMSG* expected[] = {&b.msghdr, &a.msghdr, &c.msghdr, &d.msghdr};
  for (const RTXCMSG* want : expected) EXPECT_EQ(want, L_MBOX_Receive(M_NVRAM));
  EXPECT_EQ(nullptr, L_MBOX_Receive(M_NVRAM));
  EXPECT_EQ(MAINTHREAD, a.msghdr.task);
  EXPECT_EQ(EXTREMELY_HIGH_PRIORITY, b.msghdr.MsgPriority);

  EXPECT_EQ(0, L_MBOX_Send(M_NVRAM, &a.msghdr, NORMAL_PRIORITY, 0));  // empty again: signals again
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_MBOX_NVRAM, 0));
  EXPECT_EQ(&a.msghdr, L_MBOX_Receive(M_NVRAM));
  EXPECT_EQ(0, L_MBOX_DefineSema(M_NVRAM, 0));
}

// Mail sent before the receiver bound its semaphore is signalled at the binding: the first wait
// finds it, where later sends alone (to a mailbox no longer empty) would never signal.
TEST_F(Mbox, MailSentBeforeTheSemaphoreIsBoundSignalsAtTheBinding)
{
  GENERIC_MESSAGE a = Mail(CMD_ID_NEW_DATA), b = Mail(CMD_ID_NEW_DATA);
  // Clears a signal left from earlier, so that the wait below can succeed through the binding
  // alone.
  L_SEMA_SetPending(SEMA_MBOX_NVRAM);
  ASSERT_EQ(0, L_MBOX_Send(M_NVRAM, &a.msghdr, NORMAL_PRIORITY, 0));
  ASSERT_EQ(0, L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM));
  ASSERT_EQ(0, L_MBOX_Send(M_NVRAM, &b.msghdr, NORMAL_PRIORITY, 0));
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_MBOX_NVRAM, 0));
  EXPECT_EQ(&a.msghdr, L_MBOX_Receive(M_NVRAM));
  EXPECT_EQ(&b.msghdr, L_MBOX_Receive(M_NVRAM));
  EXPECT_EQ(0, L_MBOX_DefineSema(M_NVRAM, 0));
  EXPECT_EQ(0, L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM));  // empty: no signal
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(SEMA_MBOX_NVRAM, 0));
  EXPECT_EQ(0, L_MBOX_DefineSema(M_NVRAM, 0));
}

// The order holds when records go in after the last one, between others and at the head, also
// once the mailbox has been drained; the pending count follows every send and receive.
TEST_F(Mbox, OrderAndPendingCountAcrossTailAndMiddleInserts)
{
  // The first four sends end as 2, 0, 3, 1: record 1 goes to the tail, 2 to the head, and 3 behind
  // its equal 0 but before 1.
  GENERIC_MESSAGE m[6] = {Mail(CMD_ID_NEW_DATA), Mail(CMD_ID_NEW_DATA), Mail(CMD_ID_NEW_DATA),
                          Mail(CMD_ID_NEW_DATA), Mail(CMD_ID_NEW_DATA), Mail(CMD_ID_NEW_DATA)};
  const PRIORITY first[] = {NORMAL_PRIORITY, EXTREMELY_LOW_PRIORITY, EXTREMELY_HIGH_PRIORITY, NORMAL_PRIORITY};
  for (int i = 0; i < 4; i++) {
    ASSERT_EQ(0, L_MBOX_Send(M_NVRAM, &m[i].msghdr, first[i], 0));
    EXPECT_EQ((U32)i + 1, L_MBOX_u32Pending(M_NVRAM));
  }
  for (int want : {2, 0, 3, 1}) EXPECT_EQ(&m[want].msghdr, L_MBOX_Receive(M_NVRAM));
  EXPECT_EQ(0u, L_MBOX_u32Pending(M_NVRAM));
  // On the drained mailbox 4 goes in alone, 5 passes it at the head, and 0, free for reuse since
  // it was received, queues behind its equal 4.
  ASSERT_EQ(0, L_MBOX_Send(M_NVRAM, &m[4].msghdr, EXTREMELY_LOW_PRIORITY, 0));
  ASSERT_EQ(0, L_MBOX_Send(M_NVRAM, &m[5].msghdr, NORMAL_PRIORITY, 0));
  ASSERT_EQ(0, L_MBOX_Send(M_NVRAM, &m[0].msghdr, EXTREMELY_LOW_PRIORITY, 0));
  for (int want : {5, 4, 0}) EXPECT_EQ(&m[want].msghdr, L_MBOX_Receive(M_NVRAM));
  EXPECT_EQ(nullptr, L_MBOX_Receive(M_NVRAM));
  EXPECT_EQ(0u, L_MBOX_u32Pending(M_NVRAM));
  // A bad number counts as nothing pending rather than giving an error code.
  EXPECT_EQ(0u, L_MBOX_u32Pending(84));
}

TEST_F(Mbox, ReceiveWaitWakesOnMailFromAnotherTask)
{
  GENERIC_MESSAGE m = Mail(CMD_ID_PLAY_TONE);
  std::atomic<RTXCMSG*> got{nullptr};
  ASSERT_EQ(0, StartTask(30, [&] { got = L_MBOX_ReceiveWait(M_TONE); }));
  // Gives the task time to get into its wait before the mail is sent.
  L_CLOCK_Sleep(5);
  EXPECT_EQ(0, L_MBOX_Send(M_TONE, &m.msghdr, NORMAL_PRIORITY, 0));
  ASSERT_TRUE(WaitFinished(30));
  EXPECT_EQ(&m.msghdr, got.load());
  EXPECT_EQ(nullptr, L_MBOX_ReceiveWaitTicks(M_TONE, 5));
}

// A late acknowledgement of a timed-out send must not end the next send's wait.
TEST_F(Mbox, LateAcknowledgementDoesNotEndTheNextWait)
{
  const SEMA ack = SEMA_ACC_REPLY;
  GENERIC_MESSAGE first = Mail(CMD_ID_USER_TEST), second = Mail(CMD_ID_USER_TEST);
  std::atomic<bool> secondHandled{false};
  std::atomic<int> acks{0};
  ASSERT_EQ(0, StartTask(31, [&] {
              for (int i = 0; i < 2; i++) {
                RTXCMSG* msg = L_MBOX_ReceiveWait(M_INLINETEST);
                // Handling takes 40 ticks against the 5 the first sender waits, so the first
                // acknowledgement is sure to come late.
                L_CLOCK_Sleep(40);
                // Set before the acknowledgement, so a sender woken by it finds the flag already
                // true.
                if (msg == &second.msghdr) secondHandled = true;
                L_MBOX_AckMessage(msg);
                // Counted after the acknowledgement, so a count of 1 means that its signal has
                // been given.
                acks++;
              }
            }));
  // The time-out does not take the record back: the receiver still handles it, so it has to stay
  // alive until then.
  EXPECT_EQ(-lsTIMEOUT, L_MBOX_SendWaitTicks(M_INLINETEST, &first.msghdr, NORMAL_PRIORITY, ack, 5));
  while (acks.load() < 1) L_CLOCK_Sleep(1);  // the late acknowledgement is now pending on ack
  // If the stale signal were still accepted, this would return about 40 ticks early and
  // secondHandled would be false.
  EXPECT_EQ(0, L_MBOX_SendWait(M_INLINETEST, &second.msghdr, NORMAL_PRIORITY, ack));
  EXPECT_TRUE(secondHandled.load());
  ASSERT_TRUE(WaitFinished(31));
}

TEST_F(Mbox, DumpShowsBindingAndQueuedCount)
{
  GENERIC_MESSAGE m = Mail(CMD_ID_NEW_DATA);
  L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
  L_MBOX_Send(M_VIEW, &m.msghdr, NORMAL_PRIORITY, 0);
  testing::internal::CaptureStdout();
  L_MBOX_Debug();
  std::string out = testing::internal::GetCapturedStdout();
  // The record is a local, so it leaves the mailbox before the test returns; its arrival signal is
  // then cleared too.
  L_MBOX_Receive(M_VIEW);
  L_SEMA_SetPending(SEMA_MBOX_VIEW);
  EXPECT_NE(std::string::npos, out.find(" mailbox information (83 total)\r\n"));
  EXPECT_NE(std::string::npos, out.find("  05 M_VIEW: sema 55 (SEMA_MBOX_VIEW) count 1 mutex.lock"));
}

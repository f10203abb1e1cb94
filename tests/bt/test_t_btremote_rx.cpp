// The remote daemon's event lines: the records mailed to the remote task, the items written,
// bad lines dropped, and the reader's buffering of a real pipe up to its end.
#include <pthread.h>
#include <unistd.h>

#include "bt_fixture.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_sema.h"
#include "t_btremote.h"
#include "t_btremote_int.h"

using namespace bt_test;

namespace {

class BtRemoteLines : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Root();
    Drain();
    btremote::vResetReaderState();
    btremote::g_bPollingTestMode = false;
    btremote::g_bSyncComplete = false;
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override
  {
    Drain();
    for (FOURCHARID id : {FCC("IBRK"), FCC("IBRB"), FCC("SBR1"), FCC("SBR2")}) H_DATABASE_vDeleteEntry(id);
  }
  static void Drain()
  {
    while (RTXCMSG* m = L_MBOX_Receive(M_BT_REMOTE)) H_MEMORY_vFree(m);
  }
  // The next record, waiting up to 5 s (the pipe test's reader runs in its own thread).
  static GENERIC_MESSAGE* Next(U32 seconds = 0)
  {
    RTXCMSG* m = seconds ? L_MBOX_ReceiveWaitSeconds(M_BT_REMOTE, seconds) : L_MBOX_Receive(M_BT_REMOTE);
    return (GENERIC_MESSAGE*)m;
  }
  // The button records now queued, as "key+" / "key-".
  static std::string Buttons()
  {
    std::string out;
    while (GENERIC_MESSAGE* g = Next()) {
      EXPECT_EQ(g->Cmd, CMD_ID_BLUETOOTH_REMOTE_RX);
      auto* b = (MSG_BLUETOOTH_REMOTE_BUTTON*)g;
      EXPECT_EQ(b->eMsgtype, BLUETOOTH_TYPE_BUTTON);
      out += std::to_string(b->eRemoteKey) + (b->eRemoteKeyState == REMOTE_KEY_PRESS ? "+" : "-");
      H_MEMORY_vFree(g);
    }
    return out;
  }
  // The item's value; 0xDEAD when it does not exist.
  static U32 Item(FOURCHARID id)
  {
    U32 v = 0xDEADu;
    H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
    return v;
  }
  static void Line(const char* l) { T_BTREMOTE_vHandleEventLine(l); }
};

TEST_F(BtRemoteLines, ButtonsMailEachChangeAndMaskTheKeysHeld)
{
  H_DATABASE_bUpdateValueU32(FCC("IBRK"), 0, 2);  // made at start for the super-user
  Line("buttons: 1000000");
  EXPECT_EQ(Item(FCC("IBRK")), 1u);
  Line("buttons: 1000000");  // no change: no record
  Line("buttons: 0000000");
  EXPECT_EQ(Buttons(), "0+0-");

  Line("buttons: 1");  // a short value changes only the buttons it names
  Line("buttons: 0010011");
  EXPECT_EQ(Item(FCC("IBRK")), 0x64u);
  EXPECT_EQ(Buttons(), "0+0-2+5+6+");

  btremote::g_bPollingTestMode = true;  // test mode: the mask only
  Line("buttons: 0000000");
  EXPECT_EQ(Item(FCC("IBRK")), 0u);
  EXPECT_EQ(Buttons(), "");
}

TEST_F(BtRemoteLines, ButtonTimestampsComeFromTheMillisecondTimer)
{
  // each stamp read from that timer while its line was handled (the timer's own wrap allowed),
  // once the timer has left 0 (the program's start), so that a stamp never set is told apart
  ASSERT_TRUE(test_support::Eventually([] { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds() != 0; }));
  const U32 before = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  Line("buttons: 1");
  const U32 between = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  Line("buttons: 0");
  const U32 after = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  auto* press = (MSG_BLUETOOTH_REMOTE_BUTTON*)Next();
  auto* release = (MSG_BLUETOOTH_REMOTE_BUTTON*)Next();
  ASSERT_TRUE(press && release);
  EXPECT_LE(press->u32Timestamp - before, between - before) << press->u32Timestamp << " not in " << before << ".." << between;
  EXPECT_LE(release->u32Timestamp - between, after - between) << release->u32Timestamp << " not in " << between << ".." << after;
  EXPECT_EQ(Item(FCC("IBRK")), 0xDEADu);  // not made: not written
  H_MEMORY_vFree(press);
  H_MEMORY_vFree(release);
}

TEST_F(BtRemoteLines, BatteryAndItsThirdErrorInARow)
{
  H_DATABASE_bUpdateValueU32(FCC("IBRB"), 0, 2);
  Line("battery: 87");
  EXPECT_EQ(Item(FCC("IBRB")), 87u);
  auto* hb = (MSG_BLUETOOTH_REMOTE_GENERIC*)Next();
  ASSERT_NE(hb, nullptr);
  EXPECT_EQ(hb->eMsgtype, BLUETOOTH_TYPE_HB);
  EXPECT_EQ(hb->u8Value, 87);
  H_MEMORY_vFree(hb);

  Line("battery: error");
  Line("battery: error");
  EXPECT_EQ(Item(FCC("IBRB")), 87u);
  EXPECT_NE(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1), 0);
  Line("battery: error");
  EXPECT_EQ(Item(FCC("IBRB")), 0u);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 100), 0);
  EXPECT_EQ(Next(), nullptr);
}

TEST_F(BtRemoteLines, ModeIsMailedAsTwoDigits)
{
  Line("mode: 5");
  auto* st = (MSG_BLUETOOTH_REMOTE_STATUS*)Next();
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->eMsgtype, BLUETOOTH_TYPE_STATUS);
  EXPECT_EQ(st->eStatusType, REMOTE_STATUS_TYPE_OP_MODE);
  EXPECT_EQ(std::string((const char*)st->au8Status, 2), "05");
  H_MEMORY_vFree(st);
}

TEST_F(BtRemoteLines, AddressIsStoredAsTwoWords)
{
  Line("address: 00:11:22:33:44:55");
  EXPECT_EQ(Item(FCC("SBR1")), 0x0011u);
  EXPECT_EQ(Item(FCC("SBR2")), 0x22334455u);
  Line("address: aa:bb:cc:dd:ee:ff");
  EXPECT_EQ(Item(FCC("SBR1")), 0xAABBu);
  EXPECT_EQ(Item(FCC("SBR2")), 0xCCDDEEFFu);
}

// Lines the reader drops: nothing mailed, nothing written.
TEST_F(BtRemoteLines, BadLinesAreDropped)
{
  H_DATABASE_bUpdateValueU32(FCC("IBRB"), 50, 2);
  for (const char* l : {"buttons:1", "buttons 1", "", ": 1", "button: 1", "buttonsx: 1", "mode: 7", "mode: A",
                        "mode: ", "mode: 55", "battery: 256", "battery: -1", "battery: 8x", "battery: ",
                        "address: 00:11:22:33:44:GG", "address: 00:11:22:33:44", "address: 00:11:22:33:44:55:66"}) {
    SCOPED_TRACE(l);
    Line(l);
    EXPECT_EQ(Next(), nullptr);
  }
  EXPECT_EQ(Item(FCC("IBRB")), 50u);
  EXPECT_EQ(Item(FCC("SBR1")), 0xDEADu);
  EXPECT_EQ(Item(FCC("SBR2")), 0xDEADu);
}

// The real reader on a pipe: lines split across writes are joined, an over-long line is
// dropped up to its newline while the next ones go on, and the end of the pipe ends the thread.
TEST_F(BtRemoteLines, ReaderJoinsSplitLinesDropsOverlongOnesAndEndsWithThePipe)
{
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pthread_t reader;
  ASSERT_EQ(pthread_create(&reader, nullptr, T_BTREMOTE_pvRemoteProcessReadThread, &fds[0]), 0);
  auto put = [&](const std::string& s) { ASSERT_EQ(write(fds[1], s.data(), s.size()), (ssize_t)s.size()); };

  put("mo");
  put("de: 3\nbut");
  auto* st = (MSG_BLUETOOTH_REMOTE_STATUS*)Next(5);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->au8Status[1], '3');
  H_MEMORY_vFree(st);

  put("tons: 01\n");
  auto* b = (MSG_BLUETOOTH_REMOTE_BUTTON*)Next(5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->eRemoteKey, REMOTE_KEY_MINUS);
  H_MEMORY_vFree(b);

  put("mode: 4" + std::string(100, '4') + "\nmode: 6\n");  // the long line's tail is no line
  st = (MSG_BLUETOOTH_REMOTE_STATUS*)Next(5);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->au8Status[1], '6');
  H_MEMORY_vFree(st);

  close(fds[1]);
  ASSERT_EQ(pthread_join(reader, nullptr), 0);
  close(fds[0]);
  EXPECT_EQ(Next(), nullptr);
}

}  // namespace

namespace {

// The daemon's host stand-in: commands journalled in dev/bt/remote.log, the lines a test writes
// into the FIFO dev/bt/remote read from the daemon's event pipe.
TEST_F(BtRemoteLines, DaemonStandInJournalsCommandsAndPassesOnTheTestsLines)
{
  ASSERT_TRUE(T_BTREMOTE_bLaunchRemoteProcess());
  ASSERT_TRUE(T_BTREMOTE_bLaunchRemoteProcess());  // once only
  for (const char* c : {"scan", "poll", "notify", "pair", "quit"}) btremote::vSendCommand(c);
  EXPECT_EQ(ReadFile(Bt("remote.log")), "scan\npoll\nnotify\npair\nquit\n");

  {
    std::ofstream fifo(Bt("remote"));
    fifo << "mode: 5\n";
  }
  pollfd p = {*btremote::piDaemonEvents(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  char line[16] = {};
  EXPECT_EQ(read(p.fd, line, sizeof line - 1), 8);
  EXPECT_STREQ(line, "mode: 5\n");
  unlink(Bt("remote.log").c_str());
}

}  // namespace

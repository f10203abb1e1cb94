// The ping task as a running task: its descriptors through the free queue, null pings, the
// system start and the stop after a shutdown; its sharing set-up with an address that comes
// after it started (in a child process with a network namespace of its own).
// Compiled alone: its helper Mail has the name of another file's of the folder.
#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include "net_namespace.h"

#include "h_memory.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "l_sema.h"
#include "sonar_fixture.h"
#include "t_n_ping.h"
#include "t_n_ping_settings.h"
#include "u_ping.h"
#include "test_wait.h"
#include "u_gmsg.h"

namespace {
using test_support::Eventually;

void Mail(CMD_ID cmd)
{
  auto* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
  m->Cmd = cmd;
  ASSERT_EQ(L_MBOX_Send(M_PING, &m->msghdr, NORMAL_PRIORITY, 0), 0);
}

void NewData(FOURCHARID id, U32 value)
{
  auto* m = (MESSAGE_NEW_DATA*)H_MEMORY_pvCalloc(1, sizeof(MESSAGE_NEW_DATA));
  m->Header.Cmd = CMD_ID_NEW_DATA;
  m->FourCharId = id;
  m->dbValue.u32Val = value;
  m->bValid = TRUE;
  ASSERT_EQ(L_MBOX_Send(M_PING, &m->Header.msghdr, NORMAL_PRIORITY, 0), 0);
}

class PingTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    static sonar_test::HostRoot root;  // outlives the task's last use of the devices
    L_MBOX_DefineSema(M_PING, SEMA_MBOX_PING);
    H_DATABASE_bUpdateValueU32(FCC("ITXD"), 1, P_NORMAL);
    // Published by the start-up task before the ping task starts; a transducer change waits for it.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_STARTUP, P_NORMAL);
    H_DATABASE_bUpdateEverythingU32(FCC("TSMG"), M_HISTORY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    T_N_PING_vSetSettingOwnersWaitForTest([] {});  // no processing task here
    lsvc_test::StartTask(PINGTASK, T_N_PING_vMain);
    Eventually([] { return H_DATABASE_bFetchU32(FCC("TPNG"), nullptr, nullptr, nullptr); });
  }
};

}  // namespace

TEST_F(PingTask, StartsWithTwelveFreeDescriptorsThatNullPingsKeepTurning)
{
  EXPECT_EQ(sonar_test::FetchU32(FCC("TPNG")), (U32)M_PING);
  EXPECT_EQ(sonar_test::FetchU32(FCC("ISEN")), (U32)FALSE)
      << "a transducer answered, but no source is local until the start-up task detects it";
  // The loop keeps taking a descriptor and putting it back.
  EXPECT_TRUE(Eventually([] { return L_QUEUE_Inquire(Q_PING) == PING_DESCRIPTORS; }));
  PING_DESCRIPTOR* seen[PING_DESCRIPTORS] = {};
  for (auto& p : seen) ASSERT_EQ(L_QUEUE_GetWait(Q_PING, &p), 0);
  for (int i = 0; i < (int)PING_DESCRIPTORS; ++i) {
    ASSERT_NE(seen[i]->pu8RawSonarData, nullptr);
    EXPECT_EQ(seen[i]->pu8TvgdData, seen[i]->pu8RawSonarData + PING_SAMPLE_BUFFER_BYTES);
    seen[i]->pu8RawSonarData[PING_SAMPLE_BUFFER_BYTES - 1] = 1;  // buffers are whole
    seen[i]->pu8TvgdData[PING_SAMPLE_BUFFER_BYTES - 1] = 1;
  }
  // The column resampling reads one sample past a full gained buffer: that byte is no other
  // descriptor's data.
  for (PING_DESCRIPTOR* a : seen)
    for (PING_DESCRIPTOR* b : seen) EXPECT_NE(b->pu8RawSonarData, a->pu8TvgdData + PING_SAMPLE_BUFFER_BYTES);
  // All in flight: the task only serves mail, and applies the system state it is told.
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_SIMULATION, P_NORMAL);
  H_DATABASE_vDeleteEntry(FCC("ISEN"));
  Mail(CMD_ID_RUN_SYSTEM);
  EXPECT_TRUE(Eventually([] { return U_PING_eGetSystemState() == STATE_SIMULATION; }));
  EXPECT_TRUE(Eventually([] { return sonar_test::FetchU32(FCC("ISEN"), 0) == TRUE; })) << "simulation senses";
  EXPECT_EQ(L_QUEUE_Inquire(Q_PING), 0);
  for (auto& p : seen) ASSERT_EQ(L_QUEUE_Put(Q_PING, &p), 0);
  EXPECT_TRUE(Eventually([] { return L_QUEUE_Inquire(Q_PING) == PING_DESCRIPTORS; }));
}

TEST_F(PingTask, FollowsTheSystemStateItSubscribedTo)
{
  NewData(FCC("CCST"), STATE_NORMAL_RUN);
  EXPECT_TRUE(Eventually([] { return U_PING_eGetSystemState() == STATE_NORMAL_RUN; }));
  EXPECT_FALSE(U_PING_bGetPlayback());
  NewData(FCC("CCST"), STATE_PLAYBACK);
  EXPECT_TRUE(Eventually([] { return U_PING_bGetPlayback() == TRUE; }));
}

TEST_F(PingTask, AfterAShutdownNoSettingIsApplied)
{
  NewData(FCC("CCST"), STATE_NORMAL_RUN);
  EXPECT_TRUE(Eventually([] { return U_PING_eGetSystemState() == STATE_NORMAL_RUN; }));
  H_DATABASE_bUpdateValueU32(FCC("ENPM"), 5, P_NORMAL);
  Mail(CMD_ID_SHUTDOWN);
  EXPECT_TRUE(Eventually([] { return sonar_test::FetchU32(FCC("ENPM")) == 0; }));
  NewData(FCC("CCST"), STATE_SIMULATION);
  L_CLOCK_Sleep(50);
  EXPECT_EQ(U_PING_eGetSystemState(), STATE_NORMAL_RUN);
  EXPECT_EQ(L_QUEUE_Inquire(Q_PING), PING_DESCRIPTORS) << "nothing is in flight";
}

namespace {

bool AddressReadyItem(BOOLEAN expected)
{
  BOOLEAN value = !expected, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("IERD"), &value, &valid, nullptr) && valid && value == expected;
}

int SharingWaitsForTheAddressThatComesLater()
{
  if (unshare(CLONE_NEWNET) != 0 ||
      system("ip link add eth0 type veth peer name eth0p && ip link set eth0 up && ip link set eth0p up && "
             "ip link set lo up") != 0)
    return 1;
  int result = 0;
  {
    sonar_test::HostRoot root;
    L_MBOX_DefineSema(M_PING, SEMA_MBOX_PING);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_STARTUP, P_NORMAL);
    H_DATABASE_bUpdateEverythingU32(FCC("TSMG"), M_HISTORY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    T_N_PING_vSetSettingOwnersWaitForTest([] {});
    lsvc_test::StartTask(PINGTASK, T_N_PING_vMain);
    // The task asks (its check writes the item) and, without an address, registers nothing.
    if (!Eventually([] { return AddressReadyItem(FALSE); })) result = 2;
    L_CLOCK_Sleep(300);
    if (result == 0 && L_MBOX_Receive(M_GMSG) != nullptr) result = 3;
    if (result == 0 && system("ip addr add 127.77.0.1/24 dev eth0") != 0) result = 4;
    // The message task's side: the ping mailbox is registered on the sonar port.
    auto* m = result == 0 ? (MSG_GMSG_REGISTER*)L_MBOX_ReceiveWaitTicks(M_GMSG, 10000) : nullptr;
    if (result == 0 && !m) result = 5;
    if (m) {
      if (m->GenericMessage.Cmd != CMD_ID_GMSG_REGISTER || m->Mailbox != M_PING ||
          m->u16Port != SERVICE_PORT_QZ_SONAR_BASE)
        result = 6;
      m->bSuccess = TRUE;
      L_MBOX_AckMessage(&m->GenericMessage.msghdr);
    }
    if (result == 0 && !AddressReadyItem(TRUE)) result = 7;
    // Stopped before its host root goes (a shutdown zeroes the ping mask).
    H_DATABASE_bUpdateValueU32(FCC("ENPM"), 5, P_NORMAL);
    auto* stop = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
    stop->Cmd = CMD_ID_SHUTDOWN;
    L_MBOX_Send(M_PING, &stop->msghdr, NORMAL_PRIORITY, 0);
    if (!Eventually([] { return sonar_test::FetchU32(FCC("ENPM")) == 0; }) && result == 0) result = 8;
  }
  return result;
}

}  // namespace

TEST(PingTaskAddress, SharingIsSetUpWithAnAddressThatComesAfterTheTaskStarted)
{
  if (!net_test::CanEnterNamespace()) GTEST_SKIP() << "no network namespace of our own here";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(SharingWaitsForTheAddressThatComesLater()), testing::ExitedWithCode(0), "");
}

// Stand-ins for the tasks whose modules are not built yet, and the placeholder tasks that
// end at once. A stand-in logs its start, publishes its mailbox under its key and disposes
// of every mail it gets, so the rest of the unit finds it where the real task will be.
#include <sys/syscall.h>
#include <unistd.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "u_shutdown.h"

struct StandIn {
  TASK task;
  MBOX mbox;        // 0: the task owns no mailbox
  FOURCHARID key;   // 0: it publishes nothing
};

static const StandIn s_standIns[] = {
    {GMSGTASK, M_GMSG, FCC("TMSG")},
    {GMSGSOCKETTASK, 0, 0},
    {SUDPIN, M_SUDPIN, 0},               {SUDPOUT, M_SUDPOUT, 0},
};

static const StandIn* s_find(TASK task)
{
  for (const StandIn& s : s_standIns)
    if (s.task == task) return &s;
  return nullptr;
}

static void s_logStart(int line, const char* entry)
{
  log_me("[%d]%s: LWP ID %ld", line, entry, (long)syscall(SYS_gettid));
}

void A_STANDIN_vPublishMailbox(FOURCHARID key, MBOX mbox)
{
  if (H_DATABASE_bUpdateEverythingU32(key, (U32)mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the task mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
}

static void s_run(const char* entry)
{
  TASK task = L_TASK_GetID(0);
  s_logStart(__LINE__, entry);
  const StandIn* s = s_find(task);
  if (!s || s->mbox == 0) return;
  if (s->key) A_STANDIN_vPublishMailbox(s->key, s->mbox);
  for (;;) {
    RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(s->mbox, 1000);
    while (mail) {
      H_MEMORY_vDumpMail(mail);
      mail = L_MBOX_Receive(s->mbox);
    }
  }
}

#define STANDIN(entry) \
  void entry(void) { s_run(#entry); }
#define PLACEHOLDER(entry) \
  void entry(void) {}
#define PLACEHOLDER_LOGGED(entry) \
  void entry(void) { s_logStart(__LINE__, #entry); }

// Tasks that have nothing to do in this configuration: they end their thread at once by
// returning (never by a signal, which could end them holding a lock).
PLACEHOLDER(T_DUMMY_vMain)
PLACEHOLDER(T_BAROMETER_vMain)
PLACEHOLDER(T_ACC_COMM_vMain)
PLACEHOLDER(T_BUTTON_vMain)
PLACEHOLDER(T_3D_HISTORY_vMain)
PLACEHOLDER(T_3D_PROCESS_vMain)
PLACEHOLDER(T_DEVELOPMENT_vMain)
PLACEHOLDER(T_3D_HISTORY_RENDER_vMain)
PLACEHOLDER(T_BATHYMETRY_vMain)
PLACEHOLDER(T_SOUND_vMain)
PLACEHOLDER(T_MSSCONTROL_vMain)
PLACEHOLDER(T_MSSBCAST_vMain)
PLACEHOLDER(T_GMSG_vTestMain)
PLACEHOLDER(T_NMEA2K_STACK_vMain)
PLACEHOLDER(T_SLPTEST_vMain)
PLACEHOLDER(T_XDUCERID_vMain)
PLACEHOLDER_LOGGED(T_SLPD_vMain)
PLACEHOLDER_LOGGED(T_SOCKET_vMain)

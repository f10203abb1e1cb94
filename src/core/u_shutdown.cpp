// Orderly shutdown: every task is told in turn, the settings-storage task last so that the
// settings are saved before power goes; and the reset that ends the application at once.
#include "u_shutdown.h"

#include <string.h>
#include <unistd.h>

#include <atomic>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "dd_power.h"
#include "hp_devices.h"
#include "l_utils.h"

static const char s_shutdownFile[] = "./Working/SOURCE/u_shutdown";
static const int LINE_NO_MESSAGES = 99;
static const TICKS TASK_ACK_TICKS = 500;

// The storage task's acknowledgement has a semaphore of its own: a late acknowledgement from
// a task that missed its 500 ms must not end the wait for the final save.
static const SEMA SEMA_STORAGE_ACK = SEMA_TIMER_NVRAM;

// Set by a reset: the end through the power layer is then no power-off.
static std::atomic<bool> s_bResetting{false};

static BOOLEAN s_bKept(FOURCHARID id, const FOURCHARID* pNoKill)
{
  for (; pNoKill && *pNoKill; pNoKill++)
    if (*pNoKill == id) return TRUE;
  return FALSE;
}

static GENERIC_MESSAGE* s_newRecord(void)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *m);
  if (!m) {
    ERROR_error(s_shutdownFile, LINE_NO_MESSAGES, "Out of messages in shutdown");
    U_RESET_vReset(FALSE, FALSE);
  }
  memset(m, 0, sizeof *m);
  m->Cmd = CMD_ID_SHUTDOWN;
  return m;
}

// Tells one task and allows it 500 ms. Every task gets a record of its own: a record whose
// acknowledgement was missed may still sit in that task's mailbox, so it is never sent again,
// and an acknowledged one is freed.
static void s_tellTask(MBOX mbox)
{
  GENERIC_MESSAGE* m = s_newRecord();
  ERC rc = L_MBOX_SendWaitTicks(mbox, &m->msghdr, SHUTDOWN_PRIORITY, SEMA_SHUTDOWN_KEYB,
                                TASK_ACK_TICKS);
  if (rc == 0 || rc == -lsMBOX_INVALID) H_MEMORY_vFree(m);
}

void U_SHUTDOWN_vShutdown(const FOURCHARID* pNoKillList)
{
  MBOX storageMbox = 0;
  MULTI_FETCH_CONTROL_STRUCTURE walk;
  memset(&walk, 0, sizeof walk);
  walk.cMatch = 'T';
  while (H_DATABASE_bFetchNextBeginningWith(&walk)) {
    if (walk.id == FCC("TNVR")) {
      storageMbox = (MBOX)walk.data.u32Val;
    } else if (walk.id != FCC("TKBD") && !s_bKept(walk.id, pNoKillList)) {
      s_tellTask((MBOX)walk.data.u32Val);
    }
  }
  if (storageMbox == 0) return;
  GENERIC_MESSAGE* m = s_newRecord();
  if (L_MBOX_SendWait(storageMbox, &m->msghdr, SHUTDOWN_PRIORITY, SEMA_STORAGE_ACK) == 0)
    H_MEMORY_vFree(m);
}

void U_RESET_vReset(BOOLEAN bUpload, BOOLEAN bBootROM)
{
  (void)bUpload;
  (void)bBootROM;
  s_bResetting.store(true);
  H_SHUTDOWN_vShutdown();
}

void H_SHUTDOWN_vShutdown(void)
{
  HP_DEV_vRecordPowerEnd(!s_bResetting.load());
  DD_POWER_vShutdown();
  for (;;) pause();
}

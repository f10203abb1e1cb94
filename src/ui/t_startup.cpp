#include "t_startup.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_options.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"

static const TICKS STALE_CHECK_TICKS = 1000;
static const SEMA s_waitList[] = {SEMA_MBOX_STARTUP, SEMA_TIMER_STARTUP, 0};

// Started at priority 2 and put back afterwards (no effect under the time-sharing policy).
static void s_startTask(TASK task)
{
  S32 old = L_TASK_GetPriority(task);
  L_TASK_SetPriority(task, 2);
  L_TASK_Start(task);
  usleep(100);
  if (old > 0) L_TASK_SetPriority(task, (PRIORITY)old);
}

static void s_waitForViewMailbox(void)
{
  while (!H_DATABASE_bFetchU32('TVUE', nullptr, nullptr, nullptr)) usleep(100);
}

void T_STARTUP_vInit(void)
{
  // A task left out on the command line never answers: do not wait for it.
  s_startTask(DISPTASK);
  if (!task_disabled[DISPTASK - 1]) L_SEMA_Wait(SEMA_DISPINIT_COMPLETE);
  s_startTask(VIEWTASK);
  if (!task_disabled[VIEWTASK - 1]) s_waitForViewMailbox();
  static const TASK rest[] = {ADCTASK, VIEWKEYTASK, NVRTASK, KBDTASK, MENUTASK};
  for (TASK t : rest) s_startTask(t);
}

static void s_drainMailbox(void)
{
  RTXCMSG* mail;
  while ((mail = L_MBOX_Receive(M_STARTUP)) != nullptr) H_MEMORY_vDumpMail(mail);
}

void T_STARTUP_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_STARTUP_vInit();
  bStartupTaskInitialized = TRUE;
  L_TIMER_Start(nullptr, STALE_CHECK_TICKS, STALE_CHECK_TICKS, SEMA_TIMER_STARTUP);
  for (;;) {
    SEMA fired = L_SEMA_WaitMultiple(s_waitList);
    if (fired == SEMA_TIMER_STARTUP) H_DATABASE_vSendAllInvalidData();
    else if (fired == SEMA_MBOX_STARTUP) s_drainMailbox();
    else L_CLOCK_Sleep(100);  // a refused wait must not spin
  }
}

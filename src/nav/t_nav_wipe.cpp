// The wipe of the navigation data (see the header).
#include "t_nav_wipe.h"

#include "l_mutex.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_nav_notice.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_task.h"
#include "u_shutdown.h"
#include "u_wstring.h"

enum { WIPE_EXIT_STATUS = 5 };

static const ARRAY_OF_STRING_PTRS s_txtContinue = U_WSTRING_TEXT27("Continue Format Nav Directories");
static void (*s_pfEndForTest)(const FOURCHARID* pKeep, int nStatus);

void T_NAV_WIPE_vSetEndForTest(void (*pfEnd)(const FOURCHARID* pKeep, int nStatus)) { s_pfEndForTest = pfEnd; }

static void s_wipe(void) { T_NAV_bWipeFlash(); }

void T_NAV_vWipeNav(void)
{
  T_NAV_NOTICE_vConfirm(s_txtContinue[nCurrentLanguage()], s_wipe);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

BOOLEAN T_NAV_bWipeFlash(void)
{
  // the view and display tasks stay up to keep the notice on the screen
  static const FOURCHARID keep[] = {FCC("TVUE"), FCC("TDSP"), 0};
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  T_NAV_vStartFormatBusy();
  L_TASK_Terminate(KBDTASK);  // no key may interrupt
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (s_pfEndForTest) {
    s_pfEndForTest(keep, WIPE_EXIT_STATUS);
    return FALSE;
  }
  U_SHUTDOWN_vShutdown(keep);
  lm_exit(__FILE__, __LINE__, WIPE_EXIT_STATUS);
}

void T_NAV_vWipeNavFlash(void) { T_NAV_bWipeFlash(); }

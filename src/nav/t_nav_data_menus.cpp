// Export and delete-all of the navigation data (see the header).
#include "t_nav_data_menus.h"

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "t_nav_alarm.h"
#include "t_nav_notice.h"
#include "t_nav_twr_shared.h"
#include "u_wstring.h"

static const ARRAY_OF_STRING_PTRS s_txtExport = U_WSTRING_TEXT27(
    "Save tracks, waypoints and routes to MMC/SD, overwriting ALL tracks, waypoints and routes on the MMC/SD card.");
static const ARRAY_OF_STRING_PTRS s_txtDeleteAll = U_WSTRING_TEXT27("Delete All Saved Tracks and Waypoints");
static const ARRAY_OF_STRING_PTRS s_txtInUse = U_WSTRING_TEXT27(
    "Some navigation data is being used for navigation and cannot be deleted.  Delete all has been canceled.");

static const char* s_text(const ARRAY_OF_STRING_PTRS& t) { return t[nCurrentLanguage()]; }

void T_NAV_vExportAllNavData(void)
{
  T_NAV_NOTICE_vConfirm(s_text(s_txtExport), T_NAV_vDoExportAllNavData);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// The card task takes the bare command and owns it from then on.
static void s_export(CMD_ID cmd)
{
  T_MESSAGEBOX_vRemoveAllMatching(s_text(s_txtExport));
  U32 mmc = 0;
  if (H_DATABASE_bFetchU32(FCC("TMMC"), &mmc, nullptr, nullptr)) {
    GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
    m->Cmd = cmd;
    if (L_MBOX_Send((MBOX)mmc, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_NAV_vDoExportAllNavData(void) { s_export(CMD_ID_EXPORT_NAV_DATA); }
void T_NAV_vExportSelectNavData(void) { s_export(CMD_ID_EXPORT_SELECTED_NAV_DATA); }

static void s_resetNameCounters(void)
{
  H_DATABASE_bUpdateEverythingS32(FCC("SGID"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("SWID"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

void T_NAV_vDeleteAllNavData(void)
{
  s_resetNameCounters();
  U32 target = 0;
  const BOOLEAN bNavigating = H_DATABASE_bFetchU32(FCC("INIP"), &target, nullptr, nullptr) && target != 0;
  if (bNavigating || U_NAV_CORVIO_bIsTrailixNavActive()) {
    T_NAV_vSetNavUINote(s_txtInUse, nullptr, FALSE);
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  T_NAV_NOTICE_vConfirm(s_text(s_txtDeleteAll), T_NAV_vDoDeleteAllNavData);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_NAV_vDoDeleteAllNavData(void)
{
  s_resetNameCounters();
  T_NAV_vStartBusy();
  T_NAV_vDeleteAllTracksWaypointsRoutes(FALSE);
  T_NAV_vStopBusy();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

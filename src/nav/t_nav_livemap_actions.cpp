// Live-mapping actions: deleting logged data under the cursor and ice-mode marks.
#include "t_nav_livemap_actions.h"

#include <atomic>

#include "h_database.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_menu.h"
#include "t_nav_livemap.h"
#include "t_nav_nbr.h"
#include "t_nav_settings.h"
#include "t_nav_texts.h"
#include "t_nav_views_nbr.h"
#include "u_menu.h"
#include "u_wstring.h"

// Deletes logged soundings at the spot last offered for it, and records ice-mode marks. The
// remote's mark joins the menu's path after a cursor check, and both share one flag telling
// whether a menu must be closed first.
static const ARRAY_OF_STRING_PTRS& s_txtMark = T_NAV_TEXT_Mark;
static const ARRAY_OF_STRING_PTRS s_txtRecorded = U_WSTRING_TEXT27("Depthora Live Recorded");

// Atomic, as the menu task and the remote's task can both reach it.
static std::atomic<bool> s_bMarkMenu;

void T_NAV_vDeleteDPLData(void)
{
  const DPL_DELETE_SPOT spot = T_NAV_tDPLDeleteSpot();
  log_me("[%d]%s: delete data at (%f,%f) diameter %f\n", __LINE__, __func__, spot.dLat, spot.dLon, spot.dDiameter);
  U_LIVEMAPPER_vDeleteDataAndRefresh(spot.dLat, spot.dLon, spot.dDiameter);
  // Follows the deletion: a raster rebuilt before it could still show the deleted soundings.
  T_NAV_vResetDPLSequences();
  T_NAV_SETTINGS_vSetDPLSettingUpdated(TRUE);
  U_MAPGENERATOR_bSetDplUpdated();
}

void T_NAV_vSetMarkMenuOpen(BOOLEAN bOpen) { s_bMarkMenu.store(bOpen != FALSE); }

void T_NAV_vHandleMarkDPLiveIce(void)
{
  if (s_bMarkMenu.load()) {
    T_MENU_vRemoveMenus();
    U_MENU_bUnregisterFloatingMenu(s_txtMark);
  }
  s_bMarkMenu.store(false);
  T_DEPTHORA_LIVE_vIceModeRecord();
  T_NAV_vSetNavUINote(s_txtRecorded, nullptr, FALSE);
}

void T_NAV_vBTRemoteHandleMarkDPLiveIce(void)
{
  // Preset, so a fetch that writes nothing lets the mark go ahead.
  BOOLEAN cursor = FALSE;
  H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor, nullptr, nullptr);
  if (cursor) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  T_NAV_vHandleMarkDPLiveIce();
}

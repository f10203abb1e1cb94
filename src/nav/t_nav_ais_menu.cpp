// The "AIS" menu (see the header), and the NMEA task's calls into the navigation task, installed
// at start-up.
#include "t_nav_ais_menu.h"

#include "l_sema.h"
#include "t_nav_ais_nbr.h"
#include "t_nav_radar_seam.h"
#include "t_nav_task.h"
#include "t_nmea_nav_seam.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtAIS, "AIS");
T27(s_txtTrackingTarget, "Tracking Target");
T27(s_txtCPALimits, "CPA Limits");
T27(s_txtTargetList, "Target List");
T27(s_txtCourseLine, "Target Course Line");
T27(s_txtMMSILabel, "MMSI Label");
T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtSixtyMinutes, "60:00");
T27(s_txtHidden, "Hidden");
T27(s_txtVisible, "Visible");
#undef T27

static const DB_TEXT_TABLE s_apSubMenus[] = {s_txtAIS};
static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
static const DB_TEXT_TABLE s_apHiddenVisible[] = {s_txtHidden, s_txtVisible};
static const U32 s_au01[] = {0, 1};
static const MENU_LIMITS s_aCourseLineLimits[] = {{U_NONE, 0.0f, 3600.0f, 10.0f}};

// The NMEA task's calls: the target list is told of removals, the first sentence sets up the menu.
static const NMEA_NAV_CALLS s_nmeaCalls = {T_NAV_vDeleteTargetListIndex, T_NAV_vSetupAISMenuItems};
[[maybe_unused]] static const bool s_bInstalled = (T_NMEA_vRegisterNavCalls(&s_nmeaCalls), true);

void T_NAV_vSetupAISMenuItems(void)
{
  if (g_NAV_bAISMenusRegistered.exchange(true)) return;
  U_MENU_bRegisterMainSubMenu(s_txtAIS, Accessories, MENU_AIS, s_apSubMenus, s_apSubMenus, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtTrackingTarget, s_txtAIS, nullptr, MENU_AIS_TRACK_OPTION, FCC("SAIS"), 2,
                                      s_apOffOn, s_au01, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(s_txtCPALimits, s_txtAIS, nullptr, MENU_AIS_CPA_LIMIT, T_NAV_vAisCPALimit, FALSE,
                                    M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(s_txtTargetList, s_txtAIS, nullptr, MENU_AIS_TARGET_LIST, T_NAV_vAisTargetList,
                                    FALSE, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtCourseLine, s_txtAIS, nullptr, MENU_AIS_COURSE_LINE, FCC("STCL"),
                                    s_aCourseLineLimits, s_txtOff, s_txtSixtyMinutes, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtMMSILabel, s_txtAIS, nullptr, MENU_AIS_LABEL_OPTION, FCC("SLBL"), 2,
                                      s_apHiddenVisible, s_au01, M_BASIC);
  T_CHART_INFO_vAddNearestTargetVessel();
  T_NAV_tRadarCalls().pfnSetAisConnected(TRUE);
}

void T_NAV_vAisTargetList(void) { L_SEMA_Signal(T_NAV_vAisTargetListSetup() ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

void T_NAV_vAisCPALimit(void)
{
  T_NAV_EDIT_vAisLimitsSetUp();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_NAV_AIS_vResetForTest(void) { g_NAV_bAISMenusRegistered.store(false); }

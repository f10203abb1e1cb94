// The autopilot's menu entries (see the header): what the motor can do now, offered in the
// menus of other tasks and taken out again as the autopilot's state changes.
#include "t_corvio_menus.h"

#include "t_corvio.h"
#include "t_corvio_ctrl.h"
#include "t_corvio_int.h"
#include "t_corvio_navops.h"
#include "t_corvio_nbr.h"
#include "t_corvio_record.h"
#include "t_corvio_remote.h"
#include "t_corvio_state.h"
#include "t_nav.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_hotmenus.h"
#include "t_nav_targets.h"
#include "t_nav_texts.h"
#include "u_corvio_menus.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtStow, "Stow Vespril");
T27(s_txtDeploy, "Deploy Vespril");
T27(s_txtPause, "Pause Vespril");
T27(s_txtPreArrival, "Corvio Pre-Arrival Alarm");
T27(s_txtOffCourse, "Corvio Off Course Alarm");
T27(s_txtAutoPilotMode, "AutoPilot Mode");
T27(s_txtAutoProp, "Prop Auto On");
T27(s_txtHeadingLine, "AutoPilot Heading Line");
T27(s_txtArrivalMode, "Arrival Mode");
T27(s_txtBackTrackDistance, "BackTrack Distance");
T27(s_txtContNav, "Continuous Navigation Mode");
T27(s_txtAnchorixAtVessel, "Anchorix At Vessel");
T27(s_txtAtCursor, "At Cursor");
T27(s_txtReverseNav, "Reverse Navigation");
T27(s_txtResumeNav, "Resume Navigation");
T27(s_txtAutoPilot, "AutoPilot");
T27(s_txtBackTrack, "BackTrack");
T27(s_txtRadius, "Radius");
T27(s_txtContourOffset, "Contour Offset");
T27(s_txtSaveAnchorix, "Save Anchorix");
T27(s_txtSaveWptAtCircle, "Save Waypoint at Circle");
T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtLegacy, "Legacy");
T27(s_txtAdvanced, "Advanced");
T27(s_txtAnchorixChoice, "Anchorix");
T27(s_txtDeployVarek, "Auto Deploy Varek");
T27(s_txtDeploySkarvo, "Auto Deploy Skarvo");
static const ARRAY_OF_STRING_PTRS& s_txtCancelNav = T_NAV_TEXT_CancelNavigation;
static const ARRAY_OF_STRING_PTRS& s_txtAnchorix = T_NAV_TEXT_Anchorix;
static const ARRAY_OF_STRING_PTRS& s_txtAtVessel = T_NAV_TEXT_AtVessel;
static const ARRAY_OF_STRING_PTRS& s_txtCircle = T_NAV_TEXT_Circle;
static const ARRAY_OF_STRING_PTRS& s_txtGoToMenu = T_NAV_TEXT_GoToMenu;

extern const ICON CancelNav_icon, ContourOffset_icon, Pattern_Menu_Asset_Circle_White, Circle_Radius_Slider_Active_Asset;

enum : U32 { NG_PAUSED = 5, NG_ERROR = 7, ANCHOR_VAREK = 1, ANCHOR_SKARVO = 2, CIRCLE_PROTOCOL = 2 };

static const DB_TEXT_TABLE s_offOn[] = {s_txtOff, s_txtOn};
static const DB_TEXT_TABLE s_legacyAdvanced[] = {s_txtLegacy, s_txtAdvanced};
static const U32 s_au32OffOn[] = {0, 1};
static const U32 s_au32ArrivalModes[] = {1, 2, 3, 4};
static const DB_TEXT_TABLE s_cursorVessel[] = {s_txtAtCursor, s_txtAtVessel};
static const MENU_FUNCTION s_anchorixActions[] = {T_CORVIO_vAnchorixHere, T_CORVIO_vStartAnchorix};
static const BOOLEAN s_noConfirm[] = {FALSE, FALSE};

static const MENU_LIMITS s_aArrivalLimits[] = {{U_METRES, 0, 100, 1}, {U_FEET, 0, 300, 10}, {U_NONE, 0, 100, 1}};
static const MENU_LIMITS s_aOffCourseLimits[] = {{U_METRES, 0, 100, 1}, {U_FEET, 0, 300, 10}, {U_NONE, 0, 100, 1}};
static const MENU_LIMITS s_tBackTrackDistances[] = {{U_KM, 0.16f, 1.6f, 0.16f},
                                                    {U_STAT_MILES, 0.1f, 2.0f, 0.1f},
                                                    {U_NAUT_MILES, 0.086f, 0.86f, 0.086f},
                                                    {U_FEET, 528, 10560, 528},
                                                    {U_NONE, 0.1f, 2.0f, 0.1f}};
static const MENU_LIMITS s_aCircleRadiusLimits[] = {{U_FEET, 30, 500, 5}, {U_METRES, 9, 150, 1}, {U_NONE, 30, 500, 5}};
static const MENU_LIMITS s_aFTCoffsetLimits[] = {
    {U_FEET, -300, 300, 1}, {U_METRES, -91, 91, 1}, {U_FATHOMS, -50, 50, 1}, {U_NONE, -10, 10, 1}};

static CORVIO_LINK* s_link(void) { return T_CORVIO_pLink(); }
static CORVIO_MODE_STATE* s_mode(void) { return T_CORVIO_pMode(); }

// 'ICAC' reads TRUE: the cursor is active (unreadable counts as not).
static BOOLEAN s_cursorActive(void)
{
  U32 v = 0;
  return H_DATABASE_bFetchU32(FCC("ICAC"), &v, nullptr, nullptr) && v ? TRUE : FALSE;
}
static BOOLEAN s_navigating(void) { return s_mode()->bNavigationActive || s_mode()->bAutoPilotActive; }
static BOOLEAN s_circleProtocol(void) { return s_link()->u32CorvioVersion > CIRCLE_PROTOCOL; }
static BOOLEAN s_circleOffered(void)
{
  return !s_mode()->bFTContourActive && s_link()->bNavAllowed && s_circleProtocol();
}
static void s_showCircle(void) { T_NAV_vHandleGoTo_ShowCircle(nullptr); }

// ---- Motor entries

void T_CORVIO_vSetupMotorStateMenus(void)
{
  BOOLEAN stow = FALSE, deploy = FALSE, pause = FALSE;
  if (s_link()->bUnitFound && s_link()->eMotorType == KX_MT_VESPRIL) {
    switch (s_link()->eMotorState) {
      case NG_STOWED: deploy = TRUE; break;
      case NG_DEPLOYING: case NG_STOWING: case NG_ERROR: pause = TRUE; break;
      case NG_DEPLOYED: stow = TRUE; break;
      case NG_PAUSED: stow = deploy = TRUE; break;
      default: break;
    }
  }
  if (!stow) U_MENU_bUnregisterMainMenuItem(s_txtStow, Accessories);
  if (!deploy) U_MENU_bUnregisterMainMenuItem(s_txtDeploy, Accessories);
  if (!pause) U_MENU_bUnregisterMainMenuItem(s_txtPause, Accessories);
  if (stow) U_MENU_bRegisterMainActionMenu(s_txtStow, Accessories, MENU_CORVIO_MOTOR_STOW, T_CORVIO_vStowMotor, FALSE, M_BASIC);
  if (deploy)
    U_MENU_bRegisterMainActionMenu(s_txtDeploy, Accessories, MENU_CORVIO_MOTOR_DEPLOY, T_CORVIO_vDeployMotor, FALSE,
                                   M_BASIC);
  if (pause)
    U_MENU_bRegisterMainActionMenu(s_txtPause, Accessories, MENU_CORVIO_MOTOR_DEPLOY, T_CORVIO_vPauseMotor, FALSE, M_BASIC);
}

// ---- Dynamic entries

void T_CORVIO_vRegisterArrivalMode(void)
{
  const DB_TEXT_TABLE sub = T_CORVIO_pSettingsMenuName();
  U_MENU_bUnregisterSubMenuItem(sub, s_txtArrivalMode);
  U32 anchor = ANCHOR_VAREK;
  H_DATABASE_bFetchU32(FCC("SANT"), &anchor, nullptr, nullptr);
  if (anchor != ANCHOR_VAREK && anchor != ANCHOR_SKARVO) return;  // no anchor kind, no selector
  static const DB_TEXT_TABLE varek[] = {s_txtOff, s_txtAnchorixChoice, s_txtAutoPilot, s_txtDeployVarek};
  static const DB_TEXT_TABLE skarvo[] = {s_txtOff, s_txtAnchorixChoice, s_txtAutoPilot, s_txtDeploySkarvo};
  const U32 choices = H_DATABASE_bNonZeroU32(FCC("STIF")) ? 4 : 3;
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtArrivalMode, sub, nullptr, MENU_CORVIO_NAVCOMPLETE, FCC("SINC"), choices,
                                      anchor == ANCHOR_VAREK ? varek : skarvo, s_au32ArrivalModes, M_BASIC);
}

static void s_navigationSettings(void)
{
  const DB_TEXT_TABLE sub = T_CORVIO_pSettingsMenuName();
  s_link()->bRegisterBackTrack = TRUE;
  T_NAV_vRegisterArrivalAlarms(TRUE);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtPreArrival, sub, nullptr, MENU_KXALARM_TRAILIX_END, FCC("SIAA"),
                                    s_aArrivalLimits, s_txtOff, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtOffCourse, sub, nullptr, MENU_KXALARM_OFF_COURSE, FCC("SIOC"),
                                    s_aOffCourseLimits, s_txtOff, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtAutoPilotMode, sub, nullptr, MENU_CORVIO_AUTOPILOT_MODE, FCC("SATO"), 2,
                                      s_legacyAdvanced, s_au32OffOn, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtAutoProp, sub, nullptr, MENU_CORVIO_AUTO_PROP, FCC("SIAP"), 2, s_offOn,
                                      s_au32OffOn, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtHeadingLine, sub, nullptr, MENU_CORVIO_HEADING_LINE, FCC("SIHL"), 2,
                                      s_offOn, s_au32OffOn, M_BASIC);
  T_CORVIO_vRegisterArrivalMode();
  U_MENU_bRegisterSubMenuSliderMenu(s_txtBackTrackDistance, sub, nullptr, MENU_CORVIO_BACKTRACK, FCC("SIBT"),
                                    s_tBackTrackDistances, nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bUnregisterMainMenuItem(s_txtContNav, Nav);
}

static void s_noNavigationSettings(void)
{
  const DB_TEXT_TABLE sub = T_CORVIO_pSettingsMenuName();
  for (DB_TEXT_TABLE t : {(DB_TEXT_TABLE)s_txtPreArrival, (DB_TEXT_TABLE)s_txtOffCourse, (DB_TEXT_TABLE)s_txtAutoPilotMode,
                          (DB_TEXT_TABLE)s_txtAutoProp, (DB_TEXT_TABLE)s_txtHeadingLine, (DB_TEXT_TABLE)s_txtArrivalMode,
                          (DB_TEXT_TABLE)s_txtBackTrackDistance})
    U_MENU_bUnregisterSubMenuItem(sub, t);
  T_NAV_vRegisterArrivalAlarms(FALSE);
  s_link()->bRegisterBackTrack = FALSE;
  U_MENU_bRegisterMainSelectorMenu(s_txtContNav, Nav, MENU_CONT_NAV_MODE, FCC("SNCM"), 2, s_offOn, s_au32OffOn, M_BASIC);
  H_DATABASE_bUpdateValueU32(FCC("IPAH"), 0, P_NORMAL);
}

void T_CORVIO_vSetupDynamicMenuItems(void)
{
  if (s_link()->bNavAllowed)
    s_navigationSettings();
  else
    s_noNavigationSettings();
  if (s_link()->bPreviouslyFound && (T_NAV_bGPSDetected() || s_link()->bNavAllowed)) {
    T_CORVIO_REMOTE_vTrailixRecordMenu(TRUE, TRUE);
    s_link()->bMarkAnchorixMenu = TRUE;
  } else {
    T_CORVIO_REMOTE_vTrailixRecordMenu(FALSE, FALSE);
    s_link()->bMarkAnchorixMenu = s_link()->bPreviouslyFound;
  }
  s_mode()->bSaveAnchorix = FALSE;
  T_CORVIO_vRegister_FTContour_Swiftel(TRUE, FALSE);
  s_mode()->bRegisterReverseNavigation = FALSE;
  T_CORVIO_vSetupMotorStateMenus();
}

// ---- Swiftel menus while a contour is followed

void T_CORVIO_vRegister_FTContour_Swiftel(BOOLEAN bRemove, BOOLEAN bActive)
{
  if (bRemove) {
    U_MENU_bUnregisterHotMenuItem(s_txtCancelNav, USED_BY_ALL, SPLIT_FULL_WINDOW);
  } else if (bActive) {
    U_MENU_bRegisterHotActionMenu(s_txtCancelNav, &CancelNav_icon, MENU_CANCEL_NAV, T_CORVIO_vCancelNavigation, TRUE,
                                  M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
  }
}

void T_CORVIO_vUpdateCorvioMenus(BOOLEAN bRemove)
{
  s_mode()->bSaveWptAtCircle = bRemove ? FALSE : !T_NAV_bWaypointExistsAtPattern();
}

// ---- Go To floating menus

static void s_removeGoTo(DB_TEXT_TABLE pMenu)
{
  for (DB_TEXT_TABLE t : {(DB_TEXT_TABLE)s_txtAnchorixAtVessel, (DB_TEXT_TABLE)s_txtAnchorix, (DB_TEXT_TABLE)s_txtResumeNav,
                          (DB_TEXT_TABLE)s_txtReverseNav, (DB_TEXT_TABLE)s_txtAutoPilot, (DB_TEXT_TABLE)s_txtBackTrack,
                          (DB_TEXT_TABLE)s_txtRadius, (DB_TEXT_TABLE)s_txtCircle, (DB_TEXT_TABLE)s_txtContourOffset,
                          (DB_TEXT_TABLE)s_txtSaveAnchorix, (DB_TEXT_TABLE)s_txtSaveWptAtCircle})
    U_MENU_bUnregisterFloatingMenuItem(pMenu, t);
}

static void s_goToAnchorix(DB_TEXT_TABLE pMenu)
{
  if (s_mode()->bAnchorixActive) return;
  if (s_cursorActive())
    U_MENU_bRegisterFloatingActionListMenu(pMenu, s_txtAnchorix, nullptr, MENU_GOTO_ANCHORIX, s_cursorVessel,
                                           s_anchorixActions, 2, M_BASIC, 0, s_noConfirm);
  else
    U_MENU_bRegisterFloatingActionMenu(pMenu, s_txtAnchorixAtVessel, nullptr, MENU_GOTO_ANCHORIX,
                                       T_CORVIO_vStartAnchorix, FALSE, M_BASIC);
}

static void s_goToContourSliders(DB_TEXT_TABLE pMenu)
{
  if (!s_mode()->bFTContourActive) {
    U_MENU_bUnregisterFloatingMenuItem(pMenu, s_txtRadius);
    U_MENU_bUnregisterFloatingMenuItem(pMenu, s_txtContourOffset);
  } else if (T_NAV_bIsFTCCircleMode()) {
    U_MENU_bUnregisterFloatingMenuItem(pMenu, s_txtContourOffset);
    U_MENU_bRegisterFloatingMenuSliderItemWithIcon(pMenu, s_txtRadius, &ContourOffset_icon,
                                                   &Circle_Radius_Slider_Active_Asset, MENU_GOTO_CIRCLE_RADIUS,
                                                   FCC("SPCN"), s_aCircleRadiusLimits, nullptr, nullptr, nullptr,
                                                   M_BASIC);
  } else {
    U_MENU_bUnregisterFloatingMenuItem(pMenu, s_txtRadius);
    U_MENU_bRegisterFloatingMenuSliderItem(pMenu, s_txtContourOffset, &ContourOffset_icon, MENU_GOTO_CONTOUR_OFFSET,
                                           FCC("IPFO"), s_aFTCoffsetLimits, nullptr, nullptr, nullptr, M_BASIC);
  }
}

void T_CORVIO_vRegisterCorvioGoToMenu(DB_TEXT_TABLE pMenu, BOOLEAN bRemove)
{
  if (bRemove) {
    s_removeGoTo(pMenu);
    return;
  }
  if (!s_link()->bUnitFound) return;
  if (s_navigating())
    U_MENU_bRegisterFloatingActionMenu(pMenu, s_txtCancelNav, nullptr, MENU_GOTO_CANCEL_NAV, T_CORVIO_vCancelNavigation,
                                       TRUE, M_BASIC);
  s_goToAnchorix(pMenu);
  if (s_mode()->bRegisterReverseNavigation)
    U_MENU_bRegisterFloatingActionMenu(pMenu, s_txtReverseNav, nullptr, MENU_GOTO_REVERSE_NAV,
                                       T_CORVIO_vReverseNavigation, FALSE, M_BASIC);
  if (s_mode()->bNavigationPaused)
    U_MENU_bRegisterFloatingActionMenu(pMenu, s_txtResumeNav, nullptr, MENU_GOTO_ANCHORIX, T_CORVIO_vResumeNavigation,
                                       FALSE, M_BASIC);
  if (s_circleOffered()) T_NAV_vRegisterGoTo_Circle(pMenu);
  if (!s_mode()->bAutoPilotActive || s_cursorActive())
    U_MENU_bRegisterFloatingActionMenu(pMenu, s_txtAutoPilot, nullptr, MENU_GOTO_AUTOPILOT, T_CORVIO_vStartAutoPilot,
                                       FALSE, M_BASIC);
  if (s_link()->bRegisterBackTrack)
    U_MENU_bRegisterFloatingActionMenu(pMenu, s_txtBackTrack, nullptr, MENU_GOTO_BACKTRACK, T_CORVIO_vStartBackTrack,
                                       FALSE, M_BASIC);
  s_goToContourSliders(pMenu);
  if (s_mode()->bSaveAnchorix)
    U_MENU_bRegisterFloatingActionMenu(pMenu, s_txtSaveAnchorix, nullptr, MENU_GOTO_SAVE_ANCHORIX,
                                       T_CORVIO_vSaveAnchorix, FALSE, M_BASIC);
  if (s_mode()->bSaveWptAtCircle && s_circleProtocol())
    U_MENU_bRegisterFloatingActionMenu(pMenu, s_txtSaveWptAtCircle, nullptr, MENU_GOTO_SAVE_ANCHORIX,
                                       T_NAV_vSaveWaypointAtCircle, FALSE, M_BASIC);
}

// ---- Route information menu

void T_CORVIO_vRegisterGoTo_Route_Anchorix(void)
{
  U_MENU_bUnregisterSubMenuItem(s_txtGoToMenu, s_txtAnchorix);
  if (s_mode()->bAnchorixActive) return;
  if (s_cursorActive())
    U_MENU_bRegisterInfoActionListMenu(s_txtAnchorix, s_txtGoToMenu, MENU_GOTO_ANCHORIX, s_cursorVessel,
                                       s_anchorixActions, 2, M_BASIC, 0, s_noConfirm);
  else
    U_MENU_bRegisterInfoActionMenu(s_txtAnchorix, s_txtGoToMenu, MENU_GOTO_ANCHORIX, T_CORVIO_vStartAnchorix, FALSE,
                                   M_BASIC);
}

static void s_removeRouteMenu(void)
{
  for (DB_TEXT_TABLE t : {(DB_TEXT_TABLE)s_txtAnchorix, (DB_TEXT_TABLE)s_txtResumeNav, (DB_TEXT_TABLE)s_txtReverseNav,
                          (DB_TEXT_TABLE)s_txtBackTrack, (DB_TEXT_TABLE)s_txtRadius, (DB_TEXT_TABLE)s_txtCircle,
                          (DB_TEXT_TABLE)s_txtContourOffset, (DB_TEXT_TABLE)s_txtCancelNav, (DB_TEXT_TABLE)s_txtAutoPilot,
                          (DB_TEXT_TABLE)s_txtSaveAnchorix, (DB_TEXT_TABLE)s_txtSaveWptAtCircle})
    U_MENU_bUnregisterSubMenuItem(s_txtGoToMenu, t);
}

void T_CORVIO_vRegisterCorvioGoTo_RouteMenu(BOOLEAN bRemove)
{
  if (bRemove) {
    s_removeRouteMenu();
    return;
  }
  const DB_TEXT_TABLE m = s_txtGoToMenu;
  if (!s_mode()->bAnchorixActive)
    U_MENU_bRegisterInfoActionMenu(s_txtAnchorix, m, MENU_GOTO_ANCHORIX, T_CORVIO_vStartAnchorix, FALSE, M_BASIC);
  U_MENU_bRegisterInfoActionMenu(s_txtReverseNav, m, MENU_GOTO_REVERSE_NAV, T_CORVIO_vReverseNavigation, FALSE, M_BASIC);
  U_MENU_bRegisterInfoActionMenu(s_txtResumeNav, m, MENU_GOTO_RESUME_NAV, T_CORVIO_vResumeNavigation, FALSE, M_BASIC);
  U_MENU_bRegisterInfoActionMenuWithIcon(s_txtCircle, m, &Pattern_Menu_Asset_Circle_White, MENU_GOTO_CIRCLE,
                                         s_showCircle, FALSE, M_BASIC);
  U_MENU_bRegisterInfoSliderMenuWithIcon(s_txtRadius, m, &Circle_Radius_Slider_Active_Asset, MENU_GOTO_CIRCLE_RADIUS,
                                         FCC("SPCN"), s_aCircleRadiusLimits, nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterInfoActionMenu(s_txtCancelNav, m, MENU_GOTO_CANCEL_NAV, T_CORVIO_vCancelNavigation, FALSE, M_BASIC);
  if (!s_mode()->bAutoPilotActive || s_cursorActive())
    U_MENU_bRegisterInfoActionMenu(s_txtAutoPilot, m, MENU_GOTO_AUTOPILOT, T_CORVIO_vStartAutoPilot, FALSE, M_BASIC);
  U_MENU_bRegisterInfoActionMenu(s_txtBackTrack, m, MENU_GOTO_BACKTRACK, T_CORVIO_vStartBackTrack, FALSE, M_BASIC);
  U_MENU_bRegisterInfoSliderMenu(s_txtContourOffset, m, MENU_GOTO_CONTOUR_OFFSET, FCC("IPFO"), s_aFTCoffsetLimits,
                                 nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterInfoActionMenu(s_txtSaveAnchorix, m, MENU_GOTO_SAVE_ANCHORIX, T_CORVIO_vSaveAnchorix, FALSE, M_BASIC);
  U_MENU_bRegisterInfoActionMenu(s_txtSaveWptAtCircle, m, MENU_GOTO_SAVE_WPT_AT_CIRCLE, T_NAV_vSaveWaypointAtCircle,
                                 FALSE, M_BASIC);
}

void T_CORVIO_vActivateCorvioGoTo_RouteMenu(DB_TEXT_TABLE* pEntries, U8* pu8Count)
{
  if (!pEntries || !pu8Count || !s_link()->bUnitFound) return;
  const CORVIO_MODE_STATE* m = s_mode();
  const BOOLEAN circleMode = m->bFTContourActive && T_NAV_bIsFTCCircleMode();
  const struct {
    BOOLEAN bOffered;
    DB_TEXT_TABLE pText;
  } offers[] = {
      {!m->bAnchorixActive, s_txtAnchorix},
      {s_navigating(), s_txtCancelNav},
      {m->bNavigationPaused, s_txtResumeNav},
      {m->bRegisterReverseNavigation, s_txtReverseNav},
      {s_circleOffered(), s_txtCircle},
      {circleMode, s_txtRadius},
      {!m->bAutoPilotActive, s_txtAutoPilot},
      {s_link()->bRegisterBackTrack, s_txtBackTrack},
      {m->bFTContourActive && !circleMode, s_txtContourOffset},
      {m->bSaveAnchorix, s_txtSaveAnchorix},
      {m->bSaveWptAtCircle && s_circleProtocol(), s_txtSaveWptAtCircle},
  };
  for (const auto& o : offers)
    if (o.bOffered) pEntries[(*pu8Count)++] = o.pText;
}

// ---- Installed calls

static void s_goToMenu(DB_TEXT_TABLE pMenu, BOOLEAN bRemove) { T_CORVIO_vRegisterCorvioGoToMenu(pMenu, bRemove); }

void T_CORVIO_MENUS_vInstallCalls(void)
{
  static U_CORVIO_MENU_CALLS calls = {};
  calls.pfGoToMenu = s_goToMenu;
  calls.pfGoToRouteAnchorix = T_CORVIO_vRegisterGoTo_Route_Anchorix;
  calls.pfGoToRouteMenu = T_CORVIO_vRegisterCorvioGoTo_RouteMenu;
  calls.pfActivateGoToRouteMenu = T_CORVIO_vActivateCorvioGoTo_RouteMenu;
  calls.pfUpdateMenus = T_CORVIO_vUpdateCorvioMenus;
  calls.pfResetRemoteSplitControls = T_CORVIO_REMOTE_vResetSplitControls;
  U_CORVIO_MENUS_vInstallCalls(&calls);
}

// Least forms of the autopilot's later parts (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_corvio_nbr.h"

#include "h_database.h"
#include "t_corvio_int.h"

#define LEAST_FORM __attribute__((weak))

#define NOTED(name, args) \
  LEAST_FORM void name args { T_CORVIO_CALLS_vNote(#name); }
NOTED(T_CORVIO_vSendDeleteWaypoint, (const WAYPOINT*))
NOTED(T_CORVIO_vGotoWaypointIndex, (U32, U32))
NOTED(T_CORVIO_vGotoTrailixIndex, (U32, U32))
NOTED(T_CORVIO_vRunRoute, (const ROUTE*, U32, U32))
NOTED(T_CORVIO_vStartFollowContourCmd, (TRAILIX**))
NOTED(T_CORVIO_vUpdateFollowContour, (TRAILIX*, U32))
NOTED(T_CORVIO_vCancelNavigation, (void))
NOTED(T_CORVIO_vSendMessageBoxResponseSpeedClear, (void))
NOTED(T_CORVIO_vSendMessageBoxResponseSpeedDeploy, (void))
NOTED(T_CORVIO_vSendMessageBoxResponseFailClear, (void))
NOTED(T_CORVIO_vSendMessageBoxResponseSpeed2Clear, (void))
NOTED(T_CORVIO_vSendMessageBoxResponseSpeed2Deploy, (void))
NOTED(T_CORVIO_vSendMessageBoxResponseFail2Clear, (void))
NOTED(T_CORVIO_vEraseCorvioData, (void))
NOTED(T_CORVIO_vMarkMultiple, (void))
NOTED(T_CORVIO_vRegister_FTContour_Swiftel, (BOOLEAN, BOOLEAN))

NOTED(T_CORVIO_vCancelNavigationBySteering, (void))
NOTED(T_CORVIO_vSetSteerContinue, (BOOLEAN, U32))
NOTED(T_CORVIO_vSetTrimContinue, (BOOLEAN))
LEAST_FORM BOOLEAN T_CORVIO_bTrimUp(void) { return TRUE; }
LEAST_FORM BOOLEAN T_CORVIO_bTrimDown(void) { return TRUE; }
LEAST_FORM BOOLEAN T_CORVIO_bSteerContinueHeld(U32*) { return FALSE; }
LEAST_FORM BOOLEAN T_CORVIO_bTrimContinueHeld(void) { return FALSE; }
LEAST_FORM void T_CORVIO_vSetAllUpTrimPos(U32) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetAllUpTrimPos"); }
LEAST_FORM void T_CORVIO_vCorvioConfigSync(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vCorvioConfigSync"); }
LEAST_FORM void T_CORVIO_vSetConfigItem(FOURCHARID, U32) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetConfigItem"); }
LEAST_FORM void T_CORVIO_vStartAutoUpload(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vStartAutoUpload"); }
LEAST_FORM void T_CORVIO_vSetupDynamicMenuItems(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetupDynamicMenuItems"); }
LEAST_FORM void T_CORVIO_vSetupMotorStateMenus(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetupMotorStateMenus"); }
LEAST_FORM void T_CORVIO_REMOTE_vTrailixRecordMenu(BOOLEAN bShow, BOOLEAN bActive)
{
  static const char* const noted[2][2] = {{"T_CORVIO_REMOTE_vTrailixRecordMenu 0 0", "T_CORVIO_REMOTE_vTrailixRecordMenu 0 1"},
                                          {"T_CORVIO_REMOTE_vTrailixRecordMenu 1 0", "T_CORVIO_REMOTE_vTrailixRecordMenu 1 1"}};
  T_CORVIO_CALLS_vNote(noted[bShow ? 1 : 0][bActive ? 1 : 0]);
}

#define LEAST_HANDLER(name)                                   \
  LEAST_FORM T_CORVIO_NBR_HANDLER(name)                       \
  {                                                           \
    (void)Mbox;                                               \
    (void)pMsgInfo;                                           \
    T_CORVIO_CALLS_vNote(#name);                              \
    return TRUE;                                              \
  }
LEAST_HANDLER(T_CORVIO_vPresetData)
LEAST_HANDLER(T_CORVIO_bGmsgMarkMultiple)
LEAST_HANDLER(T_CORVIO_bGmsgPatternMode)
LEAST_HANDLER(T_CORVIO_bGmsgConfigItem)
LEAST_HANDLER(T_CORVIO_bGmsgConfigList)
LEAST_HANDLER(T_CORVIO_bGmsgScreenshot)
LEAST_HANDLER(T_CORVIO_bGmsgGpsData)
// The heading data's least form: the motor's compass is there (its time-out starts again).
LEAST_FORM T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgHdgData)
{
  (void)Mbox;
  (void)pMsgInfo;
  T_CORVIO_CALLS_vNote("T_CORVIO_bGmsgHdgData");
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->bCorvioCompassData = TRUE;
  l->u32HeadingTimeout = 0;
  H_DATABASE_bUpdateValueBoolean(FCC("IPCD"), TRUE, P_NORMAL);
  return TRUE;
}

// Least forms of the autopilot's later parts (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_corvio_nbr.h"

#include "h_database.h"
#include "t_corvio_int.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_CORVIO_vStatusChange(U32 eStatusEnum, U16)
{
  T_CORVIO_CALLS_vNote(eStatusEnum == CORVIO_STATUS_DISCONNECTED ? "T_CORVIO_vStatusChange DISCONNECTED"
                                                                  : "T_CORVIO_vStatusChange");
}
LEAST_FORM void T_CORVIO_vSetDefaults(BOOLEAN) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetDefaults"); }
LEAST_FORM void T_CORVIO_vHandleCORVIOcmd(GENERIC_MESSAGE*) { T_CORVIO_CALLS_vNote("T_CORVIO_vHandleCORVIOcmd"); }

LEAST_FORM BOOLEAN T_CORVIO_bCheckNavAllowed(void)
{
  T_CORVIO_CALLS_vNote("T_CORVIO_bCheckNavAllowed");
  CORVIO_LINK* l = T_CORVIO_pLink();
  const BOOLEAN allowed = l->bUnitFound && l->bNavEnabled && !l->bInCmdLockout;
  if (allowed == l->bNavAllowed) return FALSE;
  l->bNavAllowed = allowed;
  H_DATABASE_bUpdateValueBoolean(FCC("IPNE"), allowed, P_NORMAL);
  return TRUE;
}

LEAST_FORM void U_CORVIO_vSendSteerContinue(U32) { T_CORVIO_CALLS_vNote("U_CORVIO_vSendSteerContinue"); }
LEAST_FORM void U_CORVIO_vSendTrimContinue(void) { T_CORVIO_CALLS_vNote("U_CORVIO_vSendTrimContinue"); }
LEAST_FORM BOOLEAN T_CORVIO_bSteerContinueHeld(U32*) { return FALSE; }
LEAST_FORM BOOLEAN T_CORVIO_bTrimContinueHeld(void) { return FALSE; }
LEAST_FORM void T_CORVIO_vSimNavTick(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vSimNavTick"); }
LEAST_FORM void T_CORVIO_vSimulateGmsg(GMSG_ID_TYPE, const G_DATA_TYPE*, void*)
{
  T_CORVIO_CALLS_vNote("T_CORVIO_vSimulateGmsg");
}
LEAST_FORM BOOLEAN T_CORVIO_bSimulatedMotorReady(void) { return FALSE; }
LEAST_FORM void T_CORVIO_vSetAllUpTrimPos(U32) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetAllUpTrimPos"); }
LEAST_FORM void T_CORVIO_vCorvioConfigSync(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vCorvioConfigSync"); }
LEAST_FORM void T_CORVIO_vSetConfigItem(FOURCHARID, U32) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetConfigItem"); }
LEAST_FORM void T_CORVIO_vStartAutoUpload(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vStartAutoUpload"); }
LEAST_FORM void T_CORVIO_vSetupDynamicMenuItems(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetupDynamicMenuItems"); }
LEAST_FORM void T_CORVIO_vSetupMotorStateMenus(void) { T_CORVIO_CALLS_vNote("T_CORVIO_vSetupMotorStateMenus"); }
LEAST_FORM void T_CORVIO_REMOTE_vTrailixRecordMenu(BOOLEAN, BOOLEAN)
{
  T_CORVIO_CALLS_vNote("T_CORVIO_REMOTE_vTrailixRecordMenu");
}

#define LEAST_HANDLER(name)                                   \
  LEAST_FORM T_CORVIO_NBR_HANDLER(name)                       \
  {                                                           \
    (void)Mbox;                                               \
    (void)pMsgInfo;                                           \
    T_CORVIO_CALLS_vNote(#name);                              \
    return TRUE;                                              \
  }
LEAST_HANDLER(T_CORVIO_bGmsgStoreTrailix)
LEAST_HANDLER(T_CORVIO_vPresetData)
LEAST_HANDLER(T_CORVIO_bGmsgQueryTrailixs)
LEAST_HANDLER(T_CORVIO_bGmsgGetTrailixData)
LEAST_HANDLER(T_CORVIO_bGmsgFollowTrailix)
LEAST_HANDLER(T_CORVIO_bGmsgFollowTrailixAck)
LEAST_HANDLER(T_CORVIO_bGmsgRecordTrailix)
LEAST_HANDLER(T_CORVIO_bGmsgUploadTrailix)
LEAST_HANDLER(T_CORVIO_bGmsgDeleteTrailix)
LEAST_HANDLER(T_CORVIO_bGmsgMarkMultiple)
LEAST_HANDLER(T_CORVIO_bGmsgStoreWaypoint)
LEAST_HANDLER(T_CORVIO_bGmsgGoToWaypoint)
LEAST_HANDLER(T_CORVIO_bGmsgQueryWaypoints)
LEAST_HANDLER(T_CORVIO_bGmsgGetWaypoints)
LEAST_HANDLER(T_CORVIO_bGmsgStartAnchorix)
LEAST_HANDLER(T_CORVIO_bGmsgGoToAnchorix)
LEAST_HANDLER(T_CORVIO_bGmsgUploadWaypoint)
LEAST_HANDLER(T_CORVIO_bGmsgGetWaypointData)
LEAST_HANDLER(T_CORVIO_bGmsgDeleteWaypoint)
LEAST_HANDLER(T_CORVIO_bGmsgUpdateWaypoint)
LEAST_HANDLER(T_CORVIO_bGmsgFollowRoute)
LEAST_HANDLER(T_CORVIO_bGmsgUpdateRoute)
LEAST_HANDLER(T_CORVIO_bGmsgRouteAdd)
LEAST_HANDLER(T_CORVIO_bGmsgFollowContour)
LEAST_HANDLER(T_CORVIO_bGmsgUpdateContour)
LEAST_HANDLER(T_CORVIO_bGmsgPatternMode)
LEAST_HANDLER(T_CORVIO_bGmsgStatusChange)
LEAST_HANDLER(T_CORVIO_bGmsgCommand)
LEAST_HANDLER(T_CORVIO_bGmsgOpStatus)
LEAST_HANDLER(T_CORVIO_bGmsgConfigItem)
LEAST_HANDLER(T_CORVIO_bGmsgConfigList)
LEAST_HANDLER(T_CORVIO_bGmsgNameChange)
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

// Least forms of the autopilot's later parts (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_corvio_nbr.h"

#include "h_database.h"
#include "t_corvio_int.h"

#define LEAST_FORM __attribute__((weak))

#define NOTED(name, args) \
  LEAST_FORM void name args { T_CORVIO_CALLS_vNote(#name); }
NOTED(T_CORVIO_vSendDeleteWaypoint, (const WAYPOINT*))
NOTED(T_CORVIO_vRegister_FTContour_Swiftel, (BOOLEAN, BOOLEAN))

LEAST_FORM BOOLEAN T_CORVIO_bSimulatedMotorReady(void) { return FALSE; }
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

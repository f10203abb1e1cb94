// Least forms of the autopilot's navigation and motor actions (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_corvio_actions_nbr.h"

#include "t_corvio_calls.h"
#include "u_corvio.h"

#define LEAST_FORM __attribute__((weak))
#define NOTED(name) \
  LEAST_FORM void name(void) { T_CORVIO_CALLS_vNote(#name); }
#define REFUSED(name)                \
  LEAST_FORM BOOLEAN name(void)      \
  {                                  \
    T_CORVIO_CALLS_vNote(#name);     \
    return FALSE;                    \
  }

LEAST_FORM void T_CORVIO_vStowMotor(void)
{
  T_CORVIO_CALLS_vNote("T_CORVIO_vStowMotor");
  U_CORVIO_vStowMotor();
}
LEAST_FORM void T_CORVIO_vDeployMotor(void)
{
  T_CORVIO_CALLS_vNote("T_CORVIO_vDeployMotor");
  U_CORVIO_vDeployMotor();
}
LEAST_FORM void T_CORVIO_vPauseMotor(void)
{
  T_CORVIO_CALLS_vNote("T_CORVIO_vPauseMotor");
  U_CORVIO_vPauseMotor();
}
LEAST_FORM void T_CORVIO_vStartRecord(void)
{
  T_CORVIO_CALLS_vNote("T_CORVIO_vStartRecord");
  U_CORVIO_vRecord(TRUE);
}
LEAST_FORM void T_CORVIO_vStopRecord(void)
{
  T_CORVIO_CALLS_vNote("T_CORVIO_vStopRecord");
  U_CORVIO_vRecord(FALSE);
}
NOTED(T_CORVIO_vMarkAnchorix)
NOTED(T_CORVIO_vAnchorixHere)
NOTED(T_CORVIO_vStartAnchorix)
NOTED(T_CORVIO_vReverseNavigation)
NOTED(T_CORVIO_vResumeNavigation)
NOTED(T_CORVIO_vStartAutoPilot)
NOTED(T_CORVIO_vStartBackTrack)
NOTED(T_CORVIO_vSaveAnchorix)
REFUSED(T_CORVIO_bCancelNavigation)
REFUSED(T_CORVIO_bStartAnchorix)
REFUSED(T_CORVIO_bResumeNavigation)
REFUSED(T_CORVIO_bStartAutoPilot)
REFUSED(T_CORVIO_bStartBackTrack)

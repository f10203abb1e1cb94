// Least forms of the autopilot navigation modes' neighbours (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_corvio_nbr.h"

#include <string.h>

#include "h_memory.h"
#include "l_mbox.h"
#include "t_nav_calls.h"
#include "t_nav_corvio.h"

#define LEAST_FORM __attribute__((weak))

// ---- Autopilot ----

// ---- The autopilot side's senders: the contour start mail to the navigation task ----
static void s_postStart(int nSubCmd)
{
  NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)H_MEMORY_pvCalloc(1, sizeof(NAV_CORVIO_DATA_MSG));
  if (!m) return;
  m->msg.Cmd = CMD_ID_NAV_CORVIO;
  m->eIpCmd = NAV_CORVIO_FTC;
  m->eIpSubCmd = nSubCmd;
  if (L_MBOX_Send(M_NAV, &m->msg.msghdr, 3, 0) != 0) H_MEMORY_vFree(m);
}
LEAST_FORM void U_NAV_CORVIO_vFollowContour_1(void)
{
  T_NAV_CALLS_vNote("U_NAV_CORVIO_vFollowContour_1");
  s_postStart(NAV_IP_FTC_START_1);
}
LEAST_FORM void U_NAV_CORVIO_vFollowContour_2(void)
{
  T_NAV_CALLS_vNote("U_NAV_CORVIO_vFollowContour_2");
  s_postStart(NAV_IP_FTC_START_2);
}

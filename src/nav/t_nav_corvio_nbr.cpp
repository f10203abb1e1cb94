// Least forms of the autopilot navigation modes' neighbours (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_corvio_nbr.h"

#include <string.h>

#include "h_memory.h"
#include "l_mbox.h"
#include "t_nav_calls.h"
#include "t_nav_corvio.h"

#define LEAST_FORM __attribute__((weak))

static T_NAV_CORVIO_NBR_ANSWERS& s_answers = *T_NAV_CORVIO_NBR_pAnswers();
static T_NAV_CORVIO_NBR_SENT& s_sent = *T_NAV_CORVIO_NBR_pSent();

static void s_keep(const POINT* p, U32 n)
{
  s_sent.points.assign(p, p + (p ? n : 0));
}

// ---- Autopilot ----
LEAST_FORM void U_CORVIO_vFollowContour(POINT* pPoints, U32 u32Count, char* pName)
{
  T_NAV_CALLS_vNote("U_CORVIO_vFollowContour");
  s_keep(pPoints, u32Count);
  s_sent.name = pName ? std::string(pName, strnlen(pName, 12)) : "";
}
LEAST_FORM void U_CORVIO_vExtendFTContour(POINT* pPoints, U32 u32Count)
{
  T_NAV_CALLS_vNote("U_CORVIO_vExtendFTContour");
  s_keep(pPoints, u32Count);
}
LEAST_FORM void U_CORVIO_vOffsetFTContour(POINT* pPoints, U32 u32Count)
{
  T_NAV_CALLS_vNote("U_CORVIO_vOffsetFTContour");
  s_keep(pPoints, u32Count);
}
LEAST_FORM void U_CORVIO_vUpdateContourStr(const char* pName)
{
  T_NAV_CALLS_vNote("U_CORVIO_vUpdateContourStr");
  s_sent.contourLabel = pName ? pName : "";
}
LEAST_FORM U32 T_CORVIO_vGetTrailixTargetIndex(void) { return s_answers.u32TargetIndex; }
LEAST_FORM void T_CORVIO_vSendPatternModeData(void) { T_NAV_CALLS_vNote("T_CORVIO_vSendPatternModeData"); }
LEAST_FORM void T_CORVIO_vUpdateCorvioMenus(BOOLEAN) { T_NAV_CALLS_vNote("T_CORVIO_vUpdateCorvioMenus"); }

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

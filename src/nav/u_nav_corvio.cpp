#include "u_nav_corvio.h"

#include "h_memory.h"
#include "l_mbox.h"
#include "t_nav_corvio.h"
#include "t_nav_lines.h"  // TRAILIX_TYPE_RECORDING

enum { NAV_MAIL_PRIORITY = 3 };

// pData passes to the navigation task with the mail (freed here when the mail cannot go).
static void s_post(int eCmd, int eSubCmd, void* pData)
{
  NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)H_MEMORY_pvCalloc(1, sizeof(NAV_CORVIO_DATA_MSG));
  if (!m) {
    H_MEMORY_vFree(pData);
    return;
  }
  m->msg.Cmd = CMD_ID_NAV_CORVIO;
  m->eIpCmd = eCmd;
  m->eIpSubCmd = eSubCmd;
  m->pData = pData;
  if (L_MBOX_Send(M_NAV, &m->msg.msghdr, NAV_MAIL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(pData);
    H_MEMORY_vFree(m);
  }
}

static void s_postPoint(int eSubCmd, POINT pt)
{
  POINT* p = (POINT*)H_MEMORY_pvMalloc(sizeof(POINT));
  if (!p) return;
  *p = pt;
  s_post(NAV_CORVIO_TRLX, eSubCmd, p);
}

// The start record carries the Trailix; both go when either cannot.
static void s_postStart(int eSubCmd, TRAILIX* pTrailix, BOOLEAN bToStart, U16 u16Target, S32 eTrlxType)
{
  TRLX_NAV_START_MSG* d = (TRLX_NAV_START_MSG*)H_MEMORY_pvCalloc(1, sizeof(TRLX_NAV_START_MSG));
  if (!d) {
    H_MEMORY_vFree(pTrailix);
    return;
  }
  *d = {pTrailix, bToStart, u16Target, eTrlxType};
  NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)H_MEMORY_pvCalloc(1, sizeof(NAV_CORVIO_DATA_MSG));
  if (m) {
    m->msg.Cmd = CMD_ID_NAV_CORVIO;
    m->eIpCmd = NAV_CORVIO_TRLX;
    m->eIpSubCmd = eSubCmd;
    m->pData = d;
    if (L_MBOX_Send(M_NAV, &m->msg.msghdr, NAV_MAIL_PRIORITY, 0) == 0) return;
    H_MEMORY_vFree(m);
  }
  H_MEMORY_vFree(pTrailix);
  H_MEMORY_vFree(d);
}

void U_NAV_CORVIO_vFollowContour_1(void) { s_post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1, nullptr); }
void U_NAV_CORVIO_vFollowContour_2(void) { s_post(NAV_CORVIO_FTC, NAV_IP_FTC_START_2, nullptr); }
void U_NAV_CORVIO_vExtendFTC(void) { s_post(NAV_CORVIO_FTC, NAV_IP_FTC_EXTEND, nullptr); }
void U_NAV_CORVIO_vReverseFTC(void) { s_post(NAV_CORVIO_FTC, NAV_IP_FTC_REVERSE, nullptr); }
void U_NAV_CORVIO_vEndFTC(void) { s_post(NAV_CORVIO_FTC, NAV_IP_FTC_END, nullptr); }
void U_NAV_CORVIO_vFTCNotify(int eSubCmd, TRAILIX* pContour) { s_post(NAV_CORVIO_FTC, eSubCmd, pContour); }
void U_NAV_CORVIO_vOnFTCStarted(TRAILIX* pContour) { U_NAV_CORVIO_vFTCNotify(NAV_IP_FTC_NOTIFY_START, pContour); }
void U_NAV_CORVIO_vOnFTCExtended(TRAILIX* pContour) { U_NAV_CORVIO_vFTCNotify(NAV_IP_FTC_NOTIFY_EXTEND, pContour); }
void U_NAV_CORVIO_vOnFTCNewOffset(TRAILIX* pContour) { U_NAV_CORVIO_vFTCNotify(NAV_IP_FTC_NOTIFY_NEW_OFFSET, pContour); }
void U_NAV_CORVIO_vOnFTCReversed(TRAILIX* pContour) { U_NAV_CORVIO_vFTCNotify(NAV_IP_FTC_NOTIFY_REVERSE, pContour); }
void U_NAV_CORVIO_vOnFTCEnded(void) { s_post(NAV_CORVIO_FTC, NAV_IP_FTC_NOTIFY_END, nullptr); }

void U_NAV_CORVIO_vTrlxNavStarted(TRAILIX* pTrailix, BOOLEAN bToStart, U16 u16Target, S32 eTrlxType)
{
  s_postStart(NAV_IP_TRLX_NAV_STARTED, pTrailix, bToStart, u16Target, eTrlxType);
}
void U_NAV_CORVIO_vTrlxNavReversed(BOOLEAN bToStart, U16 u16Target)
{
  TRLX_NAV_START_MSG* d = (TRLX_NAV_START_MSG*)H_MEMORY_pvCalloc(1, sizeof(TRLX_NAV_START_MSG));
  if (!d) return;
  d->bToStart = bToStart;
  d->nClosestTP = u16Target;
  s_post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_REVERSED, d);
}
void U_NAV_CORVIO_vTrlxNavEnded(void) { s_post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_ENDED, nullptr); }
void U_NAV_CORVIO_vTrlxRecordingStarted(POINT tStart) { s_postPoint(NAV_IP_TRLX_REC_STARTED, tStart); }
void U_NAV_CORVIO_vTrlxRecordPoint(POINT tPoint) { s_postPoint(NAV_IP_TRLX_REC_ADD_POINT, tPoint); }
void U_NAV_CORVIO_vTrlxRecordingEnded(void) { s_post(NAV_CORVIO_TRLX, NAV_IP_TRLX_REC_ENDED, nullptr); }
void U_NAV_CORVIO_vTrlxRecordingSync(TRAILIX* pTrailix)
{
  s_postStart(NAV_IP_TRLX_REC_SYNC, pTrailix, FALSE, 0, TRAILIX_TYPE_RECORDING);
}

void U_NAV_CORVIO_vDisplayAutopilotAdjustMenu(void) { s_post(NAV_CORVIO_MENU, NAV_IP_MENU_SHOW_AP_OFFSET, nullptr); }

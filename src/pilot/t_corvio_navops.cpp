/*
 * Turns the go-to, Trailix, route and contour starts and the button commands into link messages
 * for the motor. A start first checks its stored item, then converts it into a message body, sends
 * that and frees the body's point list; when a check or conversion fails, nothing is sent. The
 * mode state from T_CORVIO_pMode decides which stop command goes out and whether anchorix is
 * switched on or off. While a Trailix is recorded, contour and backtrack starts go to
 * T_CORVIO_vDeferBehindRecording, and the answer to its question starts them later.
 */
#include "t_corvio_navops.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>

#include "h_database.h"
#include "h_memory.h"
#include "l_sema.h"
#include "t_corvio.h"
#include "t_corvio_ctrl.h"
#include "t_corvio_int.h"
#include "u_nav_corvio.h"
#include "t_corvio_nbr.h"
#include "t_corvio_record.h"
#include "t_corvio_route.h"
#include "t_corvio_state.h"
#include "t_corvio_trailix.h"
#include "t_corvio_waypt.h"
#include "t_messagebox.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_cursor.h"
#include "t_nav_marks.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_corvio.h"
#include "u_menu.h"

enum : U32 {
  KX_CMD_SAVE_ANCHORIX = 17, KX_CMD_UPDATE_TRAILIX_NAME = 49,
  CANCELLED_NOTE_MS = 5000, MENU_KEEPS_OPEN = 2,
};
// The recording module has its own constant of this name for a backtrack started after the
// question; change both together or the two paths space their points differently.
static const float BACKTRACK_SPACING_M = 10.0f;
// Set by the autopilot task, taken by the recording question's answer (the message-box task).
static const char kNavigationCancelled[] = "Navigation Cancelled";

// The result and validity of the fetch are not looked at: the fallback is returned whenever the
// fetch leaves v untouched.
static U32 s_fetchU32(FOURCHARID key, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

static BOOLEAN s_cursorActive(void)
{
  BOOLEAN on = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("ICAC"), &on, &valid, nullptr) && valid && on;
}

static void s_goodClick(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }

// The index is checked against the table size before the lookup, so any value may be passed. Only
// the low six bits of the status byte are compared; the top two do not matter here.
BOOLEAN T_CORVIO_bIsStoredWaypoint(U32 u32Index)
{
  const WAYPOINT* w = u32Index < NAV_WAYPOINTS_PER_TABLE ? T_NAV_pGetWaypoint(u32Index) : nullptr;
  const U32 status = w ? (U32)(w->u8Status & 0x3F) : 0;
  return status != NAV_STATUS_FREE && status < NAV_STATUS_GROUP_HEADER;
}

// The body of a stored waypoint; FALSE when there is none or its position does not convert.
static BOOLEAN s_waypointBody(U32 u32Index, GMSG_CRVO_U_WAYPOINT* pBody)
{
  // This test has to come before the cast to U16 below, which would fold a large index onto a low
  // slot: 65537 would become 1.
  if (!T_CORVIO_bIsStoredWaypoint(u32Index)) return FALSE;
  WAYPOINT w = {};
  T_NAV_vCopyWaypoint((U16)u32Index, &w);
  return T_CORVIO_bWaypointToGmsg(pBody, &w);
}

// Answers whether a message went out, which T_CORVIO_vAnchorixHere uses to choose its click.
// KX_COMM_FROM_DISPLAY is added to whatever flags the caller gives.
static BOOLEAN s_sendGoTo(U32 u32Index, U32 u32Flags)
{
  GMSG_CRVO_U_WAYPOINT body = {};
  if (!s_waypointBody(u32Index, &body)) return FALSE;
  body.u32commFlags = u32Flags | KX_COMM_FROM_DISPLAY;
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_GOTO_WAYPOINT, &DT_CRVO_U_WAYPOINT, &body);
  return TRUE;
}

void T_CORVIO_vGotoWaypointIndex(U32 u32Index, U32 u32Flags) { s_sendGoTo(u32Index, u32Flags); }

void T_CORVIO_vGotoTrailixIndex(U32 u32Index, U32 u32Flags)
{
  const TRAILIX* stored = T_NAV_pGetTrailix(u32Index);
  if (!stored || stored->tHeader.nCount == 0) return;
  GMSG_CRVO_U_TRAILIX body = {};
  if (T_CORVIO_bTrailixToGmsg(&body, stored, TRUE)) {
    // A stored Trailix without a hash gets one now, computed over the converted points just as a
    // new recording's is. The stored record is const, so a copy is changed and saved; without
    // memory for it the hash stays 0 and the Trailix is still followed.
    if (stored->tHeader.u32PointsHash == 0) {
      TRAILIX* copy = (TRAILIX*)H_MEMORY_pvMalloc(sizeof(TRAILIX));
      if (copy) {
        *copy = *stored;
        copy->tHeader.u32PointsHash = T_CORVIO_u32PointsHash((const S32*)body.daPoints.pData, (U32)body.daPoints.nCount);
        T_NAV_bSaveTrailix(u32Index, copy, FALSE);
        H_MEMORY_vFree(copy);
      }
    }
    // Any non-zero flag becomes KX_COMM_TO_START; the caller's other bits are not passed on.
    body.u32commFlags = u32Flags ? (U32)KX_COMM_TO_START : 0u;
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, &DT_CRVO_U_TRAILIX, &body);
  }
  // Freed outside the if because a failed conversion may already have allocated the list.
  H_MEMORY_vFree(body.daPoints.pData);
}

void T_CORVIO_vRunRoute(const ROUTE* pRoute, U32 u32StartPoint, U32 u32Flags)
{
  if (!pRoute || pRoute->nCount == 0) return;
  // The whole route is checked before anything is built, so one missing waypoint means no message
  // rather than a shortened route.
  for (U32 i = 0; i < pRoute->nCount && i < NAV_ROUTE_POINTS; i++)
    if (!T_CORVIO_bIsStoredWaypoint(pRoute->anWaypoint[i])) return;  // a point that is no longer stored
  GMSG_CRVO_U_ROUTE body = {};
  if (T_CORVIO_bRouteToGmsg(&body, pRoute)) {
    body.u32commFlags = u32Flags ? (U32)KX_COMM_TO_START : 0u;
    // Start point 0 is sent as 0 and any other is moved up by one: 1 goes out as 2, 4 as 5, and a
    // target of 1 is never sent.
    body.u32TargetPt = u32StartPoint ? u32StartPoint + 1 : 0;
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_FOLLOW_ROUTE, &DT_CRVO_U_ROUTE, &body);
  }
  H_MEMORY_vFree(body.daWaypts.pData);
}

// ---- Contour following ----

// The contour's points in link units (millionths of a degree times 6) and its body; FALSE when
// the body could not be built (its list is freed then too).
static BOOLEAN s_contourBody(TRAILIX* pRecord, GMSG_CRVO_U_TRAILIX* pBody)
{
  // The points are scaled in the caller's record, so a record may pass through here only once:
  // 1000 becomes 6000, and a second pass would make it 36000. The largest longitude, 180000000,
  // becomes 1080000000, which still fits a signed 32-bit number. The count is limited so that the
  // loop stays inside the array.
  const U32 points = std::min<U32>(pRecord->tHeader.nCount, NAV_TRAILIX_POINTS);
  for (U32 i = 0; i < points; i++) {
    pRecord->aTrackPoints[i].x *= 6;
    pRecord->aTrackPoints[i].y *= 6;
  }
  // FALSE because the points are already in link units; stored Trailix records pass TRUE to have
  // theirs converted.
  if (T_CORVIO_bTrailixToGmsg(pBody, pRecord, FALSE)) return TRUE;
  H_MEMORY_vFree(pBody->daPoints.pData);
  pBody->daPoints = {0, nullptr};
  return FALSE;
}

void T_CORVIO_vSetActiveStrAndTell(const char* pacName)
{
  // One byte more than the 12 copied, all zero, so a name cut by strncpy still ends in a zero. A
  // null pointer gives an empty name, which is also sent.
  char name[13] = {};
  if (pacName) strncpy(name, pacName, 12);
  T_CORVIO_vSetActiveStr(name);
  GMSG_CRVO_U_NAME_CHANGE change = {};
  change.u32Command = KX_CMD_UPDATE_TRAILIX_NAME;
  T_CORVIO_vNameToLink(change.uName, name);
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_NAME_CHANGE, &DT_CRVO_U_NAME_CHANGE, &change);
}

void T_CORVIO_vStartFollowContourData(TRAILIX* pRecord)
{
  if (!pRecord || pRecord->tHeader.nCount == 0) return;
  GMSG_CRVO_U_TRAILIX body = {};
  // Built before the name and mode flags are touched, so a contour that cannot be converted leaves
  // the current target as it was.
  if (!s_contourBody(pRecord, &body)) return;
  // the record's name is the contour's depth
  char depth[NAV_NAME_SIZE + 1] = {};
  // Copied into a longer zeroed buffer because the name field need not end in a zero, which atoi
  // needs.
  memcpy(depth, pRecord->tHeader.sName, NAV_NAME_SIZE);
  char name[32];
  snprintf(name, sizeof name, "%s %d", "Contour", atoi(depth));
  // "Contour " takes 8 characters, which leaves room for three digits: a depth of 15 gives
  // "Contour 15", while 1234 would give "Contour 123".
  name[11] = '\0';
  T_CORVIO_vSetActiveStrAndTell(name);
  body.u32commFlags = KX_COMM_FTC_START | (T_NAV_bIsFTCCircleMode() ? (U32)KX_COMM_CIRCLE : 0u);
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, &DT_CRVO_U_TRAILIX, &body);
  H_MEMORY_vFree(body.daPoints.pData);
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  T_CORVIO_pLink()->bRegisterBackTrack = FALSE;
  s->bExtendInProgress = FALSE;
  s->bFTCinitiator = TRUE;
}

void T_CORVIO_vStartFollowContourCmd(TRAILIX** ppRecord)
{
  if (!ppRecord || !*ppRecord) return;
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  // Without a recording the contour is sent at once and the caller still owns the record, its
  // points now scaled.
  if (!s->bRecordActive) {
    T_CORVIO_vStartFollowContourData(*ppRecord);
    return;
  }
  // behind the recording question: the record waits with the recording task until the answer
  T_CORVIO_vDeferBehindRecording(POSTREC_START_FTC, 0, 0, 0, *ppRecord, TRUE);
  *ppRecord = nullptr;
}

// Unlike a start, an update leaves the active name and the mode flags alone and passes the flags
// on exactly as given.
void T_CORVIO_vUpdateFollowContour(TRAILIX* pRecord, U32 u32Flag)
{
  if (!pRecord || pRecord->tHeader.nCount == 0) return;
  GMSG_CRVO_U_TRAILIX body = {};
  if (!s_contourBody(pRecord, &body)) return;
  body.u32commFlags = u32Flag;
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, &DT_CRVO_U_TRAILIX, &body);
  H_MEMORY_vFree(body.daPoints.pData);
}

// ---- Cancel ----

void T_CORVIO_vCancelNavigation(void)
{
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  s->bInitiateRoute = TRUE;
  if (s_fetchU32(FCC("CMNU"), 0) != MENU_KEEPS_OPEN) U_MENU_vClearMenus();
  if (T_NAV_bIsFTCCircleMode()) U_NAV_CORVIO_vOnFTCEnded();
  // One command is sent, chosen in order: autopilot, then anchorix, then the go-to stop for
  // everything else. With autopilot and anchorix both active only KX_CMD_STOP_AUTOPILOT goes out.
  // A route also uses the go-to stop, but is first marked as cancelled from here, unless a contour
  // is being followed.
  U32 command = KX_CMD_STOP_GOTO;
  if (s->bAutoPilotActive) {
    T_CORVIO_vRegister_Cancel_Nav(FALSE);
    command = KX_CMD_STOP_AUTOPILOT;
  } else if (s->bAnchorixActive) {
    command = KX_CMD_STOP_ANCHORIX;
  } else if (!s->bFTContourActive && s->bRouteActive) {
    s->bCancelRouteMenuPressed = TRUE;
  }
  T_CORVIO_vSendGmsgCmdNoParam(command);
  s_goodClick();
}

BOOLEAN T_CORVIO_bCancelNavigation(void)
{
  T_CORVIO_vCancelNavigation();
  return TRUE;
}

void T_CORVIO_vCancelNavigationBySteering(void)
{
  // Steering by hand outside navigation must neither send a stop nor show the note.
  if (!T_CORVIO_pMode()->bNavigationActive) return;
  T_CORVIO_vCancelNavigation();
  T_MESSAGEBOX_vSetupBasicMessage(kNavigationCancelled, CANCELLED_NOTE_MS);
}

// ---- Anchorix ----

void T_CORVIO_vStartAnchorix(void)
{
  U_MENU_vClearMenus();
  T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_START_ANCHORIX);
  s_goodClick();
}

BOOLEAN T_CORVIO_bStartAnchorix(void)
{
  if (T_CORVIO_pMode()->bAnchorixActive) return FALSE;
  T_CORVIO_vStartAnchorix();
  return TRUE;
}

void T_CORVIO_vBluetoothRemoteAnchorix(void)
{
  // Follows the mode flag, not the last key press. Menus are closed only when anchorix is switched
  // on.
  if (T_CORVIO_pMode()->bAnchorixActive) {
    T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_STOP_ANCHORIX);
  } else {
    U_MENU_vClearMenus();
    T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_START_ANCHORIX);
  }
  s_goodClick();
}

// A new "AX###" mark with the anchorix icon, numbered from the waypoint counter.
static void s_newAnchorixMark(void)
{
  // The counter keeps growing and only the name wraps at 1000: a stored 41 gives AX042, a stored
  // 999 gives AX000, so names can repeat.
  const U32 number = s_fetchU32(FCC("SWID"), 0) + 1;
  H_DATABASE_bUpdateValueU32(FCC("SWID"), number, P_NORMAL);
  char name[16];
  snprintf(name, sizeof name, "AX%03u", (unsigned)(number % 1000));
  T_NAV_vHandleNamedMarkWithIcon(name, CORVIO_ANCHORIX_ICON, nullptr, nullptr);
}

void T_CORVIO_vAnchorixHere(void)
{
  U_MENU_vClearMenus();
  U32 index = s_fetchU32(FCC("ICWP"), NAV_NO_WAYPOINT);
  if (index == NAV_NO_WAYPOINT) {
    s_newAnchorixMark();
    // Read again because the mark just made is expected to be the cursor's waypoint now. If the
    // index still leads to no stored waypoint, s_sendGoTo refuses and the bad click sounds.
    index = s_fetchU32(FCC("ICWP"), NAV_NO_WAYPOINT);
  }
  if (s_sendGoTo(index, KX_COMM_ANCHORIX_AT_TARGET))
    s_goodClick();
  else
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void T_CORVIO_vMarkAnchorix(void)
{
  T_NAV_vRemoveMarkMenu();
  // With an active cursor, or no motor to ask, the unit makes the mark itself; otherwise the motor
  // is told to mark its own anchorix position.
  if (s_cursorActive() || !T_CORVIO_bIsUnitFound())
    s_newAnchorixMark();
  else
    T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_MARK_ANCHORIX);
  s_goodClick();
}

void T_CORVIO_vSaveAnchorix(void)
{
  U_MENU_vClearMenus();
  T_CORVIO_vStatusChange(CORVIO_STATUS_ANCHORIX_SAVE, 0);
  T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_SAVE_ANCHORIX);
  s_goodClick();
}

// ---- Resume and reverse ----

void T_CORVIO_vResumeNavigation(void)
{
  U_MENU_vClearMenus();
  T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_RESUME_NAV);
  s_goodClick();
}

BOOLEAN T_CORVIO_bResumeNavigation(void)
{
  T_CORVIO_vResumeNavigation();
  return TRUE;
}

void T_CORVIO_vReverseNavigation(void)
{
  U_MENU_vClearMenus();
  T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_REVERSE_NAV);
  s_goodClick();
}

// ---- Backtrack ----

void T_CORVIO_vStartBackTrack(void)
{
  // The click only confirms the key: behind a recording, the backtrack is created after the
  // question has been answered with either Yes or No.
  if (T_CORVIO_pMode()->bRecordActive)
    T_CORVIO_vDeferBehindRecording(POSTREC_START_BACKTRACK, 0, 0, 0, nullptr, TRUE);
  else
    T_NAV_TWR_vCreateBackTrackTrlx(BACKTRACK_SPACING_M);  // handed back as KX_CMD_GOTO_BACKTRACK
  s_goodClick();
}

BOOLEAN T_CORVIO_bStartBackTrack(void)
{
  T_CORVIO_vStartBackTrack();
  return TRUE;
}

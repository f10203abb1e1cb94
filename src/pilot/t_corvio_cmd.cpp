// The autopilot's command front end (the senders that post its mail are in u_corvio.cpp): the
// dispatcher that turns each sub-command into link messages or navigation operations, the commands the
// motor sends to the unit, and the navigation-allowed decision with the two motor lockouts.
#include <stdio.h>
#include <string.h>

#include "h_memory.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_corvio.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_record.h"
#include "t_corvio_state.h"
#include "t_corvio_waypt.h"
#include "t_messagebox.h"
#include "t_nav_alarm.h"
#include "t_nav_progress.h"
#include "t_nav_twr.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_track.h"
#include "u_corvio.h"
#include "u_wstring.h"

static const char* const s_txtExporting[27] = U_WSTRING_TEXT27("Exporting nav data to Corvio. Please wait.");
static const char* const s_txtNoMemory[27] =
    U_WSTRING_TEXT27("There is not enough memory to copy from Corvio. Remove Data from the network.");
// s_addedNote fills in exactly two '#' marks. With any other number of them the text is shown as
// it stands.
static const char kAdded[] = "# Trailixs and # Waypoints were added to the network";
static const char kSaveTrailix[] = "Save Current Trailix?";

enum : U32 { REMOTE_MODEL = 347, QUERY_CONTROLLER = 0x1, QUERY_REMOTE = 0x2 };

// Owned by this module: the structure and both of its lists are freed by s_releaseMultiPoint. At
// most one transfer or multiple delete is held at a time.
static KX_MULTIPOINT_DATA* s_ptMultiPtData = nullptr;

// ---------------------------------------------------------------------------------------------
// The steer and trim keys (any task; installed into the senders)

static void s_steerKey(U32 eSteer)
{
  if (eSteer == KX_STEER_STOP) {
    T_CORVIO_vSetSteerContinue(FALSE, KX_STEER_NONE);
    U_CORVIO_bPost(KX_CMD_SEND_CMD_ONEPARAM, KX_STEER_STOP, KX_CMD_STEER, 0, nullptr);
    return;
  }
  T_CORVIO_vCancelNavigationBySteering();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  U_CORVIO_bPost(KX_CMD_SEND_CMD_ONEPARAM, eSteer, KX_CMD_STEER, 0, nullptr);
  T_CORVIO_vSetSteerContinue(TRUE, eSteer);
}

// Any value other than stop and up is taken as down. When the trim step is refused, the bad click
// sounds, nothing is posted and no repeat starts.
static void s_trimKey(U32 eTrim)
{
  if (eTrim == KX_TRIM_STOP) {
    T_CORVIO_vSetTrimContinue(FALSE);
    U_CORVIO_bPost(KX_CMD_SEND_CMD_ONEPARAM, KX_TRIM_STOP, KX_CMD_TRIM, 0, nullptr);
    return;
  }
  if (!(eTrim == KX_TRIM_UP ? T_CORVIO_bTrimUp() : T_CORVIO_bTrimDown())) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  U_CORVIO_bPost(KX_CMD_SEND_CMD_ONEPARAM, eTrim, KX_CMD_TRIM, 0, nullptr);
  T_CORVIO_vSetTrimContinue(TRUE);
}

void T_CORVIO_CMD_vKeys(U_CORVIO_CALLS* pCalls)
{
  pCalls->pfSteer = s_steerKey;
  pCalls->pfTrim = s_trimKey;
}

// ---------------------------------------------------------------------------------------------
// Navigation allowed and the lockouts (autopilot task)

BOOLEAN T_CORVIO_bCheckNavAllowed(void)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  const BOOLEAN allowed = l->bUnitFound && l->bNavEnabled && !l->bInCmdLockout && !l->bInPropLockout;
  if (allowed == l->bNavAllowed) return FALSE;
  l->bNavAllowed = allowed;
  H_DATABASE_bUpdateValueBoolean(FCC("IPNE"), allowed, P_NORMAL);
  T_CORVIO_vSetupDynamicMenuItems();
  if (allowed) {
    // During start-up the setting is held back; s_stopAutoUpload then sends the allowed state with
    // its navigation sync.
    if (!l->bStartUp) T_CORVIO_vSetConfigItem(FCC("IPNE"), 1);
    U32 inip = 0;
    H_DATABASE_bFetchU32(FCC("INIP"), &inip, nullptr, nullptr);
    // Navigation already under way is ended when the motor becomes available. Only when none is
    // running does an active recording bring up its question.
    if (inip)
      T_NAV_vEndNavigationNow();
    else if (T_CORVIO_pMode()->bRecordActive)
      T_CORVIO_vRecordConfirmation(POSTREC_JUST_CONFIRM, FALSE);
  } else {
    T_CORVIO_vSetConfigItem(FCC("IPNE"), 0);
  }
  // SNNE is kept as the exact opposite of IPNE.
  H_DATABASE_bUpdateValueBoolean(FCC("SNNE"), allowed ? FALSE : TRUE, P_NORMAL);
  return TRUE;
}

void T_CORVIO_vSetPropLockout(BOOLEAN b)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  // Reduced to TRUE or FALSE so that the comparison with the stored flag holds for any nonzero
  // argument. An unchanged lockout stops here and writes no items.
  b = b ? TRUE : FALSE;
  if (b == l->bInPropLockout) return;
  l->bInPropLockout = b;
  T_CORVIO_vApplyLockouts();
}

void T_CORVIO_vSetCmdLockout(BOOLEAN b)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  b = b ? TRUE : FALSE;
  if (b == l->bInCmdLockout) return;
  l->bInCmdLockout = b;
  T_CORVIO_vApplyLockouts();
}

// ---------------------------------------------------------------------------------------------
// The dispatcher (autopilot task)

static void s_swUpdate(U8 sub, U8 file, U16 version)
{
  GMSG_CORVIO_SWUPD u = {sub, file, version};
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CORVIO_SWUPDATE, &DT_CORVIO_SWUPD, &u);
}

// The lists go before the structure that holds their pointers. Clearing the pointer makes a second
// call do nothing.
static void s_releaseMultiPoint(void)
{
  if (!s_ptMultiPtData) return;
  H_MEMORY_vFree(s_ptMultiPtData->paWayptList);
  H_MEMORY_vFree(s_ptMultiPtData->paTrlxList);
  H_MEMORY_vFree(s_ptMultiPtData);
  s_ptMultiPtData = nullptr;
}

KX_MULTIPOINT_DATA* T_CORVIO_pMultiPointData(void) { return s_ptMultiPtData; }

// Continues from the sent counters, so items already dealt with are not touched: with 5 waypoints
// and 2 sent, indexes 2, 3 and 4 are deleted. The counters end at the totals, which makes a second
// call harmless. The memory stays with the caller.
void T_CORVIO_vDeleteMultipleHere(KX_MULTIPOINT_DATA* d)
{
  if (d == nullptr) return;
  for (; d->nWayptSent < d->nWayptCount; d->nWayptSent++)
    if (d->paWayptList) T_NAV_bDeleteWaypoint(d->paWayptList[d->nWayptSent], FALSE);
  for (; d->nTrlxSent < d->nTrlxCount; d->nTrlxSent++)
    if (d->paTrlxList) T_NAV_bDeleteTrailix(d->paTrlxList[d->nTrlxSent], FALSE);
}
// Takes ownership of p and frees the data held before. p must therefore not be the pointer already
// held.
void T_CORVIO_vSetMultiPointData(KX_MULTIPOINT_DATA* p)
{
  s_releaseMultiPoint();
  s_ptMultiPtData = p;
}

// A go-to while a Trailix is recorded asks the recording question first.
static bool s_deferBehindRecording(const CORVIO_DATA_MSG* m, U32 option)
{
  // TRUE means that the question has taken over the request with its indexes and flags, and the
  // caller must not start the go-to itself.
  if (!T_CORVIO_pMode()->bRecordActive) return false;
  T_CORVIO_vDeferBehindRecording(option, m->u32ItemIndex, m->u32SubIndex, m->u32flags, nullptr, FALSE);
  return true;
}

static void s_sendTrailix(GMSG_ID_TYPE id, const TRAILIX* t, U32 commFlags)
{
  if (!t) return;
  // Zeroed so that the point list is null, not a stray pointer, when the conversion fails before
  // filling it. The list is freed on both outcomes.
  GMSG_CRVO_U_TRAILIX body = {};
  if (T_CORVIO_bTrailixToGmsg(&body, t, TRUE)) {
    // Flags of 0 leave those set by the conversion in place.
    if (commFlags) body.u32commFlags = commFlags;
    T_CORVIO_vSendGmsgRequest(id, &DT_CRVO_U_TRAILIX, &body);
  }
  H_MEMORY_vFree(body.daPoints.pData);
}

// Reached only with a motor found and navigation allowed. The caller frees pMsgData after the
// return, so a case that keeps the data must clear that pointer.
static void s_navigationCommand(CORVIO_DATA_MSG* m)
{
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  switch (m->eCorvioCmd) {
    case KX_CMD_GOTO_WAYPOINT:
      if (!s_deferBehindRecording(m, POSTREC_GOTO_WAYPOINT)) T_CORVIO_vGotoWaypointIndex(m->u32ItemIndex, m->u32flags);
      break;
    case KX_CMD_GOTO_TRAILIX:
      if (!s_deferBehindRecording(m, POSTREC_GOTO_TRAILIX)) T_CORVIO_vGotoTrailixIndex(m->u32ItemIndex, m->u32flags);
      break;
    case KX_CMD_GOTO_ROUTE:
      if (!s_deferBehindRecording(m, POSTREC_TRAVEL_ROUTE)) {
        const ROUTE* r = T_NAV_pGetRoute(m->u32ItemIndex);
        // The index came by mail and may no longer name a route by now; a null result is passed
        // over.
        if (r) T_CORVIO_vRunRoute(r, m->u32SubIndex, m->u32flags);
      }
      break;
    case KX_CMD_SKIP_NEXT_ROUTEPT: T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_SKIP_NEXT_ROUTEPT); break;
    case KX_CMD_START_FTC: {
      TRAILIX* t = (TRAILIX*)m->pMsgData;
      // Passed by address because the callee may keep or replace the Trailix. The result is
      // written back so that the caller frees only what is still left to it.
      T_CORVIO_vStartFollowContourCmd(&t);
      m->pMsgData = t;
      break;
    }
    case KX_CMD_EXTEND_FTC:
      if (m->pMsgData) T_CORVIO_vUpdateFollowContour((TRAILIX*)m->pMsgData, KX_COMM_FTC_EXTEND);
      // Cleared even when no Trailix came with the mail, so a failed extension does not leave the
      // flag set.
      s->bExtendInProgress = FALSE;
      break;
    case KX_CMD_OFFSET_FTC:
      if (m->pMsgData) T_CORVIO_vUpdateFollowContour((TRAILIX*)m->pMsgData, KX_COMM_FTC_OFFSET);
      break;
    case KX_CMD_GOTO_BACKTRACK:
      s_sendTrailix(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, T_NAV_pGetTrailix(m->u32ItemIndex), KX_COMM_BACKTRACK);
      break;
    case KX_CMD_REVERSE_NAV:
    case KX_CMD_STOP_GOTO: T_CORVIO_vSendGmsgCmdNoParam(m->eCorvioCmd); break;
    case KX_CMD_ADJUST_AUTOPILOT: T_CORVIO_vSendGmsgCmd(KX_CMD_ADJUST_AUTOPILOT, m->u32ItemIndex, 0); break;
    case KX_CMD_PRESET_DATA:
      T_NAV_vSetNavUINote(s_txtExporting, nullptr, FALSE);
      T_CORVIO_vSetMultiPointData((KX_MULTIPOINT_DATA*)m->pMsgData);
      // The data now belongs to this module; without this line the dispatcher would free it while
      // the transfer still uses it.
      m->pMsgData = nullptr;
      s->bPreloadActive = TRUE;
      T_CORVIO_vEraseCorvioData();
      break;
    case KX_CMD_ERASE_TWR: T_CORVIO_vEraseCorvioData(); break;
    case KX_CMD_DELETE_WAYPOINT:
      if (m->pMsgData) T_CORVIO_vSendDeleteWaypoint((const WAYPOINT*)m->pMsgData);
      break;
    case KX_CMD_DELETE_TRAILIX: s_sendTrailix(GMSG_ID_CRVO_U_DELETE_TRAILIX, (const TRAILIX*)m->pMsgData, 0); break;
    case KX_CMD_DELETE_DATA:
      if (!m->pMsgData) break;
      T_CORVIO_vSetMultiPointData((KX_MULTIPOINT_DATA*)m->pMsgData);
      m->pMsgData = nullptr;
      s->bMultiDeleteActive = TRUE;
      T_CORVIO_vMarkMultiple();
      break;
    case KX_CMD_SEND_CMD_NOPARAM: T_CORVIO_vSendGmsgCmdNoParam(m->u32ItemIndex); break;
    // The mail's item index carries the command to send and its flags carry the one parameter.
    case KX_CMD_SEND_CMD_ONEPARAM:
      T_CORVIO_vSendGmsgCmd(m->u32ItemIndex, m->u32flags, 0);
      if (m->u32ItemIndex == KX_CMD_CLR_ROUTE_CONFIRM && (m->u32flags & KX_COMM_KEEP_ROUTE)) {
        s->u8AnchorixStatusRestore = 0;
        s->u16TempWaypt = 0xFFFF;
      }
      break;
    default: break;
  }
}

// Recording runs without a motor, and trim commands skip the found test here and are left to the
// send path. Everything else needs a found motor, except a multiple delete, which is then carried
// out on the unit. Navigation commands that are not allowed are dropped without notice.
void T_CORVIO_vHandleCORVIOcmd(GENERIC_MESSAGE* pMail)
{
  CORVIO_DATA_MSG* m = (CORVIO_DATA_MSG*)pMail;
  const CORVIO_LINK* l = T_CORVIO_pLink();
  if (m->eCorvioCmd == KX_CMD_START_RECORD) {
    T_CORVIO_vRecord(m->u32flags);
  } else if (m->eCorvioCmd == KX_CMD_SEND_CMD_ONEPARAM && m->u32ItemIndex == KX_CMD_TRIM) {
    T_CORVIO_vSendGmsgCmd(KX_CMD_TRIM, m->u32flags, 0);
  } else if (m->eCorvioCmd == KX_CMD_DELETE_DATA && !(l->bUnitFound && l->bNavAllowed)) {
    // The store's collection left these items to the autopilot, which takes no navigation data
    // now: they are deleted here, as with no autopilot present, instead of staying for good.
    if (KX_MULTIPOINT_DATA* d = (KX_MULTIPOINT_DATA*)m->pMsgData) {
      T_CORVIO_vDeleteMultipleHere(d);
      // Only the two lists are freed here; the structure itself is pMsgData and goes with the
      // common release at the end.
      H_MEMORY_vFree(d->paWayptList);
      H_MEMORY_vFree(d->paTrlxList);
    }
  } else if (l->bUnitFound) {
    switch (m->eCorvioCmd) {
      case KX_CMD_UPDATE_SW:
        // Model 347 selects 'R' and any other index 'C'. The version is the low 16 bits of the
        // flags, so 0x00010203 is sent as 0x0203.
        s_swUpdate(CORVIO_SWUPD_LOAD_FILE, m->u32ItemIndex == REMOTE_MODEL ? 'R' : 'C', (U16)(m->u32flags & 0xFFFF));
        break;
      case KX_CMD_QUERY_SW:
        // The two bits are tested separately, so flags of 3 ask for both versions in two messages.
        if (m->u32flags & QUERY_REMOTE) s_swUpdate(CORVIO_SWUPD_HAVE_VERSION, 'R', 0xFFFF);
        if (m->u32flags & QUERY_CONTROLLER) s_swUpdate(CORVIO_SWUPD_HAVE_VERSION, 'C', 0xFFFF);
        break;
      case KX_CMD_STOW_MOTOR:
      case KX_CMD_DEPLOY_MOTOR:
      case KX_CMD_PAUSE_STOWDEPLOY: T_CORVIO_vSendGmsgCmdNoParam(m->eCorvioCmd); break;
      default:
        if (l->bNavAllowed) s_navigationCommand(m);
        break;
    }
  }
  // The one place where the mail's data is freed, for handled and dropped commands alike. Handlers
  // that took it over have set it to null.
  H_MEMORY_vFree(m->pMsgData);
  m->pMsgData = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Commands from the motor

// "# Trailixs and # Waypoints ...": the first '#' takes the Trailixs, the second the waypoints.
static void s_addedNote(U32 trailixs, U32 waypoints)
{
  const char* first = strchr(kAdded, '#');
  const char* second = first ? strchr(first + 1, '#') : nullptr;
  char text[160];
  if (!first || !second || strchr(second + 1, '#')) {
    snprintf(text, sizeof text, "%s", kAdded);
  } else {
    snprintf(text, sizeof text, "%.*s%u%.*s%u%s", (int)(first - kAdded), kAdded, (unsigned)trailixs,
             (int)(second - first - 1), first + 1, (unsigned)waypoints, second + 1);
  }
  T_NAV_ALARM_vSetNavUIRawNote(text);
}

static void s_stopAutoUpload(void)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  KX_MULTIPOINT_DATA* d = s_ptMultiPtData;
  if (d) {
    // Nonzero totals mean that the items handled so far are taken back and the memory note is
    // shown. Totals of 0 with nonzero sent counters lead to the note of what was added.
    if (d->nWayptCount || d->nTrlxCount) {
      const U16 wSent = d->paWayptList ? d->nWayptSent : 0, tSent = d->paTrlxList ? d->nTrlxSent : 0;
      // Runs from the last item to the first. The index is signed so that a count of 0 starts at
      // -1 and the loop does not run.
      for (int i = (int)wSent - 1; i >= 0; i--) T_NAV_bDeleteWaypoint(d->paWayptList[i], TRUE);
      for (int i = (int)tSent - 1; i >= 0; i--) T_NAV_bDeleteTrailix(d->paTrlxList[i], TRUE);
      T_NAV_vSetNavUINote(s_txtNoMemory, nullptr, FALSE);
    } else if (d->nTrlxSent || d->nWayptSent) {
      s_addedNote(d->nTrlxSent, d->nWayptSent);
    }
    s_releaseMultiPoint();
    T_CORVIO_pMode()->bUploadActive = FALSE;
  }
  // The motor's stop also ends start-up, whether or not any data was held. The sync carries the
  // allowed state that T_CORVIO_bCheckNavAllowed held back until now.
  if (l->bStartUp) {
    if (l->bNavEnabled) {
      T_CORVIO_vSendGmsgCmd(KX_CMD_SYNC_NAVIGATION, l->bNavAllowed, 0);
      l->bNavSyncRequested = TRUE;
    }
    l->bStartUp = FALSE;
  }
}

// A temporary unified route is deleted only when the unified flag comes without the keep flag. Any
// other route is saved only when the flags are exactly these two; a further bit prevents it.
// Navigation ends in every case, after the route has been dealt with.
static void s_routeEndChoice(U32 flags)
{
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  if (s->bRouteIsTemporary && s->bRouteFromUnified) {
    if ((flags & KX_COMM_UNIFIED_ROUTE) && !(flags & KX_COMM_KEEP_ROUTE)) T_NAV_bDeleteRoute(s->u16ActiveRouteNdx, TRUE);
  } else if (flags == (KX_COMM_UNIFIED_ROUTE | KX_COMM_KEEP_ROUTE)) {
    T_NAV_vSaveCurrentRoute();
  }
  T_NAV_vEndNavigationNow();
}

void T_CORVIO_vMotorCommand(const GMSG_CORVIO_CMD* c)
{
  switch (c->u32Command) {
    case KX_CMD_SKIP_NEXT_ROUTEPT: T_NAV_vSkipCurrentRouteWaypoint(); break;
    case KX_CMD_STOP_AUTOUPLOAD: s_stopAutoUpload(); break;
    case KX_CMD_CLR_ROUTE_CONFIRM: s_routeEndChoice(c->u32CmdParam1); break;
    case KX_CMD_UNIFIED_NEXT_ROUTEPT: T_NAV_vUnifiedNextRouteWaypoint(T_CORVIO_pMode()->u16ActiveRouteNdx); break;
    case KX_CMD_RECORD_CONFIRM:
      // A nonzero parameter puts the recording question on the unit; 0 takes it away again, found
      // by its text.
      if (c->u32CmdParam1)
        T_CORVIO_vRecordConfirmation(POSTREC_JUST_CONFIRM, FALSE);
      else
        T_MESSAGEBOX_vRemoveAllMatching(kSaveTrailix);
      break;
    default: break;
  }
}

// The acknowledgement goes out after the command has been carried out, and also when the message
// had no body or an unknown command.
BOOLEAN T_CORVIO_bGmsgCommand(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_CMD* c = (const GMSG_CORVIO_CMD*)pMsgInfo->pStructMsg;
  if (c) T_CORVIO_vMotorCommand(c);
  U32 one = 1;
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_ACK, &DT_UNSIGNED32, &one);
  return TRUE;
}

// The autopilot's senders and getters for every other task (see the header).
#include "u_corvio.h"

#include <string.h>

#include <atomic>

#include "h_memory.h"
#include "l_sema.h"

// Carries other tasks' requests to the autopilot by two routes. Most senders pack their arguments
// into one CORVIO_DATA_MSG through s_post and U_CORVIO_bPost and return once the mail is queued or
// dropped. The steer and trim direction and stop calls, the active name, the pattern data and the
// getters instead run at once in the caller's thread, through the table held in s_pCalls. Those
// functions test both the table and the member they need on each call.
static std::atomic<const U_CORVIO_CALLS*> s_pCalls{nullptr};

// Another task may already have loaded the old pointer, so a replaced table must stay valid for
// calls still running through it.
void U_CORVIO_vInstallCalls(const U_CORVIO_CALLS* pCalls) { s_pCalls.store(pCalls); }

// Takes pMsgData over on success and on failure alike, so the caller must not use or free it
// afterwards. On failure only the block itself is freed; anything it points at is still the
// caller's to free.
BOOLEAN U_CORVIO_bPost(U32 eCmd, U32 u32Flags, U32 u32ItemIndex, U32 u32SubIndex, void* pMsgData)
{
  CORVIO_DATA_MSG* m = (CORVIO_DATA_MSG*)H_MEMORY_pvMallocNoWait(sizeof(CORVIO_DATA_MSG));
  if (!m) {
    H_MEMORY_vFree(pMsgData);
    return FALSE;
  }
  memset(m, 0, sizeof *m);
  m->msg.Cmd = CMD_ID_CORVIO;
  m->eCorvioCmd = eCmd;
  m->u32flags = u32Flags;
  m->u32ItemIndex = u32ItemIndex;
  m->u32SubIndex = u32SubIndex;
  m->pMsgData = pMsgData;
  // After a successful send the mail belongs to the receiver, so m is not touched again. A
  // non-zero result means it was not queued, and both blocks are released here.
  if (L_MBOX_Send(M_CORVIO, &m->msg.msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(pMsgData);
    H_MEMORY_vFree(m);
    return FALSE;
  }
  return TRUE;
}

// Drops the result, so callers of the void senders are not told when a command could not be
// queued.
static void s_post(U32 eCmd, U32 u32Flags = 0, U32 u32ItemIndex = 0, U32 u32SubIndex = 0)
{
  U_CORVIO_bPost(eCmd, u32Flags, u32ItemIndex, u32SubIndex, nullptr);
}
// Wraps one command in another: the wrapped command travels as the item index and its parameter as
// the flags. Continuing to steer thus gives command 54, index 59 and flags 3.
static void s_oneParam(U32 eCmd, U32 u32Param) { s_post(KX_CMD_SEND_CMD_ONEPARAM, u32Param, eCmd); }
static void s_goodClick(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }

void U_CORVIO_vGotoWaypoint(U32 u32WayptIndex, BOOLEAN bAnchorix)
{
  s_post(KX_CMD_GOTO_WAYPOINT, bAnchorix ? (U32)KX_COMM_ANCHORIX_AT_TARGET : 0u, u32WayptIndex);
}
void U_CORVIO_vFollowTrailix(U32 u32TrailixIndex, BOOLEAN bToStart)
{
  s_post(KX_CMD_GOTO_TRAILIX, bToStart ? 1u : 0u, u32TrailixIndex);
}
void U_CORVIO_vFollowBackTrack(U32 u32TrailixIndex) { s_post(KX_CMD_GOTO_BACKTRACK, 0, u32TrailixIndex); }
void U_CORVIO_vFollowRoute(U32 u32RouteIndex, BOOLEAN bToStart)
{
  // Builds the same mail as U_CORVIO_vFollowRouteFromPt with point 0; the receiver cannot tell the
  // two apart.
  s_post(KX_CMD_GOTO_ROUTE, bToStart ? 1u : 0u, u32RouteIndex, 0);
}
void U_CORVIO_vFollowRouteFromPt(U32 u32RouteIndex, U32 u32PointIndex, BOOLEAN bToStart)
{
  s_post(KX_CMD_GOTO_ROUTE, bToStart ? 1u : 0u, u32RouteIndex, u32PointIndex);
}
void U_CORVIO_vSkipNextRoutePt(void) { s_post(KX_CMD_SKIP_NEXT_ROUTEPT); }
void U_CORVIO_vReverseRoute(void) { s_post(KX_CMD_REVERSE_NAV); }
void U_CORVIO_vStopGoto(void) { s_post(KX_CMD_STOP_GOTO); }
void U_CORVIO_vRecord(BOOLEAN bStart) { s_post(KX_CMD_START_RECORD, bStart ? 1u : 0u); }
void U_CORVIO_vAdjustAutoPilot(U32 u32NewHeading) { s_post(KX_CMD_ADJUST_AUTOPILOT, 0, u32NewHeading); }
void U_CORVIO_vDeleteAllTWR(void) { s_post(KX_CMD_ERASE_TWR); }
void U_CORVIO_vStowMotor(void) { s_post(KX_CMD_STOW_MOTOR); }
void U_CORVIO_vDeployMotor(void) { s_post(KX_CMD_DEPLOY_MOTOR); }
void U_CORVIO_vPauseMotor(void) { s_post(KX_CMD_PAUSE_STOWDEPLOY); }
void U_CORVIO_vStopAnchorix(void) { s_post(KX_CMD_STOP_ANCHORIX); }
void U_CORVIO_vSendCommandNoParam(U32 eCmd) { s_post(KX_CMD_SEND_CMD_NOPARAM, 0, eCmd); }
void U_CORVIO_vSendCommandOneParam(U32 eCmd, U32 u32Param) { s_oneParam(eCmd, u32Param); }
BOOLEAN U_CORVIO_bRequestSwUpdate(U32 u32Model, U16 u16Port)
{
  // The flags carry the port here and the item index the model. TRUE means the mail was queued,
  // not that an update has begun.
  return U_CORVIO_bPost(KX_CMD_UPDATE_SW, u16Port, u32Model, 0, nullptr);
}
void U_CORVIO_vQuerySoftwareVersions(BOOLEAN bCtlr, BOOLEAN bRmt)
{
  // Bit 0 stands for bCtlr and bit 1 for bRmt: both give 3, and neither still posts a query, with
  // 0.
  s_post(KX_CMD_QUERY_SW, (bCtlr ? 1u : 0u) | (bRmt ? 2u : 0u));
}

// Owns both lists from entry: they go with the block when the mail is queued and are freed here
// otherwise. Counts are stored in 16 bits, so each must be at most 65535.
static void s_multiPoint(U32 eCmd, U32 nWaypoints, U16* paWayptIndexList, U32 nTrailixs, U16* paTrailixIndexList)
{
  KX_MULTIPOINT_DATA* d = (KX_MULTIPOINT_DATA*)H_MEMORY_pvMallocNoWait(sizeof(KX_MULTIPOINT_DATA));
  if (!d) {
    H_MEMORY_vFree(paWayptIndexList);
    H_MEMORY_vFree(paTrailixIndexList);
    return;
  }
  *d = KX_MULTIPOINT_DATA{(U16)nWaypoints, 0, paWayptIndexList, (U16)nTrailixs, 0, paTrailixIndexList};
  if (!U_CORVIO_bPost(eCmd, 0, 0, 0, d)) {  // the block itself is freed then, its lists here
    H_MEMORY_vFree(paWayptIndexList);
    H_MEMORY_vFree(paTrailixIndexList);
  }
}
void U_CORVIO_vExportToCorvio(U32 nWaypoints, U16* paWayptIndexList, U32 nTrailixs, U16* paTrailixIndexList)
{
  s_multiPoint(KX_CMD_PRESET_DATA, nWaypoints, paWayptIndexList, nTrailixs, paTrailixIndexList);
}
void U_CORVIO_vDeleteWptsTrlxs(U32 nWaypoints, U16* paWayptIndexList, U32 nTrailixs, U16* paTrailixIndexList)
{
  s_multiPoint(KX_CMD_DELETE_DATA, nWaypoints, paWayptIndexList, nTrailixs, paTrailixIndexList);
}

void U_CORVIO_vSendHighSpeedBypassSetting(void)
{
  s_goodClick();
  s_oneParam(KX_CMD_TOGGLE_HSB, 0);
}
void U_CORVIO_vSendJogLeft(void) { s_oneParam(KX_CMD_ANCHORIX_BUMP, KX_BUMP_LEFT); }
void U_CORVIO_vSendJogRight(void) { s_oneParam(KX_CMD_ANCHORIX_BUMP, KX_BUMP_RIGHT); }
void U_CORVIO_vSendJogForward(void)
{
  s_goodClick();
  s_oneParam(KX_CMD_ANCHORIX_BUMP, KX_BUMP_FORWARD);
}
void U_CORVIO_vSendJogBack(void)
{
  s_goodClick();
  s_oneParam(KX_CMD_ANCHORIX_BUMP, KX_BUMP_BACK);
}
// The argument is ignored; the mail carries KX_STEER_CONTINUE whatever is passed.
void U_CORVIO_vSendSteerContinue(U32) { s_oneParam(KX_CMD_STEER, KX_STEER_CONTINUE); }
void U_CORVIO_vSendTrimContinue(void) { s_oneParam(KX_CMD_TRIM, KX_TRIM_CONTINUE); }

static void s_steer(U32 e)
{
  // One load into a local keeps the test and the call on the same table even if another task swaps
  // it in between.
  const U_CORVIO_CALLS* c = s_pCalls.load();
  if (c && c->pfSteer) c->pfSteer(e);
}
static void s_trim(U32 e)
{
  const U_CORVIO_CALLS* c = s_pCalls.load();
  if (c && c->pfTrim) c->pfTrim(e);
}
void U_CORVIO_vSendSteerLeft(void) { s_steer(KX_STEER_LEFT); }
void U_CORVIO_vSendSteerRight(void) { s_steer(KX_STEER_RIGHT); }
void U_CORVIO_vSendSteerStop(void) { s_steer(KX_STEER_STOP); }
void U_CORVIO_vSendTrimUp(void) { s_trim(KX_TRIM_UP); }
void U_CORVIO_vSendTrimDown(void) { s_trim(KX_TRIM_DOWN); }
void U_CORVIO_vSendTrimStop(void) { s_trim(KX_TRIM_STOP); }

// ---- Getters

static BOOLEAN s_flag(U32 e)
{
  const U_CORVIO_CALLS* c = s_pCalls.load();
  return c && c->pfFlag ? c->pfFlag(e) : FALSE;
}
static U32 s_value(U32 e, U32 none)
{
  const U_CORVIO_CALLS* c = s_pCalls.load();
  return c && c->pfValue ? c->pfValue(e) : none;
}
static void s_point(U32 e, POINT* p)
{
  const U_CORVIO_CALLS* c = s_pCalls.load();
  if (!p) return;
  *p = c && c->pfPoint ? c->pfPoint(e) : POINT{0, 0};
}

BOOLEAN T_CORVIO_bIsAutoPilotNavigating(void) { return s_flag(U_CORVIO_AUTOPILOT); }
BOOLEAN T_CORVIO_bIsNavigationPaused(void) { return s_flag(U_CORVIO_PAUSED); }
BOOLEAN T_CORVIO_bIsAnchorixActive(void) { return s_flag(U_CORVIO_ANCHORIX); }
BOOLEAN T_CORVIO_bIsTrailixRecordActive(void) { return s_flag(U_CORVIO_RECORDING); }
// Falls back to 0xFFFF where the other values fall back to 0, so a missing call does not read as
// index 0.
U16 T_CORVIO_u16GetAnchorixIndex(void) { return (U16)s_value(U_CORVIO_ANCHORIX_INDEX, 0xFFFF); }
U32 T_CORVIO_u32GetCorvioBearingDeg(void) { return s_value(U_CORVIO_BEARING, 0); }
U32 T_CORVIO_u32GetCorvioRemainDistFt(void) { return s_value(U_CORVIO_REMAINING, 0); }
U16 T_CORVIO_u16GetVersion(void) { return (U16)s_value(U_CORVIO_VERSION, 0); }
U16 T_CORVIO_u16GetRemoteSwVersion(void) { return (U16)s_value(U_CORVIO_REMOTE_VERSION, 0); }
U32 T_CORVIO_u32GetLinkedMotorAddress(void) { return s_value(U_CORVIO_LINKED_ADDRESS, 0); }
void T_CORVIO_vGetTrailixCurrentPt(POINT* ptDestPt) { s_point(U_CORVIO_CURRENT_PT, ptDestPt); }
void T_CORVIO_vGetTrailixOriginPt(POINT* ptDestPt) { s_point(U_CORVIO_ORIGIN_PT, ptDestPt); }
void T_CORVIO_vGetTrailixTargetPt(POINT* ptDestPt) { s_point(U_CORVIO_TARGET_PT, ptDestPt); }
void T_CORVIO_vGetTrailixEndPt(POINT* ptDestPt) { s_point(U_CORVIO_END_PT, ptDestPt); }
U32 T_CORVIO_vGetTrailixTargetIndex(void) { return s_value(U_CORVIO_TARGET_INDEX, 0); }

void U_CORVIO_vUpdateContourStr(const char* pacNewName)
{
  const U_CORVIO_CALLS* c = s_pCalls.load();
  if (c && c->pfSetActiveStr) c->pfSetActiveStr(pacNewName);
}

void U_CORVIO_vSendPatternModeData(void)
{
  const U_CORVIO_CALLS* c = s_pCalls.load();
  if (c && c->pfSendPatternModeData) c->pfSendPatternModeData();
}

void T_CORVIO_vGetActiveStr(char* pacDestStr, U32 u32Size)
{
  // With size 0 not even the terminator fits, so nothing is written. The size counts the NUL: a
  // 12-character name needs 13 bytes.
  if (!pacDestStr || u32Size == 0) return;
  const U_CORVIO_CALLS* c = s_pCalls.load();
  if (c && c->pfActiveStr)
    c->pfActiveStr(pacDestStr, u32Size);
  else
    pacDestStr[0] = '\0';
}

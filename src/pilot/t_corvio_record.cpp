/*
 * Records the boat's track as a Trailix, or asks the motor to, and settles what happens when the
 * recording ends. T_CORVIO_vRecord starts it, T_CORVIO_vRecordTick adds points, and stopping or a
 * full record raises the save question; its answer stores or drops the Trailix and then runs
 * s_startDeferred. s_bFFrecord tells whose recording it is and must hold until the answer, while
 * bRecordActive tells whether points are still taken. A deferred start is kept in the mode state,
 * its contour record in s_pDeferredContour.
 */
#include "t_corvio_record.h"

#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "t_corvio.h"
#include "t_corvio_int.h"
#include "t_corvio_navops.h"
#include "t_corvio_nbr.h"
#include "t_corvio_state.h"
#include "t_corvio_trailix.h"
#include "t_corvio_waypt.h"
#include "l_sema.h"
#include "t_messagebox.h"
#include "t_nav_corvio.h"
#include "t_nav_marks.h"
#include "t_nav_texts.h"
#include "t_nav_twr_trailix.h"
#include "u_corvio.h"
#include "u_corvio_common.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_nav_corvio_reach.h"
#include "u_nav_corvio.h"

// Also the key by which an earlier copy of the question is found and removed, so asking and
// removing must use the same text.
static const char kSaveTrailix[] = "Save Current Trailix?";
enum : U32 { KX_CMD_STOP_RECORD = 15, KX_CMD_SAVE_RECORD = 28 };
constexpr DOUBLE RECORD_SPACING_M = 10.0;
constexpr float BACKTRACK_SPACING_M = 10.0f;

// The unit's own recording (autopilot task).
static BOOLEAN s_bFFrecord = FALSE;
// Points taken so far, the starting point included.
static U32 s_u32TrailixRecordCount = 0;
static POINT s_tTrailixLastPt = {};
// The contour whose following waits behind the question (owned here).
static TRAILIX* s_pDeferredContour = nullptr;

// Frees the kept contour before taking the new one, so p must not be the record already kept. Null
// just empties the slot.
static void s_setDeferredContour(TRAILIX* p)
{
  H_MEMORY_vFree(s_pDeferredContour);
  s_pDeferredContour = p;
}

void T_CORVIO_vResetRecordForTest(void)
{
  s_bFFrecord = FALSE;
  s_u32TrailixRecordCount = 0;
  s_tTrailixLastPt = {};
  s_setDeferredContour(nullptr);
}

static U32 s_u32(FOURCHARID key)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

// The boat's position in chart metres; FALSE when either item is not valid.
static BOOLEAN s_boat(POINT* pPt)
{
  // The point is written only when both items are valid, so on FALSE the caller's value is
  // unchanged. Longitude is x and latitude y.
  S32 lat = 0, lon = 0;
  BOOLEAN latValid = FALSE, lonValid = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &latValid, nullptr) || !latValid) return FALSE;
  if (!H_DATABASE_bFetchS32(FCC("ILON"), &lon, &lonValid, nullptr) || !lonValid) return FALSE;
  *pPt = {lon, lat};
  return TRUE;
}

static void s_startOwn(void)
{
  char name[16];
  // SIID is only read here and moves on when a recording is stored, so a discarded one leaves its
  // number for the next. A stored 41 gives TX0042, and 9999 wraps to TX0000.
  snprintf(name, sizeof name, "TX%04u", (unsigned)((s_u32(FCC("SIID")) + 1) % 10000));
  T_CORVIO_vSetActiveStr(name);
  POINT boat = {};
  s_boat(&boat);
  for (CORVIO_LEG_POINT e : {LEG_ORIGIN, LEG_START, LEG_CURRENT}) T_CORVIO_vSetLegPoint(e, boat);
  s_tTrailixLastPt = boat;
  U_NAV_CORVIO_vTrlxRecordingStarted(boat);
  T_CORVIO_vStatusChange(CORVIO_STATUS_RECORDING, 1);
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  // Starts at 1 because the boat's position was already handed over as the first point.
  s_u32TrailixRecordCount = 1;
  s->u32DistTraveled = 0;
  s->bRecordActive = TRUE;
  s_bFFrecord = TRUE;
}

void T_CORVIO_vRecord(U32 u32Start)
{
  const CORVIO_LINK* l = T_CORVIO_pLink();
  if (u32Start) {
    // The unit records itself when navigation is disabled, no motor is found or the motor is
    // simulated. Otherwise the motor is only asked, and no recording state changes here.
    if (!l->bNavEnabled || !l->bUnitFound || l->bSimulatedCorvio)
      s_startOwn();
    else
      T_CORVIO_vSendGmsgCmd(KX_CMD_START_RECORD, 0, 0);
    return;
  }
  // Stopping only raises the question. The unit's own recording goes on taking points until it is
  // answered.
  if (!T_CORVIO_pMode()->bRecordActive) return;
  T_CORVIO_vRecordConfirmation(POSTREC_JUST_CONFIRM, TRUE);
}

// The question once: asked again, it takes the place of the one still queued or shown, so a motor
// whose lockouts come and go cannot queue copies of it until the memory pool runs dry.
static void s_askSave(void)
{
  T_MESSAGEBOX_vRemoveAllMatching(kSaveTrailix);
  T_MESSAGEBOX_vSetupConfMessageWithTitle(kSaveTrailix, T_CORVIO_vDiscardRecording, T_CORVIO_vSaveRecording, TRUE, 0);
}

void T_CORVIO_vRecordConfirmation(U32 ePostRecOption, BOOLEAN bStopRecord)
{
  // Set before the question is posted, since the answer reads it to know what to start. A later
  // call replaces the option of an unanswered one.
  T_CORVIO_pMode()->eRecordConfirmation = ePostRecOption;
  s_askSave();
  if (bStopRecord && !s_bFFrecord) T_CORVIO_vSendGmsgCmd(KX_CMD_STOP_RECORD, 0, 0);
}

void T_CORVIO_vDeferBehindRecording(U32 ePostRecOption, U32 u32Index, U32 u32SubIndex, U32 u32Flags, TRAILIX* pContour,
                                    BOOLEAN bStopRecord)
{
  // Everything is stored before the question goes up because the answer runs in another task. A
  // start without a contour passes null, which also frees a contour left from an earlier deferral.
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  s->u32ConfirmIndex = u32Index;
  s->u32ConfirmSubIndex = u32SubIndex;
  s->u32ConfirmFlags = u32Flags;
  s_setDeferredContour(pContour);
  T_CORVIO_vRecordConfirmation(ePostRecOption, bStopRecord);
}

// The start kept behind the question, once the recording is finished; the option goes back.
static void s_startDeferred(void)
{
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  const U32 option = s->eRecordConfirmation;
  // Put back before the start runs, so that a further answer finds nothing left to start.
  s->eRecordConfirmation = POSTREC_JUST_CONFIRM;
  switch (option) {
    case POSTREC_START_BACKTRACK: T_NAV_TWR_vCreateBackTrackTrlx(BACKTRACK_SPACING_M); break;
    case POSTREC_GOTO_WAYPOINT: T_CORVIO_vGotoWaypointIndex(s->u32ConfirmIndex, s->u32ConfirmFlags); break;
    case POSTREC_GOTO_TRAILIX: T_CORVIO_vGotoTrailixIndex(s->u32ConfirmIndex, s->u32ConfirmFlags); break;
    case POSTREC_TRAVEL_ROUTE: {
      // Only the index was kept, so the route is looked up as it is now; one deleted or emptied
      // while the question was open is not started.
      const ROUTE* r = T_NAV_pGetRoute(s->u32ConfirmIndex);
      if (r && r->nCount) T_CORVIO_vRunRoute(r, s->u32ConfirmSubIndex, s->u32ConfirmFlags);
      break;
    }
    // Calls the sending form directly, because T_CORVIO_vStartFollowContourCmd could defer the
    // contour behind a recording again. The message has been sent by the time the record is freed
    // below.
    case POSTREC_START_FTC: T_CORVIO_vStartFollowContourData(s_pDeferredContour); break;
    default: break;
  }
  s_setDeferredContour(nullptr);
}

void T_CORVIO_vRecordTick(void)
{
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  if (!s_bFFrecord || !s->bRecordActive) return;
  // Clearing bRecordActive ends the points and keeps this branch from asking again every second.
  // s_bFFrecord stays set so that the answer still treats the recording as the unit's own.
  if (s_u32TrailixRecordCount >= NAV_TRAILIX_POINTS) {
    s->bRecordActive = FALSE;
    s->eRecordConfirmation = POSTREC_JUST_CONFIRM;
    s_askSave();
    return;
  }
  POINT boat = {};
  DOUBLE metres = 0;
  // Measured from the last point taken, not from the last tick: a boat moving 4 metres a second in
  // a straight line is at 4, 8 and 12 metres, and the point is taken at 12. Without a valid
  // position the tick is skipped.
  if (!s_boat(&boat) || !T_CORVIO_bDistanceMetres(s_tTrailixLastPt, boat, &metres) || metres < RECORD_SPACING_M)
    return;
  s_tTrailixLastPt = boat;
  // Each leg is cut to whole metres, so 12.7 adds 12.
  s->u32DistTraveled += (U32)metres;
  U_NAV_CORVIO_vTrlxRecordPoint(boat);
  s_u32TrailixRecordCount++;
}

static void s_storeOwn(void)
{
  // The navigation task's record is const, so a copy is completed and saved. Without a record or
  // memory nothing is stored and SIID does not move.
  const TRAILIX* recorded = T_NAV_CORVIO_vGetRecordedTrlx();
  TRAILIX* t = recorded ? (TRAILIX*)H_MEMORY_pvMalloc(sizeof(TRAILIX)) : nullptr;
  if (!t) return;
  *t = *recorded;
  TRAILIX_HEADER* h = &t->tHeader;
  // Limited before the points are converted and hashed below.
  if (h->nCount > NAV_TRAILIX_POINTS) h->nCount = NAV_TRAILIX_POINTS;
  const U32 now = s_u32(FCC("IDTM"));
  h->u32DateTime = h->u32DateTimeLastUsed = now;
  // 100 metres become 328 feet, the fraction dropped.
  h->u32TotalLengthFt = (U32)(T_CORVIO_pMode()->u32DistTraveled / 0.3048);  // the distance is kept in metres
  h->u32Style = TRAILIX_STYLE_WIDE_LINE;
  h->u32Visible = 1;
  h->u32Color = 23;
  char name[NAV_NAME_SIZE + 1] = {};
  T_CORVIO_vCopyActiveStr(name, sizeof name);
  // The field is filled up with zeros; a name of full length has no closing zero, so readers must
  // limit their copy.
  memset(h->sName, 0, sizeof h->sName);
  memcpy(h->sName, name, strnlen(name, NAV_NAME_SIZE));
  H_DATABASE_bUpdateValueU32(FCC("SIID"), s_u32(FCC("SIID")) + 1, P_NORMAL);
  U_CORVIO_COMMON_vGenerateTrailixUID(t);
  GMSG_CRVO_U_TRAILIX body = {};
  // The hash covers the points as the link carries them, the same calculation
  // T_CORVIO_vGotoTrailixIndex uses for a stored record whose hash is 0.
  if (T_CORVIO_bTrailixToGmsg(&body, t, TRUE))
    h->u32PointsHash = T_CORVIO_u32PointsHash((const S32*)body.daPoints.pData, (U32)body.daPoints.nCount);
  H_MEMORY_vFree(body.daPoints.pData);
  T_NAV_u16SaveTrailixFromCorvio(t);
  H_MEMORY_vFree(t);
}

void T_CORVIO_vSaveRecording(void)
{
  if (s_bFFrecord) {
    s_storeOwn();
    T_CORVIO_vStatusChange(CORVIO_STATUS_RECORDING, 0);
    s_bFFrecord = FALSE;
  } else {
    // The first parameter carries the answer to the motor: 1 keeps its recording, 0 in
    // T_CORVIO_vDiscardRecording drops it.
    T_CORVIO_vSendGmsgCmd(KX_CMD_SAVE_RECORD, 1, 0);
  }
  // Comes last, so the old recording is finished before the waiting navigation begins.
  s_startDeferred();
}

void T_CORVIO_vDiscardRecording(void)
{
  if (s_bFFrecord) {
    T_CORVIO_vStatusChange(CORVIO_STATUS_RECORDING, 0);
    s_bFFrecord = FALSE;
  } else {
    T_CORVIO_vSendGmsgCmd(KX_CMD_SAVE_RECORD, 0, 0);
  }
  s_startDeferred();
}

// ---- The Mark menu's entries ----

static void s_markAction(BOOLEAN bStart)
{
  U_CORVIO_vRecord(bStart);
  T_NAV_vRemoveMarkMenu();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_CORVIO_vStartRecord(void) { s_markAction(TRUE); }
void T_CORVIO_vStopRecord(void) { s_markAction(FALSE); }

BOOLEAN T_CORVIO_bRegisterCorvioMarkMenu(void)
{
  BOOLEAN added = FALSE;
  if (T_CORVIO_pLink()->bMarkAnchorixMenu) {
    U_MENU_bRegisterFloatingActionMenu(T_NAV_TEXT_Mark, T_NAV_TEXT_Anchorix, nullptr, MENU_MARK_ANCHORIX,
                                       T_CORVIO_vMarkAnchorix, FALSE, M_BASIC);
    added = TRUE;
  }
  if (U_NAV_CORVIO_bIsCorvioConnectedBefore()) {
    // Start and stop exclude each other, and the choice is made while the menu is built; together
    // with the anchorix entry at most two are added.
    if (T_CORVIO_bIsTrailixRecordActive())
      U_MENU_bRegisterFloatingActionMenu(T_NAV_TEXT_Mark, T_NAV_TEXT_StopRecordingTrailix, nullptr,
                                         MENU_MARK_STOP_RECORD_TRAILIX, T_CORVIO_vStopRecord, FALSE, M_BASIC);
    else
      U_MENU_bRegisterFloatingActionMenu(T_NAV_TEXT_Mark, T_NAV_TEXT_RecordTrailix, nullptr, MENU_MARK_RECORD_TRAILIX,
                                         T_CORVIO_vStartRecord, FALSE, M_BASIC);
    added = TRUE;
  }
  return added;
}

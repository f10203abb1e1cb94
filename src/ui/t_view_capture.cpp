// Screen capture and the view notices, and the view task's hand-over to the review: the long
// mark key freezes the picture while the card task saves it; a blinking notice names the
// simulation, point-of-sale and playback modes and running recordings.
#include <stdio.h>
#include <string.h>

#include <atomic>

#include "g_bmp.h"
#include "g_box.h"
#include "g_color.h"
#include "h_database.h"
#include "h_display.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_gauge_seam.h"
#include "t_startup.h"
#include "t_view.h"
#include "t_view_hook.h"
#include "t_view_review.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)
static const char* const s_txtSimMsg[27] = TEXT27("/Simulation Playback Messages");
static const char* const s_txtSnapshotWpt[27] = TEXT27("Screen Snapshot Waypoint");
static const char* const s_txtReviewName[27] = TEXT27("Snapshot and Recording View");
static const char* const s_txtPlayback[27] = TEXT27("Playback");
static const char* const s_txtSimulation[27] = TEXT27("Simulation");
static const char* const s_txtOff[27] = TEXT27("Off");
static const char* const s_txtOn[27] = TEXT27("On");

// Captions of the mode notice: those the review view registers, for any view.
static const char* const s_txtPlaybackPaused = "Playback Paused";
static const char* const s_txtRecording = "Recording";

enum { VISIBLE_TICKS = 3, HIDDEN_TICKS = 8, REC_VISIBLE_TICKS = 2, REC_HIDDEN_TICKS = 3 };

static std::atomic<bool> s_bOkToCapture{true};
static BITMAP* s_pFrozenBitmap = nullptr;
static TIMER_INFO* s_freezeTimer = nullptr;
static U32 s_u32FrozenTicks = 0;
static TIMER_INFO* s_noticeTimer = nullptr;
static bool s_bNoticeLayer = false;
static bool s_bDisplaySimMessage = false;
static U32 s_u32NoticeTicks = 0;
static U32 s_state = STATE_NORMAL_RUN;
static bool s_bSimPlaybackMsgEnabled = true;
static bool s_bSonarRecordDispInProgress = false, s_bTrlxRecordDispInProgress = false;
static bool s_bShowSonarRecMsg = false, s_bShowTrlxRecMsg = false;
static bool s_bFirstRun = true;
static U32 s_u32LastNmea2kId = 0xFFFFFFFFu;  // no 'SNID' seen yet
static DRAW_FUNCTION* s_pNoticeDraw = nullptr;  // the notice registered now

static bool s_isModeState(U32 st) { return st == STATE_SIMULATION || st == STATE_POINT_OF_SALE || st == STATE_PLAYBACK; }
static void s_redraw(void) { T_VIEW_vRequestExpeditedViewUpdate(); }
static bool s_recordingAnnounced(void) { return s_bSonarRecordDispInProgress || s_bTrlxRecordDispInProgress; }

// ---- notices

static void s_noticeTimerStart(void)
{
  if (s_noticeTimer == nullptr) s_noticeTimer = L_TIMER_Allocate();
  L_TIMER_Start(s_noticeTimer, 1000, 1000, SEMA_TIMER_SIM_MSG);
  s_u32NoticeTicks = 0;
}

static void s_noticeShow(DRAW_FUNCTION* pDraw)
{
  s_noticeTimerStart();
  if (s_bNoticeLayer) U_VIEW_bUnRegisterLayer(SIMULATION_MESSAGE_LAYER);
  s_pNoticeDraw = pDraw;
  U_VIEW_bRegisterLayer(pDraw, SIMULATION_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  s_bNoticeLayer = true;
  s_bDisplaySimMessage = true;
  s_redraw();
}

static void s_noticeStop(void)
{
  if (s_noticeTimer != nullptr) L_TIMER_Stop(s_noticeTimer);
  if (s_bNoticeLayer) U_VIEW_bUnRegisterLayer(SIMULATION_MESSAGE_LAYER);
  s_bNoticeLayer = false;
  s_pNoticeDraw = nullptr;
  s_bDisplaySimMessage = false;
  s_redraw();
}

static void s_onStateChanged(U32 st)
{
  bool bWasMode = s_isModeState(s_state);
  s_state = st;
  if (s_recordingAnnounced() || !s_bSimPlaybackMsgEnabled) return;
  if (bWasMode && !s_isModeState(st)) s_noticeStop();
  else if (!bWasMode && s_isModeState(st)) s_noticeShow(T_VIEW_vDrawSimMessage);
}

static void s_onSimMsgSetting(bool bOn)
{
  s_bSimPlaybackMsgEnabled = bOn;
  if (!s_isModeState(s_state) || s_recordingAnnounced()) return;
  if (bOn) s_noticeShow(T_VIEW_vDrawSimMessage);
  else s_noticeStop();
}

static void s_onRecording(bool bSonar, bool bOn)
{
  bool& announced = bSonar ? s_bSonarRecordDispInProgress : s_bTrlxRecordDispInProgress;
  bool other = bSonar ? s_bTrlxRecordDispInProgress : s_bSonarRecordDispInProgress;
  if (bOn) {
    if (announced) return;
    if (!s_recordingAnnounced()) s_noticeShow(T_VIEW_vDrawRecordingMessage);
    announced = true;
    if (!other) (bSonar ? s_bShowSonarRecMsg : s_bShowTrlxRecMsg) = true, (bSonar ? s_bShowTrlxRecMsg : s_bShowSonarRecMsg) = false;
    return;
  }
  if (bSonar && T_VIEW_eSRViewState() == SR_VIEW_RECORDING) T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
  if (!announced) return;
  announced = false;
  if (other) {
    s_bShowSonarRecMsg = !bSonar;
    s_bShowTrlxRecMsg = bSonar;
    return;
  }
  s_noticeStop();
  if (s_isModeState(s_state) && s_bSimPlaybackMsgEnabled) s_noticeShow(T_VIEW_vDrawSimMessage);
}

static void s_onNoticeTick(void)
{
  bool bRec = s_recordingAnnounced();
  U32 visible = bRec ? REC_VISIBLE_TICKS : VISIBLE_TICKS;
  U32 hidden = bRec ? REC_HIDDEN_TICKS : HIDDEN_TICKS;
  s_u32NoticeTicks++;
  if (s_bDisplaySimMessage && s_u32NoticeTicks >= visible) {
    s_u32NoticeTicks = 0;
    s_bDisplaySimMessage = false;
    s_redraw();
  } else if (!s_bDisplaySimMessage && s_u32NoticeTicks >= hidden) {
    s_u32NoticeTicks = 0;
    if (s_bSonarRecordDispInProgress && s_bTrlxRecordDispInProgress) {
      s_bShowSonarRecMsg = !s_bShowSonarRecMsg;
      s_bShowTrlxRecMsg = !s_bShowSonarRecMsg;
    } else if (bRec) {
      s_bShowSonarRecMsg = s_bSonarRecordDispInProgress;
      s_bShowTrlxRecMsg = s_bTrlxRecordDispInProgress;
    }
    s_bDisplaySimMessage = true;
    s_redraw();
  }
}

static BOOLEAN s_fetchBool(FOURCHARID id)
{
  BOOLEAN b = FALSE;
  H_DATABASE_bFetchBoolean(id, &b, nullptr, nullptr);
  return b;
}

void T_VIEW_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  // a registration mailed before the swap may still draw once: only the current notice shows
  if (s_pNoticeDraw != T_VIEW_vDrawSimMessage || s_fetchBool(FCC("CDSM")) || !s_bDisplaySimMessage) return;
  DB_TEXT_TABLE playback = nullptr, sim = nullptr, pos = nullptr;
  if (!T_VIEW_HOOK_bCurrentViewCaptions(&playback, &sim, &pos)) return;
  U32 mode = 0;
  H_DATABASE_bFetchU32(FCC("CPSP"), &mode, nullptr, nullptr);
  bool bPaused = mode == PLAYBACK_MODE_PAUSED || mode == PLAYBACK_MODE_PAUSED_BEGIN || mode == PLAYBACK_MODE_PAUSED_END;
  DB_TEXT_TABLE caption = s_state == STATE_POINT_OF_SALE ? pos : s_state == STATE_PLAYBACK ? playback
                          : s_state == STATE_SIMULATION ? sim : nullptr;
  const char* text = caption != nullptr ? caption[nCurrentLanguage()] : nullptr;
  if (s_state == STATE_PLAYBACK && bPaused) text = s_txtPlaybackPaused;
  if (text != nullptr) U_DIALOG_vDrawDialogGenericNotification(pBitmap, text);
}

void T_VIEW_vDrawRecordingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  DB_TEXT_TABLE unused[3];
  if (s_pNoticeDraw != T_VIEW_vDrawRecordingMessage || !s_bDisplaySimMessage) return;
  if (!T_VIEW_HOOK_bCurrentViewCaptions(&unused[0], &unused[1], &unused[2])) return;
  if (s_bShowTrlxRecMsg) U_DIALOG_vDrawDialogGenericNotification(pBitmap, "Track Recording");
  else if (s_bShowSonarRecMsg) U_DIALOG_vDrawDialogGenericNotification(pBitmap, s_txtRecording);
}

void T_VIEW_vDrawSnapshotPreviewBorder(BITMAP* pBitmap)
{
  for (int i = 0; i < 3; i++) {
    POINT p = {i, i};
    G_BOX_vDraw(pBitmap, gCOLOR_pcolColorTable[241], &p, (U32)(800 - 2 * i), (U32)(480 - 2 * i));
  }
}

// ---- screen capture

void T_VIEW_vSnapshotSaveComplete(void)
{
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_bOkToCapture.store(true);
  T_VIEW_REVIEW_vSnapshotSaved();
}

static void s_unfreeze(void)
{
  if (s_freezeTimer != nullptr) L_TIMER_Stop(s_freezeTimer);
  if (s_pFrozenBitmap == nullptr) return;
  H_DISPLAY_vFreeDisplayBuffer(s_pFrozenBitmap->pBuffer);
  G_BUFFERS_vFreeFullScreenBitmapHeader(s_pFrozenBitmap);
  s_pFrozenBitmap = nullptr;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_sendScreenDump(void)
{
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TMMC"), &mbox, &bValid, nullptr) || !bValid) return;
  MSG_GET_SCREEN_DUMP* m = (MSG_GET_SCREEN_DUMP*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_SCREEN_DUMP;
  m->pBitmap = s_pFrozenBitmap;
  L_MBOX_Send((MBOX)mbox, &m->header.msghdr, NORMAL_PRIORITY, 0);
}

static void s_capture(void)
{
  if (!s_bOkToCapture.load() || s_pFrozenBitmap != nullptr || T_VIEW_REVIEW_bRecording()) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  if (T_VIEW_REVIEW_bPlayback()) H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED, P_NORMAL);
  U32* page = H_DISPLAY_pu32GetDisplayBuffer();
  if (page == nullptr) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  s_pFrozenBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
  s_pFrozenBitmap->pBuffer = page;
  H_DISPLAY_vScreenDump(page);
  if (s_freezeTimer == nullptr) s_freezeTimer = L_TIMER_Allocate();
  L_TIMER_Start(s_freezeTimer, 500, 500, SEMA_TIMER_VIEW_UPDATE);
  s_u32FrozenTicks = 0;
  s_bOkToCapture.store(false);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  s_sendScreenDump();
}

// Counts the refreshes of the frozen picture (the view task draws them); a save that never reports (no card task, or one that hangs)
// lets the picture go after CAPTURE_RELEASE_TICKS expiries, so the screen never stays frozen.
static void s_countFrozen(void)
{
  if (s_pFrozenBitmap == nullptr) return;
  if (++s_u32FrozenTicks >= CAPTURE_RELEASE_TICKS) {
    log_me("[%d]%s: no save reported, the frozen picture is released", __LINE__, __func__);
    s_unfreeze();
    s_bOkToCapture.store(true);
  }
}

BOOLEAN T_VIEW_REVIEW_bFrozen(void) { return s_pFrozenBitmap != nullptr ? TRUE : FALSE; }
static BITMAP* s_frozenPicture(void) { return s_pFrozenBitmap; }

void T_VIEW_REVIEW_vHandleSemaphore(SEMA sema)
{
  switch (sema) {
    case SEMA_KEYBOARD_LONG_MARK: s_capture(); break;
    case SEMA_VIEW_RELEASE_BITMAP: s_unfreeze(); break;
    case SEMA_TIMER_VIEW_UPDATE: s_countFrozen(); break;
    case SEMA_TIMER_SIM_MSG: s_onNoticeTick(); break;
    default: break;
  }
}

// ---- run system, point-of-sale reset and settings

static void s_follow(FOURCHARID id) { H_DATABASE_bRegisterForDataWithConditions(id, M_VIEW, TRUE, FALSE, FALSE); }

// A new NMEA 2000 identity registers the gateway source menus and the unit selectors again
// (outside ice-fishing mode); the first value seen counts as new, so they exist from the start.
static void s_onNmea2kId(U32 u32Id)
{
  if (u32Id == s_u32LastNmea2kId) return;
  s_u32LastNmea2kId = u32Id;
  BOOLEAN bIce = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, nullptr, nullptr) && bIce) return;
  T_GAUGE_SEAM_vRegisterGatewayMenus();
  T_GAUGE_SEAM_vRegisterUnitMenus();
}

static void s_firstRun(void)
{
  // the NMEA 2000 gauge pages are made once, and only outside ice-fishing mode
  BOOLEAN bIceAtStart = FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("SICE"), &bIceAtStart, nullptr, nullptr) || !bIceAtStart)
    T_GAUGE_SEAM_bRunStart();
  BOOLEAN bSuper = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SMSU"), &bSuper, nullptr, nullptr) && bSuper) {
    BOOLEAN bMsg = TRUE;
    if (H_DATABASE_bFetchBoolean(FCC("SMSG"), &bMsg, nullptr, nullptr)) s_bSimPlaybackMsgEnabled = bMsg != FALSE;
    else H_DATABASE_bUpdateEverythingBoolean(FCC("SMSG"), TRUE, P_NORMAL, D_UNKNOWN, s_txtSimMsg, DB_NEVER_STALE);
    static const DB_TEXT_TABLE choices[2] = {s_txtOff, s_txtOn};
    static const U32 values[2] = {0, 1};
    U_MENU_bRegisterMainSelectorMenu(s_txtSimMsg, Setup, MENU_SIM_MSG_MODE, FCC("SMSG"), 2, choices, values,
                                     M_BASIC);
    s_follow(FCC("SMSG"));
  }
  s_follow(FCC("CCST"));
  U32 st = 0;
  if (H_DATABASE_bFetchU32(FCC("CCST"), &st, nullptr, nullptr)) {
    s_state = st;
    if (s_isModeState(st) && s_bSimPlaybackMsgEnabled) s_noticeShow(T_VIEW_vDrawSimMessage);
  }
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSRE"), FALSE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("CPSP"), PLAYBACK_MODE_STOP, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("CPSM"), PLAYBACK_MODE_PAUSED, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
  T_VIEW_vUpdateProgressIcons(PLAYBACK_MODE_STOP);
  for (FOURCHARID id : {FCC("CSRE"), FCC("CPSP"), FCC("CPSM"), FCC("CSD0"), FCC("CSD1"), FCC("IPRA"), FCC("SNID")})
    s_follow(id);
  U32 u32Id = 0;
  H_DATABASE_bFetchU32(FCC("SNID"), &u32Id, nullptr, nullptr);
  s_onNmea2kId(u32Id);
}

static void s_runSystem(void)
{
  if (s_bFirstRun) s_firstRun();
  s_bFirstRun = false;
  H_DATABASE_bUpdateEverythingU32(FCC("SCSC"), 0, P_DEFAULT_SETTING, D_UNKNOWN, s_txtSnapshotWpt, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SVCR"), TRUE, P_DEFAULT_SETTING, D_UNKNOWN, s_txtReviewName,
                                      DB_NEVER_STALE);
  U_VIEW_bRegisterLayer(T_VIEW_vDrawCaptureReviewView, CAPTURE_REVIEW_VIEW_PRIORITY, USED_BY_NONE, 0, FCC("SVCR"),
                        TRUE, s_txtPlayback, s_txtSimulation, s_txtSimulation);
  static const DB_TEXT_TABLE choices[2] = {s_txtOff, s_txtOn};
  static const U32 values[2] = {0, 2};
  U_MENU_bRegisterMainSelectorMenu(s_txtSnapshotWpt, Accessories, MENU_SCREEN_CAPTURE, FCC("SCSC"), 2, choices,
                                   values, M_BASIC);
  U_MENU_bRegisterSwiftelMenu(CAPTURE_REVIEW_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  T_VIEW_REVIEW_vUpdateMenu();
}

static void s_resetPos(void)
{
  H_DATABASE_bUpdateValueU32(FCC("SCSC"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("SVCR"), TRUE, P_NORMAL);
  T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
}

static void s_onNewData(const MESSAGE_NEW_DATA* m)
{
  U32 v = m->dbValue.u32Val;
  switch (m->FourCharId) {
    case FCC("CCST"): s_onStateChanged(v); break;
    case FCC("SMSG"): s_onSimMsgSetting(v != 0); break;
    case FCC("CSRE"): s_onRecording(true, v != 0); break;
    case FCC("IPRA"): s_onRecording(false, v != 0); break;
    case FCC("CSD0"): T_VIEW_REVIEW_vCardChanged(0, v != 0 ? TRUE : FALSE); break;
    case FCC("CSD1"): T_VIEW_REVIEW_vCardChanged(1, v != 0 ? TRUE : FALSE); break;
    case FCC("CPSP"): T_VIEW_REVIEW_vPlaybackModeChanged(v); break;
    case FCC("CPSM"): T_VIEW_vUpdatePlaybackSpeedState(TRUE); break;
    case FCC("SNID"): s_onNmea2kId(v); break;
    default: break;
  }
}

static void s_onKey(const MSG_KEY_CHANGE* k)
{
  if (k->key != 0x010 || U_VIEW_eCurrentView() != CAPTURE_REVIEW_VIEW_PRIORITY) return;
  T_VIEW_bReviewCursor(k->cursor);
}

void T_VIEW_REVIEW_vHandleMail(GENERIC_MESSAGE* g)
{
  switch (g->Cmd) {
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    case CMD_ID_RESET_POS: s_resetPos(); break;
    case CMD_ID_NEW_DATA: s_onNewData((const MESSAGE_NEW_DATA*)g); break;
    case CMD_ID_KEY_CHANGE: s_onKey((const MSG_KEY_CHANGE*)g); break;
    case CMD_ID_PING_START: T_VIEW_REVIEW_vPingStart((const MSG_PING_VIEW_START*)g); break;
    default: break;
  }
}

static const T_VIEW_HOOKS s_hooks = {T_VIEW_REVIEW_vHandleMail, T_VIEW_REVIEW_vHandleSemaphore, s_frozenPicture};

void T_VIEW_REVIEW_vInstall(void)
{
  T_VIEW_HOOK_vInstall(&s_hooks);
  // the view task went past its start before the card task installed these: replay it there
  if (!T_VIEW_HOOK_bRunSystemSeen()) return;
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Cmd = CMD_ID_RUN_SYSTEM;
  L_MBOX_Send(M_VIEW, &m->msghdr, NORMAL_PRIORITY, 0);
}

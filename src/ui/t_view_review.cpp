// Snapshot and recording review: the thumbnail list of the cards in three rotating slots, the
// full-screen snapshot, recording and playback with their figures, the review menu and the
// cursor key. Runs in the view task; the card task fills the slot buffers and sets flags.
#include "t_view_review.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <math.h>

#include <atomic>
#include <mutex>

#include "g_art.h"
#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_display.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_startup.h"
#include "t_view.h"
#include "u_dialog.h"
#include "gp_navig.h"
#include "u_datum.h"
#include "u_file.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)
static const char* const s_txtStartRec[27] = TEXT27("Start Recording");
static const char* const s_txtStopRec[27] = TEXT27("Stop Recording");
static const char* const s_txtDeleteImage[27] = TEXT27("Delete Image");
static const char* const s_txtDeleteRec[27] = TEXT27("Delete Recording");
static const char* const s_txtDeleteAllImages[27] = TEXT27("Delete All Images");
static const char* const s_txtDeleteAllRecs[27] = TEXT27("Delete All Recordings");
static const char* const s_txtStopPlayback[27] = TEXT27("Stop Playback");
static const char* const s_txtPlaybackSpeed[27] = TEXT27("Playback Speed");
static const char* const s_txtNoImages = "No Images Found";
static const char* const s_txtCannotPlay = "Recording Cannot Be Played";

enum { SLOTS = 3, SLOT_X = 35, LIST_PANEL_WIDTH = 271 };
// The y axis grows upwards: index 0, the current entry, sits at 324 near the top of the screen and
// index 2 at 12 near the bottom.
static const S32 s_slotY[SLOTS] = {324, 156, 12};

// A slot's header together with the two buffers its pointers are set to. The storage stays in
// place; scrolling rotates the three pointers below, so a load that was given a header address
// still lands in the right slot.
typedef struct {
  THUMBNAIL_HEADER_TYPE header;
  THUMBNAIL_DATA_FILE data;
  SONAR_RECORD_THUMB_HEADER record;
} SLOT_STORE;

// The positions count from 1 in the card list and belong to the places on the screen, not to the
// slots. A rotation of the slot pointers must therefore shift them as well.
typedef struct {
  U32 u32TopThumbNailPosition;
  U32 u32MiddleThumbNailPosition;
  U32 u32BottomThumbNailPosition;
  int nThumbNailsDisplayed;
  int eScrollState;  // 0 none, 1 up, 2 down, 3 left, 4 right
} THUMBNAIL_SCROLL_INFO;

static SLOT_STORE s_store[SLOTS];
// Never null. The menu, the deletions, the full image and the playback act on the entry in this
// slot, which is also the highlighted one at the top of the list.
static THUMBNAIL_HEADER_TYPE* s_psCurrentThumbnail = &s_store[0].header;
static THUMBNAIL_HEADER_TYPE* s_psNextThumbnail = &s_store[1].header;
static THUMBNAIL_HEADER_TYPE* s_psNextNextThumbnail = &s_store[2].header;
static THUMBNAIL_SCROLL_INFO s_ScreenCaptureScrollInfo;
static SR_VIEW_STATE s_eSRViewState = SR_VIEW_INIT;
// Type of the entry before the current one, THUMBNAIL_NONE at the head of the list. s_moveUp
// decides by it between a rotation and a jump to the end, so it must be renewed whenever the
// current entry changes.
static THUMBNAIL_TYPE s_ePreviousThumbNail = THUMBNAIL_NONE;
// Asks the next drawing of the list to start again from the first entry. It begins as true, so the
// first drawing fills the slots.
static std::atomic<bool> s_bInitialThumbNailSearch{true};
// Type of an entry that has just been saved; the next drawing of the list takes it and jumps to
// the newest entry of that type.
static std::atomic<int> s_eLatestThumbNailType{THUMBNAIL_NONE};
// Wishes of the menu actions, carried out at the end of a list drawing by s_doPendingDeletions.
static bool s_bDeleteCurrentImage = false, s_bDeleteAllImages = false, s_bDeleteAllRecordings = false;
// Set when a deletion is reported complete and cleared as soon as a drawing finds an entry to
// show, so the "No Images Found" dialog appears only while the list is empty.
static std::atomic<bool> s_bAllDeleted{false};
static bool s_bCannotPlay = false;
// The full-size picture in a display page of its own. The view-key task gives the page back
// from its thread when the view changes, so every use of it holds s_imageLock.
static BITMAP* s_pFileImage = nullptr;
static std::mutex s_imageLock;
// Number of the newest picture request. Requests carry their own number and this variable's
// address, so a queued load can be compared with the newest one; raising it outdates all earlier
// requests.
static U32 s_u32LatestRequestID = 0;
// Card the running playback reads from, -1 when there is none; T_VIEW_REVIEW_vCardChanged compares
// it with the slot that lost its card.
static S32 s_s32PlaybackCard = -1;

// Recording figures.
static U32 s_u32TimeFromStartMs, s_u32SizeFromStartKB, s_u32RemainingSizeKB, s_u32TotalFileTimeMs;
// times from the card's size: a large card holds more milliseconds of pings than 32 bits count
static S64 s_s64RemainingTimeMs;
static U64 s_u64TotalCardTimeMs;
static U32 s_u32TotalFileSizeKB, s_u32TotalCardSizeKB, s_u32AvailCardSizeKB;
static U32 s_u32CurPingPeriodMs, s_u32AvgPingPeriodMs, s_u32RecordStartDateTime;
static U8 s_u8DeviceNumber = 0;
// Room for eight characters, a dot, a three-letter extension and the end. A single blank makes
// s_infoRow draw the label without a value.
static char s_sRecordFilename[14] = " ";

// Playback.
static U32 s_u32PlaybackSpeedMenu = 0;
static U32 s_u32StateBeforePlayback = STATE_NORMAL_RUN;
// The state and entry type whose menu items are registered now. s_updateMenu needs them to take
// away exactly those items before it adds others.
static SR_VIEW_STATE s_eMenuState = SR_VIEW_INIT;
static THUMBNAIL_TYPE s_eMenuType = THUMBNAIL_NONE;
static U32 s_u32MenuSpeedList = 0xFFFFFFFF;

// The nine icons of the progress panel.
typedef enum { PI_REWIND, PI_REVERSE, PI_SLOW_REVERSE, PI_PAUSE, PI_SLOW_PLAY, PI_PLAY, PI_FAST_FORWARD, PI_RECORD, PI_STOP, PI_COUNT } PROGRESS_ICON;
typedef enum { PIS_INACTIVE, PIS_ACTIVE, PIS_ACTIVE_FAST, PIS_NOT_AVAILABLE } PROGRESS_ICON_STATE;
static PROGRESS_ICON_STATE s_pProgressIcon[PI_COUNT];
static const POINT s_progressIconAt[PI_COUNT] = {{328, 70}, {399, 70}, {453, 70}, {518, 70}, {572, 70},
                                                 {637, 70}, {685, 70}, {491, 29}, {545, 29}};

// The review's fonts; the languages of 16-bit characters take the Unicode face of the size.
static const FONT_DEF* s_font(U32 u32Size, bool bBold)
{
  // The Unicode faces have no bold variant here, so bBold is ignored; in both branches a size
  // other than 14 or 19 gives the size 17 face.
  if (U_WSTRING_bIsUnicodeLanguage())
    return u32Size == 14 ? arialuni_size14_font_def_ptr : u32Size == 19 ? arialuni_size19_font_def_ptr
                                                                         : arialuni_size17_font_def_ptr;
  if (u32Size == 14) return bBold ? myriad_pro_bold_size14_font_def_ptr : myriad_pro_size14_font_def_ptr;
  if (u32Size == 19) return bBold ? myriad_pro_bold_size19_font_def_ptr : myriad_pro_size19_font_def_ptr;
  return bBold ? myriad_pro_bold_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
}
static const FONT_DEF* s_bold(U32 u32Size) { return s_font(u32Size, true); }
static const FONT_DEF* s_regular(U32 u32Size) { return s_font(u32Size, false); }

static COLOR s_col(U32 n) { return gCOLOR_pcolColorTable[n]; }
static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }
static U32 s_fetchU32(FOURCHARID id, U32 dflt)
{
  // The result of the fetch is not tested: the default is what remains when the database writes
  // nothing to v.
  U32 v = dflt;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}
static void s_writeU32(FOURCHARID id, U32 v) { H_DATABASE_bUpdateValueU32(id, v, P_NORMAL); }

// ---- slots

static void s_emptySlot(THUMBNAIL_HEADER_TYPE* s)
{
  // The type alone tells whether a slot is in use, so the buffers keep their old contents until
  // s_requestLoad clears them.
  s->eType = THUMBNAIL_NONE;
  s->sName[0] = 0;
}

// Must run before a slot is drawn or loaded, because the header pointers are null until then; the
// drawing and the cursor key both call it first. Repeating it is harmless, as it stores the same
// addresses again.
static void s_attachBuffers(void)
{
  for (SLOT_STORE& st : s_store) {
    st.header.snapshot = &st.data;
    st.header.recording = &st.record;
  }
}

static void s_sendLoad(CMD_ID cmd, THUMBNAIL_HEADER_TYPE* s)
{
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  // Without a valid mailbox number the request is dropped silently and the slot keeps the blank
  // contents given by s_requestLoad.
  if (!H_DATABASE_bFetchU32(FCC("TMMC"), &mbox, &bValid, nullptr) || !bValid) return;
  MSG_LOAD_THUMBNAIL* m = (MSG_LOAD_THUMBNAIL*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = cmd;
  // The name goes out as a heap copy, since the slot may be renamed before the card task reads the
  // message. The destination is the slot itself, which is static and so outlives the load.
  m->pFilename = (char*)H_MEMORY_pvMalloc(THUMB_NAME_CHARS);
  snprintf(m->pFilename, THUMB_NAME_CHARS, "%s", s->sName);
  m->pThumbnailDestination = s;
  L_MBOX_Send((MBOX)mbox, &m->header.msghdr, NORMAL_PRIORITY, 0);
}

// Clears the slot's figures and the buffer of its type before asking the card task to fill them,
// so that the previous entry is not shown under the new name while the load is pending.
static void s_requestLoad(THUMBNAIL_HEADER_TYPE* s)
{
  if (s->eType == THUMBNAIL_NONE) return;
  s->bWrongSizeThumbnail = FALSE;
  // A card size of zero tells s_drawProgressBar that the sizes are not known yet, which gives an
  // empty bar instead of a division by zero.
  s->u32CardSizeKB = s->u32CardAvailableKB = 0;
  if (s->eType == THUMBNAIL_RECORDING_TYPE) {
    memset(s->recording, 0, sizeof *s->recording);
    s_sendLoad(CMD_ID_LOAD_RECORDING, s);
  } else {
    s->snapshot->Header.WaypointValid = FALSE;
    for (COLOR& c : s->snapshot->ImageData) c = s_col(34);  // an unfinished load shows a plain box
    s_sendLoad(CMD_ID_LOAD_THUMBNAIL, s);
  }
}

// Expects the current slot to hold a valid name and type, and finds the other two by walking on
// from that name. It stops at the first missing entry, so the slots fill from the top without
// gaps, as the drawing loop requires.
static void s_loadThreeFromCurrent(void)
{
  // Emptied first, so that the early returns below leave no entry of the former list behind.
  s_emptySlot(s_psNextThumbnail);
  s_emptySlot(s_psNextNextThumbnail);
  if (s_psCurrentThumbnail->eType == THUMBNAIL_NONE) return;
  s_requestLoad(s_psCurrentThumbnail);
  s_psNextThumbnail->eType = T_MMC_eFindNextThumbNail(s_psCurrentThumbnail->sName, s_psNextThumbnail->sName,
                                                      &s_ScreenCaptureScrollInfo.u32MiddleThumbNailPosition);
  s_requestLoad(s_psNextThumbnail);
  if (s_psNextThumbnail->eType == THUMBNAIL_NONE) return;
  s_psNextNextThumbnail->eType = T_MMC_eFindNextThumbNail(
      s_psNextThumbnail->sName, s_psNextNextThumbnail->sName, &s_ScreenCaptureScrollInfo.u32BottomThumbNailPosition);
  s_requestLoad(s_psNextNextThumbnail);
}

static THUMBNAIL_TYPE s_findPreviousOf(const char* pName)
{
  // The null pointers leave out the name and the position; only the type is wanted here.
  return T_MMC_eFindPreviousThumbNail(pName, nullptr, nullptr);
}

// Moves the list on by one entry with a single load. With A, B and C in the slots it becomes B, C
// and the entry after C, which reuses the storage of A; positions 4, 5, 6 become 5, 6, 7.
static void s_rotateUp(void)
{
  THUMBNAIL_HEADER_TYPE* old = s_psCurrentThumbnail;
  s_psCurrentThumbnail = s_psNextThumbnail;
  s_psNextThumbnail = s_psNextNextThumbnail;
  s_psNextNextThumbnail = old;
  s_ScreenCaptureScrollInfo.u32TopThumbNailPosition = s_ScreenCaptureScrollInfo.u32MiddleThumbNailPosition;
  s_ScreenCaptureScrollInfo.u32MiddleThumbNailPosition = s_ScreenCaptureScrollInfo.u32BottomThumbNailPosition;
  // Emptied before the search, so the bottom slot stays free when the end of the list is reached.
  s_emptySlot(s_psNextNextThumbnail);
  if (s_psNextThumbnail->eType == THUMBNAIL_NONE) return;
  s_psNextNextThumbnail->eType = T_MMC_eFindNextThumbNail(
      s_psNextThumbnail->sName, s_psNextNextThumbnail->sName, &s_ScreenCaptureScrollInfo.u32BottomThumbNailPosition);
  s_requestLoad(s_psNextNextThumbnail);
}

// The reverse of s_rotateUp: the bottom slot is reused for the entry before the current one. Call
// it only when s_ePreviousThumbNail says that such an entry exists, or the current slot ends up
// empty.
static void s_rotateDown(void)
{
  THUMBNAIL_HEADER_TYPE* old = s_psNextNextThumbnail;
  s_psNextNextThumbnail = s_psNextThumbnail;
  s_psNextThumbnail = s_psCurrentThumbnail;
  s_psCurrentThumbnail = old;
  // The bottom position is set before the middle one; in the other order both would end up with
  // the top position.
  s_ScreenCaptureScrollInfo.u32BottomThumbNailPosition = s_ScreenCaptureScrollInfo.u32MiddleThumbNailPosition;
  s_ScreenCaptureScrollInfo.u32MiddleThumbNailPosition = s_ScreenCaptureScrollInfo.u32TopThumbNailPosition;
  s_psCurrentThumbnail->eType = T_MMC_eFindPreviousThumbNail(s_psNextThumbnail->sName, s_psCurrentThumbnail->sName,
                                                            &s_ScreenCaptureScrollInfo.u32TopThumbNailPosition);
  s_requestLoad(s_psCurrentThumbnail);
  s_ePreviousThumbNail = s_findPreviousOf(s_psCurrentThumbnail->sName);
}

static void s_updateMenu(void);

// Steps to the previous entry, or from position 1 round to the last one. After that jump the last
// entry stands alone, because nothing follows it. Returns false when nothing moved, which becomes
// the bad key click.
static bool s_moveUp(void)
{
  if (s_psCurrentThumbnail->eType == THUMBNAIL_NONE) return false;
  if (s_ePreviousThumbNail != THUMBNAIL_NONE) {
    s_rotateDown();
  } else if (s_ScreenCaptureScrollInfo.u32TopThumbNailPosition == 1) {
    s_emptySlot(s_psNextThumbnail);
    s_emptySlot(s_psNextNextThumbnail);
    s_psCurrentThumbnail->eType =
        T_MMC_eFindLastThumbNail(s_psCurrentThumbnail->sName, &s_ScreenCaptureScrollInfo.u32TopThumbNailPosition);
    s_requestLoad(s_psCurrentThumbnail);
    s_ePreviousThumbNail = s_findPreviousOf(s_psCurrentThumbnail->sName);
  } else {
    return false;
  }
  s_updateMenu();
  return true;
}

static bool s_moveDown(void)
{
  if (s_psNextThumbnail->eType != THUMBNAIL_NONE) {
    // The entry that leaves the top is the new predecessor, so no search of the card list is
    // needed.
    s_ePreviousThumbNail = s_psCurrentThumbnail->eType;
    s_rotateUp();
  } else if (s_psCurrentThumbnail->eType != THUMBNAIL_NONE &&
             s_ScreenCaptureScrollInfo.u32TopThumbNailPosition == T_MMC_u32ThumbNailsInList()) {
    // At the last entry the list wraps to the first by way of the initial search of the next
    // drawing. That search also updates the menu, hence the return without doing it here.
    s_bInitialThumbNailSearch.store(true);
    for (THUMBNAIL_HEADER_TYPE* s : {s_psCurrentThumbnail, s_psNextThumbnail, s_psNextNextThumbnail}) s_emptySlot(s);
    return true;
  } else {
    return false;
  }
  s_updateMenu();
  return true;
}

// ---- review state

static void s_clearFigures(void)
{
  // The total time and size of the file are not cleared: the list drawing worked them out from the
  // thumbnail, and the playback figures subtract from them.
  s_u32TimeFromStartMs = s_u32SizeFromStartKB = 0;
  s_s64RemainingTimeMs = 0;
  s_u64TotalCardTimeMs = 0;
  s_u32RemainingSizeKB = s_u32TotalCardSizeKB = s_u32AvailCardSizeKB = 0;
  snprintf(s_sRecordFilename, sizeof s_sRecordFilename, " ");
}

// Undoes what s_enterPlayback did to 'CCST' and to the shown view; it relies on the value saved
// there.
static void s_restoreStateAndReview(void)
{
  H_DATABASE_bUpdateValueU32(FCC("CCST"), s_u32StateBeforePlayback, P_NORMAL);
  T_VIEW_vSetBackgroundLayer(CAPTURE_REVIEW_VIEW_PRIORITY);
}

static void s_enterPlayback(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("SSQS"), s_fetchU32(FCC("SSPS"), 0), P_NORMAL, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
  // Read before 'CCST' is overwritten on the next line; in the other order leaving the playback
  // would restore STATE_PLAYBACK.
  s_u32StateBeforePlayback = s_fetchU32(FCC("CCST"), STATE_NORMAL_RUN);
  s_writeU32(FCC("CCST"), STATE_PLAYBACK);
  s_writeU32(FCC("CPSP"), PLAYBACK_MODE_FORWARD);
  // The card task can start a playback before the review has read any thumbnail: the start
  // time of the recording is then not known here.
  const SONAR_RECORD_THUMB_HEADER* r = s_psCurrentThumbnail->recording;
  if (r != nullptr)
    H_DATABASE_bUpdateEverythingU32(FCC("CRST"), r->RecordingStartWaypoint.u32DateTime, P_NORMAL, D_UNKNOWN,
                                    nullptr, DB_NEVER_STALE);
  T_VIEW_vSetBackgroundLayer(CHART_PLUS_2D_VIEW_PRIORITY);
  s_u32PlaybackSpeedMenu = 0;
}

// Does the work of leaving the old state and entering the new one. Asking for the present state
// does nothing, so the side effects are not repeated. Callers must open a recording before they
// ask for SR_VIEW_PLAYBACK, since entering it opens no file.
void T_VIEW_vSetSRViewState(SR_VIEW_STATE eState)
{
  SR_VIEW_STATE old = s_eSRViewState;
  if (eState == old) return;
  if (eState == SR_VIEW_RECORDING) {
    H_DATABASE_bUpdateValueBoolean(FCC("CSRE"), TRUE, P_NORMAL);
    s_writeU32(FCC("CPSP"), PLAYBACK_MODE_RECORD);
  }
  if (old == SR_VIEW_RECORDING) {
    BOOLEAN bOn = FALSE;
    // Written only when the flag is still on, so that a recording already switched off elsewhere
    // does not cause a second change.
    if (H_DATABASE_bFetchBoolean(FCC("CSRE"), &bOn, nullptr, nullptr) && bOn)
      H_DATABASE_bUpdateValueBoolean(FCC("CSRE"), FALSE, P_NORMAL);
  }
  if (eState == SR_VIEW_PLAYBACK) s_enterPlayback();
  // Closes the file and forgets the card before the former unit state and the review view come
  // back. The sonar settings are not restored here; T_VIEW_vStopPlayback does that.
  if (old == SR_VIEW_PLAYBACK) {
    T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    s_s32PlaybackCard = -1;
    s_restoreStateAndReview();
  }
  if (eState == SR_VIEW_RECORDING || eState == SR_VIEW_PLAYBACK) s_clearFigures();
  else s_writeU32(FCC("CPSP"), PLAYBACK_MODE_STOP);
  // Stored after the steps above, so whatever they call still sees the old state, and before
  // s_updateMenu, which chooses the items by the new one.
  s_eSRViewState = eState;
  s_updateMenu();
}

SR_VIEW_STATE T_VIEW_eSRViewState(void) { return s_eSRViewState; }

// The returned name points into the current slot and changes with the next scroll or search, so
// copy it if it must last. Without an entry it is an empty string, never null.
const char* T_VIEW_pcCurrentThumbnail(THUMBNAIL_TYPE* peType)
{
  if (peType != nullptr) *peType = s_psCurrentThumbnail->eType;
  return s_psCurrentThumbnail->eType == THUMBNAIL_NONE ? "" : s_psCurrentThumbnail->sName;
}

// ---- the review menu

static void s_removeMenuItems(SR_VIEW_STATE st, THUMBNAIL_TYPE type)
{
  if (st == SR_VIEW_PLAYBACK) {
    // These items are registered for all views, since a playback leaves the review for the chart
    // and 2-D view and must still be stoppable there.
    U_MENU_bUnregisterHotMenuItem(s_txtStopPlayback, USED_BY_ALL, SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtPlaybackSpeed, USED_BY_ALL, SPLIT_FULL_WINDOW);
  } else if (st == SR_VIEW_RECORDING) {
    U_MENU_bUnregisterHotMenuItem(s_txtStopRec, USED_BY_ALL, SPLIT_FULL_WINDOW);
  } else {
    const LAYER_ID v = CAPTURE_REVIEW_VIEW_PRIORITY;
    U_MENU_bUnregisterHotMenuItem(s_txtStartRec, v, SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(type == THUMBNAIL_RECORDING_TYPE ? s_txtDeleteRec : s_txtDeleteImage, v,
                                  SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtDeleteAllImages, v, SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtDeleteAllRecs, v, SPLIT_FULL_WINDOW);
  }
}

// Offers the speeds that make sense at the present point of the recording. List 0 has all eleven,
// list 1 runs from "Pause" to "End", list 2 from "Begin" to "Pause", and list 3 holds "End" alone.
static void s_registerSpeedItem(void)
{
  static const char* const names[11][27] = {
      TEXT27("Begin"), TEXT27("4x Reverse"), TEXT27("2x Reverse"), TEXT27("Reverse"), TEXT27("Slow Reverse"),
      TEXT27("Pause"), TEXT27("Slow Play"),  TEXT27("Play"),       TEXT27("2x Forward"), TEXT27("4x Forward"),
      TEXT27("End")};
  // Static because the menu is handed pointers to both arrays, which must outlive this call.
  static DB_TEXT_TABLE choices[11];
  static U32 values[11];
  U32 first = PLAYBACK_MODE_BEGIN, count = 11;
  if (s_u32PlaybackSpeedMenu == 1) first = PLAYBACK_MODE_PAUSED, count = 6;
  if (s_u32PlaybackSpeedMenu == 2) count = 6;
  if (s_u32PlaybackSpeedMenu == 3) first = PLAYBACK_MODE_END, count = 1;
  for (U32 i = 0; i < count; i++) {
    values[i] = first + i;
    // The modes are consecutive and start at 1, hence the minus one. In list 1 the first value is
    // PLAYBACK_MODE_PAUSED, 6, and names[5] is "Pause".
    choices[i] = names[first + i - 1];
  }
  U_MENU_bRegisterHotSelectorMenu(s_txtPlaybackSpeed, nullptr, MENU_PLAYBACK_SPEED, FCC("CPSM"), count, choices,
                                  values, M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
  s_u32MenuSpeedList = s_u32PlaybackSpeedMenu;
}

static void s_addMenuItems(SR_VIEW_STATE st, THUMBNAIL_TYPE type)
{
  const LAYER_ID v = CAPTURE_REVIEW_VIEW_PRIORITY;
  if (st == SR_VIEW_PLAYBACK) {
    U_MENU_bRegisterHotActionMenu(s_txtStopPlayback, nullptr, MENU_STOP_PLAYBACK, T_VIEW_vStopPlayback, FALSE, M_BASIC,
                                  USED_BY_ALL, SPLIT_FULL_WINDOW);
    s_registerSpeedItem();
  } else if (st == SR_VIEW_RECORDING) {
    U_MENU_bRegisterHotActionMenu(s_txtStopRec, nullptr, MENU_STOP_RECORDING, T_VIEW_vToggleRecordingState, FALSE,
                                  M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
  } else {
    U_MENU_bRegisterHotActionMenu(s_txtStartRec, nullptr, MENU_START_RECORDING, T_VIEW_vToggleRecordingState, FALSE,
                                  M_BASIC, v, SPLIT_FULL_WINDOW);
    // With an empty current slot neither single deletion is offered. The two items that delete all
    // remain, but s_askDelete refuses them as long as no entry is shown.
    if (type == THUMBNAIL_IMAGE_TYPE)
      U_MENU_bRegisterHotActionMenu(s_txtDeleteImage, nullptr, MENU_DELETE_IMAGE, T_VIEW_vDeleteCurrentImage, TRUE,
                                    M_BASIC, v, SPLIT_FULL_WINDOW);
    if (type == THUMBNAIL_RECORDING_TYPE)
      U_MENU_bRegisterHotActionMenu(s_txtDeleteRec, nullptr, MENU_DELETE_RECORDING, T_VIEW_vDeleteCurrentImage, TRUE,
                                    M_BASIC, v, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionMenu(s_txtDeleteAllImages, nullptr, MENU_DELETE_ALL_IMAGES, T_VIEW_vDeleteAllImages,
                                  TRUE, M_BASIC, v, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionMenu(s_txtDeleteAllRecs, nullptr, MENU_DELETE_ALL_RECORDINGS,
                                  T_VIEW_vDeleteAllRecordings, TRUE, M_BASIC, v, SPLIT_FULL_WINDOW);
  }
}

// Brings the menu in line with the state and the type of the current entry. It is cheap to call
// after any change, since nothing is registered anew when both are as before.
static void s_updateMenu(void)
{
  if (s_eSRViewState == SR_VIEW_INIT) s_eSRViewState = SR_VIEW_THUMBNAILS;
  THUMBNAIL_TYPE type = s_psCurrentThumbnail->eType;
  if (s_eSRViewState == s_eMenuState && type == s_eMenuType) {
    // Within a playback the state and type stay the same while the point in the recording changes,
    // so the list of speeds needs a test of its own.
    if (s_eSRViewState == SR_VIEW_PLAYBACK && s_u32MenuSpeedList != s_u32PlaybackSpeedMenu) s_registerSpeedItem();
    return;
  }
  s_removeMenuItems(s_eMenuState, s_eMenuType);
  s_addMenuItems(s_eSRViewState, type);
  s_eMenuState = s_eSRViewState;
  s_eMenuType = type;
}

void T_VIEW_REVIEW_vUpdateMenu(void) { s_updateMenu(); }

// ---- deletions and callbacks

static bool s_mayDelete(void)
{
  return (s_eSRViewState == SR_VIEW_THUMBNAILS || s_eSRViewState == SR_VIEW_FULLIMAGE) &&
         s_psCurrentThumbnail->eType != THUMBNAIL_NONE;
}

// Only notes the wish and asks for a redraw; the deletion itself happens in the list drawing. That
// is why the full image is left first: its own drawing never looks at the flags.
static void s_askDelete(bool* pFlag)
{
  if (!s_mayDelete()) {
    s_click(false);
    return;
  }
  *pFlag = true;
  s_click(true);
  if (s_eSRViewState == SR_VIEW_FULLIMAGE) T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_VIEW_vDeleteCurrentImage(void) { s_askDelete(&s_bDeleteCurrentImage); }
void T_VIEW_vDeleteAllImages(void) { s_askDelete(&s_bDeleteAllImages); }
void T_VIEW_vDeleteAllRecordings(void) { s_askDelete(&s_bDeleteAllRecordings); }

void T_VIEW_vDeleteComplete(void) { s_bAllDeleted.store(true); }
// Besides reporting the end of the work it restarts the search, because entries of the other type
// may still be on the cards.
void T_VIEW_vDeleteAllComplete(void)
{
  s_bAllDeleted.store(true);
  s_bInitialThumbNailSearch.store(true);
}
void T_VIEW_vRecordingSaveComplete(void) { s_eLatestThumbNailType.store(THUMBNAIL_RECORDING_TYPE); }

static void s_sendDelete(const char* pName)
{
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TMMC"), &mbox, &bValid, nullptr) || !bValid) return;
  MSG_DELETE_IMAGE* m = (MSG_DELETE_IMAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_DELETE_IMAGE;
  // The name is copied into the message itself and cut to its field, so the caller's buffer may
  // change right after the call.
  snprintf(m->FileName, sizeof m->FileName, "%s", pName);
  L_MBOX_Send((MBOX)mbox, &m->header.msghdr, NORMAL_PRIORITY, 0);
}

// Sends the deletion and moves a neighbour into the current slot: the next entry if there is one,
// else the previous one, else the slot becomes empty.
static void s_deleteCurrent(void)
{
  char name[THUMB_NAME_CHARS];
  // Copied because the steps below rename or rotate the slot.
  snprintf(name, sizeof name, "%s", s_psCurrentThumbnail->sName);
  THUMBNAIL_TYPE prevType = s_ePreviousThumbNail;
  char prev[THUMB_NAME_CHARS] = "";
  // The predecessor is looked up before the deletion is sent, while the list still holds the name
  // that the search starts from.
  if (prevType != THUMBNAIL_NONE) T_MMC_eFindPreviousThumbNail(name, prev, nullptr);
  s_sendDelete(name);
  if (s_psNextThumbnail->eType != THUMBNAIL_NONE) {
    // s_ePreviousThumbNail stays as it is: what came before the deleted entry now comes before the
    // one that moves up.
    s_rotateUp();
  } else if (prevType != THUMBNAIL_NONE) {
    snprintf(s_psCurrentThumbnail->sName, THUMB_NAME_CHARS, "%s", prev);
    s_psCurrentThumbnail->eType = prevType;
    // The predecessor stands one place earlier in the list; the test keeps the position from
    // falling below 1.
    if (s_ScreenCaptureScrollInfo.u32TopThumbNailPosition > 1) s_ScreenCaptureScrollInfo.u32TopThumbNailPosition--;
    s_requestLoad(s_psCurrentThumbnail);
    s_ePreviousThumbNail = s_findPreviousOf(prev);
  } else {
    s_emptySlot(s_psCurrentThumbnail);
  }
}

// Deleting all has precedence over deleting the current entry. Runs within the list drawing, and
// leaves the flags cleared on every path, so a wish is carried out once.
static void s_doPendingDeletions(void)
{
  if (s_bDeleteAllImages || s_bDeleteAllRecordings) {
    for (THUMBNAIL_HEADER_TYPE* s : {s_psCurrentThumbnail, s_psNextThumbnail, s_psNextNextThumbnail}) s_emptySlot(s);
    // Deleting all uses the same message as a single deletion, with these words in the place of a
    // file name.
    s_sendDelete(s_bDeleteAllImages ? "all images" : "all recordings");
  } else if (s_bDeleteCurrentImage && s_psCurrentThumbnail->eType != THUMBNAIL_NONE) {
    s_deleteCurrent();
  } else {
    // Reached without a wish, or with one for the current entry when the slot has become empty
    // meanwhile; the flag is dropped so that it does not hit an entry loaded later.
    s_bDeleteCurrentImage = false;
    return;
  }
  s_bDeleteAllImages = s_bDeleteAllRecordings = s_bDeleteCurrentImage = false;
  s_updateMenu();
}

// ---- figures

static void s_thumbnailFigures(const SONAR_RECORD_THUMB_HEADER* r)
{
  s_u32TimeFromStartMs = s_u32SizeFromStartKB = 0;
  s_u32TotalFileTimeMs = r->u32TotalTimeMs;
  s_s64RemainingTimeMs = r->u32TotalTimeMs;
  s_u32CurPingPeriodMs = r->u32FirstPingPeriodMs;
  // The product needs 64 bits: 2,000,000 pings of 3,200 bytes are 6,400,000,000 bytes, more than
  // 32 bits hold, and give 6,250,000 KB.
  s_u32TotalFileSizeKB = (U32)((U64)r->u32NumberOfPings * r->u32PingSizeBytes / 1024);
  s_u32RemainingSizeKB = s_u32TotalFileSizeKB;
  // The pings of all beams are counted together, so the average period is multiplied by the number
  // of beams. 60,000 ms with 1,200 pings of two beams give 100 ms, not 50.
  U32 beams = (U32)__builtin_popcount(r->u32BeamMask & 0x1F);  // bits 0-4: beams; above them, settings
  // a recording without pings has no average: the first period stands for it
  s_u32AvgPingPeriodMs = r->u32NumberOfPings == 0
                             ? r->u32FirstPingPeriodMs
                             : (U32)((U64)r->u32TotalTimeMs * beams / r->u32NumberOfPings);
}

static void s_liveFigures(void)
{
  s_u32TimeFromStartMs = s_fetchU32(FCC("CRTS"), 0);
  s_u32SizeFromStartKB = s_fetchU32(FCC("CRBS"), 0) / 1024;
  s_u32CurPingPeriodMs = s_fetchU32(FCC("CRCP"), 0);
  s_u32AvgPingPeriodMs = s_fetchU32(FCC("CRAV"), 0);
  U32 mode = s_fetchU32(FCC("CPSP"), PLAYBACK_MODE_STOP);
  if (s_eSRViewState == SR_VIEW_PLAYBACK) {
    // Backwards, what remains is the way to the start of the file. At 150,000 ms of a file of
    // 600,000 ms that is 150,000 ms, while forwards it is 450,000 ms.
    bool bBackward = mode == PLAYBACK_MODE_END_FILL || (mode >= PLAYBACK_MODE_4XREVERSE && mode <= PLAYBACK_MODE_REVERSE_SLOW);
    s_s64RemainingTimeMs = bBackward ? (S64)s_u32TimeFromStartMs : (S64)s_u32TotalFileTimeMs - s_u32TimeFromStartMs;
    s_u32RemainingSizeKB = bBackward ? s_u32SizeFromStartKB : s_u32TotalFileSizeKB - s_u32SizeFromStartKB;
    return;
  }
  U32 bytesPerPing = s_fetchU32(FCC("CRPB"), 0);
  // Before the ping size is known the remaining figures keep their last values; the division below
  // must not see a zero.
  if (bytesPerPing == 0) return;
  // The comparison keeps the unsigned difference from wrapping round when more has been written
  // than the card had free at the start.
  s_u32RemainingSizeKB = s_u32AvailCardSizeKB > s_u32SizeFromStartKB ? s_u32AvailCardSizeKB - s_u32SizeFromStartKB : 0;
  // Milliseconds of recording per KB, rounded down: an average period of 100 ms with 3,200 bytes
  // per ping gives 102,400 / 3,200 = 32.
  U64 k = (U64)s_u32AvgPingPeriodMs * 1024 / bytesPerPing;
  // Kept in 64 bits: at 128 ms per KB a card of 33,554,432 KB holds 4,294,967,296 ms, one more
  // than 32 bits can count.
  s_u64TotalCardTimeMs = k * s_u32TotalCardSizeKB;
  s_s64RemainingTimeMs = (S64)(k * s_u32RemainingSizeKB);
}

static void s_formatSize(char* out, size_t n, U32 kb, const char* sign)
{
  // From 1,048,576 KB on the size is given in GB, and from 102,400 KB on the decimal of the MB is
  // dropped: 51,200 gives "50.0MB", 204,800 "200MB" and 1,572,864 "1.5GB".
  if (kb > 0xFFFFF) snprintf(out, n, "%s%.1fGB", sign, kb / 1048576.0);
  else if (kb < 102400) snprintf(out, n, "%s%.1fMB", sign, kb / 1024.0);
  else snprintf(out, n, "%s%.0fMB", sign, kb / 1024.0);
}

static void s_formatTime(char* out, size_t n, S64 ms)
{
  // A time below zero is shown as "0:00". Minutes are not carried into hours: 125,000 ms gives
  // "2:05" and 3,600,000 ms gives "60:00".
  if (ms < 0) ms = 0;
  snprintf(out, n, "%lld:%02d", (long long)(ms / 60000), (int)(ms / 1000 % 60));
}

// ---- drawing

static void s_box(BITMAP* b, U32 color, S32 x, S32 y, U32 w, U32 h, bool bFilled)
{
  POINT p = {x, y};
  if (bFilled) G_BOX_vDrawFilled(b, s_col(color), &p, w, h);
  else G_BOX_vDraw(b, s_col(color), &p, w, h);
}

static void s_line(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT a = {x0, y0}, e = {x1, y1};
  G_LINE_vDraw(b, s_col(color), &a, &e);
}

// The review's figures and names are narrow texts: in the 16-bit languages they are drawn and
// measured in their wide form (texts already wide pass unchanged).
typedef struct {
  char acText[2 * 128 + 2];
} REVIEW_TEXT;

// Returns either t itself or the text inside w, so w must live as long as the result is used. An
// empty text needs no widening.
static const char* s_shown(const char* t, REVIEW_TEXT* w)
{
  if (!U_WSTRING_bIsUnicodeLanguage() || t[0] == 0) return t;
  // Cut to 127 characters, because the text is widened in place: at two bytes each with a wide end
  // that takes 256 bytes of the buffer.
  snprintf(w->acText, 128, "%s", t);
  U_WSTRING_vReplaceNarrowWithWide(w->acText);
  return w->acText;
}

static U32 s_width(const FONT_DEF* f, const char* t)
{
  REVIEW_TEXT w;
  return G_STRING_u32GetWidth(f, s_shown(t, &w));
}

static void s_text(BITMAP* b, U32 color, S32 x, S32 y, const FONT_DEF* f, const char* t)
{
  POINT p = {x, y};
  REVIEW_TEXT w;
  G_STRING_vPut(b, s_col(color), &p, f, s_shown(t, &w));
}

static void s_textRight(BITMAP* b, U32 color, S32 xEnd, S32 y, const FONT_DEF* f, const char* t)
{
  s_text(b, color, xEnd - (S32)s_width(f, t), y, f, t);
}

static void s_textCentred(BITMAP* b, U32 color, S32 xMid, S32 y, const FONT_DEF* f, const char* t)
{
  s_text(b, color, xMid - (S32)s_width(f, t) / 2, y, f, t);
}

static void s_background(BITMAP* b, int mode)
{
  // Mode 2 draws just a frame of three nested boxes and fills nothing, so it can go over a
  // picture. The other modes paint both panels and cover everything below them.
  if (mode == 2) {
    for (int i = 0; i < 3; i++) s_box(b, 241, i, i, (U32)(800 - 2 * i), (U32)(480 - 2 * i), false);
    return;
  }
  s_box(b, 32, 0, 0, LIST_PANEL_WIDTH, 480, false);
  s_box(b, 237, 1, 1, LIST_PANEL_WIDTH - 2, 478, true);
  s_line(b, 236, 1, 478, LIST_PANEL_WIDTH - 2, 478);
  s_line(b, 239, LIST_PANEL_WIDTH - 2, 1, LIST_PANEL_WIDTH - 2, 478);
  s_box(b, 239, 1, 1, 6, 477, true);
  s_box(b, 32, 270, 0, 530, 480, false);
  s_box(b, 237, 271, 1, 528, 478, true);
  s_line(b, 236, 271, 478, 798, 478);
  s_box(b, 238, 272, 440, 526, 38, true);
  s_line(b, 239, 272, 439, 797, 439);
  s_line(b, 32, 272, 438, 797, 438);
  s_textCentred(b, 35, 535, 452, s_bold(19), "Screen Snapshot View");
}

static void s_boldBox(BITMAP* b, U32 frame, S32 y)
{
  // Three nested outlines make a frame three pixels thick. The outer one is 206 by 126, which
  // leaves 200 by 120 free from x = 38 on for the contents of the slot.
  for (int i = 0; i < 3; i++) s_box(b, frame, SLOT_X + i, y + i, (U32)(206 - 2 * i), (U32)(126 - 2 * i), false);
}

static void s_icon(BITMAP* b, const ICON* pIcon, S32 x, S32 y)
{
  POINT at = {x, y};
  G_ICON_vPut(b, pIcon, &at);
}

// A small arrow head of the review pointing up (dir 1), down (2), left (3) or right (4).
static void s_arrow(BITMAP* b, S32 x, S32 y, int dir, bool bHighlighted)
{
  U32 color = bHighlighted ? 241 : 35;
  // Eight lines, each two pixels shorter than the one nearer the base. For dir 1 the row at y runs
  // from x to x + 16 and the one at y + 7 from x + 7 to x + 9, the tip.
  for (S32 i = 0; i < 8; i++) {
    if (dir == 1) s_line(b, color, x + i, y + i, x + 16 - i, y + i);
    if (dir == 2) s_line(b, color, x + i, y + 8 - i, x + 16 - i, y + 8 - i);
    if (dir == 3) s_line(b, color, x + i, y + 8 - i, x + i, y + 8 + i);
    if (dir == 4) s_line(b, color, x + 8 - i, y + 8 - i, x + 8 - i, y + 8 + i);
  }
}

static void s_drawPicture(BITMAP* b, const THUMBNAIL_DATA_FILE* d, S32 y)
{
  // As y grows upwards, row 0 of the image data is the lowest row on the screen.
  for (S32 r = 0; r < THUMB_HEIGHT; r++)
    for (S32 c = 0; c < THUMB_WIDTH; c++) G_PIXEL_vPut(b, 38 + c, y + 3 + r, d->ImageData[r * THUMB_WIDTH + c]);
}

// Draws a slot at one of the three places. Place 0 is the current entry and gets the highlighted
// frame and the arrows; the pictures in the other places get a plain frame, and recordings there
// none.
static void s_drawThumbNail(BITMAP* b, const THUMBNAIL_HEADER_TYPE* s, int location)
{
  S32 y = s_slotY[location];
  bool bTop = location == 0;
  U32 frame = bTop ? 241 : 131;
  if (s->eType == THUMBNAIL_RECORDING_TYPE || s->bWrongSizeThumbnail) {
    if (bTop) s_boldBox(b, frame, y);
    s_box(b, 238, 38, y + 3, 200, 120, true);
  }
  if (s->eType == THUMBNAIL_RECORDING_TYPE) {
    char name[13];
    // The name is cut at its dot in a local copy, because the recording's own text is still needed
    // whole by the information panel.
    snprintf(name, sizeof name, "%.11s", s->recording->RecordingStartWaypoint.sName);
    if (char* dot = strchr(name, '.')) *dot = 0;
    s_icon(b, &recording_thumbnail_icon, 75, y + 34);
    s_textCentred(b, 241, 75 + 63, y + 17, s_bold(14), name);
  } else if (s->bWrongSizeThumbnail) {
    s_icon(b, &improper_screen_icon, 91, y + 17);
  } else {
    s_drawPicture(b, s->snapshot, y);
    s_boldBox(b, frame, y);
  }
  if (!bTop) return;
  int scroll = s_ScreenCaptureScrollInfo.eScrollState;
  // Centres the arrow below and above the frame: x = 35 + 92 + 3 = 130, so its 17 pixels have
  // their middle at 138, that of the 206 wide frame.
  S32 ax = SLOT_X + (200 - 16) / 2 + 3;
  s_arrow(b, ax, y + 130, 1, scroll == 1);
  s_arrow(b, ax, y - 8 - 7, 2, scroll == 2);
  // Shown under the same condition under which s_right opens an image in full size.
  if (s->eType == THUMBNAIL_IMAGE_TYPE && !s->bWrongSizeThumbnail) s_arrow(b, SLOT_X + 207, y + (120 - 16) / 2, 4, scroll == 4);
}

// Draws one row and moves y down by 25 for the next. An empty value leaves the row out and y
// unchanged, so no gap appears; a single blank draws the label alone.
static void s_infoRow(BITMAP* b, S32* y, const char* label, const char* value)
{
  if (value[0] == 0) return;
  const FONT_DEF* reg = s_regular(14);
  const FONT_DEF* bold = s_bold(14);
  char l[32];
  snprintf(l, sizeof l, "%s:", label);
  s_text(b, 35, 309, *y, reg, l);
  if (strcmp(value, " ") != 0) {
    S32 vx = 758 - (S32)s_width(bold, value);
    s_text(b, 241, vx, *y, bold, value);
    S32 x0 = 309 + (S32)s_width(reg, l) + 10;
    // The line between label and value is left out when a long value leaves no room for it.
    if (vx - 10 > x0) s_line(b, 236, x0, *y, vx - 10, *y);
  }
  *y -= 25;
}

typedef struct {
  char lat[64], lon[64], time[64], date[64];
} PLACE_TEXT;

// Null until formatters are installed. The place texts then use the plain forms in this file, and
// a null member does the same for its own format.
static std::atomic<const T_VIEW_REVIEW_FORMATS*> s_pFormats{nullptr};

void T_VIEW_REVIEW_vSetFormats(const T_VIEW_REVIEW_FORMATS* pFormats) { s_pFormats.store(pFormats); }

// Degrees and minutes with the hemisphere after a blank.
static void s_formatPosition(char* out, size_t n, double deg, bool bLat)
{
  const T_VIEW_REVIEW_FORMATS* f = s_pFormats.load();
  if (f && f->pfnFormatPosition) {
    char text[64] = "";
    f->pfnFormatPosition(bLat, deg, text, s_fetchU32(FCC("SIPF"), 6));
    snprintf(out, n, "%.*s", (int)(n - 1), text);
    return;
  }
  // The letter carries the sign, so the digits come from the absolute value: a latitude of -33.5
  // gives 33 degrees, 30.000 minutes and S.
  char hemi = bLat ? (deg < 0 ? 'S' : 'N') : (deg < 0 ? 'W' : 'E');
  double a = fabs(deg);
  int whole = (int)a;
  snprintf(out, n, bLat ? "%02d\xb0%06.3f' %c" : "%03d\xb0%06.3f' %c", whole, (a - whole) * 60.0, hemi);
}

// A position in Mercator metres (as 'ILAT' and 'ILON' hold it), in the map datum of 'SDTM' when
// it is set.
static void s_placeText(PLACE_TEXT* t, POINT m, bool bPosition, U32 u32DateTime, bool bTime)
{
  // Writes just the parts asked for. The others keep what the caller put there, so s_slotPlace
  // fills in blanks first.
  if (bPosition) {
    POSITION p{};
    nv_MeterToDegr(&m, &p);
    double lat = p.lat, lon = p.lon;
    U32 datum = 0;
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr)) WGS84_2_Datum(lat, lon, &lat, &lon, (DATUM_PLANE)datum);
    s_formatPosition(t->lat, sizeof t->lat, lat, true);
    s_formatPosition(t->lon, sizeof t->lon, lon, false);
  }
  if (bTime) {
    const T_VIEW_REVIEW_FORMATS* f = s_pFormats.load();
    if (f && f->pfnFormatTime) {
      t->time[0] = t->date[0] = 0;
      f->pfnFormatTime((time_t)u32DateTime, t->time, t->date);
      // An empty time would drop the "Created" row, so a blank takes its place.
      if (t->time[0] == 0) snprintf(t->time, sizeof t->time, " ");
      return;
    }
    // Without a formatter the time is shown in UTC and the date with the month first: 86,400 gives
    // 00:00:00 on 01/02/1970.
    time_t when = (time_t)u32DateTime;
    struct tm tmv;
    gmtime_r(&when, &tmv);
    snprintf(t->time, sizeof t->time, "%02d:%02d:%02d", tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
    // a time of 32 bits falls in the years 1970 to 2106: four digits
    snprintf(t->date, sizeof t->date, "%02u/%02u/%04u", (unsigned)(tmv.tm_mon + 1) % 100u, (unsigned)tmv.tm_mday % 100u,
             (unsigned)(tmv.tm_year + 1900) % 10000u);
  }
}

// The place and time rows of the current slot or of the running recording or playback.
static void s_slotPlace(PLACE_TEXT* t, const THUMBNAIL_HEADER_TYPE* s)
{
  // Blanks keep the rows with their labels when nothing is known; the date has no row of its own,
  // so it is left empty.
  snprintf(t->lat, sizeof t->lat, " ");
  snprintf(t->lon, sizeof t->lon, " ");
  snprintf(t->time, sizeof t->time, " ");
  t->date[0] = 0;
  if (s_eSRViewState == SR_VIEW_RECORDING || s_eSRViewState == SR_VIEW_PLAYBACK) {
    S32 lat = 0, lon = 0;
    BOOLEAN bLat = FALSE, bLon = FALSE;
    H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &bLat, nullptr);
    H_DATABASE_bFetchS32(FCC("ILON"), &lon, &bLon, nullptr);
    // While recording, the clock is the start time plus the elapsed whole seconds; a playback
    // takes the time from 'IDTM' instead.
    U32 when = s_u32RecordStartDateTime + s_u32TimeFromStartMs / 1000;
    if (s_eSRViewState == SR_VIEW_PLAYBACK) when = s_fetchU32(FCC("IDTM"), 0);
    // Both coordinates have to be valid, as one of them alone gives no place.
    s_placeText(t, POINT{lon, lat}, bLat && bLon, when, true);
  } else if (s->eType == THUMBNAIL_IMAGE_TYPE && s->snapshot->Header.WaypointValid) {
    const THUMB_WAYPOINT& w = s->snapshot->Header.Image_Waypoint;
    s_placeText(t, w.pt, true, w.u32DateTime, true);
  } else if (s->eType == THUMBNAIL_RECORDING_TYPE && s->recording->bWaypointValid) {
    const THUMB_WAYPOINT& w = s->recording->RecordingStartWaypoint;
    s_placeText(t, w.pt, true, w.u32DateTime, true);
  }
}

static void s_drawInformation(BITMAP* b, const THUMBNAIL_HEADER_TYPE* s)
{
  s_box(b, 239, 300, 11, 474, 420, false);
  s_box(b, 239, 301, 12, 472, 418, false);
  s_box(b, 238, 302, 13, 472, 416, true);
  char name[32] = "", cur[16] = "", avg[16] = "", remaining[40] = "";
  // While recording or playing back, the running figures are shown whatever type the current slot
  // has: a recording can be started with an image selected.
  bool bLive = s_eSRViewState == SR_VIEW_RECORDING || s_eSRViewState == SR_VIEW_PLAYBACK;
  if (s->eType == THUMBNAIL_IMAGE_TYPE && !bLive) snprintf(name, sizeof name, "%.24s", s->snapshot->Header.Image_Waypoint.sName);
  if (s->eType == THUMBNAIL_RECORDING_TYPE || bLive) {
    // The recording being made is not the entry in the slot, so its name comes from the message
    // handled by T_VIEW_REVIEW_vPingStart.
    const char* n = s_eSRViewState == SR_VIEW_RECORDING ? s_sRecordFilename : s->recording->RecordingStartWaypoint.sName;
    snprintf(name, sizeof name, "%.24s", n);
    snprintf(cur, sizeof cur, "%d mS", (int)s_u32CurPingPeriodMs);
    snprintf(avg, sizeof avg, "%d mS", (int)s_u32AvgPingPeriodMs);
    s_formatTime(remaining, sizeof remaining, s_s64RemainingTimeMs);
    // The size is put right behind the time in the same buffer, so 125,000 ms and 358,400 KB read
    // "2:05-350MB". A playback shows the time alone.
    if (s_eSRViewState != SR_VIEW_PLAYBACK)
      s_formatSize(remaining + strlen(remaining), sizeof remaining - strlen(remaining), s_u32RemainingSizeKB, "-");
  }
  S32 y = 408;
  s_infoRow(b, &y, "Name", name);
  s_infoRow(b, &y, "Current Ping", cur);
  s_infoRow(b, &y, "Average Ping", avg);
  s_infoRow(b, &y, "Remaining", remaining);
  PLACE_TEXT place;
  s_slotPlace(&place, s);
  s_infoRow(b, &y, "Latitude", place.lat);
  s_infoRow(b, &y, "Longitude", place.lon);
  s_infoRow(b, &y, "Created", place.time);
  // The last row has already moved y down by 25, so this puts the date 20 below the time of
  // creation.
  if (place.date[0]) s_textRight(b, 241, 758, y + 5, s_bold(14), place.date);
}

// The bar means something else in each case: the time played of the file, the part of the card a
// recording has written, the length alone for a selected recording, and the used part of the card
// for an image.
static void s_drawProgressBar(BITMAP* b, const THUMBNAIL_HEADER_TYPE* s)
{
  POINT p = {331, 135};
  G_BOX_vDrawRoundedFilled(b, s_col(32), &p, 405, 68, 3);
  const FONT_DEF* f = s_regular(17);
  char end[24] = "";
  double frac = 0;
  bool bTime = true;
  if (s_eSRViewState == SR_VIEW_PLAYBACK) {
    s_formatTime(end, sizeof end, s_u32TotalFileTimeMs);
    frac = s_u32TotalFileTimeMs ? (double)s_u32TimeFromStartMs / s_u32TotalFileTimeMs : 0;
  } else if (s_eSRViewState == SR_VIEW_RECORDING) {
    // The end label gives the time that the card can hold, while the fill is measured in KB
    // written.
    s_formatTime(end, sizeof end, (S64)s_u64TotalCardTimeMs);
    frac = s_u32TotalCardSizeKB ? (double)s_u32SizeFromStartKB / s_u32TotalCardSizeKB : 0;
  } else if (s->eType == THUMBNAIL_RECORDING_TYPE) {
    s_formatTime(end, sizeof end, s_u32TotalFileTimeMs);
  } else {
    bTime = false;
    s_formatSize(end, sizeof end, s->u32CardSizeKB, "");
    frac = s->u32CardSizeKB ? 1.0 - (double)s->u32CardAvailableKB / s->u32CardSizeKB : 0;
  }
  // The figures arrive separately and may not match for a moment; the limits keep the fill inside
  // the bar.
  if (frac > 1) frac = 1;
  if (frac < 0) frac = 0;
  s_text(b, 35, 333, 106, f, bTime ? "0:00" : "0");
  s_textRight(b, 35, 732, 106, f, end);
  U32 w = (U32)(frac * (bTime ? 403 : 401));
  if (w > 0) s_box(b, 241, 333, 137, w, 64, true);
  if (bTime && (s_eSRViewState == SR_VIEW_PLAYBACK || s_eSRViewState == SR_VIEW_RECORDING)) {
    char now[16];
    s_formatTime(now, sizeof now, s_u32TimeFromStartMs);
    // The time is centred under the end of the fill. At a quarter of the file the fill is 100
    // pixels wide and the text has its middle at 331 + 101 - 1 = 431.
    s_textCentred(b, 241, 331 + (S32)(frac * 403 + 0.5) - 1, 213, s_bold(17), now);
  }
}

void T_VIEW_vUpdateProgressIcons(U32 mode)
{
  // All icons are reset first, so that the one lit for the former mode goes out.
  for (PROGRESS_ICON_STATE& st : s_pProgressIcon) st = PIS_INACTIVE;
  switch (mode) {
    case PLAYBACK_MODE_4XREVERSE: s_pProgressIcon[PI_REWIND] = PIS_ACTIVE_FAST; break;
    case PLAYBACK_MODE_2XREVERSE: s_pProgressIcon[PI_REWIND] = PIS_ACTIVE; break;
    case PLAYBACK_MODE_REVERSE: s_pProgressIcon[PI_REVERSE] = PIS_ACTIVE; break;
    case PLAYBACK_MODE_REVERSE_SLOW: s_pProgressIcon[PI_SLOW_REVERSE] = PIS_ACTIVE; break;
    case PLAYBACK_MODE_FORWARD_SLOW: s_pProgressIcon[PI_SLOW_PLAY] = PIS_ACTIVE; break;
    case PLAYBACK_MODE_FORWARD: s_pProgressIcon[PI_PLAY] = PIS_ACTIVE; break;
    case PLAYBACK_MODE_2XFORWARD: s_pProgressIcon[PI_FAST_FORWARD] = PIS_ACTIVE; break;
    case PLAYBACK_MODE_4XFORWARD: s_pProgressIcon[PI_FAST_FORWARD] = PIS_ACTIVE_FAST; break;
    case PLAYBACK_MODE_STOP: s_pProgressIcon[PI_STOP] = PIS_ACTIVE; break;
    case PLAYBACK_MODE_RECORD: s_pProgressIcon[PI_RECORD] = PIS_ACTIVE; break;
    case PLAYBACK_MODE_BEGIN:
    case PLAYBACK_MODE_END: break;
    default:
      // The pause modes have no case of their own and end up here; a mode above
      // PLAYBACK_MODE_PAUSED_END lights nothing.
      if (mode <= PLAYBACK_MODE_PAUSED_END) s_pProgressIcon[PI_PAUSE] = PIS_ACTIVE;
      break;
  }
  // Paused at the beginning, the three backward icons are marked as not available, and the forward
  // ones likewise at the end.
  if (mode == PLAYBACK_MODE_PAUSED_BEGIN)
    for (PROGRESS_ICON i : {PI_REWIND, PI_REVERSE, PI_SLOW_REVERSE}) s_pProgressIcon[i] = PIS_NOT_AVAILABLE;
  if (mode == PLAYBACK_MODE_PAUSED_END)
    for (PROGRESS_ICON i : {PI_SLOW_PLAY, PI_PLAY, PI_FAST_FORWARD}) s_pProgressIcon[i] = PIS_NOT_AVAILABLE;
}

// The keys' pictures by state: inactive, active, active at the higher speed, not available.
static const ICON* const s_apProgressIcon[PI_COUNT][4] = {
    {&rew_inactive_icon, &rew1_active_icon, &rew2_active_icon, &rew_notavail_icon},
    {&playrev_inactive_icon, &playrev_active_icon, &playrev_active_icon, &playrev_notavail_icon},
    {&playrewslow_inactive_icon, &playrewslow_active_icon, &playrewslow_active_icon, &playrewslow_notavail_icon},
    {&pause_inactive_icon, &pause_active_icon, &pause_active_icon, &pause_inactive_icon},
    {&playslow_inactive_icon, &playslow_active_icon, &playslow_active_icon, &playslow_notavail_icon},
    {&play_inactive_icon, &play_active_icon, &play_active_icon, &play_notavail_icon},
    {&ffw_inactive_icon, &ffw1_active_icon, &ffw2_active_icon, &ffw_notavail_icon},
    {&rec_inactive_icon, &rec_active_icon, &rec_active_icon, &rec_inactive_icon},
    {&stop_inactive_icon, &stop_active_icon, &stop_active_icon, &stop_inactive_icon}};

static void s_drawProgressIcons(BITMAP* b)
{
  for (int i = 0; i < PI_COUNT; i++) {
    const int state = s_pProgressIcon[i] == PIS_ACTIVE ? 1 : s_pProgressIcon[i] == PIS_ACTIVE_FAST ? 2
                      : s_pProgressIcon[i] == PIS_NOT_AVAILABLE                               ? 3
                                                                                              : 0;
    s_icon(b, s_apProgressIcon[i][state], s_progressIconAt[i].x, s_progressIconAt[i].y);
  }
}

// Uses the count of slots drawn in the same pass, so it has to be called after
// nThumbNailsDisplayed is set.
static void s_drawScrollBar(BITMAP* b)
{
  U32 n = T_MMC_u32ThumbNailsInList();
  if (n == 0 || s_ScreenCaptureScrollInfo.nThumbNailsDisplayed == 0) return;
  const U32 pos[SLOTS] = {s_ScreenCaptureScrollInfo.u32TopThumbNailPosition,
                          s_ScreenCaptureScrollInfo.u32MiddleThumbNailPosition,
                          s_ScreenCaptureScrollInfo.u32BottomThumbNailPosition};
  U32 lowest = pos[s_ScreenCaptureScrollInfo.nThumbNailsDisplayed - 1];
  // The bar covers the share of three entries among n: with 10 entries 30 percent, 143 pixels.
  // Fewer than three entries fill the whole height, and above 100 entries it stays at 10 pixels.
  S32 h = n < 3 ? 477 : (300 / n > 2 ? (S32)((300 / n) * 477 / 100) : 10);
  // The foot of the bar follows the lowest entry shown. Of 10 entries, the third gives y = 478 -
  // 143 = 335, the top of the track, and the tenth gives y = 1.
  S32 y = 478 - (S32)((lowest * 100 / n) * 477 / 100);
  s_box(b, 240, 1, y, 6, (U32)h, false);
  if (h > 2) s_box(b, 241, 2, y + 1, 4, (U32)(h - 2), true);
  s_line(b, 242, 2, y, 6, y);
  s_line(b, 242, 6, y, 6, y + h - 2);
}

static void s_drawEmptyCard(BITMAP* b)
{
  s_box(b, 241, 35, 324, 206, 126, false);
  s_box(b, 241, 36, 325, 204, 124, false);
  s_box(b, 241, 37, 326, 202, 122, false);
  s_box(b, 238, 38, 327, 200, 120, true);
  s_icon(b, &improper_screen_icon, 91, 357);
  s_textCentred(b, 241, 35 + 103, 341, s_bold(14), s_txtNoImages);
}

static void s_findLatest(void)
{
  // Reading and clearing in one step keeps a save that is reported at this moment from being lost.
  THUMBNAIL_TYPE want = (THUMBNAIL_TYPE)s_eLatestThumbNailType.exchange(THUMBNAIL_NONE);
  if (want == THUMBNAIL_NONE) return;
  s_psCurrentThumbnail->eType =
      T_MMC_eFindLatestThumbnail(s_psCurrentThumbnail->sName, want, &s_ScreenCaptureScrollInfo.u32TopThumbNailPosition);
  if (s_psCurrentThumbnail->eType != THUMBNAIL_NONE) {
    s_loadThreeFromCurrent();
    s_ePreviousThumbNail = s_findPreviousOf(s_psCurrentThumbnail->sName);
    // Cancels a pending initial search, which would otherwise jump from the new entry back to the
    // first one in the same drawing.
    s_bInitialThumbNailSearch.store(false);
  } else {
    s_bInitialThumbNailSearch.store(true);
  }
  s_updateMenu();
}

// FALSE when the card holds nothing: the empty card is drawn.
static bool s_initialSearch(BITMAP* b)
{
  // The flag is cleared only after an entry was found. With an empty card it stays set, so each
  // drawing of the list searches again until something turns up.
  if (!s_bInitialThumbNailSearch.load()) return true;
  s_psCurrentThumbnail->eType =
      T_MMC_eFindFirstThumbNail(s_psCurrentThumbnail->sName, &s_ScreenCaptureScrollInfo.u32TopThumbNailPosition);
  if (s_psCurrentThumbnail->eType == THUMBNAIL_NONE) {
    for (THUMBNAIL_HEADER_TYPE* s : {s_psCurrentThumbnail, s_psNextThumbnail, s_psNextNextThumbnail}) s_emptySlot(s);
    s_updateMenu();
    s_drawEmptyCard(b);
    return false;
  }
  s_loadThreeFromCurrent();
  s_ePreviousThumbNail = THUMBNAIL_NONE;
  s_bInitialThumbNailSearch.store(false);
  s_updateMenu();
  return true;
}

// One pass of the list: settle which entries the slots hold, draw them, and only then carry out
// deletions. The picture drawn in this pass thus still shows the entry that is being deleted.
static void s_drawThumbnails(BITMAP* b)
{
  s_background(b, 3);
  // Goes before the initial search, because it can cancel that search or ask for it.
  s_findLatest();
  s_initialSearch(b);
  if (s_psCurrentThumbnail->eType == THUMBNAIL_RECORDING_TYPE) s_thumbnailFigures(s_psCurrentThumbnail->recording);
  int shown = 0;
  const THUMBNAIL_HEADER_TYPE* slots[SLOTS] = {s_psCurrentThumbnail, s_psNextThumbnail, s_psNextNextThumbnail};
  for (int i = 0; i < SLOTS && slots[i]->eType != THUMBNAIL_NONE; i++, shown++) {
    s_drawThumbNail(b, slots[i], i);
    if (i == 0) {
      s_drawInformation(b, slots[0]);
      s_drawProgressBar(b, slots[0]);
      s_bAllDeleted.store(false);
    }
  }
  s_ScreenCaptureScrollInfo.nThumbNailsDisplayed = shown;
  s_drawScrollBar(b);
  // A highlighted arrow lasts for one drawing.
  s_ScreenCaptureScrollInfo.eScrollState = 0;
  s_doPendingDeletions();
  if (s_bAllDeleted.load())
    U_DIALOG_vDrawDialog(b, s_txtNoImages, s_bold(17), nullptr, nullptr, JUSTIFICATION_CENTER,
                         JUSTIFICATION_CENTER);
  if (s_bCannotPlay)
    U_DIALOG_vDrawDialog(b, s_txtCannotPlay, s_bold(17), nullptr, nullptr, JUSTIFICATION_CENTER,
                         JUSTIFICATION_CENTER);
}

static void s_drawFullImage(BITMAP* b)
{
  bool bPicture = false;
  {
    // The test and the copy share one lock, or the view-key task could give the page back between
    // them.
    std::lock_guard<std::mutex> g(s_imageLock);
    bPicture = s_psCurrentThumbnail->eType == THUMBNAIL_IMAGE_TYPE && s_pFileImage != nullptr;
    if (bPicture) G_BMP_vCopyRegion(s_pFileImage, b, 0, 0, 800);
  }
  // Without a held page, or with a current entry that is no image, the plain panels stand in for
  // the picture.
  if (!bPicture) s_background(b, 1);
  s_background(b, 2);
  int scroll = s_ScreenCaptureScrollInfo.eScrollState;
  s_arrow(b, 400 - 8, 473 - 8, 1, scroll == 1);
  s_arrow(b, 400 - 8, 7, 2, scroll == 2);
  s_arrow(b, 9 + 16, 240 - 8, 3, scroll == 3);
  s_ScreenCaptureScrollInfo.eScrollState = 0;
}

static void s_drawLive(BITMAP* b)
{
  s_background(b, 3);
  if (s_eSRViewState == SR_VIEW_RECORDING || s_eSRViewState == SR_VIEW_PLAYBACK) s_liveFigures();
  s_drawInformation(b, s_psCurrentThumbnail);
  s_drawProgressBar(b, s_psCurrentThumbnail);
  // While recording, the icons are drawn even when the current slot holds an image or nothing.
  if (s_psCurrentThumbnail->eType == THUMBNAIL_RECORDING_TYPE || s_eSRViewState == SR_VIEW_RECORDING) s_drawProgressIcons(b);
  const ICON* mark = &recording_thumbnail_icon;
  s_icon(b, mark, 38 + (200 - (S32)G_ICON_u32GetWidth(mark)) / 2, 324 + (120 - (S32)G_ICON_u32GetHeight(mark)) / 2);
}

void T_VIEW_vDrawCaptureReviewView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  s_attachBuffers();
  switch (s_eSRViewState) {
    case SR_VIEW_INIT:
    case SR_VIEW_THUMBNAILS: s_drawThumbnails(pBitmap); break;
    case SR_VIEW_FULLIMAGE: s_drawFullImage(pBitmap); break;
    case SR_VIEW_RECORDING:
    case SR_VIEW_PLAYBACK: s_drawLive(pBitmap); break;
  }
}

// ---- the full image

// The picture's name: the entry's name cut at its first "." with the extension "PNG".
static char* s_pictureName(const char* pEntry)
{
  // Four bytes more than the longest name leave room for the added extension. The caller owns the
  // result and either hands it on in a message or frees it.
  char* name = (char*)H_MEMORY_pvMalloc(THUMB_NAME_CHARS + 4);
  snprintf(name, THUMB_NAME_CHARS, "%s", pEntry);
  if (char* dot = strchr(name, '.')) *dot = 0;
  U_FILE_vAddExtension(name, "PNG");
  return name;
}

// Sends the load with a new request number, which outdates earlier requests. ack is the semaphore
// passed along with the message, 0 for none. Without a valid mailbox number the name is freed and
// nothing is sent.
static void s_sendLoadBitmap(BITMAP* pBitmap, const char* pEntry, SEMA ack)
{
  char* name = s_pictureName(pEntry);
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TMMC"), &mbox, &bValid, nullptr) || !bValid) {
    H_MEMORY_vFree(name);
    return;
  }
  MSG_LOAD_BITMAP* m = (MSG_LOAD_BITMAP*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_LOAD_BMP;
  m->pBitmap = pBitmap;
  m->pFileName = name;
  m->u32RequestID = ++s_u32LatestRequestID;
  m->pu32LatestRequestID = &s_u32LatestRequestID;
  L_MBOX_Send((MBOX)mbox, &m->header.msghdr, NORMAL_PRIORITY, ack);
}

// The picture of the entry into the full-size page, taken when none is held: FALSE when no
// page is free.
static bool s_loadIntoImagePage(const char* pEntry)
{
  std::lock_guard<std::mutex> g(s_imageLock);
  // A page already held is used again, so stepping from image to image takes no further display
  // page.
  if (s_pFileImage == nullptr) {
    U32* page = H_DISPLAY_pu32GetDisplayBuffer();
    if (page == nullptr) return false;
    s_pFileImage = G_BUFFERS_pCreateFullScreenBitmapHeader();
    s_pFileImage->pBuffer = page;
  }
  // Painted over at once, so that the former picture is not seen until the new one has been
  // loaded.
  G_BMP_vSet(s_pFileImage, s_col(34));
  s_sendLoadBitmap(s_pFileImage, pEntry, 0);
  return true;
}

static bool s_releaseImagePage(void)
{
  std::lock_guard<std::mutex> g(s_imageLock);
  if (s_pFileImage == nullptr) return false;
  ++s_u32LatestRequestID;  // a load still queued for the page is dropped
  // The buffer goes back before its header, which holds the address. The null afterwards makes a
  // second release do nothing but return false.
  H_DISPLAY_vFreeDisplayBuffer(s_pFileImage->pBuffer);
  G_BUFFERS_vFreeFullScreenBitmapHeader(s_pFileImage);
  s_pFileImage = nullptr;
  return true;
}

// Gives back the page but leaves the state alone; T_VIEW_REVIEW_vLeaveFullImage does the opposite.
// Until the state changes, the full image is drawn as plain panels.
void T_VIEW_REVIEW_vDropFullImage(void) { s_releaseImagePage(); }

void T_VIEW_REVIEW_vLeaveFullImage(void)
{
  if (s_eSRViewState == SR_VIEW_FULLIMAGE) T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
}

// Loads the list slots around the image as well, so that leaving the full size returns to a list
// with this image at the top.
static void s_loadFullViewImage(void)
{
  s_loadThreeFromCurrent();
  s_ePreviousThumbNail = s_findPreviousOf(s_psCurrentThumbnail->sName);
  s_loadIntoImagePage(s_psCurrentThumbnail->sName);
  s_updateMenu();
}

// Steps over recordings to the neighbouring image and wraps round at both ends, so a single image
// leads back to itself.
static bool s_stepFullImage(bool bBack)
{
  THUMBNAIL_HEADER_TYPE* s = s_psCurrentThumbnail;
  // The search writes to a local name, as it still reads the slot's name; the slot changes only
  // once an image is found.
  char name[THUMB_NAME_CHARS];
  U32* pos = &s_ScreenCaptureScrollInfo.u32TopThumbNailPosition;
  THUMBNAIL_TYPE t = bBack ? T_MMC_eFindPreviousThumbNailImage(s->sName, name, pos)
                           : T_MMC_eFindNextThumbNailImage(s->sName, name, pos);
  if (t == THUMBNAIL_NONE) t = bBack ? T_MMC_eFindLastThumbNailImage(name, pos) : T_MMC_eFindFirstThumbNailImage(name, pos);
  if (t == THUMBNAIL_NONE) return false;
  snprintf(s->sName, THUMB_NAME_CHARS, "%s", name);
  s->eType = t;
  s_loadFullViewImage();
  return true;
}

// ---- the cursor key

static void s_highlight(int scroll)
{
  s_ScreenCaptureScrollInfo.eScrollState = scroll;
  T_VIEW_vRequestExpeditedViewUpdate();
}

static bool s_openCurrentRecording(void)
{
  char name[THUMB_NAME_CHARS + 4];
  snprintf(name, THUMB_NAME_CHARS, "%s", s_psCurrentThumbnail->sName);
  // the recording is opened before the unit leaves its state: a recording that cannot be
  // played leaves everything as it was
  if (!T_MMC_bOpenPlaybackFile(TRUE, name)) {
    // Shown as a dialog by the list drawing until the next cursor key clears it.
    s_bCannotPlay = true;
    return false;
  }
  s_s32PlaybackCard = T_MMC_s32CardOfName(name);
  T_VIEW_vSetSRViewState(SR_VIEW_PLAYBACK);
  // Comes after the change of state and saves the present sonar settings before it replaces them;
  // T_VIEW_vStopPlayback puts them back.
  T_VIEW_vSetupPlaybackSonar(s_psCurrentThumbnail->recording->u32BeamMask);
  return true;
}

static bool s_right(void)
{
  if (s_eSRViewState == SR_VIEW_PLAYBACK) return T_VIEW_bUpdatePlaybackMode(TRUE) != FALSE;
  if (s_eSRViewState != SR_VIEW_THUMBNAILS) return false;
  THUMBNAIL_HEADER_TYPE* s = s_psCurrentThumbnail;
  if (s->eType == THUMBNAIL_RECORDING_TYPE) return s_openCurrentRecording();
  if (s->eType != THUMBNAIL_IMAGE_TYPE || s->bWrongSizeThumbnail) return false;
  s_highlight(4);
  // When no display page is free the review stays in the list and the key gives the bad click.
  if (!s_loadIntoImagePage(s->sName)) return false;
  T_VIEW_vSetSRViewState(SR_VIEW_FULLIMAGE);
  return true;
}

static bool s_left(void)
{
  if (s_eSRViewState == SR_VIEW_PLAYBACK) return T_VIEW_bUpdatePlaybackMode(FALSE) != FALSE;
  if (s_eSRViewState != SR_VIEW_FULLIMAGE) return false;
  // The view-key task may have taken the page already; the review returns to the list in either
  // case, just without the highlight.
  if (s_releaseImagePage()) s_highlight(3);
  T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
  return true;
}

// Up and down move through the list or the images; right opens the entry and left goes back, but
// during a playback these two change the speed. Other keys give no click and return FALSE.
BOOLEAN T_VIEW_bReviewCursor(CURSOR_POSITION eCursor)
{
  s_attachBuffers();
  // Any further key takes away the notice that a recording cannot be played.
  s_bCannotPlay = false;
  bool bGood = false;
  bool bHandled = true;
  switch (eCursor) {
    case CURSOR_NORTH:
    case CURSOR_SOUTH: {
      bool bUp = eCursor == CURSOR_NORTH;
      s_highlight(bUp ? 1 : 2);
      if (s_eSRViewState == SR_VIEW_THUMBNAILS) bGood = bUp ? s_moveUp() : s_moveDown();
      else if (s_eSRViewState == SR_VIEW_FULLIMAGE) bGood = s_stepFullImage(bUp);
      break;
    }
    case CURSOR_EAST: bGood = s_right(); break;
    case CURSOR_WEST: bGood = s_left(); break;
    default: bHandled = false; break;
  }
  if (bHandled) s_click(bGood);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return bGood ? TRUE : FALSE;
}

// ---- cards and recordings

void T_VIEW_REVIEW_vCardChanged(U8 u8Slot, BOOLEAN bPresent)
{
  // A card put in or taken out changes the list, so the next list drawing starts from its first
  // entry.
  s_bInitialThumbNailSearch.store(true);
  if (bPresent) return;
  bool bRecordingHere = s_eSRViewState == SR_VIEW_RECORDING && s_u8DeviceNumber == u8Slot;
  bool bPlayingHere = s_eSRViewState == SR_VIEW_PLAYBACK && s_s32PlaybackCard == (S32)u8Slot;
  if (bRecordingHere || bPlayingHere) {
    if (bPlayingHere) log_me("[%d]%s: card %d left during playback", __LINE__, __func__, (int)u8Slot);
    // A playback needs the full stop, which restores the sonar settings and their menus. For a
    // recording the change of state is enough, as it switches 'CSRE' off.
    if (bPlayingHere) T_VIEW_vStopPlayback();
    else T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
  }
}

void T_VIEW_REVIEW_vPingStart(const MSG_PING_VIEW_START* m)
{
  // Stored before the state is tested, so the start time is known even if this message arrives
  // ahead of the change to SR_VIEW_RECORDING.
  s_u32RecordStartDateTime = m->u32StartDateTime;
  if (s_eSRViewState != SR_VIEW_RECORDING) return;
  s_u32AvailCardSizeKB = m->u32CardAvailableKB;
  s_u32TotalCardSizeKB = m->u32CardSizeKB;
  s_u8DeviceNumber = m->u8DeviceNumber;
  snprintf(s_sRecordFilename, sizeof s_sRecordFilename, "%.8s", m->sFileName);
  U_FILE_vAddExtension(s_sRecordFilename, "SON");
}

// Loads a picture into the caller's bitmap, with a display page taken when it has none; that page
// is then the caller's. Returns FALSE with the pointer still null when no page is free.
BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** ppBitmap, const char* pName, SEMA sema)
{
  if (*ppBitmap == nullptr) {
    U32* page = H_DISPLAY_pu32GetDisplayBuffer();
    if (page == nullptr) return FALSE;
    *ppBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
    (*ppBitmap)->pBuffer = page;
  }
  G_BMP_vSet(*ppBitmap, s_col(34));
  // Shares the request numbers with the full image of the review, so the newer request of the two
  // outdates the older.
  s_sendLoadBitmap(*ppBitmap, pName, sema);
  return TRUE;
}

// Follows a change of 'CPSP': the icons, the list of speeds on offer and the menu's own value. The
// menu is updated last, since it compares the list chosen here with the registered one.
void T_VIEW_REVIEW_vPlaybackModeChanged(U32 mode)
{
  T_VIEW_vUpdateProgressIcons(mode);
  if (mode >= 1 && mode <= 16) {
    s_u32PlaybackSpeedMenu = 0;
    // At the beginning only pausing and going forward make sense, at the end only pausing and
    // going back.
    if (mode == PLAYBACK_MODE_BEGIN || mode == PLAYBACK_MODE_PAUSED_BEGIN) s_u32PlaybackSpeedMenu = 1;
    if (mode == PLAYBACK_MODE_END || mode == PLAYBACK_MODE_PAUSED_END) s_u32PlaybackSpeedMenu = 2;
    if (mode == PLAYBACK_MODE_END_FILL) s_u32PlaybackSpeedMenu = 3;
  }
  T_VIEW_vUpdatePlaybackSpeedState(FALSE);
  s_updateMenu();
}

// For the snapshot: a capture while the review records is refused.
BOOLEAN T_VIEW_REVIEW_bRecording(void) { return s_eSRViewState == SR_VIEW_RECORDING ? TRUE : FALSE; }
BOOLEAN T_VIEW_REVIEW_bPlayback(void) { return s_eSRViewState == SR_VIEW_PLAYBACK ? TRUE : FALSE; }
BOOLEAN T_VIEW_bIsPlayingBack(void) { return T_VIEW_REVIEW_bPlayback(); }

// The next drawing of the list jumps to the new image.
void T_VIEW_REVIEW_vSnapshotSaved(void) { s_eLatestThumbNailType.store(THUMBNAIL_IMAGE_TYPE); }

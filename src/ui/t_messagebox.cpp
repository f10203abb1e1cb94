// Message boxes: three first-in first-out queues (full-screen boxes, information notices, pane
// boxes) of which only the heads are shown. RES_MESSAGEBOX_CONF guards the queues and the key
// flags; callers take it to queue, the view task to draw (with a 100 ms limit) and this task
// to handle keys and run the answer functions.
#include "t_messagebox.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_chart_data_seam.h"
#include "t_menu_bt_seam.h"
#include "t_messagebox_text.h"
#include "t_screen_seam.h"
#include "t_startup.h"
#include "t_view_nbr.h"
#include "t_view_split.h"
#include "u_keyboard.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// POPUP_SHOWN_LINES is both the height of the phone message window and the length from which it is
// treated as scrollable; s_drawPopup and s_scroll must share it, or the keys would move the window
// past the text. BASEMAP_MESSAGE_SIZE counts bytes, so a wide language gets half as many
// characters.
enum { LINES_PER_BOX = 10, POPUP_SHOWN_LINES = 7, POPUP_WIDTH = 398, BASEMAP_MESSAGE_SIZE = 600 };

static const U32 FULL_KEYS = 0x1FF6F;  // menu, view, exit, zoom, go-to, information; not mark
static const U32 ALL_KEYS_BUT_POWER = 0x1FFFE;
static const TICKS DRAW_LOCK_TICKS = 100;
// 2,000,000 s is 2,000,000,000 ms, just below 2^31 = 2,147,483,648. s_bTimeUp reads a clock
// difference as signed, so a longer lifetime would look expired at once.
static const U32 TIMER_MAX_SECONDS = 2000000;  // keeps the expiry within half the clock's range

// These are tables with one text per language, which s_text indexes with the current language. A
// label picked while a box is queued keeps that language even if the setting changes before the
// box is drawn.
T_MESSAGEBOX_TEXT27(Confirm, "Confirm:");
T_MESSAGEBOX_TEXT27(Confirm_No_Colon, "Confirm");
T_MESSAGEBOX_TEXT27(Warning1, "Warning");
T_MESSAGEBOX_TEXT27(No, "No");
T_MESSAGEBOX_TEXT27(Yes, "Yes");
T_MESSAGEBOX_TEXT27(Cancel, "Cancel");
T_MESSAGEBOX_TEXT27(Unknown, "Unknown");

// s_fillTemplate fills the "#" and "#.###" places strictly in order, so the wording here and the
// argument lists in s_buildBaseMapText must change together.
static const char s_acBasemapUpdate[] =
    "Losing power during this process may corrupt the unit and require shipment to Veltrane Service which is not "
    "covered under the warranty.  Replace # version #.### with # version #.### from MMC/SD card?";
static const char s_acAbortDowngrade[] = "Abort replacing # software version #.### with older version #.### ?";
static const char s_acAbortUpdate[] = "Abort # software update to version #.### ?";
static const char s_acUpdating[] = "Updating # to version #.###. Do not interrupt this operation!";
static const char s_acTarnvale[] = "Veltrane Basemap";
// The placeholders give these two box types a non-null statement and labels. What is drawn comes
// from s_drawPopup and s_drawBaseMap, which take their text elsewhere at drawing time.
static const char s_acPlaceholderBT[] = "BTNC";
static const char s_acPlaceholderMap[] = "IBMU";

// A full-screen box. The record owns its statement copies, but the title, choice texts and icon
// are stored as plain pointers, so whatever a caller passes for them must stay valid until the box
// is gone.
typedef struct MESSAGEBOX_CONF_TAG {
  struct MESSAGEBOX_CONF_TAG* pNext;
  char* pStatement;
  int nLines;
  LINEOFTEXT lines[LINES_PER_BOX];
  MESSAGEBOX_FUNCTION pYes;  // right-hand choice
  MESSAGEBOX_FUNCTION pNo;   // left-hand choice
  const char* pTitle;
  const char* pLeftChoice;
  const char* pRightChoice;
  U32 u32Timer;
  // Clock value in milliseconds at which the box ends; 0 means the lifetime has not started
  // because the box has not been drawn yet.
  U32 u32TimerExpire;
  JUSTIFICATION TextJustification;
  MESSAGE_BOX_TYPE eType;
  const ICON* pIcon;
  U32 u32NumberOfInputLines;
  char* apMultiLineStatement[MESSAGEBOX_MAX_INPUT_LINES];  // [0] is pStatement
  U32 u32Serial;  // tells a record from a later one at the same address
} MESSAGEBOX_CONF_NODE;

// A notice has no choices and no answer functions, so it takes no keys and goes by its timer or by
// a matching removal.
typedef struct MESSAGEBOX_INFO_TAG {
  struct MESSAGEBOX_INFO_TAG* pNext;
  char* pStatement;
  INFO_ICON_TYPE eIcon;
  U32 u32Timer;
  U32 u32TimerExpire;
} MESSAGEBOX_INFO_NODE;

// A box inside one pane of a split view. It has no serial because its key handler unlinks the
// record before running the answer function, so the record need not be found again afterwards.
typedef struct MESSAGEBOX_LOCAL_CONF_TAG {
  struct MESSAGEBOX_LOCAL_CONF_TAG* pNext;
  char* pStatement;
  int nLines;
  LINEOFTEXT lines[LINES_PER_BOX];
  MESSAGEBOX_FUNCTION pYes;
  MESSAGEBOX_FUNCTION pNo;
  const char* pTitle;
  const char* pLeftChoice;
  const char* pRightChoice;
  U32 u32Timer;
  U32 u32TimerExpire;
  JUSTIFICATION TextJustification;
  JUSTIFICATION BoxJustification;
  MESSAGE_BOX_TYPE eType;
  // Database key of the pane's width in percent; 0 leaves the box the full width to the right of
  // the readout origin.
  U32 u32SplitSizeFcid;
  SPLIT_WINDOW_TYPE eViewSplit;
  const ICON* pStatementIcon;
  const ICON* pLeftIcon;
  const ICON* pRightIcon;
} MESSAGEBOX_LOCAL_CONF_NODE;

// ---- state (all under RES_MESSAGEBOX_CONF)

static MESSAGEBOX_CONF_NODE* s_pConf;
static MESSAGEBOX_INFO_NODE* s_pInfo;
static MESSAGEBOX_LOCAL_CONF_NODE* s_pLocalConf;
// Taken and advanced under the lock in s_queueConf, so two tasks queueing at once get different
// serials.
static U32 s_u32NextSerial = 1;
// Read together with s_bLocalKeysRegistered: both false means no keys held, this one alone means
// the full-screen set, both true means the cursor-only set of pane boxes.
static BOOLEAN s_bKeysRegistered;
static BOOLEAN s_bLocalKeysRegistered;
// Line count from the latest pop-up drawing. s_scroll relies on it for its lower limit, so it is
// as fresh as that drawing.
static U8 s_u8TextMsgTotalLine;
static U8 s_u8TextMsgCurrentLine;
// Number of phone messages reported by the latest drawing or by the step to the next message; the
// right key refuses to step on when it is below 2.
static U32 s_u32TotalMsgs;
static U32 s_u32CurrentBaseMap;
static U32 s_u32NewBaseMap;
static U32 s_u32MinorVersion;
// Built as narrow text and then widened in place, which is why s_buildBaseMapText limits the
// narrow length.
static char s_cMessage[BASEMAP_MESSAGE_SIZE];
// FALSE forces the next drawing to build the base-map text again. Together with the state and
// percentage last shown it spares the rebuild while nothing has changed.
static BOOLEAN s_bBasemapMessageSetup;
static U32 s_u32BasemapStateShown;
static U32 s_u32LastPercentShown;

// Holds the lock for a scope, so early returns release it as well. Answer functions run with the
// lock held, so one that queues or removes boxes nests this lock on the same task.
struct ConfLock {
  ConfLock() { L_MUTEX_LockWait(RES_MESSAGEBOX_CONF); }
  ~ConfLock() { L_MUTEX_Unlock(RES_MESSAGEBOX_CONF); }
};

// ---- texts

static const char* s_text(const char* const* table) { return table[nCurrentLanguage()]; }

// The box's own copy of a statement, cut to MESSAGEBOX_STATEMENT_MAX bytes (whole 16-bit units
// in a wide language) and ended by two zero bytes, so it is a terminated text in both forms.
static char* s_pCopyStatement(const char* pText)
{
  if (pText == nullptr) return nullptr;
  BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  size_t n = bWide ? U_WSTRING_u32w_strlen(pText, FALSE) : strlen(pText);
  if (n > MESSAGEBOX_STATEMENT_MAX) n = MESSAGEBOX_STATEMENT_MAX;
  if (bWide) n &= ~(size_t)1;
  // The two extra bytes hold the terminator: one zero byte would not end a text of 16-bit units.
  char* p = (char*)H_MEMORY_pvMalloc(n + 2);
  if (p == nullptr) return nullptr;
  memcpy(p, pText, n);
  p[n] = p[n + 1] = 0;
  return p;
}

static BOOLEAN s_bSameText(const char* a, const char* b)
{
  // Two null texts count as the same, a null and a real one as different; this also keeps null
  // away from strcmp and memcmp.
  if (a == nullptr || b == nullptr) return a == b;
  if (!U_WSTRING_bIsUnicodeLanguage()) return strcmp(a, b) == 0;
  U32 na = U_WSTRING_u32w_strlen(a, FALSE), nb = U_WSTRING_u32w_strlen(b, FALSE);
  // The lengths are compared first, so memcmp stays inside both texts.
  return na == nb && memcmp(a, b, na) == 0;
}

// ---- timers

static std::atomic<U32 (*)(void)> s_pfnNow{nullptr};

static U32 s_u32Now(void)
{
  // The pointer is loaded once, so the null test and the call use the same value even if another
  // thread swaps the clock in between.
  U32 (*pfnNow)(void) = s_pfnNow.load();
  return pfnNow ? pfnNow() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

void T_MESSAGEBOX_vSetClockForTest(U32 (*pfnNowMs)(void)) { s_pfnNow.store(pfnNowMs); }

void T_MESSAGEBOX_vVisit(MESSAGEBOX_VISIT_FN pfnVisit, void* pCtx)
{
  // The visitor runs with the lock held and sees the full boxes in queue order, then the notices;
  // pane boxes are not reported. The text pointers belong to the records, so a visitor that wants
  // to keep one must copy it.
  ConfLock lock;
  for (const MESSAGEBOX_CONF_NODE* p = s_pConf; p != nullptr; p = p->pNext)
    pfnVisit(pCtx, (int)p->eType, p->pStatement, ICON_NULL, p->u32Timer, p->pNo, p->pYes);
  // Type -1 marks a notice, which has no box type and no answer functions.
  for (const MESSAGEBOX_INFO_NODE* p = s_pInfo; p != nullptr; p = p->pNext)
    pfnVisit(pCtx, -1, p->pStatement, p->eIcon, p->u32Timer, nullptr, nullptr);
}

void T_MESSAGEBOX_vShownTitle(char* pcOut, U32 u32Size)
{
  // With no room there is not even space for the terminator. Otherwise snprintf cuts the stored
  // title to fit, and an empty text stands for no box or a box without a title.
  if (u32Size == 0) return;
  ConfLock lock;
  snprintf(pcOut, u32Size, "%s", s_pConf && s_pConf->pTitle ? s_pConf->pTitle : "");
}

// The lifetime starts at the first drawing.
static void s_startTimer(U32 u32Timer, U32* pu32Expire)
{
  // A timer of 0 means the box has no time limit. A non-zero expiry means an earlier drawing
  // started the lifetime, so redrawing does not extend it.
  if (u32Timer == 0 || *pu32Expire != 0) return;
  U32 seconds = u32Timer > TIMER_MAX_SECONDS ? TIMER_MAX_SECONDS : u32Timer;
  *pu32Expire = s_u32Now() + 1000 * seconds;
  // The sum can wrap round to exactly 0, which is reserved for "not started"; one millisecond more
  // keeps the box from starting its lifetime again at each drawing.
  if (*pu32Expire == 0) *pu32Expire = 1;
}

// TRUE once a started lifetime has passed.
static BOOLEAN s_bTimeUp(U32 u32Timer, U32 u32Expire)
{
  // A box without a limit, or one not yet drawn, cannot run out.
  if (u32Timer == 0 || u32Expire == 0) return FALSE;
  // The signed difference survives a wrap of the clock. With an expiry of 100 and a clock of
  // 0xFFFFFFF0 the difference is -116, so the time is not up; at clock 100 it is 0 and the box
  // ends.
  return (S32)(s_u32Now() - u32Expire) >= 0 ? TRUE : FALSE;
}

// ---- keys

static void s_click(BOOLEAN bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// The keyboard is called just when a set is held, but both flags are cleared either way, so the
// next drawing that needs keys registers them afresh.
static void s_giveBackKeys(void)
{
  if (s_bKeysRegistered) U_KEYBOARD_bUnregisterKeys(M_MESSAGEBOX, ALL_KEYS_BUT_POWER);
  s_bKeysRegistered = FALSE;
  s_bLocalKeysRegistered = FALSE;
}

static void T_MESSAGEBOX_vRegisterKeys(BOOLEAN bLocal)
{
  // Drawing calls this each time a box that takes keys is shown, so a set already held is left
  // alone. Changing between the full and the pane set first gives the old one back.
  if (s_bKeysRegistered && s_bLocalKeysRegistered == bLocal) return;
  s_giveBackKeys();
  BOOLEAN bDone;
  if (bLocal) {
    // Pane boxes take just the cursor at view level, leaving the other keys to the view behind
    // them.
    bDone = U_KEYBOARD_bRegisterKeys(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_VIEW);
  } else {
    // Full boxes take two registrations at dialog level, as the cursor needs different settings
    // from the other keys. The cursor is asked for when the first one has succeeded.
    bDone = U_KEYBOARD_bRegisterKeys(M_MESSAGEBOX, FULL_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                     REGISTER_DIALOG_BOX);
    if (bDone)
      U_KEYBOARD_bRegisterKeys(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  }
  // After a refused registration both flags stay FALSE, so a later drawing tries again.
  s_bKeysRegistered = bDone;
  s_bLocalKeysRegistered = bDone && bLocal;
}

// After the head of a queue went: the keys are given back (the next drawing takes them again
// when a box remains) and the pop-up scroll starts again at the top.
static void s_afterHeadRemoved(void)
{
  s_giveBackKeys();
  s_u8TextMsgCurrentLine = 0;
}

// ---- queues

static void s_freeConf(MESSAGEBOX_CONF_NODE* p)
{
  H_MEMORY_vFree(p->pStatement);
  // Starts at 1 because slot 0 is the same pointer as pStatement, freed just above; starting at 0
  // would free it twice.
  for (U32 i = 1; i < MESSAGEBOX_MAX_INPUT_LINES; i++) H_MEMORY_vFree(p->apMultiLineStatement[i]);
  H_MEMORY_vFree(p);
}

static void s_freeLocal(MESSAGEBOX_LOCAL_CONF_NODE* p)
{
  H_MEMORY_vFree(p->pStatement);
  H_MEMORY_vFree(p);
}

// Walks to the last null link and hangs the node there, which gives first-in first-out order. The
// node's own pNext must be null, which the zeroed allocation of the records provides. The caller
// holds the lock.
template <typename NODE>
static void s_append(NODE** ppHead, NODE* p)
{
  while (*ppHead) ppHead = &(*ppHead)->pNext;
  *ppHead = p;
}

static void s_logRemoved(int line, const char* func) { log_me("msgbox [%d] %s ", line, func); }

// Drops the head full box with its texts. The caller must hold the lock and must already have
// copied whatever it still needs from the record, since the record is freed here.
static void T_MESSAGEBOX_vResetConfState(void)
{
  MESSAGEBOX_CONF_NODE* p = s_pConf;
  if (p == nullptr) return;
  s_pConf = p->pNext;
  s_freeConf(p);
  s_afterHeadRemoved();
}

static void T_MESSAGEBOX_vResetLocalConfState(void)
{
  MESSAGEBOX_LOCAL_CONF_NODE* p = s_pLocalConf;
  if (p == nullptr) return;
  s_pLocalConf = p->pNext;
  s_freeLocal(p);
  s_afterHeadRemoved();
}

// Leaves the keys and the scroll position alone, as notices use neither.
static void s_removeInfoHead(void)
{
  MESSAGEBOX_INFO_NODE* p = s_pInfo;
  if (p == nullptr) return;
  s_pInfo = p->pNext;
  H_MEMORY_vFree(p->pStatement);
  H_MEMORY_vFree(p);
}

// The record of that serial, wherever an answer function left it.
static void s_removeConfSerial(U32 u32Serial)
{
  // Finds the record by serial, not by address: an answer function may have freed it, and a new
  // box could have been allocated at the same address. If the serial is gone, nothing happens.
  for (MESSAGEBOX_CONF_NODE** pp = &s_pConf; *pp; pp = &(*pp)->pNext) {
    if ((*pp)->u32Serial != u32Serial) continue;
    if (pp == &s_pConf) {
      // Removing the head also has to give back the keys and reset the scroll; a record further
      // back was not being shown and is simply unlinked below.
      T_MESSAGEBOX_vResetConfState();
      return;
    }
    MESSAGEBOX_CONF_NODE* p = *pp;
    *pp = p->pNext;
    s_freeConf(p);
    return;
  }
}

// ---- queueing

typedef struct {
  // The brace lists in s_add and the fixed-image setup fill this by position, so the field order
  // matters. pLeft belongs with pNo and pRight with pYes: the function names stand for sides, not
  // for the words on the buttons.
  MESSAGE_BOX_TYPE eType;
  const char* pTitle;
  const char* pLeft;
  MESSAGEBOX_FUNCTION pNo;
  const char* pRight;
  MESSAGEBOX_FUNCTION pYes;
  U32 u32Timer;
} CONF_SPEC;

static MESSAGEBOX_CONF_NODE* s_pNewConf(const CONF_SPEC* s)
{
  // The zeroed record leaves pNext, the icon and the unused line slots null, which s_append, the
  // icon matching and s_freeConf rely on.
  MESSAGEBOX_CONF_NODE* p = (MESSAGEBOX_CONF_NODE*)H_MEMORY_pvCalloc(1, sizeof *p);
  if (p == nullptr) return nullptr;
  p->eType = s->eType;
  p->pTitle = s->pTitle;
  p->pLeftChoice = s->pLeft;
  p->pNo = s->pNo;
  p->pRightChoice = s->pRight;
  p->pYes = s->pYes;
  p->u32Timer = s->u32Timer;
  p->u32TimerExpire = 0;
  p->TextJustification = JUSTIFICATION_CENTER;
  p->u32NumberOfInputLines = 1;
  return p;
}

static void s_queueConf(MESSAGEBOX_CONF_NODE* p)
{
  ConfLock lock;
  // The serial is given inside the lock, together with the linking, so a box further back in the
  // queue carries a later serial.
  p->u32Serial = s_u32NextSerial++;
  s_append(&s_pConf, p);
}

static void T_MESSAGEBOX_vAddMessageBox(const CONF_SPEC* s, const char* pStatement)
{
  // The text is copied before the lock is taken, so allocation does not hold up the drawing. A
  // null statement is accepted and queued as such, but when copying a real text fails the box is
  // dropped without notice.
  char* pCopy = s_pCopyStatement(pStatement);
  if (pStatement != nullptr && pCopy == nullptr) return;
  MESSAGEBOX_CONF_NODE* p = s_pNewConf(s);
  if (p == nullptr) {
    H_MEMORY_vFree(pCopy);
    return;
  }
  p->pStatement = pCopy;
  p->apMultiLineStatement[0] = pCopy;
  s_queueConf(p);
}

static void T_MESSAGEBOX_vAddMessageBoxWithIcon(const CONF_SPEC* s, const char* const* ppStatements, U32 u32Count,
                                                const ICON* pIcon)
{
  // Lines beyond the record's slots are cut off. A count of 0 gives a box with a null statement
  // and no lines.
  if (u32Count > MESSAGEBOX_MAX_INPUT_LINES) u32Count = MESSAGEBOX_MAX_INPUT_LINES;
  MESSAGEBOX_CONF_NODE* p = s_pNewConf(s);
  if (p == nullptr) return;
  for (U32 i = 0; i < u32Count; i++) {
    // A null list yields null lines rather than a failure, and so does a null entry within a list.
    const char* pText = ppStatements ? ppStatements[i] : nullptr;
    p->apMultiLineStatement[i] = s_pCopyStatement(pText);
    if (pText != nullptr && p->apMultiLineStatement[i] == nullptr) {
      // s_freeConf frees slot 0 through pStatement, so this must be set before the half-filled
      // record is given up, or the first line would leak.
      p->pStatement = p->apMultiLineStatement[0];
      s_freeConf(p);
      return;
    }
  }
  p->pStatement = p->apMultiLineStatement[0];
  p->u32NumberOfInputLines = u32Count;
  p->pIcon = pIcon;
  s_queueConf(p);
}

static void s_add(MESSAGE_BOX_TYPE eType, const char* pStatement, const char* pTitle, const char* pLeft,
                  MESSAGEBOX_FUNCTION pNo, const char* pRight, MESSAGEBOX_FUNCTION pYes, U32 u32Timer)
{
  const CONF_SPEC s = {eType, pTitle, pLeft, pNo, pRight, pYes, u32Timer};
  T_MESSAGEBOX_vAddMessageBox(&s, pStatement);
}

void T_MESSAGEBOX_vSetupConfMessageWithTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                             BOOLEAN bLeftChoiceAllowed, U32 u32Timer)
{
  // A null left text is how a missing left choice is recorded; the drawing then leaves that button
  // out. The title and labels are picked in the language current at this call.
  s_add(MESSAGE_BOX_TYPE_CONF, pStatement, s_text(Confirm), bLeftChoiceAllowed ? s_text(No) : nullptr, pNo,
        s_text(Yes), pYes, u32Timer);
}

void T_MESSAGEBOX_vSetupConfMessageWithCustomTitle(const char* pTitle, const char* pStatement,
                                                   MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                                   BOOLEAN bLeftChoiceAllowed, U32 u32Timer)
{
  // The caller's title is kept as a pointer, not copied, and the right-hand button says "Confirm"
  // instead of "Yes".
  s_add(MESSAGE_BOX_TYPE_CONF_CUSTOM, pStatement, pTitle, bLeftChoiceAllowed ? s_text(No) : nullptr, pNo,
        s_text(Confirm_No_Colon), pYes, u32Timer);
}

// The left choice is the caller's Yes: its action sits in the left-hand slot.
void T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(const char* pStatement, MESSAGEBOX_FUNCTION pYes,
                                                    MESSAGEBOX_FUNCTION pNo, BOOLEAN bRightChoiceAllowed,
                                                    U32 u32Timer)
{
  s_add(MESSAGE_BOX_TYPE_WARN_SPECIAL, pStatement, s_text(Confirm), s_text(Yes), pYes,
        bRightChoiceAllowed ? s_text(No) : nullptr, pNo, u32Timer);
}

void T_MESSAGEBOX_vSetupConfMessageNoTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                           BOOLEAN bLeftChoiceAllowed, U32 u32Timer)
{
  s_add(MESSAGE_BOX_TYPE_CONF, pStatement, nullptr, bLeftChoiceAllowed ? s_text(No) : nullptr, pNo, s_text(Yes),
        pYes, u32Timer);
}

void T_MESSAGEBOX_vSetupFlipConfMessageNoTitle(const char* pStatement, MESSAGEBOX_FUNCTION pYes,
                                               MESSAGEBOX_FUNCTION pNo, U32 u32Timer)
{
  // The caller's Yes goes into the left-hand slot and its No into the right-hand one. The exit key
  // runs the left-hand function for this type, so here it answers Yes.
  s_add(MESSAGE_BOX_TYPE_CONF, pStatement, nullptr, s_text(Yes), pYes, s_text(No), pNo, u32Timer);
}

void T_MESSAGEBOX_vSetupConfMessageNoTitleWithCancel(const char* pStatement, MESSAGEBOX_FUNCTION pCancel,
                                                     U32 u32Timer)
{
  // The cancel function sits on the left, so both the left key and exit run it; s_rightChoice
  // refuses the right key for this type.
  s_add(MESSAGE_BOX_TYPE_CANCEL_ONLY, pStatement, nullptr, s_text(Cancel), pCancel, nullptr, nullptr, u32Timer);
}

void T_MESSAGEBOX_vSetupWarnMessageWithTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                             BOOLEAN bLeftChoiceAllowed, U32 u32Timer)
{
  s_add(MESSAGE_BOX_TYPE_WARN, pStatement, s_text(Warning1), bLeftChoiceAllowed ? s_text(No) : nullptr, pNo,
        s_text(Yes), pYes, u32Timer);
}

void T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(const char* pTitle, const char* pStatement,
                                                               MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                                               BOOLEAN bLeftChoiceAllowed, U32 u32Timer)
{
  // Yes sits on the left and No on the right. The WARN_SPECIAL type makes the exit key run the
  // right-hand function, so exit means No here.
  s_add(MESSAGE_BOX_TYPE_WARN_SPECIAL, pStatement, pTitle, bLeftChoiceAllowed ? s_text(Yes) : nullptr, pYes,
        s_text(No), pNo, u32Timer);
}

void T_MESSAGEBOX_vSetupBasicMessage(const char* pStatement, U32 u32Timer)
{
  // With neither choices nor functions, this box takes no keys when it is drawn and usually ends
  // by its timer; with a timer of 0 it stays until it is removed.
  s_add(MESSAGE_BOX_TYPE_BASIC, pStatement, nullptr, nullptr, nullptr, nullptr, nullptr, u32Timer);
}

void T_MESSAGEBOX_vSetupBTScanMessage(const char* pStatement, U32 u32Timer)
{
  s_add(MESSAGE_BOX_TYPE_BT_SCAN, pStatement, nullptr, nullptr, nullptr, nullptr, nullptr, u32Timer);
}

static void s_dropPhoneMessage(void) { T_MENU_SEAM_u32BtNextMessage(); }

static BOOLEAN s_bHeadIs(MESSAGE_BOX_TYPE eType)
{
  ConfLock lock;
  return s_pConf != nullptr && s_pConf->eType == eType ? TRUE : FALSE;
}

void T_MESSAGEBOX_vSetupBTMobileMessagePopup(U32)
{
  // A pop-up already at the head shows whichever phone message is current when it is drawn, so a
  // second box is not needed.
  if (s_bHeadIs(MESSAGE_BOX_TYPE_BT_MSG_POPUP)) return;
  // The left key and exit both run the drop function and the box goes. The right key is handled
  // apart in s_rightChoice, which steps to the next message and keeps the box.
  s_add(MESSAGE_BOX_TYPE_BT_MSG_POPUP, s_acPlaceholderBT, nullptr, s_acPlaceholderBT, s_dropPhoneMessage,
        s_acPlaceholderBT, s_dropPhoneMessage, 0);
}

// The state of the dialog lives in the database: 0 asks whether to replace the map, 1 asks whether
// to abort, 2 shows the progress, and 3 makes the next drawing close the dialog. It is also 0 when
// no dialog is under way.
static U32 s_u32BaseMapState(void)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(FCC("IBMU"), &v, nullptr, nullptr);
  return v;
}

void T_MESSAGEBOX_vSetupUpdateBaseMapDialog(U32 u32CurrentVersion, U32 u32NewVersion, U32 u32MinorVersion)
{
  // A state other than 0 means a dialog has passed its first question, so its version numbers must
  // not be overwritten.
  if (s_u32BaseMapState() != 0) {
    printf("Already popup and during the handle, cannot popup again\n");
    return;
  }
  H_DATABASE_bUpdateValueBoolean(FCC("PPOS"), TRUE, P_NORMAL);
  if (s_bHeadIs(MESSAGE_BOX_TYPE_BT_MSG_POPUP)) return;
  {
    // The numbers change together under the lock, so a drawing cannot mix old and new versions,
    // and the cleared flag makes it build a new text.
    ConfLock lock;
    s_u32CurrentBaseMap = u32CurrentVersion;
    s_u32NewBaseMap = u32NewVersion;
    s_u32MinorVersion = u32MinorVersion;
    s_bBasemapMessageSetup = FALSE;
  }
  // Both answer functions are null because s_baseMapKeys handles the keys of this type before the
  // general choice code is reached.
  s_add(MESSAGE_BOX_TYPE_UPDATE_BASE_MAP, s_acPlaceholderMap, nullptr, s_acPlaceholderMap, nullptr,
        s_acPlaceholderMap, nullptr, 0);
}

void T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(const char* pTitle, const char* const* pStatement,
                                                          U32 u32NumberOfInputLines, const char* pLeftText,
                                                          const char* pRightText, MESSAGEBOX_FUNCTION pNo,
                                                          MESSAGEBOX_FUNCTION pYes, const ICON* pIcon, U32 u32Timer,
                                                          BOOLEAN bTextCentered, BOOLEAN bBoxCentered)
{
  // Centred text wins: bBoxCentered counts just when the text is left-justified, where it chooses
  // between a centred box and the screen-wide placement.
  MESSAGE_BOX_TYPE eType = bTextCentered ? MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE
                           : bBoxCentered ? MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED
                                          : MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE;
  const CONF_SPEC s = {eType, pTitle, pLeftText, pNo, pRightText, pYes, u32Timer};
  T_MESSAGEBOX_vAddMessageBoxWithIcon(&s, pStatement, u32NumberOfInputLines, pIcon);
}

static void T_MESSAGEBOX_vAddInfo(const char* pStatement, INFO_ICON_TYPE eIcon, U32 u32Timer)
{
  char* pCopy = s_pCopyStatement(pStatement);
  // Unlike the full boxes, a notice without text is not queued, so a null statement and a failed
  // copy end here alike.
  if (pCopy == nullptr) return;
  MESSAGEBOX_INFO_NODE* p = (MESSAGEBOX_INFO_NODE*)H_MEMORY_pvCalloc(1, sizeof *p);
  if (p == nullptr) {
    H_MEMORY_vFree(pCopy);
    return;
  }
  p->pStatement = pCopy;
  p->eIcon = eIcon;
  p->u32Timer = u32Timer;
  ConfLock lock;
  s_append(&s_pInfo, p);
}

void T_MESSAGEBOX_vSetupInfoMessage(const char* pStatement, U32 u32Timer)
{
  T_MESSAGEBOX_vAddInfo(pStatement, ICON_NULL, u32Timer);
}

void T_MESSAGEBOX_vSetupInfoMessageWithIcon(const char* pStatement, INFO_ICON_TYPE eIcon, U32 u32Timer)
{
  T_MESSAGEBOX_vAddInfo(pStatement, eIcon, u32Timer);
}

// Filled by position in the setup functions below, where several neighbouring fields are pointers
// of the same type; a swapped pair would compile without complaint.
typedef struct {
  MESSAGE_BOX_TYPE eType;
  const char* pTitle;
  const char* pLeft;
  const ICON* pLeftIcon;
  MESSAGEBOX_FUNCTION pNo;
  const char* pRight;
  const ICON* pRightIcon;
  MESSAGEBOX_FUNCTION pYes;
  const ICON* pStatementIcon;
  U32 u32Timer;
  U32 u32Fcid;
  SPLIT_WINDOW_TYPE eSplit;
  U32 u32Position;
} LOCAL_SPEC;

static JUSTIFICATION s_boxJustification(U32 u32Position)
{
  // Position 1 is the top and 2 the bottom; other values, including the 0 passed by the plain
  // confirm functions, centre the box.
  if (u32Position == 1) return JUSTIFICATION_TOP_CENTER;
  if (u32Position == 2) return JUSTIFICATION_BOTTOM_CENTER;
  return JUSTIFICATION_CENTER;
}

static void T_MESSAGEBOX_vAddLocalConfMessageBox(const LOCAL_SPEC* s, const char* pStatement)
{
  char* pCopy = s_pCopyStatement(pStatement);
  // A null statement passes, a failed copy drops the box. The title, labels and icons are stored
  // as the caller's pointers and must outlive the box.
  if (pStatement != nullptr && pCopy == nullptr) return;
  MESSAGEBOX_LOCAL_CONF_NODE* p = (MESSAGEBOX_LOCAL_CONF_NODE*)H_MEMORY_pvCalloc(1, sizeof *p);
  if (p == nullptr) {
    H_MEMORY_vFree(pCopy);
    return;
  }
  p->pStatement = pCopy;
  p->eType = s->eType;
  p->pTitle = s->pTitle;
  p->pLeftChoice = s->pLeft;
  p->pLeftIcon = s->pLeftIcon;
  p->pNo = s->pNo;
  p->pRightChoice = s->pRight;
  p->pRightIcon = s->pRightIcon;
  p->pYes = s->pYes;
  p->pStatementIcon = s->pStatementIcon;
  p->u32Timer = s->u32Timer;
  p->u32SplitSizeFcid = s->u32Fcid;
  p->eViewSplit = s->eSplit;
  p->TextJustification = JUSTIFICATION_CENTER;
  p->BoxJustification = s_boxJustification(s->u32Position);
  ConfLock lock;
  s_append(&s_pLocalConf, p);
}

void T_MESSAGEBOX_vSetupLocalBasicMessage(const char* pStatement, U32 u32Timer, U32 u32Fcid, SPLIT_WINDOW_TYPE eSplit,
                                          U32 u32Position)
{
  // A basic pane box has neither title nor choices and takes no keys when it is drawn.
  const LOCAL_SPEC s = {MESSAGE_BOX_TYPE_BASIC, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, u32Timer, u32Fcid, eSplit, u32Position};
  T_MESSAGEBOX_vAddLocalConfMessageBox(&s, pStatement);
}

void T_MESSAGEBOX_vSetupLocalConfMessageWithTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo,
                                                  MESSAGEBOX_FUNCTION pYes, BOOLEAN bLeftChoiceAllowed, U32 u32Timer,
                                                  U32 u32Fcid, SPLIT_WINDOW_TYPE eSplit)
{
  const LOCAL_SPEC s = {MESSAGE_BOX_TYPE_CONF, s_text(Confirm), bLeftChoiceAllowed ? s_text(No) : nullptr,
                        nullptr, pNo, s_text(Yes), nullptr, pYes, nullptr, u32Timer, u32Fcid, eSplit, 0};
  T_MESSAGEBOX_vAddLocalConfMessageBox(&s, pStatement);
}

void T_MESSAGEBOX_vSetupLocalConfMessageNoTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo,
                                                MESSAGEBOX_FUNCTION pYes, BOOLEAN bLeftChoiceAllowed, U32 u32Timer,
                                                U32 u32Fcid, SPLIT_WINDOW_TYPE eSplit)
{
  const LOCAL_SPEC s = {MESSAGE_BOX_TYPE_CONF, nullptr, bLeftChoiceAllowed ? s_text(No) : nullptr,
                        nullptr, pNo, s_text(Yes), nullptr, pYes, nullptr, u32Timer, u32Fcid, eSplit, 0};
  T_MESSAGEBOX_vAddLocalConfMessageBox(&s, pStatement);
}

void T_MESSAGEBOX_vSetupLocalConfMessageWithTitleAndLabels(const char* pTitle, const char* pStatement,
                                                           const ICON* pStatementIcon, const char* pLeftLabel,
                                                           const ICON* pLeftIcon, MESSAGEBOX_FUNCTION pNo,
                                                           const char* pRightLabel, const ICON* pRightIcon,
                                                           MESSAGEBOX_FUNCTION pYes, BOOLEAN bLeftChoiceAllowed,
                                                           U32 u32Timer, U32 u32Fcid, SPLIT_WINDOW_TYPE eSplit,
                                                           U32 u32Position)
{
  // Disallowing the left choice drops both its label and its icon, since either one alone would
  // make s_drawLocal show the button. The function is stored regardless.
  const LOCAL_SPEC s = {MESSAGE_BOX_TYPE_CONF, pTitle, bLeftChoiceAllowed ? pLeftLabel : nullptr,
                        bLeftChoiceAllowed ? pLeftIcon : nullptr, pNo, pRightLabel, pRightIcon, pYes,
                        pStatementIcon, u32Timer, u32Fcid, eSplit, u32Position};
  T_MESSAGEBOX_vAddLocalConfMessageBox(&s, pStatement);
}

// ---- removal

// The keys once boxes were removed: a full box left at the head holds them as it is drawn, but a
// basic one takes none, so the keys of a removed box before it go back; with no full box left,
// the pane boxes' keys.
static void s_adjustKeysAfterRemoval(void)
{
  if (s_pConf != nullptr) {
    if (s_pConf->eType == MESSAGE_BOX_TYPE_BASIC && s_bKeysRegistered && !s_bLocalKeysRegistered) s_giveBackKeys();
    return;
  }
  if (s_pLocalConf != nullptr) {
    // If the full-screen set is still held, the registration gives it back before taking the
    // cursor for the pane box.
    if (!s_bLocalKeysRegistered) T_MESSAGEBOX_vRegisterKeys(TRUE);
  } else if (s_bKeysRegistered) {
    s_giveBackKeys();
  }
}

template <typename NODE, typename MATCH, typename FREE>
static BOOLEAN s_removeWhere(NODE** ppHead, MATCH match, FREE freeNode, const char* func)
{
  BOOLEAN bHeadGone = FALSE;
  // pp points at the link to the current record, so the head and later records are unlinked the
  // same way. After a removal pp stays put, because the link already leads to the next record,
  // which must be tested too.
  for (NODE** pp = ppHead; *pp;) {
    if (!match(*pp)) {
      pp = &(*pp)->pNext;
      continue;
    }
    NODE* p = *pp;
    // This is also true for a record that became the head by earlier removals in this pass. The
    // result tells the caller whether the shown box changed; removing waiting boxes alone gives
    // FALSE.
    if (pp == ppHead) {
      bHeadGone = TRUE;
      s_logRemoved(__LINE__, func);
    }
    *pp = p->pNext;
    freeNode(p);
  }
  return bHeadGone;
}

void T_MESSAGEBOX_vRemoveAllMatching(const char* pStatement)
{
  ConfLock lock;
  BOOLEAN bGone = s_removeWhere(
      &s_pConf, [&](MESSAGEBOX_CONF_NODE* p) { return s_bSameText(p->pStatement, pStatement); }, s_freeConf,
      __func__);
  bGone |= s_removeWhere(
      &s_pLocalConf, [&](MESSAGEBOX_LOCAL_CONF_NODE* p) { return s_bSameText(p->pStatement, pStatement); },
      s_freeLocal, __func__);
  // Another box may now be shown, and its text must start at the first line. Removing just waiting
  // boxes leaves the scroll position alone.
  if (bGone) s_u8TextMsgCurrentLine = 0;
  s_adjustKeysAfterRemoval();
}

void T_MESSAGEBOX_vRemoveAllMatchingIcon(const ICON* pIcon)
{
  ConfLock lock;
  BOOLEAN bGone = pIcon != nullptr && s_removeWhere(
      &s_pConf, [&](MESSAGEBOX_CONF_NODE* p) { return p->pIcon == pIcon; }, s_freeConf, __func__);
  bGone |= s_removeWhere(
      &s_pLocalConf, [&](MESSAGEBOX_LOCAL_CONF_NODE* p) { return p->pStatementIcon == pIcon; }, s_freeLocal,
      __func__);
  if (bGone) s_u8TextMsgCurrentLine = 0;
  s_adjustKeysAfterRemoval();
}

static void s_freeInfo(MESSAGEBOX_INFO_NODE* p)
{
  H_MEMORY_vFree(p->pStatement);
  H_MEMORY_vFree(p);
}

void T_MESSAGEBOX_vRemoveAllMatchingInfo(const char* pStatement)
{
  ConfLock lock;
  // The result is not needed, as a removed notice held no keys and no scroll position.
  s_removeWhere(
      &s_pInfo, [&](MESSAGEBOX_INFO_NODE* p) { return s_bSameText(p->pStatement, pStatement); }, s_freeInfo,
      __func__);
}

void T_MESSAGEBOX_vRemoveBaseMapUpdate(void)
{
  ConfLock lock;
  BOOLEAN bGone = s_removeWhere(
      &s_pConf, [](MESSAGEBOX_CONF_NODE* p) { return p->eType == MESSAGE_BOX_TYPE_UPDATE_BASE_MAP; }, s_freeConf,
      __func__);
  // Giving back the keys is enough: the next drawing registers them again if the new head wants
  // them.
  if (bGone) s_afterHeadRemoved();
}

// ---- drawing

static const FONT_DEF* s_pFont(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
}

static const char* s_typeTitle(const MESSAGEBOX_CONF_NODE* p)
{
  // CONF and WARN boxes take their title from the type, in the language current at the drawing,
  // whatever pTitle holds. The three types after them show the stored title, and other types get
  // none.
  switch (p->eType) {
    case MESSAGE_BOX_TYPE_CONF: return s_text(Confirm);
    case MESSAGE_BOX_TYPE_WARN: return s_text(Warning1);
    case MESSAGE_BOX_TYPE_CONF_CUSTOM:
    case MESSAGE_BOX_TYPE_WARN_SPECIAL:
    case MESSAGE_BOX_TYPE_CANCEL_ONLY: return p->pTitle;
    default: return nullptr;
  }
}

static void s_drawConfirm(BITMAP* b, const MESSAGEBOX_CONF_NODE* p)
{
  // A basic box is drawn as the bare statement, even if its record held labels.
  BOOLEAN bBasic = p->eType == MESSAGE_BOX_TYPE_BASIC;
  U_DIALOG_vDrawDialogWithConfirm(b, bBasic ? nullptr : s_typeTitle(p), p->pStatement, s_pFont(),
                                  bBasic ? nullptr : p->pLeftChoice, bBasic ? nullptr : p->pRightChoice,
                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER,
                                  !bBasic && p->pLeftChoice != nullptr, !bBasic && p->pRightChoice != nullptr, FALSE,
                                  0);
}

static void s_drawFixedImage(BITMAP* b, const MESSAGEBOX_CONF_NODE* p)
{
  // Of the three image types one centres the text in a centred box, one puts left-justified text
  // in a centred box, and the screen-wide one joins left-justified text with the screen-centred
  // placement.
  JUSTIFICATION eText = p->eType == MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE ? JUSTIFICATION_CENTER
                                                                               : JUSTIFICATION_LEFT;
  JUSTIFICATION eBox = p->eType == MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE
                           ? JUSTIFICATION_SCREEN_CENTER
                           : JUSTIFICATION_CENTER;
  U_DIALOG_vDrawDialogWithFixedImage(b, p->pTitle, p->apMultiLineStatement, p->u32NumberOfInputLines, s_pFont(),
                                     p->pLeftChoice, p->pRightChoice, eText, eBox, p->pLeftChoice != nullptr,
                                     p->pRightChoice != nullptr, FALSE, 0, p->pIcon);
}

// The phone message of the pop-up, at most MESSAGEBOX_POPUP_TEXT_MAX characters, widened in a
// wide language; pOut holds 2 * (MESSAGEBOX_POPUP_TEXT_MAX + 1) bytes.
static void s_popupText(const char* pText, char* pOut)
{
  // Clearing the whole buffer first matters because strncpy adds no terminator when it reaches its
  // limit; the zeros left behind end the text in both the narrow and the widened form.
  memset(pOut, 0, 2 * (MESSAGEBOX_POPUP_TEXT_MAX + 1));
  if (pText == nullptr) return;
  strncpy(pOut, pText, MESSAGEBOX_POPUP_TEXT_MAX);
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(pOut);
}

static void s_drawPopup(BITMAP* b)
{
  const char* pSender = nullptr;
  const char* pText = nullptr;
  U8 u8Attachment = 0;
  // The message is fetched at each drawing, so the box follows the current phone message without
  // being queued again.
  s_u32TotalMsgs = T_MENU_SEAM_u32BtTextMessage(&pSender, &pText, &u8Attachment);
  // The static buffers are shared between drawings, which the lock held by the caller makes
  // possible.
  static char text[2 * (MESSAGEBOX_POPUP_TEXT_MAX + 1)];
  static char title[2 * (MESSAGEBOX_POPUP_TEXT_MAX + 1)];
  s_popupText(pText, text);
  if (pSender != nullptr) s_popupText(pSender, title);
  const char* pTitle = pSender != nullptr ? title : s_text(Unknown);
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  U16 n = U_DIALOG_u16ExtractTextIntoLines(text, lines, s_pFont(), POPUP_WIDTH, FALSE);
  if (n > MAX_LINES_OF_TEXT) n = MAX_LINES_OF_TEXT;
  s_u8TextMsgTotalLine = (U8)n;
  U8 first = 0, shown = (U8)n;
  U32 arrows = 0;
  if (n >= POPUP_SHOWN_LINES) {
    // a shorter message than the one scrolled keeps the window inside its lines
    if (s_u8TextMsgCurrentLine + POPUP_SHOWN_LINES > n) s_u8TextMsgCurrentLine = (U8)(n - POPUP_SHOWN_LINES);
    first = s_u8TextMsgCurrentLine;
    shown = POPUP_SHOWN_LINES;
    // Value 1 stands for lines hidden above and 2 for lines hidden below, so 3 means both. With 12
    // lines the top position gives 2, position 3 gives 3 and position 5 gives 1.
    arrows = (first > 0 ? 1 : 0) + (first + POPUP_SHOWN_LINES < n ? 2 : 0);
  }
  // The mode belongs to the font code and not to this box, so it is set back right after the
  // drawing; otherwise it would stay on for later text.
  G_TRUETYPE_vSetASCIIMode(TRUE);
  U_DIALOG_vDrawTextMsgPopup(b, pTitle, &lines[first], shown, s_pFont(), arrows, s_u32TotalMsgs, u8Attachment);
  G_TRUETYPE_vSetASCIIMode(FALSE);
}

// ---- the base-map dialog

static void s_versionText(U32 u32Version, char* pOut, size_t size)
{
  // The version is in thousandths: 4123 becomes "4.123" and 5007 becomes "5.007", the zero padding
  // keeping it apart from 5.7.
  snprintf(pOut, size, "%1d.%03d", (int)(u32Version / 1000), (int)(u32Version % 1000));
}

static void s_mapName(U32 u32Minor, char* pOut, size_t size)
{
  // The number is added to the name from 2 upwards; 0 and 1 give the bare name.
  if (u32Minor > 1) snprintf(pOut, size, "%s %d", s_acTarnvale, (int)u32Minor);
  else snprintf(pOut, size, "%s", s_acTarnvale);
}

// Puts the arguments in order at the template's "#.###" and "#" places; stays inside size.
static void s_fillTemplate(const char* pTemplate, const char* const* ppArgs, int nArgs, char* pOut, size_t size)
{
  // Both loops stop while one byte is still free, so the final terminator fits; size must be at
  // least 1. Text that does not fit is cut.
  size_t at = 0;
  int arg = 0;
  for (const char* t = pTemplate; *t && at + 1 < size; t++) {
    // Once the arguments are used up, a further "#" is copied as it stands instead of reading past
    // the list.
    if (*t != '#' || arg >= nArgs) {
      pOut[at++] = *t;
      continue;
    }
    // The longer mark is five characters: four are skipped here and the fifth by the loop. A lone
    // "#" needs no extra step. With "4.123" as the argument, "version #.### with" becomes "version
    // 4.123 with".
    if (strncmp(t, "#.###", 5) == 0) t += 4;
    for (const char* a = ppArgs[arg++]; *a && at + 1 < size; a++) pOut[at++] = *a;
  }
  pOut[at] = 0;
}

static void s_buildBaseMapText(U32 u32State)
{
  char name1[40], name2[40], ver1[16], ver2[16];
  s_mapName(T_CHART_DATA_SEAM_u32CurrentVersionNumber(), name1, sizeof name1);
  s_mapName(s_u32MinorVersion, name2, sizeof name2);
  s_versionText(s_u32CurrentBaseMap, ver1, sizeof ver1);
  s_versionText(s_u32NewBaseMap, ver2, sizeof ver2);
  // a wide language widens in place: the narrow text may take at most half the buffer
  const size_t size = U_WSTRING_bIsUnicodeLanguage() ? BASEMAP_MESSAGE_SIZE / 2 - 1 : BASEMAP_MESSAGE_SIZE;
  // For a wide language size is 600 / 2 - 1 = 299, so at most 298 characters are written; widened
  // they take 596 bytes, which leaves room for a two-byte terminator.
  if (u32State == 0) {
    const char* args[] = {name1, ver1, name2, ver2};
    // A new version lower than the current one gets the downgrade wording in the next branch;
    // equal versions are treated as an update.
    s_fillTemplate(s_acBasemapUpdate, args, 4, s_cMessage, size);
  } else if (u32State == 1 && s_u32NewBaseMap < s_u32CurrentBaseMap) {
    const char* args[] = {name2, ver1, ver2};
    s_fillTemplate(s_acAbortDowngrade, args, 3, s_cMessage, size);
  } else if (u32State == 1) {
    const char* args[] = {name2, ver2};
    s_fillTemplate(s_acAbortUpdate, args, 2, s_cMessage, size);
  } else {
    const char* args[] = {name2, ver2};
    s_fillTemplate(s_acUpdating, args, 2, s_cMessage, size);
    // The percentage is remembered before it is printed, so s_drawBaseMap compares against the
    // number the text really shows. It is appended after the template, and snprintf cuts it if the
    // space runs out.
    s_u32LastPercentShown = T_CHART_DATA_SEAM_u32UpdateMapdataPercent();
    size_t n = strlen(s_cMessage);
    snprintf(s_cMessage + n, size - n, "  %d%c", (int)s_u32LastPercentShown, '%');
  }
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(s_cMessage);
  // Recorded last, with the flag, so that a drawing in the same state can reuse the finished text.
  s_u32BasemapStateShown = u32State;
  s_bBasemapMessageSetup = TRUE;
}

static void s_endBaseMapDialog(void)
{
  // Sets the state back to 0 so that a new dialog may be queued. The head box is then dropped, so
  // this may be called just while the base-map box is the head, with the lock held.
  H_DATABASE_bUpdateValueU32(FCC("IBMU"), 0, P_NORMAL);
  T_MESSAGEBOX_vResetConfState();
  H_DATABASE_bUpdateValueBoolean(FCC("PPOS"), FALSE, P_NORMAL);
}

// FALSE when the dialog ended at this drawing.
static BOOLEAN s_drawBaseMap(BITMAP* b)
{
  U32 state = s_u32BaseMapState();
  if (state == 3) {
    s_endBaseMapDialog();
    return FALSE;
  }
  // The text is rebuilt when it was invalidated, when the state moved on, or, while updating, when
  // the percentage differs from the one shown. The percentage is not asked for in the question
  // states.
  BOOLEAN bStale = !s_bBasemapMessageSetup || s_u32BasemapStateShown != state ||
                   (state == 2 && T_CHART_DATA_SEAM_u32UpdateMapdataPercent() != s_u32LastPercentShown);
  if (bStale) s_buildBaseMapText(state);
  // Title and buttons belong to the two questions, states 0 and 1; the progress text has neither,
  // and s_baseMapKeys refuses keys from state 2 on.
  BOOLEAN bChoices = state < 2;
  U_DIALOG_vDrawDialogWithConfirm(b, bChoices ? s_text(Confirm) : nullptr, s_cMessage, s_pFont(),
                                  bChoices ? s_text(No) : nullptr, bChoices ? s_text(Yes) : nullptr,
                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, bChoices, bChoices, FALSE, 0);
  return TRUE;
}

static void T_MESSAGEBOX_vDrawMessage(BITMAP* b, MESSAGEBOX_CONF_NODE* p)
{
  // Keys are taken by the drawing and not by the queueing, so a box waiting behind another holds
  // none. A basic box leaves them to whoever has them.
  if (p->eType != MESSAGE_BOX_TYPE_BASIC) T_MESSAGEBOX_vRegisterKeys(FALSE);
  switch (p->eType) {
    case MESSAGE_BOX_TYPE_BT_SCAN:
      U_DIALOG_vDrawDialogWithConfirm(b, nullptr, p->pStatement, s_pFont(), nullptr, nullptr, JUSTIFICATION_CENTER,
                                      JUSTIFICATION_BT_SCAN_SPECIAL, FALSE, FALSE, FALSE, 0);
      break;
    case MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE:
    case MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED:
    case MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE: s_drawFixedImage(b, p); break;
    case MESSAGE_BOX_TYPE_BT_MSG_POPUP: s_drawPopup(b); break;
    case MESSAGE_BOX_TYPE_UPDATE_BASE_MAP:
      // The dialog has ended and its record is freed, so p must not be touched again; going on
      // would start a timer in freed memory.
      if (!s_drawBaseMap(b)) return;
      break;
    default: s_drawConfirm(b, p); break;
  }
  // Comes after the drawing, so the lifetime counts from the first time the box was shown and not
  // from when it was queued.
  s_startTimer(p->u32Timer, &p->u32TimerExpire);
}

static void s_drawInfo(BITMAP* b, MESSAGEBOX_INFO_NODE* p)
{
  BOOLEAN bIcon = p->eIcon != ICON_NULL;
  // The mode is switched for notices with an icon and set back straight after the drawing, so
  // other text is not affected.
  if (bIcon) G_TRUETYPE_vSetASCIIMode(TRUE);
  U_DIALOG_vDrawDialogGenericNotificationWithIcon(b, p->pStatement, p->eIcon);
  if (bIcon) G_TRUETYPE_vSetASCIIMode(FALSE);
  s_startTimer(p->u32Timer, &p->u32TimerExpire);
}

static BOOLEAN s_bLockForDrawing(void)
{
  // A nested lock means this task already holds it, which is as good as a fresh one for drawing.
  // On a timeout the layer draws nothing in this pass instead of stalling the view task. Each TRUE
  // must be matched by one unlock.
  ERC rc = L_MUTEX_LockTime(RES_MESSAGEBOX_CONF, DRAW_LOCK_TICKS);
  return rc == 0 || rc == -lsMUTEX_NESTED;
}

// A box whose time is up goes before the drawing that finds it so, not after it is drawn once
// more: the screen keeps no box the queues no longer hold (nothing asks for a redraw when one
// goes), and the next box shows in its place in the same frame.
void T_MESSAGEBOX_vDrawMessageBoxLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  // After an expired head goes, the next box has not been drawn yet, so its expiry is 0 and the
  // loop stops there. A full box and a notice can show in the same frame, the notice drawn second.
  if (!s_bLockForDrawing()) return;
  while (s_pConf != nullptr && s_bTimeUp(s_pConf->u32Timer, s_pConf->u32TimerExpire)) T_MESSAGEBOX_vResetConfState();
  while (s_pInfo != nullptr && s_bTimeUp(s_pInfo->u32Timer, s_pInfo->u32TimerExpire)) s_removeInfoHead();
  if (s_pConf != nullptr) T_MESSAGEBOX_vDrawMessage(pBitmap, s_pConf);
  if (s_pInfo != nullptr) s_drawInfo(pBitmap, s_pInfo);
  L_MUTEX_Unlock(RES_MESSAGEBOX_CONF);
}

static BOOLEAN s_bPaneOnScreen(SPLIT_WINDOW_TYPE eSplit)
{
  // A box for the full window counts as visible in whichever split is current; others need their
  // own pane to be the current one.
  return eSplit == SPLIT_FULL_WINDOW || eSplit == U_VIEW_eCurrentSplit();
}

static void s_adjustLocalKeys(const MESSAGEBOX_LOCAL_CONF_NODE* p)
{
  // A full-screen box has first claim on the keys, so a pane box leaves them alone while one is
  // queued. When its pane is not on screen it gives the cursor back, so the keys do not answer a
  // box the user cannot see.
  if (p->eType != MESSAGE_BOX_TYPE_CONF || s_pConf != nullptr) return;
  if (s_bPaneOnScreen(p->eViewSplit)) T_MESSAGEBOX_vRegisterKeys(TRUE);
  else if (s_bLocalKeysRegistered) s_giveBackKeys();
}

static void s_localClip(const MESSAGEBOX_LOCAL_CONF_NODE* p, S32* pLeft, S32* pRight)
{
  S32 origin = (S32)T_SCREEN_SEAM_u32ReadoutOrigin();
  *pLeft = origin;
  *pRight = SCREEN_WIDTH;
  // Without a width key the clip stays from the readout origin to the right screen edge.
  if (p->u32SplitSizeFcid == 0) return;
  S32 percent = 0;
  H_DATABASE_bFetchS32((FOURCHARID)p->u32SplitSizeFcid, &percent, nullptr, nullptr);
  *pLeft = T_VIEW_s32SplitViewClipLeft(SCREEN_WIDTH, percent, p->eViewSplit);
  // Just a centred box in the left pane gets its right edge pulled in. If the screen were 800 wide
  // with an origin of 80, a pane of 50 percent would end at 80 + 0.5 * 720 = 440.
  if (p->eViewSplit == SPLIT_LEFT_WINDOW && p->BoxJustification == JUSTIFICATION_CENTER)
    *pRight = origin + (S32)(percent * 0.01 * (SCREEN_WIDTH - origin));
}

static void s_drawLocal(BITMAP* b, MESSAGEBOX_LOCAL_CONF_NODE* p)
{
  s_adjustLocalKeys(p);
  // A confirm box without a title of its own still shows the standard one; other pane boxes show
  // none.
  const char* pTitle = p->eType == MESSAGE_BOX_TYPE_CONF ? (p->pTitle ? p->pTitle : s_text(Confirm)) : nullptr;
  S32 left, right;
  s_localClip(p, &left, &right);
  const char* pLeft = p->pLeftChoice ? p->pLeftChoice : s_text(No);
  const char* pRight = p->pRightChoice;
  if (pRight == nullptr && p->pRightIcon == nullptr) pRight = s_text(Yes);
  BOOLEAN bConf = p->eType == MESSAGE_BOX_TYPE_CONF;
  // These flags decide whether a button appears, so the fallback texts above do not bring back a
  // choice that was queued without label and icon.
  BOOLEAN bLeft = bConf && (p->pLeftChoice != nullptr || p->pLeftIcon != nullptr);
  BOOLEAN bRight = bConf && (p->pRightChoice != nullptr || p->pRightIcon != nullptr);
  const FONT_DEF* pFont = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  U_DIALOG_vDrawLocalDialogWithConfirm(b, pTitle, p->pStatement, pFont, pLeft, pRight, JUSTIFICATION_CENTER,
                                       p->BoxJustification, bLeft, bRight, FALSE, 0, left, right, p->pStatementIcon,
                                       p->pLeftIcon, p->pRightIcon);
  s_startTimer(p->u32Timer, &p->u32TimerExpire);
}

void T_MESSAGEBOX_vDrawLocalMessageBoxLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  if (!s_bLockForDrawing()) return;
  // The same rule as in the full-screen layer: expired pane boxes go first, so the next one is
  // drawn in the same frame.
  while (s_pLocalConf != nullptr && s_bTimeUp(s_pLocalConf->u32Timer, s_pLocalConf->u32TimerExpire))
    T_MESSAGEBOX_vResetLocalConfState();
  if (s_pLocalConf != nullptr) s_drawLocal(pBitmap, s_pLocalConf);
  L_MUTEX_Unlock(RES_MESSAGEBOX_CONF);
}

// ---- keys (RES_MESSAGEBOX_CONF held)

static BOOLEAN s_bIsImageBox(MESSAGE_BOX_TYPE eType)
{
  // Relies on the three image types being consecutive in the enumeration; a type inserted between
  // them would be treated as an image box.
  return eType >= MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE &&
         eType <= MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE;
}

static BOOLEAN s_baseMapKeys(const MSG_KEY_CHANGE* k)
{
  U32 state = s_u32BaseMapState();
  BOOLEAN bExit = k->key == KEY_BIT_EXIT;
  BOOLEAN bLeft = k->key == KEY_BIT_CURSOR && k->cursor == CURSOR_WEST;
  BOOLEAN bRight = k->key == KEY_BIT_CURSOR && k->cursor == CURSOR_EAST;
  // The sides change meaning with the question. In state 0 right (Yes) goes on and left (No) or
  // exit ends the dialog. In state 1 the question is whether to abort, so left (No) goes on to the
  // update and right (Yes) or exit ends it.
  BOOLEAN bForward = state == 0 ? bRight : bLeft;
  BOOLEAN bBack = state == 0 ? (bLeft || bExit) : (bRight || bExit);
  if (state > 1 || (!bForward && !bBack)) {
    s_click(FALSE);
    return FALSE;
  }
  if (bForward) {
    H_DATABASE_bUpdateValueU32(FCC("IBMU"), state + 1, P_NORMAL);
    // The next drawing must show the text of the new state.
    s_bBasemapMessageSetup = FALSE;
  } else {
    s_endBaseMapDialog();
  }
  s_click(TRUE);
  return TRUE;
}

static BOOLEAN s_exitKey(MESSAGEBOX_CONF_NODE* p)
{
  s_u8TextMsgCurrentLine = 0;
  // WARN_SPECIAL boxes carry Yes on the left and No on the right, so exit takes the right-hand
  // function to mean No. The other types have No or Cancel on the left, unless their caller
  // flipped them.
  MESSAGEBOX_FUNCTION action = p->eType == MESSAGE_BOX_TYPE_WARN_SPECIAL ? p->pYes : p->pNo;
  // Saved before the action, because the action runs with the box still queued and may free it; p
  // is not used afterwards.
  U32 serial = p->u32Serial;
  if (action) action();
  else s_click(TRUE);
  // the action may have removed the box itself, or queued others behind it
  s_removeConfSerial(serial);
  return TRUE;
}

static BOOLEAN s_scroll(const MESSAGEBOX_CONF_NODE* p, BOOLEAN bDown)
{
  // Only the phone pop-up scrolls. With 12 lines and 7 shown the position runs from 0 to 5: at 5,
  // 5 + 7 is no longer below 12 and a further step down gets the refusing click. With exactly 7
  // lines neither direction moves.
  BOOLEAN bPopup = p->eType == MESSAGE_BOX_TYPE_BT_MSG_POPUP && s_u8TextMsgTotalLine >= POPUP_SHOWN_LINES;
  BOOLEAN bCan = bDown ? s_u8TextMsgCurrentLine + POPUP_SHOWN_LINES < s_u8TextMsgTotalLine
                       : s_u8TextMsgCurrentLine > 0;
  if (!bPopup || !bCan) {
    s_click(FALSE);
    return FALSE;
  }
  s_u8TextMsgCurrentLine = (U8)(s_u8TextMsgCurrentLine + (bDown ? 1 : -1));
  s_click(TRUE);
  return TRUE;
}

static BOOLEAN s_rightChoice(MESSAGEBOX_CONF_NODE* p)
{
  s_u8TextMsgCurrentLine = 0;
  // An image box without a right-hand function and a cancel-only box have nothing to do on this
  // side, so the box stays and the key is refused.
  if ((s_bIsImageBox(p->eType) && p->pYes == nullptr) || p->eType == MESSAGE_BOX_TYPE_CANCEL_ONLY) {
    s_click(FALSE);
    return FALSE;
  }
  if (p->eType == MESSAGE_BOX_TYPE_BT_MSG_POPUP) {
    if (s_u32TotalMsgs < 2) {
      s_click(FALSE);
      return FALSE;
    }
    // The pop-up stays queued; the TRUE result makes s_handleKey ask for a new drawing, which
    // fetches the next message.
    s_u32TotalMsgs = T_MENU_SEAM_u32BtNextMessage();
    return TRUE;
  }
  // The function is copied out first because the reset frees the record. The box is gone before
  // the action runs, so a box queued by the action can become the new head at once.
  MESSAGEBOX_FUNCTION action = p->pYes;
  T_MESSAGEBOX_vResetConfState();
  if (action) action();
  else s_click(TRUE);
  return TRUE;
}

static BOOLEAN s_leftChoice(MESSAGEBOX_CONF_NODE* p)
{
  if (s_bIsImageBox(p->eType) && p->pNo == nullptr) {
    s_click(FALSE);
    return FALSE;
  }
  s_u8TextMsgCurrentLine = 0;
  MESSAGEBOX_FUNCTION action = p->pNo;
  BOOLEAN bLeftText = p->pLeftChoice != nullptr;
  // Either a function or a label is enough for the left key to answer; with a label alone the box
  // just closes with the good click.
  if (action == nullptr && !bLeftText) {
    s_click(FALSE);
    return FALSE;
  }
  T_MESSAGEBOX_vResetConfState();
  if (action) action();
  else s_click(TRUE);
  return TRUE;
}

static BOOLEAN T_MESSAGEBOX_bHandleConfKeys(const MSG_KEY_CHANGE* k)
{
  MESSAGEBOX_CONF_NODE* p = s_pConf;
  // The scan box refuses all keys, exit included, so it ends by its timer or by removal.
  if (p->eType == MESSAGE_BOX_TYPE_BT_SCAN) {
    s_click(FALSE);
    return FALSE;
  }
  // Must come before the exit test below: for this box exit has to reset the stored state, which
  // s_exitKey would not do.
  if (p->eType == MESSAGE_BOX_TYPE_UPDATE_BASE_MAP) return s_baseMapKeys(k);
  if (k->key == KEY_BIT_EXIT) return s_exitKey(p);
  if (k->key == KEY_BIT_CURSOR) {
    switch (k->cursor) {
      case CURSOR_NORTH: return s_scroll(p, FALSE);
      case CURSOR_SOUTH: return s_scroll(p, TRUE);
      case CURSOR_EAST: return s_rightChoice(p);
      case CURSOR_WEST: return s_leftChoice(p);
      default: break;
    }
  }
  s_click(FALSE);
  return FALSE;
}

static BOOLEAN T_MESSAGEBOX_bHandleLocalConfKeys(const MSG_KEY_CHANGE* k)
{
  MESSAGEBOX_LOCAL_CONF_NODE* p = s_pLocalConf;
  BOOLEAN bCursor = k->key == KEY_BIT_CURSOR && k->state == KEY_DOWN;
  MESSAGEBOX_FUNCTION action = nullptr;
  // The right key closes the box even without a function, while the left one needs a function or a
  // label. Other keys get the refusing click and the box stays.
  if (bCursor && k->cursor == CURSOR_EAST) {
    action = p->pYes;
  } else if (bCursor && k->cursor == CURSOR_WEST && (p->pNo != nullptr || p->pLeftChoice != nullptr)) {
    action = p->pNo;
  } else {
    s_click(FALSE);
    return FALSE;
  }
  // The record is freed before the action runs, so the action may queue or remove pane boxes
  // freely; it was copied out above for that reason.
  T_MESSAGEBOX_vResetLocalConfState();
  if (action) action();
  else s_click(TRUE);
  return TRUE;
}

static BOOLEAN s_bPointOfSale(void)
{
  U32 state = 0;
  BOOLEAN bValid = FALSE;
  // A failed fetch, an invalid value or another state all count as not being in this mode.
  return H_DATABASE_bFetchU32(FCC("CCST"), &state, &bValid, nullptr) && bValid && state == STATE_POINT_OF_SALE;
}

static void s_handleKey(const MSG_KEY_CHANGE* k)
{
  // Read once and used for both writes, so a flag set before the key is also cleared after it,
  // even if an answer function changes the state meanwhile. Both writes lie outside the lock.
  BOOLEAN bPOS = s_bPointOfSale();
  if (bPOS) H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), TRUE, P_NORMAL);
  {
    ConfLock lock;
    BOOLEAN bHandled = FALSE;
    // A full-screen box gets the key even when a pane box is queued as well. With no box in either
    // queue the key is dropped without a click.
    if (s_pConf != nullptr) bHandled = T_MESSAGEBOX_bHandleConfKeys(k);
    else if (s_pLocalConf != nullptr) bHandled = T_MESSAGEBOX_bHandleLocalConfKeys(k);
    if (bHandled) {
      // The redraw is requested while the lock is still held, so the view task cannot draw a
      // half-handled queue. The keys go back because the new head may need another set or none;
      // the drawing takes what it needs.
      L_SEMA_Signal(SEMA_VIEW_UPDATE);
      s_giveBackKeys();
    }
  }
  if (bPOS) H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), FALSE, P_NORMAL);
}

// ---- the task

static void T_MESSAGEBOX_vInit(void)
{
  // The layers are registered when the run message arrives; boxes queued before that wait in their
  // queues, and their lifetimes have not begun.
  U_VIEW_bRegisterLayer(T_MESSAGEBOX_vDrawMessageBoxLayer, MESSAGEBOX_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                        nullptr, nullptr);
  U_VIEW_bRegisterLayer(T_MESSAGEBOX_vDrawLocalMessageBoxLayer, SWEEP_NOTE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                        nullptr, nullptr);
}

static void T_MESSAGEBOX_vHandleShutdown(void)
{
  // Ends the drawing just by taking both layers out; queued boxes are left where they are.
  U_VIEW_bUnRegisterLayer(MESSAGEBOX_LAYER);
  U_VIEW_bUnRegisterLayer(SWEEP_NOTE_LAYER);
}

static void s_handleMail(RTXCMSG* pMail)
{
  const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)pMail;
  switch (g->Cmd) {
    case CMD_ID_KEY_CHANGE: s_handleKey((const MSG_KEY_CHANGE*)g); break;
    case CMD_ID_RUN_SYSTEM: T_MESSAGEBOX_vInit(); break;
    case CMD_ID_SHUTDOWN: T_MESSAGEBOX_vHandleShutdown(); break;
    default: break;
  }
  // The message is released after its handler has returned, for unknown commands too, so a handler
  // must not keep a pointer into it.
  H_MEMORY_vDumpMail(pMail);
}

void T_MESSAGEBOX_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  // A TRUE result means the mailbox entry could not be claimed for this task; without it no keys
  // would arrive, so the unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TMBX"), M_MESSAGEBOX, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the MessageBox Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  static const SEMA waitList[] = {SEMA_MBOX_MESSAGEBOX, 0};
  for (;;) {
    SEMA woken = L_SEMA_WaitMultiple(waitList);
    if (woken != SEMA_MBOX_MESSAGEBOX) {
      L_CLOCK_Sleep(100);  // a refused wait must not spin
      continue;
    }
    // The mailbox is emptied on each wake-up, so messages that piled up behind one signal do not
    // wait for the next. Answer functions run inside this loop, and a slow one delays the messages
    // after it.
    for (RTXCMSG* m = L_MBOX_Receive(M_MESSAGEBOX); m != nullptr; m = L_MBOX_Receive(M_MESSAGEBOX)) s_handleMail(m);
  }
}

/*
 * Runs the shop demonstration as a chain of one-shot timer steps: an expiry of SEMA_TIMER_POS
 * starts the tutorial, runs one script line, or shows the next item of a fixed view sequence, and
 * then normally sets the next delay. The script comes from a card or the built-in text and is read
 * by offset, so chapters and jumps are changes of s_u32CurOffset. Commands leave the balloon,
 * photo and exit box in shared state, which the view task draws. The keyboard task's entry points
 * and the drawing take RES_POS_TUTORIAL; the functions beneath them expect it to be held.
 */
#include "t_keyboard_pos.h"
#include "t_screen_seam.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "g_box.h"
#include "g_circle.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_truetype.h"
#include "h_display.h"
#include "h_fs.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "t_view_review.h"
#include "t_startup.h"
#include "t_view.h"
#include "u_dialog.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// ---- constants

enum { OWN_MAILBOX = M_KEYB };
static const U32 TUTORIAL_KEYS = 0x1FFFE;  // every key but the power key
static const TICKS STEP_MS = 100;
static const TICKS PREAMBLE_STEP_MS = 10000;
static const TICKS SET_STEP_MS = 300;
static const TICKS SHOPPER_PAUSE_MS = 180000;
static const TICKS STATE_CHANGE_MS = 2;
static const TICKS PHOTO_WAIT_MS = 5000;
// Number of steps that press VIEW before the first script line: 6 steps of 10 s take about a
// minute after power-up, 7 steps about 70 s after a restart.
static const U32 PREAMBLE_AT_POWER_UP = 6;
static const U32 PREAMBLE_AT_RESTART = 7;
static const int CHAPTER_DEPTH = 5;
static const U32 CHAPTER_NAME_SIZE = 30;
static const U32 TITLE_SIZE = 40;
static const U32 BALLOON_TEXT_SIZE = 500;
// One more than the longest command, EXITMESSAGEBOX with 14 letters, so a longer word cut to 15
// can never equal a command.
static const U32 COMMAND_WORD_MAX = 15;
// The same margin for key names: CURSOR_RIGHT has 12 letters.
static const U32 KEY_WORD_MAX = 13;
static const U32 SUBCHAPTER_LIMIT = 100;
static const char* const CARD_SCRIPTS[2] = {"/mnt/mmc0/POSDemo.txt", "/mnt/mmc1/POSDemo.txt"};
static const char* const PHOTO_DIRS[] = {"/mnt/mmc0/", "/mnt/mmc1/", "/usr/korvel/posphoto/480_800/"};

// Indexed by ERROR_CODE, so the texts must stay in the order of that enumeration.
static const char* const errorMessages[NUM_POS_ERRORS] = {
    "",
    "No View name in POS script",
    "Bad view name in POS script",
    "No Chapter name in POS script",
    "No Key name in POS script",
    "Bad Key name in POS script",
    "No wait time in POS script",
    "No Balloon info in POS script",
    "Error: Not enough balloon parameters",
    "No FCID following SET cmd",
    "No FCID data to set",
    "Pointer end inside balloon",
    "Error in text annotation",
    "Error no photo name",
    "Error photo not found",
    "POS script too large",
};

struct CommandWord {
  const char* word;
  POS_COMMAND command;
};
static const CommandWord s_commands[] = {
    {"CHAPTER", CHAPTER},       {"ENDCHAPTER", END_CHAPTER},   {"VIEW", CHANGE_VIEW},
    {"KEY", CHANGE_KEY},        {"WAIT", WAIT},                {"BALLOON", BALLOON},
    {"ENDBALLOON", END_BALLOON}, {"NOBALLOON", NO_BALLOON},    {"MOREINFO", MORE_INFO},
    {"ENDMOREINFO", END_MORE_INFO}, {"SET", SET_DB_ITEM},      {"TARNVALEON", TARNVALEON},
    {"TARNVALEOFF", TARNVALEOFF}, {"PHOTO", PHOTO},            {"SPLASH", SPLASH},
    {"EXITMESSAGEBOX", EXIT_MESSAGE_BOX}, {"SELECTCHAPTER", SELECT_CHAPTER},
    {"SUBCHAPTER", SUB_CHAPTER},
};

struct KeyWord {
  const char* word;
  U32 keyBit;
  CURSOR_POSITION cursor;
};
static const KeyWord s_keys[] = {
    {"POWER", KEY_BIT_POWER, CURSOR_ILLEGAL},     {"VIEW", KEY_BIT_VIEW, CURSOR_ILLEGAL},
    {"MENU", KEY_BIT_MENU, CURSOR_ILLEGAL},       {"EXIT", KEY_BIT_EXIT, CURSOR_ILLEGAL},
    {"CURSOR_RIGHT", KEY_BIT_CURSOR, CURSOR_EAST}, {"CURSOR_LEFT", KEY_BIT_CURSOR, CURSOR_WEST},
    {"CURSOR_DOWN", KEY_BIT_CURSOR, CURSOR_SOUTH}, {"CURSOR_UP", KEY_BIT_CURSOR, CURSOR_NORTH},
    {"+", KEY_BIT_ZOOM_IN, CURSOR_ILLEGAL},       {"-", KEY_BIT_ZOOM_OUT, CURSOR_ILLEGAL},
    {"MARK", KEY_BIT_MARK, CURSOR_ILLEGAL},       {"GOTO", KEY_BIT_GOTO, CURSOR_ILLEGAL},
    {"INFO", KEY_BIT_INFO, CURSOR_ILLEGAL},
};

typedef struct {
  LAYER_ID changeView;             // NO_VIEW_PRIORITY = keep
  FOURCHARID changeDatabaseItem;   // 0 = none
  U32 changeDatabaseItemTo;
  U32 issueKeyStroke;              // key bit, 0 = none
  KEY_STATE changeKeyState;
  CURSOR_POSITION changeCursorPosition;
  U32 repeatCount;
  FOURCHARID sendKeyTo;            // item holding the target mailbox
  DB_TEXT_TABLE pMessageString;    // caption, or none
  POINT anchor;
  U32 boxWidth;
  TICKS delayToNextState;
} POS_SCRIPT_ITEM;

// Shown in turn when there is no script. The first two items name the same view, which therefore
// stays for 5 + 25 = 30 s; the whole round takes 60 s. None of these items sets a database item,
// sends a key or carries a caption.
static const POS_SCRIPT_ITEM s_scriptItems[] = {
    {CHART_PLUS_2D_VIEW_PRIORITY, 0, 0, 0, KEY_DOWN, CURSOR_ILLEGAL, 0, 0, nullptr, {0, 0}, 0, 5000},
    {CHART_PLUS_2D_VIEW_PRIORITY, 0, 0, 0, KEY_DOWN, CURSOR_ILLEGAL, 0, 0, nullptr, {0, 0}, 0, 25000},
    {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 0, 0, 0, KEY_DOWN, CURSOR_ILLEGAL, 0, 0, nullptr, {0, 0}, 0, 15000},
    {SONAR_VIEW_PRIORITY, 0, 0, 0, KEY_DOWN, CURSOR_ILLEGAL, 0, 0, nullptr, {0, 0}, 0, 15000},
};
static const U32 NUM_SCRIPT_ITEMS = sizeof s_scriptItems / sizeof s_scriptItems[0];

#define POS_T27(s) U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS Press_exit_to_leave_demo = POS_T27("Press EXIT to leave demo");
static const ARRAY_OF_STRING_PTRS Press_for_more_information = POS_T27("Press > for more information");
static const ARRAY_OF_STRING_PTRS Demo_Balloons = POS_T27("Demo Balloons");
// The menus' own Hidden table is the empty value suffix, not this choice's text.
static const ARRAY_OF_STRING_PTRS Balloons_Hidden = POS_T27("Hidden");
static const ARRAY_OF_STRING_PTRS Visible = POS_T27("Visible");
// Paired by index with s_balloonValues: choice 0 stores FALSE, choice 1 stores TRUE.
static const DB_TEXT_TABLE s_balloonChoices[] = {Balloons_Hidden, Visible};
static const U32 s_balloonValues[] = {FALSE, TRUE};

// The built-in tutorial: the first language only; the others have none.
static const char english_script[] = R"(// Built-in store demonstration
CHAPTER MAIN
SPLASH
WAIT 3
EXITMESSAGEBOX
BALLOON 180 150 440 3 "Welcome"
This unit combines a colour sonar
with a GPS chart plotter.
ENDBALLOON
WAIT 6
NOBALLOON
KEY VIEW
BALLOON 180 150 440 4 "Views"
The VIEW key steps through
sonar, chart and combination views.
[BU]Press > to learn about the views.
ENDBALLOON
MOREINFO VIEWS
WAIT 8
ENDMOREINFO
NOBALLOON
KEY VIEW
WAIT 5
SET SDBO 1   // data boxes on
BALLOON 180 150 440 3 "Readouts"
Depth, temperature and speed
are shown at the side of every view.
ENDBALLOON
WAIT 6
NOBALLOON
SET SDBO 0
KEY VIEW
WAIT 5
KEY VIEW
WAIT 5
ENDCHAPTER

CHAPTER VIEWS
BALLOON 180 150 440 3 "Sonar views"
The sonar view scrolls the returns
from right to left as the boat moves.
ENDBALLOON
KEY VIEW
WAIT 6
BALLOON 180 150 440 3 "Chart views"
The chart view shows your position,
tracks and waypoints on the chart.
ENDBALLOON
KEY VIEW
WAIT 6
NOBALLOON
ENDCHAPTER
)";

// Indexed by language. The entries without an initialiser are null, which
// T_KEYBOARD_vHandleTutorialStart takes as an empty script.
static const char* const s_internalScripts[27] = {english_script};

// ---- state (RES_POS_TUTORIAL)

typedef struct {
  char chapterName[CHAPTER_NAME_SIZE];
  // Offset just past the CHAPTER line, so a jump here does not run that command again.
  U32 chapterStart;
  // Where the chapter goes on after a sub-chapter; s_moreInfo sets it just past ENDMOREINFO.
  U32 chapterResume;
} CHAPTER_ITEM;

typedef struct {
  char title[TITLE_SIZE];
  U32 widthPixels;
  // Lines of room, not of text: a balloon with a MOREINFO offer needs one more for the hint.
  U8 heightLines;
  POINT llAnchor;
  POINT pointerAnchor;  // -1,-1 when absent
  char text[BALLOON_TEXT_SIZE];
  BOOLEAN bActive;
  // Set while a MOREINFO offer is open; it draws the hint and lets the right cursor key accept.
  BOOLEAN bMoreInfo;
} D_BALLOON;

static BOOLEAN s_bPOSMode;
static TIMER_INFO* s_pPOSTimer;
static U32 s_u32LastDelayMs;
static BOOLEAN s_bPOSKeyPressDetected;
static U32 s_u32POSScriptIndex;
static U32 s_u32LastItemRun = NUM_SCRIPT_ITEMS;  // none yet
static BOOLEAN s_bTutorialStarted;
// TRUE during the fixed view sequence as well, so a test for a scripted tutorial must also look at
// s_bUseDefaultPOS.
static BOOLEAN s_bInTutorial;
static BOOLEAN s_bUseDefaultPOS;
// TRUE when s_pPOS_FileData is heap memory owned here; the built-in text must not be freed.
static BOOLEAN s_bUsingExtScript;
static const char* s_pPOS_FileData;
static U32 s_POS_FileSize;
static U32 s_u32CurOffset;
static char s_aTextLine[POS_TEXT_LINE_SIZE];
static U32 s_u32LongestLine;
// Once set, no further script line is run until s_vResetTutorial clears it.
static ERROR_CODE s_scriptError;
static U32 s_u32PreambleCount = PREAMBLE_AT_POWER_UP;
static POINT s_exitBoxAnchor = {-1, -1};
static BITMAP* s_pPhotoImage;
static BOOLEAN s_bShowImage;
static CHAPTER_ITEM s_chptStack[CHAPTER_DEPTH];
// Top of the chapter stack, -1 when it is empty. It equals s_activeChapter in plain play and lies
// above it while a MOREINFO offer waits for the key.
static S8 s_stackTop = -1;
static S8 s_activeChapter = -1;
static D_BALLOON s_curBalloon;
static U32 s_u32ChapterAssignment[3];  // sub-chapter of models without ice, of ice models, spare
static U32 s_u32ChapterSelection;

// ---- small helpers

static void s_lock(void) { L_MUTEX_LockWait(RES_POS_TUTORIAL); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_POS_TUTORIAL); }

static BOOLEAN s_bFlag(FOURCHARID id)
{
  BOOLEAN bValue = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(id, &bValue, &bValid, nullptr) && bValid && bValue ? TRUE : FALSE;
}

static BOOLEAN s_bInPOSState(void)
{
  U32 state = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(FCC("CCST"), &state, &bValid, nullptr) && bValid && state == STATE_POINT_OF_SALE;
}

static void s_writeFlag(FOURCHARID id, BOOLEAN b) { H_DATABASE_bUpdateValueBoolean(id, b, P_NORMAL); }

static void s_startTimer(TICKS ms)
{
  // Allocated on demand, because s_releaseTimer gives the timer back when the demonstration ends.
  if (!s_pPOSTimer) {
    s_pPOSTimer = L_TIMER_Allocate();
    if (!s_pPOSTimer) {
      ERROR_error(__FILE__, __LINE__, "No POS timer");
      U_RESET_vReset(FALSE, FALSE);
    }
  }
  s_u32LastDelayMs = ms;
  // Period 0 makes the timer one-shot: a step that does not come through here again is the last
  // one.
  L_TIMER_Start(s_pPOSTimer, ms, 0, SEMA_TIMER_POS);
}

static void s_releaseTimer(void)
{
  if (s_pPOSTimer) L_TIMER_Release(s_pPOSTimer);
  s_pPOSTimer = nullptr;
}

static void s_redraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }

static void s_registerLayer(void)
{
  U_VIEW_bRegisterLayer(T_KEYBOARD_vDrawPOSMessage, POS_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
}

static const FONT_DEF* s_pFont17(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
}

static void s_upper(char* s)
{
  // The cast keeps characters above 127 from reaching toupper as negative values, which it does
  // not accept.
  for (; *s; s++) *s = (char)toupper((unsigned char)*s);
}

static BOOLEAN s_bSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The word at p (after white space) into out, at most max characters; returns what follows it.
static const char* s_pWord(const char* p, char* out, U32 max)
{
  while (*p && s_bSpace(*p)) p++;
  U32 n = 0;
  while (*p && !s_bSpace(*p)) {
    // Characters past max are read but not stored, so the returned pointer always lies behind the
    // whole word. The buffer needs max + 1 bytes.
    if (n < max) out[n++] = *p;
    p++;
  }
  out[n] = 0;
  return p;
}

// The text after the line's first word.
static const char* s_pArguments(const char* line)
{
  char word[POS_TEXT_LINE_SIZE];
  return s_pWord(line, word, POS_TEXT_LINE_SIZE - 1);
}

static void s_setError(ERROR_CODE e) { s_scriptError = e; }

static void s_setView(LAYER_ID view) { H_DATABASE_bUpdateValueU32(FCC("CVEW"), (U32)view, P_NORMAL); }

// The photo lives in a display page lent by the view task, under a header of its own.
static void s_freePhoto(void)
{
  // The buffer is reached through the header, so it goes back first. The lock held by the callers
  // keeps the view task from copying the page meanwhile.
  if (s_pPhotoImage) {
    H_DISPLAY_vFreeDisplayBuffer(s_pPhotoImage->pBuffer);
    G_BUFFERS_vFreeFullScreenBitmapHeader(s_pPhotoImage);
  }
  s_pPhotoImage = nullptr;
  s_bShowImage = FALSE;
}

static void s_placeExitBox(void)
{
  U32 w = G_STRING_u32GetWidth(s_pFont17(), Press_exit_to_leave_demo[nCurrentLanguage()]);
  // Centres a box of w + 34 pixels in 800, since 766 is 800 - 34. For w = 266, x is 250 and the
  // box ends at 550. The comparison also keeps the unsigned subtraction from wrapping when the
  // text is wider than 766.
  s_exitBoxAnchor.x = w < 766 ? (PIXEL)((766 - w) / 2) : 0;
  s_exitBoxAnchor.y = 0;
}

// ---- reading the script

// Reads the line at *pOffset without wrapping: FALSE at the end of the script. Leading white
// space (blank lines included) is skipped, trailing white space removed, at most 99 characters kept.
static BOOLEAN s_bReadRawLine(U32* pOffset, char* out, U32* pStart)
{
  U32 at = *pOffset;
  while (at < s_POS_FileSize && s_bSpace(s_pPOS_FileData[at])) at++;
  if (at >= s_POS_FileSize) {
    *pOffset = at;
    return FALSE;
  }
  if (pStart) *pStart = at;
  U32 n = 0;
  // An overlong line is read to its end, so its tail does not turn up as a line of its own. A zero
  // byte is stored as a space, because it would end the string early.
  for (; at < s_POS_FileSize && s_pPOS_FileData[at] != '\r' && s_pPOS_FileData[at] != '\n'; at++)
    if (n < POS_TEXT_LINE_SIZE - 1) out[n++] = s_pPOS_FileData[at] ? s_pPOS_FileData[at] : ' ';
  while (n > 0 && s_bSpace(out[n - 1])) n--;
  out[n] = 0;
  if (n > s_u32LongestLine) s_u32LongestLine = n;
  *pOffset = at;
  return TRUE;
}

static BOOLEAN s_bComment(const char* line) { return line[0] == '/' && line[1] == '/'; }

// The next valid line from *pOffset to the end of the script, without wrapping.
static BOOLEAN s_bNextValid(U32* pOffset, char* out, U32* pStart)
{
  // Only lines that begin with // are dropped here; a remark behind a command is still part of the
  // line that command gets.
  while (s_bReadRawLine(pOffset, out, pStart))
    if (!s_bComment(out)) return TRUE;
  return FALSE;
}

SCRIPT_LINE T_KEYBOARD_eGetScriptLine(char* scriptLine, U32* lineOffset, const U32* gotoOffset)
{
  if (gotoOffset) s_u32CurOffset = *gotoOffset;
  // One wrap at most: a script without a valid line must not keep the task reading it.
  for (int pass = 0; pass < 2; pass++) {
    if (s_bNextValid(&s_u32CurOffset, scriptLine, lineOffset)) return VALID_LINE;
    // Start again from the top, which also makes a script without chapters repeat.
    s_u32CurOffset = 0;
  }
  scriptLine[0] = 0;
  return BLANK_LINE;
}

POS_COMMAND T_KEYBOARD_eGetCommand(const char* scriptLine)
{
  char word[COMMAND_WORD_MAX + 1];
  s_pWord(scriptLine, word, COMMAND_WORD_MAX);
  for (const CommandWord& c : s_commands)
    if (strcasecmp(word, c.word) == 0) return c.command;
  return BAD_COMMAND;
}

// Works in place: "SONAR // main" becomes "SONAR". Text without a remark is returned unchanged,
// trailing white space included.
char* T_KEYBOARD_psTrim(char* psIn)
{
  char* comment = strstr(psIn, "//");
  if (!comment) return psIn;
  while (comment > psIn && s_bSpace(comment[-1])) comment--;
  *comment = 0;
  return psIn;
}

// From the start of the script, the offset after the first line whose command is `command`
// and whose first argument (upper-cased) is `name`; FALSE when there is none.
static BOOLEAN s_bFindLine(POS_COMMAND command, const char* name, U32* pAfter)
{
  char line[POS_TEXT_LINE_SIZE], arg[POS_TEXT_LINE_SIZE];
  // Searches with its own offset, so s_u32CurOffset stays put and the caller decides whether to
  // jump.
  U32 at = 0;
  while (s_bNextValid(&at, line, nullptr)) {
    if (T_KEYBOARD_eGetCommand(line) != command) continue;
    s_pWord(s_pArguments(line), arg, POS_TEXT_LINE_SIZE - 1);
    s_upper(arg);
    if (strcmp(arg, name) == 0) {
      *pAfter = at;
      return TRUE;
    }
  }
  return FALSE;
}

// From *pOffset, the offset after the next line with `command`, one wrap at most.
static BOOLEAN s_bSkipPast(POS_COMMAND command, U32* pOffset)
{
  char line[POS_TEXT_LINE_SIZE];
  U32 at = *pOffset;
  for (int pass = 0; pass < 2; pass++) {
    while (s_bNextValid(&at, line, nullptr))
      if (T_KEYBOARD_eGetCommand(line) == command) {
        *pOffset = at;
        return TRUE;
      }
    at = 0;
  }
  return FALSE;
}

// ---- commands

static void s_chapter(const char* args)
{
  char name[CHAPTER_NAME_SIZE];
  s_pWord(args, name, CHAPTER_NAME_SIZE - 1);
  if (!name[0]) {
    s_setError(ERR_NO_CHAPTER);
    return;
  }
  // A CHAPTER line counts only while no chapter is playing. Sub-chapters are entered by
  // s_moreInfoKey, which starts behind their CHAPTER line.
  if (s_activeChapter >= 0) return;
  s_upper(name);
  CHAPTER_ITEM* c = &s_chptStack[0];
  strcpy(c->chapterName, name);
  c->chapterStart = c->chapterResume = s_u32CurOffset;
  s_stackTop = s_activeChapter = 0;
}

static void s_endChapter(void)
{
  if (s_activeChapter < 0) return;
  // The main chapter loops, so what stands behind its ENDCHAPTER is reached only by a jump.
  if (s_activeChapter == 0) {
    s_u32CurOffset = s_chptStack[0].chapterStart;
    return;
  }
  // A sub-chapter returns to its parent, and the stack top drops with it so that no offer is left
  // open. When VIEWS ends at level 1, both indexes become 0 and MAIN goes on at the NOBALLOON
  // behind its ENDMOREINFO.
  T_KEYBOARD_vSendResetMessages();
  s_activeChapter--;
  s_stackTop = s_activeChapter;
  s_u32CurOffset = s_chptStack[s_activeChapter].chapterResume;
}

static void s_view(const char* args)
{
  char name[POS_TEXT_LINE_SIZE];
  while (*args && s_bSpace(*args)) args++;
  strncpy(name, args, POS_TEXT_LINE_SIZE - 1);
  name[POS_TEXT_LINE_SIZE - 1] = 0;
  s_upper(name);
  // The whole rest of the line is taken, since a view name may have several words; a remark behind
  // it must therefore be cut off before the lookup.
  T_KEYBOARD_psTrim(name);
  if (!name[0]) {
    s_setError(ERR_NO_VIEW);
    return;
  }
  LAYER_ID view = T_VIEW_GetSelectableView(name);
  if (view == UNKNOWN_VIEW) {
    s_setError(ERR_BAD_VIEW);
    return;
  }
  s_setView(view);
}

// Whole tenths of a second, so 2.55 s waits 2500 ms. FALSE without a leading digit.
static BOOLEAN s_bWaitMs(const char* args, TICKS* pMs)
{
  char word[POS_TEXT_LINE_SIZE];
  s_pWord(args, word, POS_TEXT_LINE_SIZE - 1);
  if (!isdigit((unsigned char)word[0])) return FALSE;
  // Counted in tenths: "1.29" gives 1, then 10, then 12 with the first decimal, hence 1200 ms.
  // Later decimals are ignored.
  U64 tenths = 0;
  const char* p = word;
  // Once the count reaches 0xFFFFFFFF, further digits are passed over, so the later
  // multiplications stay within a U64; the result is then held at 0xFFFFFFFF ms.
  for (; isdigit((unsigned char)*p); p++)
    if (tenths < 0xFFFFFFFFull) tenths = tenths * 10 + (U64)(*p - '0');
  tenths *= 10;
  if (*p == '.' && isdigit((unsigned char)p[1])) tenths += (U64)(p[1] - '0');
  U64 ms = tenths * 100;
  *pMs = ms > 0xFFFFFFFFull ? 0xFFFFFFFFu : (TICKS)ms;
  return TRUE;
}

// A number of the SET command: decimal, 0x hexadecimal or 0 octal.
static BOOLEAN s_bNumber(const char* word, U32* pValue)
{
  char* end = nullptr;
  // Base 0 takes the notation from the prefix: "0x10" is 16 and "010" is 8. Only a word that
  // starts with no number fails; "12ab" counts as 12.
  unsigned long v = strtoul(word, &end, 0);
  if (end == word) return FALSE;
  *pValue = (U32)v;
  return TRUE;
}

// Only settings items may be set: a card script must not reach task mailboxes ('T...'), the
// settings-file version ('NVER') or any live item.
static void s_set(const char* args)
{
  char key[POS_TEXT_LINE_SIZE], value[POS_TEXT_LINE_SIZE];
  args = s_pWord(args, key, POS_TEXT_LINE_SIZE - 1);
  s_pWord(args, value, POS_TEXT_LINE_SIZE - 1);
  if (!key[0]) {
    s_setError(ERR_NO_FCID);
    return;
  }
  U32 u32Value = 0;
  if (!value[0] || !s_bNumber(value, &u32Value)) {
    s_setError(ERR_NO_FCID_DATA);
    return;
  }
  // A refusal is logged but is no script error, so the script goes on: SET SDBO 1 is written, SET
  // TKBD 1 is passed over.
  if (strlen(key) != 4 || key[0] != 'S') {
    log_me("[%d]%s: SET %s refused: only settings items may be set", __LINE__, __func__, key);
    return;
  }
  H_DATABASE_bUpdateValueU32(FOURCC(key[0], key[1], key[2], key[3]), u32Value, P_NORMAL);
}

// A decimal word from lo to hi; FALSE for anything else.
static BOOLEAN s_bNumberIn(const char* word, long lo, long hi, long* pValue)
{
  char* end = nullptr;
  // strtol reports an overflow through errno and does not clear it on success, so it is zeroed
  // first. The test of *end refuses words such as "12a".
  errno = 0;
  long n = strtol(word, &end, 10);
  if (!word[0] || *end || errno != 0 || n < lo || n > hi) return FALSE;
  *pValue = n;
  return TRUE;
}

// x y width lines "title" [px py]: the fields before the title; FALSE when one is missing
// or a place or size lies off the screen (the balloon's sums must stay within a PIXEL).
static BOOLEAN s_bBalloonHead(const char* args, D_BALLOON* b)
{
  char word[POS_TEXT_LINE_SIZE];
  // Upper limits of x, y, width and lines, in that order; 255 is the most heightLines can hold as
  // a U8.
  static const long hi[4] = {SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH, 255};
  long v[4];
  for (int i = 0; i < 4; i++) {
    args = s_pWord(args, word, POS_TEXT_LINE_SIZE - 1);
    if (!s_bNumberIn(word, 0, hi[i], &v[i])) return FALSE;
  }
  // The title lies between the first two quotes behind the four numbers, so it may contain spaces.
  // One longer than 39 characters is cut; a missing closing quote fails the command.
  const char* open = strchr(args, '"');
  const char* close = open ? strchr(open + 1, '"') : nullptr;
  if (!close) return FALSE;
  size_t len = (size_t)(close - open - 1);
  if (len > TITLE_SIZE - 1) len = TITLE_SIZE - 1;
  memcpy(b->title, open + 1, len);
  b->title[len] = 0;
  b->llAnchor = {(PIXEL)v[0], (PIXEL)v[1]};
  b->widthPixels = v[2] > 0 ? (U32)v[2] : 0;
  b->heightLines = v[3] > 0 ? (U8)v[3] : 0;
  char px[POS_TEXT_LINE_SIZE], py[POS_TEXT_LINE_SIZE];
  args = s_pWord(close + 1, px, POS_TEXT_LINE_SIZE - 1);
  s_pWord(args, py, POS_TEXT_LINE_SIZE - 1);
  b->pointerAnchor = POINT{-1, -1};
  // Nothing behind the title means no pointer. Otherwise two numbers must follow, and any other
  // text there fails the whole command.
  if (!px[0]) return TRUE;
  long x, y;
  if (!s_bNumberIn(px, -1, SCREEN_WIDTH, &x) || !s_bNumberIn(py, -1, SCREEN_HEIGHT, &y)) return FALSE;
  b->pointerAnchor = POINT{(PIXEL)x, (PIXEL)y};
  return TRUE;
}

// The lines up to ENDBALLOON (or the end of the script), each ended by "\n", the whole by
// "\r"; at most 500 characters are kept.
static void s_balloonText(D_BALLOON* b)
{
  char line[POS_TEXT_LINE_SIZE];
  size_t n = 0;
  const size_t room = BALLOON_TEXT_SIZE - 2;  // the "\r" and the terminator
  // Reads with the script's own offset, so the next step begins behind ENDBALLOON. Text for which
  // there is no room is still read, only not stored.
  while (s_bNextValid(&s_u32CurOffset, line, nullptr) && T_KEYBOARD_eGetCommand(line) != END_BALLOON) {
    for (const char* c = line; *c && n < room; c++) b->text[n++] = *c;
    if (n < room) b->text[n++] = '\n';
  }
  // n is at most 498 here, so the "\r" and the terminator land in bytes 498 and 499 at the latest.
  b->text[n++] = '\r';
  b->text[n] = 0;
}

static void s_balloon(const char* args)
{
  // Filled aside and copied only when the parameters are good. The copy also clears bMoreInfo, so
  // in a script MOREINFO must stand after its BALLOON.
  D_BALLOON b;
  memset(&b, 0, sizeof b);
  if (!s_bBalloonHead(args, &b)) {
    s_setError(ERR_BALLOON_PARAMETERS);
    return;
  }
  s_balloonText(&b);
  // Decided only after the text is read: with SDBV off the balloon stays hidden, but its lines
  // must not be run as commands.
  b.bActive = s_bFlag(FCC("SDBV"));
  s_curBalloon = b;
}

static void s_moreInfo(const char* args)
{
  char name[CHAPTER_NAME_SIZE];
  s_pWord(args, name, CHAPTER_NAME_SIZE - 1);
  s_upper(name);
  if (!name[0]) {
    s_setError(ERR_NO_CHAPTER);
    return;
  }
  // Nothing to offer without an open chapter, or when the name is already that of the chapter on
  // top.
  if (s_stackTop < 0 || strcmp(name, s_chptStack[s_stackTop].chapterName) == 0) return;
  // With a depth of 5 the last index is 4; a deeper offer is ignored without an error.
  if (s_stackTop + 1 >= CHAPTER_DEPTH) return;
  U32 resume = s_u32CurOffset, start = 0;
  // Both places are looked up before the stack changes, so a failed search leaves it as it was.
  if (!s_bSkipPast(END_MORE_INFO, &resume) || !s_bFindLine(CHAPTER, name, &start)) {
    s_setError(ERR_NO_CHAPTER);
    return;
  }
  // This only offers the chapter: the top moves to it while s_activeChapter stays. For MOREINFO
  // VIEWS in MAIN the top becomes 1 and chapter 0 plays on until the right cursor key is pressed.
  s_chptStack[s_stackTop].chapterResume = resume;
  CHAPTER_ITEM* c = &s_chptStack[++s_stackTop];
  strcpy(c->chapterName, name);
  c->chapterStart = c->chapterResume = start;
  s_curBalloon.bMoreInfo = TRUE;
}

static void s_endMoreInfo(void)
{
  // Withdraws an offer that was not accepted in time. After an accepted one both indexes are
  // equal, and nothing is taken off.
  if (s_stackTop > s_activeChapter) s_stackTop--;
  s_curBalloon.bMoreInfo = FALSE;
}

// The photo named, from either card or the unit's photo directory. Names that climb out of
// those directories are refused.
static void s_photo(const char* args)
{
  char name[POS_TEXT_LINE_SIZE];
  s_pWord(args, name, POS_TEXT_LINE_SIZE - 1);
  s_upper(name);
  if (!name[0]) {
    s_freePhoto();
    s_setError(ERR_NO_NAME);
    return;
  }
  if (strcmp(name, "OFF") == 0) {
    s_freePhoto();
    return;
  }
  char path[FS_NAME_MAX] = "";
  BOOLEAN bFound = FALSE;
  for (const char* dir : PHOTO_DIRS) {
    if (strstr(name, "..")) {
      log_me("[%d]%s: photo %s refused", __LINE__, __func__, name);
      break;
    }
    snprintf(path, sizeof path, "%s%s", dir, name);
    if (FS_GetFileAttributes(path) == 0) {
      bFound = TRUE;
      break;
    }
  }
  if (!bFound) {
    s_setError(ERR_NO_PHOTO);
    return;
  }
  // The file is looked up with its extension, but the view task is given the path without it:
  // /mnt/mmc0/BOAT.BMP becomes /mnt/mmc0/BOAT.
  char* dot = strchr(path, '.');
  if (dot) *dot = 0;
  // The old page goes back before the request, which writes a new pointer into s_pPhotoImage; the
  // old one would otherwise be lost.
  s_freePhoto();
  // Set to pending before the request, so that a signal left from earlier does not end the wait at
  // once.
  L_SEMA_SetPending(SEMA_SERIAL_KEYBOARD_DISABLE);
  if (T_VIEW_bRequestSnapshotImage(&s_pPhotoImage, path, SEMA_SERIAL_KEYBOARD_DISABLE))
    L_SEMA_WaitTicks(SEMA_SERIAL_KEYBOARD_DISABLE, PHOTO_WAIT_MS);
  // A photo that does not arrive is no script error: nothing is shown and the script goes on.
  s_bShowImage = s_pPhotoImage ? TRUE : FALSE;
}

// SELECTCHAPTER DEFAULT n QOR m: the sub-chapter for the unit's kind of model.
static void s_selectChapter(const char* args)
{
  char word[POS_TEXT_LINE_SIZE], number[POS_TEXT_LINE_SIZE];
  for (;;) {
    args = s_pWord(args, word, POS_TEXT_LINE_SIZE - 1);
    if (!word[0]) break;
    args = s_pWord(args, number, POS_TEXT_LINE_SIZE - 1);
    U32 n = (U32)strtoul(number, nullptr, 10);
    // A number of 100 or more leaves the earlier assignment in place.
    if (n >= SUBCHAPTER_LIMIT) continue;
    s_upper(word);
    if (strcmp(word, "DEFAULT") == 0) s_u32ChapterAssignment[0] = n;
    else if (strcmp(word, "QOR") == 0) s_u32ChapterAssignment[1] = n;
  }
  // SELECTCHAPTER DEFAULT 2 QOR 5 goes to SUBCHAPTER 5 on an ice model and to SUBCHAPTER 2 on any
  // other. A selection of 0 counts as none and is an error.
  s_u32ChapterSelection = s_u32ChapterAssignment[MODEL_bIceModel() ? 1 : 0];
  char target[16];
  // Compared as text, so 5 finds "SUBCHAPTER 5" but not "SUBCHAPTER 05".
  snprintf(target, sizeof target, "%u", (unsigned)s_u32ChapterSelection);
  U32 after = 0;
  if (s_u32ChapterSelection == 0 || !s_bFindLine(SUB_CHAPTER, target, &after)) {
    s_setError(ERR_NO_CHAPTER);
    return;
  }
  // A plain jump that leaves the chapter stack alone, so a following ENDCHAPTER still acts on the
  // chapter that was playing.
  s_u32CurOffset = after;
}

// Runs one line; returns the delay to the next step (0: the command set the timer itself).
static TICKS s_runCommand(const char* line)
{
  const char* args = s_pArguments(line);
  switch (T_KEYBOARD_eGetCommand(line)) {
    case CHAPTER: s_chapter(args); break;
    case END_CHAPTER: s_endChapter(); break;
    case CHANGE_VIEW: s_view(args); break;
    case CHANGE_KEY: T_KEYBOARD_vHandlePOSKeyChange(line); break;
    case WAIT: {
      TICKS ms = 0;
      if (!s_bWaitMs(args, &ms)) {
        s_setError(ERR_NO_WAIT);
        break;
      }
      // Shows what the lines before have set up, then holds it. With BALLOON run at 0 s, WAIT 6
      // runs at 0.1 s and the NOBALLOON behind it at 6.1 s.
      s_redraw();
      return ms;
    }
    case BALLOON: s_balloon(args); break;
    case NO_BALLOON: s_curBalloon.bActive = FALSE; break;
    case MORE_INFO: s_moreInfo(args); break;
    case END_MORE_INFO: s_endMoreInfo(); break;
    case SET_DB_ITEM: s_set(args); return SET_STEP_MS;
    case TARNVALEON: T_SCREEN_SEAM_vChartPOSMode(TRUE); break;
    case TARNVALEOFF: T_SCREEN_SEAM_vChartPOSMode(FALSE); break;
    case PHOTO: s_photo(args); break;
    case SPLASH: s_setView(STARTUP_SPLASH_VIEW_PRIORITY); break;
    case EXIT_MESSAGE_BOX: s_placeExitBox(); break;
    case SELECT_CHAPTER: s_selectChapter(args); break;
    default: break;  // END_BALLOON, SUB_CHAPTER and unknown words
  }
  s_redraw();
  return STEP_MS;
}

// ---- simulated keys

void T_KEYBOARD_vHandlePOSKeyChange(const char* scriptLine)
{
  char name[KEY_WORD_MAX + 1];
  // Expects a whole line including its command word, which is why the preamble passes "KEY VIEW".
  // T_KEYBOARD_vSendSimulatedKey passes over the tutorial's own registration, so the press and
  // release reach the task underneath.
  s_pWord(s_pArguments(scriptLine), name, KEY_WORD_MAX);
  s_upper(name);
  if (!name[0]) {
    s_setError(ERR_NO_KEY);
    return;
  }
  for (const KeyWord& k : s_keys) {
    if (strcmp(name, k.word) != 0) continue;
    T_KEYBOARD_vSendSimulatedKey(k.keyBit, k.cursor);
    return;
  }
  s_setError(ERR_BAD_KEY);
}

// ---- steps

void T_KEYBOARD_vProcessPOSScript(void)
{
  // Repeated at every step, so switching SDBV back on takes effect here without a notice of its
  // own.
  if (s_bFlag(FCC("SDBV"))) s_writeFlag(FCC("CDSM"), TRUE);
  // Comes before the tests of PPOS and the script error, so the VIEW presses run to their end in
  // either case.
  if (s_u32PreambleCount > 0) {
    s_u32PreambleCount--;
    T_KEYBOARD_vHandlePOSKeyChange("KEY VIEW");
    s_startTimer(PREAMBLE_STEP_MS);
    return;
  }
  // While PPOS is TRUE the script keeps its place and looks again every 100 ms, without holding a
  // photo page.
  if (s_bFlag(FCC("PPOS"))) {
    s_freePhoto();
    s_startTimer(STEP_MS);
    s_redraw();
    return;
  }
  // Returns without starting the timer, so the error text stays up until the tutorial is reset.
  if (s_scriptError != NO_ERROR) return;
  if (T_KEYBOARD_eGetScriptLine(s_aTextLine, nullptr, nullptr) != VALID_LINE) {
    s_startTimer(STEP_MS);
    return;
  }
  TICKS next = s_runCommand(s_aTextLine);
  // The command just run may have failed; the redraw then brings up its text in place of a next
  // step.
  if (s_scriptError != NO_ERROR) {
    s_redraw();
    return;
  }
  s_startTimer(next);
}

static void s_sendItemKey(const POS_SCRIPT_ITEM* item)
{
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  // The key is tested first, so an item without one ends here before its mailbox is fetched.
  if (!item->issueKeyStroke || !H_DATABASE_bFetchU32(item->sendKeyTo, &mbox, &bValid, nullptr) || !bValid) return;
  MSG_KEY_CHANGE* msg = (MSG_KEY_CHANGE*)H_MEMORY_pvMalloc(sizeof *msg);
  memset(msg, 0, sizeof *msg);
  msg->header.Cmd = CMD_ID_KEY_CHANGE;
  msg->key = item->issueKeyStroke;
  msg->state = item->changeKeyState;
  msg->count = item->repeatCount;
  msg->cursor = item->changeCursorPosition;
  // A message that was sent belongs to the receiver; only one that could not be sent is freed
  // here.
  if (L_MBOX_Send((MBOX)mbox, &msg->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(msg);
}

void T_KEYBOARD_vHandlePOSReset(void)
{
  // The state may have changed since the timer was set; the sequence then ends and gives back its
  // timer and layer.
  if (!s_bInPOSState()) {
    s_releaseTimer();
    s_bPOSMode = FALSE;
    U_VIEW_bUnRegisterLayer(POS_MESSAGE_LAYER);
    s_redraw();
    return;
  }
  // First expiry after a shopper's pause: the tasks are told to reset, the layer returns, and the
  // sequence begins again at item 0 after 2 ms.
  if (s_bPOSKeyPressDetected) {
    s_startTimer(STATE_CHANGE_MS);
    s_bPOSKeyPressDetected = FALSE;
    s_writeFlag(FCC("CKCK"), FALSE);
    T_KEYBOARD_vSendResetMessages();
    s_u32POSScriptIndex = 0;
    s_registerLayer();
    s_redraw();
    return;
  }
  const POS_SCRIPT_ITEM* item = &s_scriptItems[s_u32POSScriptIndex];
  if (item->changeView != NO_VIEW_PRIORITY) s_setView(item->changeView);
  if (item->changeDatabaseItem) H_DATABASE_bUpdateValueU32(item->changeDatabaseItem, item->changeDatabaseItemTo, P_NORMAL);
  s_sendItemKey(item);
  s_startTimer(item->delayToNextState);
  // Kept apart for the drawing, because s_u32POSScriptIndex already names the next item while this
  // one is on the screen.
  s_u32LastItemRun = s_u32POSScriptIndex;
  s_u32POSScriptIndex = (s_u32POSScriptIndex + 1) % NUM_SCRIPT_ITEMS;
}

static BOOLEAN s_bHasValidLine(void)
{
  char line[POS_TEXT_LINE_SIZE];
  U32 at = 0;
  return s_bNextValid(&at, line, nullptr);
}

static void s_dropCardScript(void)
{
  // Must run while the pointer is still set, and frees only card data, never the built-in text.
  if (s_bUsingExtScript) H_MEMORY_vFree((void*)s_pPOS_FileData);
  s_bUsingExtScript = FALSE;
  s_pPOS_FileData = nullptr;
  s_POS_FileSize = 0;
}

// The card script of slot 0, read whole. FALSE when there is none to use; an oversized one
// is refused with its error.
static BOOLEAN s_bLoadCardScript(void)
{
  FILE* f = fopen(HP_Path(CARD_SCRIPTS[0]).c_str(), "rb");
  if (!f) return FALSE;
  U32 size = FS_GetFileSize(f);
  if (size > POS_SCRIPT_MAX_BYTES) {
    fclose(f);
    log_me("[%d]%s: %s refused: %u bytes", __LINE__, __func__, CARD_SCRIPTS[0], (unsigned)size);
    s_setError(ERR_SCRIPT_TOO_LARGE);
    return FALSE;
  }
  // At least one byte, so that an empty file does not ask for a block of size zero.
  char* data = (char*)H_MEMORY_pvMalloc(size ? size : 1);
  size_t got = fread(data, 1, size, f);
  fclose(f);
  s_pPOS_FileData = data;
  // Counts the bytes really read, so a short read never exposes the unfilled rest of the block.
  s_POS_FileSize = (U32)got;
  s_bUsingExtScript = TRUE;
  // The data is installed first because the check reads through the shared pointer. A script of
  // only blank lines and remarks is dropped again, and the caller falls back on the built-in text.
  if (s_bHasValidLine()) return TRUE;
  log_me("[%d]%s: %s has no command line", __LINE__, __func__, CARD_SCRIPTS[0]);
  s_dropCardScript();
  return FALSE;
}

void T_KEYBOARD_vHandleTutorialStart(void)
{
  s_bTutorialStarted = TRUE;
  T_KEYBOARD_vSendResetMessages();
  if (!s_bLoadCardScript()) {
    const char* builtIn = s_internalScripts[nCurrentLanguage()];
    s_pPOS_FileData = builtIn;
    s_POS_FileSize = builtIn ? (U32)strlen(builtIn) : 0;
  }
  // The view sequence is used only when there is neither text nor error: a language without a
  // built-in script gets it, while a refused card script keeps its error for display.
  s_bUseDefaultPOS = s_POS_FileSize == 0 && s_scriptError == NO_ERROR ? TRUE : FALSE;
  if (!s_bUseDefaultPOS) {
    // From here the keys arrive at T_KEYBOARD_vPOSKeyChange instead of at the views and menus. The
    // view sequence registers none, so with it the unit stays usable.
    U_KEYBOARD_bRegisterKeys(OWN_MAILBOX, TUTORIAL_KEYS, KEY_CHANGE, FALSE, FALSE, CURSOR_4, REGISTER_POS_TUTORIAL);
    s_writeFlag(FCC("CKCK"), FALSE);
    H_DATABASE_bUpdateValueBoolean(FCC("SDBV"), TRUE, P_DEFAULT_SETTING);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SDBV"), OWN_MAILBOX, TRUE, FALSE, FALSE);
    U_MENU_bRegisterMainSelectorMenu(Demo_Balloons, Setup, MENU_PRIORITY_0, FCC("SDBV"), 2, s_balloonChoices,
                                     s_balloonValues, M_ADVANCED);
    s_placeExitBox();
  }
  s_registerLayer();
  T_STARTUP_vRegisterSplashScreen();
  s_startTimer(STEP_MS);
  s_bInTutorial = TRUE;
}

// Everything the tutorial holds: the keys, the card script, the photo, the splash layer.
static void s_vResetTutorial(void)
{
  s_scriptError = NO_ERROR;
  s_bTutorialStarted = s_bInTutorial = s_bPOSKeyPressDetected = FALSE;
  memset(&s_curBalloon, 0, sizeof s_curBalloon);
  s_u32PreambleCount = PREAMBLE_AT_RESTART;
  s_u32CurOffset = 0;
  s_stackTop = s_activeChapter = -1;
  s_exitBoxAnchor = {-1, -1};
  s_dropCardScript();
  s_pPOS_FileData = nullptr;
  s_POS_FileSize = 0;
  s_freePhoto();
  memset(s_u32ChapterAssignment, 0, sizeof s_u32ChapterAssignment);
  s_u32ChapterSelection = 0;
  // Gives the keys back to the registrations underneath; only entries of this task's mailbox are
  // taken off.
  U_KEYBOARD_bUnregisterKeys(OWN_MAILBOX, TUTORIAL_KEYS);
  s_writeFlag(FCC("CDSM"), FALSE);
  T_STARTUP_vUnRegisterSplashScreen();
}

void T_KEYBOARD_vRestartTutorial(void)
{
  // The script is not loaded here: the next timer step finds s_bTutorialStarted FALSE and starts
  // afresh, so a card script put in meanwhile is picked up.
  s_vResetTutorial();
  s_startTimer(STEP_MS);
}

// ---- entry points of the keyboard task

void T_KEYBOARD_vInitPOS(void)
{
  s_lock();
  s_bUseDefaultPOS = FALSE;
  s_unlock();
}

static void s_enterPOSMode(BOOLEAN bAtSystemStart)
{
  s_bPOSMode = TRUE;
  s_writeFlag(FCC("CKCK"), FALSE);
  if (!bAtSystemStart) {
    s_startTimer(STATE_CHANGE_MS);
  } else if (!s_bTutorialStarted) {
    s_exitBoxAnchor = {-1, -1};
    s_startTimer(STEP_MS);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CSD0"), OWN_MAILBOX, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CSD1"), OWN_MAILBOX, TRUE, FALSE, FALSE);
  }
  // A scripted tutorial that is already running at system start has registered the layer itself.
  if (!bAtSystemStart || !s_bInTutorial || s_bUseDefaultPOS) s_registerLayer();
  s_redraw();
  T_KEYBOARD_vSendResetMessages();
}

// Leaving the shop state also ends a running tutorial: its key registration would otherwise
// keep every key but power away from the rest of the unit.
static void s_leavePOSMode(void)
{
  s_bPOSMode = FALSE;
  s_writeFlag(FCC("CKCK"), TRUE);
  U_VIEW_bUnRegisterLayer(POS_MESSAGE_LAYER);
  if (s_bInTutorial) s_vResetTutorial();
  // Released after the reset, so that no further step comes once the shop state is left.
  s_releaseTimer();
  s_redraw();
}

void T_KEYBOARD_vPOSSystemStart(void)
{
  s_lock();
  if (s_bInPOSState()) s_enterPOSMode(TRUE);
  s_unlock();
}

static BOOLEAN s_bCardScriptExists(U32 slot) { return FS_GetFileAttributes(CARD_SCRIPTS[slot]) == 0; }

void T_KEYBOARD_vPOSNewData(const MESSAGE_NEW_DATA* msg)
{
  s_lock();
  switch (msg->FourCharId) {
    case FCC("CCST"): {
      BOOLEAN bPOS = msg->bValid && msg->dbValue.u32Val == STATE_POINT_OF_SALE;
      // Acts on changes only; a repeated notice of the same state finds s_bPOSMode already
      // matching.
      if (bPOS && !s_bPOSMode) s_enterPOSMode(FALSE);
      else if (!bPOS && s_bPOSMode) s_leavePOSMode();
      break;
    }
    case FCC("CSD0"):
    case FCC("CSD1"):
      if (s_bPOSMode && s_bCardScriptExists(msg->FourCharId == FCC("CSD0") ? 0 : 1)) T_KEYBOARD_vRestartTutorial();
      break;
    case FCC("SDBV"):
      // Only switching off is handled here; T_KEYBOARD_vProcessPOSScript sets CDSM again while
      // SDBV is TRUE.
      if (!(msg->bValid && msg->dbValue.u32Val)) s_writeFlag(FCC("CDSM"), FALSE);
      break;
    default: break;
  }
  s_unlock();
}

void T_KEYBOARD_vPOSKeysChanged(void)
{
  s_lock();
  // A scripted tutorial gets its keys by mail instead. Otherwise the shopper is using the unit
  // itself, so each key event starts the three minutes anew and keeps the message layer away.
  if (s_bPOSMode && (!s_bInTutorial || s_bUseDefaultPOS)) {
    if (!s_bPOSKeyPressDetected) {
      s_writeFlag(FCC("CKCK"), TRUE);
      H_DATABASE_bUpdateValueU32(FCC("SCPP"), 0, P_NORMAL);
      s_bPOSKeyPressDetected = TRUE;
    }
    s_startTimer(SHOPPER_PAUSE_MS);
    U_VIEW_bUnRegisterLayer(POS_MESSAGE_LAYER);
    s_redraw();
  }
  s_unlock();
}

static BOOLEAN s_bIceGateOpen(void)
{
  BOOLEAN bIceMode = s_bFlag(FCC("SICE"));
  // Open for an ice model in ice mode and for any other model outside it. An ice model with SICE
  // FALSE, for example, runs no step.
  return MODEL_bIceModel() ? bIceMode : !bIceMode;
}

void T_KEYBOARD_vHandlePOSTimer(void)
{
  if (!s_bIceGateOpen()) return;
  s_lock();
  if (!s_bTutorialStarted) T_KEYBOARD_vHandleTutorialStart();
  else if (s_bUseDefaultPOS) T_KEYBOARD_vHandlePOSReset();
  else T_KEYBOARD_vProcessPOSScript();
  s_unlock();
  s_writeFlag(FCC("CKCK"), FALSE);
}

static void s_moreInfoKey(void)
{
  if (!s_curBalloon.bMoreInfo) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  // bMoreInfo can be set without a chapter waiting above the active one; then there is nothing to
  // enter.
  if (s_stackTop <= s_activeChapter) return;
  T_KEYBOARD_vSendResetMessages();
  s_activeChapter++;
  // The running WAIT is not cut short: the sub-chapter's first line runs at the next expiry. In
  // the built-in script s_activeChapter goes from 0 to 1 here.
  s_u32CurOffset = s_chptStack[s_activeChapter].chapterStart;
  s_curBalloon.bMoreInfo = FALSE;
}

void T_KEYBOARD_vPOSKeyChange(const MSG_KEY_CHANGE* msg)
{
  s_lock();
  if (s_bInTutorial) {
    if (msg->key == KEY_BIT_EXIT) {
      s_writeFlag(FCC("CKCK"), TRUE);
      if (msg->state == KEY_DOWN) {
        T_KEYBOARD_vRestartTutorial();
        // Takes the place of the 100 ms the restart asked for: with the tutorial's keys given
        // back, the shopper has the unit for three minutes before it starts again.
        s_startTimer(SHOPPER_PAUSE_MS);
        L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      }
    } else if (msg->key == KEY_BIT_CURSOR && msg->cursor == CURSOR_EAST && msg->state == KEY_DOWN) {
      s_moreInfoKey();
    } else if (msg->state == KEY_DOWN) {
      s_writeFlag(FCC("CKCK"), TRUE);
      L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    } else {
      s_writeFlag(FCC("CKCK"), FALSE);
    }
  }
  s_unlock();
}

const char* T_KEYBOARD_pcPOSErrorText(ERROR_CODE error)
{
  // The cast turns a negative code into a large number, so one comparison covers both ends.
  return (U32)error < NUM_POS_ERRORS ? errorMessages[error] : "";
}

U32 T_KEYBOARD_u32POSDelayForTest(void) { return s_u32LastDelayMs; }

// ---- drawing (view task)

static COLOR s_color(U32 entry) { return gCOLOR_pcolColorTable[entry]; }

static void s_drawDefaultCaption(BITMAP* b)
{
  if (s_u32LastItemRun >= NUM_SCRIPT_ITEMS) return;
  DB_TEXT_TABLE caption = s_scriptItems[s_u32LastItemRun].pMessageString;
  if (!caption) return;
  const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_size14_font_def_ptr;
  U_DIALOG_vDrawDialog(b, caption[nCurrentLanguage()], font, nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
}

// A "[..]" tag at p (after the '['): moves the pen or draws a bullet. Returns the text after
// the tag, or none for a tag that is not known.
static const char* s_pTag(BITMAP* b, const char* p, POINT* pen, PIXEL left)
{
  const char* close = strchr(p, ']');
  // A tag needs its closing bracket and two letters before it.
  if (!close || close - p < 2) return nullptr;
  char tag[3] = {(char)toupper((unsigned char)p[0]), (char)toupper((unsigned char)p[1]), 0};
  // The number follows the two letters, as in [HS20]; without one atoi gives 0.
  S32 n = atoi(p + 2);
  if (strcmp(tag, "BU") == 0) {
    POINT centre = {pen->x + 5, pen->y + 9};
    G_CIRCLE_vDrawFilled(b, s_color(35), &centre, 10);
    pen->x += 20;
  } else if (strcmp(tag, "HS") == 0) {
    pen->x += n;
  } else if (strcmp(tag, "VS") == 0) {
    // Unless the pen is already at this tag's own margin, it first drops a line; a second VS
    // straight after the first therefore moves down by its number alone.
    if (pen->x != left + 10) {
      pen->x = left + 10;
      pen->y -= 34;
    }
    pen->y -= n;
  } else if (strcmp(tag, "IC") != 0 && strcmp(tag, "BI") != 0) {
    return nullptr;
  }
  return close + 1;
}

static void s_drawBalloon(BITMAP* b)
{
  const D_BALLOON* bl = &s_curBalloon;
  // Three lines give 34 * 3 + 20 = 122 for the text and 177 with the title; without lines the text
  // part is 43.
  S32 h = bl->heightLines ? 34 * bl->heightLines + 20 : 43;
  U_DIALOG_vDrawBorderAndTitle(b, &bl->llAnchor, bl->title, JUSTIFICATION_CENTER, (S32)bl->widthPixels + 36, h + 55, h,
                               FALSE);
  const FONT_DEF* font = s_pFont17();
  PIXEL left = bl->llAnchor.x;
  // y grows upwards, so the first line is the highest. For BALLOON 180 150 440 4 the pen starts at
  // 198, 281; three lines of text lie at 281, 247 and 213, and the hint falls on the fourth at
  // 179.
  POINT pen = {left + 18, bl->llAnchor.y + 34 * bl->heightLines - 5};
  for (const char* p = bl->text; *p && *p != '\r';) {
    if (*p == '\n') {
      pen = {left + 18, pen.y - 34};
      p++;
    } else if (*p == '[') {
      p = s_pTag(b, p + 1, &pen, left);
      if (!p) {
        // Set while drawing, under the same lock: the next draw shows the error text, and the next
        // script step stops at it.
        s_scriptError = ERR_BAD_ANNOTATION;
        return;
      }
    } else {
      // Nothing else in this loop moves the pen along the line, so it relies on the call advancing
      // the pen it is handed.
      G_FONTS_vPut(b, s_color(35), &pen, font, (U8)*p++);
    }
  }
  if (bl->bMoreInfo) G_STRING_vPut(b, s_color(35), &pen, font, Press_for_more_information[nCurrentLanguage()]);
}

static void s_drawExitBox(BITMAP* b)
{
  const FONT_DEF* font = s_pFont17();
  const char* text = Press_exit_to_leave_demo[nCurrentLanguage()];
  U32 w = G_STRING_u32GetWidth(font, text);
  PIXEL x = s_exitBoxAnchor.x, y = s_exitBoxAnchor.y;
  POINT at = {x, y};
  // Left, upper and right edges follow, then thin inner lines and a translucent fill. No lower
  // edge is drawn, as the box stands at y = 0 on the bottom of the screen.
  G_BOX_vDrawFilled(b, s_color(32), &at, 2, 37);
  at = {x, y + 35};
  G_BOX_vDrawFilled(b, s_color(32), &at, w + 34, 2);
  at = {x + (PIXEL)w + 32, y};
  G_BOX_vDrawFilled(b, s_color(32), &at, 2, 37);
  at = {x + 2, y};
  G_BOX_vDrawFilled(b, s_color(236), &at, 1, 35);
  at = {x + 2, y + 34};
  G_BOX_vDrawFilled(b, s_color(236), &at, w + 30, 1);
  at = {x + (PIXEL)w + 31, y};
  G_BOX_vDrawFilled(b, s_color(239), &at, 1, 35);
  at = {x + 3, y};
  G_BOX_vDrawFilledAlpha(b, s_color(238), &at, w + 28, 34, 63);
  POINT pen = {(PIXEL)((SCREEN_WIDTH - (S32)w) / 2), y + 10};
  G_STRING_vPut(b, s_color(35), &pen, font, text);
}

static void s_drawPhoto(BITMAP* b)
{
  if (s_bShowImage && s_pPhotoImage) G_BMP_vCopyRegion(s_pPhotoImage, b, 0, 0, SCREEN_WIDTH);
}

void T_KEYBOARD_vDrawPOSMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  s_lock();
  // The order matters: the view sequence has only its caption, and an error replaces the photo,
  // the balloon and the exit box.
  if (s_bUseDefaultPOS) {
    s_drawDefaultCaption(pBitmap);
  } else if (s_scriptError != NO_ERROR) {
    U_DIALOG_vDrawDialog(pBitmap, T_KEYBOARD_pcPOSErrorText(s_scriptError), s_pFont17(), nullptr, nullptr,
                         JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
  } else {
    s_drawPhoto(pBitmap);
    if (s_curBalloon.bActive) s_drawBalloon(pBitmap);
    if (s_exitBoxAnchor.x >= 0 && s_exitBoxAnchor.y >= 0) s_drawExitBox(pBitmap);
  }
  s_unlock();
}

// The nav options box: a queue of two-choice boxes under RES_NAV_CONF, the first one drawn on
// NAV_CONF_LAYER and answered with the cursor key or EXIT; and the message-box confirmation.
#include "t_nav_conf.h"

#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_truetype.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "u_dialog.h"
#include "u_menu_draw.h"
#include "u_wstring.h"

// Keeps a linked queue of two-choice boxes and shows its head. T_NAV_CONF_vShowOptions wraps the
// text once and appends the box; T_NAV_CONF_vRender lays out the head and paints it from the
// stored lines, and T_NAV_CONF_bHandleKeys turns a key into the left or right action and takes the
// box off. Keys and layer are held while the queue is not empty, so a removal that empties it must
// release them. RES_NAV_CONF guards the queue and the shared line buffer. T_NAV_CONF_vSetup
// bypasses the queue.
enum {
  CONF_MAX_LINES = 10,
  CONF_WRAP_WIDTH = 533,
  CONF_LINE_BYTES = 100,  // a drawn line: 100 narrow or 50 wide characters, then two zero bytes
  CONF_TITLE_ROW = 36,
  CONF_LINE_STEP = 24,
  CONF_SIDE_COLUMN = 160,
  CONF_COLOR_FRAME = 67,
  CONF_COLOR_TEXT = 68,
  CONF_COLOR_FILL = 71,
};
static const TICKS CONF_DRAW_LOCK_TICKS = 100;

// One queued box. The node is owned by the queue, the texts and the icon are not, so freeing a
// node leaves them alone.
typedef struct CONF_INFO_TAG {
  struct CONF_INFO_TAG* pNext;
  const char* pStatement;
  U32 nLang;
  int nLines;
  LINEOFTEXT lines[CONF_MAX_LINES];
  MESSAGEBOX_FUNCTION pYes;
  MESSAGEBOX_FUNCTION pNo;
  const char* pTitle;
  const ICON* pTitleIcon;
  const char* pLeftChoice;
  const char* pRightChoice;
} CONF_INFO_NODE;

// Head of the queue and the box on screen; null when nothing is queued. Touch it only with
// RES_NAV_CONF held.
static CONF_INFO_NODE* s_pConf;
// Shared by all drawn lines, which works because s_line runs only under the lock taken in
// T_NAV_CONF_vRender.
static char cBuffer[CONF_LINE_BYTES + 2];
static NAV_CONF_CONFIRM_FP s_pfConfirm;

static const FONT_DEF* s_font(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}
static COLOR s_color(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }
static void s_lock(void) { L_MUTEX_LockWait(RES_NAV_CONF); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_NAV_CONF); }
static U32 s_width(const char* s) { return s ? G_STRING_u32GetWidth(s_font(), s) : 0; }

// ---- Queue ----
static void s_takeScreen(void)
{
  // Called only when the queue goes from empty to one box, so the registrations are made once
  // however many boxes wait behind it.
  U_KEYBOARD_bRegisterKeys(M_NAV, 0x1FFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  U_VIEW_bRegisterLayer(T_NAV_CONF_vRender, NAV_CONF_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
}
static void s_releaseScreen(void)
{
  U_KEYBOARD_bUnregisterKeys(M_NAV, 0x1FFFE);
  U_VIEW_bUnRegisterLayer(NAV_CONF_LAYER);
}

// Wraps into the node's ten lines: the wrapper fills up to MAX_LINES_OF_TEXT, the rest is dropped.
static void s_wrap(CONF_INFO_NODE* p)
{
  LINEOFTEXT all[MAX_LINES_OF_TEXT] = {};
  const U16 n = p->pStatement ? U_DIALOG_u16ExtractTextIntoLines(p->pStatement, all, s_font(), CONF_WRAP_WIDTH, FALSE) : 0;
  // A null statement gives no lines, and the box then shows just its title and choices. 14 wrapped
  // lines are stored as 10.
  p->nLines = n < (U16)CONF_MAX_LINES ? (int)n : (int)CONF_MAX_LINES;
  memcpy(p->lines, all, sizeof p->lines);
}

static void s_removeFirst(void)
{
  CONF_INFO_NODE* p = s_pConf;
  if (!p) return;
  s_pConf = p->pNext;
  // The head is moved on before the node is freed, and the screen is given back only if no box
  // follows.
  H_MEMORY_vFree(p);
  if (!s_pConf) s_releaseScreen();
}

void T_NAV_CONF_vShowOptions(const char* pTitle, const ICON* pTitleIcon, const char* pStatement,
                             const char* pLeftChoice, const char* pRightChoice, MESSAGEBOX_FUNCTION pLeftAction,
                             MESSAGEBOX_FUNCTION pRightAction)
{
  CONF_INFO_NODE* p = (CONF_INFO_NODE*)H_MEMORY_pvMalloc(sizeof(CONF_INFO_NODE));
  if (!p) return;
  s_lock();
  *p = CONF_INFO_NODE{};
  p->pStatement = pStatement;
  p->nLang = (U32)nCurrentLanguage();
  s_wrap(p);
  // The left choice is stored as pNo and the right one as pYes; s_choose and the EXIT key rely on
  // this pairing.
  p->pNo = pLeftAction;
  p->pYes = pRightAction;
  p->pTitle = pTitle;
  p->pTitleIcon = pTitleIcon;
  p->pLeftChoice = pLeftChoice;
  p->pRightChoice = pRightChoice;
  // Only a box entering an empty queue takes the screen; a later one is linked behind the last and
  // waits its turn.
  if (!s_pConf) {
    s_pConf = p;
    s_takeScreen();
  } else {
    CONF_INFO_NODE* last = s_pConf;
    while (last->pNext) last = last->pNext;
    last->pNext = p;
  }
  s_unlock();
}

void T_NAV_CONF_vReset(U32)
{
  s_lock();
  while (s_pConf) s_removeFirst();
  s_unlock();
}

void T_NAV_CONF_vRemoveAllMatching(const char* pStatement)
{
  s_lock();
  // Remembered so that the screen is released only if this call emptied the queue, not when it was
  // empty from the start.
  const BOOLEAN bHad = s_pConf != nullptr;
  // pp points at the link leading to the current node, so the head and the inner nodes are
  // unlinked the same way. After a removal pp stays put, since the link already names the next
  // node; two matches in a row are both found.
  CONF_INFO_NODE** pp = &s_pConf;
  while (*pp) {
    CONF_INFO_NODE* p = *pp;
    if (p->pStatement == pStatement) {
      *pp = p->pNext;
      H_MEMORY_vFree(p);
    } else {
      pp = &p->pNext;
    }
  }
  if (bHad && !s_pConf) s_releaseScreen();
  s_unlock();
}

void T_NAV_CONF_vSetup(const char* pStatement, MESSAGEBOX_FUNCTION pYes, MESSAGEBOX_FUNCTION pNo)
{
  if (s_pfConfirm) {
    s_pfConfirm(pStatement, pNo, pYes, TRUE, 0);
    return;
  }
  T_MESSAGEBOX_vSetupConfMessageWithTitle(pStatement, pNo, pYes, TRUE, 0);
}

// ---- Keys ----
static void s_run(MESSAGEBOX_FUNCTION f)
{
  if (f) {
    f();
  } else {
    // A choice without an action still gets its key click; with an action, no click is signalled
    // here.
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  }
}

// The shown box is taken off before its action runs, so that the action may queue another.
static void s_choose(BOOLEAN bRight)
{
  // Copied because s_removeFirst frees the node, and the actions are needed after that.
  const CONF_INFO_NODE copy = *s_pConf;
  s_removeFirst();
  s_run(bRight ? copy.pYes : copy.pNo);
}

static BOOLEAN s_key(const MSG_KEY_CHANGE* pMsg)
{
  switch (pMsg->key) {
    case KEY_BIT_EXIT: {
      // EXIT answers like the left choice: it runs pNo.
      const MESSAGEBOX_FUNCTION no = s_pConf->pNo;
      s_run(no);
      s_removeFirst();
      return TRUE;
    }
    case KEY_BIT_CURSOR:
      // East is the right choice, west the left. Other cursor directions leave the box up with the
      // bad click, but the key still counts as used.
      if (pMsg->cursor == CURSOR_EAST || pMsg->cursor == CURSOR_WEST) {
        s_choose(pMsg->cursor == CURSOR_EAST);
      } else {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
      }
      return TRUE;
    case KEY_BIT_INFO:
    case KEY_BIT_GOTO:
    case KEY_BIT_MARK: L_SEMA_Signal(SEMA_KEYCLICK_BAD); return TRUE;
    default: return FALSE;
  }
}

BOOLEAN T_NAV_CONF_bHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  if (!pMsg) return FALSE;
  s_lock();
  // The null test must come first: s_key reads the head without checking it.
  const BOOLEAN bUsed = s_pConf != nullptr && s_key(pMsg);
  s_unlock();
  if (bUsed) L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return bUsed;
}

// ---- Drawing ----
typedef struct {
  S32 x, y, width, height, titleRow;
} CONF_BOX;

static CONF_BOX s_layout(const BITMAP* pBitmap, const CONF_INFO_NODE* p)
{
  CONF_BOX b{};
  const BOOLEAN bTitle = p->pTitle != nullptr || p->pTitleIcon != nullptr;
  const S32 icon = p->pTitleIcon ? (S32)G_ICON_u32GetWidth(p->pTitleIcon) : 0;
  // The icon's width counts twice because the title is centred and the icon stands to its left;
  // the same room is kept on the right.
  const S32 T = bTitle ? (S32)s_width(p->pTitle) + 2 * icon : 0;
  b.titleRow = bTitle ? CONF_TITLE_ROW : 0;
  // Three lines need 3 * 24 + 78 = 150 with a title and 3 * 24 + 42 = 114 without one.
  b.height = p->nLines * CONF_LINE_STEP + (bTitle ? 78 : 42);
  S32 L = 0;
  for (int i = 0; i < p->nLines; i++)
    if (p->lines[i].u16WidthOfLine > L) L = p->lines[i].u16WidthOfLine;
  // The larger of text width + 20 and title width + 16. With L = 100, a title of 150 gives 166,
  // while one of 104 gives 120 either way.
  b.width = L + 4 < T ? T + 16 : L + 20;
  // room for both choices between their arrows
  const S32 choices = (S32)(s_width(p->pLeftChoice) + s_width(p->pRightChoice)) + 69;
  if (b.width < choices) b.width = choices;
  // Centred in what remains right of the side column: a box 220 wide on a bitmap 800 wide gets x =
  // (800 - 220 - 160) / 2 + 160 = 370.
  b.x = ((S32)pBitmap->pixels_wide - b.width - CONF_SIDE_COLUMN) / 2 + CONF_SIDE_COLUMN;
  b.y = ((S32)pBitmap->pixels_high - b.height) / 2;
  return b;
}

static void s_frame(BITMAP* pBitmap, const CONF_BOX& b)
{
  POINT a{b.x, b.y};
  G_BOX_vDrawRounded(pBitmap, s_color(CONF_COLOR_FRAME), &a, (U32)b.width, (U32)b.height, 5);
  a = POINT{b.x + 1, b.y + 1};
  G_BOX_vDrawRounded(pBitmap, s_color(CONF_COLOR_FRAME), &a, (U32)b.width - 2, (U32)b.height - 2, 3);
  a = POINT{b.x + 2, b.y + 2};
  G_BOX_vDrawRoundedFilled(pBitmap, s_color(CONF_COLOR_FILL), &a, (U32)b.width - 4, (U32)b.height - 4, 3);
}

static void s_title(BITMAP* pBitmap, const CONF_BOX& b, const CONF_INFO_NODE* p)
{
  if (!b.titleRow) return;
  POINT a{b.x, b.y + b.height - CONF_TITLE_ROW};
  G_BOX_vDrawFilled(pBitmap, s_color(CONF_COLOR_FRAME), &a, (U32)b.width, 1);
  const S32 w = (S32)s_width(p->pTitle);
  const S32 tx = b.x + (b.width - w) / 2;
  if (p->pTitleIcon) {
    // When the title sets the box width, the icon ends up 2 inside the left edge.
    const POINT ia{tx - 6 - (S32)G_ICON_u32GetWidth(p->pTitleIcon), b.y + b.height - 29};
    G_ICON_vPut(pBitmap, p->pTitleIcon, &ia);
  }
  POINT ta{tx, b.y + b.height - 28};
  if (p->pTitle) G_STRING_vPut(pBitmap, s_color(CONF_COLOR_TEXT), &ta, s_font(), p->pTitle);
}

// One wrapped line through the line buffer, cut to it (an even byte count in wide text).
static void s_line(BITMAP* pBitmap, S32 x, S32 y, const LINEOFTEXT* l)
{
  U32 n = l->u8NumberOfCharsInLine;
  if (n > CONF_LINE_BYTES) n = CONF_LINE_BYTES;
  // Clears a lone last byte, so that half a wide character is never drawn: 51 bytes become 50.
  if (U_WSTRING_bIsUnicodeLanguage()) n &= ~1u;
  memcpy(cBuffer, l->pcStartOfText, n);
  cBuffer[n] = 0;
  cBuffer[n + 1] = 0;
  POINT a{x, y};
  G_STRING_vPut(pBitmap, s_color(CONF_COLOR_TEXT), &a, s_font(), cBuffer);
}

static void s_choices(BITMAP* pBitmap, const CONF_BOX& b, const CONF_INFO_NODE* p)
{
  const COLOR c = s_color(CONF_COLOR_TEXT);
  U_MENU_vDrawArrowLeft(pBitmap, b.x + 23, b.y + 5, 26, c);
  POINT a{b.x + 31, b.y + 6};
  if (p->pLeftChoice) G_STRING_vPut(pBitmap, c, &a, s_font(), p->pLeftChoice);
  U_MENU_vDrawArrowRight(pBitmap, b.x + b.width - 24, b.y + 5, 26, c);
  a = POINT{b.x + b.width - 28 - (S32)s_width(p->pRightChoice), b.y + 6};
  if (p->pRightChoice) G_STRING_vPut(pBitmap, c, &a, s_font(), p->pRightChoice);
}

void T_NAV_CONF_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  if (!pBitmap) return;
  const ERC rc = L_MUTEX_LockTime(RES_NAV_CONF, CONF_DRAW_LOCK_TICKS);
  // A nested result means this task already holds the lock, so drawing goes on; any other error
  // skips this frame.
  if (rc != 0 && rc != -lsMUTEX_NESTED) return;
  const CONF_INFO_NODE* p = s_pConf;
  if (p) {
    const CONF_BOX b = s_layout(pBitmap, p);
    s_frame(pBitmap, b);
    s_title(pBitmap, b, p);
    // y falls from line to line, the title being at the high end of the box. With a title and
    // three lines (height 150) they stand at b.y + 90, 66 and 42, above the choices at b.y + 6.
    S32 y = b.y + b.height - b.titleRow - CONF_LINE_STEP;
    for (int i = 0; i < p->nLines; i++, y -= CONF_LINE_STEP) s_line(pBitmap, b.x + 10, y, &p->lines[i]);
    s_choices(pBitmap, b, p);
  }
  s_unlock();
}

// ---- Tests ----
U32 T_NAV_CONF_u32CountForTest(void)
{
  s_lock();
  U32 n = 0;
  for (const CONF_INFO_NODE* p = s_pConf; p; p = p->pNext) n++;
  s_unlock();
  return n;
}

// While this is set, T_NAV_CONF_vSetup calls it with the same arguments, left action before right.
void T_NAV_CONF_vSetConfirmForTest(NAV_CONF_CONFIRM_FP pfConfirm) { s_pfConfirm = pfConfirm; }

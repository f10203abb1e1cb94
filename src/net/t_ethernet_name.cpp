// The unit name: its three settings items, the name editor and its keys, the name in this unit's
// source entries, and the "Network" menu tab with its items (see t_ethernet_screen.h).
#include <stdio.h>
#include <string.h>

#include "g_art.h"
#include "g_box.h"
#include "g_truetype.h"
#include "h_database.h"
#include "l_sema.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_int.h"
#include "t_ethernet_screen.h"
#include "t_ethernet_sources.h"
#include "u_dialog.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

using namespace eth;

// Keeps the unit name in three database words and lets the user edit it one character at a time.
// T_ETHERNET_vUnitNameSetup opens the editor, and NameEditorKey then moves it between three menu
// states: a character cell, the OK key, or neither. One static record holds the edited name, the
// saved copy and the cursor, and the drawing reads that same record. Saving writes the words
// first, then passes the name on to this unit's source entries, and last puts the menu item back
// with its new label.
#define T27(s) U_WSTRING_TEXT27(s)

static const ARRAY_OF_STRING_PTRS kNetwork = T27("Network");
static const ARRAY_OF_STRING_PTRS kNetworkSourceSetup = T27("Network Source Setup");
static const ARRAY_OF_STRING_PTRS kShareWaypoints = T27("Share Waypoints");
static const ARRAY_OF_STRING_PTRS kOff = T27("Off");
static const ARRAY_OF_STRING_PTRS kOn = T27("On");
static const ARRAY_OF_STRING_PTRS kEditUnitName = T27("Edit Unit Name");
static const ARRAY_OF_STRING_PTRS kPress = T27("Press");
static const ARRAY_OF_STRING_PTRS kToSave = T27("to save");
static const ARRAY_OF_STRING_PTRS kConfirm = T27("Confirm:");
static const ARRAY_OF_STRING_PTRS kSaveChanges = T27("Save Changes?");
static const ARRAY_OF_STRING_PTRS kNo = T27("No");
static const ARRAY_OF_STRING_PTRS kYes = T27("Yes");

// Indexed by ETH_SAVED_NAME_PREFIX, so the order must follow that enum. A digit from 0 to 2
// completes each item's code, as in SUN0 to SUN2 for this unit's own name.
static const char* const kPrefixes[THIS_UNIT_NAME + 1] = {"SEN", "SDI", "SSD", "SMS", "ST1",
                                                          "ST2", "ST3", "ST4", "SGN", "SUN"};
// Used while no language alphabet is installed.
static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";

static const COLOR WHITE = 0xFFFF, HIGHLIGHT_BG = 0xFE60, HIGHLIGHT_TEXT = 0x0000, KEY_BG = 0x4A49;
static const S32 SCREEN_W = 800, SCREEN_H = 480, CELL_W = 32, BOX_W = 16 * CELL_W;
static const S32 NAME_CELLS = ETH_UNIT_NAME_CHARS;  // the cells the name keeps when stored
enum { NAME_BYTES = 16 };

// The name buffers are filled with zeros before use, and a zero counts as an empty cell.
// bNameChanged tells whether closing needs a save, bConfirm whether the save question is up.
struct UnitNameMenuCtrl {
  S32 nPosition;
  char sName[NAME_BYTES];
  char sSavedName[NAME_BYTES];
  U32 nLang;
  BOOLEAN bNameChanged;
  BOOLEAN bConfirm;
};

static UnitNameMenuCtrl s_UnitNameMenuCtrl;
// The unit-name item's label: every language shows the name.
static const char* s_saUnitName[NUMBER_OF_LANGUAGES];

static const T_ETHERNET_CALLS& C(void) { return *T_ETHERNET_pCalls(); }
static const char* s_text(DB_TEXT_TABLE t) { return t[nCurrentLanguage()]; }

// ---------------------------------------------------------------------------------------------
// The stored name

void T_ETHERNET_vGetUnitName(char* pBuffer, ETH_SAVED_NAME_PREFIX eWhich)
{
  // A value past the last prefix falls back to this unit's own name.
  const char* prefix = kPrefixes[(U32)eWhich <= THIS_UNIT_NAME ? eWhich : THIS_UNIT_NAME];
  for (int i = 0; i < 3; ++i) {
    const U32 v = Get(FOURCC(prefix[0], prefix[1], prefix[2], '0' + i), 0);
    // The first character sits in the top byte, so 0x424F4154 reads as BOAT. A missing item gives
    // four zero bytes, and an unset name comes out empty.
    for (int b = 0; b < 4; ++b) pBuffer[4 * i + b] = (char)(v >> (24 - 8 * b));
  }
  // A name that fills all its characters brings no end mark, so pBuffer needs one byte more than
  // ETH_UNIT_NAME_CHARS.
  pBuffer[ETH_UNIT_NAME_CHARS] = 0;
}

static void s_label(const char* name)
{
  // Keeps the pointer and makes no copy, so name must be a buffer that stays in place. The callers
  // pass those of the static record.
  for (const char*& entry : s_saUnitName) entry = name;
}

static void s_readSavedName(void)
{
  memset(s_UnitNameMenuCtrl.sSavedName, 0, NAME_BYTES);
  T_ETHERNET_vGetUnitName(s_UnitNameMenuCtrl.sSavedName, THIS_UNIT_NAME);
}

void T_ETHERNET_vLoadSavedUnitName(void)
{
  Lock hold;
  s_readSavedName();
  s_label(s_UnitNameMenuCtrl.sSavedName);
}

static void s_registerNameItem(void)
{
  U_MENU_bRegisterMainActionMenu(s_saUnitName, kNetwork, MENU_UNIT_NAME, T_ETHERNET_vUnitNameSetup, FALSE, M_BASIC);
}

static bool s_bMenusRegistered = false;

void T_ETHERNET_vRegisterNetworkMenus(BOOLEAN bNetworkEnable)
{
  if ((bNetworkEnable != FALSE) == s_bMenusRegistered) return;  // registered once, removed once
  s_bMenusRegistered = bNetworkEnable != FALSE;
  if (!bNetworkEnable) {
    U_MENU_bUnregisterMainMenuItem(s_saUnitName, kNetwork);
    U_MENU_bUnregisterMainMenuItem(kNetworkSourceSetup, kNetwork);
    U_MENU_bUnregisterMainMenuItem(kShareWaypoints, kNetwork);
    U_MENU_bUnregisterTab(kNetwork);
    return;
  }
  U_MENU_bRegisterTab(kNetwork, NETWORK_TAB_PRIORITY, &NetworkTab_icon, M_BASIC);
  {
    // The label must be filled before the item is registered. The lock covers just the shared name
    // here, not the menu calls around it.
    Lock hold;
    s_readSavedName();
    s_label(s_UnitNameMenuCtrl.sSavedName);
  }
  s_registerNameItem();
  U_MENU_bRegisterMainActionMenu(kNetworkSourceSetup, kNetwork, MENU_NETWORK_SOURCE_SETUP,
                                 T_ETHERNET_vNetworkSourceSetup, FALSE, M_BASIC);
  static const DB_TEXT_TABLE choices[2] = {kOff, kOn};
  static const U32 values[2] = {0, 1};
  U_MENU_bRegisterMainSelectorMenu(kShareWaypoints, kNetwork, MENU_SHARE_NAVIGATION_DATA, FCC("SEND"), 2, choices,
                                   values, M_BASIC);
}

void T_ETHERNET_vPropagateUnitName(void)
{
  Lock hold;
  if (!LocalMac(nullptr)) return;
  char name[ETH_UNIT_NAME_BYTES];
  // The name is read back from the database, so a caller that changes it must write the items
  // first, as s_save does.
  T_ETHERNET_vGetUnitName(name, THIS_UNIT_NAME);
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab)
    for (NETSOURCE_ITEM* e = First(tab); e; e = e->pNextItem) {
      if (!IsLocal(e->id)) continue;
      snprintf(e->sourceName, sizeof e->sourceName, "%s", name);
      // A stored choice carries the unit's name with it, so a selected entry is stored again to
      // keep the two the same.
      if (e->bSelected) T_ETHERNET_vSaveNetSource((U8)tab);
    }
}

// ---------------------------------------------------------------------------------------------
// The editor

void T_ETHERNET_vUnitNameSetup(void)
{
  Lock hold;
  UnitNameMenuCtrl& c = s_UnitNameMenuCtrl;
  memset(c.sName, 0, NAME_BYTES);
  s_readSavedName();
  c.bConfirm = FALSE;
  // One byte less than the buffer is copied, so the last zero from the memset still ends the name.
  memcpy(c.sName, c.sSavedName, NAME_BYTES - 1);
  c.nPosition = 0;
  SetMenuState(UNIT_EDIT_NAME);
  c.nLang = (U32)nCurrentLanguage();
  TakeScreenKeys();
  U_VIEW_bRegisterLayer(T_ETHERNET_vDrawEditUnitName, ETHERNET_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
  Click(true);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_close(void)
{
  // KeysFollow releases the keys only when no menu state is set, so the state has to be cleared
  // first.
  SetMenuState(ETH_MENU_NONE);
  KeysFollow();
  U_VIEW_bUnRegisterLayer(ETHERNET_MENU_LAYER);
}

static void s_save(void)
{
  UnitNameMenuCtrl& c = s_UnitNameMenuCtrl;
  // The item is off the menu while the text behind its label changes; s_registerNameItem puts it
  // back below.
  U_MENU_bUnregisterMainMenuItem(s_saUnitName, kNetwork);
  c.bConfirm = c.bNameChanged = FALSE;
  H_DATABASE_bUpdateEverythingS32(FCC("SSET"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  bool ended = false;
  for (int k = 0; k < 3; ++k) {
    U32 v = 0;
    for (int b = 0; b < 4; ++b) {
      const char ch = c.sName[4 * k + b];
      if (ch == 0) ended = true;
      // The first empty cell ends the name. A, empty, C stores only A; AB becomes 0x41420000 with
      // the other two words 0.
      if (!ended) v |= (U32)(U8)ch << (24 - 8 * b);
    }
    H_DATABASE_bUpdateEverythingU32(FOURCC('S', 'U', 'N', '0' + k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  T_ETHERNET_vPropagateUnitName();
  s_readSavedName();
  s_label(s_UnitNameMenuCtrl.sName);
  s_registerNameItem();
  s_close();
}

// Puts the saved name back into the edit buffer and closes, with no write to the database.
static void s_discard(void)
{
  UnitNameMenuCtrl& c = s_UnitNameMenuCtrl;
  memset(c.sName, 0, NAME_BYTES);
  memcpy(c.sName, c.sSavedName, ETH_UNIT_NAME_CHARS);
  c.bConfirm = c.bNameChanged = FALSE;
  s_close();
}

// The alphabet of the editor's language (language 0 while a Unicode language is in use).
static char s_step(char ch, bool next)
{
  const U32 lang = U_WSTRING_bIsUnicodeLanguage() ? 0 : s_UnitNameMenuCtrl.nLang;
  if (next && C().pfnNextCharInAlphabet) return C().pfnNextCharInAlphabet(lang, ch);
  if (!next && C().pfnPrevCharInAlphabet) return C().pfnPrevCharInAlphabet(lang, ch);
  const S32 n = (S32)sizeof kAlphabet - 1;
  // strchr would find the end mark when asked for 0, so an empty cell is kept out and treated like
  // a character the alphabet lacks.
  const char* at = ch ? strchr(kAlphabet, ch) : nullptr;
  if (!at) return next ? kAlphabet[0] : kAlphabet[n - 1];
  const S32 i = (S32)(at - kAlphabet);
  // Wraps at both ends of the 38 characters. From the hyphen at 37, next gives (37 + 1) % 38 = 0,
  // the A; adding n first keeps the way back from A from going negative.
  return kAlphabet[next ? (i + 1) % n : (i + n - 1) % n];
}

// Returns whether the key had an effect, which NameEditorKey turns into the good or the bad click.
static bool s_cursor(U32 cursor)
{
  UnitNameMenuCtrl& c = s_UnitNameMenuCtrl;
  switch (MenuState()) {
    // Neither a cell nor OK is marked here. East enters the name at its first cell, south goes
    // down to OK.
    case UNIT_EDIT_NONE:
      if (cursor == CURSOR_EAST) {
        SetMenuState(UNIT_EDIT_NAME);
        c.nPosition = 0;
        return true;
      }
      if (cursor == CURSOR_SOUTH) {
        SetMenuState(UNIT_EDIT_SAVE);
        return true;
      }
      return false;
    case UNIT_EDIT_NAME:
      if (cursor == CURSOR_NORTH || cursor == CURSOR_SOUTH) {
        // North and south change the character, so they cannot lead out of the name; west from the
        // first cell does.
        c.sName[c.nPosition] = s_step(c.sName[c.nPosition], cursor == CURSOR_NORTH);
        c.bNameChanged = TRUE;
      } else if (cursor == CURSOR_EAST) {
        // East wraps from the last cell to the first.
        c.nPosition = (c.nPosition + 1) % NAME_CELLS;
      } else if (cursor == CURSOR_WEST) {
        if (c.nPosition == 0) SetMenuState(UNIT_EDIT_NONE);
        else --c.nPosition;
      } else {
        return false;
      }
      return true;
    case UNIT_EDIT_SAVE:
      if (cursor == CURSOR_NORTH) {
        SetMenuState(UNIT_EDIT_NONE);
        return true;
      }
      // East both presses OK and answers Yes to the save question. A name that was not changed
      // just closes.
      if (cursor == CURSOR_EAST) {
        SetMenuState(UNIT_EDIT_NONE);
        if (c.bNameChanged) s_save();
        else s_close();
        return true;
      }
      // West means No, and only while the question is up.
      if (cursor == CURSOR_WEST && c.bConfirm) {
        s_discard();
        return true;
      }
      return false;
    default: return false;
  }
}

static bool s_exit(void)
{
  UnitNameMenuCtrl& c = s_UnitNameMenuCtrl;
  // EXIT does not answer the open question; east saves and west discards.
  if (MenuState() == UNIT_EDIT_SAVE && c.bConfirm) return false;
  if (c.bNameChanged) {
    SetMenuState(UNIT_EDIT_SAVE);
    c.bConfirm = TRUE;
  } else {
    s_close();
  }
  return true;
}

void eth::NameEditorKey(U32 key, U32 cursor)
{
  bool ok = false;
  if (key == KEY_BIT_CURSOR) {
    ok = s_cursor(cursor);
  } else if (key == KEY_BIT_INFO && MenuState() == UNIT_EDIT_NAME) {
    // INFO is the short way out of a cell: a changed name is saved without the question.
    if (s_UnitNameMenuCtrl.bNameChanged) s_save();
    else s_close();
    ok = true;
  } else if (key == KEY_BIT_EXIT) {
    ok = s_exit();
  }
  Click(ok);
}

// ---------------------------------------------------------------------------------------------
// Drawing the editor

static void s_put(BITMAP* b, const char* text, S32 x, S32 y, COLOR c, U32 size, U32 style)
{
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_TRUETYPE_vPut(b, text, &at, c, size, style);
}

void T_ETHERNET_vDrawEditUnitName(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  Lock hold;
  const UnitNameMenuCtrl& c = s_UnitNameMenuCtrl;
  const U32 state = MenuState();
  // The editor draws only in its own three states, because the menu state is shared with the
  // source screen.
  if (state != UNIT_EDIT_NONE && state != UNIT_EDIT_NAME && state != UNIT_EDIT_SAVE) return;
  U_DIALOG_vDrawDialogWithConfirm(b, s_text(kEditUnitName), nullptr, G_TRUETYPE_pGetSizeEntry(19, TTF_STYLE_BOLD),
                                  nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, TRUE,
                                  BOX_W);
  // the box is centred on the whole screen, and so are its cells
  const S32 x = (SCREEN_W - BOX_W) / 2, y = (SCREEN_H - 174) / 2;
  // The box starts at x = (800 - 512) / 2 = 144 and y = (480 - 174) / 2 = 153, and the row of
  // cells is centred within its width.
  const S32 cells = x + (BOX_W - NAME_CELLS * CELL_W) / 2;
  for (S32 i = 0; i < NAME_CELLS; ++i) {
    const S32 cx = cells + i * CELL_W;
    const bool cursor = state == UNIT_EDIT_NAME && i == c.nPosition;
    if (cursor) {
      const POINT at = {(PIXEL)cx, (PIXEL)(y + 47)};
      G_BOX_vDrawRoundedFilled(b, HIGHLIGHT_BG, &at, CELL_W, 80, 4);
    }
    const char ch[3] = {c.sName[i] ? c.sName[i] : ' ', 0, 0};
    char shown[6] = {};
    const char* t = ch;
    if (U_WSTRING_bIsUnicodeLanguage()) {
      U_WSTRING_vAscii2Unicode(shown, ch, sizeof shown, FALSE);
      t = shown;
    }
    const S32 w = (S32)G_TRUETYPE_u32GetWidth(t, 17, TTF_STYLE_BOLD);
    s_put(b, t, cx + (CELL_W - w) / 2, y + 80, cursor ? HIGHLIGHT_TEXT : WHITE, 17, TTF_STYLE_BOLD);
  }
  // The key's left edge is 144 + (512 - 51) / 2 = 374, in whole pixels. The texts on both sides
  // keep 3 pixels from the key, the left one by subtracting its measured width.
  const S32 keyW = 51, keyX = x + (BOX_W - keyW) / 2;
  const POINT key = {(PIXEL)keyX, (PIXEL)(y + 8)};
  G_BOX_vDrawRoundedFilled(b, state == UNIT_EDIT_SAVE ? HIGHLIGHT_BG : KEY_BG, &key, (U32)keyW, 32, 6);
  s_put(b, "OK", keyX + (keyW - (S32)G_TRUETYPE_u32GetWidth("OK", 17, TTF_STYLE_BOLD)) / 2, y + 16,
        state == UNIT_EDIT_SAVE ? HIGHLIGHT_TEXT : WHITE, 17, TTF_STYLE_BOLD);
  const char* press = s_text(kPress);
  s_put(b, press, keyX - 3 - (S32)G_TRUETYPE_u32GetWidth(press, 17, TTF_STYLE_REGULAR), y + 16, WHITE, 17,
        TTF_STYLE_REGULAR);
  s_put(b, s_text(kToSave), keyX + keyW + 3, y + 16, WHITE, 17, TTF_STYLE_REGULAR);
  // Drawn last, so the question lies over the editor.
  if (c.bConfirm)
    U_DIALOG_vDrawDialogWithConfirm(b, s_text(kConfirm), s_text(kSaveChanges),
                                    G_TRUETYPE_pGetSizeEntry(17, TTF_STYLE_REGULAR), s_text(kNo), s_text(kYes),
                                    JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE, FALSE, 0);
}

const char* T_ETHERNET_pcEditedName(void) { return s_UnitNameMenuCtrl.sName; }
S32 T_ETHERNET_s32EditPosition(void) { return s_UnitNameMenuCtrl.nPosition; }
BOOLEAN T_ETHERNET_bSaveQuestionShown(void) { return s_UnitNameMenuCtrl.bConfirm; }

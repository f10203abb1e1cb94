// The network-source screen, its keys and the source dialogs (see t_ethernet_screen.h).
// Coordinates count y upwards from the bottom row of the 800 x 480 screen.
#include "t_ethernet_screen.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "g_box.h"
#include "g_truetype.h"
#include "l_sema.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_int.h"
#include "t_ethernet_sources.h"
#include "u_dialog.h"
#include "u_menu_draw.h"
#include "u_wstring.h"

using namespace eth;

// Shows the network-source lists on a tabbed screen and asks the user what to do when a source is
// missing. T_ETHERNET_vHandleKey offers a key press to an open dialog first, and then to the name
// editor or the lists, according to the one menu state they share. Each list tab has a dialog of
// its own: s_raise fills it, the lowest raised tab is shown first, and
// T_ETHERNET_vHandleNetworkDialog carries out the answer. The screen and the dialogs have separate
// layers but one key registration, which ends only when neither needs it.
#define T27(s) U_WSTRING_TEXT27(s)

// ---------------------------------------------------------------------------------------------
// Texts

static const ARRAY_OF_STRING_PTRS kDialogText[DIA_COUNT] = {
    T27(""),
    T27("2D Sonar Source not found."), T27("DI Sonar Source not found."), T27("SI Sonar Source not found."),
    T27("360 Sonar Source not found."), T27("GPS Source not found."), T27("TEMP1 Source not found."),
    T27("TEMP2 Source not found."), T27("TEMP3 Source not found."), T27("TEMP4 Source not found."),
    T27("2D Sonar Source lost."), T27("DI Sonar Source lost."), T27("SI Sonar Source lost."),
    T27("360 Sonar Source lost."), T27("GPS Source lost."), T27("TEMP1 Source lost."), T27("TEMP2 Source lost."),
    T27("TEMP3 Source lost."), T27("TEMP4 Source lost."),
};
// The tab of each dialog type.
static const S8 kDialogTab[DIA_COUNT] = {-1, 0, 1, 2, 3, 8, 4, 5, 6, 7, 0, 1, 2, 3, 8, 4, 5, 6, 7};

static const ARRAY_OF_STRING_PTRS kSwitchToLocal = T27("Switch to Local?");
static const ARRAY_OF_STRING_PTRS kTurnOff = T27("Turn Off");
static const ARRAY_OF_STRING_PTRS kSwitchToUnit = T27("Switch to #?");
static const ARRAY_OF_STRING_PTRS kSwitchToOther = T27("Switch to a different source?");
static const ARRAY_OF_STRING_PTRS kConfirm = T27("Confirm:");
static const ARRAY_OF_STRING_PTRS kNo = T27("No");
static const ARRAY_OF_STRING_PTRS kYes = T27("Yes");
static const ARRAY_OF_STRING_PTRS kTitle = T27("Network Source Setup");
static const ARRAY_OF_STRING_PTRS kTabNames[NETSRC_TABS] = {T27("2D"), T27("DI"), T27("SI"), T27("360"), T27("T1"),
                                                            T27("T2"), T27("T3"), T27("T4"), T27("GPS"), T27("Status")};
static const ARRAY_OF_STRING_PTRS kLongTempNames[NETSRC_TEMP_TABS] = {T27("Temp.1"), T27("Temp.2"), T27("Temp.3"),
                                                                      T27("Temp.4")};
static const ARRAY_OF_STRING_PTRS kStatusRows[NETSRC_LIST_TABS] = {
    T27("Sonar"), T27("Adv."), T27("Adv."), T27("360"), T27("Temp.1"), T27("Temp.2"), T27("Temp.3"), T27("Temp.4"),
    T27("GPS")};
static const ARRAY_OF_STRING_PTRS kName = T27("Name");
static const ARRAY_OF_STRING_PTRS kModel = T27("Model");
static const ARRAY_OF_STRING_PTRS kType = T27("Type");
static const ARRAY_OF_STRING_PTRS kFixHead = T27("Fix");
static const ARRAY_OF_STRING_PTRS kSource = T27("Source");
static const ARRAY_OF_STRING_PTRS kChirp = T27(" CHIRP");

// ---------------------------------------------------------------------------------------------
// Layout

static const COLOR WHITE = 0xFFFF, PANEL_BG = 0x10A3, TITLE_BG = 0x4A49, TAB_BG = 0x2945, TAB_ACTIVE = 0x3A08;
static const COLOR FRAME = 0xBDF7, HIGHLIGHT = 0xFE60, AVAILABLE = 0xFFFF, NOT_AVAILABLE = 0x7BEF;
static const S32 SCREEN_W = 800, SCREEN_H = 480, PANEL_W = 640, PANEL_Y = 22, PANEL_H = 458, ROW_H = 56;
static const S32 STATUS_ROWS_SHOWN = 6, STATUS_ROWS = NETSRC_LIST_TABS, TABLE_RIGHT = 600;
static const U32 TEXT_SIZE = 17, TITLE_SIZE = 19;
// Two masks, because the cursor keys are registered with other settings than the rest.
static const U32 KEYS_NOT_CURSOR = 0x1FFEF, KEYS_CURSOR = KEY_BIT_CURSOR;

// Column starts kept between draws (they only grow).
static S32 s_sonarCols[3] = {144, 276, 425};
// Each number is the start of the next column and so the end of the one before; column 0 starts at
// the panel's edge. The temperature columns are 0 to 144, 144 to 276 and 276 onwards.
static S32 s_tempCols[2] = {144, 276};
static S32 s_gpsCols[4] = {144, 276, 425, 576};

// ---------------------------------------------------------------------------------------------
// State

struct ScreenCtrl {
  // Also set by the name editor through SetMenuState, so a value other than ETH_MENU_NONE does not
  // prove that the source screen is up; bScreenUp tells that.
  ETH_MENU_STATE eEthMenuState;
  bool bDialogShown;
  // Can still point to an entry that has left its list, so go through s_active before reading what
  // it points to.
  const NETSOURCE_ITEM* pActiveItem;
  bool bKeysRegistered;
  bool bScreenUp;
};

static ScreenCtrl s_ctrl = {ETH_MENU_NONE, false, nullptr, false, false};
static U8 s_u8StatusTopItem = 0;

// ---------------------------------------------------------------------------------------------
// Shared with the name editor

namespace eth {

U32 MenuState(void) { return s_ctrl.eEthMenuState; }
void SetMenuState(U32 state) { s_ctrl.eEthMenuState = (ETH_MENU_STATE)state; }
bool DialogShown(void) { return s_ctrl.bDialogShown; }
void Click(bool good) { L_SEMA_Signal(good ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

void TakeScreenKeys(void)
{
  // The screen, the name editor and the dialogs all ask for the keys; the flag keeps them
  // registered just once.
  if (s_ctrl.bKeysRegistered) return;
  U_KEYBOARD_bRegisterKeys(M_ETHERNET, KEYS_NOT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_ETHERNET, KEYS_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  s_ctrl.bKeysRegistered = true;
}

void KeysFollow(void)
{
  // The keys are released only when no dialog and no menu state needs them, so a caller must clear
  // its own part before calling this.
  if (!s_ctrl.bKeysRegistered || s_ctrl.bDialogShown || s_ctrl.eEthMenuState != ETH_MENU_NONE) return;
  U_KEYBOARD_bUnregisterKeys(M_ETHERNET, KEYS_NOT_CURSOR | KEYS_CURSOR);
  s_ctrl.bKeysRegistered = false;
}

}  // namespace eth

static const char* s_text(DB_TEXT_TABLE t) { return t[nCurrentLanguage()]; }
static void s_redraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }
static const T_ETHERNET_CALLS& C(void) { return *T_ETHERNET_pCalls(); }

// A narrow text in the form the language draws (into a buffer of `size`).
static const char* s_shown(const char* narrow, char* out, size_t size)
{
  // Narrow text comes back as the caller's own pointer and out stays unused, so both buffers must
  // live as long as the result is in use.
  if (!U_WSTRING_bIsUnicodeLanguage()) return narrow;
  U_WSTRING_vAscii2Unicode(out, narrow, (U32)size, FALSE);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Splitting a text in two

// The split point of n characters whose k-th is a space when isSpace(k); -1 for none.
template <typename F>
static long s_splitAt(long n, F isSpace)
{
  // Searches outward from the middle, trying the left side first at each distance. AB CD EF has 8
  // characters and its middle at 4: positions 4 and 3 are letters and 5 is a space, which gives AB
  // CD and EF.
  const long mid = n / 2;
  for (long d = 0; d <= n; ++d) {
    if (mid - d >= 0 && mid - d < n && isSpace(mid - d)) return mid - d;
    if (mid + d < n && d > 0 && isSpace(mid + d)) return mid + d;
    if (mid - d < 0 && mid + d >= n) break;
  }
  return -1;
}

void T_ETHERNET_vBreakASCIIStringInTwo(const char* pcText, char* pcFirst, char* pcSecond, U32 u32Size)
{
  const long n = (long)strlen(pcText);
  const long at = s_splitAt(n, [&](long k) { return pcText[k] == ' '; });
  // Without a space the whole text goes into the first part, cut to u32Size, and the second part
  // is empty.
  if (at < 0) {
    snprintf(pcFirst, u32Size, "%s", pcText);
    pcSecond[0] = 0;
    return;
  }
  snprintf(pcFirst, u32Size, "%.*s", (int)at, pcText);
  // The space itself belongs to neither part, hence the + 1.
  snprintf(pcSecond, u32Size, "%s", pcText + at + 1);
}

void T_ETHERNET_vBreakUNICODEStringInTwo(const char* pcText, char* pcFirst, char* pcSecond, U32 u32Size)
{
  const U8* t = (const U8*)pcText;
  // Only a pair of zero bytes ends the text. One zero byte is no end, as a plain Latin letter has
  // 0 for its high byte.
  long n = 0;
  while (t[2 * n] || t[2 * n + 1]) ++n;
  auto unit = [&](long k) { return (U32)t[2 * k] << 8 | t[2 * k + 1]; };
  // Besides the usual space this accepts 0x3000, the wide space of East Asian text.
  const long at = s_splitAt(n, [&](long k) { return unit(k) == 0x20 || unit(k) == 0x3000; });
  auto copy = [&](char* out, long from, long count) {
    long bytes = 2 * count;
    // Leaves room for the two-byte end mark and rounds down to whole characters. With u32Size 7,
    // at most 4 bytes of text are copied and the mark goes to bytes 4 and 5.
    if (bytes > (long)u32Size - 2) bytes = ((long)u32Size - 2) & ~1L;
    if (bytes < 0) bytes = 0;
    memcpy(out, pcText + 2 * from, (size_t)bytes);
    out[bytes] = out[bytes + 1] = 0;
  };
  if (at < 0) {
    copy(pcFirst, 0, n);
    pcSecond[0] = pcSecond[1] = 0;
    return;
  }
  copy(pcFirst, 0, at);
  copy(pcSecond, at + 1, n - at - 1);
}

// ---------------------------------------------------------------------------------------------
// Entries

static bool s_inList(U32 tab, const NETSOURCE_ITEM* item)
{
  // Compares addresses and never reads through item, so a pointer to an entry that was deleted may
  // be passed.
  for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(tab); e; e = e->pNextItem)
    if (e == item) return true;
  return false;
}

// The active entry, when it is still in the active tab's list.
static NETSOURCE_ITEM* s_active(void)
{
  const U32 tab = T_ETHERNET_u32ActiveTab();
  // Gives null on the Status tab, which has no list, and when the entry has gone from the list.
  if (tab >= NETSRC_LIST_TABS || !s_ctrl.pActiveItem || !s_inList(tab, s_ctrl.pActiveItem)) return nullptr;
  return const_cast<NETSOURCE_ITEM*>(s_ctrl.pActiveItem);
}

static void s_activateHead(void)
{
  const U32 tab = T_ETHERNET_u32ActiveTab();
  s_ctrl.pActiveItem = tab < NETSRC_LIST_TABS ? T_ETHERNET_pFirstEntry(tab) : nullptr;
}

static bool s_isTempTab(U32 tab) { return tab >= NETSRC_FIRST_TEMP_TAB && tab < NETSRC_FIRST_TEMP_TAB + NETSRC_TEMP_TABS; }

// ---------------------------------------------------------------------------------------------
// Opening and closing

static void s_registerLayer(LAYER_ID layer, DRAW_FUNCTION* draw)
{
  U_VIEW_bRegisterLayer(draw, layer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

void T_ETHERNET_vNetworkSourceSetup(void)
{
  Lock hold;
  // Does nothing while a menu state is set, the name editor's included.
  if (s_ctrl.eEthMenuState != ETH_MENU_NONE) return;
  s_ctrl.eEthMenuState = TAB_SELECT;
  TakeScreenKeys();
  s_registerLayer(ETHERNET_MENU_LAYER, T_ETHERNET_vDrawNetSourceMenu);
  s_ctrl.bScreenUp = true;
  // The screen opens on the Status tab, which has no list, so there is no active entry yet.
  T_ETHERNET_vSetActiveTab(NETSRC_STATUS_TAB);
  s_ctrl.pActiveItem = nullptr;
  s_u8StatusTopItem = 0;
  Click(true);
  s_redraw();
}

BOOLEAN T_ETHERNET_bIsEthMenuUp(void) { return s_ctrl.bScreenUp ? TRUE : FALSE; }

void T_ETHERNET_vRemoveEthMenus(void)
{
  Lock hold;
  // KeysFollow keeps the keys while a state is set, so the state is cleared first. An open dialog
  // still holds on to them.
  s_ctrl.eEthMenuState = ETH_MENU_NONE;
  KeysFollow();
  U_VIEW_bUnRegisterLayer(ETHERNET_MENU_LAYER);
  s_ctrl.bScreenUp = false;
  s_redraw();
}

// ---------------------------------------------------------------------------------------------
// Dialogs

static bool s_anyShown(void)
{
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab)
    if (DialogOf(tab).bShown) return true;
  return false;
}

// Several dialogs can be raised at once. Drawing and answering both ask this function, so the
// answer goes to the question on the screen.
static S32 s_firstShown(void)
{
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab)
    if (DialogOf(tab).bShown) return (S32)tab;
  return -1;
}

// A table text (any language form) into a dialog text, '#' replaced by a unit's name as text.
static void s_dialogText(char* out, DB_TEXT_TABLE table, const char* name)
{
  // The name is put in while the text is narrow, and the result is then turned into the language's
  // form. With BOAT, "Switch to #?" becomes "Switch to BOAT?".
  char narrow[ETH_DIALOG_TEXT_BYTES] = {};
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  if (wide)
    U_WSTRING_vUnicode2Ascii(narrow, s_text(table), sizeof narrow, FALSE);
  else
    snprintf(narrow, sizeof narrow, "%s", s_text(table));
  std::string text = narrow;
  const size_t hash = text.find('#');
  if (name && hash != std::string::npos) text.replace(hash, 1, name);
  // Keeps the text below half the buffer's size in characters, so that its two-byte form and the
  // end mark still fit.
  if (text.size() >= ETH_DIALOG_TEXT_BYTES / 2) text.resize(ETH_DIALOG_TEXT_BYTES / 2 - 1);
  memset(out, 0, ETH_DIALOG_TEXT_BYTES);
  if (wide)
    U_WSTRING_vAscii2Unicode(out, text.c_str(), ETH_DIALOG_TEXT_BYTES, FALSE);
  else
    snprintf(out, ETH_DIALOG_TEXT_BYTES, "%s", text.c_str());
}

// Each available entry of the unit, in every tab of the kind, becomes not available.
static void s_grayUnit(U32 kind, U32 unit)
{
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab) {
    // Temperature has four tabs of one kind, so the walk goes on after the first match.
    if (Spec(tab).type != kind) continue;
    for (NETSOURCE_ITEM* e = First(tab); e; e = e->pNextItem)
      if ((e->id & 0xFFFFFFu) == (unit & 0xFFFFFFu)) e->bGrayed = TRUE;
  }
  T_ETHERNET_vUpdateNetworkSourceTabs(kind);
}

static const NETSOURCE_ITEM* s_firstAvailable(U32 tab)
{
  for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(tab); e; e = e->pNextItem)
    if (!e->bGrayed) return e;
  return nullptr;
}

static void s_showDialogLayer(void)
{
  // One layer serves all raised dialogs, so only the first of them registers it.
  if (s_ctrl.bDialogShown) return;
  s_ctrl.bDialogShown = true;
  TakeScreenKeys();
  s_registerLayer(ETHERNET_CONFIRM_LAYER, T_ETHERNET_vDrawDialogMenu);
}

static void s_hideDialogLayerIfDone(void)
{
  // The layer stays while the question of another tab still waits.
  if (s_anyShown() || !s_ctrl.bDialogShown) return;
  // Must be cleared before KeysFollow, which keeps the keys for as long as it is set.
  s_ctrl.bDialogShown = false;
  KeysFollow();
  U_VIEW_bUnRegisterLayer(ETHERNET_CONFIRM_LAYER);
}

static void s_raise(DIALOG_TYPE_ENUM type, U32 faulted)
{
  // The not-found and the lost dialog of a source share one tab: types 5 and 14, both for GPS,
  // give tab 8. Raising one therefore replaces the texts of the other.
  const U32 tab = (U32)kDialogTab[type];
  Dialog& d = DialogOf(tab);
  s_dialogText(d.sText1, kDialogText[type], nullptr);
  // The greying comes before the search for a replacement, so s_firstAvailable passes over the
  // unit that has just failed.
  if (faulted != NETSRC_UNSET) s_grayUnit(Spec(tab).type, faulted);
  BOOLEAN local = FALSE;
  // Takes the addresses of the dialog's unit and input, the two values that decide what a Yes will
  // select.
  const int count = T_ETHERNET_nGetSourceCount((int)tab, &local, &d.u32UniqueID, &d.u32Col3Value);
  d.bNoSource = FALSE;
  // This unit's own source is offered before the others. With a single other source its name goes
  // into the question; with more, the question names none.
  if (local) {
    s_dialogText(d.sText2, kSwitchToLocal, nullptr);
  } else if (count == 0) {
    d.bNoSource = TRUE;
    s_dialogText(d.sText2, kTurnOff, nullptr);
  } else if (count == 1) {
    const NETSOURCE_ITEM* e = s_firstAvailable(tab);
    s_dialogText(d.sText2, kSwitchToUnit, e ? e->sourceName : "");
  } else {
    s_dialogText(d.sText2, kSwitchToOther, nullptr);
  }
  // A dialog that was answered stays hidden when it is raised again, until
  // T_ETHERNET_vDismissDialogByMessage clears the answer.
  if (!d.bConfirmed) d.bShown = TRUE;
  if (d.bShown) s_showDialogLayer();
  s_redraw();
}

void T_ETHERNET_vShowDialog(DIALOG_TYPE_ENUM eType, U32 u32FaultedUnit)
{
  // The range check also keeps out DIA_NONE, whose tab in the table is -1.
  if (eType <= DIA_NONE || eType >= DIA_COUNT) return;
  Lock hold;
  s_raise(eType, u32FaultedUnit);
}

void eth::RaiseNotFound(U32 tab)
{
  // Each tab occurs twice in the table, so only the not-found half is searched. Tab 4 finds type
  // 6, the one for TEMP1.
  for (int type = DIA_SONAR_2D_SOURCE_NOT_FOUND; type <= DIA_TEMP4_SOURCE_NOT_FOUND; ++type)
    if ((U32)kDialogTab[type] == tab) {
      s_raise((DIALOG_TYPE_ENUM)type, NETSRC_UNSET);
      return;
    }
}

void T_ETHERNET_vDismissDialogByMessage(DIALOG_TYPE_ENUM eType)
{
  if (eType <= DIA_NONE || eType >= DIA_COUNT) return;
  Lock hold;
  Dialog& d = DialogOf((U32)kDialogTab[eType]);
  // Clearing the answer along with the display lets the same question come up again later.
  d.bShown = d.bConfirmed = FALSE;
  s_hideDialogLayerIfDone();
  s_redraw();
}

// The entry of the unit (and for SI, temperature and GPS the input) in the tab.
static NETSOURCE_ITEM* s_entryOf(U32 tab, U32 unit, U32 col3)
{
  const U32 kind = Spec(tab).type;
  // For these kinds one unit can list several inputs, so the unit's number alone could pick the
  // wrong one.
  const bool byInput = kind == NETSRC_SONAR_SI || kind == NETSRC_TEMP || kind == NETSRC_GPS;
  for (NETSOURCE_ITEM* e = First(tab); e; e = e->pNextItem)
    if ((e->id & 0xFFFFFFu) == (unit & 0xFFFFFFu) && (!byInput || e->eCol3Val == col3)) return e;
  return nullptr;
}

void T_ETHERNET_vHandleNetworkDialog(BOOLEAN bYes)
{
  Lock hold;
  const S32 shown = s_firstShown();
  if (shown < 0) return;
  const U32 tab = (U32)shown;
  Dialog& d = DialogOf(tab);
  // Copied first, because selecting a source resets the dialog that these values come from.
  const U32 unit = d.u32UniqueID, col3 = d.u32Col3Value;
  d.bConfirmed = TRUE;
  d.bShown = FALSE;
  bool openScreen = false;
  if (bYes && unit != NETSRC_UNSET) {
    // If the offered entry has left the list since the question came up, the source screen opens
    // instead.
    if (NETSOURCE_ITEM* e = s_entryOf(tab, unit, col3))
      T_ETHERNET_bSelectNetSource((S32)tab, e, FALSE);
    else
      openScreen = true;
  } else if (bYes) {
    // No unit was named in the question, so the first available entry is taken and the screen
    // opens for the user to change it.
    for (NETSOURCE_ITEM* e = First(tab); e; e = e->pNextItem)
      if (!e->bGrayed) {
        T_ETHERNET_bSelectNetSource((S32)tab, e, FALSE);
        break;
      }
    openScreen = true;
  }
  // the selection resets the dialog; an answered one stays answered
  d.bConfirmed = TRUE;
  d.bShown = FALSE;
  s_hideDialogLayerIfDone();
  // Opened only after the dialog layer has had its chance to go and release the keys; the screen
  // then takes them for itself.
  if (openScreen) T_ETHERNET_vNetworkSourceSetup();
  s_redraw();
}

// ---------------------------------------------------------------------------------------------
// Keys of the screen

static U32 s_stepTab(U32 from, int direction)
{
  U32 tab = from;
  for (int i = 0; i < NETSRC_TABS; ++i) {
    // Adding NETSRC_TABS first keeps a step to the left from falling below zero: from tab 0 of 10,
    // (0 + 10 - 1) % 10 = 9. Inactive tabs are stepped over, and with no active tab at all the
    // result is the starting tab.
    tab = (tab + NETSRC_TABS + (U32)direction) % NETSRC_TABS;
    if (T_ETHERNET_bTabActive(tab)) return tab;
  }
  return from;
}

// The active entry chosen (INFO or east in a list); FALSE when nothing changed.
static bool s_choose(void)
{
  NETSOURCE_ITEM* e = s_active();
  const U32 tab = T_ETHERNET_u32ActiveTab();
  if (!e) return false;
  if (s_isTempTab(tab)) return T_ETHERNET_bToggleNetSource((S32)tab, e) != FALSE;
  // TRUE here, where the user picks from the list; the dialog's answer and the default choices
  // pass FALSE.
  return T_ETHERNET_bSelectNetSource((S32)tab, e, TRUE) != FALSE;
}

static bool s_tabSelectCursor(U32 cursor)
{
  const U32 tab = T_ETHERNET_u32ActiveTab();
  switch (cursor) {
    case CURSOR_NORTH:
      // On the Status tab north scrolls up until row 0 is on top. On a list tab it has nowhere to
      // go.
      if (tab != NETSRC_STATUS_TAB || s_u8StatusTopItem == 0) return false;
      --s_u8StatusTopItem;
      return true;
    case CURSOR_EAST: case CURSOR_WEST:
      T_ETHERNET_vSetActiveTab(s_stepTab(tab, cursor == CURSOR_EAST ? 1 : -1));
      s_activateHead();
      return true;
    case CURSOR_SOUTH:
      if (tab == NETSRC_STATUS_TAB) {
        // With nine rows and six of them shown, the top row can reach 3: 3 + 6 = 9 ends the
        // scrolling.
        if (s_u8StatusTopItem + STATUS_ROWS_SHOWN >= STATUS_ROWS) return false;
        ++s_u8StatusTopItem;
        return true;
      }
      // The list state is entered only when there is an entry to stand on.
      if (!T_ETHERNET_pFirstEntry(tab)) return false;
      s_ctrl.eEthMenuState = NET_SOURCE_SELECT;
      s_activateHead();
      return true;
    default: return false;
  }
}

static bool s_listCursor(U32 cursor)
{
  NETSOURCE_ITEM* e = s_active();
  switch (cursor) {
    case CURSOR_NORTH:
      // From the head of the list, or when the active entry has gone, north leads back to the
      // tabs.
      if (e && e->pPrevItem) {
        s_ctrl.pActiveItem = e->pPrevItem;
      } else {
        s_ctrl.eEthMenuState = TAB_SELECT;
        s_activateHead();
      }
      return true;
    case CURSOR_EAST: return s_choose();
    case CURSOR_SOUTH:
      // The active entry was removed in the meantime, so the cursor starts again at the head. The
      // key fails only if the list is now empty.
      if (!e) {
        s_activateHead();
        return s_ctrl.pActiveItem != nullptr;
      }
      if (!e->pNextItem) return false;
      s_ctrl.pActiveItem = e->pNextItem;
      return true;
    default: return false;
  }
}

static bool s_screenKey(U32 key, U32 cursor)
{
  const ETH_MENU_STATE state = s_ctrl.eEthMenuState;
  if (key == KEY_BIT_CURSOR) {
    if (state == TAB_SELECT) return s_tabSelectCursor(cursor);
    if (state == NET_SOURCE_SELECT) return s_listCursor(cursor);
    return false;
  }
  if (key == KEY_BIT_INFO) return state == NET_SOURCE_SELECT && s_choose();
  if (key == KEY_BIT_EXIT) {
    // EXIT goes back one level at a time: from the list to the tabs, and from the tabs out of the
    // screen.
    if (state == NET_SOURCE_SELECT) {
      s_ctrl.eEthMenuState = TAB_SELECT;
      s_activateHead();
    } else {
      T_ETHERNET_vRemoveEthMenus();
    }
    return true;
  }
  return false;
}

void T_ETHERNET_vHandleKey(const MSG_KEY_CHANGE* k)
{
  if (!k || k->state != KEY_DOWN) return;
  // Functions called from here take the lock again, so it has to be one that its holder can take
  // twice.
  Lock hold;
  const U32 state = s_ctrl.eEthMenuState;
  // Only the cursor and EXIT keys belong to an open dialog; other keys go on to whatever is
  // beneath it.
  const bool answersDialog = s_ctrl.bDialogShown && (k->key == KEY_BIT_CURSOR || k->key == KEY_BIT_EXIT);
  if (answersDialog) {
    // EXIT counts as No, just like west.
    if (k->key == KEY_BIT_EXIT || k->cursor == CURSOR_WEST) {
      T_ETHERNET_vHandleNetworkDialog(FALSE);
      Click(true);
    } else if (k->cursor == CURSOR_EAST) {
      T_ETHERNET_vHandleNetworkDialog(TRUE);
      Click(true);
    } else {
      Click(false);
    }
  } else if (state == UNIT_EDIT_NONE || state == UNIT_EDIT_NAME || state == UNIT_EDIT_SAVE) {
    NameEditorKey(k->key, k->cursor);
  } else if (state == TAB_SELECT || state == NET_SOURCE_SELECT) {
    Click(s_screenKey(k->key, k->cursor));
  } else {
    Click(false);
  }
  s_redraw();
}

// ---------------------------------------------------------------------------------------------
// Drawing the screen

static void s_fill(BITMAP* b, COLOR c, S32 x, S32 y, S32 w, S32 h)
{
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDrawFilled(b, c, &at, (U32)w, (U32)h);
}

static void s_frame(BITMAP* b, COLOR c, S32 x, S32 y, S32 w, S32 h)
{
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDraw(b, c, &at, (U32)w, (U32)h);
}

static S32 s_width(const char* text, U32 size = TEXT_SIZE, U32 style = TTF_STYLE_REGULAR)
{
  return (S32)G_TRUETYPE_u32GetWidth(text, size, style);
}

static void s_put(BITMAP* b, const char* text, S32 x, S32 y, COLOR c, U32 size = TEXT_SIZE,
                  U32 style = TTF_STYLE_REGULAR)
{
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_TRUETYPE_vPut(b, text, &at, c, size, style);
}

static S32 s_panelX(void)
{
  const LAYER_ID view = U_VIEW_eCurrentView();
  S32 origin = C().pfnXOrigin ? (S32)C().pfnXOrigin() : 0;
  // These two views fix the origin at 80, whatever the installed call returns.
  if (view == 22 || view == 77) origin = 80;
  if (origin < 0 || origin > SCREEN_W - PANEL_W) origin = 0;
  // Centres the panel in the space right of the origin: 0 gives 160 / 2 = 80, and 80 gives 80 + 80
  // / 2 = 120. An origin above 160 would push the panel off the screen, which is why it was set to
  // 0 above.
  return origin + (SCREEN_W - origin - PANEL_W) / 2;
}

// One cell: a text (language form) centred in [x0, x1), split in two when too wide; the
// column's end grows to the wider line plus 20 (returned as the growth).
static S32 s_cell(BITMAP* b, const char* text, S32 px, S32 x0, S32 x1, S32 rowY, COLOR c)
{
  // In the two-byte form a Latin text starts with a zero byte, so it counts as empty only if the
  // second byte is zero too.
  if (!text || (!text[0] && !(U_WSTRING_bIsUnicodeLanguage() && text[1]))) return 0;
  const S32 colW = x1 - x0;
  const S32 w = s_width(text);
  if (w + 20 <= colW) {
    s_put(b, text, px + x0 + (colW - w) / 2, rowY + (ROW_H - 12) / 2, c);
    return 0;
  }
  char first[NETSRC_TEXT_BYTES * 2] = {}, second[NETSRC_TEXT_BYTES * 2] = {};
  if (U_WSTRING_bIsUnicodeLanguage())
    T_ETHERNET_vBreakUNICODEStringInTwo(text, first, second, sizeof first);
  else
    T_ETHERNET_vBreakASCIIStringInTwo(text, first, second, sizeof first);
  const S32 w1 = s_width(first), w2 = s_width(second);
  const S32 wider = w1 > w2 ? w1 : w2;
  const bool two = second[0] || second[1];
  if (two) {
    // y counts upwards, so the first part at rowY + 32 stands above the second at rowY + 10.
    s_put(b, first, px + x0 + (colW - w1) / 2, rowY + ROW_H / 2 + 4, c);
    s_put(b, second, px + x0 + (colW - w2) / 2, rowY + 10, c);
  } else {
    s_put(b, first, px + x0 + (colW - w1) / 2, rowY + (ROW_H - 12) / 2, c);
  }
  // In a column of 132 pixels a line of 130 returns 130 + 20 - 132 = 18.
  return wider + 20 > colW ? wider + 20 - colW : 0;
}

// Column starts grow from column k on, so that the table keeps its last edge.
static void s_grow(S32* cols, int count, int k, S32 by)
{
  if (by <= 0) return;
  for (int i = k; i < count; ++i) {
    // cols[i] is where column i ends. Widening column 0 by 18 moves 144, 276 and 425 to 162, 294
    // and 443, so the later columns keep their widths until one reaches the limit of 560.
    cols[i] += by;
    if (cols[i] > TABLE_RIGHT - 40) cols[i] = TABLE_RIGHT - 40;
  }
}

static void s_checkBox(BITMAP* b, S32 x, S32 y, bool on, COLOR c)
{
  s_frame(b, c, x, y + (ROW_H - 20) / 2, 20, 20);
  if (on) s_fill(b, HIGHLIGHT, x + 4, y + (ROW_H - 20) / 2 + 4, 12, 12);
}

static void T_ETHERNET_vDrawHighlight(BITMAP* b, S32 px, S32 rowY)
{
  // Three frames, each a pixel inside the one before, make up one thick border.
  s_frame(b, HIGHLIGHT, px + 1, rowY, 637, 56);
  s_frame(b, HIGHLIGHT, px + 2, rowY + 1, 635, 54);
  s_frame(b, HIGHLIGHT, px + 3, rowY + 2, 633, 52);
}

// The frequency text with " CHIRP" where the entry's beams carry it.
static std::string s_frequency(U32 tab, const NETSOURCE_ITEM* e)
{
  std::string f = e->col4Str;
  // The suffix is added to narrow text only; in a Unicode language the frequency text goes back as
  // it is.
  if (!e->bChirpOn || U_WSTRING_bIsUnicodeLanguage()) return f;
  bool chirp = tab == NETSRC_SONAR_2D;
  if (tab == NETSRC_SONAR_DI || tab == NETSRC_SONAR_SI) {
    const U32 kind = tab == NETSRC_SONAR_DI ? NETSRC_CHIRP_DI : NETSRC_CHIRP_SI;
    const U32 beams = C().pfnBeams ? C().pfnBeams(e->eCol3Val, kind) : 0;
    // DI and SI get the suffix only when neither of these two beam bits is set. With no beam call
    // installed beams is 0, so the suffix is added.
    chirp = !(beams & 0x800000u) && !(beams & 0x4000u);
  }
  if (chirp) f += s_text(kChirp);
  return f;
}

// Rows run downwards from top while y counts upwards: with top at 372, row 0 starts at 316 and row
// 4 at 92.
static S32 s_rowY(S32 top, int index) { return top - (index + 1) * ROW_H; }

static void s_drawHeads(BITMAP* b, S32 px, S32 y, const S32* cols, int n, const DB_TEXT_TABLE* heads, int headCount)
{
  S32 starts[6] = {0};
  for (int i = 0; i < n; ++i) starts[i + 1] = cols[i];
  // There may be fewer headings than columns. The sonar tabs pass 2, so just Name and Model get
  // one.
  for (int i = 0; i < headCount; ++i) {
    const S32 x0 = starts[i], x1 = i + 1 <= n ? starts[i + 1] : TABLE_RIGHT;
    const char* t = s_text(heads[i]);
    s_put(b, t, px + x0 + (x1 - x0 - s_width(t, TEXT_SIZE, TTF_STYLE_BOLD)) / 2, y, WHITE, TEXT_SIZE, TTF_STYLE_BOLD);
  }
}

static void s_drawRows(BITMAP* b, U32 tab, S32 px, S32 top, S32 bottom)
{
  const U32 kind = Spec(tab).type;
  S32* cols = kind == NETSRC_TEMP ? s_tempCols : kind == NETSRC_GPS ? s_gpsCols : s_sonarCols;
  const int n = kind == NETSRC_TEMP ? 2 : kind == NETSRC_GPS ? 4 : 3;
  // The fourth GPS column start closes the last text column. For the other kinds the last text
  // column has no start after it and runs to TABLE_RIGHT - 20.
  const int textCols = kind == NETSRC_GPS ? 4 : n + 1;
  int index = 0;
  for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(tab); e; e = e->pNextItem, ++index) {
    const S32 y = s_rowY(top, index);
    // On a list tab bottom is 46, so five rows fit: row 4 starts at 92, while row 5 would start at
    // 36.
    if (y < bottom) break;
    const COLOR c = e->bGrayed ? NOT_AVAILABLE : AVAILABLE;
    char name[NETSRC_NAME_BYTES * 2 + 2], model[NETSRC_TEXT_BYTES * 2 + 2];
    // A named string, because texts keeps a pointer into it until the row is drawn.
    const std::string freq = IsSonarKind(kind) ? s_frequency(tab, e) : std::string();
    const char* texts[5] = {s_shown(e->sourceName, name, sizeof name), s_shown(e->modelStr, model, sizeof model),
                            e->col3Str, IsSonarKind(kind) ? freq.c_str() : e->col4Str, nullptr};
    S32 starts[6] = {0};
    // Copied once per row, so growth caused by a cell shows from the next row on and stays for
    // later drawings.
    for (int i = 0; i < n; ++i) starts[i + 1] = cols[i];
    for (int i = 0; i < textCols; ++i) {
      const S32 x0 = starts[i], x1 = i + 1 <= n ? starts[i + 1] : TABLE_RIGHT - 20;
      const S32 grow = s_cell(b, texts[i], px, x0, x1, y, c);
      if (i < n) s_grow(cols, n, i, grow);
    }
    s_checkBox(b, px + TABLE_RIGHT, y, e->bSelected, c);
    if (s_ctrl.eEthMenuState == NET_SOURCE_SELECT && e == s_ctrl.pActiveItem) T_ETHERNET_vDrawHighlight(b, px, y);
  }
}

static void T_ETHERNET_vDrawNetSourceTableItems(BITMAP* b, U32 tab, S32 px, S32 top, S32 bottom)
{
  s_drawRows(b, tab, px, top, bottom);
}
static void T_ETHERNET_vDrawTmpTableItems(BITMAP* b, U32 tab, S32 px, S32 top, S32 bottom)
{
  s_drawRows(b, tab, px, top, bottom);
}
static void T_ETHERNET_vDrawGpsTableItems(BITMAP* b, U32 tab, S32 px, S32 top, S32 bottom)
{
  s_drawRows(b, tab, px, top, bottom);
}

static void s_drawStatus(BITMAP* b, S32 px, S32 top, S32 bottom)
{
  for (int row = 0; row < STATUS_ROWS_SHOWN && s_u8StatusTopItem + row < STATUS_ROWS; ++row) {
    const U32 tab = s_u8StatusTopItem + (U32)row;
    const S32 y = s_rowY(top, row);
    if (y < bottom) break;
    const NETSOURCE_ITEM* saved = nullptr;
    for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(tab); e; e = e->pNextItem)
      if (e->bSelected) saved = e;
    // The row is white only for a selected source that is available. With nothing selected, or
    // with a greyed source, it takes the grey colour.
    const COLOR c = saved && !saved->bGrayed ? AVAILABLE : NOT_AVAILABLE;
    // Status rows borrow the sonar columns as they stand; the growth that s_cell returns is
    // dropped, so they do not widen them.
    s_cell(b, s_text(kStatusRows[tab]), px, 0, s_sonarCols[0], y, c);
    if (!saved) continue;
    char name[NETSRC_NAME_BYTES * 2 + 2];
    s_cell(b, s_shown(saved->sourceName, name, sizeof name), px, s_sonarCols[0], s_sonarCols[1], y, c);
    if (s_isTempTab(tab)) s_cell(b, saved->col3Str, px, s_sonarCols[1], TABLE_RIGHT, y, c);
  }
}

// A line across the panel's foot and under it the more-up and more-down marks.
static void s_moreMarks(BITMAP* b, S32 px, S32 y, bool up, bool down)
{
  if (!up && !down) return;
  s_fill(b, FRAME, px + 20, y + 18, PANEL_W - 40, 1);
  const S32 cx = px + PANEL_W / 2;
  // A lone mark stands on the centre line; when both are shown they move 12 pixels to either side
  // of it.
  if (up) U_MENU_vDrawArrowUp(b, down ? cx - 12 : cx, y + 8, 8, WHITE);
  if (down) U_MENU_vDrawArrowDown(b, up ? cx + 12 : cx, y + 8, 8, WHITE);
}

static void s_drawTabs(BITMAP* b, S32 px, S32 y)
{
  const U32 active = T_ETHERNET_u32ActiveTab();
  S32 x = px + 10;
  for (U32 tab = 0; tab < NETSRC_TABS; ++tab) {
    if (!T_ETHERNET_bTabActive(tab)) continue;
    // Only the open temperature tab shows its long name, so the tabs to its right shift when it
    // opens or closes.
    const char* name = s_text(tab == active && s_isTempTab(tab) ? kLongTempNames[tab - NETSRC_FIRST_TEMP_TAB]
                                                                 : kTabNames[tab]);
    // 26 leaves 13 pixels on each side of the name, which is why the text starts at x + 13.
    const S32 w = s_width(name, TEXT_SIZE, TTF_STYLE_BOLD) + 26;
    s_fill(b, tab == active ? TAB_ACTIVE : TAB_BG, x, y, w, 32);
    s_frame(b, FRAME, x, y, w, 32);
    // The tab is framed only while the cursor is among the tabs; in a list the highlighted row
    // marks the place instead.
    if (tab == active && s_ctrl.eEthMenuState == TAB_SELECT)
      for (S32 k = 0; k < 3; ++k) s_frame(b, HIGHLIGHT, x + k, y + k, w - 2 * k, 32 - 2 * k);
    s_put(b, name, x + 13, y + 9, WHITE, TEXT_SIZE, TTF_STYLE_BOLD);
    x += w + 2;
  }
}

void T_ETHERNET_vDrawNetSourceMenu(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  Lock hold;
  if (!s_ctrl.bScreenUp) return;
  const U32 tab = T_ETHERNET_u32ActiveTab();
  const bool status = tab == NETSRC_STATUS_TAB;
  const S32 px = s_panelX();
  // The Status panel uses the full height to fit a sixth row. Both panels end at 480, so their
  // rows start from the same top at 372, but here bottom is 24 and row 5 at 36 still fits.
  const S32 py = status ? 0 : PANEL_Y, ph = status ? SCREEN_H : PANEL_H;
  s_fill(b, PANEL_BG, px, py, PANEL_W, ph);
  s_frame(b, FRAME, px, py, PANEL_W, ph);
  const S32 titleY = py + ph - 36;
  s_fill(b, TITLE_BG, px + 1, titleY, PANEL_W - 2, 35);
  const char* title = s_text(kTitle);
  s_put(b, title, px + (PANEL_W - s_width(title, TITLE_SIZE, TTF_STYLE_BOLD)) / 2, titleY + 10, WHITE, TITLE_SIZE,
        TTF_STYLE_BOLD);
  const S32 tabsY = titleY - 38;
  s_drawTabs(b, px, tabsY);
  const S32 headY = tabsY - 26;
  const S32 top = headY - 8;
  const S32 bottom = py + 24;
  const U32 kind = Spec(tab).type;
  if (status) {
    s_drawStatus(b, px, top, bottom);
    s_moreMarks(b, px, py + 4, s_u8StatusTopItem > 0, s_u8StatusTopItem + STATUS_ROWS_SHOWN < STATUS_ROWS);
    return;
  }
  if (IsSonarKind(kind)) {
    static const DB_TEXT_TABLE heads[4] = {kName, kModel, kType, kSource};
    s_drawHeads(b, px, headY, s_sonarCols, 3, heads, 2);
    T_ETHERNET_vDrawNetSourceTableItems(b, tab, px, top, bottom);
  } else if (kind == NETSRC_TEMP) {
    static const DB_TEXT_TABLE heads[3] = {kName, kModel, kSource};
    s_drawHeads(b, px, headY, s_tempCols, 2, heads, 3);
    T_ETHERNET_vDrawTmpTableItems(b, tab, px, top, bottom);
  } else {
    static const DB_TEXT_TABLE heads[4] = {kName, kModel, kType, kFixHead};
    s_drawHeads(b, px, headY, s_gpsCols, 4, heads, 4);
    T_ETHERNET_vDrawGpsTableItems(b, tab, px, top, bottom);
  }
}

void T_ETHERNET_vDrawDialogMenu(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  Lock hold;
  const S32 shown = s_firstShown();
  if (shown < 0) {
    // A dialog can be reset by a selection made elsewhere, without a key press of its own. The
    // next drawing then finds none raised and takes the layer down.
    s_hideDialogLayerIfDone();
    return;
  }
  const Dialog& d = DialogOf((U32)shown);
  U_DIALOG_vDraw2SentenceDialogWithConfirm(b, s_text(kConfirm), d.sText1, d.sText2,
                                           G_TRUETYPE_pGetSizeEntry(17, TTF_STYLE_REGULAR), s_text(kNo), s_text(kYes),
                                           JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Test view

ETH_MENU_STATE T_ETHERNET_eMenuState(void) { return s_ctrl.eEthMenuState; }
const void* T_ETHERNET_pActiveEntry(void) { return s_ctrl.pActiveItem; }
S32 T_ETHERNET_s32ShownDialogTab(void)
{
  Lock hold;
  return s_firstShown();
}
U32 T_ETHERNET_u32StatusTopRow(void) { return s_u8StatusTopItem; }

const char* T_ETHERNET_pcDialogText(U32 u32Tab, U32 u32Which)
{
  const Dialog& d = DialogOf(u32Tab);
  // A value other than 0 gives the second sentence. The pointer leads into the live dialog, whose
  // text changes when it is raised again.
  return u32Which == 0 ? d.sText1 : d.sText2;
}

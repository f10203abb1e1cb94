// The active menu list (the rows of the open menu the user mode may see), and the opening
// and closing of every kind of menu.
#include <string.h>

#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_menu_int.h"
#include "t_menu_seam.h"

// Each opener sets g_menu.activeMenu and the slot, tab or level that goes with it, then calls
// T_MENU_vUpdateActiveMenuList, which picks the source list from those fields, filters it by user
// mode into activeMenuList, and settles highlight and window. Layers are shown through a per-layer
// flag, and keys are tracked by bViewkeysRegistered. All of this lives in the shared g_menu, so
// the order matters: state first, rebuild second. Closing hides the layers, gives the keys back
// and resets the menu level. This array holds the layers that the closing paths hide in one loop;
// the tab and quick layers are not among them.
static const LAYER_ID s_menuLayers[] = {CONFIRM_MENU_LAYER, SUB_MENU_LAYER, MAIN_MENU_LAYER, SWIFTEL_MENU_LAYER};
// Indexed directly by layer id with no range check, so callers must pass ids from 0 to
// VIRTUAL_DISPLAY_VIEW_LAYER.
static BOOLEAN s_bLayerShown[VIRTUAL_DISPLAY_VIEW_LAYER + 1];

// ---- layers: each registered once while shown

static DRAW_FUNCTION* s_pfnDraw(LAYER_ID layer)
{
  switch (layer) {
    case SWIFTEL_MENU_LAYER: return T_MENU_vDrawHotMenuLayer;
    case MAIN_MENU_LAYER: return T_MENU_vDrawMainMenuLayer;
    case SUB_MENU_LAYER: return T_MENU_vDrawSubMenuLayer;
    case TAB_MENU_LAYER: return T_MENU_vDrawTabMenuLayer;
    case QUICK_CONFIGURE_LAYER: return T_MENU_vDrawQuickMenuLayer;
    default: return T_MENU_vDrawConfirmMenuLayer;
  }
}

void T_MENU_vShowLayer(LAYER_ID layer)
{
  if (s_bLayerShown[layer]) return;
  // The flag is set only when registration succeeds, so after a refusal the next call tries again
  // instead of taking the layer as shown.
  if (U_VIEW_bRegisterLayer(s_pfnDraw(layer), layer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr))
    s_bLayerShown[layer] = TRUE;
}

void T_MENU_vHideLayer(LAYER_ID layer)
{
  // A layer that is not up is skipped, which lets the closing paths run over their whole list
  // without knowing which menu was open.
  if (!s_bLayerShown[layer]) return;
  U_VIEW_bUnRegisterLayer(layer);
  s_bLayerShown[layer] = FALSE;
}

// ---- the list

MENU_ITEM* T_MENU_pHighlighted(void)
{
  S32 i = g_menu.activeMenuItemIndex;
  // An empty list has a count of 0, so even index 0 gives null here; callers rely on that null to
  // mean that no row is highlighted.
  if (i < 0 || i >= g_menu.numActiveMenuItems) return nullptr;
  return g_menu.activeMenuList[i];
}

BOOLEAN T_MENU_bIsSubMenuActive(ACTIVE_MENU m)
{
  // The range test relies on MAIN_SUB_MENU to MAIN_SUB_MENU_3 being consecutive in the enum; a
  // value inserted between them would count as a sub-menu too.
  return m == SWIFTEL_SUB_MENU || m == SWIFTEL_SUB_MENU1 || (m >= MAIN_SUB_MENU && m <= MAIN_SUB_MENU_3) ||
         m == INFO_SUB_MENU;
}

BOOLEAN T_MENU_bIsPellorTabMenuOpen(void)
{
  return g_menu.activeMenu == MAIN_TAB_MENU && g_menu.activeTabMenu >= 0 && g_menu.activeTabMenu < NUM_TAB_MENUS &&
         g_menu.tabMenus[g_menu.activeTabMenu].pTabMenuName == Pellor;
}

S32 T_MENU_s32Rows(void)
{
  if (g_menu.activeMenu == QUICK_SETUP_MENU) return g_menu.bIceModel ? QUICK_MENU_ROWS_ICE : QUICK_MENU_ROWS;
  return T_MENU_bIsPellorTabMenuOpen() ? MENU_ROWS_PELLOR : MENU_ROWS;
}

// Gives the field that holds the first visible row for the open menu, so the window code can write
// through one pointer. Main, Swiftel and quick menus share topMenuItem. The answer depends on
// activeMenu, which must therefore be set before the call.
S32* T_MENU_ps32Top(void)
{
  ACTIVE_MENU m = g_menu.activeMenu;
  if (T_MENU_bIsSubMenuActive(m)) return &g_menu.topSubMenuItem;
  if (m == FLOATING_MENU) return &g_menu.topFloatingMenuItem;
  if (m == MAIN_TAB_MENU) return &g_menu.topTabMenuItem;
  if (m == INFO_MENU) return &g_menu.topInfoMenuItem;
  if (m == SINGLE_CENTERED_MENU) return &g_menu.topSingleCenteredMenuItem;
  return &g_menu.topMenuItem;
}

// Stores the first visible row and derives the last one, pulling the window back when it runs past
// the end of the list. With 10 items, 8 rows and top 5, the bottom would be 12, so it becomes 9
// and top becomes 2. Only the lower end is clamped, so top must not be negative.
void T_MENU_vSetWindow(S32 top, S32 rows)
{
  S32 n = g_menu.numActiveMenuItems;
  S32* pTop = T_MENU_ps32Top();
  *pTop = top;
  if (n == 0) {
    g_menu.bottomMenuItem = top;
  } else if (n < rows) {
    g_menu.bottomMenuItem = top + n - 1;
    // A list shorter than the window always starts at row 0: with 3 items and top 1 the bottom
    // would be 3, which is past the last index, so top goes to 0 and bottom to 2.
    if (g_menu.bottomMenuItem >= n) *pTop = 0, g_menu.bottomMenuItem = n - 1;
  } else {
    g_menu.bottomMenuItem = top + rows - 1;
    if (g_menu.bottomMenuItem >= n) g_menu.bottomMenuItem = n - 1, *pTop = n - rows;
  }
}

// Maps the open menu to the registered list it shows. Null means there is nothing to list, because
// no menu is open or an index is out of range, and the rebuild then produces an empty list.
static MENU_LIST* s_pSourceList(void)
{
  ACTIVE_MENU m = g_menu.activeMenu;
  if (m == QUICK_SETUP_MENU) return &g_menu.quickMenu.list;
  if (m == SWIFTEL_MENU) return g_menu.activeHotMenu < NUM_HOT_MENUS ? &g_menu.hotMenus[g_menu.activeHotMenu].list : nullptr;
  if (m == MAIN_MENU) {
    S32 t = g_menu.activeTab;
    return t >= 0 && t < NUM_TAB_PRIORITIES ? &g_menu.mainMenuTabs[t].list : nullptr;
  }
  if (m == MAIN_TAB_MENU) {
    S32 s = g_menu.activeTabMenu;
    if (s < 0 || s >= NUM_TAB_MENUS) return nullptr;
    S32 t = g_menu.tabMenus[s].activeTab;
    // The tab must be below both the number of tabs in use and the size of the array, since
    // numTabs alone is not taken as proof that the slot exists.
    return t >= 0 && t < g_menu.tabMenus[s].numTabs && t < NUM_TAB_MENU_TABS ? &g_menu.tabMenus[s].tabs[t].list : nullptr;
  }
  if (T_MENU_bIsSubMenuActive(m)) {
    if (g_menu.menuLevel < 1 || g_menu.menuLevel > MAX_MENU_LEVEL) return nullptr;
    // Level 1 is stored at index 0, so the sub-menu on screen is always at menuLevel - 1; the
    // check above keeps that index inside the array.
    S32 s = g_menu.activeSubMenu[g_menu.menuLevel - 1];
    return s >= 0 && s < NUM_SUB_MENUS ? &g_menu.subMenus[s].list : nullptr;
  }
  if (m == INFO_MENU)
    return g_menu.activeInfoMenu >= 0 && g_menu.activeInfoMenu < NUM_INFO_MENUS ? &g_menu.infoMenus[g_menu.activeInfoMenu].list
                                                                                 : nullptr;
  if (m == FLOATING_MENU)
    return g_menu.activeFloatingMenu >= 0 && g_menu.activeFloatingMenu < NUM_FLOATING_MENUS
               ? &g_menu.floatingMenus[g_menu.activeFloatingMenu].list
               : nullptr;
  if (m == SINGLE_CENTERED_MENU) return &g_menu.singleCenteredMenu.list;
  return nullptr;
}

// Decides which main tabs the user mode may see: a tab needs a title and a level no higher than
// the mode. An active tab that drops out is replaced by SETUP_TAB_PRIORITY. When the last visible
// tab changes, u32MenusMade goes up by one.
static void s_vRecomputeTabs(U32 u32Mode)
{
  S32 last = 0;
  for (S32 t = 0; t < NUM_TAB_PRIORITIES; t++) {
    MENU_TAB* tab = &g_menu.mainMenuTabs[t];
    tab->bTabActive = tab->pTabTitle && u32Mode >= (U32)tab->activeLevel;
    if (tab->bTabActive) last = t;
  }
  if (g_menu.activeTab < 0 || g_menu.activeTab >= NUM_TAB_PRIORITIES || !g_menu.mainMenuTabs[g_menu.activeTab].bTabActive)
    g_menu.activeTab = SETUP_TAB_PRIORITY;
  if (g_menu.lastTabIndex != last) g_menu.u32MenusMade++;
  g_menu.lastTabIndex = last;
}

// Decides whether one item is listed. The quick menu shows everything; info, floating and single
// centered menus first require bActive; then the item's level is compared with the user mode.
static BOOLEAN s_bVisible(const MENU_ITEM* p, U32 u32Mode)
{
  ACTIVE_MENU m = g_menu.activeMenu;
  if (m == QUICK_SETUP_MENU) return TRUE;
  if ((m == INFO_MENU || m == FLOATING_MENU || m == SINGLE_CENTERED_MENU) && !p->bActive) return FALSE;
  // activeHotMenu can index the array here without a check because s_pSourceList returns null for
  // an out-of-range slot, so no item would reach this test.
  if (m == SWIFTEL_MENU && g_menu.hotMenus[g_menu.activeHotMenu].view == VIRTUAL_DISPLAY_VIEW_LAYER) {
    DB_TEXT_TABLE t = p->pMenuTitle;
    const char* text = t ? t[nCurrentLanguage()] : nullptr;
    // In the virtual display slot only four known titles pass, plus those whose text in the
    // current language starts with the nine characters "NMEA 2000". A title without text is
    // hidden.
    if (t != View_Sonar && t != View_Radar && t != View_Chart && t != View_System &&
        !(text && strncmp(text, "NMEA 2000", 9) == 0))
      return FALSE;
  }
  // This level is an exact match, not a minimum: the item disappears again in modes above M_BASIC,
  // so it must be tested before the ordinary comparison.
  if (p->activeLevel == M_EXCLUSIVE_BASIC) return u32Mode == M_BASIC;
  return (U32)p->activeLevel <= u32Mode;
}

static S32 s_s32Position(const MENU_ITEM* pItem)
{
  // Compares item addresses, so it finds only the same object. A null item skips the loop and
  // gives -1.
  for (S32 i = 0; pItem && i < g_menu.numActiveMenuItems; i++)
    if (g_menu.activeMenuList[i] == pItem) return i;
  return -1;
}

static S32 s_s32PositionOfTitle(DB_TEXT_TABLE pTitle)
{
  // Titles are compared by the address of their text table, not by their words, so the result does
  // not depend on the language. The first match wins.
  for (S32 i = 0; pTitle && i < g_menu.numActiveMenuItems; i++)
    if (g_menu.activeMenuList[i] && g_menu.activeMenuList[i]->pMenuTitle == pTitle) return i;
  return -1;
}

// Row i highlighted, the window moved as little as shows it.
static void s_vHighlightRow(S32 i, S32 rows)
{
  g_menu.activeMenuItemIndex = i;
  // Works from topMenuItem, so it suits the main and Swiftel menus, whose window starts there.
  // With 8 rows and top 0, row 10 moves top to 3; with top 4, row 1 moves it to 1; a row already
  // in view leaves it alone.
  S32 top = g_menu.topMenuItem;
  if (i > top + rows - 1) top = i - rows + 1;
  if (i < top) top = i;
  T_MENU_vSetWindow(top, rows);
}

static void s_vKeepMainHighlight(S32 rows)
{
  S32 i = s_s32PositionOfTitle(g_menu.pActiveItemTitle);
  // With no remembered title, or one that is no longer listed, only the window is clamped again.
  // The index stays as it was, and the end of the rebuild sets it to 0 if it is past the list.
  if (!g_menu.pActiveItemTitle || i < 0) {
    T_MENU_vSetWindow(g_menu.topMenuItem, rows);
    return;
  }
  s_vHighlightRow(i, rows);
}

// Sub-menus, tabbed and floating menus keep the highlighted item, in the same place of the
// window, while it is still listed: rows that come or go above it must not move the highlight
// onto another item under the owner's next key. An item that went leaves the highlight on its row
// while the list still reaches it, else on the first row, and the row holds it until a key moves
// it or the item comes back: what comes to the row takes the highlight (a state's item replaced
// by the next state's, as "Pause" takes "Skarvo Down"'s), and the item registered again (an
// accessory takes its items away and registers those it still offers) takes it back, in its place
// of the window.
namespace {
DB_TEXT_TABLE s_pGoneTitle;        // the highlighted item freed since the last rebuild
const MENU_LIST* s_pListedList;    // the list the last rebuild listed
struct HELD_ROW {
  const MENU_LIST* pList;  // null: nothing held
  DB_TEXT_TABLE pTitle;
  S32 s32Offset;  // its row's place in the window
} s_held;
}  // namespace

// Must be called before the rebuild that follows the item's removal: that rebuild uses the title
// once and then clears it.
void T_MENU_vHighlightedItemGoes(DB_TEXT_TABLE pTitle) { s_pGoneTitle = pTitle; }
// With no list held, the next rebuild goes back to following the highlighted item by address.
void T_MENU_vEndRowHold(void) { s_held.pList = nullptr; }

// Finds the highlight again after a rebuild and keeps it at the same distance from the window's
// top. With index 5 and top 3 the offset is 2; if two rows appear above the item it lands on 7,
// and top becomes 5, so the row stays put on screen.
static void s_vKeepRow(const MENU_LIST* pList, MENU_ITEM* pBefore, S32 indexBefore, S32* pOffset, S32 rows)
{
  S32* pTop = T_MENU_ps32Top();
  *pOffset = indexBefore - *pTop;
  // A hold belongs to one list, so moving to another sub-menu or tab drops it.
  if (pList != s_pListedList) s_held.pList = nullptr;
  else if (!pBefore && s_pGoneTitle && s_held.pList != pList) s_held = {pList, s_pGoneTitle, *pOffset};
  S32 n = g_menu.numActiveMenuItems;
  // An emptied list leaves the hold alone, so an item registered again later can still reclaim its
  // place.
  if (n == 0) {
    g_menu.activeMenuItemIndex = 0;
    T_MENU_vSetWindow(0, rows);
    return;
  }
  const bool held = s_held.pList && s_held.pList == pList;
  // While a row is held the search goes by title, since the freed item's address can no longer
  // match. Without a hold the item itself is followed.
  S32 i = held ? s_s32PositionOfTitle(s_held.pTitle) : s_s32Position(pBefore);
  if (i >= 0 && held) {
    *pOffset = s_held.s32Offset;
    s_held.pList = nullptr;
  }
  // The item is not listed, so the highlight stays on its old row if that still exists: old row 4
  // is kept with 5 items left, but falls to 0 with 4.
  if (i < 0) i = indexBefore < n ? indexBefore : 0;
  g_menu.activeMenuItemIndex = i;
  T_MENU_vSetWindow(i > *pOffset ? i - *pOffset : 0, rows);
}

void T_MENU_vUpdateActiveMenuList(void)
{
  // Read before the count is cleared below, because T_MENU_pHighlighted checks the index against
  // that count and would return null afterwards.
  MENU_ITEM* pBefore = T_MENU_pHighlighted();
  S32 indexBefore = g_menu.activeMenuItemIndex;
  g_menu.numActiveMenuItems = 0;
  g_menu.bLoopSelections = FALSE;
  U32 u32Mode = T_MENU_u32UserMode();
  ACTIVE_MENU m = g_menu.activeMenu;
  if (m == QUICK_SETUP_MENU) g_menu.topMenuItem = 0;
  // Runs before the source list is chosen, since it may change activeTab, which selects the list.
  if (m == MAIN_MENU) s_vRecomputeTabs(u32Mode);
  if (m == SINGLE_CENTERED_MENU) {
    g_menu.activeMenuItemIndex = g_menu.topSingleCenteredMenuItem = g_menu.currentSingleCenteredMenuTopOffset = 0;
    g_menu.bLoopSelections = g_menu.singleCenteredMenu.bLoopSelection;
  }
  MENU_LIST* pList = s_pSourceList();
  // Listing stops at MAX_ACTIVE_MENU_ITEMS; visible items beyond that are left out.
  for (MENU_ITEM* p = pList ? pList->pFirstItem : nullptr; p && g_menu.numActiveMenuItems < MAX_ACTIVE_MENU_ITEMS;
       p = p->pNextMenu)
    if (s_bVisible(p, u32Mode)) g_menu.activeMenuList[g_menu.numActiveMenuItems++] = p;
  // Clears the unused tail so that no pointers from a longer earlier list remain, which might
  // refer to items since freed.
  for (S32 i = g_menu.numActiveMenuItems; i < MAX_ACTIVE_MENU_ITEMS; i++) g_menu.activeMenuList[i] = nullptr;
  S32 rows = T_MENU_s32Rows();
  if (m == SWIFTEL_MENU) {
    MENU_ITEM* pWant = pBefore;
    S32 level = g_menu.menuLevel;
    if (level > 0 && level <= MAX_MENU_LEVEL && g_menu.subMenuCallingItem[level - 1]) {
      pWant = g_menu.subMenuCallingItem[level - 1];
      g_menu.subMenuCallingItem[level - 1] = nullptr;
    }
    S32 i = s_s32Position(pWant);
    // The item itself is followed, not its row: if it is not in the new list, the highlight goes
    // to the first row.
    g_menu.activeMenuItemIndex = i < 0 ? 0 : i;
    T_MENU_vSetWindow(g_menu.topMenuItem, rows);
  } else if (m == MAIN_MENU) {
    s_vKeepMainHighlight(rows);
  } else if (m == INFO_MENU) {
    S32 i = s_s32Position(pBefore);
    g_menu.activeMenuItemIndex = i < 0 ? 0 : i;
    g_menu.currentInfoMenuTopOffset = g_menu.activeMenuItemIndex - g_menu.topInfoMenuItem;
    T_MENU_vSetWindow(g_menu.topInfoMenuItem, rows);
  } else if (T_MENU_bIsSubMenuActive(m)) {
    s_vKeepRow(pList, pBefore, indexBefore, &g_menu.currentSubMenuTopOffset, rows);
  } else if (m == MAIN_TAB_MENU) {
    s_vKeepRow(pList, pBefore, indexBefore, &g_menu.currentTabMenuTopOffset, rows);
  } else if (m == FLOATING_MENU) {
    s_vKeepRow(pList, pBefore, indexBefore, &g_menu.currentFloatingMenuTopOffset, rows);
  } else if (m == QUICK_SETUP_MENU) {
    S32 n = g_menu.numActiveMenuItems;
    // Top was set to 0 above, so bottom is simply the smaller of items and rows, less one: 5 items
    // in 8 rows give 4, and an empty list gives -1.
    g_menu.bottomMenuItem = (n < rows ? n : rows) - 1;
  } else {
    T_MENU_vSetWindow(*T_MENU_ps32Top(), rows);
  }
  // Last guard for branches that left the old index in place, such as a main menu that became
  // shorter. With an empty list the index is 0 and T_MENU_pHighlighted still gives null.
  if (g_menu.activeMenuItemIndex >= g_menu.numActiveMenuItems) g_menu.activeMenuItemIndex = 0;
  s_pGoneTitle = nullptr;
  // Recorded after the highlight is settled, because s_vKeepRow compares the new list with the one
  // from the previous rebuild.
  s_pListedList = pList;
  if (T_MENU_bIsSubMenuActive(m) || m == MAIN_TAB_MENU) T_MENU_vRegisterCursorKeyLeftRightAction();
}

// While a left/right action is highlighted the cursor key comes without repeat.
void T_MENU_vRegisterCursorKeyLeftRightAction(void)
{
  if (!g_menu.bViewkeysRegistered) return;
  MENU_ITEM* p = T_MENU_pHighlighted();
  BOOLEAN bLeftRight = p && p->control == M_LEFT_RIGHT_ACTION;
  // bReregisterCursorKey remembers how the cursor key was last taken, so it is given back and
  // taken again only when the kind of highlighted row changes.
  if (bLeftRight == g_menu.bReregisterCursorKey) return;
  T_MENU_vGiveKeys(KEY_BIT_CURSOR);
  T_MENU_vTakeCursorKey(bLeftRight ? FALSE : TRUE);
  g_menu.bReregisterCursorKey = bLeftRight;
}

// ---- opening

static void s_vStamp(void) { g_menu.timer = T_MENU_u64Now(); }

static S32 s_s32FindHotSlot(LAYER_ID view, SPLIT_WINDOW_TYPE side)
{
  for (S32 i = 0; i < NUM_HOT_MENUS; i++) {
    const HOT_MENU* h = &g_menu.hotMenus[i];
    // A slot registered for the full window serves either side of a split, and the first match in
    // slot order wins. USED_BY_NONE marks a slot that must not match, even if that value is asked
    // for.
    if (h->view != USED_BY_NONE && h->view == view && (h->type == side || h->type == SPLIT_FULL_WINDOW)) return i;
  }
  return -1;
}

static SPLIT_WINDOW_TYPE s_eSide(void)
{
  // The preset value stands if the fetch writes nothing, so the screen then counts as not split.
  U32 u32Side = SPLIT_FULL_WINDOW;
  H_DATABASE_bFetchU32(FCC("CVAS"), &u32Side, nullptr, nullptr);
  return (SPLIT_WINDOW_TYPE)u32Side;
}

// TRUE when the slot had items and the Swiftel menu is now open.
static const char* s_pcName(DB_TEXT_TABLE p) { return p && p[0] ? p[0] : "(none)"; }

// TRUE when the Swiftel slot would list at least one item for the user mode in force.
static BOOLEAN s_bHotSlotListsItems(S32 slot)
{
  if (slot < 0 || !g_menu.hotMenus[slot].list.pFirstItem) return FALSE;
  // Builds the list for real and counts it, because whether a row is visible depends on the active
  // menu and slot. Only those two fields are put back; the list, its count, the highlight and the
  // window stay as this trial build left them.
  const ACTIVE_MENU was = g_menu.activeMenu;
  const U8 wasSlot = g_menu.activeHotMenu;
  g_menu.activeMenu = SWIFTEL_MENU;  // the list is built as it would be shown, not published
  g_menu.activeHotMenu = (U8)slot;
  T_MENU_vUpdateActiveMenuList();
  const BOOLEAN bAny = g_menu.numActiveMenuItems > 0;
  g_menu.activeMenu = was;
  g_menu.activeHotMenu = wasSlot;
  return bAny;
}

static BOOLEAN s_bOpenHotSlot(S32 slot)
{
  if (slot < 0) {
    // The menu keys are taken even when no slot is found or the slot is empty. FALSE tells the
    // caller that no Swiftel menu opened, and T_MENU_vActivateHotMenu then opens the main menu
    // instead.
    T_MENU_vTakeMenuKeys();
    return FALSE;
  }
  HOT_MENU* h = &g_menu.hotMenus[slot];
  g_menu.activeHotMenu = (U8)slot;
  g_menu.activeMenuItemIndex = h->lastUsedMenuItem;
  T_MENU_vTakeMenuKeys();
  if (!h->list.pFirstItem) return FALSE;
  // The active menu must be set before the rebuild, which reads it to choose the list.
  T_MENU_vSetActiveMenu(SWIFTEL_MENU);
  g_menu.bMenuItemActive = TRUE;
  T_MENU_vUpdateActiveMenuList();
  T_MENU_vRefreshListStrings(h->list.pFirstItem, TRUE);
  T_MENU_vShowLayer(SWIFTEL_MENU_LAYER);
  return TRUE;
}

void T_MENU_vActivateHotMenu(void)
{
  s_vStamp();
  U32 u32View = 0;
  H_DATABASE_bFetchU32(FCC("CVEW"), &u32View, nullptr, nullptr);
  SPLIT_WINDOW_TYPE side = s_eSide();
  // On the remote side of a split the fetched view is ignored and a fixed remote id is looked up
  // instead.
  LAYER_ID view = side == SPLIT_REMOTE_WINDOW ? CORVIO_REMOTE_VIEW_PRIORITY : (LAYER_ID)(S32)u32View;
  g_menu.activeHotMenu = 0;
  g_menu.bShowMenuList = TRUE;
  g_menu.menuLevel = 0;
  if (!s_bOpenHotSlot(s_s32FindHotSlot(view, side))) T_MENU_vActivateMainMenu();
}

void T_MENU_vActivateMainMenu(void)
{
  T_MENU_vSetActiveMenu(MAIN_MENU);
  g_menu.menuLevel = 0;
  g_menu.topMenuItem = 0;
  g_menu.bActivatingMainMenu = TRUE;
  // Saves the Swiftel row before the index is reset on the next line, so that opening the same
  // slot later can start from it.
  if (g_menu.activeHotMenu < NUM_HOT_MENUS) g_menu.hotMenus[g_menu.activeHotMenu].lastUsedMenuItem = g_menu.activeMenuItemIndex;
  g_menu.activeMenuItemIndex = 0;
  T_MENU_vHideLayer(SWIFTEL_MENU_LAYER);
  g_menu.bMenuItemActive = FALSE;
  // With the title cleared, the rebuild below finds nothing to restore and the menu starts on its
  // first row.
  g_menu.pActiveItemTitle = nullptr;
  T_MENU_vTakeMenuKeys();
  T_MENU_vUpdateActiveMenuList();
  if (g_menu.activeTab >= 0 && g_menu.activeTab < NUM_TAB_PRIORITIES)
    T_MENU_vRefreshListStrings(g_menu.mainMenuTabs[g_menu.activeTab].list.pFirstItem, TRUE);
  T_MENU_vShowLayer(MAIN_MENU_LAYER);
}

// The calls other tasks make take RES_MENU (it nests for item functions, which hold it already),
// so the menu task never sees its state half changed.
namespace {
// Holds the mutex for the enclosing scope, so an early return releases it as well.
struct MenuLock {
  MenuLock() { L_MUTEX_LockWait(RES_MENU); }
  ~MenuLock() { L_MUTEX_Unlock(RES_MENU); }
};
}  // namespace

void T_MENU_vActivateQuickMenu(void)
{
  MenuLock lock;
  g_menu.bShowMenuList = TRUE;
  g_menu.menuLevel = 0;
  g_menu.activeMenuItemIndex = 0;
  g_menu.bQuickConfigMenuDisplayed = TRUE;
  T_MENU_vSetActiveMenu(QUICK_SETUP_MENU);
  g_menu.bMenuItemActive = TRUE;
  T_MENU_vUpdateActiveMenuList();
  T_MENU_vShowLayer(QUICK_CONFIGURE_LAYER);
  // Keys are taken only when no menu holds them yet; otherwise the existing registration is kept
  // as it is.
  if (!g_menu.bViewkeysRegistered) {
    T_MENU_vTakeKeys(QUICK_MENU_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
    T_MENU_vTakeCursorKey(TRUE);
  }
  g_menu.bViewkeysRegistered = TRUE;
}

// Gives the menu state one level below the current one. The deepest states map to themselves, so
// nesting is counted by menuLevel, not by this value.
static ACTIVE_MENU s_eSubMenuOf(ACTIVE_MENU m)
{
  switch (m) {
    case SWIFTEL_MENU: return SWIFTEL_SUB_MENU;
    case MAIN_MENU: case MAIN_TAB_MENU: return MAIN_SUB_MENU;
    case SWIFTEL_SUB_MENU: return SWIFTEL_SUB_MENU1;
    case MAIN_SUB_MENU: return MAIN_SUB_MENU_1;
    case MAIN_SUB_MENU_1: return MAIN_SUB_MENU_2;
    case MAIN_SUB_MENU_2: return MAIN_SUB_MENU_3;
    case INFO_MENU: return INFO_SUB_MENU;
    default: return m;
  }
}

// Runs for each sub-menu about to open, not just radar ones; other names pass straight through.
// Some names trigger work first, and a refused Tune keeps the sub-menu closed.
static BOOLEAN s_bRadarSubMenuAllowed(DB_TEXT_TABLE pName)
{
  if (pName == Installation && !T_MENU_SEAM_bIsMyRadarView()) {
    T_MENU_vClick(FALSE);
    T_MENU_SEAM_vBasicMessage(Change_To_RadarView[nCurrentLanguage()], 5);
    return FALSE;
  }
  if (pName == Trigger_Delays) L_SEMA_Signal(SEMA_RADAR_TRIGGER_DELAY);
  if (pName == Manual_Tune) T_MENU_SEAM_vHandleManualTune();
  if (pName == Tune && !T_MENU_SEAM_bHandleTune()) return FALSE;
  return TRUE;
}

void T_MENU_vActivateSubMenu(S32 slot)
{
  if (slot < 0 || slot >= NUM_SUB_MENUS || !g_menu.subMenus[slot].list.pFirstItem) {
    T_MENU_vClick(FALSE);
    T_MENU_SEAM_vResetReadoutSubMenuStatus();
    return;
  }
  // The level arrays hold four levels: a deeper sub-menu is refused, not written past them.
  if (g_menu.menuLevel < 0 || g_menu.menuLevel >= MAX_MENU_LEVEL) {
    log_me("[%d]%s: refused: sub-menus nested deeper than %d", __LINE__, __func__, (int)MAX_MENU_LEVEL);
    T_MENU_vClick(FALSE);
    return;
  }
  SUB_MENU* s = &g_menu.subMenus[slot];
  // Taken before the index is reset and the list rebuilt, since the caller's row can no longer be
  // read from them afterwards.
  MENU_ITEM* pCaller = T_MENU_pHighlighted();
  U32 u32View = 0;
  H_DATABASE_bFetchU32(FCC("CVEW"), &u32View, nullptr, nullptr);
  if (u32View >= NMEA2K_GAGUE_VIEW && u32View <= NMEA2K_DATA_VIEW && pCaller && pCaller->pMenuTitle == Select_Readouts)
    g_menu.bReadoutMenuActivate = TRUE;
  if (!s_bRadarSubMenuAllowed(s->pSubMenuName)) return;
  T_MENU_vRefreshListStrings(s->list.pFirstItem, TRUE);
  ACTIVE_MENU calling = g_menu.activeMenu;
  // The caller is stored at the old level and the level then rises. From the main menu at level 0,
  // callingMenu[0] is MAIN_MENU, menuLevel becomes 1 and activeSubMenu[0] is the slot;
  // T_MENU_vDeactivateSubMenu steps back to 0 and reads callingMenu[0].
  g_menu.callingMenu[g_menu.menuLevel] = calling;
  g_menu.menuLevel++;
  if (calling == SWIFTEL_MENU) {
    g_menu.pLastHotSubMenuTitle = s->pSubMenuName;
    if (g_menu.activeHotMenu < NUM_HOT_MENUS) g_menu.hotMenus[g_menu.activeHotMenu].lastUsedMenuItem = g_menu.activeMenuItemIndex;
  }
  T_MENU_vSetActiveMenu(s_eSubMenuOf(calling));
  g_menu.currentSubMenuTopOffset = 0;
  g_menu.currentTopOffset = g_menu.activeMenuItemIndex - g_menu.topMenuItem;
  g_menu.topSubMenuItem = 0;
  g_menu.activeSubMenu[g_menu.menuLevel - 1] = slot;
  g_menu.subMenuCallingItem[g_menu.menuLevel - 1] = pCaller;
  g_menu.activeMenuItemIndex = 0;
  T_MENU_vUpdateActiveMenuList();
  // A sub-menu opened from another sub-menu draws on the layer that is already up, so only these
  // top-level callers show it.
  if (calling == SWIFTEL_MENU || calling == MAIN_MENU || calling == MAIN_TAB_MENU || calling == INFO_MENU)
    T_MENU_vShowLayer(SUB_MENU_LAYER);
}

void T_MENU_vActiveSubMenuByMenuName(DB_TEXT_TABLE pName)
{
  // subMenuIndex is the last slot to look at, not a count, hence the inclusive test, with the
  // array size as a second limit.
  for (S32 i = 0; i <= g_menu.subMenuIndex && i < NUM_SUB_MENUS; i++)
    if (g_menu.subMenus[i].menuRegistered && g_menu.subMenus[i].pSubMenuName == pName) {
      T_MENU_vActivateSubMenu(i);
      return;
    }
  T_MENU_SEAM_vResetReadoutSubMenuStatus();
}

static S32 s_s32FirstActiveTabTitled(DB_TEXT_TABLE pTitle)
{
  for (S32 t = 0; t < NUM_TAB_PRIORITIES; t++)
    if (g_menu.mainMenuTabs[t].bTabActive && g_menu.mainMenuTabs[t].pTabTitle == pTitle) return t;
  return -1;
}

static S32 s_s32PositionInTab(S32 tab, DB_TEXT_TABLE pTitle)
{
  S32 i = 0;
  for (MENU_ITEM* p = g_menu.mainMenuTabs[tab].list.pFirstItem; p && i < MAX_ACTIVE_MENU_ITEMS; p = p->pNextMenu, i++)
    if (p->pMenuTitle == pTitle) return i;
  return 0;
}

void T_MENU_vDeactivateSubMenu(void)
{
  if (g_menu.menuLevel < 1 || g_menu.menuLevel > MAX_MENU_LEVEL) return;
  g_menu.menuLevel--;
  g_menu.activeMenu = g_menu.callingMenu[g_menu.menuLevel];
  g_menu.callingMenu[g_menu.menuLevel] = NO_MENU;
  // Going back to a main sub-menu keeps the layer for the parent. For other callers it is hidden
  // and the row comes from u32LastMainMenuIndex.
  if (g_menu.activeMenu < MAIN_SUB_MENU || g_menu.activeMenu > MAIN_SUB_MENU_3) {
    T_MENU_vHideLayer(SUB_MENU_LAYER);
    g_menu.activeMenuItemIndex = (S32)g_menu.u32LastMainMenuIndex;
  }
  // Set by T_MENU_vJumpIntoSubMenu for a few titles: leaving such a sub-menu lands on the Pellor
  // row of the Accessories tab. The tab is changed before the rebuild, which lists it, and the
  // flag is spent even if that tab is not active.
  if (g_menu.bJumpIntoPellorReady) {
    S32 t = s_s32FirstActiveTabTitled(Accessories);
    if (t >= 0) {
      g_menu.activeTab = t;
      g_menu.activeMenuItemIndex = s_s32PositionInTab(t, Pellor);
      g_menu.u32LastMainMenuIndex = (U32)g_menu.activeMenuItemIndex;
    }
    g_menu.bJumpIntoPellorReady = FALSE;
  }
  T_MENU_vUpdateActiveMenuList();
}

// ---- closing

void T_MENU_vDoRemoveMenus(BOOLEAN bWillPopNewMenu)
{
  for (LAYER_ID layer : s_menuLayers) T_MENU_vHideLayer(layer);
  T_MENU_vHideLayer(TAB_MENU_LAYER);
  if (g_menu.bViewkeysRegistered) {
    g_menu.bViewkeysRegistered = FALSE;
    g_menu.bReregisterCursorKey = FALSE;
    // EXIT is left out of the keys given back, and the grace period started next covers it.
    T_MENU_vGiveKeys((MENU_KEYS_BACK | JUMP_SUB_MENU_KEYS | QUICK_MENU_KEYS_BACK) & ~(U32)KEY_BIT_EXIT);
    T_MENU_vStartExitGrace();
  }
  // Must run before the active menu is cleared below, because the test needs to see that the
  // Swiftel menu is still open.
  if (g_menu.activeMenu == SWIFTEL_MENU && g_menu.activeHotMenu < NUM_HOT_MENUS)
    g_menu.hotMenus[g_menu.activeHotMenu].lastUsedMenuItem = g_menu.activeMenuItemIndex;
  MENU_ITEM* p = T_MENU_pHighlighted();
  // An item still marked as being edited is reset, so it does not appear half open the next time
  // its menu is listed.
  if (p && (p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT) && p->parameters.submenu.bIsActive)
    p->parameters.submenu.bIsActive = FALSE, p->value.RawData = 0;
  if (p && (p->control == M_ACTION_LIST || p->control == M_ACTION_LIST_SHRUNKEN) && p->parameters.actionList.bIsActive)
    p->parameters.actionList.bIsActive = FALSE, p->value.RawData = 0;
  g_menu.bRepeatActive = FALSE;
  // When another menu is to follow, activeMenu keeps its old value and the caller has to set the
  // new one, as T_MENU_vUpdateActivateMenu does.
  if (!bWillPopNewMenu) T_MENU_vSetActiveMenu(NO_MENU);
  g_menu.bConfirmActive = FALSE;
  for (MENU_ITEM*& pCaller : g_menu.subMenuCallingItem) pCaller = nullptr;
  g_menu.menuLevel = 0;
}

// Leaves an open quick menu alone. It takes no lock itself; T_MENU_vRemoveMenus is the form that
// does.
void T_MENU_vCloseMenus(void)
{
  if (g_menu.activeMenu == FLOATING_MENU) T_MENU_SEAM_vClearGoToMenu();
  if (g_menu.activeMenu != QUICK_SETUP_MENU) {
    T_MENU_SEAM_vRemoveAccessoryDeviceMenus();
    T_MENU_vDoRemoveMenus(FALSE);
  }
}

void T_MENU_vRemoveMenus(void)
{
  MenuLock lock;
  T_MENU_vCloseMenus();
}

void T_MENU_vUpdateActivateMenu(ACTIVE_MENU menu)
{
  MenuLock lock;
  // With NO_MENU nothing is torn down here: the layers and keys stay, and only the active menu is
  // set.
  if (menu != NO_MENU) T_MENU_vDoRemoveMenus(TRUE);
  T_MENU_vSetActiveMenu(menu);
}

// A narrower close than T_MENU_vDoRemoveMenus: it starts no exit grace, leaves the tab layer alone
// and does not reset the highlighted item's edit state.
void T_MENU_vDoRemoveSingleCenteredMenu(void)
{
  MenuLock lock;
  for (LAYER_ID layer : s_menuLayers) T_MENU_vHideLayer(layer);
  if (g_menu.bViewkeysRegistered) {
    g_menu.bViewkeysRegistered = FALSE;
    T_MENU_vGiveKeys(MENU_KEYS_CENTERED | JUMP_SUB_MENU_KEYS);
  }
  g_menu.bRepeatActive = FALSE;
  g_menu.bConfirmActive = FALSE;
  T_MENU_vSetActiveMenu(NO_MENU);
  for (MENU_ITEM*& pCaller : g_menu.subMenuCallingItem) pCaller = nullptr;
  g_menu.menuLevel = 0;
}

// ---- menus opened by mail

void T_MENU_vUpdateActiveHotMenu(void)
{
  U32 u32View = 0;
  H_DATABASE_bFetchU32(FCC("CVEW"), &u32View, nullptr, nullptr);
  SPLIT_WINDOW_TYPE side = s_eSide();
  LAYER_ID view = side == SPLIT_REMOTE_WINDOW ? CORVIO_REMOTE_VIEW_PRIORITY : (LAYER_ID)(S32)u32View;
  S32 slot = s_s32FindHotSlot(view, side);
  if (slot < 0 || !g_menu.hotMenus[slot].list.pFirstItem) {
    T_MENU_vCloseMenus();
    return;
  }
  // The side that became active lists its own entries: the item pressed stays highlighted when
  // that side lists one of its name (as every window lists "Corvio Controls"), else its last row.
  const MENU_ITEM* pBefore = T_MENU_pHighlighted();
  // The title is copied out before the rebuild, since the other side has items of its own and only
  // the title table can match between them.
  DB_TEXT_TABLE pTitle = pBefore ? pBefore->pMenuTitle : nullptr;
  g_menu.activeHotMenu = (U8)slot;
  g_menu.activeMenuItemIndex = g_menu.hotMenus[slot].lastUsedMenuItem;
  T_MENU_vUpdateActiveMenuList();
  const S32 i = s_s32PositionOfTitle(pTitle);
  if (i >= 0 && i != g_menu.activeMenuItemIndex) s_vHighlightRow(i, T_MENU_s32Rows());
  T_MENU_vRefreshListStrings(g_menu.hotMenus[slot].list.pFirstItem, TRUE);
}

void T_MENU_vActivateSpecifiedHotMenu(const MSG_ACTIVATE_HOT_MENU* msg)
{
  s_vStamp();
  SPLIT_WINDOW_TYPE side = s_eSide();
  // The keys of a menu already open are given back whole and taken again once below.
  if (g_menu.activeMenu != NO_MENU && g_menu.bViewkeysRegistered) {
    T_MENU_vGiveKeys(MENU_KEYS_CENTERED | JUMP_SUB_MENU_KEYS);
    g_menu.bViewkeysRegistered = FALSE;
  }
  for (LAYER_ID layer : s_menuLayers) T_MENU_vHideLayer(layer);
  g_menu.bRepeatActive = g_menu.bConfirmActive = FALSE;
  for (MENU_ITEM*& pCaller : g_menu.subMenuCallingItem) pCaller = nullptr;
  g_menu.activeHotMenu = 0;
  g_menu.topMenuItem = 0;
  g_menu.menuLevel = 0;
  g_menu.bShowMenuList = TRUE;
  const S32 slot = s_s32FindHotSlot((LAYER_ID)(S32)msg->u32view, side);
  // A trial build decides this before any key is taken. An empty slot and one whose items are all
  // hidden from the user mode are treated alike.
  if (!s_bHotSlotListsItems(slot)) {
    // Nothing to show (the view selection lists only the views that registered there): no menu
    // opens, so none takes the keys, and VIEW and EXIT stay with the views.
    if (g_menu.activeMenu != NO_MENU) T_MENU_vSetActiveMenu(NO_MENU);
    // Without a slot the trial build never ran and the old count would remain; zero makes
    // T_MENU_pHighlighted return null.
    g_menu.numActiveMenuItems = 0;
    return;
  }
  s_bOpenHotSlot(slot);
}

// An info-menu name that is not registered opens nothing: there is no slot to read.
void T_MENU_vActivateInfoMenu(const MSG_ACTIVATE_INFO_MENU* msg)
{
  if (g_menu.activeMenu == INFO_MENU) return;
  S32 slot = -1;
  for (S32 i = 0; i <= g_menu.infoMenuIndex && i < NUM_INFO_MENUS; i++)
    if (msg->pInfoMenuName && g_menu.infoMenus[i].pInfoMenuName == msg->pInfoMenuName) slot = i;
  if (slot < 0) {
    log_me("[%d]%s: not opened: the info menu '%s' is not registered", __LINE__, __func__, s_pcName(msg->pInfoMenuName));
    return;
  }
  INFO_MENU_TYPE* info = &g_menu.infoMenus[slot];
  info->bDisplayAltName = msg->bDisplayAltName;
  if (msg->bDisplayAltName) {
    U_WSTRING_vw_strncpy(info->aStrAltName, msg->aStrAltName, MENU_ALT_NAME_SIZE - 2, FALSE);
    // The last two characters are zeroed whatever the copy wrote, so a name that fills the buffer
    // still ends properly.
    info->aStrAltName[MENU_ALT_NAME_SIZE - 2] = info->aStrAltName[MENU_ALT_NAME_SIZE - 1] = 0;
  }
  for (MENU_ITEM* p = info->list.pFirstItem; p; p = p->pNextMenu) {
    p->bActive = FALSE;
    // Items named in the message become active and the others are switched off, which hides them
    // in s_bVisible. A null array switches off the whole list, so this has to finish before the
    // rebuild below.
    for (U8 i = 0; msg->pActiveMenus && i < msg->u8numActiveMenus; i++)
      if (p->pMenuTitle == msg->pActiveMenus[i]) p->bActive = TRUE;
  }
  T_MENU_vSetActiveMenu(INFO_MENU);
  g_menu.activeInfoMenu = slot;
  g_menu.menuLevel = 0;
  g_menu.currentInfoMenuTopOffset = g_menu.topInfoMenuItem = 0;
  g_menu.activeMenuItemIndex = 0;
  g_menu.bMenuItemActive = TRUE;
  T_MENU_vUpdateActiveMenuList();
  T_MENU_vTakeMenuKeys();
  T_MENU_vShowLayer(SUB_MENU_LAYER);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_MENU_vActivateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU* msg)
{
  if (g_menu.activeMenu == FLOATING_MENU) return;
  // Open menus are closed before the name is looked up, so a name that is not registered still
  // closes what was there.
  T_MENU_vDoRemoveMenus(FALSE);
  // The removal just above may have started the grace period, which must not run on into the new
  // menu.
  T_MENU_vStopExitGrace();
  S32 slot = -1;
  for (S32 i = 0; i < NUM_FLOATING_MENUS; i++)
    if (msg->pFloatingMenuName && g_menu.floatingMenus[i].pFloatingMenuName == msg->pFloatingMenuName) slot = i;
  if (slot < 0)
    log_me("[%d]%s: not opened: the floating menu '%s' is not registered", __LINE__, __func__,
           s_pcName(msg->pFloatingMenuName));
  FLOATING_MENU_TYPE* f = slot >= 0 ? &g_menu.floatingMenus[slot] : nullptr;
  if (f && f->list.pFirstItem) {
    T_MENU_vSetActiveMenu(FLOATING_MENU);
    g_menu.activeFloatingMenu = slot;
    g_menu.menuLevel = 0;
    g_menu.currentFloatingMenuTopOffset = g_menu.topFloatingMenuItem = g_menu.topMenuItem = 0;
    g_menu.activeMenuItemIndex = 0;
    g_menu.bMenuItemActive = TRUE;
    T_MENU_vUpdateActiveMenuList();
    MENU_ITEM* pFirst = f->list.pFirstItem;
    // The GoTo menu keeps the function of its first item the first time it opens; later openings
    // leave it as it is. T_MENU_pGetFloatingMenuGoToKeyHandler hands it out while a floating menu
    // is open.
    if (f->pFloatingMenuName == GoTo_ && !f->GoToKeyHandler) {
      if (pFirst->control == M_ACTION) f->GoToKeyHandler = pFirst->parameters.action.pt2Function;
      if (pFirst->control == M_ACTION_EXT) f->GoToKeyHandler = pFirst->parameters.actionExt.pt2Function;
    }
    T_MENU_vTakeMenuKeys();
    T_MENU_vShowLayer(SUB_MENU_LAYER);
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_MENU_vOpenSingleCentered(const MENU_ITEM* pItem, BOOLEAN bDisplayMenu, BOOLEAN bLoopSelection)
{
  // Empties the single slot first, so pItem must not point into it.
  // T_MENU_vActivateSingleCenteredMenu passes a local copy for this reason.
  T_MENU_vClearSingleCenteredMenu(0);
  MENU_ITEM* pCopy = T_MENU_pCopyItem(pItem);
  T_MENU_vRefreshDisplayStrings(pCopy, TRUE);
  pCopy->bActive = TRUE;
  SINGLE_CENTERED_MENU_TYPE* s = &g_menu.singleCenteredMenu;
  if (!T_MENU_bInsertItem(&s->list, pCopy)) return;
  s->numMenuItems++;
  s->pSingleCenteredMenuName = pItem->pMenuTitle;
  s->bLoopSelection = bLoopSelection;
  T_MENU_vSetActiveMenu(SINGLE_CENTERED_MENU);
  g_menu.menuLevel = 0;
  g_menu.topSingleCenteredMenuItem = g_menu.currentSingleCenteredMenuTopOffset = 0;
  g_menu.activeSingleCenteredMenu = 0;
  g_menu.activeMenuItemIndex = 0;
  g_menu.bMenuItemActive = TRUE;
  T_MENU_vUpdateActiveMenuList();
  // Without display the menu is active but has no layer. The highlighted item's strings are still
  // refreshed, and T_MENU_u32GetSelection can read the value from it.
  if (bDisplayMenu)
    T_MENU_vShowLayer(SUB_MENU_LAYER);
  else if (T_MENU_pHighlighted())
    T_MENU_vRefreshDisplayStrings(T_MENU_pHighlighted(), TRUE);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static const MENU_ITEM* s_pFindIn(const MENU_LIST* pList, DB_TEXT_TABLE pTitle)
{
  for (const MENU_ITEM* p = pList->pFirstItem; p; p = p->pNextMenu)
    if (p->pMenuTitle == pTitle) return p;
  return nullptr;
}

void T_MENU_vActivateSingleCenteredMenu(const MSG_ACTIVATE_SINGLE_CENTERED_MENU* msg)
{
  if (g_menu.activeMenu == SINGLE_CENTERED_MENU) return;
  const MENU_ITEM* pFound = nullptr;
  DB_TEXT_TABLE pTitle = msg->pSingleCenteredMenuName;
  for (const MENU_TAB& t : g_menu.mainMenuTabs)
    if (!pFound && msg->pMenuLocation && t.pTabTitle == msg->pMenuLocation && t.list.pFirstItem)
      pFound = s_pFindIn(&t.list, pTitle);
  for (const HOT_MENU& h : g_menu.hotMenus)
    if (!pFound && !msg->pMenuLocation && h.view != USED_BY_NONE && h.view == msg->eCurrentView && h.list.pFirstItem)
      pFound = s_pFindIn(&h.list, pTitle);
  for (const SUB_MENU& s : g_menu.subMenus)
    if (!pFound && s.menuRegistered && msg->pMenuLocation && s.pSubMenuName == msg->pMenuLocation)
      pFound = s_pFindIn(&s.list, pTitle);
  if (pFound) {
    MENU_ITEM item = *pFound;  // the copy is made before the slot is emptied
    T_MENU_vOpenSingleCentered(&item, msg->bDisplayMenu, msg->bLoopSelection);
  } else {
    log_me("[%d]%s: not opened: no item '%s' in '%s'", __LINE__, __func__, s_pcName(pTitle),
           s_pcName(msg->pMenuLocation));
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---- tabbed menus and jumps

void T_MENU_vOpenTabMenu(S32 slot, BOOLEAN bFromItem)
{
  if (slot < 0 || slot >= NUM_TAB_MENUS || !g_menu.tabMenus[slot].menuRegistered) return;
  TAB_MENU* t = &g_menu.tabMenus[slot];
  if (t->numTabs <= 0) {
    T_MENU_vClick(FALSE);
    return;
  }
  // Remembers the row the menu was opened from; a jump passes FALSE and leaves the earlier value
  // alone.
  if (bFromItem) g_menu.u32LastMainMenuIndex = (U32)g_menu.activeMenuItemIndex;
  for (S16 i = 0; i < t->numTabs && i < NUM_TAB_MENU_TABS; i++) T_MENU_vRefreshListStrings(t->tabs[i].list.pFirstItem, TRUE);
  if (g_menu.activeMenu == MAIN_MENU) {
    T_MENU_vSetActiveMenu(MAIN_TAB_MENU);
    T_MENU_vShowLayer(TAB_MENU_LAYER);
  } else {
    T_MENU_vSetActiveMenu(g_menu.activeMenu);
  }
  g_menu.activeTabMenu = slot;
  g_menu.currentTopOffset = g_menu.activeMenuItemIndex - g_menu.topMenuItem;
  g_menu.topTabMenuItem = g_menu.currentTabMenuTopOffset = 0;
  g_menu.activeMenuItemIndex = 0;
  // The tabs have the focus at first, so T_MENU_bHighlightShown reports no highlighted row until
  // this flag is set.
  g_menu.bTabMenuItemActive = FALSE;
  T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vSetJumpReady(BOOLEAN bReady)
{
  MenuLock lock;
  g_menu.bJumpIntoSubMenuReady = bReady;
}

static void s_vOpenMainMenuInList(void)
{
  T_MENU_vActivateMainMenu();
  g_menu.bMenuItemActive = TRUE;
  // Rebuilds once more after the rows, not the tabs, have been given the focus.
  T_MENU_vUpdateActiveMenuList();
}

void T_MENU_vJumpIntoSubMenu(DB_TEXT_TABLE pTitle, BOOLEAN bKeyRegister)
{
  MenuLock lock;
  // A jump works only after T_MENU_vSetJumpReady(TRUE) and uses that permission up, even when the
  // title turns out to be unknown; the main menu is then left open.
  if (!g_menu.bJumpIntoSubMenuReady) return;
  g_menu.bJumpIntoSubMenuReady = FALSE;
  s_vOpenMainMenuInList();
  S32 slot = -1;
  for (S32 i = 0; i <= g_menu.subMenuIndex && i < NUM_SUB_MENUS; i++)
    if (g_menu.subMenus[i].menuRegistered && g_menu.subMenus[i].pSubMenuName == pTitle) slot = i;
  if (slot < 0) return;
  T_MENU_vActivateSubMenu(slot);
  if (bKeyRegister) {
    T_MENU_vTakeKeys(JUMP_SUB_MENU_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
    T_MENU_vTakeCursorKey(TRUE);
    g_menu.bViewkeysRegistered = TRUE;
  }
  // For these four titles, leaving the sub-menu is made to lead to the Pellor row; see
  // T_MENU_vDeactivateSubMenu.
  if (pTitle == Auto_Up || pTitle == Goto_Depth_Presets || pTitle == Cycle_Mode || pTitle == Bottom_Tracking) {
    g_menu.pJumpSubMenuName = pTitle;
    g_menu.bJumpIntoPellorReady = TRUE;
  }
}

void T_MENU_vJumpIntoTabMenu(DB_TEXT_TABLE pTitle)
{
  MenuLock lock;
  s_vOpenMainMenuInList();
  S32 slot = -1;
  // The search ends at the first unregistered slot, so tab menus must fill their slots from 0
  // without gaps.
  for (S32 i = 0; i < NUM_TAB_MENUS && g_menu.tabMenus[i].menuRegistered; i++)
    if (g_menu.tabMenus[i].pTabMenuName == pTitle) slot = i;
  if (slot < 0) return;
  T_MENU_vOpenTabMenu(slot, FALSE);
  T_MENU_vTakeKeys(JUMP_TAB_MENU_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
  T_MENU_vTakeCursorKey(TRUE);
  T_MENU_vTakeKeys(KEY_BIT_EXIT, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_MENU);
  g_menu.bJumpIntoTabMenuReady = TRUE;
  g_menu.pJumpTabMenuName = pTitle;
}

void T_MENU_vSetSubMenuFocus(DB_TEXT_TABLE pTitle)
{
  MenuLock lock;
  if (!pTitle) return;
  S32 i = s_s32PositionOfTitle(pTitle);
  if (i >= 0) g_menu.activeMenuItemIndex = i;
  log_me("varek [%d] %s s_activMenuItemIndex=%d", __LINE__, __func__, (int)g_menu.activeMenuItemIndex);
}

void T_MENU_vRemoveHotMenuListIfActive(DB_TEXT_TABLE pTitle)
{
  MenuLock lock;
  MENU_ITEM* p = T_MENU_pHighlighted();
  // Closes the menu only while its row list is not being shown and the highlighted item carries
  // this title.
  if (g_menu.activeMenu == SWIFTEL_MENU && !g_menu.bShowMenuList && p && p->pMenuTitle == pTitle) T_MENU_vCloseMenus();
}

// ---- queries

U32 T_MENU_u32GetSelection(DB_TEXT_TABLE pTitle, char* pBuffer)
{
  // All bits set means that no number is returned: either the title is not the highlighted
  // centered item, or its value was given as text.
  U32 u32Result = (U32)-1;
  MenuLock lock;
  MENU_ITEM* p = T_MENU_pHighlighted();
  if (g_menu.activeMenu == SINGLE_CENTERED_MENU && p && p->pMenuTitle == pTitle) {
    if (p->control == M_SELECTION_BOX && !p->parameters.selector.pSelectionList) {
      u32Result = p->parameters.selector.CurSelection;
    } else {
      T_MENU_vRefreshDisplayStrings(p, TRUE);
      // Copies a fixed size, so the caller's buffer must hold at least MENU_VALUE_STRING_SIZE
      // bytes whatever the length of the text.
      if (pBuffer) memcpy(pBuffer, p->value_string, MENU_VALUE_STRING_SIZE);
    }
  }
  return u32Result;
}

// Gives the name of the open menu. The Swiftel, tabbed and quick menus have no branch here and
// give null, as does an index out of range.
DB_TEXT_TABLE T_MENU_aGetActiveMenuTitle(void)
{
  ACTIVE_MENU m = g_menu.activeMenu;
  if (T_MENU_bIsSubMenuActive(m) && g_menu.menuLevel >= 1 && g_menu.menuLevel <= MAX_MENU_LEVEL) {
    S32 s = g_menu.activeSubMenu[g_menu.menuLevel - 1];
    return s >= 0 && s < NUM_SUB_MENUS ? g_menu.subMenus[s].pSubMenuName : nullptr;
  }
  if (m == MAIN_MENU && g_menu.activeTab >= 0 && g_menu.activeTab < NUM_TAB_PRIORITIES)
    return g_menu.mainMenuTabs[g_menu.activeTab].pTabTitle;
  if (m == INFO_MENU && g_menu.activeInfoMenu >= 0 && g_menu.activeInfoMenu < NUM_INFO_MENUS)
    return g_menu.infoMenus[g_menu.activeInfoMenu].pInfoMenuName;
  if (m == FLOATING_MENU && g_menu.activeFloatingMenu >= 0 && g_menu.activeFloatingMenu < NUM_FLOATING_MENUS)
    return g_menu.floatingMenus[g_menu.activeFloatingMenu].pFloatingMenuName;
  if (m == SINGLE_CENTERED_MENU) return g_menu.singleCenteredMenu.pSingleCenteredMenuName;
  return nullptr;
}

U32 T_MENU_u32GetHotMenuView(void)
{
  return g_menu.activeHotMenu < NUM_HOT_MENUS ? (U32)g_menu.hotMenus[g_menu.activeHotMenu].view : 0;
}

U32 T_MENU_u32GetCurrentIndex(void) { return (U32)g_menu.activeMenuItemIndex; }
S32 T_MENU_s32GetMenuIndex(void) { return g_menu.activeMenuItemIndex - g_menu.topMenuItem; }
ACTIVE_MENU T_MENU_eActiveMenu(void) { return g_menu.activeMenu; }

MENU_FUNCTION T_MENU_pGetFloatingMenuGoToKeyHandler(void)
{
  S32 s = g_menu.activeFloatingMenu;
  return g_menu.activeMenu == FLOATING_MENU && s >= 0 && s < NUM_FLOATING_MENUS ? g_menu.floatingMenus[s].GoToKeyHandler
                                                                                : nullptr;
}

// The argument is ignored; the result is the last recorded title, whether or not a sub-menu is
// open now.
DB_TEXT_TABLE T_MENU_pGetCurrentSubMenu(BOOLEAN) { return g_menu.pLastSubMenuTitle; }

DB_TEXT_TABLE T_MENU_pGetHighlightedTitle(void)
{
  L_MUTEX_LockWait(RES_MENU);
  // Closing a menu leaves its rows in the list, so the active menu is checked first; otherwise a
  // closed menu could still report a title.
  MENU_ITEM* p = g_menu.activeMenu == NO_MENU ? nullptr : T_MENU_pHighlighted();
  DB_TEXT_TABLE pTitle = p ? p->pMenuTitle : nullptr;
  L_MUTEX_Unlock(RES_MENU);
  return pTitle;
}

BOOLEAN T_MENU_bHighlightShown(void)
{
  L_MUTEX_LockWait(RES_MENU);
  const ACTIVE_MENU m = g_menu.activeMenu;
  // The main and tabbed menus can be open with the focus on their tabs, so each also needs its own
  // flag before a row counts as highlighted. For other open menus being open is enough.
  const BOOLEAN bShown = m != NO_MENU && (m != MAIN_MENU || g_menu.bMenuItemActive) &&
                         (m != MAIN_TAB_MENU || g_menu.bTabMenuItemActive);
  L_MUTEX_Unlock(RES_MENU);
  return bShown;
}

U32 T_MENU_u32GetActiveTitles(DB_TEXT_TABLE* pTitles, U32 u32Max)
{
  L_MUTEX_LockWait(RES_MENU);
  U32 n = 0;
  for (S16 i = 0; g_menu.activeMenu != NO_MENU && i < g_menu.numActiveMenuItems && n < u32Max; i++)
    if (g_menu.activeMenuList[i]) pTitles[n++] = g_menu.activeMenuList[i]->pMenuTitle;
  L_MUTEX_Unlock(RES_MENU);
  return n;
}

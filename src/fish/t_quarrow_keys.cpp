// The fish-search menu's keys: EXIT steps back one level (flyout, list, tab item, tab row, then
// the menu closes); the cursor moves within the level and RIGHT steps in, sets or runs. Menu
// state changes under the menu lock; actions run after it is let go, since a search or "Select
// Lake" takes long or calls other tasks.
#include "l_utils.h"
#include "t_quarrow_int.h"
#include "Vusk.h"

namespace {

typedef void (*ACTION_FN)(void);

// The handlers fill this in under the menu lock, and T_QUARROW_vHandleKeys acts on it afterwards.
// The defaults describe an ordinary accepted key, so a handler only records what differs.
struct Outcome {
  bool good = true;    // accepted-key click
  bool redraw = true;  // redraw request
  bool bad = false;    // rejected-key click (signalled first)
  ACTION_FN action = nullptr;
};

VUSK_TAB& s_tab(void) { return g_QUARROW.tabs[g_QUARROW.s16CurrentTab]; }

// The seasons depend on the species and the times of day on the season, so a change to one
// rebuilds the choices of the next. Titles are compared by address, so an item must use the shared
// text table itself.
void s_refill(VUSK_menu_item* p)
{
  if (p->pMenuTitle == T_QUARROW_txtTargetSpecies) T_QUARROW_vModifyMenu(T_QUARROW_txtTimeOfYear);
  else if (p->pMenuTitle == T_QUARROW_txtTimeOfYear) T_QUARROW_vModifyMenu(T_QUARROW_txtTimeOfDay);
}

// Stepping past one end lands on the other: with 1 to 7, 8 gives 1 and 0 gives 7.
S16 s_wrap(S16 v, S16 lo, S16 hi) { return v < lo ? hi : v > hi ? lo : v; }

void s_exit(Outcome* o)
{
  VUSK_TAB& tab = s_tab();
  o->redraw = true;
  // The innermost open level is tested first, so one press closes just one level. The flyout's row
  // is looked up while its list is still open.
  if (g_QUARROW.pFirstFlyoutSubmenu) {
    if (VUSK_menu_item* row = T_QUARROW_pSelectedRow()) row->s16CurrentFlyoutSubMenuIndex = 0;
    g_QUARROW.pFirstFlyoutSubmenu = g_QUARROW.pSelectedFlyoutSubmenuItem = nullptr;
  } else if (g_QUARROW.pFirstSubmenu) {
    if (VUSK_menu_item* item = T_QUARROW_pSelectedItem()) item->s16CurrentSubMenuIndex = 0;
    g_QUARROW.pFirstSubmenu = g_QUARROW.pSelectedSubmenuItem = nullptr;
    g_QUARROW.bPopupMenuUp = false;
  } else if (tab.s16CurrentMenuIndex > 0) {
    tab.s16CurrentMenuIndex = 0;
  } else {
    T_QUARROW_vCloseMenu(true);
    // The menu is gone, so there is nothing to redraw.
    o->redraw = false;
  }
}

void s_vertical(int step)
{
  VUSK_TAB& tab = s_tab();
  if (g_QUARROW.pFirstFlyoutSubmenu) {
    VUSK_menu_item* row = T_QUARROW_pSelectedRow();
    if (row && row->s16NumFlyoutSubMenuItems > 0)
      row->s16CurrentFlyoutSubMenuIndex = s_wrap((S16)(row->s16CurrentFlyoutSubMenuIndex + step), 1, row->s16NumFlyoutSubMenuItems);
  } else if (g_QUARROW.pFirstSubmenu) {
    VUSK_menu_item* owner = T_QUARROW_pSelectedItem();
    const S16 n = T_QUARROW_s16CountRows(owner);
    // The low bound is 1 because an index of 0 marks a closed list. On the tab below it is 0,
    // which is the tab row, so going up from the first item reaches the tabs.
    if (owner && n > 0) owner->s16CurrentSubMenuIndex = s_wrap((S16)(owner->s16CurrentSubMenuIndex + step), 1, n);
    // The visible part of the list has to follow the row just selected.
    T_QUARROW_vFindTopAndBottom();
  } else {
    tab.s16CurrentMenuIndex = s_wrap((S16)(tab.s16CurrentMenuIndex + step), 0, tab.s16NumMenuItems);
  }
}

// At either end nothing is written and the rejected click is asked for: with a maximum of 40,
// RIGHT at 40 stays at 40. The accepted click is kept to a count of 0 or 1, so holding the key
// down doesn't click at every step.
void s_slider(VUSK_menu_item* p, int step, U32 count, Outcome* o)
{
  const S16 max = (S16)Vusk_GetMaxDepth(g_QUARROW.eCurrentDepthUnit);
  const S16 v = p->s16CurrentSelection;
  if ((step > 0 && v < max) || (step < 0 && v > 0))
    T_QUARROW_vWriteItem(p, (S16)(v + step), false);
  else
    o->bad = true;
  o->good = count <= 1;
}

void s_rightOnRow(VUSK_menu_item* row, U32 count, Outcome* o)
{
  switch (row->eMenuType) {
    case VUSK_CHECKBOX:
      if (row->pMenuTitle == T_QUARROW_txtEntireLake) {
        // RIGHT sets this box but never clears it, and clears the four single regions each time,
        // since the entire lake covers them.
        if (!row->s16CurrentSelection) T_QUARROW_vWriteItem(row, 1, true);
        for (DB_TEXT_TABLE t : {T_QUARROW_txtInlets, T_QUARROW_txtMainLakeChannel, T_QUARROW_txtCovesBaysWithInlets,
                                T_QUARROW_txtCovesBaysSideChannel})
          T_QUARROW_vResetValue(t, T_QUARROW_txtLakeRegion, VUSK_ADVANCED, 0);
      } else {
        T_QUARROW_vWriteItem(row, row->s16CurrentSelection ? 0 : 1, true);
      }
      break;
    case VUSK_SELECTOR:
      // Values stop at the last choice instead of wrapping as the cursor does: with 5 choices, 4
      // is the highest.
      if (row->s16CurrentSelection + 1 < row->s16NumChoices) T_QUARROW_vWriteItem(row, (S16)(row->s16CurrentSelection + 1), false);
      break;
    case VUSK_FLYOUT_SUBMENU:
      if (row->pFlyoutSubMenu) {
        row->s16CurrentFlyoutSubMenuIndex = 1;
        g_QUARROW.pFirstFlyoutSubmenu = row->pFlyoutSubMenu;
      }
      break;
    case VUSK_SLIDER: s_slider(row, 1, count, o); break;
    default: break;
  }
}

void s_rightOnItem(VUSK_menu_item* p, Outcome* o)
{
  switch (p->eMenuType) {
    case VUSK_SELECTOR:
      if (p->s16CurrentSelection + 1 < p->s16NumChoices) T_QUARROW_vWriteItem(p, (S16)(p->s16CurrentSelection + 1), false);
      s_refill(p);
      break;
    case VUSK_ACTION:
    // The function is only noted here, as the menu lock is still held.
    case VUSK_PNG_ACTION: o->action = p->p2Function; break;
    case VUSK_CHECKBOX: T_QUARROW_vWriteItem(p, p->s16CurrentSelection ? 0 : 1, true); break;
    case VUSK_POPUP:
    case VUSK_FLYOUT:
      if (p->pSubMenu) {
        // The list opens on its first counted row, and the visible range is worked out from that
        // index, so the index is set first.
        p->s16CurrentSubMenuIndex = 1;
        g_QUARROW.pFirstSubmenu = p->pSubMenu;
        T_QUARROW_vFindTopAndBottom();
      }
      break;
    default: break;
  }
}

void s_horizontal(int step, U32 count, Outcome* o)
{
  VUSK_TAB& tab = s_tab();
  if (g_QUARROW.pFirstFlyoutSubmenu) {
    VUSK_menu_item* a = T_QUARROW_pSelectedFlyoutRow();
    // In a flyout only RIGHT on an action does something; LEFT changes nothing, and EXIT is the
    // way back.
    if (step > 0 && a && a->eMenuType == VUSK_ACTION) o->action = a->p2Function;
  } else if (g_QUARROW.pFirstSubmenu) {
    VUSK_menu_item* row = T_QUARROW_pSelectedRow();
    if (!row) return;
    if (step > 0) s_rightOnRow(row, count, o);
    else if (row->eMenuType == VUSK_SLIDER) s_slider(row, -1, count, o);
    else if (row->s16CurrentSelection > 0) T_QUARROW_vWriteItem(row, (S16)(row->s16CurrentSelection - 1), false);
  } else if (tab.s16CurrentMenuIndex == 0) {
    // The tab changes only from the tab row, and wraps: RIGHT on the last of the three goes to the
    // first.
    g_QUARROW.s16CurrentTab = s_wrap((S16)(g_QUARROW.s16CurrentTab + step), 0, VUSK_NUM_TABS - 1);
  } else if (VUSK_menu_item* p = T_QUARROW_pSelectedItem()) {
    if (step > 0) {
      s_rightOnItem(p, o);
    } else if (p->eMenuType == VUSK_SELECTOR && p->s16CurrentSelection > 0) {
      T_QUARROW_vWriteItem(p, (S16)(p->s16CurrentSelection - 1), false);
      s_refill(p);
    }
  }
}

}  // namespace

void T_QUARROW_vHandleKeys(const MSG_KEY_CHANGE* pKey)
{
  if (!pKey) return;
  Outcome o;
  {
    auto lock = T_QUARROW_Lock();
    if (pKey->key == KEY_BIT_EXIT) {
      // Only the press counts, so letting EXIT go doesn't step back a second level.
      if (pKey->state != KEY_DOWN) return;
      s_exit(&o);
    } else if (pKey->key == KEY_BIT_CURSOR) {
      switch (pKey->cursor) {
        case CURSOR_NORTH: s_vertical(-1); break;
        case CURSOR_SOUTH: s_vertical(1); break;
        case CURSOR_EAST: s_horizontal(1, pKey->count, &o); break;
        case CURSOR_WEST: s_horizontal(-1, pKey->count, &o); break;
        // Other cursor values make no click but still ask for a redraw.
        default: o.good = false; break;
      }
    } else {
      log_me("[%d]%s: received %d\n", __LINE__, __func__, (int)pKey->key);
      if (pKey->state == KEY_DOWN) T_QUARROW_vSignal(SEMA_KEYCLICK_BAD);
      return;
    }
  }
  if (o.bad) T_QUARROW_vSignal(SEMA_KEYCLICK_BAD);
  if (o.good) T_QUARROW_vSignal(SEMA_KEYCLICK_GOOD);
  // The inner block has ended and the lock is free, so the view task can draw the progress while a
  // search runs. The redraw request follows the action and so shows its result.
  if (o.action) o.action();
  if (o.redraw) T_QUARROW_vSignal(SEMA_VIEW_UPDATE);
}

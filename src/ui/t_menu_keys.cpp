// Key events that reach the menu task: MENU opens, switches and closes menus, EXIT steps back,
// the cursor key moves the highlight and steps values in the user's display unit, with
// acceleration while held, and the bound settings are written at P_NORMAL.
#include <math.h>

#include <atomic>

#include "h_memory.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_menu_int.h"
#include "t_menu_seam.h"

// Turns key messages into changes of the shared g_menu state, answered by an accepting or refusing
// click. T_MENU_vHandleKeys routes each message; cursor messages go through s_vCursorKey, which
// tracks the held direction, to T_MENU_vHandleCursorKey, which derives the step factor and calls
// the handler for that direction. North and south stamp the time and move the highlight or an open
// list's choice, while east and west work on the highlighted item once a hold-off has passed.
// Sliders and bars keep their value twice, in display units for stepping and in internal units for
// the database. Sliders step in memory and s_vFinishDirection writes them, whereas the other value
// items write as they step.
typedef enum { VAR_STEP_1 = 0, VAR_STEP_2 = 1, VAR_STEP_3 = 2, VAR_STEP_4 = 3 } STEP_LEVEL;

// Compared with a strict "greater than" in s_bSideKeysAllowed: east and west are still ignored at
// exactly 500 ms and work from 501 ms.
static const U64 SIDE_KEY_HOLDOFF_MS = 500;
static const U32 ACCELERATION_START = 20;
// Null selects the real clock. Atomic, so the source can be exchanged while another thread is
// reading the time.
static std::atomic<U64 (*)(void)> s_pfnNow{nullptr};

void T_MENU_vSetClockForTest(U64 (*pfnNow)(void)) { s_pfnNow.store(pfnNow); }

U64 T_MENU_u64Now(void)
{
  // Loaded once into a local, so the null test and the call see the same pointer even if
  // T_MENU_vSetClockForTest stores another in between.
  U64 (*pfn)(void) = s_pfnNow.load();
  return pfn ? pfn() : L_CLOCK_qwGetTimeInMillis();
}

static void s_vStamp(void) { g_menu.timer = T_MENU_u64Now(); }
static BOOLEAN s_bSideKeysAllowed(void) { return T_MENU_u64Now() - g_menu.timer > SIDE_KEY_HOLDOFF_MS; }
// q is the key's event count: 0 or 1 is the press itself, higher counts are repeats of a held key.
// Callers use it to click once per hold rather than at every repeat.
static BOOLEAN s_bFirst(U32 q) { return q <= 1; }
static BOOLEAN s_bIsSlider(MENU_CONTROL c)
{
  return c == M_SLIDER || c == M_SLIDER_VARIABLE_STEP || c == M_SLIDER_IMMEDIATE;
}

static void s_vWrite(FOURCHARID id, DB_DATA_TYPE value) { H_DATABASE_bUpdateValue(id, value, P_NORMAL); }

// ---- value steps

static DB_DATA_TYPE s_internal(double dUnits, DATA_TYPE type, UNIT_TYPE units, DATA_FORMAT format)
{
  // Converts first and rounds afterwards, so an integer format loses precision only once. Only the
  // member that belongs to the format is filled, the rest stays zero. An unsigned format turns a
  // negative result into 0 instead of letting the cast wrap to a huge value.
  double d = dConvertToInternal(dUnits, type, units);
  DB_DATA_TYPE v = {};
  if (format == DF_FLOAT)
    v.fVal = (F32)d;
  else if (format == DF_SIGNED32)
    v.s32Val = (S32)lrint(d);
  else
    v.u32Val = d <= 0 ? 0 : (U32)lrint(d);
  return v;
}

static double s_units(DB_DATA_TYPE v, DATA_FORMAT format)
{
  return format == DF_FLOAT ? v.fVal : format == DF_SIGNED32 ? (double)v.s32Val : (double)v.u32Val;
}

// Moves *pUnits up by k steps, clamps it to max, then derives *pValue from it. Stepping in display
// units keeps the shown numbers even; stepping the internal value would show conversion
// remainders. Returns FALSE only if the value already stood at or above max, so a step cut short
// by the clamp still counts as a move. *pValue is refreshed in either case.
BOOLEAN T_MENU_bIncrementValue(DATA_TYPE type, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnits, DATA_FORMAT format,
                               UNIT_TYPE units, DB_DATA_TYPE max, DB_DATA_TYPE step, U32 k)
{
  BOOLEAN bMoved = TRUE;
  if (format == DF_FLOAT) {
    if (pUnits->fVal >= max.fVal) {
      pUnits->fVal = max.fVal;
      bMoved = FALSE;
    } else {
      // A float is first snapped to the nearest multiple of the step, so rounding errors don't
      // build up over a long hold. With step 0.5 and k 1, 1.26 gives lrintf(2.52) = 3, then (3 +
      // 1) * 0.5 = 2.0. The division needs a non-zero step.
      F32 f = ((F32)lrintf(pUnits->fVal / step.fVal) + (F32)k) * step.fVal;
      pUnits->fVal = f > max.fVal ? max.fVal : f;
    }
  } else if (format == DF_SIGNED32) {
    if (pUnits->s32Val >= max.s32Val) {
      pUnits->s32Val = max.s32Val;
      bMoved = FALSE;
    } else {
      // Computed in 64 bits so that a large k cannot wrap around the 32-bit range before the
      // comparison with max.
      S64 s = (S64)pUnits->s32Val + (S64)k * step.s32Val;
      pUnits->s32Val = s > max.s32Val ? max.s32Val : (S32)s;
    }
  } else {
    if (pUnits->u32Val >= max.u32Val) {
      pUnits->u32Val = max.u32Val;
      bMoved = FALSE;
    } else {
      U64 u = (U64)pUnits->u32Val + (U64)k * step.u32Val;
      pUnits->u32Val = u > max.u32Val ? max.u32Val : (U32)u;
    }
  }
  *pValue = s_internal(s_units(*pUnits, format), type, units, format);
  return bMoved;
}

// The mirror of T_MENU_bIncrementValue: the display value goes down by k steps, stops at min, and
// the internal value is derived from it. FALSE means that it already stood at or below min.
BOOLEAN T_MENU_bDecrementValue(DATA_TYPE type, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnits, DATA_FORMAT format,
                               UNIT_TYPE units, DB_DATA_TYPE min, DB_DATA_TYPE max, DB_DATA_TYPE step, U32 k)
{
  BOOLEAN bMoved = TRUE;
  if (format == DF_FLOAT) {
    if (pUnits->fVal <= min.fVal) {
      pUnits->fVal = min.fVal;
      bMoved = FALSE;
    } else {
      F32 f = ((F32)lrintf(pUnits->fVal / step.fVal) - (F32)k) * step.fVal;
      pUnits->fVal = f < min.fVal ? min.fVal : f;
    }
  } else if (format == DF_SIGNED32) {
    if (pUnits->s32Val <= min.s32Val) {
      pUnits->s32Val = min.s32Val;
      bMoved = FALSE;
    } else {
      S64 s = (S64)pUnits->s32Val - (S64)k * step.s32Val;
      pUnits->s32Val = (s < min.s32Val || s > max.s32Val) ? min.s32Val : (S32)s;
    }
  } else {
    if (pUnits->u32Val <= min.u32Val) {
      pUnits->u32Val = min.u32Val;
      bMoved = FALSE;
    } else {
      // Signed 64-bit arithmetic lets an unsigned value pass below zero and still compare
      // correctly. With value 5, step 2 and k 3 the result is -1, which is under a min of 0 and
      // becomes 0; in U32 it would wrap to about four billion.
      S64 s = (S64)pUnits->u32Val - (S64)k * step.u32Val;
      pUnits->u32Val = (s < (S64)min.u32Val || s > (S64)max.u32Val) ? min.u32Val : (U32)s;
    }
  }
  *pValue = s_internal(s_units(*pUnits, format), type, units, format);
  return bMoved;
}

// The multiplier of the value's range. A step that would carry the value across a threshold
// lands on the threshold instead (*pbLanded).
static U32 s_u32StepLevel(MENU_ITEM* p, U32* pK, BOOLEAN bUp, BOOLEAN* pbLanded)
{
  // Works on doubles for all three formats, so one set of comparisons serves them all. When it
  // lands, it has already updated the item's two values, and the caller must not step again.
  const M_SLIDER_PARAMETERS* s = &p->parameters.slider;
  double v = s_units(p->unitsValue, p->dataFormat), step = s_units(s->stepValue, p->dataFormat);
  double t[3] = {s_units(s->accelStep1, p->dataFormat), s_units(s->accelStep2, p->dataFormat),
                 s_units(s->accelStep3, p->dataFormat)};
  U32 m[4] = {s->multipliers.mult1, s->multipliers.mult2, s->multipliers.mult3, s->multipliers.mult4};
  // A value on a threshold belongs to the range above it. With thresholds 10, 50 and 100, 9 is
  // VAR_STEP_1, 10 is VAR_STEP_2 and 100 is VAR_STEP_4. The thresholds must ascend for this chain
  // to work.
  STEP_LEVEL level = v < t[0] ? VAR_STEP_1 : v < t[1] ? VAR_STEP_2 : v < t[2] ? VAR_STEP_3 : VAR_STEP_4;
  // A multiplier of 0 counts as 1, otherwise the slider would stand still in that range.
  U32 mult = m[level] ? m[level] : 1;
  // The distance this event would travel: acceleration factor times range multiplier times step.
  double span = (double)*pK * mult * step;
  *pbLanded = FALSE;
  double threshold = 0;
  // Going up, the threshold to watch is the upper end of the present range; the top range has
  // none. With thresholds 10, 50 and 100, value 8, step 1, multiplier 1 and k 3, the span is 3 and
  // 8 > 7, so the slider lands on 10 instead of jumping to 11. The next event then uses the
  // multiplier of the new range.
  if (bUp && level != VAR_STEP_4) {
    threshold = t[level];
    *pbLanded = level == VAR_STEP_1 ? v > threshold - span : v >= threshold - span;
  } else if (!bUp && level != VAR_STEP_1) {
    // Going down, the lower end of the present range is watched. The value must be strictly above
    // it: a value already on the threshold would otherwise land on itself at every event and never
    // get lower.
    threshold = t[level - 1];
    *pbLanded = v < threshold + span && v > threshold;
  }
  if (*pbLanded) {
    DB_DATA_TYPE u = {};
    if (p->dataFormat == DF_FLOAT) u.fVal = (F32)threshold;
    else if (p->dataFormat == DF_SIGNED32) u.s32Val = (S32)lrint(threshold);
    else u.u32Val = (U32)lrint(threshold);
    p->unitsValue = u;
    // The internal value comes from the unrounded threshold, through the same conversion that the
    // ordinary steps use.
    p->value = s_internal(threshold, p->DataType, p->units, p->dataFormat);
    *pK = 1;
  }
  return mult;
}

// Puts the range multiplier into the step itself, so the increment and decrement functions need to
// know only k.
static DB_DATA_TYPE s_scaled(DB_DATA_TYPE step, DATA_FORMAT format, U32 mult)
{
  DB_DATA_TYPE v = step;
  if (format == DF_FLOAT) v.fVal = step.fVal * (F32)mult;
  else if (format == DF_SIGNED32) v.s32Val = step.s32Val * (S32)mult;
  else v.u32Val = step.u32Val * mult;
  return v;
}

// Changes the item in memory only; the database write is left to s_vFinishDirection. An accepted
// step clicks just at the start of a hold, while a step refused at the end of the range clicks at
// every event.
static void s_vStepSlider(MENU_ITEM* p, BOOLEAN bUp, U32 q, U32 k)
{
  M_SLIDER_PARAMETERS* s = &p->parameters.slider;
  DB_DATA_TYPE step = s->stepValue;
  if (p->control == M_SLIDER_VARIABLE_STEP) {
    BOOLEAN bLanded = FALSE;
    U32 mult = s_u32StepLevel(p, &k, bUp, &bLanded);
    // Landing has already set both values, so a further step here would carry the slider straight
    // over the threshold.
    if (bLanded) {
      if (s_bFirst(q)) T_MENU_vClick(TRUE);
      return;
    }
    step = s_scaled(step, p->dataFormat, mult);
  }
  BOOLEAN bMoved = bUp ? T_MENU_bIncrementValue(p->DataType, &p->value, &p->unitsValue, p->dataFormat, p->units,
                                                s->maxValue, step, k)
                       : T_MENU_bDecrementValue(p->DataType, &p->value, &p->unitsValue, p->dataFormat, p->units,
                                                s->minValue, s->maxValue, step, k);
  if (!bMoved)
    T_MENU_vClick(FALSE);
  else if (s_bFirst(q))
    T_MENU_vClick(TRUE);
}

// Progress bars and numeric entries write each step at once.
static void s_vStepBar(MENU_ITEM* p, BOOLEAN bUp, U32 q, U32 k)
{
  // Numeric entries and progress bars keep the same five settings in different parameter blocks.
  // They are picked out here so that the stepping below is shared.
  BOOLEAN bNum = p->control == M_NUMERIC_ENTRY;
  FOURCHARID id = bNum ? p->parameters.numEntry.FourCharId : p->parameters.progress.FourCharId;
  DB_DATA_TYPE min = bNum ? p->parameters.numEntry.minValue : p->parameters.progress.minValue;
  DB_DATA_TYPE max = bNum ? p->parameters.numEntry.maxValue : p->parameters.progress.maxValue;
  DB_DATA_TYPE step = bNum ? p->parameters.numEntry.stepValue : p->parameters.progress.stepValue;
  BOOLEAN bMoved = bUp ? T_MENU_bIncrementValue(p->DataType, &p->value, &p->unitsValue, p->dataFormat, p->units, max,
                                                step, k)
                       : T_MENU_bDecrementValue(p->DataType, &p->value, &p->unitsValue, p->dataFormat, p->units, min,
                                                max, step, k);
  // A refused step writes nothing, with one exception: a numeric entry pushed up at its maximum
  // falls through and writes that maximum again.
  if (!bMoved) {
    T_MENU_vClick(FALSE);
    if (!(bNum && bUp)) return;
  } else if (s_bFirst(q)) {
    T_MENU_vClick(TRUE);
  }
  s_vWrite(id, p->value);
}

static void s_vWriteSelection(MENU_ITEM* p, U32 q)
{
  M_SELECTION_BOX_PARAMETERS* s = &p->parameters.selector;
  // With a value array the database gets the entry at the chosen index, without one it gets the
  // index itself.
  U32 u32Choice = s->pSelectionValueArray ? s->pSelectionValueArray[s->CurSelection] : s->CurSelection;
  DB_DATA_TYPE v = {};
  // Such a key shares its word with other data: the choice takes bits 0 and 1, and bits 2 to 4 are
  // carried over from the stored value. Stored 0x16 with choice 1 gives (0x16 & 0x1C) | 1 = 0x15.
  // Writing the bare choice would clear the neighbouring bits.
  if (T_MENU_bTwoBitKey(s->FourCharId)) {
    DB_DATA_TYPE stored = {};
    H_DATABASE_bFetch(s->FourCharId, &stored, nullptr, nullptr);
    v.u32Val = (stored.u32Val & 0x1C) | (u32Choice & 0x3);
  } else {
    v.u32Val = u32Choice;
  }
  p->value = v;
  s_vWrite(s->FourCharId, v);
  if (s_bFirst(q)) T_MENU_vClick(TRUE);
}

static void s_vStepSelection(MENU_ITEM* p, BOOLEAN bUp, U32 q)
{
  M_SELECTION_BOX_PARAMETERS* s = &p->parameters.selector;
  // An empty box is refused before anything is indexed. With looping on, the code below would
  // otherwise select entry 0 of an empty list and write it.
  if (s->numberSelections == 0) {
    T_MENU_vClick(FALSE);
    return;
  }
  if (bUp) {
    // s_pSideKeyItem clears bShowMenuList for side keys in SWIFTEL_MENU; for this key it is set
    // again.
    if (s->FourCharId == FCC("CVAS")) g_menu.bShowMenuList = TRUE;
    // Only the upward direction can wrap, and only with bLoopSelections set. Of three entries,
    // east on index 2 then goes to 0, while west on index 0 is refused in any case.
    if (s->CurSelection + 1U >= s->numberSelections) {
      if (!g_menu.bLoopSelections) {
        T_MENU_vClick(FALSE);
        return;
      }
      s->CurSelection = 0;
    } else {
      s->CurSelection++;
    }
  } else {
    if (s->CurSelection == 0) {
      T_MENU_vClick(FALSE);
      return;
    }
    s->CurSelection--;
  }
  s_vWriteSelection(p, q);
}

// Any non-zero value counts as checked and becomes 0. The new state is written at once. No click
// is made here: the east and west handlers add their own, the INFO key toggles without one.
void T_MENU_vCheckMarkToggle(MENU_ITEM* p)
{
  DB_DATA_TYPE v = {};
  v.u32Val = p->value.u32Val == 0 ? 1 : 0;
  p->value = v;
  s_vWrite(p->parameters.checkMark.FourCharId, v);
}

static void s_vStepAngle(MENU_ITEM* p, BOOLEAN bUp, U32 q)
{
  M_ANGLE_ADJUST_PARAMETERS* a = &p->parameters.angleadjust;
  // Takes one step per event, without the acceleration factor, and works on the internal value
  // directly. Crossing an end goes round by the maximum: with a range of 0 to 360 and step 5, east
  // from 355 gives 360 - 360 = 0, and west from 0 gives -5 + 360 = 355. Only one turn is
  // corrected, so the step must stay below the maximum.
  S32 v = p->value.s32Val + (bUp ? a->stepValue.s32Val : -a->stepValue.s32Val);
  if (bUp && v >= a->maxValue.s32Val) v -= a->maxValue.s32Val;
  if (!bUp && a->minValue.s32Val >= v) v += a->maxValue.s32Val;
  p->value.s32Val = v;
  s_vWrite(a->FourCharId, p->value);
  if (s_bFirst(q)) T_MENU_vClick(TRUE);
}

// ---- confirmation of actions

static void s_vShowConfirm(U32 q)
{
  // While bConfirmActive is set, north and south are refused, a second east carries the action
  // out, and west or EXIT withdraws the question.
  T_MENU_vShowLayer(CONFIRM_MENU_LAYER);
  g_menu.bConfirmActive = TRUE;
  if (s_bFirst(q)) T_MENU_vClick(TRUE);
}

static void s_vWithdrawConfirm(void)
{
  T_MENU_vHideLayer(CONFIRM_MENU_LAYER);
  g_menu.bConfirmActive = FALSE;
}

// An action with confirmation takes two east events: the first shows the question and returns, the
// second finds bConfirmActive set and runs the callback. Without confirmation it runs at once.
static void s_vRunAction(MENU_FUNCTION pfn, BOOLEAN bConfirm, U32 q)
{
  g_menu.bShowMenuList = TRUE;
  if (bConfirm && !g_menu.bConfirmActive) {
    s_vShowConfirm(q);
    return;
  }
  if (bConfirm) {
    s_vWithdrawConfirm();
    // Ends the hold, so the next cursor event is not taken as a continuation and does not finish a
    // direction on whatever item the action leaves highlighted.
    g_menu.bRepeatActive = FALSE;
  } else if (g_menu.activeMenu == INFO_MENU) {
    T_MENU_vCloseMenus();
  }
  // Called last, after the question or the menu is taken down, so that a menu opened by the
  // callback is not closed again by this function. The pointer was passed by value and does not
  // depend on the item any more.
  if (pfn) pfn();
}

// Works in stages: the first east opens the list at choice 0, the next one runs the highlighted
// choice, or asks first if that choice has its confirm flag set and then runs it at a further
// east. While the list is open, p->value holds the highlighted choice rather than a setting.
static void s_vActionListEast(MENU_ITEM* p, U32 q)
{
  M_ACTION_LIST_PARAMETERS* a = &p->parameters.actionList;
  g_menu.bShowMenuList = TRUE;
  if (!a->bIsActive) {
    a->bIsActive = TRUE;
    p->value.RawData = 0;
    g_menu.bConfirmActive = FALSE;
    if (s_bFirst(q)) T_MENU_vClick(TRUE);
    return;
  }
  U32 choice = p->value.u32Val;
  // Guards the two arrays indexed below. Either array may be absent: no functions means nothing is
  // called, no confirm flags means no question.
  if (choice >= a->numberChoices) return;
  MENU_FUNCTION pfn = a->pt2Function ? a->pt2Function[choice] : nullptr;
  BOOLEAN bConfirm = a->bConfirm && a->bConfirm[choice];
  if (bConfirm && !g_menu.bConfirmActive) {
    s_vShowConfirm(q);
    return;
  }
  if (bConfirm) {
    s_vWithdrawConfirm();
    if (pfn) pfn();
    // After a confirmed choice from a full action list in this menu, the menus are closed and the
    // hot menu is opened afresh. A shrunken list stays as it is.
    if (p->control == M_ACTION_LIST && g_menu.activeMenu == SWIFTEL_MENU) {
      T_MENU_vCloseMenus();
      T_MENU_vActivateHotMenu();
    }
    return;
  }
  if (g_menu.activeMenu == INFO_MENU) T_MENU_vCloseMenus();
  if (pfn) pfn();
}

// ---- sub-menu items

static DB_TEXT_TABLE s_pOpeningMenuTitle(void)
{
  // The title to show as the origin of a sub-menu: none for SWIFTEL_MENU, the tab's title in the
  // main menu, where the tab stands for the menu, and the active menu's own title elsewhere.
  ACTIVE_MENU m = g_menu.activeMenu;
  if (m == SWIFTEL_MENU) return nullptr;
  if (m == MAIN_MENU) return g_menu.mainMenuTabs[g_menu.activeTab].pTabTitle;
  return T_MENU_aGetActiveMenuTitle();
}

// Call it before activating a sub-menu, while activeMenuItemIndex still names a row of the menu
// being left. s_vExitTabMenu goes back to u32LastMainMenuIndex, and the EXIT handling of sub-menus
// uses the entry kept per level. The level check protects the array.
static void s_vRememberRow(void)
{
  g_menu.u32LastMainMenuIndex = (U32)g_menu.activeMenuItemIndex;
  if (g_menu.menuLevel >= 0 && g_menu.menuLevel < MAX_MENU_LEVEL)
    g_menu.menuItemRange[g_menu.menuLevel].s32_LastActiveMenuIndex = g_menu.activeMenuItemIndex;
}

static void s_vSubMenuEast(MENU_ITEM* p)
{
  M_SUB_MENU_PARAMETERS* s = &p->parameters.submenu;
  if (p->priority == MENU_BLUETOOTH_PAIRING) T_MENU_SEAM_vPairNewDevice();
  if (s->pt2Function) s->pt2Function();
  g_menu.bShowMenuList = TRUE;
  s_vRememberRow();
  // Taken before the activation below, because the title depends on the menu that is active now.
  // It is stored at the end, after the activation has had its chance to change g_menu.
  DB_TEXT_TABLE pFrom = s_pOpeningMenuTitle();
  // With at most one choice the sub-menu opens directly. With more, the first east opens the
  // choice list and the second opens the chosen sub-menu.
  if (s->numberChoices <= 1) {
    T_MENU_vActivateSubMenu(s->subMenuID);
  } else if (s->bIsActive) {
    U32 choice = p->value.u32Val < s->numberChoices ? p->value.u32Val : 0;
    s->bIsActive = FALSE;
    p->value.RawData = 0;
    // The IDs of the choices must follow one another: with subMenuID 12, choice 2 opens sub-menu
    // 14. A choice outside the list was replaced by 0 above.
    T_MENU_vActivateSubMenu(s->subMenuID + (S32)choice);
  } else {
    s->bIsActive = TRUE;
    p->value.RawData = 0;
  }
  g_menu.pLastSubMenuTitle = pFrom;
}

// Accepts null, so callers can pass the highlighted item without a check of their own. While this
// is TRUE, north and south move the choice inside the item instead of the highlight.
static BOOLEAN s_bChoiceListOpen(const MENU_ITEM* p)
{
  if (!p) return FALSE;
  if (p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT) return p->parameters.submenu.bIsActive;
  if (p->control == M_ACTION_LIST || p->control == M_ACTION_LIST_SHRUNKEN) return p->parameters.actionList.bIsActive;
  return FALSE;
}

// Treats everything that is not a sub-menu as an action list, so it may be called only for items
// that s_bChoiceListOpen has accepted.
static U32 s_u32Choices(const MENU_ITEM* p)
{
  return (p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT) ? p->parameters.submenu.numberChoices
                                                                     : p->parameters.actionList.numberChoices;
}

// Resets the value too, so a reopened list starts at choice 0. Like s_u32Choices, it is meant only
// for sub-menu and action list items.
static void s_vCloseChoiceList(MENU_ITEM* p)
{
  if (p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT)
    p->parameters.submenu.bIsActive = FALSE;
  else
    p->parameters.actionList.bIsActive = FALSE;
  p->value.RawData = 0;
}

// ---- tabs

static void s_vNextMainTab(BOOLEAN bForward)
{
  // Tabs run from 0 to lastTabIndex. If that gives no usable count, the whole table is searched.
  S32 n = g_menu.lastTabIndex + 1;
  if (n <= 0 || n > NUM_TAB_PRIORITIES) n = NUM_TAB_PRIORITIES;
  S32 t = g_menu.activeTab;
  for (S32 i = 0; i < n; i++) {
    // Adding n - 1 instead of subtracting 1 keeps the remainder from going negative: with five
    // tabs, back from tab 0 is (0 + 4) % 5 = 4. Inactive tabs are skipped, and n tries are enough
    // to come round to the start.
    t = bForward ? (t + 1) % n : (t + n - 1) % n;
    if (g_menu.mainMenuTabs[t].bTabActive) break;
  }
  g_menu.activeTab = t;
  T_MENU_vClick(TRUE);
  T_MENU_vRefreshListStrings(g_menu.mainMenuTabs[t].list.pFirstItem, TRUE);
  T_MENU_vUpdateActiveMenuList();
}

static void s_vNextTabMenuTab(BOOLEAN bForward)
{
  TAB_MENU* t = &g_menu.tabMenus[g_menu.activeTabMenu];
  S32 n = t->numTabs, was = t->activeTab, tab = was;
  // Unlike the main tabs, activity is read through a pointer at each key event, and a tab without
  // a pointer is passed over. If no other tab is active, or there are no tabs, tab ends equal to
  // was and the click refuses.
  for (S32 i = 0; i < n; i++) {
    tab = bForward ? (tab + 1) % n : (tab + n - 1) % n;
    if (t->tabs[tab].pTabActive && *t->tabs[tab].pTabActive) break;
  }
  t->activeTab = tab;
  T_MENU_vClick(tab != was);
  T_MENU_vUpdateActiveMenuList();
}

// ---- the cursor directions

BOOLEAN T_MENU_bMoveDownMenuList(S32 rows);
BOOLEAN T_MENU_bMoveUpMenuList(S32 rows);

// Call it after both the top row and activeMenuItemIndex are set: the window, the title and the
// left/right registration are all derived from them.
static void s_vAfterMove(S32 rows)
{
  T_MENU_vSetWindow(*T_MENU_ps32Top(), rows);
  MENU_ITEM* p = T_MENU_pHighlighted();
  g_menu.pActiveItemTitle = p ? p->pMenuTitle : nullptr;
  T_MENU_vRegisterCursorKeyLeftRightAction();
}

// Returns FALSE at the last row and changes nothing; what happens there, wrapping or going to the
// tab bar, is the caller's decision.
BOOLEAN T_MENU_bMoveDownMenuList(S32 rows)
{
  S32* pTop = T_MENU_ps32Top();
  S32 i = g_menu.activeMenuItemIndex;
  if (i + 1 >= g_menu.numActiveMenuItems) return FALSE;
  // Scrolls by one only if the highlight stands on the last visible row. With 5 rows and top 2,
  // rows 2 to 6 are visible, so leaving row 6 moves top to 3.
  if (i >= *pTop + rows - 1) (*pTop)++;
  g_menu.activeMenuItemIndex = i + 1;
  s_vAfterMove(rows);
  return TRUE;
}

BOOLEAN T_MENU_bMoveUpMenuList(S32 rows)
{
  S32* pTop = T_MENU_ps32Top();
  S32 i = g_menu.activeMenuItemIndex;
  if (i <= 0) {
    // Above the first row of the main menu lies its tab bar, so the highlight leaves the list and
    // the move succeeds. Other menus report FALSE.
    if (g_menu.activeMenu != MAIN_MENU) return FALSE;
    g_menu.bMenuItemActive = FALSE;
    *pTop = 0;
    return TRUE;
  }
  if (i <= *pTop) *pTop = i - 1;
  g_menu.activeMenuItemIndex = i - 1;
  s_vAfterMove(rows);
  return TRUE;
}

static void s_vChoiceUp(MENU_ITEM* p)
{
  if (p->value.u32Val == 0) {
    T_MENU_vClick(FALSE);
    return;
  }
  p->value.u32Val--;
  T_MENU_vClick(TRUE);
}

static void s_vChoiceDown(MENU_ITEM* p)
{
  // The comparison on value + 1 also refuses when there are no choices at all. Choice lists don't
  // wrap at either end.
  if (p->value.u32Val + 1 >= s_u32Choices(p)) {
    T_MENU_vClick(FALSE);
    return;
  }
  p->value.u32Val++;
  T_MENU_vClick(TRUE);
}

static void s_vWrapTo(S32 index, S32 rows)
{
  g_menu.activeMenuItemIndex = index;
  // Puts the last row at the bottom of the window: index 11 with 5 rows gives top 7, showing 7 to
  // 11. A list shorter than the window would give a negative top, which becomes 0.
  S32 top = index == 0 ? 0 : index - rows + 1;
  T_MENU_vSetWindow(top < 0 ? 0 : top, rows);
  s_vAfterMove(rows);
}

static void s_vNorth(void)
{
  // Stamped before any refusal, so even a north key that does nothing starts the hold-off for east
  // and west.
  s_vStamp();
  if (g_menu.bConfirmActive) {
    T_MENU_vClick(FALSE);
    return;
  }
  g_menu.bShowMenuList = TRUE;
  S32 rows = T_MENU_s32Rows(), n = g_menu.numActiveMenuItems;
  MENU_ITEM* p = T_MENU_pHighlighted();
  if (g_menu.activeMenu == MAIN_MENU) {
    if (g_menu.bMenuItemActive) {
      if (s_bChoiceListOpen(p)) s_vChoiceUp(p);
      else T_MENU_vClick(T_MENU_bMoveUpMenuList(rows));
    } else if (n > 0) {
      g_menu.bMenuItemActive = TRUE;
      // North from the tab bar enters the list at its last row.
      s_vWrapTo(n - 1, rows);
      T_MENU_vClick(TRUE);
    } else {
      T_MENU_vClick(FALSE);
    }
    return;
  }
  // Must come before the wrap below: from the first row of a tab menu, north goes to the tab bar,
  // and only a further north wraps to the last row.
  if (g_menu.activeMenu == MAIN_TAB_MENU && g_menu.bTabMenuItemActive && g_menu.activeMenuItemIndex == 0) {
    g_menu.bTabMenuItemActive = FALSE;
    T_MENU_vClick(TRUE);
    return;
  }
  if (s_bChoiceListOpen(p)) {
    s_vChoiceUp(p);
  } else if (n > 0 && g_menu.activeMenuItemIndex == 0) {
    // In a tab menu this point is reached with row 0 only from the tab bar, as the other case has
    // returned above. The rows therefore have to be made active again.
    if (g_menu.activeMenu == MAIN_TAB_MENU) g_menu.bTabMenuItemActive = TRUE;
    s_vWrapTo(n - 1, rows);
    T_MENU_vClick(TRUE);
  } else {
    T_MENU_vClick(T_MENU_bMoveUpMenuList(rows));
  }
  if (g_menu.bReadoutMenuActivate) T_MENU_SEAM_vRegisterReadoutSubMenuItems();
}

static void s_vSouth(void)
{
  s_vStamp();
  if (g_menu.bConfirmActive) {
    T_MENU_vClick(FALSE);
    return;
  }
  g_menu.bShowMenuList = TRUE;
  S32 rows = T_MENU_s32Rows(), n = g_menu.numActiveMenuItems;
  MENU_ITEM* p = T_MENU_pHighlighted();
  // From the tab bar, south only enters the list. The row index is left alone, so the highlight
  // appears on the row it already names.
  if (g_menu.activeMenu == MAIN_TAB_MENU && !g_menu.bTabMenuItemActive) {
    g_menu.bTabMenuItemActive = TRUE;
    T_MENU_vClick(TRUE);
    return;
  }
  if (g_menu.activeMenu == MAIN_MENU) {
    if (!g_menu.bMenuItemActive) {
      T_MENU_vClick(n > 0);
      if (n > 0) g_menu.bMenuItemActive = TRUE, s_vAfterMove(rows);
    } else if (s_bChoiceListOpen(p)) {
      s_vChoiceDown(p);
    } else if (!T_MENU_bMoveDownMenuList(rows)) {
      g_menu.bMenuItemActive = FALSE;
      g_menu.activeMenuItemIndex = 0;
      T_MENU_vSetWindow(0, rows);
      T_MENU_vClick(TRUE);
    } else {
      T_MENU_vClick(TRUE);
    }
    return;
  }
  if (s_bChoiceListOpen(p)) {
    s_vChoiceDown(p);
  } else if (n > 0 && g_menu.activeMenuItemIndex == n - 1) {
    s_vWrapTo(0, rows);
    T_MENU_vClick(TRUE);
  } else {
    T_MENU_vClick(T_MENU_bMoveDownMenuList(rows));
  }
  if (g_menu.bReadoutMenuActivate) T_MENU_SEAM_vRegisterReadoutSubMenuItems();
}

// One side of a left-right action: its action started (until the key's release), or without
// one the refusing click.
static void s_vStartSide(const CONTINUOUS_ACTION& a)
{
  // A held key calls fnSelected again at each event. The flag tells s_vFinishDirection that a
  // release is owed; without it fnRelease would not be called when the hold ends.
  if (a.fnSelected) {
    a.fnSelected();
    g_menu.bLeftRightActionStarted = TRUE;
  } else {
    T_MENU_vClick(FALSE);
  }
}

// The start of an east or west key: nothing within the hold-off after a north or south key or a
// menu's opening; on a main or tab menu's tab bar the tab steps that way; else the highlighted
// item the key works on (null: none, or nothing more to do).
static MENU_ITEM* s_pSideKeyItem(BOOLEAN bEast)
{
  if (!s_bSideKeysAllowed()) return nullptr;
  if (g_menu.activeMenu == MAIN_MENU && !g_menu.bMenuItemActive) {
    s_vNextMainTab(bEast);
    return nullptr;
  }
  if (g_menu.activeMenu == MAIN_TAB_MENU && !g_menu.bTabMenuItemActive) {
    s_vNextTabMenuTab(bEast);
    return nullptr;
  }
  // The side keys hide the list in this menu; handlers that need it, such as those for actions and
  // sub-menus, set the flag again.
  if (g_menu.activeMenu == SWIFTEL_MENU) g_menu.bShowMenuList = FALSE;
  return T_MENU_pHighlighted();
}

// q is the event count and decides about clicks, k is the acceleration factor and matters only to
// sliders, bars and numeric entries. Hot items have no case here, because s_vCursorKey deals with
// their side keys itself.
static void s_vEast(U32 q, U32 k)
{
  MENU_ITEM* p = s_pSideKeyItem(TRUE);
  if (!p) return;
  switch (p->control) {
    case M_SLIDER: case M_SLIDER_IMMEDIATE: case M_SLIDER_VARIABLE_STEP: s_vStepSlider(p, TRUE, q, k); break;
    case M_PROGRESS_BAR: case M_NUMERIC_ENTRY: s_vStepBar(p, TRUE, q, k); break;
    case M_SELECTION_BOX: case M_SELECTION_BUTTONS: s_vStepSelection(p, TRUE, q); break;
    case M_SUB_MENU: s_vSubMenuEast(p); break;
    case M_ACTION: s_vRunAction(p->parameters.action.pt2Function, p->parameters.action.confirm, q); break;
    case M_ACTION_EXT: s_vRunAction(p->parameters.actionExt.pt2Function, p->parameters.actionExt.confirm, q); break;
    case M_ACTION_LIST: case M_ACTION_LIST_SHRUNKEN: s_vActionListEast(p, q); break;
    // A check box differs from a check list only in its click; both then run the same callback.
    case M_CHECK_BOX: T_MENU_vClick(TRUE); [[fallthrough]];
    case M_CHECK_LIST:
      if (p->parameters.checkList.setCheck) p->parameters.checkList.setCheck(p->parameters.checkList.context);
      break;
    case M_ANGLE_ADJUST: s_vStepAngle(p, TRUE, q); break;
    case M_LEFT_RIGHT_ACTION: s_vStartSide(p->parameters.leftRightAction.right); break;
    case M_TABBED_MENU:
      T_MENU_vOpenTabMenu(p->parameters.tabmenu.tabMenuID, TRUE);
      if (s_bFirst(q)) T_MENU_vClick(TRUE);
      break;
    case M_CHECK_MARK:
      T_MENU_vCheckMarkToggle(p);
      T_MENU_vClick(TRUE);
      break;
    default: break;
  }
}

static void s_vWest(U32 q, U32 k)
{
  MENU_ITEM* p = s_pSideKeyItem(FALSE);
  if (!p) return;
  switch (p->control) {
    case M_SLIDER: case M_SLIDER_IMMEDIATE: case M_SLIDER_VARIABLE_STEP: s_vStepSlider(p, FALSE, q, k); break;
    case M_PROGRESS_BAR: case M_NUMERIC_ENTRY: s_vStepBar(p, FALSE, q, k); break;
    case M_SELECTION_BOX: case M_SELECTION_BUTTONS: s_vStepSelection(p, FALSE, q); break;
    case M_ACTION: case M_ACTION_EXT:
      // West never runs an action. It withdraws a pending question and is otherwise refused.
      if (g_menu.bConfirmActive) {
        s_vWithdrawConfirm();
        if (s_bFirst(q)) T_MENU_vClick(TRUE);
      } else {
        T_MENU_vClick(FALSE);
      }
      break;
    case M_SUB_MENU:
      if (p->parameters.submenu.numberChoices > 1 && p->parameters.submenu.bIsActive) {
        s_vCloseChoiceList(p);
        if (s_bFirst(q)) T_MENU_vClick(TRUE);
      } else {
        T_MENU_vClick(FALSE);
      }
      break;
    case M_ACTION_LIST: case M_ACTION_LIST_SHRUNKEN:
      // The question lies on top of the open list, so it goes first. Getting out of a confirmed
      // choice takes two west events, one for the question and one for the list.
      if (g_menu.bConfirmActive) s_vWithdrawConfirm();
      else if (p->parameters.actionList.bIsActive) s_vCloseChoiceList(p);
      else T_MENU_vClick(FALSE);
      break;
    case M_ANGLE_ADJUST: s_vStepAngle(p, FALSE, q); break;
    case M_LEFT_RIGHT_ACTION: s_vStartSide(p->parameters.leftRightAction.left); break;
    case M_TABBED_MENU:
      if (p->parameters.tabmenu.numberChoices > 1 && p->parameters.tabmenu.bIsActive)
        p->parameters.tabmenu.bIsActive = FALSE, p->value.RawData = 0;
      else
        T_MENU_vClick(FALSE);
      break;
    case M_CHECK_MARK:
      T_MENU_vCheckMarkToggle(p);
      T_MENU_vClick(TRUE);
      break;
    default: break;
  }
}

void T_MENU_vHandleCursorKey(U32 q, CURSOR_POSITION d);
void T_MENU_vHandleCursorKey(U32 q, CURSOR_POSITION d)
{
  // Up to count 20 the factor is 1, then it grows by one per event: count 21 gives 2 and count 30
  // gives 30 - 19 = 11.
  U32 k = q < ACCELERATION_START ? 1 : q - (ACCELERATION_START - 1);
  switch (d) {
    case CURSOR_NORTH: s_vNorth(); break;
    case CURSOR_SOUTH: s_vSouth(); break;
    case CURSOR_EAST: s_vEast(q, k); break;
    case CURSOR_WEST: s_vWest(q, k); break;
    default: break;
  }
}

// A held east or west ends: sliders write what they reached, a left/right action gets its release.
static void s_vFinishDirection(U32 dir)
{
  if (dir != CURSOR_EAST && dir != CURSOR_WEST) return;
  // Works on the item highlighted now, so it has to run before anything moves the highlight away
  // from the item that was held.
  MENU_ITEM* p = T_MENU_pHighlighted();
  if (!p) return;
  if (s_bIsSlider(p->control)) s_vWrite(p->parameters.slider.FourCharId, p->value);
  if (p->control == M_LEFT_RIGHT_ACTION && g_menu.bLeftRightActionStarted) {
    // Cleared before the callback, so that one started action gets one release.
    g_menu.bLeftRightActionStarted = FALSE;
    const CONTINUOUS_ACTION* a =
        dir == CURSOR_EAST ? &p->parameters.leftRightAction.right : &p->parameters.leftRightAction.left;
    if (a->fnRelease) a->fnRelease();
  }
}

// Follows a hold through bRepeatActive and u32LastCursorDown and passes the events on to the
// direction handlers. Hot items are served here and stay outside that hold logic.
static void s_vCursorKey(const MSG_KEY_CHANGE* msg)
{
  MENU_ITEM* p = T_MENU_pHighlighted();
  BOOLEAN bSide = msg->cursor == CURSOR_EAST || msg->cursor == CURSOR_WEST;
  if (p && bSide && (p->control == M_ACTION_HOT || p->control == M_SUB_MENU_HOT)) {
    // Hot items act once, on the east press. West, repeats and the release are dropped, so a held
    // key cannot run them again.
    if (msg->cursor != CURSOR_EAST || msg->state != KEY_DOWN) return;
    if (p->control == M_SUB_MENU_HOT) {
      if (p->parameters.submenu.pt2Function) p->parameters.submenu.pt2Function();
      s_vRememberRow();
      T_MENU_vActivateSubMenu(p->parameters.submenu.subMenuID);
      T_MENU_vClick(TRUE);
    } else if (g_menu.bShowMenuList && p->parameters.action.pt2Function) {
      p->parameters.action.pt2Function();
    }
    return;
  }
  if (msg->state == KEY_UP) {
    // The release is matched to the direction last acted on, not to the one in the message.
    U32 dir = g_menu.u32LastCursorDown;
    if (p) s_vFinishDirection(dir);
    g_menu.bRepeatActive = FALSE;
    // Fetched again, because a release callback run just above may have changed the menu or the
    // highlight.
    p = T_MENU_pHighlighted();
    if (p && p->control == M_ACTION && p->parameters.action.pt2Function2 && dir == CURSOR_EAST)
      p->parameters.action.pt2Function2();
    return;
  }
  // With no row highlighted (an empty tab) the tab bar still moves.
  if (!p) {
    g_menu.bRepeatActive = TRUE;
    g_menu.u32LastCursorDown = msg->cursor;
    T_MENU_vHandleCursorKey(msg->count, msg->cursor);
    return;
  }
  // Two cases finish the previous event first. If the direction changed with no release in
  // between, the old one must write its slider or get its release before the new one starts. An
  // immediate slider writes at each repeat the value reached by the event before, and its last
  // step follows at the release.
  if (g_menu.bRepeatActive && g_menu.u32LastCursorDown != (U32)msg->cursor)
    s_vFinishDirection(g_menu.u32LastCursorDown);
  else if (p->control == M_SLIDER_IMMEDIATE && g_menu.bRepeatActive)
    s_vFinishDirection(g_menu.u32LastCursorDown);
  // Set before the handler runs, because s_vRunAction clears bRepeatActive for a confirmed action
  // and that must last.
  g_menu.bRepeatActive = TRUE;
  g_menu.u32LastCursorDown = msg->cursor;
  T_MENU_vHandleCursorKey(msg->count, msg->cursor);
}

// ---- the other keys

static void s_vMenuKey(void)
{
  // Repeated presses go from no menu to the hot menu, to the main menu and back to none. With a
  // question open in the hot menu, the press removes the menus instead of moving on.
  ACTIVE_MENU m = g_menu.activeMenu;
  if (m == NO_MENU) {
    T_MENU_vActivateHotMenu();
    T_MENU_vClick(TRUE);
  } else if (m == SWIFTEL_MENU) {
    if (g_menu.bConfirmActive) {
      T_MENU_SEAM_vRemoveAccessoryDeviceMenus();
      T_MENU_vDoRemoveMenus(FALSE);
    } else {
      T_MENU_vActivateMainMenu();
    }
    T_MENU_vClick(TRUE);
  } else if (m >= MAIN_MENU && m <= MAIN_SUB_MENU_3) {
    T_MENU_SEAM_vResetReadoutSubMenuStatus();
    T_MENU_vCloseMenus();
    T_MENU_vClick(TRUE);
  } else {
    T_MENU_vClick(FALSE);
  }
  T_MENU_SEAM_vResetReadoutSubMenuStatus();
  g_menu.bReadoutMenuActivate = FALSE;
}

// TRUE when a confirmation or an open choice list was withdrawn.
static BOOLEAN s_bWithdraw(MENU_ITEM* p)
{
  // Takes back at most one thing per call, the question before the list beneath it. Callers leave
  // the menu only on FALSE, so one EXIT undoes one step.
  if (g_menu.bConfirmActive) {
    s_vWithdrawConfirm();
    return TRUE;
  }
  if (s_bChoiceListOpen(p)) {
    s_vCloseChoiceList(p);
    return TRUE;
  }
  return FALSE;
}

static void s_vExitSubMenu(MENU_ITEM* p)
{
  if (p && p->control == M_SELECTION_BOX) g_menu.bReadoutMenuActivate = FALSE;
  if (!s_bWithdraw(p)) T_MENU_vDeactivateSubMenu();
  // The remembered row is used only if it exists in the list that is active now, which may have
  // become shorter.
  if (g_menu.menuLevel >= 1 && g_menu.menuLevel <= MAX_MENU_LEVEL) {
    S32 i = g_menu.menuItemRange[g_menu.menuLevel - 1].s32_LastActiveMenuIndex;
    if (i >= 0 && i < g_menu.numActiveMenuItems) g_menu.activeMenuItemIndex = i;
  }
}

static void s_vExitTabMenu(void)
{
  // The first EXIT goes from the rows to the tab bar, the next one leaves for the main menu.
  if (g_menu.bTabMenuItemActive) {
    g_menu.bTabMenuItemActive = FALSE;
    g_menu.activeMenuItemIndex = 0;
    T_MENU_vSetWindow(0, T_MENU_s32Rows());
    return;
  }
  g_menu.activeMenu = MAIN_MENU;
  T_MENU_vHideLayer(TAB_MENU_LAYER);
  S32 t = -1;
  // Searched only when a jump was prepared; otherwise t stays -1. Titles are compared as pointers,
  // so the tab must use the very same text table, not one with equal words.
  for (S32 i = 0; g_menu.bJumpIntoTabMenuReady && i < NUM_TAB_PRIORITIES && t < 0; i++)
    if (g_menu.mainMenuTabs[i].bTabActive && g_menu.mainMenuTabs[i].pTabTitle == Accessories) t = i;
  if (t >= 0) {
    g_menu.activeTab = t;
    S32 i = 0;
    // Row 0 is the fallback if no title matches. The search runs on after a match, so of several
    // equal titles the last one counts.
    g_menu.activeMenuItemIndex = 0;
    for (MENU_ITEM* q = g_menu.mainMenuTabs[t].list.pFirstItem; q && i < MAX_ACTIVE_MENU_ITEMS; q = q->pNextMenu, i++)
      if (q->pMenuTitle == g_menu.pJumpTabMenuName) g_menu.activeMenuItemIndex = i;
  } else {
    g_menu.activeMenuItemIndex = (S32)g_menu.u32LastMainMenuIndex;
  }
  // Cleared on both paths, so a prepared jump serves for one exit only.
  g_menu.bJumpIntoTabMenuReady = FALSE;
  T_MENU_vUpdateActiveMenuList();
}

static void s_vExitKey(void)
{
  g_menu.bMenuHidden = FALSE;
  if (g_menu.bQuickConfigMenuDisplayed) {
    // The start-up task gives back the quick set-up keys it knows; what it cannot is given here.
    if (T_MENU_SEAM_bRemoveQuickConfigMenu()) T_MENU_vNoteKeysGivenBack(QUICK_MENU_KEYS_BACK);
    T_MENU_vHideLayer(QUICK_CONFIGURE_LAYER);
    T_MENU_vGiveKeys(QUICK_MENU_KEYS_BACK);
    g_menu.bViewkeysRegistered = FALSE;
    g_menu.bQuickConfigMenuDisplayed = FALSE;
    T_MENU_vSetActiveMenu(NO_MENU);
  }
  MENU_ITEM* p = T_MENU_pHighlighted();
  // Read only here, since removing the quick set-up menu above sets a new active menu.
  ACTIVE_MENU m = g_menu.activeMenu;
  if (m == SWIFTEL_MENU || m == INFO_MENU || m == FLOATING_MENU || m == SINGLE_CENTERED_MENU) {
    if (!s_bWithdraw(p)) {
      // The handler is looked up before the menus are closed, while activeFloatingMenu still names
      // this menu, and called afterwards, so that a menu it opens stays open.
      MENU_FUNCTION pfnExit = nullptr;
      if (m == FLOATING_MENU && g_menu.activeFloatingMenu >= 0 && g_menu.activeFloatingMenu < NUM_FLOATING_MENUS)
        pfnExit = g_menu.floatingMenus[g_menu.activeFloatingMenu].ExitKeyHandler;
      T_MENU_vCloseMenus();
      if (pfnExit) pfnExit();
    }
  } else if (m == MAIN_MENU) {
    if (g_menu.bConfirmActive) {
      s_vWithdrawConfirm();
    } else if (g_menu.bMenuItemActive) {
      // Inside the main menu EXIT goes back in order: an open choice list, then the rows to the
      // tab bar, then, from the tab bar, the whole menu.
      if (!s_bWithdraw(p)) {
        g_menu.bMenuItemActive = FALSE;
        g_menu.pActiveItemTitle = nullptr;
        g_menu.activeMenuItemIndex = 0;
        T_MENU_vSetWindow(0, MENU_ROWS);
      }
    } else {
      T_MENU_vCloseMenus();
    }
  } else if (m >= MAIN_SUB_MENU && m <= MAIN_SUB_MENU_3) {
    if (g_menu.menuLevel >= 1 && g_menu.menuLevel <= MAX_MENU_LEVEL) {
      // The window of the level above is put back before s_vExitSubMenu leaves this one, while
      // menuLevel - 1 still names it.
      const MENU_ITEM_RANGE* r = &g_menu.menuItemRange[g_menu.menuLevel - 1];
      g_menu.bottomMenuItem = r->s32_BottomMenuItem;
      g_menu.topSubMenuItem = r->s32_TopMenuItem;
      T_MENU_SEAM_vUpdateReadoutMenuItems();
      if (g_menu.menuLevel == 1) g_menu.u32LastMainMenuIndex = (U32)g_menu.menuItemRange[0].s32_LastActiveMenuIndex;
    }
    s_vExitSubMenu(p);
  } else if (m == SWIFTEL_SUB_MENU || m == SWIFTEL_SUB_MENU1 || m == INFO_SUB_MENU) {
    s_vExitSubMenu(p);
  } else if (m == MAIN_TAB_MENU) {
    s_vExitTabMenu();
  }
  T_MENU_vClick(TRUE);
  T_MENU_SEAM_vResetReadoutSubMenuStatus();
}

static void s_vGoToKey(void)
{
  MENU_ITEM* p = T_MENU_pHighlighted();
  // A floating menu decides for itself what GOTO does. In INFO_MENU the key works only on rows
  // whose priority lies from MENU_GO_TO_WAYPOINT to MENU_GOTO_ROUTE4, so the order of those values
  // matters.
  if (g_menu.activeMenu == FLOATING_MENU) {
    MENU_FUNCTION pfn = T_MENU_pGetFloatingMenuGoToKeyHandler();
    if (pfn) pfn();
    else T_MENU_vClick(FALSE);
  } else if (g_menu.activeMenu == INFO_MENU && p && p->priority >= MENU_GO_TO_WAYPOINT &&
             p->priority <= MENU_GOTO_ROUTE4) {
    T_MENU_SEAM_vGoToWaypointInMenu();
    U_MENU_vClearMenus();
  } else {
    T_MENU_vClick(FALSE);
  }
}

static void s_vMarkKey(void)
{
  // MARK shares the GOTO handler of a floating menu, so a change to that handler affects both
  // keys.
  MENU_FUNCTION pfn = g_menu.activeMenu == FLOATING_MENU ? T_MENU_pGetFloatingMenuGoToKeyHandler() : nullptr;
  if (pfn) pfn();
  else T_MENU_vClick(FALSE);
}

// Needs a non-null item. TRUE means that the item takes the INFO key, even if it has no callback;
// the caller turns the result into its click.
static BOOLEAN s_bInfoSelects(MENU_ITEM* p)
{
  // With the readout menu open, its own status decides: either the highlighted check list is set,
  // or the sub-menu named by the current readout item is opened.
  if (g_menu.bReadoutMenuActivate) {
    if (T_MENU_SEAM_bGetReadoutSubMenuStatus()) {
      if (p->control == M_CHECK_LIST && p->parameters.checkList.setCheck)
        p->parameters.checkList.setCheck(p->parameters.checkList.context);
    } else {
      s_vRememberRow();
      T_MENU_vActiveSubMenuByMenuName(T_MENU_SEAM_pGetCurrentItemName());
    }
    return TRUE;
  }
  switch (p->control) {
    case M_CHECK_LIST: case M_CHECK_BOX:
      if (p->parameters.checkList.setCheck) p->parameters.checkList.setCheck(p->parameters.checkList.context);
      return TRUE;
    case M_ACTION_HOT:
      if (p->parameters.action.pt2Function) p->parameters.action.pt2Function();
      return TRUE;
    case M_SUB_MENU_HOT:
      if (p->parameters.submenu.pt2Function) p->parameters.submenu.pt2Function();
      s_vRememberRow();
      T_MENU_vActivateSubMenu(p->parameters.submenu.subMenuID);
      return TRUE;
    default:
      return FALSE;
  }
}

static void s_vInfoKey(void)
{
  MENU_ITEM* p = T_MENU_pHighlighted();
  if (g_menu.activeMenu == INFO_MENU) {
    T_MENU_vClick(TRUE);
    T_MENU_vRemoveMenus();
  } else if (g_menu.activeMenu == FLOATING_MENU && p && p->control == M_ANGLE_ADJUST) {
    // Copied out of the item before the menus close and called after, so the callback runs with
    // the menu already gone.
    MENU_FUNCTION pfn = p->parameters.angleadjust.fnCbOnInfo;
    T_MENU_vClick(TRUE);
    T_MENU_vCloseMenus();
    if (pfn) pfn();
  } else if (p && p->control == M_CHECK_MARK) {
    T_MENU_vCheckMarkToggle(p);
  } else {
    // The selection runs before the click, as its result is the argument. Without a highlighted
    // item it is skipped and the click refuses.
    T_MENU_vClick(p && s_bInfoSelects(p));
  }
}

void T_MENU_vHandleKeys(const MSG_KEY_CHANGE* msg)
{
  BOOLEAN bOpen = g_menu.activeMenu != NO_MENU;
  // While the menu is hidden, keys are swallowed without a click, except that an EXIT press with a
  // menu open brings it back through s_vExitKey.
  if (g_menu.bMenuHidden) {
    if (msg->key == KEY_BIT_EXIT && msg->state == KEY_DOWN && bOpen) s_vExitKey();
    return;
  }
  if (msg->key == KEY_BIT_MENU) {
    if (msg->state == KEY_DOWN) s_vMenuKey();
    return;
  }
  if (!bOpen) return;
  // The cursor key is passed on before the key-down filter, because its release has to end a hold
  // and write a slider.
  if (msg->key == KEY_BIT_CURSOR) {
    s_vCursorKey(msg);
    return;
  }
  if (msg->state != KEY_DOWN) return;
  switch (msg->key) {
    case KEY_BIT_EXIT: s_vExitKey(); break;
    case KEY_BIT_GOTO: s_vGoToKey(); break;
    case KEY_BIT_MARK: s_vMarkKey(); break;
    case KEY_BIT_INFO: s_vInfoKey(); break;
    default: T_MENU_vClick(FALSE); break;
  }
}

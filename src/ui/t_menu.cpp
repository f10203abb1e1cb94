#include "t_menu.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "g_truetype.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "model.h"
#include "t_menu_int.h"
#include "t_menu_seam.h"
#include "t_startup.h"
#include "t_view.h"
#include "u_shutdown.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

const ARRAY_OF_STRING_PTRS Views = TEXT27("Views");
const ARRAY_OF_STRING_PTRS Alarms = TEXT27("Alarms");
const ARRAY_OF_STRING_PTRS Sonar = TEXT27("Sonar");
const ARRAY_OF_STRING_PTRS Nav = TEXT27("Nav");
const ARRAY_OF_STRING_PTRS Chart = TEXT27("Chart");
const ARRAY_OF_STRING_PTRS QZ_Chart = TEXT27("QZ Chart");
const ARRAY_OF_STRING_PTRS Setup = TEXT27("Setup");
const ARRAY_OF_STRING_PTRS User_Mode = TEXT27("User Mode");
const ARRAY_OF_STRING_PTRS Angler = TEXT27("Angler");
const ARRAY_OF_STRING_PTRS Custom = TEXT27("Custom");
const ARRAY_OF_STRING_PTRS Select_Readouts = TEXT27("Select Readouts");
const ARRAY_OF_STRING_PTRS Select_CNavigating_Readouts = TEXT27("Select Nav Readouts");
const ARRAY_OF_STRING_PTRS Asian_Mode = TEXT27("Asian Mode");
const ARRAY_OF_STRING_PTRS International_Mode = TEXT27("International Mode");
const ARRAY_OF_STRING_PTRS Change_Language_Set_Warning =
    TEXT27("WARNING: Changing language mode will delete all waypoints, routes, and tracks, restore defaults, "
           "and restart the unit.  Do you want to continue?");
const ARRAY_OF_STRING_PTRS Pellor = TEXT27("Bluetooth Pellor");
const ARRAY_OF_STRING_PTRS Accessories = TEXT27("Accessories");
const ARRAY_OF_STRING_PTRS GoTo_ = TEXT27("Go To");
const ARRAY_OF_STRING_PTRS View_Sonar = TEXT27("Sonar");
const ARRAY_OF_STRING_PTRS View_Radar = TEXT27("Radar");
const ARRAY_OF_STRING_PTRS View_Chart = TEXT27("Chart");
const ARRAY_OF_STRING_PTRS View_System = TEXT27("System");
const ARRAY_OF_STRING_PTRS Installation = TEXT27("Installation");
const ARRAY_OF_STRING_PTRS Trigger_Delays = TEXT27("Trigger Delays");
const ARRAY_OF_STRING_PTRS Manual_Tune = TEXT27("Manual Tune");
const ARRAY_OF_STRING_PTRS Tune = TEXT27("Tune");
const ARRAY_OF_STRING_PTRS Auto_Up = TEXT27("Auto Up");
const ARRAY_OF_STRING_PTRS Goto_Depth_Presets = TEXT27("Go To Depth Presets");
const ARRAY_OF_STRING_PTRS Cycle_Mode = TEXT27("Cycle Mode");
const ARRAY_OF_STRING_PTRS Bottom_Tracking = TEXT27("Bottom Tracking");
const ARRAY_OF_STRING_PTRS Change_To_RadarView =
    TEXT27("Change to a radar view before adjusting the installation settings");
const ARRAY_OF_STRING_PTRS Hidden = TEXT27("");
const ARRAY_OF_STRING_PTRS Depthora = TEXT27("Depthora");
const ARRAY_OF_STRING_PTRS Overlay_Options = TEXT27("Overlay Options");
const ARRAY_OF_STRING_PTRS Depthora_Options = TEXT27("Depthora Options");
const ARRAY_OF_STRING_PTRS Hardness_Options = TEXT27("Hardness Options");
const ARRAY_OF_STRING_PTRS Vegetation_Options = TEXT27("Vegetation Options");
const ARRAY_OF_STRING_PTRS CHIRP_Config = TEXT27("CHIRP Configuration");
const ARRAY_OF_STRING_PTRS Chirp_Frequencies = TEXT27("2D CHIRP Frequency Spectrum");
const ARRAY_OF_STRING_PTRS CHIRP_Imaging_SI_Spectrum = TEXT27("SI CHIRP Frequency Spectrum");
const ARRAY_OF_STRING_PTRS CHIRP_Imaging_DI_Spectrum = TEXT27("DI CHIRP Frequency Spectrum");
const ARRAY_OF_STRING_PTRS CHIRP_Imaging_Spectrum = TEXT27("Imaging CHIRP Frequency Spectrum");
const ARRAY_OF_STRING_PTRS Depth_Contours = TEXT27("Depth Contours");
const ARRAY_OF_STRING_PTRS Depth_Highlights = TEXT27("Depth Highlights");
const ARRAY_OF_STRING_PTRS Coastrim_Source = TEXT27("Coastrim Source");
const ARRAY_OF_STRING_PTRS Copy_Trailix = TEXT27("Copy Trailix");
const ARRAY_OF_STRING_PTRS Move_Trailix = TEXT27("Move Trailix");
const ARRAY_OF_STRING_PTRS Presentation = TEXT27("Presentation");
const ARRAY_OF_STRING_PTRS Harbor = TEXT27("Harbor");
const ARRAY_OF_STRING_PTRS Coastal = TEXT27("Coastal");
const ARRAY_OF_STRING_PTRS Offshore = TEXT27("Offshore");
const ARRAY_OF_STRING_PTRS Weather = TEXT27("Weather");

MENU_STATE g_menu;

static const TICKS EXIT_GRACE_TICKS = 400;
static const SEMA s_waitList[] = {SEMA_TIMER_EXIT_KEY, SEMA_MBOX_MENU, 0};
static const U32 s_au32UserModeValues[] = {M_BASIC, M_ADVANCED};
static const DB_TEXT_TABLE s_apUserModeChoices[] = {Angler, Custom};

// Language-mode question: asked, then answered once. Read by the message-box task's answers,
// which must not take RES_MENU (the menu task queues boxes while it holds it).
enum { LANGUAGE_CHANGE_NONE = 0, LANGUAGE_CHANGE_ASKED = 1, LANGUAGE_CHANGE_CONFIRMED = 2 };
static std::atomic<int> s_languageChange{LANGUAGE_CHANGE_NONE};
static std::atomic<U32> s_u32LanguageBefore{0};
static U32 s_u32LanguageInForce = 0;

// ---- small helpers

static std::atomic<U32> s_u32Dropped{0};

static const char* s_pcText(DB_TEXT_TABLE p) { return p && p[0] ? p[0] : "(none)"; }

// A registration that cannot be kept, named by its English text.
static void s_vLogDrop(int line, const char* func, DB_TEXT_TABLE pName, const char* what)
{
  s_u32Dropped++;
  log_me("[%d]%s: dropped: '%s': %s", line, func, s_pcText(pName), what);
}
#define DROP(name, what) s_vLogDrop(__LINE__, __func__, name, what)

void T_MENU_vClick(BOOLEAN bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

void T_MENU_vSetActiveMenu(ACTIVE_MENU menu)
{
  g_menu.activeMenu = menu;
  H_DATABASE_bUpdateValueU32(FCC("CMNU"), (U32)menu, P_NORMAL);
}

U32 T_MENU_u32UserMode(void)
{
  U32 u32Mode = M_BASIC;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("CUSR"), &u32Mode, &bValid, nullptr) || !bValid) return M_BASIC;
  return u32Mode;
}

// ---- keys held by the menu task

static int s_keyIndex(U32 bit)
{
  int n = 0;
  while (bit > 1) {
    bit >>= 1;
    n++;
  }
  return n;
}

void T_MENU_vTakeKeys(U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE mode,
                      KEY_USAGE usage)
{
  if (!U_KEYBOARD_bRegisterKeys(M_MENU, u32Keys, state, bRepeat, bAccelerate, mode, usage)) return;
  for (U32 bit = KEY_BIT_VIEW; bit <= KEY_BIT_INFO; bit <<= 1)
    if ((u32Keys & bit) && g_menu.au8KeysHeld[s_keyIndex(bit)] < 255) g_menu.au8KeysHeld[s_keyIndex(bit)]++;
}

// Each unregistration mail takes one registration per key off, so one mail is sent per
// registration held: repeated registrations never pile up in the keyboard task.
void T_MENU_vGiveKeys(U32 u32Keys, BOOLEAN bMenuKeyToo)
{
  for (;;) {
    U32 mask = 0;
    for (U32 bit = KEY_BIT_VIEW; bit <= KEY_BIT_INFO; bit <<= 1) {
      U8 floor = (bit == KEY_BIT_MENU && g_menu.bMenuKeyBase && !bMenuKeyToo) ? 1 : 0;
      if ((u32Keys & bit) && g_menu.au8KeysHeld[s_keyIndex(bit)] > floor) mask |= bit;
    }
    if (!mask || !U_KEYBOARD_bUnregisterKeys(M_MENU, mask)) return;
    T_MENU_vNoteKeysGivenBack(mask);
  }
}

void T_MENU_vNoteKeysGivenBack(U32 u32Keys)
{
  for (U32 bit = KEY_BIT_VIEW; bit <= KEY_BIT_INFO; bit <<= 1)
    if ((u32Keys & bit) && g_menu.au8KeysHeld[s_keyIndex(bit)] > 0) g_menu.au8KeysHeld[s_keyIndex(bit)]--;
}

void T_MENU_vTakeCursorKey(BOOLEAN bRepeat)
{
  T_MENU_vTakeKeys(KEY_BIT_CURSOR, KEY_CHANGE, bRepeat, bRepeat, CURSOR_4, REGISTER_MENU);
}

// Taken once per opening: a menu that opens over another keeps the set already held.
void T_MENU_vTakeMenuKeys(void)
{
  if (g_menu.bViewkeysRegistered) return;
  T_MENU_vStopExitGrace();  // its EXIT must not be taken for the new menu's
  T_MENU_vTakeKeys(MENU_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_MENU);
  T_MENU_vTakeCursorKey(TRUE);
  g_menu.bViewkeysRegistered = TRUE;
  g_menu.bReregisterCursorKey = FALSE;
}

// ---- item lists

// The open menu's rows and the sub-menu callers point at items: a freed one must not stay there.
static void s_vForgetItem(const MENU_ITEM* p)
{
  if (p == T_MENU_pHighlighted()) T_MENU_vHighlightedItemGoes(p->pMenuTitle);
  for (S16 i = 0; i < g_menu.numActiveMenuItems; i++)
    if (g_menu.activeMenuList[i] == p) g_menu.activeMenuList[i] = nullptr;
  for (MENU_ITEM*& pCaller : g_menu.subMenuCallingItem)
    if (pCaller == p) pCaller = nullptr;
}

void T_MENU_vFreeList(MENU_LIST* pList)
{
  MENU_ITEM* p = pList->pFirstItem;
  while (p) {
    MENU_ITEM* next = p->pNextMenu;
    s_vForgetItem(p);
    H_MEMORY_vFree(p);
    p = next;
  }
  pList->pFirstItem = pList->pLastItem = nullptr;
}

MENU_ITEM* T_MENU_pCopyItem(const MENU_ITEM* pItem)
{
  MENU_ITEM* pCopy = (MENU_ITEM*)H_MEMORY_pvMalloc(sizeof(MENU_ITEM));
  *pCopy = *pItem;
  pCopy->pNextMenu = nullptr;
  return pCopy;
}

BOOLEAN T_MENU_bInsertItem(MENU_LIST* pList, MENU_ITEM* pItem)
{
  for (MENU_ITEM* p = pList->pFirstItem; p; p = p->pNextMenu) {
    if (p->pMenuTitle != pItem->pMenuTitle) continue;
    MENU_ITEM* next = p->pNextMenu;
    *p = *pItem;
    p->pNextMenu = next;
    H_MEMORY_vFree(pItem);
    T_MENU_vRefreshDisplayStrings(p, FALSE);
    return FALSE;
  }
  pItem->pNextMenu = nullptr;
  MENU_ITEM* head = pList->pFirstItem;
  if (!head) {
    pList->pFirstItem = pList->pLastItem = pItem;
  } else if (pItem->priority == NO_PRIORITY) {
    pList->pLastItem->pNextMenu = pItem;
    pList->pLastItem = pItem;
  } else if (pItem->priority < head->priority || head->priority == NO_PRIORITY) {
    pItem->pNextMenu = head;
    pList->pFirstItem = pItem;
  } else {
    MENU_ITEM* prev = head;
    while (prev->pNextMenu && prev->pNextMenu->priority != NO_PRIORITY &&
           prev->pNextMenu->priority < pItem->priority)
      prev = prev->pNextMenu;
    pItem->pNextMenu = prev->pNextMenu;
    prev->pNextMenu = pItem;
    if (!pItem->pNextMenu) pList->pLastItem = pItem;
  }
  return TRUE;
}

BOOLEAN T_MENU_bDeleteItem(MENU_LIST* pList, DB_TEXT_TABLE pTitle)
{
  MENU_ITEM* prev = nullptr;
  for (MENU_ITEM* p = pList->pFirstItem; p; prev = p, p = p->pNextMenu) {
    if (p->pMenuTitle != pTitle) continue;
    if (prev)
      prev->pNextMenu = p->pNextMenu;
    else
      pList->pFirstItem = p->pNextMenu;
    if (pList->pLastItem == p) pList->pLastItem = prev;
    s_vForgetItem(p);
    H_MEMORY_vFree(p);
    return TRUE;
  }
  return FALSE;
}

void T_MENU_vClearFloatingMenu(S32 slot)
{
  FLOATING_MENU_TYPE* f = &g_menu.floatingMenus[slot];
  T_MENU_vFreeList(&f->list);
  f->numMenuItems = 0;
  f->pFloatingMenuName = nullptr;
}

void T_MENU_vClearSingleCenteredMenu(S32)
{
  SINGLE_CENTERED_MENU_TYPE* s = &g_menu.singleCenteredMenu;
  T_MENU_vFreeList(&s->list);
  s->numMenuItems = 0;
  s->pSingleCenteredMenuName = nullptr;
}

// ---- units and limits of value items

// The storage format of a bound key's data type; kinds no menu control can step give DF_ERROR
// rather than a fatal error.
static DATA_FORMAT s_eFormat(DATA_TYPE type)
{
  if ((S32)type < 0 || type >= NUMBER_OF_DATA_TYPES) return DF_ERROR;
  if (type == D_UNSIGNED32) return DF_UNSIGNED32;
  if (type == D_POSITION || type == D_WAYPOINT || type == D_FIXED_POINT) return DF_ERROR;
  return H_DATABASE_DataType(type);
}


static const MENU_LIMITS* s_pLimitsEntry(const MENU_LIMITS* pTable, UNIT_TYPE units)
{
  if (!pTable) return nullptr;
  for (const MENU_LIMITS* p = pTable;; p++) {
    if (p->Units == units) return p;
    if (p->Units == U_NONE) return nullptr;
  }
}

// The entry for the display unit; distances without one fall back to metres or feet.
static const MENU_LIMITS* s_pLimitsFor(const MENU_LIMITS* pTable, DATA_TYPE type, UNIT_TYPE* pUnits)
{
  const MENU_LIMITS* p = s_pLimitsEntry(pTable, *pUnits);
  if (!p && type == D_DISTANCE) {
    *pUnits = (*pUnits == U_KM || *pUnits == U_NAUT_MILES_M) ? U_METRES : U_FEET;
    p = s_pLimitsEntry(pTable, *pUnits);
  }
  if (!p) {
    p = s_pLimitsEntry(pTable, U_NONE);
    if (p) *pUnits = H_DATABASE_CurrentUnits(type);
  }
  return p;
}

static DB_DATA_TYPE s_inFormat(double d, DATA_FORMAT format)
{
  DB_DATA_TYPE v = {};
  if (format == DF_FLOAT)
    v.fVal = (F32)d;
  else if (format == DF_SIGNED32)
    v.s32Val = (S32)lrint(d);
  else
    v.u32Val = d <= 0 ? 0 : (U32)lrint(d);
  return v;
}

static double s_fromFormat(DB_DATA_TYPE v, DATA_FORMAT format)
{
  if (format == DF_FLOAT) return v.fVal;
  if (format == DF_SIGNED32) return v.s32Val;
  return v.u32Val;
}

static void s_vSetRange(DB_DATA_TYPE* pMin, DB_DATA_TYPE* pMax, DB_DATA_TYPE* pStep, const MENU_LIMITS* p,
                        DATA_FORMAT format)
{
  *pMin = s_inFormat(p->fMinimum, format);
  *pMax = s_inFormat(p->fMaximum, format);
  *pStep = s_inFormat(p->fIncrement, format);
}

static void s_vVariableSteps(MENU_ITEM* pItem, UNIT_TYPE units)
{
  M_SLIDER_PARAMETERS* s = &pItem->parameters.slider;
  if (!s->pLevels || !s->pMultipliers || !s->pLimits) return;
  U32 i = 0;
  while (s->pLimits[i].Units != units && s->pLimits[i].Units != U_NONE) i++;
  s->accelStep1 = s_inFormat(s->pLevels[i].fStep1, pItem->dataFormat);
  s->accelStep2 = s_inFormat(s->pLevels[i].fStep2, pItem->dataFormat);
  s->accelStep3 = s_inFormat(s->pLevels[i].fStep3, pItem->dataFormat);
  s->multipliers = s->pMultipliers[i];
}

static void s_vSelectorFromValue(MENU_ITEM* pItem)
{
  M_SELECTION_BOX_PARAMETERS* p = &pItem->parameters.selector;
  DB_DATA_TYPE v = {};
  H_DATABASE_bFetch(p->FourCharId, &v, nullptr, nullptr);
  p->CurSelection = 0;
  for (U32 i = 0; p->pSelectionValueArray && i < p->numberSelections && i < 256; i++) {
    U32 u32Want = p->pSelectionValueArray[i];
    if (T_MENU_bTwoBitKey(p->FourCharId) ? (v.u32Val & 0x3) == u32Want : v.u32Val == u32Want) {
      p->CurSelection = (U8)i;
      break;
    }
  }
  pItem->value = v;
}

void T_MENU_vUpdateItemUnits(MENU_ITEM* pItem)
{
  if (pItem->control == M_SELECTION_BOX) {
    s_vSelectorFromValue(pItem);
    return;
  }
  const MENU_LIMITS* pTable = nullptr;
  DB_DATA_TYPE *pMin, *pMax, *pStep;
  switch (pItem->control) {
    case M_SLIDER: case M_SLIDER_IMMEDIATE: case M_SLIDER_VARIABLE_STEP:
      pTable = pItem->parameters.slider.pLimits;
      pMin = &pItem->parameters.slider.minValue, pMax = &pItem->parameters.slider.maxValue;
      pStep = &pItem->parameters.slider.stepValue;
      break;
    case M_PROGRESS_BAR:
      pTable = pItem->parameters.progress.pLimits;
      pMin = &pItem->parameters.progress.minValue, pMax = &pItem->parameters.progress.maxValue;
      pStep = &pItem->parameters.progress.stepValue;
      break;
    case M_NUMERIC_ENTRY:
      pTable = pItem->parameters.numEntry.pLimits;
      pMin = &pItem->parameters.numEntry.minValue, pMax = &pItem->parameters.numEntry.maxValue;
      pStep = &pItem->parameters.numEntry.stepValue;
      break;
    default:
      return;
  }
  if (pItem->dataFormat == DF_ERROR) pItem->dataFormat = s_eFormat(pItem->DataType);
  if (pItem->dataFormat == DF_ERROR || pItem->dataFormat == DF_VOID_POINTER) return;
  UNIT_TYPE units = H_DATABASE_CurrentUnits(pItem->DataType);
  const MENU_LIMITS* p = s_pLimitsFor(pTable, pItem->DataType, &units);
  if (!p) return;
  s_vSetRange(pMin, pMax, pStep, p, pItem->dataFormat);
  pItem->units = units;
  pItem->unitsValue = s_inFormat(
      dConvertFromInternal(s_fromFormat(pItem->value, pItem->dataFormat), pItem->DataType, units), pItem->dataFormat);
  if (pItem->control == M_SLIDER_VARIABLE_STEP) s_vVariableSteps(pItem, units);
}

static BOOLEAN s_bBoundToKey(MENU_CONTROL c)
{
  return c == M_SLIDER || c == M_SLIDER_VARIABLE_STEP || c == M_SLIDER_IMMEDIATE || c == M_PROGRESS_BAR ||
         c == M_NUMERIC_ENTRY || c == M_ANGLE_ADJUST || c == M_CHECK_MARK;
}

static FOURCHARID s_itemKey(const MENU_ITEM* pItem)
{
  switch (pItem->control) {
    case M_SLIDER: case M_SLIDER_VARIABLE_STEP: case M_SLIDER_IMMEDIATE: return pItem->parameters.slider.FourCharId;
    case M_PROGRESS_BAR: return pItem->parameters.progress.FourCharId;
    case M_NUMERIC_ENTRY: return pItem->parameters.numEntry.FourCharId;
    case M_ANGLE_ADJUST: return pItem->parameters.angleadjust.FourCharId;
    case M_CHECK_MARK: return pItem->parameters.checkMark.FourCharId;
    default: return 0;
  }
}

static void s_vFetchValue(MENU_ITEM* pItem)
{
  DB_ATTRIBUTES attr = {};
  BOOLEAN bValid = FALSE;
  H_DATABASE_bFetch(s_itemKey(pItem), &pItem->value, &bValid, &attr);
  if (bValid && pItem->control != M_CHECK_MARK) {
    pItem->DataType = attr.DataType;
    pItem->dataFormat = s_eFormat(attr.DataType);
  }
}

// A forced refresh reads the bound value again (the menu is being opened); a plain one only
// follows the unit settings, so a value being stepped is not lost.
void T_MENU_vRefreshDisplayStrings(MENU_ITEM* pItem, BOOLEAN bForce)
{
  if (bForce && s_bBoundToKey(pItem->control)) s_vFetchValue(pItem);
  T_MENU_vUpdateItemUnits(pItem);
  T_MENU_SEAM_vItemValueText(pItem, bForce);
}

void T_MENU_vRefreshListStrings(MENU_ITEM* pFirst, BOOLEAN bForce)
{
  for (MENU_ITEM* p = pFirst; p; p = p->pNextMenu) T_MENU_vRefreshDisplayStrings(p, bForce);
}

// ---- building an item

S32 T_MENU_s32RegisterSubMenu(const DB_TEXT_TABLE* pNames, const ICON* const* pIcons, U32 index)
{
  DB_TEXT_TABLE pName = pNames ? pNames[index] : nullptr;
  const ICON* pIcon = pIcons ? pIcons[index] : nullptr;
  for (S32 slot = 0; slot < NUM_SUB_MENUS; slot++) {
    SUB_MENU* s = &g_menu.subMenus[slot];
    if (s->menuRegistered && s->pSubMenuName == pName) {
      if (pIcons && s->pHelperIcon != pIcon) s->pHelperIcon = pIcon;
      return slot;
    }
    if (!s->menuRegistered) {
      *s = SUB_MENU{};
      s->pSubMenuName = pName;
      s->pHelperIcon = pIcon;
      s->menuRegistered = TRUE;
      if (slot > g_menu.subMenuIndex) g_menu.subMenuIndex = slot;
      g_menu.u32MenusMade++;
      return slot;
    }
  }
  return -1;
}

static BOOLEAN s_bRegisterSubMenus(MENU_ITEM* pItem)
{
  M_SUB_MENU_PARAMETERS* p = &pItem->parameters.submenu;
  if (!p->pSubMenuNames) return FALSE;
  U32 n = p->numberChoices ? p->numberChoices : 1;
  for (U32 i = 0; i < n; i++) {
    S32 slot = T_MENU_s32RegisterSubMenu(p->pSubMenuNames, p->pSubMenuIcons, i);
    if (slot < 0) return FALSE;
    if (i == 0) p->subMenuID = slot;
  }
  return TRUE;
}

static S32 s_s32TabMenuSlot(const MENU_ITEM* pItem)
{
  const M_TAB_MENU_PARAMETERS* p = &pItem->parameters.tabmenu;
  for (S32 slot = 0; slot < NUM_TAB_MENUS; slot++) {
    TAB_MENU* t = &g_menu.tabMenus[slot];
    if (t->menuRegistered && t->pTabMenuName != pItem->pMenuTitle) continue;
    if (t->menuRegistered) {
      if (pItem->pMenuTitle == Pellor && p->pTabActiveIcons && p->pTabInactiveIcons)
        for (S16 i = 0; i < t->numTabs; i++) {
          t->tabs[i].pTabIconActive = p->pTabActiveIcons[i];
          t->tabs[i].pTabIconInactive = p->pTabInactiveIcons[i];
        }
      return slot;
    }
    *t = TAB_MENU{};
    t->menuRegistered = TRUE;
    t->pTabMenuName = pItem->pMenuTitle;
    t->numTabs = (S16)p->numberChoices;
    t->pTabNames = p->pTabMenuNames;
    t->pDrawDatabox = p->pDrawDatabox;
    t->activeTab = t->numTabs;
    for (S16 i = 0; i < t->numTabs; i++) {
      TAB_MENU_TAB* tab = &t->tabs[i];
      tab->pTabName = p->pTabMenuNames[i];
      tab->pTabActive = p->pTabActive ? &p->pTabActive[i] : nullptr;
      if (p->pTabActiveIcons) tab->pTabIconActive = p->pTabActiveIcons[i];
      if (p->pTabInactiveIcons) tab->pTabIconInactive = p->pTabInactiveIcons[i];
      if (t->activeTab == t->numTabs && tab->pTabActive && *tab->pTabActive) t->activeTab = i;
    }
    if (slot > g_menu.tabMenuIndex) g_menu.tabMenuIndex = slot;
    g_menu.u32MenusMade++;
    return slot;
  }
  return -1;
}

static void s_vCopyParameters(MENU_ITEM* pItem, const CONTROL_PARAMETERS* in)
{
  CONTROL_PARAMETERS* out = &pItem->parameters;
  switch (pItem->control) {
    case M_SLIDER: case M_SLIDER_IMMEDIATE: case M_SLIDER_VARIABLE_STEP:
      out->slider.FourCharId = in->slider.FourCharId;
      out->slider.valueStrSuffix = in->slider.valueStrSuffix;
      out->slider.pCtrlTextLeft = in->slider.pCtrlTextLeft;
      out->slider.pCtrlTextRight = in->slider.pCtrlTextRight;
      out->slider.pLimits = in->slider.pLimits;
      out->slider.pSelectorIcon = in->slider.pSelectorIcon;
      if (pItem->control == M_SLIDER_VARIABLE_STEP) {
        out->slider.pLevels = in->slider.pLevels;
        out->slider.pMultipliers = in->slider.pMultipliers;
      }
      break;
    case M_PROGRESS_BAR: case M_NUMERIC_ENTRY:  // the same field offsets up to pLimits
      out->progress.FourCharId = in->progress.FourCharId;
      out->progress.valueStrSuffix = in->progress.valueStrSuffix;
      out->progress.pCtrlTextLeft = in->progress.pCtrlTextLeft;
      out->progress.pCtrlTextRight = in->progress.pCtrlTextRight;
      out->progress.pLimits = in->progress.pLimits;
      break;
    case M_SELECTION_BOX:
      out->selector.FourCharId = in->selector.FourCharId;
      out->selector.pSelectionList = in->selector.pSelectionList;
      out->selector.pSelectionIcons = in->selector.pSelectionIcons;
      out->selector.pSelectionValueArray = in->selector.pSelectionValueArray;
      out->selector.numberSelections = in->selector.numberSelections;
      break;
    case M_ACTION: case M_ACTION_HOT:
      out->action = in->action;
      break;
    case M_SUB_MENU: case M_SUB_MENU_HOT:
      out->submenu.pSubMenuChoices = in->submenu.pSubMenuChoices;
      out->submenu.pSubMenuNames = in->submenu.pSubMenuNames;
      out->submenu.pSubMenuIcons = in->submenu.pSubMenuIcons;
      out->submenu.numberChoices = in->submenu.numberChoices;
      out->submenu.pt2Function = in->submenu.pt2Function;
      break;
    case M_ACTION_LIST: case M_ACTION_LIST_SHRUNKEN:
      out->actionList = in->actionList;
      out->actionList.bIsActive = FALSE;
      out->actionList.lastUsedMenuItem = 0;
      if (pItem->control == M_ACTION_LIST_SHRUNKEN) out->actionList.pSelectorIcon = nullptr;
      break;
    case M_CHECK_LIST: case M_CHECK_BOX:
      out->checkList = in->checkList;
      break;
    case M_ACTION_EXT:
      out->actionExt = in->actionExt;
      break;
    case M_ANGLE_ADJUST:
      out->angleadjust = in->angleadjust;
      out->angleadjust.accelStep1 = out->angleadjust.accelStep2 = DB_DATA_TYPE{};
      out->angleadjust.pLimits = nullptr;
      break;
    case M_LEFT_RIGHT_ACTION:
      out->leftRightAction = in->leftRightAction;
      out->leftRightAction.left.bContinuousAction = out->leftRightAction.right.bContinuousAction = FALSE;
      break;
    case M_TABBED_MENU:
      out->tabmenu = in->tabmenu;
      out->tabmenu.bIsActive = FALSE;
      break;
    case M_CHECK_MARK:
      out->checkMark.FourCharId = in->checkMark.FourCharId;
      break;
    default:
      break;
  }
}

// Mail fields of enumeration type are read as plain words: a sender's bad value is no enumerator.
static S32 s_s32Word(const void* pField)
{
  S32 v;
  memcpy(&v, pField, sizeof v);
  return v;
}

static BOOLEAN s_bControlKnown(const MENU_CONTROL* pControl)
{
  S32 c = s_s32Word(pControl);
  return c >= M_SLIDER && c <= M_CHECK_MARK;
}

MENU_ITEM* T_MENU_pMenuItemInitEntry(const MSG_ADD_MENU_ITEM* msg)
{
  const MENU_DESCRIPTOR* d = &msg->descriptor;
  if (!s_bControlKnown(&d->control)) {
    DROP(d->pMenuName, "unknown control");
    return nullptr;
  }
  MENU_ITEM* pItem = (MENU_ITEM*)H_MEMORY_pvCalloc(1, sizeof(MENU_ITEM));
  pItem->pMenuTitle = d->pMenuName;
  pItem->activeLevel = d->menuUserLevel;
  pItem->control = d->control;
  pItem->priority = d->menuPriority;
  pItem->pMenuIcon = msg->pMenuIcon;
  s_vCopyParameters(pItem, &d->parameters);
  if (s_bBoundToKey(pItem->control)) s_vFetchValue(pItem);
  // A selector starts at its stored choice: a key that reaches an item registered again while
  // its menu is open (a chart card's reload renews the map sources) may come before any redraw.
  if (pItem->control == M_SELECTION_BOX) T_MENU_vUpdateItemUnits(pItem);
  BOOLEAN bOk = TRUE;
  if (pItem->control == M_SUB_MENU || pItem->control == M_SUB_MENU_HOT) {
    pItem->value.RawData = 0;
    bOk = s_bRegisterSubMenus(pItem);
  } else if (pItem->control == M_TABBED_MENU) {
    if (d->parameters.tabmenu.numberChoices > NUM_TAB_MENU_TABS || !d->parameters.tabmenu.pTabMenuNames) {
      bOk = FALSE;
    } else {
      pItem->value.RawData = 0;
      pItem->parameters.tabmenu.tabMenuID = s_s32TabMenuSlot(pItem);
      bOk = pItem->parameters.tabmenu.tabMenuID >= 0;
    }
  } else if (pItem->control == M_ACTION_LIST || pItem->control == M_ACTION_LIST_SHRUNKEN) {
    pItem->value.RawData = 0;
  }
  if (!bOk) {
    DROP(pItem->pMenuTitle, "its sub-menus or tabbed menu cannot be registered");
    H_MEMORY_vFree(pItem);
    return nullptr;
  }
  return pItem;
}

// ---- registration handlers

static S32 s_s32FindTab(DB_TEXT_TABLE pName)
{
  for (S32 i = 0; pName && i <= g_menu.lastTabIndex && i < NUM_TAB_PRIORITIES; i++)
    if (g_menu.mainMenuTabs[i].pTabTitle == pName) return i;
  return -1;
}

U32 T_MENU_u32GetTabTitles(DB_TEXT_TABLE pTab, DB_TEXT_TABLE* pTitles, U32 u32Max)
{
  L_MUTEX_LockWait(RES_MENU);
  U32 n = 0;
  S32 i = s_s32FindTab(pTab);
  for (MENU_ITEM* p = i >= 0 ? g_menu.mainMenuTabs[i].list.pFirstItem : nullptr; p && n < u32Max; p = p->pNextMenu)
    pTitles[n++] = p->pMenuTitle;
  L_MUTEX_Unlock(RES_MENU);
  return n;
}

U32 T_MENU_u32DroppedRegistrations(void) { return s_u32Dropped.load(); }

static S32 s_s32FindSubMenu(DB_TEXT_TABLE pName)
{
  for (S32 i = 0; pName && i <= g_menu.subMenuIndex && i < NUM_SUB_MENUS; i++)
    if (g_menu.subMenus[i].menuRegistered && g_menu.subMenus[i].pSubMenuName == pName) return i;
  return -1;
}

static S32 s_s32FindInfoMenu(DB_TEXT_TABLE pName)
{
  for (S32 i = 0; pName && i <= g_menu.infoMenuIndex && i < NUM_INFO_MENUS; i++)
    if (g_menu.infoMenus[i].pInfoMenuName == pName) return i;
  return -1;
}

static TAB_MENU_TAB* s_pFindTabMenuTab(DB_TEXT_TABLE pTabMenuName, DB_TEXT_TABLE pTab, S32 last)
{
  for (S32 i = 0; i <= last && i < NUM_TAB_MENUS; i++) {
    TAB_MENU* t = &g_menu.tabMenus[i];
    if (!t->menuRegistered) break;
    if (t->pTabMenuName != pTabMenuName) continue;
    for (S16 j = 0; j < t->numTabs && j < NUM_TAB_MENU_TABS; j++)
      if (t->tabs[j].pTabName == pTab) return &t->tabs[j];
    return nullptr;
  }
  return nullptr;
}

static S32 s_s32FindFloating(DB_TEXT_TABLE pName)
{
  for (S32 i = 0; pName && i < NUM_FLOATING_MENUS; i++)
    if (g_menu.floatingMenus[i].pFloatingMenuName == pName) return i;
  return -1;
}

// ---- registrations waiting for their menu
//
// The tasks start side by side: an item may come before the task that owns its menu (a tab, a
// sub-menu, an info menu, a tabbed menu or a pane's Swiftel menu) has registered that menu. It
// is kept here and placed when the menu comes; a menu that never comes (its subsystem is not in
// this build) keeps it for good, which the log says once per menu.

static const S32 NUM_WAITING_ITEMS = 200;
static const S32 NUM_SAID = 64;

typedef struct {
  BOOLEAN bUsed;
  MSG_ADD_MENU_ITEM msg;
} WAITING_ITEM;

static WAITING_ITEM s_waiting[NUM_WAITING_ITEMS];
static S32 s_nWaiting;
// The menus whose wait the log has told, by name (Swiftel menus by view and pane).
typedef struct {
  DB_TEXT_TABLE pName;
  LAYER_ID view;
  SPLIT_WINDOW_TYPE pane;
} SAID_WAIT;
static SAID_WAIT s_said[NUM_SAID];
static S32 s_nSaid;

static BOOLEAN s_bSamePlace(const MSG_ADD_MENU_ITEM* a, const MSG_ADD_MENU_ITEM* b)
{
  return a->pTabName == b->pTabName && a->pSubMenuName == b->pSubMenuName && a->pInfoMenuName == b->pInfoMenuName &&
         a->pTabMenuName == b->pTabMenuName && a->descriptor.pTabMenuTab == b->descriptor.pTabMenuTab &&
         a->view == b->view && a->splitType == b->splitType;
}

// The menu an item waits for, as the log names it.
static void s_vDescribeMenu(const MSG_ADD_MENU_ITEM* msg, char* pcOut, size_t size)
{
  if (msg->pTabName) snprintf(pcOut, size, "the tab '%s'", s_pcText(msg->pTabName));
  else if (msg->pSubMenuName) snprintf(pcOut, size, "the sub-menu '%s'", s_pcText(msg->pSubMenuName));
  else if (msg->pInfoMenuName) snprintf(pcOut, size, "the info menu '%s'", s_pcText(msg->pInfoMenuName));
  else if (msg->pTabMenuName)
    snprintf(pcOut, size, "the tab '%s' of the tabbed menu '%s'", s_pcText(msg->descriptor.pTabMenuTab),
             s_pcText(msg->pTabMenuName));
  else snprintf(pcOut, size, "the Swiftel menu of view %d pane %d", (int)msg->view, (int)msg->splitType);
}

static DB_TEXT_TABLE s_pMenuName(const MSG_ADD_MENU_ITEM* msg)
{
  if (msg->pTabName) return msg->pTabName;
  if (msg->pSubMenuName) return msg->pSubMenuName;
  if (msg->pInfoMenuName) return msg->pInfoMenuName;
  return msg->pTabMenuName;
}

// TRUE the first time this menu is waited for.
static BOOLEAN s_bFirstWaitFor(const MSG_ADD_MENU_ITEM* msg)
{
  const DB_TEXT_TABLE pName = s_pMenuName(msg);
  for (S32 i = 0; i < s_nSaid; i++)
    if (s_said[i].pName == pName && (pName || (s_said[i].view == msg->view && s_said[i].pane == msg->splitType)))
      return FALSE;
  if (s_nSaid < NUM_SAID) s_said[s_nSaid++] = SAID_WAIT{pName, msg->view, msg->splitType};
  return TRUE;
}

// The copy of a waiting item that the placement pass hands back to s_vRegisterMenuItem: when it
// waits again it has no twin among the waiting (a registration replaces its twin), so only the
// first free slot is looked for.
static const MSG_ADD_MENU_ITEM* s_pReturning;

static void s_vKeepWaiting(const MSG_ADD_MENU_ITEM* msg)
{
  const BOOLEAN bReturning = msg == s_pReturning;
  S32 free = -1;
  for (S32 i = 0; i < NUM_WAITING_ITEMS; i++) {
    WAITING_ITEM* w = &s_waiting[i];
    if (!w->bUsed) {
      if (free < 0) free = i;
      if (bReturning) break;
      continue;
    }
    // A later registration of the same item replaces the one that waits, as it would in its menu.
    if (!bReturning && w->msg.descriptor.pMenuName == msg->descriptor.pMenuName && s_bSamePlace(&w->msg, msg)) {
      w->msg = *msg;
      return;
    }
  }
  char menu[120];
  if (free < 0) {
    s_u32Dropped++;
    s_vDescribeMenu(msg, menu, sizeof menu);
    log_me("[%d]%s: dropped: '%s' for %s: too many items wait for their menus", __LINE__, __func__,
           s_pcText(msg->descriptor.pMenuName), menu);
    return;
  }
  s_waiting[free].bUsed = TRUE;
  s_waiting[free].msg = *msg;
  s_nWaiting++;
  if (s_bFirstWaitFor(msg)) {
    s_vDescribeMenu(msg, menu, sizeof menu);
    log_me("[%d]%s: '%s' waits for %s, not registered yet", __LINE__, __func__, s_pcText(msg->descriptor.pMenuName),
           menu);
  }
}

// Waiting items that an unregistration names are forgotten with it.
static void s_vForgetWaiting(const MSG_REMOVE_MENU* msg)
{
  for (WAITING_ITEM& w : s_waiting) {
    if (!w.bUsed || w.msg.descriptor.pMenuName != msg->pMenuName) continue;
    const MSG_ADD_MENU_ITEM* m = &w.msg;
    BOOLEAN bNamed;
    if (msg->pTabName) bNamed = m->pTabName == msg->pTabName;
    else if (msg->pSubMenuName) bNamed = !m->pTabName && m->pSubMenuName == msg->pSubMenuName;
    else if (msg->pTabMenuName)
      bNamed = !m->pTabName && !m->pSubMenuName && !m->pInfoMenuName && m->pTabMenuName == msg->pTabMenuName &&
               m->descriptor.pTabMenuTab == msg->pTabMenuTab;
    else
      bNamed = !m->pTabName && !m->pSubMenuName && !m->pInfoMenuName && !m->pTabMenuName &&
               (msg->view == USED_BY_ALL ||
                (m->view == msg->view && (msg->splitType == SPLIT_FULL_WINDOW || m->splitType == msg->splitType)));
    if (bNamed) {
      w.bUsed = FALSE;
      s_nWaiting--;
    }
  }
}

static void s_vRegisterMenuItem(const MSG_ADD_MENU_ITEM* msg);

// The count of menus made when the last placement pass began: a waiting item was tried against
// the menus of then, and can be placed only once another has come.
static U32 s_u32MenusAtPass;

// Places every waiting item whose menu has come; an item placed may bring the sub-menus others
// wait for, so the list is walked until no more can be placed.
static void s_vPlaceWaiting(void)
{
  static BOOLEAN s_bPlacing = FALSE;
  if (s_bPlacing) return;
  s_bPlacing = TRUE;
  for (BOOLEAN bPlaced = TRUE; bPlaced && s_nWaiting > 0;) {
    bPlaced = FALSE;
    for (WAITING_ITEM& w : s_waiting) {
      if (!w.bUsed) continue;
      const S32 before = s_nWaiting;
      MSG_ADD_MENU_ITEM msg = w.msg;
      w.bUsed = FALSE;
      s_nWaiting--;
      s_pReturning = &msg;
      s_vRegisterMenuItem(&msg);
      s_pReturning = nullptr;
      if (s_nWaiting < before) bPlaced = TRUE;
    }
  }
  s_bPlacing = FALSE;
}

static void s_vRegisterTab(const MSG_ADD_MENU_TAB* msg)
{
  S32 slot = s_s32Word(&msg->priority);
  if (slot < 0 || slot >= NUM_TAB_PRIORITIES) {
    DROP(msg->pTabName, "tab slot out of range");
    return;
  }
  MENU_TAB* t = &g_menu.mainMenuTabs[slot];
  t->pTabTitle = msg->pTabName;
  t->bTabActive = TRUE;
  t->pTabIcon = msg->pTabIcon;
  t->activeLevel = msg->menuUserLevel;
  if (slot > g_menu.lastTabIndex) g_menu.lastTabIndex = slot;
  g_menu.u32MenusMade++;
  T_MENU_vUpdateActiveMenuList();
}

static void s_vRegisterSubMenu(const MSG_ADD_SUB_MENU* msg)
{
  const ICON* const icons[1] = {msg->pMenuIcon};
  DB_TEXT_TABLE names[1] = {msg->pSubMenuName};
  // A registered name keeps its icon here, unlike the sub-menus of an item.
  if (s_s32FindSubMenu(msg->pSubMenuName) >= 0) return;
  if (T_MENU_s32RegisterSubMenu(names, icons, 0) < 0) DROP(msg->pSubMenuName, "sub-menu table full");
}

// The first free slot, set up with copies of the all-views items; -1 when all are in use.
static S32 s_s32NewHotMenu(LAYER_ID view, SPLIT_WINDOW_TYPE type)
{
  for (S32 slot = 0; slot < NUM_HOT_MENUS; slot++) {
    HOT_MENU* h = &g_menu.hotMenus[slot];
    if (h->view != USED_BY_NONE) continue;
    *h = HOT_MENU{};
    h->view = view;
    h->type = type;
    g_menu.u32MenusMade++;
    for (MENU_ITEM* p = g_menu.savedHotMenuItems.list.pFirstItem; p; p = p->pNextMenu)
      T_MENU_bInsertItem(&h->list, T_MENU_pCopyItem(p));
    return slot;
  }
  return -1;
}

static void s_vRegisterHotMenu(const MSG_ADD_HOT_MENU* msg)
{
  if (msg->view == USED_BY_NONE) return;
  for (const HOT_MENU& h : g_menu.hotMenus)
    if (h.view == msg->view && h.type == msg->type) return;
  if (s_s32NewHotMenu(msg->view, msg->type) < 0) {
    s_u32Dropped++;
    log_me("[%d]%s: dropped: the Swiftel menu of view %d pane %d: table full", __LINE__, __func__, (int)msg->view,
           (int)msg->type);
  }
}

static void s_vRegisterInfoMenu(const MSG_ADD_INFO_MENU* msg)
{
  for (S32 i = 0; i < NUM_INFO_MENUS; i++) {
    INFO_MENU_TYPE* m = &g_menu.infoMenus[i];
    if (m->pInfoMenuName && m->pInfoMenuName != msg->pInfoMenuName) continue;
    if (!m->pInfoMenuName) g_menu.u32MenusMade++;
    m->pInfoMenuName = msg->pInfoMenuName;
    if (i > g_menu.infoMenuIndex) g_menu.infoMenuIndex = i;
    return;
  }
  DROP(msg->pInfoMenuName, "info menu table full");
}

static void s_vAddToList(MENU_LIST* pList, S16* pCount, MENU_ITEM* pItem, BOOLEAN bRebuild = TRUE)
{
  if (!T_MENU_bInsertItem(pList, pItem)) return;
  if (pCount) (*pCount)++;
  if (bRebuild) T_MENU_vUpdateActiveMenuList();
}

static void s_vPlaceHotItem(const MSG_ADD_MENU_ITEM* msg, MENU_ITEM* pItem)
{
  if (msg->view == USED_BY_ALL) {
    BOOLEAN bAny = FALSE;
    for (HOT_MENU& h : g_menu.hotMenus) {
      if (h.view == USED_BY_NONE) continue;
      bAny = TRUE;
      s_vAddToList(&h.list, &h.numMenuItems, T_MENU_pCopyItem(pItem));
      s_vAddToList(&g_menu.savedHotMenuItems.list, &g_menu.savedHotMenuItems.numMenuItems, T_MENU_pCopyItem(pItem),
                   FALSE);
    }
    if (!bAny) DROP(pItem->pMenuTitle, "an all-views item before any Swiftel menu");
    H_MEMORY_vFree(pItem);
    return;
  }
  BOOLEAN bViewKnown = FALSE;
  for (const HOT_MENU& h : g_menu.hotMenus) bViewKnown = bViewKnown || h.view == msg->view;
  if (!bViewKnown && s_s32NewHotMenu(msg->view, msg->splitType) < 0) DROP(pItem->pMenuTitle, "Swiftel menu table full");
  BOOLEAN bPlaced = FALSE;
  for (HOT_MENU& h : g_menu.hotMenus) {
    if (h.view != msg->view || h.type != msg->splitType) continue;
    s_vAddToList(&h.list, &h.numMenuItems, bPlaced ? T_MENU_pCopyItem(pItem) : pItem);
    bPlaced = TRUE;
  }
  if (!bPlaced) H_MEMORY_vFree(pItem);
}

// A view with Swiftel menus of other panes only: the pane's own is still to be announced.
static BOOLEAN s_bHotPaneToCome(const MSG_ADD_MENU_ITEM* msg)
{
  if (msg->view == USED_BY_ALL) return FALSE;
  BOOLEAN bViewKnown = FALSE;
  for (const HOT_MENU& h : g_menu.hotMenus) {
    if (h.view != msg->view) continue;
    if (h.type == msg->splitType) return FALSE;
    bViewKnown = TRUE;
  }
  return bViewKnown;
}

static void s_vRegisterMenuItem(const MSG_ADD_MENU_ITEM* msg)
{
  MENU_LIST* pList = nullptr;
  S16* pCount = nullptr;
  BOOLEAN bRebuild = TRUE;
  if (msg->pTabName) {
    S32 i = s_s32FindTab(msg->pTabName);
    if (i >= 0) pList = &g_menu.mainMenuTabs[i].list, pCount = &g_menu.mainMenuTabs[i].numMenuItems;
  } else if (msg->pSubMenuName) {
    S32 i = s_s32FindSubMenu(msg->pSubMenuName);
    if (i >= 0) pList = &g_menu.subMenus[i].list, pCount = &g_menu.subMenus[i].numMenuItems;
  } else if (msg->pInfoMenuName) {
    S32 i = s_s32FindInfoMenu(msg->pInfoMenuName);
    if (i >= 0) pList = &g_menu.infoMenus[i].list, pCount = &g_menu.infoMenus[i].numMenuItems;
  } else if (msg->pTabMenuName) {
    TAB_MENU_TAB* tab = s_pFindTabMenuTab(msg->pTabMenuName, msg->descriptor.pTabMenuTab, g_menu.tabMenuIndex);
    if (tab) pList = &tab->list;
  } else if (msg->splitType == SPLIT_QUICK_WINDOW) {
    pList = &g_menu.quickMenu.list, pCount = &g_menu.quickMenu.numMenuItems, bRebuild = FALSE;
  } else {
    if (s_bHotPaneToCome(msg)) {
      s_vKeepWaiting(msg);
      return;
    }
    MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(msg);
    if (pItem) s_vPlaceHotItem(msg, pItem);
    return;
  }
  if (!pList) {
    s_vKeepWaiting(msg);
    return;
  }
  MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(msg);
  if (pItem) s_vAddToList(pList, pCount, pItem, bRebuild);
}

static void s_vRegisterFloatingMenu(const MSG_ADD_FLOATING_MENU* msg)
{
  if (g_menu.activeMenu == FLOATING_MENU) return;
  S32 slot = NUM_FLOATING_MENUS - 1;
  for (S32 i = 0; i < NUM_FLOATING_MENUS; i++) {
    DB_TEXT_TABLE pName = g_menu.floatingMenus[i].pFloatingMenuName;
    if (!pName || pName == msg->pFloatingMenuName) {
      slot = i;
      break;
    }
  }
  T_MENU_vClearFloatingMenu(slot);
  FLOATING_MENU_TYPE* f = &g_menu.floatingMenus[slot];
  f->pFloatingMenuName = msg->pFloatingMenuName;
  f->GoToKeyHandler = msg->GoToKeyHandler;
  f->ExitKeyHandler = msg->ExitKeyHandler;
  f->bDisplayAltName = msg->bDisplayAltName;
  if (msg->bDisplayAltName) {
    U_WSTRING_vw_strncpy(f->aStrAltName, msg->aStrAltName, MENU_ALT_NAME_SIZE - 2, FALSE);
    f->aStrAltName[MENU_ALT_NAME_SIZE - 2] = f->aStrAltName[MENU_ALT_NAME_SIZE - 1] = 0;
  }
}

static void s_vRegisterFloatingItem(const MSG_ADD_MENU_ITEM* msg)
{
  S32 slot = s_s32FindFloating(msg->pTabName);
  if (slot < 0) {
    // Not kept: a floating menu registers all its items afresh each time it opens.
    static DB_TEXT_TABLE s_apTold[NUM_SAID];
    static S32 s_nTold;
    BOOLEAN bTold = FALSE;
    for (S32 i = 0; i < s_nTold; i++) bTold = bTold || s_apTold[i] == msg->pTabName;
    if (!bTold && s_nTold < NUM_SAID) {
      s_apTold[s_nTold++] = msg->pTabName;
      log_me("[%d]%s: '%s' left for the floating menu '%s' to register when it opens", __LINE__, __func__,
             s_pcText(msg->descriptor.pMenuName), s_pcText(msg->pTabName));
    }
    return;
  }
  MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(msg);
  if (!pItem) return;
  pItem->bActive = TRUE;
  s_vAddToList(&g_menu.floatingMenus[slot].list, &g_menu.floatingMenus[slot].numMenuItems, pItem);
}

static void s_vRegisterSingleCenteredItem(const MSG_ADD_SINGLE_CENTERED_MENU_ITEM* msg)
{
  MSG_ADD_MENU_ITEM add = {};
  add.pMenuIcon = msg->pMenuIcon;
  add.descriptor = msg->descriptor;
  MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(&add);
  if (!pItem) return;
  T_MENU_vOpenSingleCentered(pItem, msg->bDisplayMenu, msg->bLoopSelection);
  H_MEMORY_vFree(pItem);
}

static void s_vUnregisterTab(const MSG_REMOVE_TAB* msg)
{
  S32 i = s_s32FindTab(msg->pTabName);
  if (i < 0) return;  // not shown: nothing to take away
  g_menu.mainMenuTabs[i].pTabTitle = nullptr;
  g_menu.mainMenuTabs[i].bTabActive = FALSE;
  if (g_menu.activeTab == i) {
    g_menu.activeTab = 0;
    for (S32 t = SETUP_TAB_PRIORITY; t <= g_menu.lastTabIndex && t < NUM_TAB_PRIORITIES; t++)
      if (g_menu.mainMenuTabs[t].bTabActive) {
        g_menu.activeTab = t;
        break;
      }
  }
  T_MENU_vUpdateActiveMenuList();
}

static void s_vDeleteAndRebuild(MENU_LIST* pList, S16* pCount, DB_TEXT_TABLE pTitle)
{
  if (!T_MENU_bDeleteItem(pList, pTitle)) return;
  if (pCount && *pCount > 0) (*pCount)--;
  T_MENU_vUpdateActiveMenuList();
}

static void s_vUnregisterMenuItem(const MSG_REMOVE_MENU* msg)
{
  if (s_nWaiting > 0) s_vForgetWaiting(msg);
  if (msg->pTabName) {
    S32 i = s_s32FindTab(msg->pTabName);
    if (i >= 0) s_vDeleteAndRebuild(&g_menu.mainMenuTabs[i].list, &g_menu.mainMenuTabs[i].numMenuItems, msg->pMenuName);
  } else if (msg->pSubMenuName) {
    S32 i = s_s32FindSubMenu(msg->pSubMenuName);
    if (i >= 0) s_vDeleteAndRebuild(&g_menu.subMenus[i].list, &g_menu.subMenus[i].numMenuItems, msg->pMenuName);
  } else if (msg->pTabMenuName) {
    TAB_MENU_TAB* tab = s_pFindTabMenuTab(msg->pTabMenuName, msg->pTabMenuTab, NUM_TAB_MENUS - 1);
    if (tab) s_vDeleteAndRebuild(&tab->list, nullptr, msg->pMenuName);
  } else {
    BOOLEAN bAll = msg->view == USED_BY_ALL;
    if (bAll) s_vDeleteAndRebuild(&g_menu.savedHotMenuItems.list, &g_menu.savedHotMenuItems.numMenuItems, msg->pMenuName);
    for (HOT_MENU& h : g_menu.hotMenus) {
      if (h.view == USED_BY_NONE) continue;
      BOOLEAN bMatch = bAll || (h.view == msg->view && (msg->splitType == SPLIT_FULL_WINDOW || h.type == msg->splitType));
      if (bMatch) s_vDeleteAndRebuild(&h.list, &h.numMenuItems, msg->pMenuName);
    }
  }
}

static void s_vUnregisterFloatingMenu(const MSG_REMOVE_FLOATING_MENU* msg)
{
  if (g_menu.activeMenu != FLOATING_MENU) return;
  S32 slot = s_s32FindFloating(msg->pFloatingMenuName);
  if (slot >= 0 && slot != g_menu.activeMenuItemIndex) T_MENU_vClearFloatingMenu(slot);
}

static void s_vUnregisterFloatingItem(const MSG_REMOVE_MENU* msg)
{
  if (g_menu.activeMenu != FLOATING_MENU) return;
  S32 slot = s_s32FindFloating(msg->pTabName);
  if (slot >= 0)
    s_vDeleteAndRebuild(&g_menu.floatingMenus[slot].list, &g_menu.floatingMenus[slot].numMenuItems, msg->pMenuName);
}

static void s_vUnregisterSingleCentered(const MSG_REMOVE_SINGLE_CENTERED_MENU* msg)
{
  if (g_menu.activeMenu != SINGLE_CENTERED_MENU) return;
  if (msg->pSingleCenteredMenuName == g_menu.singleCenteredMenu.pSingleCenteredMenuName &&
      g_menu.activeMenuItemIndex != 0)
    T_MENU_vClearSingleCenteredMenu(0);
}

// ---- settings changes

static void s_vChangeMenuActiveLevel(DB_TEXT_TABLE pTab, DB_TEXT_TABLE pTitle, MENU_USER_LEVEL level)
{
  S32 i = s_s32FindTab(pTab);
  if (i < 0) return;
  for (MENU_ITEM* p = g_menu.mainMenuTabs[i].list.pFirstItem; p; p = p->pNextMenu)
    if (p->pMenuTitle == pTitle) {
      p->activeLevel = level;
      break;
    }
  T_MENU_vUpdateActiveMenuList();
}

static void s_vAskLanguageMode(U32 u32Entry, DB_TEXT_TABLE pTitle, U32 u32Before)
{
  s_u32LanguageBefore.store(u32Before);
  s_languageChange.store(LANGUAGE_CHANGE_ASKED);
  T_MENU_SEAM_vLanguageWarning(pTitle[u32Entry], Change_Language_Set_Warning[u32Entry],
                               T_MENU_vCancelLanguageModeChange, T_MENU_vConfirmLanguageModeChange);
}

static void s_vNewLanguage(U32 u32Language)
{
  U_WSTRING_vUpdateCurrentLanguage();
  if (!U_WSTRING_bIsUnicodeLanguage())
    G_TRUETYPE_vSelectFontSet(u32Language == LANGUAGE_CROATIAN || u32Language == LANGUAGE_RUSSIAN ||
                                      u32Language == LANGUAGE_BULGARIAN
                                  ? 1
                                  : 0);
  T_MENU_vUpdateActiveMenuList();
  U32 u32Before = s_u32LanguageInForce;
  s_u32LanguageInForce = u32Language;
  if (s_languageChange.load() != LANGUAGE_CHANGE_NONE) return;
  U32 u32Set = 0;
  H_DATABASE_bFetchU32(FCC("SLNS"), &u32Set, nullptr, nullptr);
  if (u32Language == LANGUAGE_ENGLISH_UNICODE && u32Set == 0)
    s_vAskLanguageMode(LANGUAGE_ENGLISH_UNICODE, Asian_Mode, u32Before);
  else if (u32Language == LANGUAGE_ENGLISH && u32Set == 1)
    s_vAskLanguageMode(LANGUAGE_ENGLISH, International_Mode, u32Before);
}

static void s_vDataBoxSwitched(U32 u32Value)
{
  if (g_menu.menuLevel <= 0 || g_menu.menuLevel > MAX_MENU_LEVEL) return;
  g_menu.menuItemRange[g_menu.menuLevel - 1].s32_LastActiveMenuIndex += u32Value ? 1 : -1;
}

static void s_vHandleNewData(const MESSAGE_NEW_DATA* msg)
{
  U32 u32 = msg->dbValue.u32Val;
  switch (msg->FourCharId) {
    case FCC("SDt0"): case FCC("SDt1"): case FCC("SDt2"): s_vDataBoxSwitched(u32); break;
    case FCC("SLNG"): s_vNewLanguage(u32); break;
    case FCC("SDBO"): {
      MENU_USER_LEVEL level = u32 == 2 ? M_ADVANCED : M_SUPER_USER;
      s_vChangeMenuActiveLevel(Setup, Select_Readouts, level);
      s_vChangeMenuActiveLevel(Setup, Select_CNavigating_Readouts, level);
      break;
    }
    case FCC("SBMO"): g_menu.bBluetoothMobileOn = u32 ? TRUE : FALSE; break;
    case FCC("CUSR"): T_MENU_vUpdateActiveMenuList(); break;
    case FCC("CVAS"): case FCC("CVEW"):
      if (g_menu.activeMenu == SWIFTEL_MENU) T_MENU_vUpdateActiveHotMenu();
      break;
    case FCC("IPCS"):
      if (T_MENU_SEAM_bGPSDetected()) L_SEMA_Signal(SEMA_GPS_DETECTED);
      T_MENU_vUpdateActiveMenuList();
      break;
    default: break;
  }
}

// ---- language-mode answers

void T_MENU_vCancelLanguageModeChange(void)
{
  int expected = LANGUAGE_CHANGE_ASKED;
  if (!s_languageChange.compare_exchange_strong(expected, LANGUAGE_CHANGE_NONE)) return;
  T_MENU_vClick(TRUE);
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), s_u32LanguageBefore.load(), P_NORMAL);
}

// Only the answer to a question still open confirms: a late or repeated call after No (or
// after the first Yes) wipes nothing.
void T_MENU_vConfirmLanguageModeChange(void)
{
  int expected = LANGUAGE_CHANGE_ASKED;
  if (!s_languageChange.compare_exchange_strong(expected, LANGUAGE_CHANGE_CONFIRMED)) return;
  U32 u32Set = 0;
  H_DATABASE_bFetchU32(FCC("SLNS"), &u32Set, nullptr, nullptr);
  if (u32Set == 0) log_me("[%d]%s: switching to the Asian language set", __LINE__, __func__);
  H_DATABASE_bUpdateValueU32(FCC("SLNS"), u32Set == 0 ? 1 : 0, P_NORMAL);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SDBV"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateValueBoolean(FCC("SRDF"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("SSRD"), TRUE, P_NORMAL);
  U32 u32Nav = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TNAV"), &u32Nav, &bValid, nullptr) || !bValid) return;
  MSG_WIPE_FLASH* wipe = (MSG_WIPE_FLASH*)H_MEMORY_pvCalloc(1, sizeof(MSG_WIPE_FLASH));
  wipe->header.Cmd = CMD_ID_NAV_WIPE_FLASH;
  if (L_MBOX_Send((MBOX)u32Nav, &wipe->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(wipe);
}

// ---- the task

static void s_vSaveUserMode(void)
{
  U32 u32Mode = T_MENU_u32UserMode();
  H_DATABASE_bUpdateValueU32(FCC("SUSR"), u32Mode == M_ADVANCED ? M_ADVANCED : M_BASIC, P_NORMAL);
}

static void s_vHandleRunSystem(void)
{
  U32 u32State = 0, u32Mode = M_BASIC, u32Saved = 0;
  BOOLEAN bValid = FALSE;
  H_DATABASE_bFetchU32(FCC("CCST"), &u32State, nullptr, nullptr);
  if (u32State != STATE_POINT_OF_SALE && H_DATABASE_bFetchU32(FCC("SUSR"), &u32Saved, &bValid, nullptr) && bValid)
    u32Mode = u32Saved;
  H_DATABASE_bUpdateValueU32(FCC("CUSR"), u32Mode, P_NORMAL);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CUSR"), M_MENU, TRUE, FALSE, FALSE);
  if (!g_menu.bMenuKeyBase) {
    T_MENU_vTakeKeys(KEY_BIT_MENU, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_EXCLUSIVE);
    g_menu.bMenuKeyBase = g_menu.au8KeysHeld[s_keyIndex(KEY_BIT_MENU)] > 0;
  }
  U_MENU_bRegisterMainSelectorMenu(User_Mode, Setup, MENU_USER_MODE, FCC("CUSR"), 2, s_apUserModeChoices,
                                   s_au32UserModeValues, M_BASIC);
}

static void s_vResetPosition(void)
{
  g_menu.activeTab = 0;
  for (S32 t = SETUP_TAB_PRIORITY; t <= g_menu.lastTabIndex && t < NUM_TAB_PRIORITIES; t++)
    if (g_menu.mainMenuTabs[t].bTabActive) {
      g_menu.activeTab = t;
      break;
    }
  H_DATABASE_bUpdateValueU32(FCC("CUSR"), M_BASIC, P_NORMAL);
  T_MENU_vCloseMenus();
}

static void s_vReleaseExitTimer(void)
{
  if (!g_menu.pExitTimer) return;
  L_TIMER_Stop(g_menu.pExitTimer);
  L_TIMER_Release(g_menu.pExitTimer);
  g_menu.pExitTimer = nullptr;
  T_MENU_vGiveKeys(KEY_BIT_EXIT);
}

static BOOLEAN s_bSliderLike(const MENU_ITEM* p, const MSG_KEY_CHANGE* msg)
{
  if (p->control == M_SLIDER || p->control == M_SLIDER_IMMEDIATE || p->control == M_ANGLE_ADJUST) return TRUE;
  return p->control == M_SLIDER_VARIABLE_STEP && msg->key == KEY_BIT_CURSOR &&
         (msg->cursor == CURSOR_EAST || msg->cursor == CURSOR_WEST);
}

static void s_vKeyChange(const MSG_KEY_CHANGE* msg)
{
  if (msg->state == KEY_DOWN) T_MENU_vEndRowHold();
  if (g_menu.pExitTimer) {
    if (msg->key == KEY_BIT_EXIT) return;  // swallowed: the menu just closed
    s_vReleaseExitTimer();
    L_SEMA_SetPending(SEMA_TIMER_EXIT_KEY);
  }
  T_MENU_vHandleKeys(msg);
  if (msg->state != KEY_DOWN) return;
  MENU_ITEM* p = T_MENU_pHighlighted();
  if (!p) return;
  if (s_bSliderLike(p, msg))
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
  else
    T_MENU_SEAM_vRequestExpeditedViewUpdate();
}

static void s_vDispatch(GENERIC_MESSAGE* mail)
{
  switch (mail->Cmd) {
    case CMD_ID_SHUTDOWN:
      s_vSaveUserMode();
      T_MENU_vCloseMenus();
      T_MENU_vGiveKeys(KEY_BIT_MENU, TRUE);
      g_menu.bMenuKeyBase = FALSE;
      break;
    case CMD_ID_NEW_DATA: s_vHandleNewData((MESSAGE_NEW_DATA*)mail); break;
    case CMD_ID_RESET_POS: s_vResetPosition(); break;
    case CMD_ID_REGISTER_MENU_TAB: s_vRegisterTab((MSG_ADD_MENU_TAB*)mail); break;
    case CMD_ID_REGISTER_MENU_ITEM: s_vRegisterMenuItem((MSG_ADD_MENU_ITEM*)mail); break;
    case CMD_ID_REGISTER_SUB_MENU: s_vRegisterSubMenu((MSG_ADD_SUB_MENU*)mail); break;
    case CMD_ID_REGISTER_HOT_MENU: s_vRegisterHotMenu((MSG_ADD_HOT_MENU*)mail); break;
    case CMD_ID_REGISTER_INFO_MENU: s_vRegisterInfoMenu((MSG_ADD_INFO_MENU*)mail); break;
    case CMD_ID_REGISTER_FLOATING_MENU: s_vRegisterFloatingMenu((MSG_ADD_FLOATING_MENU*)mail); break;
    case CMD_ID_UNREGISTER_FLOATING_MENU: s_vUnregisterFloatingMenu((MSG_REMOVE_FLOATING_MENU*)mail); break;
    case CMD_ID_REGISTER_FLOATING_MENU_ITEM: s_vRegisterFloatingItem((MSG_ADD_MENU_ITEM*)mail); break;
    case CMD_ID_UNREGISTER_FLOATING_MENU_ITEM: s_vUnregisterFloatingItem((MSG_REMOVE_MENU*)mail); break;
    case CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU:
      s_vUnregisterSingleCentered((MSG_REMOVE_SINGLE_CENTERED_MENU*)mail);
      break;
    case CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM:
      s_vRegisterSingleCenteredItem((MSG_ADD_SINGLE_CENTERED_MENU_ITEM*)mail);
      break;
    case CMD_ID_UNREGISTER_MENU_TAB: s_vUnregisterTab((MSG_REMOVE_TAB*)mail); break;
    case CMD_ID_UNREGISTER_MENU_ITEM: s_vUnregisterMenuItem((MSG_REMOVE_MENU*)mail); break;
    case CMD_ID_ACTIVATE_FLOATING_MENU: T_MENU_vActivateFloatingMenu((MSG_ACTIVATE_FLOATING_MENU*)mail); break;
    case CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU:
      T_MENU_vActivateSingleCenteredMenu((MSG_ACTIVATE_SINGLE_CENTERED_MENU*)mail);
      break;
    case CMD_ID_ACTIVATE_INFO_MENU: T_MENU_vActivateInfoMenu((MSG_ACTIVATE_INFO_MENU*)mail); break;
    case CMD_ID_ACTIVATE_HOT_MENU: T_MENU_vActivateSpecifiedHotMenu((MSG_ACTIVATE_HOT_MENU*)mail); break;
    case CMD_ID_CLEAR_MENU:
      T_MENU_vCloseMenus();
      T_MENU_SEAM_vNavGroupShutdown();
      break;
    case CMD_ID_HIDE_MENU: g_menu.bMenuHidden = TRUE; break;
    case CMD_ID_RESTORE_MENU: g_menu.bMenuHidden = FALSE; break;
    case CMD_ID_KEY_CHANGE: s_vKeyChange((MSG_KEY_CHANGE*)mail); break;
    case CMD_ID_RUN_SYSTEM: s_vHandleRunSystem(); break;
    default: log_me("[%d]%s: ignored command %d", __LINE__, __func__, (int)mail->Cmd); break;
  }
  // Any mail may have brought a waiting item's menu: a registration, an item that brings its
  // sub-menus or tabbed menu, or a tab that a change of the user mode shows. Until one comes the
  // items that wait stay as they are, whatever mail passes (a unit whose items wait for a
  // subsystem it does not have handles tens of thousands).
  if (s_nWaiting > 0 && g_menu.u32MenusMade != s_u32MenusAtPass) {
    s_u32MenusAtPass = g_menu.u32MenusMade;
    s_vPlaceWaiting();
  }
}

static void s_vInit(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_MENU_vMain", (long)syscall(SYS_gettid));
  if (H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error("t_menu", __LINE__, "Somebody else registered the Menu Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  L_MUTEX_LockWait(RES_MENU);
  g_menu = MENU_STATE{};
  g_menu.activeMenu = NO_MENU;
  for (WAITING_ITEM& w : s_waiting) w.bUsed = FALSE;
  s_nWaiting = s_nSaid = 0;
  s_u32MenusAtPass = g_menu.u32MenusMade;
  T_MENU_vEndRowHold();
  L_MUTEX_Unlock(RES_MENU);
  s_languageChange.store(LANGUAGE_CHANGE_NONE);
  T_VIEW_vBetweenCompositions([](void*) { U_WSTRING_vUpdateCurrentLanguage(); }, nullptr);
  s_u32LanguageInForce = (U32)nCurrentLanguage();
  H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), M_MENU, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CVEW"), M_MENU, TRUE, FALSE, FALSE);
  BOOLEAN bOn = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SBMO"), &bOn, nullptr, nullptr);
  g_menu.bBluetoothMobileOn = bOn;
  H_DATABASE_bRegisterForDataWithConditions(FCC("SBMO"), M_MENU, TRUE, FALSE, TRUE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CVAS"), M_MENU, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("IPCS"), M_MENU, TRUE, FALSE, FALSE);
  H_DATABASE_bUpdateEverythingU32(FCC("CMNU"), NO_MENU, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  g_menu.bIceModel = MODEL_bIceModel();
  for (FOURCHARID id : {(FOURCHARID)FCC("SDBO"), (FOURCHARID)FCC("SDt0"), (FOURCHARID)FCC("SDt1"), (FOURCHARID)FCC("SDt2")})
    H_DATABASE_bRegisterForDataWithConditions(id, M_MENU, TRUE, FALSE, FALSE);
}

static void s_vDispatchLocked(void* mail)
{
  L_MUTEX_LockWait(RES_MENU);
  s_vDispatch((GENERIC_MESSAGE*)mail);
  L_MUTEX_Unlock(RES_MENU);
}

// A new language turns the wide/narrow mode and the font set every draw reads, and remakes the
// menu lists: both only between two pages, so no page mixes texts of the two modes. The wait
// for the page under way is made without RES_MENU, which the view task takes to draw menus.
static bool s_bLanguageMail(const GENERIC_MESSAGE* mail)
{
  return mail->Cmd == CMD_ID_NEW_DATA && ((const MESSAGE_NEW_DATA*)mail)->FourCharId == FCC("SLNG");
}

void T_MENU_vMain(void)
{
  s_vInit();
  for (;;) {
    SEMA fired = L_SEMA_WaitMultiple(s_waitList);
    if (fired == SEMA_TIMER_EXIT_KEY) {
      L_MUTEX_LockWait(RES_MENU);
      s_vReleaseExitTimer();
      L_MUTEX_Unlock(RES_MENU);
    } else if (fired == SEMA_MBOX_MENU) {
      while (RTXCMSG* mail = L_MBOX_Receive(M_MENU)) {
        if (s_bLanguageMail((GENERIC_MESSAGE*)mail)) T_VIEW_vBetweenCompositions(s_vDispatchLocked, mail);
        else s_vDispatchLocked(mail);
        H_MEMORY_vDumpMail(mail);
      }
    } else {
      L_CLOCK_Sleep(100);  // a refused wait must not spin
    }
  }
}

// ---- exit grace period, started when menus close (t_menu_active.cpp)

void T_MENU_vStartExitGrace(void)
{
  if (g_menu.pExitTimer) {
    T_MENU_vGiveKeys(KEY_BIT_EXIT);
    return;
  }
  g_menu.pExitTimer = L_TIMER_Start(nullptr, EXIT_GRACE_TICKS, 0, SEMA_TIMER_EXIT_KEY);
  if (!g_menu.pExitTimer) T_MENU_vGiveKeys(KEY_BIT_EXIT);
}

void T_MENU_vStopExitGrace(void) { s_vReleaseExitTimer(); }

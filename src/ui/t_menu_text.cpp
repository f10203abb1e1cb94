// Value texts of the menu rows and the widths of the menus that show them.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_truetype.h"
#include "h_database.h"
#include "l_utils.h"
#include "t_menu_draw.h"
#include "t_menu_nav_seam.h"
#include "t_menu_seam.h"
#include "t_messagebox_text.h"
#include "t_screen_seam.h"
#include "u_shutdown.h"

T_MESSAGEBOX_TEXT27(s_txtNoMenus, "No Menus Available");
T_MESSAGEBOX_TEXT27(s_txtFreqMHz, "MHz");
T_MESSAGEBOX_TEXT27(s_txtFreqKHz, "kHz");
const char* const No_Menus_Available[27] = {
    s_txtNoMenus[0],  s_txtNoMenus[1],  s_txtNoMenus[2],  s_txtNoMenus[3],  s_txtNoMenus[4],  s_txtNoMenus[5],
    s_txtNoMenus[6],  s_txtNoMenus[7],  s_txtNoMenus[8],  s_txtNoMenus[9],  s_txtNoMenus[10], s_txtNoMenus[11],
    s_txtNoMenus[12], s_txtNoMenus[13], s_txtNoMenus[14], s_txtNoMenus[15], s_txtNoMenus[16], s_txtNoMenus[17],
    s_txtNoMenus[18], s_txtNoMenus[19], s_txtNoMenus[20], s_txtNoMenus[21], s_txtNoMenus[22], s_txtNoMenus[23],
    s_txtNoMenus[24], s_txtNoMenus[25], s_txtNoMenus[26]};

U32 g_u32MinMenuWidth;
U32 g_u32MinSelectorWidth;
U32 g_u32SelectorArrowSize;
POINT g_activeItemAnchor;

enum { SCREEN_W = 800, MIN_SELECTOR_W = 148, MAX_ROWS = MAX_ACTIVE_MENU_ITEMS };

static const FONT_DEF* s_reg(void) { return U_MENU_pRegularFont(17); }
static const FONT_DEF* s_bold(void) { return U_MENU_pBoldFont(17); }

// ---- numbers as text

U8 T_MENU_u8FindPrecision(F32 fStep)
{
  const S32 n = (S32)(fStep * 1000.0f);
  if (n % 1000 == 0) return 0;
  if (n % 100 == 0) return 1;
  if (n % 10 == 0) return 2;
  return 3;
}

static F64 s_num(DB_DATA_TYPE v, DATA_FORMAT f)
{
  return f == DF_FLOAT ? (F64)v.fVal : f == DF_SIGNED32 ? (F64)v.s32Val : (F64)v.u32Val;
}

static void s_formatNumber(char* out, F64 v, DATA_FORMAT f, U8 precision)
{
  if (f == DF_FLOAT) {
    U_MENU_vPrecisionFormat(out, (F32)v, precision);
    return;
  }
  char narrow[MENU_LIMIT_STRING_SIZE];
  snprintf(narrow, sizeof narrow, "%d", f == DF_SIGNED32 ? (int)(S32)v : (int)(U32)v);
  U_WSTRING_vAscii2Unicode(out, narrow, MENU_LIMIT_STRING_SIZE, FALSE);
}

// The name of a display unit; none for a unit number no table knows.
static const char* s_unitName(UNIT_TYPE unit)
{
  return unit < NUMBER_OF_UNIT_TYPES ? H_DATABASE_pcUnitsString(unit, (U32)nCurrentLanguage()) : "";
}

static void s_copy(char* dest, const char* src) { U_WSTRING_vw_strncpy(dest, src, MENU_VALUE_STRING_SIZE - 2, FALSE); }
static void s_append(char* dest, const char* src)
{
  const U32 used = U_WSTRING_u32w_strlen(dest, FALSE) * (U_WSTRING_bIsUnicodeLanguage() ? 2 : 1);
  if (used + 2 >= MENU_VALUE_STRING_SIZE) return;
  U_WSTRING_vw_strncat(dest, src, MENU_VALUE_STRING_SIZE - 2 - used, FALSE);
}

// ---- value texts of the value kinds

typedef struct {
  DB_DATA_TYPE *pMin, *pMax, *pStep;
  DB_TEXT_TABLE suffix, left, right;
  char *minString, *maxString;
  U8* pPrecision;
} VALUE_FIELDS;

static BOOLEAN s_bFields(MENU_ITEM* p, VALUE_FIELDS* f)
{
  switch (p->control) {
    case M_SLIDER: case M_SLIDER_VARIABLE_STEP: case M_SLIDER_IMMEDIATE: {
      M_SLIDER_PARAMETERS* s = &p->parameters.slider;
      *f = {&s->minValue, &s->maxValue, &s->stepValue, s->valueStrSuffix, s->pCtrlTextLeft, s->pCtrlTextRight,
            s->minString, s->maxString, &s->u8precision};
      return TRUE;
    }
    case M_PROGRESS_BAR: {
      M_PROGRESS_BAR_PARAMETERS* s = &p->parameters.progress;
      *f = {&s->minValue, &s->maxValue, &s->stepValue, s->valueStrSuffix, s->pCtrlTextLeft, s->pCtrlTextRight,
            s->minString, s->maxString, &s->u8precision};
      return TRUE;
    }
    case M_NUMERIC_ENTRY: {
      M_NUMERIC_ENTRY_PARAMETERS* s = &p->parameters.numEntry;
      *f = {&s->minValue, &s->maxValue, &s->stepValue, s->valueStrSuffix, s->pCtrlTextLeft, s->pCtrlTextRight,
            s->minString, s->maxString, &s->u8precision};
      return TRUE;
    }
    default: return FALSE;
  }
}

static BOOLEAN s_bSlider(MENU_CONTROL c) { return c == M_SLIDER || c == M_SLIDER_VARIABLE_STEP || c == M_SLIDER_IMMEDIATE; }

// The limit strings, the clamped display value and its text with suffix or unit name.
static void s_valueText(MENU_ITEM* p)
{
  VALUE_FIELDS f;
  if (!s_bFields(p, &f)) return;
  const DATA_FORMAT fmt = p->dataFormat;
  const BOOLEAN bHidden = f.suffix == Hidden;
  *f.pPrecision = fmt == DF_FLOAT ? T_MENU_u8FindPrecision(f.pStep->fVal) : 0;
  s_formatNumber(f.maxString, s_num(*f.pMax, fmt), fmt, *f.pPrecision);
  s_formatNumber(f.minString, s_num(*f.pMin, fmt), fmt, *f.pPrecision);
  const F64 v = s_num(p->unitsValue, fmt), lo = s_num(*f.pMin, fmt), hi = s_num(*f.pMax, fmt);
  char text[MENU_VALUE_STRING_SIZE] = "";
  BOOLEAN bLimitText = FALSE;
  if (v <= lo) {
    p->unitsValue = *f.pMin;
    if (f.left) s_copy(text, U_MENU_pcText(f.left)), bLimitText = TRUE;
  } else if (v >= hi) {
    p->unitsValue = *f.pMax;
    if (f.right) s_copy(text, U_MENU_pcText(f.right)), bLimitText = TRUE;
  }
  const F64 shown = s_num(p->unitsValue, fmt);
  if (!bLimitText) {
    if (fmt == DF_UNSIGNED32 && p->DataType == D_TIME && shown > lo && shown < hi) {
      char narrow[MENU_LIMIT_STRING_SIZE];
      snprintf(narrow, sizeof narrow, "%d:%02d", (int)(p->unitsValue.u32Val / 60), (int)(p->unitsValue.u32Val % 60));
      U_WSTRING_vAscii2Unicode(text, narrow, MENU_LIMIT_STRING_SIZE, FALSE);
    } else {
      s_formatNumber(text, shown, fmt, *f.pPrecision);
    }
  }
  if (s_bSlider(p->control) && (p->DataType == D_FREQUENCY_MHZ || p->DataType == D_FREQUENCY)) {
    const BOOLEAN bMHz = p->DataType == D_FREQUENCY_MHZ && fmt == DF_FLOAT;
    if (bMHz || (p->DataType == D_FREQUENCY && fmt == DF_UNSIGNED32)) {
      char narrow[MENU_LIMIT_STRING_SIZE];
      if (bMHz)
        snprintf(narrow, sizeof narrow, "%.3f ", (double)p->unitsValue.fVal);
      else
        snprintf(narrow, sizeof narrow, "%d ", (int)p->unitsValue.u32Val);
      U_WSTRING_vAscii2Unicode(text, narrow, MENU_LIMIT_STRING_SIZE, FALSE);
      s_append(text, U_MENU_pcText(bMHz ? s_txtFreqMHz : s_txtFreqKHz));
    }
  }
  if (bHidden) {
    p->value_string[0] = p->value_string[1] = 0;
    return;
  }
  s_copy(p->value_string, text);
  if (bLimitText) return;
  if (f.suffix)
    s_append(p->value_string, U_MENU_pcText(f.suffix));
  else
    s_append(p->value_string, s_unitName(p->units));
}

static FOURCHARID s_valueKey(const MENU_ITEM* p)
{
  switch (p->control) {
    case M_SLIDER: case M_SLIDER_VARIABLE_STEP: case M_SLIDER_IMMEDIATE: return p->parameters.slider.FourCharId;
    case M_PROGRESS_BAR: return p->parameters.progress.FourCharId;
    case M_NUMERIC_ENTRY: return p->parameters.numEntry.FourCharId;
    case M_SELECTION_BOX: return p->parameters.selector.FourCharId;
    default: return 0;
  }
}

// The number format of a settings item's type; DF_ERROR for types that are no number.
static DATA_FORMAT s_eFormat(DATA_TYPE type)
{
  if ((S32)type < 0 || type >= NUMBER_OF_DATA_TYPES) return DF_ERROR;
  if (type == D_UNSIGNED32) return DF_UNSIGNED32;
  if (type == D_POSITION || type == D_WAYPOINT || type == D_FIXED_POINT) return DF_ERROR;
  return H_DATABASE_DataType(type);
}

// TRUE when the item's settings value is valid; the value and its type are taken over.
static BOOLEAN s_bFetch(MENU_ITEM* p)
{
  DB_DATA_TYPE v = {};
  BOOLEAN bValid = FALSE;
  DB_ATTRIBUTES attr = {};
  H_DATABASE_bFetch(s_valueKey(p), &v, &bValid, &attr);
  if (!bValid) return FALSE;
  p->value = v;
  if (p->control != M_SELECTION_BOX) {
    p->DataType = attr.DataType;
    p->dataFormat = s_eFormat(attr.DataType);
  }
  return TRUE;
}

static void s_selectorText(MENU_ITEM* p)
{
  const M_SELECTION_BOX_PARAMETERS* s = &p->parameters.selector;
  p->value_string[0] = p->value_string[1] = 0;
  if (s->pSelectionList && s->CurSelection < s->numberSelections)
    s_copy(p->value_string, U_MENU_pcText(s->pSelectionList[s->CurSelection]));
}

static void s_emptyText(MENU_ITEM* p) { p->value_string[0] = p->value_string[1] = 0; }

// The texts of kinds whose value is not a number.
static void s_otherText(MENU_ITEM* p)
{
  switch (p->control) {
    case M_CHECK_LIST: case M_CHECK_BOX: {
      const M_CHECK_LIST_PARAMETERS* c = &p->parameters.checkList;
      p->unitsValue.u32Val = c->getCheck ? (U32)c->getCheck(c->context) : 0;
      break;
    }
    case M_ANGLE_ADJUST:
      if (T_MENU_pHighlighted() == p)
        s_emptyText(p);
      else
        s_copy(p->value_string, U_MENU_pcText(p->pMenuTitle));
      break;
    case M_ACTION: case M_ACTION_HOT: case M_ACTION_EXT: case M_SUB_MENU: case M_SUB_MENU_HOT: case M_TABBED_MENU:
      s_emptyText(p);
      break;
    default: break;
  }
}

void T_MENU_vUpdateDisplayStrings(MENU_ITEM* p, BOOLEAN bForceUpdate)
{
  if (!p) return;
  if (s_bSlider(p->control)) {
    if (bForceUpdate || !g_menu.bRepeatActive) s_bFetch(p);
    T_MENU_vUpdateItemUnits(p);
    s_valueText(p);
  } else if (p->control == M_PROGRESS_BAR || p->control == M_NUMERIC_ENTRY) {
    if (!s_bFetch(p)) return;
    T_MENU_vUpdateItemUnits(p);
    s_valueText(p);
  } else if (p->control == M_SELECTION_BOX) {
    if (!s_bFetch(p)) return;
    T_MENU_vUpdateItemUnits(p);
    s_selectorText(p);
  } else {
    s_otherText(p);
  }
}

// The menu task's refresh has fetched the value and applied the units already.
void T_MENU_SEAM_vItemValueText(void* pItem, BOOLEAN)
{
  MENU_ITEM* p = (MENU_ITEM*)pItem;
  if (!p) return;
  if (s_bSlider(p->control) || p->control == M_PROGRESS_BAR || p->control == M_NUMERIC_ENTRY)
    s_valueText(p);
  else if (p->control == M_SELECTION_BOX)
    s_selectorText(p);
  else
    s_otherText(p);
}

// ---- navigation records shown in action-list rows

void T_MENU_vRecordName(const MENU_ITEM* p, char* pName, U32 u32Size, const ICON** ppIcon)
{
  pName[0] = pName[1] = 0;
  if (ppIcon) *ppIcon = nullptr;
  const FOURCHARID id = p->control == M_ACTION_LIST ? p->parameters.actionList.FourCharId : 0;
  if (id == 0) return;
  U32 index = 0xFFFF;
  H_DATABASE_bFetchU32(id, &index, nullptr, nullptr);
  const char c3 = FCC_cChar(id, 3);
  if (FCC_cChar(id, 0) == 'I' && FCC_cChar(id, 1) == 'R' && FCC_cChar(id, 2) == 'T' && c3 >= '0' && c3 <= '4') {
    T_MENU_SEAM_vCopyRouteName(index, pName, u32Size);
    if (ppIcon) *ppIcon = &route_icon_menu;
  } else if (id == FCC("CLRT")) {
    T_MENU_SEAM_vCopyRouteName(index, pName, u32Size);
    if (ppIcon) *ppIcon = &route_icon_menu;
  } else if (id == FCC("ICWP") || id == FCC("CLWC")) {
    T_MENU_SEAM_vCopyWaypointName(index, pName, u32Size);
    if (ppIcon) *ppIcon = p->pMenuIcon;
  } else if (id == FCC("ICIT")) {
    T_MENU_SEAM_vCopyTrailixName(index, pName, u32Size);
    if (ppIcon) *ppIcon = &trailix_icon_menu;
  } else {
    ERROR_error(__FILE__, __LINE__, "FCID Not in menu list");
    U_RESET_vReset(FALSE, FALSE);
  }
}

const char* T_MENU_pcRowTitle(const MENU_ITEM* p, char* pBuffer, U32 u32Size, const ICON** ppListIcon)
{
  if (ppListIcon) *ppListIcon = nullptr;
  if (p->control == M_ACTION_LIST && p->parameters.actionList.FourCharId) {
    T_MENU_vRecordName(p, pBuffer, u32Size, ppListIcon);
    return pBuffer;
  }
  if (p->control == M_ACTION && p->priority == MENU_CURRENT_ACTIVE_ROUTE) {
    S32 index = -1;
    H_DATABASE_bFetchS32(FCC("CCRT"), &index, nullptr, nullptr);
    if (index >= 0) {
      T_MENU_SEAM_vCopyRouteName((U32)index, pBuffer, u32Size);
      if (pBuffer[0] || pBuffer[1]) return pBuffer;
    }
  }
  if (p->control == M_ACTION_EXT && p->parameters.actionExt.bDispIconOnly) return "";
  return U_MENU_pcText(p->pMenuTitle);
}

// ---- widths

S32 T_MENU_s32FindLeftMenuAnchor(void)
{
  const S32 W = (S32)g_u32MinMenuWidth, xo = (S32)T_SCREEN_SEAM_u32ReadoutOrigin();
  if (xo < SCREEN_W - W) return xo + (SCREEN_W - xo - W) / 2 - 1;
  return (SCREEN_W - W) / 2 - 1;
}

static S32 s_left(void)
{
  const S32 l = T_MENU_s32FindLeftMenuAnchor();
  return l < 0 ? 0 : l;
}

U32 T_MENU_u32FindMinSelBoxWidth(const M_SELECTION_BOX_PARAMETERS* p)
{
  U32 widest = 0;
  g_u32SelectorArrowSize = 0;
  for (U32 i = 0; p && i < p->numberSelections && i < 256; i++) {
    U32 w = 0;
    if (p->pSelectionList) {
      w = T_MENU_u32Width(U_MENU_pBoldFont(14), U_MENU_pcText(p->pSelectionList[i]));
      w = ((w + 1) & ~1U) + 4;
      g_u32SelectorArrowSize = (G_STRING_u32GetHeight(U_MENU_pBoldFont(14)) + 1) / 2;
    } else if (p->pSelectionIcons) {
      w = (U32)T_MENU_s32IconWidth(p->pSelectionIcons[i]) + 2;
      g_u32SelectorArrowSize = ((U32)T_MENU_s32IconHeight(p->pSelectionIcons[i]) + 1) / 2;
    }
    if (w > widest) widest = w;
  }
  if (widest < MIN_SELECTOR_W) widest = MIN_SELECTOR_W;
  g_u32MinSelectorWidth = widest;
  const U32 limit = (U32)(750 - s_left());
  if (g_u32MinSelectorWidth > limit) g_u32MinSelectorWidth = limit;
  return g_u32MinSelectorWidth;
}

static U32 s_digits(F64 v)
{
  if (v < 1.0) return 1;
  return (U32)floor(log10(v)) + 1;
}

U32 T_MENU_u32FindNumericEntryBoxWidth(const M_NUMERIC_ENTRY_PARAMETERS* p, DATA_FORMAT eFormat)
{
  U32 n;
  if (eFormat == DF_FLOAT) {
    const F64 hi = p->maxValue.fVal < 0 ? 0 : (F64)(U32)p->maxValue.fVal, lo = p->minValue.fVal < 0 ? 0 : (F64)(U32)p->minValue.fVal;
    const U32 a = s_digits(hi), b = s_digits(lo);
    n = p->u8precision + (a > b ? a : b);
  } else if (eFormat == DF_UNSIGNED32) {
    const U32 a = s_digits(p->maxValue.u32Val), b = s_digits(p->minValue.u32Val);
    n = a > b ? a : b;
  } else {
    const S32 hi = p->maxValue.s32Val, lo = p->minValue.s32Val;
    const U32 a = hi < 0 ? 2 : s_digits(hi) + 1, b = lo < 0 ? 2 : s_digits(lo) + 1;
    n = a > b ? a : b;
  }
  if (n < 1) n = 1;
  if (n > 20) n = 20;
  char zeros[24];
  memset(zeros, '0', n);
  zeros[n] = 0;
  char text[48];
  U_WSTRING_vAscii2Unicode(text, zeros, sizeof text, FALSE);
  return T_MENU_u32Width(U_MENU_pBoldFont(14), text) + 6;
}

static U32 s_max(U32 a, U32 b) { return a > b ? a : b; }

static const char* s_endText(DB_TEXT_TABLE t, const char* fallback) { return t ? U_MENU_pcText(t) : fallback; }

static U32 s_unitWidth(const MENU_ITEM* p, const FONT_DEF* f)
{
  return T_MENU_u32Width(f, s_unitName(p->units));
}

// Top (title and value) and bottom (control) widths of one row.
static void s_rowWidths(MENU_ITEM* p, BOOLEAN bHighlighted, U32* pTop, U32* pBottom)
{
  const U32 T = T_MENU_u32Width(s_reg(), U_MENU_pcText(p->pMenuTitle));
  U32 top = T + 20, bottom = 0;
  switch (p->control) {
    case M_SLIDER: case M_SLIDER_VARIABLE_STEP: case M_SLIDER_IMMEDIATE: {
      const M_SLIDER_PARAMETERS* s = &p->parameters.slider;
      char fours[MENU_VALUE_STRING_SIZE];
      memcpy(fours, p->value_string, sizeof fours);
      fours[sizeof fours - 1] = 0;
      for (char* c = fours; *c; c++) *c = '4';
      top = T + 20 + T_MENU_u32Width(s_bold(), fours) + (s->valueStrSuffix ? T_MENU_u32Width(s_bold(), U_MENU_pcText(s->valueStrSuffix)) : 0);
      bottom = (s->pCtrlTextLeft ? T_MENU_u32Width(s_bold(), U_MENU_pcText(s->pCtrlTextLeft)) + 4 : T_MENU_u32Width(s_bold(), s->minString)) +
               T_MENU_u32Width(s_bold(), s_endText(s->pCtrlTextRight, s->maxString)) + 162;
      break;
    }
    case M_PROGRESS_BAR: {
      const M_PROGRESS_BAR_PARAMETERS* s = &p->parameters.progress;
      const char *l = s_endText(s->pCtrlTextLeft, s->minString), *r = s_endText(s->pCtrlTextRight, s->maxString);
      top = T + s_max(T_MENU_u32Width(s_reg(), l), T_MENU_u32Width(s_reg(), r)) + 30 + s_unitWidth(p, s_reg()) +
            (s->valueStrSuffix ? T_MENU_u32Width(s_reg(), U_MENU_pcText(s->valueStrSuffix)) : 0);
      bottom = T_MENU_u32Width(s_bold(), l) + T_MENU_u32Width(s_bold(), r) + 164;
      break;
    }
    case M_NUMERIC_ENTRY: {
      const M_NUMERIC_ENTRY_PARAMETERS* s = &p->parameters.numEntry;
      const U32 L = T_MENU_u32Width(s_bold(), s_endText(s->pCtrlTextLeft, s->minString));
      const U32 R = T_MENU_u32Width(s_bold(), s_endText(s->pCtrlTextRight, s->maxString)) + 4;
      top = T + (R < L + 4 ? L + 36 : R + 32) + s_unitWidth(p, s_bold()) +
            (s->valueStrSuffix ? T_MENU_u32Width(s_bold(), U_MENU_pcText(s->valueStrSuffix)) : 0);
      bottom = L + R + T_MENU_u32FindNumericEntryBoxWidth(s, p->dataFormat) + 60;
      break;
    }
    case M_SELECTION_BOX:
      if (bHighlighted)
        bottom = T_MENU_u32FindMinSelBoxWidth(&p->parameters.selector) + 2 * g_u32SelectorArrowSize + 28;
      else
        bottom = T_MENU_u32Width(s_reg(), p->value_string) + 20;
      break;
    case M_ACTION_LIST:
      if (p->parameters.actionList.FourCharId) {
        char name[MENU_VALUE_STRING_SIZE];
        T_MENU_vRecordName(p, name, sizeof name, nullptr);
        char dash[4];  // the separator in the language's text form
        U_WSTRING_vAscii2Unicode(dash, "-", sizeof dash, FALSE);
        top = T + 20 + T_MENU_u32Width(s_reg(), dash) + T_MENU_u32Width(s_reg(), name);
      }
      break;
    case M_ANGLE_ADJUST: {
      const M_ANGLE_ADJUST_PARAMETERS* a = &p->parameters.angleadjust;
      top = T + (U32)T_MENU_s32IconWidth(&Radar_hdg_left_icon) + (U32)T_MENU_s32IconWidth(&Radar_hdg_right_icon) + 16;
      bottom = (a->pChkIcon ? (U32)T_MENU_s32IconWidth(a->pChkIcon) + 10 : 0) +
               (a->pChkItemName ? T_MENU_u32Width(U_MENU_pBoldFont(14), U_MENU_pcText(a->pChkItemName)) : 0);
      break;
    }
    case M_LEFT_RIGHT_ACTION: {
      const M_LEFT_RIGHT_ACTION_PARAMETERS* a = &p->parameters.leftRightAction;
      bottom = T_MENU_u32Width(s_reg(), U_MENU_pcText(a->right.pText)) + (U32)T_MENU_s32IconWidth(&QZ_Ornax_Action_Arrow) +
               (U32)T_MENU_s32IconWidth(&QZ_Ornax_Action_Arrow_Left) +
               (a->left.pText ? T_MENU_u32Width(s_reg(), U_MENU_pcText(a->left.pText)) + 20 : 20);
      break;
    }
    case M_CHECK_LIST: case M_CHECK_BOX:
      top = T + (U32)T_MENU_s32IconWidth(&Ornax_9_10_Radio_Off) + 22;
      break;
    case M_ACTION_EXT:
      if (p->parameters.actionExt.bDispIconOnly) {
        top = T_MENU_u32Width(s_bold(), p->value_string);
        break;
      }
      top = T + 20 + T_MENU_u32Width(s_bold(), p->value_string);
      break;
    default:
      top = T + 20 + T_MENU_u32Width(s_bold(), p->value_string);
      break;
  }
  *pTop = top;
  *pBottom = bottom;
}

U32 T_MENU_u32FindMinMenuWidths(S16 numMenuItems)
{
  g_u32MinSelectorWidth = 0;
  U32 width = 0;
  if (numMenuItems <= 0) {
    width = T_MENU_u32Width(s_reg(), U_MENU_pcText(No_Menus_Available)) + 12;
  } else {
    const S32 n = numMenuItems > (S32)MAX_ROWS ? (S32)MAX_ROWS : numMenuItems;
    for (S32 i = 0; i < n; i++) {
      MENU_ITEM* p = g_menu.activeMenuList[i];
      if (!p) continue;
      T_MENU_vUpdateDisplayStrings(p, FALSE);
      U32 top, bottom;
      s_rowWidths(p, i == g_menu.activeMenuItemIndex, &top, &bottom);
      width = s_max(width, s_max(top, bottom));
    }
  }
  g_u32MinMenuWidth = width;
  const S32 left = s_left();
  if ((S32)width + 2 > SCREEN_W - left) g_u32MinMenuWidth = (U32)(797 - s_left());
  return g_u32MinMenuWidth;
}

U32 T_MENU_u32GetMinMenuWidth(void) { return g_u32MinMenuWidth + 1; }

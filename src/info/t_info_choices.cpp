// Data-box choices: the sorted lists of named 'B' and 'Q' items the readout menus offer, the
// readout menu registrations, and the validity tests of the selections.
#include <string.h>

#include "t_info.h"
#include "t_info_text.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

enum { NAME_COMPARE_CHARS = 10 };

const FOURCHARID fcidSelectionSonar[INFO_BOXES] = {FCC("SIS1"), FCC("SIS2"), FCC("SIS3"), FCC("SIS4"), FCC("SIS5")};
const FOURCHARID fcidSelectionTrackChart[INFO_BOXES] = {FCC("SIS1"), FCC("SIS2"), FCC("SIS3"), FCC("SIS4"), FCC("SIS5")};
const FOURCHARID fcidSelectionNavigation[INFO_BOXES] = {FCC("SC50"), FCC("SC51"), FCC("SC52"), FCC("SC53"), FCC("SC54")};

static DB_TEXT_TABLE aBoxBChoices[INFO_BOX_CHOICES];
static U32 aBoxBValues[INFO_BOX_CHOICES];
static U32 s_nBChoices = 0;
static DB_TEXT_TABLE aBoxQChoices[INFO_BOX_CHOICES];
static U32 aBoxQValues[INFO_BOX_CHOICES];
static U32 s_nQChoices = 0;
static DB_TEXT_TABLE aBoxBplusQChoicesTemp[INFO_BOX_CHOICES];
static U32 aBoxBplusQValuesTemp[INFO_BOX_CHOICES];
static U32 s_nBplusQChoices = 0;

static BOOLEAN s_bFirstTime = TRUE;
static BOOLEAN u32IsN2KSelectReadoutMenuUnregister = FALSE;

// ---- lists ----

static const char* s_name(DB_TEXT_TABLE t, U32 nLang)
{
  const char* s = t ? t[nLang < NUMBER_OF_LANGUAGES ? nLang : 0] : nullptr;
  return s ? s : "\0";
}

static S32 s_compare(DB_TEXT_TABLE a, DB_TEXT_TABLE b, U32 nLang)
{
  const U32 bytes = U_WSTRING_bIsUnicodeLanguage() ? 2 * NAME_COMPARE_CHARS : NAME_COMPARE_CHARS;
  return U_WSTRING_s32w_strncmp(s_name(a, nLang), s_name(b, nLang), bytes);
}

static void s_insert(DB_TEXT_TABLE* names, U32* values, U32 count, U32 at, DB_TEXT_TABLE name, U32 value)
{
  for (U32 i = count; i > at; i--) names[i] = names[i - 1], values[i] = values[i - 1];
  names[at] = name, values[at] = value;
}

U32 vFetchAllBeginningWith(char cMatch, DB_TEXT_TABLE* aChoices, U32* aValues, U32 nLang)
{
  aChoices[0] = T_INFO_TEXT_Off, aValues[0] = 0;
  U32 count = 1;
  MULTI_FETCH_CONTROL_STRUCTURE ctrl = {};
  ctrl.cMatch = cMatch;
  while (count < INFO_BOX_CHOICES && H_DATABASE_bFetchNextBeginningWith(&ctrl)) {
    if (ctrl.extras.ppcText == nullptr) continue;
    U32 p = 0;
    while (p < count && s_compare(aChoices[p], ctrl.extras.ppcText, nLang) <= 0) p++;
    s_insert(aChoices, aValues, count, p, ctrl.extras.ppcText, ctrl.id);
    count++;
  }
  return count;
}

// The 'Q' list with every 'B' entry put before the first name not below it; the second "Off"
// is dropped. A full list loses the entry that sorts last.
static void s_merge(U32 nLang)
{
  memcpy(aBoxBplusQChoicesTemp, aBoxQChoices, sizeof aBoxQChoices);
  memcpy(aBoxBplusQValuesTemp, aBoxQValues, sizeof aBoxQValues);
  U32 count = s_nQChoices;
  for (U32 b = 0; b < s_nBChoices; b++) {
    U32 p = 0;
    while (p < count && s_compare(aBoxBplusQChoicesTemp[p], aBoxBChoices[b], nLang) < 0) p++;
    if (p < count && aBoxBplusQValuesTemp[p] == aBoxBValues[b]) continue;
    if (p >= INFO_BOX_CHOICES) continue;
    if (count == INFO_BOX_CHOICES) count--;
    s_insert(aBoxBplusQChoicesTemp, aBoxBplusQValuesTemp, count, p, aBoxBChoices[b], aBoxBValues[b]);
    count++;
  }
  s_nBplusQChoices = count;
}

// ---- menus ----

static bool s_isNmea2kView(LAYER_ID v)
{
  return v == NMEA2K_GAGUE_VIEW || v == NMEA2K_ONEENGINE_VIEW || v == NMEA2K_ENGINE_VIEW || v == NMEA2K_DATA_VIEW;
}

static void s_registerReadoutsOption(void)
{
  static const DB_TEXT_TABLE choices[] = {T_INFO_TEXT_Boxes, T_INFO_TEXT_Overlay, T_INFO_TEXT_Off};
  static const U32 values[] = {DATA_BOXES_ON, DATA_BOXES_OVERLAY, DATA_BOXES_OFF};
  U_MENU_bRegisterMainSelectorMenu(T_INFO_TEXT_DigitalReadouts, Setup, MENU_READOUTS_OPTION, FCC("SDBO"), 3,
                                   choices, values, M_ADVANCED);
}

// Each sub-menu has its own five title tables: an item is identified by its title table.
#define T_INFO_TEXT27(s) U_WSTRING_TEXT27(s)
static const char* const s_txtReadout[INFO_BOXES][27] = {
    T_INFO_TEXT27("Readout 1"), T_INFO_TEXT27("Readout 2"), T_INFO_TEXT27("Readout 3"), T_INFO_TEXT27("Readout 4"),
    T_INFO_TEXT27("Readout 5")};
static const char* const s_txtNavReadout[INFO_BOXES][27] = {
    T_INFO_TEXT27("Readout 1"), T_INFO_TEXT27("Readout 2"), T_INFO_TEXT27("Readout 3"), T_INFO_TEXT27("Readout 4"),
    T_INFO_TEXT27("Readout 5")};

// The two sub-menu entries in "Setup"; ordinary users see them only while readouts are boxes.
static void s_registerSubMenuEntries(void)
{
  U32 option = DATA_BOXES_OVERLAY;
  H_DATABASE_bFetchU32(FCC("SDBO"), &option, nullptr, nullptr);
  const MENU_USER_LEVEL level = option == DATA_BOXES_ON ? M_ADVANCED : M_SUPER_USER;
  static const DB_TEXT_TABLE readouts[] = {Select_Readouts};
  static const DB_TEXT_TABLE navReadouts[] = {Select_CNavigating_Readouts};
  U_MENU_bRegisterMainSubMenu(Select_Readouts, Setup, MENU_DIGITAL_READOUTS, readouts, readouts,
                              nullptr, 1, level);
  U_MENU_bRegisterMainSubMenu(Select_CNavigating_Readouts, Setup, MENU_DIGITAL_NAV_READOUTS, navReadouts,
                              navReadouts, nullptr, 1, level);
}

static void s_unregisterSelectors(void)
{
  for (int k = 0; k < INFO_BOXES; k++) {
    U_MENU_bUnregisterSubMenuItem(Select_Readouts, s_txtReadout[k]);
    U_MENU_bUnregisterSubMenuItem(Select_CNavigating_Readouts, s_txtNavReadout[k]);
  }
}

static void s_registerSelectors(void)
{
  for (int k = 0; k < INFO_BOXES; k++) {
    U_MENU_bRegisterSubMenuSelectorMenu(s_txtReadout[k], Select_Readouts, nullptr,
                                        (MENU_PRIORITY)(MENU_PRIORITY_0 + k), fcidSelectionSonar[k], s_nBChoices,
                                        aBoxBChoices, aBoxBValues, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(s_txtNavReadout[k], Select_CNavigating_Readouts, nullptr,
                                        (MENU_PRIORITY)(MENU_PRIORITY_0 + k), fcidSelectionNavigation[k],
                                        s_nBplusQChoices, aBoxBplusQChoicesTemp, aBoxBplusQValuesTemp, M_BASIC);
  }
}

static void s_createBatteryBox(void)
{
  BOOLEAN bIce = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, nullptr, nullptr);
  DB_DATA_TYPE v = {};
  v.u32Val = FCC("IBAT");
  const DB_ATTRIBUTES attributes = {D_FCID, bIce ? T_INFO_TEXT_Battery : nullptr, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(FCC("BBAT"), &v, P_NORMAL, &attributes);
}

void T_INFO_vUpdateInfoboxChoices(BOOLEAN)
{
  const U32 nLang = (U32)nCurrentLanguage();
  LAYER_ID view = NO_VIEW_PRIORITY;
  if (s_bFirstTime) {
    s_registerReadoutsOption();
    s_registerSubMenuEntries();
    s_bFirstTime = FALSE;
  } else {
    view = U_VIEW_eCurrentView();
    if (u32IsN2KSelectReadoutMenuUnregister && s_isNmea2kView(view)) return;
    s_unregisterSelectors();
    s_registerSubMenuEntries();
  }
  if (s_isNmea2kView(view)) {
    u32IsN2KSelectReadoutMenuUnregister = TRUE;
    return;
  }
  u32IsN2KSelectReadoutMenuUnregister = FALSE;
  s_createBatteryBox();
  s_nBChoices = vFetchAllBeginningWith('B', aBoxBChoices, aBoxBValues, nLang);
  s_nQChoices = vFetchAllBeginningWith('Q', aBoxQChoices, aBoxQValues, nLang);
  s_merge(nLang);
  s_registerSelectors();
}

U32 T_INFO_u32ReadoutChoices(BOOLEAN bNavigation, const DB_TEXT_TABLE** ppChoices, const U32** ppValues)
{
  if (ppChoices) *ppChoices = bNavigation ? aBoxBplusQChoicesTemp : aBoxBChoices;
  if (ppValues) *ppValues = bNavigation ? aBoxBplusQValuesTemp : aBoxBValues;
  if (u32IsN2KSelectReadoutMenuUnregister) return 0;
  return bNavigation ? s_nBplusQChoices : s_nBChoices;
}

BOOLEAN T_INFO_bReadoutMenusWithdrawn(void) { return u32IsN2KSelectReadoutMenuUnregister; }

// ---- validity tests ----

BOOLEAN T_INFO_bFCIDIsValidSelection(FOURCHARID fcid)
{
  DB_DATA_TYPE v = {};
  DB_ATTRIBUTES a = {};
  if (!H_DATABASE_bFetch(fcid, &v, nullptr, &a) || a.DataType != D_FCID || v.u32Val == 0) return FALSE;
  return H_DATABASE_bFetch(v.u32Val, nullptr, nullptr, nullptr);
}

const FOURCHARID* T_INFO_pSelectionSetInForce(void)
{
  return T_INFO_bFCIDNonZero(FCC("INIP")) ? fcidSelectionNavigation : fcidSelectionSonar;
}

BOOLEAN T_INFO_bFCIDIsValidBoxSelection(int nBox)
{
  if (nBox < 0 || nBox >= INFO_BOXES) return FALSE;
  return T_INFO_bFCIDIsValidSelection(T_INFO_pSelectionSetInForce()[nBox]);
}

// Least forms of the neighbouring subsystems' calls made by the view task. Each is weak: the
// owner's definition wins wherever the owner's module is linked.
#include "t_view_nbr.h"

// Answers the view task's outward calls with fixed values or empty bodies, keeping no changeable
// state of its own. Two forms do look further: the instrument-view test asks for the current view,
// and the non-zero test reads the database. Parameter lists must match the headers exactly,
// because C++ overloads on them: a form with a differing list would define another function and
// leave the declared one without a fallback.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_N_HISTORY_bInSideImageView(void) { return FALSE; }

// UNKNOWN_VIEW is replaced before the comparison, so the answer is then about whichever view is
// current at the time of the call.
LEAST_FORM BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID view)
{
  if (view == UNKNOWN_VIEW) view = U_VIEW_eCurrentView();
  return view == CHART_INSTRUMENT_VIEW_PRIORITY || view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY;
}

// Passes three tests in turn: the fetch succeeds, the item is flagged valid, the value is not
// zero. A valid item holding 0 therefore gives FALSE, the same answer as a failed fetch.
LEAST_FORM BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid)
{
  U32 v = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(fcid, &v, &bValid, nullptr) && bValid && v != 0;
}

LEAST_FORM U32 T_INFO_u32XOrigin(void) { return 0; }

// Masks rather than clamps: 0x1FF gives 0xFF, but 0x100 gives 0.
LEAST_FORM U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector) { return (U8)(u32AlphaVector & 0xFF); }

// Both start calls report success although nothing is started.
LEAST_FORM BOOLEAN NMEA2kSource_bInit(void) { return TRUE; }
LEAST_FORM BOOLEAN GUI_bStart(void) { return TRUE; }
LEAST_FORM void GUI_OnTick(void) {}
LEAST_FORM void GUI_vHandleNewData(const MESSAGE_NEW_DATA*) {}
LEAST_FORM void GUI_vSetRedrawStaticPart(void) {}
LEAST_FORM void GUI_vSetViewRegisteration(LAYER_ID, BOOLEAN) {}

LEAST_FORM void T_CORVIO_REMOTE_vResetSplitControls(void) {}

// Without the menu task nothing covers the view and nothing is registered.
LEAST_FORM U32 T_MENU_u32GetHotMenuView(void) { return 0; }

LEAST_FORM BOOLEAN U_MENU_bRegisterSwiftelMenu(LAYER_ID, SPLIT_WINDOW_TYPE) { return FALSE; }

LEAST_FORM BOOLEAN U_MENU_bRegisterHotSelectorMenu(DB_TEXT_TABLE, const ICON*, MENU_PRIORITY, FOURCHARID, U32,
                                                   const DB_TEXT_TABLE*, const U32*, MENU_USER_LEVEL, LAYER_ID,
                                                   SPLIT_WINDOW_TYPE)
{
  return FALSE;
}

LEAST_FORM BOOLEAN U_MENU_bRegisterHotSliderMenu(DB_TEXT_TABLE, const ICON*, MENU_PRIORITY, FOURCHARID,
                                                 const MENU_LIMITS*, DB_TEXT_TABLE, DB_TEXT_TABLE, DB_TEXT_TABLE,
                                                 MENU_USER_LEVEL, LAYER_ID, SPLIT_WINDOW_TYPE)
{
  return FALSE;
}

// Removal answers FALSE too, matching registrations that never took place.
LEAST_FORM BOOLEAN U_MENU_bUnregisterHotMenuItem(DB_TEXT_TABLE, LAYER_ID, SPLIT_WINDOW_TYPE) { return FALSE; }

LEAST_FORM BOOLEAN U_MENU_bRegisterMainSelectorMenu(DB_TEXT_TABLE, DB_TEXT_TABLE, MENU_PRIORITY, FOURCHARID, U32,
                                                    const DB_TEXT_TABLE*, const U32*, MENU_USER_LEVEL)
{
  return FALSE;
}

LEAST_FORM BOOLEAN U_MENU_bUnregisterMainMenuItem(DB_TEXT_TABLE, DB_TEXT_TABLE) { return FALSE; }

LEAST_FORM BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX, U32, KEY_STATE, BOOLEAN, BOOLEAN, CURSOR_MODE, KEY_USAGE)
{
  return FALSE;
}

LEAST_FORM BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX, U32) { return FALSE; }

// Both menu icons are a plain 16 x 16 square until the menu artwork exists.
static const U8 s_squareIcon[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0xFF, 0x00, 0x00};
// The extern matters beside an initializer: a namespace-scope const is otherwise internal to its
// file by default in C++, and a weak symbol needs external linkage. Both icons share the same
// bytes, and sizeof keeps their length in step with the table.
LEAST_FORM extern const ICON select_active_side = {s_squareIcon, nullptr, 16, 16, ICON_PNG_IMAGE32, sizeof s_squareIcon, 0};
LEAST_FORM extern const ICON adjust_screen_size = {s_squareIcon, nullptr, 16, 16, ICON_PNG_IMAGE32, sizeof s_squareIcon, 0};

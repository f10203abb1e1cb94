// Least forms of the neighbouring subsystems' calls made by the view task.
#include "t_view_nbr.h"

BOOLEAN T_N_HISTORY_bInSideImageView(void) { return FALSE; }

BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID view)
{
  if (view == UNKNOWN_VIEW) view = U_VIEW_eCurrentView();
  return view == CHART_INSTRUMENT_VIEW_PRIORITY || view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY;
}

BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID id)
{
  U32 v = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &bValid, nullptr) && bValid && v != 0;
}

U32 T_INFO_u32XOrigin(void) { return 0; }

U8 T_INFO_u8ConvertAlphaVector(U32 u32Transparency) { return (U8)(u32Transparency & 0xFF); }

BOOLEAN NMEA2kSource_bInit(void) { return TRUE; }
BOOLEAN GUI_bStart(void) { return TRUE; }
void GUI_OnTick(void) {}
void GUI_vHandleNewData(const MESSAGE_NEW_DATA*) {}
void GUI_vSetRedrawStaticPart(void) {}
void GUI_vSetViewRegisteration(LAYER_ID, BOOLEAN) {}

void T_CORVIO_REMOTE_vResetSplitControls(void) {}

U32 T_MENU_u32GetHotMenuView(void) { return 0; }

BOOLEAN U_MENU_bRegisterSwiftelMenu(LAYER_ID, SPLIT_WINDOW_TYPE) { return FALSE; }

BOOLEAN U_MENU_bRegisterHotSelectorMenu(DB_TEXT_TABLE, const IMAGE32*, MENU_PRIORITY, FOURCHARID, U32,
                                        const DB_TEXT_TABLE*, const U32*, MENU_USER_LEVEL, LAYER_ID,
                                        SPLIT_WINDOW_TYPE)
{
  return FALSE;
}

BOOLEAN U_MENU_bRegisterHotSliderMenu(DB_TEXT_TABLE, const IMAGE32*, MENU_PRIORITY, FOURCHARID, MENU_LIMITS,
                                      DB_TEXT_TABLE, DB_TEXT_TABLE, const char*, MENU_USER_LEVEL, LAYER_ID,
                                      SPLIT_WINDOW_TYPE)
{
  return FALSE;
}

BOOLEAN U_MENU_bUnregisterHotMenuItem(DB_TEXT_TABLE, LAYER_ID, SPLIT_WINDOW_TYPE) { return FALSE; }

BOOLEAN U_MENU_bRegisterMainSelectorMenu(DB_TEXT_TABLE, DB_TEXT_TABLE, MENU_PRIORITY, FOURCHARID, U32,
                                         const DB_TEXT_TABLE*, const U32*, MENU_USER_LEVEL)
{
  return FALSE;
}

BOOLEAN U_MENU_bUnregisterMainMenuItem(DB_TEXT_TABLE, DB_TEXT_TABLE) { return FALSE; }

// Both menu icons are a plain 16 x 16 square until the menu artwork is built.
static const U8 s_squareIcon[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0xFF, 0x00, 0x00};
const IMAGE32 select_active_side = {s_squareIcon, nullptr, 16, 16, 5, sizeof s_squareIcon};
const IMAGE32 adjust_screen_size = {s_squareIcon, nullptr, 16, 16, 5, sizeof s_squareIcon};

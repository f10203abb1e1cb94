// The NMEA 2000 offset menu and the items the offsets apply to.
#include <initializer_list>

#include "h_database.h"
#include "nmea2k_menus.h"
#include "u_dataid.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

// Builds the offset page of the Setup menu, with sliders that each work on one stored
// four-character key, and tells which data ids an offset concerns. Registration adds the page
// first and then its sliders, choosing the temperature sliders by whether an NMEA 2000 network is
// connected. That choice is kept in s_eTempSliders, which removal reads back, so the two calls are
// meant to come in pairs. The text tables serve both as titles and as the handles by which items
// are removed.
#define TEXT27(s) U_WSTRING_TEXT27(s)

static const ARRAY_OF_STRING_PTRS NMEA2K_Data_Offset = TEXT27("NMEA2K Data Offset");
static const ARRAY_OF_STRING_PTRS Depth_Adjustment = TEXT27("Depth Adjustment");
static const ARRAY_OF_STRING_PTRS Heading_Adjustment = TEXT27("Heading Adjustment");
static const ARRAY_OF_STRING_PTRS STW_Adjustment = TEXT27("STW Adjustment");
// Differs from TempWater_Adjustment by one space only. The two are separate menu items with
// separate keys, so removal has to name the right one.
static const ARRAY_OF_STRING_PTRS Temp1_Adjustment = TEXT27("Temp(Water) Adjustment");
static const ARRAY_OF_STRING_PTRS TempWater_Adjustment = TEXT27("Temp (Water) Adjustment");
static const ARRAY_OF_STRING_PTRS AuxTemp_Offset = TEXT27("Aux. Temp. Offset");
static const ARRAY_OF_STRING_PTRS Degree_Sign = TEXT27("\xB0");

// One row per display unit; the U_NONE row serves every other unit.
static const MENU_LIMITS DepthOffsetLimits[] = {
    {U_FEET, -10.0f, 10.0f, 0.1f}, {U_METRES, -3.0f, 3.0f, 0.1f}, {U_FATHOMS, -4.0f, 4.0f, 0.1f}, {U_NONE, -10.0f, 10.0f, 0.1f}};
// From -179 to 180 in steps of 1 each whole-degree turn occurs once, since -180 would be the same
// turn as 180.
static const MENU_LIMITS HeadingOffsetLimits[] = {
    {U_DEG_TRUE, -179.0f, 180.0f, 1.0f}, {U_DEG_MAGNETIC, -179.0f, 180.0f, 1.0f}, {U_NONE, -179.0f, 180.0f, 1.0f}};
// The ranges are roughly the same speed in each unit: 10 mph is about 16 km/h and a little under 9
// knots.
static const MENU_LIMITS SpeedCalibration[] = {
    {U_MPH, -10.0f, 10.0f, 0.5f}, {U_KPH, -16.0f, 16.0f, 0.5f}, {U_KNOTS, -9.0f, 9.0f, 0.5f}, {U_NONE, -10.0f, 10.0f, 0.5f}};
static const MENU_LIMITS TempWaterOffsetLimits[] = {
    {U_FAHRENHEIT, -10.0f, 10.0f, 1.0f}, {U_CELSIUS, -24.0f, 12.0f, 0.5f}, {U_NONE, -10.0f, 10.0f, 1.0f}};
// An alias, not a copy: a change to the water temperature rows changes the auxiliary slider as
// well.
static const MENU_LIMITS* const AuxTempWaterOffsetLimits = TempWaterOffsetLimits;

static const U32 s_aOffsetItems[] = {
    DI_SPEED_THROUGH_WATER, DI_SPEED_THROUGH_WATER_AVERAGE, DI_SPEED_THROUGH_WATER_MAX, DI_DEPTH, DI_DEPTH2,
    DI_DEPTH1_MIN, DI_DEPTH1_MAX, DI_DEPTH_BELOW_TRANSDUCER, DI_HEADING_TRUE, DI_HEADING_MAGNETIC, DI_PITCH, DI_ROLL,
    DI_SEA_TEMPERATURE, DI_APPARENT_WIND_SPEED, DI_APPARENT_WIND_ANGLE, DI_TRUE_WIND_SPEED, DI_TRUE_WIND_ANGLE,
    DI_MINIMUM_APPARENT_WIND_ANGLE, DI_MAXIMUM_APPARENT_WIND_ANGLE, DI_MINIMUM_APPARENT_WIND_SPEED,
    DI_MAXIMUM_APPARENT_WIND_SPEED, DI_MINIMUM_TRUE_WIND_SPEED, DI_MAXIMUM_TRUE_WIND_SPEED};

// Which temperature sliders the last registration added: removal takes exactly those.
static enum { TEMP_NONE, TEMP_CONNECTED, TEMP_DISCONNECTED } s_eTempSliders = TEMP_NONE;

// A linear search of the short list above, whose order does not matter. An id that is not listed
// gets FALSE.
BOOLEAN GUI_bDataAdjustOffset(U32 dataId)
{
  for (U32 id : s_aOffsetItems)
    if (id == dataId) return TRUE;
  return FALSE;
}

// Taking the key as a reference to five chars lets the compiler reject a literal that is not four
// characters plus its end. The slider is hung under NMEA2K_Data_Offset, so that page must be
// registered before the first call.
static void s_slider(DB_TEXT_TABLE pName, MENU_PRIORITY priority, const char (&key)[5], const MENU_LIMITS* pLimits,
                     DB_TEXT_TABLE pSuffix, MENU_USER_LEVEL level)
{
  U_MENU_bRegisterSubMenuSliderMenu(pName, NMEA2K_Data_Offset, nullptr, priority, FCC(key), pLimits, nullptr, nullptr,
                                    pSuffix, level);
}

void GUI_vRegisterDataOffsetMenus(BOOLEAN bNmea2kConnected)
{
  static const DB_TEXT_TABLE names[] = {NMEA2K_Data_Offset};
  U_MENU_bRegisterMainSubMenu(NMEA2K_Data_Offset, Setup, MENU_SA_DATA_OFFSETS, names, names, nullptr, 1, M_ADVANCED);
  // A connected network gives one temperature slider on SOT0; without it there are two, on SOTP
  // and SOAX. Each branch records its choice for the removal.
  if (bNmea2kConnected) {
    s_slider(Temp1_Adjustment, MENU_DATA_OFFSETS_TEMP1, "SOT0", TempWaterOffsetLimits, nullptr, M_ADVANCED);
    s_eTempSliders = TEMP_CONNECTED;
  } else {
    s_slider(TempWater_Adjustment, MENU_DATA_OFFSETS_TEMPWATER, "SOTP", TempWaterOffsetLimits, nullptr, M_ADVANCED);
    s_slider(AuxTemp_Offset, MENU_DATA_OFFSETS_AUXTEMPWATER, "SOAX", AuxTempWaterOffsetLimits, nullptr, M_ADVANCED);
    s_eTempSliders = TEMP_DISCONNECTED;
  }
  s_slider(Depth_Adjustment, MENU_DATA_OFFSETS_DEPTH, "SOD1", DepthOffsetLimits, nullptr, M_BASIC);
  // The heading slider is the one given a suffix, the degree sign.
  s_slider(Heading_Adjustment, MENU_DATA_OFFSETS_HEADING, "SOHD", HeadingOffsetLimits, Degree_Sign, M_BASIC);
  s_slider(STW_Adjustment, MENU_DATA_OFFSETS_STW, "SOSW", SpeedCalibration, nullptr, M_BASIC);
}

// The argument is ignored: the connection may have changed since the menus were registered, so
// s_eTempSliders decides which temperature sliders go.
void GUI_vUnRegisterDataOffsetMenus(BOOLEAN)
{
  for (DB_TEXT_TABLE p : {(DB_TEXT_TABLE)Depth_Adjustment, (DB_TEXT_TABLE)Heading_Adjustment, (DB_TEXT_TABLE)STW_Adjustment})
    U_MENU_bUnregisterSubMenuItem(NMEA2K_Data_Offset, p);
  if (s_eTempSliders == TEMP_CONNECTED) U_MENU_bUnregisterSubMenuItem(NMEA2K_Data_Offset, Temp1_Adjustment);
  if (s_eTempSliders == TEMP_DISCONNECTED) {
    U_MENU_bUnregisterSubMenuItem(NMEA2K_Data_Offset, TempWater_Adjustment);
    U_MENU_bUnregisterSubMenuItem(NMEA2K_Data_Offset, AuxTemp_Offset);
  }
  // Cleared so that a second removal without a new registration does not ask for the temperature
  // sliders again.
  s_eTempSliders = TEMP_NONE;
  // The page itself goes last, after the sliders that name it as their parent.
  U_MENU_bUnregisterMainMenuItem(NMEA2K_Data_Offset, Setup);
}

BOOLEAN GUI_vSetDataOffsetDefaultVal(void)
{
  // Zero lies inside every row of the limits tables, so it is a valid slider position whatever the
  // display unit.
  for (FOURCHARID key : {FCC("SOT0"), FCC("SOD1"), FCC("SOHD"), FCC("SOSW")})
    H_DATABASE_bUpdateValueFloat(key, 0.0f, P_NORMAL);
  return TRUE;
}

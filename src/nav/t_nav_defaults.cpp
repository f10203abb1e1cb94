// The navigation task's default settings: written at every start at P_DEFAULT_SETTING (so only
// missing items are filled) and on a factory reset or ice-mode change at P_NORMAL (so they
// replace stored values), with the reset of the navigation state a factory reset clears.
#include "t_nav_defaults.h"

#include <cmath>

#include "model.h"
#include "t_nav_items.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_mob.h"
#include "t_nav_progress.h"
#include "t_nav_route.h"
#include "t_nav_group.h"
#include "t_nav_route_nbr.h"
#include "t_nav_task.h"
#include "t_nav_track.h"
#include "t_nav_views.h"
#include "t_startup.h"
#include "t_movinand_seam.h"
#include "u_convert.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtRemoveGrid = T_NAV_TEXT_RemoveGrid;
static const ARRAY_OF_STRING_PTRS& s_txtRemoveTarget = T_NAV_TEXT_RemoveTarget;
T27(s_txtChartView, "Chart View");
T27(s_txtBirdsEye, "Bird's Eye View");
T27(s_txtChartPilot, "Chart/Pilot Book View");
T27(s_txtChartBirdsEye, "Chart/Bird's Eye Combo View");
T27(s_txtChartChart, "Chart/Chart Combo View");
T27(s_txtChartSonar, "Chart/Sonar Combo View");
T27(s_txtChart2D, "Chart/2D Combo View");
T27(s_txtChartDown, "Chart/Down Combo View");
T27(s_txtChartSonarDown, "Chart/Sonar/Down Combo View");
T27(s_txtChartSide, "Chart/Side Combo View");
T27(s_txtChartSonarSide, "Chart/Sonar/Side Combo View");
T27(s_txtChartDownSide, "Chart/Down/Side Combo View");
T27(s_txtChartInstrument, "Chart Instrument View");
T27(s_txtChartBEInstrument, "Chart/BE Instrument View");


namespace {

enum Kind { U32_ITEM, S32_ITEM, FLOAT_ITEM, BOOLEAN_ITEM };

// One default: the international value, and the domestic one in feet when it differs (a
// distance or depth converted to metres before it is written).
struct Default {
  const char* key;
  Kind kind;
  double international;
  double domesticFeet;  // NAN: the same value on both models
  DATA_TYPE type;
};

struct Writer {
  U32 priority;
  bool international;

  double value(const Default& d) const
  {
    if (international || std::isnan(d.domesticFeet)) return d.international;
    return dConvertToInternal(d.domesticFeet, d.type, U_FEET);
  }
  void full(const Default& d, DB_TEXT_TABLE pName = nullptr) const
  {
    const FOURCHARID id = T_NAV_ITEM_id(d.key);
    const double v = value(d);
    switch (d.kind) {
      case U32_ITEM: H_DATABASE_bUpdateEverythingU32(id, (U32)v, priority, d.type, pName, DB_NEVER_STALE); break;
      case S32_ITEM: H_DATABASE_bUpdateEverythingS32(id, (S32)v, priority, d.type, pName, DB_NEVER_STALE); break;
      case FLOAT_ITEM: H_DATABASE_bUpdateEverythingFloat(id, (F32)v, priority, d.type, pName, DB_NEVER_STALE); break;
      case BOOLEAN_ITEM:
        H_DATABASE_bUpdateEverythingBoolean(id, v != 0 ? TRUE : FALSE, priority, d.type, pName, DB_NEVER_STALE);
        break;
    }
  }
  void valueOnly(const Default& d) const
  {
    const FOURCHARID id = T_NAV_ITEM_id(d.key);
    const double v = value(d);
    switch (d.kind) {
      case U32_ITEM: H_DATABASE_bUpdateValueU32(id, (U32)v, priority); break;
      case S32_ITEM: H_DATABASE_bUpdateValueS32(id, (S32)v, priority); break;
      case FLOAT_ITEM: H_DATABASE_bUpdateValueFloat(id, (F32)v, priority); break;
      case BOOLEAN_ITEM: H_DATABASE_bUpdateValueBoolean(id, v != 0 ? TRUE : FALSE, priority); break;
    }
  }
  template <size_t N>
  void all(const Default (&rows)[N]) const
  {
    for (const Default& d : rows) full(d);
  }
};

const double SAME = NAN;

const Default s_aGeneral[] = {
    {"SUHD", U32_ITEM, U_DEG_TRUE, SAME, D_UNITS},     {"SCOR", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNTI", S32_ITEM, 1, SAME, D_TIME},               {"SNTD", FLOAT_ITEM, 5, 16, D_DISTANCE},
    {"SNCR", FLOAT_ITEM, 0, SAME, D_DISTANCE},         {"SNWP", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN},
    {"SNWD", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN},        {"SNAO", FLOAT_ITEM, 100, 300, D_DISTANCE},
    {"SNAA", FLOAT_ITEM, 50, 150, D_DISTANCE},         {"CNDA", FLOAT_ITEM, 0, SAME, D_DISTANCE},
    {"SDTM", U32_ITEM, 0, SAME, D_UNKNOWN},            {"SCCP", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SPVO", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN},        {"SNGA", FLOAT_ITEM, 0, SAME, D_FLOAT},
    {"ITWP", U32_ITEM, NAV_NO_WAYPOINT, SAME, D_WAYPOINT}, {"IGWP", U32_ITEM, NAV_NO_WAYPOINT, SAME, D_WAYPOINT},
    {"SNCM", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN},        {"SNUP", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN},
};

const Default s_aTimeAndScale[] = {
    {"SDST", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN}, {"SLTZ", S32_ITEM, -300, SAME, D_UNKNOWN},
    {"SIDF", U32_ITEM, 0, SAME, D_UNKNOWN},     {"SITF", U32_ITEM, 3, SAME, D_UNKNOWN},
    {"SIPF", U32_ITEM, 5, SAME, D_UNKNOWN},     {"SNBS", S32_ITEM, 18, SAME, D_UNKNOWN},
    {"SNCS", S32_ITEM, 17, SAME, D_UNKNOWN},    {"SNCL", S32_ITEM, 17, SAME, D_UNKNOWN},
};

const Default s_aTrackAppearance[] = {
    {"SNTV", U32_ITEM, 0xFFFFFFFFu, SAME, D_UNKNOWN}, {"SNV2", U32_ITEM, 0xFFFFFFFFu, SAME, D_UNKNOWN},
    {"SNS1", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNS2", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNS3", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNS4", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNS5", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNS6", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNS7", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNS8", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNC1", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNC2", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNC3", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNC4", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNC5", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNC6", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNC7", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNC8", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNRC", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNDC", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SNDS", U32_ITEM, 0, SAME, D_UNKNOWN},           {"SNDV", U32_ITEM, 0xFFFFFFFFu, SAME, D_UNKNOWN},
    {"SNCC", U32_ITEM, 9, SAME, D_UNKNOWN},           {"SNCP", U32_ITEM, 3, SAME, D_UNKNOWN},
};

const Default s_aVendorOverlay[] = {
    {"SPOT", U32_ITEM, 60, SAME, D_UNKNOWN},    {"SPVT", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SPCO", U32_ITEM, 0, SAME, D_UNKNOWN},     {"SP3E", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN},
    {"SP3O", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN}, {"SPCR", FLOAT_ITEM, 9, 30, D_DISTANCE},
};

// Live depth map: full writes, then the value-only ones.
const Default s_aDepthMap[] = {
    {"SACN", FLOAT_ITEM, 0, SAME, D_DEPTH},  {"SACX", FLOAT_ITEM, 15.24, 50, D_DEPTH},
    {"SACT", U32_ITEM, 0, SAME, D_UNKNOWN},  {"SART", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SACH", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN}, {"SARO", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN},
    {"SACB", U32_ITEM, 1, SAME, D_UNKNOWN},  {"SARA", U32_ITEM, 2, SAME, D_UNKNOWN},
    {"SACI", U32_ITEM, 0, SAME, D_UNKNOWN},  {"SARI", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SCCI", U32_ITEM, 3, SAME, D_UNKNOWN},  {"CDPL", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SACL", U32_ITEM, 1, SAME, D_UNKNOWN},  {"SARL", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SAC1", U32_ITEM, 3, SAME, D_UNKNOWN},  {"SAC2", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SAC3", U32_ITEM, 1, SAME, D_UNKNOWN},  {"SAC4", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SARC", U32_ITEM, 1, SAME, D_UNKNOWN},  {"SACD", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN},
    {"SARD", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN}, {"SACR", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SZLC", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN}, {"SZLL", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN},
    {"SZLP", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN}, {"SABL", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN},
    {"SABR", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN}, {"SABT", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SACG", S32_ITEM, -5, SAME, D_SIGNED32}, {"SARE", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SACE", U32_ITEM, 1, SAME, D_UNKNOWN},  {"SACC", U32_ITEM, 2, SAME, D_UNKNOWN},
};
const Default s_aDepthMapValues[] = {
    {"SABA", U32_ITEM, 80, SAME, D_UNKNOWN}, {"SABI", U32_ITEM, 10, SAME, D_UNKNOWN},
    {"SABC", U32_ITEM, 4, SAME, D_UNKNOWN},  {"SAHL", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"SARH", U32_ITEM, 0, SAME, D_UNKNOWN},  {"SAVA", U32_ITEM, 80, SAME, D_UNKNOWN},
    {"SAVI", U32_ITEM, 10, SAME, D_UNKNOWN}, {"SAVC", U32_ITEM, 1, SAME, D_UNKNOWN},
    {"SAVL", U32_ITEM, 0, SAME, D_UNKNOWN},  {"SARV", U32_ITEM, 0, SAME, D_UNKNOWN},
};

const Default s_aPaneState[] = {
    {"OSXS", FLOAT_ITEM, 0, SAME, D_UNKNOWN}, {"OSYS", FLOAT_ITEM, 0, SAME, D_UNKNOWN},
    {"OSXL", FLOAT_ITEM, 0, SAME, D_UNKNOWN}, {"OSYL", FLOAT_ITEM, 0, SAME, D_UNKNOWN},
    {"KZMC", U32_ITEM, 0, SAME, D_UNKNOWN},   {"KZLC", U32_ITEM, 0, SAME, D_UNKNOWN},
    {"KSMC", FLOAT_ITEM, 0, SAME, D_UNKNOWN}, {"KSLC", FLOAT_ITEM, 0, SAME, D_UNKNOWN},
    {"KTMC", U32_ITEM, 0, SAME, D_UNKNOWN},   {"KTLC", U32_ITEM, 0, SAME, D_UNKNOWN},
};

// The shown views (not ice / ice) and the split percentages, each with its view's name.
struct ViewDefault {
  const char* key;
  bool bSplit;
  S32 normal, ice;
  DB_TEXT_TABLE name;
};
const ViewDefault s_aViews[] = {
    {"SVNA", false, 1, 0, s_txtChartView},          {"SV17", false, 0, 1, s_txtChartView},
    {"SVHI", false, 1, 0, s_txtBirdsEye},           {"SVCH", false, 0, 0, s_txtChartPilot},
    {"SZCH", true, 50, 50, s_txtChartPilot},        {"SVCB", false, 1, 0, s_txtChartBirdsEye},
    {"SZCB", true, 50, 50, s_txtChartBirdsEye},     {"SVCC", false, 1, 0, s_txtChartChart},
    {"SV20", false, 0, 0, s_txtChartChart},         {"SZCC", true, 50, 50, s_txtChartChart},
    {"SVCO", false, 1, 0, s_txtChartSonar},         {"SV19", false, 0, 1, s_txtChartSonar},
    {"SZCO", true, 40, 40, s_txtChart2D},           {"SVCQ", false, 1, 0, s_txtChartDown},
    {"SVC1", false, 0, 0, s_txtChartSonarDown},     {"SZCD", true, 40, 40, s_txtChartDown},
    {"SVCS", false, 1, 0, s_txtChartSide},          {"SVC2", false, 0, 0, s_txtChartSonarSide},
    {"SVC6", false, 0, 0, s_txtChartDownSide},      {"SZCS", true, 50, 50, s_txtChartSide},
    {"SVIC", false, 0, 0, s_txtChartInstrument},    {"SVI2", false, 0, 0, s_txtChartBEInstrument},
    {"SZI2", true, 50, 50, s_txtChartBEInstrument},
};

// Depth highlights: on-flag, colour, minimum and maximum (domestic in feet).
struct Highlight {
  const char *on, *colour, *min, *max;
  bool bOn;
  U32 u32Colour;
  double minM, maxM, minFt, maxFt;
};
const Highlight s_aHighlights[] = {
    {"SH10", "SJ10", "SM10", "SX10", true, 0xF8B920, 6, 9, 20, 30},
    {"SH20", "SJ20", "SM20", "SX20", false, 0xFFFF00, 9, 12, 30, 40},
    {"SH30", "SJ30", "SM30", "SX30", false, 0x500097, 12, 24, 40, 80},
    {"SH40", "SJ40", "SM40", "SX40", false, 0x08F300, 24, 48, 80, 160},
};

void s_register(const char* key, BOOLEAN bUpdated)
{
  H_DATABASE_bRegisterForDataWithConditions(T_NAV_ITEM_id(key), M_NAV, TRUE, FALSE, bUpdated);
}

bool s_fetchValid(const char* key)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetch(T_NAV_ITEM_id(key), nullptr, &bValid, nullptr) && bValid;
}

void s_chartView(const Writer& w, bool bForce)
{
  const Default speed = {"SNOS", FLOAT_ITEM, 2.2352045, SAME, D_SPEED};
  F32 stored = 0;
  if (!bForce && T_NAV_ITEM_bValidFloat("SNOS", &stored))
    H_DATABASE_bUpdateEverythingFloat(FCC("SNOS"), stored, w.priority, D_SPEED, nullptr, DB_NEVER_STALE);
  else
    w.full(speed);
  const Writer normal = {P_NORMAL, w.international};
  const Default fixed[] = {{"SVOS", U32_ITEM, 0, SAME, D_UNKNOWN},
                           {"SAZM", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN},
                           {"SARS", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN}};
  for (const Default& d : fixed)
    if (bForce || !s_fetchValid(d.key)) normal.full(d);
}

void s_position(const Writer& w, bool bForce)
{
  U32 state = 0;
  const bool bStateKnown = H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr) == TRUE;
  const U32 priority = bForce && bStateKnown && state != STATE_POINT_OF_SALE ? P_NORMAL : P_DEFAULT_SETTING;
  S32 lat, lon;
  if (T_NAV_ITEM_bTrue("SICE")) {
    lat = 5796519, lon = -10440756;
  } else if (T_MOVINAND_SEAM_eState(0) == MOVINAND_STATE_ISOBRIX && !w.international) {
    lat = 4030779, lon = -9350309;
  } else if (w.international) {
    lat = 6532084, lon = -117220;
  } else {
    lat = 2944465, lon = -8930670;
  }
  H_DATABASE_bUpdateEverythingS32(FCC("SNLT"), lat, priority, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("SNLN"), lon, priority, D_POSITION_LON_MM, nullptr, DB_NEVER_STALE);
}

void s_resetNavigationState(U32 priority)
{
  T_NAV_EDIT_vReset(priority);
  T_NAV_GROUP_vReset();
  g_NAV_pEndNavigationComplete = nullptr;
  T_NAV_vEndNavigationNow();
  T_NAV_ROUTE_vRestartAutoZoom();
  g_NAV_u16MOBWaypoint.store(NAV_NO_MOB);
  H_DATABASE_bUpdateValueU32(FCC("IGWP"), NAV_NO_WAYPOINT, P_NORMAL);
  T_NAV_VIEWS_vUnregisterHot(s_txtRemoveGrid);
  H_DATABASE_bUpdateValueU32(FCC("ITWP"), NAV_NO_WAYPOINT, P_NORMAL);
  T_NAV_VIEWS_vUnregisterHot(s_txtRemoveTarget);
}

void s_views(const Writer& w)
{
  const bool ice = g_NAV_bInIceMode.load();
  for (const ViewDefault& v : s_aViews) {
    const S32 value = ice ? v.ice : v.normal;
    if (v.bSplit)
      H_DATABASE_bUpdateEverythingS32(T_NAV_ITEM_id(v.key), value, w.priority, D_UNKNOWN, v.name, DB_NEVER_STALE);
    else
      H_DATABASE_bUpdateEverythingBoolean(T_NAV_ITEM_id(v.key), value ? TRUE : FALSE, w.priority, D_UNKNOWN, v.name,
                                          DB_NEVER_STALE);
  }
}

void s_currentTrack(void)
{
  const bool on = g_NAV_bTrackEnable.load();
  if (g_NAV_bInIceMode.load()) {
    if (!on) H_DATABASE_bUpdateValueBoolean(FCC("CTRE"), FALSE, P_NORMAL);
  } else if (on) {
    H_DATABASE_bUpdateValueBoolean(FCC("CTRE"), TRUE, P_NORMAL);
  } else {
    T_NAV_TRACK_vStartRecording();
  }
}

void s_depthHighlights(const Writer& w)
{
  w.full({"SDH0", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN});
  s_register("SDH0", TRUE);
  w.full({"SHP0", BOOLEAN_ITEM, 1, SAME, D_UNKNOWN});
  s_register("SHP0", TRUE);
  w.full({"SWH0", FLOAT_ITEM, 3, 10, D_DEPTH});
  s_register("SWH0", FALSE);
  w.full({"SHC0", U32_ITEM, 0xEC0005, SAME, D_UNKNOWN});
  for (const Highlight& h : s_aHighlights) {
    w.full({h.on, BOOLEAN_ITEM, h.bOn ? 1.0 : 0.0, SAME, D_UNKNOWN});
    w.full({h.colour, U32_ITEM, (double)h.u32Colour, SAME, D_UNKNOWN});
    w.full({h.min, FLOAT_ITEM, h.minM, h.minFt, D_DEPTH});
    w.full({h.max, FLOAT_ITEM, h.maxM, h.maxFt, D_DEPTH});
    for (const char* k : {h.on, h.colour, h.min, h.max}) s_register(k, FALSE);
  }
}

void s_safeDepth(const Writer& w)
{
  w.full({"SRDS", FLOAT_ITEM, 2, 7, D_DEPTH});
  for (const char* k : {"SHSR", "SOSR", "SSDS", "SSDJ"}) w.full({k, BOOLEAN_ITEM, 0, SAME, D_UNKNOWN});
  for (const char* k : {"SRDS", "SCCS", "SSDS"}) s_register(k, FALSE);
}

}  // namespace

void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults)
{
  const bool bForce = bForceFactoryDefaults != FALSE;
  const Writer w = {bForce ? (U32)P_NORMAL : (U32)P_DEFAULT_SETTING, MODEL_bDomesticModel() ? false : true};
  const Writer normal = {P_NORMAL, w.international}, always15 = {P_DEFAULT_SETTING, w.international};
  if (bForce) {
    normal.valueOnly({"SWDI", U32_ITEM, MODEL_bIceModel() ? (double)WAYPOINT_ICE_ICON : 0.0, SAME, D_UNKNOWN});
    normal.valueOnly({"STOS", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN});
  }
  w.all(s_aGeneral);
  s_chartView(w, bForce);
  w.all(s_aTimeAndScale);
  always15.full({"INCN", S32_ITEM, 16, SAME, D_UNKNOWN});
  s_position(w, bForce);
  w.all(s_aTrackAppearance);
  always15.full({"IPEN", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN});
  always15.full({"IPPB", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN});
  w.all(s_aVendorOverlay);
  s_resetNavigationState(w.priority);
  s_views(w);
  for (const Default& d : s_aPaneState) normal.valueOnly(d);
  T_NAV_INFO_vReset(w.priority);
  s_currentTrack();
  w.all(s_aDepthMap);
  for (const Default& d : s_aDepthMapValues) w.valueOnly(d);
  if (T_NAV_ITEM_u32("SACM", 0) == 0) T_NAV_vRawOrMapData();
  s_depthHighlights(w);
  T_NAV_vSetChartObjectDefaults(bForceFactoryDefaults, FALSE);
  T_NAV_vSetDepthContourLinesDefaults(bForceFactoryDefaults, FALSE);
  T_NAV_vSetDepthDataSourceDefaults(bForceFactoryDefaults, FALSE);
  s_safeDepth(w);
  w.full({"SNSC", BOOLEAN_ITEM, 0, SAME, D_UNKNOWN});
  if (bForce) T_NAV_vSetupQZChartMenus();
}

// NMEA settings: defaults, the Setup and Nav menus, and the fix and GPS source texts.
#include "t_nmea_settings.h"

#include "t_nmea.h"
#include "t_nmea_int.h"
#include "t_nmea_nbr.h"
#include "u_nmea_adaptor.h"
#include "u_convert.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

const char* const s_aNmeaTalkerId[2] = {"IN", "GP"};

NMEA_COMPASS_FLAGS g_NMEA_CompassFlags = {TRUE, FALSE, FALSE};

// Texts of this module; the menu task keeps their addresses, so they live as long as the program.
static const ARRAY_OF_STRING_PTRS GPS_Diagnostic_View = TEXT27("GPS Diagnostic View");
static const ARRAY_OF_STRING_PTRS NMEA_0183_Output = TEXT27("NMEA 0183 Output");
static const ARRAY_OF_STRING_PTRS Configure_NMEA_Talker_Id = TEXT27("Configure NMEA Talker ID");
static const ARRAY_OF_STRING_PTRS GPS_Output = TEXT27("GPS Output");
static const ARRAY_OF_STRING_PTRS GPS_GLONASS = TEXT27("GPS GLONASS");
static const ARRAY_OF_STRING_PTRS Off = TEXT27("Off");
static const ARRAY_OF_STRING_PTRS On = TEXT27("On");
static const ARRAY_OF_STRING_PTRS Integrated_Navigation = TEXT27("IN - Integrated Navigation (Default)");
static const ARRAY_OF_STRING_PTRS Global_Positioning_System = TEXT27("GP - Global Positioning System");
static const ARRAY_OF_STRING_PTRS n5_Hz = TEXT27("5 Hz");
static const ARRAY_OF_STRING_PTRS n10_Hz = TEXT27("10 Hz");
static const ARRAY_OF_STRING_PTRS GPS_Receiver_Override = TEXT27("GPS Receiver Override");
static const ARRAY_OF_STRING_PTRS Auto = TEXT27("Auto");
static const ARRAY_OF_STRING_PTRS Local_External_GPS_Receiver = TEXT27("External GPS");
static const ARRAY_OF_STRING_PTRS Local_Internal_GPS_Receiver = TEXT27("Internal GPS");
static const ARRAY_OF_STRING_PTRS Ethernet_GPS_Receiver = TEXT27("Ethernet GPS");
static const ARRAY_OF_STRING_PTRS NMEA2K_GPS = TEXT27("NMEA2K GPS");
static const ARRAY_OF_STRING_PTRS No_Fix = TEXT27("No Fix");
static const ARRAY_OF_STRING_PTRS Fix = TEXT27("Fix");
static const ARRAY_OF_STRING_PTRS Fix_2D = TEXT27("2D Fix");
static const ARRAY_OF_STRING_PTRS Fix_3D = TEXT27("3D Fix");
static const ARRAY_OF_STRING_PTRS Enhanced = TEXT27("Enhanced");
static const ARRAY_OF_STRING_PTRS Unknown = TEXT27("Unknown");

// ---- defaults ------------------------------------------------------------------------------

namespace {
enum DefaultKind { DK_BOOLEAN, DK_U32, DK_S32 };
struct NmeaDefault {
  const char* key;
  DefaultKind kind;
  S32 value;
  DATA_TYPE type;
  DB_TEXT_TABLE text;
};
}  // namespace

static const NmeaDefault s_aDefaults[] = {
    {"SNOE", DK_BOOLEAN, FALSE, D_UNKNOWN, nullptr},
    {"SNGE", DK_BOOLEAN, TRUE, D_UNKNOWN, nullptr},
    {"SNNE", DK_BOOLEAN, TRUE, D_UNKNOWN, nullptr},
    {"SNTP", DK_U32, NMEA_TALKER_ID_IN, D_UNKNOWN, nullptr},
    {"SVGD", DK_BOOLEAN, FALSE, D_UNKNOWN, GPS_Diagnostic_View},
    {"SGPP", DK_U32, ID_AUTO_SELECT, D_UNKNOWN, nullptr},
    {"SNAM", DK_U32, 3, D_UNKNOWN, nullptr},
    {"SLBL", DK_BOOLEAN, TRUE, D_UNKNOWN, nullptr},
    {"SAIS", DK_BOOLEAN, FALSE, D_UNKNOWN, nullptr},
    {"STCL", DK_S32, 300, D_TIME, nullptr},
    {"SCHO", DK_S32, 0, D_SIGNED32, nullptr},
    {"SNHL", DK_BOOLEAN, FALSE, D_UNKNOWN, nullptr},
    {"GPSC", DK_U32, 6, D_UNKNOWN, nullptr},
    {"SGPO", DK_U32, 0, D_UNKNOWN, nullptr},
    {"SGSC", DK_BOOLEAN, FALSE, D_UNKNOWN, nullptr},
};

static FOURCHARID s_key(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

void T_NMEA_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults)
{
  const U32 prio = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  for (const NmeaDefault& d : s_aDefaults) {
    const FOURCHARID id = s_key(d.key);
    switch (d.kind) {
      case DK_BOOLEAN:
        H_DATABASE_bUpdateEverythingBoolean(id, (BOOLEAN)d.value, prio, d.type, d.text, DB_NEVER_STALE);
        break;
      case DK_U32: H_DATABASE_bUpdateEverythingU32(id, (U32)d.value, prio, d.type, d.text, DB_NEVER_STALE); break;
      case DK_S32: H_DATABASE_bUpdateEverythingS32(id, d.value, prio, d.type, d.text, DB_NEVER_STALE); break;
    }
  }
  g_NMEA_CompassFlags = {TRUE, FALSE, FALSE};
  T_NMEA_vReloadOutputSettings();
}

// ---- menus ---------------------------------------------------------------------------------

static const U32 s_aOffOnValues[2] = {0, 1};

void T_NMEA_vRegisterSetupMenus(void)
{
  static const DB_TEXT_TABLE offOn[2] = {Off, On};
  static const DB_TEXT_TABLE talkers[2] = {Integrated_Navigation, Global_Positioning_System};
  static const DB_TEXT_TABLE rates[2] = {n5_Hz, n10_Hz};
  U_MENU_bRegisterMainSelectorMenu(NMEA_0183_Output, Setup, MENU_NMEA_OUTPUT, FCC("SNOE"), 2, offOn, s_aOffOnValues,
                                   M_ADVANCED);
  U_MENU_bRegisterMainSelectorMenu(Configure_NMEA_Talker_Id, Setup, MENU_NMEA_TALKER_ID, FCC("SNTP"), 2, talkers,
                                   s_aOffOnValues, M_ADVANCED);
  U_MENU_bRegisterMainSelectorMenu(GPS_Output, Setup, MENU_GPS_OUTPUT, FCC("SGPO"), 2, rates, s_aOffOnValues,
                                   M_ADVANCED);
  U_MENU_bRegisterMainSelectorMenu(GPS_GLONASS, Setup, MENU_GPS_GLONASS, FCC("SGSC"), 2, offOn, s_aOffOnValues,
                                   M_ADVANCED);
}

static BOOLEAN s_bValidNonZero(const char* key)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(s_key(key), &v, &valid, nullptr) && valid && v != 0;
}

void T_NMEA_vRegenerateGPSSourcePriorityMenu(void)
{
  // One constant list per combination of receivers found: the menu task keeps the list's
  // address, so a list is never changed under it.
  static const DB_TEXT_TABLE lists[4][3] = {
      {Auto},
      {Auto, Local_External_GPS_Receiver},
      {Auto, Local_Internal_GPS_Receiver},
      {Auto, Local_External_GPS_Receiver, Local_Internal_GPS_Receiver},
  };
  static const U32 values[4][3] = {
      {ID_AUTO_SELECT},
      {ID_AUTO_SELECT, ID_EXTERNAL_GPS},
      {ID_AUTO_SELECT, ID_INTERNAL_GPS},
      {ID_AUTO_SELECT, ID_EXTERNAL_GPS, ID_INTERNAL_GPS},
  };
  const int ext = s_bValidNonZero("GPSE") ? 1 : 0;
  const int in = s_bValidNonZero("GPSI") ? 1 : 0;
  const int which = ext + 2 * in;
  U_MENU_bUnregisterMainMenuItem(GPS_Receiver_Override, Nav);
  BOOLEAN fromNetwork = FALSE, valid = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SFEF"), &fromNetwork, &valid, nullptr) && valid && fromNetwork) return;
  if (T_ETHERNET_bIsAddressReady()) return;
  U_MENU_bRegisterMainSelectorMenu(GPS_Receiver_Override, Nav, MENU_GPS_RECEIVER_OVERRIDE, FCC("SGPP"),
                                   (U32)(1 + ext + in), lists[which], values[which], M_ADVANCED);
}

// ---- fix and source texts ------------------------------------------------------------------

static BOOLEAN s_fetch(const char* key, U32* pValue, BOOLEAN* pbValid)
{
  *pbValid = FALSE;
  return H_DATABASE_bFetchU32(s_key(key), pValue, pbValid, nullptr);
}

DB_TEXT_TABLE T_NMEA_pFixType(void)
{
  U32 gsm = 0, pfi = 0, gpsc = 0;
  BOOLEAN gsmValid, pfiValid, gpscValid;
  const BOOLEAN gsmExists = s_fetch("IGSM", &gsm, &gsmValid);
  const BOOLEAN pfiExists = s_fetch("IPFI", &pfi, &pfiValid);
  const BOOLEAN gpscExists = s_fetch("GPSC", &gpsc, &gpscValid);
  BOOLEAN usable;
  if (gsmExists && pfiExists && gsmValid)
    usable = pfiValid;
  else
    usable = pfiExists && pfiValid && gpscExists && gpscValid;  // a compass with GPS, no GSA
  if (!usable || pfi == 0) return No_Fix;
  if (pfi >= 2) return Enhanced;
  if (gsmExists && gsmValid && gsm == 2) return Fix_2D;
  if (gsmExists && gsmValid && gsm == 3) return Fix_3D;
  return Unknown;
}

GPSFixType T_NMEA_pFixTypeEnum(void)
{
  U32 gsm = 0, pfi = 0;
  BOOLEAN gsmValid, pfiValid;
  if (!s_fetch("IGSM", &gsm, &gsmValid) || !gsmValid || gsm == 1) return GPS_FIXTYPE_NONE;
  if (!s_fetch("IPFI", &pfi, &pfiValid) || !pfiValid || pfi == 0) return GPS_FIXTYPE_NONE;
  if (pfi == 1) return gsm == 2 || gsm == 3 ? (GPSFixType)gsm : GPS_FIXTYPE_UNKNOWN;
  return GPS_FIXTYPE_ENHANCED;
}

DB_TEXT_TABLE T_NMEA_pFixTypeFromEnum(U32 fixEnum)
{
  return fixEnum == 0 ? No_Fix : fixEnum == 1 ? Fix : Enhanced;
}

const char* T_NMEA_pGPSSource(void)
{
  const int lang = nCurrentLanguage();
  if (U_NMEA_Adaptor_bNMEA2kGPSSelected() && T_NMEA_bNMEA2kGPSAlive()) return NMEA2K_GPS[lang];
  U32 cgps = 0;
  if (!H_DATABASE_bFetchU32(FCC("CGPS"), &cgps, nullptr, nullptr)) return nullptr;
  switch (cgps) {
    case ID_NETWORK_GPS: return Ethernet_GPS_Receiver[lang];
    case ID_EXTERNAL_GPS: case ID_EXTERNAL_AIS: case ID_EXTERNAL_AIS2: return Local_External_GPS_Receiver[lang];
    case ID_INTERNAL_GPS: return Local_Internal_GPS_Receiver[lang];
    case ID_NMEA2K_GPS: return NMEA2K_GPS[lang];
    default: return Auto[lang];
  }
}

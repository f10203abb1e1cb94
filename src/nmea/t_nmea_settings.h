// The NMEA task's user settings: their defaults, the menus that edit them, and the fix and
// GPS source texts other screens show.
#pragma once

#include "h_database.h"
#include "l_types.h"

typedef enum {
  GPS_FIXTYPE_UNKNOWN = 0,
  GPS_FIXTYPE_NONE = 1,
  GPS_FIXTYPE_2D = 2,
  GPS_FIXTYPE_3D = 3,
  GPS_FIXTYPE_ENHANCED = 4,
  GPS_FIXTYPE_FIX = 5,
} GPSFixType;

// Talkers of the NMEA 0183 output ('SNTP').
enum { NMEA_TALKER_ID_IN = 0, NMEA_TALKER_ID_GP = 1 };
extern const char* const s_aNmeaTalkerId[2];

// Writes every NMEA setting with its default: at P_NORMAL when forced (factory reset), else at
// P_DEFAULT_SETTING so that a stored value stays. Resets the compass flags and reloads the
// output's talker and on/off state.
void T_NMEA_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
// The GPS receiver override selector of the Nav tab: "Auto" and each receiver found; not
// offered while the GPS is chosen on the network-source screen ('SFEF', a network address).
void T_NMEA_vRegenerateGPSSourcePriorityMenu(void);
// The four selectors of the Setup tab (output, talker, GPS rate, GLONASS).
void T_NMEA_vRegisterSetupMenus(void);

// The text table of the current fix ('IGSM', 'IPFI', 'GPSC').
DB_TEXT_TABLE T_NMEA_pFixType(void);
GPSFixType T_NMEA_pFixTypeEnum(void);
// 0 "No Fix", 1 "Fix", 2 and more "Enhanced".
DB_TEXT_TABLE T_NMEA_pFixTypeFromEnum(U32 fixEnum);
// The current GPS source in the current language; NULL when 'CGPS' cannot be read.
const char* T_NMEA_pGPSSource(void);

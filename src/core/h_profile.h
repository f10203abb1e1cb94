// Settings profiles: three alternative sets of chart settings and three of sonar settings.
// A profile is a fixed list of settings keys with a value each; the profiles are kept in
// stored settings items ('S101'.., 'S121'..) and switching writes the new profile's values
// into the live settings. Database writes use source priority 2.
#pragma once

#include "h_database.h"
#include "l_types.h"

#include "u_menu_priority.h"

typedef struct {
  FOURCHARID fcid;
  DB_DATA_TYPE value;
} FCID_DB_PAIR;

enum { CHART_PROFILE_ENTRIES = 20, SONAR_PROFILE_ENTRIES = 37, NUM_PROFILES = 3 };

typedef struct {
  FCID_DB_PAIR Settings[CHART_PROFILE_ENTRIES];
} CHART_PROFILE_TYPE;

typedef struct {
  FCID_DB_PAIR Settings[SONAR_PROFILE_ENTRIES];
} SONAR_PROFILE_TYPE;

// The default profile takes the present values of its settings.
void H_PROFILE_vSetChartDefaultValue(void);
void H_PROFILE_vSetNavDefaultValue(void);
void H_PROFILE_vSetChartLayerDefaultValue(void);
void H_PROFILE_vSetSonarDefaultValue(void);
// Every profile from the defaults and its stored items; the current one is 'SUPC' / 'SUPS'.
BOOLEAN H_PROFILE_bLoadChartProfile(void);
BOOLEAN H_PROFILE_bLoadSonarProfile(void);
// Every entry of the three profiles into its storage item.
BOOLEAN H_PROFILE_bSaveChartProfile(void);
BOOLEAN H_PROFILE_bSaveSonarProfile(void);
// Switches to profile nSelectProfile (0..2): the settings that differ are written. FALSE when
// nothing is loaded or the number names no profile.
BOOLEAN H_PROFILE_bUpdateChartMenuSetting(S32 nSelectProfile);
BOOLEAN H_PROFILE_bUpdateSonarMenuSetting(S32 nSelectProfile);
// A menu item's new value into the current profile; FALSE when the item has no profile
// setting or nothing is loaded.
BOOLEAN H_PROFILE_bSaveChartMenuSetting(MENU_PRIORITY menuPriority, U32 value);
BOOLEAN H_PROFILE_bSaveSonarMenuSetting(MENU_PRIORITY menuPriority, U32 value);
// Settings changed outside the menus: 'SLAY' for charts; 'SSWA', 'SSMD', 'SSSS', 'SSSN', 'SSSL',
// 'SITM', 'SDSS', 'SDSN', 'SDSL', 'SDSC' for sonar; other keys are ignored. FALSE when
// nothing is loaded.
BOOLEAN H_PROFILE_bSaveChartNonMenuSetting(FOURCHARID key, U32 value);
BOOLEAN H_PROFILE_bSaveSonarNonMenuSetting(FOURCHARID key, U32 value);
// Writes every setting of the current profile that differs from the default profile.
BOOLEAN H_PROFILE_bRestoreChartMenuSetting(void);
BOOLEAN H_PROFILE_bRestoreSonarMenuSetting(void);
// All three profiles become copies of the defaults (the database is not written).
BOOLEAN H_PROFILE_bResetChartMenuSetting(void);
BOOLEAN H_PROFILE_bResetSonarMenuSetting(void);

// Calls and types the sonar views take from neighbouring subsystems not built yet: the
// processing task's raw column stores, fish history and grey-scale tables (sonar chain), and
// the downrigger controllers (Bluetooth accessories). The least forms are weak, in
// t_n_history_nbr.cpp; each moves to its owner's module when that is built.
#pragma once

#include "s_bottom.h"  // g_u32SpeedOfSoundInWater

#include "h_ping.h"
#include "l_types.h"
#include "u_view.h"

// Processing task: the speed of sound of every depth-to-sample conversion (m/s).

enum { TSU_COLUMNS = 820, TSU_DATA_LENGTH = 2048, FISH_HISTORY_LENGTH = 820 };

typedef struct {
  U8 u8SampleFactor;  // decimation of the stored samples; 0 = empty column
  U32 u32SamplesInStore;
  U8* au8Data;        // the column's own data slot
  SONAR_PING_LOCATION Location;
  float fDepthMetres;
  U32 u32SmoothedDepthInSamples;
  BOOLEAN bNoiseTooHighForBlend;
  U32 u32TimeStamp;
  U32 u32TSUDataLength;
  U32 HeadingSource;
  float fHeadingTrueDegrees;
  U32 u32PingIndex;
} TSU_STORE_COLUMN;

typedef struct {
  U32 u32NextFreeColumn;  // 0..819
  U32 u32ColumnsInUse;    // 0..820
  TSU_STORE_COLUMN aTsuStore[TSU_COLUMNS];
} FULL_SCREEN_TSU;

typedef struct {
  U32 u32Newest;
  FISH_TARGET_LIST aList[FISH_HISTORY_LENGTH];
} FISH_TARGET_HISTORY;

typedef enum {
  POST_PROCESS_NONE = 0,
  POST_PROCESS_WHITE_LINE = 1,
  POST_PROCESS_BOTTOM_BLACK = 2,
  POST_PROCESS_INVERSE = 3,
  POST_PROCESS_SIDESCAN = 4,
} POST_PROCESS_MODE;

typedef struct {
  U16 acColor[256];
  S32* ps32IndexTable;
  POST_PROCESS_MODE ePostProcessMode;
} GRAYSCALE_TABLE;

void S_TSU_vResetColumn(TSU_STORE_COLUMN* pColumn);
void S_FISHID_vInitialiseHistory(FISH_TARGET_HISTORY* pHistory);
void S_GRAYSCALE_vRecalulateGrayScaleTable(GRAYSCALE_TABLE* pTable, U8 u8Sensitivity, U8 u8Gamma, U8 u8Contrast,
                                           POST_PROCESS_MODE eMode, U8 u8WhiteLineLevel, U8 u8Flags);

// Bluetooth accessories: the downrigger controllers by label.
typedef enum {
  QuandelDeviceLabel_1 = 1,
  QuandelDeviceLabel_2 = 2,
  QuandelDeviceLabel_3 = 3,
  QuandelDeviceLabel_4 = 4,
} QUANDEL_DEVICE_LABEL;

U32 U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel(QUANDEL_DEVICE_LABEL eLabel);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(U32 u32DeviceId);

// Sonar views built elsewhere in the sonar history: the ping-mode selection after a new
// layout, the flasher cursor keys on a change of view, the circular flasher set-up.
void vSelectPingMode(void);
void vCheckFlasherCursorKeys(LAYER_ID eNewView);
void T_N_HISTORY_vCircularFlasherSetup(BOOLEAN bIceOn);

// Menu artwork: the icon of the "Bottom Range" slider.
#include "g_icon.h"
extern const ICON BottomRange_icon;

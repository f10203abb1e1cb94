// Inside the processing task only: its copies of the settings items that steer it, shared by
// the task's files (the settings handler writes them, the pipeline and depth choice read them;
// all in the task's own thread).
#pragma once

#include "s_filter.h"
#include "s_tvg.h"

typedef struct {
  U32 u32SystemState;
  U32 u32PlaybackMode;
  U32 u32Transducer2D;  // 'YST1'
  BOOLEAN bSonarEnabled;
  WATER_TYPE eWaterType;
  float fLowerRangeMetres;  // 'YSLD'
  float fDepthAlarm;        // 'YSDA'
  U8 u8FishSensitivity;
  U32 u32FishCutoff83, u32FishCutoff500, u32FishCutoff200, u32FishCutoff455;
  U32 u32NoiseFilter;  // 0, 25 or 75 from the menu value 'YSNF'
  BOOLEAN bExpAvgSelect;
  U32 u32ExpAvgFactor;
  FILTER_TYPE eSideScanFilter;
  S32 s32WaterColumnLevel;
  BOOLEAN b2DTvg;
  BOOLEAN bJiggingMode;
  U32 u32DigitalDepthSource;
  U32 u32TerrainMode;
  U32 u32BeamSelection;
  BOOLEAN bSourceChirp;
  U32 u32ChirpType;
  FOURCHARID u32DIFrequencyKey;
  U32 u32BTGain;
  U32 u32CurrentView;
  U32 u32LocalElements, u32NetworkElements;  // 'ELPM', 'ENPM'
  U32 u32360Mode;                            // 'SSPM'
  U32 u32360State;                           // 'MSSS'
  BOOLEAN b360Rotate, b360Travelling, b360Pinging, b360Wet;
  U32 u32SupportedBeams;
  BOOLEAN bRecording;
  BOOLEAN bPrepareForPlayback;  // cleared by the first played-back ping with an index
} PROCESS_COPIES;

extern PROCESS_COPIES T_N_PROCESS_tCopies;
extern float T_N_PROCESS_fCurrentDepth;

void T_N_PROCESS_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
void T_N_PROCESS_vHandleNewData(FOURCHARID id, U32 u32Value);
void T_N_PROCESS_vResetBestDepthHistory(void);
// A change of beam selection towards the low frequency: prefer it at once.
void T_N_PROCESS_vPreferLowFrequency(void);
// fDepthMetres of an undetected or published ping: the choice among the raw depth keys.
float fSelectBestDepth(void);

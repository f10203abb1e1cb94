// State of the ping task that its own files share: the loop (t_n_ping.cpp), the ping cycles,
// the ping list, the depth to ping, the data director and the settings handler. Only these
// files include this header; other modules go through the public headers.
#pragma once

#include "h_database.h"
#include "h_ping.h"
#include "u_convert.h"

// Set by the settings handler, read by the loop and the cycles.
extern U32 s_db_TransducerSelect;
extern BOOLEAN s_bSonarEnabled;
extern U32 s_u32LocalPingMask, s_u32ClientPingMask, s_u32NetworkPingMask;
extern BOOLEAN s_bInStandByMode;
extern volatile BOOLEAN s_bSystemPinging;
extern volatile BOOLEAN s_bSystemPausePinging;
extern BOOLEAN s_bBurnInMode;
extern BOOLEAN s_bSimulateCoprocessor;
extern BOOLEAN s_bZeroAllPingDataBeforeSending;
extern BOOLEAN s_bRecordingActive;
// Tick time of the previous ping, where the recording rate limit counts from (the loop).
extern TICKS s_TimeStampOfLastPing;
extern U32 s_u32MaxPingsPerSecond;
extern U32 s_u32PlaybackMode;
extern BOOLEAN s_bICEModeChanged;

// The loop's steps the settings handler reuses.
void T_N_PING_vApplySystemState(U32 u32State);
BOOLEAN T_N_PING_bShouldSystemPing(void);

// 2-D CHIRP bands and switches, one record for the unit (filled by the settings handler).
typedef struct {
  U32 u32Imaging262kHzLowLimit, u32Imaging262kHzUpperLimit;
  U32 u32Imaging455kHzLowLimit, u32Imaging455kHzUpperLimit;
  U32 u32Imaging800kHzLowLimit, u32Imaging800kHzUpperLimit;
  U32 u32Imaging1200kHzLowLimit, u32Imaging1200kHzUpperLimit;
  BOOLEAN bLocalChirpOn, bSourceChirpOn;
} ImagingInfo;

typedef struct {
  U32 u32ChirpType;
  U32 u32LowFreqLowLimit, u32LowFreqUpperLimit;
  U32 u32MedFreqLowLimit, u32MedFreqUpperLimit;
  U32 u32HighFreqLowLimit, u32HighFreqUpperLimit;
  U32 u32High455FreqLowLimit, u32High455FreqUpperLimit;
  U32 u32ChirpGain;
  BOOLEAN bLocalChirpOn, bSourceChirpOn;
  ImagingInfo ImagingDI, ImagingSI, Imaging360;
} ChirpInfo;

extern ChirpInfo s_ChirpSettings;

// Settings statics of the handler that the cycles, the list and the depth search read.
extern float s_db_MaximumDepthToPing;
extern U32 s_db_u32TransmitCycles, s_db_u32TransmitPower;
extern BOOLEAN s_bAutoDepthRange;
extern U32 s_eConeAngleSelection, s_eInterferenceRejection;
extern BOOLEAN s_bSIBackgroundPinging;
extern U32 s_u32MaxDI;
extern BOOLEAN s_bSelectTvgView;
extern U32 s_u32NoiseFilterMenu, s_u32NoiseFilterValue;
extern BOOLEAN s_bJiggingModeOn, s_bFlasherICEOn;
extern U32 s_u32WaterType;
extern UNIT_TYPE s_unitsDepth;
extern U32 s_u32SIOrientation;
extern float s_db_SideBeamRange;
extern BOOLEAN s_bPingMaskChanged, s_bSwitchToLocalPing, s_bNewSIRange;
extern U32 s_u32LocalMSSTransducer, s_u32MSSState;
extern BOOLEAN s_b360Traveling;
extern U16 s_u16PPISectorStepFactor;
extern BOOLEAN s_bPPIClockwise;
extern S32 s_s32PPIStepperPosition;

// Transducer change and 360 sweep: set by their handlers and the settings registration.
extern BOOLEAN s_bTransducerChanged;
extern U32 s_u32Zorb360Mode, s_u32SweepMode;
extern BOOLEAN s_b360Rotate, s_bPodIsBowMounted, s_bUsingNetworkZorb360;
extern BOOLEAN s_bInIsolateSweep, s_bInQuickSweep, s_bSettingQuickSweep;
extern U32 s_u32IsoPartialSweepStart, s_u32IsoPartialSweepRange;
extern U16 s_u16MotorSpeed, s_u16MotorDelay;
extern U8 s_u8MicroStepFactor;
// This unit's multicast group of each sonar source, first octet in the lowest byte.
extern U32 s_u32Sonar2DMulticastIpAddress, s_u32SonarDIMulticastIpAddress, s_u32SonarSIMulticastIpAddress,
    s_u32Sonar360MulticastIpAddress;
// Playback: set by the settings handler when the scroll direction turns, handed to the
// recording reader by the playback task, which defines it; the reader clears it once it seeks.
extern BOOLEAN s_bNeedSeekPing;

// The ping task's shared state (see t_n_ping_int.h). Kept apart from the modules that use it,
// so that a program needing one of them does not take in the whole ping task.
#include "t_n_ping_int.h"

static const U32 NO_RATE_LIMIT = 11;

U32 s_db_TransducerSelect;
BOOLEAN s_bSonarEnabled = TRUE;
U32 s_u32LocalPingMask, s_u32ClientPingMask, s_u32NetworkPingMask;
BOOLEAN s_bInStandByMode;
volatile BOOLEAN s_bSystemPinging;
volatile BOOLEAN s_bSystemPausePinging;
BOOLEAN s_bBurnInMode;
BOOLEAN s_bSimulateCoprocessor;
BOOLEAN s_bZeroAllPingDataBeforeSending;
BOOLEAN s_bRecordingActive;
U32 s_u32MaxPingsPerSecond = NO_RATE_LIMIT;
U32 s_u32PlaybackMode;
BOOLEAN s_bICEModeChanged;

ChirpInfo s_ChirpSettings;
float s_db_MaximumDepthToPing;
U32 s_db_u32TransmitCycles, s_db_u32TransmitPower;
BOOLEAN s_bAutoDepthRange;
U32 s_eConeAngleSelection, s_eInterferenceRejection;
BOOLEAN s_bSIBackgroundPinging = TRUE;
U32 s_u32MaxDI = 1;
BOOLEAN s_bSelectTvgView = TRUE;
U32 s_u32NoiseFilterMenu, s_u32NoiseFilterValue = 2;
BOOLEAN s_bJiggingModeOn, s_bFlasherICEOn;
U32 s_u32WaterType;
UNIT_TYPE s_unitsDepth = U_FEET;
U32 s_u32SIOrientation;
float s_db_SideBeamRange = 10.0f;
BOOLEAN s_bPingMaskChanged, s_bSwitchToLocalPing, s_bNewSIRange;
U32 s_u32LocalMSSTransducer, s_u32MSSState;
BOOLEAN s_b360Traveling;
U16 s_u16PPISectorStepFactor = 4;
BOOLEAN s_bPPIClockwise;
S32 s_s32PPIStepperPosition;
BOOLEAN s_bTransducerChanged;
U32 s_u32Zorb360Mode;
BOOLEAN s_b360Rotate = TRUE;
BOOLEAN s_bUsingNetworkZorb360;
U32 s_u32Sonar2DMulticastIpAddress, s_u32SonarDIMulticastIpAddress, s_u32SonarSIMulticastIpAddress,
    s_u32Sonar360MulticastIpAddress;

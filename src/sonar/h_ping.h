// The record of one ping and the types every module of the sonar chain shares: beams, fish
// targets, where the ping was made, the mail that lends a ping to the processing task, the
// sonar sources and where each is shown from.
#pragma once

#include "l_mbox.h"
#include "gmsg_address.h"
#include "l_types.h"

// The beam a ping belongs to.
typedef U8 BEAM;
enum {
  BEAM_LOW_FREQUENCY = 0,   // 2-D, 50 or 83 kHz class
  BEAM_HIGH_FREQUENCY = 1,  // 2-D, 200 kHz class
  BEAM_SIDE_LEFT = 2,       // side-looking (the orientation setting 'YSIO' swaps 2 and 3)
  BEAM_SIDE_RIGHT = 3,
  BEAM_DOWN_IMAGING = 4,
  BEAM_NONE = 255,          // a failed or empty return: the ping is dropped
};

enum {
  PING_DESCRIPTORS = 12,
  PING_SAMPLE_BUFFER_BYTES = 89000,
  FISH_TARGETS_PER_PING = 6,
  PPI_NOT_A_SWEEP_PING = 0xFFFFFFFFu,
};

typedef struct {
  BOOLEAN bPositionValid;  // both 'ILAT' and 'ILON' were valid
  S32 s32LongitudeMM;
  S32 s32LatitudeMM;
} SONAR_PING_LOCATION;

// The bounds that fish detection applied to one target.
typedef struct {
  U8 u8MinPeakAmplitude;
  U8 u8MaxPeakAmplitude;
  BOOLEAN bRemovedFish;
  U32 u32MinElongationUs;
  U32 u32MaxElongationUs;
  U32 u32ElongationUs;
} FISH_CRITERIA;

typedef struct FISH_TARGET {
  U32 u32DepthInSamples;
  U8 u8Size;
  U8 u8Peak;
  BEAM beam;
  BOOLEAN bIgnoreThisFish;
  BOOLEAN bIdPlusThisFish;  // the depth label goes under the symbol
  FISH_CRITERIA criteria;
  struct FISH_TARGET* pPreviousInstance;  // the same target in an earlier list, or none
} FISH_TARGET;

typedef struct {
  U8 u8NumberOfTargets;  // 0..FISH_TARGETS_PER_PING
  BOOLEAN bSimulatedFishList;
  FISH_TARGET target[FISH_TARGETS_PER_PING];
} FISH_TARGET_LIST;

// One ping. The two sample buffers belong to the ping task's pool; the descriptor travels by
// pointer and goes back to the free queue Q_PING at the end of its journey.
typedef struct {
  BEAM Beam;
  U8 u8AdcChannel;
  U8 u8TransmitCycles;
  U8 u8TransmitPower;
  U32 u32NumberOfSamples;  // at most PING_SAMPLE_BUFFER_BYTES
  U8* pu8RawSonarData;
  U8* pu8TvgdData;
  BOOLEAN bSimulated;
  U32 u32SamplePeriodMicroSeconds;
  U16 u16MilliSecondsBetweenPings;
  U16 u16MilliSecondsBeforeNextPing;
  FISH_TARGET_LIST SimulatedFishList;
  SONAR_PING_LOCATION Location;
  float fDepthMetres;
  float fDepthOffsetFeet;
  U8 u8NoiseLevel;
  U8 u8PeakNoiseLevel;
  U8 u8Transducer;
  U32 u32TransmitFrequencyHertz;
  U32 u32TimeStampMilliSeconds;
  U8 u8BandwidthControl;
  U32 u32PingIndex;
  BOOLEAN bReversePing;
  U32 u32PPIPositionInfo;  // bits 16..31 stepper position, bit 7 clockwise, bits 0..6 step factor
  BOOLEAN bIsLocal;
} PING_DESCRIPTOR;

// CMD_ID_SONAR_PROCESS_PING: lends the descriptor to the processing task.
typedef struct {
  GENERIC_MESSAGE Header;
  PING_DESCRIPTOR* pReturnDescriptor;
} PING_MESSAGE;

// Sonar sources; source n is bit 1 << n of the ping masks 'ELPM', 'ECPM' and 'ENPM'.
typedef enum {
  SONAR_SOURCE_2D = 0,
  SONAR_SOURCE_DI = 1,
  SONAR_SOURCE_SI = 2,
  SONAR_SOURCE_360 = 3,
  NUM_SONAR_SOURCES = 4,
} NET_SOURCE_TYPE;

// Where a sonar source is shown from.
typedef enum {
  NETWORK_CLIENT_STATE_INIT = 1,
  NETWORK_CLIENT_STATE_LOCAL = 2,         // this unit's own transducer
  NETWORK_CLIENT_STATE_REGISTER = 3,      // a request to a server is under way
  NETWORK_CLIENT_STATE_CONNECTED = 4,     // shown from another unit
  NETWORK_CLIENT_STATE_DISCONNECTED = 5,
} NETWORK_CLIENT_STATE;



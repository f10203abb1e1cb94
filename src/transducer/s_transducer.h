// The catalogue of transducers the unit can drive or be served by a peer (ids 0..38, 0 none),
// the transducer applied to each sonar source, and the queries on beams, sources, names and
// frequency labels. No lock: the catalogue is constant, the slots are single bytes.
#pragma once

#include "h_ping.h"
#include "l_types.h"
#include "u_wstring.h"

enum {
  TRANSDUCER_NONE = 0,
  TRANSDUCER_STANDARD = 1,   // the default transducer
  TRANSDUCER_MSS_1600 = 16,  // first-generation 360 unit
  TRANSDUCER_ICE = 27,       // the default in ice-fishing mode
  TRANSDUCER_IMAGING = 31,   // 2-D with side and down-looking imaging
  TRANSDUCER_MSS_3200 = 38,  // second-generation 360 unit
  NUM_TRANSDUCERS = 39,
  TRANSDUCER_ANY = 255,      // in enabling tables: whichever transducer
};

// Source arguments beyond NET_SOURCE_TYPE: the CHIRP bands of 2-D, DI and SI.
enum { SONAR_SOURCE_CHIRP = 8, SONAR_SOURCE_CHIRP_DI = 9, SONAR_SOURCE_CHIRP_SI = 10 };

// Beam-mask groups.
enum : U32 {
  BEAMS_2D = 0x0000000Fu,
  BEAMS_2D_CHIRP = 0x000000F0u,
  BEAMS_QUAD_455 = 0x00000100u,  // DI and SI of the four-beam transducer (id 2)
  BEAMS_DI = 0x00700000u,
  BEAMS_SI = 0x00003C00u,
  BEAMS_DI_CHIRP = 0x60800000u,
  BEAMS_SI_CHIRP = 0x1C004000u,
  BEAMS_ANY_CHIRP = 0x7C8040F0u,
};

typedef struct {
  U8 u8TransducerID;
  const char* pFrequencies;          // descriptive label of the frequencies
  const ARRAY_OF_STRING_PTRS* pString;
  U32 u32BeamsSupported;
  U32 u32SonarSources;               // bit n = NET_SOURCE_TYPE n
} TRANSDUCER_SPECIFICS;

U32 S_TRANSDUCER_u32GetBeamsForTransducer(U32 u32Id);
U32 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(U32 u32Id, U32 u32Source);
U32 S_TRANSDUCER_u32GetSonarSources(U32 u32Id);
const ARRAY_OF_STRING_PTRS* S_TRANSDUCER_pasGetTransducerName(U32 u32Id);
U32 S_TRANSDUCER_u32GetDefaultTransducer(void);
BOOLEAN S_TRANSDUCER_bIsDefaultTransducer(void);
BOOLEAN S_TRANSDUCER_bIsSupportedTransducer(U32 u32Id);
U32 S_TRANSDUCER_u32GetBeamsSupportedByModel(void);
U32 S_TRANSDUCER_u32GetLocalBeamsSupportedByModel(void);
U32 S_TRANSDUCER_u32GetBeamsToDisplay(U32 u32Id);
BOOLEAN S_TRANSDUCER_bZorbImagingSupportedByModel(void);
// The first id (1 for 0x63, else scanning from 2) whose beams equal the mask; 0 for none.
U8 S_TRANSDUCER_u8GetTransducerByCapability(U32 u32Beams);
BOOLEAN S_TRANSDUCER_bIsSideScanvue(void);  // 'YST3' is a side-looking imaging transducer
BOOLEAN S_TRANSDUCER_bIsDownScanvue(void);  // 'SSTS' is a down-looking imaging transducer
U8 S_TRANSDUCER_u8CurrentTransducer(U32 u32Slot);
void S_TRANSDUCER_vSet2DTransducer(U32 u32Id);
// Written by the enabling code of the sonar sources (slot = NET_SOURCE_TYPE).
void S_TRANSDUCER_vSetCurrentTransducer(U32 u32Slot, U32 u32Id);
F32 S_TRANSDUCER_fMaximumDepthRangeMetres(void);
void S_TRANSDUCER_vSetMaximumDepthRangeMetres(F32 fMetres);  // the lower-range menus
U32 S_TRANSDUCER_u32LFBeamFrequencyHertz(void);
U32 S_TRANSDUCER_u32GetElementBit(U32 u32Sources, U32 u32Source);
void S_TRANSDUCER_vSetElementBit(U32* pu32Sources, U32 u32Source);
void S_TRANSDUCER_vUnsetElementBit(U32* pu32Sources, U32 u32Source);
// The label of a transducer (bTransducer 1: value is an id) or of a beam mask, for a source.
// Points at one shared buffer, valid until the next call: copy it at once.
const char* S_TRANSDUCER_pbyteGetFrequencyString(U32 u32Value, U32 u32Source, U32 bTransducer);

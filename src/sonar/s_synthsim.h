// Simulated sonar returns: recorded pings played in turn from the simulation files
// "SONARSIM/HDSI.SON" with "HDSI.IDX" (ice models: "2D_ICE.SON", "2D_ICE.IDX") of the data
// directory. The index is a run of 4-byte big-endian record offsets; a record is beam (1),
// frequency Hz (4), longitude (4), latitude (4), cycles (1), power (1), sample count (4),
// sample period us (4), then the samples, every multi-byte field big-endian.
#pragma once

#include "h_ping.h"

enum {
  SYNTHSIM_HEADER_BYTES = 23,
  SYNTHSIM_MAX_SKIPPED_RECORDS = 16,  // unreadable records passed over in one call
  SYNTHSIM_SCENE_SAMPLES = 2048,       // samples of one built-in scene return
  SYNTHSIM_SCENE_PERIOD_US = 26,       // the scene's sample period when the caller gives none
};

// Fills pPing from the next record (the result means nothing then). A missing data or index
// file leaves the descriptor untouched and is tried again on the next call. A null pPing
// returns the bottom depth of the built-in scene's 200 kHz beam in metres.
float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR* pPing);
// The built-in scene's bottom at scene count u32Counter (0..7200, 10 ms each) under the beam
// (the side beams lie offset from the 2-D one): depth in metres, hardness and slope.
float fGetCurrentDepthAndHardness(U32 u32Counter, U8 u8Beam, float* pfHardness, float* pfSlope);

// The built-in scene's return of one ping at the scene's current count into pPing (its Beam,
// 0..3, and sample period are the caller's; a period of 0 becomes 26 us): 2,048 samples of
// bottom echoes, fish arches and the thermocline, the gain taken out again, the live position,
// bSimulated set. Returns the bottom depth in metres. A beam above 3 is fatal.
float fSynthesizeReturn(PING_DESCRIPTOR* pPing);

// One fish of the scene: where it is nearest the boat (scene count), its depth and size.
typedef struct {
  U32 u32Count;
  float fDepthMetres;
  U8 u8Size;
} SYNTHSIM_FISH;
// Draws the arches of the table's fish seen at scene count u32Count into pPing's samples and
// lists in its simulated fish list those whose count lies in (u32PreviousCount, u32Count].
void vSearchAndAddFish(PING_DESCRIPTOR* pPing, const SYNTHSIM_FISH* pTable, U32 u32Entries, U32 u32PreviousCount,
                       U32 u32Count);
// The scene's random levels: the generator starts again from u32Seed.
void S_SYNTHSIM_vSeedScene(U32 u32Seed);
// Tests only: sets the scene count.
void S_SYNTHSIM_vSetSceneCountForTest(U32 u32Count);
// TRUE when the last call filled the descriptor.
BOOLEAN S_SYNTHSIM_bLastReturnFilled(void);
// Tests only: closes the files so the next call opens them again.
void S_SYNTHSIM_vResetForTest(void);

// The radar data task's spoke store and square picture, and the two polar-to-square builders:
// the pulse radar's 1024 sweeps of 512 samples into 1024 x 1024 samples (nearest sample) and the
// chirp radar's 250 spokes of 256 samples into 1280 x 1280 samples (bilinear in range and
// bearing, one or two octants at a time). The builders are pure: they read the store given and
// write the picture given; the data task calls them holding RES_RADAR_DATA.
#pragma once

#include "l_types.h"

enum : U32 {
  RADAR_PULSE_SWEEPS = 1024,
  RADAR_PULSE_SAMPLES = 512,
  RADAR_PULSE_LINE_BYTES = 512,  // packed bytes a control-buffer line holds
  RADAR_PULSE_PICTURE = 1024,
  RADAR_CHIRP_SPOKES = 250,
  RADAR_CHIRP_SAMPLES = 256,
  RADAR_CHIRP_PICTURE = 1280,
  RADAR_BLANKED_SAMPLE = 8,  // every sample of a blanked pulse sweep
};

// One buffered pulse sweep, still packed two samples a byte, the high nibble first.
typedef struct {
  S32 s32BytesInLine;  // packed bytes in u8Data, at most 512
  U32 u32StepSize;
  U32 u32SweepPosition;  // 0 .. 1023
  U32 u32RangeIdx;
  U8 u8Data[RADAR_PULSE_LINE_BYTES];
} CONTROL_BUF_LINE;

// The spoke store of both radar families.
typedef struct {
  S32 s32Line;                                               // filled control-buffer lines, 0 .. 1024
  U8 u8Data[RADAR_PULSE_SWEEPS][RADAR_PULSE_SAMPLES];        // [sweep][sample], 0 .. 15; 8 blanked
  CONTROL_BUF_LINE BufLine[RADAR_PULSE_SWEEPS];              // pulse sweeps not yet unpacked
  U8 u8ChirpData[RADAR_CHIRP_SPOKES][RADAR_CHIRP_SAMPLES];  // [spoke][sample], 0 .. 255
  U32 u32SpokesPerRev;                                       // of the last chirp spoke
  U32 u32SamplesForRange;
  U32 u32RangeIdx;
  S32 s32BytesInLine;  // samples stored per chirp spoke, at most 256
  U8 u8BitsPerSample;
} RADAR_RAW_DATA_STRUCT;

// The square picture (1,638,404 bytes). Pulse: [column][row], centre [511][511], samples 0 .. 15.
// Chirp: [row][column], centre [639][639], echo strengths 0 .. 255. Rows grow upward, columns to
// the right; both layouts share the bytes, so only the connected family's is meaningful.
typedef struct {
  U32 u32SamplesForRange;  // chirp: the store's value at the last picture; 0 for the pulse radar
  union {
    U8 u8ImageLayout[RADAR_PULSE_PICTURE][RADAR_PULSE_PICTURE];
    U8 u8ChirpImageLayout[RADAR_CHIRP_PICTURE][RADAR_CHIRP_PICTURE];
  } Data;
} RADAR_IMAGE_DATA_STRUCT;

// Draws the pulse sweeps into u8ImageLayout. Pixels nearer than 2 to the centre, the centre,
// row 1023 and column 1023 are never written; every other pixel within 512 of the centre is.
void T_RADAR_DATA_vBuildPulsePicture(const RADAR_RAW_DATA_STRUCT* pStore, RADAR_IMAGE_DATA_STRUCT* pPicture);

// The octants to redraw for the spokes at the last picture and the newest spoke (0 .. 249):
// bit (13 - 8 s / 250) mod 8 for each.
U8 T_RADAR_DATA_u8ChirpOctants(U32 u32LastSweep, U32 u32Sweep);

// Redraws the octants of the two spokes and the four axis lines of u8ChirpImageLayout. Nothing
// is drawn while the store's u32SamplesForRange is 0 (no scale): the previous picture stays.
void T_RADAR_DATA_vBuildChirpPicture(const RADAR_RAW_DATA_STRUCT* pStore, U32 u32LastSweep, U32 u32Sweep,
                                     RADAR_IMAGE_DATA_STRUCT* pPicture);

// The bilinear value at radial position X (1/16 sample) and spoke position Y (1/16 spoke):
// X above 4079 reads sample 255 alone; Y from 3984 on blends spoke 249 into spoke 0.
U8 T_RADAR_DATA_u8Bilinear(const U8 au8Spokes[RADAR_CHIRP_SPOKES][RADAR_CHIRP_SAMPLES], U32 u32X, U32 u32Y);

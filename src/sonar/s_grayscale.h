// Grey-scale tables: 256 screen colours (and optional palette indexes) per sample value, built
// from the user's sensitivity, gamma and contrast and the transducer's frequency and generation,
// and the colouring of a column of samples through such a table.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

typedef enum {
  POST_PROCESS_NONE = 0,
  POST_PROCESS_WHITE_LINE = 1,
  POST_PROCESS_BOTTOM_BLACK = 2,
  POST_PROCESS_INVERSE = 3,
  POST_PROCESS_SIDESCAN = 4,
} POST_PROCESS_MODE;

typedef struct {
  COLOR acColor[256];
  S32* ps32IndexTable;  // 256 palette indexes 0..31, or null when the owner needs none
  POST_PROCESS_MODE ePostProcessMode;
} GRAYSCALE_TABLE;

// Which view a table is for (u8Flags of S_GRAYSCALE_vRecalulateGrayScaleTable).
enum {
  GRAYSCALE_FLAGS_2D = 0,
  GRAYSCALE_FLAGS_DOWN = 2,
  GRAYSCALE_FLAGS_SIDE = 3,
  GRAYSCALE_FLAGS_SIDE_SLICE = 4,
  GRAYSCALE_FLAGS_DOWN_SLICE = 5,
  GRAYSCALE_FLAGS_SWEEP = 6,
};

// Palette entries the tables and the colouring use.
enum {
  GRAYSCALE_COLOR_BELOW_BOTTOM = 32,
  GRAYSCALE_COLOR_WHITE_LINE = 35,
  GRAYSCALE_COLOR_IMAGING_FIRST = 200,
  GRAYSCALE_COLOR_IMAGING_WEAKEST = 231,
  GRAYSCALE_SLICES = 75,  // range-slice tables of a 1200 kHz imaging view
};

// Rebuilds pTable from the settings database ('CCST', the transducer, frequency and generation
// items, 'YTVG') and the current palette. u8DerudAdizLevel is the white-line level, or the
// range slice for the slice tables (flags 4 and 5). Sensitivities above 30 count as 30.
void S_GRAYSCALE_vRecalulateGrayScaleTable(GRAYSCALE_TABLE* pTable, U8 u8Sensitivity, U8 u8Gamma, U8 u8Contrast,
                                           POST_PROCESS_MODE ePostProcessMode, U8 u8DerudAdizLevel, U8 u8Flags);
// Builds pTable from given clips: the imaging ramp with contrast 10, else the 2-D ramp with
// gamma 20 (and the white line from u8WhiteLineLevel on).
void S_GRAYSCALE_vRecalulateGrayScaleTableDirect(GRAYSCALE_TABLE* pTable, POST_PROCESS_MODE ePostProcessMode,
                                                 U8 u8LowerClip, U8 u8UpperClip, U8 u8WhiteLineLevel);
// Colours u32Length samples, each non-zero one shifted by s8GainAdjustment first; in the
// bottom-black mode the samples from u32BottomBlackStartIndex on are the below-bottom colour.
void S_GRAYSCALE_vCategorize(const U8* pu8ReturnData, COLOR* pCategorizedData, S32* pIndexData, U32 u32Length,
                             const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex, S8 s8GainAdjustment);
// The imaging clips for a side-view frequency key ('SSF1', 'SSF5', else 455 kHz), sensitivity
// and generation.
U8 S_GRAYSCALE_pu8GetSSSensitivityUE(FOURCHARID fcidFrequency, U8 u8Sensitivity, U32 u32Generation);
U8 S_GRAYSCALE_pu8GetSSSensitivityLE(FOURCHARID fcidFrequency, U8 u8Sensitivity, U32 u32Generation);

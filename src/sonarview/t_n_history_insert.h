// Column insertion: each processed ping of a data beam becomes a colour column in every sonar
// window that shows the beam (drawn, or blended into a shared window), its raw column goes to
// the beam's column store for full redraws, and the fish history keeps step. Runs in the
// processing task. Also the per-column operations on one history bitmap; the water
// temperature history it keeps for the temperature chart is declared with the views.
#pragma once

#include "t_n_history_int.h"
#include "t_n_process_accum.h"

// Per-column operations on one history; each holds the history's mutex for its duration and
// first brings a ring position left outside a reshaped bitmap back inside it.
// Element i of the column goes to y = upperPixel - i; the rest of the column is background.
void vDrawColumnInHistory(const COLOR* pColumn, SONAR_HISTORY* pHistory, U32 upperPixel, U32 lowerPixel);
void vBlendColumnInHistory(BOOLEAN bNoiseTooHigh, BLENDING_FUNCTION* pfBlend, U32 lowerSample, U32 upperSample,
                           U32 lowerPixel, U32 upperPixel, SONAR_HISTORY* pHistory, const COLOR* pColumn);
void vClearColumnInHistory(U32 upperPixel, SONAR_HISTORY* pHistory, U32 lowerPixel);
void vAdvanceHistory(SONAR_HISTORY* pHistory);
void vDuplicateColumnInHistory(SONAR_HISTORY* pHistory);
// The bitmap column the next history column goes to, brought inside the bitmap's width.
// Callers hold the history's mutex.
U32 u32HistoryColumnClamped(SONAR_HISTORY* pHistory);

// The processing task, once per processed ping of a beam (0 to 4), with the columns it is worth.
void T_N_HISTORY_vAddColumns(U32 u32NumColumns, BEAM Beam, U8 u8Transducer);
void T_N_HISTORY_vSetCompositeDIMode(void);

// The down image from the left, right and down sample columns, over the down-looking window's
// length (at most 480).
void vCombineDownScanvueBeams(const U8* pu8Left, const U8* pu8Right, const U8* pu8Down, U8* pu8Out, float fDepthMetres,
                              BOOLEAN bZoomed);

// The store column after (reverse scroll) or before the ring position, with wrap-around.
U32 u32TsuNeighbour(U32 u32Column, BOOLEAN bReverse);
// The colour table of a window's beam (the down-looking table for beam 6).
const GRAYSCALE_TABLE* pGrayScaleTableForBeam(BEAM Beam);
// Transducer ids whose side or down source is an imaging one, for the tables and filters.
BOOLEAN bSideImagingTransducer(U8 u8Id);
BOOLEAN bDownImagingTransducer(U8 u8Id);
// Samples of a depth in metres: (floor(2,000,000 x depth / speed) + 13) / 26.
U32 u32MetresToSamples(float fMetres);

// Tests only: the column provider (null: the processing task's accumulators).
typedef ACCUMULATOR_STATUS COLUMN_PROVIDER(BEAM, TSU_STORE_COLUMN*, U8*, U32, U32, U8*, U32, U32, U8*, U32, U32,
                                           FISH_TARGET_LIST*, U32, U32, U32, BOOLEAN, BOOLEAN*, U8*, U32, U8*, U32);
void T_N_HISTORY_vSetColumnProviderForTest(COLUMN_PROVIDER* pfnProvider);

// The recording reader's end fill (T_MMC_vSetEndFillDone) and the chart views: the navigation
// task's predicates.
#include "t_nav_views.h"
#include "t_read_record_pingdata.h"

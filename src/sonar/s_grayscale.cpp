// Grey-scale tables and sample colouring.
#include "s_grayscale.h"

#include <math.h>

#include <array>

#include "g_color.h"
#include "h_database.h"
#include "t_startup.h"

// Turns sensitivity, gamma or contrast settings into a 256-entry colour table and then colours
// sonar samples by plain lookup. A table is built in two stages: a lower and an upper clip are
// chosen from curves, range slices, the 2-D formula or the caller, and a ramp of 32 steps is laid
// between them. The builders also store the post-process mode in the table, which
// S_GRAYSCALE_vCategorize reads later, so a table has to be built before samples are categorised
// with it. The sensitivity getters expose the same imaging clips without building a table.
enum { SENSITIVITIES = 31, MAX_SENSITIVITY = 30, RAMP_TOP = 31, WEAK_ENTRIES = 3 };

// Sensitivity curves, indexed by sensitivity 0..30: LE the lower clip, UE the upper clip.
static const U8 s_u8Sensitivity455KhzUE[SENSITIVITIES] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                                          255, 250, 245, 240, 235, 230, 225, 220, 215, 210, 200,
                                                          190, 180, 170, 160, 150, 140, 130, 115, 100};
// Read at the same index as the upper curve above. Raising the sensitivity lowers both clips, so
// weaker samples climb the ramp: the pair is 80 and 255 up to sensitivity 11, and 4 and 100 at 30.
static const U8 s_u8Sensitivity455KhzLE[SENSITIVITIES] = {80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80,
                                                          80, 73, 66, 60, 55, 50, 45, 40, 35, 30, 25,
                                                          22, 20, 18, 16, 14, 12, 10, 8,  4};
static const U8 s_u8Sensitivity455KhzUE_Gen2[SENSITIVITIES] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                                               255, 250, 245, 240, 235, 230, 225, 220, 215, 210, 205,
                                                               200, 195, 190, 180, 170, 160, 145, 130, 115};
// At low sensitivity this curve keeps rising, from 83 at 10 to 113 at 0, where the first curve
// stays flat at 80.
static const U8 s_u8Sensitivity455KhzLE_Gen2[SENSITIVITIES] = {113, 110, 107, 104, 101, 98, 95, 92, 89, 86, 83,
                                                               80,  70,  60,  50,  45,  40, 35, 30, 25, 20, 18,
                                                               16,  14,  12,  10,  9,   8,  7,  6,  5};
static const U8 s_u8Sensitivity455KhzUE_Gen3[SENSITIVITIES] = {255, 254, 253, 252, 251, 250, 249, 248, 247, 246, 245,
                                                               244, 243, 244, 240, 239, 238, 237, 236, 235, 234, 230,
                                                               225, 220, 210, 200, 190, 180, 170, 160, 150};
static const U8 s_u8Sensitivity455KhzLE_Gen3[SENSITIVITIES] = {140, 135, 130, 125, 120, 115, 110, 105, 100, 95, 90,
                                                               85,  80,  75,  70,  65,  60,  55,  50,  48, 46, 40,
                                                               35,  30,  25,  20,  16,  14,  12,  10,  8};
static const U8 s_u8Sensitivity800KhzUE[SENSITIVITIES] = {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200,
                                                          200, 195, 190, 185, 180, 175, 170, 165, 160, 155, 150,
                                                          140, 130, 120, 110, 100, 90,  80,  70,  60};
static const U8 s_u8Sensitivity800KhzLE[SENSITIVITIES] = {38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38,
                                                          38, 35, 32, 29, 26, 23, 22, 21, 20, 19, 18,
                                                          17, 16, 14, 12, 10, 8,  6,  4,  2};
static const U8 s_u8Sensitivity800KhzUE_Gen2[SENSITIVITIES] = {252, 249, 246, 243, 240, 237, 235, 233, 231, 229, 227,
                                                               225, 220, 215, 210, 205, 200, 195, 190, 185, 180, 170,
                                                               160, 150, 140, 130, 120, 110, 100, 90,  80};
// Only sensitivities 0..10 take the second-generation 800 kHz curves.
static const U8 s_u8Sensitivity800KhzLE_Gen2[SENSITIVITIES] = {58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38,
                                                               36, 34, 32, 30, 28, 26, 24, 22, 20, 18, 16,
                                                               14, 12, 10, 9,  8,  7,  6,  5};
static const U8 s_u8Sensitivity800KhzUE_Gen3[SENSITIVITIES] = {250, 245, 240, 238, 236, 234, 232, 230, 228, 226, 224,
                                                               222, 220, 215, 210, 205, 200, 195, 190, 185, 180, 170,
                                                               160, 150, 140, 130, 120, 110, 100, 90,  80};
static const U8 s_u8Sensitivity800KhzLE_Gen3[SENSITIVITIES] = {75, 70, 65, 60, 55, 50, 48, 46, 44, 42, 40,
                                                               38, 36, 34, 32, 30, 28, 26, 24, 22, 20, 18,
                                                               16, 14, 12, 10, 9,  8,  7,  6,  5};
static const U8 s_u8Sensitivity1200KhzUE[SENSITIVITIES] = {253, 250, 247, 244, 241, 238, 235, 232, 229, 226, 223,
                                                           220, 215, 210, 205, 200, 195, 190, 185, 180, 175, 170,
                                                           160, 150, 140, 130, 120, 110, 100, 90,  80};
static const U8 s_u8Sensitivity1200KhzLE[SENSITIVITIES] = {86, 83, 80, 77, 74, 71, 68, 65, 60, 55, 50,
                                                           45, 40, 35, 30, 25, 23, 21, 19, 17, 15, 14,
                                                           13, 12, 11, 10, 9,  8,  7,  6,  5};

// Range-slice calibration of 1200 kHz imaging: the clips at these slices for the least and the
// greatest sensitivity; the table between them falls linearly with slice and sensitivity.
typedef std::array<std::array<U8, GRAYSCALE_SLICES>, SENSITIVITIES> SLICE_CURVES;
// The nine anchors match the nine values of each array below position by position. The last
// segment is 4 slices long, the others 10.
static constexpr int s_aSliceAnchor[9] = {0, 10, 20, 30, 40, 50, 60, 70, 74};
static constexpr int s_aLowerAt0[9] = {95, 90, 85, 80, 75, 70, 65, 61, 60};
static constexpr int s_aLowerAt30[9] = {20, 16, 13, 10, 7, 5, 4, 4, 4};
static constexpr int s_aUpperAt0[9] = {252, 252, 248, 228, 208, 188, 168, 148, 140};
static constexpr int s_aUpperAt30[9] = {165, 162, 142, 122, 102, 91, 81, 71, 67};

// Linear interpolation between the two anchors around the slice. k stops at 7 so that k + 1 stays
// inside the nine entries. Slice 25 on s_aLowerAt0 falls halfway between 85 and 80 and gives 82.5.
static constexpr double s_dAlongSlices(const int (&v)[9], int slice)
{
  int k = 0;
  while (k < 7 && slice > s_aSliceAnchor[k + 1]) k++;
  const double t = (double)(slice - s_aSliceAnchor[k]) / (s_aSliceAnchor[k + 1] - s_aSliceAnchor[k]);
  return v[k] + (v[k + 1] - v[k]) * t;
}

static constexpr SLICE_CURVES s_sliceCurves(const int (&at0)[9], const int (&at30)[9])
{
  SLICE_CURVES c{};
  for (int s = 0; s < SENSITIVITIES; s++)
    for (int x = 0; x < GRAYSCALE_SLICES; x++) {
      const double a = s_dAlongSlices(at0, x), b = s_dAlongSlices(at30, x);
      // The added 0.5 makes the cast round to the nearest value. For the lower clip at slice 25,
      // sensitivity 15 lies halfway between 82.5 and 11.5, so 47 is stored.
      c[s][x] = (U8)(a + (b - a) * s / (double)MAX_SENSITIVITY + 0.5);
    }
  return c;
}

// The side and the down tables hold the same values.
static constexpr SLICE_CURVES s_u8SISensitivity1200KhzLE_DS = s_sliceCurves(s_aLowerAt0, s_aLowerAt30);
static constexpr SLICE_CURVES s_u8SISensitivity1200KhzUE_DS = s_sliceCurves(s_aUpperAt0, s_aUpperAt30);
// These are references, not copies: changing the side anchors changes the down view too.
static constexpr const SLICE_CURVES& s_u8DISensitivity1200KhzLE_DS = s_u8SISensitivity1200KhzLE_DS;
static constexpr const SLICE_CURVES& s_u8DISensitivity1200KhzUE_DS = s_u8SISensitivity1200KhzUE_DS;

// Clip constants of the 2-D ramp: L = (20 - s) * a / 19, U = c + (20 - s) * b / 19.
typedef struct {
  S32 a, b, c;
} CLIP_CONSTANTS;

// Filled by position, lower first, in every brace list below; swapping the fields would still
// compile and would turn the ramps round.
typedef struct {
  U8 lower, upper;
} CLIPS;

// Settings that steer a table.
typedef struct {
  U32 u32Transducer;
  FOURCHARID fcidFrequency;
  // Stays 0 in playback, for flags that name neither the side nor the down view, and when the
  // setting cannot be fetched; s_sideScanClips decides what 0 means.
  U32 u32Generation;
} TABLE_SOURCE;

static U32 s_u32Fetch(FOURCHARID id, U32 u32Default)
{
  U32 v = u32Default;
  // A failed fetch returns the default itself, so it does not matter what the call left in v.
  return H_DATABASE_bFetchU32(id, &v, nullptr, nullptr) ? v : u32Default;
}

// The palette entry for a ramp position: 15.5 + offset + 0.5 truncated toward zero, with
// infinite or undefined slopes (equal clips) taken without an undefined conversion.
static S32 s_s32RampStep(U32 i, float fMid, float fSlope)
{
  // With clips 80 and 255 at the neutral setting the middle is 167.5 and the slope 32 / 175, so
  // entry 200 comes to about 21.9 and takes step 21.
  const float v = 15.5f + ((float)i - fMid) * fSlope + 0.5f;
  if (v >= (float)(RAMP_TOP + 1)) return RAMP_TOP + 1;
  // The comparison is also false for NaN, which arises when an infinite slope meets an entry
  // exactly at the middle; that entry then returns -1 like any other below the ramp.
  if (v > -1.0f) return (S32)v;
  return -1;
}

// Equal clips give an infinitely steep ramp: every entry above the clips takes the top.
// The setting steepens the ramp around its neutral value (gamma 20, contrast 10).
static float s_fSlope(S32 s32Setting, S32 s32Neutral, CLIPS clips)
{
  const S32 span = (S32)clips.upper - (S32)clips.lower;
  // The 2-D formula reaches this case: at sensitivity 30 its default constants push both clips
  // down to 0.
  if (span == 0) return INFINITY;
  // At the neutral setting the factor is 1 and the 32 steps exactly fill the span. Ten units above
  // it make the ramp about 2.7 times steeper, ten below flatten it by the same factor.
  return (float)(exp((s32Setting - s32Neutral) * 0.1) * 32.0 / (double)span);
}

static void s_vRampTable(GRAYSCALE_TABLE* pTable, CLIPS clips, U8 u8Gamma)
{
  const float k = s_fSlope(u8Gamma, 20, clips);
  const float mid = (float)(clips.upper + clips.lower) / 2.0f;
  S32* index = pTable->ps32IndexTable;
  for (U32 i = 0; i < 256; i++) {
    S32 n = i < WEAK_ENTRIES ? 0 : s_s32RampStep(i, mid, k);
    // s_s32RampStep can return -1 or 32, one beyond the palette ramp at either end, so the clamp
    // must come before the lookup.
    n = n < 0 ? 0 : n > RAMP_TOP ? RAMP_TOP : n;
    pTable->acColor[i] = gCOLOR_pcolColorTable[n];
    if (index) index[i] = n;
  }
}

static void s_vWhiteLine(GRAYSCALE_TABLE* pTable, U8 u8Level)
{
  // Runs after s_vRampTable, which writes all 256 entries and would otherwise erase the line.
  // Level 0 whitens the whole table, level 255 just the last entry.
  for (U32 i = u8Level; i < 256; i++) {
    pTable->acColor[i] = gCOLOR_pcolColorTable[GRAYSCALE_COLOR_WHITE_LINE];
    if (pTable->ps32IndexTable) pTable->ps32IndexTable[i] = 0;
  }
}

// The imaging ramp runs the other way: strong returns take the first imaging colours.
static void s_vImagingTable(GRAYSCALE_TABLE* pTable, CLIPS clips, U8 u8Contrast)
{
  const float k = s_fSlope(u8Contrast, 10, clips);
  const float mid = (float)(clips.upper + clips.lower) / 2.0f;
  for (U32 i = 0; i < 256; i++) {
    U32 entry = GRAYSCALE_COLOR_IMAGING_WEAKEST;
    if (i >= WEAK_ENTRIES) {
      // Steps of -1 to 32 become 32 to -1. A result of 32 keeps the weakest colour set above, and
      // -1 is pulled to the first one. With clips 80 and 255 at neutral contrast, sample 200 has
      // step 21 and so takes colour 10 of the imaging range.
      const S32 n = RAMP_TOP - s_s32RampStep(i, mid, k);
      if (n < 0) entry = GRAYSCALE_COLOR_IMAGING_FIRST;
      else if (n <= RAMP_TOP) entry = GRAYSCALE_COLOR_IMAGING_FIRST + (U32)n;
    }
    pTable->acColor[i] = gCOLOR_pcolColorTable[entry];
  }
}

static TABLE_SOURCE s_readSource(U8 u8Flags)
{
  TABLE_SOURCE src = {0, FCC("SSF4"), 0};
  // In playback the transducer and frequency come from their own settings instead of the live
  // ones, and the function returns before the live generation is read.
  if (s_u32Fetch(FCC("CCST"), 0) == STATE_PLAYBACK) {
    src.u32Transducer = s_u32Fetch(FCC("CPTS"), 0);
    const U32 hz = s_u32Fetch(FCC("CPFS"), 0);
    // 455000 gives SSF4, 800000 gives SSF5 and 1200000 gives SSF1; a missing value counts as 0 and
    // also ends at SSF4.
    src.fcidFrequency = hz > 900000 ? FCC("SSF1") : hz > 750000 ? FCC("SSF5") : FCC("SSF4");
    return src;
  }
  src.u32Transducer = s_u32Fetch(FCC("YST1"), 0);
  // Each view has its own frequency and generation setting. Other flags keep SSF4 and generation
  // 0, which is enough for the 2-D ramp because it uses the transducer alone.
  if (u8Flags == GRAYSCALE_FLAGS_DOWN || u8Flags == GRAYSCALE_FLAGS_DOWN_SLICE) {
    src.fcidFrequency = s_u32Fetch(FCC("YDIF"), FCC("SSF4"));
    src.u32Generation = s_u32Fetch(FCC("MST2"), 0);
  } else if (u8Flags == GRAYSCALE_FLAGS_SIDE || u8Flags == GRAYSCALE_FLAGS_SIDE_SLICE) {
    src.fcidFrequency = s_u32Fetch(FCC("YSIF"), FCC("SSF4"));
    src.u32Generation = s_u32Fetch(FCC("MST3"), 0);
  }
  return src;
}

// Guards the lower end only; a value above 255 would wrap in the cast, so callers must keep it
// within range.
static U8 s_u8Clip(S32 v) { return (U8)(v < 0 ? 0 : v); }

static CLIPS s_ramp2DClips(U32 u32Transducer, U8 u8Sensitivity)
{
  BOOLEAN tvg = FALSE;
  H_DATABASE_bFetchBoolean(FCC("YTVG"), &tvg, nullptr, nullptr);
  CLIP_CONSTANTS k = {94, 134, 40};
  if (u32Transducer == 11) k = {36, 24, 100};
  else if (u32Transducer == 15 && tvg) k = {74, 134, 20};
  // Signed, because sensitivities above 20 make it negative. With the default constants,
  // sensitivity 1 gives clips 94 and 174, 10 gives 49 and 110, and 20 gives 0 and 40.
  const S32 d = 20 - (S32)u8Sensitivity;
  return {s_u8Clip(d * k.a / 19), s_u8Clip(k.c + d * k.b / 19)};
}

// Does no range check of its own: the index must already be at most 30, which s_imagingClips
// ensures.
static CLIPS s_curvePair(const U8* lower, const U8* upper, U8 u8Sensitivity)
{
  return {lower[u8Sensitivity], upper[u8Sensitivity]};
}

// Imaging clips by frequency key and generation (1 the third-generation curves, 2 the second
// generation up to sensitivity 10).
static CLIPS s_imagingClips(FOURCHARID fcid, U8 u8Sensitivity, U32 u32Generation)
{
  const U8 s = u8Sensitivity > MAX_SENSITIVITY ? (U8)MAX_SENSITIVITY : u8Sensitivity;
  // Above sensitivity 10, generation 2 falls through to the same curves as generation 0.
  const BOOLEAN gen2 = u32Generation == 2 && s <= 10;
  // This frequency has a single pair of curves, so the generation plays no part.
  if (fcid == FCC("SSF1")) return s_curvePair(s_u8Sensitivity1200KhzLE, s_u8Sensitivity1200KhzUE, s);
  if (fcid == FCC("SSF5")) {
    if (u32Generation == 1) return s_curvePair(s_u8Sensitivity800KhzLE_Gen3, s_u8Sensitivity800KhzUE_Gen3, s);
    if (gen2) return s_curvePair(s_u8Sensitivity800KhzLE_Gen2, s_u8Sensitivity800KhzUE_Gen2, s);
    return s_curvePair(s_u8Sensitivity800KhzLE, s_u8Sensitivity800KhzUE, s);
  }
  // Any key other than the two tested above ends here, so an unknown frequency is treated as SSF4.
  if (u32Generation == 1) return s_curvePair(s_u8Sensitivity455KhzLE_Gen3, s_u8Sensitivity455KhzUE_Gen3, s);
  if (gen2) return s_curvePair(s_u8Sensitivity455KhzLE_Gen2, s_u8Sensitivity455KhzUE_Gen2, s);
  return s_curvePair(s_u8Sensitivity455KhzLE, s_u8Sensitivity455KhzUE, s);
}

static CLIPS s_sideScanClips(const TABLE_SOURCE& src, U8 u8Sensitivity, U8 u8Slice, U8 u8Flags)
{
  const BOOLEAN slices = u8Flags == GRAYSCALE_FLAGS_SIDE_SLICE || u8Flags == GRAYSCALE_FLAGS_DOWN_SLICE;
  if (slices && src.fcidFrequency == FCC("SSF1")) {
    // Out-of-range input is not capped here as it is in s_imagingClips. The equal clips make the
    // ramp infinitely steep, so every entry from 3 up takes the first imaging colour.
    if (u8Slice >= GRAYSCALE_SLICES || u8Sensitivity > MAX_SENSITIVITY) return {0, 0};
    const SLICE_CURVES& lower =
        u8Flags == GRAYSCALE_FLAGS_SIDE_SLICE ? s_u8SISensitivity1200KhzLE_DS : s_u8DISensitivity1200KhzLE_DS;
    const SLICE_CURVES& upper =
        u8Flags == GRAYSCALE_FLAGS_SIDE_SLICE ? s_u8SISensitivity1200KhzUE_DS : s_u8DISensitivity1200KhzUE_DS;
    return {lower[u8Sensitivity][u8Slice], upper[u8Sensitivity][u8Slice]};
  }
  U32 generation = src.u32Generation;
  // For the plain views an unknown generation counts as 2. The slice flags at other frequencies
  // keep 0 and so use the base curves.
  if (generation == 0 && (u8Flags == GRAYSCALE_FLAGS_DOWN || u8Flags == GRAYSCALE_FLAGS_SIDE)) generation = 2;
  return s_imagingClips(src.fcidFrequency, u8Sensitivity, generation);
}

// u8DerudAdizLevel has two meanings: in side-scan mode it is the range slice, in white-line mode
// the first sample value painted white. Gamma acts on the 2-D ramp and contrast on the imaging
// ramp; the other one is ignored.
void S_GRAYSCALE_vRecalulateGrayScaleTable(GRAYSCALE_TABLE* pTable, U8 u8Sensitivity, U8 u8Gamma, U8 u8Contrast,
                                           POST_PROCESS_MODE ePostProcessMode, U8 u8DerudAdizLevel, U8 u8Flags)
{
  const TABLE_SOURCE src = s_readSource(u8Flags);
  pTable->ePostProcessMode = ePostProcessMode;
  if (ePostProcessMode == POST_PROCESS_SIDESCAN) {
    s_vImagingTable(pTable, s_sideScanClips(src, u8Sensitivity, u8DerudAdizLevel, u8Flags), u8Contrast);
    return;
  }
  s_vRampTable(pTable, s_ramp2DClips(src.u32Transducer, u8Sensitivity), u8Gamma);
  if (ePostProcessMode == POST_PROCESS_WHITE_LINE) s_vWhiteLine(pTable, u8DerudAdizLevel);
}

// Takes the clips from the caller and reads no settings. The fixed 10 and 20 below are the neutral
// contrast and gamma, so the ramp spans exactly the given clips.
void S_GRAYSCALE_vRecalulateGrayScaleTableDirect(GRAYSCALE_TABLE* pTable, POST_PROCESS_MODE ePostProcessMode,
                                                 U8 u8LowerClip, U8 u8UpperClip, U8 u8WhiteLineLevel)
{
  pTable->ePostProcessMode = ePostProcessMode;
  const CLIPS clips = {u8LowerClip, u8UpperClip};
  if (ePostProcessMode == POST_PROCESS_SIDESCAN) {
    s_vImagingTable(pTable, clips, 10);
    return;
  }
  s_vRampTable(pTable, clips, 20);
  if (ePostProcessMode == POST_PROCESS_WHITE_LINE) s_vWhiteLine(pTable, u8WhiteLineLevel);
}

// One lookup per sample; the shift is applied through a per-call table so the loop stays a
// plain gather.
void S_GRAYSCALE_vCategorize(const U8* pu8ReturnData, COLOR* pCategorizedData, S32* pIndexData, U32 u32Length,
                             const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex, S8 s8GainAdjustment)
{
  // Samples from stop onward get the below-bottom colour. A start index of 0, or one at or past
  // the length, leaves the whole column to the table.
  U32 stop = u32Length;
  if (pTable->ePostProcessMode == POST_PROCESS_BOTTOM_BLACK && u32BottomBlackStartIndex > 0 &&
      u32BottomBlackStartIndex < u32Length)
    stop = u32BottomBlackStartIndex;
  U8 shifted[256];
  // Zero samples stay zero whatever the gain, so a positive adjustment does not lift empty parts
  // of the column into colour. With +20, 10 becomes 30 and 250 is held at 255; with -20, 10
  // becomes 0.
  shifted[0] = 0;
  for (S32 v = 1; v < 256; v++) shifted[v] = s_u8Clip(v + s8GainAdjustment > 255 ? 255 : v + s8GainAdjustment);
  // Indices are written only when both the caller's array and the table's index table exist; the
  // loops below test this one pointer.
  const S32* index = pIndexData ? pTable->ps32IndexTable : nullptr;
  for (U32 i = 0; i < stop; i++) {
    const U8 v = shifted[pu8ReturnData[i]];
    pCategorizedData[i] = pTable->acColor[v];
    if (index) pIndexData[i] = index[v];
  }
  const COLOR below = gCOLOR_pcolColorTable[GRAYSCALE_COLOR_BELOW_BOTTOM];
  for (U32 i = stop; i < u32Length; i++) {
    pCategorizedData[i] = below;
    if (index) pIndexData[i] = 0;
  }
}

// The generation is used as given: 0 selects the base curves here and is not turned into 2 as in
// s_sideScanClips. Sensitivities above 30 are read as 30.
U8 S_GRAYSCALE_pu8GetSSSensitivityUE(FOURCHARID fcidFrequency, U8 u8Sensitivity, U32 u32Generation)
{
  return s_imagingClips(fcidFrequency, u8Sensitivity, u32Generation).upper;
}

U8 S_GRAYSCALE_pu8GetSSSensitivityLE(FOURCHARID fcidFrequency, U8 u8Sensitivity, U32 u32Generation)
{
  return s_imagingClips(fcidFrequency, u8Sensitivity, u32Generation).lower;
}

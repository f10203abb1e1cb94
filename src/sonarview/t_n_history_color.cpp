// Sonar colour tables: the 2-D palette in colour entries 0..31, the imaging palette (with its
// gamma warp) in 200..231, the side-looking and 360 grey-scale table sets, the blending rules
// of the beams that share a window, and the relative gain of the low 2-D frequency.
#include <math.h>

#include "g_color.h"
#include "h_database.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"

GRAYSCALE_TABLE StandardBeamGrayScaleTable;
GRAYSCALE_TABLE SidescanGrayScaleTable[NUM_IMAGING_TABLES];
GRAYSCALE_TABLE SweepscanGrayScaleTable[NUM_IMAGING_TABLES];
GRAYSCALE_TABLE DownScanvueGrayScaleTable[NUM_IMAGING_TABLES];
COLOR BackGroundColor = 0x0000, BackGroundColor2 = 0x0000, s_colorFrequencyIndicator = 0x8410;
S8 s_s8RelativeGainSetting50kHz = 0, s_s8RelativeGainSetting83kHz = 0;
FOURCHARID s_fcidSIFreq = 0, s_fcidMSSFreq = 0;
S32 s_s32SideScanSensitivity = 0, s_s32SweepScanSensitivity = 0;
U32 s_u32SideScanGamma = 0, s_u32SideScanContrast = 0, s_u32SweepScanGamma = 0, s_u32SweepScanContrast = 0;

// Work buffer of s_vGammaWarp, overwritten by each warp, so it holds only the palette warped last.
static COLOR acImagingPaletteGammaAdjusted[SONAR_PALETTE_ENTRIES];
// Positions in the source palette, one per output entry, rising from 0 to 31. The whole part names
// the lower neighbour and the fraction the share of the next colour: entry 2 has 1.2241, about 78
// percent of colour 1 and 22 percent of colour 2.
static const float acImagingGammaWeights2[SONAR_PALETTE_ENTRIES] = {
    0.0000f,  0.5380f,  1.2241f,  2.0458f,  2.9908f,  4.0467f,  5.2012f,  6.4417f,  7.7560f,  9.1317f,  10.5563f,
    12.0175f, 13.5028f, 15.0000f, 16.4966f, 17.9802f, 19.4384f, 20.8588f, 22.2292f, 23.5370f, 24.7698f, 25.9154f,
    26.9613f, 27.8950f, 28.7043f, 29.3768f, 29.9000f, 30.2708f, 30.5231f, 30.7000f, 30.8446f, 31.0000f,
};

// 'SSPL' 1..22; anything else is palette 1 on white.
static const COLOR* const s_apc2DPalette[] = {
    acSonarPalette1WhiteBG,       acSonarPalette1WhiteBG,         acSonarPalette2WhiteBG,
    acSonarPalette3WhiteBG,       acSonarPaletteOriginalWhiteBG,  acSonarPaletteGrayWhiteBG,
    acSonarPaletteGrayInvWhiteBG, acSonarPaletteGreenWhiteBG,     acSonarPalette1BlackBG,
    acSonarPalette2BlackBG,       acSonarPalette3BlackBG,         acSonarPaletteOriginalBlackBG,
    acSonarPaletteGrayBlackBG,    acSonarPaletteGrayInvBlackBG,   acSonarPaletteGreenBlackBG,
    acSonarPaletteAmber1,         acSonarPaletteAmber2,           acSonarPaletteRedGreenYellow,
    acSonarPaletteBlueGreenYellowWhiteBG, acSonarPaletteBlueGreenYellowBlackBG, acFlasherSonarPalette1,
    acFlasherSonarPalette2,       acFlasherSonarPalette3,
};

// With bSetsBackground false the background field is ignored and BackGroundColor2 keeps the colour
// of the palette chosen before.
typedef struct {
  const COLOR* pPalette;
  bool bSetsBackground;
  COLOR background;
} IMAGING_PALETTE;

// Indexed directly by the colour number. Entries 14 to 19 borrow 2-D palettes and are the ones
// that leave the background alone.
static const IMAGING_PALETTE s_aImagingPalette[] = {
    {acSideScanPaletteAmber1, true, 0x1020},        {acSideScanPaletteInv, true, 0x0000},
    {acSideScanPaletteGray, true, 0xFFFF},          {acSideScanPaletteGreen, true, 0x0000},
    {acSideScanPaletteBrown, true, 0x0000},         {acSideScanPaletteBlue, true, 0x0008},
    {acSideScanPaletteAmber1, true, 0x1020},        {acSideScanPaletteAmber2, true, 0x0000},
    {acSideScanPaletteGreenRed, true, 0x0000},      {acSideScanPaletteGreenBlue, true, 0x0000},
    {acSideScanPaletteOrangeRedPurple, true, 0x0000}, {acSideScanPaletteRedYellowBlue, true, 0x0003},
    {acSideScanPaletteBlueYellow, true, 0x0006},    {acSideScanPaletteAmber1, true, 0x1020},
    {acSonarPalette1BlackBG, false, 0},             {acSonarPalette2BlackBG, false, 0},
    {acSonarPalette3BlackBG, false, 0},             {acSonarPaletteOriginalBlackBG, false, 0},
    {acSonarPaletteRedGreenYellow, false, 0},       {acSonarPaletteBlueGreenYellowBlackBG, false, 0},
};

// Must stay the last index of s_apc2DPalette, which has 23 entries with palette 1 repeated at
// index 0.
static const U32 SSPL_LAST = 22;
static const COLOR WHITE = 0xFFFF, BLACK = 0x0000;
static const U32 BLEND_LIMIT_METRES_X2M = 440000000;  // 220 m in the sample formula

void T_N_HISTORY_vSet2DColorTable(U32)
{
  U32 palette = T_N_HISTORY_u32Fetch(FCC("SSPL"), 1);
  // Out of range numbers are replaced before the table is indexed: both 0 and 23 end up as palette
  // 1.
  if (palette < 1 || palette > SSPL_LAST) palette = 1;
  const COLOR* p = s_apc2DPalette[palette];
  COLOR_vSetColorTableSection(0, SONAR_PALETTE_ENTRIES, p);
  // The first colour of the palette decides the background, and anything but pure white counts as
  // black. The frequency indicator then takes the darker grey on white and the lighter one on
  // black.
  BackGroundColor = p[0] == WHITE ? WHITE : BLACK;
  s_colorFrequencyIndicator = BackGroundColor == WHITE ? 0x4208 : 0x8410;
}

static U32 s_u32Mix(U32 lower, U32 upper, float f, U32 k)
{
  // The two shares add up to 1, so the result lies between the neighbours and still fits its
  // channel. Adding 0.5 rounds to nearest: lower 10, upper 20 and f 1.2241 with k 1 give 12.241,
  // stored as 12.
  return (U32)(upper * (f - (float)k) + lower * ((float)k + 1 - f) + 0.5f);
}

// Spreads the palette over the entries by the gamma weights, mixing neighbours per channel.
static void s_vGammaWarp(const COLOR* pPalette)
{
  for (U32 i = 0; i < SONAR_PALETTE_ENTRIES; i++) {
    const float f = acImagingGammaWeights2[i];
    const U32 k = (U32)f;
    // The last weight is 31.0, where k + 1 would read past the palette, so that colour is copied
    // unmixed.
    if (k + 1 > SONAR_PALETTE_ENTRIES - 1) {
      acImagingPaletteGammaAdjusted[i] = pPalette[k];
      continue;
    }
    const COLOR lo = pPalette[k], hi = pPalette[k + 1];
    // The channels are 5, 6 and 5 bits wide and must be mixed apart; mixing the packed words would
    // carry from one channel into the next.
    const U32 r = s_u32Mix(lo >> 11, hi >> 11, f, k);
    const U32 g = s_u32Mix((lo >> 5) & 0x3F, (hi >> 5) & 0x3F, f, k);
    const U32 b = s_u32Mix(lo & 0x1F, hi & 0x1F, f, k);
    acImagingPaletteGammaAdjusted[i] = (COLOR)((r << 11) | (g << 5) | b);
  }
}

void T_N_HISTORY_vSetSonarColorTable(U32 u32Color, U32 u32Gamma)
{
  // Numbers the settings never offer leave the section as it is.
  if (u32Color >= sizeof s_aImagingPalette / sizeof s_aImagingPalette[0]) return;
  const IMAGING_PALETTE& p = s_aImagingPalette[u32Color];
  const COLOR* colours = p.pPalette;
  // Gamma acts as a switch here: any value but 0 gives the same warp.
  if (u32Gamma != 0) {
    s_vGammaWarp(p.pPalette);
    colours = acImagingPaletteGammaAdjusted;
  }
  COLOR_vSetColorTableSection(IMAGING_PALETTE_FIRST, SONAR_PALETTE_ENTRIES, colours);
  if (p.bSetsBackground) BackGroundColor2 = p.background;
}

BOOLEAN T_N_HISTORY_bCalculateSideScanvueGrayScaleTable(S32 s32Sensitivity, U8 u8Gamma, U8 u8Contrast, U32 u32Table)
{
  const bool side = u32Table == 0;
  GRAYSCALE_TABLE* set = side ? SidescanGrayScaleTable : SweepscanGrayScaleTable;
  const FOURCHARID freq = side ? s_fcidSIFreq : s_fcidMSSFreq;
  if (freq == FCC("SSF1")) {
    // The setting is shifted by 10 so that it becomes unsigned: -3 gives 7, and anything under -10
    // is held at 0 instead of wrapping round to a large U8.
    const U8 sensitivity = s32Sensitivity < -10 ? 0 : (U8)(s32Sensitivity + 10);
    for (U32 k = 0; k < NUM_IMAGING_TABLES; k++)
      S_GRAYSCALE_vRecalulateGrayScaleTable(&set[k], sensitivity, u8Gamma, u8Contrast, POST_PROCESS_SIDESCAN, (U8)k, 4);
  } else if (side) {
    // For any other frequency item only table 0 is rebuilt, and from the stored side-scan
    // settings; the sensitivity, gamma and contrast passed in are not used.
    S_GRAYSCALE_vRecalulateGrayScaleTable(&set[0], (U8)(s_s32SideScanSensitivity + 10), (U8)s_u32SideScanGamma,
                                          (U8)s_u32SideScanContrast, POST_PROCESS_SIDESCAN, 0, 3);
  } else {
    S_GRAYSCALE_vRecalulateGrayScaleTable(&set[0], (U8)(s_s32SweepScanSensitivity + 10), (U8)s_u32SweepScanGamma,
                                          (U8)s_u32SweepScanContrast, POST_PROCESS_SIDESCAN, 0, 6);
  }
  return TRUE;
}

// The high frequency shows only down to about 220 m; below that the low one is left alone.
COLOR colorBlend200(COLOR color, U32 u32DepthInSamples, BOOLEAN)
{
  // A speed of 0 is replaced by 1, which avoids a division by zero.
  const U32 speed = g_u32SpeedOfSoundInWater ? g_u32SpeedOfSoundInWater : 1;
  // Integer arithmetic, with 13 added to round the division by 26. At a speed of 1500 this is
  // (293333 + 13) / 26 = 11282, and sample 11282 itself already gets the background.
  const U32 limit = (BLEND_LIMIT_METRES_X2M / speed + 13) / 26;
  return u32DepthInSamples < limit ? color : BackGroundColor;
}

COLOR colorBlend83(COLOR color, U32, BOOLEAN bNoiseTooHigh) { return bNoiseTooHigh ? BackGroundColor : color; }

COLOR colorBlendDILeft(COLOR color, U32, BOOLEAN) { return color; }

COLOR colorBlendDIRight(COLOR color, U32, BOOLEAN) { return color; }

void vSetLFBeamRelativeGain(U32 u32LFBeamFrequencyHz)
{
  S32 g;
  if (u32LFBeamFrequencyHz == 50000)
    g = s_s8RelativeGainSetting50kHz;
  else if (u32LFBeamFrequencyHz == 83000)
    g = s_s8RelativeGainSetting83kHz;
  else
    return;
  S8 gain;
  // The limits are where 5 * g + 30 would leave the S8 range: 19 gives 125 but 20 would give 130,
  // and -31 gives -125 but -32 would give -130. Those cases are pinned to 127 and -128.
  if (g > 19)
    gain = 127;
  else if (g < -31)
    gain = -128;
  else
    gain = (S8)(5 * g + 30);
  s_sBeamInfo[BEAM_LOW_FREQUENCY].s8Gain = gain;
}

// The chart's live-map overlay records and the bottom-type colour tables (see the header).
#include <stdio.h>
#include <string.h>

#include "u_mapgenerator.h"

// Colours are set by the rendering set-up; a palette ends at an entry of four bytes 0xFE.
Union_CLR DqpcRedReversedBH[DPL_PALETTE_SIZE], DqpcYellowReversedBH[DPL_PALETTE_SIZE],
    BtDefaultReversedBH[DPL_PALETTE_SIZE], QZSonarPalette1ReversedBH[DPL_PALETTE_SIZE],
    QZSonarPalette2ReversedBH[DPL_PALETTE_SIZE], QZSonarPalette3ReversedBH[DPL_PALETTE_SIZE];
Union_CLR NewVegColor1[DPL_PALETTE_SIZE], NewVegColor2[DPL_PALETTE_SIZE], NewVegColor3[DPL_PALETTE_SIZE],
    NewVegColor4[DPL_PALETTE_SIZE], NewVegColor5[DPL_PALETTE_SIZE], NewVegColor6[DPL_PALETTE_SIZE],
    NewVegColor7[DPL_PALETTE_SIZE], BtDefault[DPL_PALETTE_SIZE];

// Shared tables that each build overwrites, so they hold the colours of the last overlay built. A
// record passed to the build gets its own copy, which later builds for other records leave alone.
Union_CLR m_BTBHColor[DPL_PALETTE_SIZE], m_BTVegColor[DPL_PALETTE_SIZE];
int s32BTBHActiveColorNumber, s32BTBHTransparentColorIndex, s32BTVegActiveColorNumber, s32BTvegTransparentColorIndex;
double m_dBTBHTransparency, m_dBTVegTransparency;

// With the transparent entry after them, 29 colours make an active count of 30.
constexpr int KEPT_COLOURS = 29;

// ---- Records ----

void U_MAPGENERATOR_bInitDplOverlay(DPL_OVERLAY* pDplOverlay, U8* pDplData)
{
  if (!pDplOverlay || !pDplData) return;
  DPL_OVERLAY& o = *pDplOverlay;
  // The record keeps the caller's pointer, not a copy of the data, so the buffer has to outlive
  // the record's use of it.
  o.ps32DepthoraBuffer = pDplData;
  o.u32SequencyNoLast = 0;
  // Each InUse value starts unequal to its setting, here 0.0 against 99.0, so a first comparison
  // of a pair finds a difference. Keep the two unequal when changing a default.
  o.m_dRangeMin = 0.0, o.m_dRangeMinInUse = 99.0;
  o.m_dRangeMax = 30.0, o.m_dRangeMaxInUse = 99.0;
  o.m_s32RangeMin = 200, o.m_s32RangeMax = 1200;
  o.m_dContourSpacing = 1.0, o.m_dContourSpacingInUse = 99.0;
  o.m_dWaterLevelOffset = 0.0, o.m_dWaterLevelOffsetInUse = 99.0;
  o.m_dTransparency = 1.0, o.m_dTransparencyInUse = -99.0;
  o.m_bContours = 1, o.m_bContoursInUse = 0;
  o.m_s32ContourLineColor = 1, o.m_s32ContourLineColorInUse = 0;
  o.m_bWaterLevelOffsetOn = 0, o.m_bWaterLevelOffsetOnInUse = 1;
  o.m_bHighlightDepth = 0, o.m_bHighlightDepthInUse = 1;
  o.m_s32HighlightColor = 1, o.m_s32HighlightColorInUse = 0;
  o.m_bShallowWaterHighlight = 0, o.m_bShallowWaterHighlightInUse = 1;
  o.m_s32ShallowWaterColor = 0;
  o.m_s32DPLColorPalette = 1, o.m_s32DPLColorPaletteInUse = 0;
  o.m_s32DPLDepthShadingOn = 1, o.m_s32DPLDepthShadingOnInUse = 0;
  o.m_dHighlightDepthMin = 0.0, o.m_dHighlightDepthMinInUse = 99.0;
  o.m_dHighlightDepthMax = 0.0, o.m_dHighlightDepthMaxInUse = 99.0;
  o.m_s32HighlightDepthMin = 99, o.m_s32HighlightDepthMax = 99;
  o.m_dShallowWaterHighlightMax = 0.0, o.m_dShallowWaterHighlightMaxInUse = 99.0;
  o.m_s32ShallowWaterHighlightMax = 99;
  U_MAPGENERATOR_bInitLabelCellGrid(&o);
}

void U_MAPGENERATOR_bInitBtOverlay(BT_OVERLAY* pBtOverlay, U8* pBtData)
{
  if (!pBtOverlay || !pBtData) return;
  BT_OVERLAY& o = *pBtOverlay;
  // As with the depth record, the caller still owns this buffer.
  o.ps32BtBuffer = pBtData;
  o.s32BtType = 1, o.s32BtTypeInUse = 0;
  o.m_dBTBHTransparency = 1.0, o.m_dBTBHTransparencyInUse = 0.0;
  o.m_s32BTBHMinRange = 1, o.m_s32BTBHMinRangeInUse = 99;
  o.m_s32BTBHMaxRange = 1, o.m_s32BTBHMaxRangeInUse = 99;
  // Palette 0 lies outside the numbered choices of both colour builds, so a fresh record gets each
  // build's fallback palette.
  o.m_s32BTBHColorPalette = 0, o.m_s32BTBHColorPaletteInUse = 99;
  o.m_dBTVegTransparency = 1.0, o.m_dBTVegTransparencyInUse = 0.0;
  o.m_s32BTVegMinRange = 1, o.m_s32BTVegMinRangeInUse = 99;
  o.m_s32BTVegMaxRange = 1, o.m_s32BTVegMaxRangeInUse = 99;
  o.m_s32BTVegColorPalette = 0, o.m_s32BTVegColorPaletteInUse = 99;
}

// ---- Colour tables ----

static bool s_terminator(const Union_CLR& c)
{
  // Alpha is compared too, so an opaque colour of (254, 254, 254) does not end a palette early.
  return c.cColor.r == 0xFE && c.cColor.g == 0xFE && c.cColor.b == 0xFE && c.cColor.a == 0xFE;
}

typedef struct {
  Union_CLR* pTable;
  int* ps32Active;
  int* ps32Transparent;
  double* pdTransparency;
  // The entry at this index is not examined, so an end mark there counts as missing.
  int s32Search;             // entries looked at for the terminator
  const char* pcDecimated;   // console lines
  const char* pcWrong;
  bool bWrongHasNumber;
} TABLE;

// Builds a table from src (see the header); with a record also its colour fields.
static void s_build(const TABLE& t, const Union_CLR* src, BT_OVERLAY* pRecord, double dTransparency)
{
  // The hardness and vegetation builds write the same colour fields of the record, so the later of
  // the two calls decides what it holds.
  Union_CLR* c = t.pTable;
  int n = 0;
  bool ended = false;
  for (; n < t.s32Search; n++) {
    if (s_terminator(src[n])) {
      ended = true;
      break;
    }
    // The source's alpha is dropped here; the real opacity is set in one pass further down.
    c[n].u32Color = 0xFFFFFFFFu;
    c[n].cColor.r = src[n].cColor.r, c[n].cColor.g = src[n].cColor.g, c[n].cColor.b = src[n].cColor.b;
  }
  // The leading colours are dropped and the last 29 kept. A palette of 31 loses its first two, so
  // entry 2 moves to 0 and entry 30 to 28. Copying upward in place works because each read is
  // ahead of its write.
  if (ended && n > KEPT_COLOURS) {
    const int removed = n - KEPT_COLOURS;
    for (int i = 0; i < KEPT_COLOURS; i++) {
      c[i].cColor.r = c[i + removed].cColor.r, c[i].cColor.g = c[i + removed].cColor.g;
      c[i].cColor.b = c[i + removed].cColor.b;
    }
    printf(t.pcDecimated, removed, KEPT_COLOURS);
    n = KEPT_COLOURS;
  }
  // An empty palette and one with no end mark are handled alike: the count falls to 0 and just the
  // transparent entry remains. A palette table that has not been filled yet is all zeros and ends
  // up here.
  if (n == 0 || !ended) {
    if (t.bWrongHasNumber) printf(t.pcWrong, 0);
    else puts(t.pcWrong);
    n = 0;
  }
  *t.ps32Transparent = n;
  // The opacity loop below stops before this entry, so it stays zero at every opacity setting.
  c[n].u32Color = 0;
  *t.ps32Active = n + 1;
  const double tr = dTransparency < 0.0 ? 0.0 : dTransparency > 1.0 ? 1.0 : dTransparency;
  *t.pdTransparency = tr;
  // Truncated, not rounded: 0.5 gives 127.
  const int A = (int)(tr * 255.0);
  for (int i = 0; i < n; i++) c[i].cColor.a = (U8)A;
  if (!pRecord) return;
  for (int i = 0; i < n; i++) {
    // The record's colours are scaled by the opacity while the shared table keeps them unscaled.
    // At A = 127 a red of 200 becomes 200 * 127 / 255 = 99.
    pRecord->BTColor[i].cColor.r = (U8)(c[i].cColor.r * A / 255);
    pRecord->BTColor[i].cColor.g = (U8)(c[i].cColor.g * A / 255);
    pRecord->BTColor[i].cColor.b = (U8)(c[i].cColor.b * A / 255);
  }
  // The transparent entry is counted: 20 colours give a count of 21 and a transparent index of 20.
  pRecord->s32BTActiveColorNumber = n + 1;
  pRecord->s32BTTransparentColorIndex = n;
  // Opacities of 249 to 255 are all stored as 256; 248 stays 248.
  pRecord->u16BTTransparency = (U16)(A > 248 ? 256 : A);
}

void U_MAPGENERATOR_vUpdateBTBHColorPallette(BT_OVERLAY* pBtOverlay)
{
  static Union_CLR* const palettes[] = {DqpcRedReversedBH,         DqpcYellowReversedBH,      BtDefaultReversedBH,
                                        QZSonarPalette1ReversedBH, QZSonarPalette2ReversedBH, QZSonarPalette3ReversedBH};
  const S32 p = pBtOverlay ? pBtOverlay->m_s32BTBHColorPalette : 0;
  // Palette numbers start at 1 and the array at 0. A number outside 1 to 6 falls back to the same
  // palette as a null record.
  const Union_CLR* src = p >= 1 && p <= 6 ? palettes[p - 1] : DqpcRedReversedBH;
  const TABLE t = {m_BTBHColor, &s32BTBHActiveColorNumber, &s32BTBHTransparentColorIndex, &m_dBTBHTransparency,
                   DPL_PALETTE_SIZE, "bt palette decimated, nremoved: %d, %d\n", "bh color setup was wrong!! %d\n",
                   true};
  s_build(t, src, pBtOverlay, pBtOverlay ? pBtOverlay->m_dBTBHTransparency : 1.0);
}

void U_MAPGENERATOR_vUpdateBTVegColorPallette(BT_OVERLAY* pBtOverlay)
{
  static Union_CLR* const palettes[] = {NewVegColor1, NewVegColor2, NewVegColor3, NewVegColor4,
                                        NewVegColor5, NewVegColor6, NewVegColor7};
  // The fallbacks differ here: no record selects BtDefault, while a record with a number outside 1
  // to 7 selects NewVegColor1.
  const Union_CLR* src = BtDefault;
  if (pBtOverlay) {
    const S32 p = pBtOverlay->m_s32BTVegColorPalette;
    src = p >= 1 && p <= 7 ? palettes[p - 1] : NewVegColor1;
  }
  // The search is one entry shorter than in the hardness build. The error text has neither a
  // number nor a newline, so it goes through puts, which adds the newline.
  const TABLE t = {m_BTVegColor,         &s32BTVegActiveColorNumber, &s32BTvegTransparentColorIndex,
                   &m_dBTVegTransparency, DPL_PALETTE_SIZE - 1,       "veg palette decimated, nremoved: %d, %d\n",
                   "BT VEG color setup was wrong!!", false};
  s_build(t, src, pBtOverlay, pBtOverlay ? pBtOverlay->m_dBTVegTransparency : 1.0);
}

// The live map's built-in palettes and its colour table: the depth palettes, the hardness and
// vegetation palettes the bottom-type tables are built from, and the live-map colour table with
// its four extra entries (transparent, contour, highlight, hazard) and each overlay's copy.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "u_mapgenerator.h"

// Colours as (r, g, b), shallow to deep.
static const U8 s_TarnvaleBlue[][3] = {{255, 255, 255}, {242, 242, 255}, {228, 228, 255}, {215, 215, 255}, {201, 201, 255}, {188, 188, 255}, {174, 174, 255}, {161, 161, 255}, {148, 148, 255}, {134, 134, 255}, {121, 121, 255}, {107, 107, 255}, {94, 94, 255}, {81, 81, 255}, {67, 67, 255}, {54, 54, 255}, {40, 40, 255}, {27, 27, 255}, {13, 13, 255}, {0, 0, 255}};
static const U8 s_DqpcRed[][3] = {{255, 100, 0}, {255, 150, 0}, {255, 200, 0}, {255, 255, 0}, {200, 255, 50}, {150, 255, 100}, {50, 255, 200}, {0, 225, 255}, {0, 200, 255}, {0, 175, 255}, {0, 140, 255}, {0, 100, 225}, {0, 50, 225}, {0, 0, 200}, {0, 0, 150}, {75, 0, 150}, {120, 0, 150}, {150, 0, 150}, {200, 0, 150}, {250, 0, 200}};
static const U8 s_DqpcYellow[][3] = {{175, 75, 0}, {200, 100, 0}, {225, 125, 0}, {255, 150, 0}, {255, 175, 0}, {255, 200, 0}, {255, 225, 0}, {255, 255, 0}, {200, 255, 50}, {150, 255, 100}, {100, 255, 150}, {50, 255, 200}, {0, 255, 255}, {0, 225, 255}, {0, 190, 255}, {0, 150, 255}, {0, 115, 255}, {0, 75, 255}, {0, 50, 225}, {0, 50, 175}};
// Feeds two targets in the same order, BtDefault and BtDefaultReversedBH. The second takes its
// length from a literal 20 in the source list, which has to follow any change in the number of
// rows here.
static const U8 s_BtDefault[][3] = {{0, 255, 255}, {0, 223, 255}, {0, 201, 255}, {0, 181, 209}, {0, 158, 147}, {0, 175, 123}, {0, 190, 100}, {0, 202, 73}, {0, 212, 50}, {92, 221, 16}, {145, 233, 0}, {194, 245, 0}, {251, 255, 0}, {255, 249, 0}, {255, 225, 0}, {255, 196, 0}, {255, 163, 0}, {255, 129, 0}, {240, 87, 0}, {208, 27, 0}};
static const U8 s_QZSonarPalette1[][3] = {{0, 0, 0}, {57, 0, 0}, {75, 0, 0}, {125, 0, 20}, {150, 0, 40}, {150, 0, 60}, {150, 0, 100}, {120, 0, 120}, {90, 0, 140}, {30, 0, 180}, {0, 0, 220}, {0, 0, 240}, {0, 31, 255}, {0, 47, 255}, {0, 79, 255}, {0, 111, 255}, {0, 127, 255}, {0, 159, 255}, {0, 175, 255}, {0, 191, 255}};
static const U8 s_QZSonarPalette2[][3] = {{25, 0, 20}, {41, 0, 21}, {56, 0, 30}, {86, 0, 30}, {99, 0, 40}, {115, 0, 40}, {141, 0, 51}, {120, 20, 50}, {100, 50, 50}, {61, 101, 30}, {40, 120, 21}, {0, 160, 0}, {1, 181, 39}, {1, 190, 61}, {0, 220, 100}, {0, 240, 121}, {1, 255, 140}, {0, 255, 180}, {1, 255, 200}, {0, 255, 210}};
static const U8 s_QZSonarPalette3[][3] = {{76, 0, 1}, {100, 0, 0}, {126, 0, 0}, {126, 50, 1}, {125, 70, 0}, {124, 100, 0}, {99, 125, 25}, {99, 150, 36}, {100, 176, 45}, {75, 225, 65}, {50, 255, 76}, {0, 255, 125}, {0, 255, 175}, {1, 255, 200}, {1, 255, 255}, {0, 225, 242}, {1, 200, 255}, {0, 150, 255}, {1, 125, 255}, {0, 100, 255}};
static const U8 s_QZSonarOriginal[][3] = {{255, 255, 0}, {255, 231, 0}, {255, 214, 0}, {231, 188, 0}, {187, 173, 0}, {147, 158, 0}, {115, 180, 0}, {100, 190, 0}, {81, 198, 0}, {50, 212, 0}, {31, 218, 72}, {0, 233, 145}, {0, 248, 210}, {0, 255, 241}, {0, 243, 255}, {0, 225, 255}, {0, 206, 255}, {0, 163, 255}, {0, 140, 255}, {0, 117, 255}};
static const U8 s_TvmCustom[][3] = {{255, 255, 125}, {255, 255, 75}, {255, 255, 0}, {255, 205, 0}, {255, 160, 0}, {255, 130, 0}, {245, 125, 10}, {220, 110, 37}, {200, 100, 60}, {185, 93, 71}, {175, 90, 80}, {160, 80, 100}, {150, 75, 110}, {125, 60, 130}, {95, 50, 160}, {70, 30, 190}, {10, 5, 250}};
static const U8 s_TvmNoaa[][3] = {{115, 145, 180}, {175, 190, 215}, {255, 255, 255}};
static const U8 s_TvmRedBlue[][3] = {{255, 0, 0}, {255, 50, 0}, {255, 75, 0}, {255, 100, 0}, {255, 125, 0}, {255, 150, 0}, {255, 175, 0}, {255, 200, 0}, {255, 225, 0}, {255, 250, 0}, {215, 255, 0}, {180, 255, 0}, {130, 255, 0}, {50, 255, 0}, {0, 225, 50}, {0, 180, 110}, {0, 120, 200}, {0, 90, 200}, {0, 60, 180}, {0, 25, 150}};
static const U8 s_TvmBrownGreen[][3] = {{128, 64, 64}, {128, 128, 0}, {168, 160, 11}, {255, 128, 0}, {255, 255, 0}, {0, 128, 0}, {43, 213, 47}};
static const U8 s_DqpcRedReversedBH[][3] = {{250, 0, 200}, {200, 0, 150}, {150, 0, 150}, {120, 0, 150}, {75, 0, 150}, {0, 0, 150}, {0, 0, 200}, {0, 50, 225}, {0, 100, 225}, {0, 140, 255}, {0, 175, 255}, {0, 200, 255}, {0, 225, 255}, {50, 255, 200}, {150, 255, 100}, {200, 255, 50}, {255, 255, 0}, {255, 200, 0}, {255, 150, 0}, {255, 100, 0}};
static const U8 s_DqpcYellowReversedBH[][3] = {{0, 50, 175}, {0, 50, 225}, {0, 75, 255}, {0, 115, 255}, {0, 150, 255}, {0, 190, 255}, {0, 225, 255}, {0, 255, 255}, {50, 255, 200}, {100, 255, 150}, {150, 255, 100}, {200, 255, 50}, {255, 255, 0}, {255, 225, 0}, {255, 200, 0}, {255, 175, 0}, {255, 150, 0}, {225, 125, 0}, {200, 100, 0}, {175, 75, 0}};
// This palette and the next two have 31 colours, above the 29 the hardness table keeps, so the
// build drops their first two rows and prints its message.
static const U8 s_QZSonarPalette1ReversedBH[][3] = {{0, 255, 255}, {0, 239, 255}, {0, 223, 255}, {0, 207, 255}, {0, 191, 255}, {0, 175, 255}, {0, 159, 255}, {0, 143, 255}, {0, 127, 255}, {0, 111, 255}, {0, 79, 255}, {0, 63, 255}, {0, 47, 255}, {0, 31, 255}, {0, 16, 255}, {0, 0, 240}, {0, 0, 220}, {0, 0, 200}, {30, 0, 180}, {60, 0, 160}, {90, 0, 140}, {120, 0, 120}, {150, 0, 100}, {150, 0, 80}, {150, 0, 60}, {150, 0, 40}, {125, 0, 20}, {100, 0, 0}, {75, 0, 0}, {57, 0, 0}, {0, 0, 0}};
static const U8 s_QZSonarPalette2ReversedBH[][3] = {{1, 255, 255}, {0, 255, 240}, {1, 255, 230}, {0, 255, 220}, {0, 255, 210}, {1, 255, 200}, {0, 255, 180}, {1, 255, 160}, {1, 255, 140}, {0, 240, 121}, {0, 220, 100}, {0, 200, 79}, {1, 190, 61}, {1, 181, 39}, {0, 170, 20}, {0, 160, 0}, {20, 130, 10}, {40, 120, 21}, {61, 101, 30}, {80, 80, 40}, {100, 50, 50}, {120, 20, 50}, {141, 0, 51}, {130, 1, 40}, {115, 0, 40}, {99, 0, 40}, {86, 0, 30}, {70, 0, 30}, {56, 0, 30}, {41, 0, 21}, {25, 0, 20}};
static const U8 s_QZSonarPalette3ReversedBH[][3] = {{1, 0, 150}, {0, 50, 200}, {0, 75, 225}, {0, 75, 255}, {0, 100, 255}, {1, 125, 255}, {0, 150, 255}, {0, 175, 255}, {1, 200, 255}, {0, 225, 242}, {1, 255, 255}, {1, 255, 225}, {1, 255, 200}, {0, 255, 175}, {0, 255, 150}, {0, 255, 125}, {24, 255, 99}, {50, 255, 76}, {75, 225, 65}, {101, 199, 55}, {100, 176, 45}, {99, 150, 36}, {99, 125, 25}, {125, 125, 1}, {124, 100, 0}, {125, 70, 0}, {126, 50, 1}, {125, 25, 0}, {126, 0, 0}, {100, 0, 0}, {76, 0, 1}};
// The seven vegetation palettes have 23 colours each, which puts the transparent entry of the
// built table at 23 and its count at 24.
static const U8 s_NewVegColor1[][3] = {{0, 94, 0}, {0, 97, 0}, {0, 100, 0}, {0, 103, 0}, {0, 111, 0}, {0, 119, 0}, {0, 127, 0}, {0, 135, 0}, {0, 143, 0}, {0, 151, 0}, {0, 159, 0}, {0, 167, 0}, {0, 175, 0}, {0, 183, 0}, {0, 191, 0}, {0, 199, 0}, {0, 207, 0}, {0, 215, 0}, {0, 223, 0}, {0, 231, 0}, {0, 239, 0}, {0, 247, 0}, {0, 255, 0}};
static const U8 s_NewVegColor2[][3] = {{79, 94, 0}, {87, 97, 0}, {95, 100, 0}, {103, 103, 0}, {111, 111, 0}, {119, 119, 0}, {127, 127, 0}, {135, 135, 0}, {143, 143, 0}, {151, 151, 0}, {159, 159, 0}, {167, 167, 0}, {175, 175, 0}, {183, 183, 0}, {191, 191, 0}, {199, 199, 0}, {207, 207, 0}, {215, 215, 0}, {223, 223, 0}, {231, 231, 0}, {239, 239, 0}, {247, 247, 0}, {255, 255, 0}};
static const U8 s_NewVegColor3[][3] = {{0, 79, 79}, {0, 87, 87}, {0, 95, 95}, {0, 103, 103}, {0, 111, 111}, {0, 119, 119}, {0, 127, 127}, {0, 135, 135}, {0, 143, 143}, {0, 151, 151}, {0, 159, 159}, {0, 167, 167}, {0, 175, 175}, {0, 183, 183}, {0, 191, 191}, {0, 199, 199}, {0, 207, 207}, {0, 215, 215}, {0, 223, 223}, {0, 231, 231}, {0, 239, 239}, {0, 247, 247}, {0, 255, 255}};
static const U8 s_NewVegColor4[][3] = {{133, 75, 0}, {131, 85, 0}, {129, 95, 0}, {127, 115, 0}, {125, 125, 0}, {123, 135, 0}, {121, 145, 0}, {119, 155, 0}, {117, 165, 0}, {115, 175, 0}, {113, 185, 0}, {111, 195, 0}, {109, 205, 0}, {107, 210, 70}, {105, 215, 90}, {103, 220, 95}, {101, 225, 100}, {75, 230, 105}, {50, 235, 110}, {24, 240, 120}, {0, 245, 130}, {0, 250, 140}, {0, 254, 150}};
static const U8 s_NewVegColor5[][3] = {{183, 130, 0}, {175, 135, 0}, {167, 140, 0}, {159, 145, 0}, {151, 150, 0}, {143, 155, 0}, {135, 160, 0}, {127, 165, 0}, {119, 170, 0}, {111, 175, 0}, {103, 180, 0}, {95, 185, 0}, {87, 190, 0}, {79, 195, 0}, {71, 200, 0}, {63, 205, 0}, {60, 210, 0}, {57, 215, 0}, {54, 220, 0}, {51, 225, 0}, {48, 230, 0}, {45, 235, 0}, {0, 240, 0}};
static const U8 s_NewVegColor6[][3] = {{0, 170, 210}, {5, 160, 200}, {10, 150, 190}, {20, 140, 180}, {30, 130, 170}, {40, 120, 160}, {50, 110, 150}, {60, 100, 140}, {70, 100, 130}, {66, 100, 70}, {65, 110, 0}, {64, 120, 10}, {62, 130, 20}, {50, 140, 30}, {40, 150, 40}, {20, 160, 50}, {0, 170, 60}, {0, 180, 70}, {0, 190, 80}, {0, 200, 90}, {0, 210, 100}, {0, 220, 110}, {0, 240, 120}};
static const U8 s_NewVegColor7[][3] = {{120, 124, 75}, {110, 126, 70}, {100, 128, 65}, {90, 130, 60}, {80, 132, 55}, {70, 134, 50}, {60, 136, 45}, {50, 138, 40}, {40, 140, 35}, {30, 142, 30}, {20, 144, 25}, {10, 146, 20}, {0, 150, 15}, {10, 154, 10}, {20, 158, 5}, {30, 162, 0}, {40, 168, 0}, {50, 175, 0}, {60, 185, 0}, {70, 200, 0}, {80, 215, 0}, {90, 230, 0}, {100, 245, 0}};

// Zero until the palettes are filled, and therefore without an end mark: a colour table built from
// one before that comes out empty with a console message.
Union_CLR TarnvaleBlue[DPL_PALETTE_SIZE], DqpcRed[DPL_PALETTE_SIZE], DqpcYellow[DPL_PALETTE_SIZE],
    QZSonarPalette1[DPL_PALETTE_SIZE], QZSonarPalette2[DPL_PALETTE_SIZE], QZSonarPalette3[DPL_PALETTE_SIZE],
    QZSonarOriginal[DPL_PALETTE_SIZE], TvmCustom[DPL_PALETTE_SIZE], TvmNoaa[DPL_PALETTE_SIZE],
    TvmRedBlue[DPL_PALETTE_SIZE], TvmBrownGreen[DPL_PALETTE_SIZE];

// One table for all overlays, rewritten by each depth palette update. Code that needs the colours
// of a particular overlay has to read that overlay's record.
Union_CLR m_DepthoraColor[DPL_PALETTE_SIZE];
// These describe the table as last built and move with the palette length, so read them again
// after each update.
int s32DepthoraActiveColorNumber, s32DepthoraTransparentColorIndex, s32DepthoraContourColorIndex,
    s32DepthoraHighlightColorIndex, s32DepthoraHazardColorIndex, s32DepthoraInvalidColorIndex;

// The same four 0xFE bytes that the bottom-type builds test one by one. As all four are equal, the
// value does not depend on byte order.
constexpr U32 PALETTE_END = 0xFEFEFEFEu;
// Usable palettes have 1 to 27 colours. With 27, the four extra entries take indices 27 to 30, so
// the table needs at least 31 places.
constexpr int MAX_DEPTH_COLOURS = 28;  // a palette reaching this many has lost its end mark

// Pairs a constant colour list with the table it fills. The count has to stay below
// DPL_PALETTE_SIZE, because the end mark goes into the entry after the last colour.
struct Source {
  Union_CLR* pTarget;
  const U8 (*pColours)[3];
  int s32Count;
};

// Works only where the constant list is named like its target with s_ in front. The count comes
// from the array itself, so rows can be added without touching the source list.
#define SOURCE(name) Source{name, s_##name, (int)(sizeof s_##name / sizeof s_##name[0])}

// A palette missing from this list stays all zeros and has no end mark, so a new palette needs an
// entry here as well as its colours. The order does not matter, as each entry fills its own
// target.
static const Source s_sources[] = {
    SOURCE(TarnvaleBlue),         SOURCE(DqpcRed),
    SOURCE(DqpcYellow),           SOURCE(BtDefault),
    SOURCE(QZSonarPalette1),      SOURCE(QZSonarPalette2),
    SOURCE(QZSonarPalette3),      SOURCE(QZSonarOriginal),
    SOURCE(TvmCustom),            SOURCE(TvmNoaa),
    SOURCE(TvmRedBlue),           SOURCE(TvmBrownGreen),
    SOURCE(DqpcRedReversedBH),    SOURCE(DqpcYellowReversedBH),
    Source{BtDefaultReversedBH, s_BtDefault, 20},
    SOURCE(QZSonarPalette1ReversedBH), SOURCE(QZSonarPalette2ReversedBH),
    SOURCE(QZSonarPalette3ReversedBH), SOURCE(NewVegColor1),
    SOURCE(NewVegColor2),         SOURCE(NewVegColor3),
    SOURCE(NewVegColor4),         SOURCE(NewVegColor5),
    SOURCE(NewVegColor6),         SOURCE(NewVegColor7),
};

// ---- Palettes ----

static void s_fillPalette(const Source& s)
{
  // Clearing first leaves nothing of an earlier filling behind the end mark, so the tables can be
  // filled again at any time.
  for (int i = 0; i < DPL_PALETTE_SIZE; i++) s.pTarget[i].u32Color = 0;
  // The alpha of 0xFF also keeps a colour from being taken for the end mark, whose alpha is 0xFE.
  for (int i = 0; i < s.s32Count; i++)
    s.pTarget[i].cColor = {s.pColours[i][0], s.pColours[i][1], s.pColours[i][2], 0xFF};
  // For the 31-colour lists this is index 31, so DPL_PALETTE_SIZE has to be at least 32.
  s.pTarget[s.s32Count].u32Color = PALETTE_END;
}

// Has to run before any colour table is built, since the builds find the length of a palette by
// its end mark.
static void U_MAPGENERATOR_vInitColorPalette(void)
{
  for (const Source& s : s_sources) s_fillPalette(s);
}

// The numbers have gaps: 4, 5 and 7, for example, select TarnvaleBlue, as does 1, the value a
// fresh overlay record starts with. The result is never null.
static const Union_CLR* s_depthPalette(S32 s32Number)
{
  switch (s32Number) {
    case 2: return DqpcRed;
    case 3: return DqpcYellow;
    case 6: return BtDefault;
    case 8: return QZSonarPalette1;
    case 9: return QZSonarPalette2;
    case 10: return QZSonarPalette3;
    case 11: return QZSonarOriginal;
    case 31: return TvmCustom;
    case 32: return TvmNoaa;
    case 33: return TvmRedBlue;
    case 34: return TvmBrownGreen;
    default: return TarnvaleBlue;
  }
}

// A choice not listed gives 0xFF000000 in all three functions; for the contour that includes 1,
// the initial setting. The alpha in these values does not last, as the palette update replaces it
// with the overlay's opacity.
static U32 s_contourColour(S32 c) { return c == 2 ? 0xFFC0C0C0u : c == 3 ? 0xFFE8A200u : c == 4 ? 0xFFFFFFFFu : 0xFF000000u; }
static U32 s_highlightColour(S32 c) { return c == 1 ? 0xFF00F308u : c == 2 ? 0xFF500096u : 0xFF000000u; }
static U32 s_hazardColour(S32 c) { return c == 1 ? 0xFF0500ECu : c == 2 ? 0xFF20B8F8u : 0xFF000000u; }

// The opacity byte: 1.5 would wrap in a byte, so the value is held to 0..1 first (NaN opaque).
static U8 s_opacity(double dTransparency)
{
  const double t = std::isnan(dTransparency) ? 1.0 : dTransparency < 0.0 ? 0.0 : dTransparency > 1.0 ? 1.0 : dTransparency;
  // The fraction is cut off: 0.5 gives 127, and 1.0 gives 255.
  return (U8)(int)(t * 255.0);
}

// ---- Public ----

void U_MAPGENERATOR_vInitDepthoraRendering(void)
{
  // The palettes come first because the two bottom-type builds below read them; in the other order
  // both would find no end mark and produce empty tables.
  U_MAPGENERATOR_vInitColorPalette();
  // With no record the build uses its fallback palette at full opacity and fills just the shared
  // table. The depth colour table is not built here: it needs an overlay and comes from the depth
  // palette update.
  U_MAPGENERATOR_vUpdateBTBHColorPallette(nullptr);
  U_MAPGENERATOR_vUpdateBTVegColorPallette(nullptr);
  U_MAPGENERATOR_vClearDepthCopy();
}

// Rebuilds the shared table from the overlay's settings, then copies it into the overlay. A
// palette of 20 colours gives depth colours at 0 to 19, transparent at 20, contour at 21,
// highlight at 22, hazard at 23 and a count of 24. Call it again after changing the palette, a
// line or highlight colour, or the transparency, since the table does not follow the record by
// itself.
void U_MAPGENERATOR_vUpdateDPLColorPallette(DPL_OVERLAY* pDplOverlay)
{
  if (!pDplOverlay) return;
  DPL_OVERLAY& o = *pDplOverlay;
  const Union_CLR* src = s_depthPalette(o.m_s32DPLColorPalette);
  int n = 0;
  // The limit is tested before the entry is read, so a palette without an end mark stops the loop
  // at 28.
  while (n < MAX_DEPTH_COLOURS && src[n].u32Color != PALETTE_END) {
    // Sets the whole entry, alpha included, before the colour bytes are replaced; the overlay's
    // opacity goes in later.
    m_DepthoraColor[n].u32Color = 0xFFFFFFFFu;
    m_DepthoraColor[n].cColor.r = src[n].cColor.r, m_DepthoraColor[n].cColor.g = src[n].cColor.g;
    m_DepthoraColor[n].cColor.b = src[n].cColor.b;
    n++;
  }
  // Both failures leave no depth colours, but the four extra entries are still written, at 0 to 3,
  // so the indices and the count stay consistent.
  if (n == 0 || n == MAX_DEPTH_COLOURS) {
    puts("color setup was wrong!!");
    n = 0;
  }
  // The other extra entries are placed relative to this one. Code that uses them should go by the
  // stored indices, because a 3-colour palette has its contour at 4 and a 20-colour one at 21.
  s32DepthoraTransparentColorIndex = n;
  m_DepthoraColor[n].u32Color = 0;
  s32DepthoraContourColorIndex = n + 1, m_DepthoraColor[n + 1].u32Color = s_contourColour(o.m_s32ContourLineColor);
  s32DepthoraHighlightColorIndex = n + 2, m_DepthoraColor[n + 2].u32Color = s_highlightColour(o.m_s32HighlightColor);
  s32DepthoraHazardColorIndex = n + 3, m_DepthoraColor[n + 3].u32Color = s_hazardColour(o.m_s32ShallowWaterColor);
  // Counts the depth colours and all four extra entries, so the last valid index is one less.
  s32DepthoraActiveColorNumber = n + 4;
  // Fixed at 0, which is the first depth colour of a usable palette and the transparent entry when
  // the palette was rejected.
  s32DepthoraInvalidColorIndex = 0;
  const U8 a = s_opacity(o.m_dTransparency);
  // Contour, highlight and hazard take the same opacity as the depth colours, so they fade with
  // the map. Unlike the bottom-type records, this record gets its colours unscaled, with the
  // opacity in the alpha byte alone.
  for (int i = 0; i < n + 4; i++) {
    // Giving this entry the opacity would turn it from transparent into black.
    if (i == n) continue;
    m_DepthoraColor[i].cColor.a = a;
    o.m_DepthoraColor[i] = m_DepthoraColor[i];
  }
  o.s32DepthoraActiveColorNumber = s32DepthoraActiveColorNumber;
  o.s32DepthoraTransparentColorIndex = s32DepthoraTransparentColorIndex;
  o.s32DepthoraHighlightColorIndex = s32DepthoraHighlightColorIndex;
  o.s32DepthoraContourColorIndex = s32DepthoraContourColorIndex;
  o.s32DepthoraHazardColorIndex = s32DepthoraHazardColorIndex;
  o.s32DepthoraInvalidColorIndex = 0;
  // Widened to 16 bits because 256 does not fit the opacity byte. A transparency of 0.98 gives 249
  // and is stored as 256, while 0.97 gives 247 and is stored unchanged.
  o.u16DepthoraTransparency = (U16)(a >= 249 ? 256 : a);
}

// This and the next two report the shared table, and so the overlay updated last, not a particular
// one.
S32 U_MAPGENERATOR_s32GetDepthoraActiveColorNum(void) { return s32DepthoraActiveColorNumber; }
S32 U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex(void) { return s32DepthoraTransparentColorIndex; }
// Hands out the live table, not a copy: the next palette update changes the colours behind the
// pointer, and writing through it changes them for every user.
Union_CLR* U_MAPGENERATOR_pGetDepthoraColor(void) { return m_DepthoraColor; }

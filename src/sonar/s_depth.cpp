// Automatic depth range.
#include "s_depth.h"

#include <atomic>

// Picks a display depth range that leaves room below the current depth. The depth is enlarged by
// about 18 % and looked up in the table for its unit; in ice mode the enlarged depth itself
// becomes the range. The tables must stay ascending, because the search returns the first larger
// entry.
static const U16 u16StandardDepthRangesFeet[] = {6,   10,  16,  20,   30,   40,   60,   80,   100,  120, 160,
                                                 200, 240, 320, 400,  480,  600,  800,  1000, 1200, 1400, 1600,
                                                 1800, 2000, 2200, 2400, 2600, 2800, 3000, 3200, 3500};
static const U16 u16StandardDepthRangesMetres[] = {2,   4,   6,   8,   10,  12,  16,  20,  24,  30,
                                                   40,  50,  60,  80,  100, 120, 160, 200, 240, 280,
                                                   300, 400, 500, 600, 700, 800, 900, 1000};
static const U16 u16StandardDepthRangesFathoms[] = {2,  3,   5,   8,   10,  15,  20,  25,  30,  35,  40,  60, 70,
                                                    90, 100, 120, 160, 200, 250, 300, 350, 400, 450, 500, 550};

// Atomic, so the mode can be set while another thread selects a range.
static std::atomic<BOOLEAN> s_bIceMode{FALSE};

// The first standard range strictly deeper than x, or the deepest one.
static U16 u16SearchDepthTable(U16 x, const U16* pTable, U32 u32Count, U16 u16Shallowest, U16 u16Floor)
{
  if (x <= u16Floor) return u16Shallowest;
  for (U32 i = 0; i < u32Count; i++)
    if (pTable[i] > x) return pTable[i];
  return pTable[u32Count - 1];
}

U16 S_DEPTH_u16SelectDepthRange(U16 u16DepthInAnyUnits, UNIT_TYPE uUnits)
{
  if (uUnits != U_FEET && uUnits != U_METRES && uUnits != U_FATHOMS) return 11;
  // The factor is 1 / 0.85 and the fraction is cut off: 30 feet gives 35, and the table answers
  // 40.
  U16 x = (U16)(U32)((F32)u16DepthInAnyUnits * 1.1764706f);
  // Truncation can leave a small depth unchanged, so 1 is added to keep the range deeper: 5 gives
  // 5.88, then 5, then 6. Depth 0 goes to the table.
  if (s_bIceMode.load() && x != 0) return x == u16DepthInAnyUnits ? (U16)(x + 1) : x;
  if (uUnits == U_FEET)
    return u16SearchDepthTable(x, u16StandardDepthRangesFeet, sizeof u16StandardDepthRangesFeet / sizeof(U16), 6, 5);
  if (uUnits == U_METRES)
    return u16SearchDepthTable(x, u16StandardDepthRangesMetres, sizeof u16StandardDepthRangesMetres / sizeof(U16), 2, 1);
  return u16SearchDepthTable(x, u16StandardDepthRangesFathoms, sizeof u16StandardDepthRangesFathoms / sizeof(U16), 2, 1);
}

void S_DEPTH_vSetIceMode(BOOLEAN bIceMode) { s_bIceMode.store(bIceMode ? TRUE : FALSE); }

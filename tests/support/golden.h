// Golden screenshots of drawn bitmaps: tests/golden/graphics/<name>.png, written with libpng.
// ORNAX_UPDATE_GOLDEN=1 rewrites the reference instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include "g_bmp.h"

// Compares the bitmap's pixels (logical orientation, top row first in the file) with the
// reference <dir>/<name>.png of the source tree, which lies sourceFromBin from the program's
// folder (source_path.h). Failure when the file is missing, differs in size or in any pixel.
// Compiled once for every test program (the ornax_golden library).
::testing::AssertionResult GOLDEN_MatchesIn(const BITMAP* pBitmap, const char* sourceFromBin, const char* dir,
                                            const char* name);

// The reference in the program's folder of goldens (ORNAX_GOLDEN_DIR, which the program's build
// defines; the comparison's own file has none).
#ifdef ORNAX_GOLDEN_DIR
inline ::testing::AssertionResult GOLDEN_Matches(const BITMAP* pBitmap, const char* name)
{
  return GOLDEN_MatchesIn(pBitmap, ORNAX_SOURCE_FROM_BIN, ORNAX_GOLDEN_DIR, name);
}
#endif

// Golden screenshots of drawn bitmaps: tests/golden/graphics/<name>.png, written with libpng.
// ORNAX_UPDATE_GOLDEN=1 rewrites the reference instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "g_bmp.h"

// Compares the bitmap's pixels (logical orientation, top row first in the file) with the
// reference file at path. Failure when the file is missing, differs in size or in any pixel.
// Compiled once for every test program (the ornax_golden library).
::testing::AssertionResult GOLDEN_MatchesFile(const BITMAP* pBitmap, const std::string& path);

// The reference <name>.png of the program's folder of goldens (ORNAX_GOLDEN_DIR, which the
// program's build defines; the comparison's own file has none).
#ifdef ORNAX_GOLDEN_DIR
#include "source_path.h"

inline ::testing::AssertionResult GOLDEN_Matches(const BITMAP* pBitmap, const char* name)
{
  return GOLDEN_MatchesFile(pBitmap, source_path::Source(ORNAX_GOLDEN_DIR) + "/" + name + ".png");
}
#endif

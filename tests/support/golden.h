// Golden screenshots of drawn bitmaps: tests/golden/graphics/<name>.png, written with libpng.
// ORNAX_UPDATE_GOLDEN=1 rewrites the reference instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include "g_bmp.h"

// Compares the bitmap's pixels (logical orientation, top row first in the file) with the
// reference. Failure when the file is missing, differs in size or in any pixel.
::testing::AssertionResult GOLDEN_Matches(const BITMAP* pBitmap, const char* name);

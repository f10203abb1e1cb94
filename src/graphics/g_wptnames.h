// Waypoint-kind names referred to by a leading U+FDD0..U+FDED in 16-bit text.
#pragma once

#include "u_wstring.h"

enum { G_WPTNAMES_COUNT = 30, G_WPTNAMES_FIRST_CODE = 0xFDD0 };

extern const ARRAY_OF_STRING_PTRS* const G_WPTNAMES_apNames[G_WPTNAMES_COUNT];

// The terrain library's flat interface.
#pragma once

#include "l_types.h"

// 256 RGB entries; a height level h (0..255) takes entry 255 - h.
extern U8 gHeightColorMap[768];

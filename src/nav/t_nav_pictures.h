// The navigation task's bitmaps, registered with the vendor raster library at start-up: 4 bits a
// pixel (palette entries 0 to 15), rows bottom first, padded to whole bytes. The pictures are
// the project's own, written by tools/gen_gptables.cpp.
#pragma once

#include "l_types.h"

extern const U8 g_NAV_au8TrackPointPicture[];       // 3 x 3, 6 bytes: a point of the current track
extern const U8 g_NAV_au8SavedTrackPointPicture[];  // 3 x 3, 6 bytes: a point of a saved track
extern const U8 g_NAV_au8BoatPictures[];            // 9 of 21 x 21, 231 bytes: eight headings, stopped
extern const U8 g_NAV_au8StationaryBoatPicture[];   // 16 x 16, 128 bytes
extern const U8 g_NAV_au8PortPicture[];             // 25 x 25, 325 bytes
extern const U8 g_NAV_au8TidePicture[];             // 20 x 20, 200 bytes
extern const U8 g_NAV_au8CurrentPicture[];          // 20 x 20, 200 bytes

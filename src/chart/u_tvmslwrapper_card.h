// Layout constants of the zero-line (Coastrim) layer of a lake-map card that its writers and its
// reader share; no other declarations, so a card generator can include it alone.
#pragma once

// The second of a tile sub-file's last three words when the file ends with the trailer block.
constexpr int TVMSL_TRAILER_MARKER = 0x4C525443;
constexpr int TVMSL_TRAILER_BYTES = 268;
constexpr int TVMSL_FILE_HEADER_BYTES = 24;
constexpr int TVMSL_SETUP_BYTES = 24;
constexpr int TVMSL_GRIDDEF_BYTES = 44;
constexpr int TVMSL_TILE_SIDE = 256;
// An expanded tile: 54 bytes not read, 256 palette entries of 4 bytes, then 256 x 256 indices.
constexpr int TVMSL_TILE_HEADER_BYTES = 54;
constexpr int TVMSL_TILE_PIXELS_AT = TVMSL_TILE_HEADER_BYTES + 256 * 4;
constexpr int TVMSL_TILE_BYTES = TVMSL_TILE_PIXELS_AT + TVMSL_TILE_SIDE * TVMSL_TILE_SIDE;
// The palette entry the water has (blue, green, red).
constexpr int TVMSL_WATER_BLUE = 251, TVMSL_WATER_GREEN = 128, TVMSL_WATER_RED = 0;

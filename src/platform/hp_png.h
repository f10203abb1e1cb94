// PNG writer for screen images: 8-bit RGB, one IDAT stream deflated with zlib.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// The PNG bytes of an RGB565 picture, top row first, strideBytes between rows.
std::vector<uint8_t> HP_PNG_vEncodeRGB565(const uint16_t* pixels, int width, int height, size_t strideBytes);
// Writes them to path through a temporary file and a rename, so a reader never sees half a
// file; false when the file cannot be written. The unit's callers check the path seam's guard.
bool HP_PNG_bWriteRGB565(const std::string& path, const uint16_t* pixels, int width, int height,
                         size_t strideBytes);

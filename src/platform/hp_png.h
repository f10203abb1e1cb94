// PNG writer for screen images, through libpng: 8-bit RGB, no filter, zlib's fastest level. The
// one writer of the presenter, korvel-hostctl screenshot, the card snapshots and the golden pictures.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// The PNG bytes of an RGB565 picture, top row first, strideBytes between rows; empty when the
// picture has no pixels or libpng fails.
std::vector<uint8_t> HP_PNG_vEncodeRGB565(const uint16_t* pixels, int width, int height, size_t strideBytes);
// The 8-bit RGB bytes a PNG of the picture holds, the same widening: 3 * width * height bytes,
// top row first, into rgb.
void HP_PNG_vWidenRGB565(const uint16_t* pixels, int width, int height, size_t strideBytes, uint8_t* rgb);
// Writes them to path through a temporary file and a rename, so a reader never sees half a
// file; false when the file cannot be written. The unit's callers check the path seam's guard.
bool HP_PNG_bWriteRGB565(const std::string& path, const uint16_t* pixels, int width, int height,
                         size_t strideBytes);
// The same file of a picture already widened (HP_PNG_vWidenRGB565's bytes): the same bytes as
// HP_PNG_bWriteRGB565 writes for the pixels it was widened from.
bool HP_PNG_bWriteRGB(const std::string& path, const uint8_t* rgb, int width, int height);

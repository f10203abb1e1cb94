// Tiled pictures (TPG) of the project's own, written from the tiled-picture file layout alone: a
// photo-like synthetic picture cut into square JPEG tiles (libjpeg-turbo), each stored without
// the prefix all its tiles share (the built-in 10 bytes, or a prefix stored in the file), with
// empty tiles, narrower edge tiles and an optional metadata section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen_tpg {

struct Options {
  int width = 600, height = 400, tile = 256;
  std::string magic = "TPG100a0";
  bool storedPrefix = false;      // a 20-byte prefix stored in the file (else the built-in 10)
  std::vector<int> emptyTiles;    // tile indices written without data
  bool metadata = false;          // a section of two values after the tiles
  int quality = 85;
  int seed = 0;                   // varies the picture
};

// The picture's pixel at (x, y): red, green, blue.
void Pixel(const Options& o, int x, int y, uint8_t* rgb);
// The JPEG stream of a tile (column, row) as encoded, prefix included.
std::vector<uint8_t> TileStream(const Options& o, int col, int row);
// The whole file.
std::vector<uint8_t> Make(const Options& o);
bool Write(const std::string& path, const Options& o, std::string* error);

}  // namespace gen_tpg

// Coastrim test cards: the zero-line layer of a lake-map card, written from the card layout alone.
// One level's grid of cols x rows cells of 256 x 256 pixels from a south-west origin in a UTM
// zone, split into a western sub-file A and an eastern B; in every tile the stored rows below
// zeroRow are land, row zeroRow is the zero-depth line and the rows above are water.
#pragma once

#include <string>
#include <vector>

namespace coastrim {

constexpr int kZeroSymbol = 100;  // depth pair {0, 0}; 101 is {0, 5}, 102 {5, 10}

struct Options {
  int zone = 32;
  bool south = false;  // the hemisphere word 0
  int originE = 500000, originN = 6400000;
  std::vector<int> levels = {20};  // tile levels written (20, 40, 80)
  int grids = 13;                  // grid definitions
  int setupExtra = 4;              // bytes after the 24 of the set-up: 0, 4 or 5
  bool trailer = false;            // sub-files end with the trailer block
  bool water = true;               // the palette has the water colour
  int zeroRow = 100;               // stored row of the zero line, 0 bottom
  int cols = 4, rows = 4;          // cells of each level's grid
  int symbols = 3;                 // symbols in the symbol list
};

int GridOfLevel(int level);  // 12, 11 or 10
double MetresPerPixel(int grid);
// The cell's south-west corner in UTM metres.
void CellCorner(const Options& o, int level, int cell, double* easting, double* northing);

// Writes "TvaleMap/" under cardRoot. False with *error set on failure.
bool Write(const std::string& cardRoot, const Options& options, std::string* error);

// One tile sub-file holding the given (cell, compressed tile) records, with its index of
// perIndex searched records a block, level on level, and the end header.
std::vector<unsigned char> SubFile(const std::vector<std::pair<int, std::vector<unsigned char>>>& tiles, int tileSide,
                                   bool trailer, int perIndex = 4);
// A tile's 66614 bytes: header, palette, pixels bottom row first.
std::vector<unsigned char> TileImage(const Options& o);
// Both coding steps of a tile image.
std::vector<unsigned char> Compress(const std::vector<unsigned char>& image);

}  // namespace coastrim

// Lake-map test cards, written from the card layout of the lake-map Parts alone: a bowl lake
// with an island near UTM (500000 E, 5000000 N) of zone 15, in depth bands of 5 depth units with
// 1-pixel contour codes at the band edges, as ten grids from 64 to 0.125 m/px split into a
// western sub-file A and an eastern sub-file B (the finest grid covers only the western half;
// grid 0 has no tile files), with "fonts.txt" and glyph files of sizes 10, 14 and 18 drawn from a
// system face through FreeType (a synthetic frame-and-pattern face when it cannot be read), and
// 8-bit BMP pictures of the symbols 5 to 9 and of the highway shield 5001. Depth units are feet,
// or quarter metres on the metric variant.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lakecard {

constexpr int kZone = 15;
constexpr int kOriginE = 499000, kOriginN = 4999000;  // south-west corner of every grid
constexpr int kGrids = 10;
constexpr int kBands = 8;        // bands 0-5, 5-10, ... 35-40
constexpr int kBandWidth = 5;    // depth units per band
constexpr int kMinSym = 100;     // band b: code 100 + b; contour at 5 k: code 108 + k
constexpr int kLakeE = 500000, kLakeN = 5000000;
constexpr int kObjectGrid = 6;  // the grid of the objects, names and contour labels (1 m/px, 256 m cells)

struct Options {
  int setupLength = 24;  // 24, 25, 26, 27, 28 or 29
  bool south = false;    // hemisphere value 0 (southern) in a 28- or 29-byte set-up
  bool metric = false;   // the metric marker in the grid file's second marker word
  bool gridZeroTiles = false;  // grid 0 gets its tile files too
  bool narrowSymbols = false;  // "symlst.bin" instead of "symls2.bin"
  bool dense = false;          // 200 more symbols and 500 chart texts over the object grid
  std::array<int, 3> land = {220, 200, 150};  // red, green, blue of the land in every tile
  // "", or one of: lzo-truncated, rle-overrun, perindex65, numgrids19, negative-loc,
  // length-past-file, index-self, empty-parm; glyph-outside (glyph 'A' of every size beyond
  // its pixel block), glyph-short (every glyph file shorter than its L), cell-run-past-end (the
  // first block of "pnts.bin" longer than the file), cell-index-self (its top index block
  // pointing at itself), text-past-file (the "text.bin" text longer than the file),
  // symbol-24bit (the picture of symbol 5 a 24-bit BMP)
  std::string broken;
  std::vector<std::string> parms;  // more "KEY=value" lines of "QZParm.txt"
};

// Depth in card units at a UTM point; negative on land (shore and island).
double Depth(double easting, double northing);
// The band of a depth (0..7), -1 for land.
int Band(double depth);
double MetresPerPixel(int grid);
int TileSize(int grid);  // pixels along each side of grid's tiles
int CellSize(int grid);  // metres along each side of grid's cells
// The pixel value a tile of `grid` holds at a point (0 land, 1..8 band, 9..17 contour).
int PixelAt(int grid, double easting, double northing);

// Writes the card into cardDirectory (created; usually ".../TvaleMap/"), with "expected.txt"
// (easting, northing, depth and band every 4 m over the lake). False with *error set on failure.
bool Write(const std::string& cardDirectory, const Options& options, std::string* error);

// The two coding stages of a tile, for tests and the fuzz seeds.
std::vector<unsigned char> RunLengthCode(const std::vector<unsigned char>& bytes);
std::vector<unsigned char> LzoCompress(const std::vector<unsigned char>& bytes);

}  // namespace lakecard

// Writer of lake packages and hot-spot cards for the fish-search tests: the lake list, the
// run-length coded cell records, "data.qw" (header and zlib stream), "grid.txt", "fish.xml" and
// the previews, laid out as a hot-spot card holds them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "FishRecords.h"

namespace lake_package {

// One cell with data: its column and its file row (0 at the north edge).
struct Cell {
  uint32_t column;
  uint32_t row;
  CVuskCellRecord record;
};

struct Lake {
  std::string name = "Birch Lake";
  std::string dir = "birch";
  int width = 20;
  int height = 10;
  int cellSize = 10;
  double originEasting = 480000;  // whole metres
  double originNorthing = 5000000;
  int zone = 15;
  std::vector<Cell> cells;  // any order; written by linear index
  std::string fishXml = "<fish/>";
};

// A record with the given depth and every class 1 (so that default rows and criteria see it).
CVuskCellRecord Record(int depth);
// Every cell of the grid, depth by the function.
void FillAll(Lake& lake, int (*depth)(uint32_t column, uint32_t row));

// The unpacked file: records by linear index, an escape record before a step of 0xFFFF or more.
std::vector<uint8_t> CellBytes(const Lake& lake);
// "data.qw": the 12-byte header, then the zlib stream of the cell bytes.
std::vector<uint8_t> Package(const Lake& lake);
std::vector<uint8_t> Package(const std::vector<uint8_t>& cells, int width, int height);
// Lines end in CR LF, as a single-digit value needs (see the grid reader).
std::string GridText(const Lake& lake, const char* lineEnd = "\r\n");
// The lake list's line, its first corner at the grid origin.
std::string ListLine(const Lake& lake);
// Windows bitmaps: 24 bits of one colour, or 4 or 8 bits of one palette index.
std::vector<uint8_t> Bmp24(int width, int height, uint8_t red, uint8_t green, uint8_t blue);
std::vector<uint8_t> BmpIndexed(int bits, int width, int height, uint8_t index, uint32_t clrUsed);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFile(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadFile(const std::string& path);
// The lake's directory with the package files, inside lakesDir.
void WriteLake(const std::string& lakesDir, const Lake& lake);
// cardDir/lakes: the list (sorted by name) and every lake's directory.
void WriteCard(const std::string& cardDir, std::vector<Lake> lakes);

}  // namespace lake_package

// Coastrim test card writer (see gen_coastrim.h). All numbers are little-endian.
#include "gen_coastrim.h"

#include <string.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "gen_lakecard.h"
#include "gen_lakecard_bytes.h"
#include "u_tvmslwrapper_card.h"

namespace coastrim {
namespace {

using lakecard_bytes::Bytes;
using lakecard_bytes::put16;
using lakecard_bytes::put32;
using lakecard_bytes::putF64;
using lakecard_bytes::save;

// The product is cut to whole metres, so a fine enough grid can give 0; Write guards its division
// against that.
int cellSize(int grid) { return (int)(TVMSL_TILE_SIDE * MetresPerPixel(grid)); }

// Grids cover the extent of the finest written level's grid.
int extentE(const Options& o) { return o.cols * cellSize(GridOfLevel(o.levels.front())); }
// Both extents read o.levels.front(), so levels must not be empty, and its first entry sets the
// area for all grids.
int extentN(const Options& o) { return o.rows * cellSize(GridOfLevel(o.levels.front())); }

}  // namespace

// Any level other than 20 and 40 falls to grid 10.
int GridOfLevel(int level) { return level == 20 ? 12 : level == 40 ? 11 : 10; }
// Each grid step halves the figure: grid 10 gives 3.125, 11 gives 1.5625 and 12 gives 0.78125.
double MetresPerPixel(int grid) { return 0.78125 * (double)(1L << 12) / (double)(1L << grid); }

// Cells count eastward, then northward row by row: with 5 columns, cell 7 is column 2 of row 1.
// The column count must be derived as in Write, or these corners no longer match the written cell
// numbers.
void CellCorner(const Options& o, int level, int cell, double* easting, double* northing)
{
  const int g = GridOfLevel(level), size = cellSize(g);
  const int cols = std::max(1, extentE(o) / size);
  *easting = o.originE + (double)(cell % cols) * size;
  *northing = o.originN + (double)(cell / cols) * size;
}

Bytes TileImage(const Options& o)
{
  Bytes img((size_t)TVMSL_TILE_BYTES, 0);
  img[0] = 'B';
  img[1] = 'M';
  unsigned char* pal = img.data() + TVMSL_TILE_HEADER_BYTES;
  pal[0] = 150, pal[1] = 200, pal[2] = 220;  // 0: land, a plain colour
  // Adding 32768 lifts a signed 16-bit symbol to 0..65535, so that it splits into a high byte
  // (green) and a low byte (red).
  const int zero = kZeroSymbol + 32768, deep = kZeroSymbol + 1 + 32768;
  pal[4] = 255, pal[5] = (unsigned char)(zero >> 8), pal[6] = (unsigned char)zero;  // 1: the zero line
  if (o.water) pal[8] = TVMSL_WATER_BLUE, pal[9] = TVMSL_WATER_GREEN, pal[10] = TVMSL_WATER_RED;  // 2: water
  else pal[8] = 254, pal[9] = (unsigned char)(deep >> 8), pal[10] = (unsigned char)deep;
  // A negative zeroRow leaves the whole tile at index 2; one at or past the tile side leaves it
  // all land.
  unsigned char* px = img.data() + TVMSL_TILE_PIXELS_AT;
  for (int r = 0; r < TVMSL_TILE_SIDE; ++r)
    memset(px + r * TVMSL_TILE_SIDE, r < o.zeroRow ? 0 : r == o.zeroRow ? 1 : 2, TVMSL_TILE_SIDE);
  return img;
}

Bytes Compress(const Bytes& image) { return lakecard::LzoCompress(lakecard::RunLengthCode(image)); }

// Needs at least one tile, since the index loop reads entries[0], and ascending cells, since the
// index keeps their order. With more than one chain perIndex must be 2 or more, or the index never
// shrinks to one block.
Bytes SubFile(const std::vector<std::pair<int, Bytes>>& tiles, int tileSide, bool trailer, int perIndex)
{
  Bytes f;
  std::vector<std::pair<long, long>> entries;  // (first cell, offset) of the current level
  // chains of up to three consecutive cells, each ended by an empty record
  for (size_t i = 0, end; i < tiles.size(); i = end) {
    // Cells 0, 1, 2, 3, 5 give the chains 0-2, 3 and 5; only a chain's first cell gets an index
    // entry.
    end = i + 1;
    while (end < tiles.size() && end < i + 3 && tiles[end].first == tiles[end - 1].first + 1) ++end;
    entries.push_back({tiles[i].first, (long)f.size()});
    for (size_t j = i; j < end; ++j) {
      put32(f, tiles[j].first);
      put32(f, (long)tiles[j].second.size());
      f.insert(f.end(), tiles[j].second.begin(), tiles[j].second.end());
    }
    put32(f, -1);
    put32(f, -1);
  }
  int levels = 0;
  long top = 0;
  // Builds the index from the bottom up, each pass pointing at the blocks of the one before: 5
  // chains with perIndex 2 make 3 blocks, then 2, then 1, so levels is 3. A single chain still
  // gets one block.
  do {
    std::vector<std::pair<long, long>> up;
    for (size_t i = 0; i < entries.size(); i += (size_t)perIndex) {
      up.push_back({entries[i].first, (long)f.size()});
      for (int k = 0; k <= perIndex; ++k) {
        const size_t at = i + (size_t)k;
        if (k < perIndex && at < entries.size()) {
          put32(f, entries[at].first);
          put32(f, entries[at].second);
        } else {
          // Fills unused slots, and the extra last slot of each block, with a key no smaller than
          // any cell.
          put32(f, INT_MAX);
          put32(f, -1);
        }
      }
    }
    ++levels;
    entries = up;
    top = entries[0].second;
  } while (entries.size() > 1);
  put32(f, tileSide);
  put32(f, tileSide);
  put32(f, perIndex);
  put32(f, levels);
  put32(f, top);
  put32(f, (long)tiles.size());
  if (trailer) {
    // The filler leaves room for the three values below, which end the trailer.
    f.resize(f.size() + TVMSL_TRAILER_BYTES - 12, 0x5A);
    put32(f, 0);
    put32(f, TVMSL_TRAILER_MARKER);
    put32(f, -1);
  }
  return f;
}

// Stops at the first file that cannot be saved; those already written stay.
bool Write(const std::string& cardRoot, const Options& o, std::string* error)
{
  std::string dir = cardRoot;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  dir += "TvaleMap/";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  Bytes setup;
  put32(setup, o.zone);
  put32(setup, 5);
  setup.push_back('d');
  setup.push_back('q');
  setup.push_back('A' + 1);  // two sub-files
  setup.push_back(0);
  const char name[12] = "SHORE TEST";
  setup.insert(setup.end(), name, name + 12);
  const int hemisphere = o.south ? 0 : 1;
  // Any other setupExtra leaves the hemisphere out.
  if (o.setupExtra == 4) put32(setup, hemisphere);
  if (o.setupExtra == 5) {
    setup.push_back(0x5A);
    put32(setup, hemisphere);
  }
  if (!save(dir + "setup.bin", setup, error)) return false;
  Bytes defs;
  put32(defs, o.grids);
  for (int g = 0; g < o.grids; ++g) {
    const int size = cellSize(g) > 0 ? cellSize(g) : 1;
    const int cols = std::max(1, extentE(o) / size), rows = std::max(1, extentN(o) / size);
    for (long v : {(long)g + 1, (long)o.originE, (long)o.originN, (long)o.originE + (long)cols * size,
                   (long)o.originN + (long)rows * size, (long)size, (long)size, (long)cols, (long)rows})
      put32(defs, v);
    putF64(defs, MetresPerPixel(g));
  }
  if (!save(dir + "dqgrddef.bin", defs, error)) return false;
  Bytes syms;
  put16(syms, kZeroSymbol);
  put16(syms, kZeroSymbol + o.symbols - 1);
  // Record s belongs to symbol kZeroSymbol + s, so the tile's two coded colours use records 0 and
  // 1.
  for (int s = 0; s < o.symbols; ++s) {
    put16(syms, s == 0 ? 0 : s == 1 ? 0 : 5);
    put16(syms, s == 0 ? 0 : s == 1 ? 5 : 10);
  }
  if (!save(dir + "dqsymls2.bin", syms, error)) return false;
  // The image depends on the options alone, so one packed copy serves every cell and level.
  const Bytes packed = Compress(TileImage(o));
  for (int level : o.levels) {
    const int g = GridOfLevel(level), size = cellSize(g);
    const int cols = std::max(1, extentE(o) / size), rows = std::max(1, extentN(o) / size);
    Bytes list;
    for (int s = 0; s < 2; ++s) {
      // The west half takes the odd column: 5 columns split into 0-2 and 3-4. A single column
      // leaves the second half empty, and it is skipped because SubFile needs a tile.
      const int c0 = s == 0 ? 0 : (cols + 1) / 2, c1 = s == 0 ? (cols + 1) / 2 : cols;
      if (c0 >= c1) break;
      std::vector<std::pair<int, Bytes>> tiles;
      for (int r = 0; r < rows; ++r)
        for (int c = c0; c < c1; ++c) tiles.push_back({r * cols + c, packed});
      for (long v : {(long)o.originE + (long)c0 * size, (long)o.originN, (long)o.originE + (long)c1 * size,
                     (long)o.originN + (long)rows * size})
        put32(list, v);
      const std::string file = "dq" + std::to_string(level) + (char)('A' + s) + ".bin";
      if (!save(dir + file, SubFile(tiles, TVMSL_TILE_SIDE, o.trailer), error)) return false;
    }
    if (!save(dir + "dq" + std::to_string(level) + "X.bin", list, error)) return false;
  }
  return true;
}

}  // namespace coastrim

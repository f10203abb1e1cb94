// Tiled pictures of the project's own (see the header).
#include "gen_tpg.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "gen_terrain.h"

namespace gen_tpg {

namespace {

// Builds the whole picture file in memory, then writes it out in one go. Make lays out a 52-byte
// header, the stored prefix if asked for, a table of 24 bytes a tile, the tiles' data and the
// metadata, filling in each address once the part it points to is reached. Pixel colours the
// picture, TileStream encodes one tile of it, and Make drops the first PrefixSize bytes of each
// stream, so a reader has to put the prefix back in front.
typedef std::vector<uint8_t> Bytes;

void Put32(Bytes& b, uint32_t v)
{
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

// Overwrites in place, so the four bytes must exist already; Put32 appends instead.
void Set32(Bytes& b, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// Rounds up so that a partial tile counts: 600 pixels in tiles of 256 give (600 + 255) / 256 = 3.
int Across(const Options& o) { return (o.width + o.tile - 1) / o.tile; }
int Down(const Options& o) { return (o.height + o.tile - 1) / o.tile; }
size_t PrefixSize(const Options& o) { return o.storedPrefix ? 20 : 10; }

}  // namespace

// Works from picture coordinates, not tile ones, so neighbouring tiles join without a seam.
void Pixel(const Options& o, int x, int y, uint8_t* rgb)
{
  // shore and water with fields, a road grid and a diagonal track
  const double fx = x / 97.0, fy = y / 61.0;
  // Stays within -2.5 to 2.5, which keeps the colours below inside a byte: the water's green runs
  // from 15 to under 90.
  const double land = sin(fx + o.seed) + cos(fy * 1.3) + 0.5 * sin((x + y) / 40.0);
  if (land < 0) {
    rgb[0] = (uint8_t)(20 + 10 * sin(fx * 3)), rgb[1] = (uint8_t)(60 + 30 * (land + 1)), rgb[2] = (uint8_t)(150 + 40 * sin(fy));
  } else {
    rgb[0] = (uint8_t)(90 + 60 * sin(fx * 2.1)), rgb[1] = (uint8_t)(120 + 50 * cos(fy * 1.7)), rgb[2] = (uint8_t)(60 + 20 * land);
  }
  if (x % 128 < 3 || y % 128 < 3) rgb[0] = rgb[1] = rgb[2] = 230;
  if (abs(x - 2 * y) < 3) rgb[0] = 250, rgb[1] = 40, rgb[2] = 30;
}

Bytes TileStream(const Options& o, int col, int row)
{
  const int left = col * o.tile, top = row * o.tile;
  // Edge tiles are encoded at their own size, unpadded: the third column of a 600-pixel width is
  // 600 - 512 = 88 wide.
  const int w = std::min(o.tile, o.width - left), h = std::min(o.tile, o.height - top);
  Bytes px((size_t)w * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) Pixel(o, left + x, top + y, &px[((size_t)y * w + x) * 3]);
  return gen_terrain::EncodeJpeg(px, w, h, 3, o.quality);
}

Bytes Make(const Options& o)
{
  const int across = Across(o), down = Down(o), n = across * down;
  Bytes b(52, 0);
  memcpy(b.data(), o.magic.data(), o.magic.size() < 8 ? o.magic.size() : 8);
  Set32(b, 8, (uint32_t)o.tile), Set32(b, 12, 0x5EED), Set32(b, 16, 0);
  Set32(b, 20, (uint32_t)o.width), Set32(b, 24, (uint32_t)o.height);
  Set32(b, 28, (uint32_t)across), Set32(b, 32, (uint32_t)down);
  std::vector<Bytes> streams((size_t)n);
  // Empty tiles are encoded too: tile 0 supplies the stored prefix even when it is listed as
  // empty.
  for (int t = 0; t < n; t++) streams[(size_t)t] = TileStream(o, t % across, t / across);
  if (o.storedPrefix) {
    Set32(b, 40, (uint32_t)b.size()), Set32(b, 44, (uint32_t)PrefixSize(o));
    // All streams must begin with these same bytes, as each tile's own are cut off below without a
    // comparison.
    b.insert(b.end(), streams[0].begin(), streams[0].begin() + (long)PrefixSize(o));
  } else {
    Set32(b, 40, 0), Set32(b, 44, 10);
  }
  const size_t table = b.size();
  Set32(b, 36, (uint32_t)table);
  // The table is reserved before any data is added, so b.size() in the loop is already a tile's
  // final address.
  b.resize(table + 24 * (size_t)n, 0);
  for (int t = 0; t < n; t++) {
    const int col = t % across, row = t / across;
    const int left = col * o.tile, top = row * o.tile;
    const int w = std::min(o.tile, o.width - left), h = std::min(o.tile, o.height - top);
    const bool empty = std::find(o.emptyTiles.begin(), o.emptyTiles.end(), t) != o.emptyTiles.end();
    const Bytes& s = streams[(size_t)t];
    const size_t data = b.size(), size = empty ? 0 : s.size() - PrefixSize(o);
    if (!empty) b.insert(b.end(), s.begin() + (long)PrefixSize(o), s.end());
    const size_t e = table + 24 * (size_t)t;
    // An empty tile keeps its rectangle; only its address and size are 0.
    Set32(b, e, (uint32_t)left), Set32(b, e + 4, (uint32_t)top), Set32(b, e + 8, (uint32_t)w);
    Set32(b, e + 12, (uint32_t)h), Set32(b, e + 16, empty ? 0 : (uint32_t)data), Set32(b, e + 20, (uint32_t)size);
  }
  if (o.metadata) {  // "0100", two values: key 1 the tile size, key 2 the picture's name
    const size_t at = b.size();
    Set32(b, 48, (uint32_t)at);
    const char name[] = "GENERATED";
    b.insert(b.end(), {'0', '1', '0', '0'});
    Put32(b, 2);
    // The third word is the value's offset in the section: 4 + 4 + 2 x 16 = 40, and 44 after the
    // 4-byte tile size.
    Put32(b, 1), Put32(b, 4), Put32(b, 40), Put32(b, 1);
    Put32(b, 2), Put32(b, 1), Put32(b, 44), Put32(b, (uint32_t)strlen(name));
    Put32(b, (uint32_t)o.tile);
    b.insert(b.end(), name, name + strlen(name));
  }
  return b;
}

bool Write(const std::string& path, const Options& o, std::string* error)
{
  const Bytes b = Make(o);
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return *error = "cannot write " + path, false;
  const bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
  // Closing flushes buffered bytes and can fail by itself, so it counts as part of the write.
  if (fclose(f) != 0 || !ok) return *error = "cannot write " + path, false;
  return true;
}

}  // namespace gen_tpg

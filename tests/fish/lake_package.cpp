// Writer of lake packages and hot-spot cards (see the header).
#include "lake_package.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "u_utm.h"

namespace lake_package {

namespace {

// Low byte first whatever the host's byte order; bits above the sixteenth are dropped.
void s_put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); }
// The low half goes first, so 0x11223344 is stored as 44 33 22 11.
void s_put32(std::vector<uint8_t>& b, uint32_t v) { s_put16(b, v & 0xFFFF), s_put16(b, v >> 16); }

// Writes the 14-byte file header and the 40-byte info header only. The caller must then append
// exactly paletteEntries entries of four bytes and height rows of stride bytes, since the sizes
// stored here already count them.
void s_bmpHeaders(std::vector<uint8_t>& b, int bits, int width, int height, uint32_t clrUsed, uint32_t paletteEntries,
                  uint32_t stride)
{
  // With a full 4-bit palette the pixels start at 54 + 16 * 4 = 118.
  const uint32_t offset = 54 + paletteEntries * 4, image = stride * (uint32_t)height;
  b.push_back('B'), b.push_back('M');
  s_put32(b, offset + image), s_put32(b, 0), s_put32(b, offset);
  // A positive height means that the first row in the file is the bottom one.
  s_put32(b, 40), s_put32(b, (uint32_t)width), s_put32(b, (uint32_t)height), s_put16(b, 1), s_put16(b, (uint32_t)bits);
  s_put32(b, 0), s_put32(b, image), s_put32(b, 2835), s_put32(b, 2835), s_put32(b, clrUsed), s_put32(b, 0);
}

}  // namespace

CVuskCellRecord Record(int depth)
{
  CVuskCellRecord r;
  // Clears the fields not set below, delta among them; CellBytes works out the delta from the
  // cell's position.
  memset(&r, 0, sizeof r);
  r.depth = (uint16_t)depth;
  r.plan = r.prof = r.aspect = r.slope = r.region = 1;
  return r;
}

// Appends to the cells already there, so a second call gives every position twice. Width and
// height must be set before the call.
void FillAll(Lake& lake, int (*depth)(uint32_t column, uint32_t row))
{
  for (uint32_t y = 0; y < (uint32_t)lake.height; y++)
    for (uint32_t x = 0; x < (uint32_t)lake.width; x++) lake.cells.push_back({x, y, Record(depth(x, y))});
}

// Each record stores its distance from the record before, not its position. With width 20, cells
// at column 3 of row 0 and column 1 of row 2 have indexes 3 and 41, so their steps are 3 and 38.
std::vector<uint8_t> CellBytes(const Lake& lake)
{
  std::vector<Cell> cells = lake.cells;
  // The steps are unsigned differences, so the cells must be in ascending order; the sort works on
  // a copy and leaves the lake's own order alone.
  std::sort(cells.begin(), cells.end(), [&](const Cell& a, const Cell& b) {
    return (uint64_t)a.row * lake.width + a.column < (uint64_t)b.row * lake.width + b.column;
  });
  std::vector<uint8_t> out;
  uint64_t previous = 0;
  bool first = true;
  for (const Cell& c : cells) {
    const uint64_t index = (uint64_t)c.row * lake.width + c.column;
    const uint64_t step = first ? index : index - previous;
    CVuskCellRecord r = c.record;
    uint8_t bytes[VUSK_RECORD_SIZE];
    // 0xFFFF marks an escape, so a step of exactly that value needs one too; 0xFFFE is the largest
    // step a record holds itself.
    if (step >= VUSK_ESCAPE_DELTA) {
      CVuskCellRecord escape;
      memset(&escape, 0, sizeof escape);
      escape.delta = VUSK_ESCAPE_DELTA;
      VUSK_vEncodeRecord(escape, bytes);
      // The full step overwrites bytes 2 to 5 of the encoded escape, low byte first, so this must
      // follow the encoding. A step of 70000 (0x11170) becomes 70 11 01 00.
      bytes[2] = step & 0xFF, bytes[3] = (step >> 8) & 0xFF, bytes[4] = (step >> 16) & 0xFF,
      bytes[5] = (step >> 24) & 0xFF;
      out.insert(out.end(), bytes, bytes + VUSK_RECORD_SIZE);
      // The escape has already covered the whole distance, so the cell's own record adds nothing.
      r.delta = 0;
    } else {
      r.delta = (uint16_t)step;
    }
    VUSK_vEncodeRecord(r, bytes);
    out.insert(out.end(), bytes, bytes + VUSK_RECORD_SIZE);
    previous = index;
    first = false;
  }
  return out;
}

// The header holds the packed size, the unpacked size, the width and the height. Width and height
// are cut to 16 bits and not compared with the cells, so a header can disagree with its data.
std::vector<uint8_t> Package(const std::vector<uint8_t>& cells, int width, int height)
{
  // Starts as the worst-case size and is lowered by compress2 to the real one; only that many
  // bytes are copied out below.
  uLongf packedSize = compressBound(cells.size());
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, cells.data(), cells.size(), 6) != Z_OK)
    throw std::runtime_error("compress");
  std::vector<uint8_t> out;
  s_put32(out, (uint32_t)packedSize), s_put32(out, (uint32_t)cells.size());
  s_put16(out, (uint32_t)width), s_put16(out, (uint32_t)height);
  out.insert(out.end(), packed.begin(), packed.begin() + (long)packedSize);
  return out;
}

std::vector<uint8_t> Package(const Lake& lake) { return Package(CellBytes(lake), lake.width, lake.height); }

std::string GridText(const Lake& lake, const char* e)
{
  char text[512];
  snprintf(text, sizeof text,
           "g_numberRows,%d%sg_numberCols,%d%sg_xllCenter,%.0f%sg_yllCenter,%.0f%sg_cellSize,%d%s"
           "g_projeciton,+proj=utm +zone=%d +datum=WGS84 +units=m +no_defs%s",
           lake.height, e, lake.width, e, lake.originEasting, e, lake.originNorthing, e, lake.cellSize, e, lake.zone,
           e);
  return text;
}

std::string ListLine(const Lake& lake)
{
  const double e0 = lake.originEasting, n0 = lake.originNorthing;
  // The default lake spans 20 * 10 = 200 m east and 10 * 10 = 100 m north of its origin.
  const double e1 = e0 + (double)lake.width * lake.cellSize, n1 = n0 + (double)lake.height * lake.cellSize;
  double lat[4], lon[4];
  // Corners run south-west, south-east, north-east, north-west; the line gives longitude before
  // latitude for each.
  const double es[4] = {e0, e1, e1, e0}, ns[4] = {n0, n0, n1, n1};
  for (int i = 0; i < 4; i++) ConvertUTMtoLatLonDouble(es[i], ns[i], &lat[i], &lon[i], lake.zone);
  char text[512];
  snprintf(text, sizeof text, "%s|%.9f|%.9f|%.9f|%.9f|%.9f|%.9f|%.9f|%.9f", lake.name.c_str(), lon[0], lat[0], lon[1],
           lat[1], lon[2], lat[2], lon[3], lat[3]);
  return text;
}

std::vector<uint8_t> Bmp24(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
  // Rows are padded to a multiple of four bytes: 150 pixels take 450 bytes, so the stride is 452.
  const uint32_t stride = ((uint32_t)width * 24 + 31) / 32 * 4;
  std::vector<uint8_t> b;
  s_bmpHeaders(b, 24, width, height, 0, 0, stride);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) b.push_back(blue), b.push_back(green), b.push_back(red);
    for (uint32_t pad = (uint32_t)width * 3; pad < stride; pad++) b.push_back(0);
  }
  return b;
}

std::vector<uint8_t> BmpIndexed(int bits, int width, int height, uint8_t index, uint32_t clrUsed)
{
  const uint32_t stride = ((uint32_t)width * bits + 31) / 32 * 4;
  // A clrUsed of 0 stands for the full palette, 16 or 256 entries, while the header still stores
  // the 0.
  const uint32_t entries = clrUsed ? clrUsed : 1u << bits;
  std::vector<uint8_t> b;
  s_bmpHeaders(b, bits, width, height, clrUsed, entries, stride);
  // Entry i is blue 3i, green 5i, red 7i, each wrapping at 256, so a test can work out the colour
  // from the index.
  for (uint32_t i = 0; i < entries; i++)
    b.push_back((uint8_t)(i * 3)), b.push_back((uint8_t)(i * 5)), b.push_back((uint8_t)(i * 7)), b.push_back(0);
  // A 4-bit byte holds two pixels, so index 3 fills with 0x33; the index must be below 16 there.
  const uint8_t fill = bits == 4 ? (uint8_t)(index << 4 | index) : index;
  for (int y = 0; y < height; y++)
    for (uint32_t i = 0; i < stride; i++) b.push_back(fill);
  return b;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  // A failed open leaves the stream failed through the write, so this one check covers both.
  if (!f) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::string& text)
{
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A file that can't be opened gives an empty vector, not an exception.
std::vector<uint8_t> ReadFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteLake(const std::string& lakesDir, const Lake& lake)
{
  const std::string dir = lakesDir + "/" + lake.dir;
  // Creates one level only, so the parent of lakesDir must exist. A directory that is already
  // there is no error, as the result is ignored.
  mkdir(lakesDir.c_str(), 0777);
  mkdir(dir.c_str(), 0777);
  WriteFile(dir + "/data.qw", Package(lake));
  WriteFile(dir + "/grid.txt", GridText(lake));
  WriteFile(dir + "/fish.xml", lake.fishXml);
  WriteFile(dir + "/preview.bmp", Bmp24(8, 4, 10, 20, 30));
  // Just the eight signature bytes, with no picture behind them.
  WriteFile(dir + "/preview.png", std::string("\x89PNG\r\n\x1a\n", 8));
}

void WriteCard(const std::string& cardDir, std::vector<Lake> lakes)
{
  mkdir(cardDir.c_str(), 0777);
  // The lakes are taken by value, so sorting them doesn't reorder the caller's.
  std::sort(lakes.begin(), lakes.end(), [](const Lake& a, const Lake& b) { return a.name < b.name; });
  std::string list;
  for (const Lake& lake : lakes) {
    list += ListLine(lake) + "\n";
    WriteLake(cardDir + "/lakes", lake);
  }
  // With no lakes the loop creates no directory, and the empty list could not be written without
  // this.
  mkdir((cardDir + "/lakes").c_str(), 0777);
  WriteFile(cardDir + "/lakes/lakelist.txt", list);
}

}  // namespace lake_package

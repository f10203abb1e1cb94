// Writer of vendor chart files (see the header).
#include "gen_vendorchart.h"

#include <math.h>

#include <stdexcept>

namespace vendorchart {

// Composes chart files from byte strings: Put, Cat and the B8 to B32 helpers build little-endian
// values, the ...Body functions join them into record bodies, and File::Record puts a header word
// and length in front and appends the result. Record and Link return the record's address, which
// later records can point to. Where a target is not known yet, a placeholder goes in first and
// Patch32 overwrites it at an offset from Body(address).
void Put(Bytes& b, uint64_t v, int n)
{
  for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

void DegreesToMetres(double dLat, double dLon, int32_t* pX, int32_t* pY)
{
  // Reduces the latitude before the spherical Mercator formula below; the first factor is pi /
  // 180. The equator comes out as y = 0.
  const double lat = atan(tan(dLat * 0.017453292519944003) * 0.9932811555305968);
  *pY = (int32_t)nearbyint(log(tan((lat + 1.570796327) * 0.5)) * 6378388.0);
  double x = nearbyint(dLon * 111323.8715697006);
  // 180 degrees gives 20038297, just inside the limit, so only longitudes beyond 180 are clamped.
  if (x > 20038300) x = 20038300;
  if (x < -20038300) x = -20038300;
  *pX = (int32_t)x;
}

// Body decodes these same two bits to step over the length field, so both must change together.
static int WidthBits(int width) { return width == 1 ? 0 : width == 2 ? 1 : 2; }

uint32_t File::Record(int type, const Bytes& body, int width, uint16_t flags)
{
  const uint32_t at = Here();
  // Type in bits 0 to 5, width code in 6 and 7, flags in the high byte; flag bits below 8 are
  // dropped. Type 1 with width 1 and VALID is 0x8001, stored 01 80.
  Put(bytes, (uint16_t)((type & 0x3F) | WidthBits(width) << 6 | (flags & 0xFF00)), 2);
  if (width == 1 && body.size() > 0xFF) throw std::runtime_error("record body too long for a 1-byte length");
  if (width == 2 && body.size() > 0xFFFF) throw std::runtime_error("record body too long for a 2-byte length");
  Put(bytes, body.size(), width);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return at;
}

uint32_t File::Body(uint32_t at) const
{
  // The width code sits in the header word's low byte, which comes first.
  const int w = (bytes[at] >> 6) & 3;
  return at + 2 + (w == 0 ? 1 : w == 1 ? 2 : 4);
}

// Overwrites bytes already written; the file does not grow.
void File::Patch32(uint32_t at, uint32_t v)
{
  for (int i = 0; i < 4; i++) bytes[at + i] = (uint8_t)(v >> (8 * i));
}

void File::Patch16(uint32_t at, uint32_t v)
{
  for (int i = 0; i < 2; i++) bytes[at + i] = (uint8_t)(v >> (8 * i));
}

// Has to be the first record: 2 header bytes, 1 length byte and the leading zero put the value at
// address 4.
void File::Signature(uint32_t value) { Record(1, Cat({B8(0), B32(value), B16(0)})); }

// The target is the whole body, so Patch32 at Body(link) redirects it later.
uint32_t File::Link(uint32_t to) { return Record(0, B32(to)); }

// The order here is the file layout, 52 bytes in all, with spatial at offset 44 and firstLayer at
// 48. The upper range comes before the lower, the reverse of LayerBody.
Bytes MapHeaderBody(const MapHeader& h)
{
  return Cat({B16(h.code), B16((uint16_t)h.type), B32((uint32_t)h.left), B32((uint32_t)h.bottom), B32((uint32_t)h.right),
              B32((uint32_t)h.top), B16(h.title), B16(h.notes), B32((uint32_t)h.resX), B32((uint32_t)h.resY), B16(h.usage),
              B16(h.limits), B32((uint32_t)h.rangeUpper), B32((uint32_t)h.rangeLower), B32(h.spatial), B32(h.firstLayer)});
}

// firstFeature lies at offset 3 and the masks start at 19, 9 bytes each. No mask count is stored;
// it follows from the body length, and a 1-byte length leaves room for 26.
Bytes LayerBody(uint8_t code, uint32_t firstFeature, int32_t lower, int32_t upper, const std::vector<MaskEntry>& masks,
                uint16_t description, uint32_t spatial)
{
  Bytes b = Cat({B8(code), B16(description), B32(firstFeature), B32(spatial), B32((uint32_t)lower), B32((uint32_t)upper)});
  for (const MaskEntry& m : masks) b = Cat({b, B8(m.cls), B32(m.mask1), B32(m.mask2)});
  return b;
}

Bytes BoxBytes(const Box& b) { return Cat({B16(b.w), B16(b.s), B16(b.e), B16(b.n)}); }

Bytes Sized(uint32_t v, int width)
{
  Bytes b;
  Put(b, v, width);
  return b;
}

Bytes Attrs(const Bytes& data, int width) { return Cat({Sized((uint32_t)data.size(), width), data}); }

// The count in front is of pointers, not bytes.
Bytes Pointers(const std::vector<uint32_t>& p, int width)
{
  Bytes b = Sized((uint32_t)p.size(), width);
  for (uint32_t v : p) Put(b, v, 4);
  return b;
}

// attrs and vectors are copied as given, so they must already carry their own length or count, as
// Attrs and Pointers add it.
Bytes AreaOrLineBody(const Box& b, uint8_t cls, uint8_t zoom, const Bytes& attrs, const Bytes& vectors)
{
  return Cat({BoxBytes(b), B8(cls), B8(zoom), attrs, vectors});
}

Bytes PointBody(uint8_t cls, uint8_t zoom, const Bytes& attrs, int32_t x, int32_t y)
{
  return Cat({B8(cls), B8(zoom), attrs, B32((uint32_t)x), B32((uint32_t)y)});
}

Bytes SoundingBody(uint8_t cls, uint8_t zoom, const Bytes& attrs, uint16_t value, int32_t x, int32_t y)
{
  return Cat({B8(cls), B8(zoom), attrs, B16(value), B32((uint32_t)x), B32((uint32_t)y)});
}

// skip lies at offset 8 of the body, and at 16 in MetreGroupBody, for patching once the group's
// end is known.
Bytes GroupBody(const Box& b, uint32_t skip) { return Cat({BoxBytes(b), B32(skip)}); }

Bytes MetreGroupBody(int32_t w, int32_t s, int32_t e, int32_t n, uint32_t skip)
{
  return Cat({B32((uint32_t)w), B32((uint32_t)s), B32((uint32_t)e), B32((uint32_t)n), B32(skip)});
}

uint16_t SoundingWord(double value)
{
  // the finest scale that holds the value in 14 bits
  static const double s_scale[4] = {0.1, 1.0, 10.0, 100.0};
  for (int k = 0; k < 4; k++) {
    const long v = lround(value / s_scale[k]);
    // The scale index goes in the top two bits, the value below in two's complement. 12.3 gives
    // 123, word 0x007B; 900.6 gives 9006 in tenths, too large, so it becomes 901 whole metres,
    // word 0x4385.
    if (v >= -8192 && v <= 8191) return (uint16_t)(k << 14 | (v & 0x3FFF));
  }
  throw std::runtime_error("sounding value out of range");
}

// The zero byte ends the codes, which is why Moves does not use 0x00 as a code.
Bytes Segment(uint16_t x, uint16_t y, const Bytes& codes) { return Cat({B16(x), B16(y), codes, B8(0)}); }

static uint8_t Nibble(int v) { return (uint8_t)(v & 15); }
// -8 is left out because its nibble, 8, would equal that of +8.
static bool IsNibble(int v) { return v >= -7 && v <= 8; }

static int Clamp(int v) { return v > 127 ? 127 : v < -128 ? -128 : v; }

Bytes Moves(const std::vector<std::pair<int, int>>& wanted)
{
  // a move longer than one code holds is written as several
  std::vector<std::pair<int, int>> moves;
  for (auto [dx, dy] : wanted) {
    // Each piece takes as much of both axes as fits: (300, 10) becomes (127, 10), (127, 0) and
    // (46, 0). The sum is kept, but the short axis is used up first.
    while (Clamp(dx) != dx || Clamp(dy) != dy) {
      moves.push_back({Clamp(dx), Clamp(dy)});
      dx -= Clamp(dx), dy -= Clamp(dy);
    }
    moves.push_back({dx, dy});
  }
  Bytes b;
  for (auto [dx, dy] : moves) {
    // One byte for -7 to 7 on both axes: (3, -2) is 0x3E. A nibble of 8 marks the longer forms,
    // and (0, 0) would read as the segment's end, so it becomes 0x80 0x00 below.
    if (IsNibble(dx) && IsNibble(dy) && !(dx == 0 && dy == 0) && Nibble(dy) != 8 && !(Nibble(dx) == 8)) {
      b.push_back((uint8_t)(Nibble(dx) << 4 | Nibble(dy)));
    } else if (dx >= -128 && dx <= 127 && IsNibble(dy) && Nibble(dy) != 8 && Nibble(dy) != 9) {
      b.push_back((uint8_t)(0x80 | Nibble(dy)));
      b.push_back((uint8_t)dx);
    } else if (IsNibble(dx) && Nibble(dx) != 8 && dy >= -128 && dy <= 127) {
      b.push_back((uint8_t)(Nibble(dx) << 4 | 8));
      b.push_back((uint8_t)dy);
    } else if (dx >= -128 && dx <= 127 && dy >= -128 && dy <= 127) {
      b.push_back(0x89);
      b.push_back((uint8_t)dx);
      b.push_back((uint8_t)dy);
    } else {
      throw std::runtime_error("move too long for a code");
    }
  }
  return b;
}

// The count is one byte, so values may hold at most 255 bytes.
Bytes Counted(const Bytes& values) { return Cat({B8((uint32_t)values.size()), values}); }
Bytes CountedText(const std::string& text) { return Counted(Bytes(text.begin(), text.end())); }

Bytes DisplayEntry(uint8_t directionAlignment, uint16_t sizeRotation, int8_t dx, int8_t dy)
{
  return Cat({B8(directionAlignment), B16(sizeRotation), B8((uint8_t)dx), B8((uint8_t)dy)});
}

// Entries are 7 bytes with no count in front; code needs two letters, and further ones are
// ignored.
Bytes LanguageDirectoryBody(const std::vector<Language>& languages)
{
  Bytes b;
  for (const Language& l : languages)
    b = Cat({b, B8((uint8_t)l.code[0]), B8((uint8_t)l.code[1]), B8(l.unicode), B32(l.firstText)});
  return b;
}

// lowest and highest are stored as given, not worked out from the entries. An entry's length is in
// bytes, so a text from Wide counts two a character.
Bytes TextBlockBody(uint16_t lowest, uint16_t highest, const std::vector<TextEntry>& entries)
{
  Bytes b = Cat({B16(lowest), B16(highest)});
  for (const TextEntry& e : entries) b = Cat({b, B16(e.id), B16((uint32_t)e.bytes.size()), e.bytes});
  return b;
}

Bytes Wide(const std::string& text)
{
  Bytes b;
  // The cast stops sign extension where char is signed: 0xE9 becomes E9 00, not E9 FF.
  for (char c : text) b = Cat({b, B16((uint8_t)c)});
  return b;
}

}  // namespace vendorchart

// Writer of vendor chart files for tests and the card generator: little-endian chains of typed
// records (a header word with the type, the width of the length field and flags; the length;
// the body), the signature record at address 0, map directories and headers, layers, groups,
// every kind of feature record, vector segments and relation data.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace vendorchart {

using Bytes = std::vector<uint8_t>;

enum : uint16_t { VALID = 0x8000, GROUP_FLAG = 0x4000 };

// Little-endian n bytes of v.
void Put(Bytes& b, uint64_t v, int n);
Bytes Cat(std::initializer_list<Bytes> parts);
inline Bytes B8(uint32_t v) { return Bytes{(uint8_t)v}; }
inline Bytes B16(uint32_t v)
{
  Bytes b;
  Put(b, v, 2);
  return b;
}
inline Bytes B32(uint32_t v)
{
  Bytes b;
  Put(b, v, 4);
  return b;
}

// Degrees to chart metres as the vendor's charts are made (Mercator of the vendor's sphere
// with its latitude reduction), rounded to the nearest metre.
void DegreesToMetres(double dLat, double dLon, int32_t* pX, int32_t* pY);

// A chart file being written.
class File {
 public:
  Bytes bytes;
  uint32_t Here() const { return (uint32_t)bytes.size(); }
  // Appends a record; width 1, 2 or 4 of its length field; flags carry the valid bit, the group
  // flag and bits 8 to 10. Returns the record's address (its header word).
  uint32_t Record(int type, const Bytes& body, int width = 1, uint16_t flags = VALID);
  // The body address of the record at a record address.
  uint32_t Body(uint32_t recordAt) const;
  void Patch32(uint32_t at, uint32_t v);
  void Patch16(uint32_t at, uint32_t v);
  // The record at address 0 that puts the signature at address 4.
  void Signature(uint32_t value = 0x081273AB);
  // A link record (type 0) to an address; 0xFFFFFFFF ends the chain.
  uint32_t Link(uint32_t to);
};

struct MapHeader {
  uint16_t code = 1;
  int16_t type = 0;
  int32_t left = 0, bottom = 0, right = 0, top = 0;  // Mercator metres
  uint16_t title = 0, notes = 0;
  int32_t resX = 4096, resY = 4096;  // map units
  uint16_t usage = 0, limits = 0;
  int32_t rangeUpper = 0, rangeLower = 0;
  uint32_t spatial = 0, firstLayer = 0;
};
Bytes MapHeaderBody(const MapHeader& h);

struct MaskEntry {
  uint8_t cls;
  uint32_t mask1, mask2;
};
Bytes LayerBody(uint8_t code, uint32_t firstFeature, int32_t lower = 0, int32_t upper = 0,
                const std::vector<MaskEntry>& masks = {}, uint16_t description = 0, uint32_t spatial = 0);
// Layer record flags: unit bits 8 to 10 (0 metres, 1 feet, 2 fathoms).
inline uint16_t LayerFlags(int unit) { return (uint16_t)(VALID | (unit & 7) << 8); }

struct Box {
  uint16_t w, s, e, n;  // map units
};
Bytes BoxBytes(const Box& b);
// A value of the width of the record's lengths.
Bytes Sized(uint32_t v, int width);
Bytes Attrs(const Bytes& data, int width = 1);
// A pointer list: the count and the 32-bit pointers.
Bytes Pointers(const std::vector<uint32_t>& p, int width = 1);

// Feature bodies (zoom byte: high nibble min, low nibble max).
Bytes AreaOrLineBody(const Box& b, uint8_t cls, uint8_t zoom, const Bytes& attrs, const Bytes& vectors);
Bytes PointBody(uint8_t cls, uint8_t zoom, const Bytes& attrs, int32_t x, int32_t y);
Bytes SoundingBody(uint8_t cls, uint8_t zoom, const Bytes& attrs, uint16_t value, int32_t x, int32_t y);
Bytes GroupBody(const Box& b, uint32_t skip);
Bytes MetreGroupBody(int32_t w, int32_t s, int32_t e, int32_t n, uint32_t skip);
// A sounding's 16-bit value word of a value in metres (tenths).
uint16_t SoundingWord(double value);

// A vector segment: its start point in map units and its codes, ended with 0x00.
Bytes Segment(uint16_t x, uint16_t y, const Bytes& codes);
// Codes of a run of moves in map units, each through the shortest code that holds it.
Bytes Moves(const std::vector<std::pair<int, int>>& moves);  // longer moves than 127 are split

// Attribute values as stored: a count byte and its bytes (A, L, S), and a display-control entry
// of one zoom level (0xFF alone repeats the level before).
Bytes Counted(const Bytes& values);
Bytes CountedText(const std::string& text);
Bytes DisplayEntry(uint8_t directionAlignment, uint16_t sizeRotation, int8_t dx, int8_t dy);

// Texts: a language directory entry, the body of a language directory record, and a text block's
// body (lowest and highest id, then id, length and bytes of each entry).
struct Language {
  std::string code;  // two letters
  uint8_t unicode;   // 1: 16-bit characters
  uint32_t firstText;
};
Bytes LanguageDirectoryBody(const std::vector<Language>& languages);
struct TextEntry {
  uint16_t id;
  Bytes bytes;
};
Bytes TextBlockBody(uint16_t lowest, uint16_t highest, const std::vector<TextEntry>& entries);
// The 16-bit form of an 8-bit text, low byte first.
Bytes Wide(const std::string& text);

// The harbour card: one map of land, coast, road and rivers, depth areas in metres and feet
// across a safety contour, depth contours, an anchorage, an obstruction and spot soundings; and
// a port-services site table (the layout of bp_portservices.h) of a port at HarbourPortUnits,
// a tide station at HarbourTideUnits and a current station at HarbourCurrentUnits (map units,
// on the land in the map's south-west, where the chart views about the boat at units
// (2300, 1800) that other tests hold against their pictures put them off the pane or under its
// readouts: those views draw the sites' symbols).
Bytes HarbourCard();
constexpr int HarbourPortUnits[2] = {320, 1100}, HarbourTideUnits[2] = {260, 1000}, HarbourCurrentUnits[2] = {200, 900};
// Its port-services table: the port (named, with its telephone, services, a pilot-book page
// "\\ports\\HARB101.htm" and its photo's feature id), the tide station (a mean of 1.2 m with M2,
// S2 and K1) and the current station (flood 045, ebb 225, M2 1.5 kn over a mean ebb of 0.1 kn).
Bytes HarbourPortServices(const MapHeader& h);
constexpr const char *HarbourPortName = "Harbour Point Marina", *HarbourPortPhone = "+1 231 555 0142",
                     *HarbourTideName = "Harbour Point", *HarbourCurrentName = "Harbour Entrance";
constexpr uint32_t HarbourPortPhotoId = 7001;
// The harbour card's panoramic-photo file (HARBOUR.PP beside it): the port's photo object, its
// files named from HarbourPhotoNumber in the card's HarbourPhotoDirectory.
Bytes HarbourPhotoFile();
constexpr uint32_t HarbourPhotoNumber = 12;
constexpr const char* HarbourPhotoDirectory = "photos\\harbour";
// The sample card of the card generator: maps over 0.1 degree areas (one across 180 degrees)
// with grouped layers, every feature record and vector code, deleted records, a
// port-services directory, attribute data of every storage type (depth areas in metres and in
// feet, a light), and a language directory of "EN" (8-bit texts) and "FR" (16-bit texts).
Bytes SampleCard();
// Its broken twins by name: "nosig" (no signature), "selflink", "loop" (a link back to address 0),
// "backskip" (each map's layer group skipping back to itself), "pastend" (a map header past the
// file's end), "noend" (a chain with no end record), "flat" (top equal to bottom), "resy0"
// (resolution y 0), "lang11" (a language directory of 11 entries), "blocks5001" (5001 more
// text blocks in "EN").
Bytes BrokenCard(const std::string& name);
// The search card: map A (as the sample's first) with, round its middle M in map units: twelve
// points (layer 88, uniqids 101 to 112) 20, 40 ... 240 units east of M; two points at one place
// 300 units north (layer 92, 201 and 202); a sounding (301) and a plain point (302) at M (layer
// 140); a lone point 800 units west (layer 64, 401); lines (layer 61): 501 from (-200, +100) to
// (+200, +100), 502 of zero length at (+50, -30), 503 far off at (3000, 3000); areas (layer 62):
// 601 far off, then 602 a square of 600 round M with a hole of 200 round M. Layers 88, 92 and
// 62 lie in a layer group of the map's box, the others outside any group. Navaid groups (layer
// 84), each at one place east of M: at 100 units a lateral buoy (801, green) with its light
// (802); at 200 a buoy (811) with two lights (812, 813); at 300 a special-purpose beacon (821),
// a fog signal (822) and a topmark (823, black); at 400 a wreck (831) with 120 slaves of class
// 213; and 101 seabed points at one place 500 units east (layer 96, 900 to 1000). The lights
// are the sample's. Map B (as the sample's third) holds points 105 and 701 in a group.
Bytes SearchCard();
std::vector<std::string> BrokenNames();

}  // namespace vendorchart

// The harbour card's port-services table (see gen_vendorchart.h): its sites, their details and
// the service tokens, in the layout of bp_portservices.h and tc_tides.h.
#include <math.h>

#include "gen_vendorchart.h"

namespace vendorchart {

namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A detail item: tag, length, bytes.
Bytes Item(uint8_t tag, const Bytes& body) { return Cat({B8(tag), B8((uint32_t)body.size()), body}); }

// Harmonic constituents: period (ms), amplitude (mm or hundredths of a knot), phase (tenths of
// a degree).
struct Constituent {
  uint32_t periodMs;
  uint16_t amplitude, phase;
};
Bytes Constituents(const std::vector<Constituent>& cs)
{
  Bytes b = B8((uint32_t)cs.size());
  for (const Constituent& c : cs) b = Cat({b, B32(c.periodMs), B16(c.amplitude), B16(c.phase)});
  return b;
}
const uint32_t M2 = 44714164, S2 = 43200000, K1 = 86164091;

struct Site {
  uint8_t qualifier;
  uint16_t code;
  const int* units;
  Bytes details;
};

}  // namespace

Bytes HarbourPortServices(const MapHeader& h)
{
  const Bytes port = Cat({Item(1, Text(HarbourPortName)), Item(2, Cat({Text("Tel."), B8(0), Text(HarbourPortPhone)})),
                          Item(3, Cat({B16(10), B16(0)})), Item(3, Cat({B16(11), B16(10)})), Item(3, Cat({B16(12), B16(10)})),
                          Item(3, Cat({B16(20), B16(0)})), Item(3, Cat({B16(21), B16(20)})), Item(3, Cat({B16(30), B16(0)})),
                          Item(3, Cat({B16(40), B16(0)})),  // no token: not listed
                          Item(4, Cat({B8(1), Text("\\ports\\HARB101.htm")})),
                          Item(5, Cat({B16(215), B16(1), B32(HarbourPortPhotoId)})), B8(0)});
  // a mean level of 1.2 m, 0.6 m of M2, 0.2 m of S2 and 0.1 m of K1
  const Bytes tide = Cat({Item(1, Text(HarbourTideName)),
                          Item(6, Cat({B16(1200), Constituents({{M2, 600, 0}, {S2, 200, 300}, {K1, 100, 900}})})), B8(0)});
  // floods to 045, ebbs to 225, 1.5 kn of M2 over a mean ebb of 0.1 kn
  const Bytes current = Cat({Item(1, Text(HarbourCurrentName)),
                             Item(7, Cat({B16(45), B16(225), B16((uint16_t)-10), Constituents({{M2, 150, 450}})})), B8(0)});
  const std::vector<Site> sites = {{1, 101, HarbourPortUnits, port}, {5, 501, HarbourTideUnits, tide}, {6, 601, HarbourCurrentUnits, current}};
  const std::vector<std::pair<uint16_t, std::string>> tokens = {
      {10, "Fuel"}, {11, "Gasoline"}, {12, "Diesel"}, {20, "Repairs"}, {21, "Engine repairs"}, {30, "Showers"}};
  const uint32_t recordBytes = 16;
  Bytes tokenBlock = Cat({Text("BPT1"), B16((uint32_t)tokens.size())});
  for (const auto& [code, text] : tokens) tokenBlock = Cat({tokenBlock, B16(code), B8((uint32_t)text.size()), Text(text)});
  uint32_t detailAt = 8 + recordBytes * (uint32_t)sites.size() + (uint32_t)tokenBlock.size();
  Bytes t = Cat({Text("BPS1"), B16((uint32_t)sites.size()), B16(recordBytes)});
  for (const Site& s : sites) {
    const int32_t x = h.left + (int32_t)lround((double)s.units[0] * ((double)h.right - h.left) / h.resX);
    const int32_t y = h.bottom + (int32_t)lround((double)s.units[1] * ((double)h.top - h.bottom) / h.resY);
    t = Cat({t, B8(s.qualifier), B8(1), B16(s.code), B32((uint32_t)x), B32((uint32_t)y), B32(detailAt)});
    detailAt += (uint32_t)s.details.size();
  }
  t = Cat({t, tokenBlock});
  for (const Site& s : sites) t = Cat({t, s.details});
  return t;
}

Bytes HarbourPhotoFile()
{
  // the harbour card's map, square in chart metres
  MapHeader h;
  DegreesToMetres(45.2, -85.1, &h.left, &h.bottom);
  DegreesToMetres(45.3, -85.0, &h.right, &h.top);
  h.right = h.left + (h.top - h.bottom);
  h.title = 9;
  File f;
  f.Signature();
  const uint32_t dirAt = f.Record(4, B32(0));
  const uint32_t header = f.Record(17, MapHeaderBody(h));
  f.Patch32(f.Body(dirAt), header);
  const uint32_t langAt = f.Record(5, LanguageDirectoryBody({{"EN", 0, 0}}));
  f.Link(0xFFFFFFFF);
  // the photo object at the port: uniqid, file-name number (imgfil) and directory text (flpath)
  const uint32_t points = f.Here();
  const int32_t x = h.left + (int32_t)lround((double)HarbourPortUnits[0] * ((double)h.right - h.left) / h.resX);
  const int32_t y = h.bottom + (int32_t)lround((double)HarbourPortUnits[1] * ((double)h.top - h.bottom) / h.resY);
  f.Record(40, PointBody(215, 0x0F, Attrs(Cat({B32(HarbourPortPhotoId), B32(HarbourPhotoNumber), B16(20)})), x, y));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = f.Here();
  const uint32_t group = f.Record(19, MetreGroupBody(h.left, h.bottom, h.right, h.top, 0), 1, VALID | 0x0300);
  f.Record(18, LayerBody(184, points, 0, 0, {{215, 0x80000000u | 1u << (31 - 6) | 1u << (31 - 7), 0}}), 1, LayerFlags(0));
  f.Patch32(f.Body(group) + 16, f.Here());
  f.Record(0, B32(0xFFFFFFFF));
  f.Patch32(f.Body(header) + 48, chain);
  const uint32_t texts = f.Here();
  f.Record(48, TextBlockBody(9, 20, {{9, Text("Harbour photos")}, {20, Text(HarbourPhotoDirectory)}}));
  f.Record(0, B32(0xFFFFFFFF));
  f.Patch32(f.Body(langAt) + 3, texts);
  return f.bytes;
}

}  // namespace vendorchart

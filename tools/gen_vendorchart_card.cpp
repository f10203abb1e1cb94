// The card generator's sample card and its broken twins (see gen_vendorchart.h).
#include <math.h>

#include <array>
#include <stdexcept>

#include "gen_vendorchart.h"

namespace vendorchart {

namespace {

// One 0.1 degree map: its header and the place of a position in its map units.
struct Area {
  MapHeader h;
  Area(double lat0, double lon0, double lat1, double lon1)
  {
    DegreesToMetres(lat0, lon0, &h.left, &h.bottom);
    DegreesToMetres(lat1, lon1, &h.right, &h.top);
    h.title = 9;  // "Sample chart"
  }
  uint16_t U(double lon) const
  {
    int32_t x = 0, y = 0;
    DegreesToMetres(0, lon, &x, &y);
    double span = (double)h.right - h.left, d = (double)x - h.left;
    if (h.right < h.left) {
      span += 40076600;
      if (d < 0) d += 40076600;
    }
    return (uint16_t)lround(d * h.resX / span);
  }
  uint16_t V(double lat) const
  {
    int32_t x = 0, y = 0;
    DegreesToMetres(lat, 0, &x, &y);
    return (uint16_t)lround(((double)y - h.bottom) * h.resY / ((double)h.top - h.bottom));
  }
  void Metres(double lat, double lon, int32_t* x, int32_t* y) const { DegreesToMetres(lat, lon, x, y); }
};

// Attribute data of a feature whose layer mask has list position 0 (uniqid) set.
Bytes UniqueId(uint32_t id) { return Attrs(B32(id)); }

const uint32_t UNIQID_MASK = 0x80000000u;
// Depth areas: positions 0, 1 and 2 (uniqid, DRVAL1, DRVAL2).
const uint32_t DEPARE_MASK = 0xE0000000u;
// Lights: positions 0 uniqid (P), 1 CATLIT (L), 2 COLOUR (L), 3 DATEND (A), 6 HEIGHT (J), 8 LITCHR (E),
// 12 OBJNAM (T), 17 SIGPER (J) and 20 VALNMR (J).
uint32_t Bits(std::initializer_list<int> positions)
{
  uint32_t m = 0;
  for (int p : positions) m |= 1u << (31 - p);
  return m;
}
const uint32_t LIGHTS_MASK = Bits({0, 1, 2, 3, 6, 8, 12, 17, 20});
enum : uint16_t { TEXT_TITLE = 9, TEXT_LIGHT = 10, TEXT_LONG = 12 };

// A light's values: a white and red sectored light, height unknown, flashing, its name text 10,
// period 2.5 s, range not available.
Bytes LightAttrs(uint32_t uid)
{
  return Attrs(Cat({B32(uid), Counted({1}), Counted({1, 3}), CountedText("20991231"), B16(0xFFFF), B8(2), B16(TEXT_LIGHT),
                    B16(250), B16(0xFFFE)}));
}

// A closed ring of moves through every kind of code, from (x, y) in map units.
Bytes Ring(uint16_t x, uint16_t y, int size)
{
  const int h = size / 2;
  Bytes codes = Moves({{3, 2}, {h, 1}, {1, h}, {h, h}, {-3, -2}});
  // back to the start with an absolute point
  codes.push_back(0x88);
  Put(codes, x, 2);
  Put(codes, y, 2);
  return Segment(x, y, codes);
}

struct Builder {
  File f;
  std::vector<uint32_t> pendingLinks;

  // A spatial data record holding segments; the address of each segment's start point.
  std::vector<uint32_t> SpatialData(const std::vector<Bytes>& segments)
  {
    Bytes body;
    std::vector<uint32_t> offsets;
    for (const Bytes& s : segments) {
      offsets.push_back((uint32_t)body.size());
      body.insert(body.end(), s.begin(), s.end());
    }
    const uint32_t at = f.Record(20, body, 4);
    for (uint32_t& o : offsets) o += f.Body(at);
    return offsets;
  }
};

// The feature chain of each layer kind over one map; the address of its first record.
uint32_t DepthAreas(Builder& b, const Area& a, uint16_t x, uint16_t y, uint32_t uid, int32_t drval1, int32_t drval2)
{
  const std::vector<uint32_t> seg = b.SpatialData({Ring(x, y, 200), Ring((uint16_t)(x + 60), (uint16_t)(y + 60), 40)});
  const uint32_t first = b.f.Here();
  const Box box = {x, y, (uint16_t)(x + 210), (uint16_t)(y + 210)};
  // a depth area with an inner ring (bit 31 on the second pointer), then its bridge list; its
  // attributes uniqid, DRVAL1 and DRVAL2 (tenths of the layer's unit)
  const Bytes depths = Attrs(Cat({B32(uid), B32(drval1), B32(drval2)}));
  b.f.Record(24, AreaOrLineBody(box, 41, 0x0F, depths, Cat({Pointers({seg[0], seg[1] | 0x80000000u}), Pointers({})})));
  (void)a;
  b.f.Record(0, B32(0xFFFFFFFF));
  return first;
}

uint32_t LandAreas(Builder& b, uint16_t x, uint16_t y, uint32_t uid)
{
  const std::vector<uint32_t> seg = b.SpatialData({Ring(x, y, 300), Ring((uint16_t)(x + 400), y, 100), Ring(x, (uint16_t)(y + 400), 100)});
  const uint32_t first = b.f.Here();
  const Box box = {x, y, (uint16_t)(x + 320), (uint16_t)(y + 320)};
  b.f.Record(24, AreaOrLineBody(box, 74, 0x0F, UniqueId(uid), Cat({Pointers({seg[0]}), Pointers({})})));
  // a deleted area: never delivered
  b.f.Record(24, AreaOrLineBody(box, 74, 0x0F, UniqueId(uid + 1), Cat({Pointers({seg[0]}), Pointers({})})), 1, 0);
  // multiple areas of kind 1 (zoom per member) and kind 2 (zoom in the record)
  const Box both = {x, y, (uint16_t)(x + 520), (uint16_t)(y + 520)};
  b.f.Record(25, Cat({BoxBytes(both), B8(74), B8(0x0F), UniqueId(uid + 2), Pointers({seg[1]}), Pointers({}), B8(0x0F),
                      UniqueId(uid + 3), Pointers({seg[2]}), Pointers({})}));
  b.f.Record(26, Cat({BoxBytes(both), B8(74), B8(0x0F), UniqueId(uid + 4), Pointers({seg[1]}), Pointers({}), UniqueId(uid + 5),
                      Pointers({seg[2]}), Pointers({})}));
  b.f.Record(0, B32(0xFFFFFFFF));
  return first;
}

uint32_t Coastlines(Builder& b, uint16_t x, uint16_t y, uint32_t uid)
{
  const Bytes wiggle = Moves({{5, 1}, {-7, 8}, {100, -3}, {2, -90}, {-128, 127}, {8, 8}});
  const std::vector<uint32_t> seg = b.SpatialData({Segment(x, y, wiggle), Segment((uint16_t)(x + 300), y, wiggle)});
  const uint32_t first = b.f.Here();
  const Box box = {x, (uint16_t)(y - 100), (uint16_t)(x + 500), (uint16_t)(y + 200)};
  // a feature group holding the lines, with its skip address after them
  const uint32_t group = b.f.Record(19, GroupBody(box, 0));
  b.f.Record(32, AreaOrLineBody(box, 29, 0x0F, UniqueId(uid), Pointers({seg[0], seg[1]})));
  b.f.Record(33, Cat({BoxBytes(box), B8(29), B8(0x0F), UniqueId(uid + 1), Pointers({seg[0]}), B8(0x0F), UniqueId(uid + 2),
                      Pointers({seg[1]})}));
  b.f.Record(34, Cat({BoxBytes(box), B8(29), B8(0x0F), UniqueId(uid + 3), Pointers({seg[0]}), UniqueId(uid + 4),
                      Pointers({seg[1]})}));
  b.f.Patch32(b.f.Body(group) + 8, b.f.Here());
  b.f.Record(0, B32(0xFFFFFFFF));
  return first;
}

uint32_t Navaids(Builder& b, const Area& a, double lat, double lon, uint32_t uid)
{
  int32_t x = 0, y = 0;
  a.Metres(lat, lon, &x, &y);
  const uint32_t first = b.f.Here();
  // a buoy with the group flag and its light
  b.f.Record(40, PointBody(14, 0x0F, UniqueId(uid), x, y), 1, VALID | GROUP_FLAG);
  b.f.Record(40, PointBody(71, 0x0F, LightAttrs(uid + 1), x, y));
  // multiple points, kind 1 (class per member) and kind 2, members in increasing easting
  b.f.Record(41, Cat({B32((uint32_t)x), B32((uint32_t)y), B16(400), B16(400), B8(0x0F), B8(16), UniqueId(uid + 2), B16(100),
                      B16(50), B8(71), LightAttrs(uid + 3), B16(300), B16(50)}));
  b.f.Record(42, Cat({B32((uint32_t)x), B32((uint32_t)(y + 500)), B16(400), B16(400), B8(16), B8(0x0F), UniqueId(uid + 4),
                      B16(10), B16(20), UniqueId(uid + 5), B16(200), B16(20)}));
  b.f.Record(54, Cat({B8(20), UniqueId(uid + 6), B8(14), B32(uid), B8(71), B32(uid + 1)}));
  b.f.Record(0, B32(0xFFFFFFFF));
  return first;
}

uint32_t Soundings(Builder& b, const Area& a, double lat, double lon)
{
  int32_t x = 0, y = 0;
  a.Metres(lat, lon, &x, &y);
  const uint32_t first = b.f.Here();
  b.f.Record(44, SoundingBody(136, 0x0F, UniqueId(900), SoundingWord(12.3), x, y));
  b.f.Record(44, SoundingBody(136, 0x0F, UniqueId(901), SoundingWord(-1.2), x + 50, y));
  b.f.Record(45, Cat({B32((uint32_t)x), B32((uint32_t)(y + 100)), B16(300), B16(10), B8(136), B8(0x0F), UniqueId(902),
                      B16(SoundingWord(5)), B16(0), B16(0), B16(SoundingWord(300)), B16(150), B16(5), B16(SoundingWord(31.5)),
                      B16(300), B16(10)}));
  b.f.Record(0, B32(0xFFFFFFFF));
  return first;
}

// The layer chain of a map: a group of its layers, and a second group far to the west.
uint32_t Layers(Builder& b, const Area& a, uint32_t uidBase)
{
  const uint16_t x = (uint16_t)(a.h.resX / 4), y = (uint16_t)(a.h.resY / 4);
  const uint32_t depth = DepthAreas(b, a, x, y, uidBase, 100, 500);
  const uint32_t depthFeet = DepthAreas(b, a, (uint16_t)(x + 400), y, uidBase + 10, 300, 0x7FFFFFFF);
  const uint32_t land = LandAreas(b, (uint16_t)(x + 1000), (uint16_t)(y + 1000), uidBase + 20);
  const uint32_t coast = Coastlines(b, (uint16_t)(x + 1000), (uint16_t)(y + 600), uidBase + 30);
  double lat0 = 0, lon0 = 0;
  {
    // the map's middle in degrees, back from metres through the sphere's inverse
    const double ym = (a.h.bottom + (double)a.h.top) / 2;
    lat0 = atan(tan(2 * atan(exp(ym / 6378388.0)) - 1.570796327) * 1.0067642927) * 57.29577951308;
    double xm = (a.h.left + (double)a.h.right) / 2;
    if (a.h.right < a.h.left) xm += xm > 0 ? -20038300 : 20038300;
    lon0 = xm / 111323.8715697006;
  }
  const uint32_t navaids = Navaids(b, a, lat0, lon0, uidBase + 40);
  const uint32_t sound = Soundings(b, a, lat0 + 0.005, lon0);
  const std::vector<MaskEntry> all = {{41, DEPARE_MASK, 0}, {74, UNIQID_MASK, 0}, {29, UNIQID_MASK, 0}, {14, UNIQID_MASK, 0},
                                      {71, LIGHTS_MASK, 0}, {16, UNIQID_MASK, 0}, {20, UNIQID_MASK, 0}, {136, UNIQID_MASK, 0}};
  const uint32_t chain = b.f.Here();
  const uint32_t group = b.f.Record(19, MetreGroupBody(a.h.left, a.h.bottom, a.h.right, a.h.top, 0), 1, VALID | 0x0300);
  b.f.Record(18, LayerBody(38, depth, 0, 50, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(38, depthFeet, 50, 100, all), 1, LayerFlags(1));
  b.f.Record(18, LayerBody(62, land, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(61, coast, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(88, navaids, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(140, sound, 0, 0, all), 1, LayerFlags(0));
  b.f.Patch32(b.f.Body(group) + 16, b.f.Here());
  // far west of every map: passed over by any view of them
  const uint32_t west = b.f.Record(19, MetreGroupBody(-20000000, -1000, -19990000, 1000, 0), 1, VALID | 0x0300);
  b.f.Record(18, LayerBody(64, navaids, 0, 0, all), 1, LayerFlags(0));
  b.f.Patch32(b.f.Body(west) + 16, b.f.Here());
  b.f.Record(0, B32(0xFFFFFFFF));
  return chain;
}

uint32_t HarbourLayers(Builder& b, const Area& a, bool lights31);

struct Options {
  bool harbour = false;
  uint32_t signature = 0x081273AB;
  bool selfLink = false, loop = false, backSkip = false, pastEnd = false, noEnd = false, flat = false, resY0 = false;
  bool languages11 = false, blocks5001 = false;
  bool lights31 = false;  // the harbour's navaid layer a single group of 31 lights
};

// The text chain of a language: titles and names, a long text, a block [100, 199] of ids 100,
// 150 and 199 (in 8-bit languages), and with many blocks 5001 blocks of two ids each from 1000;
// its first record's address.
uint32_t Texts(File& f, bool wide, bool many)
{
  const auto t = [&](const std::string& s) { return wide ? Wide(s) : Bytes(s.begin(), s.end()); };
  const uint32_t first = f.Here();
  f.Record(3, Bytes(3, 0x11));  // not a text block: passed over
  f.Record(48, TextBlockBody(9, 20, {{TEXT_TITLE, t(wide ? "Carte exemple" : "Sample chart")},
                                     {TEXT_LIGHT, t(wide ? "Feu du port" : "Harbour light")},
                                     {TEXT_LONG, t("A text of forty bytes, longer than some.")}}));
  if (!wide) f.Record(48, TextBlockBody(100, 199, {{100, t("one hundred")}, {150, t("one fifty")}, {199, t("one ninety-nine")}}));
  for (int i = 0; many && i < 5001; i++) {
    const uint16_t id = (uint16_t)(1000 + 2 * i);
    f.Record(48, TextBlockBody(id, (uint16_t)(id + 1), {{id, t("block " + std::to_string(i))}}));
  }
  f.Record(0, B32(0xFFFFFFFF));
  return first;
}

Bytes Card(const Options& o)
{
  std::vector<Area> maps = {Area(45.0, -85.1, 45.1, -85.0), Area(-17.1, 179.95, -17.0, -179.95), Area(45.0, -85.2, 45.1, -85.1)};
  if (o.harbour) {
    // square in chart metres, as its units are square: a chart plotter draws a map at one
    // density both ways
    maps = {Area(45.2, -85.1, 45.3, -85.0)};
    maps[0].h.right = maps[0].h.left + (maps[0].h.top - maps[0].h.bottom);
  }
  if (o.flat) maps[0].h.top = maps[0].h.bottom;
  if (o.resY0) maps[0].h.resY = 0;
  Builder b;
  b.f.Signature(o.signature);
  if (o.selfLink) b.f.Link(b.f.Here());
  if (o.loop) b.f.Link(0);  // back to the file's first record: the chain loops
  if (o.noEnd) {
    // filler records to the file's end: the chain never ends and holds no directory
    for (int i = 0; i < 8; i++) b.f.Record(3, Bytes(20, 0xA5));
    return b.f.bytes;
  }
  // a deleted directory, passed over, then a link over a filler record to the real one
  b.f.Record(4, B32(0xDEADBEEF), 1, 0);
  const uint32_t link = b.f.Link(0);
  b.f.Record(3, Bytes(7, 0x5A));
  b.f.Patch32(b.f.Body(link), b.f.Here());
  Bytes dir;
  for (size_t i = 0; i < maps.size(); i++) Put(dir, 0, 4);
  const uint32_t dirAt = b.f.Record(4, dir);
  std::vector<uint32_t> headers;
  for (const Area& a : maps) headers.push_back(b.f.Record(17, MapHeaderBody(a.h)));
  // the port-services directory: two block addresses inside the file; the port-services table
  // starts at the second (the sample's holds a map header there: its tables find no sites)
  const uint32_t portsAt = b.f.Record(6, Cat({B32(b.f.Body(dirAt)), B32(headers[0])}));
  if (o.harbour) b.f.Patch32(b.f.Body(portsAt) + 4, b.f.Body(b.f.Record(3, HarbourPortServices(maps[0].h), 4)));
  // the language directory, its text chains written after the maps
  std::vector<Language> languages = {{"EN", 0, 0}, {"FR", 1, 0}};
  if (o.languages11)
    for (const char* c : {"DE", "ES", "IT", "NL", "SV", "NO", "DA", "FI", "PT"}) languages.push_back({c, 0, 0});
  const uint32_t langAt = b.f.Record(5, LanguageDirectoryBody(languages));
  b.f.Link(0xFFFFFFFF);
  for (size_t i = 0; i < maps.size(); i++) {
    const uint32_t chain = o.harbour ? HarbourLayers(b, maps[i], o.lights31) : Layers(b, maps[i], 1000 * (uint32_t)(i + 1));
    b.f.Patch32(b.f.Body(headers[i]) + 48, chain);
    if (o.backSkip) b.f.Patch32(b.f.Body(chain) + 16, chain);  // the group's skip leads back to itself
    b.f.Patch32(b.f.Body(dirAt) + 4 * (uint32_t)i, o.pastEnd && i == 1 ? 0x7FFFFF00u : headers[i]);
  }
  const uint32_t en = Texts(b.f, false, o.blocks5001), fr = Texts(b.f, true, false);
  for (size_t i = 0; i < languages.size(); i++) b.f.Patch32(b.f.Body(langAt) + 7 * (uint32_t)i + 3, i == 1 ? fr : en);
  return b.f.bytes;
}

// ---- the search card

Box Bx(int w, int s, int e, int n) { return Box{(uint16_t)w, (uint16_t)s, (uint16_t)e, (uint16_t)n}; }

// A square outline from (x, y) in map units.
Bytes Square(uint16_t x, uint16_t y, int size) { return Segment(x, y, Moves({{size, 0}, {0, size}, {-size, 0}, {0, -size}})); }

// Metres of a place in map units of a map.
void UnitsToMetres(const MapHeader& h, int u, int v, int32_t* x, int32_t* y)
{
  *x = h.left + (int32_t)lround((double)u * ((double)h.right - h.left) / h.resX);
  *y = h.bottom + (int32_t)lround((double)v * ((double)h.top - h.bottom) / h.resY);
}

uint32_t PointLayerChain(Builder& b, const MapHeader& h, const std::vector<std::array<int, 4>>& points)
{
  const uint32_t first = b.f.Here();
  for (const auto& p : points) {  // u, v, record type, uniqid
    int32_t x = 0, y = 0;
    UnitsToMetres(h, p[0], p[1], &x, &y);
    if (p[2] == 44)
      b.f.Record(44, SoundingBody(136, 0x0F, UniqueId((uint32_t)p[3]), SoundingWord(4.2), x, y));
    else
      b.f.Record(40, PointBody(14, 0x0F, UniqueId((uint32_t)p[3]), x, y));
  }
  b.f.Record(0, B32(0xFFFFFFFF));
  return first;
}

// Map A's layers round its middle M = (2048, 2048): see gen_vendorchart.h.
uint32_t SearchLayersA(Builder& b, const MapHeader& h)
{
  const int M = 2048;
  std::vector<std::array<int, 4>> twelve;
  for (int i = 0; i < 12; i++) twelve.push_back({M + 20 * (i + 1), M, 40, 101 + i});
  const uint32_t nearPoints = PointLayerChain(b, h, twelve);
  const uint32_t pair = PointLayerChain(b, h, {{M, M + 300, 40, 201}, {M, M + 300, 40, 202}});
  const uint32_t sound = PointLayerChain(b, h, {{M, M, 44, 301}, {M, M, 40, 302}});
  const uint32_t lone = PointLayerChain(b, h, {{M - 800, M, 40, 401}});
  // lines: a straight one 100 units north of M, a zero-length one at (+50, -30), one far off
  Bytes zero = {0x88};
  Put(zero, M + 50, 2);
  Put(zero, M - 30, 2);
  const std::vector<uint32_t> ls = b.SpatialData({Segment((uint16_t)(M - 200), (uint16_t)(M + 100), Moves({{400, 0}})), Segment((uint16_t)(M + 50), (uint16_t)(M - 30), zero),
                                                  Segment(3000, 3000, Moves({{100, 0}}))});
  const uint32_t lines = b.f.Here();
  b.f.Record(32, AreaOrLineBody(Bx(M - 200, M - 50, M + 200, M + 150), 29, 0x0F, UniqueId(501), Pointers({ls[0]})));
  b.f.Record(32, AreaOrLineBody(Bx(M - 10, M - 50, M + 100, M + 10), 29, 0x0F, UniqueId(502), Pointers({ls[1]})));
  b.f.Record(32, AreaOrLineBody(Bx(3000, 2990, 3100, 3010), 29, 0x0F, UniqueId(503), Pointers({ls[2]})));
  b.f.Record(0, B32(0xFFFFFFFF));
  // areas: a small one far off first, then a square of 600 round M with a hole of 200 round M
  const std::vector<uint32_t> as = b.SpatialData({Square(3000, 3000, 100), Square((uint16_t)(M - 300), (uint16_t)(M - 300), 600), Square((uint16_t)(M - 100), (uint16_t)(M - 100), 200)});
  const uint32_t areas = b.f.Here();
  b.f.Record(24, AreaOrLineBody(Bx(3000, 3000, 3100, 3100), 74, 0x0F, UniqueId(601), Cat({Pointers({as[0]}), Pointers({})})));
  b.f.Record(24, AreaOrLineBody(Bx(M - 300, M - 300, M + 300, M + 300), 74, 0x0F, UniqueId(602),
                                Cat({Pointers({as[1], as[2] | 0x80000000u}), Pointers({})})));
  b.f.Record(0, B32(0xFFFFFFFF));
  // navaid groups (layer 84) east of M: 100 units a buoy and its light; 200 a buoy with two
  // lights; 300 a beacon, a fog signal and a topmark; 400 a wreck with 120 slaves of class 213
  const uint32_t navaids = b.f.Here();
  const auto at = [&](int du, int32_t* x, int32_t* y) { UnitsToMetres(h, M + du, M, x, y); };
  const auto point = [&](int du, uint8_t cls, const Bytes& attrs, bool group) {
    int32_t x = 0, y = 0;
    at(du, &x, &y);
    b.f.Record(40, PointBody(cls, 0x0F, attrs, x, y), 1, (uint16_t)(VALID | (group ? GROUP_FLAG : 0)));
  };
  point(100, 14, Attrs(Cat({B32(801), Counted({4})})), true);  // BOYLAT green
  point(100, 71, LightAttrs(802), false);
  point(200, 14, Attrs(Cat({B32(811), Counted({3})})), true);
  point(200, 71, LightAttrs(812), true);
  point(200, 71, LightAttrs(813), false);
  point(300, 9, UniqueId(821), true);  // BCNSPP
  point(300, 56, UniqueId(822), true);  // FOGSIG
  point(300, 143, Attrs(Cat({B32(823), Counted({2})})), false);  // TOPMAR black
  point(400, 159, UniqueId(831), true);  // WRECKS
  for (int i = 0; i < 120; i++) point(400, 213, Bytes{0}, i < 119);
  b.f.Record(0, B32(0xFFFFFFFF));
  // 101 points at one place 500 units east (layer 96)
  const uint32_t crowd = b.f.Here();
  for (int i = 0; i < 101; i++) point(500, 126, UniqueId(900 + (uint32_t)i), false);  // SBDARE
  b.f.Record(0, B32(0xFFFFFFFF));
  const std::vector<MaskEntry> all = {{14, Bits({0, 3}), 0}, {136, UNIQID_MASK, 0}, {29, UNIQID_MASK, 0}, {74, UNIQID_MASK, 0},
                                      {71, LIGHTS_MASK, 0},  {9, UNIQID_MASK, 0},   {56, UNIQID_MASK, 0}, {143, Bits({0, 1}), 0},
                                      {159, UNIQID_MASK, 0}, {126, UNIQID_MASK, 0}};
  const uint32_t chain = b.f.Here();
  // the points near M, the pair and the areas in a layer group of the map's box; the soundings,
  // the lone point and the lines outside any group
  const uint32_t group = b.f.Record(19, MetreGroupBody(h.left, h.bottom, h.right, h.top, 0), 1, VALID | 0x0300);
  b.f.Record(18, LayerBody(88, nearPoints, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(92, pair, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(62, areas, 0, 0, all), 1, LayerFlags(0));
  b.f.Patch32(b.f.Body(group) + 16, b.f.Here());
  b.f.Record(18, LayerBody(140, sound, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(64, lone, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(61, lines, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(84, navaids, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(18, LayerBody(96, crowd, 0, 0, all), 1, LayerFlags(0));
  b.f.Record(0, B32(0xFFFFFFFF));
  return chain;
}

// Map B: uniqids 105 (also in map A) and 701, in a group.
uint32_t SearchLayersB(Builder& b, const MapHeader& h)
{
  const uint32_t points = PointLayerChain(b, h, {{2048, 2048, 40, 105}, {2100, 2048, 40, 701}});
  const uint32_t chain = b.f.Here();
  const uint32_t group = b.f.Record(19, MetreGroupBody(h.left, h.bottom, h.right, h.top, 0), 1, VALID | 0x0300);
  b.f.Record(18, LayerBody(88, points, 0, 0, {{14, UNIQID_MASK, 0}}), 1, LayerFlags(0));
  b.f.Patch32(b.f.Body(group) + 16, b.f.Here());
  b.f.Record(0, B32(0xFFFFFFFF));
  return chain;
}

}  // namespace

Bytes SearchCard()
{
  const std::vector<Area> maps = {Area(45.0, -85.1, 45.1, -85.0), Area(45.0, -85.2, 45.1, -85.1)};
  Builder b;
  b.f.Signature();
  Bytes dir;
  for (size_t i = 0; i < maps.size(); i++) Put(dir, 0, 4);
  const uint32_t dirAt = b.f.Record(4, dir);
  std::vector<uint32_t> headers;
  for (const Area& a : maps) headers.push_back(b.f.Record(17, MapHeaderBody(a.h)));
  b.f.Link(0xFFFFFFFF);
  for (size_t i = 0; i < maps.size(); i++) {
    const uint32_t chain = i == 0 ? SearchLayersA(b, maps[i].h) : SearchLayersB(b, maps[i].h);
    b.f.Patch32(b.f.Body(headers[i]) + 48, chain);
    b.f.Patch32(b.f.Body(dirAt) + 4 * (uint32_t)i, headers[i]);
  }
  return b.f.bytes;
}

namespace {

// ---- the harbour's point features

// The attributes a point class carries on the harbour map, by list position and storage type
// (L list, E enumeration, J word, T text id); every feature of a class writes all of them, an
// absent one as its stored "unknown" value.
struct Field {
  int position;
  char type;
};
const std::vector<std::pair<uint8_t, std::vector<Field>>> kPointFields = {
    {5, {{1, 'E'}, {2, 'E'}, {3, 'L'}}},                         // BCNCAR: BCNSHP, CATCAM, COLOUR
    {7, {{1, 'E'}, {3, 'L'}, {12, 'E'}}},                        // BCNLAT: BCNSHP, COLOUR, MARSYS
    {9, {{1, 'E'}, {3, 'L'}}},                                   // BCNSPP: BCNSHP, COLOUR
    {11, {{1, 'E'}, {2, 'E'}, {3, 'L'}}},                        // BOYCAR: BOYSHP, CATCAM, COLOUR
    {13, {{1, 'E'}, {2, 'L'}}},                                  // BOYISD: BOYSHP, COLOUR
    {14, {{1, 'E'}, {3, 'L'}, {8, 'E'}}},                        // BOYLAT: BOYSHP, COLOUR, MARSYS
    {16, {{1, 'E'}, {3, 'L'}}},                                  // BOYSPP: BOYSHP, COLOUR
    {71, {{1, 'L'}, {2, 'L'}, {9, 'L'}, {14, 'J'}, {15, 'J'}, {20, 'J'}}},  // LIGHTS: CATLIT, COLOUR, LITVIS, SECTR1, SECTR2, VALNMR
    {143, {{1, 'L'}, {6, 'E'}}},                                 // TOPMAR: COLOUR, TOPSHP
    {76, {{1, 'L'}, {8, 'L'}, {11, 'T'}}},                       // LNDMRK: CATLMK, FUNCTN, OBJNAM
    {154, {{11, 'E'}}},                                          // UWTROC: WATLEV
    {159, {{1, 'E'}}},                                           // WRECKS: CATWRK
    {94, {{1, 'E'}, {2, 'E'}, {3, 'L'}}},                        // MORFAC: BOYSHP, CATMOR, COLOUR
    {100, {{5, 'T'}}},                                           // PILBOP: OBJNAM
    {116, {{3, 'J'}}},                                           // RCTLPT: ORIENT
    {126, {{3, 'L'}}},                                           // SBDARE: NATSUR
    {215, {{3, 'J'}}},                                           // panpho: ORIENT
    {35, {{1, 'E'}}},                                            // CTRPNT: CATCTR
    {131, {{1, 'E'}}},                                           // SLCONS: CATSLC
};

const std::vector<Field>* PointFields(uint8_t cls)
{
  for (const auto& [c, fields] : kPointFields)
    if (c == cls) return &fields;
  return nullptr;
}

// A point's values by list position: list and enumeration values, words in stored units.
using PointValues = std::vector<std::pair<int, std::vector<int>>>;

Bytes PointAttributes(uint8_t cls, const PointValues& values)
{
  Bytes data;
  const std::vector<Field>* fields = PointFields(cls);
  for (size_t i = 0; fields && i < fields->size(); i++) {
    const Field& f = (*fields)[i];
    const std::vector<int>* v = nullptr;
    for (const auto& [position, given] : values)
      if (position == f.position) v = &given;
    Bytes one;
    switch (f.type) {
      case 'L': {
        Bytes list;
        for (int x : v ? *v : std::vector<int>{}) list.push_back((uint8_t)x);
        one = v ? Counted(list) : B8(255);
        break;
      }
      case 'E': one = B8(v ? (uint32_t)v->at(0) : 255); break;
      case 'J': one = B16(v ? (uint32_t)v->at(0) : 0xFFFF); break;
      default: one = B16(v ? (uint32_t)v->at(0) : 1); break;  // 'T': text id 1 is unknown
    }
    data.insert(data.end(), one.begin(), one.end());
  }
  return Attrs(data);
}

uint32_t PointMask(uint8_t cls)
{
  uint32_t m = 0;
  if (const std::vector<Field>* fields = PointFields(cls))
    for (const Field& f : *fields) m |= 1u << (31 - f.position);
  return m;
}

struct HarbourPoint {
  uint8_t cls;
  int u, v;  // map units
  PointValues values;
  bool group = false;  // more members of its group follow
};

// A feature chain of point records; the classes it holds join the masks.
uint32_t PointChain(Builder& b, const MapHeader& h, const std::vector<HarbourPoint>& points, std::vector<MaskEntry>* masks)
{
  const uint32_t first = b.f.Here();
  for (const HarbourPoint& p : points) {
    int32_t x = 0, y = 0;
    UnitsToMetres(h, p.u, p.v, &x, &y);
    b.f.Record(40, PointBody(p.cls, 0x0F, PointAttributes(p.cls, p.values), x, y), 1, (uint16_t)(VALID | (p.group ? GROUP_FLAG : 0)));
    bool known = false;
    for (const MaskEntry& m : *masks) known = known || m.cls == p.cls;
    if (!known) masks->push_back(MaskEntry{p.cls, PointMask(p.cls), 0});
  }
  b.f.Record(0, B32(0xFFFFFFFF));
  return first;
}

// The navaid groups east of the shore: lateral, cardinal, special-purpose and isolated-danger
// buoys and beacons with their topmarks and lights (all-round, sectored, several to a group),
// and a lighthouse of four overlapping sectors; or, for the broken twin, one group of 31 lights.
std::vector<HarbourPoint> HarbourNavaids(bool lights31)
{
  enum : uint8_t { BCNCAR = 5, BCNLAT = 7, BCNSPP = 9, BOYCAR = 11, BOYISD = 13, BOYLAT = 14, BOYSPP = 16, LIGHTS = 71, TOPMAR = 143 };
  // light values: CATLIT 1, COLOUR 2, LITVIS 9, SECTR1 14, SECTR2 15 (hundredths of a degree)
  const auto light = [](int u, int v, int colour, int s1, int s2, bool more) {
    PointValues values = {{2, {colour}}};
    if (s1 >= 0) values.push_back({14, {s1 * 100}});
    if (s2 >= 0) values.push_back({15, {s2 * 100}});
    return HarbourPoint{LIGHTS, u, v, values, more};
  };
  if (lights31) {
    std::vector<HarbourPoint> group;
    for (int i = 0; i < 31; i++) group.push_back(light(2400, 2000, 1 + i % 4, -1, -1, i < 30));
    return group;
  }
  return {
      {BOYLAT, 1700, 2400, {{3, {3}}}, true},  // a red lateral buoy, its red all-round light, a topmark
      light(1700, 2400, 3, 90, 90, true),
      {TOPMAR, 1700, 2400, {{6, {13}}}},
      {BOYLAT, 1700, 2000, {{3, {4}}}, true},  // a green one with a green light
      light(1700, 2000, 4, -1, -1, false),
      {BCNCAR, 2300, 2200, {{2, {1}}, {3, {2, 6}}}, true},  // a north cardinal beacon, topmark, white light
      {TOPMAR, 2300, 2200, {{6, {10}}}, true},
      light(2300, 2200, 1, -1, -1, false),
      {BOYSPP, 2500, 1600, {{3, {6}}}, true},  // a yellow special-purpose buoy, yellow light
      light(2500, 1600, 6, -1, -1, false),
      {BOYISD, 2700, 2800, {{2, {2, 3, 2}}}, true},  // an isolated danger, its topmark, a white light
      {TOPMAR, 2700, 2800, {{6, {4}}}, true},
      light(2700, 2800, 1, -1, -1, false),
      {BOYCAR, 3000, 2000, {{2, {3}}, {3, {6, 2}}}},  // a south cardinal buoy alone
      {BCNLAT, 2000, 3100, {{3, {3}}, {12, {2}}}},    // a red lateral beacon of MARSYS 2
      {BCNSPP, 2150, 3100, {{3, {6}}}},               // a yellow special-purpose beacon
      light(3400, 1400, 1, 300, 60, true),             // a lighthouse: white across north,
      light(3400, 1400, 3, 60, 120, true),             // red and green either side,
      light(3400, 1400, 4, 240, 300, true),
      light(3400, 1400, 1, 20, 40, false),             // and a narrow white sector inside the first
  };
}

// The other point layers, by layer code: landmarks on the land, rocks, wrecks and obstructions,
// a mooring and a port, services, route points, seabed natures and weed, annotations, a
// panoramic photo, a control point and a ramp.
std::vector<std::pair<uint8_t, std::vector<HarbourPoint>>> HarbourPointLayers()
{
  enum : uint8_t { CTRPNT = 35, HRBFAC = 65, LNDMRK = 76, MORFAC = 94, OBSTRN = 96, PILBOP = 100, RCTLPT = 116, RSCSTA = 123,
                   SBDARE = 126, SLCONS = 131, UWTROC = 154, WEDKLP = 158, WRECKS = 159, ANNOTA = 201, PANPHO = 215 };
  return {
      {64, {{LNDMRK, 600, 1200, {{1, {17}}}}, {LNDMRK, 900, 1800, {{1, {3}}}}, {LNDMRK, 500, 2600, {{1, {7}}, {8, {30}}}}}},
      {124, {{UWTROC, 2100, 1300, {{11, {3}}}}, {UWTROC, 2250, 1300, {{11, {4}}}}, {UWTROC, 2400, 1300, {{11, {5}}}}}},
      {176, {{WRECKS, 2600, 1000, {{1, {2}}}}, {WRECKS, 2900, 1100, {{1, {5}}}}}},
      {92, {{OBSTRN, 3100, 1800, {}}}},
      {104, {{MORFAC, 1550, 2700, {{2, {7}}}}, {HRBFAC, 1250, 2900, {}}}},
      {128, {{PILBOP, 3600, 2600, {}}, {RSCSTA, 1300, 1500, {}}}},
      {148, {{RCTLPT, 3600, 3100, {{3, {4500}}}}, {RCTLPT, 3800, 3100, {{3, {28000}}}}}},
      {84, {{SBDARE, 3200, 3300, {{3, {4}}}}, {SBDARE, 3400, 3300, {{3, {1}}}}, {WEDKLP, 2900, 3300, {}}}},
      {16, {{ANNOTA, 300, 2000, {}}, {LNDMRK, 500, 3000, {{11, {TEXT_TITLE}}}}}},
      {184, {{PANPHO, 1000, 2200, {{3, {10000}}}}}},
      {28, {{CTRPNT, 700, 2200, {{1, {1}}}}}},
      {136, {{SLCONS, 1420, 1800, {{1, {12}}}}}},
  };
}

// The harbour map for pictures: land to the west with its coastline, a road and two rivers
// (one intermittent), then depth areas eastward from the shore, 0 to 2 m and 2 to 10 m in
// metres and 33 ft and deeper in feet, with depth contours at 2 and 10 m; an anchorage with
// restrictions 1 and 3 and category 1, an obstruction area and spot soundings of every kind.
uint32_t HarbourLayers(Builder& b, const Area& a, bool lights31)
{
  enum : uint8_t { ACHARE = 1, COALNE = 29, DEPARE = 41, DEPCNT = 42, LNDARE = 74, OBSTRN = 96, RIVERS = 122, ROAEDG = 208, SOUNDG = 136 };
  const auto box = [](int w, int s, int e, int n) { return Box{(uint16_t)w, (uint16_t)s, (uint16_t)e, (uint16_t)n}; };
  const auto rect = [](int w, int s, int e, int n) { return Segment((uint16_t)w, (uint16_t)s, Moves({{e - w, 0}, {0, n - s}, {w - e, 0}, {0, s - n}})); };
  const auto line = [](int x, int y, const std::vector<std::pair<int, int>>& moves) { return Segment((uint16_t)x, (uint16_t)y, Moves(moves)); };
  const std::vector<uint32_t> seg = b.SpatialData({
      rect(0, 0, 1400, 4095),                                        // 0 land
      line(1400, 0, {{60, 800}, {-80, 900}, {120, 1000}, {-100, 1395}}),  // 1 coastline
      rect(1400, 0, 2000, 4095),                                     // 2 0 to 2 m
      rect(2000, 0, 2800, 4095),                                     // 3 2 to 10 m
      rect(2800, 0, 4095, 4095),                                     // 4 33 ft and deeper
      line(2000, 0, {{0, 4095}}),                                    // 5 the 2 m contour
      line(2800, 0, {{0, 4095}}),                                    // 6 the 10 m contour
      line(200, 300, {{300, 1200}, {200, 1800}, {100, 700}}),        // 7 a road
      line(700, 100, {{200, 1000}, {300, 900}, {150, 600}}),         // 8 an intermittent river
      line(300, 2600, {{500, 400}, {500, 300}}),                     // 9 a river
      rect(2200, 2600, 2700, 3300),                                  // 10 the anchorage
      rect(2300, 900, 2500, 1100),                                   // 11 the obstruction
  });
  const auto chainOf = [&](std::initializer_list<std::pair<int, Bytes>> records) {
    const uint32_t first = b.f.Here();
    for (const auto& [type, body] : records) b.f.Record(type, body);
    b.f.Record(0, B32(0xFFFFFFFF));
    return first;
  };
  const Bytes none = Attrs({});
  const uint32_t land = chainOf({{24, AreaOrLineBody(box(0, 0, 1400, 4095), LNDARE, 0x0F, none, Pointers({seg[0]}))}});
  const uint32_t coast = chainOf({{32, AreaOrLineBody(box(1300, 0, 1500, 4095), COALNE, 0x0F, none, Pointers({seg[1]}))}});
  const uint32_t shallow = chainOf({{24, AreaOrLineBody(box(1400, 0, 2000, 4095), DEPARE, 0x0F, none, Pointers({seg[2]}))}});
  const uint32_t middle = chainOf({{24, AreaOrLineBody(box(2000, 0, 2800, 4095), DEPARE, 0x0F, none, Pointers({seg[3]}))}});
  const uint32_t deep = chainOf({{24, AreaOrLineBody(box(2800, 0, 4095, 4095), DEPARE, 0x0F, none, Pointers({seg[4]}))}});
  // VALDCO (list position 1) in tenths of a metre
  const uint32_t contours = chainOf({{32, AreaOrLineBody(box(2000, 0, 2000, 4095), DEPCNT, 0x0F, Attrs(B32(20)), Pointers({seg[5]}))},
                                     {32, AreaOrLineBody(box(2800, 0, 2800, 4095), DEPCNT, 0x0F, Attrs(B32(100)), Pointers({seg[6]}))}});
  const uint32_t roads = chainOf({{32, AreaOrLineBody(box(200, 300, 900, 4000), ROAEDG, 0x0F, none, Pointers({seg[7]}))}});
  // STATUS (list position 2) 5: intermittent
  const uint32_t rivers = chainOf({{32, AreaOrLineBody(box(700, 100, 1350, 2600), RIVERS, 0x0F, Attrs(Counted({5})), Pointers({seg[8]}))},
                                   {32, AreaOrLineBody(box(300, 2600, 1300, 3300), RIVERS, 0x0F, none, Pointers({seg[9]}))}});
  // CATACH (position 1) 1 and RESTRN (position 8) 1 and 3
  const uint32_t anchorage =
      chainOf({{24, AreaOrLineBody(box(2200, 2600, 2700, 3300), ACHARE, 0x0F, Attrs(Cat({Counted({1}), Counted({1, 3})})), Pointers({seg[10]}))}});
  const uint32_t obstruction = chainOf({{24, AreaOrLineBody(box(2300, 900, 2500, 1100), OBSTRN, 0x0F, none, Pointers({seg[11]}))}});
  int32_t x = 0, y = 0;
  const auto at = [&](int u, int v) { UnitsToMetres(a.h, u, v, &x, &y); };
  std::vector<std::pair<int, Bytes>> metres, feet;
  const double values[] = {12.38, 12.04, 31.5, -1.2, 0.04, 10};
  for (int i = 0; i < 6; i++) {
    at(1700 + 300 * (i % 3), 1500 + 400 * (i / 3));
    metres.push_back({44, SoundingBody(SOUNDG, 0x0F, none, SoundingWord(values[i]), x, y)});
  }
  at(3300, 2000);
  feet.push_back({44, SoundingBody(SOUNDG, 0x0F, none, SoundingWord(31.5), x, y)});
  const auto points = [&](const std::vector<std::pair<int, Bytes>>& records) {
    const uint32_t first = b.f.Here();
    for (const auto& [type, body] : records) b.f.Record(type, body);
    b.f.Record(0, B32(0xFFFFFFFF));
    return first;
  };
  const uint32_t soundings = points(metres), soundingsFeet = points(feet);
  std::vector<MaskEntry> masks = {{DEPCNT, 0x40000000u, 0}, {RIVERS, 0x20000000u, 0}, {ACHARE, 0x40800000u, 0}};
  std::vector<std::pair<uint8_t, uint32_t>> pointLayers;
  if (!lights31)
    for (const auto& [code, list] : HarbourPointLayers()) pointLayers.push_back({code, PointChain(b, a.h, list, &masks)});
  const uint32_t navaids = PointChain(b, a.h, HarbourNavaids(lights31), &masks);
  const uint32_t chain = b.f.Here();
  b.f.Record(18, LayerBody(62, land, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(38, shallow, 0, 20, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(38, middle, 20, 100, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(38, deep, 330, 0x7FFFFFFF, masks), 2, LayerFlags(1));
  b.f.Record(18, LayerBody(14, anchorage, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(94, obstruction, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(37, contours, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(61, coast, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(121, roads, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(173, rivers, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(140, soundings, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(140, soundingsFeet, 0, 0, masks), 2, LayerFlags(1));
  for (const auto& [code, first] : pointLayers) b.f.Record(18, LayerBody(code, first, 0, 0, masks), 2, LayerFlags(0));
  b.f.Record(18, LayerBody(88, navaids, 0, 0, masks), 2, LayerFlags(0));  // last: a broken one leaves the rest drawn
  b.f.Record(0, B32(0xFFFFFFFF));
  return chain;
}

}  // namespace

Bytes SampleCard() { return Card(Options{}); }
Bytes HarbourCard()
{
  Options o;
  o.harbour = true;
  return Card(o);
}

std::vector<std::string> BrokenNames()
{
  return {"nosig", "selflink", "loop", "backskip", "pastend", "noend", "flat", "resy0", "lang11", "blocks5001", "lights31"};
}

Bytes BrokenCard(const std::string& name)
{
  Options o;
  if (name == "nosig") o.signature = 0x12345678;
  else if (name == "selflink") o.selfLink = true;
  else if (name == "loop") o.loop = true;
  else if (name == "backskip") o.backSkip = true;
  else if (name == "pastend") o.pastEnd = true;
  else if (name == "noend") o.noEnd = true;
  else if (name == "flat") o.flat = true;
  else if (name == "resy0") o.resY0 = true;
  else if (name == "lang11") o.languages11 = true;
  else if (name == "blocks5001") o.blocks5001 = true;
  else if (name == "lights31") o.harbour = o.lights31 = true;
  else throw std::runtime_error("no broken card " + name);
  return Card(o);
}

}  // namespace vendorchart

// Point layers of the chart presentation over generated chart bytes: navaid symbols by class,
// colours, shape, range and large symbols under both presentations, light flares and sectors,
// the group limit, the other layers' choosers, and the layer drawn into a window with every
// symbol at its pivot.
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <string>

#include "ch2_reader.h"
#include "gl_fixture.h"
#include "gp_plt.h"
#include "pl_point.h"

namespace ch2_points_test {

using namespace ch2_test;
using namespace vendorchart;
using gl_test::Canvas;

// The card bytes, the block cache, the chart configuration and the text context must all use this
// one number to refer to the same card.
const SINT CHART = 15;

// Class codes and attribute codes share number ranges: 35 is both CTRPNT here and CATLIT below.
// Both enums convert silently to integers, so mixing them up compiles and merely selects something
// else.
enum : uint8_t {
  BCNLAT = 7, BCNSPP = 9, BOYCAR = 11, BOYINB = 12, BOYLAT = 14, BOYSPP = 16, BUISGL = 19, CGUSTA = 27, CTRPNT = 35,
  LIGHTS = 71, LNDMRK = 76, MORFAC = 94, OBSTRN = 96, PANPHO = 215, PILBOP = 100, RCTLPT = 116, RSCSTA = 123,
  SBDARE = 126, SILTNK = 128, SLCONS = 131, TOPMAR = 143, UWTROC = 154, WEDKLP = 158, WRECKS = 159, BCNSHP_C = 0,
};
enum : uint16_t {
  BCNSHP = 1, BOYSHP = 2, CATCTR = 19, CATLIT = 35, CATLMK = 36, CATMOR = 39, CATSIL = 59, CATSLC = 62, CATWRK = 70,
  COLOUR = 72, FUNCTN = 89, LITVIS = 102, MARSYS = 103, NATSUR = 108, OBJNAM = 109, ORIENT = 110, SECTR1 = 122,
  SECTR2 = 123, TOPSHP = 135, WATLEV = 151,
};

// ---- a one-map card of one point layer

struct Value {
  uint16_t code;
  // Already in the card's encoding, so Encode can join the values without knowing their types. The
  // short makers below must therefore match the type the catalogue gives the code.
  Bytes bytes;
};
Value L(uint16_t code, Bytes v) { return {code, Counted(v)}; }
Value E(uint16_t code, uint8_t v) { return {code, B8(v)}; }
// Angles are stored as hundredths of a degree in 16 bits: 10 becomes 1000, and even the
// out-of-range 400 of one case fits as 40000.
Value Deg(uint16_t code, double v) { return {code, B16((uint32_t)lround(v * 100))}; }
Value T(uint16_t code, uint16_t id) { return {code, B16(id)}; }

struct Pt {
  uint8_t cls;
  std::vector<Value> attrs;
  // Set when the next point belongs to the same group; the last member has it clear. A buoy with
  // its light is thus true on the buoy and false on the light.
  bool group = false;
  int du = 0;  // map units east of the middle
};

enum : uint16_t { TEXT_NAME = 10, TEXT_LONG = 11 };
// Longer than the 1,023 characters a point's text can keep, so that the cut is put to the test.
const std::string LONG_TEXT(1100, 'x');

// The attribute data of a point in its class's list order, and the class's mask.
Bytes Encode(uint8_t cls, std::vector<Value> attrs, MaskEntry* mask)
{
  // The data carries no attribute codes. A reader knows from the mask which attributes are present
  // and takes them in list order, so bytes in another order would be read as the wrong attributes.
  std::sort(attrs.begin(), attrs.end(), [&](const Value& a, const Value& b) {
    return ch2_PositionOfAttributeInList(cls, a.code) < ch2_PositionOfAttributeInList(cls, b.code);
  });
  *mask = MaskEntry{cls, 0, 0};
  Bytes data;
  for (const Value& v : attrs) {
    const SINT p = ch2_PositionOfAttributeInList(cls, v.code);
    EXPECT_GE(p, 0) << "class " << (int)cls << " holds no attribute " << v.code;
    // Position 0 is the top bit of the first word. Position 32 starts the second word at its top
    // bit, 63 - 32 = 31, and position 63 ends it at bit 0.
    if (p < 32) mask->mask1 |= 1u << (31 - p);
    else mask->mask2 |= 1u << (63 - p);
    data.insert(data.end(), v.bytes.begin(), v.bytes.end());
  }
  return Attrs(data);
}

// Builds the card front to back and returns its bytes, with the map's bounds in pHeader. Records
// that must point forward are first written with zeros and patched at the end, when the offsets
// are known.
Bytes Card(uint8_t code, const std::vector<Pt>& points, uint32_t category, MapHeader* pHeader)
{
  File f;
  f.Signature();
  // The directory's one entry is left at 0 here, because the header it has to point to is not yet
  // written.
  const uint32_t dirAt = f.Record(4, Bytes(4, 0));
  MapHeader& h = *pHeader;
  // The bounds have to be known before the header record is written, and the points are later
  // placed from the same numbers.
  DegreesToMetres(45.2, -85.1, &h.left, &h.bottom);
  DegreesToMetres(45.3, -85.0, &h.right, &h.top);
  const uint32_t header = f.Record(17, MapHeaderBody(h));
  const uint32_t langAt = f.Record(5, LanguageDirectoryBody({{"EN", 0, 0}}));
  f.Link(0xFFFFFFFF);
  std::vector<MaskEntry> masks;
  // Taken before the first feature is written, because the layer record refers to where the
  // features start.
  const uint32_t features = f.Here();
  for (const Pt& p : points) {
    MaskEntry mask;
    const Bytes attrs = Encode(p.cls, p.attrs, &mask);
    // A layer holds one mask per class, taken from the first point of that class. Points of one
    // class on a card must therefore carry the same set of attributes, though their values may
    // differ; otherwise the later ones would be misread.
    if (std::none_of(masks.begin(), masks.end(), [&](const MaskEntry& m) { return m.cls == p.cls; })) masks.push_back(mask);
    // The map is 4096 units wide, so 2048 is its middle and du moves the point east from there.
    // With du 300 the point lies at 2348/4096 of the width.
    const int32_t x = h.left + (int32_t)lround((2048.0 + p.du) * (h.right - h.left) / 4096);
    const int32_t y = h.bottom + (int32_t)lround(2048.0 * (h.top - h.bottom) / 4096);
    f.Record(40, PointBody(p.cls, 0x0F, attrs, x, y), 1, (uint16_t)(VALID | (p.group ? GROUP_FLAG : 0)));
  }
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = f.Here();
  f.Record(18, LayerBody(code, features, 0, 0, masks, 0, category), 1, LayerFlags(0));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t texts = f.Here();
  f.Record(48, TextBlockBody(9, 20, {{TEXT_NAME, Bytes{'P', 'i', 'e', 'r'}}, {TEXT_LONG, Bytes(LONG_TEXT.begin(), LONG_TEXT.end())}}), 2);
  f.Record(0, B32(0xFFFFFFFF));
  // The three patches join the card together: header to layer chain, directory to header, language
  // entry to texts. The added 48 and 3 are the places of the offset fields in their records and
  // must follow any change of those layouts.
  f.Patch32(f.Body(header) + 48, chain);
  f.Patch32(f.Body(dirAt), header);
  f.Patch32(f.Body(langAt) + 3, texts);
  return f.bytes;
}

// The map of such a card across 1,024 x 768 pixels (its middle at pixel 512, 384).
struct Map {
  // A member and not a local, because the directory built in Load fills this array and the map
  // context is set from it afterwards.
  MAPHEADER2 headers[1]{};
  MAPCONTEXT2 m{};
  LAYERCONTEXT2 layer{};
  RESOURCECONTEXT2 texts{};

  // Takes the card from bytes to an open layer. The steps depend on one another: directory,
  // header, window size, zoom, view, chart view, then texts and layer.
  void Load(uint8_t code, const std::vector<Pt>& points, float range = 1, uint32_t category = 0)
  {
    MapHeader h;
    const Bytes card = Card(code, points, category, &h);
    Use({{CHART, card}});
    g_files.blockChart = CHART;
    // The end is inclusive, so a card of 600 bytes gives 599, and larger cards stop at 1023. The
    // configuration gets the same end so that both describe one block.
    g_files.blockEnd = std::min<UINT32>(1023, (UINT32)card.size() - 1);
    CHARTCONFIG2 config{CHART, TRUE, 2, ADDRESSBLOCK2{0, g_files.blockEnd}};
    MAPDIRECTORY2 dir{0, 1, headers};
    ch2_ClearMapDirectory(&dir);
    // An ASSERT inside the lambda leaves just the lambda. The outer one stops Load if the call did
    // not return normally, but a wrong error code is recorded and the steps after it still run.
    ASSERT_FALSE(Jumps([&] { ASSERT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&config, &dir, nullptr)); }));
    ch2_SetMapHeader(&m, &headers[0]);
    m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
    ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 16, 1024, 768));
    BOOL centred = FALSE;
    ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, POINT{headers[0].slResolutionX / 2, headers[0].slResolutionY / 2}, 0, &centred));
    ASSERT_EQ(CH2_SUCCESS, ch2_CalcChartView(&m));
    ch2_SetAllLayersOn(&m);
    // Set after the view is calculated, so that the test's own range is the one the symbol
    // choosers see.
    m.sMapView.fRange = range;
    SINT n = 0;
    texts.iChartDeviceId = CHART;
    ASSERT_FALSE(Jumps([&] { ch2_LoadLanguageDirectory(CHART, &texts, &n); }));
    // The language directory must be loaded first, since it holds the offset where the text table
    // is found.
    ASSERT_FALSE(Jumps([&] { ch2_LoadTextResourceTable(&texts); }));
    ASSERT_FALSE(Jumps([&] { ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&m, &layer, TRUE)); }));
  }
  // A result other than success counts as the end, so a loop over Next stops on a read error as it
  // does after the last feature.
  bool Next(FEATURECONTEXT2* f) { return ch2_GetFeature(&m, &layer, f, CH2_FILTER_VIEW) == CH2_SUCCESS; }
};

struct Tables : testing::Test {
  static void SetUpTestSuite()
  {
    // Runs once for each suite that uses this fixture under another name, as gtest sees each alias
    // as a suite of its own.
    ASSERT_EQ(GP_SUCCESS, plt_InstallPatternsAndBitmaps());
    // Static because the graphics library is given pointers to these fonts and uses them long
    // after this function returns.
    static FONT fonts[6];
    SINT (*const init[6])(FONT*) = {fnt_INIT_Vavudiziz06x09,      fnt_INIT_Vavudiziz06x11,      fnt_INIT_Vavudiziz09x15,
                                    fnt_INIT_Vavudiziz12x17_OldEy, fnt_INIT_Vavudiziz12x21_OldEy, fnt_INIT_Vavudiziz18x29_OldEy};
    for (int i = 0; i < 6; i++) {
      init[i](&fonts[i]);
      // The place in the array becomes the font's number: the drawing tests ask for font 1, which
      // is the second entry.
      gr_AddFont(&fonts[i], i);
    }
  }
};

// Writes table and number, so "53/142" is symbol 142 of table 53. Without a symbol the table is
// left out, as it says nothing then.
std::string Id(const GBITMAPID& b) { return b.ndx == PL_SYMBOL_NONE ? "none" : std::to_string(b.type) + "/" + std::to_string(b.ndx); }

// ---- navaids

struct Group {
  std::vector<PL_POINT_SYMBOL> symbols;
  // After a full run this is the code of the last member; after a refusal it is the code that
  // ended the loop, and that member has no symbol in the list.
  ERRORCODE last = 0;
};

// Every member of the layer through the navaid grouping.
void Navaids(Map& map, GR_CONTEXT* gc, PL_PRESENTATION p, BOOL oe, Group* out, PL_TOGGLE sectors = PL_TOGGLE_ON)
{
  static NAVAID_GROUPDATA ng;
  static LIGHT_GROUPDATA lg;
  static PL_POINT_SYMBOL s;
  // Cleared once for the whole layer and not for each feature: a light's symbol depends on the
  // buoy or beacon stored before it. At a group's end the clearing is left to pl_DrawNavaids,
  // which AGroupHoldsThirtyMembersAndIsClearedAtItsEnd checks.
  pl_ClearNavaidGroupData(&ng);
  pl_ClearLightGroupData(&lg);
  FEATURECONTEXT2 f;
  ASSERT_FALSE(Jumps([&] {
    while (map.Next(&f)) {
      out->last = pl_DrawNavaids(&map.m, &f, gc, &s, 512, 384, 0, sectors, p, &ng, &lg, oe, FALSE);
      if (!ch2_bAccepted(out->last)) break;
      // The symbol is copied, as s is filled anew for the next feature.
      out->symbols.push_back(s);
    }
  }));
}

using NavaidSymbols = Tables;

TEST_F(NavaidSymbols, ByClassColoursShapeRangeAndSize)
{
  const float FAR = 1, NEAR = 0.25f;
  const PL_PRESENTATION US = PL_TOGGLE_US, INT = PL_TOGGLE_INT;
  struct Case {
    const char* what;
    std::vector<Pt> group;
    float range;
    BOOL oe;
    PL_PRESENTATION p;
    // In a group the last member shows what the earlier ones changed: a red light gives 57/11
    // after a lateral buoy but 64/1 alone at the same range.
    const char* last;  // the last member's symbol
  };
  const Pt red{BOYLAT, {L(COLOUR, {3})}};
  const Pt redCan{BOYLAT, {L(COLOUR, {3}), E(BOYSHP, 2)}};
  // Range may change table and number together: the cardinal buoy is 60/77 far and 53/81 near,
  // while the red US lateral buoy is 53/142 at both. Large symbols move it to table 52. The bare
  // attribute 11 in the cardinal pillar case is the code the phrase tests call CATCAM.
  const Case cases[] = {
      {"a red lateral buoy", {red}, FAR, FALSE, US, "53/142"},
      {"the same near", {red}, NEAR, FALSE, US, "53/142"},
      {"large symbols far", {red}, FAR, TRUE, US, "52/142"},
      {"large symbols near", {red}, NEAR, TRUE, US, "52/142"},
      {"a red-green-red lateral buoy", {{BOYLAT, {L(COLOUR, {3, 4, 3})}}}, FAR, FALSE, US, "53/145"},
      {"a green beacon under MARSYS 2", {{BCNLAT, {L(COLOUR, {4}), E(MARSYS, 2)}}}, FAR, FALSE, US, "53/20"},
      {"a green beacon unmarked far", {{BCNLAT, {L(COLOUR, {4})}}}, FAR, FALSE, US, "60/2"},
      {"a lateral beacon of no lateral colour", {{BCNLAT, {L(COLOUR, {6})}}}, FAR, FALSE, US, "none"},
      {"a special-purpose beacon in orange", {{BCNSPP, {L(COLOUR, {11})}}}, NEAR, FALSE, US, "53/5"},
      {"a cardinal buoy far", {{BOYCAR, {L(COLOUR, {2, 6})}}}, FAR, FALSE, US, "60/77"},
      {"a cardinal buoy near", {{BOYCAR, {L(COLOUR, {2, 6})}}}, NEAR, FALSE, US, "53/81"},
      {"a topmark near", {{TOPMAR, {E(TOPSHP, 13)}}}, NEAR, FALSE, US, "53/165"},
      {"a topmark far", {{TOPMAR, {E(TOPSHP, 13)}}}, FAR, FALSE, US, "60/142"},
      {"a topmark of no known shape", {{TOPMAR, {E(TOPSHP, 3)}}}, NEAR, FALSE, US, "none"},
      {"a white light on a special-purpose buoy", {{BOYSPP, {L(COLOUR, {6})}, true}, {LIGHTS, {L(COLOUR, {1})}}}, FAR, FALSE, US, "57/10"},
      {"a red light on a lateral buoy", {{BOYLAT, {}, true}, {LIGHTS, {L(COLOUR, {3})}}}, FAR, FALSE, US, "57/11"},
      {"a red light on a red buoy", {{BOYLAT, {L(COLOUR, {3})}, true}, {LIGHTS, {L(COLOUR, {3})}}}, FAR, FALSE, US, "57/11"},
      {"a red light alone near", {{LIGHTS, {L(COLOUR, {3})}}}, NEAR, FALSE, US, "57/2"},
      {"a red light alone far", {{LIGHTS, {L(COLOUR, {3})}}}, FAR, FALSE, US, "64/1"},
      {"a red light alone, large symbols near", {{LIGHTS, {L(COLOUR, {3})}}}, NEAR, TRUE, US, "51/2"},
      {"a light of CATLIT 8", {{LIGHTS, {L(COLOUR, {3}), L(CATLIT, {8})}}}, FAR, FALSE, US, "57/0"},
      {"a sectored light", {{LIGHTS, {L(COLOUR, {1}), Deg(SECTR1, 10), Deg(SECTR2, 50)}}}, FAR, FALSE, US, "55/52"},
      {"INT: a red can lateral buoy far", {redCan}, FAR, FALSE, INT, "60/34"},
      {"INT: the same near", {redCan}, NEAR, FALSE, INT, "53/38"},
      {"INT: large symbols near", {redCan}, NEAR, TRUE, INT, "52/38"},
      {"INT: a lateral buoy of no shape keeps the conical form", {red}, FAR, FALSE, INT, "60/57"},
      {"INT: a red barrel lateral buoy keeps the conical form", {{BOYLAT, {L(COLOUR, {3}), E(BOYSHP, 6)}}}, FAR, FALSE, INT, "60/57"},
      {"INT: a north cardinal pillar", {{BOYCAR, {L(COLOUR, {2, 6}), E(BOYSHP, 4), E(11, 1)}}}, FAR, FALSE, INT, "60/82"},
      {"INT: a lateral beacon without colours: a stake", {{BCNLAT, {E(BCNSHP, 1)}}}, FAR, FALSE, INT, "60/18"},
      {"INT: a tower beacon near", {{BCNLAT, {E(BCNSHP, 3)}}}, NEAR, FALSE, INT, "53/23"},
      {"INT: a red cone topmark far", {{TOPMAR, {L(COLOUR, {3}), E(TOPSHP, 1)}}}, FAR, FALSE, INT, "60/153"},
      {"INT: a lone white light far", {{LIGHTS, {L(COLOUR, {1})}}}, FAR, FALSE, INT, "64/21"},
      {"INT: a lone light in large symbols near lies past its table", {{LIGHTS, {L(COLOUR, {1})}}}, NEAR, TRUE, INT, "none"},
      {"no presentation: no symbol", {red}, FAR, FALSE, (PL_PRESENTATION)0, "none"},
  };
  for (const Case& c : cases) {
    Map map;
    map.Load(88, c.group, c.range);
    Canvas canvas(1024, 768);
    Group g;
    Navaids(map, &canvas.gc, c.p, c.oe, &g);
    // Has to be an ASSERT, because back() on an empty list is undefined.
    ASSERT_EQ(c.group.size(), g.symbols.size()) << c.what;
    EXPECT_EQ(c.last, Id(g.symbols.back().sBitmap)) << c.what;
  }
}

TEST_F(NavaidSymbols, InstallationBuoysUnderInt)
{
  struct Case {
    std::vector<Value> attrs;
    const char* symbol;  // far, small symbols
  };
  // Shape is looked at first and colour then picks a form within it. Combinations without a form
  // of their own share 60/134: a white barrel and a pillar of two colours both end there.
  const Case cases[] = {
      {{E(BOYSHP, 6)}, "60/20"},                        // barrel, no colours
      {{E(BOYSHP, 6), L(COLOUR, {2})}, "60/30"},        // black
      {{E(BOYSHP, 6), L(COLOUR, {1})}, "60/134"},       // white: no form of its own
      {{E(BOYSHP, 2), L(COLOUR, {3})}, "60/50"},        // can, red
      {{E(BOYSHP, 2), L(COLOUR, {8})}, "60/54"},        // can, brown
      {{E(BOYSHP, 7)}, "60/124"},                       // super-buoy
      {{E(BOYSHP, 1)}, "60/56"},                        // conical
      {{E(BOYSHP, 3)}, "60/90"},                        // spherical
      {{E(BOYSHP, 8)}, "60/107"},                       // ice buoy
      {{E(BOYSHP, 4), L(COLOUR, {4})}, "60/132"},       // pillar, green
      {{E(BOYSHP, 4), L(COLOUR, {3, 4})}, "60/134"},    // two colours
  };
  for (const Case& c : cases) {
    Map map;
    map.Load(88, {{BOYINB, c.attrs}});
    Canvas canvas(1024, 768);
    Group g;
    Navaids(map, &canvas.gc, PL_TOGGLE_INT, FALSE, &g);
    ASSERT_EQ(1u, g.symbols.size());
    EXPECT_EQ(c.symbol, Id(g.symbols[0].sBitmap)) << c.symbol;
  }
  Map us;
  // Both buoys carry COLOUR alone, as points of one class on a card must. They belong to no group,
  // so each is judged by itself: green gives 143 and yellow 141.
  us.Load(88, {{BOYINB, {L(COLOUR, {4})}}, {BOYINB, {L(COLOUR, {6})}}});
  Canvas canvas(1024, 768);
  Group g;
  Navaids(us, &canvas.gc, PL_TOGGLE_US, FALSE, &g);
  ASSERT_EQ(2u, g.symbols.size());
  EXPECT_EQ("53/143", Id(g.symbols[0].sBitmap));
  EXPECT_EQ("53/141", Id(g.symbols[1].sBitmap));
}

TEST_F(NavaidSymbols, PivotsComeFromTheSymbolsTable)
{
  // No pivot in use here is -1, so the value tells whether the call wrote to p.
  PIXELPOS p{-1, -1};
  EXPECT_EQ("53/142", Id(pl_SymbolOf(PL_TAB_NAVAIDS, 142, &p)));
  EXPECT_EQ(Pivot_Table_Navaids[142].px, p.px);
  EXPECT_EQ(Pivot_Table_Navaids[142].py, p.py);
  // a number at or past the table's count is no symbol, and the pivot is left alone
  p = PIXELPOS{-1, -1};
  // 16 is the first number past the end, the panoramic table having symbols 0 to 15; likewise 6
  // for the large lights.
  EXPECT_EQ("none", Id(pl_SymbolOf(PL_TAB_PANORAMIC, 16, &p)));
  EXPECT_EQ("none", Id(pl_SymbolOf(PL_TAB_OE_NEW_LIGHTS, 6, &p)));
  EXPECT_EQ("none", Id(pl_SymbolOf(PL_TAB_POINT, -1, &p)));
  EXPECT_EQ("none", Id(pl_SymbolOf(54, 0, &p)));  // not a table of the presentation
  EXPECT_EQ(-1, p.px);
}

// ---- light sectors and groups

using LightSectors = Tables;

// Whether a pixel lies near the point r pixels out along the reciprocal of bearing s.
bool Drawn(const Canvas& c, double s, int r, GL_COLOUR colour)
{
  // With y counted upwards, bearing 0 gives -90 degrees, straight down, and bearing 90 gives -180,
  // to the left. The light is thus seen from the opposite side, since sector limits are bearings
  // towards the light.
  const double a = (-90.0 - s) * M_PI / 180;
  const int x = 512 + (int)lround(r * cos(a)), y = 384 + (int)lround(r * sin(a));
  // The nine pixels around the point allow for rounding, both here and in the arc that was drawn.
  for (int dx = -1; dx <= 1; dx++)
    for (int dy = -1; dy <= 1; dy++)
      if (c.AtXY(x + dx, y + dy) == colour) return true;
  return false;
}

TEST_F(LightSectors, TheNarrowerOfOverlappingSectorsDrawnFurtherOut)
{
  Map map;
  // white 0 to 90, red 30 to 60, one group
  map.Load(88, {{LIGHTS, {L(COLOUR, {1}), Deg(SECTR1, 0), Deg(SECTR2, 90)}, true},
                {LIGHTS, {L(COLOUR, {3}), Deg(SECTR1, 30), Deg(SECTR2, 60)}}});
  Canvas canvas(1024, 768);
  Group g;
  Navaids(map, &canvas.gc, PL_TOGGLE_US, FALSE, &g);
  ASSERT_EQ(CH2_SUCCESS, g.last);
  const GL_COLOUR WHITE = 0x0B0B, RED = 0x0909, LIMIT = 0x0808;
  // Bearing 15 lies in the white sector alone, 45 in both and 75 again in white alone. Checking
  // the other radius too shows that the arcs were moved and not drawn twice.
  EXPECT_TRUE(Drawn(canvas, 15, 60, WHITE));  // the wider at 60
  EXPECT_FALSE(Drawn(canvas, 15, 90, WHITE));
  EXPECT_TRUE(Drawn(canvas, 45, 90, RED));  // the narrower at 90
  EXPECT_FALSE(Drawn(canvas, 45, 60, RED));
  EXPECT_FALSE(Drawn(canvas, 75, 90, RED));
  // the limits: dashed, from 5 to 145 pixels out
  int limit = 0;
  // 139 radii are tried along the limit at bearing 30. More than 50 hits show that a line is
  // there, and fewer than 139 that it has gaps, even with the tolerance of Drawn.
  for (int r = 6; r <= 144; r++) limit += Drawn(canvas, 30, r, LIMIT);
  EXPECT_GT(limit, 50);
  EXPECT_LT(limit, 139);
  EXPECT_FALSE(Drawn(canvas, 30, 150, LIMIT));
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST_F(LightSectors, AllRoundLightsAndNoSectorsWhenSwitchedOff)
{
  // Equal limits and a missing second limit both mean a light visible all round, drawn as a full
  // circle 30 pixels out instead of an arc at 60.
  for (const auto& limits : {std::vector<Value>{Deg(SECTR1, 40), Deg(SECTR2, 40)}, std::vector<Value>{Deg(SECTR1, 40)}}) {
    Map map;
    std::vector<Value> a = limits;
    a.push_back(L(COLOUR, {4}));
    map.Load(88, {{LIGHTS, a}});
    Canvas canvas(1024, 768);
    Group g;
    Navaids(map, &canvas.gc, PL_TOGGLE_US, FALSE, &g);
    const GL_COLOUR GREEN = 0x0A0A;
    for (double s : {0.0, 100.0, 200.0, 300.0}) {
      EXPECT_TRUE(Drawn(canvas, s, 30, GREEN)) << s;
      EXPECT_FALSE(Drawn(canvas, s, 60, GREEN)) << s;
    }
  }
  Map map;
  map.Load(88, {{LIGHTS, {L(COLOUR, {4}), Deg(SECTR1, 0), Deg(SECTR2, 90)}}});
  Canvas canvas(1024, 768);
  Group g;
  Navaids(map, &canvas.gc, PL_TOGGLE_US, FALSE, &g, PL_TOGGLE_OFF);
  // The navaid grouping paints sectors but leaves printing the symbol to its caller, so with
  // sectors off the canvas stays empty although a symbol was chosen.
  EXPECT_EQ(0, canvas.Count());
  EXPECT_EQ("64/2", Id(g.symbols[0].sBitmap));  // a plain flare: the sector was not read
}

TEST_F(LightSectors, AGroupHoldsThirtyMembersAndIsClearedAtItsEnd)
{
  for (uint8_t cls : {LIGHTS, TOPMAR}) {
    // The 31 flagged points and the buoy after them form one group of 32. The 31st member is
    // refused, which leaves 30 symbols; lights and topmarks are tried in turn because their data
    // is kept separately.
    std::vector<Pt> group(31, Pt{cls, {L(COLOUR, {3})}, true});
    group.push_back(Pt{BOYLAT, {}});
    Map map;
    map.Load(88, group);
    Canvas canvas(1024, 768);
    Group g;
    Navaids(map, &canvas.gc, PL_TOGGLE_US, FALSE, &g);
    EXPECT_EQ(PL_ERR_GROUP_FULL, g.last) << (int)cls;
    EXPECT_EQ(30u, g.symbols.size());
  }
  // two groups one after the other: the second's light does not stand on the first's buoy
  Map map;
  // The first light stands on the buoy and gets 57/10. Its flag is clear and ends the group, so
  // the same light straight after it gets the plain flare 64/0.
  map.Load(88, {{BOYSPP, {}, true}, {LIGHTS, {L(COLOUR, {1})}}, {LIGHTS, {L(COLOUR, {1})}}});
  Canvas canvas(1024, 768);
  Group g;
  Navaids(map, &canvas.gc, PL_TOGGLE_US, FALSE, &g);
  ASSERT_EQ(3u, g.symbols.size());
  EXPECT_EQ("57/10", Id(g.symbols[1].sBitmap));
  EXPECT_EQ("64/0", Id(g.symbols[2].sBitmap));
  NAVAID_GROUPDATA ng;
  LIGHT_GROUPDATA lg;
  pl_ClearNavaidGroupData(&ng);
  pl_ClearLightGroupData(&lg);
  EXPECT_EQ(-1, ng.iIndex);
  // 29 is the last of the 30 members, so checking it shows that the clearing reaches the end of
  // the array. An index of -1 means that no member is stored yet.
  EXPECT_EQ(255, ng.ucObjtype[29]);
  EXPECT_EQ(255u, ng.sNavaidData[29].ulCatcam);
  EXPECT_EQ(-1, lg.iIndex);
  EXPECT_EQ(-1, lg.sSectorData[0].fSectr1);
  EXPECT_EQ(255u, lg.sLightData[0].ulLitvis[14]);
}

// ---- the other point layers

using PointSymbols = Tables;

struct Chosen {
  std::string symbol, text;
};

// Loads a card of one point and returns what plr_GetPointData chooses for it, without drawing. The
// rotation is given in degrees and converted, as the settings take radians.
Chosen Choose(uint8_t code, const Pt& p, float range, BOOL oe, PL_PRESENTATION pres, PL_DISPLAYMODE mode = PL_DISPMODE_DAY,
              double rotationDeg = 0)
{
  Map map;
  map.Load(code, {p}, range);
  // Being static, it still holds the previous case's symbol and text, so a chooser that leaves a
  // field unset shows up as a leftover from the case before.
  static PL_POINT_SYMBOL s;
  const PL_POINT_SETTINGS set = {oe, pres, mode, rotationDeg * M_PI / 180, &map.texts, 0};
  FEATURECONTEXT2 f;
  ERRORCODE e = 0;
  EXPECT_FALSE(Jumps([&] {
    EXPECT_TRUE(map.Next(&f));
    e = plr_GetPointData(&map.m, &f, code, &set, &s);
  }));
  EXPECT_EQ(CH2_SUCCESS, e);
  return Chosen{Id(s.sBitmap), s.ucText};
}

TEST_F(PointSymbols, ByLayerClassAndAttributes)
{
  const float FAR = 1, NEAR = 0.25f;
  const PL_PRESENTATION US = PL_TOGGLE_US, INT = PL_TOGGLE_INT;
  const PL_DISPLAYMODE NIGHT = PL_DISPMODE_NIGHT, DAY = PL_DISPMODE_DAY;
  struct Case {
    const char* what;
    uint8_t code;
    Pt p;
    float range;
    BOOL oe;
    PL_PRESENTATION pres;
    PL_DISPLAYMODE mode;
    Chosen chosen;
  };
  // The first list value decides: {14, 4} is "Co" and not "S". A second attribute can refine it:
  // CATLMK 7 is 55/30, but 55/29 with FUNCTN 30. Night keeps the table and changes the number, as
  // with the rock awash, 56/2 by day and 56/9 at night. Seabed points give letters and no symbol.
  const Case cases[] = {
      {"an obstruction at night far", 92, {OBSTRN, {}}, FAR, FALSE, US, NIGHT, {"56/8", ""}},
      {"an obstruction by day near", 92, {OBSTRN, {}}, NEAR, FALSE, US, DAY, {"58/0", ""}},
      {"an obstruction at night, large symbols near", 92, {OBSTRN, {}}, NEAR, TRUE, US, NIGHT, {"61/9", ""}},
      {"a landmark under US", 64, {LNDMRK, {L(CATLMK, {7})}}, FAR, FALSE, US, DAY, {"55/21", ""}},
      {"a landmark of large symbols", 64, {LNDMRK, {}}, FAR, TRUE, US, DAY, {"50/21", ""}},
      {"INT: a cairn landmark", 64, {LNDMRK, {L(CATLMK, {1})}}, FAR, FALSE, INT, DAY, {"53/152", ""}},
      {"INT: a chimney", 64, {LNDMRK, {L(CATLMK, {3})}}, FAR, FALSE, INT, DAY, {"55/5", ""}},
      {"INT: a cross of worship", 64, {LNDMRK, {L(CATLMK, {7}), L(FUNCTN, {30})}}, FAR, FALSE, INT, DAY, {"55/29", ""}},
      {"INT: a cross", 64, {LNDMRK, {L(CATLMK, {7})}}, FAR, FALSE, INT, DAY, {"55/30", ""}},
      {"INT: a tower as a dwelling", 64, {LNDMRK, {L(CATLMK, {17}), L(FUNCTN, {20})}}, FAR, FALSE, INT, DAY, {"55/4", ""}},
      {"INT: a tower", 64, {LNDMRK, {L(CATLMK, {17})}}, FAR, FALSE, INT, DAY, {"55/47", ""}},
      {"INT: a landmark of an unknown category", 64, {LNDMRK, {L(CATLMK, {250})}}, FAR, FALSE, INT, DAY, {"55/21", ""}},
      {"INT: a building of function 22", 64, {BUISGL, {L(FUNCTN, {22})}}, FAR, FALSE, INT, DAY, {"55/42", ""}},
      {"INT: a silo", 64, {SILTNK, {E(CATSIL, 3)}}, FAR, FALSE, INT, DAY, {"55/47", ""}},
      {"a control point without a category", 28, {CTRPNT, {}}, FAR, FALSE, INT, DAY, {"none", ""}},
      {"INT: a control point of category 2", 28, {CTRPNT, {E(CATCTR, 2)}}, FAR, FALSE, INT, DAY, {"55/31", ""}},
      {"US: a control point of category 2", 28, {CTRPNT, {E(CATCTR, 2)}}, FAR, FALSE, US, DAY, {"55/8", ""}},
      {"US: a pilot boarding place", 128, {PILBOP, {}}, FAR, FALSE, US, DAY, {"55/33", ""}},
      {"US: a rescue station", 128, {RSCSTA, {}}, FAR, FALSE, US, DAY, {"55/38", ""}},
      {"INT: a rescue station", 128, {RSCSTA, {}}, FAR, FALSE, INT, DAY, {"55/36", ""}},
      {"INT: a coastguard station", 128, {CGUSTA, {}}, FAR, FALSE, INT, DAY, {"55/3", ""}},
      {"INT: another service", 128, {LNDMRK, {}}, FAR, FALSE, INT, DAY, {"55/17", ""}},
      {"sand", 84, {SBDARE, {L(NATSUR, {4})}}, FAR, FALSE, US, DAY, {"none", "S"}},
      {"coral", 84, {SBDARE, {L(NATSUR, {14, 4})}}, FAR, FALSE, US, DAY, {"none", "Co"}},
      {"a seabed of an unknown nature", 84, {SBDARE, {L(NATSUR, {200})}}, FAR, FALSE, US, DAY, {"none", ""}},
      {"weed", 84, {WEDKLP, {}}, FAR, FALSE, US, DAY, {"none", "Wd"}},
      {"a rock awash far", 124, {UWTROC, {E(WATLEV, 3)}}, FAR, FALSE, US, DAY, {"56/2", ""}},
      {"the same at night", 124, {UWTROC, {E(WATLEV, 3)}}, FAR, FALSE, US, NIGHT, {"56/9", ""}},
      {"a rock awash near", 124, {UWTROC, {E(WATLEV, 3)}}, NEAR, FALSE, US, DAY, {"58/3", ""}},
      {"a rock of no water level", 124, {UWTROC, {}}, NEAR, TRUE, US, DAY, {"61/2", ""}},
      {"a dangerous wreck far", 176, {WRECKS, {E(CATWRK, 2)}}, FAR, FALSE, US, DAY, {"56/6", ""}},
      {"the same at night near", 176, {WRECKS, {E(CATWRK, 2)}}, NEAR, FALSE, US, NIGHT, {"58/12", ""}},
      {"a wreck of category 5", 176, {WRECKS, {E(CATWRK, 5)}}, NEAR, FALSE, US, DAY, {"58/8", ""}},
      {"a ramp", 136, {SLCONS, {E(CATSLC, 12)}}, FAR, FALSE, US, DAY, {"55/34", ""}},
      {"another shoreline construction", 136, {SLCONS, {E(CATSLC, 1)}}, FAR, FALSE, US, DAY, {"none", ""}},
      {"a shoreline point of another class", 136, {LNDMRK, {}}, FAR, FALSE, US, DAY, {"55/27", ""}},
      {"US: a mooring", 104, {MORFAC, {E(CATMOR, 7)}}, FAR, FALSE, US, DAY, {"55/26", ""}},
      {"INT: a red can mooring buoy far", 104, {MORFAC, {E(CATMOR, 7), E(BOYSHP, 2), L(COLOUR, {3})}}, FAR, FALSE, INT, DAY, {"60/50", ""}},
      {"INT: a mooring buoy of no form near", 104, {MORFAC, {E(CATMOR, 7), L(COLOUR, {1, 2})}}, NEAR, FALSE, INT, DAY, {"53/138", ""}},
      {"a route point of another class", 148, {LNDMRK, {}}, FAR, FALSE, US, DAY, {"59/25", ""}},
      {"a route point without traffic", 148, {RCTLPT, {Deg(ORIENT, 100)}}, FAR, TRUE, US, DAY, {"62/0", ""}},
      {"a route point pointing past north", 148, {RCTLPT, {Deg(ORIENT, 400)}}, FAR, FALSE, US, DAY, {"none", ""}},
      {"a cultural feature", 32, {LNDMRK, {}}, FAR, FALSE, US, DAY, {"55/9", ""}},
      {"a layer of the point table's rows", 20, {LNDMRK, {}}, FAR, FALSE, US, DAY, {"55/2", ""}},
      {"a layer with no symbol", 44, {LNDMRK, {}}, FAR, FALSE, US, DAY, {"none", ""}},
      {"an annotation of another class", 16, {LNDMRK, {T(OBJNAM, TEXT_NAME)}}, FAR, FALSE, US, DAY, {"55/10", "Pier"}},
  };
  for (const Case& c : cases) {
    const Chosen got = Choose(c.code, c.p, c.range, c.oe, c.pres, c.mode);
    EXPECT_EQ(c.chosen.symbol, got.symbol) << c.what;
    EXPECT_EQ(c.chosen.text, got.text) << c.what;
  }
}

TEST_F(PointSymbols, PanoramicPhotosByOrientationOnATurnedChart)
{
  struct Case {
    double orient, rotation;
    const char* symbol;
  };
  // The chart's rotation is taken from the orientation and the rest rounded to the nearest of 16
  // steps of 22.5 degrees. 100 - 30 = 70 is 3.1 steps, symbol 3; 350 is 15.6, which rounds to 16
  // and wraps to 0; 5 - 30 becomes 335, 14.9 steps, symbol 15.
  const Case cases[] = {{100, 30, "65/3"}, {100, 0, "65/4"}, {10, 0, "65/0"}, {350, 0, "65/0"}, {100, -30, "65/6"}, {5, 30, "65/15"}};
  for (const Case& c : cases)
    EXPECT_EQ(c.symbol, Choose(184, {PANPHO, {Deg(ORIENT, c.orient)}}, 1, FALSE, PL_TOGGLE_US, PL_DISPMODE_DAY, c.rotation).symbol)
        << c.orient << " " << c.rotation;
  EXPECT_EQ("66/0", Choose(184, {PANPHO, {}}, 1, TRUE, PL_TOGGLE_US).symbol);
  EXPECT_EQ("none", Choose(184, {LNDMRK, {}}, 1, FALSE, PL_TOGGLE_US).symbol);
}

TEST_F(PointSymbols, TheObjectInformationPivotsWhenAsked)
{
  Map map;
  map.Load(128, {{CGUSTA, {}}});
  static PL_POINT_SYMBOL s;
  // No texts are passed, which will do for a class whose symbol needs none.
  const PL_POINT_SETTINGS set = {FALSE, PL_TOGGLE_INT, PL_DISPMODE_DAY, 0, nullptr, 0};
  FEATURECONTEXT2 f;
  ASSERT_FALSE(Jumps([&] {
    ASSERT_TRUE(map.Next(&f));
    ASSERT_EQ(CH2_SUCCESS, plr_ProcessPointLayer(&map.m, &f, 128, &set, TRUE, &s));
    EXPECT_EQ("55/3", Id(s.sBitmap));
    EXPECT_EQ(Pivot_Table_Point_ObjInfo[3].px, s.sPivotPos.px);
    EXPECT_EQ(Pivot_Table_Point_ObjInfo[3].py, s.sPivotPos.py);
    // The same feature is processed again with the flag off, so the pivot is the one thing that
    // may change.
    ASSERT_EQ(CH2_SUCCESS, plr_ProcessPointLayer(&map.m, &f, 128, &set, FALSE, &s));
    EXPECT_EQ(Pivot_Table_Point_PLTK[3].px, s.sPivotPos.px);
    // Guards the checks above: if both tables held the same pivot for symbol 3, they could not
    // tell which one was used.
    EXPECT_NE(Pivot_Table_Point_ObjInfo[3].px, Pivot_Table_Point_PLTK[3].px);
  }));
  // Compares addresses: once the calls are over, the current pivot table must again be the normal
  // one, or later drawing would be misplaced.
  EXPECT_EQ(Pivot_Table_Point_PLTK, Pivot_Table_Point);
}

TEST(PointRules, WhatTheCatalogueLeavesUnread)
{
  // traffic points: one-way arrows by ORIENT, two-way ones by ORIENT mod 180
  EXPECT_EQ(5, pl_TrackRouteNumber(RCTLPT, 3, 100));
  // 280 mod 180 is 100, so both directions of a two-way track share one arrow.
  EXPECT_EQ(21, pl_TrackRouteNumber(RCTLPT, 4, 280));
  // Arrows count whole steps of 22.5 degrees from 1, without rounding: 100 gives 4 + 1 = 5 and
  // 359.9 gives 15 + 1 = 16. At 360 the result would be 17, which is refused instead of wrapped,
  // unlike the panoramic symbols.
  EXPECT_EQ(16, pl_TrackRouteNumber(RCTLPT, 3, 359.9f));
  EXPECT_EQ(-1, pl_TrackRouteNumber(RCTLPT, 3, 360));  // past the sixteen arrows
  EXPECT_EQ(-1, pl_TrackRouteNumber(RCTLPT, 4, NAN));
  // With 255 for the traffic the orientation plays no part and the answer is symbol 0.
  EXPECT_EQ(0, pl_TrackRouteNumber(RCTLPT, 255, 100));
  // annotations of the vendor's class by subcat in the annotation category 208
  const uint8_t ANNOTA = 201, PSGIIO = 214;
  EXPECT_EQ(40, pl_AnnotationNumber(ANNOTA, 1, 208));
  EXPECT_EQ(6, pl_AnnotationNumber(ANNOTA, 5, 208));
  EXPECT_EQ(-1, pl_AnnotationNumber(ANNOTA, 4, 208));
  EXPECT_EQ(-1, pl_AnnotationNumber(ANNOTA, 1, 0));
  // A class other than the annotation class gets 10, whatever its subcat; this is the 55/10 seen
  // in the layer cases.
  EXPECT_EQ(10, pl_AnnotationNumber(LNDMRK, 1, 208));
  // port services by catser
  EXPECT_EQ(14, pl_PortServiceNumber(PSGIIO, 1));
  EXPECT_EQ(8, pl_PortServiceNumber(PSGIIO, 53));
  EXPECT_EQ(-1, pl_PortServiceNumber(PSGIIO, 54));
  EXPECT_EQ(-1, pl_PortServiceNumber(LNDMRK, 1));
}

// ---- the layer drawn

using PointLayer = Tables;

struct Window {
  // Canvas, rotation and centre come before the window information because the constructor passes
  // their addresses to it. A Window should not be copied: the copy's pRotateInfo would still point
  // into the original.
  Canvas canvas{1024, 768};
  GP_ROTCONTEXT rot{};
  POINT centre{512, 384};
  PLTK_WINDOWINFO w;
  PLT_CONSTDBASE db{};
  Window()
  {
    // The rotation must be in a defined state before pltr_InitWL and the database receive its
    // address.
    gr_ResetRotationContext(&rot);
    pltr_InitWL(&w, &canvas.gc, &rot, &centre, &centre);
    // The loop variable is a reference, so it switches the groups themselves on; a point's group
    // that is off would draw nothing.
    for (BOOL& g : w.pltGroupOn) g = TRUE;
    db.DepthUnit = PL_METERS;
    db.pRotateInfo = &rot;
    db.LightSectorsOn = PL_TOGGLE_ON;
    db.OldEyesOn = PL_TOGGLE_OFF;
    db.PresentationType = PL_TOGGLE_US;
    db.DispMode = PL_DISPMODE_DAY;
    db.ChartDetail = PL_DETAILED;
  }
  ERRORCODE Draw(Map& map)
  {
    ERRORCODE e = 0;
    // The result is carried out of the lambda by reference, so that a normal return can be told
    // from a jump and the layer's own code still checked by the caller.
    EXPECT_FALSE(Jumps([&] { e = pltr_DrawPointLayer(&w, &db, &map.m, &map.texts, &map.layer); }));
    return e;
  }
};

// A window of the symbol printed with its pivot on the middle, as the layer should draw it.
void Expect(Canvas* c, UCHAR table, SINT n, SINT x = 512)
{
  PIXELPOS p{};
  pl_SymbolOf(table, n, &p);
  gr_SetTranspAttr(&c->gc, TRUE, 7);
  // The pen marks the corner where printing starts, so the pivot is subtracted to bring the pivot
  // itself onto x, 384.
  gr_SetAbsPenPos(&c->gc, x - p.px, 384 - p.py);
  gr_PrintBitmapWithType(&c->gc, table, (BMAPTABLENDX)n);
}

TEST_F(PointLayer, EverySymbolAtItsPivot)
{
  Map map;
  map.Load(88, {{BOYLAT, {L(COLOUR, {3})}, true}, {LIGHTS, {L(COLOUR, {3})}}, {BCNSPP, {L(COLOUR, {6})}, false, 300}});
  Window win;
  EXPECT_EQ(CH2_SUCCESS, win.Draw(map));
  // Transparent printing with colour 7 stays switched on after the layer, so code that draws next
  // on this context inherits it.
  EXPECT_TRUE(win.canvas.gc.transpflag);
  EXPECT_EQ(7, win.canvas.gc.bmpattrib.transpcolour);
  Canvas want(1024, 768);
  Expect(&want, PL_TAB_NAVAIDS, 142);
  Expect(&want, PL_TAB_LIGHTS, 11);
  Expect(&want, PL_TAB_SMALL_NAVAIDS, 3, 512 + 74);  // 300 map units east: the metres' pixel 74 away
  // Each differing pixel is counted, but just the first five are reported, as one misplaced symbol
  // would otherwise fill the log.
  int differ = 0;
  for (SINT r = 0; r < 768; r++)
    for (SINT c = 0; c < 1024; c++)
      if (want.At(c, r) != win.canvas.At(c, r) && differ++ < 5) ADD_FAILURE() << c << "," << r << " " << want.At(c, r) << " " << win.canvas.At(c, r);
  EXPECT_EQ(0, differ);
  // Without this, two empty canvases would also count as equal.
  EXPECT_GT(want.Count(), 50);
}

TEST_F(PointLayer, TextsSoundingsAndTheGroupLimit)
{
  {  // sand: "S" in font 1 at the point, no symbol
    Map map;
    map.Load(84, {{SBDARE, {L(NATSUR, {4})}}});
    Window win;
    EXPECT_EQ(CH2_SUCCESS, win.Draw(map));
    Canvas want(1024, 768);
    gr_SetColor(&want.gc, 0);
    gr_SetFontType(&want.gc, 1);
    gr_SetAbsPenPos(&want.gc, 512, 384);
    gr_PrintString(&want.gc, "S");
    // The whole pixel buffer is compared, so a stray symbol beside the letter would fail as well.
    EXPECT_EQ(want.words, win.canvas.words);
  }
  {  // an annotation without display control: its symbol alone, moved for its text's length
    Map map;
    map.Load(16, {{LNDMRK, {T(OBJNAM, TEXT_LONG)}}});
    Window win;
    EXPECT_EQ(CH2_SUCCESS, win.Draw(map));
    Canvas want(1024, 768);
    PIXELPOS p{};
    pl_SymbolOf(PL_TAB_POINT, 10, &p);
    gr_SetTranspAttr(&want.gc, TRUE, 7);
    // (3 - 1023) * 3 is -3060, so the pen moves 3,060 pixels to the right; a text of three
    // characters would not move it at all.
    gr_SetAbsPenPos(&want.gc, 512 - p.px - (3 - 1023) * 3, 384 - p.py);  // the text cut to 1,023 bytes
    gr_PrintBitmapWithType(&want.gc, PL_TAB_POINT, 10);
    EXPECT_EQ(want.words, win.canvas.words);
  }
  {  // soundings under full detail follow group 0
    Map map;
    std::vector<Pt> none;
    Window win;
    map.Load(140, {{LNDMRK, {}}});
    win.db.DispMode = PL_DISPMODE_NIGHT;  // figures in colour 15
    win.w.pltGroupOn[0] = FALSE;
    EXPECT_EQ(CH2_SUCCESS, win.Draw(map));
    EXPECT_EQ(0, win.canvas.Count());
    // Loaded again so that the second drawing starts from a fresh map and layer context, with the
    // group switch as the one difference.
    map.Load(140, {{LNDMRK, {}}});
    win.w.pltGroupOn[0] = TRUE;
    EXPECT_EQ(CH2_SUCCESS, win.Draw(map));
    EXPECT_GT(win.canvas.Count(), 0);
  }
  {  // the 31st light ends the layer
    Map map;
    // The points are all flagged, so the group never closes and its 31st light exceeds the 30
    // places. The guards then show that nothing was painted outside the canvas.
    map.Load(88, std::vector<Pt>(31, Pt{LIGHTS, {L(COLOUR, {1})}, true}));
    Window win;
    EXPECT_EQ(PL_ERR_GROUP_FULL, win.Draw(map));
    EXPECT_TRUE(win.canvas.GuardsIntact());
  }
}

TEST_F(PointLayer, ALongTextIsCutAndTerminated)
{
  Map map;
  map.Load(16, {{LNDMRK, {T(OBJNAM, TEXT_LONG)}}});
  static PL_POINT_SYMBOL s;
  // Filled with y first, so that a missing terminator would lengthen the string with y instead of
  // going unnoticed in zeroed static memory.
  memset(s.ucText, 'y', sizeof s.ucText);
  const PL_POINT_SETTINGS set = {FALSE, PL_TOGGLE_US, PL_DISPMODE_DAY, 0, &map.texts, 0};
  FEATURECONTEXT2 f;
  ASSERT_FALSE(Jumps([&] {
    ASSERT_TRUE(map.Next(&f));
    ASSERT_EQ(CH2_SUCCESS, pl_DrawAnnotation(&map.m, &f, &s, &set));
  }));
  // Of the 1,100 characters on the card 1,023 remain, which leaves the last byte of a 1,024 byte
  // text for the terminator.
  EXPECT_EQ(std::string(1023, 'x'), std::string(s.ucText));
}

}  // namespace ch2_points_test

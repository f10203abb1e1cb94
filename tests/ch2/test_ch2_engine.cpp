// The presentation engine's layer loop (layers passed over by id, range and switch, the
// layer-code callback, the draw flags) and the user-detail filter by layer code and class.
#include <gtest/gtest.h>

#include <vector>

#include "ch2_reader.h"
#include "pl_window.h"

namespace ch2_engine_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 11;

// Global because the callback is a plain function without a context of its own; DrawAll empties it
// before each run.
std::vector<UCHAR> g_codes;  // the layer-code callback's calls
void Record(PLTK_WINDOWINFO_PTR, UCHAR code) { g_codes.push_back(code); }

// A map over a chain of empty layers of the codes.
struct Layers {
  File f;
  MAPCONTEXT2 m{};
  explicit Layers(std::initializer_list<UCHAR> codes)
  {
    f.Signature();
    const uint32_t chain = f.Here();
    for (UCHAR c : codes) f.Record(18, LayerBody(c, 0));
    f.Record(0, B32(0xFFFFFFFF));
    Use({{CHART, f.bytes}});
    ch2_ClearMapHeader(&m);
    m.sMapHeader.iChartDeviceId = CHART;
    m.sMapHeader.ulAddrOfTheFirstMapLayerRec = chain;
    ch2_SetAllLayersOn(&m);
  }
};

// Draws every layer; the codes the callback saw, and the last result.
std::vector<UCHAR> DrawAll(MAPCONTEXT2& m, PL_DRAW_FLAGS& flags, ERRORCODE* last = nullptr)
{
  PLTK_WINDOWINFO w;
  GR_CONTEXT gc{};
  POINT rel{}, pix{};
  pltr_InitWL(&w, &gc, nullptr, &rel, &pix);
  w.LayerCodeCallback = Record;
  PLT_CONSTDBASE db{};
  g_codes.clear();
  ERRORCODE e = pltr_DrawLayer(&w, &m, nullptr, &db, TRUE, &flags);
  // TRUE above starts at the head of the chain, FALSE goes on from there. The guard stops a chain
  // that never ends; last is then still CH2_SUCCESS, which a caller's check for
  // CH2_WARN_END_OF_LAYERS reports.
  for (int guard = 0; e == CH2_SUCCESS && guard < 100; guard++) e = pltr_DrawLayer(&w, &m, nullptr, &db, FALSE, &flags);
  if (last != nullptr) *last = e;
  return g_codes;
}

TEST(ChartEngine, LayersPassedOverByIdRangeAndSwitch)
{
  // ids 52 and 76 (code 77 a line of the metadata layer), the cultural (32), lake (56) and
  // relief (112) layers, navaids (88) and a layer of type 3 (91)
  Layers l{52, 77, 32, 56, 112, 88, 91};
  struct Case {
    float range;
    std::vector<UCHAR> drawn;
  };
  // The ranges sit on both sides of the limits: layer 32 is drawn at 4.4 but not at 4.5, layers 56
  // and 112 still at 8.0 but not at 8.5. Layers 52 and 77 are in the chain but in no expected
  // list.
  const Case cases[] = {{4.4f, {32, 56, 112, 88, 91}}, {4.5f, {56, 112, 88, 91}}, {8.0f, {56, 112, 88, 91}}, {8.5f, {88, 91}}};
  for (const Case& c : cases) {
    l.m.sMapView.fRange = c.range;
    PL_DRAW_FLAGS flags{};
    ERRORCODE last = 0;
    EXPECT_EQ(c.drawn, DrawAll(l.m, flags, &last)) << c.range;
    EXPECT_EQ(CH2_WARN_END_OF_LAYERS, last);
    EXPECT_TRUE(flags.bRequiredRedraw);
  }
  l.m.sMapView.fRange = 1;
  // Range 1 is below both limits, so 88 can be missing only through its switch.
  ASSERT_EQ(CH2_SUCCESS, ch2_SetLayerOff(&l.m, 88));
  PL_DRAW_FLAGS flags{};
  EXPECT_EQ((std::vector<UCHAR>{32, 56, 112, 91}), DrawAll(l.m, flags));
}

TEST(ChartEngine, DrawFlagsFollowTheLayerType)
{
  Layers l{88, 89, 89, 76};
  PLTK_WINDOWINFO w;
  POINT rel{}, pix{};
  pltr_InitWL(&w, nullptr, nullptr, &rel, &pix);
  PLT_CONSTDBASE db{};
  PL_DRAW_FLAGS flags{};
  struct Step {
    BOOL first;
    ERRORCODE result;
    UCHAR type;
    BOOL redraw;
  };
  // an empty line layer draws nothing; the skipped metadata layer notes its type alone
  const Step steps[] = {{TRUE, CH2_SUCCESS, 0, FALSE},
                        {FALSE, CH2_SUCCESS, 1, TRUE},
                        {FALSE, CH2_SUCCESS, 1, FALSE},
                        {FALSE, CH2_SUCCESS, 0, FALSE},
                        {FALSE, CH2_WARN_END_OF_LAYERS, 0, TRUE}};
  // flags carries over from step to step, so the order counts. The first 89 changes the type from
  // 0 to 1 and asks for a redraw; the second finds 1 already there and does not. Layer 76 sets the
  // type back to 0 without asking, and the end of the chain asks with the type unchanged.
  for (const Step& s : steps) {
    EXPECT_EQ(s.result, pltr_DrawLayer(&w, &l.m, nullptr, &db, s.first, &flags));
    EXPECT_EQ(s.type, flags.ucLayerType);
    EXPECT_EQ(s.redraw, flags.bRequiredRedraw);
  }
}

enum : UCHAR { ACHARE = 1, COALNE = 29, DEPCNT = 42, OBSTRN = 96, PONTON = 105, LNDARE = 71 };

TEST(ChartEngine, UserDetailFilter)
{
  const SINT NONE = -1;  // no group on
  struct Case {
    const char* what;
    UCHAR cls, code;
    std::vector<int> positions;
    Bytes data;
    SINT groupOn;  // the only group switched on
    BOOL shown;
  };
  // The raw values have different scales: a contour of 100 is 10 m, an obstruction of 3000 is 30
  // m. An obstruction at 30 m answers to group 1, one at 60 m to group 20. RESTRN 1 moves an
  // anchorage from group 13 to 14, yet as the 16th entry it no longer counts and group 13 applies.
  const Case cases[] = {
      {"a depth contour without VALDCO", DEPCNT, 37, {}, {}, 20, FALSE},
      {"a depth contour of 0 m, group 4", DEPCNT, 37, {1}, B32(0), 4, TRUE},
      {"a depth contour of 0 m, group 4 off", DEPCNT, 37, {1}, B32(0), 20, FALSE},
      {"a depth contour of 10 m", DEPCNT, 37, {1}, B32(100), NONE, TRUE},
      {"a depth contour of unknown value", DEPCNT, 37, {1}, B32(0x7FFFFFFF), 20, FALSE},
      {"an anchorage without RESTRN", ACHARE, 13, {}, {}, 13, TRUE},
      {"an anchorage with RESTRN 1", ACHARE, 13, {8}, Counted({3, 1}), 14, TRUE},
      {"an anchorage with RESTRN 1, group 14 off", ACHARE, 13, {8}, Counted({3, 1}), 13, FALSE},
      {"RESTRN 1 as its 16th entry", ACHARE, 13, {8}, Counted({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}), 13, TRUE},
      {"annotation", LNDARE, 16, {}, {}, NONE, TRUE},
      {"relief lines", LNDARE, 113, {}, {}, 20, FALSE},
      {"spot soundings", LNDARE, 140, {}, {}, 0, TRUE},
      {"the coastline", COALNE, 61, {}, {}, 5, TRUE},
      {"the coastline, group 5 off", COALNE, 61, {}, {}, 20, FALSE},
      {"land", LNDARE, 62, {}, {}, NONE, TRUE},
      {"an obstruction at 30 m", OBSTRN, 94, {16}, B32(3000), 1, TRUE},
      {"an obstruction at 60 m", OBSTRN, 94, {16}, B32(6000), 20, TRUE},
      {"an obstruction at 60 m, group 20 off", OBSTRN, 94, {16}, B32(6000), 1, FALSE},
      {"an obstruction without VALSOU", OBSTRN, 94, {}, {}, 20, TRUE},
      {"a pontoon", PONTON, 94, {}, {}, NONE, TRUE},
      {"any other class", LNDARE, 94, {}, {}, 20, TRUE},
      {"any other class, group 20 off", LNDARE, 94, {}, {}, NONE, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use({{CHART, c.data}});
    MAPCONTEXT2 m{};
    m.sRecordContext.sChartContext.ChartId = CHART;
    FEATURECONTEXT2 f{};
    f.sFeatureRecordInfo.ucS57Type = c.cls;
    // Positions count from the top bit: 1 sets 1u << 30 in the first mask and 16 sets 1u << 15.
    // From 32 on the second mask is used, again from its top bit.
    for (int p : c.positions) (p < 32 ? f.sAttributesPresentMask.ulAttributeBitMask1 : f.sAttributesPresentMask.ulAttributeBitMask2) |= 1u << (31 - p % 32);
    f.usLengthOfAttributeData = (UINT16)c.data.size();
    PLTK_WINDOWINFO w{};
    // NONE is -1 and would index in front of the array, so it leaves all groups off.
    if (c.groupOn != NONE) w.pltGroupOn[c.groupOn] = TRUE;
    // Starts as the opposite of what is expected, so a call that leaves it untouched fails.
    BOOL shown = !c.shown;
    EXPECT_EQ(CH2_SUCCESS, pl_ProcessUserChartDetail(&m, &f, c.code, PL_USER, &w, &shown));
    EXPECT_EQ(c.shown, shown);
    // PL_DETAILED shows the object whatever the groups say; the rows just hidden under PL_USER
    // prove it, as shown is FALSE when this call starts.
    EXPECT_EQ(CH2_SUCCESS, pl_ProcessUserChartDetail(&m, &f, c.code, PL_DETAILED, &w, &shown));
    EXPECT_TRUE(shown);
  }
}

}  // namespace ch2_engine_test

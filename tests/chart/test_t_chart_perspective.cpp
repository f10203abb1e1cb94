// The vendor chart in perspective: polylines cut to the visible region, the land areas, land
// points and coast lines of a scripted chart, a read error mid-render, the highway view
// composed with a chart (pause handshake, expedited redraw, terrain tile borders), and the same
// drawing through the 3-D view's services (grid, aids, land lines, the 3-D overlay's order).
#include <gtest/gtest.h>

#include <setjmp.h>

#include <algorithm>
#include <map>
#include <vector>

#include "chart_fixture.h"
#include "g_color.h"
#include "golden.h"
#include "l_sema.h"
#include "chart_metres.h"
#include "t_chart_highway.h"
#include "t_chart_int.h"
#include "t_chart_perspective.h"
#include "t_chart_render.h"
#include "t_chart_view.h"
#include "t_view_split.h"
#include "u_chart_cache.h"
#include "vendor_fake.h"

using namespace chart_test;

namespace {

// Scale 14: the eye 256 m back, 14 << 18 pixels per 2^20 m, heading up at 0 degrees.
constexpr S32 kScale = 14, kEye = 256;

// Base fixture that draws straight into a memory bitmap. buf owns the pixels, bmp describes them
// and v draws into them, so a test that changes v's centre, scale or eye changes where Pixel looks
// as well.
class PerspectivePane : public ChartTest {
 protected:
  // Two 16-bit pixels share one U32, hence half the pixel count.
  std::vector<U32> buf = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP bmp{};
  NAV_VIEW_INFO v{};
  void SetUp() override
  {
    ChartTest::SetUp();
    G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &bmp, buf.data());
    // Drawn counts whatever differs from this 0, so a line in a colour whose value is 0 would go
    // unnoticed.
    G_BMP_vSet(&bmp, 0);
    v.pBitmap = &bmp;
    gr_InitGC(&v.GrContext, PIXELDIM{SCREEN_WIDTH, SCREEN_HEIGHT}, (VSCREENPTR)bmp.pBuffer);
    gr_SetPatternStatus(&v.GrContext, FALSE);
    gr_ResetRotationContext(&v.RotContext);
    v.nChartScale = kScale;
    v.nEyeOffsetMM = kEye;
    // 14 << 18 is 3670016, which over 2^20 m gives 3.5 pixels a metre before the perspective
    // shrinks it.
    v.nPixelsPerMMM = 14 << (32 - kScale);
    v.CenterOffset = POINT{400, 551};
  }
  // Points count y upwards from the bottom row while the bitmap counts rows downwards, so y 0
  // reads row SCREEN_HEIGHT - 1. Pass only points that project onto the screen.
  COLOR At(POINT p) { return G_PIXEL_colorGetPhysicalPixel(&bmp, p.x, SCREEN_HEIGHT - 1 - p.y); }
  // The pixel of a point relative to the centre.
  POINT Pixel(POINT rel) const
  {
    // Converts its by-value copy in place with the same rotation, centre, scale and eye as the
    // drawing. A test that draws through another view must first copy that view into v, or it
    // reads the wrong pixels.
    U_NAV_vConvertMMToHighwayViewPixel(&rel, 0, &v.RotContext, &v.CenterOffset, v.nPixelsPerMMM, v.nEyeOffsetMM);
    return rel;
  }
  // Scans the whole bitmap, so a result of 0 proves that nothing at all was drawn, not just that
  // one expected pixel stayed empty. The cast is there because the pixel reader takes a non-const
  // bitmap.
  U32 Drawn() const
  {
    U32 n = 0;
    for (S32 y = 0; y < SCREEN_HEIGHT; y++)
      for (S32 x = 0; x < SCREEN_WIDTH; x++) n += G_PIXEL_colorGetPhysicalPixel((BITMAP*)&bmp, x, y) != 0;
    return n;
  }
};

// A drawn case is judged by one pixel in the middle of the visible part, a dropped case by the
// whole bitmap being empty.
TEST_F(PerspectivePane, PolylinesKeepOnlyTheirVisibleParts)
{
  struct Case {
    const char* what;
    POINT a, b;
    bool drawn;
    POINT on;  // a point of the segment whose pixel must be drawn
  } cases[] = {
      {"wholly visible", {0, 0}, {0, 512}, true, {0, 256}},
      {"across the view, both ends outside the side lines", {-2000, 512}, {2000, 512}, true, {0, 512}},
      {"entering from behind the back line", {0, -1000}, {0, 512}, true, {0, 256}},
      {"both ends beyond the right line", {2000, 0}, {2000, 512}, false, {}},
      {"both ends behind the back line", {0, -1000}, {50, -1000}, false, {}},
      {"both between the side lines and beyond the horizon", {0, 1100}, {100, 1100}, false, {}},
  };
  const COLOR c = VENDOR_PALETTE_color(PERSPECTIVE_COAST_COLOUR);
  for (const Case& k : cases) {
    // Cleared for each case, otherwise a line left by an earlier case would make the later "not
    // drawn" cases fail.
    G_BMP_vSet(&bmp, 0);
    // The polyline call takes no colour, so it must be set in the context beforehand.
    gr_SetColor(&v.GrContext, PERSPECTIVE_COAST_COLOUR);
    const POINT pts[] = {k.a, k.b};
    T_CHART_vDrawPerspectivePolyline(&v, pts, 2);
    if (k.drawn) {
      EXPECT_EQ(At(Pixel(k.on)), c) << k.what;
    } else {
      EXPECT_EQ(Drawn(), 0u) << k.what;
    }
  }
}

// The scripted chart, in metres around the origin: a land area ahead (layer 58), a land point
// (60) and a coast line across the view (61). The feature points are the chosen view's pixels.
struct Feature {
  // The script is kept in metres. It becomes pixels only when the vendor double is read, through
  // whichever map context the caller passes in.
  S32 nLayer;
  T_CHART_FEATURE_TYPE eType;
  std::vector<POINT> mm;
  S32 objectType = 0;
  // Attribute code to its values. A code left out here reads as zero values, which is how an
  // absent attribute is scripted.
  std::map<U32, std::vector<U32>> attributes = {};
};
// The vendor callbacks are plain functions without captures, so the script and everything they
// record has to be global. PerspectiveChart::SetUp resets all of it, which keeps one test's
// features out of the next.
inline std::vector<Feature> g_features;
// What the presentation library was given for the navigation aids.
inline std::vector<POINT> g_navaidPixels;
inline std::vector<LIGHT_DATA> g_lights;
inline std::vector<NAVAID_DATA> g_navaids;
// Shared by the navaid and the light callback: it gives the sum of both, not which of them ran.
inline int g_groupClears = 0;

inline const Feature* NthOfLayer(S32 nLayer, U32 i)
{
  // i counts features of the asked layer only, because && evaluates i-- just when the layer
  // matches. With layers 58, 60, 61 in the list, index 0 of layer 60 is the second entry; swapping
  // the two conditions would break that.
  for (const Feature& f : g_features)
    if (f.nLayer == nLayer && i-- == 0) return &f;
  return nullptr;
}
// -1 equals no scripted layer, so no error is raised until a test names one.
inline int g_jumpAtLayer = -1;  // a chart read error when this layer is read

inline const T_CHART_VENDOR* LandVendor()
{
  // Built once, from a copy of g_fakeVendor, and shared by all tests through one lasting address.
  // Behaviour that varies by test therefore goes through the globals, not through this table.
  static T_CHART_VENDOR s = [] {
    T_CHART_VENDOR t = g_fakeVendor;
    t.u32Features = [](const MAPCONTEXT2*, S32 nLayer) -> U32 {
      U32 n = 0;
      for (const Feature& f : g_features) n += f.nLayer == nLayer;
      return n;
    };
    t.bFeature = [](const MAPCONTEXT2* m, S32 nLayer, U32 i, T_CHART_FEATURE* out) -> BOOLEAN {
      // Jumps out of the vendor call into the buffer that the renderer must have armed with
      // setjmp. It stands before anything else in the callback so that no object with a destructor
      // is skipped here.
      if (nLayer == g_jumpAtLayer) longjmp(*U_CHART_CACHE_pJumpBuffer(), 1);
      for (const Feature& f : g_features) {
        // The same counting as in NthOfLayer: a feature of another layer must not use up the
        // index, so the layer is tested before i--.
        if (f.nLayer != nLayer || i-- != 0) continue;
        *out = T_CHART_FEATURE{};
        out->eType = f.eType;
        out->s32ObjectType = f.objectType;
        out->u32Points = (U32)f.mm.size();
        for (U32 j = 0; j < out->u32Points; j++) T_CHART_vConvertMMtoRelPixel(m, &f.mm[j], &out->aPoints[j]);
        return TRUE;
      }
      return FALSE;
    };
    // Copies at most nMax values and returns how many it copied. {1, 2, 6} gives 3 with room for
    // three and 2 with room for two; an unknown feature or code gives 0.
    t.u32Attribute = [](const MAPCONTEXT2*, S32 nLayer, U32 i, U32 code, U32* out, U32 nMax) -> U32 {
      const Feature* f = NthOfLayer(nLayer, i);
      if (!f || !f->attributes.count(code)) return 0;
      const std::vector<U32>& vals = f->attributes.at(code);
      U32 n = 0;
      for (; n < vals.size() && n < nMax; n++) out[n] = vals[n];
      return n;
    };
    t.pl_ClearNavaidGroupData = [](NAVAID_GROUPDATA*) { g_groupClears++; };
    t.pl_ClearLightGroupData = [](LIGHT_GROUPDATA*) { g_groupClears++; };
    // Only records where the aid was placed and puts nothing on the bitmap. Pixels seen at a light
    // come from the picture chosen by pl_ProcessLightBitmaps.
    t.pl_DrawNavaids = [](const MAPCONTEXT2*, S32, U32, T_CHART_NAVAID_WORK*, GR_CONTEXT*, S32 x, S32 y) -> S32 {
      g_navaidPixels.push_back(POINT{x, y});
      return VENDOR_OK;
    };
    // a light gets the tide-station picture, any other aid none
    t.pl_ProcessLightBitmaps = [](const MAPCONTEXT2*, UCHAR, const LIGHT_DATA* l, PIXELPOS* p, PL_PRESENTATION, BOOL, BOOL) {
      // Copied by value, since the test looks at the record after the render has returned.
      g_lights.push_back(*l);
      *p = PIXELPOS{10, 10};
      return GBITMAPID{GR_BITMAP_TIDE, 0, 1, 1};
    };
    t.pl_ProcessNavaidBitmaps = [](const MAPCONTEXT2*, UCHAR, const NAVAID_DATA* n, PIXELPOS*, PL_PRESENTATION, BOOL) {
      g_navaids.push_back(*n);
      return GBITMAPID{0, PL_NO_SYMBOL, 1, 1};
    };
    return t;
  }();
  return &s;
}

class PerspectiveChart : public PerspectivePane {
 protected:
  // The renderers must be given this very context: the features are turned into its pixels and
  // have to be turned back with the same view.
  MAPCONTEXT2 map{};
  void SetUp() override
  {
    PerspectivePane::SetUp();
    ResetVendorFake();
    g_features = {
        {PERSPECTIVE_LAYER_LAND, VENDOR_FEATURE_AREA, {{-100, 200}, {100, 200}, {100, 400}, {-100, 400}, {-100, 200}}},
        {PERSPECTIVE_LAYER_LAND_POINTS, VENDOR_FEATURE_POINT, {{0, 700}}},
        {PERSPECTIVE_LAYER_COAST, VENDOR_FEATURE_LINE, {{-2000, 512}, {2000, 512}}},
    };
    g_jumpAtLayer = -1;
    g_navaidPixels.clear(), g_lights.clear(), g_navaids.clear();
    g_groupClears = 0;
    // Installed before the view is chosen, so that set-up and test body meet the same vendor
    // table.
    T_CHART_vSetVendorForTest(LandVendor());
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    T_CHART_vInitializeMapContext(&map, 2048, 1536);
    S32 nSuit = 0;
    BOOLEAN bCovered = FALSE;
    // The chart is chosen at scale 12 for a pane of scale 14, so chart pixels and pane pixels
    // differ and a mix-up of the two shows. A fatal failure here makes gtest skip the test body,
    // so nothing is checked on a map without a view.
    ASSERT_EQ(T_CHART_eChooseView(CHART_FILETYPE_NV2, kScale - 2, &v.ptOffsetCenterMM, &map, &v.ptCenterRel, 8, &nSuit, &bCovered,
                                  FALSE),
              CHART_RENDERED);
  }
  void TearDown() override
  {
    // Taken out before the base tear-down, so that the double and its global script do not reach
    // tests of other fixtures.
    T_CHART_vSetVendorForTest(nullptr);
    ChartTest::TearDown();
  }
};

TEST_F(PerspectiveChart, ViewPixelsAndMetresConvertBothWays)
{
  // The origin, both sign combinations and a far corner. One metre of difference is allowed for
  // rounding to whole pixels and back.
  for (POINT mm : {POINT{0, 0}, POINT{-750, 300}, POINT{1234, -4321}, POINT{99000, -99000}}) {
    POINT rel{}, back{};
    T_CHART_vConvertMMtoRelPixel(&map, &mm, &rel);
    T_CHART_vConvertRelPixelToMM(&map, &rel, &back);
    EXPECT_NEAR(back.x, mm.x, 1) << mm.x;
    EXPECT_NEAR(back.y, mm.y, 1) << mm.y;
  }
}

// The two passes draw over each other on one bitmap. The points checked along x = 0 are chosen
// between features: the area covers y 200 to 400, the coast is at 512 and the land point at 700,
// so 450 must stay empty.
TEST_F(PerspectiveChart, LandFillsAreasAndSetsPointsThenTheLinePassDrawsCoasts)
{
  EXPECT_EQ(T_CHART_eRenderPerspectiveLand(&map, &v), VENDOR_OK);
  EXPECT_EQ(At(Pixel({0, 300})), VENDOR_PALETTE_color(PERSPECTIVE_LAND_COLOUR)) << "inside the area";
  EXPECT_EQ(At(Pixel({0, 450})), 0) << "beyond the area";
  // Areas and points use different palette colours, so this also catches the two being swapped.
  EXPECT_EQ(At(Pixel({0, 700})), VENDOR_PALETTE_color(PERSPECTIVE_LAND_AREA_COLOUR)) << "the land point";
  EXPECT_EQ(At(Pixel({0, 512})), 0) << "no coast in the land pass";

  EXPECT_EQ(T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, &v, TRUE, FALSE), VENDOR_OK);
  const COLOR coast = VENDOR_PALETTE_color(PERSPECTIVE_COAST_COLOUR);
  EXPECT_EQ(At(Pixel({0, 512})), coast) << "the coast line";
  EXPECT_EQ(At(Pixel({0, 700})), coast) << "the land point again";
  // The bitmap was not cleared between the passes: the fill of the first must survive the second,
  // which would fail if the line pass painted the area's inside.
  EXPECT_EQ(At(Pixel({0, 300})), VENDOR_PALETTE_color(PERSPECTIVE_LAND_COLOUR)) << "areas are not outlined inside";

  G_BMP_vSet(&bmp, 0);
  T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, &v, FALSE, FALSE);
  EXPECT_EQ(Drawn(), 0u) << "no land lines asked";
}

TEST_F(PerspectiveChart, NavigationAidsAheadAreGroupedAndGetTheirSymbols)
{
  // The expectations below tie the codes to the records: 35 ends in ulCatlit, 72 in ulColour and 2
  // in ulBoyshp.
  g_features = {
      {PERSPECTIVE_LAYER_NAVAIDS, VENDOR_FEATURE_POINT, {{0, 600}}, NAVAID_LIGHT, {{35, {4}}, {72, {3}}}},
      {PERSPECTIVE_LAYER_NAVAIDS, VENDOR_FEATURE_POINT, {{100, 800}}, 17, {{72, {1, 2, 6}}, {2, {5}}}},
      {PERSPECTIVE_LAYER_NAVAIDS, VENDOR_FEATURE_POINT, {{0, -900}}, NAVAID_LIGHT, {}},  // behind the eye
  };
  EXPECT_EQ(T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, &v, FALSE, TRUE), VENDOR_OK);
  EXPECT_EQ(2, g_groupClears);
  // Three aids are scripted and two arrive: the one at y -900 lies behind the eye, which is only
  // 256 m back, and is dropped before the library is asked to draw it.
  ASSERT_EQ(2u, g_navaidPixels.size());
  EXPECT_EQ(Pixel({0, 600}).x, g_navaidPixels[0].x);
  EXPECT_EQ(Pixel({0, 600}).y, g_navaidPixels[0].y);
  ASSERT_EQ(1u, g_lights.size());
  EXPECT_EQ(4u, g_lights[0].ulCatlit[0]);
  EXPECT_EQ(3u, g_lights[0].ulColour[0]);
  EXPECT_EQ(255u, g_lights[0].ulLitvis[0]);  // absent
  ASSERT_EQ(1u, g_navaids.size());
  // The list length is the number of values the vendor returned, so the three colours 1, 2, 6 give
  // 3 and the last sits at index 2.
  EXPECT_EQ(3, g_navaids[0].iNoInList);
  EXPECT_EQ(6u, g_navaids[0].ulColour[2]);
  EXPECT_EQ(5u, g_navaids[0].ulBoyshp);
  // An attribute the vendor has no value for is stored as 255, not as 0.
  EXPECT_EQ(255u, g_navaids[0].ulCatcam);
  // the light's symbol at its pixel less the pivot (the 20-pixel square's top row 9 above the point)
  const POINT q = Pixel({0, 600});
  EXPECT_NE(0, At(POINT{q.x, q.y + 9}));
  EXPECT_EQ(0, At(POINT{q.x, q.y + 10}));
  // without navigation aids asked, none is looked at
  g_navaidPixels.clear();
  T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, &v, TRUE, FALSE);
  EXPECT_TRUE(g_navaidPixels.empty());
  // a read error among the aids ends the render; the work area is given back (the leak check)
  g_jumpAtLayer = PERSPECTIVE_LAYER_NAVAIDS;
  EXPECT_EQ(T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, &v, TRUE, TRUE), VENDOR_OK);
}

TEST_F(PerspectiveChart, AnAreaBehindTheEyeOrFarAwayCostsNothing)
{
  // The first area ends at y -700, which is 444 m behind an eye at -256; the second starts 2000 m
  // ahead. What is checked is the empty bitmap, not the number of vendor calls.
  g_features = {
      {PERSPECTIVE_LAYER_LAND, VENDOR_FEATURE_AREA, {{-100, -900}, {100, -900}, {100, -700}, {-100, -700}}},
      {PERSPECTIVE_LAYER_LAND, VENDOR_FEATURE_AREA, {{-100, 2000}, {100, 2000}, {100, 2200}, {-100, 2200}}},
  };
  T_CHART_eRenderPerspectiveLand(&map, &v);
  EXPECT_EQ(Drawn(), 0u);
}

TEST_F(PerspectiveChart, AReadErrorEndsTheRenderQuietlyAndKeepsWhatWasDrawn)
{
  g_jumpAtLayer = PERSPECTIVE_LAYER_LAND;  // read after the land points
  // An interrupted render still returns VENDOR_OK, so a caller cannot tell from the result that
  // part of the chart is missing.
  EXPECT_EQ(T_CHART_eRenderPerspectiveLand(&map, &v), VENDOR_OK);
  // Holds only while the renderer reads the land points before the areas; changing that order
  // changes what survives an error.
  EXPECT_EQ(At(Pixel({0, 700})), VENDOR_PALETTE_color(PERSPECTIVE_LAND_AREA_COLOUR));
  EXPECT_EQ(At(Pixel({0, 300})), 0);
  g_jumpAtLayer = PERSPECTIVE_LAYER_COAST;
  EXPECT_EQ(T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, &v, TRUE, FALSE), VENDOR_OK);
}

// The highway view over the scripted chart (the points checked lie off the grid's lines).
inline BOX_BOUNDS g_tile;

// Here the drawing goes to screen, backed by view, and a copy goes to the saved window. After a
// draw the tests copy the last highway view into v, so that Pixel projects as the view did. The
// inherited bmp serves only the overlay test.
class HighwayWithChart : public PerspectiveChart {
 protected:
  std::vector<U32> view = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP screen{};
  WINDOW_SPECIFICATION ws{};
  void SetUp() override
  {
    PerspectiveChart::SetUp();
    // Both modules keep state between calls, which would otherwise carry over from the test that
    // ran before.
    T_CHART_HIGHWAY_vResetForTest();
    T_CHART_VIEW_vResetForTest();
    G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &screen, view.data());
    g_CHART.bChartsAvailable = true;
    SetU32("IPFI", 1);
    SetS32("ILAT", 0);
    SetS32("ILON", 0);
    SetFloat("IHDG", 0);
    SetS32("SNBS", kScale);
    SetS32("CVEW", BIRDS_EYE_VIEW_PRIORITY);
    ws.currentLayer = BIRDS_EYE_VIEW_PRIORITY;
    ws.activeWindow = ws.drawWindowType = SPLIT_FULL_WINDOW;
    // Bounds are inclusive and y counts upwards: 0 to 799 is 800 columns, and the top, 479, is the
    // larger row number.
    ws.drawWindow = WINDOW_LOCATION{.s32ClipLeft = 0, .s32ClipTop = 479, .s32ClipRight = 799, .s32ClipBottom = 0};
    // Both start as pending, so that Signalled can become true only through a signal given by the
    // code under test.
    L_SEMA_SetPending(SEMA_CHART_SLEEP);
    L_SEMA_SetPending(SEMA_CHART_AWAKE);
    // North-west of the centre, clear of the area (x -100 to 100) and of the coast at y 512, so a
    // border pixel cannot be mistaken for chart drawing.
    g_tile = BOX_BOUNDS{.s32South = 600, .s32West = -300, .s32North = 800, .s32East = -200};
    // Hands out the address of g_tile rather than a copy, so a test can move the tile after set-up
    // and the next draw sees it.
    T_CHART_HIGHWAY_vSetTerrainTiles([](BOX_BOUNDS** pp, int* pn) {
      *pp = &g_tile;
      *pn = 1;
    });
  }
  void TearDown() override
  {
    T_CHART_HIGHWAY_vSetTerrainTiles(nullptr);
    PerspectiveChart::TearDown();
  }
  COLOR Screen(POINT p) { return G_PIXEL_colorGetPhysicalPixel(&screen, p.x, SCREEN_HEIGHT - 1 - p.y); }
  COLOR Saved(POINT p) { return G_PIXEL_colorGetPhysicalPixel(T_CHART_pSavedWindow(), p.x, SCREEN_HEIGHT - 1 - p.y); }
  // Reads the state without resetting it: once signalled, a semaphore stays so until it is set
  // pending again.
  static bool Signalled(SEMA s) { return L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE; }
};

// The 3-D view's services as doubles, unlike the highway's region: a point is in view while
// -50 < x < 50 m (mask 8 the right bound, 4 the left, the others pass), behind the eye too; it
// projects to (400 + x / 4, 100 + y / 8); clipping cuts x to -40 .. 40; lines are recorded.
struct Line3D {
  // The colour is the one last given to pfnSetColor when the line was drawn, so a colour set too
  // late shows up as a wrong record.
  POINT a, b;
  COLOR colour;
};
inline std::vector<Line3D> g_lines3D;
inline std::vector<U32> g_masks3D;
inline COLOR g_colour3D;
inline POINT g_dataOrigin3D;
const T_CHART_3D_CALLS k3D = {
    .pfnIn3DView = [](POINT* p, U32 mask, NAV_VIEW_INFO*) -> BOOLEAN {
      // Recorded before the answer is worked out, so a test can see which checks were asked for,
      // including those that let everything pass.
      g_masks3D.push_back(mask);
      const bool right = p->x < 50, left = p->x > -50;
      // For x = 60, mask 8 fails, 4 passes and 127 fails; 0x12 and 0 pass for any point. The
      // bounds are strict, so x = 50 is already out.
      return mask == 8 ? right : mask == 4 ? left : mask == 127 ? right && left : true;
    },
    .pfnProjectPoint = [](POINT* p, S32, POINT*, POINT* pOrigin) {
      // The point is overwritten in place. Integer division cuts towards zero: (0, 604) becomes
      // (400, 175), and (0, -900) becomes (400, -12), below the bitmap but still recorded.
      g_dataOrigin3D = *pOrigin;
      *p = POINT{400 + p->x / 4, 100 + p->y / 8};
    },
    .pfnClipLineTo3DView = [](POINT* a, POINT* b, GP_ROTCONTEXT*, NAV_VIEW_INFO*) -> BOOLEAN {
      // Moves x only and leaves y alone, which is exact just for lines of constant y such as the
      // scripted coast.
      a->x = std::clamp<S32>(a->x, -40, 40), b->x = std::clamp<S32>(b->x, -40, 40);
      return TRUE;
    },
    .pfnDrawClippedLine = [](POINT* a, S32, POINT* b, S32, NAV_VIEW_INFO*) -> BOOLEAN {
      g_lines3D.push_back(Line3D{*a, *b, g_colour3D});
      return TRUE;
    },
    .pfnSetColor = [](COLOR c) { g_colour3D = c; },
};
// Repeats the arithmetic of pfnProjectPoint; the two must be changed together.
POINT Projected3D(S32 x, S32 y) { return POINT{400 + x / 4, 100 + y / 8}; }

// Sets the view up for the 3-D services. The highway's region and the double's differ on purpose,
// so a test can tell from the aids that get through which of the two was asked.
class Summit : public PerspectiveChart {
 protected:
  void SetUp() override
  {
    PerspectiveChart::SetUp();
    v.bSummitRender = TRUE;
    v.nHorizonMM = 4 * kEye;
    // Unequal and of opposite signs, so that swapped or dropped coordinates would be seen in
    // g_dataOrigin3D.
    v.ptDataOrigin = POINT{1000, -2000};
    g_lines3D.clear(), g_masks3D.clear();
    T_CHART_PERSPECTIVE_vSet3DCalls(&k3D);
  }
  void TearDown() override
  {
    // The service table is global to the renderer and must be taken out, or later tests would draw
    // through the doubles.
    T_CHART_PERSPECTIVE_vSet3DCalls(nullptr);
    PerspectiveChart::TearDown();
  }
};

TEST_F(Summit, GridLinesSpanTheHorizonInThePaletteColourAtHalfTheStep)
{
  const double d = T_CHART_dLatLonSpacing(kScale, FALSE) / 2;
  POINT step{};
  ASSERT_EQ(GP_SUCCESS, DegreesToMM(d, d, &step));
  const S32 horizon = 4 * kEye;
  // Two rounds show that colour table entry 179 follows 'SPAL' on every draw instead of keeping
  // its first value.
  for (S32 palette : {2, 1}) {
    SetS32("SPAL", palette);
    // Without this the second round would find 68 lines and compare those of the first.
    g_lines3D.clear();
    T_CHART_vRenderPerspectiveLatLonLines(&v);
    const COLOR colour = palette == 2 ? 0xDEBA : 0x0000;
    EXPECT_EQ(gCOLOR_pcolColorTable[179], colour);
    ASSERT_EQ(g_lines3D.size(), 34u) << "a latitude and a longitude line in each of 17 steps";
    for (U32 i = 0; i < 17; i++) {
      // The lines come in pairs, latitude at 2i and longitude at 2i + 1. Pair 8, entries 16 and
      // 17, runs through the centre, and pair 9, entries 18 and 19, is the next one.
      const Line3D &lat = g_lines3D[2 * i], &lon = g_lines3D[2 * i + 1];
      EXPECT_EQ(lat.a.x, -horizon); EXPECT_EQ(lat.b.x, horizon); EXPECT_EQ(lat.a.y, lat.b.y);
      EXPECT_EQ(lon.a.y, -horizon); EXPECT_EQ(lon.b.y, horizon); EXPECT_EQ(lon.a.x, lon.b.x);
      EXPECT_EQ(lat.colour, colour); EXPECT_EQ(lon.colour, colour);
    }
    // the centre (0, 0) is on the ninth lines; the tenth lie one half step on
    EXPECT_EQ(g_lines3D[16].a.y, 0); EXPECT_EQ(g_lines3D[17].a.x, 0);
    EXPECT_EQ(g_lines3D[18].a.y, step.y); EXPECT_EQ(g_lines3D[19].a.x, step.x);
  }
  EXPECT_EQ(Drawn(), 0u) << "nothing in the highway projection";
  // bSummitRender stays set, so this is the case of a 3-D view whose services were never
  // registered.
  T_CHART_PERSPECTIVE_vSet3DCalls(nullptr);
  g_lines3D.clear();
  T_CHART_vRenderPerspectiveLatLonLines(&v);
  EXPECT_EQ(Drawn(), 0u) << "no 3-D services, no grid";
}

TEST_F(Summit, AidsAndLandLinesGoThroughTheViewsTestsAndProjection)
{
  g_features = {
      {PERSPECTIVE_LAYER_NAVAIDS, VENDOR_FEATURE_POINT, {{0, 604}}, NAVAID_LIGHT, {}},
      {PERSPECTIVE_LAYER_NAVAIDS, VENDOR_FEATURE_POINT, {{100, 804}}, 17, {}},  // in the highway's view only
      {PERSPECTIVE_LAYER_NAVAIDS, VENDOR_FEATURE_POINT, {{0, -900}}, 17, {}},   // in the 3-D view only
      {PERSPECTIVE_LAYER_COAST, VENDOR_FEATURE_LINE, {{-2000, 516}, {2000, 516}}},
  };
  EXPECT_EQ(T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, &v, TRUE, TRUE), VENDOR_OK);
  // The aid at x 100 fails the double's 50 m bound, while the one at y -900 passes because the
  // double looks at x only.
  ASSERT_EQ(g_navaidPixels.size(), 2u);
  EXPECT_EQ(g_navaidPixels[0].x, Projected3D(0, 604).x); EXPECT_EQ(g_navaidPixels[0].y, Projected3D(0, 604).y);
  EXPECT_EQ(g_navaidPixels[1].x, Projected3D(0, -900).x); EXPECT_EQ(g_navaidPixels[1].y, Projected3D(0, -900).y);
  EXPECT_EQ(g_dataOrigin3D.x, 1000); EXPECT_EQ(g_dataOrigin3D.y, -2000);
  // the coast's ends fail the right and left tests; the view's clip keeps -40 .. 40 m
  for (U32 mask : {8u, 4u, 0x12u, 0u, 127u}) EXPECT_NE(std::count(g_masks3D.begin(), g_masks3D.end(), mask), 0) << mask;
  const COLOR coast = VENDOR_PALETTE_color(PERSPECTIVE_COAST_COLOUR);
  // The clipped coast runs from column 390 to 410 on row 100 + 516 / 8 = 164. The point at 36 m is
  // column 409, the one at 60 m column 415.
  EXPECT_EQ(At(Projected3D(0, 516)), coast);
  EXPECT_EQ(At(Projected3D(36, 516)), coast);
  EXPECT_EQ(At(Projected3D(60, 516)), 0) << "beyond the clipped end";
}

// The 3-D overlay: grid, navigation overlay, then the aids ('SCSN', the chart task paused),
// the sky and the compass.
inline size_t g_linesAtOverlay, g_aidsAtOverlay, g_aidsAtCompass;

// The order is proved by counting: each callback notes how many lines and aids had been recorded
// when it was called.
TEST_F(HighwayWithChart, TheSummitOverlayDrawsGridOverlayAidsSkyAndCompassInThatOrder)
{
  // Static, so that the table outlives the registration by address.
  static const T_CHART_HIGHWAY_CALLS nav = {
      .pfnDrawHighwayOverlay = [](NAV_VIEW_INFO*) { g_linesAtOverlay = g_lines3D.size(), g_aidsAtOverlay = g_navaidPixels.size(); },
      .pfnDrawHighwayCompass = [](NAV_VIEW_INFO*) { g_aidsAtCompass = g_navaidPixels.size(); },
      .pfnIsMyBirdsEyeCursorView = nullptr,
      .pfnIsMyInstrumentView = nullptr,
  };
  T_CHART_HIGHWAY_vSetNavCalls(&nav);
  T_CHART_PERSPECTIVE_vSet3DCalls(&k3D);
  g_features = {{PERSPECTIVE_LAYER_NAVAIDS, VENDOR_FEATURE_POINT, {{0, 604}}, 17, {}}};
  v.bSummitRender = TRUE;
  v.nHorizonMM = 4 * kEye;
  // 0 must come first: the loop never sets the semaphore pending again, so after the round with 1
  // it would still read as signalled.
  for (U32 scsn : {0u, 1u}) {
    SetU32("SCSN", scsn);
    g_lines3D.clear(), g_navaidPixels.clear();
    // A value no round can produce, so a compass that is never called fails instead of passing on
    // the last round's count.
    g_aidsAtCompass = 99;
    T_CHART_vDrawSummitHighwayViewOverlay(&v);
    EXPECT_EQ(g_linesAtOverlay, 34u) << scsn;
    EXPECT_EQ(g_aidsAtOverlay, 0u) << scsn;
    EXPECT_EQ(g_aidsAtCompass, scsn) << "the aids before the compass";
    EXPECT_EQ(Signalled(SEMA_CHART_SLEEP), scsn != 0) << "paused for the aids only";
    EXPECT_EQ(At(POINT{72, HIGHWAY_SKY_ROW}), HIGHWAY_SKY_COLOUR);
  }
  // This fixture's TearDown does not clear these two tables, so the test has to do it itself.
  T_CHART_PERSPECTIVE_vSet3DCalls(nullptr);
  T_CHART_HIGHWAY_vSetNavCalls(nullptr);
}

TEST_F(HighwayWithChart, DrawsLandAndCoastWithTheChartTaskPaused)
{
  T_CHART_vDrawHighwayView(&screen, &ws);
  // Takes over the centre, scale and eye actually used; Pixel would otherwise project with the
  // values from SetUp.
  v = *T_CHART_pLastHighwayView();
  EXPECT_EQ(v.nEyeOffsetMM, kEye);
  EXPECT_EQ(Screen(Pixel({50, 300})), VENDOR_PALETTE_color(PERSPECTIVE_LAND_COLOUR));
  EXPECT_EQ(Screen(Pixel({50, 512})), VENDOR_PALETTE_color(PERSPECTIVE_COAST_COLOUR));
  EXPECT_EQ(Saved(Pixel({50, 300})), VENDOR_PALETTE_color(PERSPECTIVE_LAND_COLOUR)) << "saved for reuse";
  EXPECT_TRUE(Signalled(SEMA_CHART_SLEEP)) << "paused";
  EXPECT_TRUE(Signalled(SEMA_CHART_AWAKE)) << "and resumed";
}

// At (50, 300) the full draw shows land, so finding the background colour both on screen and in
// the saved window means the chart was left out of both.
TEST_F(HighwayWithChart, AnExpeditedRedrawSavesTheGridAlone)
{
  ws.bExpedited = TRUE;
  T_CHART_vDrawHighwayView(&screen, &ws);
  v = *T_CHART_pLastHighwayView();
  EXPECT_EQ(Screen(Pixel({50, 300})), gCOLOR_pcolColorTable[HIGHWAY_BACKGROUND]);
  EXPECT_EQ(Saved(Pixel({50, 300})), gCOLOR_pcolColorTable[HIGHWAY_BACKGROUND]);
  EXPECT_FALSE(Signalled(SEMA_CHART_SLEEP)) << "no vendor call, no pause";
}

TEST_F(HighwayWithChart, TerrainTileBordersWhileMapBordersAreOn)
{
  const POINT top = {-250, 800};  // on the tile's north edge
  // A first draw without 'SCMB' is the control: the same pixel must not have the border colour
  // already.
  T_CHART_vDrawHighwayView(&screen, &ws);
  v = *T_CHART_pLastHighwayView();
  EXPECT_NE(Screen(Pixel(top)), VENDOR_PALETTE_color(HIGHWAY_TILE_BORDER_COLOUR)) << "'SCMB' not set";
  SetU32("SCMB", 1);
  SetS32("SPAL", 2);
  T_CHART_vDrawHighwayView(&screen, &ws);
  EXPECT_EQ(Screen(Pixel(top)), VENDOR_PALETTE_color(HIGHWAY_TILE_BORDER_COLOUR));
  EXPECT_EQ(Screen(Pixel({-300, 600})), VENDOR_PALETTE_color(HIGHWAY_TILE_BORDER_COLOUR)) << "the south-west corner";
  EXPECT_EQ(gCOLOR_pcolColorTable[179], 0xFFF5) << "custom entry 4 of the black background";
  EXPECT_NE(Saved(Pixel(top)), VENDOR_PALETTE_color(HIGHWAY_TILE_BORDER_COLOUR)) << "drawn over the saved window, not into it";
}

// Reviewed, at heading 20: the land area ahead filled in colour 25 (white in the white-background
// palette, so only its outline shows) and outlined in 27, the coast across the view in 27 under
// the sky rows, the grid, and the tile's outline ahead.
TEST_F(HighwayWithChart, GoldenViewWithLandCoastAndATileBorder)
{
  SetU32("SCMB", 1);
  SetFloat("IHDG", 20.0f);
  // At heading 20 the line straight ahead is 700 x tan 20 = 255 m east at 700 m north, so the tile
  // is moved to x 150 to 300 to lie across it.
  g_tile = BOX_BOUNDS{.s32South = 600, .s32West = 150, .s32North = 800, .s32East = 300};
  T_CHART_vDrawHighwayView(&screen, &ws);
  EXPECT_TRUE(GOLDEN_Matches(&screen, "highway_with_chart"));
}

}  // namespace

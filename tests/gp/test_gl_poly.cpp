// The polygon filler: edges, scan conversion into the mask, painting, the inverse mask, the
// cancel query and the limits.
#include <memory>

#include "gl_fixture.h"

using gl_test::Canvas;

namespace poly {

// Drives the polygon filler through its steps: Init binds a bit mask, Start opens an area under an
// optional box, AddVertices collects edges, Process turns them into mask bits and Draw paints the
// set bits on a canvas. Fill owns the filler and both masks, so they live as long as the test that
// holds them. The steps run in that order, and a filler may be reused for further areas, each
// opened by its own Start. Vertices measure y up from the bottom, while box and canvas rows count
// down from the top.
struct Fill {
  std::unique_ptr<GL_POLYFILL> f{new GL_POLYFILL};
  std::vector<UINT32> mask, inverse;
  // Rows take whole 32-bit words: 70 pixels need (70 + 31) / 32 = 3. All bits start set so that
  // the clearing by Init shows. The inverse mask copies the size of `mask`, so it must stay
  // declared after it.
  Fill(SINT w, SINT h) : mask((size_t)((w + 31) / 32) * h, 0xFFFFFFFFu), inverse(mask.size())
  {
    EXPECT_EQ(gr_PolyFillInit(f.get(), PIXELDIM{w, h}, (VSCREENPTR)mask.data()), GP_SUCCESS);
  }
  void Ring(std::vector<POINT> pts) { EXPECT_EQ(gr_PolyFillAddVertices(f.get(), pts.data(), (SINT)pts.size()), GP_SUCCESS); }
  ERRORCODE Paint(Canvas& c, GL_CANCELQUERY cancel = nullptr)
  {
    const ERRORCODE e = gr_PolyFillProcess(f.get(), cancel);
    if (!gp_Accepted(e) || e == GR_NOTHING_TO_DO) return e;
    return gr_PolyFillDraw(f.get(), &c.gc, (SINT)(GR_DIRECT_COLOUR | gl_test::INK), cancel);
  }
};

// The fifth point repeats the first to close the ring. Only the two upright sides become edges.
std::vector<POINT> Square(S32 x0, S32 y0, S32 x1, S32 y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

int s_queries = 0;
SINT StopAtOnce()
{
  s_queries++;
  return 1;
}

}  // namespace poly

using namespace poly;

TEST(GraphicsFill, TheRingOfTheRightTriangle)
{
  Canvas c(100, 100);
  Fill f(100, 100);
  EXPECT_EQ(f.mask[0], 0u) << "Init clears the mask";
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  f.Ring({{0, 0}, {10, 0}, {0, 10}, {0, 0}});
  EXPECT_EQ(f.f->gtblnoedges, 2) << "the horizontal edge is dropped";
  EXPECT_EQ(f.Paint(c), GP_SUCCESS);
  EXPECT_EQ(c.Row(89), "");
  EXPECT_EQ(c.Row(99), "");
  // Row r is y = 99 - r: row 90 (y 9) holds x 0 alone, row 98 (y 1) holds 0 to 8. The pixel on the
  // slanted edge, x = 10 - y, is left out.
  for (SINT r = 90; r <= 98; r++) {
    std::string want;
    for (SINT x = 0; x <= r - 90; x++) want += (x ? "," : "") + std::to_string(x);
    EXPECT_EQ(c.Row(r), want) << r;
  }
  EXPECT_EQ(f.f->gtblnoedges, 0) << "Process empties the table";
  EXPECT_EQ(c.gc.colour, gl_test::INK) << "the context colour is kept";
}

TEST(GraphicsFill, NestedSquaresKeepTheHoleAndOverlapsCancel)
{
  Canvas c(40, 40);
  Fill f(40, 40);
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  f.Ring(Square(5, 5, 35, 35));
  // Both rings run the same way round, so the hole comes from pairing crossings, not from ring
  // direction: at y 20 the crossings 5, 15, 25 and 35 give spans 5 to 14 and 25 to 34.
  f.Ring(Square(15, 15, 25, 25));
  f.Paint(c);
  EXPECT_TRUE(c.SetXY(10, 10));
  EXPECT_FALSE(c.SetXY(20, 20));
  EXPECT_FALSE(c.SetXY(36, 36));
  EXPECT_EQ(c.Count(), 30 * 30 - 10 * 10);
}

TEST(GraphicsFill, DisjointPartsOfOneAreaBothFill)
{
  Canvas c(40, 40);
  Fill f(40, 40);
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  f.Ring(Square(2, 30, 10, 38));
  f.Ring(Square(2, 2, 10, 10));
  f.Paint(c);
  EXPECT_EQ(c.Count(), 2 * 64);
  EXPECT_TRUE(c.SetXY(5, 5)) << "the lower part, below rows where no edge was active";
}

TEST(GraphicsFill, FarVerticesGiveExactEdges)
{
  // A triangle reaching millions of pixels out: its visible part is a known half-plane.
  Canvas c(64, 64);
  Fill f(64, 64);
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  // The slanted edge spans 8,000,000 on both axes, and a product of two such lengths, 6.4e13, does
  // not fit in 32 bits.
  f.Ring({{-4000000, -4000000}, {4000000, 4000000}, {-4000000, 4000000}, {-4000000, -4000000}});
  f.Paint(c);
  for (SINT y = 0; y < 64; y++)
    for (SINT x = 0; x < 64; x++) EXPECT_EQ(c.SetXY(x, y), x < y) << x << "," << y;
}

TEST(GraphicsFill, AreasBeyondTheRightEdgeFillItsLastColumn)
{
  Canvas c(40, 10);
  Fill f(40, 10);
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  // The right side crosses at x 100, far past column 39. Cutting it to 39 and then leaving out the
  // right end would lose a column and give 390.
  f.Ring(Square(-10, -10, 100, 100));
  f.Paint(c);
  EXPECT_EQ(c.Count(), 400);
}

TEST(GraphicsFill, BoxWhollyOutsideSkipsEverything)
{
  Canvas c(50, 50);
  Fill f(50, 50);
  const GL_BOUNDINGBOX box = {60, 10, 80, 20};
  gr_PolyFillStart(f.f.get(), &box, 1);
  EXPECT_EQ(f.f->status, GL_POLYFILL_SKIP);
  f.Ring(Square(1, 1, 5, 5));
  EXPECT_EQ(f.f->gtblnoedges, 0);
  EXPECT_EQ(gr_PolyFillProcess(f.f.get(), nullptr), GR_NOTHING_TO_DO);
  EXPECT_EQ(gr_PolyFillDraw(f.f.get(), &c.gc, 3, nullptr), GR_NOTHING_TO_DO);
  const GL_BOUNDINGBOX inside = {5, 5, 20, 20}, partly = {-5, 5, 20, 20};
  gr_PolyFillStart(f.f.get(), &inside, 1);
  EXPECT_EQ(f.f->status, GL_POLYFILL_NOCLIP);
  gr_PolyFillStart(f.f.get(), &partly, 1);
  EXPECT_EQ(f.f->status, GL_POLYFILL_CLIPPED);
  EXPECT_EQ(f.f->polyctx.clipbox.xmin, 0);
  // The box holds rows 5 to 20 and columns 0 to 20; the area is cut to it.
  f.Ring(Square(-10, 25, 30, 60));
  f.Paint(c);
  EXPECT_EQ(c.Outside(0, 5, 20, 20), 0);
  // Rows 5 to 20 of 50 are y 44 down to 29, inside the square's 25 to 60. Both ends of the box
  // count.
  EXPECT_EQ(c.Count(), 21 * 16);
}

TEST(GraphicsFill, EmptySizesAndTheEdgeLimit)
{
  std::unique_ptr<GL_POLYFILL> f(new GL_POLYFILL);
  UINT32 word = 0;
  EXPECT_EQ(gr_PolyFillInit(f.get(), PIXELDIM{0, 10}, (VSCREENPTR)&word), GR_NOTHING_TO_DO);
  EXPECT_EQ(gr_PolyFillInit(f.get(), PIXELDIM{-3, 10}, (VSCREENPTR)&word), GR_NOTHING_TO_DO);
  EXPECT_EQ(gr_PolyFillInit(f.get(), PIXELDIM{10, 10}, nullptr), GR_NOTHING_TO_DO);
  Fill g(64, 64);
  gr_PolyFillStart(g.f.get(), nullptr, 1);
  EXPECT_EQ(gr_PolyFillProcess(g.f.get(), nullptr), GR_NOTHING_TO_DO) << "no edges";
  // The count is set directly to reach the limit without adding thousands of edges.
  g.f->gtblnoedges = 65535;
  const POINT two[2] = {{0, 0}, {5, 5}};
  EXPECT_EQ(gr_PolyFillAddVertices(g.f.get(), two, 2), GR_EDGES_FULL);
  EXPECT_EQ(g.f->gtblnoedges, 65535);
  g.f->gtblnoedges = 65533;
  EXPECT_EQ(gr_PolyFillAddVertices(g.f.get(), two, 2), GP_SUCCESS);
  EXPECT_EQ(gr_PolyFillAddVertices(g.f.get(), two, 1), GP_SUCCESS);
  EXPECT_EQ(gr_PolyFillAddVertices(g.f.get(), two, -4), GP_SUCCESS);
}

TEST(GraphicsFill, CancelQueryStopsTheSortOrTheFirstRow)
{
  Canvas c(200, 200);
  Fill f(200, 200);
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  std::vector<POINT> zigzag;
  // The 71 points make 70 edges, none horizontal, enough for the sort to reach its first query.
  // The square below has two, so there the first query comes from the row loop.
  for (S32 i = 0; i <= 70; i++) zigzag.push_back({i * 2, (i % 2) * 100 + 10});
  f.Ring(zigzag);
  ASSERT_GT(f.f->gtblnoedges, 64);
  s_queries = 0;
  EXPECT_EQ(gr_PolyFillProcess(f.f.get(), StopAtOnce), GR_CANCELLED);
  EXPECT_EQ(s_queries, 1) << "asked after 64 extraction steps";
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  f.Ring(Square(10, 10, 50, 50));
  s_queries = 0;
  EXPECT_EQ(gr_PolyFillProcess(f.f.get(), StopAtOnce), GR_CANCELLED);
  EXPECT_EQ(s_queries, 1) << "after the first row";
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  // At 7 words a row the mask has 1400 words, so painting gets as far as its query.
  f.Ring(Square(0, 0, 200, 200));
  EXPECT_EQ(gr_PolyFillProcess(f.f.get(), nullptr), GP_SUCCESS);
  s_queries = 0;
  EXPECT_EQ(gr_PolyFillDraw(f.f.get(), &c.gc, 2, StopAtOnce), GR_CANCELLED);
  EXPECT_EQ(s_queries, 1) << "after 64 words";
  EXPECT_EQ(c.gc.colour, gl_test::INK) << "restored when cancelled";
}

TEST(GraphicsFill, InverseMaskPaintsWhatNoAreaCovered)
{
  Canvas c(70, 40), areas(70, 40);
  Fill f(70, 40);
  f.f->inversefillmask = (VSCREENPTR)f.inverse.data();
  gr_PolyFillClearInverseMask(f.f.get());
  for (const auto& sq : {Square(5, 5, 30, 30), Square(20, 10, 60, 35)}) {
    gr_PolyFillStart(f.f.get(), nullptr, 1);
    f.Ring(sq);
    f.Paint(areas);
    // This works on what Process left in the filler, so it has to run before the next area is
    // processed.
    gr_PolyFillAddToInverseMask(f.f.get());
  }
  EXPECT_EQ(gr_PolyFillDrawInverseMask(f.f.get(), &c.gc, (SINT)(GR_DIRECT_COLOUR | gl_test::INK), nullptr), GP_SUCCESS);
  for (SINT r = 0; r < 40; r++)
    for (SINT x = 0; x < 70; x++) EXPECT_NE(c.Set(x, r), areas.Set(x, r)) << x << "," << r;
  f.f->inversefillmask = nullptr;
  EXPECT_EQ(gr_PolyFillDrawInverseMask(f.f.get(), &c.gc, 0, nullptr), GP_SUCCESS);
}

TEST(GraphicsFill, PatternedFillAndClipRectangle)
{
  static const UCHAR checks[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  Canvas c(32, 32);
  gr_InitPattern(checks, 42, PIXELDIM{8, 8}, 8);
  gr_SetPatternType(&c.gc, 42);
  gr_SetPatternStatus(&c.gc, TRUE);
  gr_SetClipArea(&c.gc, 0, 0, 16, 32);
  Fill f(32, 32);
  gr_PolyFillStart(f.f.get(), nullptr, 1);
  f.Ring(Square(-4, -4, 40, 40));
  f.Paint(c);
  // Half of each pattern row is set, and 16 columns hold two whole patterns. The clip belongs to
  // the context, which Process never receives, so Draw does the cutting.
  EXPECT_EQ(c.Count(), 16 * 32 / 2);
  EXPECT_EQ(c.Outside(0, 0, 15, 31), 0);
}

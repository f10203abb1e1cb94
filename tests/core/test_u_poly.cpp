#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "u_poly.h"

namespace {

using Ring = std::vector<S32>;  // x0, y0, x1, y1, ...

struct Rect {
  S32 left, right, top, bottom;
};

// Clips a copy of the ring in place with room for `room` vertices; returns the result ring,
// or the untouched array when nothing was returned.
Ring Clip(const Rect& r, Ring ring, S32 room = U_POLY_MAX_VERTICES, S32* pnCount = nullptr)
{
  const S32 n = (S32)ring.size() / 2;
  ring.resize(2 * (size_t)(room > n ? room : n), -7777);
  const S32 count = U_POLY_nClip(r.left, r.right, r.top, r.bottom, ring.data(), n, room);
  if (pnCount) *pnCount = count;
  ring.resize(2 * (size_t)(count > 0 ? count : n));
  return ring;
}

TEST(UPoly, CasesFromTheClippingRules)
{
  const struct {
    const char* name;
    Rect rect;
    Ring in;
    Ring out;
  } cases[] = {
      {"triangle cut to a square", {0, 5, 5, 0}, {0, 0, 10, 0, 0, 10}, {0, 0, 5, 0, 5, 5, 0, 5}},
      {"outside on the left collapses onto the edge", {0, 10, 10, 0},
       {-5, 1, -3, 1, -3, 5, -5, 5}, {0, 1, 0, 5}},
      {"closed ring keeps its repeated vertex", {0, 5, 5, 0}, {0, 0, 10, 0, 0, 10, 0, 0},
       {0, 0, 5, 0, 5, 5, 0, 5, 0, 0}},
      {"inside: duplicates merged", {0, 10, 10, 0}, {1, 1, 1, 1, 8, 1, 8, 8, 8, 8, 1, 8},
       {1, 1, 8, 1, 8, 8, 1, 8}},
      {"vertex on a boundary gives no extra point", {0, 10, 10, 0}, {0, 5, 10, 0, 10, 10},
       {0, 5, 10, 0, 10, 10}},
      {"crossing truncates toward zero", {0, 10, 10, 0}, {-1, 0, 2, 1, 2, 5},
       {0, 0, 0, 1, 2, 1, 2, 5, 0, 1}},
      {"closed ring starting outside", {0, 10, 10, 0}, {-5, 5, 5, 0, 5, 10, -5, 5},
       {0, 5, 0, 2, 5, 0, 5, 10, 0, 7, 0, 5}},
      {"square around the rectangle becomes the rectangle", {0, 10, 10, 0},
       {-5, -5, 15, -5, 15, 15, -5, 15}, {0, 0, 10, 0, 10, 10, 0, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    S32 count = -1;
    const Ring got = Clip(c.rect, c.in, U_POLY_MAX_VERTICES, &count);
    EXPECT_EQ(count, (S32)c.out.size() / 2);
    EXPECT_EQ(got, c.out);
  }
}

TEST(UPoly, ClosingEdgeThatEntersTheRectangleKeepsItsCrossing)
{
  // The edge from the last vertex back to the first crosses the left boundary at y = 100/15;
  // clamping the last vertex alone would cut off the triangle (0,0) (5,10) (0,6).
  const Ring got = Clip({0, 10, 10, 0}, {-10, 0, 5, 0, 5, 10});
  EXPECT_EQ(got, (Ring{0, 0, 5, 0, 5, 10, 0, 6}));
}

TEST(UPoly, NothingToDrawLeavesTheArrayUnchanged)
{
  const Ring one = {3, 3};
  S32 count = -1;
  EXPECT_EQ(Clip({0, 10, 10, 0}, one, U_POLY_MAX_VERTICES, &count), one);
  EXPECT_EQ(count, 0);
  // A polygon far outside a corner collapses onto the corner: one vertex, nothing to draw.
  const Ring corner = {20, 20, 30, 20, 30, 30};
  EXPECT_EQ(Clip({0, 10, 10, 0}, corner, U_POLY_MAX_VERTICES, &count), corner);
  EXPECT_EQ(count, 0);
  S32 v[2] = {1, 1};
  EXPECT_EQ(U_POLY_nClip(0, 10, 10, 0, v, 0, 8), 0);
  EXPECT_EQ(U_POLY_nClip(0, 10, 10, 0, nullptr, 3, 8), 0);
}

TEST(UPoly, ResultLongerThanTheCallersRoomIsRefused)
{
  // The triangle gains a vertex; with room for only its own three it must not be written.
  const Ring tri = {0, 0, 10, 0, 0, 10};
  S32 count = -1;
  EXPECT_EQ(Clip({0, 5, 5, 0}, tri, 3, &count), tri);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Clip({0, 5, 5, 0}, tri, 4, &count).size(), 8u);
  EXPECT_EQ(count, 4);
}

// A star with spikes through the right boundary: each spike adds crossing points.
Ring Star(int spikes)
{
  Ring r;
  for (int i = 0; i < spikes; i++) {
    r.insert(r.end(), {10, 2 * i, 1000, 2 * i + 1});
  }
  r.insert(r.end(), {0, 2 * spikes, 0, 0});
  return r;
}

TEST(UPoly, MoreThan128ResultVerticesIsRefusedNotOverrun)
{
  // 40 spikes: 82 input vertices, 122 result vertices, fits.
  S32 count = -1;
  Clip({0, 100, 10000, -10000}, Star(40), 1000, &count);
  EXPECT_EQ(count, 122);
  // 70 spikes: 142 input vertices (more than 128 itself) and 212 result vertices.
  const Ring big = Star(70);
  EXPECT_EQ(Clip({0, 100, 10000, -10000}, big, 1000, &count), big);
  EXPECT_EQ(count, 0);
  // A large input that clips down to a few vertices is fine.
  EXPECT_EQ(Clip({0, 5, 5000, -5000}, big, 1000, &count), (Ring{5, 0, 5, 140, 0, 140, 0, 0}));
  EXPECT_EQ(count, 4);
}

TEST(UPoly, ExtremeCoordinatesDoNotOverflow)
{
  S32 count = -1;
  const Ring got = Clip({-10, 10, 10, -10}, {INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX,
                                              INT_MIN, INT_MAX}, U_POLY_MAX_VERTICES, &count);
  EXPECT_EQ(got, (Ring{-10, -10, 10, -10, 10, 10, -10, 10}));
}

TEST(UPoly, ClipToAnotherArray)
{
  const S32 in[] = {0, 0, 10, 0, 0, 10};
  S32 out[8] = {};
  EXPECT_EQ(U_POLY_nClipTo(0, 5, 5, 0, in, 3, out, 4), 4);
  EXPECT_EQ(Ring(out, out + 8), (Ring{0, 0, 5, 0, 5, 5, 0, 5}));
}

}  // namespace

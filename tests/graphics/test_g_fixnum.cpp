// Fixed-width numbers: digit advances from the width table, the smaller decimals, measuring.
#include <gtest/gtest.h>

#include "canvas.h"
#include "g_fixnum.h"
#include "text_env.h"

// Checks that measuring and drawing numbers follow the same digit advances, with the width of "0"
// as the unit. Registering the environment during static initialisation lets GoogleTest set it up
// before the tests run; GoogleTest also owns and deletes the object.
static ::testing::Environment* const s_gFixnumEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

static S32 s_Zero(U32 size, U32 style) { return (S32)G_TRUETYPE_u32GetWidth("0", size, style); }

TEST(FixedNumbers, DigitsTakeTheWidthOfZero) {
  const S32 w40 = s_Zero(40, 0), w28 = s_Zero(28, 0);
  // Both leading digits advance by a full-size zero. The point takes half a size 28 zero, rounded
  // down, and the decimal a whole one.
  EXPECT_EQ((S32)G_TRUETYPE_u32GetWidthNumWidthFixed("12.5", 40, 0), 2 * w40 + w28 / 2 + w28);
  EXPECT_EQ((S32)G_TRUETYPE_u32GetWidthNumWidthFixed("11", 40, 1), 2 * s_Zero(40, 1));
  // The sign and the slash advance by a zero's width too, which makes four equal steps.
  EXPECT_EQ((S32)G_TRUETYPE_u32GetWidthNumWidthFixed("-1/2", 40, 0), 4 * w40);
  // a non-digit first: the point and what follows are measured at the full size
  EXPECT_EQ((S32)G_TRUETYPE_u32GetWidthNumWidthFixed("N12.5", 40, 0),
            (S32)G_TRUETYPE_u32GetWidth("N", 40, 0) + 2 * w40 + (S32)G_TRUETYPE_u32GetWidth(".", 40, 0) + w40);
  EXPECT_EQ(G_TRUETYPE_u32GetWidthNumWidthFixed(nullptr, 40, 0), 0u);
  EXPECT_EQ(G_TRUETYPE_u32GetWidthNumWidthFixed("12", 400, 0), 0u);
}

TEST(FixedNumbers, DrawingPlacesEachCharacterByTheTable) {
  const S32 w40 = s_Zero(40, 0), w28 = s_Zero(28, 0);
  Canvas a(300, 80), b(300, 80);
  const POINT at = {10, 20};
  G_TRUETYPE_vPutNumWidthFixed(a.bmp, "12.5", &at, 0xFFFF, 40, 0);
  const struct { const char* s; S32 dx; U32 size; } parts[] = {{"1", 0, 40}, {"2", w40, 40}, {".", 2 * w40, 28}, {"5", 2 * w40 + w28 / 2, 28}};
  // Redraws the text one character at a time at the expected offsets, so a wrong advance or size
  // shows up as differing pixels.
  for (const auto& p : parts) {
    const POINT q = {10 + p.dx, 20};
    G_TRUETYPE_vPut(b.bmp, p.s, &q, 0xFFFF, p.size, 0);
  }
  // Guards the comparison below, which two blank canvases would also pass.
  EXPECT_FALSE(a.changed().empty());
  EXPECT_EQ(a.changed(), b.changed());
  EXPECT_EQ(at.x, 10);
  // after a non-digit the drawing still uses the smaller size (only measuring differs)
  Canvas c(300, 80), d(300, 80);
  G_TRUETYPE_vPutNumWidthFixed(c.bmp, "N1.5", &at, 0xFFFF, 40, 0);
  const S32 wN = (S32)G_TRUETYPE_u32GetWidth("N", 40, 0);
  // N advances by its own width, the 1 by a zero's width, and the decimal starts half a size 28
  // zero after the point.
  const struct { const char* s; S32 dx; U32 size; } parts2[] = {{"N", 0, 40}, {"1", wN, 40}, {".", wN + w40, 28}, {"5", wN + w40 + w28 / 2, 28}};
  for (const auto& p : parts2) {
    const POINT q = {10 + p.dx, 20};
    G_TRUETYPE_vPut(d.bmp, p.s, &q, 0xFFFF, p.size, 0);
  }
  EXPECT_EQ(c.changed(), d.changed());
  Canvas e(300, 80);
  G_TRUETYPE_vPutNumWidthFixed(e.bmp, "12", &at, 0xFFFF, 300, 0);
  G_TRUETYPE_vPutNumWidthFixed(e.bmp, nullptr, &at, 0xFFFF, 40, 0);
  // Size 300 and a null string both draw nothing.
  EXPECT_TRUE(e.changed().empty());
}

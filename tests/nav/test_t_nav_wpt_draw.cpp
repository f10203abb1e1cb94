// Waypoint proximity flags: their texts in each distance unit, the ten nearest of more
// candidates, by the vessel or by the pane centre while the cursor is active; labels of wide names.
#include "overlay_fixture.h"
#include "t_nav_wpt_draw.h"
#include "u_wstring.h"

using namespace overlay_test;

namespace {

class NavProximityFlags : public Overlay {};

TEST_F(NavProximityFlags, TextsByDistanceUnit)
{
  const struct {
    U32 unit;
    float metres;
    const char* text;
  } cases[] = {{U_NAUT_MILES_FT, 264, "866ft"}, {U_NAUT_MILES_FT, 265, "0.14nm"}, {U_STAT_MILES, 304, "997ft"},
               {U_STAT_MILES, 305, "0.19sm"},   {U_KM, 999, "999m"},              {U_KM, 1500, "1.50km"},
               {U_NAUT_MILES_M, 50, " 50m"},    {U_NAUT_MILES_M, 1852, "1.00nm"}, {U_MPH, 10, "0.01km"}};
  for (const auto& c : cases) {
    SetU32("SUDS", c.unit);
    char t[32];
    T_NAV_vProximityFlagText(c.metres, t, sizeof t);
    EXPECT_STREQ(c.text, t) << c.unit << " " << c.metres;
  }
}

TEST_F(NavProximityFlags, TheTenNearestTheNearestLast)
{
  SetBool("SNWP", true);
  SetFloat("ISPD", 0);
  U16 index[12];
  Pane probe(12, kCentre);
  // Waypoint k lies 20 (k + 1) metres east of the pane centre; the vessel 300 m east of it.
  for (int k = 0; k < 12; k++) index[k] = Waypoint(probe.At(20 * (k + 1), 10 * (k % 3)));
  for (bool cursor : {false, true}) {
    Pane pane(12, kCentre);
    pane.v.ptBoatMM = pane.At(300, 0);
    SetBool("ICAC", cursor);
    pane.Draw();
    U16 drawn[NAV_PROXIMITY_FLAGS];
    ASSERT_EQ(10u, T_NAV_u32DrawnProximityFlags(drawn));
    // Nearest to the centre: waypoint 0 last; nearest to the vessel (300 m east): waypoint 11.
    EXPECT_EQ(cursor ? index[0] : index[11], drawn[9]) << cursor;
    EXPECT_EQ(cursor ? index[9] : index[2], drawn[0]) << cursor;
  }
  // Too fast for flags.
  SetFloat("ISPD", 16);
  Pane pane(12, kCentre);
  pane.Draw();
  U16 drawn[NAV_PROXIMITY_FLAGS];
  EXPECT_EQ(0u, T_NAV_u32DrawnProximityFlags(drawn));
}

// Waypoint labels in a language of 16-bit characters: the name is read whole characters at a
// time (its first byte is zero), and a name cut to its room ends in the wide "...".
class NavWideLabels : public Overlay {
 protected:
  void TearDown() override
  {
    SetU32("SLNG", LANGUAGE_ENGLISH);
    U_WSTRING_vUpdateCurrentLanguage();
  }
};

TEST_F(NavWideLabels, WideNamesAreLabelledWholeOrCut)
{
  SetU32("SLNG", LANGUAGE_JAPANESE);
  U_WSTRING_vUpdateCurrentLanguage();
  static const char kWide[] = {0, 'S', 0, 'h', 0, 'o', 0, 'a', 0, 'l', 0, 's'};
  Pane probe(12, kCentre);
  const U16 w = Waypoint(probe.At(0, 0), "", 2);
  memcpy(T_NAV_pGetWaypoint(w)->sName, kWide, sizeof kWide);
  // Right of the icon, where the label goes: text pixels.
  const auto labelPixels = [](const Pane& p) {
    int n = 0;
    for (auto [x, y] : p.Changed()) n += x > 412 && x < 560 && y > 220 && y < 250;
    return n;
  };
  Pane whole(12, kCentre);
  T_NAV_vRenderWaypoint(w, T_NAV_pGetWaypoint(w), &whole.v, 0, FALSE, FALSE);
  const int full = labelPixels(whole);
  EXPECT_GT(full, 40) << "the whole wide name";
  // Declutter on with room for about two characters: a shorter label, still drawn.
  SetBool("SNWD", true);
  Pane cut(12, kCentre);
  T_NAV_vRenderWaypoint(w, T_NAV_pGetWaypoint(w), &cut.v, 45, FALSE, FALSE);
  const int part = labelPixels(cut);
  EXPECT_GT(part, 10);
  EXPECT_LT(part, full);
}

// With decluttering on, a waypoint with no neighbour east (the store's 0x7FFFFFFF) or a far one
// has room for its whole name at every scale: its label is the one drawn with decluttering off.
TEST_F(Overlay, AWaypointWithNoNeighbourNearIsLabelledWhole)
{
  Pane probe(12, kCentre);
  const U16 w = Waypoint(probe.At(0, 0), "WP001", 2);
  const U16 mob = Waypoint(probe.At(0, 0), "MOB", 30);
  const auto labelPixels = [](const Pane& p) {
    int n = 0;
    for (auto [x, y] : p.Changed()) n += x > 408 && y > 220 && y < 250;
    return n;
  };
  struct Case {
    S32 level, declutter;
  } const cases[] = {{8, 0x7FFFFFFF}, {12, 0x7FFFFFFF}, {20, 0x7FFFFFFF}, {25, 0x7FFFFFFF}, {12, 3001000}, {8, 40000}};
  for (U16 index : {w, mob}) {
    for (const Case& c : cases) {
      SetBool("SNWD", false);
      Pane off(c.level, kCentre);
      T_NAV_vRenderWaypoint(index, T_NAV_pGetWaypoint(index), &off.v, 0, FALSE, FALSE);
      const int whole = labelPixels(off);
      SetBool("SNWD", true);
      Pane on(c.level, kCentre);
      T_NAV_vRenderWaypoint(index, T_NAV_pGetWaypoint(index), &on.v, c.declutter, FALSE, FALSE);
      EXPECT_GT(whole, 40) << "level " << c.level;
      EXPECT_EQ(whole, labelPixels(on)) << "waypoint " << index << " level " << c.level << " room " << c.declutter;
    }
  }
}

// A label, the cursor waypoint's too, shows the first ten bytes of a name of twelve.
TEST_F(Overlay, ALabelShowsTheFirstTenBytesOfTheName)
{
  Pane probe(12, kCentre);
  const U16 full = Waypoint(probe.At(0, 0), "MOB081411", 2);
  memcpy(T_NAV_pGetWaypoint(full)->sName, "MOB081411307", 12);
  const U16 ten = Waypoint(probe.At(0, 0), "MOB0814113", 2);
  const auto drawn = [](U16 index, bool cursor) {
    Pane p(12, kCentre);
    if (cursor) {
      SetU32("ICWP", index);
      T_NAV_vRenderCursorWaypoint(&p.v, FALSE);
    } else {
      T_NAV_vRenderWaypoint(index, T_NAV_pGetWaypoint(index), &p.v, 0, FALSE, FALSE);
    }
    return p.Changed();
  };
  for (bool cursor : {false, true}) {
    const auto shown = drawn(ten, cursor);
    EXPECT_GT(shown.size(), 100u);
    EXPECT_EQ(shown, drawn(full, cursor)) << (cursor ? "cursor" : "waypoint");
  }
}

}  // namespace

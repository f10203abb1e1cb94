// Render items: defaults, identity and copies, texts and their anchors, the level test and
// the orderings.
#include <gtest/gtest.h>

#include "TavException.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "tav_present_fixture.h"

using namespace TavLib;

namespace {

// Checks the state a render item carries, without painting anything: its defaults, its identity
// under copying and assignment, its position list, its texts and its sort orders. The helper below
// builds an item with one position at angle 0.25 and a chosen depth order, place and render order,
// which the copy, adjusting and ordering tests read back or compare. Where behaviour depends on
// several inputs, a table of cases feeds one loop, and a failure prints the index or the inputs of
// its row.
TavRenderItem Item(float z, double x, double y, byte renderOrder = 0)
{
  TavRenderItem item(0, z, 0);
  item.SetRenderOrder(renderOrder);
  item.AddRenderPosition({{x, y}, 0.25f});
  return item;
}

}  // namespace

TEST(RenderItem, Defaults)
{
  const TavRenderItem item;
  EXPECT_FALSE(item.HasText());
  EXPECT_EQ(item.GetTextStyleIndex(), -1);
  EXPECT_TRUE(item.GetTextRectangle().isNull());
  // A null QRect has left 0 and width 0, and right() is left + width - 1, hence -1 and not 0.
  EXPECT_EQ(item.GetTextRectangle().right(), -1);
  EXPECT_EQ(item.GetSvgSymbolIndex(), -1);
  EXPECT_EQ(item.GetTideStationId(), -1);
  EXPECT_TRUE(item.GetRender());
  EXPECT_EQ(item.GetMaxLevel(), -1);
  EXPECT_FALSE(item.GetDepth().IsValid());
  EXPECT_EQ(item.GetzOrder(), -100.0f);
  // The grouping depends on the constructor: 127 for a default item, 0 for one built with
  // arguments that name no grouping.
  EXPECT_EQ(item.GetTextGrouping(), 127);
  EXPECT_EQ(item.RenderPositionCount(), 0);
  const TavRenderItem featureItem(4, 2.5f, 7);
  EXPECT_EQ(featureItem.GetTextGrouping(), 0);
  EXPECT_EQ(featureItem.GetFeatureType(), TavFeatureTypes_TideStation);
}

TEST(RenderItem, ACopyKeepsTheIdWithItsOwnPositionsAnAssignmentShares)
{
  TavRenderItem source = Item(1, 0.5, 0.5);
  // Ids come from a running count, so next must be constructed directly after source; any other
  // new item in between would break the + 1. Copies keep their id and use up no number.
  const TavRenderItem next;
  EXPECT_EQ(next.GetUniqueId(), source.GetUniqueId() + 1);
  TavRenderItem copy(source);
  EXPECT_EQ(copy.GetUniqueId(), source.GetUniqueId());
  copy.AdjustRenderPositions(QTransform::fromScale(2, 2));
  EXPECT_EQ(source.GetRenderPositions()->front().location.x, 0.5);
  EXPECT_EQ(copy.GetRenderPositions()->front().location.x, 1.0);
  TavRenderItem assigned;
  assigned = source;
  EXPECT_EQ(assigned.GetUniqueId(), source.GetUniqueId());
  // Scaling through assigned turns the shared 0.5 into 0.5 * 4 = 2.0, which is then read back
  // through source.
  assigned.AdjustRenderPositions(QTransform::fromScale(4, 4));
  EXPECT_EQ(source.GetRenderPositions()->front().location.x, 2.0) << "the list is shared";
}

// Items without positions share one empty list: a position added to one of them, or to a copy
// of one, or a clearing, reaches no other item.
TEST(RenderItem, AnItemWithoutPositionsGetsItsOwnListWithItsFirstPosition)
{
  TavRenderItem a(1, 1.0f, 0), b(2, 1.0f, 0);
  TavRenderItem copyOfB(b);
  a.AddRenderPosition({{0.5, 0.5}, 0.0f});
  copyOfB.AddRenderPosition({{0.25, 0.25}, 0.0f});
  copyOfB.AddRenderPosition({{0.75, 0.75}, 0.0f});
  // b is cleared and adjusted while it is empty and its copy holds two positions. If both used one
  // list, the clearing would take the copy's count from 2 to 0.
  b.ClearRenderPositions();
  b.AdjustRenderPositions(QTransform::fromScale(2, 2));
  EXPECT_EQ(a.RenderPositionCount(), 1);
  EXPECT_EQ(copyOfB.RenderPositionCount(), 2);
  EXPECT_EQ(b.RenderPositionCount(), 0);
  // An item made after the additions must still count 0, which shows that nothing went into the
  // common empty list.
  EXPECT_EQ(TavRenderItem().RenderPositionCount(), 0);
  EXPECT_EQ(TavRenderItem(a).GetRenderPositions()->front().location.x, 0.5);
  a.ClearRenderPositions();
  EXPECT_EQ(a.RenderPositionCount(), 0);
  EXPECT_EQ(copyOfB.RenderPositionCount(), 2);
}

TEST(RenderItem, AdjustingMapsInSinglePrecision)
{
  TavRenderItem item = Item(1, 0.6, 0.3);
  // QTransform products apply the left factor first, so x is scaled and then moved: 0.6 becomes
  // 2.4 and then 0.4. The other order would give (0.6 - 2) * 4 = -5.6.
  item.AdjustRenderPositions(QTransform::fromScale(4, 4) * QTransform::fromTranslate(-2, -1));
  // The position holds 0.6 rounded to float, so the exact result is about 0.40000010. Comparing
  // with the double expression 4 * 0.6 - 2 would fail.
  EXPECT_EQ(item.GetRenderPositions()->front().location.x, double(float(4 * float(0.6) - 2)));
  EXPECT_EQ(item.GetRenderPositions()->front().angle, 0.25f);
}

TEST(RenderItem, Orderings)
{
  const struct {
    TavRenderItem a, b;
    bool aFirst;
  } cases[] = {
      {Item(1, 0.5, 0.5), Item(2, 0.5, 0.1), true},        // lower z-order first
      {Item(3, 0.5, 0.1), Item(2, 0.5, 0.9), false},
      {Item(2, 0.9, 0.1), Item(2, 0.1, 0.9), true},        // equal z: smaller y, whatever x
      {Item(2, 0.5, 0.9), Item(2, 0.5, 0.1), false},
      {Item(2, 0.1, 0.5), Item(2, 0.9, 0.5), false},       // same row, other column
      {Item(2, 0.5, 0.5, 1), Item(2, 0.5, 0.5, 2), true},  // same place: render order
      {Item(2, 0.5, 0.5, 2), Item(2, 0.5, 0.5, 1), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(TavRenderItem::SortByZOrder(cases[i].a, cases[i].b), cases[i].aFirst) << i;
  // The z-orders 9 and 1 run against the groupings 1 and 2, so the answer can come from the
  // grouping alone.
  const TavRenderItem g1(0, 9, 0, {}, RenderTextInfoPtr(), 1), g2(0, 1, 0, {}, RenderTextInfoPtr(), 2);
  EXPECT_TRUE(TavRenderItem::SortByGrouping(g1, g2));
  // An item must not sort before itself, since std::sort requires a strict ordering.
  EXPECT_FALSE(TavRenderItem::SortByGrouping(g2, g2));
}

TEST(RenderItem, TextsAreTrimmedAndFallBackToTheEncText)
{
  TavRenderItem item;
  item.SetText("   ");
  EXPECT_FALSE(item.HasText());
  item.SetText("  Rock  ");
  EXPECT_EQ(item.m_text, "Rock");
  item.SetTextStyleIndex(3);
  EXPECT_EQ(item.GetText({}), "") << "no text definition 3, no S-52 text";
  const TavRenderItem enc(1, 0, 0, {}, RenderTextInfoPtr::create("Wreck", 0, 1, 10, 0, 0, 0, QFontPtr(), QPenPtr(), QPenPtr()), 3);
  EXPECT_TRUE(enc.HasEncText());
  EXPECT_EQ(enc.GetText({}), "Wreck");
}

TEST(RenderItem, TextAnchorFollowsTheJustification)
{
  // Has to come before the font metrics below, which Qt supports only once a GUI application
  // exists.
  TavTest::EnsurePinnedFontsGui();
  const QFontMetricsPtr metrics(new QFontMetrics(QFont("DejaVu Sans", 10)));
  // The baseline is the negated offset plus half the ascent, rounded up, less the full height.
  // With an ascent of 10 and a height of 12 it would be -4 + 5 - 12 = -11.
  const int y = -4 + (metrics->ascent() + 1) / 2 - metrics->height();
  const QRect rect(0, 0, 41, 12);
  const struct {
    unsigned char justification;
    int x;
  } cases[] = {{0, 0 - 3}, {1, 20 - 3}, {2, 41 - 3}};
  for (const auto& c : cases) {
    const RenderTextInfo info("x", c.justification, 0, 10, 0, 3, 4, QFontPtr(), QPenPtr(), QPenPtr());
    const TavPixelPoint anchor = info.GetTextAnchor(rect, metrics);
    EXPECT_EQ(anchor.x, c.x) << int(c.justification);
    EXPECT_EQ(anchor.y, y) << "the vertical offset is negated";
  }
  const RenderTextInfo bad("x", 3, 0, 10, 0, 0, 0, QFontPtr(), QPenPtr(), QPenPtr());
  EXPECT_THROW(
      {
        try {
          bad.GetTextAnchor(rect, metrics);
        } catch (const TavException& e) {
          EXPECT_STREQ(e.what(), "invalid text justification");
          // Rethrown so that EXPECT_THROW still sees the exception after its message has been
          // compared.
          throw;
        }
      },
      TavException);
}

TEST(RenderItem, NeedsRenderingWithinItsLevelsWithSomethingToDraw)
{
  // Each row that expects false breaks a single condition, so a failure points at the rule
  // concerned.
  const struct {
    int minLevel, maxLevel, viewLevel;
    bool render, content, expected;
  } cases[] = {
      {0, 0, 20, true, true, true},     // 0: no upper limit
      {0, 14, 15, true, true, false},   // above the upper limit
      {0, 14, 14, true, true, true},
      {10, -1, 9, true, true, false},   // below the lower limit
      {0, -1, 12, false, true, false},  // not to be rendered
      {0, -1, 12, true, false, false},  // nothing to draw
  };
  for (const auto& c : cases) {
    TavRenderItem item;
    item.SetMinLevel(c.minLevel);
    item.SetMaxLevel(c.maxLevel);
    item.SetRender(c.render);
    if (c.content) item.SetIconIndex(2);
    EXPECT_EQ(item.NeedsRendering(c.viewLevel), c.expected) << c.minLevel << " " << c.maxLevel << " " << c.viewLevel;
  }
}

TEST(RenderItem, CollisionRectangleNeedsAPosition)
{
  TavRenderAssets assets;
  const TavRenderItem enc(1, 0, 0, {}, RenderTextInfoPtr::create("Wreck", 0, 1, 10, 0, 0, 0, QFontPtr(), QPenPtr(), QPenPtr()), 3);
  // The item has a text but no position, and asking for its rectangle throws instead of returning
  // an empty one. Callers need at least one position first.
  EXPECT_THROW(enc.GetTextCollisionRectangle({}, assets, QTransform(), 2), std::out_of_range);
}

// Render items as tiles merge them: copies with their own positions, position mapping and the
// two orderings.
#include <gtest/gtest.h>

#include "TavRenderItem.h"

using namespace TavLib;

namespace {

TavRenderItem Item(float z, double x, double y, byte renderOrder = 0)
{
  TavRenderItem item(z, renderOrder, 0);
  item.AddRenderPosition({{x, y}, 0.25f});
  return item;
}

}  // namespace

TEST(RenderItem, ACopyOwnsItsPositions)
{
  TavRenderItem source = Item(1, 0.5, 0.5);
  TavRenderItem copy(source);
  copy.AdjustRenderPositions(QTransform::fromScale(2, 2));
  copy.AddRenderPosition({{0.1, 0.1}, 0});
  EXPECT_EQ(source.GetRenderPositions()->size(), 1u);
  EXPECT_EQ(source.GetRenderPositions()->front().location.x, 0.5);
  EXPECT_EQ(copy.GetRenderPositions()->front().location.x, 1.0);
  TavRenderItem assigned;
  assigned = source;
  assigned.ClearRenderPositions();
  EXPECT_EQ(source.GetRenderPositions()->size(), 1u);
}

TEST(RenderItem, AdjustingMapsInSinglePrecision)
{
  TavRenderItem item = Item(1, 0.6, 0.3);
  item.AdjustRenderPositions(QTransform::fromScale(4, 4) * QTransform::fromTranslate(-2, -1));
  EXPECT_EQ(item.GetRenderPositions()->front().location.x, double(float(4 * 0.6 - 2)));
  EXPECT_EQ(item.GetRenderPositions()->front().location.y, double(float(4 * 0.3 - 1)));
  EXPECT_EQ(item.GetRenderPositions()->front().angle, 0.25f);
}

TEST(RenderItem, Orderings)
{
  const struct {
    TavRenderItem a, b;
    bool aFirst;
  } cases[] = {
      {Item(1, 0.5, 0.5), Item(2, 0.5, 0.1), true},           // lower z-order first
      {Item(3, 0.5, 0.1), Item(2, 0.5, 0.9), false},
      {Item(2, 0.5, 0.1), Item(2, 0.5, 0.9), true},           // equal z: b lower down
      {Item(2, 0.5, 0.9), Item(2, 0.5, 0.1), false},
      {Item(2, 0.1, 0.5), Item(2, 0.9, 0.5), false},          // same row, other column
      {Item(2, 0.5, 0.5, 1), Item(2, 0.5, 0.5, 2), true},     // same place: render order
      {Item(2, 0.5, 0.5, 2), Item(2, 0.5, 0.5, 1), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(TavRenderItem::SortByZOrder(cases[i].a, cases[i].b), cases[i].aFirst) << i;
  EXPECT_TRUE(TavRenderItem::SortByGrouping(TavRenderItem(9, 0, 1), TavRenderItem(1, 0, 2)));
  EXPECT_FALSE(TavRenderItem::SortByGrouping(TavRenderItem(1, 0, 2), TavRenderItem(9, 0, 2)));
}

// Object search over a chart set: no search yet, so no items.
#include "TavQuery.h"

namespace TavLib {

namespace {
TavQueryItemsPtr noItems() { return TavQueryItemsPtr(new std::vector<TavQueryItem>()); }
}  // namespace

TavQueryItemsPtr TavQuery::Query(double, int, TavLocation&, int, TavFileWithBackgroundPtr, int, TavQueryFlags, UInt32,
                                 QSet<int>, TavRenderAssetsPtr)
{
  return noItems();
}

TavQueryItemsPtr TavQuery::Query(double, TavLocation&, int, TavFileWithBackgroundPtr, int, TavQueryFlags, UInt32,
                                 QSet<int>, TavRenderAssetsPtr)
{
  return noItems();
}

TavQueryItemsPtr TavQuery::Query(double, int, TavMMPointF&, int, TavFileWithBackgroundPtr, int, TavQueryFlags, UInt32,
                                 QSet<int>, TavRenderAssetsPtr)
{
  return noItems();
}

TavQueryItemsPtr TavQuery::Query(int, int, TavLocation&, int, TavFileWithBackgroundPtr, int, TavQueryFlags, UInt32,
                                 QSet<int>, TavRenderAssetsPtr)
{
  return noItems();
}

TavRenderAssetsPtr TavQuery::GetDefaultRenderAssets(TavFileWithBackgroundPtr)
{
  static const TavRenderAssetsPtr assets(new TavRenderAssets());
  return assets;
}

}  // namespace TavLib

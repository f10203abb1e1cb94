// The engine's point records: Mercator metres, frame pixels and root coordinates.
#pragma once

namespace TavLib {

// Mercator metres, x east and y north.
struct TavMMPointF_tag {
  double x;
  double y;
};
using TavMMPointF = TavMMPointF_tag;

// Whole Mercator metres.
struct TavMMPoint {
  int x;
  int y;
};

// Frame pixels, y down.
struct TavPixelPoint {
  int x;
  int y;
};

struct TavPixelPointF {
  double x;
  double y;
};

// Root coordinates: the world as the unit square, y growing southward.
struct TavRootPointF {
  double x;
  double y;
};

// Unit-square coordinates of one tile, or root coordinates when the tile is the root.
struct TavTilePointF {
  double x;
  double y;
};

// Result type of the view's pixel coverage, which the engine does not provide.
struct TavCoverage {};

}  // namespace TavLib

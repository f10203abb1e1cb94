// The engine's one projection: spherical Web Mercator on the WGS 84 equatorial radius, between
// degrees, Mercator metres (x east, y north) and root coordinates (the world as the unit
// square, y growing southward), and the relation of scale to tile level.
#pragma once

namespace TavLib {

class WebMercator {
 public:
  static constexpr double er = 6378137.0;
  static constexpr double ec = 40075016.68557849;
  static constexpr double halfEC = 20037508.342789244;
  static constexpr double degreesToRadians = 0.017453292519943295;
  static constexpr double radiansToDegrees = 57.29577951308232;
  // Deepest tile level: 2^level and tile numbers are 32-bit signed integers.
  static constexpr int maxTileLevel = 30;

  static double LonToX(double lon, bool normalize);
  static double LatToY(double lat);
  static double XToLon(double x);
  static double YToLat(double y);
  static double EastToRootTile(double x);
  static double NorthToRootTile(double y);
  static double RootTileToEast(double x);
  static double RootTileToEast(double x, bool isCrossingDateLineWtoE);
  static double RootTileToNorth(double y);
  static void RootToMM(double rootX, double rootY, double& mmX, double& mmY);
  static void RootToLatLon(double rootX, double rootY, double& lat, double& lon);
  static double MetersPerMercatorMeter(double latDegrees);
  static double RootScaleFactor(double mpp, int pixelsPerTile);
  // Largest level whose tiles are still at least minTileSize pixels wide, 0 to maxTileLevel.
  static int Level(double mmpp, int minTileSize);
  // The scale half a level inside `level` (a level-L tile √2 × minTileSize pixels wide).
  static double MercatorMetersPerPixel(int level, int minTileSize);
  static double TileMMPerPixel(int level, int tileSize);
};

}  // namespace TavLib

// Web Mercator formulas with the fixed factors every chart file was built with.
#include "WebMercator.h"

#include <cmath>

namespace TavLib {

static constexpr double kMetersPerDegree = 111319.49079327357;  // ec / 360
static constexpr double kDegreesPerMeter = 8.983152841195214e-06;
static constexpr double kHalfDegreeInRadians = 0.008726646259971648;
static constexpr double kQuarterPi = 0.7853981633974483;
static constexpr double kInverseRadius = 1.567855942887398e-07;
static constexpr double kInverseEc = 2.495320233665337e-08;
static constexpr double kTwoPi = 6.283185307179586;
static constexpr double kHalfPi = 1.5707963267948966;
static constexpr double kEcBySqrt2 = 28337316.054536585;

// Brings a longitude already reduced by fmod(…, 360) into −180 .. 180.
static double s_foldLongitude(double l)
{
  // Exactly 180 and −180 both stay as they are; 190 becomes −170. One turn is enough because fmod
  // leaves less than 360.
  if (l > 180.0) return l - 360.0;
  if (l < -180.0) return l + 360.0;
  return l;
}

// 2^level for levels the 32-bit tile numbers can hold.
static double s_powerOfTwo(int level)
{
  // Clamped before the shift: a negative shift is undefined, and 2^31 does not fit a signed int.
  if (level < 0) level = 0;
  if (level > WebMercator::maxTileLevel) level = WebMercator::maxTileLevel;
  return static_cast<double>(1 << level);
}

// Whole turns are dropped even without normalize: 370 counts as 10. The flag decides just whether
// 190 stays or becomes −170.
double WebMercator::LonToX(double lon, bool normalize)
{
  double l = std::fmod(lon, 360.0);
  if (normalize) l = s_foldLongitude(l);
  return l * kMetersPerDegree;
}

// The latitude is not clamped, so the result grows without bound towards the poles.
double WebMercator::LatToY(double lat)
{
  return std::log(std::tan(kQuarterPi + lat * kHalfDegreeInRadians)) * er;
}

double WebMercator::XToLon(double x) { return s_foldLongitude(std::fmod(x * kDegreesPerMeter, 360.0)); }

double WebMercator::YToLat(double y)
{
  return (2.0 * std::atan(std::exp(y * kInverseRadius)) - kHalfPi) * radiansToDegrees;
}

double WebMercator::EastToRootTile(double x) { return 0.5 + x * kInverseEc; }
double WebMercator::NorthToRootTile(double y) { return 0.5 - y * kInverseEc; }
double WebMercator::RootTileToEast(double x) { return (x - 0.5) * ec; }

// One world width is added past the date line: root 0.1 gives 0.6 × ec instead of −0.4 × ec, so it
// stays east of points before the line.
double WebMercator::RootTileToEast(double x, bool isCrossingDateLineWtoE)
{
  return (x - 0.5) * ec + (isCrossingDateLineWtoE ? ec : 0.0);
}

double WebMercator::RootTileToNorth(double y) { return (0.5 - y) * ec; }

void WebMercator::RootToMM(double rootX, double rootY, double& mmX, double& mmY)
{
  mmX = (rootX - 0.5) * ec;
  mmY = (0.5 - rootY) * ec;
}

void WebMercator::RootToLatLon(double rootX, double rootY, double& lat, double& lon)
{
  // ec / er is 2π, so root units go straight into the exponent. Root y 0 gives about 85.05
  // degrees.
  lat = (2.0 * std::atan(std::exp((0.5 - rootY) * kTwoPi)) - kHalfPi) * radiansToDegrees;
  lon = s_foldLongitude(std::fmod((rootX - 0.5) * 360.0, 360.0));
}

double WebMercator::MetersPerMercatorMeter(double latDegrees) { return std::cos(latDegrees * degreesToRadians); }

double WebMercator::RootScaleFactor(double mpp, int pixelsPerTile) { return ec / (pixelsPerTile * mpp); }

int WebMercator::Level(double mmpp, int minTileSize)
{
  // For 1000 m per pixel and 256-pixel tiles, the ratio is about 156.5 and its log2 7.29, so level
  // 7, with tiles 313 pixels wide; at level 8 they would be 157.
  double rootMMPP = ec / minTileSize;
  double r = std::floor(std::log2(rootMMPP / mmpp));
  if (!(r >= 0.0)) return 0;  // also a NaN ratio
  // Also catches the infinity from a zero mmpp before the cast, which would be undefined for it.
  if (r > maxTileLevel) return maxTileLevel;
  return static_cast<int>(r);
}

double WebMercator::MercatorMetersPerPixel(int level, int minTileSize)
{
  // Feeding this scale to Level gives log2 = level + 0.5, which floors back to the same level,
  // well away from rounding trouble at either edge.
  return kEcBySqrt2 / (s_powerOfTwo(level) * minTileSize);
}

double WebMercator::TileMMPerPixel(int level, int tileSize) { return ec / (tileSize * s_powerOfTwo(level)); }

}  // namespace TavLib

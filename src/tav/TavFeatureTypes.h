// Kinds of chart features that the drawing code tells apart. Holds the kinds named so far; the
// feature subsystem completes the list.
#pragma once

namespace TavLib {

enum TavFeatureTypes : int {
  TavFeatureTypes_DepthSounding = 1,
  TavFeatureTypes_DepthContour = 3,
  TavFeatureTypes_TarnvaleContour = 5,
  TavFeatureTypes_TarnvaleDepthArea = 6,
  TavFeatureTypes_TideStation = 7,
  TavFeatureTypes_CurrentStation = 8,
  TavFeatureTypes_TideCurrentStation = 9,
  TavFeatureTypes_ENC_DEPARE = 16,
  TavFeatureTypes_ENC_DEPCNT = 17,
  TavFeatureTypes_ENC_SOUNDG = 18,
  TavFeatureTypes_InternalBoundary = 20
};

}  // namespace TavLib

// Kinds of chart features, as a feature definition stores them.
#pragma once

namespace TavLib {

enum TavFeatureTypes : int {
  TavFeatureTypes_Unknown = -1,
  TavFeatureTypes_General = 0,
  TavFeatureTypes_DepthSounding = 1,
  TavFeatureTypes_DepthArea = 2,
  TavFeatureTypes_DepthContour = 3,
  TavFeatureTypes_EncCellInfo = 4,
  TavFeatureTypes_TarnvaleContour = 5,
  TavFeatureTypes_TarnvaleDepthArea = 6,
  TavFeatureTypes_TideStation = 7,
  TavFeatureTypes_CurrentStation = 8,
  TavFeatureTypes_TideCurrentStation = 9,
  TavFeatureTypes_ENC_Point = 10,
  TavFeatureTypes_ENC_LINE = 11,
  TavFeatureTypes_ENC_AREA = 12,
  TavFeatureTypes_ENC = 13,
  TavFeatureTypes_Coastrim = 14,
  TavFeatureTypes_TarnvaleSplitLine = 15,
  TavFeatureTypes_ENC_DEPARE = 16,
  TavFeatureTypes_ENC_DEPCNT = 17,
  TavFeatureTypes_ENC_SOUNDG = 18,
  TavFeatureTypes_ExternalBoundary = 19,
  TavFeatureTypes_InternalBoundary = 20,
  TavFeatureTypes_TarnvaleLand = 21
};

}  // namespace TavLib

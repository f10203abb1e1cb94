// The depth image of a lake-map view: the grid level chosen for the scale, the sub-files and
// tiles that overlap the view walked, recoloured and stretched into the instance's work
// picture, and coarser levels painted into the gaps a finer one left.
#pragma once

#include "ChartLibInt.h"

extern S32 DisplayContourText;
extern S32 PixelsPerScreen;
extern S32 lastLevel;
// The lake-level offset at which a card whose parameters allow it turns the debug flag on.
enum { TVM_DEBUG_TRIGGER_OFFSET = -32000 };

typedef struct {
  S32 imageCalls, imageTime, stretchCalls, stretchTime, nImageAborts, NotNeededReads;
} TVM_RENDER_STATS;
const TVM_RENDER_STATS* TVMRenderStats(void);

int TarnvaleToVeltrImage(ClInstance* instance, int width, int height, int easting, int northing, double* scale,
                         int iLakeLevelOffset, int iHighLightTKLakes, int iSeamless, int rotation,
                         int iWantDepthColors, int iWantContourLines, int iHighlightDepth, int iHighlightDepthRange,
                         int bShowSafetyDepths, int iSafetyDepth, int snap, CL_ABORT_CALLBACK callback,
                         int callbackArgument, int* corruptTile);
int TarnvaleToVeltrImage_internal(ClInstance* instance, int width, int height, int easting, int northing,
                                  double* scale, int iLakeLevelOffset, int iHighLightTKLakes, int iSeamless,
                                  int rotation, int iWantDepthColors, int iWantContourLines, int iHighlightDepth,
                                  int iHighlightDepthRange, int bShowSafetyDepths, int iSafetyDepth, int snap,
                                  FTC_CONTOUR* object, CL_ABORT_CALLBACK callback, int callbackArgument,
                                  int* corruptTile);
int TarnvaleToVeltrImage2(ClInstance* instance, int width, int height, int easting, int northing, double* scale,
                          int level, int rotation, int depthColours, int contourLines, int highlightDepth,
                          int highlightRange, S64* painted, FTC_CONTOUR* object, CL_ABORT_CALLBACK callback,
                          int callbackArgument, int* corruptTile);
int GetTVMImageInit(int width, int height, int easting, int northing, double scale, int level, char subFile,
                    int rotation, int depthColours, int contourLines, int highlightDepth, int highlightRange,
                    S32 walk[2]);
void GetTVMImageTerminate(void);
int ImageBoundsInFileBounds(int level, char* subFile, const MNMXCORL* bounds);
double AdjustToClosestScale(double scale);
int GetClosestScaleIndex(double scale);
void TVMToQZClose(void);
int StretchQZBits(ClInstance* instance, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                  const U8* src, int srcRows, int srcColumns, int srcColorCount, const CL_RGBQUAD* srcColors);
// The view rectangle a render sets before walking (one metre around the picture's area).
void TVMSetImageBounds(int width, int height, int easting, int northing, double metresPerPixel);
// The grid level a render at this scale draws first.
int TVMRenderLevel(double scale);
// The selection object's pass before painting (nothing to do without one).
int ProcessCorvioCommand(FTC_CONTOUR* object, double metresPerPixel);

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
  S32 keptTiles;    // cells a moved render leaves as the picture holds them
  S32 drawnPixels;  // the picture's pixels the tiles drawn cover (in a moved render, its strips)
} TVM_RENDER_STATS;
const TVM_RENDER_STATS* TVMRenderStats(void);

// (easting, northing): the picture's anchor; its centre lies instance->aPictureShift whole pixels
// east and north of it.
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
// The render of a view into the instance's picture while it holds the render of the same grid
// level, contour lines and settings anchored on (oldEasting, oldNorthing), its centre oldShift
// whole pixels east and north of it (none when null), at oldScale over *levels levels: the
// picture moved by (dx, dy) pixels (x east, y south), and drawn again over every level only in
// the strips the move uncovers and the places of the cells that did not move by it, so that it
// equals a render into a cleared picture in colour. 1 done, 0 aborted (the picture spoilt); -1
// (the picture unchanged) where too many cells did not move alike, the view takes another number
// of levels or the move leaves nothing: the caller renders afresh. *levels: the levels this
// render walked. Without a follow-the-contour object only.
int TVMRenderMoved(ClInstance* instance, int easting, int northing, double* scale, int oldEasting, int oldNorthing,
                   const int oldShift[2], double oldScale, int* levels, int dx, int dy, int iLakeLevelOffset,
                   int rotation, int iWantDepthColors, int iWantContourLines, int iHighlightDepth,
                   int iHighlightDepthRange, int bShowSafetyDepths, int iSafetyDepth, CL_ABORT_CALLBACK callback,
                   int callbackArgument, int* corruptTile);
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
void TVMSetImageBounds(int width, int height, double easting, double northing, double metresPerPixel);
// The contour lines a render at this scale draws of those wanted (0, 5 or wanted).
int TVMContourLines(int wanted, double scale);
// The grid level a render at this scale draws first.
int TVMRenderLevel(double scale);
// The selection object's pass before painting (nothing to do without one).
int ProcessCorvioCommand(FTC_CONTOUR* object, double metresPerPixel);

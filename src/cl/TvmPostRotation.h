// Post-rotation processing of a lake-map render: what must stay upright on the rotated chart
// (depth labels along the contours, symbol bitmaps, chart texts, lake and city names, highway
// shields), gated by scale, thinned by the name table and drawn through the post-rotation
// drawing context. The context's two drawing calls reach the library through ClPostDraw, which
// the library interface fills; without them nothing is drawn.
#pragma once

#include "ChartLibInt.h"

typedef struct {
  // A text at a world point (angle in tenths of a degree, colours packed, halo 0 for none).
  int (*text)(void* context, const char* text, int length, int x, int y, int angle, int size, int colour,
              int haloColour);
  // A BMP file centred on a world point, at `percent` of its size.
  int (*bitmap)(void* context, const char* path, int x, int y, int percent);
} CL_POST_DRAW;

extern CL_POST_DRAW ClPostDraw;
extern S32 TotPRTime, nPRTAborts, NotNeededReads;

int TVMPostRotationProcessing(void* context, int width, int height, int easting, int northing, double scale,
                              int iLakeLevelOffset, int iHighLightTKLakes, int iWantDepthColors,
                              int iWantContourLines, int iHighlightDepth, int iHighlightDepthRange,
                              int bShowSafetyDepths, int iSafetyDepth, CL_ABORT_CALLBACK callback, int argument);
// A depth label: parsed as a depth, filtered against nearby labels unless
// noFilter, coloured and written in the user's unit; 1 when drawn.
int DisplayTextChar(void* context, const char* text, int length, int x, int y, int angle, int size, int noFilter);

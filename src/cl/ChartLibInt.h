// The lake-map library's instance record and its module-wide settings, shared inside the
// library only.
#pragma once

#include "ChartLib.h"
#include "FollowTheContour.h"
#include "PalBitmap.h"
#include "TextImages.h"

typedef struct {
  char szPath[128];
  ClPalBitmap bitmap;
  S32 lUTMZone;
  S32 bHavePicture;
  double dblPictureScale;
  ClTextImages textImages;
  // The work picture holds a render without a selection object of the view and settings in
  // aPictureView: a render of the same settings elsewhere may move it and draw what it uncovers.
  S32 bPictureMovable;
  S64 aPictureView[24];
  // Whole pixels the centre of the picture being rendered lies east and north of the easting and
  // northing the render is given (its anchor).
  S32 aPictureShift[2];
} ClInstance;

// What the upright pass draws with: a copy of the picture's palette over the caller's output
// pixels, the view's centre and rotation, and the symbol bitmap loaded last.
typedef struct {
  ClInstance* pInstance;
  ClPalBitmap bitmap;
  S32 lCenterEasting;
  S32 lCenterNorthing;
  S32 aCenterFraction[2];  // and the 256ths of a metre the picture's centre lies east and north of it
  S32 iRotation;
  char szSymbolPath[128];
  ClPalBitmap symbol;
  S32 iTextError;
  S32 iSymbolError;
} ClRenderContext;

// A text centred on a world point, upright whatever the rotation (angle in tenths of a degree).
int QZDisplayTextChar(ClRenderContext* context, const char* text, int length, int easting, int northing, int angle,
                      int size, int colour, int haloColour);
// A symbol bitmap centred on a world point at percent of its size, white transparent.
int QZDisplayBitmap(ClRenderContext* context, const char* path, int percent, int easting, int northing);

extern S32 g_eLayerType;
extern S32 g_bRenderingOverlay;
extern S32 g_eUnitType;
extern S32 isMetricEncoded;
extern FTC_CONTOUR* CorvioCreateSelectionImage;
// The degrees a text of `angle` tenths is drawn at on a view rotated by `rotation` degrees.
int QZTextAngle(int angle, int rotation);
// The rotation of a view: north up turns by the grid convergence only.
int ClViewRotation(int northUp, int heading, int convergence);
// The grid convergence at a position in whole degrees (0 without an instance).
int ClGridConvergence(ClInstanceHandle instance, double latitude, double longitude);

// The chart task's pool of 20 chart pictures of 1024 x 768 RGB565 pixels in one static buffer,
// kept in a most-recently-used list, and the scratch memory the chart front end borrows from
// the top of the same buffer. Every call may be made from any task; each takes
// RES_CHART_IMAGES (mutex 21) itself.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "t_chart_nvi.h"
#include "u_chart_vendor_nbr.h"

enum {
  CHART_IMAGE_COUNT = 20,
  CHART_IMAGE_WIDTH = 1024,
  CHART_IMAGE_HEIGHT = 768,
  CHART_IMAGE_BYTES = CHART_IMAGE_WIDTH * CHART_IMAGE_HEIGHT * 2,  // 1,572,864
};

typedef enum { CHART_TYPE_MAIN = 0, CHART_TYPE_LEFT = 1, CHART_TYPE_WEATHER = 2, CHART_TYPE_POPUP = 3 } CHART_TYPE;

typedef struct chart_image_tag {
  struct chart_image_tag* pOlder;  // used list: next older; unused list: next unused
  struct chart_image_tag* pNewer;  // used list: next newer; NULL for the newest and when unused
  S32 nChartRotation;
  S32 nChartScale;
  BITMAP* pBitmap;  // over the image's slice of the buffer, for the image's life
  S32 nPixelsPerMMM;
  POINT ptCenterRel;
  POINT ptCenterMM;  // the pane centre the picture was rendered around, at its middle pixel
  GP_ROTCONTEXT RotContext;
  MAPCONTEXT2 MapContext;
  S32 nSuitability;
  BOOLEAN bRenderComplete;
  BOOLEAN bChartView;
  char PathID[8];
  U8 DepthoraTransparency;
  U8 Chart_Type;
  S32 s32VuskSequenceNo;
  double dBrenmarScaleAdjustment;
  S32 s32RenderingPercentage;
} CHART_IMAGE;

// Chart task start: every image's bitmap over its slice, all images unused, the live-map
// pictures' bitmaps.
void T_CHART_vInitPool(void);

// The best stored picture for a pane, moved to the newest end, its centre point in
// *pptCenterRel; *pbCovered TRUE when it covers the pane inside the border. NULL (covered TRUE)
// when none matches.
CHART_IMAGE* T_CHART_pGetChartImage(POINT* pptCenterMM, S32 nChartRotation, S32 nChartScale, POINT* pptCenterRel,
                                    BOOLEAN* pbCovered, BOOLEAN bChartView, BOOLEAN bHasOffset,
                                    const char* ChartPathString, U8 ChartTransparency, U8 Chart_Type,
                                    BOOLEAN bOldEyes);
// An image to render into (the oldest used one when none is unused), newest in the used list
// and marked as matching nothing (scale 7, rotation -5).
CHART_IMAGE* T_CHART_pGetUnusedChartImage(void);
void T_CHART_vReturnUnusedChartImage(CHART_IMAGE* p);
// Every image in service back on the unused list.
void T_CHART_vInvalidateChartImages(void);

// The border band of the pane being drawn (the chart views set it from the pane's size).
void T_CHART_vSetBorderPixels(S32 nLeft, S32 nRight, S32 nBottom, S32 nTop);
void T_CHART_vGetBorderPixels(S32* pnLeft, S32* pnRight, S32* pnBottom, S32* pnTop);

// Whether a stored picture serves the pane well enough that no new one is rendered; the new
// picture's map context is filled from the view chosen for the pane.
BOOLEAN T_CHART_bIsChartImageSuitable(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage, CHART_IMAGE* pExistingChartImage,
                                      S32 nOverZoom, S32 nSuitability, BOOLEAN bCoveredByView, BOOLEAN bChartView,
                                      BOOLEAN bCoveredByImage);

// Scratch memory from the top of the pixel buffer; never given back one block at a time.
// Fatal ("T_CHART_pvMalloc failed." and reset) when the buffer cannot hold it.
void* T_CHART_pvMalloc(U32 nBytes);
// The whole pixel buffer, for the internal-flash update.
void* T_CHART_vpAlloc(void);
// All scratch memory back; 20 images in service again.
void T_CHART_vFreeAll(void);
// Scratch bytes still free below the images in service.
U32 T_CHART_u32MallocBytesLeft(void);
S32 T_CHART_s32ImagesInService(void);
// Image i of the pool (tests and the chart views' diagnostics).
CHART_IMAGE* T_CHART_pImage(U32 i);
// The live depth-map pictures of the main and the right pane (never in the lists).
CHART_IMAGE* T_CHART_pLiveMapImage(BOOLEAN bRight);

// Rotation difference of two angles in degrees, 0 to 180.
S32 T_CHART_s32RotationDifference(S32 a, S32 b);

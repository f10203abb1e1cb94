// The photo catalogue of a chart's aerial-photo file, which the chart task's aerial-photo step
// calls beside the image toolkit (iit.h). Owned by the 3-D chart view and imagery code; its
// least form (weak, in t_chart_photos_nbr.cpp) finds no photo.
#pragma once

#include "iit.h"  // ItlImage, ItlRect, iitReadImage, itlRotateImage
#include "l_types.h"
#include "u_chart_cache.h"  // SINT, UINT32, BOOL, UCHAR

enum { AP_MAX_PHOTOS = 10, AP_OK = (S32)0x80000000, AP_NO_PHOTO = 0x1004000E, AP_MORE_PHOTOS = 0x1004000D };

typedef struct {
  SINT ilongitude, ilatitude;  // chart metres
} AP_LATLONG;
typedef struct {
  AP_LATLONG sLowerLeft, sUpperRight;
} AP_VIEW_CORNERS;
typedef struct {
  UINT32 ulEBSA, ulEBEA;
} AP_ADDRESSBLOCK;
typedef struct {
  SINT iChartId;
  AP_ADDRESSBLOCK sAddressBlock;
} AP_CHARTCONFIG;
typedef struct {
  UINT32 usNextEntryAddress;
  U16 usNextEntryIndex;
} AP_SECTIONCONTEXT;
typedef struct {
  UCHAR ucFilePath[256];
  AP_VIEW_CORNERS sAreaCovered;
  UINT32 usXResolution, usYResolution;
  UINT32 usLowerRange, usUpperRange;
} AP_TOPDOWN_INFO;
typedef struct {
  AP_TOPDOWN_INFO sAp_TopDown_Info[AP_MAX_PHOTOS];
  U16 iNoOfPhotos;
} AP_TOPDOWN_INFO_PHOTOS;

// Up to ten photos of the chart's catalogue for the view box at a range (first call, then
// bFirst FALSE for the rest after AP_MORE_PHOTOS).
SINT ap_GetBestTopdownPhotosInfoInViewInDevice(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, double dRange, SINT x0,
                                               SINT y0, SINT x1, SINT y1, AP_SECTIONCONTEXT* pSection,
                                               AP_TOPDOWN_INFO_PHOTOS* pPhotos);

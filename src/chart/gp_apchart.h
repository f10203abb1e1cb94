// The aerial-photo catalogue of the vendor chart files (the chart SDK's gp_apchart): the
// top-down photos whose ground boxes meet a view, at the zoom level of a scale, ten per call
// with a continuation, read through the record reader (gp_appriv.h).
#pragma once

#include "l_types.h"
#include "u_chart_cache.h"  // SINT, UINT32, BOOL, UCHAR

enum {
  AP_MAX_PHOTOS = 10,
  AP_OK = (S32)0x80000000,
  AP_NO_PHOTO = 0x1004000E,
  AP_MORE_PHOTOS = 0x1004000D,
  AP_NO_CHART = 0x10040001,
  AP_NO_CHART_HEADER = 0x10040005,
  AP_BAD_RECORD = 0x40001,
  AP_SHORT_HEADER = 0x40008,
};

typedef struct {
  SINT ilongitude, ilatitude;  // chart metres
} AP_LATLONG;
typedef struct {
  AP_LATLONG sLowerLeft, sUpperRight;
} AP_VIEW_CORNERS;
typedef struct {
  UINT32 ulEBSA, ulEBEA;  // the enciphered block, end exclusive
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

// The chart header's values in the order they are read.
typedef struct {
  U8 b0;
  U16 w0;
  UINT32 l0;
  U16 w1[7];
  char acText1[9], acText2[9];
  UINT32 l1[4];
  U16 w2[11];
  U8 b1;
  U16 w3[2];
  U8 b2[2];
  U16 w4;
  UINT32 l2[7];
  U16 w5;
  UINT32 l3;
  U16 w6;
} AP_CHARTINFO;

// Up to ten photos of the chart's catalogue for the view box (bFirst TRUE first, then FALSE for
// the rest after AP_MORE_PHOTOS). "Best": at the zoom level of the scale; "InDevice": only
// photos whose file is on the card.
SINT ap_GetBestTopdownPhotosInfoInViewInDevice(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, double dScale, SINT x0,
                                               SINT y0, SINT x1, SINT y1, AP_SECTIONCONTEXT* pSection,
                                               AP_TOPDOWN_INFO_PHOTOS* pPhotos);
SINT ap_GetBestTopdownPhotosInfoInView(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, double dScale, SINT x0, SINT y0,
                                       SINT x1, SINT y1, AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos);
SINT ap_GetTopdownPhotosInfoInViewInDevice(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, SINT x0, SINT y0, SINT x1,
                                           SINT y1, AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos);
SINT ap_GetTopdownPhotosInfoInView(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, SINT x0, SINT y0, SINT x1, SINT y1,
                                   AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos);
SINT ap_GetTopDownHandlesInDevice(SINT iChartId, AP_CHARTCONFIG* pConfig, SINT maxCount, BOOL bFirst,
                                  AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos);
SINT ap_GetAllTopDownHandles(SINT iChartId, AP_CHARTCONFIG* pConfig, SINT maxCount, BOOL bFirst, AP_SECTIONCONTEXT* pSection,
                             AP_TOPDOWN_INFO_PHOTOS* pPhotos);
SINT ap_ChartInfo(SINT iChartId, AP_CHARTINFO* pInfo);
// Box A against box B (x0, y0, x1, y1: west, south, east, north): 0 apart, 1 overlapping, 2 A
// inside B.
SINT ap_CheckBoundingBoxesInMeters(SINT ax0, SINT ay0, SINT ax1, SINT ay1, SINT bx0, SINT by0, SINT bx1, SINT by1);
// The zoom level of a scale: floor(log2(scale) + 3.5); FALSE for a scale not above 0.
BOOL ap_ZoomLevel(double dScale, SINT* pLevel);

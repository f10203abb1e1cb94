// Aerial photos under a detailed chart picture: the photos that the aerial-photo file of the
// picture's chart lists for its view are read into an off-screen picture (gathered square and
// turned with the chart when it is not north up) and blended into the chart picture by the
// photo transparency 'SPOT'. Chart task only, inside the detailed pass's photo callback.
#pragma once

#include "l_types.h"
#include "t_chart_nvi.h"
#include "t_chart_photos_nbr.h"
#include "t_chart_pool.h"

// The imagery calls: the linked services by default, scripted ones in tests.
typedef struct {
  SINT (*ap_GetBestTopdownPhotosInfoInViewInDevice)(SINT, AP_CHARTCONFIG*, BOOL, double, SINT, SINT, SINT, SINT,
                                                    AP_SECTIONCONTEXT*, AP_TOPDOWN_INFO_PHOTOS*);
  int (*iitReadImage)(const char*, ItlImage*, const ItlRect*, const ItlRect*);
  void (*itlRotateImage)(const ItlImage*, ItlImage*, int, int, int, int, float, int);
} T_CHART_IMAGERY;
// Null: back to the linked services.
void T_CHART_vSetImageryForTest(const T_CHART_IMAGERY* pImagery);

// The photos of the picture's chart over the picture (pNVI: the pane being drawn, its centre at
// the picture's middle); TRUE when at least one photo was drawn.
BOOLEAN T_CHART_bDrawAerialPhotos(const NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage);

// The live depth map's records and the calls the navigation task makes into the live mapping
// (map generator, shared-data manager), not built yet, and into the card
// store. The records (u_mapgenerator.h) are the map generator's: the task fills the view and
// display fields, the generator the rasters, palettes, data frame and label grid. Least forms in
// t_nav_livemap_nbr.cpp are weak and answer from T_NAV_pLiveMapAnswers(), which tests fill.
#pragma once

#include "g_art.h"  // the colour-bar and menu pictures
#include "g_bmp.h"
#include "g_icon.h"
#include "l_types.h"
#include "t_depthora_live.h"  // the warnings and the ice mark of the live-mapping task
#include "u_livemapper.h"     // the cursor test and the deletion of the live-map manager
#include "u_mapgenerator.h"

enum {
  DPL_RASTER_SIZE = 1600,  // cells a side of the depth raster
  BT_RASTER_SIZE = 1024,   // cells a side of the bottom-hardness raster
};

// ---- Map generator ----
void U_MAPGENERATOR_vInitDepthoraRendering(void);
// Under the live map's own lock: the grid's corner extremes, FALSE when there is no grid.
BOOLEAN U_MAPGENERATOR_bGetDepthoraBoundary(double* dLeftLon, double* dBottomLat, double* dRightLon, double* dTopLat);
BOOLEAN U_MAPGENERATOR_bUpdateDPLBufferResample_V2(DPL_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate);
BOOLEAN U_MAPGENERATOR_bUpdateBTBuffer(BT_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate);
S32 U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex(void);
// ---- Card store: storage device 0 is slot 1, 1 slot 2 ----
// The card task's (t_mmc_nbr.h), from the inserted card; the navigation tests answer it from
// abCardWriteable below in its place.
BOOLEAN T_MMC_bIsCardWriteable(U32 u32Device);

// What the least forms answer, and what they were asked.
typedef struct {
  BOOLEAN bHasGrid;
  double dLeftLon, dBottomLat, dRightLon, dTopLat;
  // Copied into the overlay on a full update (raster, palette, frame, labels, centre cell).
  const U8* pDepthRaster;   // DPL_RASTER_SIZE^2 bytes, or null to leave the buffer
  const U8* pBTRaster;      // BT_RASTER_SIZE^2 bytes, or null
  const DPL_OVERLAY* pDepthFill;  // fields the generator fills; null: none
  const BT_OVERLAY* pBTFill;
  BOOLEAN bDepthUpdates, bBTUpdates;  // results of the two updates
  S32 s32TransparentIndex;
  BOOLEAN abCardWriteable[2];  // the navigation tests' answer of T_MMC_bIsCardWriteable
  // Recorded.
  U32 u32InitRendering, u32DepthUpdates, u32BTUpdates, u32FrequentUpdates;
  U32 u32Calls;
  S32 s32DepthUpdateOrder, s32BTUpdateOrder;  // call count at the last update of each
} NAV_LIVEMAP_ANSWERS;
// In t_nav_livemap_answers.cpp.
NAV_LIVEMAP_ANSWERS* T_NAV_pLiveMapAnswers(void);
void T_NAV_vResetLiveMapAnswers(void);

// The live depth map's records and the calls the navigation task makes into the live mapping
// (logged-data store, shared-data manager), not built yet, and into the card store. The records
// and the renderers (u_mapgenerator.h) are the map generator's: the task fills the view and
// display fields, the generator the rasters, palettes, data frame and label grid. Least forms in
// t_nav_livemap_nbr.cpp are weak and answer from T_NAV_pLiveMapAnswers(), which tests fill.
#pragma once

#include "g_art.h"  // the colour-bar and menu pictures
#include "g_bmp.h"
#include "g_icon.h"
#include "l_types.h"
#include "u_mapgenerator.h"

enum {
  DPL_CARD_LOCKED = 1,
  DPL_CARD_REMOVED = 2
};

// ---- Logged data ----
BOOLEAN U_LIVEMAPPER_bRawDataCloseToCursor(double dLat, double dLon, double dDiameter);
void U_LIVEMAPPER_vDeleteDataAndRefresh(double dLat, double dLon, double dDiameter);
// ---- Live-map task ----
void T_DEPTHORA_LIVE_vAddMessage(U32 u32Message);
void T_DEPTHORA_LIVE_vIceModeRecord(void);
// ---- Card store: storage device 0 is slot 1, 1 slot 2 ----
// The card task's (t_mmc_nbr.h), from the inserted card; the navigation tests answer it from
// abCardWriteable below in its place.
BOOLEAN T_MMC_bIsCardWriteable(U32 u32Device);

// What the least forms answer, and what they were asked.
typedef struct {
  BOOLEAN bRawClose;
  BOOLEAN abCardWriteable[2];  // the navigation tests' answer of T_MMC_bIsCardWriteable
  // Recorded.
  U32 u32IceRecords;
  U32 u32LastMessage, u32Messages;
  double adRawQuery[3], adDelete[3];
  U32 u32Deletes;
} NAV_LIVEMAP_ANSWERS;
// In t_nav_livemap_answers.cpp.
NAV_LIVEMAP_ANSWERS* T_NAV_pLiveMapAnswers(void);
void T_NAV_vResetLiveMapAnswers(void);

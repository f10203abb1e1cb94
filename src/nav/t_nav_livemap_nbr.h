// The live depth map's records and the card-store call of the live depth-map overlay. The
// records and the renderers (u_mapgenerator.h) are the map generator's: the task fills the view
// and display fields, the generator the rasters, palettes, data frame and label grid. The tests
// answer the card call from T_NAV_pLiveMapAnswers().
#pragma once

#include "g_art.h"  // the colour-bar and menu pictures
#include "g_bmp.h"
#include "g_icon.h"
#include "l_types.h"
#include "t_depthora_live.h"  // the warnings and the ice mark of the live-mapping task
#include "u_livemapper.h"     // the cursor test and the deletion of the live-map manager
#include "u_mapgenerator.h"

// ---- Card store: storage device 0 is slot 1, 1 slot 2 ----
// T_MMC_bIsCardWriteable is the card module's (t_mmc_storage.h), from the inserted card; the
// navigation tests install abCardWriteable below as its answer.
#include "t_mmc_storage.h"

// What the least forms answer, and what they were asked.
typedef struct {
  BOOLEAN abCardWriteable[2];  // the navigation tests' answer of T_MMC_bIsCardWriteable
  BOOLEAN abSlotPending[2];    // and of T_MMC_bSlotPending
} NAV_LIVEMAP_ANSWERS;
// In t_nav_livemap_answers.cpp.
NAV_LIVEMAP_ANSWERS* T_NAV_pLiveMapAnswers(void);
void T_NAV_vResetLiveMapAnswers(void);

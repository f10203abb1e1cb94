// Chart layer settings: which vendor layer groups and layers the detailed render asks for at
// each detail level (navigation, underwater, basic, declutter) and on the custom level, whose
// 28 feature groups the user switches in the "Custom Chart Layers" sub-menu. The custom
// choice is one mask in 'SLAY', mirrored into the items 'JL00' to 'JL27'.
#pragma once

#include "h_database.h"
#include "l_mbox.h"
#include "l_types.h"
#include "u_chart_cache.h"  // UCHAR

typedef enum {
  GRP_NOT_INITIALIZED = 1, GRP_WEATHER = 2, GRP_UNDERWATER = 3, GRP_NAVIGATION = 4, GRP_BASIC = 5, GRP_CUSTOM = 6
} LAYER_TOKENS;

enum { CHART_LAYER_ROWS = 28, CHART_LAYER_GROUP_BYTES = 32, CHART_LAYER_LAYER_BYTES = 200 };

// Writes the default mask when 'SLAY' is invalid or bForce, then every row item from the mask.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce);
void T_CHART_LAYER_vRegisterForDatabaseItems(MBOX mbox);
// A row item changed: its bit of 'SLAY' follows (an item of no row is ignored).
void T_CHART_LAYER_vProcessLayerChange(FOURCHARID fcid, U8 bNewState);
void T_CHART_LAYER_vSetupCustomChartLayerMenu(BOOLEAN bAddMenu);
BOOLEAN T_CHART_LAYER_bIsCustomNeeded(void);
// Builds the output lists for a level (kept when the token and 'SLAY' are unchanged).
void T_CHART_LAYERS_vSetupLayers(LAYER_TOKENS eLayerToken);
void T_CHART_LAYERS_vSetupChartDeclutterLayer(void);
// {the list, null}: group numbers (unused bytes 0xFF) and layer numbers (unused bytes 0).
UCHAR** T_CHART_LAYERS_pu8GetGroupListPointer(void);
UCHAR** T_CHART_LAYERS_pu8GetLayerListPointer(void);

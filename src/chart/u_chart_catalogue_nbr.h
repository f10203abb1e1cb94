// The chart-select catalogue's layer records, least form (see u_chart_catalogue_nbr.cpp).
#pragma once

#include "l_types.h"

BOOLEAN U_CHART_GENERIC_bIsPlotvaultLoaded(void);
U32 U_CHART_GENERIC_u32NumOfRecords(void);
// The record's directory path (ending in "/") and its cache id (up to 4 characters, not
// necessarily terminated); NULL out of range.
const char* U_CHART_GENERIC_pcLayerDirectory(U32 u32Index);
const char* U_CHART_GENERIC_pcLayerCacheID(U32 u32Index);
// The record's card kind, -1 out of range.
S32 U_CHART_GENERIC_eGetCardTypeFromIndex(U32 u32Index);
// The record's layer type text, NULL out of range.
const char* U_CHART_GENERIC_pGetLayerID(U32 u32Index);

// The chart-select catalogue: every lake-map chart layer that the cards in the two SD slots
// offer, grouped by lake (one group per lake, or per whole card for cards that are not
// chart-select cards), with cache ids and listing priorities; and the side lists of partial
// downloads and of layers found twice. Built by the navigation task after a card change;
// read without a lock by the picker, the chart task and the chart loading code once built.
#pragma once

#include "l_types.h"
#include "u_chart_generic.h"

enum {
  LAYER_PATH_CHARS = 148,  // the directory path, ending in "/", with its terminator
  LAYER_NO_RECORD = 0xFFFFFFFFu
};

typedef struct {
  char cLakeName[64];
  char cCountyName[32];
  char cStateName[32];
  char cPath[LAYER_PATH_CHARS];
  char cLayerDescriptor[128];
  char cLayerType[16];
  char cGroupLakeId[20];
  char cCacheID[4];
  char cLayerId[64];
  char cVersion[64];
  double dLat, dLon;
  U32 u32Width, u32Height, u32Acres;
  U32 u32Grouping;
  U32 u32GroupID;  // read from the metadata, not used
  U32 u32GroupDisplayType;
  S32 s32Priority;
  LK_MAP_CARD_TYPE eCardType;
} LAYERITEM;

// What the picker receives per layer; the texts are wide (16-bit, high byte first).
typedef struct InfoNodeTag {
  U32 u32Index;
  S32 s32GroupIndex;
  char cLakeName[64];
  char cLayerName[16];
  char cLayerDescriptor[128];
} LAYERINFONODE;

// ---- building (navigation task)

// Rebuilds the catalogue from the chart-select cards of the flagged slots; the outputs say
// which slot gave a layer (bCS) and which holds hot-spot lake data (bSS).
void U_CHART_GENERIC_vSetupPlotvault(U32 u32Device0, U32 u32Device1, BOOLEAN* bCS0, BOOLEAN* bCS1, BOOLEAN* bSS0,
                                     BOOLEAN* bSS1);
// Appends the layers of one other lake-map card as one new group.
void U_CHART_GENERIC_vAddCard(LK_MAP_CARD_TYPE eCard, U32 u32Slot);
// Reads a layer's metadata file (a board path). bWrite FALSE: only the group lake id (20
// bytes) and the version text (64 bytes) come back; TRUE: record u32Index is filled and
// *bValidLake tells whether the whole file was read. FALSE when the file cannot be opened or
// a required field is missing or empty.
BOOLEAN U_CHART_GENERIC_bReadMetaData(const char* pcFileName, U32 u32Index, BOOLEAN* bValidLake, BOOLEAN bWrite,
                                      char* pGroupLakeID, char* pMapVersion);

// ---- queries (NULL, 0, 1 or -1 for an index outside the list or a catalogue not loaded)

BOOLEAN U_CHART_GENERIC_bIsPlotvaultLoaded(void);
U32 U_CHART_GENERIC_u32NumOfRecords(void);
U32 U_CHART_GENERIC_u32GetPlotvaultGroups(void);
U32 U_CHART_GENERIC_u32NumberLayers(U32 u32Grouping);
// One node per record of the group, in list order, at most u32Capacity; FALSE when not loaded.
BOOLEAN U_CHART_GENERIC_vGetPlotvaultLayers(LAYERINFONODE* pOut, U32 u32Grouping, U32 u32Capacity);
U32 U_CHART_GENERIC_u32FirstLayerOfType(LK_MAP_CARD_TYPE eCard);
U32 U_CHART_GENERIC_u32FirstLayerOfGroup(U32 u32Grouping);
U32 U_CHART_GENERIC_u32GetGroupingFromIndex(U32 u32Index);
U32 U_CHART_GENERIC_u32GetGroupDisplayIDFromIndex(U32 u32Index);
S32 U_CHART_GENERIC_eGetCardTypeFromIndex(U32 u32Index);
const char* U_CHART_GENERIC_pGetLayerID(U32 u32Index);
// The record's directory and cache id whatever the card holds now (the front end checks).
const char* U_CHART_GENERIC_pcLayerDirectory(U32 u32Index);
const char* U_CHART_GENERIC_pcLayerCacheID(U32 u32Index);
// The directory when its "tvalemap" directory exists, else NULL.
const char* U_CHART_GENERIC_pGetLayerPath(S32 s32Index);
BOOLEAN U_CHART_GENERIC_bChartValid(S32 s32Index);
const char* U_CHART_GENERIC_pGetProductLayerID(S32 s32Index);
const char* U_CHART_GENERIC_pGetProductLayerVersion(S32 s32Index);
// The number of records when no record has the id.
U32 U_CHART_GENERIC_u32IndexFromCacheID(const char* pcCacheID);
S32 U_CHART_GENERIC_s32GetIndexFromProductLayerID(const char* pcLayerId);
const char* U_CHART_GENERIC_pGetGroupLakeID(U32 u32Grouping);
const char* U_CHART_GENERIC_pGetPlotvaultLakeName(U32 u32Grouping);
// The display name of a layer type, ignoring case; the type itself when it has none.
const char* U_CHART_GENERIC_pcFindLayerDescriptor(const char* pcType);
// The two prefix characters of a "setup.bin" (a board path) into pcPrefix[2]; FALSE when the
// file is shorter than its 24 bytes.
BOOLEAN U_CHART_GENERIC_pGetPrefix(const char* pcSetupFile, char* pcPrefix);

U32 U_CHART_GENERIC_u32NumOfPartialRecords(void);
const char* U_CHART_GENERIC_pGetPartialProductLayerID(U32 u32Index);
// The path of the first partial record whose id begins with the given one.
const char* U_CHART_GENERIC_pGetPartialLayerPath(const char* pcLayerId);
U32 U_CHART_GENERIC_u32NumOfDuplicateRecords(void);
const char* U_CHART_GENERIC_pGetDuplicateProductLayerID(U32 u32Index);
const char* U_CHART_GENERIC_pGetDuplicateProductLayerVersion(U32 u32Index);

// The whole record, for the lake list and tests; NULL out of range.
const LAYERITEM* U_CHART_GENERIC_pGetLayerRecord(U32 u32Index);

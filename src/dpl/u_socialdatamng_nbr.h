// The shared-data manager of the live depth mapping (shared soundings and shorelines of a
// card's shared-data directory), least form: no shared data is ever found. The sounding store
// reads and writes its record and calls these.
#pragma once

#include "l_types.h"

typedef struct tag_SocialDataMng_Struct {
  BOOLEAN bUseSocialData;  // shared tiles take part in the current load
  char cBasePath[256];     // the card's shared-data directory "/mnt/mmc%d/dqsocial/"
  char cRootPath[256];     // the card root "/mnt/mmc%d/"
  char cDqPath[256];       // the card's live-mapping data directory "/mnt/mmc%d/dqdata/"
  S32 nSLcnt;              // shoreline points added by the last shoreline tile walk
  BOOLEAN bHasInventory;
  BOOLEAN bDisplaySocialFrames;
} SocialDataMng_Struct;

extern SocialDataMng_Struct SocialDataMng;

// Forgets the shared tiles found on the card.
S32 U_SOCIALDATAMNG_s32ClearSocialData(void);
// Unpacks delivered packages and lists the shared tiles of the card; their number.
S32 U_SOCIALDATAMNG_s32ScanSocialData(void);
// TRUE when the card's shared-data directory can be opened.
BOOLEAN U_SOCIALDATAMNG_bHasDQSocialData(void);
// Starts a walk over the shared tiles covering the box; their number.
S32 U_SOCIALDATAMNG_s32EnumerateTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// Appends the soundings of the walk's next tile (bGetSL: only its shoreline points) from
// *ps32AddIndex on, never past s32AddBufferSize; TRUE while tiles of the walk remain.
BOOLEAN U_SOCIALDATAMNG_bLoadNextTileFile(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT,
                                          S32* ps32AddIndex, S32 s32AddBufferSize, BOOLEAN bGetSL);

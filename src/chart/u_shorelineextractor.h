// The zero-line shoreline of a lake-map card, as the live depth mapping reads it: a small
// facade over the shoreline reader.
#pragma once

#include "l_types.h"

// Marks the shoreline data of a card as unavailable; always FALSE.
BOOLEAN U_SHORELINEEXTRACTOR_bInvalidateDQZeroCard(const char* pcPath, const char* pcDevice);
// Forgets the previous card's shoreline and loads the shoreline data of the card at the root
// ("/mnt/mmc%d/") in that slot; whether it was loaded.
BOOLEAN U_SHORELINEEXTRACTOR_bLoadDQCoastrimCard(const char* pcRootPath, S32 s32Slot);
// TRUE while a card's shoreline is loaded.
BOOLEAN U_SHORELINEEXTRACTOR_bCoastrimSLAviable(void);
// Lists the shoreline tiles over the box; FALSE when no shoreline data is available.
BOOLEAN U_SHORELINEEXTRACTOR_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// Copies up to s32AddBufferSize shoreline points from s32AddIndex on; their count.
S32 U_SHORELINEEXTRACTOR_s32GetSL(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT, S32 s32AddIndex,
                                  S32 s32AddBufferSize);

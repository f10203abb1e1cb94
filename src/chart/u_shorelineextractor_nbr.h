// The zero-line shoreline reader of the live depth mapping, least form: owned by the live depth
// mapping, which replaces this module. No shoreline data is available here.
#pragma once

#include "l_types.h"

BOOLEAN U_TVMSLWRAPPER_bInvalidateDQZeroCard(const char* pcPath, const char* pcDevice);
BOOLEAN U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(const char* pcRootPath, S32 s32Slot);
BOOLEAN U_TVMSLWRAPPER_bCoastrimSLAviable(void);
BOOLEAN U_TVMSLWRAPPER_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
S32 U_TVMSLWRAPPER_s32GetSL(double* pdLat, double* pdLong, float* pfDpt, float* pfBT, S32 s32Index, S32 s32BufferSize);

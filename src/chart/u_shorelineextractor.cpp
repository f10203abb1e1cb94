// The shoreline facade: each call forwards to the zero-line shoreline reader.
#include "u_shorelineextractor.h"

#include "u_tvmslwrapper.h"

// Passes each request on to the U_TVMSLWRAPPER reader, which holds all the state; arguments
// without a name here are dropped.
BOOLEAN U_SHORELINEEXTRACTOR_bInvalidateDQZeroCard(const char*, const char*)
{
  return U_TVMSLWRAPPER_bInvalidateDQZeroCard();
}

BOOLEAN U_SHORELINEEXTRACTOR_bLoadDQCoastrimCard(const char* pcRootPath, S32)
{
  // The reader keeps its old card when a load fails, so invalidating first makes a failed load
  // leave no shoreline available.
  U_TVMSLWRAPPER_bInvalidateDQZeroCard();
  return U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(pcRootPath);
}

BOOLEAN U_SHORELINEEXTRACTOR_bCoastrimSLAviable(void) { return U_TVMSLWRAPPER_bCoastrimSLAviable(); }

BOOLEAN U_SHORELINEEXTRACTOR_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin, double dLongMax)
{
  // Without a loaded card the reader's stored box and tile list stay untouched.
  if (!U_TVMSLWRAPPER_bCoastrimSLAviable()) return FALSE;
  return U_TVMSLWRAPPER_bPrepareSLTiling(dLatMin, dLatMax, dLongMin, dLongMax);
}

S32 U_SHORELINEEXTRACTOR_s32GetSL(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT, S32 s32AddIndex,
                                  S32 s32AddBufferSize)
{
  return U_TVMSLWRAPPER_s32GetSL(pdAddLat, pdAddLong, pfAddDpt, pfAddBT, s32AddIndex, s32AddBufferSize);
}

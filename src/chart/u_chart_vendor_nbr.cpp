// Least forms of the vendor chart library calls (see the header): no vendor chart here, so
// every map-directory and language call fails.
#include "u_chart_vendor_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

static const S32 s_noChart = 0x00000001;  // an error code: below the warnings

LEAST_FORM S32 ch2_LoadLanguageDirectory(U32, RESOURCECONTEXT2*, U32* pu32Count)
{
  if (pu32Count) *pu32Count = 0;
  return s_noChart;
}
LEAST_FORM S32 ch2_SetLanguage(const char*, RESOURCECONTEXT2*) { return s_noChart; }
LEAST_FORM S32 ch2_LoadTextResourceTable(RESOURCECONTEXT2*) { return s_noChart; }
// No presentation library: the switches change nothing.
LEAST_FORM void pl_CreekBedsOn(BOOLEAN) {}
LEAST_FORM void pl_NatureOfSeabedOn(BOOLEAN) {}

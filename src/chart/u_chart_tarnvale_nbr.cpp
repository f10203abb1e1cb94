// Least forms of the lake-map chart library (see the header): no instance opens, no card has
// a name, a render fails.
#include "u_chart_tarnvale_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM ClInstanceHandle ClCreateInstance(const char*) { return nullptr; }
LEAST_FORM void ClDestroyInstance(ClInstanceHandle) {}
LEAST_FORM int ClGetChartPalette(ClInstanceHandle, ClPalette** ppPalette)
{
  if (ppPalette) *ppPalette = nullptr;
  return 0;
}
LEAST_FORM int ClCreatePath(ClInstanceHandle, const char*, U32) { return 0; }
LEAST_FORM ClError ClRenderChart(ClInstanceHandle, const ClRenderChartParams*, ClBitmap*, CL_ABORT_FN, void*)
{
  return clError_ChartDbAccess;
}
LEAST_FORM double ClAdjustToClosestScale(double dScale) { return dScale; }
LEAST_FORM int ClChartCardName(const char*, char* pcBuffer, int nSize)
{
  if (pcBuffer && nSize > 0) pcBuffer[0] = 0;
  return 0;
}
LEAST_FORM CL_BOOL IsDepthoraMetric(void) { return 0; }

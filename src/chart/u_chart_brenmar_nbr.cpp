// Least forms of the in-house chart engine's flat interface (see the header): setters keep
// nothing, a render draws nothing and reports itself done.
#include "u_chart_brenmar_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

#define BRENMAR_LEAST_BOOL(n) LEAST_FORM void n(BOOLEAN) {}
#define BRENMAR_LEAST_INT(n) LEAST_FORM void n(int) {}
#define BRENMAR_LEAST_DOUBLE(n) LEAST_FORM void n(double) {}
BRENMAR_BOOL_SETTERS(BRENMAR_LEAST_BOOL)
BRENMAR_INT_SETTERS(BRENMAR_LEAST_INT)
BRENMAR_DOUBLE_SETTERS(BRENMAR_LEAST_DOUBLE)

LEAST_FORM void vInitTavChart(void) {}
LEAST_FORM void vAddMapFilePath(const char*, const void*) {}
LEAST_FORM void vUpdateTavChartSource(void) {}
LEAST_FORM void vCloseTavChart(void) {}
LEAST_FORM void SetViewSize(int, int) {}
LEAST_FORM void SetViewPosition(double, double) {}
LEAST_FORM void vSetTavViews(void) {}
LEAST_FORM void vRenderTavChart(int, int, U32*, int) {}
LEAST_FORM int GetRenderingPercentage(int) { return 100; }
LEAST_FORM BOOLEAN bSetBrenmarGPSTimeInSec(U32) { return FALSE; }
LEAST_FORM S32 s32CheckTavFile(const char*) { return 0; }

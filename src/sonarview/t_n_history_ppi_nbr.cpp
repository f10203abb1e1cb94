// Least forms for the 360 picture (see the header). Weak so that the owners' real ones win.
#include "t_n_history_ppi_nbr.h"

#include <math.h>

#include "t_n_history_ppi.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM S32 U_NAV_nIntCos(S32 s32Degrees) { return (S32)lrint(cos(s32Degrees * M_PI / 180.0) * 65536.0); }
LEAST_FORM S32 U_NAV_nIntSin(S32 s32Degrees) { return (S32)lrint(sin(s32Degrees * M_PI / 180.0) * 65536.0); }

LEAST_FORM BOOLEAN s_bMSSTransducerChanged = FALSE;
LEAST_FORM U32 s_u32PPISectorStepFactor = 1;
LEAST_FORM S32 s_s32QuickSweepLeftEdge = PPI_SECTOR_UNSET;
LEAST_FORM U8 s_u8Source360 = 0;
LEAST_FORM BOOLEAN s_bMSSDataLocked = FALSE;
LEAST_FORM BOOLEAN s_bLockedPosValid = FALSE;
LEAST_FORM float s_fLockedHeading = 0, s_fLockedLat = 0, s_fLockedLon = 0;
LEAST_FORM POINT s_ptLockedPosition = {0, 0};

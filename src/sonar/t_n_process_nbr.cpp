// Least forms of the processing task's neighbour calls (see the header). Each is weak: the
// owner's module replaces it when it is linked.
#include "t_n_process_nbr.h"

#include "t_n_process_accum.h"

#define LEAST_FORM __attribute__((weak))

// Sonar history: owned by the sonar views.

// Card task: no recording can be opened until it exists.
LEAST_FORM BOOLEAN T_MMC_bOpenSonarMMCFiles(void) { return FALSE; }
LEAST_FORM void T_MMC_vCloseSonarMMCFiles(BOOLEAN) {}
LEAST_FORM void T_MMC_vDrawErrorMessage(void) {}
LEAST_FORM void T_MMC_vSaveRawDataToMMC(PING_DESCRIPTOR*) {}
LEAST_FORM void T_MMC_vSeekPingsInPlaybackFile(U32*) {}

// Least forms of the calls column insertion makes into modules not built yet (see
// t_n_history_insert.h). Weak, so that the owner's module replaces each when it is linked.
#include "t_n_history_insert.h"

#define LEAST_FORM __attribute__((weak))

// Card task: the recording reader has nothing to be told until it exists.
LEAST_FORM void T_MMC_vSetEndFillDone(void) {}

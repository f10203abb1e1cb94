// Least forms of the calls the system status page makes into modules not built yet.
#include "t_startup_screens_nbr.h"

#include <stdio.h>

#include "h_database.h"

// Weak so that a test can supply its own; whoever builds the real call deletes its least form.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM S32 T_BTNC_s32SoftwareUpdateStorageDevice(void) { return -1; }
LEAST_FORM const char* T_BTNC_pcModelNameSoftwareXfer(void) { return ""; }

// Least form of the phone app's model details reply, built later in this folder.
#include "u_btnc_json.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// No reply until the model details are built.
LEAST_FORM BOOLEAN T_BTNC_bHandleModelDetails(const DEVICE_REQUEST*) { return FALSE; }

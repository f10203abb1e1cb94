// Least forms of the neighbours the alarm and tone tasks reach, until their own modules exist.
#include "t_alarm_int.h"

// Weak so that a test can supply its own; whoever builds the real call deletes its least form
// here, so that no least form ever hides a real definition left out of the link.
#define LEAST_FORM __attribute__((weak))


LEAST_FORM void T_ALARM_NBR_vDrawMaskBackground(BITMAP*) {}

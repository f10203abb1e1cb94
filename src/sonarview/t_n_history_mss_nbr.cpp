// Least forms of the 360 sweep control's neighbour calls (see the header). Weak so that the
// owners' real ones win.
#include "t_n_history_mss_nbr.h"

#define LEAST_FORM __attribute__((weak))

// Empty artwork: the menu draws the item's title alone.
LEAST_FORM extern const ICON ResumeFull_icon = {};
LEAST_FORM extern const ICON Retract_icon = {};
LEAST_FORM extern const ICON Isolate_icon = {};
LEAST_FORM extern const ICON swiftel_start_ping_icon = {};
LEAST_FORM extern const ICON swiftel_stop_ping_icon = {};

// Process start: the command line, the service-layer start order, and Main's task start order.
#pragma once

#include "l_types.h"

// Applies the options left to right to the process-wide option variables (l_options.h).
// A missing value or an unknown word stops the process through bail_out (status 1).
void A_MAIN_vParseOptions(int argc, char** argv);
// The process entry: options, service layer, then Main; does not return while the unit runs.
int A_MAIN_iMain(int argc, char** argv);
// Prepares the database, platform and mailbox bindings, starts the tasks; never returns.
[[noreturn]] void Main(void);

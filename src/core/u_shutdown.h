// Orderly shutdown of the tasks, and the reset that ends the application after a fatal error.
#pragma once

#include "l_types.h"

// Mails CMD_ID_SHUTDOWN to every task whose mailbox key begins with 'T', one after another,
// except the keyboard task and the keys of pNoKillList (zero-terminated, may be null); each
// has 500 ms to acknowledge. The settings-storage task comes last and is waited for until it
// has saved the settings.
void U_SHUTDOWN_vShutdown(const FOURCHARID* pNoKillList);

// Ends the application at once (both arguments are ignored).
[[noreturn]] void U_RESET_vReset(BOOLEAN bUpload, BOOLEAN bBootROM);
// Powers the unit off through the power driver; never returns.
[[noreturn]] void H_SHUTDOWN_vShutdown(void);

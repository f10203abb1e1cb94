// The start-up task: brings up the display, view and the first user-interface tasks, then
// says the unit is up and paces the invalidation of stale settings items.
#pragma once

void T_STARTUP_vMain(void);
void T_STARTUP_vInit(void);

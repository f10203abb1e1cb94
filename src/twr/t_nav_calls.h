// A count of the calls made into neighbours that stand in for their owners (the store's
// placeholders and the navigation task's stand-ins), so that tests see a call that leaves no
// other trace.
#pragma once

#include "l_types.h"

void T_NAV_CALLS_vNote(const char* pName);
U32 T_NAV_CALLS_u32Count(const char* pName);
void T_NAV_CALLS_vClear(void);

#include "navigation.h"

#include <stdio.h>

#include "l_types.h"

namespace info_test {
const char* g_waypointName = "";
}  // namespace info_test

void T_NAV_vCopyWaypointName(U32, char* pBuffer, U32 u32Size) { snprintf(pBuffer, u32Size, "%s", info_test::g_waypointName); }

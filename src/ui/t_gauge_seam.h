// Calls of the view task into the NMEA 2000 sources and gauge pages above it, installed at
// start-up from the unit (a static registration). Until installed each does nothing (an init
// or start answers TRUE), so a unit without the pages runs as before.
#pragma once

#include "l_types.h"

typedef struct {
  // The source lists and the data store, once at the view task's start.
  BOOLEAN (*pfnSourceInit)(void);
  // The gateway source menus and the NMEA 2000 unit selectors (again when 'SNID' changes).
  void (*pfnRegisterGatewayMenus)(void);
  void (*pfnRegisterUnitMenus)(void);
} T_GAUGE_CALLS;

// The table stays the caller's and must outlive every call; null takes it away, and a null
// member keeps that call's least form.
void T_GAUGE_SEAM_vSetCalls(const T_GAUGE_CALLS* pCalls);

BOOLEAN T_GAUGE_SEAM_bSourceInit(void);
void T_GAUGE_SEAM_vRegisterGatewayMenus(void);
void T_GAUGE_SEAM_vRegisterUnitMenus(void);

// The autopilot's settings items: the ones the link task creates at start with their defaults,
// and which keys the motor may write (motor initialisation and the configuration sync).
#pragma once

#include "h_database.h"
#include "l_types.h"

typedef struct {
  FOURCHARID key;
  DATA_TYPE type;
  F32 fDefault;  // a float item's default (D_DISTANCE, D_SPEED and 'IPPT'), else unused
  U32 u32Default;
} CORVIO_ITEM_DEFAULT;

// The items created at start (an existing item keeps its value), in creation order; *pn the
// count. 'SICT' is created apart, with the current 'IDTM'.
const CORVIO_ITEM_DEFAULT* U_CORVIO_ITEMS_pDefaults(U32* pn);
// Creates every item of the table (priority P_NORMAL, no name table, never stale); an item whose
// default the navigation task writes ('SPCR') at P_DEFAULT_SETTING, so that that default lands.
void U_CORVIO_ITEMS_vCreate(void);
// TRUE for a key the motor may set in this unit: the autopilot's own items and the settings
// synchronised with the motor. Any other key the motor names is dropped.
BOOLEAN U_CORVIO_ITEMS_bMotorMayWrite(FOURCHARID key);

// The navigation task's side of the chart-select handshake: when the chart loading raises
// 'CSLR' after a card change, the catalogue of the slots' lake-map cards is rebuilt and 'CLMR'
// tells the chart loading that it is ready.
#pragma once

#include "h_database.h"
#include "l_types.h"

// TRUE when the item was the handshake's (handled or not).
BOOLEAN T_NAV_bHandleChartSelectItem(FOURCHARID id, U32 u32Value);

// Bottom hardness and vegetation from the 200 kHz pings: the energy of the bottom echo and of
// the 30 cm above it, each a filtered running value that becomes valid after eleven pings in
// a row and is dropped when a ping gives no sample.
#pragma once

#include "h_ping.h"
#include "s_tvg.h"

void BTUpdate(const PING_DESCRIPTOR* pPing, float fDpt, WATER_TYPE eWaterType);
void SetBTGain(double dDBValue);
// Counts a ping; the 22nd ping in a row without BTUpdate drops the hardness.
void InvalidBtData(void);
BOOLEAN bGetBtBHValue(double* BhValue);
BOOLEAN bGetBtVegValue(double* VegValue);

// Test support: the state at program start.
void U_SONARBOTTOMTYPE_vResetForTest(void);

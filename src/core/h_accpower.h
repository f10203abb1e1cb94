// Accessory power supply: always on with this board, so the calls do nothing.
#pragma once

#include "l_types.h"

void H_ACCPOWER_vPowerOn(void);
void H_ACCPOWER_vPowerOff(void);
void DD_ACCPOWER_vPowerOn(void);
void DD_ACCPOWER_vPowerOff(void);

// Accessory power supply and receiver selection: fixed on this board, so the calls do nothing.
#pragma once

#include "l_types.h"

void H_ACCPOWER_vPowerOn(void);
void H_ACCPOWER_vPowerOff(void);
void DD_ACCPOWER_vPowerOn(void);
void DD_ACCPOWER_vPowerOff(void);

// Connects a transducer element (beam) to the receiver; one fixed path here.
void H_RECSELECT_vConnectElementToReceiver(U32 u32Beam);

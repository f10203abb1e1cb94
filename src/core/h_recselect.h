// Receiver selection: this board has one fixed path from each element, so nothing to switch.
#pragma once

#include "l_types.h"

void H_RECSELECT_vConnectElementToReceiver(U32 u32Beam);

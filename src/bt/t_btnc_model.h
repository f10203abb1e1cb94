// Bluetooth task: the phone app's model_details reply (T_BTNC_bHandleModelDetails in
// u_btnc_json.h) and the parts of it worth reaching on their own.
#pragma once

#include "l_types.h"

// The autopilot remote's address from its controller's ("%2x:..." six bytes): the last byte plus
// one, lower case ("...:ff" gives "...:00"); an unreadable text is copied as it stands.
void T_BTNC_vRemoteMacAddress(const char* pcController, char acOut[18]);

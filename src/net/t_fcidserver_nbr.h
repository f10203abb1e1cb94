// Calls the settings-item server makes into the discovery client, not built yet: its weak
// least form is in t_fcidserver_nbr.cpp and goes when the client is built.
#pragma once

#include "l_types.h"

// What an answer told about another unit (its address first octet in the top byte).
void T_SLP_CLIENT_vSetRemoteDeviceInfo(FOURCHARID fcid, U32 u32IP, U32 u32Value);

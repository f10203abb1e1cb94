// The ping task's 360 sweep settings: its copy of the 360 state (mode, rotation, sweep mode,
// isolate and quick sweep, motor parameters), the delay timers after which the sonar history
// applies a new 360 range or speed, the watch of a 360 source taken from another unit, and the
// "Isolate Sweep Area" item of the 360 views. Runs in the ping task.
#pragma once

#include "h_database.h"

// Applies one notification of a 360 key; FALSE when the key is not one of them.
BOOLEAN T_N_PING_bHandle360Key(FOURCHARID key, DB_DATA_TYPE value);
// TRUE registers the "Isolate Sweep Area" item in the six 360 views and windows; FALSE ends
// any isolate or quick sweep, clears the side-looking history and removes the item.
void T_N_PING_vResetMSSView(BOOLEAN bOn);
// The side-looking source is a 360 transducer ('YST3' 16 or 38).
BOOLEAN T_N_PING_bMSSSI(void);
// The 360 transducer is no longer deployed: pinging and the motor model start again.
void T_N_PING_vRetract(void);

// Transducer change handling of the ping task: a new selected transducer ('SSTS'), this unit's
// own 360 transducer ('SSMS'), a detection report ('ITXD') or a combined-transducer choice
// ('SSCS') recomputes the sources this unit serves, the source keys 'YST1'..'YST4', the local
// ping mask and the multicast groups, and after a real change writes the new transducer's
// start settings. Runs in the ping task.
#pragma once

#include "l_types.h"

// One notification of 'SSCS', 'SSTS', 'SSMS' or 'ITXD' (other keys are ignored).
void T_N_PING_vHandleTransducerChange(FOURCHARID key, U32 u32Value);
// This unit's four multicast groups from the local CHIRP switches and 360 transducer.
void T_N_PING_vGetAllMulticastAddresses(void);

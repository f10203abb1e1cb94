// Calls the sonar chain makes into neighbouring subsystems (sonar history, transducer
// catalogue, unit network), in the least form the ping task, the order builders and the
// transducer detection need until those subsystems' own modules are built; each then moves
// to its owner's module.
#pragma once

#include "l_types.h"

// Sonar history: the lower depth range shown on the sonar screen, in feet (the range item
// 'YSLD', a depth in metres; 0 while there is none).
U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void);

// Transducers: whether the selected transducer ('SSTS') is the unit's default one.
BOOLEAN S_TRANSDUCER_bIsDefaultTransducer(void);
// Transducers: the low-frequency beam's frequency in hertz ('CSFL' in kHz; 0 when missing).
U32 S_TRANSDUCER_u32LFBeamFrequencyHertz(void);

// Unit network: TRUE once the unit has its network address (no network task yet: never).
BOOLEAN T_ETHERNET_bIsAddressReady(void);

// CHIRP frequency ranges of the sonar history: the mirror of the band limits (s_ChirpInfo),
// every band's lower limit kept at or below its upper one, the defaults of a transducer, the
// ice-flasher band from cone angle and interference rejection, and the CHIRP on/off items.
// Run by the sonar history task with RES_S_INFO held.
#pragma once

#include "l_types.h"

// Default CHIRP ranges of a transducer into the settings items.
void T_N_HISTORY_vResetChirpFrequencies(U32 u32Transducer);
// The reaction to one of the CHIRP items (value as the settings message carries it).
void T_N_HISTORY_vChirpItemChanged(FOURCHARID key, U32 u32Value);

// Buzzer: sounds one pitch at a time until stopped.
#pragma once

#include "l_types.h"

// Nothing to prepare on this board.
void H_TONE_vInit(void);
// Sounds fFrequency (whole hertz); a new call while sounding changes the pitch. With the
// notone option the buzzer is never opened. Missing devices leave tones silent.
void H_TONE_vStartTone(F32 fFrequency);
// Silences the buzzer by closing it (nothing when it is not open).
void H_TONE_vStopTone(void);

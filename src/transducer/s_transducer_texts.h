// Menu titles that several sonar modules register, replace or remove: the menu task knows an
// item by the address of its title's table, so each title has one table here.
#pragma once

#include "u_wstring.h"

extern const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_360ChirpFrequency;  // "360 CHIRP Display Frequency"
extern const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_Deploy360Sonar;     // "Deploy 360 Sonar"
extern const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_DigitalDepthSource;  // "Digital Depth Source"
extern const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_Retract360Sonar;    // "Retract 360 Sonar"

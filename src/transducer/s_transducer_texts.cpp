// Menu titles shared by the sonar modules (see the header).
#include "s_transducer_texts.h"

const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_360ChirpFrequency = U_WSTRING_TEXT27("360 CHIRP Display Frequency");
const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_Deploy360Sonar = U_WSTRING_TEXT27("Deploy 360 Sonar");
const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_DigitalDepthSource = U_WSTRING_TEXT27("Digital Depth Source");
const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_Retract360Sonar = U_WSTRING_TEXT27("Retract 360 Sonar");

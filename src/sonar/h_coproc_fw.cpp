// Firmware image of the signal processor for this unit's sonar board. The host's stand-in
// processor ignores its content; a board build links the image of the processor fitted.
#include "h_coproc.h"

const U8 au8SonarCoprocessorFwUpdateImage[SONAR_FW_IMAGE_BYTES] = {'K', 'O', 'R', 'V', 'E', 'L', ' ', 'D', 'S', 'P'};

// CHIRP settings menus: the "CHIRP Configuration" sub-menu of "Setup" with the CHIRP mode
// selectors, the frequency-spectrum sub-menus (start/end slider pairs per band of the
// transducer) and the local CHIRP configuration reset. Each rebuild removes its own items and
// registers them again from the settings items, so any may be called at any time.
#pragma once

#include "l_types.h"
#include "s_transducer_nbr.h"

void S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(U32 u32Transducer);
void S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(U32 u32Transducer);
// The same for the transducer of the down-looking ('YST2') or side-looking ('YST3') slot.
void S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(void);
void S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(void);
// The action of "Local CHIRP Configuration Reset": factory bands of 'SSTS' into the S items.
void S_TRANSDUCER_vChirpConfigReset(void);

// Shared with the beam and sensitivity menus.
BOOLEAN S_TRANSDUCER_bChirpSelectRegistered(void);          // "2D CHIRP Mode" is registered
void S_TRANSDUCER_vSetChirpInterferenceRejection(U32 u32Value);  // the CHIRP menus exist only at 0

// Calls of the start-up screens, the chart task and the navigation defaults into the card
// module above them: which map set the internal flash store holds. The card module installs
// its calls at start-up; until then the store reads as blank.
#pragma once

#include "l_types.h"

typedef enum {
  MOVINAND_STATE_BLANK = 1,       // no marker file
  MOVINAND_STATE_INCOMPLETE = 2,  // a marker of no known map set
  MOVINAND_STATE_OMNIVEL = 3,
  MOVINAND_STATE_PXR = 4,
  MOVINAND_STATE_ISOBRIX = 5,
} MOVINAND_STATE;

typedef MOVINAND_STATE (*MOVINAND_STATE_FN)(U32 u32Unit);
typedef const char* (*MOVINAND_TEXT_FN)(MOVINAND_STATE eState);

void T_MOVINAND_SEAM_vSet(MOVINAND_STATE_FN pfnState, MOVINAND_TEXT_FN pfnText);
MOVINAND_STATE T_MOVINAND_SEAM_eState(U32 u32Unit);
const char* T_MOVINAND_SEAM_pcStateText(MOVINAND_STATE eState);

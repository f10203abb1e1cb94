// Calls the 360 picture takes from neighbours not built yet: the integer trigonometry of the
// navigation geometry. The least forms are weak, in t_n_history_ppi_nbr.cpp, together with
// the least form of the 360 sweep control's state; each goes when its owner builds it.
#pragma once

#include "l_types.h"

// Cosine and sine of whole degrees with 16 fraction bits.
S32 U_NAV_nIntCos(S32 s32Degrees);
S32 U_NAV_nIntSin(S32 s32Degrees);

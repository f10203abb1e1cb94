// A settings key from a four-character text known only at run time (tables of keys).
#pragma once

#include "l_types.h"

inline FOURCHARID T_CHART_Key(const char* pcKey) { return FOURCC(pcKey[0], pcKey[1], pcKey[2], pcKey[3]); }

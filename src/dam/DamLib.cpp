// The terrain library's flat interface (see the header).
#include "DamLib.h"

U8 gHeightColorMap[768];

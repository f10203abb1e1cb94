// Result codes of the vendor library: 0x80000000 success; 0x10000000 and above (other than
// success) a warning whose outputs are valid; below 0x10000000 an error.
#pragma once

#include "gp_types.h"

constexpr ERRORCODE GP_SUCCESS = 0x80000000u;

// A result is taken as no error when any of its top four bits is set.
constexpr bool gp_Accepted(ERRORCODE e) { return (e & 0xF0000000u) != 0; }

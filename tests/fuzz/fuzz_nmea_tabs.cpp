// The menu task's tab names that the NMEA task registers into: the fuzz program is built
// without the menu task, so it carries the two tables itself.
#include "u_menu.h"
#include "u_wstring.h"

const ARRAY_OF_STRING_PTRS Setup = U_WSTRING_TEXT27("Setup");
const ARRAY_OF_STRING_PTRS Accessories = U_WSTRING_TEXT27("Accessories");

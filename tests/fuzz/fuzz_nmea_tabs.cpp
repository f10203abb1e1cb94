// The menu task's tab names that the NMEA task registers into, and the start-up screen's hook
// for the network address that the Ethernet task fills: the fuzz program is built without the
// menu task and the start-up screens, so it carries them itself.
#include "t_startup_screens.h"
#include "u_menu.h"
#include "u_wstring.h"

const ARRAY_OF_STRING_PTRS Setup = U_WSTRING_TEXT27("Setup");
const ARRAY_OF_STRING_PTRS Accessories = U_WSTRING_TEXT27("Accessories");
const ARRAY_OF_STRING_PTRS Nav = U_WSTRING_TEXT27("Nav");

void T_STARTUP_SCREENS_vSetNetwork(const STARTUP_SCREEN_NETWORK*) {}

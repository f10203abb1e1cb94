// What the fuzz program carries in place of the libraries it is built without: the menu task's
// tab names that the NMEA task registers into, and the unit network's readiness.
#include "u_menu.h"
#include "u_wstring.h"

const ARRAY_OF_STRING_PTRS Setup = U_WSTRING_TEXT27("Setup");
const ARRAY_OF_STRING_PTRS Accessories = U_WSTRING_TEXT27("Accessories");

// The unit network is not built into the fuzz program either: no address is ever ready.
BOOLEAN T_ETHERNET_bIsAddressReady(void) { return FALSE; }

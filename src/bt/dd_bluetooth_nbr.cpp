// Least forms of the driver's iAP2 session, which is built later in
// this folder; each goes when its module is built.
#include <unistd.h>

#include "dd_bluetooth_int.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// iAP2 session: no accept loop, no link; the phone's iAP2 connection is not taken.
LEAST_FORM void* vWaitOnIAPConnectionThread(void*)
{
  return nullptr;
}

LEAST_FORM BOOLEAN DD_BLUETOOTH_bBringUpIAP2Link(int socket)
{
  if (socket >= 0) close(socket);
  return FALSE;
}

// No iAP2 session to close.
LEAST_FORM void DD_BLUETOOTH_vCloseiAPSession(void) {}

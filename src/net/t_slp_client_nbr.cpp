// Least forms of the Ethernet task's source dialogs, which the discovery client's connections
// show and dismiss, until the network-source screen has them: the request is logged.
#include "t_slp_client_connect.h"

#include "l_utils.h"

// Weak so that the real screen (or a test) replaces them; whoever builds it deletes these.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_ETHERNET_vShowDialog(U32 u32Dialog, U32 u32Mac)
{
  log_me("[%d]%s: dialog %u for unit %08X\n", __LINE__, "T_ETHERNET_vShowDialog", (unsigned)u32Dialog, u32Mac);
}

LEAST_FORM void T_ETHERNET_vDismissDialogByMessage(U32 u32Dialog)
{
  log_me("[%d]%s: dialog %u\n", __LINE__, "T_ETHERNET_vDismissDialogByMessage", (unsigned)u32Dialog);
}

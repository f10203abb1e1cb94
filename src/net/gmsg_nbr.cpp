// Least form of the message tasks' status answer, used by dispatching until the send interface
// exists: nothing can be transmitted yet, so the answer is only logged.
#include "gmsg_nbr.h"

#include "l_utils.h"

// Weak so that a test can supply its own; whoever builds the real call deletes this least form.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN U_GMSG_bReplyWithStatus(MBOX, GMSG_INFO* pRequest, U32 u32Status)
{
  log_me("U_GMSG_bReplyWithStatus: no message task to answer 0x%x with status %u",
         (unsigned)pRequest->pMsgHeader->u32MsgId, (unsigned)u32Status);
  return FALSE;
}

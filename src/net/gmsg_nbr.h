// Calls of the message machinery into the message tasks' send interface, which is not built yet.
#pragma once

#include "gmsg.h"

// Answers a received request with GMSG_ID_STATUS {status, the request's identifier and user
// token}, as a reply to the request's source; TRUE when it was transmitted.
BOOLEAN U_GMSG_bReplyWithStatus(MBOX Mailbox, GMSG_INFO* pRequest, U32 u32Status);

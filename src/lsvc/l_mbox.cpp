// Placeholder bodies; the module is being written.
#include "l_mbox.h"

ERC MBOX_Init(void) { return 0; }
ERC L_MBOX_DefineSema(MBOX, SEMA) { return 0; }
ERC L_MBOX_Send(MBOX, RTXCMSG*, PRIORITY, SEMA) { return 0; }
ERC L_MBOX_SendWait(MBOX, RTXCMSG*, PRIORITY, SEMA) { return 0; }
ERC L_MBOX_SendWaitTicks(MBOX, RTXCMSG*, PRIORITY, SEMA, TICKS) { return 0; }
ERC L_MBOX_SendWaitSeconds(MBOX, RTXCMSG*, PRIORITY, SEMA, U32) { return 0; }
RTXCMSG* L_MBOX_Receive(MBOX) { return nullptr; }
RTXCMSG* L_MBOX_ReceiveWait(MBOX) { return nullptr; }
RTXCMSG* L_MBOX_ReceiveWaitTicks(MBOX, TICKS) { return nullptr; }
RTXCMSG* L_MBOX_ReceiveWaitSeconds(MBOX, U32) { return nullptr; }
ERC L_MBOX_AckMessage(RTXCMSG*) { return 0; }
void L_MBOX_Debug(void) {}

// The server monitor: a shared table of the servers that this unit receives data from. A
// consumer allocates a slot at start, sets its mailbox and allowed silence, switches it on when
// it connects, stamps it on every message from the server and switches it off when it
// disconnects; the discovery client's periodic check mails CMD_ID_SERVER_MONITOR_TIMEOUT
// (MSG_GMSG_DISCONNECT with the server's address) to the slot's mailbox once per silence.
// Every call may come from any task and holds RES_SRVMONITOR for its length; setters ignore a
// handle that was not allocated.
#pragma once

#include "gmsg_address.h"
#include "l_types.h"

enum { SERVER_MONITOR_SLOTS = 20, SERVER_MONITOR_DEFAULT_INTERVAL_MS = 60000 };

typedef struct _tag_SERVER_MONITOR_TYPE {
  GMSG_ADDRESS gaServerAddress;
  MBOX mboxId;
  BOOLEAN bActive;
  U32 u32LastMessageReceivedTime;
  U32 u32TimeoutTimeInterval;
  const char* pUserName;  // not copied: must outlive the slot
} SERVER_MONITOR_TYPE;

// A new inactive slot (interval 60000 ms), or -1 once 19 are taken; slots are never freed.
S32 U_SERVER_MONITOR_u32Allocate(void);
// Sets the state and restarts the silence.
void U_SERVER_MONITOR_vSetActive(S32 smhHandle, BOOLEAN bActive);
void U_SERVER_MONITOR_vSetUserName(S32 smhHandle, const char* pUserName);
void U_SERVER_MONITOR_vSetTimeoutInterval(S32 smhHandle, U32 u32TimeoutInterval);
void U_SERVER_MONITOR_vSetMailbox(S32 smhHandle, MBOX mboxId);
// Copies the address and restarts the silence.
void U_SERVER_MONITOR_vSetServerAddress(S32 smhHandle, const GMSG_ADDRESS* pgaServerAddress);
void U_SERVER_MONITOR_vReceivedMessage(S32 smhHandle);
// Reports every active slot silent for longer than its interval and switches it off.
void U_SERVER_MONITOR_vCheckForTimeouts(void);

// Test support: the slot's state (FALSE for a handle not allocated), and the millisecond clock.
BOOLEAN U_SERVER_MONITOR_bGetSlot(S32 smhHandle, SERVER_MONITOR_TYPE* pSlot);
void U_SERVER_MONITOR_vSetClockForTest(U32 (*pfnNowMs)(void));

// Bluetooth driver: the anchor link. Finds an anchor by inquiry, pairs, looks up its control
// channel, talks the anchor open through its control port when it must, connects, cuts the
// received byte stream into messages for the generation's codec and sends what the codec
// composes. The configured generation ('SATL': 2 the newer, else the older) picks the names,
// service identifiers, codec and control profile. Every call may be made from any thread.
#pragma once

#include "anchortypes.h"
#include "l_types.h"
#include "u_acc_seam.h"

// Scan: up to 10 inquiry rounds in a thread of its own; SEMA_BT_SCAN_FOR_VAREK at the end.
void DD_BLUETOOTH_vScanForVarek(void);
// Stops the scan after its current round.
void DD_BLUETOOTH_vStopScanForVarek(void);
VarekSearchResult DD_BLUETOOTH_eGetVarekSearchResult(void);
// The address (two-word form: bytes 0 and 1 in bits 47..32) a scan does not pair again; 0: none.
void DD_BLUETOOTH_vSetVarekReconnectAddress(U64 u64VarekMacAddress);
// Looks up the control channel of a known anchor and connects (as DD_BLUETOOTH_bConnectVarek).
BOOLEAN DD_BLUETOOTH_bReconnectVarek(U64 u64VarekMacaddress, BOOLEAN bForceConnection);
// Connects to the anchor in use; forced, an anchor that has its control profile closed is
// talked open through its control port first (at most three times). Blocks; TRUE when linked.
BOOLEAN DD_BLUETOOTH_bConnectVarek(BOOLEAN bForceConnection);
// Drops the link: the receive thread closes it. TRUE.
BOOLEAN DD_BLUETOOTH_bDisConnectVarek(void);
BOOLEAN DD_BLUETOOTH_bVarekIsConnected(void);
// The address text of the anchor in use, a copy valid until the same thread asks again.
const char* DD_BLUETOOTH_pGetConnectedVarekMacAddress(void);
// Runs the pairing script for bdaddr and waits for it: TRUE when it paired.
BOOLEAN DD_BLUETOOTH_bPairVarek(const char* bdaddr);
// The control-port talk on the link in s (the caller's socket): TRUE when the anchor asked to
// drop the control port (it then opens its control profile); the socket is closed then.
BOOLEAN DD_BLUETOOTH_bNegotiateControlPort(int s, varekAddress* pVarekAddress);
// The codec's transmit routine: composes the message and writes it to the link in one write,
// one message at a time; nothing while an anchor update runs. Always 1.
int DD_BLUETOOTH_iVarekControlMsgCallback(varekMessage* pVarekMsg, void* pParam);
void DD_BLUETOOTH_vSetAnchorType(AnchorType eType);
// TRUE when the anchor in use offered the single-anchor profile only.
BOOLEAN DD_BLUETOOTH_bSingleVarek(void);

// The receive framing, shared by the link's loops (and driven by the tests and the fuzz target).
enum { DD_BT_ANCHOR_RX_BYTES = 1024 };
typedef struct {
  U8 au8Buf[DD_BT_ANCHOR_RX_BYTES + 1];  // one byte more for the NUL behind a message
  int nLen;
} DD_BT_ANCHOR_RX;
typedef BOOLEAN (*DD_BT_ANCHOR_COMPLETE_FN)(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize);
// One whole message, NUL-terminated; return FALSE to stop the cutting (the rest stays).
typedef BOOLEAN (*DD_BT_ANCHOR_MESSAGE_FN)(char* pcText, int nSize, void* pCtx);
// Hands every complete message of pRx (by pfnComplete, as U_BLUETOOTH_JSON_bFrameText reads
// its end: a text cut before its document closes is handed on up to the cut, to be refused) to
// pfnMessage in order and keeps what follows the last one at the buffer's start. The byte behind
// a message is dropped with it unless it opens the next one; a full buffer without a complete
// message is emptied (logged). The messages handed on.
int DD_BT_iAnchorCutMessages(DD_BT_ANCHOR_RX* pRx, DD_BT_ANCHOR_COMPLETE_FN pfnComplete, DD_BT_ANCHOR_MESSAGE_FN pfnMessage,
                             void* pCtx);
// Parses and executes one message with the configured codec (as the receive thread does): the
// method executed, or -1 when it did not parse.
int DD_BT_iAnchorExecute(char* pcText, int nSize);
// The 16-byte service identifiers of a generation: 0 single, 1 paired, 2 control port.
const U8* DD_BT_pu8AnchorUuid(BOOLEAN bNewer, int which);
// TRUE when an inquiry name begins with an accepted anchor name of the generation.
BOOLEAN DD_BT_bAnchorNameAccepted(BOOLEAN bNewer, const char* pcName);

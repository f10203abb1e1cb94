// Bluetooth seam: every socket, SDP answer, management event and helper of the Bluetooth
// driver. The board speaks to the kernel's Bluetooth stack; the host (which has none) uses the
// stand-ins under ROOT/dev/bt/ that a test plays the phone on. Addresses are 17-character texts
// "AA:BB:CC:DD:EE:FF". Every call may be made from any thread; none of them blocks longer than
// its time-out says.
#pragma once

#include <stdint.h>
#include <sys/types.h>

// Connects an RFCOMM stream to addr on channel; blocks until connected or refused. The socket,
// or -1 with errno set (EINTR and EINPROGRESS are for the caller to retry).
int HP_BT_iRfcommConnect(const char* addr, int channel);
// Binds an RFCOMM server socket on channel (1..30) of the local adapter: the socket, or -1 with
// errno (EADDRINUSE when the channel is taken).
int HP_BT_iRfcommBind(int channel);
// Listens on a bound socket (backlog 1).
int HP_BT_iRfcommListen(int fd);
// Waits up to timeoutMs for a connection: the linked socket and the peer's address text in
// peer (18 bytes), or -1 (errno EAGAIN on a time-out).
int HP_BT_iRfcommAccept(int fd, int timeoutMs, char* peer);
// Closes a server socket bound by HP_BT_iRfcommBind (channel as bound).
void HP_BT_vRfcommCloseServer(int fd, int channel);

// One SDP search of addr for a 128-bit UUID (16 bytes, in text order): 0 when the remote
// answered, with *lastChannel the RFCOMM channel of the last matching record (-2 for none);
// -1 when no SDP session could be opened.
int HP_BT_iSdpSearch(const char* addr, const uint8_t uuid[16], int* lastChannel);
// The remote device's name (at most size - 1 characters): 0, or -1 when it could not be read.
int HP_BT_iRemoteName(const char* addr, char* name, int size, int timeoutMs);

// Registers a service record whose PDU bytes are given: the record handle (board: the local
// SDP server's), or 0 on failure. Unregistering a handle: 0, or -1 on failure.
uint32_t HP_BT_u32RegisterRecord(const uint8_t* pdu, int len);
int HP_BT_iUnregisterRecord(uint32_t handle, const uint8_t* pdu, int len);

// The management channel of the kernel: a readable descriptor of whole management events, or
// -1. Closed with close().
int HP_BT_iOpenMgmt(void);

// Starts the pairing agent (bluetoothctl) with its standard input on *toAgent and its output
// on *fromAgent: its process id (0 on the host: there is no process), or -1.
pid_t HP_BT_iStartAgent(int* toAgent, int* fromAgent);
// Starts the message-access client for addr and channel, handing it the directory for its
// message bodies; its output on *fromClient. Process id (0 on the host) or -1.
pid_t HP_BT_iStartMapClient(const char* addr, int channel, const char* bodyDir, int* fromClient);
// Ends a helper started above by its process id and reaps it (nothing for pid 0 or -1).
void HP_BT_vEndChild(pid_t pid);

// The signal strength of the link to addr, as the local adapter that holds it reads it: 0 with
// *rssi, or -1 when no adapter has a connection to addr or the reading fails.
int HP_BT_iReadRssi(const char* addr, int* rssi);
// The local adapter's own address (6 bytes, as BlueZ keeps it): FALSE when there is none.
bool HP_BT_bOwnAddress(uint8_t addr[6]);

// The local adapters one by one, as the kernel's HCI device list gives them.
// Lists up to max adapter ids into ids: the count; -1 when no raw HCI socket opens (no
// Bluetooth in the kernel), -2 when the list cannot be read.
int HP_BT_iListDevices(uint16_t* ids, int max);
// The device information of adapter id: 0 with its flags and its address (6 bytes, as BlueZ
// keeps it: least significant first), or -1 when it cannot be read.
int HP_BT_iDeviceInfo(uint16_t id, uint32_t* flags, uint8_t addr[6]);
// Opens adapter id, reads its address by HCI command (timeoutMs) and closes it: 0, or -1.
int HP_BT_iReadAddressByCommand(uint16_t id, uint8_t addr[6], int timeoutMs);

// Starts the handheld remote's daemon with its commands on *toDaemon and its event lines on
// *fromDaemon (both non-blocking): its process id (0 on the host, whose stand-in journals the
// commands in ROOT/dev/bt/remote.log and passes on the lines a test writes into the FIFO
// ROOT/dev/bt/remote), or -1. The board's daemon gets SIGINT when the unit's process dies.
pid_t HP_BT_iStartRemoteDaemon(int* toDaemon, int* fromDaemon);

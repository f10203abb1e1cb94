// A thin layer over IPv4 sockets for the message layer: TCP and UDP sockets, listen, accept,
// connect with a short time-out, send, receive, peek, multicast membership and the address of
// a network interface. Every routine logs its own failures and keeps no state beyond the
// record it is given. Addresses are in octet order (192.168.1.5 is the bytes 192, 168, 1, 5),
// ports plain numbers. On the PC nothing reaches the network outside a network namespace of
// the process's own (src/platform/hp_udp.h).
#pragma once

#include <netinet/in.h>

#include "gmsg_address.h"
#include "l_types.h"

typedef struct {
  int nSocket;              // the descriptor, -1 when closed
  GSOCKET_ADDRESS Address;  // own address when listening or bound, else the peer's
  int nBacklog;
  BOOLEAN bListen;
  BOOLEAN bNonBlocking;
} GSOCKET;

// TCP (close-on-exec, keep-alive, address reuse); binds and listens when bListen.
BOOLEAN GSOCKET_bCreate(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog,
                        BOOLEAN bNonBlocking);
// UDP (close-on-exec, keep-alive); binds when bListen.
BOOLEAN GSOCKET_bCreateUdp(GSOCKET* pSocket, U32 u32Address, U16 u16Port, BOOLEAN bListen, int nBacklog,
                           BOOLEAN bNonBlocking);
BOOLEAN GSOCKET_bSetNonBlocking(GSOCKET* pSocket, BOOLEAN bNonBlocking);
BOOLEAN GSOCKET_bSetBroadcastOptions(GSOCKET* pSocket);
// Joins (bAdd) or leaves a group (first octet in the top byte) on the interface of "eth0",
// else "eth0:avahi".
BOOLEAN GSOCKET_bSetMulticastOptions(GSOCKET* pSocket, U32 u32Group, BOOLEAN bAdd);
// One pending connection of a listening socket into pNew (peer address and port recorded).
BOOLEAN GSOCKET_bAccept(GSOCKET* pListen, GSOCKET* pNew, BOOLEAN bNonBlocking);
// Connects to pSocket->Address, waiting at most 250 ms on a non-blocking socket; a failure
// closes the descriptor.
BOOLEAN GSOCKET_bConnect(GSOCKET* pSocket);
// Bytes sent; 0 when the socket would block; -1 on error.
int GSOCKET_nSend(GSOCKET* pSocket, const void* pvData, int nLength);
// Bytes received; 0 when nothing waits or the peer closed; -1 on error.
int GSOCKET_nReceive(GSOCKET* pSocket, void* pvBuffer, int nMaximum);
// One datagram (at most nMaximum bytes of it); 0 when none waits; -1 on error.
int GSOCKET_nReceiveFrom(GSOCKET* pSocket, void* pvBuffer, int nMaximum);
// Peeks without waiting or consuming: what a receive of nMaximum would return now, -1 when
// nothing waits.
int GSOCKET_nDataAvailable(GSOCKET* pSocket, void* pvBuffer, int nMaximum);
int GSOCKET_nDataAvailableUdp(GSOCKET* pSocket, void* pvBuffer, int nMaximum);
BOOLEAN GSOCKET_bClose(GSOCKET* pSocket);
// The IPv4 address of a named interface ("eth0", "eth0:avahi"); FALSE when it has none.
BOOLEAN GSOCKET_bGetLocalAddress(U32* pu32Address, const char* pcInterface);
// The interface flags (IFF_UP, IFF_RUNNING, ...) of a named interface; FALSE when unknown.
BOOLEAN GSOCKET_bGetInterfaceFlags(U32* pu32Flags, const char* pcInterface);
BOOLEAN GSOCKET_bGetMacAddress(U8 au8Mac[6], const char* pcInterface);
// A TCP or UDP descriptor and the socket address of host name (or u32Address) and port;
// bSetLinger makes closing abortive.
BOOLEAN GSOCKET_bOpenSocket(int* pnSocket, struct sockaddr_in* pAddress, const char* pcHost, U32 u32Address,
                            U16 u16Port, BOOLEAN bSetLinger, BOOLEAN bUdp);

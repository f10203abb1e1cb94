// UDP seam of the unit network: datagram sockets bound to the unit's own address, multicast
// groups and the addresses the unit is given. IPv4 addresses are uint32_t with the first octet in
// the lowest byte, as the unit's messages carry them; ports are host numbers.
// Board: the address is the one of "eth0". Host: never in the PC's own network namespace
// (process 1's, or the kernel threads' where process 1 is hidden); in one of its own (a test's,
// made with unshare or ip netns) any address, and where that cannot be told only loopback
// addresses. The unit's address is KORVEL_UNIT_ADDRESS ("a.b.c.d"), or without it
// the address of "eth0" in the unit's namespace; sends to other addresses are refused.
#pragma once

#include <cstdint>

enum : uint32_t { HP_UDP_MAX_DATAGRAM = 65507, HP_UDP_LIMITED_BROADCAST = 0xFFFFFFFFu };

// true when this process may use the network at all (settled at the first call).
bool HP_UDP_bNetworkAllowed(void);
// true when the calling thread is in the PC's own network namespace now, asked afresh; false
// where that cannot be told, and on the board.
bool HP_UDP_bThreadInPcsNamespace(void);
// true when this process may bind to, connect to or send to the address (0: any address).
bool HP_UDP_bAddressAllowed(uint32_t u32Ip);
// true when the socket may send to the limited broadcast 255.255.255.255. Host: in a namespace
// of its own, and where that cannot be told only from a socket bound to a loopback address,
// whose broadcast the kernel sends through the interface holding that address alone (lo, or a
// test's veth end that routes loopback addresses), never onto the PC's network.
bool HP_UDP_bBroadcastAllowed(int32_t s32Socket);
// The unit's own address, 0 when it has none (or the network is not allowed).
uint32_t HP_UDP_u32OwnAddress(void);
// One interface request (an SIOCGIF... ioctl) for the interface named pcInterface into *pReq,
// whose name it sets: false when it fails. The requests share one socket kept for the process
// and made again only when the calling thread is in another network namespace than the one it
// was made in, so the tasks' polls of the address open no socket. Any thread.
struct ifreq;
bool HP_UDP_bInterfaceRequest(unsigned long request, const char* pcInterface, struct ifreq* pReq);
// "a.b.c.d" to an address; 0 for text that is not one.
uint32_t HP_UDP_u32ParseAddress(const char* pcText);

// A socket bound to ip:port (ip 0: any address), address reuse on: its descriptor, or -1.
int32_t HP_UDP_s32Open(uint32_t u32Ip, uint16_t u16Port);
void HP_UDP_vClose(int32_t s32Socket);
// Joins (true) or leaves a multicast group on the interface of u32InterfaceIp.
bool HP_UDP_bMulticast(int32_t s32Socket, uint32_t u32Group, uint32_t u32InterfaceIp, bool bJoin);
// Multicast sent from this socket leaves through the interface of u32InterfaceIp.
bool HP_UDP_bMulticastInterface(int32_t s32Socket, uint32_t u32InterfaceIp);
// One datagram: true when all of it was handed to the kernel.
bool HP_UDP_bSend(int32_t s32Socket, uint32_t u32Ip, uint16_t u16Port, const uint8_t* pu8Data, uint32_t u32Length);
// Waits up to u32TimeoutMs until one of the sockets has a datagram: true when one has.
bool HP_UDP_bWaitAny(const int32_t* ps32Sockets, uint32_t u32Count, uint32_t u32TimeoutMs);
// Waits up to u32TimeoutMs for one datagram: its length, 0 on time-out, -1 on error.
int32_t HP_UDP_s32Receive(int32_t s32Socket, uint8_t* pu8Buffer, uint32_t u32Size, uint32_t* pu32FromIp, uint16_t* pu16FromPort,
                      uint32_t u32TimeoutMs);

// ---- Raw link-layer frames (the hand-built multicast membership report) ----
// Host: only in a namespace of the test's own, and where that cannot be told only through an
// interface whose address is a loopback-range one (a test's veth end), never onto the PC's
// network. Each returns -1 / false with errno set on failure.
// A raw packet socket of the given protocol number, close-on-exec: its descriptor, or -1.
int32_t HP_UDP_s32OpenLinkLayer(int32_t s32Protocol);
// The interface's MAC address, its IPv4 address (first octet lowest) and its index, asked on the
// query socket of HP_UDP_bInterfaceRequest: asking opens no socket of its own each time.
bool HP_UDP_bInterfaceMac(const char* pcInterface, uint8_t au8Mac[6]);
bool HP_UDP_bInterfaceAddress(const char* pcInterface, uint32_t* pu32Ip);
bool HP_UDP_bInterfaceIndex(const char* pcInterface, int32_t* ps32Index);
// One whole frame out of the interface of that index to the 6-byte link-layer destination.
bool HP_UDP_bSendFrame(int32_t s32Socket, int32_t s32Index, const uint8_t au8Destination[6], const uint8_t* pu8Frame,
                       uint32_t u32Length);

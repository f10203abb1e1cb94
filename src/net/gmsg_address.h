// The address of a message mailbox on the unit network, as every message header carries it:
// a type word and a 16-byte union, 20 bytes. A socket address holds the IPv4 address in the
// order of its octets (192.168.1.5 is the bytes 192, 168, 1, 5: first octet in the lowest
// byte) and the port as a plain number; a queue address (service registration only) a name.
#pragma once

#include "l_types.h"

enum GMSG_ADDRESS_TYPE : U32 { GMSG_ADDRESS_TYPE_SOCKET = 0, GMSG_ADDRESS_TYPE_QUEUE = 1 };

enum { GMSG_ADDRESS_BYTES = 20, GMSG_QUEUE_NAME_BYTES = 16 };

typedef struct {
  U32 u32Address;
  U32 u32Port;
  U32 u32Unused1;
  U32 u32Unused2;
} GSOCKET_ADDRESS;

typedef char QUEUE_ADDRESS[GMSG_QUEUE_NAME_BYTES];  // NUL-terminated within the 16 bytes

typedef union {
  GSOCKET_ADDRESS Socket;
  QUEUE_ADDRESS Queue;
} GMSG_ADDRESS_U;

typedef struct {
  GMSG_ADDRESS_TYPE MsgAddressType;
  GMSG_ADDRESS_U uAddr;
} GMSG_ADDRESS;

// A socket address: type 0, the address as given, the port, the unused words 0. Callers that
// hold a host-order address (first octet in the top byte) reverse its bytes first.
void GMSG_vMakeSocketAddress(GMSG_ADDRESS* pAddress, U32 u32Address, U32 u32Port);
// TRUE only for two socket addresses of equal address and port (the unused words ignored);
// a queue address equals nothing, not even itself.
BOOLEAN GMSG_bAddressEqual(const GMSG_ADDRESS* a, const GMSG_ADDRESS* b);

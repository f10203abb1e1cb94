// The address of a unit on the unit network, as the unit-to-unit messages carry it: its type
// word and, for sockets, the IPv4 address (first octet in the lowest byte) and port. 20 bytes.
#pragma once

#include "l_types.h"

typedef struct {
  U32 u32Address;
  U32 u32Port;
  U32 u32Unused1;
  U32 u32Unused2;
} GSOCKET_ADDRESS;

typedef struct {
  U32 MsgAddressType;
  union {
    GSOCKET_ADDRESS sockAddr;
  } uAddr;
} GMSG_ADDRESS;

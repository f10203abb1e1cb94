// Test support for the network tests: addresses written as dotted text.
#pragma once

#include "gmsg_address.h"
#include "hp_udp.h"

// The address of a dotted text, in the unit's byte order.
inline U32 Addr(const char* text) { return HP_UDP_u32ParseAddress(text); }

// The message address of a dotted text and a port.
inline GMSG_ADDRESS At(const char* ip, U16 port)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, Addr(ip), port);
  return a;
}

// The Ethernet task's address part: the interface configuration file that ifup and ifdown
// read, address readiness ('IERD'), the unit's own address, and the multicast group of each
// kind of stream. The queries run in the callers' tasks; each opens its own socket.
#pragma once

#include "l_types.h"

typedef enum { e_SystemStandaloneMode = 0, e_SystemNetworkMode = 1 } E_SYSTEM_DATA_MODE;
extern E_SYSTEM_DATA_MODE g_eSystemDataMode;

enum { T_ETHERNET_IP_TEXT_BYTES = 16 };

// Writes the file whole (a new file renamed over the old) and restarts eth0; texts that are
// not dotted quads (address, mask, gateway) or six hex pairs (MAC) write nothing and run nothing.
void T_ETHERNET_vHandleSaveNetworkInterfaceConfig(BOOLEAN bDynamic, const char* cpIPAddress, const char* cpNetMask,
                                                  const char* cpNetGateway, const char* cpMacAddress);
// eth0 (else eth0:avahi) is running and has an IPv4 address; writes 'IERD' every call.
BOOLEAN T_ETHERNET_bIsAddressReady(void);
// The unit's address as dotted text (room for 16 characters); TRUE when one was read.
BOOLEAN T_ETHERNET_vGetIPAddress(char* pcIPAddress);
// 239.class.y.z of the unit's address w.x.y.z, the byte 239 first in memory; 0 without address.
void T_ETHERNET_vGetMulticastIpAddress(U32 eSource, U32* pu32MulticastIPAddress);
// 'SIPD' readable, valid and TRUE.
BOOLEAN T_ETHERNET_bIsDynamic(void);
void T_ETHERNET_vUpdateDynamicAddress(U32 u32IPAddress, U32 u32SubnetMask, U32 u32Gateway);
void T_ETHERNET_vCheckSystemDataMode(void);
BOOLEAN T_ETHERNET_bIsSystemInStandaloneMode(void);
// The readiness check without resetting the mode; the first address found also sets 'SFEF'
// (factory set-up and not in the in-line test) and sets up the network menus.
BOOLEAN T_ETHERNET_bIsSystemInNetworkMode(void);
// Forms 'SMAC', the unit's identity for its peers and its own sonar sources, before the tasks
// that compare with it start: a stored value stands; the placeholder 1 becomes the date code's
// low byte over the unit number's low 16 bits; anything else becomes 0 (on a PC given an
// address, that address's last three bytes, so that units on one network differ). Returns it.
U32 T_ETHERNET_u32FormUnitIdentity(void);
// Installs the queries the system status page makes of the network (at the network's start-up).
void T_ETHERNET_vRegisterWithUi(void);

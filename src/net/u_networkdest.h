// Network-destination lists: the clients a server task sends the same data to, up to 20
// message addresses, each with a word of the client's choosing. The word is pointer-wide in
// memory (a server may keep its client record in it) and never goes on the wire. A list
// belongs to one task and has no lock.
#pragma once

#include <stdint.h>

#include "gmsg_address.h"

enum { MAX_NETWORK_DESTINATIONS = 20 };

typedef uintptr_t NETWORKDEST_USER_DATA;
// Unregistering with this word removes the first slot of the address, whatever its word.
constexpr NETWORKDEST_USER_DATA NETWORKDEST_ANY_USER_DATA = 0xFFFFFFFFu;

typedef struct {
  GMSG_ADDRESS slot[MAX_NETWORK_DESTINATIONS];  // an empty slot holds the null socket address
  NETWORKDEST_USER_DATA userData[MAX_NETWORK_DESTINATIONS];  // 0 in an empty slot
} NetworkDestinationsType;

// A list with every slot empty; null when out of memory.
void* U_NETWORKDEST_pvNew(void);
// Frees a list (null accepted); returns null.
void* U_NETWORKDEST_pvFree(void* pvList);
// Adds (bRegister) or removes a client; TRUE on success. Adding an address already held with
// the same word changes nothing; a full list refuses.
BOOLEAN U_NETWORKDEST_bRegisterNetworkDestination(void* pvList, const GMSG_ADDRESS* pAddress, BOOLEAN bRegister,
                                                  NETWORKDEST_USER_DATA userData);
// The next used slot at or after *pu32Index (which moves past it) and its word; null at the end.
const GMSG_ADDRESS* U_NETWORKDEST_gapNext(const void* pvList, U32* pu32Index, NETWORKDEST_USER_DATA* pUserData);
// The word of the first slot whose IPv4 address (not port) is u32ClientIP; unchanged when none.
void U_NETWORKDEST_vFindUserData(const void* pvList, U32 u32ClientIP, NETWORKDEST_USER_DATA* pUserData);

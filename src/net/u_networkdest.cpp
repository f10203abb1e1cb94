/*
 * Keeps a fixed table of message addresses, each paired with user data, behind an untyped pointer.
 * A slot holding socket address 0 with port 0 counts as free, so no count is kept and removal
 * leaves a gap for a later registration. Nothing here locks; tasks sharing a list must serialize
 * their calls.
 */
#include "u_networkdest.h"

#include <stdio.h>

#include "h_memory.h"

static NetworkDestinationsType* s_list(void* pv) { return (NetworkDestinationsType*)pv; }

static BOOLEAN s_empty(const NetworkDestinationsType* l, int i)
{
  const GSOCKET_ADDRESS& a = l->slot[i].uAddr.Socket;
  return l->slot[i].MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET && a.u32Address == 0 && a.u32Port == 0;
}

static void s_clear(NetworkDestinationsType* l, int i)
{
  GMSG_vMakeSocketAddress(&l->slot[i], 0, 0);
  l->userData[i] = 0;
}

void* U_NETWORKDEST_pvNew(void)
{
  NetworkDestinationsType* l = (NetworkDestinationsType*)H_MEMORY_pvCalloc(1, sizeof *l);
  // Zeroed memory is not relied on, since s_empty tests the address type too.
  if (l)
    for (int i = 0; i < MAX_NETWORK_DESTINATIONS; ++i) s_clear(l, i);
  return l;
}

void* U_NETWORKDEST_pvFree(void* pvList)
{
  if (pvList) H_MEMORY_vFree(pvList);
  return nullptr;
}

static BOOLEAN s_register(NetworkDestinationsType* l, const GMSG_ADDRESS* a, NETWORKDEST_USER_DATA w)
{
  // Looking for the same pair first lets a repeat succeed even in a full table; the same address
  // with other user data takes another slot.
  for (int i = 0; i < MAX_NETWORK_DESTINATIONS; ++i)
    if (GMSG_bAddressEqual(&l->slot[i], a) && l->userData[i] == w) return TRUE;
  for (int i = 0; i < MAX_NETWORK_DESTINATIONS; ++i)
    if (s_empty(l, i)) {
      l->slot[i] = *a;
      l->userData[i] = w;
      return TRUE;
    }
  return FALSE;
}

static BOOLEAN s_unregister(NetworkDestinationsType* l, const GMSG_ADDRESS* a, NETWORKDEST_USER_DATA w)
{
  // One call frees one slot, even with NETWORKDEST_ANY_USER_DATA.
  for (int i = 0; i < MAX_NETWORK_DESTINATIONS; ++i)
    if (GMSG_bAddressEqual(&l->slot[i], a) && (w == NETWORKDEST_ANY_USER_DATA || l->userData[i] == w)) {
      s_clear(l, i);
      return TRUE;
    }
  return FALSE;
}

BOOLEAN U_NETWORKDEST_bRegisterNetworkDestination(void* pvList, const GMSG_ADDRESS* pAddress, BOOLEAN bRegister,
                                                  NETWORKDEST_USER_DATA userData)
{
  if (!pvList || !pAddress) return FALSE;
  return bRegister ? s_register(s_list(pvList), pAddress, userData) : s_unregister(s_list(pvList), pAddress, userData);
}

// Start with *pu32Index at 0. With slots 0 and 2 filled, calls return slot 0 (index 1), slot 2
// (index 3), then null. The result points into the list.
const GMSG_ADDRESS* U_NETWORKDEST_gapNext(const void* pvList, U32* pu32Index, NETWORKDEST_USER_DATA* pUserData)
{
  const NetworkDestinationsType* l = (const NetworkDestinationsType*)pvList;
  if (!l) return nullptr;
  for (U32 i = *pu32Index; i < MAX_NETWORK_DESTINATIONS; ++i) {
    if (s_empty(l, (int)i)) continue;
    *pu32Index = i + 1;
    if (pUserData) *pUserData = l->userData[i];
    return &l->slot[i];
  }
  *pu32Index = MAX_NETWORK_DESTINATIONS;
  return nullptr;
}

// Ports are ignored and the lowest matching slot wins; without a match *pUserData stays unchanged,
// so callers should preset it.
void U_NETWORKDEST_vFindUserData(const void* pvList, U32 u32ClientIP, NETWORKDEST_USER_DATA* pUserData)
{
  if (u32ClientIP == 0) {
    printf("U_NETWORKDEST_vFindUserData: warning - the client address must not be 0\n");
    fflush(stdout);
  }
  const NetworkDestinationsType* l = (const NetworkDestinationsType*)pvList;
  if (!l) return;
  for (int i = 0; i < MAX_NETWORK_DESTINATIONS; ++i)
    if (l->slot[i].uAddr.Socket.u32Address == u32ClientIP) {
      *pUserData = l->userData[i];
      return;
    }
}

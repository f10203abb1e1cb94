// The unique id of a Trailix, shared by the store (copies, imports, backtracks), the navigation
// task and the autopilot: a SHA-1 over this unit's Ethernet address and the Trailix's name,
// point count and date, so that Trailixs made alike on two units differ.
#pragma once

#include "l_types.h"
#include "t_nav_twr.h"

// Sets the header's u64UID: low word the digest's first word, high word 0x6000 (the Trailix
// type in bits 44-47) with the 12 low bits of its second word.
void U_CORVIO_COMMON_vGenerateTrailixUID(TRAILIX* pTrailix);

// Tests only: reads the hardware address of a named interface instead of the system (null: the
// system again).
typedef BOOLEAN (*U_CORVIO_MAC_FP)(U8 au8Mac[6], const char* pcInterface);
void U_CORVIO_COMMON_vSetMacReaderForTest(U_CORVIO_MAC_FP pfRead);

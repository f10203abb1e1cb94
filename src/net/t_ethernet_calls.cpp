// The table of calls into the libraries above the unit network (see the header).
#include "t_ethernet_calls.h"

static const T_ETHERNET_CALLS s_none = {};
static const T_ETHERNET_CALLS* s_pCalls = &s_none;

void T_ETHERNET_vSetCalls(const T_ETHERNET_CALLS* pCalls) { s_pCalls = pCalls ? pCalls : &s_none; }

const T_ETHERNET_CALLS* T_ETHERNET_pCalls(void) { return s_pCalls; }

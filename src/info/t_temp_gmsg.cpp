// The water temperature task's messages and its server monitors (see the header).
#include "t_temp_gmsg.h"

static const G_DATA_TYPE* const DT_TEMP_REQUEST_DATA_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_TEMP_REQUEST_DATA =
    G_DATATYPE_STRUCT(DT_TEMP_REQUEST_DATA, tempRequestDataType, DT_TEMP_REQUEST_DATA_MEMBER_LIST);

static const G_DATA_TYPE* const DT_TEMP_NETWORK_DATA_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_FLOAT, nullptr};
const G_DATA_TYPE DT_TEMP_NETWORK_DATA =
    G_DATATYPE_STRUCT(DT_TEMP_NETWORK_DATA, tempNetworkDataType, DT_TEMP_NETWORK_DATA_MEMBER_LIST);

static BOOLEAN s_abMonitorActive[TEMP_SERVERS];
static GMSG_ADDRESS s_aMonitorServer[TEMP_SERVERS];

void T_TEMP_GMSG_vMonitorActive(U32 n, const GMSG_ADDRESS* pServer, BOOLEAN bActive)
{
  if (n >= TEMP_SERVERS) return;
  s_abMonitorActive[n] = bActive;
  if (pServer) s_aMonitorServer[n] = *pServer;
}

void T_TEMP_GMSG_vMonitorReceived(U32) {}

BOOLEAN T_TEMP_GMSG_bMonitorActive(U32 n) { return n < TEMP_SERVERS && s_abMonitorActive[n]; }

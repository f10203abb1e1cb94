// The water temperature task's messages and its server monitors (see the header).
#include "t_temp_gmsg.h"

#include "u_server_monitor.h"

static const G_DATA_TYPE* const DT_TEMP_REQUEST_DATA_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_TEMP_REQUEST_DATA =
    G_DATATYPE_STRUCT(DT_TEMP_REQUEST_DATA, tempRequestDataType, DT_TEMP_REQUEST_DATA_MEMBER_LIST);

static const G_DATA_TYPE* const DT_TEMP_NETWORK_DATA_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_FLOAT, nullptr};
const G_DATA_TYPE DT_TEMP_NETWORK_DATA =
    G_DATATYPE_STRUCT(DT_TEMP_NETWORK_DATA, tempNetworkDataType, DT_TEMP_NETWORK_DATA_MEMBER_LIST);

// One server-monitor slot per channel, taken on first use.
static S32 s_aMonitor[TEMP_SERVERS] = {-1, -1, -1, -1};

static S32 s_monitor(U32 n)
{
  if (s_aMonitor[n] >= 0) return s_aMonitor[n];
  const S32 h = U_SERVER_MONITOR_u32Allocate();
  if (h < 0) return -1;
  U_SERVER_MONITOR_vSetUserName(h, "T_TEMP");
  U_SERVER_MONITOR_vSetMailbox(h, M_WTEMP);
  U_SERVER_MONITOR_vSetTimeoutInterval(h, TEMP_SERVER_TIMEOUT_MS);
  return s_aMonitor[n] = h;
}

void T_TEMP_GMSG_vMonitorActive(U32 n, const GMSG_ADDRESS* pServer, BOOLEAN bActive)
{
  if (n >= TEMP_SERVERS) return;
  const S32 h = s_monitor(n);
  if (pServer) U_SERVER_MONITOR_vSetServerAddress(h, pServer);
  U_SERVER_MONITOR_vSetActive(h, bActive);
}

void T_TEMP_GMSG_vMonitorReceived(U32 n)
{
  if (n < TEMP_SERVERS) U_SERVER_MONITOR_vReceivedMessage(s_monitor(n));
}

BOOLEAN T_TEMP_GMSG_bMonitorActive(U32 n)
{
  SERVER_MONITOR_TYPE slot;
  return n < TEMP_SERVERS && U_SERVER_MONITOR_bGetSlot(s_aMonitor[n], &slot) && slot.bActive;
}

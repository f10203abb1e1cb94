// The control-head profile belongs to the accessory subsystem: here the test names the connected
// downriggers, each with its weight depth item 'TWDn'.
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_view.h"

namespace sonarview_test {
bool g_connected[5];
}  // namespace sonarview_test

BOOLEAN U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(U32 u32DeviceId)
{
  return u32DeviceId < 5 && sonarview_test::g_connected[u32DeviceId];
}

FOURCHARID U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(U32 u32DeviceId, FOURCHARID)
{
  return FOURCC('T', 'W', 'D', (char)('0' + u32DeviceId));
}

// The control-head profile belongs to the accessory subsystem: here the test names the connected
// downriggers (label n is downrigger n), each with its weight depth item 'TWDn'.
#include "sonarview_fixture.h"
#include "t_n_history_downriggers.h"
#include "t_n_history_int.h"
#include "t_n_history_view.h"

namespace sonarview_test {
bool g_connected[5];
}  // namespace sonarview_test

static const T_N_HISTORY_DOWNRIGGER_CALLS s_testDownriggers = {
    [](int nLabel) { return (U32)(nLabel - '0'); },
    [](U32 u32DeviceId) -> BOOLEAN { return u32DeviceId < 5 && sonarview_test::g_connected[u32DeviceId]; },
    [](FOURCHARID, U32 u32DeviceId) { return FOURCC('T', 'W', 'D', (char)('0' + u32DeviceId)); },
};
[[maybe_unused]] static const bool s_bInstalled = (T_N_HISTORY_vSetDownriggerCalls(&s_testDownriggers), true);

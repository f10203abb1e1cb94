// The navigation subsystem is not built: the waypoint name the info screens show is the one a
// test sets here ("" for none, as the stand-in gives).
#pragma once

namespace info_test {
extern const char* g_waypointName;
}  // namespace info_test

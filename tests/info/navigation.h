// The waypoint the info screens show: its name written straight into the store's slots 1 and 3
// (the indexes the tests use), "" for an unnamed one.
#pragma once

namespace info_test {
void SetWaypointName(const char* pName);
}  // namespace info_test

// The call log of the autopilot's stand-ins: each least form notes its name, tests read them.
#pragma once

#include <string>
#include <vector>

// Any thread; the log keeps at most 4096 names.
void T_CORVIO_CALLS_vNote(const char* pcName);
// The names noted since the last call, in order, and the log emptied.
std::vector<std::string> T_CORVIO_CALLS_Take(void);

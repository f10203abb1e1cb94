// What the remote task's thread and its reader thread share.
#pragma once

#include <atomic>

#include "l_types.h"

namespace btremote {

// Set by the task: no button records are mailed while either holds.
extern std::atomic<bool> g_bPollingTestMode;
extern std::atomic<bool> g_bSyncComplete;
// Consecutive "battery: error" lines; the task resets it when the test mode goes on.
extern std::atomic<S32> g_s32PollingRetryCount;

// The read end of the daemon's event pipe (-1 before it started), for the reader thread.
const int* piDaemonEvents(void);
// Writes one command ("pair", "scan", "noscan", "poll", "notify", "quit") to the daemon; nothing
// when it did not start.
void vSendCommand(const char* pcCommand);

// All buttons up again, as at start (the reader's own record of the last "buttons" line).
void vResetReaderState(void);

}  // namespace btremote

// Starts a program directly (no shell) for the path seam's backends.
#pragma once

// wait: returns the child's wait status (127 << 8 when it could not start); otherwise the
// child's pid or -1. stdoutFd, when given, receives the read end of a pipe on its output.
int HP_Spawn(char* const argv[], bool wait, int* stdoutFd);

// Time arithmetic over seconds and nanoseconds since the epoch: building a time from
// milliseconds, a clock time or a calendar date, reading the clock, comparing, adding,
// subtracting and taking absolute values, and setting the system clock. Every call may be made
// from any task; none blocks except the two clock setters, which wait for their program.
#pragma once

#include <time.h>

#include "l_types.h"

typedef struct timespec GTIME;

// tv_sec = ms / 1000, tv_nsec = (ms % 1000) × 1,000,000: a negative input gives negative parts.
BOOLEAN GTIME_bInitTime(GTIME* pTime, int nMilliseconds);
BOOLEAN GTIME_bMakeTime(GTIME* pTime, int nHours, int nMinutes, int nSeconds, int nMilliseconds);
// 00:00:00 of the date (month 1 to 12). The unit's clock runs in UTC, so the date is read as
// UTC either way; FALSE, leaving pTime unchanged, when it cannot be converted.
BOOLEAN GTIME_bMakeDate(GTIME* pTime, int nYear, int nMonth, int nDay, BOOLEAN bFromUTC);
// The real-time system clock.
BOOLEAN GTIME_bGetTime(GTIME* pTime);
// 1 when A is later, -1 when earlier, 0 when equal.
int GTIME_nCompareTime(const GTIME* pTimeA, const GTIME* pTimeB);
// The inputs may be the output.
BOOLEAN GTIME_bAddTime(const GTIME* pTimeA, const GTIME* pTimeB, GTIME* pTimeSum);
// A − B; a negative difference has both parts zero or negative.
BOOLEAN GTIME_bSubTime(const GTIME* pTimeA, const GTIME* pTimeB, GTIME* pTimeDiff);
BOOLEAN GTIME_bAbsTime(GTIME* pTime);
// Sets the system clock with "sudo date -u -s TEXT", the program given an argument vector
// through the platform layer (on the PC the request is only journaled). Blocks until it ends.
BOOLEAN GTIME_bSetTime(const GTIME* pTime);
// Sets the system clock with "sudo ntpdate -s -u SERVER"; the server name stays one argument.
// Blocks until the tool ends.
BOOLEAN GTIME_bSetTimeWithNtpServer(const char* pNtpServer);

// Time arithmetic and the clock setters.
#include "gtime.h"

#include <stdio.h>
#include <string.h>
#include <sys/wait.h>

#include <string>

#include "hp_path.h"
#include "l_utils.h"

// Does arithmetic on second and nanosecond pairs and, for the two clock setters, hands the work to
// an external program. The arithmetic calls keep no state and write only through their pointers.
// Both setters go through s_bRun, which separates a program that could not start from one that ran
// and failed.
static const long NANOS_PER_SECOND = 1000000000L;

BOOLEAN GTIME_bInitTime(GTIME* pTime, int nMilliseconds)
{
  if (!pTime) return FALSE;
  // Division and remainder both truncate toward zero: -1500 ms gives -1 s and -500,000,000 ns.
  pTime->tv_sec = nMilliseconds / 1000;
  pTime->tv_nsec = (long)(nMilliseconds % 1000) * 1000000L;
  return TRUE;
}

BOOLEAN GTIME_bMakeTime(GTIME* pTime, int nHours, int nMinutes, int nSeconds, int nMilliseconds)
{
  if (!pTime) return FALSE;
  // The parts need not be in clock range and may be negative: 0 hours and -30 minutes give -1800
  // seconds, which the almanac relies on. The casts to time_t come before the multiplications, so
  // large hour counts do not overflow int.
  pTime->tv_sec = (time_t)nSeconds + 60 * (time_t)nMinutes + 3600 * (time_t)nHours + nMilliseconds / 1000;
  pTime->tv_nsec = (long)(nMilliseconds % 1000) * 1000000L;
  return TRUE;
}

BOOLEAN GTIME_bMakeDate(GTIME* pTime, int nYear, int nMonth, int nDay, BOOLEAN bFromUTC)
{
  (void)bFromUTC;  // nothing reads the PC's time zone: local dates are UTC dates
  if (!pTime) return FALSE;
  struct tm date;
  memset(&date, 0, sizeof date);
  date.tm_year = nYear - 1900;
  date.tm_mon = nMonth - 1;
  date.tm_mday = nDay;
  date.tm_isdst = 0;
  // timegm ignores the process's time zone, unlike mktime, and normalises days past the month's
  // end: 30 February 2023 becomes 2 March.
  time_t seconds = timegm(&date);
  if (seconds == (time_t)-1) return FALSE;  // midnight is never one second before the epoch
  pTime->tv_sec = seconds;
  pTime->tv_nsec = 0;
  return TRUE;
}

BOOLEAN GTIME_bGetTime(GTIME* pTime)
{
  if (!pTime) return FALSE;
  return clock_gettime(CLOCK_REALTIME, pTime) == 0 ? TRUE : FALSE;
}

int GTIME_nCompareTime(const GTIME* pTimeA, const GTIME* pTimeB)
{
  if (pTimeA->tv_sec != pTimeB->tv_sec) return pTimeA->tv_sec > pTimeB->tv_sec ? 1 : -1;
  if (pTimeA->tv_nsec != pTimeB->tv_nsec) return pTimeA->tv_nsec > pTimeB->tv_nsec ? 1 : -1;
  return 0;
}

BOOLEAN GTIME_bAddTime(const GTIME* pTimeA, const GTIME* pTimeB, GTIME* pTimeSum)
{
  GTIME sum = {pTimeA->tv_sec + pTimeB->tv_sec, pTimeA->tv_nsec + pTimeB->tv_nsec};
  // One carry is enough while both nanosecond parts are below a second. Negative sums are not
  // normalised.
  if (sum.tv_nsec >= NANOS_PER_SECOND) {
    sum.tv_sec += 1;
    sum.tv_nsec -= NANOS_PER_SECOND;
  }
  *pTimeSum = sum;
  return TRUE;
}

BOOLEAN GTIME_bSubTime(const GTIME* pTimeA, const GTIME* pTimeB, GTIME* pTimeDiff)
{
  bool aNotEarlier = GTIME_nCompareTime(pTimeA, pTimeB) >= 0;
  GTIME diff = {pTimeA->tv_sec - pTimeB->tv_sec, pTimeA->tv_nsec - pTimeB->tv_nsec};
  // Makes both parts agree in sign. 5.2 - 3.7 starts as 2 s and -0.5 s and becomes 1 s and 0.5 s;
  // 3.7 - 5.2 becomes -1 s and -0.5 s.
  if (aNotEarlier && diff.tv_nsec < 0) {
    diff.tv_sec -= 1;
    diff.tv_nsec += NANOS_PER_SECOND;
  } else if (!aNotEarlier && diff.tv_nsec > 0) {
    diff.tv_sec += 1;
    diff.tv_nsec -= NANOS_PER_SECOND;
  }
  *pTimeDiff = diff;
  return TRUE;
}

BOOLEAN GTIME_bAbsTime(GTIME* pTime)
{
  // Changing each part separately gives the true magnitude only when their signs agree, as
  // GTIME_bSubTime leaves them.
  if (pTime->tv_sec < 0) pTime->tv_sec = -pTime->tv_sec;
  if (pTime->tv_nsec < 0) pTime->tv_nsec = -pTime->tv_nsec;
  return TRUE;
}

// Runs a program and waits for it; FALSE with the system error reported when it cannot start.
static BOOLEAN s_bRun(const char* const argv[], int* pExitStatus)
{
  int status = HP_RunProgram(argv, true, nullptr);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {  // the spawn's own "could not start"
    perror("system");
    return FALSE;
  }
  *pExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : status;
  return TRUE;
}

BOOLEAN GTIME_bSetTime(const GTIME* pTime)
{
  if (!pTime) return FALSE;
  struct tm utc;
  char text[32];
  if (!gmtime_r(&pTime->tv_sec, &utc) || !asctime_r(&utc, text)) return FALSE;
  // asctime_r ends its text with a newline, which must not reach the date argument. The text holds
  // whole seconds, so tv_nsec is dropped.
  text[strcspn(text, "\n")] = '\0';
  const char* const argv[] = {"/usr/bin/sudo", "date", "-u", "-s", text, nullptr};
  int exitStatus = 0;
  if (!s_bRun(argv, &exitStatus)) return FALSE;
  if (exitStatus == 0) return TRUE;
  log_me("Is sudo setup to work with 'date'?");
  return FALSE;
}

BOOLEAN GTIME_bSetTimeWithNtpServer(const char* pNtpServer)
{
  if (!pNtpServer) return FALSE;
  const char* const argv[] = {"/usr/bin/sudo", "ntpdate", "-s", "-u", pNtpServer, nullptr};
  std::string line = std::string("sudo ntpdate -s -u ") + pNtpServer;
  log_me("%s", line.c_str());
  int exitStatus = 0;
  if (!s_bRun(argv, &exitStatus)) return FALSE;
  log_me("Return value = %d", exitStatus);
  return exitStatus == 0 ? TRUE : FALSE;
}

// The placeholder tasks that end at once.
#include <sys/syscall.h>
#include <unistd.h>

#include "l_utils.h"

static void s_logStart(int line, const char* entry)
{
  log_me("[%d]%s: LWP ID %ld", line, entry, (long)syscall(SYS_gettid));
}

#define PLACEHOLDER(entry) \
  void entry(void) {}
#define PLACEHOLDER_LOGGED(entry) \
  void entry(void) { s_logStart(__LINE__, #entry); }

// Tasks that have nothing to do in this configuration: they end their thread at once by
// returning (never by a signal, which could end them holding a lock).
PLACEHOLDER(T_DUMMY_vMain)
PLACEHOLDER(T_BAROMETER_vMain)
PLACEHOLDER(T_ACC_COMM_vMain)
PLACEHOLDER(T_BUTTON_vMain)
PLACEHOLDER(T_3D_HISTORY_vMain)
PLACEHOLDER(T_3D_PROCESS_vMain)
PLACEHOLDER(T_DEVELOPMENT_vMain)
PLACEHOLDER(T_3D_HISTORY_RENDER_vMain)
PLACEHOLDER(T_BATHYMETRY_vMain)
PLACEHOLDER(T_SOUND_vMain)
PLACEHOLDER(T_MSSCONTROL_vMain)
PLACEHOLDER(T_MSSBCAST_vMain)
PLACEHOLDER(T_GMSG_vTestMain)
PLACEHOLDER(T_NMEA2K_STACK_vMain)
PLACEHOLDER(T_SLPTEST_vMain)
PLACEHOLDER(T_XDUCERID_vMain)
PLACEHOLDER_LOGGED(T_SLPD_vMain)
PLACEHOLDER_LOGGED(T_SOCKET_vMain)

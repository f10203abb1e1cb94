// The remote daemon: started once through the Bluetooth seam, told its commands one line each.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "hp_bt.h"
#include "l_utils.h"
#include "t_btremote.h"
#include "t_btremote_int.h"

namespace {
pid_t s_RemoteProcess = -1;
int s_toDaemon = -1;
int s_fromDaemon = -1;
}  // namespace

BOOLEAN T_BTREMOTE_bLaunchRemoteProcess(void)
{
  if (s_fromDaemon >= 0) return TRUE;  // started once at boot
  s_RemoteProcess = HP_BT_iStartRemoteDaemon(&s_toDaemon, &s_fromDaemon);
  if (s_RemoteProcess < 0) {
    log_me("btremote: the remote daemon could not be started");
    s_toDaemon = s_fromDaemon = -1;
    return FALSE;
  }
  return TRUE;
}

const int* btremote::piDaemonEvents(void) { return &s_fromDaemon; }

void btremote::vSendCommand(const char* pcCommand)
{
  if (s_toDaemon < 0) return;  // no daemon: nothing is sent
  char line[16];
  const int n = snprintf(line, sizeof line, "%s\n", pcCommand);
  if (write(s_toDaemon, line, (size_t)n) != n) log_me("btremote: command %s not sent: %s", pcCommand, strerror(errno));
}

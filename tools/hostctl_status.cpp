// status [ITEM ...]: the state of the unit running on the host root, asked through its status
// FIFO: "running" with its system state, current view, the settings items asked for and the
// answers to the other words of HP_bStatusItem (waypoints, menu, boxes, keys taken, the alarm
// shown, a mailbox's waiting messages, AIS vessels, the memory partitions' use, ...), or
// "stopped" (exit status 1) when no started unit answers there.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hostctl.h"
#include "hp_path.h"
#include "hp_status.h"

static const int ANSWER_WAIT_MS = 20000;  // the unit may be slow on a loaded machine

static int s_usage(void)
{
  fprintf(stderr, "usage: korvel-hostctl status [ITEM ...]   (ITEM %s)\n", HP_STATUS_ITEMS);
  return 2;
}

static int s_stopped(void)
{
  printf("stopped\n");
  return 1;
}

int HOSTCTL_iStatus(int argc, char** argv)
{
  const char* given = getenv("KORVEL_HOST_ROOT");
  struct stat st;
  if (stat(given && *given ? given : "./korvel-root", &st) != 0) {
    fprintf(stderr, "korvel-hostctl status: no host root at %s\n", given && *given ? given : "./korvel-root");
    return s_stopped();
  }
  HP_vInit();
  std::string request;
  for (int i = 0; i < argc; i++) {
    if (!HP_bStatusItem(argv[i])) return s_usage();
    request += (request.empty() ? "" : " ") + std::string(argv[i]);
  }
  std::string answer;
  switch (HP_eAskStatus(HP_Path("/tmp/korvel-status"), std::to_string(getpid()), request, ANSWER_WAIT_MS, answer)) {
    case HP_STATUS_ANSWERED:
      fputs(answer.c_str(), stdout);
      return 0;
    case HP_STATUS_NO_UNIT:
      return s_stopped();
    case HP_STATUS_NO_ANSWER:
      break;
  }
  fprintf(stderr, "korvel-hostctl status: the unit on %s did not answer\n", HP_Root());
  return s_stopped();
}

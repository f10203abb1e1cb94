// status [ITEM ...]: the state of the unit running on the host root, asked through its status
// FIFO: "running" with its system state, current view and the settings items asked for, or
// "stopped" (exit status 1) when no started unit answers there.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hostctl.h"
#include "hp_path.h"

static const int ANSWER_WAIT_MS = 20000;  // the unit may be slow on a loaded machine

static int s_usage(void)
{
  fprintf(stderr, "usage: korvel-hostctl status [ITEM ...]   (ITEM a four-character settings key)\n");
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
  std::string request = std::to_string(getpid());
  for (int i = 0; i < argc; i++) {
    if (strlen(argv[i]) != 4) return s_usage();
    request += std::string(" ") + argv[i];
  }
  request += "\n";
  const std::string fifo = HP_Path("/tmp/korvel-status");
  const std::string answer = fifo + "." + std::to_string(getpid());
  unlink(answer.c_str());
  // Without a reader (no unit, or one that has ended) the open fails with ENXIO.
  const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return s_stopped();
  const bool sent = write(fd, request.data(), request.size()) == (ssize_t)request.size();
  close(fd);
  if (!sent) return s_stopped();
  for (int waited = 0; waited < ANSWER_WAIT_MS; waited += 10) {
    std::ifstream in(answer);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      unlink(answer.c_str());
      fputs(text.str().c_str(), stdout);
      return 0;
    }
    struct timespec ten = {0, 10 * 1000 * 1000};
    nanosleep(&ten, nullptr);
  }
  fprintf(stderr, "korvel-hostctl status: the unit on %s did not answer\n", HP_Root());
  return s_stopped();
}

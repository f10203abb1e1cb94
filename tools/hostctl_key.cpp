// key NAME tap|down|up: the key's events into the keypad FIFO of the host root (hp_keys). Only
// while a unit runs there: a key nobody reads would be taken by the next unit started on the root.
// It returns once the unit has taken the key (its status 'keystaken'), so that keys sent one
// after another each arrive.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hostctl.h"
#include "hp_keys.h"
#include "hp_path.h"

static const int TAKEN_WAIT_MS = 20000;  // the unit may be slow on a loaded machine

static int s_usage(void)
{
  fprintf(stderr, "usage: korvel-hostctl key NAME tap|down|up\n       NAME:");
  for (int i = 0; i < HP_KEYS_nCount(); i++) fprintf(stderr, " %s", HP_KEYS_pcName(i));
  fprintf(stderr, "\n");
  return 2;
}

static int s_openFifo(void)
{
  std::string path = HP_Path(HP_KEYS_acDevice);
  struct stat st;
  if (!HP_bMayWrite(path.c_str()) || stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
    fprintf(stderr, "korvel-hostctl key: %s is not the keypad FIFO of the host root\n", path.c_str());
    return -1;
  }
  int fd = HP_KEYS_nOpenFifo(path.c_str());
  if (fd < 0) fprintf(stderr, "korvel-hostctl key: %s: %s\n", path.c_str(), strerror(errno));
  return fd;
}

int HOSTCTL_iKey(int argc, char** argv)
{
  if (argc != 2) return s_usage();
  int code = HP_KEYS_nCode(argv[0]);
  HP_KEY_ACTION action;
  if (code < 0 || !HP_KEYS_bParseAction(argv[1], &action)) return s_usage();
  if (!HOSTCTL_bOpenRoot("key", false)) return 1;
  if (!HOSTCTL_bUnitRuns()) return HOSTCTL_iNoUnit("key");
  int fd = s_openFifo();
  if (fd < 0) return 1;
  const HP_KEY_SENT sent = HP_KEYS_eSendTaken(fd, code, action, HP_Path("/tmp/korvel-status").c_str(), TAKEN_WAIT_MS);
  static const char* const done[] = {"tapped", "pressed", "released"};  // in the order of HP_KEY_ACTION
  if (sent == HP_KEY_FAILED) fprintf(stderr, "korvel-hostctl key: write failed: %s\n", strerror(errno));
  else printf("key %s %s on the unit of %s\n", argv[0], done[action], HP_Root());
  if (sent == HP_KEY_NOT_TAKEN) fprintf(stderr, "korvel-hostctl key: the unit has not taken the key within %d s\n", TAKEN_WAIT_MS / 1000);
  close(fd);
  return sent == HP_KEY_FAILED ? 1 : 0;
}

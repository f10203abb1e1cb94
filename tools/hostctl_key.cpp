// key NAME tap|down|up: writes the key's events into the keypad FIFO of the host root as the
// unit's input device would report them (native struct input_event, each followed by a
// synchronisation report). A tap is a press held for 100 ms. Only while a unit runs there: a
// key nobody reads would be taken by the next unit started on the root.
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "hostctl.h"
#include "hp_path.h"

static const struct {
  const char* name;
  unsigned short code;
} s_keys[] = {
    {"power", KEY_C},     {"menu", KEY_M},     {"exit", KEY_A},  {"view", KEY_ENTER},
    {"zoomin", KEY_RIGHT}, {"zoomout", KEY_UP}, {"mark", KEY_J},  {"goto", KEY_E},
    {"info", KEY_O},      {"north", KEY_LEFT}, {"south", KEY_DOWN}, {"west", KEY_I},
    {"east", KEY_N},
};

static const long TAP_MS = 100;

static int s_usage(void)
{
  fprintf(stderr, "usage: korvel-hostctl key NAME tap|down|up\n       NAME:");
  for (const auto& k : s_keys) fprintf(stderr, " %s", k.name);
  fprintf(stderr, "\n");
  return 2;
}

static int s_code(const char* name)
{
  for (const auto& k : s_keys)
    if (strcmp(name, k.name) == 0) return k.code;
  return -1;
}

// Read-write, like the unit: the open never waits for a reader, and the unit never sees an
// end of input when this end closes.
static int s_openFifo(void)
{
  std::string path = HP_Path("/dev/input/event6");
  struct stat st;
  if (!HP_bMayWrite(path.c_str()) || stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
    fprintf(stderr, "korvel-hostctl key: %s is not the keypad FIFO of the host root\n", path.c_str());
    return -1;
  }
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) fprintf(stderr, "korvel-hostctl key: %s: %s\n", path.c_str(), strerror(errno));
  return fd;
}

static bool s_writeEvent(int fd, unsigned short type, unsigned short code, int value)
{
  struct input_event ev;
  memset(&ev, 0, sizeof ev);
  struct timeval now;
  gettimeofday(&now, nullptr);
  ev.input_event_sec = now.tv_sec;
  ev.input_event_usec = now.tv_usec;
  ev.type = type;
  ev.code = code;
  ev.value = value;
  return write(fd, &ev, sizeof ev) == (ssize_t)sizeof ev;
}

static bool s_key(int fd, int code, int value)
{
  return s_writeEvent(fd, EV_KEY, (unsigned short)code, value) && s_writeEvent(fd, EV_SYN, SYN_REPORT, 0);
}

int HOSTCTL_iKey(int argc, char** argv)
{
  if (argc != 2) return s_usage();
  int code = s_code(argv[0]);
  const char* action = argv[1];
  bool tap = strcmp(action, "tap") == 0, down = strcmp(action, "down") == 0, up = strcmp(action, "up") == 0;
  if (code < 0 || !(tap || down || up)) return s_usage();
  if (!HOSTCTL_bOpenRoot("key", false)) return 1;
  if (!HOSTCTL_bUnitRuns()) return HOSTCTL_iNoUnit("key");
  int fd = s_openFifo();
  if (fd < 0) return 1;
  bool ok = s_key(fd, code, up ? 0 : 1);
  if (ok && tap) {
    struct timespec hold = {0, TAP_MS * 1000000L};
    while (nanosleep(&hold, &hold) != 0 && errno == EINTR) {
    }
    ok = s_key(fd, code, 0);
  }
  if (!ok) fprintf(stderr, "korvel-hostctl key: write failed: %s\n", strerror(errno));
  else printf("key %s %s on the unit of %s\n", argv[0], tap ? "tapped" : down ? "pressed" : "released", HP_Root());
  close(fd);
  return ok ? 0 : 1;
}

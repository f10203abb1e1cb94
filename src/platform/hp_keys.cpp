#include "hp_keys.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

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

int HP_KEYS_nCount(void) { return (int)(sizeof s_keys / sizeof s_keys[0]); }

const char* HP_KEYS_pcName(int i) { return i >= 0 && i < HP_KEYS_nCount() ? s_keys[i].name : nullptr; }

int HP_KEYS_nCode(const char* name)
{
  for (const auto& k : s_keys)
    if (strcmp(name, k.name) == 0) return k.code;
  return -1;
}

bool HP_KEYS_bParseAction(const char* word, HP_KEY_ACTION* action)
{
  static const struct {
    const char* word;
    HP_KEY_ACTION action;
  } actions[] = {{"tap", HP_KEY_TAP}, {"down", HP_KEY_DOWN}, {"up", HP_KEY_UP}};
  for (const auto& a : actions)
    if (strcmp(word, a.word) == 0) {
      *action = a.action;
      return true;
    }
  return false;
}

int HP_KEYS_nOpenFifo(const char* fifoPath) { return open(fifoPath, O_RDWR | O_CLOEXEC); }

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

bool HP_KEYS_bSend(int fd, int code, HP_KEY_ACTION action)
{
  if (!s_key(fd, code, action == HP_KEY_UP ? 0 : 1)) return false;
  if (action != HP_KEY_TAP) return true;
  struct timespec hold = {0, TAP_MS * 1000000L};
  while (nanosleep(&hold, &hold) != 0 && errno == EINTR) {
  }
  return s_key(fd, code, 0);
}

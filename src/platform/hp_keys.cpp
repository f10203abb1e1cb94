/*
 * Turns key names and action words into input event records for a FIFO, and can confirm over the
 * status FIFO that they were taken. HP_KEYS_bSend writes one key event for a press or release and
 * two for a tap, each followed by its synchronisation report. HP_KEYS_eSendTaken wraps it: it
 * reads the count of keys taken, sends, then polls until the count has grown enough. The caller
 * opens the descriptor and keeps it; nothing here closes it.
 */
#include "hp_keys.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>

#include "hp_status.h"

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
  // A record is far smaller than PIPE_BUF, so the FIFO takes it whole, never mixed with another
  // sender's bytes.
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
  // nanosleep puts the time left back into hold, so a signal neither shortens the press nor
  // restarts it.
  while (nanosleep(&hold, &hold) != 0 && errno == EINTR) {
  }
  return s_key(fd, code, 0);
}

long HP_KEYS_nTaken(const char* statusFifo, int waitMs)
{
  // The suffix keeps four digits, 1000 to 9999: process 123 asks first as "1231000", then
  // "1231001". Atomic, so threads asking together get different numbers.
  static std::atomic<unsigned> next{0};
  // unique among the askers of the FIFO: the process and a count of its own
  const std::string id = std::to_string(getpid()) + std::to_string(1000 + next++ % 9000);
  std::string answer;
  if (HP_eAskStatus(statusFifo, id, "keystaken", waitMs, answer) != HP_STATUS_ANSWERED) return -1;
  // The leading newline matches the item only at the start of a line; 11 is the length of the
  // searched text, so strtol starts at the number.
  const size_t at = answer.find("\nkeystaken ");
  return at == std::string::npos ? -1 : strtol(answer.c_str() + at + 11, nullptr, 10);
}

// Until the unit's count of keys taken reaches `want`, for at most waitMs.
static bool s_waitTaken(const char* statusFifo, long want, int waitMs)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  const struct timespec pause = {0, 5 * 1000 * 1000};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    const long n = HP_KEYS_nTaken(statusFifo, (int)left);
    if (n >= want) return true;
    if (n < 0) return false;
    nanosleep(&pause, nullptr);
  }
}

HP_KEY_SENT HP_KEYS_eSendTaken(int fd, int code, HP_KEY_ACTION action, const char* statusFifo, int waitMs)
{
  // Read before sending, or events already taken would be counted in the starting value. From 40,
  // a tap waits for 42, a lone press or release for 41.
  const long before = HP_KEYS_nTaken(statusFifo, waitMs);
  if (!HP_KEYS_bSend(fd, code, action)) return HP_KEY_FAILED;
  if (before < 0) return HP_KEY_UNSEEN;
  // a tap is held for its own time however late the unit polls, so that a slow unit sees no
  // longer press (which a held cursor key would repeat) than a quick one
  return s_waitTaken(statusFifo, before + (action == HP_KEY_TAP ? 2 : 1), waitMs) ? HP_KEY_TAKEN : HP_KEY_NOT_TAKEN;
}

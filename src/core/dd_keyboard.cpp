#include "dd_keyboard.h"

#include <errno.h>
#include <linux/input.h>
#include <pthread.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include "hp_keypad.h"
#include "hp_keys.h"
#include "l_options.h"
#include "l_utils.h"

static const char* const s_acDevName = HP_KEYS_acDevice;

// Linux key code of each slot; slots 9 to 12 are the cursor's north, south, west and east.
static const U16 s_au16SlotCode[DD_KEYBOARD_NUM_SLOTS] = {
    KEY_C, KEY_M, KEY_A, KEY_ENTER, KEY_RIGHT, KEY_UP, KEY_J, KEY_E, KEY_O,
    KEY_LEFT, KEY_DOWN, KEY_I, KEY_N,
};

enum { EVENT_RELEASED = 0, EVENT_PRESSED = 1 };
static const U32 FAKE_FIRST_SWITCH_MS = 200;
static const U32 FAKE_PRESSED_MS = 100;
static const U32 FAKE_RELEASED_MS = 250;

// Written by the reader thread (and the fake key), copied by the keyboard task.
static std::atomic<BOOLEAN> s_state[DD_KEYBOARD_NUM_SLOTS];
// A press not yet seen by a poll: a press and release between two polls still counts once.
static std::atomic<BOOLEAN> s_pressSeen[DD_KEYBOARD_NUM_SLOTS];
static pthread_t s_hwThread = 0;
static pthread_mutex_t s_initLock = PTHREAD_MUTEX_INITIALIZER;
static U32 s_u32FakeSwitchMs = FAKE_FIRST_SWITCH_MS;
static std::atomic<U32 (*)(void)> s_pfnClock{nullptr};

static void s_applyEvent(const struct input_event* ev)
{
  // Auto-repeat (value 2) and every other event type are the key layer's business, not the device's.
  if (ev->type != EV_KEY || (ev->value != EVENT_RELEASED && ev->value != EVENT_PRESSED)) return;
  for (int slot = 0; slot < DD_KEYBOARD_NUM_SLOTS; slot++) {
    if (s_au16SlotCode[slot] == ev->code) {
      if (ev->value == EVENT_PRESSED) s_pressSeen[slot].store(TRUE, std::memory_order_relaxed);
      s_state[slot].store(ev->value == EVENT_PRESSED ? TRUE : FALSE, std::memory_order_relaxed);
      return;
    }
  }
}

// Reads whole records until the device fails or ends; a record split over two reads is kept
// until its rest arrives.
static void s_readEvents(int fd)
{
  enum { RECORD = sizeof(struct input_event) };
  unsigned char buf[16 * RECORD];
  size_t have = 0;
  for (;;) {
    ssize_t n = read(fd, buf + have, sizeof buf - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      log_me("[%d]%s: read of %s failed: %s; no more keys", __LINE__, __func__, s_acDevName, strerror(errno));
      return;
    }
    if (n == 0) {
      log_me("[%d]%s: end of input on %s; no more keys", __LINE__, __func__, s_acDevName);
      return;
    }
    have += (size_t)n;
    size_t used = 0;
    for (; have - used >= RECORD; used += RECORD) {
      struct input_event ev;
      memcpy(&ev, buf + used, RECORD);
      s_applyEvent(&ev);
    }
    memmove(buf, buf + used, have - used);
    have -= used;
  }
}

static void* s_pvReaderThread(void*)
{
  int rc = HP_KEYPAD_nRaisePriority();
  if (rc < 0) log_me("[%d]%s: SCHED_FIFO 98 not applied on this platform", __LINE__, __func__);
  else if (rc > 0) log_me("[%d]%s: pthread_setschedparam %d", __LINE__, __func__, rc);
  pthread_detach(pthread_self());
  show_linux_priority("key thread");
  int fd = HP_KEYPAD_nOpen(s_acDevName);
  if (fd <= 0) {
    log_me("[%d]%s: cannot open %s: %s; no keys", __LINE__, __func__, s_acDevName, strerror(errno));
    return nullptr;
  }
  s_readEvents(fd);
  close(fd);
  return nullptr;
}

// A fake_key value that names no slot is ignored.
static void s_advanceFakeKey(void)
{
  if (opt_fakekey >= DD_KEYBOARD_NUM_SLOTS) return;
  U32 now = DD_KEYBOARD_u32Now();
  if (now <= s_u32FakeSwitchMs) return;
  BOOLEAN bPressed = s_state[opt_fakekey].load(std::memory_order_relaxed) ? FALSE : TRUE;
  s_state[opt_fakekey].store(bPressed, std::memory_order_relaxed);
  s_u32FakeSwitchMs = now + (bPressed ? FAKE_PRESSED_MS : FAKE_RELEASED_MS);
}

void DD_KEYBOARD_vInit(void)
{
  pthread_mutex_lock(&s_initLock);
  if (s_hwThread == 0) {
    for (auto& slot : s_state) slot.store(FALSE, std::memory_order_relaxed);
    for (auto& slot : s_pressSeen) slot.store(FALSE, std::memory_order_relaxed);
    s_hwThread = L_UTILS_threadCreateSimpleThread("keyboard", s_pvReaderThread, nullptr);
  }
  pthread_mutex_unlock(&s_initLock);
}

void DD_KEYBOARD_vGetState(BOOLEAN* pbList)
{
  s_advanceFakeKey();
  for (int slot = 0; slot < DD_KEYBOARD_NUM_SLOTS; slot++) {
    const BOOLEAN bPressed = s_pressSeen[slot].exchange(FALSE, std::memory_order_relaxed);
    pbList[slot] = s_state[slot].load(std::memory_order_relaxed) || bPressed ? TRUE : FALSE;
  }
}

BOOLEAN DD_KEYBOARD_bIsHeld(int slot)
{
  return slot >= 0 && slot < DD_KEYBOARD_NUM_SLOTS ? s_state[slot].load(std::memory_order_relaxed) : FALSE;
}

void DD_KEYBOARD_vPhasedScan(void) {}

U32 DD_KEYBOARD_u32Now(void)
{
  U32 (*pfn)(void) = s_pfnClock.load();
  return pfn ? pfn() : lm_gettime(nullptr);
}

void DD_KEYBOARD_vSetClockForTest(U32 (*pfnNow)(void)) { s_pfnClock.store(pfnNow); }

// Test support for the keypad: one host root per test program with the keypad FIFO, a writer
// of raw input events into it, and a clock the keypad code reads instead of the real one.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/input.h>
#include <stdlib.h>

// The Linux names of two key codes clash with the key layer's KEY_STATE values.
enum { LINUX_KEY_UP = KEY_UP, LINUX_KEY_DOWN = KEY_DOWN };
#undef KEY_UP
#undef KEY_DOWN
#include <unistd.h>

#include <atomic>
#include <string>

#include "dd_keyboard.h"
#include "hp_keys.h"
#include "hp_path.h"
#include "l_timer.h"
#include "temp_dir.h"

namespace keypad_test {

inline std::atomic<U32> g_now{100000};
inline U32 FakeNow(void) { return g_now.load(); }
inline void Advance(U32 ms) { g_now.fetch_add(ms); }

struct Fifo {
  std::string root;
  int fd = -1;

  Fifo()
  {
    root = test_support::MakeTempDir("ornax-keys");
    HP_SetRootWithTree(root.c_str());
    setenv("KORVEL_CWD", (root + "/usr/korvel").c_str(), 1);
    fd = open((root + HP_KEYS_acDevice).c_str(), O_RDWR | O_CLOEXEC);
  }

  // Raw bytes, so that tests can also send a record in pieces.
  void Bytes(const void* data, size_t size) { ASSERT_EQ(write(fd, data, size), (ssize_t)size); }

  static struct input_event Record(U16 type, U16 code, S32 value)
  {
    struct input_event ev = {};
    ev.type = type;
    ev.code = code;
    ev.value = value;
    return ev;
  }

  void Event(U16 type, U16 code, S32 value)
  {
    struct input_event ev = Record(type, code, value);
    Bytes(&ev, sizeof ev);
  }

  void Key(U16 code, bool down)
  {
    Event(EV_KEY, code, down ? 1 : 0);
    Event(EV_SYN, SYN_REPORT, 0);
  }
};

// The process's keypad: made on first use, the driver's clock replaced.
inline Fifo& Keypad()
{
  static Fifo* fifo = [] {
    Fifo* f = new Fifo;
    DD_KEYBOARD_vSetClockForTest(FakeNow);
    return f;
  }();
  return *fifo;
}

// Waits (bounded) until the driver shows the slot in the state wanted.
inline bool WaitSlot(int slot, bool pressed)
{
  for (int i = 0; i < 2000; i++) {
    BOOLEAN state[DD_KEYBOARD_NUM_SLOTS];
    DD_KEYBOARD_vGetState(state);
    if ((state[slot] != 0) == pressed) return true;
    L_CLOCK_Sleep(1);
  }
  return false;
}

// Slot order of the driver, with the Linux key code of each slot.
enum { S_POWER, S_MENU, S_EXIT, S_VIEW, S_ZOOM_IN, S_ZOOM_OUT, S_MARK, S_GOTO, S_INFO, S_NORTH, S_SOUTH, S_WEST, S_EAST };
inline const U16 kSlotCode[DD_KEYBOARD_NUM_SLOTS] = {KEY_C, KEY_M, KEY_A, KEY_ENTER, KEY_RIGHT, LINUX_KEY_UP, KEY_J,
                                                     KEY_E, KEY_O, KEY_LEFT, LINUX_KEY_DOWN, KEY_I, KEY_N};

// Presses or releases a slot and waits until the driver has it.
inline void Press(int slot, bool down = true)
{
  Keypad().Key(kSlotCode[slot], down);
  ASSERT_TRUE(WaitSlot(slot, down)) << "slot " << slot;
}
inline void Release(int slot) { Press(slot, false); }

}  // namespace keypad_test

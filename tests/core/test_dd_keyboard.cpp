// The keypad driver reading raw input events from the keypad FIFO of a private host root.
#include <gtest/gtest.h>

#include "keypad_fifo.h"
#include "l_options.h"
#include "temp_dir.h"

using namespace keypad_test;

namespace {

// A key read back shows the reader thread is up: the program must not end while it starts.
void StartDriver()
{
  Keypad();
  DD_KEYBOARD_vInit();
  Press(S_ZOOM_OUT);
  Release(S_ZOOM_OUT);
}

bool Held(int slot)
{
  BOOLEAN state[DD_KEYBOARD_NUM_SLOTS];
  DD_KEYBOARD_vGetState(state);
  return state[slot] != 0;
}

// Pressing a slot that is known to work shows that everything written before it was read.
void Flush()
{
  Press(S_MARK);
  Release(S_MARK);
}

}  // namespace

TEST(DdKeyboard, EveryKeyCodeSetsAndClearsItsOwnSlot)
{
  StartDriver();
  for (int slot = 0; slot < DD_KEYBOARD_NUM_SLOTS; slot++) {
    Press(slot);
    for (int other = 0; other < DD_KEYBOARD_NUM_SLOTS; other++) {
      if (other != slot) {
        EXPECT_FALSE(Held(other)) << slot << " also set " << other;
      }
    }
    Release(slot);
  }
}

// A press and its release that both arrive between two polls still reach the poll as a press,
// once; the raw state read apart from the poll shows the key up and takes nothing.
TEST(DdKeyboard, APressReleasedBeforeThePollIsSeenByOnePoll)
{
  StartDriver();
  Fifo& f = Keypad();
  f.Key(KEY_O, true);
  f.Key(KEY_O, false);
  f.Key(KEY_J, true);  // read after the two above
  bool read = false;
  for (int i = 0; i < 2000 && !read; i++, L_CLOCK_Sleep(1)) read = DD_KEYBOARD_bIsHeld(S_MARK) != 0;
  ASSERT_TRUE(read);
  EXPECT_FALSE(DD_KEYBOARD_bIsHeld(S_INFO));
  EXPECT_TRUE(Held(S_INFO)) << "the first poll after the press";
  EXPECT_FALSE(Held(S_INFO)) << "and only that one";
  EXPECT_TRUE(Held(S_MARK)) << "a key still held stays held";
  Release(S_MARK);
}

TEST(DdKeyboard, UnknownCodesRepeatsAndOtherEventsChangeNoSlot)
{
  StartDriver();
  Fifo& f = Keypad();
  f.Key(KEY_Z, true);                    // not a key of the unit
  f.Event(EV_KEY, KEY_MAX, 1);
  f.Event(EV_KEY, KEY_M, 2);             // auto-repeat of a key that is not held
  f.Event(EV_KEY, KEY_M, 7);             // no such value
  f.Event(EV_ABS, KEY_M, 1);             // the menu key's code in another event type
  f.Event(EV_MSC, MSC_SCAN, KEY_M);
  Flush();
  for (int slot = 0; slot < DD_KEYBOARD_NUM_SLOTS; slot++) EXPECT_FALSE(Held(slot)) << slot;
  Press(S_MENU);
  f.Event(EV_KEY, KEY_M, 2);             // a repeat leaves a held key held
  Flush();
  EXPECT_TRUE(Held(S_MENU));
  Release(S_MENU);
}

TEST(DdKeyboard, RecordSplitOverTwoWritesIsReadWhole)
{
  StartDriver();
  Fifo& f = Keypad();
  struct input_event ev = Fifo::Record(EV_KEY, KEY_O, 1);
  const unsigned char* bytes = (const unsigned char*)&ev;
  f.Bytes(bytes, 5);
  L_CLOCK_Sleep(20);
  EXPECT_FALSE(Held(S_INFO));
  f.Bytes(bytes + 5, sizeof ev - 5);
  EXPECT_TRUE(WaitSlot(S_INFO, true));
  Release(S_INFO);
}

TEST(DdKeyboard, AWriterClosingItsEndDoesNotEndTheReader)
{
  StartDriver();
  int other = open((Keypad().root + HP_KEYS_acDevice).c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  struct input_event ev = Fifo::Record(EV_KEY, KEY_E, 1);
  ASSERT_EQ(write(other, &ev, sizeof ev), (ssize_t)sizeof ev);
  close(other);
  EXPECT_TRUE(WaitSlot(S_GOTO, true));
  Release(S_GOTO);
  Press(S_VIEW);
  Release(S_VIEW);
}

TEST(DdKeyboard, FakeKeyIsPressedForOneHundredAndReleasedForTwoHundredFiftyMs)
{
  StartDriver();
  g_now = 150;
  opt_fakekey = S_EXIT;
  EXPECT_FALSE(Held(S_EXIT));
  struct Step {
    U32 now;
    bool held;
  } steps[] = {{200, false}, {201, true}, {300, true}, {301, true}, {302, false}, {552, false}, {553, true}, {654, false}};
  for (const Step& s : steps) {
    g_now = s.now;
    EXPECT_EQ(Held(S_EXIT), s.held) << "at " << s.now;
  }
  opt_fakekey = 0xFFFFFFFFu;
}

TEST(DdKeyboard, FakeKeyNamingNoSlotIsIgnored)
{
  StartDriver();
  for (U32 bad : {13u, 1000u, 0x7FFFFFFFu}) {
    opt_fakekey = bad;
    for (U32 t = 300; t < 2000; t += 50) {
      g_now = t;
      for (int slot = 0; slot < DD_KEYBOARD_NUM_SLOTS; slot++) EXPECT_FALSE(Held(slot));
    }
  }
  opt_fakekey = 0xFFFFFFFFu;
}

// A device that ends (here a plain file in place of the FIFO) is read to its end, and the end
// is logged rather than leaving the keypad dead without a word.
TEST(DdKeyboard, EndOfInputIsLoggedAfterTheLastRecord)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the log goes to standard output
        const std::string root = test_support::MakeTempDir("ornax-keys-end");  // removed by the test program
        HP_SetRootWithTree(root.c_str());
        std::string dev = root + HP_KEYS_acDevice;
        unlink(dev.c_str());
        int fd = open(dev.c_str(), O_WRONLY | O_CREAT, 0644);
        struct input_event ev = Fifo::Record(EV_KEY, KEY_C, 1);
        if (write(fd, &ev, sizeof ev) != (ssize_t)sizeof ev) _exit(3);
        close(fd);
        DD_KEYBOARD_vInit();
        if (!WaitSlot(S_POWER, true)) _exit(4);
        L_CLOCK_Sleep(100);
        fflush(stdout);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "end of input on /dev/input/event6; no more keys");
}

// The key layer over the keypad driver: events, repeat timing and the cursor's directions,
// with raw key events written into the keypad FIFO and the keypad clock stepped by the test.
#include <gtest/gtest.h>

#include <vector>

#include "h_keyboard.h"
#include "keypad_fifo.h"

using namespace keypad_test;

namespace {

struct Event {
  HKEY_ID key;
  KEY_STATE state;
  U32 count;
  CURSOR_POSITION cursor;
};

// One poll, and every event it left.
std::vector<Event> Poll()
{
  std::vector<Event> out;
  if (!H_KEYBOARD_bProcessKeys()) return out;
  Event e;
  while (H_KEYBOARD_bFetchKeyEvent(&e.key, &e.state, &e.count, &e.cursor)) out.push_back(e);
  return out;
}

void Start()
{
  Keypad();
  H_KEYBOARD_vSetCursorKeyMode(HKEY_VIEW);  // no menu open
  H_KEYBOARD_vInit();
  for (int key = 0; key < HKEY_NUM_KEYS; key++) H_KEYBOARD_vSetupKey((HKEY_ID)key, FALSE, FALSE, key == HKEY_CURSOR ? CURSOR_4 : NOT_CURSOR_KEY);
}

}  // namespace

TEST(HKeyboard, PressAndReleaseGiveOneEventEachInKeyOrder)
{
  Start();
  Press(S_INFO);
  Press(S_MENU);
  Press(S_ZOOM_IN);
  std::vector<Event> ev = Poll();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].key, HKEY_MENU);
  EXPECT_EQ(ev[1].key, HKEY_ZOOM_IN);
  EXPECT_EQ(ev[2].key, HKEY_INFO);
  for (const Event& e : ev) {
    EXPECT_EQ(e.state, KEY_DOWN);
    EXPECT_EQ(e.count, 0u) << "a key without repeat reports count 0";
  }
  EXPECT_TRUE(H_KEYBOARD_bIsDown(HKEY_MENU));
  Advance(5000);
  EXPECT_TRUE(Poll().empty()) << "no repeat without a repeating set-up";
  Release(S_MENU);
  Release(S_INFO);
  Release(S_ZOOM_IN);
  ev = Poll();
  ASSERT_EQ(ev.size(), 3u);
  for (const Event& e : ev) EXPECT_EQ(e.state, KEY_UP);
  EXPECT_FALSE(H_KEYBOARD_bIsDown(HKEY_MENU));
}

TEST(HKeyboard, KeyHeldAtStartGivesNoPressEvent)
{
  Keypad();
  DD_KEYBOARD_vInit();
  Press(S_MARK);
  H_KEYBOARD_vInit();
  EXPECT_TRUE(Poll().empty());
  EXPECT_TRUE(H_KEYBOARD_bIsDown(HKEY_MARK));
  Release(S_MARK);
  std::vector<Event> ev = Poll();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].state, KEY_UP);
}

TEST(HKeyboard, RepeatAfterFiveHundredThenEveryOneHundredTwentyFiveMs)
{
  struct Case {
    BOOLEAN accelerate;
    U32 counts[4];  // at the press and the first three repeats
  } cases[] = {{FALSE, {1, 1, 1, 1}}, {TRUE, {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    Start();
    H_KEYBOARD_vSetupKey(HKEY_ZOOM_OUT, TRUE, c.accelerate, NOT_CURSOR_KEY);
    Press(S_ZOOM_OUT);
    std::vector<Event> ev = Poll();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].count, c.counts[0]);
    // Repeats fall due at 500, 625 and 750 ms after the press, and not a millisecond sooner.
    U32 due[] = {500, 625, 750};
    U32 at = 0;
    for (int i = 0; i < 3; i++) {
      Advance(due[i] - 1 - at);
      EXPECT_TRUE(Poll().empty()) << "repeat " << i << " came early";
      Advance(1);
      at = due[i];
      ev = Poll();
      ASSERT_EQ(ev.size(), 1u) << "repeat " << i;
      EXPECT_EQ(ev[0].key, HKEY_ZOOM_OUT);
      EXPECT_EQ(ev[0].state, KEY_DOWN);
      EXPECT_EQ(ev[0].count, c.counts[i + 1]) << "accelerate " << (int)c.accelerate;
    }
    Release(S_ZOOM_OUT);
    ev = Poll();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].state, KEY_UP);
  }
}

// The count a sender of keys waits on: each press and release once, the cursor's slots as one
// key, and neither the keys' first states nor repeats nor a key held on.
TEST(HKeyboard, KeysTakenCountsPressesAndReleasesOnly)
{
  Start();
  EXPECT_EQ(H_KEYBOARD_u32KeysTaken(), 0u) << "the first states are no presses";
  H_KEYBOARD_vSetupKey(HKEY_ZOOM_OUT, TRUE, FALSE, NOT_CURSOR_KEY);
  Press(S_ZOOM_OUT);
  Poll();
  EXPECT_EQ(H_KEYBOARD_u32KeysTaken(), 1u);
  Advance(800);  // past two repeats
  ASSERT_EQ(Poll().size(), 1u);
  EXPECT_EQ(H_KEYBOARD_u32KeysTaken(), 1u) << "a repeat is no press";
  Release(S_ZOOM_OUT);
  Poll();
  EXPECT_EQ(H_KEYBOARD_u32KeysTaken(), 2u);
  Press(S_EAST);
  Poll();
  Press(S_SOUTH);  // a second direction while the cursor is held: no new press
  Poll();
  EXPECT_EQ(H_KEYBOARD_u32KeysTaken(), 3u);
  Release(S_EAST);
  Release(S_SOUTH);
  Poll();
  Poll();
  EXPECT_EQ(H_KEYBOARD_u32KeysTaken(), 4u);
}

TEST(HKeyboard, CursorFirstRepeatIsSoonerWithoutAMenu)
{
  struct Case {
    HKEY_ID mode;
    U32 first;
  } cases[] = {{HKEY_VIEW, 200}, {HKEY_MENU, 400}};
  for (const Case& c : cases) {
    Start();
    H_KEYBOARD_vSetCursorKeyMode(c.mode);
    H_KEYBOARD_vSetupKey(HKEY_CURSOR, TRUE, FALSE, CURSOR_4);
    Press(S_EAST);
    ASSERT_EQ(Poll().size(), 1u);
    Advance(c.first - 1);
    EXPECT_TRUE(Poll().empty());
    Advance(1);
    std::vector<Event> ev = Poll();
    ASSERT_EQ(ev.size(), 1u) << "mode " << c.mode;
    EXPECT_EQ(ev[0].cursor, CURSOR_EAST);
    Release(S_EAST);
    Poll();
  }
  H_KEYBOARD_vSetCursorKeyMode(HKEY_VIEW);
}

TEST(HKeyboard, CursorDirectionsInFourAndEightDirectionModes)
{
  struct Case {
    CURSOR_MODE mode;
    std::vector<int> slots;
    CURSOR_POSITION position;
  } cases[] = {
      {CURSOR_4, {S_NORTH}, CURSOR_NORTH},
      {CURSOR_4, {S_WEST}, CURSOR_WEST},
      {CURSOR_4, {S_NORTH, S_EAST}, CURSOR_ILLEGAL},
      {CURSOR_8, {S_NORTH, S_EAST}, CURSOR_NORTH_EAST},
      {CURSOR_8, {S_SOUTH, S_WEST}, CURSOR_SOUTH_WEST},
      {CURSOR_8, {S_NORTH, S_SOUTH}, CURSOR_ILLEGAL},
      {CURSOR_4, {S_NORTH, S_SOUTH}, CURSOR_ILLEGAL},
      {CURSOR_8, {S_WEST, S_EAST}, CURSOR_ILLEGAL},
      {CURSOR_8, {S_NORTH, S_WEST, S_EAST}, CURSOR_ILLEGAL},
  };
  for (const Case& c : cases) {
    Start();
    H_KEYBOARD_vSetupKey(HKEY_CURSOR, FALSE, FALSE, c.mode);
    for (int slot : c.slots) Press(slot);
    std::vector<Event> ev = Poll();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].key, HKEY_CURSOR);
    EXPECT_EQ(ev[0].state, KEY_DOWN) << "the cursor key is down whatever the directions";
    EXPECT_EQ(ev[0].cursor, c.position) << "mode " << c.mode << " slots " << c.slots.size();
    for (int slot : c.slots) Release(slot);
    ev = Poll();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].state, KEY_UP);
    EXPECT_EQ(ev[0].cursor, CURSOR_UP);
  }
}

// A direction change of a held cursor is reported with the next event of the key.
TEST(HKeyboard, DirectionChangeWhileHeldComesWithTheNextEvent)
{
  Start();
  H_KEYBOARD_vSetupKey(HKEY_CURSOR, TRUE, FALSE, CURSOR_8);
  Press(S_NORTH);
  ASSERT_EQ(Poll().size(), 1u);
  Press(S_EAST);
  EXPECT_TRUE(Poll().empty());
  Advance(200);
  std::vector<Event> ev = Poll();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].cursor, CURSOR_NORTH_EAST);
  Release(S_NORTH);
  Release(S_EAST);
  Poll();
}

TEST(HKeyboard, PowerPressedReadsTheRawSlot)
{
  Start();
  EXPECT_FALSE(H_KEYBOARD_bIsPowerPressed());
  Press(S_POWER);
  EXPECT_TRUE(H_KEYBOARD_bIsPowerPressed()) << "before any poll";
  EXPECT_FALSE(H_KEYBOARD_bIsDown(HKEY_POWER));
  Release(S_POWER);
  EXPECT_FALSE(H_KEYBOARD_bIsPowerPressed());
}

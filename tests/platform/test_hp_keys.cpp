// The key words shared by korvel-hostctl key, the tests and the keypad driver.
#include <gtest/gtest.h>

#include "hp_keys.h"

TEST(HostKeyWords, TapDownAndUpAreTheThreeActions)
{
  HP_KEY_ACTION action = HP_KEY_UP;
  ASSERT_TRUE(HP_KEYS_bParseAction("tap", &action));
  EXPECT_EQ(action, HP_KEY_TAP);
  ASSERT_TRUE(HP_KEYS_bParseAction("down", &action));
  EXPECT_EQ(action, HP_KEY_DOWN);
  ASSERT_TRUE(HP_KEYS_bParseAction("up", &action));
  EXPECT_EQ(action, HP_KEY_UP);
}

TEST(HostKeyWords, AnyOtherWordIsRefusedAndLeavesTheActionAsItWas)
{
  for (const char* word : {"", "Tap", "press", "release", "tapped", "up "}) {
    HP_KEY_ACTION action = HP_KEY_DOWN;
    EXPECT_FALSE(HP_KEYS_bParseAction(word, &action)) << word;
    EXPECT_EQ(action, HP_KEY_DOWN) << word;
  }
}

TEST(HostKeyWords, TheKeypadIsTheSixthInputDevice)
{
  EXPECT_STREQ(HP_KEYS_acDevice, "/dev/input/event6");
}

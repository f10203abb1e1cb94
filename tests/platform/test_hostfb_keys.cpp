// The window as a person expects it: the arrows move the cursor the way they point,
// + and - zoom, and a letter each for the other keys of the unit.
#include <gtest/gtest.h>

#include <linux/input.h>
#include <string.h>

#include "omapfbvideoout.h"

#ifdef ORNAX_TEST_SDL_KEYS
#include <SDL2/SDL.h>

TEST(HostWindowKeys, ArrowsAreTheCursorPadAndLettersTheOtherKeys)
{
  const struct {
    SDL_Keycode pc;
    int keypad;  // the board keypad's code of the unit key meant
    const char* what;
  } cases[] = {
      {SDLK_UP, KEY_LEFT, "north"},     {SDLK_DOWN, KEY_DOWN, "south"},   {SDLK_LEFT, KEY_I, "west"},
      {SDLK_RIGHT, KEY_N, "east"},      {SDLK_KP_8, KEY_LEFT, "north"},   {SDLK_KP_6, KEY_N, "east"},
      {SDLK_PLUS, KEY_RIGHT, "zoom in"}, {SDLK_EQUALS, KEY_RIGHT, "zoom in"}, {SDLK_MINUS, KEY_UP, "zoom out"},
      {SDLK_m, KEY_M, "menu"},          {SDLK_x, KEY_A, "exit"},          {SDLK_ESCAPE, KEY_A, "exit"},
      {SDLK_v, KEY_ENTER, "view"},      {SDLK_k, KEY_J, "mark"},          {SDLK_g, KEY_E, "go to"},
      {SDLK_i, KEY_O, "info"},          {SDLK_p, KEY_C, "power"},
  };
  for (const auto& c : cases) EXPECT_EQ(HP_FB_nWindowKey(c.pc), c.keypad) << c.what << " from " << SDL_GetKeyName(c.pc);
  for (SDL_Keycode other : {SDLK_q, SDLK_RETURN, SDLK_F1, SDLK_a})
    EXPECT_EQ(HP_FB_nWindowKey(other), -1) << SDL_GetKeyName(other) << " is no key of the unit";
}
#endif

TEST(HostWindowKeys, TheMapNamesEveryKeyOfTheUnit)
{
  const char* map = HP_FB_pcKeyMap();
  for (const char* key : {"cursor", "zoom", "menu", "exit", "view", "mark", "go to", "info", "power"})
    EXPECT_NE(strstr(map, key), nullptr) << key << " missing from: " << map;
}

// The window shows the backlight the way the panel's light follows the PWM duty: a low light
// level is dim but readable, full brightness is the picture itself, and no step is darker.
TEST(HostWindowBrightness, FollowsThePanelsLightNotTheRawDuty)
{
  EXPECT_EQ(HP_FB_u8WindowDimming(0), 0);
  EXPECT_EQ(HP_FB_u8WindowDimming(250), 255);
  EXPECT_EQ(HP_FB_u8WindowDimming(400), 255);
  const int level3 = HP_FB_u8WindowDimming(10);  // light level 3 writes 10 of 250
  EXPECT_GT(level3, 50) << "4 % of the duty is a dim panel, not a black one";
  EXPECT_LT(level3, 80);
  for (int b = 1; b < 250; ++b) EXPECT_LE(HP_FB_u8WindowDimming(b), HP_FB_u8WindowDimming(b + 1)) << b;
}

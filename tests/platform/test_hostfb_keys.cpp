// The window's PC keys as a person expects them: the arrows move the cursor the way they point,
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

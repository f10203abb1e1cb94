// Test support for the nav edit dialogs: the cursor fixture with the faces loaded, keys sent
// to the dialogs' handler as the navigation task offers them, and the dialogs' layer drawn on
// a screen-sized canvas.
#pragma once

#include "canvas.h"
#include "cursor_fixture.h"
#include "g_truetype.h"
#include "golden.h"
#include "t_nav_edit.h"

namespace nav_test {

class EditTest : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    static const bool fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(fonts);
    T_NAV_EDIT_vResetState();
    Ui();
    Clicked(SEMA_VIEW_UPDATE);
  }
  void TearDown() override
  {
    T_NAV_EDIT_vResetState();
    Ui();
    CursorTest::TearDown();
  }
  // One key as the navigation task offers it: the handler's answer.
  static BOOLEAN Offer(U32 key, U32 count = 1, CURSOR_POSITION cursor = CURSOR_ILLEGAL)
  {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = key;
    m.state = KEY_DOWN;
    m.count = count;
    m.cursor = cursor;
    return T_NAV_EDIT_bHandleKeys(&m);
  }
  static BOOLEAN Dir(CURSOR_POSITION c, U32 count = 1) { return Offer(KEY_BIT_CURSOR, count, c); }
  static BOOLEAN Up(U32 count = 1) { return Dir(CURSOR_NORTH, count); }
  static BOOLEAN Down(U32 count = 1) { return Dir(CURSOR_SOUTH, count); }
  static BOOLEAN Right() { return Dir(CURSOR_EAST); }
  static BOOLEAN Left() { return Dir(CURSOR_WEST); }
  static BOOLEAN Exit() { return Offer(KEY_BIT_EXIT); }
  static void Draw(Canvas& c)
  {
    WINDOW_SPECIFICATION spec{};
    spec.currentLayer = CHART_VIEW_PRIORITY;
    spec.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
    T_NAV_EDIT_vRender(c.bmp, &spec);
  }
  static ::testing::AssertionResult Drawn(const char* golden)
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    Draw(c);
    return GOLDEN_Matches(c.bmp, golden);
  }
  // The keyboard and view mail since the last look, as "keys:N" and "layer:N" titles.
  static std::vector<std::string> Registrations()
  {
    std::vector<std::string> out;
    for (const UiMail& m : Ui())
      if (m.title.rfind("keys:", 0) == 0 || m.title.rfind("layer:", 0) == 0) out.push_back(m.title);
    return out;
  }
};

}  // namespace nav_test

// The chart-select picker over generated chart-select cards: row limits, the single-lake and
// "OFF" cases, which settings item a choice writes, cursor wrap, the fatal mailbox clash and
// reviewed pictures of the base and overlay pickers.
#include <gtest/gtest.h>
#include <unistd.h>

#include "card_tree.h"
#include "chart_fixture.h"
#include "g_color.h"
#include "g_truetype.h"
#include "golden.h"
#include "h_keyboard.h"
#include "t_plotvault.h"
#include "u_chart_generic_catalogue.h"
#include "u_keyboard.h"

using namespace chart_test;

namespace {

class PlotvaultTest : public ChartTest {
 protected:
  static void SetUpTestSuite()
  {
    ChartTest::SetUpTestSuite();
    G_TRUETYPE_bInit();
  }
  void SetUp() override
  {
    ChartTest::SetUp();
    card_tree::Clear("/mnt/mmc0");
    card_tree::Clear("/mnt/mmc1");
    T_PLOTVAULT_vResetForTest();
    // The row limits depend on the menu row, so it is fixed here. The 77 and 88 below are markers:
    // an item that still holds its marker was not written by the picker.
    T_PLOTVAULT_vSetMenuIndexForTest(2);
    SetS32("CLMO", 77);
    SetS32("CLRO", 88);
  }
  void TearDown() override
  {
    T_PLOTVAULT_vResetForTest();
    ChartTest::TearDown();
  }
  // Lakes named "Lake <i>" with n layers each.
  void Lakes(std::initializer_list<int> layers)
  {
    int lake = 0;
    for (int n : layers) {
      for (int i = 0; i < n; i++) {
        card_tree::Meta m;
        m.lake = "Lake " + std::to_string(lake) + ",County,ST";
        m.groupLakeId = "G" + std::to_string(lake);
        m.type = "L" + std::to_string(i);
        m.descriptor = i == 0 ? "Contours" : "Layer " + std::to_string(i);
        m.priority = i;
        char dir[64];
        // Two digits keep the directory names in number order, layer10 after layer09.
        snprintf(dir, sizeof dir, "/mnt/mmc0/lake%d/layer%02d", lake, i);
        card_tree::Layer(dir, m);
      }
      lake++;
    }
    // Builds the catalogue from the card, so it must come after the files are written. A choice
    // then writes a number that counts layers across lakes: with {2, 2}, the second layer of Lake
    // 1 is 3.
    BOOLEAN a, b, c, d;
    U_CHART_GENERIC_vSetupPlotvault(TRUE, FALSE, &a, &b, &c, &d);
  }
  T_PLOTVAULT_STATE State()
  {
    T_PLOTVAULT_STATE s;
    T_PLOTVAULT_vGetStateForTest(&s);
    return s;
  }
  void Key(U32 key, CURSOR_POSITION cursor = CURSOR_UP)
  {
    MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvMalloc(sizeof *m);
    *m = MSG_KEY_CHANGE{};
    m->header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = key;
    m->state = KEY_DOWN;
    m->cursor = cursor;
    T_PLOTVAULT_vHandleMail(&m->header.msghdr);
  }
};

TEST_F(PlotvaultTest, BaseRowLimitsAtMenuRowTwo)
{
  Lakes({12, 1});
  T_PLOTVAULT_vSetupMenuBase();
  T_PLOTVAULT_STATE s = State();
  EXPECT_EQ(s.u32LakeRows, 2u);
  EXPECT_EQ(s.u32MaxLakes, 2u) << "two lakes fit the 8 allowed";
  EXPECT_EQ(s.u32MaxLayers, 8u);
  EXPECT_TRUE(s.bLakeColumn);
  EXPECT_FALSE(s.bLayerColumn);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  s = State();
  EXPECT_EQ(s.u32LayerRows, 12u);
  // The layer column shows 7 of the 12 layers, rows 0 to 6. Eight steps south put the cursor on 8,
  // and the column scrolls just far enough to show it: 8 - 7 + 1 = 2 is the new top row.
  EXPECT_EQ(s.u32MaxLayers, 7u);
  EXPECT_EQ(s.s32LayerBottom, 6);
  EXPECT_STREQ(s.acFirstLayer, "Contours");
  for (int i = 0; i < 8; i++) Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  s = State();
  EXPECT_EQ(s.s32LayerCursor, 8);
  EXPECT_EQ(s.s32LayerTop, 2);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(U32Item("CLMB"), 8u);
  EXPECT_TRUE(T_PLOTVAULT_bIsManual(Base));
  T_PLOTVAULT_vResetManual(Base);
  EXPECT_FALSE(T_PLOTVAULT_bIsManual(Base));
  EXPECT_FALSE(T_PLOTVAULT_bIsManual(7));
}

TEST_F(PlotvaultTest, RowLimitsNeverFallBelowOne)
{
  Lakes({3, 3});
  T_PLOTVAULT_vSetMenuIndexForTest(9);
  T_PLOTVAULT_vSetupMenuBase();
  EXPECT_GE(State().u32MaxLakes, 1u);
  EXPECT_GE(State().u32MaxLayers, 1u);
}

TEST_F(PlotvaultTest, OneLakeOpensTheLayerColumnOnly)
{
  Lakes({3});
  T_PLOTVAULT_vSetupMenuBase();
  T_PLOTVAULT_STATE s = State();
  EXPECT_FALSE(s.bLakeColumn);
  EXPECT_TRUE(s.bLayerColumn);
  EXPECT_EQ(s.u32MaxLayers, 3u);
  Key(KEY_BIT_EXIT);
  EXPECT_FALSE(T_PLOTVAULT_bIsLayerListUp()) << "backing out of a single lake closes the picker";

  T_PLOTVAULT_vSetupMenuOverlayMain();
  s = State();
  // An overlay can be switched off, so an OFF row comes before the layers: 3 + 1 = 4. The base
  // picker above had just the 3.
  EXPECT_EQ(s.u32LayerRows, 4u);
  EXPECT_STREQ(s.acFirstLayer, "OFF");
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(S32Item("CLMO"), -1) << "the OFF node";
}

TEST_F(PlotvaultTest, OffRowOfSeveralLakesClearsTheOverlay)
{
  Lakes({2, 2});
  T_PLOTVAULT_vSetupMenuOverlayMain();
  T_PLOTVAULT_STATE s = State();
  // OFF comes first and the two lakes follow, three rows in all. Choosing OFF writes -1 at once,
  // without a layer column, and leaves the other window's item at 88.
  EXPECT_EQ(s.u32LakeRows, 3u);
  EXPECT_EQ(s.u32MaxLakes, 3u);
  EXPECT_EQ(s.s32LakeCursor, 1);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(S32Item("CLMO"), -1);
  EXPECT_EQ(S32Item("CLRO"), 88);
  EXPECT_FALSE(State().bLayerColumn) << "no layer list for OFF";
  EXPECT_TRUE(T_PLOTVAULT_bIsManual(Overlay));
}

TEST_F(PlotvaultTest, RightWindowPickerWritesOnlyCLRO)
{
  Lakes({2, 2});
  T_PLOTVAULT_vSetupMenuOverlaySwiftel();
  // The rows are OFF, Lake 0 and Lake 1, so the wrap lands on Lake 1. East opens its layers, south
  // moves to the second and east chooses it: the two layers of Lake 0 plus 1 give 3.
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(State().s32LakeCursor, 3) << "north on the first row wraps to the last";
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(S32Item("CLRO"), 3);
  EXPECT_EQ(S32Item("CLMO"), 77);
  // The layer cursor goes from 1 to 0 and then wraps to 1, the last of the two layers.
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(State().s32LayerCursor, 1) << "south from the last layer and north wrap";
  // West closes one column at a time: the layers first, then the picker.
  Key(KEY_BIT_CURSOR, CURSOR_WEST);
  EXPECT_FALSE(State().bLayerColumn);
  EXPECT_TRUE(T_PLOTVAULT_bIsLayerListUp());
  Key(KEY_BIT_CURSOR, CURSOR_WEST);
  EXPECT_FALSE(T_PLOTVAULT_bIsLayerListUp());
}

TEST_F(PlotvaultTest, ASecondOwnerOfTCSMIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process sends its standard output to standard error, the stream a death test matches
  // its message against. TCSM is claimed for mailbox 99 before T_PLOTVAULT_vInit, which then finds
  // another owner and exits with code 10.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        H_DATABASE_vInit();
        H_DATABASE_bUpdateEverythingU32(FCC("TCSM"), 99, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_STALE);
        T_PLOTVAULT_vInit();
      },
      ::testing::ExitedWithCode(10), "error: Somebody else registered the Plotvault Mailbox in ");
}

class PlotvaultPicture : public PlotvaultTest {
 protected:
  // Two 16-bit pixels share each U32, hence the division by 2. The bitmap is set up over this
  // memory, so the two must live equally long.
  std::vector<U32> buf = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP bmp;
  void Draw()
  {
    G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &bmp, buf.data());
    G_BMP_vSet(&bmp, gCOLOR_pcolColorTable[0]);
    T_PLOTVAULT_vDrawMasterList(&bmp, nullptr);
  }
};

TEST_F(PlotvaultPicture, GoldenBasePickerWithAScrollingLayerColumn)
{
  Lakes({12, 1, 2});
  T_PLOTVAULT_vSetupMenuBase();
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  for (int i = 0; i < 8; i++) Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  Draw();
  EXPECT_TRUE(GOLDEN_Matches(&bmp, "plotvault_base"));
}

TEST_F(PlotvaultPicture, GoldenOverlayPicker)
{
  Lakes({3});
  T_PLOTVAULT_vSetupMenuOverlayMain();
  // Moves the cursor off the OFF row onto Contours, the first real layer.
  Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  Draw();
  EXPECT_TRUE(GOLDEN_Matches(&bmp, "plotvault_overlay"));
}

}  // namespace

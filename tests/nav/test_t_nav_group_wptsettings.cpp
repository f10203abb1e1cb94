// "Waypoint Settings" and the Mark actions' "New Waypoint Icon" pickers, driven by key mails to
// the navigation task: the default icon repaired from 'SICE', a bad 'SWDI', choosing and saving
// the default and the ask flag, marking with a chosen icon by Save or MARK, EXIT creating
// nothing, no position no dialog, and the dialog drawn over a view.
#include <string.h>

#include "canvas.h"
#include "cursor_fixture.h"
#include "g_truetype.h"
#include "golden.h"
#include "t_messagebox.h"
#include "t_nav_group.h"
#include "t_nav_group_int.h"

using namespace nav_test;

namespace {

// Drives the icon dialogs by cursor and function keys and judges them by what they leave behind:
// the stored default icon and ask flag, or a new waypoint at the boat. The settings dialog and the
// picker for a mark share one edit window, whose second row holds the icon. Tests set or delete
// the stored default before opening, because the dialog reads and, if it is missing, repairs it on
// opening. Window() must be non-null before Icon() is used.
class WaypointSettings : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    T_NAV_GROUP_vResetForTest();
    static const bool fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(fonts);
  }
  void TearDown() override
  {
    // The picker raises the mark flag when it opens; it is lowered here so that no later test
    // starts in the middle of a mark.
    T_NAV_GROUP_vSetMarkFlag(FALSE);
    T_NAV_GROUP_vResetForTest();
    CursorTest::TearDown();
  }
  static const POPUP_EDIT_WINDOW* Window()
  {
    NAV_GROUP_VIEW v;
    T_NAV_GROUP_vGetView(&v);
    return v.pPopup && v.pPopup->bActive ? (const POPUP_EDIT_WINDOW*)v.pPopup : nullptr;
  }
  // The row's character is an index into the row's icon list, not the icon number itself, so it
  // has to be looked up. The list changes with the chosen category.
  static U8 Icon()
  {
    const EDIT_FIELD& r = Window()->pEditFields[1];
    return (U8)r.pu16IconList[(U8)r.value_string[0]];
  }
  static U32 U32Of(FOURCHARID key)
  {
    // Starts from a value that is no icon, so an entry that could not be fetched is not taken for
    // icon 0, the first one.
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
    return v;
  }
  static bool BoolOf(FOURCHARID key)
  {
    // 2 is neither TRUE nor FALSE, so a fetch that wrote nothing cannot read as TRUE.
    BOOLEAN v = 2;
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(key, &v, nullptr, nullptr));
    return v == TRUE;
  }
  static void Press(U32 key) { Key(key, KEY_DOWN); }
};

TEST_F(WaypointSettings, OpensOnTheIceIconWhenNoDefaultIsSetInIceMode)
{
  H_DATABASE_vDeleteEntry(FCC("SWDI"));
  SetBool("SICE", true);
  // Starts as true, so finding it false after opening proves that the repair reset it.
  SetBool("STOS", true);
  T_NAV_GROUP_vWaypointSettings_Setup();
  ASSERT_NE(Window(), nullptr);
  EXPECT_STREQ(Window()->parent.strTitle[0], "Waypoint Settings");
  EXPECT_EQ(Icon(), WAYPOINT_ICE_ICON);
  EXPECT_EQ(U32Of(FCC("SWDI")), (U32)WAYPOINT_ICE_ICON) << "repaired at once";
  EXPECT_FALSE(BoolOf(FCC("STOS"))) << "back to Default with a repaired icon";
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  NAV_GROUP_VIEW v;
  T_NAV_GROUP_vGetView(&v);
  EXPECT_EQ(v.eMode, MODE_WAYPOINTSETTINGS);
  EXPECT_EQ(v.eState, STATE_ITEM_LIST);
}

TEST_F(WaypointSettings, ChoosingAFishIconAndSelectSavesBoth)
{
  SetU32("SWDI", DUCK1_ICON);
  SetBool("STOS", false);
  T_NAV_GROUP_vWaypointSettings_Setup();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Icon(), DUCK1_ICON);
  // Changing the category puts the icon row on that category's first icon, so the next row starts
  // from FISH1 and one step reaches BASS.
  Cursor(CURSOR_WEST), Cursor(CURSOR_WEST);  // "Fish"
  EXPECT_EQ(Icon(), FISH1_ICON);
  Cursor(CURSOR_SOUTH), Cursor(CURSOR_WEST);
  EXPECT_EQ(Icon(), BASS_ICON);
  Cursor(CURSOR_SOUTH), Cursor(CURSOR_WEST);  // "Select"
  Cursor(CURSOR_SOUTH), Cursor(CURSOR_EAST);  // Save
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(U32Of(FCC("SWDI")), (U32)BASS_ICON);
  EXPECT_TRUE(BoolOf(FCC("STOS")));
  EXPECT_FALSE(T_NAV_GROUP_vWindowExist()) << "the dialog closed the manager's screen";
}

TEST_F(WaypointSettings, ADefaultThatIsNoIconStartsOnTheFirst)
{
  SetU32("SWDI", 0x1F0);  // low byte 240: no icon
  T_NAV_GROUP_vWaypointSettings_Setup();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Icon(), WAYPOINT1_ICON);
  Press(KEY_BIT_EXIT);
  EXPECT_EQ(Window(), nullptr);
  // A missing default is repaired as soon as the dialog opens, but one that is merely no icon is
  // only shown as the first and stays stored until Save.
  EXPECT_EQ(U32Of(FCC("SWDI")), 0x1F0u) << "nothing saved";
}

TEST_F(WaypointSettings, MarkPickerCreatesTheWaypointWithTheChosenIcon)
{
  H_DATABASE_vDeleteEntry(FCC("SWDI"));
  T_NAV_GROUP_vSelectWaypointIconForVesselMark();
  ASSERT_NE(Window(), nullptr);
  EXPECT_STREQ(Window()->parent.strTitle[0], "New Waypoint Icon");
  EXPECT_EQ(U32Of(FCC("SWDI")), 0u) << "a picker repairs to the first icon";
  EXPECT_TRUE(T_NAV_GROUP_bMarkFlag());
  Cursor(CURSOR_SOUTH);
  for (int i = 0; i < 3; i++) Cursor(CURSOR_WEST);
  // MARK accepts the picker from the icon row, without a move to Save.
  Press(KEY_BIT_MARK);
  EXPECT_EQ(Window(), nullptr);
  const U16 w = T_NAV_nFindWaypointAtPosition(kBoat, FALSE);
  ASSERT_NE(w, NAV_NO_WAYPOINT);
  EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Icon, FISH1_ICON);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 1);
}

TEST_F(WaypointSettings, ThePickerSavedByItsSaveRowOrLeftByExit)
{
  T_NAV_GROUP_vSelectWaypointIconForVesselMark();
  Press(KEY_BIT_EXIT);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0) << "EXIT creates nothing";
  T_NAV_GROUP_vSelectWaypointIconForVesselMark();
  // Two steps down reach Save here; the settings dialog needs three, since it has the ask row as
  // well.
  Cursor(CURSOR_SOUTH), Cursor(CURSOR_SOUTH), Cursor(CURSOR_EAST);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 1);
}

TEST_F(WaypointSettings, NoPositionNoPicker)
{
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  // Clears any earlier bad click, so the one checked below is the picker's refusal.
  Clicked(SEMA_KEYCLICK_BAD);
  T_NAV_GROUP_vSelectWaypointIconForVesselMark();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(T_NAV_GROUP_vWindowExist());
}

TEST_F(WaypointSettings, TheLayerDrawsTheDialogAlone)
{
  // The picture shows both stored choices, so they are fixed here and do not depend on what
  // another test saved.
  SetU32("SWDI", WAYPOINT1_ICON);
  SetBool("STOS", false);
  T_NAV_GROUP_vWaypointSettings_Setup();
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
  WINDOW_SPECIFICATION spec{};
  T_NAV_GROUP_vWaypointSettingsRender(c.bmp, &spec);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "waypoint_settings"));
}

}  // namespace

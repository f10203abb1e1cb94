// The waypoint editor: the fields a man-overboard waypoint offers, the digit places of the
// position texts and their limits, the longitude check, a save that keeps the stored position
// when a text does not read, the icon steps around the man-overboard icon, the name's blanks and
// its cursor in an 8-bit and a 16-bit language, and a reviewed picture.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "gp_navig.h"
#include "l_utils.h"
#include "t_nav_conf.h"
#include "t_nav_edit_fields.h"
#include "t_nav_twr.h"
#include "text_env.h"

using namespace nav_test;

namespace wpt_edit_test {

// The notes ("Invalid Longitude", ...) go to a mailbox of the test's own: an alarm task another
// suite of this program started may still be reading the alarm task's.
const MBOX kNoteBox = M_DUMMY;

const ARRAY_OF_STRING_PTRS kTitle = U_WSTRING_TEXT27("Edit Waypoint");
std::vector<std::string> g_calls;
void Saved(U32 n) { g_calls.push_back("save " + std::to_string(n)); }
void Cancelled(U32 n) { g_calls.push_back("cancel " + std::to_string(n)); }
std::vector<std::string> g_asked;
void Catch(const char* s, MESSAGEBOX_FUNCTION, MESSAGEBOX_FUNCTION, BOOLEAN, U32) { g_asked.push_back(s); }

std::vector<std::string> Notes()
{
  std::vector<std::string> out;
  while (RTXCMSG* r = L_MBOX_Receive(kNoteBox)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)r;
    if (g->Cmd == CMD_ID_SET_ALARM) {
      const ALARM_SET_MESSAGE* s = (const ALARM_SET_MESSAGE*)g;
      out.push_back(s->pMessageString ? s->pMessageString : "");
    }
    H_MEMORY_vFree(r);
  }
  return out;
}

class WaypointEditor : public EditTest {
 protected:
  void SetUp() override
  {
    EditTest::SetUp();
    g_calls.clear();
    g_asked.clear();
    T_NAV_CONF_vSetConfirmForTest(Catch);
    SetU32("SIPF", F_DD_MM_MMM);
    SetU32("TALR", kNoteBox);
    H_DATABASE_vDeleteEntry(Id("SDTM"));
    Notes();
  }
  void TearDown() override
  {
    T_NAV_CONF_vSetConfirmForTest(nullptr);
    TEXT_vSetLanguage(0);
    EditTest::TearDown();
  }
  static U16 Add(const char* name, double lat, double lon, U8 icon = 3, U8 status = NAV_STATUS_WAYPOINT)
  {
    WAYPOINT w = {};
    w.u8Status = status;
    POSITION p{lat, lon};
    EXPECT_TRUE(gp_Accepted(nv_DegrToMeter(&p, &w.pt)));
    w.u8Icon = icon;
    w.u16Depth = 1250;
    w.u32DateTime = 1753648200;
    strncpy(w.sName, name, sizeof w.sName);
    const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_NE(i, 0xFFFF);
    return i;
  }
  static void Open(U16 i)
  {
    T_NAV_EDIT_vEditWaypointSetup(i, Saved, Cancelled, kTitle);
    ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_WAYPOINT);
  }
  static WAYPOINT Stored(U16 i)
  {
    WAYPOINT w{};
    T_NAV_vCopyWaypoint(i, &w);
    return w;
  }
  static POSITION Where(U16 i)
  {
    const WAYPOINT w = Stored(i);
    POSITION p{};
    nv_MeterToDegr(&w.pt, &p);
    return p;
  }
  static std::string Name(U16 i)
  {
    const WAYPOINT w = Stored(i);
    return std::string(w.sName, strnlen(w.sName, sizeof w.sName));
  }
  // From the name down to Save and Right.
  static void SaveFromName()
  {
    for (int k = 0; k < 4; k++) Down();
    Right();
  }
};

TEST_F(WaypointEditor, AManOverboardWaypointOffersOnlyItsNameAndSave)
{
  const U16 i = Add("MOB", 10, 20, 30, NAV_STATUS_MOB);
  Open(i);
  EXPECT_TRUE(Drawn("edit_waypoint_mob"));
  Down();
  EXPECT_TRUE(Drawn("edit_waypoint_mob_save"));
  Up();
  Right();  // the name's value: a name field, not the latitude
  Up();
  Exit();
  Down();
  Right();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Name(i), "NOB");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"save " + std::to_string(i)}));
}

TEST_F(WaypointEditor, TheTensOfLatitudeStepWithinZeroToSeven)
{
  const U16 i = Add("North", 79.8, 5.0);  // 79 48.000' N: the charts end at 79.9
  Open(i);
  EXPECT_TRUE(Drawn("edit_waypoint"));
  Down();
  Right();  // the latitude's letter
  Right();  // its tens of degrees
  Up();     // 7 -> 0
  EXPECT_TRUE(Drawn("edit_waypoint_latitude"));
  Exit();
  SaveFromName();  // Save is three rows down from the latitude; from there the keys go on
  EXPECT_NEAR(Where(i).lat, 9.8, 1e-4) << "9 48.000' N";
  Open(i);
  Down();
  Right();
  Right();
  Down();  // 0 -> 7
  Exit();
  Down();
  Down();
  Down();
  Right();
  EXPECT_NEAR(Where(i).lat, 79.8, 1e-4);
}

TEST_F(WaypointEditor, TheHundredsOfLongitudeStepWithinZeroAndOne)
{
  const U16 i = Add("East", 10.0, 179.0);
  Open(i);
  Down();
  Down();
  Right();
  Right();
  Up();  // 1 -> 0
  Exit();
  Down();
  Down();
  Right();
  EXPECT_NEAR(Where(i).lon, 79.0, 1e-4);
}

TEST_F(WaypointEditor, ALongitudeBeyondOneEightyIsRefusedWhereverTheValueIsLeft)
{
  const U16 i = Add("Far", 10.0, 170.0);
  Open(i);
  Down();
  Down();
  Right();  // letter
  Right();  // hundreds
  Right();  // tens
  Up();
  Up();  // 190
  Clicked(SEMA_KEYCLICK_BAD);
  Notes();
  EXPECT_TRUE(Exit());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Notes(), (std::vector<std::string>{"Invalid Longitude"}));
  for (int k = 0; k < 7; k++) Right();  // six digits on, then past the last one
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Notes(), (std::vector<std::string>{"Invalid Longitude"}));
  EXPECT_TRUE(Drawn("edit_waypoint_invalid")) << "the cursor stays on the last digit";
  Down();  // the cursor stayed: the minutes' last digit 0 -> 9
  EXPECT_TRUE(Exit());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "still 190";
  Notes();
  for (int k = 0; k < 6; k++) Left();
  Down();
  Down();  // back on the tens: 9 -> 7
  Exit();
  Down();
  Down();
  Right();
  EXPECT_NEAR(Where(i).lon, 170.0 + 0.009 / 60.0, 1e-5) << "170 00.009' E";
  EXPECT_EQ(Notes(), (std::vector<std::string>{}));
}

TEST_F(WaypointEditor, AnUnreadablePositionKeepsTheStoredOneButNameAndIconAreSaved)
{
  const U16 i = Add("Keep", 10.0, 20.0, 5);
  const POINT before = Stored(i).pt;
  Open(i);
  T_NAV_EDIT_vSetWaypointTextForTest(TRUE, "X 10\xba" "00.000'");  // no hemisphere: does not read
  Right();
  Up();  // "K" -> "L"
  Exit();
  Down();
  Down();
  Down();
  Right();
  Up();  // icon 4
  Exit();
  Down();
  Right();
  EXPECT_EQ(Stored(i).pt.x, before.x);
  EXPECT_EQ(Stored(i).pt.y, before.y);
  EXPECT_EQ(Name(i), "Leep");
  EXPECT_EQ(Stored(i).u8Icon, 4);
}

TEST_F(WaypointEditor, IconStepsWrapAndPassOverTheManOverboardIcon)
{
  struct Case {
    U8 from;
    bool up;
    U8 to;
  } cases[] = {{0, true, 71}, {29, false, 31}, {31, true, 29}, {71, false, 0}, {82, true, 71}, {5, false, 6}};
  for (const Case& c : cases) {
    const U16 i = Add("Ic", 10.0, 20.0, c.from);
    Open(i);
    Down();
    Down();
    Down();
    Right();
    c.up ? Up() : Down();
    Right();  // on to Save
    Right();
    EXPECT_EQ(Stored(i).u8Icon, c.to) << (int)c.from << (c.up ? " up" : " down");
  }
}

TEST_F(WaypointEditor, TrailingBlanksEndTheNameAtTheFifthCharacter)
{
  const U16 i = Add("AB", 10.0, 20.0);
  Open(i);
  Right();
  for (int k = 0; k < 4; k++) Right();  // blanks under the cursor up to the fifth place
  Right();  // from the fifth: the name ends, on to the latitude
  Right();  // latitude value: the name field is left
  Exit();
  Exit();
  ASSERT_EQ(g_asked, (std::vector<std::string>{})) << "nothing changed";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cancel " + std::to_string(i)}));

  Open(i);
  Right();
  Right();
  Right();
  Up();  // the third place, a blank, steps to the next of the alphabet
  Exit();
  SaveFromName();
  EXPECT_EQ(Name(i), "AB-");
}

TEST_F(WaypointEditor, ExitWithAChangeAsksAndKeepsTheDialog)
{
  const U16 i = Add("Ask", 10.0, 20.0);
  Open(i);
  Right();
  Up();
  Exit();
  Exit();
  EXPECT_EQ(g_asked, (std::vector<std::string>{"Save Changes?"}));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_WAYPOINT);
  T_NAV_vEWCancel();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Name(i), "Ask");
  T_NAV_EDIT_vEditWaypointSetup(2999, Saved, Cancelled, kTitle);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE) << "a free slot opens nothing";
  T_NAV_EDIT_vEditWaypointSetup(0x0FFF, Saved, Cancelled, kTitle);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE) << "beyond the table";
  T_NAV_EDIT_vEditWaypointSetup(0xFFFF, Saved, Cancelled, kTitle);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(WaypointEditor, LeftFromTheSecondCharacterLeavesTheValueInEnglishOnly)
{
  const U16 en = Add("Ab", 10.0, 20.0);
  Open(en);
  Right();
  Right();
  Left();  // English: the name field
  Up();    // on the field: nothing changes
  Down();
  Down();
  Down();
  Down();
  Right();
  EXPECT_EQ(Name(en), "Ab");

  TEXT_vSetLanguage(22);
  const U16 ja = Add("Ab", 10.0, 20.0);
  Open(ja);
  Right();
  Right();
  Left();  // Japanese: the first character
  Up();    // "A" is not in the Japanese alphabet: its first character
  Exit();
  SaveFromName();
  const WAYPOINT w = Stored(ja);
  EXPECT_NE((U8)w.sName[1], (U8)'A') << "the first character was stepped";
}

// A save the flash does not take (its waypoint folder gone, as on a full medium): the editor
// closes as if cancelled, says the memory is out, and the waypoint keeps its stored name.
TEST_F(WaypointEditor, ASaveTheFlashDoesNotTakeIsToldAndChangesNothing)
{
  const U16 i = Add("Keep", 10.0, 20.0);
  const std::string dir = std::string(L_UTILS_cpGetPathnamePtr()) + "/wpts";
  ASSERT_EQ(rename(dir.c_str(), (dir + ".kept").c_str()), 0);
  FILE* block = fopen(dir.c_str(), "w");  // a file where the folder was: nothing can be written in it
  ASSERT_NE(block, nullptr);
  fclose(block);
  Open(i);
  Right();
  Up();  // "K" -> "L"
  Exit();
  SaveFromName();
  remove(dir.c_str());
  ASSERT_EQ(rename((dir + ".kept").c_str(), dir.c_str()), 0);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Name(i), "Keep");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cancel " + std::to_string(i)}));
  EXPECT_EQ(Notes(), (std::vector<std::string>{"No more waypoints can be saved. Out of waypoint memory."}));
}

}  // namespace wpt_edit_test

// The track dialogs: the current track's and the new tracks' appearance (their fields, steps,
// clicks and the settings a save writes), "Save Changes?" and its answers, and the editor of a
// stored track (name cursor, a save through the store that leaves unchanged fields alone, a
// long stored name kept whole), with reviewed pictures of the three.
#include <string.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "t_nav_conf.h"
#include "t_nav_edit_fields.h"
#include "t_nav_twr_track.h"

using namespace nav_test;

namespace trk_edit_test {

struct Asked {
  std::string text;
  MESSAGEBOX_FUNCTION no, yes;
  BOOLEAN left;
};
std::vector<Asked> g_asked;
// Serves as both the confirmation hook and the ask hook, so every question of these dialogs lands
// in g_asked. The test plays the user by calling the stored no or yes.
void Catch(const char* s, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes, BOOLEAN left, U32)
{
  g_asked.push_back({s, no, yes, left});
}
std::vector<std::string> g_calls;
void Saved(U32 n) { g_calls.push_back("save " + std::to_string(n)); }
void Cancelled(U32 n) { g_calls.push_back("cancel " + std::to_string(n)); }

const ARRAY_OF_STRING_PTRS kTitle = U_WSTRING_TEXT27("Edit Track");

class TrackDialogs : public EditTest {
 protected:
  void SetUp() override
  {
    EditTest::SetUp();
    g_asked.clear();
    g_calls.clear();
    T_NAV_CONF_vSetConfirmForTest(Catch);
    T_NAV_EDIT_vSetAskForTest(Catch);
  }
  void TearDown() override
  {
    // Both hooks are global, so they are taken out again before the next suite, which would
    // otherwise ask its questions into this list.
    T_NAV_CONF_vSetConfirmForTest(nullptr);
    T_NAV_EDIT_vSetAskForTest(nullptr);
    EditTest::TearDown();
  }
  // Both clicks since the last look, as "", "good", "bad" or "bad good".
  static std::string Clicks()
  {
    // Both are read before the text is built, so each call takes both pending clicks. The text has
    // a fixed order: "bad good" says that both sounded, not which came first.
    const bool bad = Clicked(SEMA_KEYCLICK_BAD), good = Clicked(SEMA_KEYCLICK_GOOD);
    return std::string(bad ? "bad" : "") + (bad && good ? " " : "") + (good ? "good" : "");
  }
  static NAV_EDIT_STATE State() { return T_NAV_EDIT_eState(); }
  // Stores the three settings first, because the dialog has to open on them, and then discards the
  // clicks of opening.
  static void Current(bool visible, U32 style, U32 color)
  {
    SetBool("SCTV", visible);
    SetU32("SNCP", style);
    SetU32("SNCC", color);
    T_NAV_EDIT_vCurrentTrackAppearanceSetup();
    Clicks();
  }
  // The new tracks' colour takes two items: "SNRC" is the setting, where 16 means random, and
  // "SNDC" the colour number itself. Visibility is a whole number here, 0 for hidden and
  // 0xFFFFFFFF for visible, unlike the current track's boolean.
  static void Defaults(U32 visible, U32 style, U32 setting, U32 color)
  {
    SetU32("SNDV", visible);
    SetU32("SNDS", style);
    SetU32("SNRC", setting);
    SetU32("SNDC", color);
    T_NAV_EDIT_vTrackDefaultsSetup();
    Clicks();
  }
  static bool Bool(const char* k)
  {
    // 2 is neither TRUE nor FALSE, so if the fetch fills nothing in, the result is false and not a
    // chance value.
    BOOLEAN b = 2;
    H_DATABASE_bFetchBoolean(Id(k), &b, nullptr, nullptr);
    return b == TRUE;
  }
  static void StoreTrack(U32 slot, const char* name)
  {
    TRACK_HEADER* t = T_NAV_pGetTrackHeader(slot);
    *t = TRACK_HEADER{};
    t->u16Count = 212;
    t->u32DateTime = 1753648200;
    t->ptFirst = t->ptLast = t->ptLowerLeft = t->ptUpperRight = kBoat;
    strncpy(t->sName, name, sizeof t->sName - 1);
    T_NAV_vSetTrackVisibility(slot, TRUE);
    // Style 2 and colour 4 are what the editor tests start from: a test that doesn't touch these
    // fields expects them back, and one that steps each once expects 3 and 3.
    T_NAV_bSetTrackStyle(slot, 2);
    T_NAV_bSetTrackColor(slot, 4);
  }
  static std::string TrackName(U32 slot)
  {
    char s[21] = {};
    // The stored name can fill all 20 bytes without a terminator; the 21st byte here ends the
    // string.
    memcpy(s, T_NAV_pGetTrackHeader(slot)->sName, 20);
    return s;
  }
};

// ---- Current track ----
TEST_F(TrackDialogs, CurrentTrackVisibilityStepsAndHidingItSavesSctv)
{
  Current(true, 3, 9);
  EXPECT_EQ(State(), NAV_EDIT_CURRENT_TRACK_APPEARANCE);
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"layer:306", "keys:131055", "keys:16"}));
  EXPECT_TRUE(Drawn("edit_current_track"));
  EXPECT_TRUE(Right());
  EXPECT_EQ(Clicks(), "bad good") << "already visible: refused, then the field's click";
  EXPECT_TRUE(Left());
  EXPECT_EQ(Clicks(), "good");
  // While the track is hidden its style and colour rows are passed over, so one Down lands on
  // Save. That is why the test makes the track visible again before it changes the style.
  EXPECT_TRUE(Down());
  EXPECT_TRUE(Drawn("edit_current_track_hidden")) << "hidden: Save follows the visibility";
  EXPECT_TRUE(Up());
  EXPECT_TRUE(Right());  // visible again: down reaches the style
  EXPECT_TRUE(Down());
  EXPECT_TRUE(Left());  // style 2
  EXPECT_TRUE(Left());  // style 1
  EXPECT_TRUE(Up());
  EXPECT_TRUE(Left());  // hidden
  EXPECT_TRUE(Down());
  Clicks();
  EXPECT_TRUE(Down());
  EXPECT_EQ(Clicks(), "bad") << "nothing below Save";
  EXPECT_TRUE(Right());
  EXPECT_EQ(State(), NAV_EDIT_NONE);
  EXPECT_FALSE(Bool("SCTV"));
  // The style went from 3 to 1 while the track was visible. It is saved even though the track was
  // hidden again before Save, and the untouched colour keeps its 9.
  EXPECT_EQ(U32Item("SNCP"), 1u);
  EXPECT_EQ(U32Item("SNCC"), 9u);
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"layer:306", "keys:131070"}));
}

TEST_F(TrackDialogs, CurrentTrackColourStepsAndItsEnds)
{
  Current(true, 2, 0);
  // Two steps: from the visibility to the style, then to the colour.
  Down();
  Down();
  Clicks();
  EXPECT_TRUE(Right());
  EXPECT_EQ(Clicks(), "bad good") << "colour 0 is the right end";
  // Left raises the colour number, so fifteen steps go from 0 to 15 and the next Left is refused.
  for (int i = 0; i < 15; i++) Left();
  Clicks();
  EXPECT_TRUE(Left());
  EXPECT_EQ(Clicks(), "bad good") << "colour 15 is the left end";
  Down();
  EXPECT_TRUE(Up());
  EXPECT_TRUE(Drawn("edit_current_track_color")) << "back on the colour from Save";
  Down();
  Right();
  EXPECT_EQ(U32Item("SNCC"), 15u);
}

TEST_F(TrackDialogs, ExitClosesAtOnceUnlessSomethingChanged)
{
  Current(true, 3, 9);
  EXPECT_TRUE(Exit());
  EXPECT_EQ(State(), NAV_EDIT_NONE);
  EXPECT_EQ(Clicks(), "good");
  EXPECT_TRUE(g_asked.empty());

  // The opening above closed without a question because nothing had changed. From here each
  // opening hides the track first, and the two answers then differ only in whether "SCTV" is
  // written.
  Current(true, 3, 9);
  Left();
  EXPECT_TRUE(Exit());
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].text, "Save Changes?");
  EXPECT_TRUE(g_asked[0].left);
  EXPECT_EQ(State(), NAV_EDIT_CURRENT_TRACK_APPEARANCE) << "open until the answer";
  g_asked[0].no();  // as the message-box task runs it
  EXPECT_EQ(State(), NAV_EDIT_NONE);
  EXPECT_TRUE(Bool("SCTV")) << "No keeps the setting";

  Current(true, 3, 9);
  Left();
  Exit();
  ASSERT_EQ(g_asked.size(), 2u);
  g_asked[1].yes();
  EXPECT_EQ(State(), NAV_EDIT_NONE);
  EXPECT_FALSE(Bool("SCTV"));
}

TEST_F(TrackDialogs, AnAnswerAfterAnotherDialogOpenedLeavesThatDialogAlone)
{
  Current(true, 3, 9);
  Left();
  Exit();
  ASSERT_EQ(g_asked.size(), 1u);
  // The question of the first dialog is still waiting when this one opens. Its Yes must then
  // neither save the first dialog's hidden track nor close or save the second, which the three
  // checks below confirm.
  Defaults(0xFFFFFFFF, 2, 3, 3);  // takes the screen before the question is answered
  g_asked[0].yes();
  EXPECT_EQ(State(), NAV_EDIT_TRACK_DEFAULT);
  EXPECT_TRUE(Bool("SCTV"));
  EXPECT_EQ(U32Item("SNDV"), 0xFFFFFFFFu);
}

// ---- New tracks ----
TEST_F(TrackDialogs, DefaultColourBeyondFifteenIsRandom)
{
  // Fixes the sequence of rand, so that a random colour comes out the same on each run.
  srand(7);
  // The setting starts on 15, the last fixed colour, so a single Left reaches 16, random.
  Defaults(0xFFFFFFFF, 2, 15, 15);
  Down();
  Down();
  Clicks();
  EXPECT_TRUE(Left());
  EXPECT_EQ(Clicks(), "good");
  EXPECT_TRUE(Drawn("edit_default_track_random"));
  EXPECT_TRUE(Left());
  EXPECT_EQ(Clicks(), "bad good") << "nothing beyond random";
  EXPECT_TRUE(Right());
  EXPECT_TRUE(Left());
  Down();
  Right();  // save
  EXPECT_EQ(State(), NAV_EDIT_NONE);
  EXPECT_EQ(U32Item("SNRC"), 16u);
  // Random keeps 16 as the setting, but a real colour from 0 to 14 is stored beside it for use.
  EXPECT_LE(U32Item("SNDC"), 14u);

  // Opens on random with colour 3 stored. Right steps the setting from 16 to 15, and the save
  // replaces the old 3 by 15 as well.
  Defaults(0xFFFFFFFF, 2, 16, 3);
  Down();
  Down();
  EXPECT_TRUE(Right());
  EXPECT_TRUE(Drawn("edit_default_track"));
  Down();
  Right();
  EXPECT_EQ(U32Item("SNRC"), 15u);
  EXPECT_EQ(U32Item("SNDC"), 15u) << "the colour number follows the setting";
}

TEST_F(TrackDialogs, SavingOnlyTheColourWritesOnlyItsTwoItems)
{
  Defaults(0xFFFFFFFF, 2, 4, 4);
  // Removed only after the dialog has read them. If either exists after the save, the save wrote
  // it, although its field was unchanged.
  H_DATABASE_vDeleteEntry(Id("SNDV"));
  H_DATABASE_vDeleteEntry(Id("SNDS"));
  Down();
  Down();
  Right();
  Down();
  Right();
  EXPECT_EQ(U32Item("SNRC"), 3u);
  EXPECT_EQ(U32Item("SNDC"), 3u);
  EXPECT_FALSE(Exists("SNDV")) << "unchanged: not written";
  EXPECT_FALSE(Exists("SNDS"));
}

TEST_F(TrackDialogs, BreadcrumbsHaveNoColourRow)
{
  // Style 0 is the breadcrumbs, so the rows are visibility, style and Save.
  Defaults(0, 0, 0, 0);
  EXPECT_TRUE(Down()) << "hidden new tracks still have a style";
  EXPECT_TRUE(Down());
  EXPECT_TRUE(Up());
  Up();
  // The first Up already reached the visibility, so this one and the checked one below are both
  // made on the top field.
  Up();
  Clicks();
  EXPECT_TRUE(Up());
  EXPECT_EQ(Clicks(), "good") << "up on the top field clicks";
  Down();
  Down();  // Save, past the missing colour
  EXPECT_TRUE(Drawn("edit_default_track_breadcrumbs"));
  Clicks();
  EXPECT_TRUE(Down());
  EXPECT_EQ(Clicks(), "good") << "the default dialog's Save clicks on down";
}

// ---- Track editor ----
TEST_F(TrackDialogs, EditorNameCursorWrapsToVisibilityAndLeftAtZeroReturnsToTheName)
{
  StoreTrack(3, "Shore");
  T_NAV_EDIT_vEditTrackSetup(3, Saved, Cancelled, kTitle);
  ASSERT_EQ(State(), NAV_EDIT_TRACK);
  EXPECT_TRUE(Drawn("edit_track"));
  Right();  // into the name
  // The cursor enters at character 0, so eight steps put it on index 8. "Shore" has five
  // characters, and passing over the next four turns them into blanks, which the saved name shows
  // at the end.
  for (int i = 0; i < 8; i++) Right();
  EXPECT_TRUE(Drawn("edit_track_name_end")) << "the cursor on the ninth character";
  Right();  // past the ninth: the visibility field
  Right();  // visibility value
  Up();     // hidden
  // EXIT inside a field only leaves its value and keeps the change; the dialog stays open, as the
  // keys that follow show.
  EXPECT_TRUE(Exit());
  Up();
  Right();
  Left();  // at 0: back on the name field
  Down();
  Down();
  Down();  // colour (a line style)
  Down();  // Save
  Right();
  EXPECT_EQ(State(), NAV_EDIT_NONE);
  // The callback gets the slot that was edited, once, and no cancel comes with it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"save 3"}));
  EXPECT_EQ(TrackName(3), "Shore    ") << "the blanks the cursor passed over";
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(3));
  EXPECT_EQ(T_NAV_nGetTrackStyle(3), 2u);
  EXPECT_EQ(T_NAV_nGetTrackColor(3), 4u);
}

TEST_F(TrackDialogs, EditorSaveWritesTheChangedFieldsAndKeepsALongName)
{
  // The name has seventeen characters, more than the nine the cursor can reach, so the save must
  // keep the part beyond them.
  StoreTrack(5, "12/18/26 00:12:05");
  T_NAV_EDIT_vEditTrackSetup(5, Saved, Cancelled, kTitle);
  Right();
  Up();  // "2" -> "3"
  Exit();
  Down();
  Down();
  Right();
  // Style and colour step in opposite directions: Down raises the style from 2 to 3, while Up
  // lowers the colour from 4 to 3.
  Down();  // style 3
  Right();  // on to the colour field
  Right();
  Up();     // colour 3
  // Right inside the style or colour value moves on to the next row, so this one lands on Save and
  // the next one saves.
  Right();  // Save
  Right();
  EXPECT_EQ(TrackName(5), "22/18/26 00:12:05") << "the name is kept whole";
  EXPECT_TRUE(T_NAV_bGetTrackVisibility(5));
  EXPECT_EQ(T_NAV_nGetTrackStyle(5), 3u);
  EXPECT_EQ(T_NAV_nGetTrackColor(5), 3u);
}

TEST_F(TrackDialogs, EditorExitWithoutChangesCancelsAndSlotsBeyondTheStoreOpenNothing)
{
  StoreTrack(0, "A");
  T_NAV_EDIT_vEditTrackSetup(0, Saved, Cancelled, kTitle);
  Exit();
  EXPECT_EQ(State(), NAV_EDIT_NONE);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cancel 0"}));
  // Takes the registrations made so far, so the check below sees only what the call with slot 50
  // adds.
  Registrations();
  T_NAV_EDIT_vEditTrackSetup(50, Saved, Cancelled, kTitle);
  EXPECT_EQ(State(), NAV_EDIT_NONE);
  EXPECT_TRUE(Registrations().empty());
}

}  // namespace trk_edit_test

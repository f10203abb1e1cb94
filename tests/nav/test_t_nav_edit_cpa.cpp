// "CPA Limits": the values as they open, digit stepping without carry, the cursor skipping the
// point and the colon, the check key, "Save Changes?" and its answers, the frame's rules in
// this dialog, and the drawn rows and editor.
#include <string.h>

#include "edit_fixture.h"
#include "t_messagebox.h"
#include "t_nav_edit_int.h"
#include "u_wstring.h"

using namespace nav_test;

namespace {

class NavEditCpa : public EditTest {
 protected:
  void TearDown() override
  {
    T_MESSAGEBOX_vRemoveAllMatching("Save Changes?");
    T_NAV_EDIT_tTakeConfirmationForTest();
    EditTest::TearDown();
  }
  static void Open(float cpa, U32 tcpa)
  {
    SetFloat("SCPA", cpa);
    SetU32("STCP", tcpa);
    T_NAV_EDIT_vAisLimitsSetUp();
    Ui();
  }
  // Right from a row into its value, or through the digits.
  static void Rights(int n)
  {
    for (int i = 0; i < n; i++) ASSERT_TRUE(Right());
  }
  static NAV_EDIT_CONFIRMATION Asked() { return T_NAV_EDIT_tTakeConfirmationForTest(); }
};

TEST_F(NavEditCpa, TheFirstDigitSteppedTwiceAndSavedWritesTwentyAndAHalf)
{
  Open(0.5f, 185);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_AIS_CPA_LIMIT);
  Rights(1);  // into the CPA value
  EXPECT_TRUE(Drawn("edit_cpa_value"));
  Up();
  Up();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  Rights(4);  // 0 -> 1 -> 3 -> 4 -> the TCPA row
  Down();     // to "Save"
  EXPECT_EQ(Asked().pYes, nullptr);
  Right();
  const NAV_EDIT_CONFIRMATION box = Asked();
  ASSERT_EQ(box.pYes, T_NAV_vAisLimitsSave);
  EXPECT_EQ(box.pNo, T_NAV_vAisLimitsCancel);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_AIS_CPA_LIMIT) << "open until the answer";
  box.pYes();
  EXPECT_FLOAT_EQ(Float("SCPA"), 20.5f);
  EXPECT_EQ(U32Item("STCP"), 185u) << "an unchanged field is not written again";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditCpa, TcpaSecondsAreNotLimitedAndOpenNormalisedNextTime)
{
  Open(1.0f, 185);  // 03:05
  Down();
  Rights(1);
  // 03:05 -> 05:90: the second minute digit up twice, the seconds 0 down to 9 and 5 up to 0
  Rights(1);
  Up();
  Up();
  Rights(1);
  Down();
  Rights(1);
  Clicked(SEMA_KEYCLICK_GOOD);
  for (U32 n = 2; n <= 6; n++) Up(n);  // a held key: 5 -> 0, without clicks
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD));
  Offer(KEY_BIT_INFO);  // the check key saves and moves on to "Save"
  EXPECT_EQ(U32Item("STCP"), 390u);
  Right();
  ASSERT_NE(Asked().pYes, nullptr) << "a value saved with the check key still asks";
  T_NAV_vAisLimitsCancel();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  Open(1.0f, 390);
  Down();
  Rights(1);
  EXPECT_TRUE(Drawn("edit_tcpa_value")) << "06:30";
}

TEST_F(NavEditCpa, NineStepsUpToZeroWithoutCarryAndZeroDownToNine)
{
  Open(9.0f, 0);  // 09.00NM
  Rights(2);      // the second digit, a 9
  Up();
  Right();  // past the point to the first decimal, a 0
  Down();
  Offer(KEY_BIT_INFO);
  EXPECT_FLOAT_EQ(Float("SCPA"), 0.9f) << "00.90: no carry into the tens, no borrow";
}

TEST_F(NavEditCpa, LeftOnTheFirstCharacterKeepsTheEditUnsavedAndExitAsks)
{
  Open(1.0f, 185);
  Down();
  Rights(1);
  Up();
  Left();  // the first character: editing ends, nothing written
  EXPECT_EQ(U32Item("STCP"), 185u);
  EXPECT_EQ(Asked().pYes, nullptr);
  Exit();  // on the TCPA row with a changed field
  EXPECT_EQ(Asked().pYes, T_NAV_vAisLimitsSave);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_AIS_CPA_LIMIT);
  T_NAV_vAisLimitsSave();
  EXPECT_EQ(U32Item("STCP"), 13u * 60 + 5) << "13:05";
}

TEST_F(NavEditCpa, ExitWithoutChangesClosesAtOnceAndTheRowsRejectOnlyDownOnSave)
{
  Open(1.0f, 60);
  Down();
  Down();
  Clicked(SEMA_KEYCLICK_GOOD);
  EXPECT_TRUE(Down());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Offer(KEY_BIT_INFO)) << "the check key is this dialog's own";
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Offer(KEY_BIT_GOTO));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Drawn("edit_cpa_save_row"));
  Exit();
  EXPECT_EQ(Asked().pYes, nullptr);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditCpa, LimitsBeyondTheTwoDigitFieldsOpenAsTheLargestTheyHold)
{
  Open(123.0f, 100 * 60 + 1);
  Rights(1);
  Offer(KEY_BIT_INFO);  // not changed: nothing written
  EXPECT_FLOAT_EQ(Float("SCPA"), 123.0f);
  Rights(1);
  Up();  // 99:59 -> 09:59
  Offer(KEY_BIT_INFO);
  EXPECT_EQ(U32Item("STCP"), 9u * 60 + 59);
}

// A stored limit that rounds to 100.00 would need a third whole digit: it opens as 99.99 too, and
// a change of its first digit saves 09.99, not 100 or 200.
TEST_F(NavEditCpa, ALimitJustUnderOneHundredOpensAsTheLargestTheFieldsHold)
{
  for (float stored : {99.995f, 99.9999f}) {
    SCOPED_TRACE(stored);
    Open(stored, 0);
    Rights(1);
    Up();  // 9 -> 0
    Offer(KEY_BIT_INFO);
    EXPECT_FLOAT_EQ(Float("SCPA"), 9.99f);
    T_NAV_vAisLimitsCancel();
  }
  Open(99.994f, 0);  // rounds down: the hundredths stay
  Rights(4);         // past the point to the last digit, a 9
  Down();
  Offer(KEY_BIT_INFO);
  EXPECT_FLOAT_EQ(Float("SCPA"), 99.98f);
}

TEST_F(NavEditCpa, AnUnsetLimitKeepsTheValueHeldBefore)
{
  Open(2.5f, 30);
  Exit();
  H_DATABASE_vDeleteEntry(FCC("SCPA"));
  T_NAV_EDIT_vAisLimitsSetUp();
  Rights(1);
  Up();
  Offer(KEY_BIT_INFO);
  EXPECT_FLOAT_EQ(Float("SCPA"), 12.5f);
}

TEST_F(NavEditCpa, InAWideLanguageEveryDigitSteps)
{
  SetU32("SLNG", LANGUAGE_JAPANESE);
  U_WSTRING_vUpdateCurrentLanguage();
  Open(1.25f, 0);
  Rights(1);
  for (int i = 0; i < 4; i++) {  // 01.25 -> 12.36, the last Right ends on the TCPA row
    Up();
    Right();
  }
  Exit();
  const NAV_EDIT_CONFIRMATION box = Asked();
  SetU32("SLNG", 0);
  U_WSTRING_vUpdateCurrentLanguage();
  ASSERT_NE(box.pYes, nullptr) << "stepping marks the field changed";
  box.pYes();
  EXPECT_FLOAT_EQ(Float("SCPA"), 12.36f);
}

}  // namespace

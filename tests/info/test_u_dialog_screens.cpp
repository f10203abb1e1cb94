// Reviewed screenshots of what the dialog toolkit and the readouts draw: a confirmation, a local
// dialog with a message block, the alarm box over a notification bar, the message pop-up, and
// the chart-instrument view with its box column, compass tape and cross-track strip.
#include <gtest/gtest.h>

#include "canvas.h"
#include "g_color.h"
#include "golden.h"
#include "h_database.h"
#include "t_info.h"
#include "t_info_seam.h"
#include "text_env.h"
#include "u_convert.h"
#include "u_dialog.h"

// Registering from a static initialiser puts the environment in place before main runs any test.
// GoogleTest takes ownership of the object and deletes it, so nothing here may free it; the
// pointer exists only to give the call a place at file scope.
static ::testing::Environment* const s_uDialogScreensEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

// The navigation task's man-overboard state, as the test sets it through the info seam.
static bool s_bMob = false;
// The flag is read at each call, so a test can install this function first and set the flag
// afterwards.
static BOOLEAN s_isMOBInProgress(void) { return s_bMob; }

namespace {

const COLOR kDialogSea = 0x2A8F;  // a blue picture behind the dialogs

class Screens : public ::testing::Test {
 protected:
  // Runs before each test body. The tests share one process, so each one writes the units and view
  // settings its picture depends on.
  void SetUp() override
  {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetTable();
    T_INFO_vSetInfoPalette(0);
  }
  // Stored as never stale, so the picture does not depend on how long the test takes to reach its
  // drawing call.
  static void Set(FOURCHARID key, U32 v) { H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
  static void Float(FOURCHARID key, F32 v, DATA_TYPE t) { H_DATABASE_bUpdateEverythingFloat(key, v, P_NORMAL, t, nullptr, DB_NEVER_STALE); }
  // A box holds no reading, only the key of the item that does: after Box(BDEP, IDEP), BDEP
  // contains the code IDEP, and the depth is looked up there.
  static void Box(FOURCHARID box, FOURCHARID live) { H_DATABASE_bUpdateEverythingU32(box, live, P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE); }
  // Reads the global pointer at each call instead of copying it during static initialisation, when
  // it may not be set yet.
  static const FONT_DEF* Font() { return myriad_pro_bold_size19_font_def_ptr; }
};

}  // namespace

TEST_F(Screens, Confirmation)
{
  Canvas page(800, 480, kDialogSea);
  U_DIALOG_vDrawDialogWithConfirm(page.bmp, "Delete Waypoint",
                                  "Delete the selected waypoint? This cannot be undone, and routes that use it lose "
                                  "the point.",
                                  Font(), "Cancel", "Delete", JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE,
                                  FALSE, 0);
  // The picture is compared by name, so a change to any text, colour or position above needs a
  // newly reviewed picture.
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "dialog_confirm"));
}

TEST_F(Screens, LocalDialogAndMessageBlock)
{
  Canvas page(800, 480, kDialogSea);
  // No title this time. The range 400 to 799 is the right half of the 800-wide page, which leaves
  // the left half free for the message block.
  U_DIALOG_vDrawLocalDialogWithConfirm(page.bmp, nullptr, "Sonar paused in this pane", Font(), "Back", "Resume",
                                       JUSTIFICATION_CENTER, JUSTIFICATION_TOP_CENTER, TRUE, TRUE, FALSE, 0, 400, 799,
                                       nullptr, nullptr, nullptr);
  const POINT anchor = {40, 200};
  // The doubled backslash puts a backslash and an n into the text, not a newline byte; turning the
  // pair into a line break is left to the dialog code.
  U_DIALOG_vDrawMessageBlockOutlined(page.bmp, "Chart card missing.\\n Insert a card to see detailed charts.",
                                     myriad_pro_bold_size17_font_def_ptr, 6, JUSTIFICATION_LEFT, JUSTIFICATION_CENTER,
                                     &anchor, 300, gCOLOR_pcolColorTable[238], 0xFFFF, 0xFFFF);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "dialog_local_block"));
}

TEST_F(Screens, AlarmBoxAndNotificationBar)
{
  Canvas page(800, 480, kDialogSea);
  // Both calls paint the same bitmap, so their order is part of the expected picture wherever the
  // two overlap.
  U_DIALOG_vDrawDialogAlarm(page.bmp, "Shallow Water Alarm\\n Depth is below 2.0 m");
  U_DIALOG_vDrawDialogGenericNotificationWithIcon(page.bmp, "Incoming call: Harbour Office", ICON_INCOMING_PHONE_CALL);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "alarm_and_notification"));
}

TEST_F(Screens, TextMessagePopup)
{
  Canvas page(800, 480, kDialogSea);
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  const char* text = "Meet at the north buoy at six. Bring the spare battery and the big net, the fish are biting.";
  // The text is split with the same font that the pop-up is given below; another font here would
  // break the lines at the wrong widths.
  const U8 n = (U8)U_DIALOG_u16ExtractTextIntoLines(text, lines, Font(), 326, FALSE);
  U_DIALOG_vDrawTextMsgPopup(page.bmp, "Message from a friend on the water", lines, n, Font(), 0, 3, 1);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "text_message_popup"));
}

TEST_F(Screens, ChartInstrumentViewWithBoxes)
{
  Set(FCC("CVEW"), CHART_INSTRUMENT_VIEW_PRIORITY);
  Set(FCC("YUDP"), U_METRES);
  Set(FCC("SUSP"), U_KNOTS);
  Set(FCC("SUTE"), U_CELSIUS);
  Set(FCC("SUHD"), U_DEG_TRUE);
  Set(FCC("SUDS"), U_NAUT_MILES_M);
  Set(FCC("SFMT"), SMALL_TENTHS);
  Set(FCC("SDBO"), DATA_BOXES_ON);
  Set(FCC("INIP"), 1);
  Float(FCC("IDEP"), 12.5f, D_DEPTH);
  Float(FCC("ITMP"), 18.26f, D_TEMPERATURE);
  Float(FCC("ISPD"), 3.2f, D_SPEED);
  Float(FCC("IHDG"), 47.2f, D_HEADING);
  Float(FCC("IBRG"), 60.0f, D_HEADING);
  // A negative error, so that the strip is drawn off centre.
  Float(FCC("IXTE"), -40.0f, D_DISTANCE);
  Float(FCC("SNAO"), 100.0f, D_DISTANCE);
  Box(FCC("BDEP"), FCC("IDEP")), Box(FCC("BTMP"), FCC("ITMP")), Box(FCC("BSPD"), FCC("ISPD")), Box(FCC("BHDG"), FCC("IHDG")), Box(FCC("QXTE"), FCC("IXTE"));
  const FOURCHARID nav[] = {FCC("BDEP"), FCC("BTMP"), FCC("BSPD"), FCC("BHDG"), FCC("QXTE")};
  // Adds another level of lookup: fcidSelectionNavigation[0] holds BDEP, BDEP holds IDEP, and IDEP
  // holds 12.5. The count must match the length of nav.
  for (int k = 0; k < 5; k++) Box(fcidSelectionNavigation[k], nav[k]);
  MESSAGE_NEW_DATA m = {};
  m.Header.Cmd = CMD_ID_RUN_SYSTEM;
  // Called directly, so the mail is fully handled before drawing starts. The handler gets only the
  // header's address, which is why the header sits inside a whole MESSAGE_NEW_DATA.
  T_INFO_vHandleMail(&m.Header);
  m.Header.Cmd = CMD_ID_NEW_DATA, m.FourCharId = FCC("SDBO"), m.dbValue.u32Val = DATA_BOXES_ON;
  T_INFO_vHandleMail(&m.Header);
  Canvas page(800, 480, kDialogSea);
  WINDOW_SPECIFICATION w = {};
  // The same view as written to CVEW above; keep the two in step.
  w.currentLayer = CHART_INSTRUMENT_VIEW_PRIORITY;
  w.u32User = 64;
  T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView(page.bmp, &w);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "chart_instrument_boxes"));
}

TEST_F(Screens, BigDigitView)
{
  Set(FCC("CVEW"), ZORB_DIGIT_VIEW_PRIORITY);
  Set(FCC("YUDP"), U_FEET);
  Set(FCC("SUSP"), U_MPH);
  Set(FCC("SUTE"), U_FAHRENHEIT);
  Set(FCC("SFMT"), SMALL_TENTHS);
  // Read as metres, 45.72 is exactly 150 ft, so a wrong conversion is easy to spot in the picture.
  Float(FCC("IDEP"), 45.72f, D_DEPTH);
  Float(FCC("ITMP"), 12.0f, D_TEMPERATURE);
  Float(FCC("ISPD"), 2.3f, D_SPEED);
  Canvas page(800, 480, kDialogSea);
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = ZORB_DIGIT_VIEW_PRIORITY;
  T_INFO_vDrawInfoLayer_Instrumentation_SonarView(page.bmp, &w);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "big_digits"));
}

TEST_F(Screens, ManOverboardBarAnd360CursorReadout)
{
  Set(FCC("CVEW"), SONAR_PPI_DISPLAY_VIEW_PRIORITY);
  Set(FCC("INIP"), 1);
  Set(FCC("ICAC"), 1);
  Set(FCC("SIPF"), 0);
  Set(FCC("SUDS"), U_NAUT_MILES_M);
  Float(FCC("ICMB"), 123.0f, D_HEADING);
  Float(FCC("ICBD"), 250.0f, D_DISTANCE);
  // as the navigation task writes them: 'MOBX' the latitude, 'MOBY' the longitude
  H_DATABASE_bUpdateEverythingFloat(FCC("MOBX"), 45.5f, P_NORMAL, D_POSITION_LAT, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("MOBY"), -93.25f, P_NORMAL, D_POSITION_LON, nullptr, DB_NEVER_STALE);
  // Read as seconds, 754 is 12 minutes 34 seconds, so swapped or dropped digits would show.
  H_DATABASE_bUpdateEverythingS32(FCC("MOBT"), 754, P_NORMAL, D_LONG_TIME, nullptr, DB_NEVER_STALE);
  MESSAGE_NEW_DATA m = {};
  m.Header.Cmd = CMD_ID_RUN_SYSTEM;
  T_INFO_vHandleMail(&m.Header);
  m.Header.Cmd = CMD_ID_NEW_DATA, m.FourCharId = FCC("SDBO"), m.dbValue.u32Val = DATA_BOXES_OFF;
  T_INFO_vHandleMail(&m.Header);
  T_INFO_SEAM_vSetMOBInProgress(s_isMOBInProgress);
  s_bMob = true;
  Canvas page(800, 480, kDialogSea);
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = SONAR_PPI_DISPLAY_VIEW_PRIORITY;
  T_INFO_vDrawInfoLayer_Instrumentation_Common(page.bmp, &w, fcidSelectionNavigation, 5);
  // The flag and the installed function are static state that would outlast this test, so both are
  // put back before the comparison.
  s_bMob = false;
  T_INFO_SEAM_vSetMOBInProgress(nullptr);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "mob_and_360_cursor"));
}

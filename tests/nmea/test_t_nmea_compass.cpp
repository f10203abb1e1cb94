// The heading compass on port 2: identification from its sentences, its commands and their
// ranges, the heading menus and the calibration started and stopped from the menu.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "nmea_fixture.h"
#include "t_nmea_compass.h"
#include "t_nmea_nbr.h"
#include "u_menu.h"

using namespace nmea_test;

namespace {

void Instant(TICKS) {}

class NmeaCompass : public NmeaTask {
 protected:
  void SetUp() override
  {
    NmeaTask::SetUp();
    T_NMEA_vSetSleepForTest(Instant);
    // Puts M_MENU under "TMNU", so menu registrations land in a mailbox that the case itself can
    // empty.
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    // Throws away mail and bytes left by the base set-up; otherwise the first exact comparison in
    // a case would see them.
    Menus();
    Transmitted(Q_TRANSMIT_UART2);
  }
  void TearDown() override
  {
    // Unread mail is released here, so it does not turn up in the next case.
    Menus();
    H_DATABASE_vDeleteEntry(FCC("TMNU"));
    T_NMEA_vSetSleepForTest(nullptr);
    NmeaTask::TearDown();
  }
  // The menu mail since the last call: "+tab/title" for a registration, "-tab/title" for a removal.
  static std::vector<std::string> Menus()
  {
    std::vector<std::string> out;
    // Ends at the first null, which means the mailbox is empty. Other commands are freed without
    // leaving an entry.
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        auto* a = (MSG_ADD_MENU_ITEM*)g;
        out.push_back(std::string("+") + (a->pTabName ? a->pTabName[0] : "?") + "/" + a->descriptor.pMenuName[0]);
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        auto* r = (MSG_REMOVE_MENU*)g;
        out.push_back(std::string("-") + (r->pTabName ? r->pTabName[0] : "?") + "/" + r->pMenuName[0]);
      }
      // The names were copied into strings above, so the mail can be released before the list is
      // used.
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return out;
  }
  // The message lives on the stack and is handled in place, not posted. The second call handles
  // whatever mail that produced.
  static void Command(CMD_ID cmd, S32 value)
  {
    COMPASS_MSG m{};
    m.Header.Cmd = cmd;
    m.s32CompassCmd = value;
    T_NMEA_vHandleMail(&m.Header);
    HandleMail();
  }
  static std::string Sent() { return Transmitted(Q_TRANSMIT_UART2); }
};

TEST_F(NmeaCompass, PitchAndRollAloneIdentifyTheCompassOnce)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("SMSU"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  Feed(ID_EXTERNAL_GPS, Sentence("PKDV160,-3,7"));
  Feed(ID_EXTERNAL_GPS, Sentence("PKDV160,-4,8"));
  const std::string sent = Sent();
  // The checksum is written out, not computed by a helper: the XOR of "PKDV153,5" is 0x27. Two
  // sentences were fed, so a count of 1 shows that the second did not repeat the set-up.
  EXPECT_EQ(1, Count(sent, "$PKDV153,5*27\r\n")) << sent;
  EXPECT_EQ(GPS_TYPE_COMPASS, Port(ID_EXTERNAL_GPS)->eGPSType);
  // The item is read as unsigned, so -4 comes back as 0xFFFFFFFC and needs the cast. The values
  // are those of the second sentence.
  EXPECT_EQ(-4, (S32)U32Item("IPTH"));
  EXPECT_EQ(8u, U32Item("IROL"));
  EXPECT_EQ((U32)FCC("IHDC"), U32Item("BHDI"));
  EXPECT_EQ(5u, U32Item("CHDR"));
  const std::vector<std::string> menus = Menus();
  // Registrations outside this list are tolerated; these four must each appear exactly once.
  for (const char* m : {"+Nav/Heading Offset", "+Nav/Heading Line", "+Setup/HDG Frequency (Hz)",
                        "+Accessories/Compass Calibration Start"})
    EXPECT_EQ(1, std::count(menus.begin(), menus.end(), m)) << m;
}

TEST_F(NmeaCompass, CommandsOutsideTheirRangesSendNothing)
{
  // An empty expected text means that nothing at all may go out for that row.
  const struct {
    const char* what;
    std::function<void()> send;
    std::string expected;
  } table[] = {
      {"CHDR 0", [] { SetU32("CHDR", 0); }, ""},
      {"CHDR 11", [] { SetU32("CHDR", 11); }, ""},
      {"CHDR 7", [] { SetU32("CHDR", 7); }, Sentence("PKDV153,7")},
      {"baud 19200", [] { Command(CMD_ID_COMPASS_BAUD_RATE, 19200); }, ""},
      {"baud 9600", [] { Command(CMD_ID_COMPASS_BAUD_RATE, 9600); }, Sentence("PKDV152,9600")},
      {"mode 5", [] { Command(CMD_ID_COMPASS_MODE_CMD, 5); }, ""},
      {"mode 1", [] { Command(CMD_ID_COMPASS_MODE_CMD, 1); }, Sentence("PKDV150,1")},
      {"test 6", [] { Command(CMD_ID_COMPASS_TEST_CMD, 6); }, ""},
      {"test 1", [] { Command(CMD_ID_COMPASS_TEST_CMD, 1); }, Sentence("PKDV151,1")},
      {"pitch rate 10", [] { Command(CMD_ID_COMPASS_PNR_RATE, 10); }, Sentence("PKDV154,10")},
  };
  // Without this registration a change of CHDR would not be mailed to M_NMEA, and the rows for 0
  // and 11 would pass without testing the range.
  H_DATABASE_bRegisterForDataWithConditions(FCC("CHDR"), M_NMEA, TRUE, FALSE, FALSE);
  for (const auto& t : table) {
    t.send();
    EXPECT_EQ(t.expected, Sent()) << t.what;
  }
  EXPECT_EQ(9600, Port(ID_EXTERNAL_GPS)->pSerialInfo->nBaudRate);
}

TEST_F(NmeaCompass, CalibrationStartThenStopLeavesTheStartItemAndNormalMode)
{
  T_NMEA_vCompassCalibrationStart();  // as the menu task runs it: mail to the NMEA task
  // The callback only posts mail, so nothing is on the line until the NMEA task handles it.
  EXPECT_EQ("", Sent());
  HandleMail();
  EXPECT_EQ(Sentence("PKDV150,1") + Sentence("PKDV151,3"), Sent());
  EXPECT_EQ((std::vector<std::string>{"-Accessories/Compass Calibration Start", "+Accessories/Compass Calibration Stop"}),
            Menus());

  // The byte must be queued before the stop is handled: the sleep returns at once, so nothing
  // could arrive during the wait.
  Put(Port(ID_EXTERNAL_GPS)->pSerialInfo->RxDataQueue, "$");  // the compass answers
  T_NMEA_vCompassCalibrationStop();
  HandleMail();
  // With an answer waiting, the normal-mode sentence goes out once, after the one that ends the
  // calibration.
  EXPECT_EQ(Sentence("PKDV151,4") + Sentence("PKDV150,2"), Sent());
  EXPECT_EQ((std::vector<std::string>{"-Accessories/Compass Calibration Stop", "+Accessories/Compass Calibration Start"}),
            Menus());

  // A compass that stays silent gets the normal-mode sentence five times, then the item back.
  T_NMEA_vCompassCalibrationStop();
  HandleMail();
  // The "$" from before must have been consumed by the first stop; left in the queue, it would
  // count as an answer here too.
  EXPECT_EQ(5, Count(Sent(), Sentence("PKDV150,2")));
  EXPECT_EQ("+Accessories/Compass Calibration Start", Menus().back());
}

TEST_F(NmeaCompass, HeadingMenusFollowTheAutopilotCompassWithoutOne)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("IPCD"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_NMEA_vUpdateNavCompassMenus();
  EXPECT_EQ((std::vector<std::string>{"+Nav/Heading Offset", "+Nav/Heading Line"}), Menus());
  T_NMEA_vUpdateNavCompassMenus();
  // A second call with IPCD unchanged sends no mail, so the items are not registered twice.
  EXPECT_TRUE(Menus().empty());
  H_DATABASE_bUpdateEverythingBoolean(FCC("IPCD"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_NMEA_vUpdateNavCompassMenus();
  EXPECT_EQ((std::vector<std::string>{"-Nav/Heading Offset", "-Nav/Heading Line"}), Menus());
}

}  // namespace

// Two units in network namespaces of their own: A has a scripted u-blox on its external GPS
// port, B's GPS source is set to A's unit id (as the source screen sets it). B subscribes to
// A's external GPS through discovery and takes A's sentences as its network GPS: its position
// is A's and its GPS override is the network while connected. A stopped: B's GPS client finds
// the server silent after ten seconds and tells the discovery client.
#include <gtest/gtest.h>

#include <math.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "scripted_receiver.h"
#include "unit_pair.h"

namespace {

const unsigned long A_ID = 0x010051;  // from A's address 127.81.0.1, as in the sonar sharing case

double Number(const std::string& text) { return text.empty() || text == "-" ? NAN : atof(text.c_str()); }

TEST(NetworkGpsUnit, AUnitTakesTheGpsOfTheUnitItChoseAndNoticesWhenItFallsSilent)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 300 nodisclaimer", std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::A_IP,
                          std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::B_IP, "SQCD=1", true,
                          "SNGP=" + std::to_string(A_ID));
  receiver_test::ScriptedReceiver gps(receiver_test::Model::Ublox, 38400);
  ASSERT_TRUE(gps.Open(pair.Root("a"), "/dev/ttyO3"));  // port 2, the external receiver
  gps.Start();
  pair.StartA();
  // A's own fix from its receiver, then B's network GPS with A's position.
  ASSERT_TRUE(unit_run::Within(120, [&] { return !std::isnan(Number(pair.Item("a", "ILTD"))); }))
      << pair.Log("a") << gps.Transcript();
  const bool override = unit_run::Within(150, [&] { return pair.Item("b", "SGPP") == "14"; });
  const bool same = override && unit_run::Within(60, [&] {
    const double la = Number(pair.Item("a", "ILTD")), lb = Number(pair.Item("b", "ILTD"));
    const double na = Number(pair.Item("a", "ILND")), nb = Number(pair.Item("b", "ILND"));
    return fabs(la - lb) < 1e-6 && fabs(na - nb) < 1e-6;
  });
  const std::string before = pair.Log("b");
  bool lost = false;
  if (same) {
    kill(pair.Pid("a"), SIGSTOP);
    // Outside, the sign is B's position going stale with no sentence coming; the silence is
    // noticed by then.
    lost = unit_run::Within(120, [&] { return std::isnan(Number(pair.Item("b", "ILTD"))); });
    kill(pair.Pid("a"), SIGCONT);
  }
  gps.Stop();
  ASSERT_TRUE(override) << pair.Item("b", "SGPP") << "\n" << pair.Log("b");
  ASSERT_TRUE(same) << pair.Item("a", "ILTD") << " " << pair.Item("b", "ILTD");
  EXPECT_NE(pair.Log("a").find("T_NMEA_bHandleNewDataRequest: registerFlag 1 source 6 from 0200517F"),
            std::string::npos);
  EXPECT_TRUE(lost) << pair.Item("b", "ILTD");
  const std::string after = pair.Log("b").substr(before.size());
  EXPECT_NE(after.find("T_NMEA: GPS server 0100517F silent"), std::string::npos) << after;
  EXPECT_NE(after.find("T_ETHERNET_vShowDialog: dialog 14 for unit 00010051"), std::string::npos);
  EXPECT_EQ(pair.Log("b").find("runtime error"), std::string::npos);
  EXPECT_EQ(pair.Log("a").find("runtime error"), std::string::npos);
}

}  // namespace

// Two units in network namespaces of their own: A has a scripted u-blox on its external GPS
// port, B's GPS source is set to A's unit id (as the source screen sets it). B subscribes to
// A's external GPS through discovery and takes A's sentences as its network GPS: its position
// is A's and its GPS override is the network while connected. A stopped, B's position goes
// stale; A back, B's position is A's again.
#include <gtest/gtest.h>

#include <math.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "scripted_receiver.h"
#include "unit_pair.h"

namespace {

// from A's address 127.81.0.1 with the placeholder unit number 1 (seeded), as in the sonar sharing case
const unsigned long A_ID = 0x010051;

double Number(const std::string& text) { return text.empty() || text == "-" ? NAN : atof(text.c_str()); }

TEST(NetworkGpsUnit, AUnitTakesTheGpsOfTheUnitItChoseAndNoticesWhenItFallsSilent)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 300 nodisclaimer", std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::A_IP,
                          std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::B_IP, "SQCD=1 SENU=1", true,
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
  bool lost = false, back = false;
  if (same) {
    kill(pair.Pid("a"), SIGSTOP);
    lost = unit_run::Within(60, [&] { return pair.Item("b", "ILTD").find("stale") != std::string::npos; });
    kill(pair.Pid("a"), SIGCONT);
    back = lost && unit_run::Within(90, [&] {
      const std::string v = pair.Item("b", "ILTD");
      return !v.empty() && v.find("stale") == std::string::npos && fabs(Number(v) - Number(pair.Item("a", "ILTD"))) < 1e-6;
    });
  }
  gps.Stop();
  ASSERT_TRUE(override) << pair.Item("b", "SGPP") << "\n" << pair.Log("b");
  ASSERT_TRUE(same) << pair.Item("a", "ILTD") << " " << pair.Item("b", "ILTD");
  EXPECT_NE(pair.Log("a").find("T_NMEA_bHandleNewDataRequest: registerFlag 1 source 6 from 0200517F"),
            std::string::npos);
  EXPECT_TRUE(lost) << pair.Item("b", "ILTD");
  EXPECT_TRUE(back) << pair.Item("b", "ILTD");
  EXPECT_EQ(pair.Log("b").find("runtime error"), std::string::npos);
  EXPECT_EQ(pair.Log("a").find("runtime error"), std::string::npos);
}

}  // namespace

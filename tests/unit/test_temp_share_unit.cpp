// Two units in network namespaces of their own joined by a veth pair: A has a thermistor on its
// transducer (its analogue input at a water temperature), B none. B, whose first temperature
// source is set to A's unit id (as the source screen sets it), finds A's temperature service by
// discovery, subscribes and shows A's water temperature as its own. A stopped: B's temperature
// reading goes stale and the server monitor of its temperature task reports the loss (the
// "lost" dialog of the first temperature source comes up).
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "unit_pair.h"
#include "unit_screen.h"

namespace {

// A's unit id: with the placeholder unit number 1 (seeded), the last three bytes of its address
// (127.81.0.1, first octet lowest).
const unsigned long TEMP_A_ID = 0x010051;

double Celsius(const std::string& v) { return v.empty() ? -1000 : atof(v.c_str()); }

TEST(TemperatureShareUnits, AUnitShowsTheWaterTemperatureOfTheUnitItChoseUntilThatUnitGoesSilent)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  // 'SITP' on: a unit that finds its network link notes it ('SFEF'), and only then serves and
  // takes temperatures over the network.
  unit_pair::UnitPair pair("quit_sec 400 nodisclaimer", std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::A_IP,
                          std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::B_IP, "SSTS=1 SITP=1 SENU=1", true,
                          "SNT1=" + std::to_string(TEMP_A_ID), "transducer=1 depth_m=10 noise=20",
                          "transducer=1 depth_m=30 noise=20");
  // A's thermistor in water of about 17 degrees, before it starts; B's input stays open.
  ASSERT_EQ(pair.Hostctl("a", "adc 2 2400 >/dev/null"), 0);
  pair.StartA();
  for (const char* u : {"a", "b"}) {
    ASSERT_TRUE(unit_run::Within(90, [&] {
      const std::string v = pair.Item(u, "ITXD");
      return v == "0" || v == "1";
    })) << u << ":\n" << pair.Log(u);
    EXPECT_EQ(pair.Hostctl(u, "key exit tap >/dev/null"), 0);
  }
  double a = -1000;
  ASSERT_TRUE(unit_run::Within(60, [&] { return (a = Celsius(pair.Item("a", "ITMP"))) > 10 && a < 25; }))
      << pair.Item("a", "ITMP") << "\n" << pair.Log("a");
  // B shows A's reading (it has no sensor of its own), within a reading's change.
  double b = -1000;
  const bool shown = unit_run::Within(240, [&] {
    b = Celsius(pair.Item("b", "ITMP"));
    a = Celsius(pair.Item("a", "ITMP"));
    return b > a - 0.15 && b < a + 0.15;
  });
  ASSERT_TRUE(shown) << "B " << b << ", A " << a << "\n" << pair.Log("b");
  const std::string before = pair.Log("b");
  // A stops: B's reading goes stale, and once the server monitor gives up, the "lost" box of the
  // first temperature source comes up.
  kill(pair.Pid("a"), SIGSTOP);
  const bool stale = unit_run::Within(120, [&] { return pair.Item("b", "ITMP").find("stale") != std::string::npos; });
  unit_run::UnitScreen shot;
  const bool boxed = stale && unit_run::Within(150, [&] {
    return unit_run::TakeScreenshot(pair.Root("b"), "lost.png", &shot) && unit_run::ConfirmationShown(shot);
  });
  kill(pair.Pid("a"), SIGCONT);
  EXPECT_TRUE(stale) << pair.Item("b", "ITMP");
  EXPECT_TRUE(boxed) << "no box; last in " << pair.Root("b") << "/lost.png";
  // The loss as the server monitor reported it (reason 3, a time-out): the "lost" dialog of the
  // first temperature source. By then A has left B's discovery picture too, so the dialog names
  // no unit.
  const std::string after = pair.Log("b").substr(before.size());
  const size_t lost = after.find("T_SLP_CLIENT_vServerConnectionLostUI: dialog 15 server ");
  EXPECT_NE(lost, std::string::npos) << after;
  if (lost != std::string::npos) {
    EXPECT_NE(after.substr(lost, after.find('\n', lost) - lost).find(" reason 3 "), std::string::npos) << after;
  }
  EXPECT_EQ(pair.Log("b").find("runtime error"), std::string::npos);
  EXPECT_EQ(pair.Log("a").find("runtime error"), std::string::npos);
}

}  // namespace

// Man overboard on the running unit in simulation: holding GoTo for 1.6 s starts navigation to
// a new "MOB" waypoint named by the simulated clock in the unit's zone; the log shows the note
// and the NMEA output on port 2 steers to it (APB and RMB name it, the leg course is 0.0).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "uart_fixture.h"
#include "unit_fixture.h"
#include "unit_run.h"

namespace {

// The name the unit gives a MOB waypoint at date-time t with zone -300 minutes, no daylight
// saving: "MOB" and month, day, hour and minute.
std::string MOBName(time_t t)
{
  t -= 300 * 60;
  struct tm f = {};
  gmtime_r(&t, &f);
  char name[16];
  snprintf(name, sizeof name, "MOB%02u%02u%02u%02u", (unsigned)(f.tm_mon + 1) % 100u, (unsigned)f.tm_mday % 100u,
           (unsigned)f.tm_hour % 100u, (unsigned)f.tm_min % 100u);
  return name;
}

bool IsMOBName(const std::string& s)
{
  if (s.size() != 11 || s.compare(0, 3, "MOB") != 0) return false;
  for (size_t i = 3; i < s.size(); i++)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

TEST(MOBUnit, HoldingGoToStartsNavigationToTheMOBWaypointAndTheNMEAOutputNamesIt)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SNOE=1 SNNE=1 SNGE=1 SLTZ=-300 SDST=0", true,
                             [&](const std::string& root) {
                               mkdir((root + "/dev").c_str(), 0755);
                               port2.Open(root, "/dev/ttyO3");
                             });
  ASSERT_GE(port2.master, 0);
  // What the unit sends before the MOB is read away: a full line would stall the port.
  auto drain = [&] { port2.Read(65536, 10); };
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] {
    drain();
    auto s = unit.Status("ILAT IDTM");
    return s["state"] == "4" && s["ILAT"] != "-" && s["IDTM"] != "-";
  })) << unit.Log();
  drain();
  const time_t before = (time_t)atoll(unit.Status("IDTM")["IDTM"].c_str());

  ASSERT_EQ(unit.Hostctl("key goto down"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1600));  // the press itself: held 1.6 s
  ASSERT_EQ(unit.Hostctl("key goto up"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] {
    drain();
    return unit.StatusIs("INIP", "1", "INIP");
  })) << unit.Log();
  const time_t after = (time_t)atoll(unit.Status("IDTM")["IDTM"].c_str());

  // The output steers to the MOB waypoint; collect until APB and RMB both named it.
  std::string out;
  std::vector<std::string> apb, rmb;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    out += port2.Read(4096, 500);
    apb = Fields(out, "APB");
    rmb = Fields(out, "RMB");
    return apb.size() > 10 && rmb.size() > 5;
  })) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  const std::string name = apb[10];
  EXPECT_TRUE(IsMOBName(name)) << name;
  EXPECT_EQ(apb[2], "A");
  EXPECT_EQ(apb[8], "0.0") << "the leg course of a MOB";
  EXPECT_EQ(rmb[5], name);
  EXPECT_TRUE(name == MOBName(before) || name == MOBName(after)) << name << " at " << before << ".." << after;
  EXPECT_NE(unit.Status("MOBX")["MOBX"], "-");
  const std::string log = unit.Log();
  EXPECT_NE(log.find("Note: MOB navigation started"), std::string::npos);
  port2.Close();
}

}  // namespace

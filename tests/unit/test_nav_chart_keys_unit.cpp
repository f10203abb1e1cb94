// The chart view of the running unit in simulation works with the host keys: the vessel stands at
// the pane's centre under the north-up box, EAST held moves the cursor (the chart follows it and
// the vessel leaves the centre), EXIT brings the vessel back, GOTO twice navigates to the cursor
// (the NMEA output on port 2 steers from "START"), and MARK stores a waypoint and says so.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "uart_fixture.h"
#include "unit_fixture.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

// The mean column of the vessel's orange-red within the pane's middle band (not the deeper red
// of the cursor's waypoint); -1 when none is seen.
double VesselColumn(const unit_run::UnitScreen& s)
{
  double sum = 0;
  int n = 0;
  for (int y = 140; y < 340; y++)
    for (int x = 0; x < s.width; x++) {
      const unsigned char* p = s.at(x, y);
      if (p[0] > 225 && p[1] > 40 && p[1] < 95 && p[2] < 60) sum += x, n++;
    }
  return n > 20 ? sum / n : -1;
}

TEST(ChartKeysUnit, CursorGoToAndMarkOnTheChartView)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SNOE=1 SNNE=1 SNGE=1 SLTZ=-300 SDST=0", true,
                             [&](const std::string& root) {
                               mkdir((root + "/dev").c_str(), 0755);
                               port2.Open(root, "/dev/ttyO3");
                             });
  ASSERT_GE(port2.master, 0);
  auto drain = [&] { port2.Read(65536, 10); };
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit_run::Within(60, [&] {
    drain();
    auto s = unit.Status("ILAT");
    return s["state"] == "4" && s["ILAT"] != "-";
  })) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  drain();

  // The vessel at the pane's centre, the north-up box at the lower right with its label.
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "vessel.png", &s, 60, [](const unit_run::UnitScreen& sc) {
    const double x = VesselColumn(sc);
    return x > 380 && x < 420;
  })) << unit.root << "/vessel.png";
  int box = 0, label = 0;
  for (int y = 420; y < 460; y++)
    for (int x = 680; x < 780; x++) {
      const unsigned char* p = s.at(x, y);
      box += p[0] < 60 && p[1] > 30 && p[1] < 70 && p[2] > 45 && p[2] < 85;  // dark blue-grey
      label += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
  EXPECT_GT(box, 500) << unit.root << "/vessel.png";
  EXPECT_GT(label, 15) << unit.root << "/vessel.png: \"N-up\"";

  // EAST held: the cursor comes on and moves east; the pane follows the cursor, so the vessel
  // leaves the centre to the west, joined to the cursor by the dark cursor line.
  ASSERT_EQ(unit.Hostctl("key east down"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ASSERT_EQ(unit.Hostctl("key east up"), 0);
  drain();
  ASSERT_TRUE(unit.WaitForStatus("ICAC", "1")) << unit.Log();
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "cursor.png", &s, 60, [](const unit_run::UnitScreen& sc) {
    const double x = VesselColumn(sc);
    int line = 0;
    for (int y = 225; y < 255; y++)
      for (int c = 200; c < 390; c++) {
        const unsigned char* p = sc.at(c, y);
        line += p[0] < 60 && p[1] < 60 && p[2] < 60;
      }
    return (x < 0 || x < 370) && line > 100;
  })) << unit.root << "/cursor.png";

  // GOTO opens the menu, GOTO again navigates to the cursor from a "START" at the boat.
  const std::string menu = unit.Status("CMNU")["CMNU"];
  ASSERT_EQ(unit.Hostctl("key goto tap"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] {
    drain();
    return unit.Status("CMNU")["CMNU"] != menu;
  })) << "the go-to menu" << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "goto", [&] {
    drain();
    return unit.StatusIs("INIP", "1", "INIP");
  })) << unit.Log();
  std::string out;
  std::vector<std::string> apb, rmb;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    out += port2.Read(4096, 500);
    apb = Fields(out, "APB");
    rmb = Fields(out, "RMB");
    // the first sentences after the start may come before the destination has its name
    if (apb.size() > 10 && apb[10].empty()) out.clear();
    return apb.size() > 10 && !apb[10].empty() && rmb.size() > 5;
  })) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  EXPECT_EQ(rmb[4], "START");
  EXPECT_EQ(apb[10], rmb[5]) << "both steer to the cursor's waypoint";

  // EXIT takes the cursor away: the vessel is back at the centre.
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] {
    drain();
    return unit.StatusIs("ICAC", "0", "ICAC");
  })) << unit.Log();
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "back.png", &s, 60, [](const unit_run::UnitScreen& sc) {
    const double x = VesselColumn(sc);
    return x > 380 && x < 420;
  })) << unit.root << "/back.png";

  // MARK stores a waypoint at the boat (the last waypoint item changes) and names it in the note.
  drain();
  const std::string last = unit.Status("CLWC")["CLWC"];
  ASSERT_TRUE(unit_run::MarkWaypointFromTheMarkMenu(unit)) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::Within(30, [&] {
    drain();
    return unit.Status("CLWC")["CLWC"] != last;
  })) << unit.Log();
  // The menu task logs the note once it shows it, after the waypoint is stored.
  std::string log;
  size_t note = std::string::npos;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    log = unit.Log();
    note = log.find("Note: Waypoint ");
    return note != std::string::npos;
  })) << log;
  EXPECT_NE(log.find(" Created", note), std::string::npos) << log.substr(note, 80);
  port2.Close();
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace

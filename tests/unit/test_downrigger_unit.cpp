// The downrigger controller on the running unit: the unit starts paired with a controller
// (its address in the settings), links it over the Bluetooth driver's RFCOMM stand-in, where a
// python3 fake controller challenges it, reports downrigger 1 and raises the motor alarm; the
// test reads the unit back through its status (items, queued boxes) and sees the link come back
// after the controller dropped it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "source_path.h"
#include "unit_run.h"

namespace downrigger_unit {

const char kController[] = "12:34:56:78:9A:BC";

struct Controller {
  unit_run::UnitProcess& unit;
  std::string Item(const std::string& w) const { return unit.Status(w)[w]; }
  std::string Log() const { return unit_run::ReadAll(unit.root + "/tmp/controller.log"); }
  bool Boxed(const std::string& text) const
  {
    return ("|" + Item("boxes") + "|").find("|" + text + "|") != std::string::npos;
  }
};

}  // namespace downrigger_unit

using namespace downrigger_unit;

TEST(DownriggerUnit, APairedControllerIsLinkedAuthorisedItsAlarmShownAndALostLinkComesBack)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  // the controller's address as the pairing keeps it: 'SBO2' the low four bytes, 'SBO1' the top two
  const std::string seed = "SBO1=" + std::to_string(0x1234u) + " SBO2=" + std::to_string(0x56789ABCu);
  std::unique_ptr<unit_run::UnitProcess> unit(
      new unit_run::UnitProcess({"quit_sec", "600", "nodisclaimer"}, true, seed, false, [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/" + kController) << "629EF79D-D4E2-426B-B46A-DFE05505435E 3\nname Quandel\n";
        // the provisioned accessory key pair (textbook numbers), readable by the unit only
        const std::string keys = root + "/usr/korvel/accessory_keys";
        std::ofstream(keys) << "0 17 3233 2753\n";
        chmod(keys.c_str(), 0600);
      }));
  const Controller c{*unit};
  const std::string script = source_path::Source(ORNAX_FIXTURES_DIR) + "/fake_downrigger_controller.py";
  const ChildProcess controller({"/usr/bin/python3", script, unit->root + "/dev/bt/rfcomm", std::string(kController) + ".3",
                                 "2", unit->root + "/tmp/controller.log"});
  ASSERT_GT(controller.pid, 0);
  ASSERT_TRUE(unit->WaitForStatus("TBTM", "77", 120)) << unit->Log();

  // linked and authorised: the controller heard the unit's "ok" answer
  ASSERT_TRUE(unit_run::Within(120, [&] { return c.Item("OBCL") == "1"; })) << c.Log() << unit->Log();
  // the controller logs the answer once it has read it, which on a loaded machine can come after
  // the unit shows the link
  EXPECT_TRUE(unit_run::Within(60, [&] { return c.Log().find("answer 1 ") != std::string::npos; })) << c.Log();
  EXPECT_NE(c.Log().find("\"result\":\"ok\""), std::string::npos) << c.Log();
  EXPECT_EQ(c.Item("OPCS"), "2");
  EXPECT_EQ(c.Item("SOFC"), "1");

  // downrigger 1, labelled "1", raises the motor alarm: one warning, acknowledged for every unit
  ASSERT_TRUE(unit_run::Within(60, [&] { return c.Boxed(" Quandel 1: Motor"); }))
      << c.Item("boxes") << " OAL1 " << c.Item("OAL1") << " OBL1 " << c.Item("OBL1") << "\n" << c.Log() << unit->Log();
  EXPECT_EQ(c.Item("OAL1"), "1");
  EXPECT_EQ(c.Item("YAL1"), "1");

  // the controller drops the link: the unit comes back on its own (auto-reconnect)
  std::ofstream(unit->root + "/dev/bt/rfcomm/close.1").flush();
  ASSERT_TRUE(unit_run::Within(60, [&] { return c.Item("OBCL") == "0"; })) << c.Log();
  ASSERT_TRUE(unit_run::Within(90, [&] { return c.Log().find("answer 2 ") != std::string::npos; })) << c.Log();
  EXPECT_TRUE(unit_run::Within(60, [&] { return c.Item("OBCL") == "1"; }));
  std::ofstream(unit->root + "/dev/bt/rfcomm/close.2").flush();
  EXPECT_TRUE(unit_run::Within(30, [&] { return c.Log().find("closed 2") != std::string::npos; }));
  EXPECT_EQ(unit->Stop(), 2) << unit->Log();
}

// The controller player of the README (tools/bt_downrigger.py) as an owner plays it in simulation:
// prepared and its printed pairing seeded before the start, it is linked and authorised with the
// key pair it wrote, and "alarm" typed into it raises downrigger 1's motor alarm on the unit.
TEST(DownriggerUnit, ThePlayersControllerIsLinkedAndTheAlarmTypedIntoItShows)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string player = source_path::Source("tools/bt_downrigger.py");
  std::unique_ptr<FILE, int (*)(FILE*)> controller(nullptr, pclose);  // its standard input; closed, it ends
  std::string printed;
  std::unique_ptr<unit_run::UnitProcess> unit(new unit_run::UnitProcess(
      {"quit_sec", "400", "nodisclaimer"}, true, "SBO1=4660 SBO2=1450744508", true, [&](const std::string& root) {
        if (FILE* p = popen(("python3 '" + player + "' '" + root + "' prepare").c_str(), "r")) {
          char line[256];
          while (fgets(line, sizeof line, p)) printed += line;
          pclose(p);
        }
        const std::string serve = "exec python3 '" + player + "' '" + root + "' serve >'" + root + "/tmp/controller.log' 2>&1";
        controller.reset(popen(serve.c_str(), "we"));  // the unit, started next, holds no copy of its input
        unit_run::Within(20, [&] { return access((root + "/dev/bt/rfcomm/" + kController + ".3").c_str(), F_OK) == 0; });
      }));
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(printed.find("korvel-hostctl seed SBO1=4660 SBO2=1450744508\n"), std::string::npos) << printed;
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();  // "Simulator", as scripts/run.sh
  const Controller c{*unit};
  ASSERT_TRUE(unit_run::Within(120, [&] { return c.Item("OBCL") == "1"; })) << c.Log() << unit->Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { return c.Log().find("downriggers 1 and 2 reported") != std::string::npos; }))
      << c.Log();
  EXPECT_FALSE(c.Boxed(" Quandel 1: Motor")) << c.Item("boxes");
  ASSERT_GT(fputs("alarm\n", controller.get()), 0);
  ASSERT_EQ(fflush(controller.get()), 0);
  EXPECT_TRUE(unit_run::Within(60, [&] { return c.Boxed(" Quandel 1: Motor"); })) << c.Item("boxes") << "\n" << c.Log();
  // once the box before it ("Pellor Connected") has gone, the screen shows the warning, and the
  // status says so
  EXPECT_TRUE(unit_run::Within(60, [&] { return c.Item("alarm") == "warning"; })) << c.Item("alarm") << " " << c.Item("boxes");
  EXPECT_EQ(c.Item("itemclashes"), "-") << "the downriggers' items each in one form";
  EXPECT_EQ(c.Item("OAL1"), "1");
  fputs("quit\n", controller.get());
  controller.reset();
  EXPECT_EQ(unit->Stop(), 2) << unit->Log();
}

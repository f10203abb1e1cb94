// A paired anchor on the running unit: the unit starts with a stored anchor address, reconnects
// to it over the Bluetooth layer's RFCOMM stand-in, where a Python fake anchor listens, sends
// its challenge, records what the unit asks and reports its state, which the unit's status
// then shows in 'CBTL' and 'CBTR'; with the boat moving, the anchors' speed alarm sounds.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fake_anchor.h"
#include "source_path.h"
#include "uart_fixture.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace anchor_unit {

const char kAnchor[] = "11:22:33:44:55:66";


// The rows of the open menu ("A|>B|C"), the highlight's mark taken off.
std::vector<std::string> Rows(const unit_run::UnitProcess& unit)
{
  std::vector<std::string> rows;
  std::istringstream in(unit.Status("menu")["menu"]);
  for (std::string r; std::getline(in, r, '|');) rows.push_back(!r.empty() && r[0] == '>' ? r.substr(1) : r);
  return rows;
}

bool HasRow(const unit_run::UnitProcess& unit, const std::string& row)
{
  const std::vector<std::string> rows = Rows(unit);
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// From the view: the main menu open, EAST along its tabs to the one holding "Bluetooth Skarvo",
// into that sub-menu, its first row highlighted.
bool OpenAnchorMenu(const unit_run::UnitProcess& unit)
{
  const auto menuState = [&] { return unit.Status("CMNU")["CMNU"]; };
  if (!unit_run::PressOnce(unit, "menu", [&] { return menuState() != "0" && menuState() != "-"; })) return false;
  if (menuState() != "3" && !unit_run::PressOnce(unit, "menu", [&] { return menuState() == "3"; })) return false;
  for (int tab = 0; tab < 16 && !HasRow(unit, "Bluetooth Skarvo"); tab++) {
    const std::string before = unit.Status("menu")["menu"];
    if (!unit_run::PressOnce(unit, "east", [&] { return unit.Status("menu")["menu"] != before; })) return false;
  }
  return unit_run::StepToRow(unit, "south", "Bluetooth Skarvo") &&
         unit_run::PressOnce(unit, "east", [&] { return HasRow(unit, "Device List"); });
}

std::string Golden(const char* name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/" + name; }

// The methods of the unit's requests in the order heard.
std::vector<std::string> Methods(const std::string& heard)
{
  std::vector<std::string> out;
  const std::string key = "\"method\" : \"";
  for (size_t at = heard.find(key); at != std::string::npos; at = heard.find(key, at + 1)) {
    const size_t start = at + key.size();
    out.push_back(heard.substr(start, heard.find('"', start) - start));
  }
  return out;
}

// The unit with the stored anchor 11:22:33:44:55:66 (single-anchor profile on channel 3) and the
// fake anchor listening; `seed` adds settings, `more` prepares the root further.
struct AnchoredUnit {
  std::string rfcomm;
  FILE* fake = nullptr;
  std::unique_ptr<unit_run::UnitProcess> unit;
  // records: the anchor's service records (its channel 3 in either profile)
  AnchoredUnit(const std::string& seed, const std::function<void(const std::string&)>& more = {},
               const std::string& records = "27697CAF-F8BA-4FBB-A901-3DE24B0D011C 3\n")
  {
    unit = std::make_unique<unit_run::UnitProcess>(
        std::vector<std::string>{"quit_sec", "400", "nodisclaimer"}, true, "SBT1=4386 SBT2=860116326 " + seed, false,
        [&](const std::string& root) {
          if (more) more(root);
          mkdir((root + "/dev/bt/sdp").c_str(), 0755);
          std::ofstream(root + "/dev/bt/sdp/" + kAnchor) << records;
          rfcomm = root + "/dev/bt/rfcomm";
          std::ofstream(rfcomm + "/fake_anchor.py") << fake_anchor::kScript;
          const std::string cmd = "python3 '" + rfcomm + "/fake_anchor.py' '" + rfcomm + "' '" + kAnchor + ".3' >'" +
                                  rfcomm + "/fake.log' 2>&1";
          fake = popen(cmd.c_str(), "r");
          unit_run::Within(20, [&] { return access((rfcomm + "/" + kAnchor + ".3").c_str(), F_OK) == 0; });
        });
  }
  ~AnchoredUnit()
  {
    unit.reset();
    if (fake != nullptr) pclose(fake);
  }
  std::string Heard() const { return unit_run::ReadAll(rfcomm + "/heard.txt") + unit_run::ReadAll(rfcomm + "/fake.log"); }
};

}  // namespace anchor_unit

using namespace anchor_unit;

TEST(AnchorUnit, AStoredAnchorIsReconnectedSubscribedToAndItsStateShows)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  AnchoredUnit a("");
  unit_run::UnitProcess& unit = *a.unit;
  ASSERT_NE(a.fake, nullptr);
  ASSERT_TRUE(unit.WaitForStatus("TBTM", "77", 120)) << "the Bluetooth task's mailbox";
  EXPECT_TRUE(unit.WaitForStatus("CBTL", "3", 180)) << a.Heard();
  EXPECT_TRUE(unit.WaitForStatus("CBTR", "0", 20));
  EXPECT_TRUE(unit.WaitForStatus("IBTT", "1", 20)) << "the first message confirms the link";
  const std::vector<std::string> want = {"authChallenge",     "notifyVarekState",     "notifyVarekMode",
                                         "notifyAccessoryPower", "notifyActiveAnchoring", "notifyAnchorSpeed",
                                         "notifyMediumSpeed",  "notifyLowSpeed",       "notifyHighSpeed",
                                         "notifyDeploySensitivity", "notifyDeploySensitivityRight",
                                         "getDeploySensitivityRight", "notifyStowSensitivity", "notifyStowSensitivityRight",
                                         "getStowSensitivityRight", "notifyDatabaseItem"};
  std::vector<std::string> heard = Methods(unit_run::ReadAll(a.rfcomm + "/heard.txt"));
  if (heard.size() > want.size()) heard.resize(want.size());
  EXPECT_EQ(heard, want) << "the challenge's answer, then the profile's start requests";

  // the sub-menu of one anchor deployed: Up and Down, the settings, no side selection
  ASSERT_TRUE(OpenAnchorMenu(unit)) << unit.Status("menu")["menu"];
  EXPECT_TRUE(unit_run::Within(20, [&] {
    return Rows(unit) == std::vector<std::string>{"Skarvo Up", "Skarvo Down", "Anchor Mode", "Speed Control",
                                                  "Low Speed", "Medium Speed", "High Speed", "Manually Retract",
                                                  "Auto Reconnect", "Forget Skarvo", "Device List"};
  })) << unit.Status("menu")["menu"];
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("anchor_menu_single.png"), "anchor_single.png",
                                  unit_run::ScreenBox{194, 0, 605, 441}, {}, 30),
            "");
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

TEST(AnchorUnit, APairGetsTheSideSelectionAndTheBothAnchorsItems)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  AnchoredUnit a("", {}, "8B53A7AD-2A8F-4ACD-AB29-05F6DCC48F05 3\n");
  unit_run::UnitProcess& unit = *a.unit;
  ASSERT_TRUE(unit.WaitForStatus("CBTL", "3", 180)) << a.Heard();
  ASSERT_TRUE(unit.WaitForStatus("STAS", "2", 20));
  ASSERT_TRUE(OpenAnchorMenu(unit)) << unit.Status("menu")["menu"];
  EXPECT_TRUE(unit_run::Within(20, [&] {
    return Rows(unit) == std::vector<std::string>{"Skarvos Up", "Skarvos Down", "Select Skarvo", "Anchor Mode",
                                                  "Speed Control", "Low Speed", "Medium Speed", "High Speed",
                                                  "Manually Retract", "Auto Reconnect", "Forget Skarvos", "Device List",
                                                  "Reverse L/R Installation"};
  })) << unit.Status("menu")["menu"];
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("anchor_menu_pair.png"), "anchor_pair.png",
                                  unit_run::ScreenBox{194, 0, 605, 441}, {}, 30),
            "");
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

// The boat at 5 knots (the GPS log of port 1) with the anchor deployed and the retract warning
// on: the alarm task sounds the anchors' speed alarm, its first tone twice at the medium pitch,
// then its reminder.
TEST(AnchorUnit, TheSpeedAlarmSoundsItsFirstAndReminderTonesWhileTheAnchorIsDown)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  uart_test::Pty port1;
  AnchoredUnit a("SQCD=1 STAR=1", [&](const std::string& root) {
    mkdir((root + "/dev").c_str(), 0755);
    port1.Open(root, "/dev/ttyO5");
  });
  unit_run::UnitProcess& unit = *a.unit;
  ASSERT_TRUE(unit.WaitForStatus("CBTL", "3", 180)) << a.Heard();
  ASSERT_TRUE(unit.WaitForStatus("IBTT", "1", 20));
  const std::string log = unit_run::ReadAll(source_path::Source(ORNAX_FIXTURES_DIR) + "/nmea_port1_gps.nmea");
  // the medium pitch's onsets after the start tone (1000 Hz)
  const auto onsets = [&] {
    std::istringstream journal(unit_run::ReadAll(unit.root + "/dev/buzzer0"));
    std::vector<long long> at;
    long long ms;
    unsigned hz;
    while (journal >> ms >> hz)
      if (hz == 2500) at.push_back(ms);
    return at;
  };
  std::vector<long long> at;
  const bool sounded = unit_run::Within(120, [&] {
    port1.Write("\r\n" + log);
    at = onsets();
    return at.size() >= 3;
  });
  port1.Close();
  ASSERT_TRUE(sounded) << "ISPD " << unit.Status("ISPD")["ISPD"] << ", STAR " << unit.Status("STAR")["STAR"] << "\n"
                       << unit_run::ReadAll(unit.root + "/dev/buzzer0");
  EXPECT_NEAR((double)(at[1] - at[0]), 450.0, 120.0) << "the first tone: two 400-ms bursts 50 ms apart";
  EXPECT_GT(at[2] - at[1], 1000) << "the reminder after its gap";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

// The anchor player of the README (tools/bt_anchor.py) as an owner plays it in simulation: its SDP
// answer made and the pairing it prints seeded before the start, the anchor linked at the start
// reports itself at home; "Skarvo Down" in the anchor's menu sends it down and "Skarvo Up" brings
// it home, the unit's state of the anchor following the player's reports. The menu rebuilt at
// each state keeps the highlight on the item pressed while it is listed ("Skarvo Down" back once
// the anchor is down), else on its row ("Skarvo Down" in "Skarvo Up"'s once it is home).
TEST(AnchorUnit, ThePlayersAnchorGoesDownAndUpFromTheMenu)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string player = source_path::Source("tools/bt_anchor.py");
  std::unique_ptr<ChildProcess> anchor;
  std::string log, printed;
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "SBT1=4386 SBT2=860116326", true,
                             [&](const std::string& root) {
                               if (FILE* p = popen(("python3 '" + player + "' '" + root + "' prepare").c_str(), "r")) {
                                 char line[256];
                                 while (fgets(line, sizeof line, p)) printed += line;
                                 pclose(p);
                               }
                               log = root + "/anchor.log";
                               anchor = std::make_unique<ChildProcess>(std::vector<std::string>{
                                   "/bin/sh", "-c", "exec python3 '" + player + "' '" + root + "' serve >'" + log + "' 2>&1"});
                               unit_run::Within(20, [&] {
                                 return access((root + "/dev/bt/rfcomm/" + kAnchor + ".3").c_str(), F_OK) == 0;
                               });
                             });
  EXPECT_NE(printed.find("korvel-hostctl seed SBT1=4386 SBT2=860116326\n"), std::string::npos) << printed;
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator", as scripts/run.sh
  ASSERT_TRUE(unit.WaitForStatus("IBTT", "1", 180)) << unit_run::ReadAll(log) << unit.Log();
  const auto state = [&] { return unit.Status("CBTL")["CBTL"]; };
  ASSERT_TRUE(OpenAnchorMenu(unit)) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Skarvo Down")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return state() != "0"; })) << unit_run::ReadAll(log);
  const auto menu = [&] { return unit.Status("menu")["menu"]; };
  EXPECT_TRUE(unit_run::Within(30, [&] {
    return state() == "3" && menu().rfind("Skarvo Up|>Skarvo Down|Anchor Mode|", 0) == 0;
  })) << "deployed: " << state() << ", " << menu();
  ASSERT_TRUE(unit_run::ExitMenus(unit));
  ASSERT_TRUE(OpenAnchorMenu(unit)) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Skarvo Up")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return state() != "3"; })) << unit_run::ReadAll(log);
  EXPECT_TRUE(unit_run::Within(30, [&] { return state() == "0" && menu().rfind(">Skarvo Down|Anchor Mode|", 0) == 0; }))
      << "at home: " << state() << ", " << menu();
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

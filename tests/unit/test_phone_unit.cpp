// The phone over Bluetooth on the running unit, as a person pairs one: keys through
// korvel-hostctl open "Accessories" > "Phone Bluetooth" > "Connect Phone"; the test plays the
// phone on the driver's host stand-ins (the pairing agent's output lines, the phone's name in
// its SDP answer) and reads the unit back through its status (items, the open menu's rows, the
// queued message boxes), its screen and its command journal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace phone_unit {

const char kPhone[] = "AA:BB:CC:DD:EE:FF";

std::vector<std::string> Rows(const std::string& menu)
{
  std::vector<std::string> rows;
  std::istringstream in(menu);
  for (std::string r; std::getline(in, r, '|');) rows.push_back(!r.empty() && r[0] == '>' ? r.substr(1) : r);
  return rows;
}

struct Phone {
  unit_run::UnitProcess& unit;
  std::string Item(const std::string& w) const { return unit.Status(w)[w]; }
  bool Key(const char* k) const { return unit.Key(k) == 0; }
  std::string Journal() const { return unit_run::ReadAll(unit.root + "/tmp/host-commands.log"); }
  bool Boxed(const std::string& text) const
  {
    const std::string boxes = "|" + Item("boxes") + "|";
    return boxes.find("|" + text + "|") != std::string::npos;
  }
  // Writes lines into one of the unit's Bluetooth FIFOs (the unit holds it open).
  void Fifo(const char* name, const std::string& text) const
  {
    std::ofstream(unit.root + "/dev/bt/" + name, std::ios::binary) << text;
  }
  bool Has(const std::string& row) const
  {
    const std::vector<std::string> rows = Rows(Item("menu"));
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  // From the view: the main menu open, EAST along its tabs to the one holding "Phone Bluetooth",
  // into that submenu, `item` highlighted.
  bool OpenPhoneMenuAt(const std::string& item) const
  {
    const auto menuState = [&] { return Item("CMNU"); };
    if (!unit_run::PressUntil(unit, "menu", [&] { return menuState() != "0" && menuState() != "-"; })) return false;
    if (menuState() != "3" && !unit_run::PressUntil(unit, "menu", [&] { return menuState() == "3"; })) return false;
    for (int tab = 0; tab < 16 && !Has("Phone Bluetooth"); tab++) {
      const std::string before = Item("menu");
      if (!unit_run::PressUntil(unit, "east", [&] { return Item("menu") != before; })) return false;
    }
    return unit_run::StepToRow(unit, "south", "Phone Bluetooth") &&
           unit_run::PressUntil(unit, "east", [&] { return Has(item); }) && unit_run::StepToRow(unit, "south", item);
  }
};

unit_run::UnitProcess* StartUnit()
{
  return new unit_run::UnitProcess({"quit_sec", "600", "nodisclaimer"}, true, "", true, [](const std::string& root) {
    mkdir((root + "/dev/bt/sdp").c_str(), 0755);
    std::ofstream(root + "/dev/bt/sdp/" + kPhone) << "name Pixel\n";
  });
}

std::string Golden(const char* name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/" + name; }

}  // namespace phone_unit

using namespace phone_unit;

TEST(PhoneUnit, APhonePairedFromTheMenuIsStoredAndForgottenOnRequest)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<unit_run::UnitProcess> unit(StartUnit());
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("TBTM", "77")) << "the Bluetooth task's mailbox";
  ASSERT_FALSE(unit->SettledView().empty());
  const Phone phone{*unit};

  // the submenu is there once the driver has started (the adapter is named 10 s in)
  ASSERT_TRUE(unit_run::Within(120, [&] { return phone.Journal().find("bluetoothctl") != std::string::npos; }));
  ASSERT_TRUE(phone.OpenPhoneMenuAt("Connect Phone")) << phone.Item("menu") << "\n" << unit->Log();
  EXPECT_EQ(Rows(phone.Item("menu")), std::vector<std::string>{"Connect Phone"});
  ASSERT_TRUE(unit_run::PressUntil(*unit, "east", [&] {
    return phone.Item("boxes").rfind("1. Now discoverable as ", 0) == 0;
  })) << phone.Item("boxes");
  // the dialog over the view: the box in the middle of the screen is compared, the rest moves
  EXPECT_EQ(unit_run::MatchGolden(*unit, Golden("phone_pairing_dialog.png"), "pairing.png",
                                  unit_run::ScreenBox{92, 125, 708, 355}, {}, 30),
            "");
  ASSERT_TRUE(unit_run::Within(20, [&] { return phone.Journal().find("hciconfig hci0 piscan") != std::string::npos; }));

  phone.Fifo("agent.out", "[agent] Confirm passkey 123456\n");
  EXPECT_TRUE(unit_run::Within(20, [&] { return phone.Boxed("Pairing Code: 123456"); })) << phone.Item("boxes");
  phone.Fifo("agent.out", "[CHG] Device AA:BB:CC:DD:EE:FF Paired: yes\n");
  ASSERT_TRUE(unit_run::Within(30, [&] { return phone.Item("SBMO") == "1"; })) << phone.Item("boxes");
  EXPECT_EQ(phone.Item("SBM1"), std::to_string(0xAABBu));
  EXPECT_EQ(phone.Item("SBM2"), std::to_string(0xCCDDEEFFu));
  EXPECT_EQ(phone.Item("SBN0"), std::to_string(((U32)'P' << 24) | ((U32)'i' << 16) | ((U32)'x' << 8) | (U32)'e'));
  EXPECT_EQ(phone.Item("SBN1"), std::to_string((U32)'l' << 24));
  EXPECT_FALSE(phone.Boxed("Pairing Code: 123456"));
  EXPECT_TRUE(unit_run::Within(20, [&] {
    return Rows(phone.Item("menu")) == std::vector<std::string>{"Connect New Phone", "Disconnect Phone",
                                                                "Text Message Alerts", "Phone Call Alerts", "Sounds",
                                                                "Clear Notifications"};
  })) << phone.Item("menu");

  ASSERT_TRUE(unit_run::StepToRow(*unit, "south", "Disconnect Phone")) << phone.Item("menu");
  ASSERT_TRUE(unit_run::PressUntil(*unit, "east", [&] { return phone.Boxed("Disconnect Pixel and connect to a new phone?"); }))
      << phone.Item("boxes");
  // the confirmation's right-hand answer, yes; the phone is not linked, so the disconnection is
  // over at once and the "Pixel is forgotten." notice with it
  ASSERT_TRUE(unit_run::PressUntil(*unit, "east", [&] { return !phone.Boxed("Disconnect Pixel and connect to a new phone?"); }));
  ASSERT_TRUE(unit_run::Within(90, [&] { return phone.Item("SBM1") == "0" && phone.Item("SBM2") == "0"; }));
  EXPECT_NE(phone.Journal().find(std::string("forget_bt_device.sh ") + kPhone), std::string::npos) << phone.Journal();
  EXPECT_EQ(phone.Item("SBMO"), "0");
  EXPECT_TRUE(unit_run::Within(20, [&] {
    const std::vector<std::string> rows = Rows(phone.Item("menu"));
    return std::find(rows.begin(), rows.end(), "Connect New Phone") != rows.end() &&
           std::find(rows.begin(), rows.end(), "Disconnect Phone") == rows.end();
  })) << phone.Item("menu");
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

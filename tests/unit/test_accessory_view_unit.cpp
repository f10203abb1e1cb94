// The "Accessory Test" page of the running unit in the diagnostic state ("System Status" of the
// start-up options): the accessory task turns it on, VIEW reaches it from the system status
// page, and it lists the built-in accessories, a GPS with a fix connected, against a reviewed
// picture of its panel (the readouts at the left are left out). ORNAX_UPDATE_GOLDEN=1 keeps the screenshot as the new
// reference (tests/golden/unit, the part not compared painted grey) once two in a row agree.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "source_path.h"
#include "uart_fixture.h"
#include "unit_gps.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace acc_unit {

const char* const kDiagnosticState = "7";
const char* const kAccessoryView = "153";
const int kPanelLeft = 160;  // the data boxes lie left of the page

bool SamePanel(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = 0; y < a.height; y++)
    for (int x = kPanelLeft; x < a.width; x++)
      if (!a.Same(x, y, b.at(x, y))) return false;
  return true;
}

bool WritePanel(const std::string& path, unit_run::UnitScreen s)
{
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < kPanelLeft; x++) {
      unsigned char* p = &s.rgb[3 * ((size_t)y * s.width + x)];
      p[0] = p[1] = p[2] = 128;
    }
  return unit_run::WritePng(path, s);
}

}  // namespace acc_unit

TEST(AccessoryViewUnit, TheDiagnosticStateShowsTheInventory)
{
  using namespace acc_unit;
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SVAC=0", false, [&](const std::string& root) {
    std::filesystem::create_directories(root + "/dev");
    port2.Open(root, "/dev/ttyO3");
  });
  ASSERT_GE(port2.master, 0);
  ASSERT_EQ(unit.ChooseStartOption({"south", "south", "south", "east"}), "") << unit.Log();  // "System Status"
  ASSERT_TRUE(unit.WaitForStatus("state", kDiagnosticState)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SVAC", "1")) << "the diagnostic state turns the page on" << unit.Log();
  // A GPS with a fix on the second serial port: the page's "GPS" row reads CONNECTED.
  unit_gps::GpsFixes fixes(port2, 34.3, -83.9, 0.0);
  ASSERT_TRUE(unit.WaitForStatus("IPFI", "1", 120)) << "no fix" << unit.Log();
  ASSERT_TRUE(unit.StepToView(kAccessoryView)) << unit.Log();

  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/accessory_test.png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  const bool updating = update && update[0] == '1';
  unit_run::UnitScreen want, shot, before;
  ASSERT_TRUE(updating || unit_run::ReadPng(golden, &want)) << golden;
  if (updating) sleep(8);
  const bool same = unit_run::Within(60, [&] {
    before = shot;
    if (!unit_run::TakeScreenshot(unit, "accessory.png", &shot)) return false;
    return SamePanel(shot, updating ? before : want);
  });
  if (updating && same) {
    EXPECT_TRUE(WritePanel(golden, shot)) << golden;
  }
  EXPECT_TRUE(same) << "the page never matched " << golden << "; last in " << unit.root << "/accessory.png";

  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
}

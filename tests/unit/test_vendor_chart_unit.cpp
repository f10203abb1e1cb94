// A generated vendor chart card in slot 0 of the running unit: the sample chart's maps are
// loaded, each broken twin is left out, and the unit goes on answering.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "unit_run.h"

namespace vendor_chart_unit_test {

TEST(VendorChartUnit, TheSampleLoadsAndEachTwinIsLeftOut)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-vendorchart"))
    GTEST_SKIP() << "unit or tools not built";
  std::string tmpl = "/tmp/vendor-card-XXXXXX";
  const std::string card = mkdtemp(tmpl.data());
  ASSERT_EQ(0, system((unit_run::BuildDir() + "/ornax-gen-vendorchart --card '" + card + "' --twins").c_str()));
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_EQ(0, unit.Hostctl("card insert 0 '" + card + "'"));
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForText("chart list entries", 60)) << unit.Log();
  // the first scan's lines (the chart task may scan the card again)
  const std::string scan = unit.Log().substr(0, unit.Log().find("chart list entries"));
  const auto count = [&](const std::string& what) {
    size_t n = 0;
    const std::string& log = scan;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
    return n;
  };
  struct Row {
    const char* what;
    const char* line;
    size_t n;
  };
  const Row rows[] = {
      {"the sample, and the twins whose layer group skips back or whose texts differ", ": 3 maps", 4},
      {"top equal to bottom, resolution y 0: their other maps", ": 2 maps", 2},
      {"the unusable maps", "has no usable bounds or resolution: left out", 2},
      {"a header past the end", "read error in chart", 1},
      {"no signature", "no map directory (0x1000810D)", 1},
      // past the file's end the cache reads zeros: the chain without end ends there
      {"a link to itself, a link back, a chain without end", "no map directory (0x8101)", 3},
      {"the harbour twin whose navaid group holds 31 lights", ": 1 maps", 1},
  };
  for (const Row& r : rows) EXPECT_EQ(r.n, count(r.line)) << r.what << "\n" << unit.Log();
  EXPECT_TRUE(unit.WaitForText("12 chart list entries", 1)) << unit.Log();
  EXPECT_EQ(0, unit.Hostctl("status")) << unit.Log();
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("read error loading charts"), std::string::npos);  // the tables load
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace vendor_chart_unit_test

// A menu opened over the snapshot and recording review of the running unit in simulation (a page
// of its own): the menu's mask dims the whole page behind the menu, so nearly every bright pixel
// of the page is darker with the menu open, not only those the menu covers (the menu's own bright
// text and frame aside).
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace mask_unit {

const char* const kSimulationState = "4";
const char* const kReviewView = "155";

int Brightness(const unsigned char* p) { return (p[0] + p[1] + p[2]) / 3; }

// The screen once two screenshots in a row are the same.
bool SettledScreen(const unit_run::UnitProcess& unit, const char* name, unit_run::UnitScreen* pShot)
{
  unit_run::UnitScreen last;
  return unit_run::Within(60, [&] {
    unit_run::UnitScreen s;
    if (!unit_run::TakeScreenshot(unit, name, &s) || s.width == 0) return false;
    const bool same = s.width == last.width && s.height == last.height && s.rgb == last.rgb;
    last.CopyFrom(s);
    pShot->CopyFrom(s);
    return same;
  });
}

// Of the page's bright pixels, the share that `open` shows at less than 70 per cent.
double DimmedShare(const unit_run::UnitScreen& page, const unit_run::UnitScreen& open, int* pBright)
{
  int bright = 0, dimmed = 0;
  for (int y = 0; y < page.height && y < open.height; y++)
    for (int x = 0; x < page.width && x < open.width; x++) {
      const int b = Brightness(page.at(x, y));
      if (b < 40) continue;
      bright++;
      dimmed += Brightness(open.at(x, y)) * 10 < b * 7;
    }
  *pBright = bright;
  return bright ? (double)dimmed / bright : 0;
}

}  // namespace mask_unit

TEST(MenuMaskUnit, AMenuOverTheReviewPageDimsThePageBehindIt)
{
  using namespace mask_unit;
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const std::string card = test_support::MakeTempDir("ornax-mask-card");
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", kSimulationState)) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.StepToView(kReviewView)) << unit.Log();
  unit_run::UnitScreen page, open;
  ASSERT_TRUE(SettledScreen(unit, "page.png", &page)) << unit.Log();

  const std::string before = unit.Status("CMNU")["CMNU"];
  ASSERT_EQ(unit.Hostctl("key menu tap"), 0);
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit.Status("CMNU")["CMNU"] != before; })) << unit.Log();
  int bright = 0;
  double share = 0;
  EXPECT_TRUE(unit_run::Within(60, [&] {
    return SettledScreen(unit, "menu.png", &open) && (share = DimmedShare(page, open, &bright)) > 0.7;
  })) << share << " of " << bright << " bright pixels dimmed; in " << unit.root;
  EXPECT_GT(bright, 20000) << "a page with enough bright pixels to tell; in " << unit.root << "/page.png";
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  test_support::RemoveTree(card);
}

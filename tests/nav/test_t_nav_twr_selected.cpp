// The navigation data manager's small chart: the vessel first, then the listed items; words
// that name another unit's track, a route with table bits or a slot past 2999 draw nothing.
#include <vector>

#include "overlay_fixture.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_selected.h"

using namespace overlay_test;

namespace {

const POINT kTwrCentre = {-9350309, 4030779};

class TwrSelected : public Overlay {};

std::set<std::pair<int, int>> Drawn(const std::vector<U16>& words)
{
  Pane p(14, kTwrCentre);
  T_NAV_vDrawChartTwrSelected(&p.v, words.data());
  return p.Changed();
}

TEST_F(TwrSelected, ListedItemsOverTheVessel)
{
  Pane at(14, kTwrCentre);
  const U16 wp = Waypoint(at.At(800, 800), "SEL");
  StoredRoute(3, {wp, Waypoint(at.At(-800, 800))}, "R3");
  const std::set<std::pair<int, int>> vessel = Drawn({0xFFFF, wp});
  EXPECT_FALSE(vessel.empty());

  const U16 unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
  const U16 otherUnit = (U16)((unit ^ 0x40) & 0x17C0);
  struct Case {
    const char* what;
    U16 word;
  } nothing[] = {{"another unit's track", (U16)(0x8000 | otherUnit | 1)},
                 {"route with table bit 12", 0x8800 | 0x1000 | 3},
                 {"route with table bit 13", 0x8800 | 0x2000 | 3},
                 {"waypoint slot 3000", 3000},
                 {"route past 49", 0x8800 | 50},
                 {"no form", 0xC000}};
  for (const Case& c : nothing) EXPECT_EQ(Drawn({c.word, 0xFFFF}), vessel) << c.what;

  const std::set<std::pair<int, int>> withWaypoint = Drawn({wp, 0xFFFF});
  EXPECT_GT(withWaypoint.size(), vessel.size());
  const std::set<std::pair<int, int>> withRoute = Drawn({0x8800 | 3, 0xFFFF});
  EXPECT_GT(withRoute.size(), vessel.size());
}

}  // namespace

// A generated vendor chart card in slot 0 of the running unit: the sample chart's maps are
// loaded, each broken twin is left out, and the unit goes on answering; the harbour card drawn
// on the chart view under the boat where the card holds it, and moved with the boat.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "l_types.h"
#include "chart_metres.h"
#include "gen_vendorchart.h"
#include "shared_unit.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace vendor_chart_unit_test {

// The harbour card's map: 45.2 to 45.3 N from 85.1 W, square in chart metres, 4096 units a side.
struct Harbour {
  POINT sw{}, ne{};
  Harbour()
  {
    DegreesToMM(45.2, -85.1, &sw);
    DegreesToMM(45.3, -85.0, &ne);
    ne.x = sw.x + (ne.y - sw.y);
  }
  double MetresPerUnit() const { return (ne.y - sw.y) / 4096.0; }
  POINT At(double u, double v) const { return POINT{(S32)lround(sw.x + u * MetresPerUnit()), (S32)lround(sw.y + v * MetresPerUnit())}; }
};

// The seeded boat at a place in chart metres, held still.
std::string Seed(POINT mm) { return "SINE=1 SNLT=" + std::to_string(mm.y) + " SNLN=" + std::to_string(mm.x); }

// The harbour's land and its shallow band where the card puts them about either boat.
bool HarbourDrawn(const unit_run::UnitScreen& s)
{
  static const unsigned char land[3] = {231, 227, 132}, shallow[3] = {99, 227, 198};
  return s.width == 800 && s.Same(250, 100, land) && s.Same(330, 400, shallow);
}

// The harbour card of ornax-gen-vendorchart, made once for the cases.
const std::string& HarbourCard()
{
  static const std::string card = [] {
    const std::string dir = test_support::MakeTempDir("harbour-card");
    return system((unit_run::BuildDir() + "/ornax-gen-vendorchart --card '" + dir + "' --harbour").c_str()) == 0 ? dir : "";
  }();
  return card;
}

// The unit in the simulator with the boat held at boat 1 (Harbour().At(2300, 1800)) on the
// chart view, the harbour card in slot 0 drawn: the cases that need no other start share one (a
// suite of their own: the other cases each run in a process of their own), each handed it with
// no menu open, no cursor and the map source "Auto".
class VendorChartSharedUnit : public unit_run::SharedUnitSuite<VendorChartSharedUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static unit_run::SharedUnit shared(
        [] {
          // the live map wholly transparent: what the simulator's soundings grid around the still boat grows as it runs
          return std::make_unique<unit_run::UnitProcess>(std::vector<std::string>{"quit_sec", "600", "nodisclaimer"}, true,
                                                         Seed(Harbour().At(2300, 1800)) + " SACT=100", true);
        },
        [](unit_run::UnitProcess& unit) -> std::string {
          if (HarbourCard().empty()) return "ornax-gen-vendorchart failed";
          if (const std::string failed = unit.ChooseStartOption({"south", "east"}); !failed.empty()) return failed;
          if (!unit.WaitForStatus("state", "4")) return "no simulation";
          if (!unit.StepToView("43")) return "no chart view";
          if (unit.Hostctl("card insert 0 '" + HarbourCard() + "'") != 0 || !unit.WaitForStatus("CSD0", "1")) return "no card in slot 0";
          if (!unit.WaitForStatus("IPCS", "0")) return "the charts do not load";
          unit_run::UnitScreen s;
          return unit_run::TakeScreenshotUntil(unit, "harbour.png", &s, 90, HarbourDrawn) ? "" : "the harbour is not drawn";
        },
        [](const unit_run::UnitProcess& unit) -> std::string {
          auto st = unit.Status("CMNU ICAC SCSL");
          if (st["CMNU"] != "0") return "a menu is open";
          if (st["ICAC"] != "0") return "the cursor is on";
          if (st["SCSL"] != "0") return "map source " + st["SCSL"] + ", not Auto";
          const std::string view = unit.SettledView();
          return view == "43" ? "" : "view " + view + ", not 43";
        });
    return shared;
  }
};

TEST(VendorChartUnit, TheSampleLoadsAndEachTwinIsLeftOut)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-vendorchart"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = test_support::MakeTempDir("vendor-card");
  ASSERT_EQ(0, system((unit_run::BuildDir() + "/ornax-gen-vendorchart --card '" + card + "' --twins").c_str()));
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true);  // past burn-in, which mounts no card
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  const size_t before = unit.Log().size();  // the base map's scan at start lies before the card's
  ASSERT_EQ(0, unit.Hostctl("card insert 0 '" + card + "'"));
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  size_t from = std::string::npos;  // where the card task announced the card
  ASSERT_TRUE(unit_run::Within(60, [&] {
    const std::string all = unit.Log();
    from = all.find("CSD0 to TRUE", before);
    return from != std::string::npos && all.find("chart list entries", from) != std::string::npos;
  })) << unit.Log();
  // the first scan's lines (the chart task may scan the card again)
  const std::string all = unit.Log();
  const std::string scan = all.substr(from, all.find("chart list entries", from) - from);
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

// The harbour's two depth bands about the boat drawn, wherever the pane's turn or scale puts them.
bool BandsDrawn(const unit_run::UnitScreen& s)
{
  static const unsigned char shallow[3] = {99, 227, 198}, across[3] = {165, 227, 198};
  int a = 0, b = 0;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++) a += s.Same(x, y, shallow), b += s.Same(x, y, across);
  return s.width == 800 && a > 2000 && b > 2000;
}

// The first screenshot of the unit's chart pane that satisfies `want` and agrees with the one
// before it, within 90 s.
bool SteadyPane(const unit_run::UnitProcess& unit, const std::string& name, const std::function<bool(const unit_run::UnitScreen&)>& want,
                unit_run::UnitScreen* pShot)
{
  unit_run::UnitScreen before;
  return unit_run::Within(90, [&] {
    before = *pShot;
    return unit_run::TakeScreenshot(unit, name + ".png", pShot) && pShot->width == 800 && want(*pShot) && unit_run::ChartPaneSame(*pShot, before);
  });
}

// The chart pane of a unit started with the boat at a place, the harbour card in slot 0 drawn
// through the vendor chart library (SteadyPane), the unit stopped cleanly.
// `settings` are seeded beside the boat ("SPAL=3").
bool HarbourScreen(const std::string& card, POINT boat, const std::string& name, const std::function<bool(const unit_run::UnitScreen&)>& want,
                   unit_run::UnitScreen* pShot, std::string* pLog, const std::string& settings = "")
{
  // the live map wholly transparent: what the simulator's soundings grid around the still boat grows as it runs
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true,
                             Seed(boat) + " SACT=100" + (settings.empty() ? "" : " " + settings), true);
  bool ok = unit.ChooseStartOption({"south", "east"}).empty() && unit.WaitForStatus("state", "4") && unit.StepToView("43") &&
            unit.Hostctl("card insert 0 '" + card + "'") == 0 && unit.WaitForStatus("CSD0", "1") && unit.WaitForStatus("IPCS", "0");
  ok = ok && SteadyPane(unit, name, want, pShot);
  ok = ok && unit.Stop() == 2;
  *pLog = unit.Log();
  return ok && pLog->find("runtime error") == std::string::npos && pLog->find("AddressSanitizer") == std::string::npos;
}

// The columns of a screen row where the colour changes, between two columns.
std::vector<int> Edges(const unit_run::UnitScreen& s, int y, int x0, int x1)
{
  std::vector<int> out;
  for (int x = x0 + 1; x < x1; x++)
    if (!s.Same(x, y, s.at(x - 1, y))) out.push_back(x);
  return out;
}

// The harbour's depth bands meet at the 2 m and 10 m contours, north-south lines at units 2000
// and 2800. Boat 1 sits between them: the chart view shows the bands with the contours on either
// side of the boat (the reviewed golden unit_vendor_chart_view). Boat 2, 400 m further east, sees
// both contours moved west by 400 m at the density their spacing of 800 units gives.
TEST_F(VendorChartSharedUnit, TheHarbourCardIsDrawnUnderTheBoatAndMovesWithIt)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-vendorchart"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = test_support::MakeTempDir("harbour-card");
  ASSERT_EQ(0, system((unit_run::BuildDir() + "/ornax-gen-vendorchart --card '" + card + "' --harbour").c_str()));
  const Harbour h;
  const POINT boat1 = h.At(2300, 1800), boat2 = POINT{boat1.x + 400, boat1.y};
  unit_run::UnitScreen shot1, shot2, want;
  // boat 2 on a unit of its own (with a card of its own), boat 1 on the shared one
  std::string log;
  ASSERT_TRUE(HarbourScreen(card, boat2, "harbour2", HarbourDrawn, &shot2, &log)) << log;
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/unit_vendor_chart_view.png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  if (update && update[0] == '1') {
    ASSERT_TRUE(SteadyPane(*shared, "harbour1", HarbourDrawn, &shot1)) << shared->Log();
    EXPECT_TRUE(unit_run::WritePng(golden, shot1)) << golden;
  } else {
    ASSERT_TRUE(unit_run::ReadPng(golden, &want)) << golden;
    EXPECT_TRUE(SteadyPane(*shared, "harbour1", [&](const unit_run::UnitScreen& t) { return unit_run::ChartPaneSame(t, want); }, &shot1))
        << "the chart view never matched " << golden << "\n" << shared->Log();
  }
  // a row south of the soundings and symbols, across the bands between the coast and the light's
  // sectors: the edges of the 2 m contour (the first) and of the deep band (the last)
  const int row = 400;
  const std::vector<int> e1 = Edges(shot1, row, 300, 480), e2 = Edges(shot2, row, 300, 480);
  ASSERT_GE(e1.size(), 2u) << "no contours in row " << row;
  const int west1 = e1.front(), east1 = e1.back();
  const double px = (east1 - west1) / (800 * h.MetresPerUnit());  // pixels a chart metre
  // the boat between them where the card has it, 300 units east of the 2 m contour
  EXPECT_NEAR(west1 + 300 * h.MetresPerUnit() * px, 400, 3);
  const int shift = (int)lround(400 * px);
  EXPECT_GT(shift, 5);
  const auto near = [](const std::vector<int>& e, int x) {
    for (int c : e)
      if (c >= x - 2 && c <= x + 2) return true;
    return false;
  };
  std::string moved;
  for (int c : e2) moved += " " + std::to_string(c);
  EXPECT_TRUE(near(e2, west1 - shift)) << west1 << " - " << shift << ", edges" << moved;
  EXPECT_TRUE(near(e2, east1 - shift)) << east1 << " - " << shift << ", edges" << moved;
}

// The harbour about boat 1 in the night palette, turned heading-up with the boat on its
// simulated heading (east), and in the large-symbol presentation (the chart's positions doubled
// about the pane's centre): each equal to its reviewed golden.
TEST(VendorChartUnit, TheHarbourCardAtNightTurnedAndWithLargeSymbols)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-vendorchart"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = test_support::MakeTempDir("harbour-card");
  ASSERT_EQ(0, system((unit_run::BuildDir() + "/ornax-gen-vendorchart --card '" + card + "' --harbour").c_str()));
  const Harbour h;
  const POINT boat = h.At(2300, 1800);
  struct Case {
    const char* name;
    const char* settings;
  };
  const Case cases[] = {
      {"unit_vendor_chart_night", "SPAL=3"},
      {"unit_vendor_chart_heading_up", "SCOR=1"},
      {"unit_vendor_chart_large_symbols", "SCOE=1"},
  };
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/" + c.name + ".png";
    unit_run::UnitScreen shot, want;
    std::string log;
    if (update && update[0] == '1') {
      // recorded once the bands show and the pane has held, then reviewed by eye
      ASSERT_TRUE(HarbourScreen(card, boat, c.name, BandsDrawn, &shot, &log, c.settings)) << log;
      EXPECT_TRUE(unit_run::WritePng(golden, shot)) << golden;
      continue;
    }
    ASSERT_TRUE(unit_run::ReadPng(golden, &want)) << golden;
    EXPECT_TRUE(HarbourScreen(card, boat, c.name, [&](const unit_run::UnitScreen& t) { return unit_run::ChartPaneSame(t, want); }, &shot, &log,
                              c.settings))
        << "the chart view never matched " << golden << "\n" << log;
  }
}

// INFO on the chart view over the harbour card (no cursor) opens the "Chart Info" menu; its
// first item "Nearest Port" finds the card's port in its port-services table: the cursor goes
// there ('ICLT'/'ICLN' the port's chart metres), the port's "Port Info" menu offers its pilot
// book, and its "Port Information" lists the port's position, the chart's object there and the
// port with its services (the reviewed golden unit_vendor_nearest_port, outside the readouts
// and the "Simulation" bar); its
// second, "Nearest Tide Station", puts the cursor on the card's tide station.
TEST_F(VendorChartSharedUnit, NearestPortAndTideStationPutTheCursorOnTheCardsSites)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-vendorchart"))
    GTEST_SKIP() << "unit or tools not built";
  const Harbour h;
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(unit.StatusIs("CSD0", "1", "CSD0")) << unit.Log();
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "harbour.png", &s, 90, HarbourDrawn)) << unit.root << "/harbour.png";
  const std::string menu = unit.Status("CMNU")["CMNU"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "info", [&] { return unit.Status("CMNU")["CMNU"] != menu; })) << "the Chart Info menu" << unit.Log();
  const POINT port = h.At(vendorchart::HarbourPortUnits[0], vendorchart::HarbourPortUnits[1]);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("ICAC", "1", "ICAC"); })) << "Nearest Port" << unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] {
    auto st = unit.Status("ICLT ICLN");
    return abs(atoi(st["ICLT"].c_str()) - port.y) <= 2 && abs(atoi(st["ICLN"].c_str()) - port.x) <= 2;
  })) << "the cursor at the port " << port.y << " " << port.x << ": " << unit.Status("ICLT ICLN")["ICLT"] << " "
      << unit.Status("ICLT ICLN")["ICLN"];
  // the port has a pilot-book page: its "Port Info" menu comes first, and its first item,
  // "Port Information", lists the port
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Status("CMNU")["CMNU"] != menu; })) << "the Port Info menu" << unit.Log();
  const std::string portMenu = unit.Status("CMNU")["CMNU"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("CMNU")["CMNU"] != portMenu; })) << "Port Information" << unit.Log();
  // the list's gold frame
  const auto framed = [](const unit_run::UnitScreen& t) {
    static const unsigned char gold[3] = {255, 186, 33};
    int n = 0;
    for (int y = 60; y < 440; y++)
      for (int x = 180; x < 800; x++) n += t.Same(x, y, gold);
    return n > 300;
  };
  const auto closed = [&] { return unit_run::TakeScreenshot(unit, "closed.png", &s) && s.width == 800 && !framed(s); };
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "list.png", &s, 60, framed)) << unit.root << "/list.png";
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/unit_vendor_nearest_port.png";
  EXPECT_EQ(unit_run::MatchGolden(unit, golden, "nearest_port.png", {{0, 250, 179, 479}, {0, 440, 799, 479}}), "");
  // EXIT closes the list, EXIT again takes the cursor away (a level a press); the menu's second
  // item, "Nearest Tide Station", puts the cursor on the card's tide station
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", closed)) << unit.root << "/closed.png";
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.StatusIs("ICAC", "0", "ICAC"); })) << unit.Log();
  const std::string before = unit.Status("CMNU")["CMNU"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "info", [&] { return unit.Status("CMNU")["CMNU"] != before; })) << unit.Log();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Nearest Tide Station")) << unit.Status("menu")["menu"];
  const POINT tide = h.At(vendorchart::HarbourTideUnits[0], vendorchart::HarbourTideUnits[1]);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("ICAC", "1", "ICAC"); })) << unit.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] {
    auto st = unit.Status("ICLT ICLN");
    return abs(atoi(st["ICLT"].c_str()) - tide.y) <= 2 && abs(atoi(st["ICLN"].c_str()) - tide.x) <= 2;
  })) << "the cursor at the tide station " << tide.y << " " << tide.x << ": " << unit.Status("ICLT")["ICLT"] << " "
      << unit.Status("ICLN")["ICLN"];
  // the station's "Chart Info" window over the chart (the menus closed): EXIT closes it, EXIT
  // again takes the cursor away for the next case; the stop is checked when the suite ends
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "tide.png", &s, 60, framed)) << unit.root << "/tide.png";
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", closed)) << unit.root << "/closed.png";
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.StatusIs("ICAC", "0", "ICAC"); })) << unit.Log();
}

// The screens alike in the main menu's box (its tab strip and first two rows).
bool SameMenuBox(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b)
{
  if (a.width != 800 || b.width != 800 || a.height != b.height) return false;
  for (int y = 0; y <= 147; y++)
    for (int x = 145; x <= 653; x++)
      if (!a.Same(x, y, b.at(x, y))) return false;
  return true;
}

// With the harbour card in slot 0 the Chart tab's "Map Source" steps through what the unit holds:
// "Auto", the internal chart, the vendor card ("Vavudiziz", the card's own choice) and the base
// map, and no further; no in-house detail chart or lake card is offered, the card holds neither.
// The row showing the card's choice is the reviewed golden unit_vendor_chart_map_source.
TEST_F(VendorChartSharedUnit, TheMapSourceChoicesOfferTheInsertedVendorCard)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-vendorchart"))
    GTEST_SKIP() << "unit or tools not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(unit.StatusIs("CSD0", "1", "CSD0")) << unit.Log();
  // the card's charts loaded (the selector is registered anew before they are drawn)
  unit_run::UnitScreen shot;
  ASSERT_TRUE(unit_run::Within(90, [&] { return unit_run::TakeScreenshot(unit, "pane.png", &shot) && HarbourDrawn(shot); })) << unit.Log();
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  const auto source = [&] { return unit.Status("SCSL")["SCSL"]; };
  ASSERT_EQ("0", source());
  // MENU twice: the pane's own menu, then the main menu on its first tab ("Setup"); five tabs
  // east to "Chart", each step seen in the menu's box.
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() == "3"; })) << unit.Log();
  const auto settled = [&](unit_run::UnitScreen* s) {
    unit_run::UnitScreen before;
    return unit_run::Within(30, [&] {
      before = *s;
      return unit_run::TakeScreenshot(unit, "menu.png", s) && SameMenuBox(*s, before);
    });
  };
  for (int tab = 1; tab <= 5; tab++) {
    unit_run::UnitScreen before;
    ASSERT_TRUE(settled(&before)) << "tab " << tab;
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
      unit_run::UnitScreen now;
      return unit_run::TakeScreenshot(unit, "menu.png", &now) && !SameMenuBox(now, before);
    })) << "tab " << tab << unit.Log();
  }
  // SOUTH onto "Map Source" (its frame drawn), then EAST through its choices: 'SCSL' follows each.
  ASSERT_TRUE(settled(&shot));
  const unit_run::UnitScreen onTab = shot;
  ASSERT_TRUE(unit_run::PressOnce(unit, "south", [&] {
    unit_run::UnitScreen now;
    return unit_run::TakeScreenshot(unit, "menu.png", &now) && !SameMenuBox(now, onTab);
  })) << unit.Log();
  std::string seen = source();
  for (const char* want : {"1", "6", "7"}) {
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return source() != seen; })) << "after " << seen << unit.Log();
    seen = source();
    EXPECT_EQ(want, seen);
    if (seen == "6") {
      ASSERT_TRUE(settled(&shot));
      const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/unit_vendor_chart_map_source.png";
      const char* update = getenv("ORNAX_UPDATE_GOLDEN");
      if (update && update[0] == '1') {
        EXPECT_TRUE(unit_run::WritePng(golden, shot)) << golden;
      } else {
        unit_run::UnitScreen reference;
        ASSERT_TRUE(unit_run::ReadPng(golden, &reference)) << golden;
        EXPECT_TRUE(unit_run::Within(30, [&] { return unit_run::TakeScreenshot(unit, "menu.png", &shot) && SameMenuBox(shot, reference); }))
            << "the menu never matched " << golden;
      }
    }
  }
  // the base map is the last choice: EAST once more and WEST come back to the vendor card
  ASSERT_TRUE(settled(&shot));
  ASSERT_EQ(0, unit.Key("east"));
  ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return source() != "7"; })) << unit.Log();
  EXPECT_EQ("6", source());
  // the map source "Auto" again and the menus closed for the next case; the stop is checked
  // when the suite ends
  for (const char* back : {"1", "0"}) {
    ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return source() == back; })) << "back to " << back << ", at " << source();
  }
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Status("menu")["menu"];
}

}  // namespace vendor_chart_unit_test

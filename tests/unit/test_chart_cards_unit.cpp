// Chart cards put into slot 0 of the running unit with korvel-hostctl: the kind the chart task
// finds for each card tree ('CSL0', and its log line), the chart-select catalogue of a
// generated lake-map card, whether a card takes writes as the unit finds it from the card, and
// cards whose chart files are corrupt or lead off the unit's own files.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "card_tree.h"
#include "shared_unit.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

namespace fs = std::filesystem;

std::string TempDir(const char* stem) { return test_support::MakeTempDir(stem); }

void WriteFile(const std::string& path, const std::string& bytes)
{
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

size_t Count(const std::string& text, const std::string& what)
{
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// A card in slot 0 until it goes out of scope; TRUE once the card task has mounted it.
bool Insert(const unit_run::UnitProcess& unit, const std::string& dir)
{
  return unit.Hostctl("card insert 0 '" + dir + "'") == 0 && unit.WaitForStatus("CSD0", "1");
}

bool Remove(const unit_run::UnitProcess& unit)
{
  return unit.Hostctl("card remove 0") == 0 && unit.WaitForStatus("CSD0", "0");
}

// The cases on a seeded unit past burn-in (which mounts no card) share one (a suite of their own:
// the cases in simulation each run in a process of their own), each handed it with no card in.
class ChartCardsSharedUnit : public unit_run::SharedUnitSuite<ChartCardsSharedUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static unit_run::SharedUnit shared(
        [] { return std::make_unique<unit_run::UnitProcess>(std::vector<std::string>{"quit_sec", "600", "nodisclaimer"}, true); },
        [](unit_run::UnitProcess& unit) -> std::string { return unit.WaitRunning() ? "" : "the unit does not answer korvel-hostctl status"; },
        [](const unit_run::UnitProcess& unit) -> std::string {
          auto st = unit.Status("CSD0 CSD1");
          return st["CSD0"] == "0" && st["CSD1"] == "0" ? "" : "a card is in";
        });
    return shared;
  }
};

TEST_F(ChartCardsSharedUnit, TheKindOfEachCardInSlotZero)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  struct Row {
    const char* what;
    std::vector<std::pair<const char*, std::string>> files;
    std::vector<const char*> dirs;
    int kind;
  };
  const std::string setup = card_tree::SetupBytes("SV");
  const Row rows[] = {
      {"vendor charts beside a lake map", {{"TvaleMap/setup.bin", setup}}, {"vavudiziz/charts"}, 0},
      {"satellite view", {{"TvaleMap/setup.bin", setup}, {"TvaleMap/SVminfo.txt", "Lake\r\nSATVIEWx\r\n"}}, {}, 1},
      {"zero-line grid", {{"TvaleMap/setup.bin", setup}, {"TvaleMap/dqgrddef.bin", "g"}}, {}, 2},
      {"aerial directory", {{"TvaleMap/setup.bin", setup}}, {"aer/Tvalemap"}, 6},
      {"aerial name as a file", {{"TvaleMap/setup.bin", setup}, {"aer/Tvalemap", "f"}}, {}, 4},
      // last: the kind of no card, so only its log line tells that the card was looked at
      {"lake list without its data", {{"TvaleMap/setup.bin", setup}, {"lakes/lakelist.txt", "l\r\n"}}, {}, -1},
  };
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string card = TempDir("chart-card");
    for (const auto& [name, bytes] : r.files) WriteFile(card + "/" + name, bytes);
    for (const char* d : r.dirs) fs::create_directories(card + "/" + d);
    const std::string line = "update CSL0 " + std::to_string(r.kind) + ", CSL1 -1";
    const size_t before = Count(unit.Log(), line);
    ASSERT_TRUE(Insert(unit, card)) << unit.Log();
    EXPECT_TRUE(unit.WaitForStatus("CSL0", std::to_string(r.kind))) << unit.Log();
    EXPECT_TRUE(unit_run::Within(30, [&] { return Count(unit.Log(), line) > before; })) << unit.Log();
    EXPECT_EQ("-1", unit.Status("CSL1")["CSL1"]);
    ASSERT_TRUE(Remove(unit)) << unit.Log();
    EXPECT_TRUE(unit.WaitForStatus("CSL0", "-1")) << unit.Log();
  }
  // the stop is checked when the suite ends
}

TEST_F(ChartCardsSharedUnit, AChartSelectCardIsCataloguedByLake)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  // two layers in one lake's directory and one layer of another lake
  const std::string card = TempDir("chart-select-card");
  struct Layer {
    const char* dir;
    const char* lake;
    const char* type;
    const char* group;
  };
  const Layer layers[] = {{"Delvora", "Lake Delvora,Ornax,MN", "SI", "G-42"},
                          {"Delvora/2D", "Lake Delvora,Ornax,MN", "2D", "G-42"},
                          {"Korvel", "Lake Korvel,Ornax,MN", "SI", "G-7"}};
  for (const Layer& l : layers) {
    card_tree::Meta m;
    m.lake = l.lake;
    m.type = l.type;
    m.groupLakeId = l.group;
    const std::string t = card + "/" + l.dir + "/tvalemap/";
    WriteFile(t + "setup.bin", card_tree::SetupBytes("TV"));
    WriteFile(t + "TVmdata.bin", card_tree::MetaBytes(m));
    WriteFile(t + "TVminfo.txt", m.lake + "\r\nline2\r\n" + m.type + "\r\nl4\r\nl5\r\nCard\r\n");
  }
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  const std::string catalogued = "number of entries = 3, number of lakes = 2";
  const size_t before = Count(unit.Log(), catalogued);
  ASSERT_TRUE(Insert(unit, card)) << unit.Log();
  EXPECT_TRUE(unit_run::Within(60, [&] { return Count(unit.Log(), catalogued) > before; })) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("CLMR", "1")) << unit.Log();
  // the card out for the next case; the stop is checked when the suite ends
  ASSERT_TRUE(Remove(unit)) << unit.Log();
}

}  // namespace

namespace {

// The pilot book of a vendor chart card: its home page is found once the card is in.
TEST_F(ChartCardsSharedUnit, APilotBookCardGivesTheUnitAHomePage)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  const std::string card = TempDir("pilot-book-card");
  const std::string pb = card + "/vavudiziz/charts/pb/";
  WriteFile(pb + "index.pbp", "<html><body><a href=\"ports/11.pbp\">Port 11</a></body></html>");
  WriteFile(pb + "ports/11.pbp", "<html><body>Port 11<a href=\"12.pbp\">next</a></body></html>");
  WriteFile(pb + "ports/12.pbp", "<html><body>Port 12</body></html>");
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IPPB", "0")) << "no book without a card" << unit.Log();
  ASSERT_TRUE(Insert(unit, card)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IPPB", "1")) << unit.Log();
  ASSERT_TRUE(Remove(unit)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IPPB", "0")) << unit.Log();
  // the stop is checked when the suite ends
}

// A writable directory put into slot 0 of the unit in simulation takes writes: it becomes the
// live depth map's save location ('SACS' 0); the same directory with its write-protect tab closed is "locked" and the
// map is saved internally ('SACS' 2).
TEST(ChartCardsUnit, AWritableCardIsTheSaveLocationAndAProtectedOneIsLocked)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // in simulation the position source is found, and with it the live map's save menu is made
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SACS", "2")) << "no card: saved internally\n" << unit.Log();
  const std::string card = TempDir("writable-card");

  ASSERT_TRUE(Insert(unit, card)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("SACS", "0")) << unit.Log();
  EXPECT_TRUE(unit.WaitForText("left cards in, new save location = 0", 30)) << unit.Log();
  EXPECT_EQ(Count(unit.Log(), "SD card 1 locked"), 0u) << unit.Log();

  ASSERT_TRUE(Remove(unit)) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "' --protect"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  EXPECT_TRUE(unit.WaitForText("SD card 1 locked", 30)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("SACS", "2")) << unit.Log();

  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
  test_support::RemoveTree(card);
}

// The base map's bytes spoilt three ways: bytes flipped all through, cut to a third, and the
// header's words made huge counts.
std::vector<std::pair<std::string, std::string>> SpoiltCharts(const std::string& chart)
{
  std::string flipped = chart, truncated = chart.substr(0, chart.size() / 3), huge = chart;
  for (size_t i = 7; i < flipped.size(); i += 1013) flipped[i] = (char)~flipped[i];
  for (size_t i = 16; i + 4 <= 256 && i + 4 <= huge.size(); i += 4) huge.replace(i, 4, "\xff\xff\xff\x7f", 4);
  return {{"detail-flipped.tav", flipped}, {"detail-truncated.tav", truncated}, {"detail-huge.tav", huge}};
}

// The lake map drawn far from its lake: its empty grey under the boat and where a note ("Loading
// Charts") would stand.
bool LakeMapAwayFromItsLake(const unit_run::UnitScreen& s)
{
  static const unsigned char grey[3] = {66, 65, 66};
  return s.width == 800 && s.Same(798, 5, grey) && s.Same(370, 250, grey) && s.Same(425, 225, grey);
}

// Cards whose chart files are corrupt, in slot 0 of the unit in simulation in turn: in-house
// charts spoilt and one linked to a chart outside the host root, lake-map cards broken as the
// card generator breaks them, vendor chart files of noise and of a huge map count. The unit
// looks at each card, keeps running and answering korvel-hostctl status, and its chart pane
// settles on the base map, or on the lake map of a lake card that opens (far from its lake here:
// its empty grey), never on "Loading Charts" or an empty pane; the base map again once the card
// is out; the linked chart is refused, never read.
TEST(ChartCardsUnit, CorruptChartCardsFallBackAndNothingOffTheRootIsRead)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim") || !unit_run::Built("ornax-gen-lakecard"))
    GTEST_SKIP() << "unit or generator not built";
  // the live map wholly transparent: what the simulator's soundings grid around the still boat
  // grows as it runs, and over the cards' minutes it reaches the pixels that tell the base map
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SACT=100", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  const std::string chart = unit_run::ReadAll(unit.root + "/usr/korvel/Brenmar/unified-basemap-r1.tav");
  ASSERT_GT(chart.size(), 1000u) << "the seeded base map";
  const std::string journal = unit.root + "/tmp/host-commands.log";
  unit_run::UnitScreen screen;
  // a failed wait keeps the last screenshot, the log, the status and the tasks' stacks
  const auto kept = [&] { return unit_run::KeepForReader(unit, "corrupt-chart-cards", {"chart.png"}, "CSD0 CSL0 CSL1 IPCS"); };
  const auto fallsBack = [&](const std::string& what, bool (*settled)(const unit_run::UnitScreen&)) {
    EXPECT_TRUE(unit.WaitRunning(30)) << what << "\n" << unit.Log();
    if (!unit_run::TakeScreenshotUntil(unit, "chart.png", &screen, 60, settled))
      ADD_FAILURE() << what << ": the pane never settled; kept in " << kept();
    ASSERT_TRUE(Remove(unit)) << what << "\n" << unit.Log();
    EXPECT_TRUE(unit.WaitForStatus("CSL0", "-1")) << what << "\n" << unit.Log();
    if (!unit_run::TakeScreenshotUntil(unit, "chart.png", &screen, 60, unit_run::BaseMapUnderTheBoat))
      ADD_FAILURE() << what << ", the card taken out: no base map; kept in " << kept();
  };

  // in-house charts: the scan reads the spoilt ones and refuses the linked one
  const std::string outside = TempDir("off-the-root");
  WriteFile(outside + "/unified-basemap-r2.tav", chart);
  const std::string tav = TempDir("spoilt-tav-card");
  for (const auto& [name, bytes] : SpoiltCharts(chart)) WriteFile(tav + "/" + name, bytes);
  fs::create_symlink(outside + "/unified-basemap-r2.tav", tav + "/detail.tav");
  ASSERT_TRUE(Insert(unit, tav)) << unit.Log();
  const std::string refused = "refused-card-path " + unit.root + "/mnt/mmc0/detail.tav";
  EXPECT_TRUE(unit_run::WaitForFileText(journal, refused, 60)) << unit_run::ReadAll(journal);
  fallsBack("in-house charts", unit_run::BaseMapUnderTheBoat);

  // what is broken in a card that opens is read only where its lake is drawn
  const std::pair<const char*, bool> lakeCards[] = {
      {"lzo-truncated", true}, {"numgrids19", false}, {"perindex65", true}, {"length-past-file", true}, {"negative-loc", true}};
  for (const auto& [kind, opens] : lakeCards) {
    const std::string lake = unit_run::LakeCard(kind, "broken-lake-card");
    ASSERT_NE(lake, "") << kind;
    const size_t before = Count(unit.Log(), "update CSL0 4, CSL1 -1");
    ASSERT_TRUE(Insert(unit, lake)) << kind << "\n" << unit.Log();
    EXPECT_TRUE(unit_run::Within(60, [&] { return Count(unit.Log(), "update CSL0 4, CSL1 -1") > before; })) << kind;
    EXPECT_TRUE(unit.WaitForStatus("IPCS", opens ? "1" : "4")) << kind << "\n" << unit.Log();  // the chart source
    fallsBack(std::string("lake card ") + kind, opens ? LakeMapAwayFromItsLake : unit_run::BaseMapUnderTheBoat);
    test_support::RemoveTree(lake);
  }

  const std::string vendor = TempDir("noise-vendor-card");
  std::string noise(20000, '\0');
  for (size_t i = 0; i < noise.size(); i++) noise[i] = (char)(i * 2654435761u >> 13);
  WriteFile(vendor + "/VAVUDIZIZ/CHARTS/A.NV2", noise);
  WriteFile(vendor + "/VAVUDIZIZ/CHARTS/B.NV2", std::string("\xff\xff\xff\x7f", 4));
  const size_t before = Count(unit.Log(), "update CSL0 0, CSL1 -1");
  ASSERT_TRUE(Insert(unit, vendor)) << unit.Log();
  EXPECT_TRUE(unit_run::Within(60, [&] { return Count(unit.Log(), "update CSL0 0, CSL1 -1") > before; }));
  fallsBack("vendor charts", unit_run::BaseMapUnderTheBoat);

  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
  for (const std::string& d : {outside, tav, vendor}) test_support::RemoveTree(d);
}

}  // namespace

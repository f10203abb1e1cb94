// The tools a person runs beside the unit say what they do: their help, and a clear message and
// status when there is no host root or no unit for the command.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "unit_run.h"
#include "temp_dir.h"

namespace {

// Runs a command line in dir with KORVEL_HOST_ROOT set to root: its exit status, and its output
// and error output together in *out.
int RunTool(const std::string& root, const std::string& words, std::string* out, const std::string& dir = "/tmp")
{
  const std::string cmd = "cd '" + dir + "' && KORVEL_HOST_ROOT='" + root + "' " + words + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  out->clear();
  while (p && fgets(buf, sizeof buf, p)) *out += buf;
  const int status = p ? pclose(p) : -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Tool(const char* name) { return "'" + unit_run::BuildDir() + "/" + name + "'"; }

bool Exists(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string TempRoot() { return test_support::MakeTempDir("ornax-tools"); }

}  // namespace

TEST(ToolsUnit, HelpPrintsTheUsageAndSucceeds)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "not built";
  const std::string root = TempRoot();
  std::string out;
  EXPECT_EQ(RunTool(root, Tool("korvel-hostctl") + " --help", &out), 0);
  for (const char* word : {"key", "adc", "card", "screenshot", "seed", "status", "KORVEL_HOST_ROOT"})
    EXPECT_NE(out.find(word), std::string::npos) << word << " in: " << out;
  EXPECT_EQ(RunTool(root, Tool("ornax") + " --help", &out), 0);
  for (const char* word : {"quit_sec", "nodisclaimer", "exit status", "cursor", "menu", "power"})
    EXPECT_NE(out.find(word), std::string::npos) << word << " in: " << out;
  EXPECT_FALSE(Exists(root + "/usr/korvel/nvr_statbit.dat")) << "the unit did not start";
  EXPECT_EQ(RunTool(root, Tool("korvel-hostctl") + " bogus", &out), 2);
  EXPECT_NE(out.find("no command bogus"), std::string::npos) << out;
}

// Every program of the project, run in an empty directory of its own with the host root there:
// --help prints its usage and succeeds; an unknown option is refused with its usage and the
// directory stays empty (no card, file or root made under a name like "--help").
TEST(ToolsUnit, EveryProgramHelpsAndRefusesAnUnknownOptionWritingNothing)
{
  const char* programs[] = {"korvel-hostctl",        "korvel-hostctl seed",  "korvel-hostctl card",  "ornax",
                            "ornax-gen-sonarsim",    "ornax-gen-gptables",   "ornax-gen-tavchart",   "ornax-gen-vendorchart",
                            "ornax-gen-art",         "ornax-gen-lakecard",   "ornax-gen-terrain",    "ornax-gen-tpg",
                            "ornax-gen-tavchart --base-map", "ornax-gen-hotspot"};
  for (const char* words : programs) {
    const std::string program = std::string(words).substr(0, std::string(words).find(' '));
    if (!unit_run::Built(program.c_str())) {
      ADD_FAILURE() << program << " not built";
      continue;
    }
    const std::string rest = std::string(words).size() > program.size() ? std::string(words).substr(program.size()) : "";
    const std::string dir = TempRoot();
    const auto run = [&](const std::string& args, std::string* out) {
      return RunTool(dir + "/root", Tool(program.c_str()) + rest + " " + args, out, dir);
    };
    std::string out;
    EXPECT_EQ(run("--help", &out), 0) << words << ": " << out;
    EXPECT_NE(out.find("usage"), std::string::npos) << words << " --help: " << out;
    const int refused = run("--no-such-option", &out);
    EXPECT_TRUE(refused == 2 || (program == "ornax" && refused == 1)) << words << ": status " << refused;
    EXPECT_NE(out.find("usage"), std::string::npos) << words << " --no-such-option: " << out;
    EXPECT_NE(out.find("--no-such-option"), std::string::npos) << words << ": the option named in " << out;
    std::string left;
    if (FILE* p = popen(("ls -A '" + dir + "'").c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, p)) left += buf;
      pclose(p);
    }
    EXPECT_EQ(left, "") << words << " wrote into its directory";
    test_support::RemoveTree(dir);
  }
}

TEST(ToolsUnit, SimulationFileMakerRejectsAnUnknownOption)
{
  if (!unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "not built";
  const std::string root = TempRoot();
  std::string out;
  EXPECT_EQ(RunTool(root, Tool("ornax-gen-sonarsim") + " --if-mising", &out), 2);
  EXPECT_NE(out.find("unknown option --if-mising"), std::string::npos) << out;
  EXPECT_FALSE(Exists(root + "/usr/korvel/SONARSIM/HDSI.SON")) << "nothing written";
  EXPECT_EQ(RunTool(root, Tool("ornax-gen-sonarsim") + " --if-missing", &out), 0) << out;
  EXPECT_TRUE(Exists(root + "/usr/korvel/SONARSIM/HDSI.SON"));
  EXPECT_NE(out.find("written to"), std::string::npos) << out;
}

// --if-missing writes only what is not there: the radar's recording taken away, it alone comes
// back and the user's own sonar files stay as they were; a pair with one file gone is left.
TEST(ToolsUnit, SimulationFileMakerWritesOnlyTheMissingFiles)
{
  if (!unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "not built";
  const std::string root = TempRoot(), sim = root + "/usr/korvel/SONARSIM/";
  std::string out;
  ASSERT_EQ(RunTool(root, Tool("ornax-gen-sonarsim"), &out), 0) << out;
  const std::string recording = root + "/usr/korvel/ChirpRadarRecording";
  const std::string radar = unit_run::ReadAll(recording);
  ASSERT_FALSE(radar.empty());
  const std::vector<std::string> files = {"HDSI.SON", "HDSI.IDX", "2D_ICE.SON", "2D_ICE.IDX"};
  for (const std::string& f : files) std::ofstream(sim + f, std::ios::binary | std::ios::trunc) << "the user's own " << f;
  ASSERT_EQ(unlink(recording.c_str()), 0);
  EXPECT_EQ(RunTool(root, Tool("ornax-gen-sonarsim") + " --if-missing", &out), 0) << out;
  EXPECT_EQ(unit_run::ReadAll(recording), radar) << "the recording written again";
  for (const std::string& f : files) EXPECT_EQ(unit_run::ReadAll(sim + f), "the user's own " + f) << f;
  ASSERT_EQ(unlink((sim + "HDSI.IDX").c_str()), 0);
  ASSERT_EQ(unlink((sim + "2D_ICE.SON").c_str()), 0);
  ASSERT_EQ(unlink((sim + "2D_ICE.IDX").c_str()), 0);
  EXPECT_EQ(RunTool(root, Tool("ornax-gen-sonarsim") + " --if-missing", &out), 0) << out;
  EXPECT_EQ(unit_run::ReadAll(sim + "HDSI.SON"), "the user's own HDSI.SON");
  EXPECT_FALSE(Exists(sim + "HDSI.IDX")) << "no index made for a data file of the user's own";
  EXPECT_NE(out.find("HDSI.SON is there without HDSI.IDX"), std::string::npos) << out;
  EXPECT_GT(unit_run::ReadAll(sim + "2D_ICE.SON").size(), 1000u) << "the pair that was gone whole";
  EXPECT_TRUE(Exists(sim + "2D_ICE.IDX"));
}

// The records of a simulation file pair by beam, as the unit's simulation reads them: the index's
// big-endian offsets, each record's beam byte and sample count, the samples within the file.
std::map<int, int> BeamsOfSimulationFile(const std::string& base)
{
  const std::string data = unit_run::ReadAll(base + ".SON"), index = unit_run::ReadAll(base + ".IDX");
  auto be32 = [](const std::string& b, size_t at) {
    const unsigned char* p = (const unsigned char*)b.data() + at;
    return (size_t)p[0] << 24 | (size_t)p[1] << 16 | (size_t)p[2] << 8 | p[3];
  };
  std::map<int, int> beams;
  for (size_t i = 0; i + 4 <= index.size(); i += 4) {
    const size_t at = be32(index, i);
    if (at + 23 > data.size() || at + 23 + be32(data, at + 15) > data.size()) return {{-1, (int)i / 4}};
    beams[(unsigned char)data[at]]++;
  }
  return beams;
}

// The open-water pair holds the imaging of the same water beside the 2-D records: down-looking
// (beam 4), the side beams (2, 3) and a 360 sweep's side beams (5, 6); the ice pair only 2-D.
TEST(ToolsUnit, SimulationFilesHoldImagingRecordsBesideTheTwoD)
{
  if (!unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "not built";
  const std::string root = TempRoot();
  std::string out;
  ASSERT_EQ(RunTool(root, Tool("ornax-gen-sonarsim"), &out), 0) << out;
  const std::map<int, int> open = BeamsOfSimulationFile(root + "/usr/korvel/SONARSIM/HDSI");
  EXPECT_EQ(open, (std::map<int, int>{{0, 120}, {1, 120}, {2, 60}, {3, 60}, {4, 60}, {5, 60}, {6, 60}}));
  EXPECT_EQ(BeamsOfSimulationFile(root + "/usr/korvel/SONARSIM/2D_ICE"), (std::map<int, int>{{0, 120}, {1, 120}}));
  EXPECT_EQ(system(("rm -rf '" + root + "'").c_str()), 0);
}

// With no unit on the root, a key would wait in the FIFO for the next unit and a screenshot
// would show the picture a past unit left: both fail and say why.
TEST(ToolsUnit, KeyAndScreenshotNeedARunningUnit)
{
  if (!unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "not built";
  const std::string root = TempRoot();
  std::string out;
  ASSERT_EQ(RunTool(root, Tool("korvel-hostctl") + " seed", &out), 0) << out;
  EXPECT_NE(out.find(root), std::string::npos) << "says which root: " << out;
  mkdir((root + "/dev").c_str(), 0755);
  std::ofstream(root + "/dev/fb0") << std::string(3072000, '\x1f');  // a past unit's pages
  std::ofstream(root + "/dev/fb0.pan") << "0\n";
  EXPECT_EQ(RunTool(root, Tool("korvel-hostctl") + " key menu tap", &out), 1);
  EXPECT_NE(out.find("no unit runs on the host root " + root), std::string::npos) << out;
  EXPECT_EQ(RunTool(root, Tool("korvel-hostctl") + " screenshot " + root + "/none.png", &out), 1);
  EXPECT_NE(out.find("no unit runs"), std::string::npos) << out;
  EXPECT_FALSE(Exists(root + "/none.png"));
}

// Run from a folder without the root (or with a misspelt one) the tool makes no new root.
TEST(ToolsUnit, AMissingRootIsNamedAndNotMade)
{
  if (!unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "not built";
  const std::string missing = TempRoot() + "/korvel-rot";
  std::string out;
  for (const char* words : {" key menu tap", " screenshot /tmp/ornax-tools-none.png", " adc battery 13",
                            " card remove 0", " status"}) {
    EXPECT_EQ(RunTool(missing, Tool("korvel-hostctl") + words, &out), 1) << words;
    EXPECT_NE(out.find("no host root at " + missing), std::string::npos) << words << ": " << out;
  }
  EXPECT_FALSE(Exists(missing));
  EXPECT_EQ(RunTool(missing, Tool("korvel-hostctl") + " seed", &out), 0) << out;
  EXPECT_NE(out.find("made a new host root " + missing), std::string::npos) << out;
}

TEST(ToolsUnit, SeedRefusesWhileAUnitRunsOnTheRoot)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "not built";
  unit_run::UnitProcess unit({"quit_sec", "120", "nodisclaimer"}, true);
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  std::string out;
  EXPECT_EQ(RunTool(unit.root, Tool("korvel-hostctl") + " seed SSDA=8.0", &out), 1);
  EXPECT_NE(out.find("a unit runs on " + unit.root), std::string::npos) << out;
  EXPECT_NE(unit.Status("SSDA")["SSDA"], "8") << "nothing seeded";
  EXPECT_EQ(RunTool(unit.root, Tool("korvel-hostctl") + " key view tap", &out), 0) << out;
  EXPECT_NE(out.find("key view tapped"), std::string::npos) << out;
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

// A card goes into a slot after the one before was taken out and its directory deleted.
TEST(ToolsUnit, ACardGoesInAfterTheDirectoryOfTheOneBeforeIsGone)
{
  if (!unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "not built";
  const std::string root = TempRoot(), before = TempRoot(), next = TempRoot();
  std::string out;
  ASSERT_EQ(RunTool(root, Tool("korvel-hostctl") + " card insert 0 '" + before + "'", &out), 0) << out;
  ASSERT_EQ(RunTool(root, Tool("korvel-hostctl") + " card remove 0", &out), 0) << out;
  test_support::RemoveTree(before);
  EXPECT_EQ(RunTool(root, Tool("korvel-hostctl") + " card insert 0 '" + next + "'", &out), 0) << out;
  struct stat st;
  EXPECT_EQ(stat((root + "/dev/mmcblk0p1").c_str(), &st), 0) << "the new card's files";
  for (const std::string& d : {root, next}) test_support::RemoveTree(d);
}

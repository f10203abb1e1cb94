// scripts/run.sh, the first command a newcomer types, on the programs of this build: it takes the
// unit into simulation by itself, ends when the unit powers off, and stopping it stops the unit.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "unit_run.h"
#include "unit_screen.h"
#include "source_path.h"
#include "temp_dir.h"

namespace {

const std::string kScript = source_path::Source(ORNAX_FIXTURES_DIR) + "/../../scripts/run.sh";

// The script on a fresh host root of its own, its terminal output in ROOT.run; killed with its
// whole process group if still running at the end.
struct RunScript {
  std::string root;
  std::string out;
  pid_t pid = -1;

  explicit RunScript(std::vector<std::string> args)
  {
    root = test_support::MakeTempDir("ornax-run");
    out = root + ".run";
    std::vector<std::string> argv;
    if (unit_run::HaveUnshare()) argv = {"/usr/bin/unshare", "--net", "--"};
    argv.insert(argv.end(), {"/bin/bash", kScript});
    argv.insert(argv.end(), args.begin(), args.end());
    const ChildExec exec = unit_run::HeadlessChild(std::move(argv), root, {{"ORNAX_BUILD", unit_run::BuildDir()}});
    pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      exec.Exec();
    }
  }
  ~RunScript()
  {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(-pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    test_support::RemoveTree(root);
    test_support::RemoveTree(out);
  }
  int Wait(int seconds)
  {
    const int status = unit_run::WaitExit(pid, seconds);
    pid = -1;
    return status;
  }
  std::string Output() const { return unit_run::ReadAll(out); }
  // Asked twice a second: the script asks the same unit for its own steps meanwhile.
  bool WaitFor(const std::string& word, const std::string& value) const
  {
    for (int i = 0; i < 240; ++i, usleep(500 * 1000))
      if (unit_run::Status(root)[word] == value) return true;
    return false;
  }
  bool Stopped() const { return unit_run::Status(root).empty(); }
};

bool Built() { return unit_run::Built("ornax") && unit_run::Built("korvel-hostctl") && unit_run::Built("ornax-gen-sonarsim"); }

}  // namespace

// The README's first command: past the start-up options and the chart disclaimer by itself.
TEST(RunScriptUnit, ReachesSimulationByItselfAndEndsAtPowerOff)
{
  if (!Built()) GTEST_SKIP() << "unit not built";
  RunScript run({"quit_sec", "300"});
  ASSERT_TRUE(run.WaitFor("state", "4")) << "simulation\n" << run.Output();
  // The view-key task's start view when no view is saved: the chart + 2-D view once the
  // position source is detected.
  ASSERT_TRUE(run.WaitFor("view", "55")) << "the chart + 2-D sonar view\n" << run.Output();
  EXPECT_TRUE(unit_run::WaitForFileText(run.out, "run.sh: in simulation", 120)) << run.Output();
  const std::string said = run.Output();
  EXPECT_NE(said.find("the chart disclaimer: pressing EXIT"), std::string::npos) << said;
  EXPECT_NE(said.find("unit log: " + run.root + "/ornax.log"), std::string::npos) << said;
  EXPECT_NE(said.find(run.root + "/screen/last.png"), std::string::npos) << said;
  EXPECT_NE(said.find("arrows: cursor"), std::string::npos) << said;
  EXPECT_NE(unit_run::ReadAll(run.root + "/ornax.log").find("T_STARTUP_vMain"), std::string::npos);
  // The start view's chart pane shows the factory base map's lake under the boat.
  const std::string shot = run.root + "/start-view.png";
  const auto lakeShown = [&] {
    unit_run::UnitScreen s;
    if (unit_run::Hostctl(run.root, {"screenshot", shot}) != 0 || !unit_run::ReadPng(shot, &s)) return false;
    static const unsigned char deep[3] = {99, 154, 198};
    int n = 0;
    for (int y = 0; y < s.height; y += 4)
      for (int x = 0; x < s.width; x += 4) n += s.Same(x, y, deep);
    return n > 200;
  };
  EXPECT_TRUE(unit_run::Within(60, lakeShown)) << shot;
  ASSERT_EQ(unit_run::Hostctl(run.root, {"key", "power", "down"}), 0);  // held until it is off
  EXPECT_EQ(run.Wait(120), 0) << run.Output();
  EXPECT_NE(run.Output().find("the unit powered off"), std::string::npos) << run.Output();
  EXPECT_TRUE(run.Stopped()) << "not started again";
}

// A software update from a card under the script: after the hand-over (status 20) the script,
// standing in for the installer, records the file as installed and starts the unit again; the
// unit comes up with the simulator's start it had, the same file on the card is not offered
// again (the card's new-card duties end without a question) and its copy is gone.
TEST(RunScriptUnit, AnUpdateIsInstalledOnceAndTheSimulatorKeepsItsStart)
{
  if (!Built()) GTEST_SKIP() << "unit not built";
  const test_support::TempDir card("ornax-run-update");
  const std::string part = card.path() + "/part", sig = card.path() + "/sig";
  std::string texts = std::string("model=all") + '\0' + "version=2400";
  texts.resize(512, '\0');
  { std::ofstream(part, std::ios::binary) << std::string(20000, 'b') << texts; }
  const std::string key = source_path::Source("tests/fixtures/update_test_key.pem");
  ASSERT_EQ(system(("openssl dgst -sha1 -sign '" + key + "' -out '" + sig + "' '" + part + "'").c_str()), 0);
  ASSERT_EQ(system(("cat '" + part + "' '" + sig + "' > '" + card.path() + "/UP.BIN' && rm '" + part + "' '" + sig + "'").c_str()), 0);

  RunScript run({"quit_sec", "600"});
  ASSERT_TRUE(run.WaitFor("state", "4")) << "simulation\n" << run.Output();
  ASSERT_TRUE(unit_run::WaitForFileText(run.out, "run.sh: in simulation", 120)) << run.Output();
  ASSERT_TRUE(unit_run::SimulatedMotorNoteGone(run.root)) << run.Output();
  auto start = unit_run::Status(run.root, "SNLT SNLN");
  ASSERT_FALSE(start["SNLT"].empty());
  ASSERT_EQ(unit_run::Hostctl(run.root, {"card", "insert", "0", card.path()}), 0);
  ASSERT_TRUE(unit_run::Within(120, [&] { return unit_run::Status(run.root, "CCST")["CCST"] == "12"; })) << "the question";
  ASSERT_EQ(unit_run::Hostctl(run.root, {"key", "east", "tap"}), 0);
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit_run::Status(run.root, "CCST")["CCST"] == "12"; }));
  ASSERT_EQ(unit_run::Hostctl(run.root, {"key", "west", "tap"}), 0);
  ASSERT_TRUE(unit_run::WaitForFileText(run.out, "recorded as installed (version 2400)", 120)) << run.Output();
  EXPECT_EQ(unit_run::ReadAll(run.root + "/usr/korvel/installed_update.txt"), "2400\n");
  const auto inSimulationTwice = [&] {
    const std::string o = run.Output();
    const size_t first = o.find("run.sh: in simulation");
    return first != std::string::npos && o.find("run.sh: in simulation", first + 1) != std::string::npos;
  };
  ASSERT_TRUE(unit_run::Within(240, inSimulationTwice)) << run.Output();
  // the card's duties end only once no question holds them
  ASSERT_TRUE(unit_run::Within(120, [&] { return unit_run::Status(run.root, "CSD0")["CSD0"] == "1"; })) << run.Output();
  auto after = unit_run::Status(run.root, "CCST SNLT SNLN");
  EXPECT_NE(after["CCST"], "12") << "offered again";
  EXPECT_EQ(after["SNLT"], start["SNLT"]);
  EXPECT_EQ(after["SNLN"], start["SNLN"]);
  EXPECT_FALSE(std::filesystem::exists(run.root + "/tmp/korvel_update/update.bin")) << "the copy is removed at the start";
  kill(run.pid, SIGTERM);
  EXPECT_EQ(run.Wait(120), 2) << run.Output();
}

TEST(RunScriptUnit, StoppingTheScriptStopsTheUnit)
{
  if (!Built()) GTEST_SKIP() << "unit not built";
  RunScript run({"--normal", "quit_sec", "300", "nodisclaimer"});
  ASSERT_TRUE(run.WaitFor("running", "yes")) << run.Output();
  kill(run.pid, SIGTERM);
  EXPECT_EQ(run.Wait(120), 2) << "the unit's status for SIGTERM\n" << run.Output();
  EXPECT_TRUE(run.Stopped()) << "no unit left running on the root";
  EXPECT_EQ(run.Output().find("choosing Simulator"), std::string::npos) << run.Output();
}

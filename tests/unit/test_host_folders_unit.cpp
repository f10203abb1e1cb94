// The unit's toolkit on a PC keeps to the host root: it reads its configuration and makes its
// runtime folder there, never in the user's home, the folders the environment names or the
// system's temporary folder.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "unit_run.h"

namespace {

// Every path below dir with its size, to see that nothing was made or changed there.
std::map<std::string, uintmax_t> Tree(const std::string& dir)
{
  std::map<std::string, uintmax_t> all;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    all[e.path().string()] = e.is_regular_file() ? e.file_size() : 0;
  return all;
}

void Rules(const std::string& dir, const std::string& rule)
{
  std::filesystem::create_directories(dir + "/QtProject");
  std::ofstream(dir + "/QtProject/qtlogging.ini") << "[Rules]\n" << rule << "=true\n";
}

// The test's environment for the unit started while it lives, as it was again afterwards.
class Environment {
 public:
  explicit Environment(const std::map<std::string, std::optional<std::string>>& set)
  {
    for (const auto& [name, value] : set) {
      const char* was = getenv(name.c_str());
      saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  ~Environment()
  {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

// A home, configuration folders and a temporary folder of the PC's user, each with logging
// rules of its own: the unit's toolkit takes only the rules under the root (its plugin lines
// show) and makes its runtime folder there; the user's folders are as they were.
TEST(HostFoldersUnit, TheToolkitReadsAndMakesItsFoldersUnderTheRoot)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  const test_support::TempDir user("host-folders-user");
  const std::string u = user.path();
  Rules(u + "/home/.config", "qt.core.plugin.factoryloader.debug");
  Rules(u + "/config", "qt.core.plugin.factoryloader.debug");
  Rules(u + "/etc-xdg", "qt.core.plugin.loader.debug");
  for (const char* d : {"/tmp", "/cache", "/data"}) std::filesystem::create_directories(u + d);
  const auto before = Tree(u);
  std::optional<unit_run::UnitProcess> unit;
  {
    const Environment env({{"HOME", u + "/home"},
                           {"TMPDIR", u + "/tmp"},
                           {"XDG_CONFIG_HOME", u + "/config"},
                           {"XDG_CONFIG_DIRS", u + "/etc-xdg"},
                           {"XDG_CACHE_HOME", u + "/cache"},
                           {"XDG_DATA_HOME", u + "/data"},
                           {"XDG_RUNTIME_DIR", std::nullopt},
                           {"QT_LOGGING_RULES", std::nullopt}});
    unit.emplace(std::vector<std::string>{"quit_sec", "240", "nodisclaimer"}, true, "", false,
                 [](const std::string& root) { Rules(root + "/tmp/xdg/config", "qt.qpa.plugin.debug"); });
  }
  ASSERT_TRUE(unit->WaitRunning()) << unit->Log();
  EXPECT_TRUE(unit->WaitForText("qt.qpa.plugin:", 120)) << "the toolkit took the rules under the root";
  EXPECT_EQ(unit->Stop(), 2) << unit->Log();
  const std::string log = unit->Log();
  EXPECT_EQ(log.find("qt.core.plugin.factoryloader:"), std::string::npos) << "rules of the user's";
  EXPECT_EQ(log.find("qt.core.plugin.loader:"), std::string::npos) << "rules of the system's configuration folder";
  struct stat st = {};
  ASSERT_EQ(stat((unit->root + "/tmp/xdg/runtime").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Tree(u), before) << "nothing made in the user's home or temporary folder";
}

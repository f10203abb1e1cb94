// korvel-hostctl seed: all or nothing; a key the store cannot keep is named and nothing is
// written, so the root stays unseeded rather than half seeded.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "unit_run.h"
#include "temp_dir.h"

namespace {

// Runs korvel-hostctl on root: its exit status and its error output.
int Seed(const std::string& root, const std::string& args, std::string* err)
{
  const std::string cmd = "KORVEL_HOST_ROOT='" + root + "' '" + unit_run::BuildDir() + "/korvel-hostctl' seed " +
                          args + " 2>&1 >/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  err->clear();
  while (p && fgets(buf, sizeof buf, p)) *err += buf;
  const int status = p ? pclose(p) : -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Exists(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(HostctlSeed, AKeyTheStoreCannotKeepIsNamedAndNothingIsWritten)
{
  if (!unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "korvel-hostctl not built";
  const std::string root = test_support::MakeTempDir("ornax-seed");
  std::string err;
  EXPECT_EQ(Seed(root, "SSDA=8.0 YSDA=8.0 QXYZ=1", &err), 2);
  EXPECT_NE(err.find("YSDA"), std::string::npos) << err;
  EXPECT_NE(err.find("QXYZ"), std::string::npos) << err;
  EXPECT_EQ(err.find("SSDA"), std::string::npos) << err;
  EXPECT_FALSE(Exists(root + "/usr/korvel/nvr_entries.dat")) << "nothing stored";
  EXPECT_FALSE(Exists(root + "/usr/korvel/Brenmar/unified-basemap-r1.tav")) << "nothing stored";

  EXPECT_EQ(Seed(root, "SSDA=8.0", &err), 0) << err;
  EXPECT_TRUE(Exists(root + "/usr/korvel/nvr_entries.dat"));
}

// The seeded unit has its base map in the internal chart store, the same chart
// ornax-gen-tavchart --base-map writes; a spoiled one is written anew by the next seed.
TEST(HostctlSeed, TheBaseMapIsInTheInternalChartStore)
{
  if (!unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-tavchart")) GTEST_SKIP() << "not built";
  const std::string root = test_support::MakeTempDir("ornax-seed");
  std::string err;
  ASSERT_EQ(Seed(root, "", &err), 0) << err;
  const std::string seeded = root + "/usr/korvel/Brenmar/unified-basemap-r1.tav";
  const std::string chart = unit_run::ReadAll(seeded);
  ASSERT_GT(chart.size(), 1000u);

  const std::string made = test_support::MakeTempDir("ornax-basemap");
  const std::string gen = "'" + unit_run::BuildDir() + "/ornax-gen-tavchart' --base-map '" + made + "' >/dev/null";
  ASSERT_EQ(system(gen.c_str()), 0);
  EXPECT_EQ(unit_run::ReadAll(made + "/unified-basemap-r1.tav"), chart) << "the generator's base map";

  FILE* f = fopen(seeded.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("spoiled", f);
  fclose(f);
  ASSERT_EQ(Seed(root, "", &err), 0) << err;
  EXPECT_EQ(unit_run::ReadAll(seeded), chart);
}

// The base map is made once beside korvel-hostctl and copied into each root: a copy left from an
// older build of the tool (older than the program) is made again, never copied.
TEST(HostctlSeed, ABaseMapKeptFromAnOlderToolIsMadeAgain)
{
  if (!unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-tavchart")) GTEST_SKIP() << "not built";
  const std::string made = test_support::MakeTempDir("ornax-basemap");
  const std::string gen = "'" + unit_run::BuildDir() + "/ornax-gen-tavchart' --base-map '" + made + "' >/dev/null";
  ASSERT_EQ(system(gen.c_str()), 0);
  const std::string chart = unit_run::ReadAll(made + "/unified-basemap-r1.tav");
  ASSERT_GT(chart.size(), 1000u);
  // put in place whole, so that seeds of other tests at the same time see the old copy or none
  const std::string kept = unit_run::BuildDir() + "/korvel-hostctl.basemap", part = made + "/kept";
  FILE* f = fopen(part.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("from an older tool", f);
  fclose(f);
  const timespec old[2] = {{1, 0}, {1, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, part.c_str(), old, 0), 0);
  ASSERT_EQ(system(("cp -p '" + part + "' '" + kept + ".test' && mv '" + kept + ".test' '" + kept + "'").c_str()), 0);
  const std::string root = test_support::MakeTempDir("ornax-seed");
  std::string err;
  ASSERT_EQ(Seed(root, "", &err), 0) << err;
  EXPECT_EQ(unit_run::ReadAll(root + "/usr/korvel/Brenmar/unified-basemap-r1.tav"), chart);
  EXPECT_EQ(unit_run::ReadAll(kept), chart) << "made again beside the tool";
}

// Where the copy beside the tool cannot be kept (here a directory stands in its place), the seed
// writes the chart it made into the root all the same.
TEST(HostctlSeed, ABaseMapThatCannotBeKeptBesideTheToolIsStillSeeded)
{
  if (!unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-tavchart")) GTEST_SKIP() << "not built";
  const std::string made = test_support::MakeTempDir("ornax-basemap");
  const std::string gen = "'" + unit_run::BuildDir() + "/ornax-gen-tavchart' --base-map '" + made + "' >/dev/null";
  ASSERT_EQ(system(gen.c_str()), 0);
  const std::string chart = unit_run::ReadAll(made + "/unified-basemap-r1.tav");
  ASSERT_GT(chart.size(), 1000u);
  const std::string tool = test_support::MakeTempDir("ornax-tool");
  ASSERT_EQ(system(("cp '" + unit_run::BuildDir() + "/korvel-hostctl' '" + tool + "/' && mkdir -p '" + tool +
                    "/korvel-hostctl.basemap/in-the-way'").c_str()),
            0);
  const std::string root = test_support::MakeTempDir("ornax-seed");
  const std::string cmd = "KORVEL_HOST_ROOT='" + root + "' '" + tool + "/korvel-hostctl' seed >/dev/null 2>&1";
  ASSERT_EQ(system(cmd.c_str()), 0);
  EXPECT_EQ(unit_run::ReadAll(root + "/usr/korvel/Brenmar/unified-basemap-r1.tav"), chart);
}

// Once a unit has run on the root it has listed the form each setting is kept in: an integer
// for the float set point, or a fraction for an integer setting, is refused by name and with the
// form wanted, and nothing of the seed is stored.
TEST(HostctlSeed, AValueOfTheWrongFormIsRefusedByNameAndNothingIsStored)
{
  if (!unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax")) GTEST_SKIP() << "not built";
  unit_run::UnitProcess unit({"quit_sec", "120", "nodisclaimer"}, true);
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_EQ(unit.Stop(), 2) << unit.Log();
  const std::string store = unit_run::ReadAll(unit.root + "/usr/korvel/nvr_entries.dat");
  std::string err;
  EXPECT_EQ(Seed(unit.root, "SSDA=8 SICE=1", &err), 2);
  EXPECT_NE(err.find("SSDA is kept as a float"), std::string::npos) << err;
  EXPECT_NE(err.find("decimal point"), std::string::npos) << err;
  EXPECT_EQ(err.find("SICE"), std::string::npos) << "an integer for an integer setting is fine: " << err;
  EXPECT_EQ(Seed(unit.root, "SUDP=11.0", &err), 2);
  EXPECT_NE(err.find("SUDP is kept as an unsigned integer"), std::string::npos) << err;
  EXPECT_EQ(unit_run::ReadAll(unit.root + "/usr/korvel/nvr_entries.dat"), store) << "nothing stored";
  EXPECT_EQ(Seed(unit.root, "SSDA=8.0 SUDP=11", &err), 0) << err;
}

// Each seeded root has a serial number of its own, kept when the root is seeded again, and so
// a hardware address and a name of its own: two units on one network are told apart. A unit
// number given to the seed is taken as it stands.
TEST(HostctlSeed, EachRootGetsASerialOfItsOwnKeptWhenSeededAgain)
{
  if (!unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax")) GTEST_SKIP() << "not built";
  unit_run::UnitProcess a({"quit_sec", "120", "nodisclaimer"}, true);
  unit_run::UnitProcess b({"quit_sec", "120", "nodisclaimer"}, true, "SENU=1234");
  std::map<std::string, std::string> items[2];
  const std::string keys = "SENU SMAC SUN0 SUN1 SUN2";
  for (int u = 0; u < 2; u++) {
    const unit_run::UnitProcess& unit = u ? b : a;
    ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
    ASSERT_TRUE(unit.WaitForStatus("SUN2", "*")) << unit.Log();
    ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Status("SMAC")["SMAC"] != "1"; })) << "the placeholder replaced";
    items[u] = unit.Status(keys);
  }
  EXPECT_EQ(items[1]["SENU"], "1234");
  const unsigned long serial = strtoul(items[0]["SENU"].c_str(), nullptr, 0);
  EXPECT_GE(serial, 2ul) << "0 and 1 are placeholders to the unit";
  EXPECT_LE(serial, 9999ul) << "the name shows four digits";
  for (int u = 0; u < 2; u++)
    EXPECT_EQ(strtoul(items[u]["SMAC"].c_str(), nullptr, 0), 1ul << 16 | strtoul(items[u]["SENU"].c_str(), nullptr, 0))
        << "the address formed from the date code and the unit number";
  EXPECT_NE(items[0]["SUN0"] + items[0]["SUN1"] + items[0]["SUN2"], items[1]["SUN0"] + items[1]["SUN1"] + items[1]["SUN2"])
      << "the default names differ";

  ASSERT_EQ(a.Stop(), 2) << a.Log();
  std::string err;
  ASSERT_EQ(Seed(a.root, "", &err), 0) << err;
  a.pid = unit_run::StartUnit(a.root, a.out, {"quit_sec", "120", "nodisclaimer"});
  ASSERT_TRUE(a.WaitRunning()) << a.Log();
  EXPECT_TRUE(a.WaitForStatus("SENU", items[0]["SENU"], 30)) << "seeded again: the serial kept, not "
                                                             << a.Status("SENU")["SENU"];
  EXPECT_TRUE(a.WaitForStatus("SMAC", items[0]["SMAC"], 30)) << a.Status("SMAC")["SMAC"];
}

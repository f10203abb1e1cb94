// Two running units with sonar on find each other: each announces its sonar service and finds
// the other's within two search cycles, so that B's 2-D source list holds A's offer with A's
// unit id and device-name id; once A stops, a later cycle greys A's offer and keeps it listed.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "unit_pair.h"

namespace {

unsigned long Number(const std::string& text) { return text.empty() || text == "-" ? ~0ul : strtoul(text.c_str(), nullptr, 0); }

// The entry of unit `id` in a "sourcesT" answer ("N id:model:col3:a|g ..."): "model:col3:a|g",
// or empty.
std::string EntryOf(const std::string& answer, unsigned long id)
{
  std::istringstream words(answer);
  std::string w;
  words >> w;  // the count
  char prefix[16];
  snprintf(prefix, sizeof prefix, "%lx:", id);
  while (words >> w)
    if (w.rfind(prefix, 0) == 0) return w.substr(strlen(prefix));
  return "";
}

TEST(DiscoveryUnit, EachUnitListsTheOthersSonarAndGreysItWhenTheOtherStops)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 300 nodisclaimer", std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::A_IP,
                          std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::B_IP, "SSEN=1 SSTS=1 SSFB=31");
  unsigned long ids[2] = {};
  const char* units[2] = {"a", "b"};
  for (int u = 0; u < 2; ++u) {
    ASSERT_TRUE(unit_run::Within(120, [&] { return pair.Running(units[u]); })) << units[u] << ":\n" << pair.Log(units[u]);
    ASSERT_TRUE(unit_run::Within(60, [&] { return Number(pair.Item(units[u], "SMAC")) != ~0ul; })) << units[u];
    ids[u] = Number(pair.Item(units[u], "SMAC")) & 0xFFFFFF;
  }
  ASSERT_NE(ids[0], ids[1]);
  // Two cycles of twelve seconds, with room for a loaded machine.
  for (int u = 0; u < 2; ++u) {
    EXPECT_TRUE(unit_run::Within(90, [&] { return EntryOf(pair.Item(units[u], "sources0"), ids[1 - u]) == "119:1:a"; }))
        << units[u] << ": " << pair.Item(units[u], "sources0") << "\n" << pair.Log(units[u]);
  }
  kill(pair.Pid("a"), SIGKILL);
  EXPECT_TRUE(unit_run::Within(90, [&] { return EntryOf(pair.Item("b", "sources0"), ids[0]) == "119:1:g"; }))
      << pair.Item("b", "sources0");
}

}  // namespace

// Two running units on a bridge with addresses of a private network (10.0.0.1 and .2) and no
// variable naming them, as a user sets up two units in network namespaces: each takes eth0's
// address as on the board, marks it ready, listens on it and lists the other's sonar.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "bridge_unit.h"
#include "net_bridge.h"
#include "unit_run.h"

namespace {

unsigned long Number(const std::string& text) { return text.empty() || text == "-" ? ~0ul : strtoul(text.c_str(), nullptr, 0); }

// Whether a "sourcesT" answer ("N id:model:col3:a|g ...") lists unit `id`'s sonar, active.
bool Lists(const std::string& answer, unsigned long id)
{
  char entry[32];
  snprintf(entry, sizeof entry, "%lx:119:1:a", id);
  std::istringstream words(answer);
  std::string w;
  while (words >> w)
    if (w == entry) return true;
  return false;
}

TEST(UnitAddressUnit, TwoUnitsOnPrivateAddressesTakeEth0sAndFindEachOther)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  net_bridge::Bridge net(2, "10.0.0.");
  ASSERT_TRUE(net.Up());
  const std::string seed = "SSEN=1 SSTS=1 SSFB=31 SENU=1";
  net_bridge::Unit units[2] = {{net, 0, seed, "", true}, {net, 1, seed, "", true}};
  unsigned long ids[2] = {};
  for (int u = 0; u < 2; ++u) {
    ASSERT_GT(units[u].pid, 0);
    EXPECT_TRUE(unit_run::Within(120, [&] { return units[u].Item("IERD") == "1"; }))
        << net.Address(u) << ": IERD " << units[u].Item("IERD") << "\n" << units[u].Log();
    ASSERT_TRUE(unit_run::Within(60, [&] { return Number(units[u].Item("SMAC")) != ~0ul; })) << u;
    ids[u] = Number(units[u].Item("SMAC")) & 0xFFFFFF;
    // The alarm task's port on the address it took.
    EXPECT_TRUE(unit_run::Within(60, [&] {
      return net.In(u, "ss -ltnH").find(net.Address(u) + ":50752") != std::string::npos;
    })) << net.In(u, "ss -ltnH");
  }
  ASSERT_NE(ids[0], ids[1]);
  for (int u = 0; u < 2; ++u)
    EXPECT_TRUE(unit_run::Within(150, [&] { return Lists(units[u].Item("sources0"), ids[1 - u]); }))
        << u << ": " << units[u].Item("sources0") << "\n" << units[u].Log().substr(0, 4000);
}

}  // namespace

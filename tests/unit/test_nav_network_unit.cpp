// The navigation task joins the unit network on its port once its address is up: in a network
// namespace of the test's own, whether the unit's interface has its address when the unit
// starts or only later, one listener on port 50816 appears, and only one. The interface takes a
// loopback address: where the host hides process 1 the unit uses no other.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "unit_run.h"
#include "temp_dir.h"

namespace {

// Listeners on the port, counted inside the namespace once they appeared (or after 60 s).
int Listeners(bool addressLater)
{
  const std::string root = test_support::MakeTempDir("ornax-navnet");
  const std::string up = "ip addr add 127.0.9.1/8 dev eth0; ip link set eth0 up; ";
  const std::string script =
      "ip link add eth0 type veth peer name eth1 && ip link set eth1 up && ip link set lo up || exit 3; " +
      std::string(addressLater ? "" : up) + "env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT='" + root +
      "' '" + unit_run::BuildDir() + "/ornax' quit_sec 90 nodisclaimer </dev/null >'" + root +
      ".log' 2>&1 & pid=$!; " + (addressLater ? "sleep 6; " + up : std::string()) +
      "for i in $(seq 60); do [ $(ss -ltnH 'sport = :50816' | wc -l) -ge 1 ] && break; sleep 1; done; sleep 3; "
      "ss -ltnH 'sport = :50816' | wc -l >'" + root + ".count'; kill $pid; wait $pid";
  const std::string file = root + ".sh";
  if (FILE* f = fopen(file.c_str(), "w")) {
    fputs(script.c_str(), f);
    fclose(f);
  }
  const std::string cmd = "unshare --net -- sh '" + file + "' >/dev/null 2>&1";
  if (system(cmd.c_str()) == -1) return -1;
  const std::string count = unit_run::ReadAll(root + ".count");
  return count.empty() ? -1 : atoi(count.c_str());
}

TEST(NavigationNetworkUnit, RegistersOnItsPortOnceWhenTheAddressIsReadyAtStartOrLater)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare()) GTEST_SKIP() << "no private network namespace here";
  EXPECT_EQ(Listeners(false), 1) << "address ready at start";
  EXPECT_EQ(Listeners(true), 1) << "address ready later";
}

}  // namespace

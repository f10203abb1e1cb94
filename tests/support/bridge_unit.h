// Test support: a running unit on member u of a net_bridge::Bridge, with a host root of its own
// seeded with the given settings and, when given, the 2-D scene of its simulated transducer
// ("transducer=1 depth_m=10"); killed and its root removed at the end. Its address is given to
// it (KORVEL_UNIT_ADDRESS), or with ownAddress taken by the unit from eth0, as on the board.
#pragma once

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "net_bridge.h"
#include "temp_dir.h"
#include "unit_run.h"

namespace net_bridge {

struct Unit {
  std::string root;
  pid_t pid = -1;
  // prepare: called with the seeded root before the unit starts.
  Unit(const Bridge& net, int u, const std::string& seed, const std::string& scene, bool ownAddress = false,
       const std::function<void(const std::string&)>& prepare = {})
  {
    root = test_support::MakeTempDir("ornax-bridge");
    if (unit_run::Hostctl(root, "seed " + seed + " >/dev/null") != 0) fprintf(stderr, "cannot seed %s\n", root.c_str());
    if (prepare) prepare(root);
    if (!scene.empty()) {
      const std::string mk = "mkdir -p " + root + "/dev && echo '" + scene + "' >" + root + "/dev/sonar2";
      if (system(mk.c_str()) != 0) fprintf(stderr, "cannot write the scene of %s\n", root.c_str());
    }
    // (the paths are the test's own, without blanks or quotes)
    const std::string address = ownAddress ? "" : " KORVEL_UNIT_ADDRESS=" + net.Address(u);
    const std::string out = net.In(u, "env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY -u KORVEL_UNIT_ADDRESS KORVEL_HOST_ROOT=" +
                                          root + address + " " + unit_run::BuildDir() +
                                          "/ornax quit_sec 400 nodisclaimer </dev/null >" + root + ".log 2>&1 & echo pid=$!");
    if (out.find("pid=") != std::string::npos) pid = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
  ~Unit()
  {
    if (pid > 0) kill(pid, SIGKILL);
    test_support::RemoveTree(root);
    remove((root + ".log").c_str());
  }
  std::string Item(const std::string& item) const { return unit_run::Status(root, item)[item]; }
  std::string Log() const { return unit_run::ReadAll(root + ".log"); }
  // The depth the unit shows ('IDEP') lies within 1 m of metres.
  bool DepthNear(double metres) const
  {
    const std::string v = Item("IDEP");
    const double d = v.empty() ? -1 : atof(v.c_str());
    return d > metres - 1 && d < metres + 1;
  }
};

}  // namespace net_bridge

// Test support: the radar stand-in (ornax-radar-standin) running in a member's namespace of a
// net_bridge::Bridge, with its log and its control file; killed and its files removed at the end.
// And the way to a bridge unit's radar view and its range, and a check of what its screen shows
// beyond the range dial.
#pragma once

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge_unit.h"
#include "net_bridge.h"
#include "temp_dir.h"
#include "unit_run.h"

namespace radar_standin_run {

struct StandIn {
  std::string dir, log, control;
  pid_t pid = -1;
  // options: more of the stand-in's options ("--chirp --frozen").
  StandIn(const net_bridge::Bridge& net, int member, const std::string& options = "")
  {
    dir = test_support::MakeTempDir("radar-standin");
    log = dir + "/radar.log";
    control = dir + "/control";
    if (FILE* f = fopen(control.c_str(), "w")) fclose(f);
    const std::string out = net.In(member, unit_run::BuildDir() + "/ornax-radar-standin --log " + log + " --control " +
                                               control + " " + options + " </dev/null >" + dir + "/out 2>&1 & echo pid=$!");
    if (out.find("pid=") != std::string::npos) pid = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
  ~StandIn()
  {
    if (pid > 0) kill(pid, SIGKILL);
    test_support::RemoveTree(dir);
  }
  void Tell(const std::string& line) const
  {
    if (FILE* f = fopen(control.c_str(), "a")) {
      fprintf(f, "%s\n", line.c_str());
      fclose(f);
    }
  }
  // Every datagram logged with `prefix` ("rx": to the radar, "wa": to the chirp radar's wired
  // adaptor), as hexadecimal text ("" for an empty one); its sender into `from` when given.
  std::vector<std::string> Received(const char* prefix = "rx", std::vector<std::string>* from = nullptr) const
  {
    std::vector<std::string> out;
    const std::string text = unit_run::ReadAll(log), start = std::string(prefix) + " ";
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) break;  // a line still being written
      std::string line = text.substr(at, end - at);
      at = end + 1;
      if (line.rfind(start, 0) != 0) continue;
      const size_t sender = line.find(" from ");
      if (from) from->push_back(sender == std::string::npos ? "" : line.substr(sender + 6));
      if (sender != std::string::npos) line.resize(sender);
      const size_t bytes = line.find(' ', start.size());
      out.push_back(bytes == std::string::npos ? "" : line.substr(bytes + 1));
    }
    return out;
  }
};

// VIEW tapped on the unit until it shows `view` (korvel-hostctl's "view"), each tap seen to change
// the view (UnitKeys::StepToView).
inline bool StepToView(const net_bridge::Unit& unit, const std::string& view)
{
  return unit_run::UnitKeys(unit.root, unit.pid).StepToView(view);
}

// ZOOM OUT in the radar view until its range 'CRRG' is `nm` (as the status gives it): one range a
// press, each seen on 'CRRG' before the next; at most `steps` presses.
inline bool ZoomOutTo(const net_bridge::Unit& unit, const std::string& nm, int steps = 8)
{
  const unit_run::UnitKeys keys(unit.root, unit.pid);
  for (int i = 0; i < steps && unit.Item("CRRG") != nm; i++) {
    const std::string at = unit.Item("CRRG");
    if (!unit_run::PressOnce(keys, "zoomout", [&] { return unit.Item("CRRG") != at; })) return false;
  }
  return unit.Item("CRRG") == nm;
}

// Pixels in colour (neither black, white nor grey: channels more than 24 apart) inside `pane` that lie beyond the radar view's
// range dial, 240 pixels about (cx, cy), by more than the dial's own circle (2 pixels): echoes
// drawn outside the dial. `pane` and `mask` leave out what is drawn there in colour besides the
// picture (a chart pane, the data boxes, the readout boxes, the chirp radar's gauges, the arrow
// of the active pane).
inline int ColouredBeyondTheDial(const unit_run::UnitScreen& s, int cx, int cy, const unit_run::ScreenBox& pane,
                                 const std::vector<unit_run::ScreenBox>& mask = {})
{
  int n = 0;
  for (int y = std::max(pane.y0, 0); y <= std::min(pane.y1, s.height - 1); ++y)
    for (int x = std::max(pane.x0, 0); x <= std::min(pane.x1, s.width - 1); ++x) {
      const int dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy <= 242 * 242 || unit_run::InBoxes(mask, x, y)) continue;
      const unsigned char* c = s.at(x, y);
      // (a grey of the 16-bit frame has its green a few steps off its red and blue)
      n += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > 24;
    }
  return n;
}

}  // namespace radar_standin_run

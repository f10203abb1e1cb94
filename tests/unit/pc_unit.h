// Test support for the unit's PC connect on its third port (a pseudo-terminal linked as
// ROOT/dev/ttyO3): a unit with the line, its line commands and lrzsz's programs run on it through
// socat.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "child_exec.h"
#include "nav_store.h"
#include "source_path.h"
#include "uart_fixture.h"
#include "unit_run.h"

namespace pcc_unit {

typedef std::vector<unsigned char> Bytes;
using uart_test::Pty;

inline Bytes ReadBytes(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& b)
{
  std::ofstream(path, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

inline bool HaveTools() { return system("command -v socat >/dev/null && command -v sx >/dev/null && command -v rx >/dev/null") == 0; }

// A unit with its third port on a pseudo-terminal of the test's.
struct PcUnit {
  Pty line;
  unit_run::UnitProcess unit;
  explicit PcUnit(const std::string& seed, const std::function<void(const std::string&)>& store = {},
                  bool simulation = false)
      : unit({"quit_sec", "400", "nodisclaimer"}, true, seed, simulation, [this, store](const std::string& root) {
          line.Open(root, "/dev/ttyO3");
          if (store) store(root);
        })
  {
  }
  ~PcUnit() { line.Close(); }

  // The line is read once the unit set it raw. At its run start the NMEA task takes the port
  // for an external receiver (its switch-to-NMEA frame goes out, ending in B0 B3) and looks for
  // one for a while: the line test is asked after that frame until it is answered (the answer
  // enters PC connect).
  std::string Connect()
  {
    if (!unit.WaitRunning() || !uart_test::WaitUntil([&] { return line.IsRaw(); }, 60000)) return "the line is not set raw";
    std::string seen;
    for (int i = 0; i < 120 && seen.find("\xB0\xB3") == std::string::npos; i++) seen += line.Read(4096, 1000);
    std::string reply;  // all that came back: other bytes on the line may come before an answer
    for (int i = 0; i < 120 && reply.find("#1234567890\r\n") == std::string::npos; i++) {
      line.Write("\r\n#T\r");
      reply += line.Read(4096, 1000);
    }
    if (reply.find("#1234567890\r\n") == std::string::npos) return "no answer to the line test";
    if (!unit.WaitForStatus("CCST", "8", 30)) return "not in PC connect";
    while (!line.Read(4096, 500).empty()) {
    }
    return "";
  }
  std::string Ask(const std::string& text, size_t n, int ms = 5000)
  {
    line.Write(text);
    return line.Read(n, ms);
  }
  // An lrzsz program run in dir on the line through socat (its pipes: the program never
  // touches the line's settings); the program's exit status, or -1 when it did not end within
  // the limit. socat's own status is not the transfer's: the unit's last answer may meet a pipe
  // the program has just closed.
  int Transfer(const std::string& dir, const std::string& program, int seconds = 120)
  {
    const std::string log = dir + "/xfer.log", status = dir + "/xfer.status";
    unlink(status.c_str());
    const ChildExec exec({"socat", "FD:3", "SYSTEM:" + program + "; echo $? >xfer.status"});
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(line.master, 3);
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) dup2(err, 2);
      if (chdir(dir.c_str()) != 0) _exit(126);
      exec.Exec(127);
    }
    if (unit_run::WaitExit(pid, seconds) < 0) return -1;
    const std::string text = unit_run::ReadAll(status);
    const int result = text.empty() ? -1 : atoi(text.c_str());
    if (result != 0) fprintf(stderr, "%s: %s\n", program.c_str(), unit_run::ReadAll(log).c_str());
    return result;
  }
};

// The store of the group "Home" linking ALPHA and BRAVO, as a unit wrote its four slot files.
inline void GroupedStore(const std::string& root)
{
  const std::string from = source_path::Source("tests/fixtures/twr/grouped-store/wpts"), to = root + "/usr/korvel/wpts";
  std::filesystem::create_directories(to);
  for (const auto& e : std::filesystem::directory_iterator(from)) std::filesystem::copy_file(e.path(), to + "/" + e.path().filename().string());
}

// The waypoints (status 1 or 3) of the store's files, by name.
inline std::multiset<std::string> StoredWaypointNames(const std::string& root)
{
  std::multiset<std::string> names;
  for (const auto& [slot, r] : nav_store::StoreSlots(root))
    if ((r[0] & 0x3F) == 1 || (r[0] & 0x3F) == 3) names.insert(nav_store::SlotName(r));
  return names;
}

}  // namespace pcc_unit

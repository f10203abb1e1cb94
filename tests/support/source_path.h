// Where the source tree and the build's top folder lie, found at run time from the test
// program's own path. The build gives each program the way there from its folder
// (ORNAX_SOURCE_FROM_BIN, ORNAX_BUILD_FROM_BIN), relative and so the same in every clone: a
// compiled test file is then the same in every clone too, and the compiler cache shares it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace source_path {

inline std::string ProgramDir()
{
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string path(exe, n > 0 ? (size_t)n : 0);
  return path.substr(0, path.rfind('/'));
}

inline std::string Below(const char* fromBin, const std::string& rel)
{
  return std::filesystem::path(ProgramDir() + "/" + fromBin + "/" + rel).lexically_normal().string();
}

// The program's own ways, where its build defines them (every test program's does).
#ifdef ORNAX_SOURCE_FROM_BIN
// rel: a path in the source tree, e.g. "tests/golden/tav".
inline std::string Source(const std::string& rel) { return Below(ORNAX_SOURCE_FROM_BIN, rel); }
// name: a program of the build's top folder, e.g. "korvel-hostctl".
inline std::string Built(const std::string& name) { return Below(ORNAX_BUILD_FROM_BIN, name); }
#endif

}  // namespace source_path

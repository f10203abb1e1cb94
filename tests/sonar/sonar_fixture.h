// Test support of the sonar chain: the service layer and the settings database set up once
// per test program, and a private host root with the default stand-in tree (scene file,
// firmware file, analogue inputs) made again for every test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "hp_path.h"
#include "temp_dir.h"

namespace sonar_test {

inline void InitOnce()
{
  static bool done = false;
  if (done) return;
  done = true;
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
}

// A fresh host root with the default tree; removed at the end of the test.
struct HostRoot {
  std::string root;
  HostRoot()
  {
    InitOnce();
    root = test_support::MakeTempDir("ornax-sonar");
    std::string data = root + "/usr/korvel";
    setenv("KORVEL_CWD", data.c_str(), 1);
    HP_SetRoot(root.c_str());
    HP_vInit();  // the first use of the seam makes its tree once: let it happen here
    HP_SetRootWithTree(root.c_str());
  }
  ~HostRoot() { test_support::RemoveTree(root); }
  std::string Path(const char* rel) const { return root + rel; }
  void Write(const char* rel, const std::string& text) const
  {
    std::ofstream f(Path(rel), std::ios::binary | std::ios::trunc);
    f << text;
  }
  // A new scene, with a changed time stamp even within the same clock tick.
  void Scene(const std::string& text) const
  {
    std::string tmp = Path("/dev/sonar2.new");
    {
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      f << text << "\n";
    }
    rename(tmp.c_str(), Path("/dev/sonar2").c_str());
  }
  void WriteRaw12(const char* rel, unsigned raw) const
  {
    std::string b{(char)(raw & 0xFF), (char)(raw >> 8)};
    Write(rel, b);
  }
  off_t Size(const char* rel) const
  {
    struct stat st;
    return stat(Path(rel).c_str(), &st) == 0 ? st.st_size : -1;
  }
};

inline U32 FetchU32(FOURCHARID id, U32 fallback = 0xDEADBEEF)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

}  // namespace sonar_test

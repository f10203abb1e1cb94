// Test support for the vendor chart files: board paths made under the host root, files of
// given bytes, and bodies run as a numbered table task (the block cache picks the reading
// task's jump buffer by its number).
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "h_database.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "lsvc_fixture.h"

namespace chart_test {

// Makes the board path's directories and writes the bytes; TRUE on success.
inline bool WriteBoardFile(const std::string& boardPath, const std::vector<unsigned char>& bytes)
{
  const std::string real = HP_Path(boardPath.c_str());
  for (size_t i = 1; i < real.size(); i++)
    if (real[i] == '/') mkdir(real.substr(0, i).c_str(), 0755);
  FILE* f = fopen(real.c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

inline void MakeBoardDir(const std::string& boardPath)
{
  const std::string real = HP_Path(boardPath.c_str()) + "/";
  for (size_t i = 1; i < real.size(); i++)
    if (real[i] == '/') mkdir(real.substr(0, i).c_str(), 0755);
}

inline void RemoveBoardTree(const std::string& boardPath)
{
  const std::string cmd = "rm -rf '" + HP_Path(boardPath.c_str()) + "'";
  ASSERT_EQ(0, system(cmd.c_str()));
}

// Runs body as table task `task` and waits for it to return.
inline void AsTask(TASK task, std::function<void()> body)
{
  const int before = lsvc_test::g_finished[task].load();
  ASSERT_EQ(0, lsvc_test::StartTask(task, std::move(body)));
  ASSERT_TRUE(lsvc_test::WaitFinished(task, before + 1));
}

inline void PutLE(std::vector<unsigned char>& b, unsigned long long v, int n)
{
  for (int i = 0; i < n; i++) b.push_back((unsigned char)(v >> (8 * i)));
}

}  // namespace chart_test

// Test support: the in-line test task's protocol run in process, the lines it sends collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_inlinetest.h"
#include "temp_dir.h"

namespace itest_test {

inline std::vector<std::string> g_lines;
inline void Collect(const char* line) { g_lines.push_back(line); }

// A semaphore signalled since the last look (the look clears it).
inline bool Signalled(SEMA s) { return L_SEMA_WaitTicks(s, 1) == 0; }

class Station : public ::testing::Test {
 protected:
  std::string root;
  void SetUp() override
  {
    lsvc_test::InitServiceLayer();
    db_test::EmptyDatabase();
    root = test_support::MakeTempDir("itest");
    HP_SetRootWithTree(root.c_str());
    g_lines.clear();
    T_INLINETEST_vSetSendForTest(Collect);
    T_INLINETEST_vResetForTest(TRUE);
    for (SEMA s : {SEMA_KEYCLICK_GOOD, SEMA_KEYCLICK_BAD, SEMA_NVRAM_UPDATE, SEMA_VIEW_UPDATE, SEMA_FISH_ALARM_LARGE})
      Signalled(s);
  }
  void TearDown() override
  {
    T_INLINETEST_vResetForTest(FALSE);
    T_INLINETEST_vSetSendForTest(nullptr);
    test_support::RemoveTree(root);
  }
  // The lines sent for the station's bytes.
  static std::vector<std::string> Send(const std::string& bytes)
  {
    g_lines.clear();
    T_INLINETEST_vFeedForTest(bytes.data(), bytes.size());
    return g_lines;
  }
  // The reply of one command line (after "Command received--processing"); "<none>" when the
  // line got no answer at all.
  static std::string Reply(const std::string& line)
  {
    const std::vector<std::string> out = Send(line + "\r");
    if (out.empty()) return "<none>";
    EXPECT_EQ(out[0], "Command received--processing") << line;
    return out.size() > 1 ? out.back() : "";
  }
  static void SetU32(const char (&key)[5], U32 v)
  {
    H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static void SetFloat(const char (&key)[5], F32 v)
  {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static S32 S32Item(const char (&key)[5])
  {
    U32 v = 0xDEADBEEF;
    H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr);
    return (S32)v;
  }
};

}  // namespace itest_test

// A case's deadline: the registrations and the waiting sends block until the message task
// answers, by design, so a task that never answers would hang the whole program. A case that
// is still running when its deadline passes is named and the program stopped.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace net_test {

class CaseDeadline {
 public:
  explicit CaseDeadline(std::chrono::seconds limit)
  {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "a case";
    m_watch = std::thread([this, limit, name] {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (m_ended.wait_for(lock, limit, [this] { return m_done; })) return;
      fprintf(stderr, "%s is still running after %lld s: stopped\n", name.c_str(), (long long)limit.count());
      fflush(stderr);
      abort();
    });
  }
  ~CaseDeadline()
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_ended.notify_all();
    m_watch.join();
  }
  CaseDeadline(const CaseDeadline&) = delete;
  CaseDeadline& operator=(const CaseDeadline&) = delete;

 private:
  std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_done = false;
  std::thread m_watch;
};

}  // namespace net_test

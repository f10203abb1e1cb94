// Test support: one started unit for the cases of a suite that need no fresh start (the same
// seed, cards and options), each case beginning and ending at the unit's start view. A case
// still fails alone: it is handed the unit only while that stands at its start view, else a new
// one is started for it; a case that fails keeps what the unit showed (KeepForReader, named after
// the case) and takes the unit with it, so the next case starts afresh. The unit's clean stop is
// checked when the suite ends. Cases that test the start, the stop, power cuts or a fresh root
// keep a unit of their own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "unit_run.h"

namespace unit_run {

class SharedUnit {
 public:
  // start: the unit made (UnitProcess's arguments); ready: a started unit brought to its start
  // view, "" or what failed; atStart: the unit stands at its start view (no menu, the view ready
  // left), "" or how it differs.
  SharedUnit(std::function<std::unique_ptr<UnitProcess>()> start, std::function<std::string(UnitProcess&)> ready,
             std::function<std::string(const UnitProcess&)> atStart)
      : m_start(std::move(start)), m_ready(std::move(ready)), m_atStart(std::move(atStart))
  {
  }

  // The unit for the case now running: the one the cases before it left when it still runs at
  // its start view, else a fresh one brought there; nullptr with *failed set when none is.
  UnitProcess* ForCase(std::string* failed)
  {
    if (m_unit && (!Running(*m_unit) || !m_atStart(*m_unit).empty())) Drop("the cases before left it elsewhere");
    m_taken = true;
    if (!m_unit) {
      m_unit = m_start();
      const std::string notReady = m_ready(*m_unit);
      if (!notReady.empty()) {
        *failed = notReady + "\n" + m_unit->Log();
        Keep();
        m_unit.reset();
        return nullptr;
      }
    }
    return m_unit.get();
  }

  // After a case: it leaves the unit running at its start view for the next, or fails (naming
  // what the unit shows); a failed case keeps what the unit showed and ends it.
  void AfterCase()
  {
    if (!m_taken || !m_unit) return;
    m_taken = false;
    if (!Running(*m_unit)) {
      ADD_FAILURE() << "the unit ended during the case" << m_unit->Log();
    } else if (!::testing::Test::HasFailure()) {
      const std::string differs = m_atStart(*m_unit);
      EXPECT_EQ(differs, "") << "the case did not leave the unit at its start view";
    }
    if (::testing::Test::HasFailure()) {
      const std::string kept = Keep();
      if (!kept.empty()) fprintf(stderr, "what the unit showed is kept in %s\n", kept.c_str());
      Drop("");
    }
  }

  // At the suite's end, or by a case that leaves the unit elsewhere (its last): the unit stops
  // cleanly, with no sanitizer report in its log.
  void End()
  {
    m_taken = false;
    if (!m_unit) return;
    const int status = m_unit->Stop();
    const std::string log = m_unit->Log();
    EXPECT_EQ(status, 2) << "the shared unit's stop" << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
    m_unit.reset();
  }

 private:
  static bool Running(const UnitProcess& unit) { return unit.pid > 0 && waitpid(unit.pid, nullptr, WNOHANG) == 0; }

  std::string Keep()
  {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "shared-unit";
    return KeepForReader(*m_unit, name, {"screen/last.png"}, "CMNU");
  }

  // A unit ended before its time: still checked for sanitizer reports, which a later case would
  // otherwise never see.
  void Drop(const std::string& why)
  {
    if (!m_unit) return;
    const std::string log = m_unit->Log();
    if (!why.empty()) fprintf(stderr, "a fresh unit for this case: %s\n", why.c_str());
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
    m_unit.reset();
  }

  std::function<std::unique_ptr<UnitProcess>()> m_start;
  std::function<std::string(UnitProcess&)> m_ready;
  std::function<std::string(const UnitProcess&)> m_atStart;
  std::unique_ptr<UnitProcess> m_unit;
  bool m_taken = false;  // the case now running was handed the unit
};

// The fixture of a suite whose cases share one unit: the suite says only how its unit starts, by
// a public `static SharedUnit& Shared()` holding its SharedUnit, e.g.
//   class MySharedUnit : public unit_run::SharedUnitSuite<MySharedUnit> {
//    public:
//     static unit_run::SharedUnit& Shared() { static unit_run::SharedUnit shared(...); return shared; }
//   };
// A case takes the unit with ForCase(); after each case the unit is checked at its start view (or
// kept for the reader and ended on a failure), and its clean stop is checked at the suite's end.
template <class Suite>
class SharedUnitSuite : public ::testing::Test {
 protected:
  // The unit for this case, or nullptr with a failure naming why none is ready.
  static UnitProcess* ForCase()
  {
    std::string failed;
    UnitProcess* unit = Suite::Shared().ForCase(&failed);
    EXPECT_NE(unit, nullptr) << failed;
    return unit;
  }
  void TearDown() override { Suite::Shared().AfterCase(); }
  static void TearDownTestSuite() { Suite::Shared().End(); }
};

}  // namespace unit_run

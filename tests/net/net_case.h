// A net test's case that runs in a child program of its own (EXPECT_EXIT) with units in
// processes and network namespaces of their own: CHECK ends it with the failing line as its exit
// code, and a unit's message tasks start as on every unit of the case.
#pragma once

#include <stdio.h>

#include "h_database.h"
#include "lsvc_fixture.h"
#include "net_namespace.h"
#include "t_gmsg.h"

// The case's function returns 0 when it passes, else the line of the condition that did not hold.
#define CHECK(cond)                                                 \
  do {                                                              \
    if (!(cond)) {                                                  \
      fprintf(stderr, "failed at line %d: %s\n", __LINE__, #cond); \
      return __LINE__;                                              \
    }                                                               \
  } while (0)

// In the case's test body, before its child program: where this program may not make network
// namespaces the case is skipped, and says so; a namespace made and then not set up is the case's
// failure (its function CHECKs every set-up step).
#define SKIP_WITHOUT_NAMESPACES()                                                                \
  do {                                                                                           \
    if (!net_test::CanEnterNamespace()) GTEST_SKIP() << "no network namespace of our own here"; \
  } while (0)

namespace net_test {

// A unit's service layer, its settings and its message and message-socket tasks.
inline void StartMessageTasks()
{
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  lsvc_test::StartTask(GMSGTASK, T_GMSG_vMain);
  lsvc_test::StartTask(GMSGSOCKETTASK, T_GMSG_vSocketMain);
}

}  // namespace net_test

// The engine's debug lines in its test program: switched on, since several tests read them.
#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "TavLogging.h"

namespace {

const bool s_debugLinesOn = [] {
  QLoggingCategory::setFilterRules(QStringLiteral("ornax.tav.debug=true"));
  return true;
}();

TEST(TavLogging, TheEngineCategoryWritesDebugLinesInTests)
{
  EXPECT_TRUE(s_debugLinesOn);
  EXPECT_STREQ(TavLib::tavLog().categoryName(), "ornax.tav");
  EXPECT_TRUE(TavLib::tavLog().isDebugEnabled());
}

}  // namespace

// Compiled alone: its cases' tables (Case) take the name of another file's type.
#include <gtest/gtest.h>

#include <string>

#include "h_database.h"
#include "u_wstring.h"
#include "version.h"
#include "wide_fixture.h"

namespace {

TEST(VersionRecord, NarrowTexts) {
  H_DATABASE_vInit();
  SetLanguage(LANGUAGE_ENGLISH);
  const VERSION_INFO* info = VERSION_pversion_infoGetCurrentVersion();
  EXPECT_STREQ(info->version, "2.320");
  EXPECT_STREQ(info->date, "Jul 27 2020");
  EXPECT_STREQ(info->speed, "800Mhz");
  EXPECT_STREQ(info->rev, "---");  // no 'CREV'
  H_DATABASE_bUpdateValueU32(FCC("CREV"), 3, P_NORMAL);
  // The record is requested again because this call picks up the CREV value stored since the first
  // one.
  EXPECT_STREQ(VERSION_pversion_infoGetCurrentVersion()->rev, "3");
}

TEST(VersionRecord, EveryFieldIsWideInAWideLanguage) {
  H_DATABASE_vInit();
  SetLanguage(LANGUAGE_KOREAN);
  H_DATABASE_bUpdateValueU32(FCC("CREV"), 12, P_NORMAL);
  const VERSION_INFO* info = VERSION_pversion_infoGetCurrentVersion();
  EXPECT_EQ(Held(info->version), W("2.320"));
  EXPECT_EQ(Held(info->date), W("Jul 27 2020"));
  EXPECT_EQ(Held(info->speed), W("800Mhz"));
  EXPECT_EQ(Held(info->rev), W("12"));
  // There is no fixture here to restore the language. The checks above are non-fatal, so this line
  // is reached even when one fails.
  SetLanguage(LANGUAGE_ENGLISH);
}

TEST(VersionChange, DetectedAgainstTheStoredNumber) {
  struct Case {
    U32 stored;  // 0: none stored
    BOOLEAN changed;
  };
  // Any difference counts as a change, whether the stored number is lower (2310), higher (2330) or
  // absent.
  const Case cases[] = {{0, TRUE}, {2310, TRUE}, {2320, FALSE}, {2330, TRUE}};
  for (const auto& c : cases) {
    H_DATABASE_vInit();
    if (c.stored) H_DATABASE_bUpdateValueU32(FCC("SFVR"), c.stored, P_NVR);
    // Detection also writes 2320 to the store, so its result is checked before the second call
    // below, which compares 2320 with itself.
    EXPECT_EQ(VERSION_bDetectVersionChange(), c.changed) << c.stored;
    EXPECT_EQ(VERSION_bIsVersionChanged(), c.changed);
    U32 now = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SFVR"), &now, nullptr, nullptr));
    EXPECT_EQ(now, 2320u);
    // the next start sees the new number
    EXPECT_FALSE(VERSION_bDetectVersionChange());
  }
}

TEST(VersionChange, GroupedWaypointUpgradeNeedsMatchingAgeMarks) {
  struct Case {
    bool version, start, end;
    U32 startValue, endValue;
    BOOLEAN upgrading;
  };
  // Only a stored version together with two equal marks means no upgrade; a missing entry or marks
  // of 5 and 6 mean one.
  const Case cases[] = {
      {true, true, true, 5, 5, FALSE},
      {true, true, true, 5, 6, TRUE},
      {false, true, true, 5, 5, TRUE},
      {true, false, true, 5, 5, TRUE},
      {true, true, false, 5, 5, TRUE},
  };
  for (const auto& c : cases) {
    H_DATABASE_vInit();
    if (c.version) H_DATABASE_bUpdateValueU32(FCC("SFVR"), 2320, P_NORMAL);
    if (c.start) H_DATABASE_bUpdateValueU32(FCC("SAGS"), c.startValue, P_NORMAL);
    if (c.end) H_DATABASE_bUpdateValueU32(FCC("SAGE"), c.endValue, P_NORMAL);
    // Must run before the question below. It stores SFVR itself, yet the row without a version
    // still expects an upgrade, so the answer has to reflect the store as it was before detection.
    VERSION_bDetectVersionChange();
    EXPECT_EQ(VERSION_bIsUpgradingToGroupedWaypointManagement(), c.upgrading);
  }
}

}  // namespace

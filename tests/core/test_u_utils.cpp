/*
 * Checks that a duplicate is a separate block, released with H_MEMORY_vFree, that an empty text
 * still gets one, and that null gives null.
 */
#include <gtest/gtest.h>

#include "h_memory.h"
#include "u_utils.h"

TEST(Strdup, CopiesIntoAnAllocatorBlock) {
  const char text[] = "Waypoint 001";
  char* copy = U_UTILS_strdup(text);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(copy, text);
  H_MEMORY_vFree(copy);

  char* empty = U_UTILS_strdup("");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  H_MEMORY_vFree(empty);
  EXPECT_EQ(U_UTILS_strdup(nullptr), nullptr);
}

#include <gtest/gtest.h>
#include "datatype.h"
TEST(Datatype, Builds) { EXPECT_EQ(DT_UNSIGNED32.nSizeofType, 4); }

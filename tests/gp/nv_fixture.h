// Degrees to chart metres for the navigation-maths tests, expecting plain success.
#pragma once

#include <gtest/gtest.h>

#include "gp_navig.h"

inline POINT ToMM(double lat, double lon)
{
  POINT p{-1, -1};
  const POSITION pos{lat, lon};
  EXPECT_EQ(GP_SUCCESS, nv_DegrToMeter(&pos, &p)) << lat << "," << lon;
  return p;
}

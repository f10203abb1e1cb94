/*
 * Checks dMagneticVariation against the published test values of the magnetic model, at the poles
 * and with bad input. It takes altitude in kilometres, latitude and longitude in degrees and a
 * time in seconds since 1970, and returns the declination in degrees. TimeOfYear turns the decimal
 * years of the published table into such times.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "u_magvar.h"

namespace {

// Seconds since 1970 of a decimal year, in the model's own year of 31,556,926 s.
U32 TimeOfYear(double year)
{
  // Dividing by the constant multiplies by 31,556,926: year 2020.0 is 50 model years, or
  // 1,577,846,300 s. An unsigned 32-bit count reaches early 2106.
  return (U32)std::llround((year - 1970.0) / 3.168876464081849e-8);
}

struct Case {
  double year, altKm, lat, lon, decl;
};

// The model's published test values (declination rounded to 0.01 degree).
const Case kPublished[] = {
    {2020.0, 0, 80, 0, -1.28},       {2020.0, 0, 0, 120, 0.16},      {2020.0, 0, -80, 240, 69.36},
    {2020.0, 100, 80, 0, -1.70},     {2020.0, 100, 0, 120, 0.16},    {2020.0, 100, -80, 240, 68.78},
    {2022.5, 0, 80, 0, 0.01},        {2022.5, 0, 0, 120, -0.06},     {2022.5, 0, -80, 240, 69.13},
    {2022.5, 100, 80, 0, -0.41},     {2022.5, 100, 0, 120, -0.05},   {2022.5, 100, -80, 240, 68.55},
    {2020.0, 28, 89, -121, -112.41}, {2020.0, 48, 80, -96, -37.40},  {2020.0, 54, 82, 87, 51.30},
    {2020.0, 65, 43, 93, 0.71},      {2020.0, 51, -33, 109, -5.78},  {2020.0, 3, -50, -103, 28.10},
    {2020.5, 6, -36, -137, 20.16},   {2020.5, 50, -81, -67, 28.65},  {2021.0, 83, 86, -46, -36.71},
    {2021.0, 82, -64, 87, -80.81},   {2021.5, 12, -79, 115, -136.34}, {2022.0, 12, -63, 178, 57.08},
    {2022.5, 72, -87, 38, -64.66},   {2023.0, 86, -85, -79, 41.76},  {2023.5, 55, 86, 70, 61.19},
    {2024.0, 50, 87, -154, -82.22},  {2024.5, 63, 88, 26, 29.81},    {2024.5, 77, -18, 138, 4.63},
};

TEST(UMagVar, PublishedTestValuesToAHundredthOfADegree)
{
  for (const Case& c : kPublished) {
    const double got = dMagneticVariation(c.altKm, c.lat, c.lon, TimeOfYear(c.year));
    // The published figures carry up to 0.005 degree of rounding, which leaves about the same
    // again for the calculation's own error.
    EXPECT_NEAR(got, c.decl, 0.01) << c.year << " " << c.altKm << " km " << c.lat << " " << c.lon;
  }
}

TEST(UMagVar, StartOf2020AtSeaLevel)
{
  // The calendar date lies 9500 s before TimeOfYear(2020.0), too little to show at this tolerance,
  // so real clock times can be passed in directly.
  const U32 t2020 = 1577836800;  // 1 January 2020
  EXPECT_NEAR(dMagneticVariation(0, 80, 0, t2020), -1.28, 0.01);
  EXPECT_NEAR(dMagneticVariation(0, 0, 120, t2020), 0.16, 0.01);
  EXPECT_NEAR(dMagneticVariation(0, -80, 240, t2020), 69.36, 0.01);
  EXPECT_NEAR(dMagneticVariation(0, 0, 0, t2020), -4.67, 0.01);
}

TEST(UMagVar, PolesAndBadInputGiveNoCrash)
{
  const U32 t = TimeOfYear(2022.0);
  // At a pole the cosine of the latitude vanishes and longitude loses its meaning, so a plain
  // division by that cosine would show up here as infinity or NaN.
  for (double lat : {90.0, -90.0}) {
    for (double lon : {0.0, 123.0}) {
      EXPECT_TRUE(std::isfinite(dMagneticVariation(0, lat, lon, t))) << lat << " " << lon;
    }
  }
  // A NaN position must come back as NaN and not as a believable angle.
  EXPECT_TRUE(std::isnan(dMagneticVariation(0, NAN, 10, t)));
  EXPECT_TRUE(std::isnan(dMagneticVariation(0, 10, NAN, t)));
  // Far outside the model's years the value is still a number (the caller keeps it in range).
  EXPECT_TRUE(std::isfinite(dMagneticVariation(0, 45, 45, 0)));
  // The largest time falls in 2106, more than eighty years past the latest published case.
  EXPECT_TRUE(std::isfinite(dMagneticVariation(0, 45, 45, 0xFFFFFFFF)));
}

TEST(UMagVar, LongitudeIsPeriodic)
{
  const U32 t = TimeOfYear(2021.0);
  // Both longitudes name the same meridian, so only rounding may separate the results.
  EXPECT_NEAR(dMagneticVariation(0, 45, -120, t), dMagneticVariation(0, 45, 240, t), 1e-9);
}

}  // namespace

/*
 * Checks unit conversion between an internal unit per kind of data and the units shown to the
 * user, and the lookup of the setting key for each kind. Converting from internal divides by a
 * stored single-precision factor and converting to internal multiplies by it, with an extra shift
 * for Fahrenheit temperatures. Many expected values are therefore built from float literals
 * widened to double, so that they carry the same rounding. The conversion tests share a fixture
 * that initialises the utility first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "u_convert.h"

namespace {

class ConvertTest : public ::testing::Test {
 protected:
  // Runs once before the first test of this fixture. A new test that converts values should use
  // TEST_F so that this initialisation has happened.
  static void SetUpTestSuite() { U_CONVERT_vInitialiseConversionUtility(); }
};

// A tolerance of zero selects exact comparison; any other value is the allowed absolute
// difference.
struct FromInternalCase {
  double value;
  DATA_TYPE type;
  UNIT_TYPE unit;
  double expected;
  double tolerance;
};

TEST_F(ConvertTest, FromInternalGivesTheDisplayedValues) {
  const FromInternalCase cases[] = {
      {0.0, D_TEMPERATURE, U_FAHRENHEIT, 32.0, 0.0},
      // single-precision factors: not 212
      {100.0, D_TEMPERATURE, U_FAHRENHEIT, 211.99999, 1e-5},
      {10.0, D_DEPTH, U_FEET, 32.808399, 1e-6},
      {10.0, D_DEPTH, U_FATHOMS, 5.468056, 1e-6},  // survey fathom
      {1852.0, D_DISTANCE, U_NAUT_MILES_FT, 1.0, 0.0},
      {1.0, D_SPEED, U_KNOTS, 1.0 / (double)0.5144456f, 0.0},
      {1013.25, D_PRESSURE, U_INCHESHG, 1013.25 / (double)33.8639f, 1e-12},
      {1.0, D_VOLUME, U_LITRES, 1.0 / (double)0.001f, 1e-9},
      {2.5, D_CURRENT, U_MILLIAMPERES, 2.5 / (double)0.001f, 1e-9},
      {4.0, D_FUEL_RATE, U_USGAL_PER_HR, 4.0 / (double)3.7854f, 1e-12},
      // a kind with no internal unit converts as from U_NONE
      {1.0, D_WIND_SPEED, U_KNOTS, 1.0 / (double)0.5144456f, 0.0},
      {1.0, D_RPM, U_KNOTS, 1.0 / (double)0.5144456f, 0.0},
  };
  for (const auto& c : cases) {
    double got = dConvertFromInternal(c.value, c.type, c.unit);
    if (c.tolerance == 0.0)
      EXPECT_EQ(got, c.expected) << "type " << c.type << " unit " << c.unit;
    else
      EXPECT_NEAR(got, c.expected, c.tolerance) << "type " << c.type << " unit " << c.unit;
  }
}

TEST_F(ConvertTest, ToInternalUsesTheStoredFactors) {
  // The cast from a float literal reproduces the stored factor exactly. Near 1609 neighbouring
  // floats are about 0.00012 apart, so the decimal value can be missed by up to 0.00006, which is
  // why the next check allows 1e-4.
  EXPECT_EQ(dConvertToInternal(1.0, D_DISTANCE, U_STAT_MILES), (double)1609.3472f);
  EXPECT_NEAR(dConvertToInternal(1.0, D_DISTANCE, U_STAT_MILES), 1609.3472, 1e-4);
  EXPECT_EQ(dConvertToInternal(1.0, D_SPEED, U_MPH), (double)0.44704f);
  EXPECT_NEAR(dConvertToInternal(32.0, D_TEMPERATURE, U_FAHRENHEIT), 0.0, 1e-6);
  EXPECT_NEAR(dConvertToInternal(1.0, D_FUEL_ECON, U_US_MPG), 0.4251437, 1e-7);
}

TEST_F(ConvertTest, InternalUnitReturnsTheArgumentBitForBit) {
  // The sum lies a couple of double steps above 0.1, so a detour through float, or a multiply and
  // divide, could change its last bits. When source and target are the same unit the value must
  // come back unchanged.
  const double v = 0.1 + 1e-17 * 3;  // not representable as a float
  const double got = dConvertFromInternal(v, D_DEPTH, U_METRES);
  EXPECT_EQ(std::memcmp(&v, &got, sizeof v), 0);
  EXPECT_EQ(dConvertToInternal(v, D_DEPTH, U_METRES), v);
  EXPECT_EQ(dConvertFromInternal(123.456, D_HEADING, U_DEG_TRUE), 123.456);
  EXPECT_EQ(dConvertFromInternal(-3.3, D_TEMPERATURE, U_CELSIUS), -3.3);
}

TEST_F(ConvertTest, GenericConvertAlwaysGoesThroughTheInternalUnit) {
  // feet to feet: multiplied by 0.3048f then divided by it again
  const double v = 33.3;
  // Repeats the expected steps in the same order, because multiplying and then dividing may not
  // restore 33.3 to the last bit. A shortcut for equal units would change the result this test
  // pins down.
  const double viaMetres = (0.0 + v * (double)0.3048f) / (double)0.3048f;
  EXPECT_EQ(dGenericConvert(v, U_FEET, U_FEET), viaMetres);
  EXPECT_NEAR(dGenericConvert(1.0, U_NAUT_MILES, U_KM), 1.852, 1e-12);
  EXPECT_NEAR(dGenericConvert(212.0, U_FAHRENHEIT, U_CELSIUS), 100.0, 1e-4);
}

TEST_F(ConvertTest, TemperatureOffsetsScaleWithoutTheFreezingPointShift) {
  // An offset is a difference between temperatures, so 1 degree Celsius is 1.8 Fahrenheit and not
  // 33.8; adding 32 is right only for D_TEMPERATURE.
  EXPECT_NEAR(dConvertFromInternal(1.0, D_TEMPERATURE_OFFSET, U_FAHRENHEIT), 1.8, 1e-6);
  EXPECT_NEAR(dConvertFromInternal(-2.5, D_TEMPERATURE_OFFSET, U_FAHRENHEIT), -4.5, 1e-6);
  EXPECT_EQ(dConvertFromInternal(-2.5, D_TEMPERATURE_OFFSET, U_CELSIUS), -2.5);
  EXPECT_NEAR(dConvertToInternal(1.8, D_TEMPERATURE_OFFSET, U_FAHRENHEIT), 1.0, 1e-6);
  EXPECT_NEAR(dConvertToInternal(0.0, D_TEMPERATURE_OFFSET, U_FAHRENHEIT), 0.0, 0.0);
}

TEST_F(ConvertTest, ConvertingIntoAUnitWithoutFactorHasNoFiniteResult) {
  // Infinity and NaN both satisfy this, so a caller cannot count on a usable number for such a
  // unit.
  EXPECT_FALSE(std::isfinite(dConvertFromInternal(1.0, D_HEADING, U_DEG_MAGNETIC)));
}

TEST(UnitSettingKey, EachKindHasItsKeyAndDefault) {
  struct Case {
    DATA_TYPE type;
    FOURCHARID key;
    UNIT_TYPE def;
  };
  // A key of 0 means that the kind has no setting of its own. Temperatures and temperature offsets
  // share "SUTE", so one setting governs both.
  const Case cases[] = {
      {D_TEMPERATURE, FCC("SUTE"), U_NONE}, {D_SPEED, FCC("SUSP"), U_NONE},
      {D_DISTANCE, FCC("SUDS"), U_NONE},    {D_HEADING, FCC("SUHD"), U_NONE},
      {D_DEPTH, FCC("YUDP"), U_NONE},       {D_PRESSURE, FCC("SUPR"), U_NONE},
      {D_ALTITUDE, FCC("SUAT"), U_NONE},    {D_TEMPERATURE_OFFSET, FCC("SUTE"), U_NONE},
      {D_DISTANCE_SHORT, FCC("SUSD"), U_NONE}, {D_VOLTAGE, 0, U_VOLTS},
      {D_VOLUME, 0, U_NONE},           {D_UNITS, 0, U_NONE},
      {D_WIND_SPEED, 0, U_NONE},
  };
  for (const auto& c : cases) {
    // Neither starting value occurs among the expected ones, so the checks show that both outputs
    // are written even when the function returns FALSE.
    FOURCHARID key = 1;
    UNIT_TYPE def = U_KM;
    EXPECT_EQ(U_CONVERT_bUnitSettingKey(c.type, &key, &def), c.key != 0 ? TRUE : FALSE);
    EXPECT_EQ(key, c.key) << c.type;
    EXPECT_EQ(def, c.def) << c.type;
  }
  EXPECT_EQ(FOURCC('Y', 'U', 'D', 'P'), (FOURCHARID)FCC("YUDP"));
}

}  // namespace

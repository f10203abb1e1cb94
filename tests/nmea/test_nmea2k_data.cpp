// The NMEA 2000 data table (values converted from the store's unit into the user's, with their
// unit texts) and the gauge pages' class frame (readout slots, offsets, slot values computed
// from the fuel items, text placement, the view manager).
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "g_truetype.h"
#include "nmea2k_gauge_fixture.h"
#include "nmea2k_menus.h"
#include "nmea2k_pages.h"

namespace nmea2k_data_test {
namespace {

using nmea2k_test::SetBool;
using nmea2k_test::SetFloat;
using nmea2k_test::SetU32;

// Gives the tests the shared data table on top of the gauge fixture's store and gateway helpers.
class Nmea2kData : public nmea2k_test::Nmea2kGauge {
 protected:
  // The pointer is to the one shared instance, so a unit change made through it is seen by other
  // users of the table as well. Tests that depend on the starting units call vInitiaze first.
  CNMEA2kData* data() { return CNMEA2kData::pGetInstance(); }
};

// One row of the conversion test. The settings are a callable because some rows write store items
// while others call vHandleUnitChanged, and both must happen after the table has been reset.
struct ConversionCase {
  const char* what;
  U32 id;
  std::function<void()> settings;  // items and unit changes before the conversion
  float value;                     // as the store keeps it
  float expected;
  const char* unit;  // the unit text afterwards ("?" : left as it was)
};

// Exactly 12:00:00 on a whole day count: 20000 days plus 43200 seconds of 86400. One second less
// still falls in the morning, which is the boundary the AM and PM rows test. The sum, 1728043200,
// fits in 32 bits.
const U32 kNoon = 86400u * 20000u + 43200u;

TEST_F(Nmea2kData, ValuesAndUnitTextsFollowTheUnitSettings)
{
  CNMEA2kData* d = data();
  // Returns a deferred call instead of changing the unit at once. The rows are built before the
  // loop resets the table, so an immediate change would be lost. The inner lambda copies the
  // pointer, type and unit and stays valid after the outer one returns.
  const auto unitChange = [d](U32 type, U32 unit) { return [d, type, unit] { d->vHandleUnitChanged(type, unit); }; };
  // Expected values follow from the units: 20 °C is 20 * 9 / 5 + 32 = 68 °F; 'SFUT' counts tenths
  // of a litre, so 123 is 12.3 L or 3.2497 US gallons; heading 10 less variation 15 is -5, wrapped
  // to 355. Short distances take the smaller unit, so 0.5 km becomes 500 m. The order of the local
  // time rows matters: the row before noon does not touch 'SLTZ' and relies on the row above
  // having deleted it.
  const ConversionCase cases[] = {
      {"sea temperature in F", DI_SEA_TEMPERATURE, unitChange(D_TEMPERATURE, U_FAHRENHEIT), 20, 68, "\xB0" "F"},
      {"sea temperature, unknown unit", DI_SEA_TEMPERATURE, unitChange(D_TEMPERATURE, 0), 20, 0, "?"},
      {"distance to empty below 1 km", DI_DISTANCE_TO_EMPTY, unitChange(D_DISTANCE, U_KM), 0.5f, 500, "m"},
      {"distance to empty in km", DI_DISTANCE_TO_EMPTY, unitChange(D_DISTANCE, U_KM), 2.0f, 2.0f, "km"},
      {"distance to empty short, miles", DI_DISTANCE_TO_EMPTY, unitChange(D_DISTANCE, U_STAT_MILES), 0.2f, 656.17f, "ft"},
      {"distance to empty in miles", DI_DISTANCE_TO_EMPTY, unitChange(D_DISTANCE, U_STAT_MILES), 1.0f, 0.621f, "mi"},
      {"distance to empty, unknown unit", DI_DISTANCE_TO_EMPTY, unitChange(D_DISTANCE, 999), 1.0f, 0, "m"},
      {"barometer in PSI", DI_BAROMETRIC_PRESSURE, [] { SetU32("SUPN", U_PSI); }, 1013, 29.914f, "In.Hg"},
      {"oil pressure in PSI", DI_ENGINE0_OIL_PRESSURE, [] { SetU32("SUPN", U_PSI); }, 300, 43.5f, "PSI"},
      {"oil pressure in kPa", DI_ENGINE0_OIL_PRESSURE, [] { SetU32("SUPN", U_KPA); }, 300, 300, "kPa"},
      {"trip fuel in litres", DI_TRIP_FUEL_USED, [] { SetU32("SFUT", 123), SetU32("SUFR", U_LITRES); }, 0, 12.3f, "L"},
      {"trip fuel in gallons", DI_TRIP_FUEL_USED, [] { SetU32("SFUT", 123), SetU32("SUFR", U_USGALLONS); }, 0, 3.2497f,
       "U.S. Gallons"},
      {"fuel rate, unknown volume unit", DI_FUEL_RATE_GAL_PER_HR, [] { SetU32("SUFR", 999); }, 7, 7, ""},
      {"tank level", DI_TANK_FUEL0_LEVEL, [] {}, 0.42f, 42, "%"},
      {"tank level over full", DI_TANK_FUEL0_LEVEL, [] {}, 1.5f, 100, "%"},
      {"magnetic heading", DI_HEADING_TRUE, [] { SetU32("SUHD", U_DEG_MAGNETIC), SetFloat("IMGV", 15); }, 10, 355,
       "\xB0" "M"},
      {"variation out of range", DI_HEADING_TRUE, [] { SetU32("SUHD", U_DEG_MAGNETIC), SetFloat("IMGV", 400); }, 10, 10,
       "\xB0" "M"},
      {"true heading", DI_HEADING_TRUE, [] { SetU32("SUHD", U_DEG_TRUE), SetFloat("IMGV", 15); }, 10, 10, "\xB0" "T"},
      {"speed, unknown unit", DI_SPEED_THROUGH_WATER, unitChange(D_SPEED, 999), 10, 0, "?"},
      {"local time at noon", DI_CURRENT_LOCAL_TIME,
       [] { SetU32("IDTM", kNoon), SetU32("SITF", 3), H_DATABASE_vDeleteEntry(FCC("SLTZ")); }, 0, 0, "PM"},
      {"local time before noon", DI_CURRENT_LOCAL_TIME, [] { SetU32("IDTM", kNoon - 1), SetU32("SITF", 3); }, 0, 0, "AM"},
      {"local time an hour east", DI_CURRENT_LOCAL_TIME,
       [] { SetU32("IDTM", kNoon - 1), SetU32("SITF", 3), SetU32("SLTZ", 60), SetBool("SDST", FALSE); }, 0, 0, "PM"},
      {"no clock", DI_CURRENT_LOCAL_TIME, [] { H_DATABASE_vDeleteEntry(FCC("IDTM")); }, 0, 0, "AM/PM"},
      {"24-hour clock", DI_UTC_TIME, [] { SetU32("IDTM", kNoon), SetU32("SITF", 4); }, 0, 0, "24 hr"},
      {"engine hours", DI_ENGINE_HOURS, [] {}, 90, 90, "hr:min"},
      {"rate of turn: the table's text", DI_RATE_OF_TURN, [] {}, 3, 3, "\xB0/s"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    d->vInitiaze();  // the table's own units again
    c.settings();
    // The conversion works in place, so it gets a copy of the row's constant value.
    float v = c.value;
    ASSERT_TRUE(d->bGetValue(c.id, &v));
    // The tolerance is absolute and covers the rounded constants in the table, such as 0.621 for
    // 0.62137 miles.
    EXPECT_NEAR(c.expected, v, 0.01f);
    // The buffer starts as "?" so that a unit text left untouched can be told from one written
    // empty. The result of bGetUnit is not checked, because some rows expect it to leave the
    // buffer alone.
    char text[N2K_TEXT_BYTES] = "?";
    d->bGetUnit(c.id, text);
    EXPECT_STREQ(c.unit, text);
  }
}

TEST_F(Nmea2kData, PagesAndUnitChangesOfTheTable)
{
  CNMEA2kData* d = data();
  U32 shift = 99;
  EXPECT_TRUE(d->bGetViewShift(157, &shift));
  EXPECT_EQ(16u, shift);
  EXPECT_FALSE(d->bGetViewShift(160, &shift));
  U64 mask = 0;
  ASSERT_TRUE(d->bGetViewMaskValue(DI_APPARENT_WIND_ANGLE, &mask));
  // Comparing the whole 64-bit mask notices a bit gained as well as a bit lost.
  EXPECT_EQ(0x7FD8630Full, mask);
  // A temperature unit change moves all six temperature items and their dial ranges.
  d->vHandleUnitChanged(D_TEMPERATURE, U_FAHRENHEIT);
  // The dial limits expected once the unit is Fahrenheit. They are whole numbers looked up per
  // item, not conversions made at draw time.
  struct Range { U32 id; S32 lo, hi; };
  const Range ranges[] = {{DI_SEA_TEMPERATURE, 30, 110},        {DI_AIR_TEMPERATURE_OUTSIDE, -20, 120},
                          {DI_ENGINE0_OIL_TEMPERATURE, 50, 250}, {DI_ENGINE1_OIL_TEMPERATURE, 50, 250},
                          {DI_ENGINE0_TEMPERATURE, 50, 250},     {DI_ENGINE1_TEMPERATURE, 50, 250}};
  for (const Range& r : ranges) {
    S32 lo = 0, hi = 0;
    ASSERT_TRUE(d->bGetMin(r.id, &lo) && d->bGetMax(r.id, &hi)) << r.id;
    EXPECT_EQ(r.lo, lo) << r.id;
    EXPECT_EQ(r.hi, hi) << r.id;
    EXPECT_EQ((U32)U_FAHRENHEIT, d->pInfo(r.id)->m_UnitType) << r.id;
  }
  // Only items of the changed kind may take the new unit; a speed item must come through a
  // temperature change unaltered.
  EXPECT_EQ((U32)U_KPH, d->pInfo(DI_SPEED_THROUGH_WATER)->m_UnitType) << "another kind keeps its unit";
  // A unit the range table has no row for keeps the ranges.
  d->vHandleUnitChanged(D_TEMPERATURE, U_KPH);
  S32 hi = 0;
  ASSERT_TRUE(d->bGetMax(DI_SEA_TEMPERATURE, &hi));
  // 110 is the upper Fahrenheit limit set by the earlier change. Finding it here shows that a unit
  // without a range row neither clears the limits nor brings back the first ones.
  EXPECT_EQ(110, hi);
}

TEST_F(Nmea2kData, AValueTheStoreDoesNotHaveOrAnItemOutsideTheTableIsNeverConverted)
{
  CNMEA2kData* d = data();
  DB_DATA_TYPE missing = {};
  // The marker for "no value" is an integer pattern, so it is set through the integer member even
  // though the item itself is a float.
  missing.u32Val = CDataSource::INVALID_VALUE;
  // A recognisable number, so that a refused conversion that still wrote its output would show.
  float v = 5;
  EXPECT_FALSE(d->bGetValue(DI_SEA_TEMPERATURE, missing, &v));
  EXPECT_EQ(5, v);
  EXPECT_FALSE(d->bGetValue(DI_SEA_TEMPERATURE, &missing));
  // The in-place form must leave the marker as it is. Converting it as if it were a temperature
  // would turn a missing value into an ordinary looking number.
  EXPECT_EQ(CDataSource::INVALID_VALUE, missing.u32Val);
  DB_DATA_TYPE twenty = {};
  twenty.fVal = 20;
  d->vHandleUnitChanged(D_TEMPERATURE, U_FAHRENHEIT);
  ASSERT_TRUE(d->bGetValue(DI_SEA_TEMPERATURE, twenty, &v));
  EXPECT_NEAR(68, v, 0.001);
  char text[N2K_TEXT_BYTES];
  S32 s = 0;
  U32 u = 0;
  // Four ways to miss the table: zero, a named id that has no row, the first id past the valid
  // range, and the largest 32-bit number, which would index far outside if it were not checked.
  for (U32 id : {0u, (U32)DI_TANK_FUEL2_LEVEL, 333u, 0xFFFFFFFFu}) {
    v = 1;
    EXPECT_FALSE(d->bGetValue(id, &v)) << id;
    // The results are joined with "or", so one getter accepting the id is enough to fail the
    // check.
    EXPECT_FALSE(d->bGetName(id, text) || d->bGetUnit(id, text) || d->bGetMax(id, &s) || d->bGetMin(id, &s) ||
                 d->bGetMajorMarkNum(id, &u) || d->bGetDataType(id, &u))
        << id;
  }
  EXPECT_FALSE(d->bGetName(DI_DEPTH, nullptr));
  EXPECT_FALSE(d->bGetMax(DI_DEPTH, nullptr));
  ASSERT_TRUE(d->bGetName(DI_DEPTH, text));
  EXPECT_STREQ("NMEA2K Depth", text);
  // The buffer still holds the depth name from above. The empty string on the next check therefore
  // shows that the call clears its output even when it returns false.
  EXPECT_FALSE(d->bGetUnit(DI_POSITION_1, text)) << "no unit text";
  EXPECT_STREQ("", text);
  // A heading far out of the circle comes back into it.
  SetU32("SUHD", U_DEG_MAGNETIC);
  SetFloat("IMGV", 0);
  // Near 1e30 neighbouring floats lie about 7.6e22 apart, so subtracting 360 leaves the value
  // unchanged. A wrap that subtracts in a loop would not end; the variation is zero, so only the
  // wrap is tested.
  v = 1e30f;
  ASSERT_TRUE(d->bGetValue(DI_HEADING_TRUE, &v));
  EXPECT_TRUE(v >= 0 && v < 360) << v;
}

// ---- the class frame

TEST_F(Nmea2kData, SlotsTakeDataIdsOneToThreeThirtyTwoInSlotsZeroToSeventeen)
{
  CDataSource s;
  EXPECT_TRUE(s.SetSource(DI_TANK_FUEL3_LEVEL, 17));
  EXPECT_EQ(DI_TANK_FUEL3_LEVEL, s.GetDataSourceID(17));
  // The count is the highest slot used plus one, not the number of slots filled: one source in
  // slot 17 gives 18.
  EXPECT_EQ(18u, s.u32GetSourceCount());
  EXPECT_FALSE(s.SetSource(DI_TANK_FUEL3_LEVEL, 18));
  EXPECT_FALSE(s.SetSource(DI_NULL, 3));
  EXPECT_FALSE(s.SetSource((DATA_ID)333, 3));
  // Slot 3 was the target of the two refused calls and must still be empty.
  EXPECT_EQ(DI_NULL, s.GetDataSourceID(3));
  EXPECT_EQ(DI_NULL, s.GetDataSourceID(400));
  CDataSource t;
  EXPECT_TRUE(t.SetSource(DI_DEPTH, 7));
  EXPECT_TRUE(t.SetSource(DI_DEPTH, 2));
  // Filling slot 2 after slot 7 must not lower the count: 7 + 1 = 8.
  EXPECT_EQ(8u, t.u32GetSourceCount());
  // The form with an item writes the item first; a refused one writes nothing.
  SetU32("SR02", DI_DEPTH);
  // 'SR02' held the depth id before the call, so reading the temperature id back proves that the
  // item was written.
  EXPECT_TRUE(t.SetSource(DI_SEA_TEMPERATURE, 0, FCC("SR02")));
  EXPECT_EQ(DI_SEA_TEMPERATURE, nmea2k_test::Item("SR02"));
  EXPECT_FALSE(t.SetSource((DATA_ID)400, 0, FCC("SR02")));
  EXPECT_EQ(DI_SEA_TEMPERATURE, nmea2k_test::Item("SR02"));
  // The form with texts checks only the slot.
  EXPECT_TRUE(t.SetSource("x", "y", 0, 9, (DATA_ID)400));
  EXPECT_FALSE(t.SetSource("x", "y", 0, 18, DI_DEPTH));
}

TEST_F(Nmea2kData, OffsetsComeFromTheirItemsTheLastValidOneWinning)
{
  SetFloat("SOT0", 1.5f, D_TEMPERATURE_OFFSET);
  SetFloat("SOTP", 2.0f, D_TEMPERATURE_OFFSET);
  ASSERT_TRUE(CDataSource::Init());
  // Both items feed the sea temperature. The result is 2.0 and not 3.5, so a later valid offset
  // replaces an earlier one and does not add to it.
  EXPECT_EQ(2.0f, CDataSource::s_Offset[DI_SEA_TEMPERATURE]);
  EXPECT_EQ(2.0f, GUI_pGetDataOffsetArray()[DI_SEA_TEMPERATURE]) << "the array the store adds";
  H_DATABASE_vInit();
  ASSERT_TRUE(CDataSource::Init());
  // With the store emptied, Init must clear the whole table. An offset kept from before, such as
  // the 2.0 above, would go on shifting readings.
  for (U32 id = 0; id < NUMBER_OF_DATA_IDS; id++) ASSERT_EQ(0.0f, CDataSource::s_Offset[id]) << id;
  DB_ATTRIBUTES a = {};
  // Starts at 9 so that a zero fetched from the store differs from a variable that was not
  // written.
  F32 f = 9;
  ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("SOD1"), &f, nullptr, &a));
  EXPECT_EQ(0.0f, f);
  EXPECT_EQ(D_DEPTH, a.DataType);
  EXPECT_FALSE(nmea2k_test::Exists("SOPR")) << "not written back";
  // Exactly the six wind speeds; a NaN offset is none.
  ASSERT_TRUE(CDataSource::SetOffset(CDataSource::s_Offset_WindSpeedDataIdList, -1.0f));
  int set = 0;
  // Scans the whole table, not just the listed ids, to catch a write outside the list. Every entry
  // was zero before, and -1 is exact in a float, so equality is a sound test.
  for (U32 id = 0; id < NUMBER_OF_DATA_IDS; id++) set += CDataSource::s_Offset[id] == -1.0f;
  EXPECT_EQ(6, set);
  EXPECT_EQ(-1.0f, CDataSource::s_Offset[DI_MAXIMUM_TRUE_WIND_SPEED]);
  CDataSource::SetOffset(CDataSource::s_Offset_WindSpeedDataIdList, NAN);
  // A NaN must become zero here, because adding it to a reading would make that reading NaN too.
  EXPECT_EQ(0.0f, CDataSource::s_Offset[DI_MAXIMUM_TRUE_WIND_SPEED]);
  // A change of an offset item reaches the table.
  DB_DATA_TYPE v = {};
  v.fVal = 0.5f;
  // Init is not called again, so the new depth offset can only have come through the change
  // notification.
  nmea2k_test::Notify("SOD1", v);
  EXPECT_EQ(0.5f, CDataSource::s_Offset[DI_DEPTH_BELOW_TRANSDUCER]);
}

TEST_F(Nmea2kData, FuelSlotsAreComputedFromTheFuelItems)
{
  CDataSource s;
  ASSERT_TRUE(s.SetSource(DI_TIME_TO_EMPTY, 0));
  ASSERT_TRUE(s.SetSource(DI_TOTAL_FUEL_LEVEL, 1));
  ASSERT_TRUE(s.SetSource(DI_DISTANCE_TO_EMPTY, 2));
  ASSERT_TRUE(s.SetSource(DI_TRIP_FUEL_USED, 3));
  ASSERT_TRUE(s.SetSource(DI_FUEL_ECONOMY_MPG, 4));
  // Remaining fuel is 0.5 * 100 = 50, and at a rate of 10 that lasts 5 hours or 18000 seconds. At
  // 5 m/s this gives 90 km, and 18 km/h divided by 10 gives the economy of 1.8.
  SetFloat("FCTF", 0.5f);
  SetFloat("FCTC", 100);
  SetFloat("FCFR", 10);
  SetFloat("ISOG", 5);
  EXPECT_EQ(18000u, s.GetData(0).u32Val) << "five hours in seconds";
  EXPECT_NEAR(90.0f, s.GetData(2).fVal, 0.001f) << "5 m/s for five hours, in km";
  EXPECT_NEAR(1.8f, s.GetData(4).fVal, 0.001f);
  // This slot reports whether there is a level, not the level itself: zero means present and
  // INVALID_VALUE means absent.
  EXPECT_EQ(0u, s.GetData(1).u32Val) << "available";
  SetFloat("FCFR", 0);
  EXPECT_EQ(CDataSource::INVALID_VALUE, s.GetData(0).u32Val) << "the stored value: none";
  EXPECT_EQ(CDataSource::INVALID_VALUE, s.GetData(2).u32Val);
  // The same fuel at a rate of -10 gives -5 hours, which must be dropped, not shown.
  SetFloat("FCFR", -10);
  EXPECT_EQ(CDataSource::INVALID_VALUE, s.GetData(0).u32Val) << "a negative time is none";
  SetFloat("FCTC", 0.1f);
  EXPECT_EQ(CDataSource::INVALID_VALUE, s.GetData(1).u32Val) << "strictly above 0.1";
  EXPECT_EQ(CDataSource::INVALID_VALUE, s.GetData(3).u32Val) << "no trip fuel";
  SetU32("SFUT", 5);
  EXPECT_EQ(0u, s.GetData(3).u32Val);
  EXPECT_EQ(CDataSource::INVALID_VALUE, s.GetData(17).u32Val) << "an empty slot";
  EXPECT_EQ(CDataSource::INVALID_VALUE, s.GetData(99).u32Val) << "no such slot";
  // A stored value (the gateway's) when no fuel rate gives one.
  ASSERT_TRUE(nmea2k_test::Send(DI_SEA_TEMPERATURE, 21.5f, nmea2k_test::Block("DST800", 0, "77")));
  ASSERT_TRUE(s.SetSource(DI_SEA_TEMPERATURE, 5));
  EXPECT_EQ(21.5f, s.GetData(5).fVal);
}

TEST_F(Nmea2kData, ATextIsPlacedByItsJustification)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  // A text 31 pixels wide in the regular face at some size.
  std::string text;
  U32 size = 0;
  // Glyph widths depend on the font, so a text and size measuring 31 pixels are searched for
  // instead of assumed. An odd width makes the halving visible: 100 - 31 / 2 is 85 in whole
  // pixels. Once a text is found, the inner condition fails for the remaining ones.
  for (const char* t : {"Depth", "Temp", "STW", "Baro.", "Fuel 1", "RPM", "Hdg", "Air", "Oil P 1", "Trim E1"})
    for (U32 s = 8; s < 60 && text.empty(); s++)
      if (G_TRUETYPE_u32GetWidth(t, s, TTF_STYLE_REGULAR) == 31) text = t, size = s;
  ASSERT_FALSE(text.empty()) << "no text of 31 pixels";
  CNMEA2000NewView v(NMEA2K_GAGUE_VIEW);
  EXPECT_EQ(85u, v.u32JustfiedX(CENTER_JUSTFIED, 100, text.c_str(), size));
  EXPECT_EQ(69u, v.u32JustfiedX(RIGHT_JUSTFIED, 100, text.c_str(), size));
  EXPECT_EQ(100u, v.u32JustfiedX(LEFT_JUSTFIED, 100, text.c_str(), size));
}

TEST_F(Nmea2kData, TheViewManagerKeepsThePagesInOrder)
{
  CViewMgr* m = CViewMgr::GetInstance();
  // The manager is shared and may already hold pages, so counts and positions are taken relative
  // to this number.
  const S32 before = m->s32Count();
  CView a(1), b(2), c(3), e(4), f(5);
  for (CView* p : {&a, &b, &c, &e, &f}) ASSERT_TRUE(m->AddDisplayView(p));
  // Taking out the last, first and middle page covers the ways the remaining ones have to close
  // up; b and e must be left, in the order they were added.
  EXPECT_TRUE(m->RemoveDisplayView(&f));  // last
  EXPECT_TRUE(m->RemoveDisplayView(&a));  // first
  EXPECT_TRUE(m->RemoveDisplayView(&c));  // middle
  EXPECT_FALSE(m->RemoveDisplayView(&c)) << "not held";
  ASSERT_EQ(before + 2, m->s32Count());
  EXPECT_EQ(&b, m->pView(before));
  EXPECT_EQ(&e, m->pView(before + 1));
  EXPECT_EQ(nullptr, m->pView(before + 2));
  // The manager keeps plain pointers to these local views, so they have to be taken out before the
  // function returns.
  for (CView* p : {&b, &e}) m->RemoveDisplayView(p);
  // The sixty-first is refused.
  std::vector<CView*> many;
  while (m->s32Count() < CViewMgr::MAX_DISPLAYVIEW_CNT) {
    many.push_back(new CView(7));
    ASSERT_TRUE(m->AddDisplayView(many.back()));
  }
  CView extra(8);
  EXPECT_FALSE(m->AddDisplayView(&extra));
  for (CView* p : many) {
    // Removed before it is deleted, so that the manager does not hold a pointer to freed memory.
    m->RemoveDisplayView(p);
    delete p;
  }
  EXPECT_EQ(before, m->s32Count());
}

TEST_F(Nmea2kData, FrameObjectsStartZeroFilledFromTheProgramAllocator)
{
  struct Plain : CObject {
    U32 a[16];
    // The empty constructor is needed. Without it, new Plain() could zero the array by the rules
    // of the language, and the test would say nothing about the allocator.
    Plain() {}  // members left to the allocator's zero fill
  };
  for (int i = 0; i < 3; i++) {
    Plain* p = new Plain();
    for (U32 w : p->a) EXPECT_EQ(0u, w);
    // Dirties the block before freeing it, so that if the next round gets the same memory, bytes
    // not cleared again will show.
    memset(p->a, 0xAB, sizeof p->a);
    delete p;
  }
  CDataSource* one = CDataSource::pGetInstance();
  EXPECT_EQ(one, CDataSource::pGetInstance());
  EXPECT_EQ(DI_NULL, CDataSource::GetDataID(FCC("SR02")));
  EXPECT_STREQ("None", CDataSource::GetName(DI_DEPTH));
}

}  // namespace
}  // namespace nmea2k_data_test

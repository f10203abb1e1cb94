// The gauge view drawn into an 800 x 480 page from a scene of fixed values (English, fixed time
// and date, metric and knots), compared with reviewed pictures: with a full set of readings, and
// with no NMEA 2000 data at all (titles, units and dashes, empty arcs, cards at 0).
#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "golden.h"
#include "nmea2k_art.h"
#include "nmea2k_gauge_fixture.h"
#include "nmea2k_pages.h"
#include "text_env.h"
#include "u_nav.h"

namespace n2k_gaugeview_test {

using nmea2k_test::Block;
using nmea2k_test::Nmea2kGauge;

void Set(const char* key, U32 v) { nmea2k_test::SetU32(key, v); }

// Sends a whole 32-bit word as the value, for times and dates. As a float, 1765890000 would round
// to a multiple of 128 and the page would show another time. It returns what
// T_ETHBCAST_bHandleDatagram returns, so a caller can assert that the datagram was taken.
BOOLEAN SendWord(U32 dataId, U32 raw, const std::string& block)
{
  const std::vector<U8> d = n2k_datagram::Datagram(dataId, raw, block);
  return T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size());
}

// Base of the data view and engine view fixtures below as well: each of them calls this SetUp
// first and then adds the slots of its own page. Every input the pictures depend on is fixed here,
// so a new clock, language or format setting that reaches a page needs a fixed value here too.
class Nmea2kGaugeView : public Nmea2kGauge {
 protected:
  static void SetUpTestSuite()
  {
    Nmea2kGauge::SetUpTestSuite();
    // Runs once per suite, and again for each suite derived from this one. The ASSERT leaves only
    // this function, so after a failed font set-up the palette is not set either.
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vSetStandardPalette();
  }
  void SetUp() override
  {
    Nmea2kGauge::SetUp();
    TEXT_vSetLanguage(0);
    Set("SITF", F_24HOUR);
    Set("SIDF", F_MMDDYY);
    // With no SLTZ entry and a fixed IDTM, the time and date on the page come from the scene and
    // not from the machine that runs the test.
    H_DATABASE_vDeleteEntry(FCC("SLTZ"));
    H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), 1765890000u, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_STALE);
    // pGetInstance hands every case the same object, and cases below change its units with
    // vHandleUnitChanged, so it is initialised again before each one.
    CNMEA2kData::pGetInstance()->vInitiaze();
    // The slots at their factory defaults, as run start leaves them.
    const N2K_PAGE& page = g_aN2kPages[N2K_PAGE_GAUGE];
    // Each slot takes its source from a database item. SR20 is the item behind slot 9, as the last
    // case of this namespace shows by writing it.
    for (U32 k = 0; k < page.count; k++)
      H_DATABASE_bUpdateEverythingU32(page.slots[k].item, page.slots[k].def, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  // An ASSERT that fails in here returns from this helper only, and the calling case goes on with
  // the readings sent so far.
  void Readings()
  {
    const std::string gps = Block("GPS2000", 0, "2000"), speed = Block("SPD2000", 0, "60"), depth = Block("DEP2000", 0, "61"),
                      weather = Block("ENV2000", 0, "63"), compass = Block("HDG2000", 0, "64");
    ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 12.4f, depth));
    // The time is 1800 above the word sent for the date and for UTC, so a slot that showed the
    // wrong one of them would show a different clock time in the picture.
    ASSERT_TRUE(SendWord(DI_CURRENT_LOCAL_TIME, 1765890000u + 1800, gps));
    ASSERT_TRUE(SendWord(DI_CURRENT_LOCAL_DATE, 1765890000u, gps));
    ASSERT_TRUE(SendWord(DI_UTC_TIME, 1765890000u, gps));
    ASSERT_TRUE(nmea2k_test::Send(DI_SPEED_OVER_GROUND_GPS_SPEED, 6.2f, gps));
    ASSERT_TRUE(nmea2k_test::Send(DI_SPEED_THROUGH_WATER, 5.8f, speed));
    ASSERT_TRUE(nmea2k_test::Send(DI_AIR_TEMPERATURE_OUTSIDE, 24.6f, weather));
    ASSERT_TRUE(nmea2k_test::Send(DI_SEA_TEMPERATURE, 19.3f, weather));
    ASSERT_TRUE(nmea2k_test::Send(DI_COURSE_OVER_GROUND_TRUE, 212.0f, gps));
    ASSERT_TRUE(nmea2k_test::Send(DI_HEADING_TRUE, 90.0f, compass));
  }
};

TEST_F(Nmea2kGaugeView, AFullSetOfReadings)
{
  Readings();
  Q500NMEA2KGaugeView view(NMEA2K_GAGUE_VIEW);
  // Checks the ten slots one by one before the picture is compared, so a reading that did not
  // arrive is reported by its slot number and not just as a picture that differs.
  for (U32 k = 0; k < 10; k++) EXPECT_NE(CDataSource::INVALID_VALUE, view.GetData(k).u32Val) << k;
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "gauge_view"));
}

TEST_F(Nmea2kGaugeView, NoNmea2000DataAtAll)
{
  // No datagram has been sent, yet SetUp has given the slots their sources: the titles and units
  // have something to come from while the values have not.
  Q500NMEA2KGaugeView view(NMEA2K_GAGUE_VIEW);
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "gauge_view_no_data"));
}

TEST_F(Nmea2kGaugeView, SlotsAboveNineAndInvalidItemsChangeNothing)
{
  Q500NMEA2KGaugeView view(NMEA2K_GAGUE_VIEW);
  EXPECT_EQ(DI_HEADING_TRUE, view.GetDataSourceID(9));
  // Ten slots, 0 to 9, so 10 is the first index refused. Slot 9 is read again afterwards because
  // it is the neighbour an index clamped to the range would overwrite.
  EXPECT_FALSE(view.SetSource(DI_DEPTH, 10));
  EXPECT_EQ(DI_HEADING_TRUE, view.GetDataSourceID(9));
  EXPECT_TRUE(view.SetSource(DI_SEA_TEMPERATURE, 9));
  EXPECT_EQ(DI_SEA_TEMPERATURE, view.GetDataSourceID(9));
  // 333 is the id of the gateway's heartbeat: good as a datagram, but no source for a slot.
  for (U32 bad : {0u, 333u, 400u}) {
    Set("SR20", bad);
    view.UpdateDataSource();
    EXPECT_EQ(DI_SEA_TEMPERATURE, view.GetDataSourceID(9)) << bad << ": an item outside the table keeps the slot";
  }
  // A valid item written the same way does move the slot. Without this step the loop above would
  // also pass if UpdateDataSource never read SR20.
  Set("SR20", DI_DEPTH);
  view.UpdateDataSource();
  EXPECT_EQ(DI_DEPTH, view.GetDataSourceID(9));
}

}  // namespace n2k_gaugeview_test

namespace n2k_dataview_test {

using n2k_gaugeview_test::Nmea2kGaugeView;
using nmea2k_test::Block;

// The texts drawn, and how many unit spacers.
std::vector<std::string> g_texts;
int g_spacers = 0;
// Stands in for the drawing calls, so nothing reaches the bitmap and the page can only be judged
// by what was recorded. The entries are matched by position, so they must keep the order of the
// members of N2K_DRAW_CALLS. Lambdas without captures are needed to convert to plain function
// pointers, which is why the records are globals. Text drawn through the third entry, the one with
// an angle, is not recorded.
const N2K_DRAW_CALLS kTexts = {
    [](BITMAP*, const char* t, const POINT*, COLOR, U32) { g_texts.push_back(t); },
    [](BITMAP*, const char* t, const POINT*, COLOR, U32) { g_texts.push_back(t); },
    [](BITMAP*, const char*, const POINT*, const POINT*, double, COLOR, U32) {},
    [](BITMAP*, const IMAGE32*, const POINT*, const POINT*, double) {},
    [](BITMAP*, const IMAGE32*, const POINT*, U32, float, float, const POINT*, S32) {},
    [](BITMAP*, const IMAGE32*, const POINT*, float, float) { g_spacers++; },
    [](BITMAP*, const IMAGE*, const POINT*, float, float) {},
    [](BITMAP*, const IMAGE32*, const POINT*) {},
};

// Compares whole texts, so a search for "m" is not met by a longer text that merely contains the
// letter.
bool Drew(const std::string& text)
{
  for (const std::string& t : g_texts)
    if (t == text) return true;
  return false;
}

class Nmea2kDataView : public Nmea2kGaugeView {
 protected:
  void SetUp() override
  {
    Nmea2kGaugeView::SetUp();
    const N2K_PAGE& page = g_aN2kPages[N2K_PAGE_DATA];
    for (U32 k = 0; k < page.count; k++)
      H_DATABASE_bUpdateEverythingU32(page.slots[k].item, page.slots[k].def, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  void TearDown() override
  {
    // The draw calls are global. Left in place, the recorders would make the picture comparisons
    // of later cases see an empty page. TearDown also runs after a failed ASSERT, so the reset is
    // not skipped.
    N2K_DIGITAL_vSetDrawCallsForTest(nullptr);
    Nmea2kGaugeView::TearDown();
  }
  void DataReadings()
  {
    const std::string gps = Block("GPS2000", 0, "2000"), speed = Block("SPD2000", 0, "60"),
                      depth = Block("DEP2000", 0, "61"), weather = Block("ENV2000", 0, "63"),
                      attitude = Block("ATT2000", 0, "65");
    ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 12.4f, depth));
    ASSERT_TRUE(nmea2k_test::Send(DI_AIR_TEMPERATURE_OUTSIDE, 24.6f, weather));
    ASSERT_TRUE(nmea2k_test::Send(DI_SPEED_OVER_GROUND_GPS_SPEED, 6.2f, gps));
    ASSERT_TRUE(nmea2k_test::Send(DI_COURSE_OVER_GROUND_TRUE, 212.0f, gps));
    // Near 78 neighbouring floats are about 0.0000076 apart, so the fifth decimal of the position
    // still survives the conversion.
    ASSERT_TRUE(nmea2k_test::Send(DI_POSITION_1, 26.30124f, gps));
    ASSERT_TRUE(nmea2k_test::Send(DI_POSITION_2, -78.47445f, gps));
    ASSERT_TRUE(nmea2k_test::Send(DI_SPEED_THROUGH_WATER, 5.8f, speed));
    ASSERT_TRUE(nmea2k_test::Send(DI_PITCH, 2.5f, attitude));
    ASSERT_TRUE(nmea2k_test::Send(DI_ROLL, -1.5f, attitude));
    ASSERT_TRUE(n2k_gaugeview_test::SendWord(DI_CURRENT_LOCAL_TIME, 1765890000u + 1800, gps));
  }
};

TEST_F(Nmea2kDataView, AFullSetOfReadings)
{
  DataReadings();
  Q500NMEA2KDataView view(NMEA2K_DATA_VIEW);
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "data_view"));
  // A second frame over the kept static part is the same page.
  Canvas again(800, 480);
  // Drawn into a second canvas, so the kept static part has to be copied there and cannot simply
  // remain from the first frame.
  view.Draw(again.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(again.bmp, "data_view"));
  view.vAdjustDIRange();
  Canvas adjusted(800, 480);
  view.Draw(adjusted.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(adjusted.bmp, "data_view")) << "no dials: nothing changes";
}

// Values are converted in every frame, while unit texts belong to a static part that is kept
// between frames. Worked through: 12.4 m x 3.2808 = 40.68, shown as "40.7". After the change to
// metres the next frame already shows "12.4", and the frame after it redraws the static part with
// "m".
TEST_F(Nmea2kDataView, ADepthUnitChangeShowsTheValueAtOnceAndTheUnitAFrameLater)
{
  DataReadings();
  CNMEA2kData::pGetInstance()->vHandleUnitChanged(D_DEPTH, U_FEET);
  Q500NMEA2KDataView view(NMEA2K_DATA_VIEW);
  N2K_DIGITAL_vSetDrawCallsForTest(&kTexts);
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  view.Draw(page.bmp, 0, 0);  // the unit texts the first frame's conversions found
  // Cleared before each frame that is judged, otherwise the "ft" of the first two frames would
  // still be found.
  g_texts.clear();
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(Drew("40.7")) << "12.4 m in feet: " << testing::PrintToString(g_texts);
  EXPECT_FALSE(Drew("ft")) << "the static part is kept";
  CNMEA2kData::pGetInstance()->vHandleUnitChanged(D_DEPTH, U_METRES);
  g_texts.clear();
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(Drew("12.4")) << "the value at once";
  EXPECT_FALSE(Drew("m")) << "the unit not yet";
  g_texts.clear();
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(Drew("m")) << "the unit a frame later";
  EXPECT_FALSE(Drew("ft"));
}

TEST_F(Nmea2kDataView, SpacersOnlyBesideUnitsAndSlotsAboveSeventeenChangeNothing)
{
  Q500NMEA2KDataView view(NMEA2K_DATA_VIEW);
  EXPECT_FALSE(view.SetSource(DI_DEPTH, 18));
  // Slot 17 is the last one and by default has no source, so a refused write to 18 that landed
  // there would show.
  EXPECT_EQ(DI_NULL, view.GetDataSourceID(17));
  ASSERT_TRUE(view.SetSource(DI_PITCH, 0));  // a unit text of its own
  N2K_DIGITAL_vSetDrawCallsForTest(&kTexts);
  g_spacers = 0;
  Canvas page(800, 480);
  // Unit texts are drawn with the static part, so it is requested for the very frame whose spacers
  // are counted.
  view.vSetRedrawStaticPart();
  view.Draw(page.bmp, 0, 0);
  int withUnit = 0;
  char unit[N2K_TEXT_BYTES];
  // The expected number comes from the same unit lookup the page can use, not from a fixed figure.
  // Only slots 0 to 8 are counted, so a spacer drawn for a slot from 9 up would make the numbers
  // differ. The buffer is read only after bGetUnit has returned true, because nothing else fills
  // it.
  for (U32 k = 0; k < 9; k++)
    if (CNMEA2kData::pGetInstance()->bGetUnit(view.GetDataSourceID(k), unit) && unit[0] != 0) withUnit++;
  EXPECT_EQ(withUnit, g_spacers);
  // Guards the check above: if all nine slots had a unit, a page that put a spacer beside every
  // slot would pass as well.
  EXPECT_LT(withUnit, 9) << "the scene has a slot without a unit text (the position or the time)";
}

}  // namespace n2k_dataview_test

namespace n2k_engineview_test {

using n2k_gaugeview_test::Nmea2kGaugeView;
using nmea2k_test::Block;

// One recorded picture call. A picture is identified by the address of its image, so the tests
// compare it with the image object itself.
struct Pic {
  const void* picture;
  POINT at;
  float height;  // the height fraction of a part picture, -1 for a whole one
  double angle;
};
std::vector<Pic> g_pics;
std::vector<std::string> g_shown;
// Like kTexts, but keeps pictures. The angle comes from the rotation of the fourth entry or from
// the end angle of the fifth, and the height from the last float of the sixth. Pictures of type
// IMAGE, in the seventh entry, are not recorded.
const N2K_DRAW_CALLS kPics = {
    [](BITMAP*, const char* t, const POINT*, COLOR, U32) { g_shown.push_back(t); },
    [](BITMAP*, const char* t, const POINT*, COLOR, U32) { g_shown.push_back(t); },
    [](BITMAP*, const char*, const POINT*, const POINT*, double, COLOR, U32) {},
    [](BITMAP*, const IMAGE32* p, const POINT* a, const POINT*, double r) { g_pics.push_back({p, *a, -1, r}); },
    [](BITMAP*, const IMAGE32* p, const POINT* a, U32, float, float end, const POINT*, S32) { g_pics.push_back({p, *a, -1, end}); },
    [](BITMAP*, const IMAGE32* p, const POINT* a, float, float h) { g_pics.push_back({p, *a, h, 0}); },
    [](BITMAP*, const IMAGE*, const POINT*, float, float) {},
    [](BITMAP*, const IMAGE32* p, const POINT* a) { g_pics.push_back({p, *a, -1, 0}); },
};

// Gives the first match in drawing order, or null. The pointer leads into g_pics and is good only
// until the next clear or the next recorded picture.
const Pic* Find(const IMAGE32* p)
{
  for (const Pic& c : g_pics)
    if (c.picture == p) return &c;
  return nullptr;
}
int Count(const IMAGE32* p)
{
  int n = 0;
  for (const Pic& c : g_pics) n += c.picture == p;
  return n;
}
bool Shown(const std::string& t)
{
  for (const std::string& s : g_shown)
    if (s == t) return true;
  return false;
}

class Nmea2kEngineView : public Nmea2kGaugeView {
 protected:
  void SetUp() override
  {
    Nmea2kGaugeView::SetUp();
    for (int p : {N2K_PAGE_TWO_ENGINE, N2K_PAGE_ONE_ENGINE}) {
      const N2K_PAGE& page = g_aN2kPages[p];
      // Some slots on these pages may have no database item. Their item is 0 and they are skipped,
      // as there is no entry to write a default to.
      for (U32 k = 0; k < page.count; k++)
        if (page.slots[k].item)
          H_DATABASE_bUpdateEverythingU32(page.slots[k].item, page.slots[k].def, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    }
  }
  void TearDown() override
  {
    N2K_DIGITAL_vSetDrawCallsForTest(nullptr);
    Nmea2kGaugeView::TearDown();
  }
  const std::string engine0 = Block("ENG2000", 0, "67"), engine1 = Block("ENG2000", 1, "68"),
                    tank = Block("FLU2000", 0, "69"), weather = Block("ENV2000", 0, "63"),
                    speed = Block("SPD2000", 0, "60"), gps = Block("GPS2000", 0, "2000");
  // Both engines send the same DI_ENGINE0 ids. Only the instance and serial in the block tell them
  // apart, and the second one's speed is then shown through DI_ENGINE1_RPM.
  void EngineReadings(bool bSecond)
  {
    ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_RPM, 2450, engine0));
    ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_TEMPERATURE, 82, engine0));
    ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_OIL_TEMPERATURE, 95, engine0));
    if (bSecond) {
      ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_RPM, 3120, engine1));
      ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE0_TEMPERATURE, 79, engine1));
    }
    ASSERT_TRUE(nmea2k_test::Send(DI_TANK_FUEL0_LEVEL, 0.42f, tank));
    ASSERT_TRUE(nmea2k_test::Send(DI_AIR_TEMPERATURE_OUTSIDE, 24.6f, weather));
    ASSERT_TRUE(nmea2k_test::Send(DI_SPEED_THROUGH_WATER, 5.8f, speed));
    ASSERT_TRUE(nmea2k_test::Send(DI_SPEED_OVER_GROUND_GPS_SPEED, 6.2f, gps));
  }
};

TEST_F(Nmea2kEngineView, TwoEnginesWithAFullSetOfReadings)
{
  EngineReadings(true);
  ASSERT_TRUE(nmea2k_test::Send(DI_CHECK_ENGINE, 1, engine0));
  Q500NMEA2KEngineView view(NMEA2K_ENGINE_VIEW);
  view.SetSource(DI_ENGINE0_RPM, 6);
  view.SetSource(DI_ENGINE1_RPM, 7);
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "engine_view_two"));
}

TEST_F(Nmea2kEngineView, OneEngineWithAFullSetOfReadings)
{
  EngineReadings(false);
  Q500NMEA2KOneEngineView view(NMEA2K_ONEENGINE_VIEW);
  view.SetSource(DI_ENGINE0_RPM, 6);
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "engine_view_one"));
}

TEST_F(Nmea2kEngineView, NeedlesLampsAndTheAbsentSecondEngine)
{
  EngineReadings(false);
  ASSERT_TRUE(nmea2k_test::Send(DI_CHECK_ENGINE, 1, engine0));
  ASSERT_TRUE(nmea2k_test::Send(DI_ENGINE_OVER_TEMPERATORE, 1, engine0));
  Q500NMEA2KEngineView view(NMEA2K_ENGINE_VIEW);
  view.SetSource(DI_ENGINE0_RPM, 6);
  view.SetSource(DI_ENGINE1_RPM, 7);
  N2K_DIGITAL_vSetDrawCallsForTest(&kPics);
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  const Pic* needle = Find(&Q900_compassHDG);
  ASSERT_NE(nullptr, needle);
  // 2450 rpm is 2.45 on a scale of 0 to 7: 2.45 / 7 x 148 = 51.8, plus 16 is 67.8, and 450 - 67.8
  // = 382.2 degrees. The recorded angle is in radians, hence the division by pi / 180. A higher
  // speed gives a smaller angle.
  EXPECT_NEAR(450 - (16 + 2.45 / 7 * 148), needle->angle / 0.017453292519943295, 1e-3) << "2.45 of 0 to 7";
  EXPECT_TRUE(Shown("2450"));
  EXPECT_EQ(nullptr, Find(&Q900_compassCOG)) << "no inner needle without engine 2";
  EXPECT_EQ(nullptr, Find(&Q5_6_eng_starfill));
  EXPECT_TRUE(Shown("---")) << "window 7's dashes";
  EXPECT_EQ(2, Count(&Q5_6_eng_cel)) << "both warning items at 1";
  ASSERT_TRUE(nmea2k_test::Send(DI_CHECK_ENGINE, 2, engine0));
  // Without this the two lamps of the first frame would be counted again.
  g_pics.clear();
  view.Draw(page.bmp, 0, 0);
  EXPECT_EQ(1, Count(&Q5_6_eng_cel)) << "a value of 2: no lamp for it";
  // With one lamp left, its place tells which one it is: the over-temperature lamp, whose item is
  // still 1.
  EXPECT_EQ(414, Find(&Q5_6_eng_cel)->at.x);
}

TEST_F(Nmea2kEngineView, BarsShowTheirShareAndTheirLabels)
{
  Q500NMEA2KEngineView view(NMEA2K_ENGINE_VIEW);
  N2K_DIGITAL_vSetDrawCallsForTest(&kPics);
  Canvas page(800, 480);
  // Slot 0 the fuel tank (percent, 0 to 100), slot 1 a pressure in PSI (range 0 to 40).
  CNMEA2kData::pGetInstance()->vHandleUnitChanged(D_PRESSURE, U_PSI);
  ASSERT_TRUE(view.SetSource(DI_COOLANT_PRESSURE, 1));
  struct Case {
    float level;
    float fraction;
  };
  // The share is (4 + 35 x level) / 39, so an empty tank still shows 4/39 of the bar and a
  // half-full one 21.5/39 = 0.551. For the level of 1.5 the min below accepts any height from 1
  // up.
  for (const Case& c : {Case{0.0f, 4.0f / 39}, Case{0.5f, (4 + 35 * 0.5f) / 39}, Case{1.0f, 1.0f}, Case{1.5f, 1.0f}}) {
    ASSERT_TRUE(nmea2k_test::Send(DI_TANK_FUEL0_LEVEL, c.level, tank));
    g_pics.clear();
    g_shown.clear();
    view.Draw(page.bmp, 0, 0);
    const Pic* bar = Find(&Q5_6_eng_Lbgfill);
    ASSERT_NE(nullptr, bar) << c.level;
    EXPECT_NEAR(c.fraction, std::min(bar->height, 1.0f), 1e-5) << c.level;
    // The place stays the same at every level; only the height share changes.
    EXPECT_EQ(4, bar->at.x);
    EXPECT_EQ(190, bar->at.y);
  }
  for (const char* l : {"E", "1/4", "1/2", "3/4", "F"}) EXPECT_TRUE(Shown(l)) << l;
  // A slot with a source but no value draws no fill, yet its scale labels are still there.
  EXPECT_EQ(nullptr, Find(&Q5_6_eng_Rbgfill)) << "the pressure has no value";
  for (const char* l : {"0", "10", "20", "30", "40"}) EXPECT_TRUE(Shown(l)) << l;
  // A bar without a scale shows its lowest 4/39, a finite share.
  ASSERT_TRUE(view.SetSource(DI_DEPTH, 1));
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 7.0f, Block("DEP2000", 0, "61")));
  g_pics.clear();
  view.Draw(page.bmp, 0, 0);
  const Pic* right = Find(&Q5_6_eng_Rbgfill);
  ASSERT_NE(nullptr, right);
  // With no range to divide by, an infinite or NaN share would fail this comparison.
  EXPECT_NEAR(4.0f / 39, right->height, 1e-5);
  EXPECT_FALSE(view.SetSource(DI_DEPTH, 18));
  Q500NMEA2KOneEngineView one(NMEA2K_ONEENGINE_VIEW);
  // The one-engine page has fewer slots than the two-engine page, whose slot 7 takes the second
  // engine's speed.
  EXPECT_FALSE(one.SetSource(DI_DEPTH, 7));
}

}  // namespace n2k_engineview_test

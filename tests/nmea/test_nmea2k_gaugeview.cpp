// The gauge view drawn into an 800 x 480 page from a scene of fixed values (English, fixed time
// and date, metric and knots), compared with reviewed pictures: with a full set of readings, and
// with no NMEA 2000 data at all (titles, units and dashes, empty arcs, cards at 0).
#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "golden.h"
#include "nmea2k_gauge_fixture.h"
#include "nmea2k_pages.h"
#include "text_env.h"
#include "u_nav.h"

namespace n2k_gaugeview_test {

using nmea2k_test::Block;
using nmea2k_test::Nmea2kGauge;

void Set(const char* key, U32 v) { nmea2k_test::SetU32(key, v); }

BOOLEAN SendWord(U32 dataId, U32 raw, const std::string& block)
{
  const std::vector<U8> d = n2k_datagram::Datagram(dataId, raw, block);
  return T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size());
}

class Nmea2kGaugeView : public Nmea2kGauge {
 protected:
  static void SetUpTestSuite()
  {
    Nmea2kGauge::SetUpTestSuite();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vSetStandardPalette();
  }
  void SetUp() override
  {
    Nmea2kGauge::SetUp();
    TEXT_vSetLanguage(0);
    Set("SITF", F_24HOUR);
    Set("SIDF", F_MMDDYY);
    H_DATABASE_vDeleteEntry(FCC("SLTZ"));
    H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), 1765890000u, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_STALE);
    CNMEA2kData::pGetInstance()->vInitiaze();
    // The slots at their factory defaults, as run start leaves them.
    const N2K_PAGE& page = g_aN2kPages[N2K_PAGE_GAUGE];
    for (U32 k = 0; k < page.count; k++)
      H_DATABASE_bUpdateEverythingU32(page.slots[k].item, page.slots[k].def, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  void Readings()
  {
    const std::string gps = Block("GPS2000", 0, "2000"), speed = Block("SPD2000", 0, "60"), depth = Block("DEP2000", 0, "61"),
                      weather = Block("ENV2000", 0, "63"), compass = Block("HDG2000", 0, "64");
    ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 12.4f, depth));
    // (The first datagram of a new gateway GPS is not read back: the time goes twice.)
    ASSERT_TRUE(SendWord(DI_CURRENT_LOCAL_TIME, 1765890000u + 1800, gps));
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
  for (U32 k = 0; k < 10; k++) EXPECT_NE(CDataSource::INVALID_VALUE, view.GetData(k).u32Val) << k;
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "gauge_view"));
}

TEST_F(Nmea2kGaugeView, NoNmea2000DataAtAll)
{
  Q500NMEA2KGaugeView view(NMEA2K_GAGUE_VIEW);
  Canvas page(800, 480);
  view.Draw(page.bmp, 0, 0);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "gauge_view_no_data"));
}

TEST_F(Nmea2kGaugeView, SlotsAboveNineAndInvalidItemsChangeNothing)
{
  Q500NMEA2KGaugeView view(NMEA2K_GAGUE_VIEW);
  EXPECT_EQ(DI_HEADING_TRUE, view.GetDataSourceID(9));
  EXPECT_FALSE(view.SetSource(DI_DEPTH, 10));
  EXPECT_EQ(DI_HEADING_TRUE, view.GetDataSourceID(9));
  EXPECT_TRUE(view.SetSource(DI_SEA_TEMPERATURE, 9));
  EXPECT_EQ(DI_SEA_TEMPERATURE, view.GetDataSourceID(9));
  for (U32 bad : {0u, 333u, 400u}) {
    Set("SR20", bad);
    view.UpdateDataSource();
    EXPECT_EQ(DI_SEA_TEMPERATURE, view.GetDataSourceID(9)) << bad << ": an item outside the table keeps the slot";
  }
  Set("SR20", DI_DEPTH);
  view.UpdateDataSource();
  EXPECT_EQ(DI_DEPTH, view.GetDataSourceID(9));
}

}  // namespace n2k_gaugeview_test

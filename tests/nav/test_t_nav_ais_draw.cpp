// AIS targets on a chart pane and the radar: the picture by class and state, the course line and
// its end mark, the closest-approach marks, labels, targets that draw nothing, fields that are
// not real values, and reviewed pictures of every class and state.
#include <math.h>

#include <vector>

#include "l_mutex.h"
#include "chart_metres.h"
#include "overlay_fixture.h"
#include "t_nav_ais_draw.h"
#include "t_nav_ais_icons.h"
#include "t_nmea_ais.h"

using namespace overlay_test;

namespace {

const U32 kNow = 500000;
// The pictures' own colours: the stale and alarm hulls, the course line's end ring, the closest
// point's cross, the cargo and tug hulls.
const COLOR kGrey = C565(0x8c, 0x8c, 0x8c), kRed = C565(0xe0, 0x14, 0x14), kRing = C565(0x14, 0x14, 0x40),
            kCross = C565(0xff, 0x28, 0x00);
const COLOR kCargo = C565(0x1e, 0xa0, 0x3a), kTug = C565(0xf0, 0x80, 0x00), kLabel = 0x0000;

ais_DeviceInfo Ship(POINT mm, U8 type, U32 mmsi = 366000001)
{
  ais_DeviceInfo d{};
  double lat = 0, lon = 0;
  MMToDegrees(mm, &lat, &lon);
  d.aisInfo.validTarget = TRUE;
  d.aisInfo.MMSI = mmsi;
  d.aisInfo.Latitude = lat, d.aisInfo.Longitude = lon;
  d.aisInfo.ShipType = type;
  d.aisInfo.Sog = 0, d.aisInfo.Cog = 0;
  d.ReceiveLastTime = (UT_TIMEOFS)kNow;
  return d;
}
ais_DeviceInfo Moving(ais_DeviceInfo d, double cog, double sog)
{
  d.aisInfo.Cog = cog, d.aisInfo.Sog = sog;
  d.aisInfo.validityFlag[COG_FLAG_INDEX] = TRUE;
  return d;
}
ais_DeviceInfo Alarm(ais_DeviceInfo d, double tcpa)
{
  d.bAisAlarmActive = TRUE;
  d.aisInfo.TCPA = tcpa;
  return d;
}

void Table(const std::vector<ais_DeviceInfo>& rows)
{
  L_MUTEX_LockWait(RES_AIS_DATA);
  *g_NMEA_pAisTable = AISPOOL{};
  for (size_t i = 0; i < rows.size(); i++) g_NMEA_pAisTable->TargetStruct[i] = rows[i];
  g_NMEA_pAisTable->NumOfTargets = (UINT)rows.size();
  L_MUTEX_Unlock(RES_AIS_DATA);
}

void Render(Pane& pane, ais_DeviceInfo d, BOOLEAN radar = FALSE)
{
  L_MUTEX_LockWait(RES_AIS_DATA);
  T_NAV_vRenderAIS(&d, &pane.v, radar);
  L_MUTEX_Unlock(RES_AIS_DATA);
}

Box BoxOfColour(const Pane& pane, COLOR c)
{
  std::set<std::pair<int, int>> s;
  for (int y = 0; y < SCREEN_HEIGHT; y++)
    for (int x = 0; x < SCREEN_WIDTH; x++)
      if (pane.canvas.at(x, y) == c) s.insert({x, y});
  return BoxOf(s);
}
// Pixels of about that colour: a turned picture is resampled.
int CountNear(const Pane& pane, COLOR c)
{
  int n = 0;
  auto near = [](int a, int b, int tolerance) { return abs(a - b) <= tolerance; };
  for (int y = 0; y < SCREEN_HEIGHT; y++)
    for (int x = 0; x < SCREEN_WIDTH; x++) {
      const COLOR p = pane.canvas.at(x, y);
      n += near(p >> 11, c >> 11, 3) && near((p >> 5) & 63, (c >> 5) & 63, 6) && near(p & 31, c & 31, 3);
    }
  return n;
}
bool CentredOn(const Box& b, POINT p, int tolerance = 1)
{
  return !b.empty() && abs((b.l + b.r) / 2 - p.x) <= tolerance && abs((b.b + b.t) / 2 - p.y) <= tolerance;
}

class AisChart : public Overlay {
 protected:
  void SetUp() override
  {
    Overlay::SetUp();
    SetU32("IDTM", kNow);
    SetBool("SAIS", true);
    Table({});
  }
  void TearDown() override { Table({}); }
};

TEST_F(AisChart, ShipTypesChooseTheirClass)
{
  const struct {
    U32 type;
    NAV_AIS_CLASS c;
  } cases[] = {{35, NAV_AIS_LAW},       {52, NAV_AIS_TUG},     {50, NAV_AIS_TUG},    {31, NAV_AIS_TOW},
               {32, NAV_AIS_TOW},       {36, NAV_AIS_SAIL},    {60, NAV_AIS_PASSENGER}, {37, NAV_AIS_PASSENGER},
               {80, NAV_AIS_CARGO},     {53, NAV_AIS_CARGO},   {89, NAV_AIS_CARGO},  {54, NAV_AIS_DREDGE},
               {20, NAV_AIS_DREDGE},    {39, NAV_AIS_DREDGE},  {51, NAV_AIS_UNKNOWN}, {0, NAV_AIS_UNKNOWN},
               {90, NAV_AIS_UNKNOWN},   {255, NAV_AIS_UNKNOWN}};
  for (const auto& c : cases) EXPECT_EQ(c.c, T_NAV_eAisClass(c.type)) << c.type;
}

TEST_F(AisChart, PictureByStateTheAlarmRedEvenWhenStale)
{
  const struct {
    U32 heardAgo;
    bool idtmKnown, alarm;
    COLOR expected;
  } cases[] = {{659, true, false, kCargo}, {660, true, false, kGrey}, {660, false, false, kCargo},
               {660, true, true, kRed},    {0, true, true, kRed}};
  for (const auto& c : cases) {
    EmptyDatabase();
    if (c.idtmKnown) SetU32("IDTM", kNow + c.heardAgo);
    Pane pane(12, kCentre);
    pane.Water();
    ais_DeviceInfo d = Ship(pane.At(0, 0), 80);
    if (c.alarm) d = Alarm(d, 5);
    Render(pane, d);
    EXPECT_GT(pane.Count(c.expected), 50) << c.heardAgo << " " << c.idtmKnown << " " << c.alarm;
    for (COLOR other : {kCargo, kGrey, kRed})
      if (other != c.expected) {
        EXPECT_EQ(0, pane.Count(other)) << c.heardAgo << " " << c.alarm;
      }
  }
}

// The bird's-eye view has pictures of its own, by the same class and state.
TEST_F(AisChart, TheBirdsEyeViewTakesItsOwnPictures)
{
  SetU32("IDTM", kNow + 700);
  const ais_DeviceInfo cargo = Ship(POINT{kCentre.x, kCentre.y}, 80);
  EXPECT_EQ(T_NAV_pAisTargetIcon(&cargo, TRUE), &cargo_boat_birds_eye_grey);
  EXPECT_EQ(T_NAV_pAisTargetIcon(&cargo, FALSE), &cargo_boat_grey0);
  const ais_DeviceInfo alarm = Alarm(Ship(POINT{kCentre.x, kCentre.y}, 36), 5);
  EXPECT_EQ(T_NAV_pAisTargetIcon(&alarm, TRUE), &sail_boat_birds_eye_red);
  EXPECT_EQ(T_NAV_pAisIcon(NAV_AIS_TUG, NAV_AIS_NORMAL, TRUE), &tug_boat_birds_eye);
}

TEST_F(AisChart, WithoutAValidCourseUnturnedAndWithoutCourseLine)
{
  SetS32("STCL", 600);
  Pane pane(12, kCentre);
  ais_DeviceInfo d = Ship(pane.At(100, 50), 52);
  d.aisInfo.Cog = 90, d.aisInfo.Sog = 12;  // flag 5 clear: the course is not used
  Render(pane, d);
  const Box b = BoxOf(pane.Changed());
  // The picture's box, lower-left at (T.x - 1 - w / 2, T.y - h / 2).
  const POINT T{500, 290};
  EXPECT_GE(b.l, T.x - 1 - tug_boat_0.nWidth / 2);
  EXPECT_LT(b.r, T.x - 1 + tug_boat_0.nWidth - tug_boat_0.nWidth / 2);
  EXPECT_GE(b.b, T.y - tug_boat_0.nHeight / 2);
  EXPECT_LT(b.t, T.y + tug_boat_0.nHeight - tug_boat_0.nHeight / 2);
  EXPECT_EQ(0, pane.Count(kRing));
  EXPECT_GT(pane.Count(kTug), 100);
}

TEST_F(AisChart, CourseLineEndsInTheCircleStclOffPutsItOnTheTarget)
{
  const POINT T{400, 240};
  for (S32 stcl : {0, 60}) {
    SetS32("STCL", stcl);
    Pane pane(12, kCentre);
    pane.Water();
    Render(pane, Moving(Ship(pane.At(0, 0), 80), 90, 5));
    // 5 knots for 60 s is 154 m, at this latitude's Mercator scale.
    const S64 scale = U_NAV_u16ScalingMMPerKm(kCentre.y);
    const S32 n = stcl == 0 ? 0 : (S32)((((((S64)1 << 20) * 154 + 512) >> 10) * scale + 0x80000) >> 20);
    const Box ring = BoxOfColour(pane, kRing);
    EXPECT_TRUE(CentredOn(ring, POINT{T.x + n, T.y})) << stcl << " " << n << " " << ring.l << "," << ring.b << " " << ring.r << "," << ring.t;
    // The white course line, beyond the turned picture and the ring on it (both have white parts).
    int line = 0;
    for (auto [x, y] : pane.Changed())
      if (pane.canvas.at(x, y) == 0xFFFF && (abs(x - T.x) > 19 || abs(y - T.y) > 19)) line++;
    EXPECT_EQ(stcl != 0, line > 10) << stcl << " " << line;
  }
}

TEST_F(AisChart, ClosestPointMarksOnTargetAndBoatWhenTcpaIsPast)
{
  SetS32("STCL", 0);
  SetFloat("ISOG", 5 * 0.5144444f);  // internal speed is metres per second
  Pane pane(12, kCentre);
  pane.Water();
  pane.v.ptBoatMM = pane.At(-200, -100);
  pane.v.fBoatHeading = 45;
  Render(pane, Alarm(Moving(Ship(pane.At(150, 80), 36), 270, 8), 0));
  // Both crosses stand on their points: the pixels of the cross colour lie in two small groups.
  std::set<std::pair<int, int>> nearTarget, nearBoat;
  for (auto [x, y] : pane.Changed())
    if (pane.canvas.at(x, y) == kCross) (x > 400 ? nearTarget : nearBoat).insert({x, y});
  EXPECT_TRUE(CentredOn(BoxOf(nearTarget), POINT{550, 320}));
  EXPECT_TRUE(CentredOn(BoxOf(nearBoat), POINT{200, 140}));
}

TEST_F(AisChart, OwnCrossStaysOnTheBoatBelowAQuarterKnot)
{
  SetS32("STCL", 0);
  for (float knots : {0.2f, 3.0f}) {
    SetFloat("ISOG", knots * 0.5144444f);
    Pane pane(12, kCentre);
    pane.Water();
    pane.v.ptBoatMM = pane.At(-200, 0);
    pane.v.fBoatHeading = 90;
    Render(pane, Alarm(Moving(Ship(pane.At(200, 0), 80), 0, 4), 2));
    std::set<std::pair<int, int>> own;
    for (auto [x, y] : pane.Changed())
      if (pane.canvas.at(x, y) == kCross && x < 400) own.insert({x, y});
    // 3 knots for 2 minutes is 185 m east of the boat.
    const Box b = BoxOf(own);
    EXPECT_EQ(knots < 0.25f, CentredOn(b, POINT{200, 240})) << knots << " " << b.l << "," << b.b << " " << b.r << "," << b.t;
  }
}

TEST_F(AisChart, LabelsTheCallSignOrMmsiBelowLevel18Only)
{
  SetBool("SLBL", true);
  for (S32 level : {17, 18}) {
    Pane pane(level, kCentre);
    pane.Water();
    Render(pane, Ship(pane.At(0, 0), 80, 244123456));
    EXPECT_EQ(level < 18, pane.Count(kLabel) > 20) << level;
  }
  // A call sign fills its 8 bytes without an end: only those are read.
  auto labelled = [](U32 eta) {
    Pane pane(12, kCentre);
    pane.Water();
    ais_DeviceInfo d = Ship(pane.At(0, 0), 80);
    memcpy(d.aisInfo.CallSign, "PDAB1234", 8);
    d.aisInfo.Eta.Date = eta;
    Render(pane, d);
    return pane.Changed();
  };
  EXPECT_EQ(labelled(0), labelled(0x41414141));
  EXPECT_GT(labelled(0).size(), 300u);
}

TEST_F(AisChart, TargetsThatDrawNothingAtAll)
{
  SetBool("SLBL", true);
  SetS32("STCL", 120);
  Pane probe(12, kCentre);
  ais_DeviceInfo far = Ship(probe.At(800, 0), 80), near = Ship(probe.At(799, 0), 80);
  const struct {
    double lat, lon;
    bool drawn;
  } cases[] = {{NAN, 0, false},   {0, INFINITY, false}, {91, 0, false},   {0, 181, false},  {85, 0, false},
               {far.aisInfo.Latitude, far.aisInfo.Longitude, false},
               {near.aisInfo.Latitude, near.aisInfo.Longitude, true}};
  for (const auto& c : cases) {
    Pane pane(12, kCentre);
    ais_DeviceInfo d = Alarm(Moving(Ship(pane.At(0, 0), 80), 45, 10), 3);
    d.aisInfo.Latitude = c.lat, d.aisInfo.Longitude = c.lon;
    Render(pane, d);
    EXPECT_EQ(c.drawn, !pane.Changed().empty()) << c.lat << " " << c.lon;
  }
}

TEST_F(AisChart, FieldsThatAreNotRealValuesDropOnlyTheirPart)
{
  SetS32("STCL", 30);
  SetFloat("ISOG", 2.0f);
  // A quarter turn keeps the picture's own colours.
  const struct {
    double cog, sog, tcpa;
    bool ship, ring, cross;
  } cases[] = {{90, 5, 1, true, true, true},    {NAN, 5, 1, true, false, true},   {360, 5, 1, true, false, true},
               {90, NAN, 1, true, false, true},  {90, -1, 1, true, false, true},   {90, 102.3, 1, true, false, true},
               {90, 5, NAN, true, true, false},  {90, 5, -INFINITY, true, true, false}};
  for (const auto& c : cases) {
    Pane pane(12, kCentre);
    pane.Water();
    pane.v.ptBoatMM = pane.At(-150, 0);
    Render(pane, Alarm(Moving(Ship(pane.At(0, 0), 80), c.cog, c.sog), c.tcpa));
    EXPECT_EQ(c.ship, CountNear(pane, kRed) > 50) << c.cog << " " << c.sog << " " << c.tcpa;
    EXPECT_EQ(c.ring, pane.Count(kRing) > 0) << c.cog << " " << c.sog << " " << c.tcpa;
    EXPECT_EQ(c.cross, pane.Count(kCross) > 0) << c.cog << " " << c.sog << " " << c.tcpa;
  }
  // The largest values keep within the arithmetic (the sanitizer watches) and are cut at the box.
  SetS32("STCL", 0x7FFFFFFF);
  for (S32 level : {8, 12, 25}) {
    Pane pane(level, kCentre);
    Render(pane, Alarm(Moving(Ship(pane.At(0, 0), 80), 359.9, 102.2), 1e300));
    EXPECT_GT(pane.Count(0xFFFF) + pane.Count(0xF800), 0) << level;
  }
}

TEST_F(AisChart, TheOverlayDrawsTheTableWhileTrackingIsOn)
{
  Pane probe(12, kCentre);
  Table({Ship(probe.At(-100, 0), 80), Ship(probe.At(100, 0), 52)});
  for (bool shown : {true, false}) {
    SetBool("SAIS", shown);
    Pane pane(12, kCentre);
    pane.Water();
    pane.Draw();
    EXPECT_EQ(shown, pane.Count(kCargo) > 50 && pane.Count(kTug) > 50) << shown;
  }
}

// The radar: pixels per metre, the boat at the centre.
struct RadarPane : Pane {
  explicit RadarPane(float pixelsPerMetre) : Pane(12, kCentre)
  {
    v.nPixelsPerMMM = 0;
    v.fPixelsPerMM = pixelsPerMetre;
  }
};

TEST_F(AisChart, RadarPlacesTargetsByPixelsPerMetre)
{
  RadarPane probe(0.5f);
  Table({Ship(probe.At(400, 0), 80), Ship(probe.At(1700, 0), 52)});
  RadarPane pane(0.5f);
  pane.Water();
  T_NAV_vDrawRadarAisOverlay(&pane.v);
  EXPECT_TRUE(CentredOn(BoxOfColour(pane, kCargo), POINT{599, 240}, 2));
  EXPECT_EQ(0, pane.Count(kTug));  // 1,700 m is past the 1,600 m that 800 pixels cover
}

// Every class in each state, with labels, course lines and closest points.
void EveryClass(Pane& pane, bool radar)
{
  SetBool("SLBL", true);
  SetS32("STCL", 30);
  SetFloat("ISOG", 2.0f);
  SetU32("IDTM", kNow + 700);
  const U8 types[] = {54, 80, 60, 52, 35, 31, 36, 51};
  const char* const calls[] = {"DRDG", "CRGO", "PAX1", "TUG", "LAW", "TOW7", "SAIL", "UNK"};
  std::vector<ais_DeviceInfo> rows;
  const double k = radar ? 4 : 1;  // the radar pane shows four times the metres per pixel
  for (int i = 0; i < 8; i++) {
    const S32 x = (S32)(k * (-370 + 97 * i));
    auto at = [&](S32 north) { return pane.At(x, (S32)(k * north)); };
    // Fresh and moving; heard long ago (grey) without a course; in alarm, now or soon.
    ais_DeviceInfo fresh = Moving(Ship(at(150), types[i], 366000100 + i), 45 * i, 2 + i / 2.0);
    fresh.ReceiveLastTime = (UT_TIMEOFS)(kNow + 700);
    strncpy((char*)fresh.aisInfo.CallSign, calls[i], sizeof fresh.aisInfo.CallSign);
    rows.push_back(fresh);
    rows.push_back(Ship(at(40), types[i], 366000200 + i));
    rows.push_back(Alarm(Moving(Ship(at(-70), types[i], 366000300 + i), 180 + 20 * i, 3), i % 3 == 0 ? 0 : 0.5));
    for (size_t r = rows.size() - 2; r < rows.size(); r++)
      strncpy((char*)rows[r].aisInfo.CallSign, calls[i], sizeof rows[r].aisInfo.CallSign);
  }
  // Without a call sign the label is the MMSI.
  rows.push_back(Ship(pane.At((S32)(k * -300), (S32)(k * -170)), 99, 244123456));
  Table(rows);
  pane.v.ptBoatMM = pane.At(0, (S32)(k * -190));
  pane.v.fBoatHeading = 20;
}

TEST_F(AisChart, PictureOfEveryClassAndStateOnAChartPane)
{
  Pane pane(12, kCentre);
  pane.Water();
  EveryClass(pane, false);
  T_NAV_vRenderAisTargets(&pane.v, FALSE);
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "ais_chart"));
}

TEST_F(AisChart, PictureOfEveryClassAndStateOnTheRadar)
{
  RadarPane pane(0.25f);
  pane.Water();
  EveryClass(pane, true);
  T_NAV_vDrawRadarAisOverlay(&pane.v);
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "ais_radar"));
}

}  // namespace

// Layer and feature walks over chart files written by the vendor chart writer.
#include <gtest/gtest.h>

#include "ch2_reader.h"

namespace ch2_layer_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 5;

// A map context over the file: view pixels are map units (scaling 0, origin 0), the drawing
// 1024 x 768, the view's metre rectangle (0, 0) to (100,000, 100,000).
MAPCONTEXT2 Map(uint32_t firstLayer)
{
  MAPCONTEXT2 m{};
  ch2_ClearMapHeader(&m);
  m.sMapHeader.iChartDeviceId = CHART;
  m.sMapHeader.ulAddrOfTheFirstMapLayerRec = firstLayer;
  m.sMapHeader.slLeftInMercatorMeters = 0, m.sMapHeader.slBottomInMercatorMeters = 0;
  m.sMapHeader.slRightInMercatorMeters = 100000, m.sMapHeader.slTopInMercatorMeters = 100000;
  // A resolution equal to the 100,000 m span makes one map unit one metre, so a point stored at
  // 500 is expected at view x 500 as well as at longitude 500.
  m.sMapHeader.slResolutionX = m.sMapHeader.slResolutionY = 100000;
  m.sMapView.sLeftBottomInMM = POINT{0, 0};
  m.sMapView.sRightTopInMM = POINT{100000, 100000};
  m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
  m.sChartView.iZoomLevel = 4;
  return m;
}

// The layer and feature contexts carry the position of the walk from one call to the next, so a
// whole sequence of calls has to use the same Walk. It is brace-initialised with the map alone; l
// and f start zeroed.
struct Walk {
  MAPCONTEXT2 m;
  LAYERCONTEXT2 l{};
  FEATURECONTEXT2 f{};
};

// Every feature of the first layer with the flags; their classes in order.
std::vector<int> Classes(Walk& w, SINT flags)
{
  std::vector<int> out;
  // TRUE restarts at the first layer, so a test may change the view, the zoom or the file and call
  // again with the same Walk. The loop ends on a result other than CH2_SUCCESS, so an error looks
  // like the end of the features here.
  if (ch2_GetLayer(&w.m, &w.l, TRUE) != CH2_SUCCESS) return out;
  while (ch2_GetFeature(&w.m, &w.l, &w.f, flags) == CH2_SUCCESS) out.push_back(w.f.sFeatureRecordInfo.ucS57Type);
  return out;
}

TEST(ChartLayers, GroupsOutsideTheViewArePassedOver)
{
  File f;
  f.Signature();
  const uint32_t chain = f.Here();
  const uint32_t west = f.Record(19, MetreGroupBody(-50000, 10, -100, 20, 0), 1, VALID | 0x0300);
  f.Record(18, LayerBody(64, 0));
  // The skip address follows four 32-bit metre coordinates, hence offset 16, and is known only
  // once the layer inside the group is written. The west group spans x -50,000 to -100, left of
  // the view's 0, so layer 64 is jumped over; the next group, -500 to 100, overlaps the view and
  // its layer 88 is found.
  f.Patch32(f.Body(west) + 16, f.Here());
  const uint32_t in = f.Record(19, MetreGroupBody(-500, 10, 100, 20, 0), 1, VALID | 0x0300);
  f.Record(18, LayerBody(88, 0));
  f.Patch32(f.Body(in) + 16, f.Here());
  f.Record(0, B32(0xFFFFFFFF));
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&w.m, &w.l, TRUE));
  EXPECT_EQ(88, w.l.sLayerInformation.ucLayerCode);
  EXPECT_EQ(CH2_WARN_END_OF_LAYERS, ch2_GetLayer(&w.m, &w.l, FALSE));
  // a skip back to its own group ends the walk
  f.Patch32(f.Body(west) + 16, west);
  // Followed as stored, the skip would lead to the same group again without end, so the walk has
  // to give up on an address that does not go forward.
  Use({{CHART, f.bytes}});
  EXPECT_EQ(CH2_WARN_END_OF_LAYERS, ch2_GetLayer(&w.m, &w.l, TRUE));
}

TEST(ChartLayers, DepthLayersUnitsAndTheDepthList)
{
  File f;
  f.Signature();
  const uint32_t chain = f.Here();
  f.Record(18, LayerBody(38, 0, 0, 0), 1, LayerFlags(0));
  f.Record(18, LayerBody(38, 0, 50, 60), 1, LayerFlags(0));
  f.Record(18, LayerBody(38, 0, 50, 70), 1, LayerFlags(1));  // feet: 15 tenths of a metre
  f.Record(18, LayerBody(38, 0, 100, 0), 1, LayerFlags(0));
  f.Record(18, LayerBody(37, 0, 0x7FFFFFFF, 0), 1, LayerFlags(0));
  f.Record(18, LayerBody(62, 0, 0, 0), 1, LayerFlags(1));
  f.Record(0, B32(0xFFFFFFFF));
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  // Only the layers of code 38 are numbered, starting at 1; codes 37 and 62 get 0. Layer 62 also
  // gets unit 0 in spite of its LayerFlags(1).
  const UINT16 depthNumbers[] = {1, 2, 3, 4, 0, 0};
  const UCHAR units[] = {2, 2, 3, 2, 2, 0};
  for (int i = 0; i < 6; i++) {
    ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&w.m, &w.l, i == 0)) << i;
    EXPECT_EQ(depthNumbers[i], w.l.iCurrentDepthLayerNumber) << i;
    EXPECT_EQ(units[i], w.l.ucUnitOfMeasure) << i;
  }
  EXPECT_EQ(CH2_SUCCESS, ch2_CountLayers(&w.m));
  EXPECT_EQ(6, w.m.usNumberOfLayers);
  // The third layer's 50 is 5.0 ft, or 1.524 m, and is listed as 15, so it does not count as a
  // repeat of the second layer's 50.
  const SINT expected[] = {100, 15, 50, 0x7FFFFFFE};
  for (int i = 0; i < 4; i++) EXPECT_EQ(expected[i], w.m.slDepthValuesList[i]) << i;
}

TEST(ChartLayers, TheDepthListKeepsDistinctValuesNewestFirst)
{
  File f;
  f.Signature();
  const uint32_t chain = f.Here();
  for (int32_t lower : {0, 50, 50, 100}) f.Record(18, LayerBody(38, 0, lower, lower ? 1 : 0), 1, LayerFlags(0));
  f.Record(18, LayerBody(38, 0, 0x7FFFFFFF, 1), 1, LayerFlags(0));
  f.Record(0, B32(0xFFFFFFFF));
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  ASSERT_EQ(CH2_SUCCESS, ch2_CountLayers(&w.m));
  // The second 50 adds no entry. The layer written last, with 0x7FFFFFFF as its lower value, heads
  // the list as 0, followed by 100 and 50.
  const SINT expected[] = {0, 100, 50, 0x7FFFFFFE};
  for (int i = 0; i < 4; i++) EXPECT_EQ(expected[i], w.m.slDepthValuesList[i]) << i;
  File none;
  none.Signature();
  none.Record(0, B32(0xFFFFFFFF));
  Use({{CHART, none.bytes}});
  Walk e{Map(10)};
  EXPECT_EQ(CH2_WARN_END_OF_LAYERS, ch2_CountLayers(&e.m));
}

// A layer whose features are the bodies given.
uint32_t OneLayer(File& f, const std::vector<std::pair<int, Bytes>>& records, uint8_t code = 88)
{
  // Features are written before the layer chain so that their address is known when LayerBody
  // needs it. The address returned is that of the chain, ready for Map().
  const uint32_t features = f.Here();
  // Bit 0x40 of the type is a marker of this helper: it is masked off before writing and only
  // drops VALID from the flags. The third argument changes from 1 to 2 once the body exceeds 255
  // bytes, the most that one byte can count.
  for (const auto& [type, body] : records) f.Record(type & 0x3F, body, body.size() > 255 ? 2 : 1, type & 0x40 ? 0 : VALID);
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = f.Here();
  f.Record(18, LayerBody(code, features, 0, 0, {{14, 0x80000000u, 0}}), 1, LayerFlags(0));
  f.Record(0, B32(0xFFFFFFFF));
  return chain;
}

const int DELETED = 0x40;

TEST(ChartFeatures, FiltersOfTheFeatureWalk)
{
  File f;
  f.Signature();
  const Bytes none = Attrs({});
  const uint32_t chain = OneLayer(f, {
                                         {40, PointBody(1, 0x35, none, 500, 500)},
                                         {40, PointBody(2, 0x0F, none, 200000, 500)},  // outside the view
                                         {40 | DELETED, PointBody(3, 0x0F, none, 500, 500)},
                                         {24, AreaOrLineBody({2000, 10, 3000, 20}, 4, 0x0F, none, Pointers({}))},
                                         {24, AreaOrLineBody({1000, 10, 4000, 20}, 5, 0x0F, none, Pointers({}))},
                                     });
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  // Without filter flags the deleted record 3 is still left out, while point 2, beyond the view,
  // comes through.
  EXPECT_EQ((std::vector<int>{1, 2, 4, 5}), Classes(w, 0));
  w.m.sChartView.ulViewOrigX = 3500;  // the first area lies wholly left of the drawing, the second straddles
  // The drawing now shows x 3,500 to 4,524. Area 4 ends at 3,000 and is dropped; area 5 reaches
  // 4,000 and stays. Point 1 at x 500 stays too: points are held against the metre rectangle,
  // which the new origin leaves unchanged.
  EXPECT_EQ((std::vector<int>{1, 5}), Classes(w, CH2_FILTER_VIEW));
  for (SINT level = 0; level < 8; level++) {
    w.m.sChartView.iZoomLevel = level;
    const std::vector<int> c = Classes(w, CH2_FILTER_ZOOM);
    // The zoom byte holds the lowest level in its high four bits and the highest in its low four,
    // so 0x35 admits levels 3 to 5. The other records carry 0x0F, levels 0 to 15, so the first
    // class tells whether record 1 passed.
    EXPECT_EQ(level >= 3 && level <= 5, !c.empty() && c[0] == 1) << level;
  }
  EXPECT_EQ(CH2_WARN_END_OF_FEATURES, ch2_GetFeature(&w.m, &w.l, &w.f, 0));
  EXPECT_EQ(LAYERSTATE_ENDOF_LAYER2, w.l.usCurrentState);
  LAYERCONTEXT2 none2{};
  EXPECT_EQ(CH2_ERR_NO_LAYER, ch2_GetFeature(&w.m, &none2, &w.f, 0));
}

TEST(ChartFeatures, ADeliveredFeatureCarriesItsLayersMaskAndUnit)
{
  File f;
  f.Signature();
  const uint32_t chain = OneLayer(f, {{40, PointBody(14, 0x0F, Attrs(B32(7)), 500, 600)}}, 140);
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&w.m, &w.l, TRUE));
  ASSERT_EQ(CH2_SUCCESS, ch2_GetFeature(&w.m, &w.l, &w.f, CH2_FILTER_VIEW));
  // The mask comes from the layer's row for class 14 written by OneLayer; the feature itself
  // supplies only the 4 bytes of data.
  EXPECT_EQ(0x80000000u, w.f.sAttributesPresentMask.ulAttributeBitMask1);
  EXPECT_EQ(2, w.f.ucUnitOfMeasure);
  EXPECT_EQ(4, w.f.usLengthOfAttributeData);
  EXPECT_EQ(500, w.f.sFeatureRecordInfo.lLongitudeCoordinates);
  EXPECT_EQ(600, w.f.sFeatureRecordInfo.lLatitudeCoordinates);
  EXPECT_EQ(500, w.f.sFeatureRecordInfo.lxViewCoordinates);
}

TEST(ChartFeatures, SoundingValues)
{
  struct Case {
    uint16_t word;
    double value;
  };
  // The top two bits choose the scale, 0.1, 1, 10 or 100, and the low 14 bits are a signed number.
  // 0x2001 has scale 0.1 and 8193 - 16384 = -8191, hence -819.1; 0xC003 is 3 times 100; 0xBFFF has
  // scale 10 and all 14 bits set, which is -1, hence -10.
  const Case cases[] = {{0x2001, -819.1}, {0x4005, 5.0}, {0xC003, 300.0}, {0x0000, 0.0}, {0xBFFF, -10.0}};
  File f;
  f.Signature();
  std::vector<std::pair<int, Bytes>> records;
  for (const Case& c : cases) records.push_back({44, SoundingBody(136, 0x0F, Attrs({}), c.word, 10, 10)});
  const uint32_t chain = OneLayer(f, records, 140);
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&w.m, &w.l, TRUE));
  for (const Case& c : cases) {
    ASSERT_EQ(CH2_SUCCESS, ch2_GetFeature(&w.m, &w.l, &w.f, 0));
    EXPECT_NEAR(c.value, w.f.sFeatureRecordInfo.fValue, 1e-9) << c.word;
  }
}

TEST(ChartFeatures, MultiplePointsAreMembersInIncreasingEasting)
{
  File f;
  f.Signature();
  const Bytes none = Attrs({});
  // x0 90,000: members at 95,000 (inside), 99,000 (inside), then 105,000 and 101,000 east of the view
  const Bytes straddling = Cat({B32(90000), B32(100), B16(20000), B16(10), B8(20), B8(0x0F), none, B16(5000), B16(1), none,
                                B16(9000), B16(2), none, B16(15000), B16(3), none, B16(11000), B16(4)});
  const Bytes inside = Cat({B32(1000), B32(100), B16(200), B16(10), B8(21), B8(0x0F), none, B16(10), B16(1), none, B16(20), B16(2)});
  // Type 41 repeats the class byte before each member's attributes and shares one zoom byte, which
  // therefore comes first; type 42 shares both class and zoom.
  const Bytes kind1 = Cat({B32(1000), B32(100), B16(200), B16(10), B8(0x0F), B8(22), none, B16(10), B16(1), B8(23), none,
                           B16(20), B16(2)});
  const uint32_t chain = OneLayer(f, {{42, straddling}, {42, inside}, {41, kind1}});
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  // The straddling record spans 90,000 to 110,000, so its members are tested one by one against
  // the edge at 100,000.
  EXPECT_EQ((std::vector<int>{20, 20, 21, 21, 22, 23}), Classes(w, CH2_FILTER_VIEW));
  EXPECT_EQ((std::vector<int>{20, 20, 20, 20, 21, 21, 22, 23}), Classes(w, 0));
  ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&w.m, &w.l, TRUE));
  ASSERT_EQ(CH2_SUCCESS, ch2_GetFeature(&w.m, &w.l, &w.f, CH2_FILTER_VIEW));
  // 90,000 + 5,000 and 100 + 1: the stored offsets are delivered as absolute coordinates.
  EXPECT_EQ(95000, w.f.sFeatureRecordInfo.lLongitudeCoordinates);
  EXPECT_EQ(101, w.f.sFeatureRecordInfo.lLatitudeCoordinates);
  EXPECT_FALSE(w.f.bIsFeatureRecord);
}

TEST(ChartFeatures, MultipleLinesAndAreasAndGroups)
{
  File f;
  f.Signature();
  const Bytes none = Attrs({});
  const Box box = {10, 10, 20, 20};
  const uint32_t features = f.Here();
  const uint32_t group = f.Record(19, GroupBody({5000, 5000, 6000, 6000}, 0));  // wholly outside the drawing
  f.Record(32, AreaOrLineBody(box, 30, 0x0F, none, Pointers({})));
  // This group's box is four 16-bit coordinates, so the skip address lies at offset 8. The line of
  // class 30 has its own box at 10 to 20, inside the drawing, so only the group accounts for its
  // absence under the view filter.
  f.Patch32(f.Body(group) + 8, f.Here());
  f.Record(33, Cat({BoxBytes(box), B8(31), B8(0x0F), none, Pointers({1, 2}), B8(0x00), none, Pointers({3})}));
  f.Record(34, Cat({BoxBytes(box), B8(32), B8(0x0F), none, Pointers({1}), none, Pointers({2})}));
  // Type 25 gives each member its own zoom byte, type 26 shares the first one. An area member
  // carries two pointer lists where a line has one, and an empty list is still written because the
  // next member starts right after it.
  f.Record(25, Cat({BoxBytes(box), B8(33), B8(0x0F), none, Pointers({1}), Pointers({}), B8(0x0F), none, Pointers({2}), Pointers({})}));
  f.Record(26, Cat({BoxBytes(box), B8(34), B8(0x0F), none, Pointers({1}), Pointers({9}), none, Pointers({2}), Pointers({})}));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = f.Here();
  f.Record(18, LayerBody(61, features));
  f.Record(0, B32(0xFFFFFFFF));
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  w.m.sChartView.iZoomLevel = 3;
  // the second kind-1 line member's zoom byte 0x00 fails the zoom test
  EXPECT_EQ((std::vector<int>{31, 32, 32, 33, 33, 34, 34}), Classes(w, CH2_FILTER_VIEW | CH2_FILTER_ZOOM));
  EXPECT_EQ((std::vector<int>{30, 31, 31, 32, 32, 33, 33, 34, 34}), Classes(w, 0));
  // a skip back to its own group ends the features
  f.Patch32(f.Body(group) + 8, group);
  Use({{CHART, f.bytes}});
  EXPECT_TRUE(Classes(w, CH2_FILTER_VIEW).empty());
}

TEST(ChartFeatures, RelationDataComesInBuffersOf128Pairs)
{
  File f;
  f.Signature();
  Bytes pairs;
  for (int i = 0; i < 128; i++) pairs = Cat({pairs, B8((uint32_t)i), B32(1000u + (uint32_t)i)});
  const uint32_t chain = OneLayer(f, {{54, Cat({B8(20), Attrs({}, 2), pairs})}, {40, PointBody(1, 0x0F, Attrs({}), 1, 1)}}, 160);
  Use({{CHART, f.bytes}});
  Walk w{Map(chain)};
  ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&w.m, &w.l, TRUE));
  ASSERT_EQ(CH2_SUCCESS, ch2_GetFeature(&w.m, &w.l, &w.f, CH2_FILTER_VIEW | CH2_FILTER_ZOOM));
  EXPECT_EQ(640, w.f.usLengthOfRelationData);
  static RELATIONBUFFER2 b;
  // An exactly filled buffer reports CH2_WARN_BUFFER_FULL though nothing is left, and the next
  // call succeeds with 0 pairs. A caller has to use the pairs of both results and stop at
  // CH2_SUCCESS.
  EXPECT_EQ(CH2_WARN_BUFFER_FULL, ch2_GetRelationData(CHART, &w.f, &b, TRUE));
  EXPECT_EQ(128, b.iNumOfPairs);
  EXPECT_EQ(1127u, b.sPair[127].ulValue);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetRelationData(CHART, &w.f, &b, FALSE));
  EXPECT_EQ(0, b.iNumOfPairs);
  ASSERT_EQ(CH2_SUCCESS, ch2_GetFeature(&w.m, &w.l, &w.f, 0));
  EXPECT_EQ(CH2_ERR_NOT_RELATION, ch2_GetRelationData(CHART, &w.f, &b, TRUE));
}

TEST(ChartFeatures, LayerCodesAndSwitches)
{
  EXPECT_EQ(2, ch2_GetLayerTypeFromLayerCode(38));
  EXPECT_EQ(36, ch2_GetLayerIDFromLayerCode(38));
  EXPECT_STREQ("Depth", ch2_GetLayerTextDescription(38));
  EXPECT_STREQ("Spot Sounding", ch2_GetLayerTextDescription(140));
  EXPECT_STREQ("", ch2_GetLayerTextDescription(141));
  MAPCONTEXT2 m{}, n{};
  ch2_SetAllLayersOff(&m);
  ch2_SetLayerOn(&m, 140);
  EXPECT_EQ(1, ch2_IsLayerOn(&m, 140));
  EXPECT_EQ(0, ch2_IsLayerOn(&m, 141));
  // 140 = 4 * 32 + 12, so its switch is bit 12 of the fifth word.
  EXPECT_EQ(1u << 12, m.ulLayerOnOffFlags[4]);
  ch2_CopyLayerOnOffFlags(&n, &m);
  ch2_SetLayerOff(&m, 140);
  EXPECT_EQ(0, ch2_IsLayerOn(&m, 140));
  EXPECT_EQ(1, ch2_IsLayerOn(&n, 140));
  ch2_SetAllLayersOn(&m);
  EXPECT_EQ(1, ch2_IsLayerOn(&m, 255));
}

TEST(ChartFeatures, RegionCodesAcrossTheDateLine)
{
  EXPECT_EQ(0, ch2_CheckPointAgainstRect(5, 5, 0, 0, 10, 10));
  EXPECT_EQ(1 + 4, ch2_CheckPointAgainstRect(11, 11, 0, 0, 10, 10));
  EXPECT_EQ(2 + 8, ch2_CheckPointAgainstRect(-1, -1, 0, 0, 10, 10));
  // a rectangle from 20,030,000 east to -20,030,000 holds -20,031,000
  EXPECT_EQ(0, ch2_CheckPointAgainstRectInMeter(-20031000, 0, 20030000, -10, -20030000, 10));
  // The left edge exceeds the right one, so the rectangle runs east over the date line, near
  // 20,037,500 m. -20,020,000 lies 10,000 m beyond its right edge and gets 4.
  EXPECT_EQ(4, ch2_CheckPointAgainstRectInMeter(-20020000, 0, 20030000, -10, -20030000, 10));
  // 2 means that the first box lies wholly inside the second, 1 that they overlap, 0 that they are
  // apart.
  EXPECT_EQ(2, ch2_CheckBoundingBoxesInMeters(1, 1, 2, 2, 0, 0, 10, 10));
  EXPECT_EQ(1, ch2_CheckBoundingBoxesInMeters(-1, 1, 2, 2, 0, 0, 10, 10));
  EXPECT_EQ(0, ch2_CheckBoundingBoxesInMeters(11, 1, 12, 2, 0, 0, 10, 10));
}

}  // namespace ch2_layer_test

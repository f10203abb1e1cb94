// Feature attributes: values of every storage type with their sentinels, one attribute by code,
// the attribute walk, display control, value texts and the view range; and the sample card's
// depth areas and lights read through the feature walk.
#include <gtest/gtest.h>

#include "ch2_reader.h"

namespace ch2_attribute_test {

using namespace ch2_test;
using namespace vendorchart;

// Checks how attribute values are decoded, found and walked, first on small byte strings built by
// hand and then on the sample card. Feature installs a byte string as the chart's content and
// returns a context whose mask bits say which of the class's listed attributes that string holds.
// The lookup by code and the walk are given that context, while the lower-level decoder gets a
// chart context whose address shows how much was read. The installed content is shared state, so a
// later Feature or Use call replaces what earlier contexts read from.
const SINT CHART = 9;
// These codes are indexes into the attribute catalogue, not positions in a class's list: DRVAL2 is
// code 83 but stands at position 2 of class 41.
enum : UINT16 { DRVAL1 = 82, DRVAL2 = 83, VALSOU = 143, UNIQID = 191, OBJNAM = 109, BCNSHP = 1, COLOUR = 72, DATEND = 80,
                ORIENT = 110, DSPCNT = 164, CATWRK = 70 };

// A feature of a class whose masks have the positions set, over the attribute data.
FEATURECONTEXT2 Feature(UCHAR cls, std::initializer_list<int> positions, const Bytes& data, UCHAR unit = 0)
{
  Use({{CHART, data}});
  FEATURECONTEXT2 f{};
  f.sFeatureRecordInfo.ucS57Type = cls;
  // Position 0 is the highest bit of the first mask and position 32 the highest bit of the second.
  // Position 33, for example, sets 1u << 30 in the second mask. Positions must stay within 0 to
  // 63.
  for (int p : positions) (p < 32 ? f.sAttributesPresentMask.ulAttributeBitMask1 : f.sAttributesPresentMask.ulAttributeBitMask2) |= 1u << (31 - p % 32);
  f.usLengthOfAttributeData = (UINT16)data.size();
  f.ucUnitOfMeasure = unit;
  return f;
}

TEST(ChartAttributes, OneAttributeByCode)
{
  // Values lie in list order without codes of their own, so only the mask tells which is which:
  // uniqid 100, DRVAL1 10 and DRVAL2 50. With divisor 10 the last one is delivered as 5.0.
  const Bytes depths = Cat({B32(100), B32(10), B32(50)});
  FEATURECONTEXT2 f = Feature(41, {0, 1, 2}, depths);
  ATTRIBUTEINFO2 a{};
  EXPECT_EQ(CH2_SUCCESS, ch2_GetSpecificAttribute(&CHART, &f, &a, DRVAL2));
  EXPECT_EQ(CH2_ATTR_REAL, a.ucAttributeType);
  EXPECT_DOUBLE_EQ(5.0, a.uAttributeValue.fFloat);
  // The feature was built with unit 0, so the unit comes from the catalogue entry, which has 2 for
  // DRVAL2.
  EXPECT_EQ(2, a.ucUnitOfMeasure);
  // Asking for position 0 after position 2 shows that a lookup by code starts from the head of the
  // data and doesn't go on from the last one.
  EXPECT_EQ(CH2_SUCCESS, ch2_GetSpecificAttribute(&CHART, &f, &a, UNIQID));
  EXPECT_EQ(CH2_ATTR_UNSIGNED, a.ucAttributeType);
  EXPECT_EQ(100u, a.uAttributeValue.ulUnsignedInteger);
  // in a layer in feet the depth comes with the layer's unit
  f.ucUnitOfMeasure = 3;
  EXPECT_EQ(CH2_SUCCESS, ch2_GetSpecificAttribute(&CHART, &f, &a, DRVAL1));
  EXPECT_EQ(3, a.ucUnitOfMeasure);
  struct Row {
    const char* what;
    FEATURECONTEXT2 f;
    UINT16 code;
    ERRORCODE result;
  };
  Bytes d = depths;
  // DEPARE lists eleven attributes, positions 0 to 10, so bit 11 has no entry. It comes after
  // position 2 in the walk and so doesn't keep DRVAL2 from being found. Two results must be kept
  // apart here: no attribute data at all, and data that lacks the wanted code.
  const Row rows[] = {
      {"no attribute data", Feature(41, {0}, {}), UNIQID, CH2_WARN_NO_ATTRIBUTES},
      {"not in the class's list", Feature(41, {0, 1, 2}, d), CATWRK, CH2_WARN_ATTRIBUTE_ABSENT},
      {"its bit clear", Feature(41, {0, 2}, d), DRVAL1, CH2_WARN_ATTRIBUTE_ABSENT},
      // OBSTRN: uniqid, CATOBS ... VALSOU at 17; a C type never occurs, so a list entry of 0 is
      // passed over and a missing value ends the walk
      {"a set bit with no list entry before the code", Feature(41, {0, 11, 2}, d), DRVAL2, CH2_SUCCESS},
      {"a set bit in the walk but the code's own clear", Feature(41, {0, 1}, d), DRVAL2, CH2_WARN_ATTRIBUTE_ABSENT},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The lookup takes a context it may change, so it gets a copy and the table stays const.
    FEATURECONTEXT2 g = r.f;
    // Building the rows installed several contents in turn, so the depths are put back for each
    // lookup. The first row still has a data length of 0 and must end on that, although bytes are
    // there.
    Use({{CHART, d}});
    EXPECT_EQ(r.result, ch2_GetSpecificAttribute(&CHART, &g, &a, r.code));
  }
  // VALSOU of OBSTRN (position 16: divisor 100) stored unknown
  Bytes obstrn = Cat({B32(7), B32(0x7FFFFFFF)});
  FEATURECONTEXT2 o = Feature(96, {0, 16}, obstrn, 3);
  EXPECT_EQ(CH2_WARN_VALUE_UNKNOWN, ch2_GetSpecificAttribute(&CHART, &o, &a, VALSOU));
  EXPECT_EQ(3, a.ucUnitOfMeasure);
  // An unknown value still arrives scaled, here as 21474836.47, so a caller has to look at the
  // result code before using the number.
  EXPECT_EQ(0x7FFFFFFF / 100.0, a.uAttributeValue.fFloat);
}

TEST(ChartAttributes, EveryStorageTypeWithItsSentinels)
{
  struct Row {
    UINT16 code;
    Bytes data;
    ERRORCODE result;
    UCHAR type;
    double value;  // the number delivered (count for texts and lists)
    UINT32 bytes;  // read
  };
  // A sentinel gives a warning but is still delivered and its bytes are still consumed, while an
  // error delivers type none and reads nothing. The sentinels depend on the storage type: resource
  // ids use the low values 1 and 2, counted texts use 255 and 254 in the count byte, and the
  // signed 16-bit type uses 0x7FFF.
  const Row rows[] = {
      {UNIQID, B32(100), CH2_SUCCESS, CH2_ATTR_UNSIGNED, 100, 4},
      {UNIQID, B32(0xFFFFFFFF), CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_UNSIGNED, 4294967295.0, 4},
      {UNIQID, B32(0xFFFFFFFE), CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_UNSIGNED, 4294967294.0, 4},
      {DATEND, CountedText("2026"), CH2_SUCCESS, CH2_ATTR_TEXT, 4, 5},
      {DATEND, B8(255), CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_TEXT, 255, 1},
      {DATEND, B8(254), CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_TEXT, 254, 1},
      {COLOUR, Counted({1, 3, 4}), CH2_SUCCESS, CH2_ATTR_LIST, 3, 4},
      {OBJNAM, B16(10), CH2_SUCCESS, CH2_ATTR_RESOURCE_ID, 10, 2},
      {OBJNAM, B16(1), CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_RESOURCE_ID, 1, 2},
      {OBJNAM, B16(2), CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_RESOURCE_ID, 2, 2},
      {BCNSHP, B8(3), CH2_SUCCESS, CH2_ATTR_ENUM, 3, 1},
      {BCNSHP, B8(254), CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_ENUM, 254, 1},
      {193, B16(2), CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_WORD, 2, 2},                // atrb1 G
      {137, B16(125), CH2_SUCCESS, CH2_ATTR_REAL, 12.5, 2},                             // VALACM H
      {137, B16(0x7FFF), CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_REAL, 0x7FFF / 10.0, 2},
      {215, B32((uint32_t)-7), CH2_SUCCESS, CH2_ATTR_SIGNED, -7, 4},                    // ofsetx I
      {ORIENT, B16(4500), CH2_SUCCESS, CH2_ATTR_REAL, 45, 2},                           // J, divisor 100
      {ORIENT, B16(0xFFFE), CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_REAL, 655.34, 2},
      {85, B32(123), CH2_SUCCESS, CH2_ATTR_REAL, 12.3, 4},                              // ELEVAT K
      {DRVAL1, B32((uint32_t)-25), CH2_SUCCESS, CH2_ATTR_REAL, -2.5, 4},                // M
      {244, B16(0xFFFF), CH2_SUCCESS, CH2_ATTR_SIGNED, 65535, 2},                       // onsnos N: no sentinels
      {188, B16(0xFFFF), CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_UNSIGNED, 65535, 2},          // sourid O
      {182, B32(1), CH2_ERR_ATTRIBUTE_TYPE, CH2_ATTR_NONE, 0, 0},                       // realen F
      {0, B32(1), CH2_ERR_ATTRIBUTE_TYPE, CH2_ATTR_NONE, 0, 0},
      {300, B32(1), CH2_ERR_ATTRIBUTE_CODE, CH2_ATTR_NONE, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    // No mask bits are set because this decoder works from the code and the current address alone.
    const FEATURECONTEXT2 f = Feature(41, {}, r.data);
    // The address starts at 0, so after the call it equals the number of bytes read. An attribute
    // walk relies on that figure being right, even for sentinels, to find the next value.
    CHARTCONTEXT2 c = {CHART, 0, CH2_READ_FEATURES};
    // A fresh output for each row keeps the type of an earlier row from passing as this one's.
    ATTRIBUTEINFO2 a{};
    EXPECT_EQ(r.result, GetAttributeIntoAttributeInfo(&c, &f, r.code, &a));
    EXPECT_EQ(r.type, a.ucAttributeType);
    EXPECT_EQ(r.bytes, c.Address);
    const auto& v = a.uAttributeValue;
    switch (a.ucAttributeType) {
      case CH2_ATTR_UNSIGNED: EXPECT_EQ(r.value, (double)v.ulUnsignedInteger); break;
      case CH2_ATTR_SIGNED:
      case CH2_ATTR_WORD: EXPECT_EQ(r.value, (double)v.slSignedInteger); break;
      case CH2_ATTR_REAL: EXPECT_NEAR(r.value, v.fFloat, 1e-9); break;
      // For a sentinel the count holds 255 or 254 although no characters follow, so it is a length
      // only when the call succeeded.
      case CH2_ATTR_TEXT: EXPECT_EQ(r.value, v.sString.iNoOfCharsInString); break;
      case CH2_ATTR_LIST: EXPECT_EQ(r.value, v.sList.iNoInList); break;
      case CH2_ATTR_RESOURCE_ID: EXPECT_EQ(r.value, (double)v.ulResourceId); break;
      case CH2_ATTR_ENUM: EXPECT_EQ(r.value, v.ucEnum); break;
      // Rows that end in an error carry no value, and their type has been compared already.
      default: break;
    }
  }
}

TEST(ChartAttributes, DisplayControlRepeatsAndDecodes)
{
  // zoom levels 2 to 4: an entry, a repeat, an entry (11 bytes)
  const Bytes d = Cat({DisplayEntry(0xB5, 0x0A2D, -3, 4), B8(0xFF), DisplayEntry(0x12, 0x0201, 1, 2)});
  FEATURECONTEXT2 f = Feature(41, {}, d);
  // The data holds no entry count; it follows from the zoom range, both ends included: 4 - 2 + 1 =
  // 3.
  f.sFeatureRecordInfo.cMinZoomLevel = 2;
  f.sFeatureRecordInfo.cMaxZoomLevel = 4;
  CHARTCONTEXT2 c = {CHART, 0, CH2_READ_FEATURES};
  ATTRIBUTEINFO2 a{};
  ASSERT_EQ(CH2_SUCCESS, GetAttributeIntoAttributeInfo(&c, &f, DSPCNT, &a));
  EXPECT_EQ(11u, c.Address);
  const auto& dc = a.uAttributeValue.sDisplayControl;
  ASSERT_EQ(3, dc.iNoInDisplayControl);
  EXPECT_EQ(dc.sForZoomLevel[0].iSymbolSizeAndRotation, dc.sForZoomLevel[1].iSymbolSizeAndRotation);
  // Entries are indexed from the lowest zoom level of the feature, so index 2 is level 4 here.
  EXPECT_EQ(0x12, dc.sForZoomLevel[2].ucDirectionAlignmentAndJustification);
  SINT dir, align, just, top, size, rot, ox, oy;
  ch2_DecodeAttributeDisplayControl(&dc.sForZoomLevel[0], &dir, &align, &just, &top, &size, &rot, &ox, &oy);
  // 0xB5 is 1 01 101 01 in binary, which read from the low end gives direction 1, alignment 5,
  // justification 1 and top 1. 0x0A2D is 5 * 512 + 45, so the size lies above the nine bits of the
  // rotation.
  EXPECT_EQ((std::vector<SINT>{1, 5, 1, 1, 5, 45, -3, 4}), (std::vector<SINT>{dir, align, just, top, size, rot, ox, oy}));
  // more levels than the output holds: all read, 16 kept
  Bytes many;
  for (int i = 0; i < 20; i++) many = Cat({many, DisplayEntry(1, 2, 3, 4)});
  f = Feature(41, {}, many);
  f.sFeatureRecordInfo.cMinZoomLevel = 0;
  f.sFeatureRecordInfo.cMaxZoomLevel = 19;
  // The context is reset because the first read left its address at 11, which would be the middle
  // of an entry in the new data.
  c = CHARTCONTEXT2{CHART, 0, CH2_READ_FEATURES};
  ASSERT_EQ(CH2_SUCCESS, GetAttributeIntoAttributeInfo(&c, &f, DSPCNT, &a));
  // All 20 entries of 5 bytes must be consumed even though only 16 are kept, or an attribute
  // behind them would be read from the wrong place.
  EXPECT_EQ(100u, c.Address);
  EXPECT_EQ(16, a.uAttributeValue.sDisplayControl.iNoInDisplayControl);
}

TEST(ChartAttributes, TheWalkOverAFeaturesAttributes)
{
  // DEPARE positions 0 and 33 (no list entry at 33): uniqid, then the position's error
  FEATURECONTEXT2 f = Feature(41, {0, 33}, B32(5));
  ATTRIBUTEINFO2 a{};
  EXPECT_EQ(CH2_SUCCESS, ch2_GetAttribute(&CHART, &f, &a, TRUE));
  EXPECT_EQ(UNIQID, a.usAttributeCode);
  EXPECT_EQ(CH2_ERR_ATTRIBUTE_POSITION, ch2_GetAttribute(&CHART, &f, &a, FALSE));
  // The failing position is recorded as visited, so the next call moves past it and ends the walk
  // instead of giving the same error for ever.
  EXPECT_EQ(33, f.slCurrentAttributePosition);
  EXPECT_EQ(CH2_WARN_NO_MORE_ATTRIBUTES, ch2_GetAttribute(&CHART, &f, &a, FALSE));
  // the walk keeps its own place: a lookup by code between steps leaves it
  f = Feature(41, {0, 1, 2}, Cat({B32(1), B32(20), B32(30)}));
  EXPECT_EQ(CH2_SUCCESS, ch2_GetAttribute(&CHART, &f, &a, TRUE));
  EXPECT_EQ(CH2_SUCCESS, ch2_GetSpecificAttribute(&CHART, &f, &a, DRVAL2));
  EXPECT_EQ(CH2_SUCCESS, ch2_GetAttribute(&CHART, &f, &a, FALSE));
  EXPECT_EQ(DRVAL1, a.usAttributeCode);
  EXPECT_DOUBLE_EQ(2.0, a.uAttributeValue.fFloat);
}

TEST(ChartAttributes, ValueTextsAndCatalogueLookups)
{
  EXPECT_STREQ("Stake, pole, perch, post", ch2_GetAttributeEnumText(BCNSHP, 1));
  EXPECT_STREQ("Data not available", ch2_GetAttributeEnumText(BCNSHP, 254));
  EXPECT_STREQ("Unknown", ch2_GetAttributeEnumText(BCNSHP, 255));
  EXPECT_EQ(nullptr, ch2_GetAttributeEnumText(OBJNAM, 1));
  // Enum values count from 1, so 0 has no text, just like an attribute without a text range or a
  // code outside the table.
  EXPECT_EQ(nullptr, ch2_GetAttributeEnumText(BCNSHP, 0));
  EXPECT_EQ(nullptr, ch2_GetAttributeEnumText(400, 1));
  EXPECT_EQ(2, ch2_PositionOfAttributeInList(41, DRVAL2));
  // Absence is -1 because 0 is a real position, that of uniqid.
  EXPECT_EQ(-1, ch2_PositionOfAttributeInList(41, CATWRK));
  EXPECT_EQ(0, ch2_AttributeAtPositionForS57(41, 64));
  EXPECT_EQ(UNIQID, ch2_AttributeAtPositionForS57(41, 0));
  EXPECT_EQ('M', ch2_GetAttributeStorageType(DRVAL1));
  EXPECT_EQ(0, ch2_GetAttributeStorageType(258));
  SINT div = 0;
  UCHAR unit = 0, b = 0;
  EXPECT_EQ(0, ch2_GetAttributeDetailsFromAttributeCode(VALSOU, &div, &unit, &b));
  EXPECT_EQ((std::vector<int>{100, 2, 2}), (std::vector<int>{div, unit, b}));
  EXPECT_EQ(-1, ch2_GetAttributeDetailsFromAttributeCode(259, &div, &unit, &b));
  EXPECT_STREQ("DRVAL2", ch2_GetAttributeCodeTextPointer(DRVAL2));
  EXPECT_EQ(nullptr, ch2_GetAttributeTextDescription(0));
  EXPECT_STREQ("DEPARE", ch2_GetS57CodeTextPointer(41));
}

TEST(ChartAttributes, TheViewRangeSnapsToItsSteps)
{
  MAPCONTEXT2 m{};
  m.sMapHeader.iMapId = 0;
  // 0.09375 and 0.1875 lie halfway between two fractional steps and go to the lower one, whereas
  // 2.5 goes up to 3. A result of 0 is a proper one: 0.4 gives it.
  const std::pair<double, double> rows[] = {{0.03, 0.03125}, {0.09375, 0.0625}, {0.19, 0.25}, {0.4, 0}, {0.7, 1},
                                            {1.06, 1},       {2.5, 3},          {0, 0},       {0.1875, 0.125}};
  for (auto [r, want] : rows) {
    m.sMapView.fRange = r;
    // Starting from -1 shows that a result of 0 was really written.
    DOUBLE got = -1;
    EXPECT_EQ(CH2_SUCCESS, ctk2r_GetViewRange(&m, &got));
    EXPECT_EQ(want, got) << r;
  }
  m.sMapHeader.iMapId = -1;
  DOUBLE kept = 7;
  EXPECT_EQ(CH2_ERR_NO_MAP_SELECTED, ctk2r_GetViewRange(&m, &kept));
  EXPECT_EQ(7, kept);
}

TEST(ChartAttributes, TheSampleCardsDepthsAndLights)
{
  const Bytes card = SampleCard();
  Use({{CHART, card}});
  CHARTCONFIG2 config{CHART, TRUE, 2, ADDRESSBLOCK2{0xFFFFFFFF, 0}};
  MAPHEADER2 headers[4]{};
  // The capacity of 4 must match the headers array, which the test owns and the directory only
  // points to.
  MAPDIRECTORY2 dir{0, 4, headers};
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&config, &dir, nullptr));
  MAPCONTEXT2 m{};
  const MAPHEADER2& h = headers[0];
  ch2_SetMapHeader(&m, &h);
  // The view is set to the borders of the whole map so that no layer falls outside it.
  m.sMapView.sLeftBottomInMM = POINT{h.slLeftInMercatorMeters, h.slBottomInMercatorMeters};
  m.sMapView.sRightTopInMM = POINT{h.slRightInMercatorMeters, h.slTopInMercatorMeters};
  LAYERCONTEXT2 l{};
  FEATURECONTEXT2 f{};
  ATTRIBUTEINFO2 a{};
  std::vector<std::pair<double, int>> depths;  // DRVAL1 and its unit
  std::vector<ERRORCODE> drval2;
  int lights = 0;
  for (BOOL first = TRUE; ch2_GetLayer(&m, &l, first) == CH2_SUCCESS; first = FALSE)
    while (ch2_GetFeature(&m, &l, &f, 0) == CH2_SUCCESS) {
      if (f.sFeatureRecordInfo.ucS57Type == 41) {
        ASSERT_EQ(CH2_SUCCESS, ch2_GetSpecificAttribute(&m, &f, &a, DRVAL1));
        depths.push_back({a.uAttributeValue.fFloat, a.ucUnitOfMeasure});
        // The result is kept instead of the value, since the second area's DRVAL2 is unknown.
        drval2.push_back(ch2_GetSpecificAttribute(&m, &f, &a, DRVAL2));
      }
      if (f.sFeatureRecordInfo.ucS57Type == 71) {
        lights++;
        EXPECT_EQ(CH2_SUCCESS, ch2_GetSpecificAttribute(&m, &f, &a, COLOUR));
        EXPECT_EQ((std::vector<UCHAR>{1, 3}), std::vector<UCHAR>(a.uAttributeValue.sList.ucAttributeListValue,
                                                                 a.uAttributeValue.sList.ucAttributeListValue + 2));
        EXPECT_EQ(CH2_WARN_VALUE_UNKNOWN, ch2_GetSpecificAttribute(&m, &f, &a, 90));  // HEIGHT
        EXPECT_EQ(CH2_SUCCESS, ch2_GetSpecificAttribute(&m, &f, &a, OBJNAM));
        EXPECT_EQ(10u, a.uAttributeValue.ulResourceId);
        EXPECT_EQ(CH2_WARN_VALUE_NOT_AVAILABLE, ch2_GetSpecificAttribute(&m, &f, &a, 142));  // VALNMR
        // every attribute of the light in turn
        int n = 0;
        // The limit of 70 is above the 64 positions the masks can hold, so it stops just a walk
        // that fails to end. Warnings count as steps too.
        for (ERRORCODE e = ch2_GetAttribute(&m, &f, &a, TRUE); e != CH2_WARN_NO_MORE_ATTRIBUTES && n < 70;
             e = ch2_GetAttribute(&m, &f, &a, FALSE))
          n++;
        EXPECT_EQ(9, n);
      }
    }
  EXPECT_EQ((std::vector<std::pair<double, int>>{{10, 2}, {30, 3}}), depths);
  EXPECT_EQ((std::vector<ERRORCODE>{CH2_SUCCESS, CH2_WARN_VALUE_UNKNOWN}), drval2);
  EXPECT_EQ(2, lights);
}

}  // namespace ch2_attribute_test

// The object-info list: found features loaded with their attributes, masters with the lights,
// fog signals and topmarks after them, the descriptor limits, and the attribute getters.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ch2_reader.h"
#include "xp_nlstr.h"
#include "xp_store.h"

namespace ch2_objectinfo_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 6;
// Attribute codes and class codes share the uiObjCode column of a descriptor, so a code alone does
// not tell which it is; the low four bits of ucObjType do, 0 for a class and 1 for a value.
enum : UINT16 { UNIQID = 191, COLOUR = 72, LITCHR = 101, SIGPER = 128, VALNMR = 142, MARSYS = 103, DATEND = 80, HEIGHT = 90 };
enum : UCHAR { BOYLAT = 14, LIGHTS = 71, FOGSIG = 56, TOPMAR = 143, DEPARE = 41, WRECKS = 159, SBDARE = 126 };

// Features over one file of attribute data, each its attributes in list order.
struct Chart {
  // The attribute bytes of all features lie one after the other in this one buffer, and each
  // feature holds its start address and length in it. The buffer becomes the chart file in Load().
  Bytes data;
  std::vector<FEATURECONTEXT2> features;
  void Add(UCHAR cls, std::vector<std::pair<UINT16, Bytes>> attrs, BOOL group = FALSE)
  {
    FEATURECONTEXT2 f{};
    f.sFeatureRecordInfo.ucS57Type = cls;
    f.sFeatureRecordInfo.bGroupFlag = group;
    // Attribute bytes carry no codes of their own: a reader pairs them with the mask bits in the
    // order of the class's list. A test may name attributes in any order, so they are sorted into
    // list order first; otherwise values would be read as those of other attributes.
    std::sort(attrs.begin(), attrs.end(), [&](const auto& a, const auto& b) {
      return ch2_PositionOfAttributeInList(cls, a.first) < ch2_PositionOfAttributeInList(cls, b.first);
    });
    // The address has to be taken before the bytes are appended, since the length below is the
    // growth of the buffer from here.
    f.ulAddressOfStartOfAttributes = (UINT32)data.size();
    for (const auto& [code, bytes] : attrs) {
      // The position selects the mask bit, counted from the top: 0 gives bit 31 of the first mask,
      // 33 would give bit 30 of the second. A code that the class does not have comes back
      // negative and is reported by the check below.
      const SINT p = ch2_PositionOfAttributeInList(cls, code);
      EXPECT_GE(p, 0) << (int)cls << " " << code;
      (p < 32 ? f.sAttributesPresentMask.ulAttributeBitMask1 : f.sAttributesPresentMask.ulAttributeBitMask2) |= 1u << (31 - p % 32);
      data.insert(data.end(), bytes.begin(), bytes.end());
    }
    f.usLengthOfAttributeData = (UINT16)(data.size() - f.ulAddressOfStartOfAttributes);
    features.push_back(f);
  }
  // Loads every feature into the list in order.
  void Load(XP_OBJSLIST_CONTEXT* l)
  {
    Use({{CHART, data}});
    MAPCONTEXT2 m{};
    m.sRecordContext.sChartContext.ChartId = CHART;
    // The list is shared by the tests, so the objects of the one before have to be cleared first.
    xp_reset_objectinfo_list(l);
    for (const FEATURECONTEXT2& f : features) {
      // The feature travels to the loader inside the list context, not as an argument. XP_SUCCESS
      // is expected for each feature, even one that is dropped after a read error or that finds
      // the list full, so tests must look at the list itself to see what was stored.
      l->sFeatureCtx = f;
      ASSERT_EQ(XP_SUCCESS, xp_load_object_info(&m, l, 1));
    }
  }
};

XP_OBJSLIST_CONTEXT* List()
{
  static XP_OBJSLIST_CONTEXT* s_list = new XP_OBJSLIST_CONTEXT;  // one record for the program, as the unit keeps it
  // References into the record, such as o and d in the tests, show other contents after the next
  // Load().
  return s_list;
}

// Each object gets its own number, so a test can tell which features were stored and which were
// left out.
std::pair<UINT16, Bytes> Uid(uint32_t id) { return {UNIQID, B32(id)}; }

TEST(ChartObjectInfo, ABuoyAndItsLightInOneDescriptor)
{
  Chart c;
  // The group flag TRUE says that more members follow. The light has FALSE and so ends the group,
  // and the area after it becomes an object of its own.
  c.Add(BOYLAT, {Uid(1), {COLOUR, Counted({3})}}, TRUE);
  c.Add(LIGHTS, {Uid(2), {COLOUR, Counted({1, 3})}, {LITCHR, B8(2)}, {SIGPER, B16(250)}});
  c.Add(DEPARE, {Uid(3)});
  XP_OBJSLIST_CONTEXT* l = List();
  c.Load(l);
  const XP_OBJSLIST_INFO& o = l->sObjsInfo;
  ASSERT_EQ(2, o.iMaxLines);
  const XP_OBJ_DESCR& d = o.sObjDescr[0];
  // The descriptor is one flat table: a class entry, that class's attributes, then the slave's
  // class entry and its attributes. By index, the buoy has 0 to 2 and the light 3 to 7.
  const std::vector<std::pair<UINT16, UCHAR>> want = {{BOYLAT, 0}, {UNIQID, 1}, {COLOUR, 1}, {LIGHTS, 0},
                                                      {UNIQID, 1}, {COLOUR, 1}, {LITCHR, 1}, {SIGPER, 1}};
  ASSERT_EQ((SINT)want.size(), d.iMaxLines);
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(want[i].first, d.uiObjCode[i]) << i;
    // The high four bits of ucObjType hold the unit of measure, so they are masked off before the
    // kind is compared.
    EXPECT_EQ(want[i].second, d.ucObjType[i] & 0x0F) << i;
  }
  EXPECT_EQ(1, d.sMasterRelationInfo.isMaster);
  EXPECT_EQ(1, d.sMasterRelationInfo.ucNoofSlaves);
  EXPECT_EQ(1, d.sMasterRelationInfo.isLightPresent);
  EXPECT_EQ(0, d.sMasterRelationInfo.isFogSignalPresent);
  // This counts the slaves met, without the master: the light alone makes 1.
  EXPECT_EQ(1, o.sPointLayerData[0].ucNoOfObjectsInGroup);
  EXPECT_EQ(1, o.sPointLayerData[0].isValidGroup);
  EXPECT_EQ(DEPARE, o.sObjDescr[1].uiObjCode[0]);
  EXPECT_EQ(0, o.sObjDescr[1].sMasterRelationInfo.isMaster);
  EXPECT_EQ(0, xp_GetObjectLoadingState());

  // the buoy's attribute search stops at the light's class entry; asked with class 71 it finds
  // the light's COLOUR though the buoy has one
  SINT at = 0, flag = 0;
  // When nothing is found, the index is where the search stopped, here 3, the light's class entry.
  // It must not be used as a match while the flag is 0.
  xp_search_attrib_code(BOYLAT, LITCHR, &d, &at, &flag);
  EXPECT_EQ(0, flag);
  EXPECT_EQ(3, at);
  xp_search_attrib_code(BOYLAT, COLOUR, &d, &at, &flag);
  EXPECT_EQ(1, flag);
  EXPECT_EQ(2, at);
  // Searching starts behind the class entry 71 at index 3 and so reaches COLOUR at 5. Its two
  // values, 1 and 3, tell it from the buoy's single 3.
  xp_search_attrib_code(LIGHTS, COLOUR, &d, &at, &flag);
  EXPECT_EQ(1, flag);
  EXPECT_EQ(5, at);
  EXPECT_EQ(2, d.unObjValue[at].unAttributeValue.sList.iNoInList);
  xp_search_attrib_code(LIGHTS, COLOUR, &o.sObjDescr[50], &at, &flag);  // an empty descriptor
  EXPECT_EQ(0, flag);
  EXPECT_EQ(-1, at);

  // the light's values
  SINT f1 = 9, f2 = 9, f3 = 9, f4 = 9;
  UCHAR litchr = 0;
  XP_OBJECT_VALUE colour{};
  // The outputs come in pairs, a flag before its value. The flags start at 9 so that a flag left
  // unwritten would show, and valnmr starts at -7 to show that an absent attribute leaves its
  // value alone. SIGPER is stored in hundredths, so 250 reads as 2.5.
  FLOAT sigper = 0, valnmr = -7;
  xp_get_light_attrib_values(&f1, &litchr, &f2, &colour, &f3, &sigper, &f4, &valnmr, &d);
  EXPECT_EQ(1, f1);
  EXPECT_EQ(2, litchr);
  EXPECT_EQ(1, f2);
  EXPECT_EQ(CH2_ATTR_LIST, colour.ucAttributeType);
  EXPECT_EQ(1, colour.unAttributeValue.sList.ucAttributeListValue[0]);
  EXPECT_EQ(1, f3);
  EXPECT_DOUBLE_EQ(2.5, sigper);
  EXPECT_EQ(0, f4);
  EXPECT_EQ(-7, valnmr);  // absent: untouched
}

TEST(ChartObjectInfo, GroupsCloseAndSecondSlavesAreLeftOut)
{
  Chart c;
  c.Add(BOYLAT, {Uid(1)}, TRUE);
  c.Add(DEPARE, {Uid(2)});  // no slave: the buoy's group closes, the area is its own object
  c.Add(WRECKS, {Uid(3)}, TRUE);
  // Each slave carries TRUE until the topmark, so the wreck's group stays open across all four of
  // them.
  c.Add(LIGHTS, {Uid(4)}, TRUE);
  c.Add(LIGHTS, {Uid(5)}, TRUE);  // a second light: not stored, the group invalid
  c.Add(FOGSIG, {Uid(6)}, TRUE);
  c.Add(TOPMAR, {Uid(7)});
  XP_OBJSLIST_CONTEXT* l = List();
  c.Load(l);
  const XP_OBJSLIST_INFO& o = l->sObjsInfo;
  ASSERT_EQ(3, o.iMaxLines);
  EXPECT_EQ(2, o.sObjDescr[0].iMaxLines);
  EXPECT_EQ(0, o.sObjDescr[0].sMasterRelationInfo.ucNoofSlaves);
  EXPECT_EQ(DEPARE, o.sObjDescr[1].uiObjCode[0]);
  const XP_OBJ_DESCR& w = o.sObjDescr[2];
  EXPECT_EQ(WRECKS, w.uiObjCode[0]);
  EXPECT_EQ(3, w.sMasterRelationInfo.ucNoofSlaves);
  EXPECT_EQ(1, w.sMasterRelationInfo.isLightPresent);
  EXPECT_EQ(1, w.sMasterRelationInfo.isFogSignalPresent);
  EXPECT_EQ(1, w.sMasterRelationInfo.isTopMarkPresent);
  EXPECT_EQ(0, o.sPointLayerData[2].isValidGroup);
  // All four slaves met are counted here, including the second light, while ucNoofSlaves counts
  // the three that were stored.
  EXPECT_EQ(4, o.sPointLayerData[2].ucNoOfObjectsInGroup);
  EXPECT_EQ(8, w.iMaxLines);  // 4 class entries, 4 uniqids: the second light's not among them
  std::vector<ULONG> uids;
  for (SINT i = 0; i < w.iMaxLines; i++)
    if (w.uiObjCode[i] == UNIQID) uids.push_back(w.unObjValue[i].unAttributeValue.ulUnsignedInteger);
  EXPECT_EQ((std::vector<ULONG>{3, 4, 6, 7}), uids);
}

TEST(ChartObjectInfo, ValuesSentinelsAndLimits)
{
  Chart c;
  // a light: its height unknown, its range not available (both skipped when loading), MARSYS
  // 11 never stored; a date text of 20 characters keeps 15 and says 20
  c.Add(LIGHTS, {Uid(1), {VALNMR, B16(0xFFFE)}, {HEIGHT, B16(0xFFFF)}, {DATEND, CountedText("A name of twenty ch.")}});
  c.Add(BOYLAT, {Uid(2), {MARSYS, B8(11)}});
  c.Add(BOYLAT, {Uid(3), {MARSYS, B8(2)}});
  XP_OBJSLIST_CONTEXT* l = List();
  c.Load(l);
  const XP_OBJSLIST_INFO& o = l->sObjsInfo;
  ASSERT_EQ(3, o.iMaxLines);
  const XP_OBJ_DESCR& light = o.sObjDescr[0];
  ASSERT_EQ(3, light.iMaxLines);  // class, uniqid, DATEND
  EXPECT_EQ(DATEND, light.uiObjCode[2]);
  // The text length remains that of the chart, 20, although only 15 characters are kept. Code that
  // copies the text has to limit itself to the kept characters and not rely on this length.
  EXPECT_EQ(20, light.unObjValue[2].unAttributeValue.sString.iNoOfCharsInString);
  EXPECT_EQ(0, memcmp("A name of twent", light.unObjValue[2].unAttributeValue.sString.cString, 15));
  EXPECT_EQ(2, o.sObjDescr[1].iMaxLines);  // class and uniqid
  EXPECT_EQ(3, o.sObjDescr[2].iMaxLines);

  // the storing of one attribute, by read result and value type
  static XP_OBJ_DESCR d;
  memset(&d, 0, sizeof d);
  ATTRIBUTEINFO2 a{};
  a.usAttributeCode = HEIGHT;
  EXPECT_EQ(XP_SUCCESS, xp_load_attributes(&d, &a, CH2_WARN_VALUE_UNKNOWN));
  EXPECT_EQ(XP_SUCCESS, xp_load_attributes(&d, &a, CH2_WARN_VALUE_NOT_AVAILABLE));
  EXPECT_EQ(XP_KIND_UNKNOWN, d.ucObjType[0]);
  EXPECT_EQ(1u, d.unObjValue[0].unAttributeValue.ulUnsignedInteger);
  EXPECT_EQ(XP_KIND_NOT_AVAILABLE, d.ucObjType[1]);
  EXPECT_EQ(2u, d.unObjValue[1].unAttributeValue.ulUnsignedInteger);
  a.ucAttributeType = CH2_ATTR_REAL;
  a.uAttributeValue.fFloat = 12.5;
  a.ucUnitOfMeasure = 3;
  EXPECT_EQ(XP_SUCCESS, xp_load_attributes(&d, &a, CH2_SUCCESS));
  // The kind sits in the low four bits and the unit in the high four: unit 3 adds 48.
  EXPECT_EQ(XP_KIND_VALUE | 3 << 4, d.ucObjType[2]);
  EXPECT_EQ(12.5, d.unObjValue[2].unAttributeValue.fFloat);
  // a list of 200 values keeps 15
  a.ucAttributeType = CH2_ATTR_LIST;
  a.uAttributeValue.sList.iNoInList = 20;
  for (int i = 0; i < 20; i++) a.uAttributeValue.sList.ucAttributeListValue[i] = (UCHAR)(i + 1);
  EXPECT_EQ(XP_SUCCESS, xp_load_attributes(&d, &a, CH2_SUCCESS));
  // Unlike a text, a list has its count cut to the 15 values kept, so the count may be used as a
  // loop limit.
  EXPECT_EQ(15, d.unObjValue[3].unAttributeValue.sList.iNoInList);
  EXPECT_EQ(15, d.unObjValue[3].unAttributeValue.sList.ucAttributeListValue[14]);
  a.uAttributeValue.sList.iNoInList = 200;
  // A list takes a single entry, yet the room is checked against its full number of values. The
  // refused list leaves the descriptor unchanged at 4 entries.
  EXPECT_EQ(XP_WARN_DESCRIPTOR_FULL, xp_load_attributes(&d, &a, CH2_SUCCESS));  // 4 + 200 > 99
  EXPECT_EQ(4, d.iMaxLines);
  // a type the list does not keep; then filled to 100 entries
  a.ucAttributeType = CH2_ATTR_DISPLAY_CONTROL;
  // XP_SUCCESS does not prove that something was stored: a type that the list does not keep is
  // passed over without a warning, and only iMaxLines shows it.
  EXPECT_EQ(XP_SUCCESS, xp_load_attributes(&d, &a, CH2_SUCCESS));
  EXPECT_EQ(4, d.iMaxLines);
  a.ucAttributeType = CH2_ATTR_UNSIGNED;
  while (d.iMaxLines < XP_MAX_ENTRIES) ASSERT_EQ(XP_SUCCESS, xp_load_attributes(&d, &a, CH2_SUCCESS));
  EXPECT_EQ(XP_WARN_DESCRIPTOR_FULL, xp_load_attributes(&d, &a, CH2_SUCCESS));
  EXPECT_EQ(XP_MAX_ENTRIES, d.iMaxLines);
}

TEST(ChartObjectInfo, AHundredObjectsAndReadErrors)
{
  Chart c;
  for (uint32_t i = 0; i < 101; i++) c.Add(DEPARE, {Uid(i)});
  XP_OBJSLIST_CONTEXT* l = List();
  c.Load(l);
  EXPECT_EQ(XP_MAX_OBJECTS, l->sObjsInfo.iMaxLines);  // the 101st is ignored
  // Numbers start at 0, so slot 99 holding 99 shows that the first hundred were kept and the last
  // one did not overwrite a slot.
  EXPECT_EQ(99u, l->sObjsInfo.sObjDescr[99].unObjValue[1].unAttributeValue.ulUnsignedInteger);

  // an attribute read error (a mask bit past the class's list) after the master's first
  // attribute: the group is dropped and the next feature starts cleanly
  struct Row {
    const char* what;
    UCHAR cls;
    BOOL group;
  };
  const Row rows[] = {{"a master", BOYLAT, TRUE}, {"a single object", DEPARE, FALSE}};
  for (const Row& r : rows) {
    Chart e;
    e.Add(r.cls, {Uid(1)}, r.group);
    // Positions are read in ascending order, so the number in front is already stored when this
    // bit fails. That leaves a half-filled descriptor which the loader has to undo.
    e.features[0].sAttributesPresentMask.ulAttributeBitMask2 |= 1u << 8;  // position 55
    e.Add(DEPARE, {Uid(2)});
    XP_OBJSLIST_CONTEXT* k = List();
    e.Load(k);
    EXPECT_EQ(1, k->sObjsInfo.iMaxLines) << r.what;
    // The area lands in slot 0, the one the failed feature had begun to fill. Exactly two entries
    // and no master flag show that nothing of it remains, and for the master row also that its
    // open group does not take in the next feature.
    const XP_OBJ_DESCR& d = k->sObjsInfo.sObjDescr[0];
    EXPECT_EQ(DEPARE, d.uiObjCode[0]) << r.what;
    EXPECT_EQ(2, d.iMaxLines) << r.what;
    EXPECT_EQ(2u, d.unObjValue[1].unAttributeValue.ulUnsignedInteger) << r.what;
    EXPECT_EQ(0, d.sMasterRelationInfo.isMaster) << r.what;
    EXPECT_EQ(0, xp_GetObjectLoadingState()) << r.what;
  }
}

TEST(ChartObjectInfo, TextHelpers)
{
  struct Row {
    const char* in;
    const char* upper;
    const char* lower;
  };
  // Both helpers change the string in place and touch only its first character. A digit, an empty
  // string and a character beyond ASCII stay as they are.
  const Row rows[] = {{"red", "Red", "red"}, {"Green", "Green", "green"}, {"1st", "1st", "1st"}, {"", "", ""}, {"\xe9t\xe9", "\xe9t\xe9", "\xe9t\xe9"}};
  for (const Row& r : rows) {
    char a[16], b[16];
    strcpy(a, r.in);
    strcpy(b, r.in);
    EXPECT_EQ(XP_SUCCESS, xp_FormatTextString(a));
    EXPECT_EQ(XP_SUCCESS, xp_MakeStringLowerCase(b));
    EXPECT_STREQ(r.upper, a);
    EXPECT_STREQ(r.lower, b);
  }
  EXPECT_TRUE(xp_SearchMasterObjectInList(BOYLAT));
  EXPECT_TRUE(xp_SearchMasterObjectInList(WRECKS));
  EXPECT_FALSE(xp_SearchMasterObjectInList(LIGHTS));
  EXPECT_TRUE(xp_SearchSlaveObjectInList(213));
  EXPECT_FALSE(xp_SearchSlaveObjectInList(SBDARE));
}

TEST(ChartObjectInfo, ValuesAsTexts)
{
  // a chart whose text 13 is 1,100 characters long
  File f;
  f.Signature();
  const uint32_t first = f.Here();
  f.Record(48, TextBlockBody(9, 20, {{10, Bytes{'H', 'a', 'r', 'b', 'o', 'u', 'r'}}, {13, Bytes(1100, 'A')}}), 2);
  f.Record(0, B32(0xFFFFFFFF));
  Use({{CHART, f.bytes}});
  static RESOURCECONTEXT2 r;
  memset(&r, 0, sizeof r);
  r.iChartDeviceId = CHART;
  r.sLanguageDirectory.iNumOfLanguages = 1;
  // The language entry points to the text block by its file address, which is why first was noted
  // before the record was written.
  r.sLanguageDirectory.sLanglist[0] = LANGUAGEDIRECTORYITEM2{{'E', 'N'}, 0, first};
  // The table has to be loaded before xp_Init is given the context, so that the conversions below
  // find the texts.
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadTextResourceTable(&r));
  xp_Init(XP_LANG_ENGLISH, &r, nullptr, nullptr, PL_METERS);

  const auto value = [](UCHAR type) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = type;
    return v;
  };
  XP_OBJECT_VALUE e = value(CH2_ATTR_ENUM), e214 = e, none = e, list = value(CH2_ATTR_LIST), empty = list;
  e.unAttributeValue.ucEnum = 1;
  // Copied again because the copy in the declaration was made before ucEnum was set. The rows for
  // classes 7 and 214 then differ only in the class, which decides about the capital.
  e214 = e;
  none.unAttributeValue.ucEnum = 0;
  list.unAttributeValue.sList.iNoInList = 2;
  list.unAttributeValue.sList.ucAttributeListValue[0] = 3;
  list.unAttributeValue.sList.ucAttributeListValue[1] = 1;
  XP_OBJECT_VALUE real = value(CH2_ATTR_REAL), whole = real, sgn = value(CH2_ATTR_SIGNED), uns = value(CH2_ATTR_UNSIGNED);
  real.unAttributeValue.fFloat = 12.38f;
  whole.unAttributeValue.fFloat = 12.0f;
  sgn.unAttributeValue.slSignedInteger = -5;
  // 4,000,000,000 exceeds the largest signed 32-bit number, 2,147,483,647, so printing it as
  // signed would show.
  uns.unAttributeValue.ulUnsignedInteger = 4000000000u;
  XP_OBJECT_VALUE str = value(CH2_ATTR_TEXT), neg = str, id = value(CH2_ATTR_RESOURCE_ID);
  // The literal below has 15 characters, so following the stated length of 200 would read far past
  // the kept text. The expected result ends at the X.
  str.unAttributeValue.sString.iNoOfCharsInString = 200;  // the chart's length; 15 kept
  memcpy(str.unAttributeValue.sString.cString, "Quay Number 12X", XP_VALUE_TEXT);
  neg.unAttributeValue.sString.iNoOfCharsInString = -3;
  id.unAttributeValue.ulUnsignedInteger = 10;
  struct Row {
    const char* what;
    UCHAR cls;
    UINT16 code;
    XP_OBJECT_VALUE v;
    std::string text;
  };
  const Row rows[] = {
      {"an enumeration, lower-cased", 7, 1, e, "stake, pole, perch, post"},
      {"class 214 keeps its capital", 214, 1, e214, "Stake, pole, perch, post"},
      {"value 0 has no text", 7, 1, none, ""},
      {"a list by its first value", 14, COLOUR, list, "red"},
      {"an empty list", 14, COLOUR, empty, ""},
      {"a fraction", 71, SIGPER, real, "12.38"},
      {"a whole number", 71, SIGPER, whole, "12"},
      {"signed", 41, 0, sgn, "-5"},
      {"unsigned", 41, UNIQID, uns, "4000000000"},
      {"a string longer than kept", 7, 109, str, "quay Number 12X"},
      {"a negative length", 7, 109, neg, ""},
      {"a resource text", 7, 109, id, "harbour"},
  };
  for (const Row& w : rows) {
    char out[XP_TEXT + 8];
    // The buffer is filled with x so that a missing terminator shows up as extra characters, above
    // all in the rows that expect an empty text.
    memset(out, 'x', sizeof out);
    xp_getstring_from_attrib_value(w.cls, &w.code, &w.v, out);
    EXPECT_EQ(w.text, std::string(out)) << w.what;
  }
  // a resource text of 1,100 characters: 1,023 of them and the terminator
  id.unAttributeValue.ulUnsignedInteger = 13;
  std::vector<char> out(XP_TEXT + 64, 'x');
  const UINT16 code = 109;
  xp_getstring_from_attrib_value(7, &code, &id, out.data());
  // The result is limited to XP_TEXT bytes with its terminator, so 1,023 of the 1,100 characters
  // remain. The x still standing at index XP_TEXT shows that nothing was written beyond that, and
  // the first letter is lower-cased here too.
  EXPECT_EQ((size_t)XP_TEXT - 1, strlen(out.data()));
  EXPECT_EQ('a', out[0]);
  EXPECT_EQ('x', out[XP_TEXT]);
  // Initialising again with a null resource context detaches r, so that later tests do not start
  // with this chart's texts.
  xp_Init(XP_LANG_ENGLISH, nullptr, nullptr, nullptr, PL_METERS);
}

}  // namespace ch2_objectinfo_test

// Whole object descriptions through the engine: the single-object rule of every class, the
// language-independent phrases and the master/slave sentences, over descriptors made by hand
// with names from a chart's texts.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "ch2_reader.h"
#include "xp_nlstr.h"

namespace ch2_descriptions_test {

using namespace ch2_test;
using namespace vendorchart;

enum : UINT16 { BOYSHP = 2, CATFOG = 26, COLOUR = 72, DRVAL1 = 82, DRVAL2 = 83, DUNITS = 84, LITCHR = 101, OBJNAM = 109,
                SIGPER = 128, TOPSHP = 135, VALNMR = 142, WATLEV = 151 };
enum : UCHAR { BOYLAT = 14, DEPARE = 41, FOGSIG = 56, LIGHTS = 71, M_QUAL = 87, TOPMAR = 143, UWTROC = 154, PSG = 214 };
const SINT EN = XP_LANG_ENGLISH, FR = XP_LANG_FRENCH, ES = XP_LANG_SPANISH, DE = XP_LANG_GERMAN, IT = XP_LANG_ITALIAN;
const ULONG NAME = 10, QUOTED = 11, LONG_NAME = 13;  // text ids of the chart

// Builds a descriptor entry by entry. The setters return the object itself, so calls chain, and
// their order matters: entries are stored in call order, and attributes belong to the class put
// last before them. In Buoy the COLOUR put after BOYLAT colours the buoy, the one after LIGHTS the
// light.
struct Descr {
  XP_OBJ_DESCR d;
  explicit Descr(UINT16 cls)
  {
    memset(&d, 0, sizeof d);
    Class(cls);
  }
  Descr& Put(UINT16 code, UCHAR kind, const XP_OBJECT_VALUE& v)
  {
    xp_store_attributes(&d, kind, code, &v);
    return *this;
  }
  Descr& Class(UINT16 cls) { return Put(cls, XP_KIND_CLASS, XP_OBJECT_VALUE{}); }
  Descr& Enum(UINT16 code, UCHAR e)
  {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_ENUM;
    v.unAttributeValue.ucEnum = e;
    return Put(code, XP_KIND_VALUE, v);
  }
  // An empty list still stores the attribute, with a count of 0. That differs from leaving it out:
  // a fixed light without COLOUR reads "Fixed light.", one with an empty COLOUR falls back to its
  // class text and name.
  Descr& List(UINT16 code, std::initializer_list<UCHAR> values)
  {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_LIST;
    for (UCHAR x : values) v.unAttributeValue.sList.ucAttributeListValue[v.unAttributeValue.sList.iNoInList++] = x;
    return Put(code, XP_KIND_VALUE, v);
  }
  Descr& Real(UINT16 code, FLOAT f, UCHAR unit = 0)
  {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_REAL;
    v.unAttributeValue.fFloat = f;
    // The kind byte holds the kind in its low bits and the unit in the high nibble: unit 3 adds
    // 0x30. The shift binds tighter than the or. Unit 2 is printed as m and unit 3 is feet, so
    // DRVAL1 5 with unit 3 comes out as 1.52 m.
    return Put(code, (UCHAR)(XP_KIND_VALUE | unit << 4), v);
  }
  Descr& Id(UINT16 code, ULONG id)
  {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_RESOURCE_ID;
    v.unAttributeValue.ulUnsignedInteger = id;
    return Put(code, XP_KIND_VALUE, v);
  }
  Descr& Str(UINT16 code, const char* s)
  {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_TEXT;
    v.unAttributeValue.sString.iNoOfCharsInString = (SINT)strlen(s);
    memcpy(v.unAttributeValue.sString.cString, s, strlen(s));
    return Put(code, XP_KIND_VALUE, v);
  }
  Descr& Named(ULONG id = NAME) { return Id(OBJNAM, id); }
  // Records only the counts that choose the joining rule; the slaves themselves must be put with
  // Class, and the numbers must agree with them. A class-213 slave counts in slaves but in none of
  // the other three, hence Group(1, 0, 0, 0).
  Descr& Group(UCHAR slaves, UCHAR light, UCHAR fog, UCHAR topmark)
  {
    d.sMasterRelationInfo = XP_MASTER_RELATION_INFO{1, slaves, light, fog, topmark};
    return *this;
  }
};

class Descriptions : public ::testing::Test {
 protected:
  static constexpr SINT CHART = 9;
  RESOURCECONTEXT2 r{};
  void SetUp() override
  {
    // texts 10 "Harbour", 11 "\"Q\"" and 13 of 1,100 characters
    File f;
    f.Signature();
    const uint32_t first = f.Here();
    f.Record(48, TextBlockBody(9, 20, {{10, Bytes{'H', 'a', 'r', 'b', 'o', 'u', 'r'}}, {11, Bytes{'"', 'Q', '"'}}, {13, Bytes(1100, 'a')}}),
             2);
    f.Record(0, B32(0xFFFFFFFF));
    Use({{CHART, f.bytes}});
    r.iChartDeviceId = CHART;
    // The chart carries English texts alone. Tests that switch the engine to another language
    // therefore use objects without a name.
    r.sLanguageDirectory.iNumOfLanguages = 1;
    r.sLanguageDirectory.sLanglist[0] = LANGUAGEDIRECTORYITEM2{{'E', 'N'}, 0, first};
    ASSERT_EQ(CH2_SUCCESS, ch2_LoadTextResourceTable(&r));
    Language(EN);
  }
  // Describe passes no context, so the engine holds on to the pointers xp_Init gave it. r dies
  // with the fixture, so they are replaced by null before the next test.
  void TearDown() override { xp_Init(EN, nullptr, nullptr, nullptr, PL_METERS); }
  void Language(SINT l, PL_DEPTHUNIT u = PL_METERS) { xp_Init(l, &r, &r, &r, u); }
  // The buffer is cleared, then the one byte past the XP_TEXT usable ones gets 0x55; if the engine
  // changes it, the check fails in whichever test made the call. The buffer is static, but the
  // result is copied into a string, so a later call does not change it.
  static std::string Describe(const Descr& d, ERRORCODE* e = nullptr)
  {
    static char out[XP_TEXT + 1];
    memset(out, 0, sizeof out);
    out[XP_TEXT] = 0x55;
    SINT flag = 1;
    const ERRORCODE c = xp_GetNaturalLanguageString(&d.d, out, &flag);
    if (e) *e = c;
    EXPECT_EQ(0x55, out[XP_TEXT]);
    return out;
  }
};

// Expected texts built with this come from the engine's own class table, so those rows check how a
// sentence is put together, not the wording of the class text.
std::string Cls(UCHAR c) { return xp_ch2_GetS57CodeTextShortDescription(c); }

// The red and white lateral buoy with its white flashing light and white spherical topmark.
Descr Buoy(bool light, bool fog, bool topmark)
{
  Descr g(BOYLAT);
  g.List(COLOUR, {3, 1}).Enum(BOYSHP, 2);
  if (light) g.Class(LIGHTS).Enum(LITCHR, 2).List(COLOUR, {1}).Real(SIGPER, 5);
  if (fog) g.Class(FOGSIG).Enum(CATFOG, 3);
  if (topmark) g.Class(TOPMAR).List(COLOUR, {1}).Enum(TOPSHP, 3);
  // The three bools add up to the number of slaves, 0 to 3, and each also goes in as its own
  // count, so the relation info agrees with the classes put above.
  return g.Group((UCHAR)(light + fog + topmark), light, fog, topmark);
}

TEST_F(Descriptions, GroupsInOneOrTwoSentences)
{
  const std::string M = "Red-white lateral buoy (can, i.e. cylindrical shape)";
  const std::string L = "white flashing light with a period of 5 seconds", F = "a siren as fog signal",
                    T = "White topmark; shape: sphere.";
  struct Row {
    const char* what;
    Descr d;
    std::string text;
  };
  const Row rows[] = {
      {"no slave (rule 08)", Buoy(false, false, false), M + "."},
      {"a topmark (rule 07)", Buoy(false, false, true), M + ". " + T},
      {"a light (rule 05), the example", Buoy(true, false, false), M + " having " + L + "."},
      {"light and topmark (rule 02)", Buoy(true, false, true), M + " having " + L + ". " + T},
      {"a fog signal (rule 06)", Buoy(false, true, false), M + " having " + F + "."},
      {"fog signal and topmark (rule 03)", Buoy(false, true, true), M + " having " + F + ". " + T},
      {"light and fog signal (rule 04)", Buoy(true, true, false), M + " having " + L + " and " + F + "."},
      {"all three (rule 01)", Buoy(true, true, true), M + " having " + L + " and " + F + ". " + T},
      {"a class-213 slave (rule 09)", Descr(BOYLAT).List(COLOUR, {2}).Class(213).Named().Group(1, 0, 0, 0),
       "Black lateral buoy. " + Cls(213) + " \"Harbour\""},
      {"a light with an empty COLOUR: its name", Descr(BOYLAT).List(COLOUR, {4}).Class(LIGHTS).Enum(LITCHR, 2).List(COLOUR, {}).Named().Group(1, 1, 0, 0),
       "Green lateral buoy having " + Cls(LIGHTS) + " \"Harbour\"."},
  };
  for (const Row& w : rows) EXPECT_EQ(w.text, Describe(w.d)) << w.what;
  // a master with a name of 1,100 characters: the sentence is cut at 1,023
  const std::string cut = Describe(Descr(10).Named(LONG_NAME).Class(LIGHTS).Enum(LITCHR, 1).Group(1, 1, 0, 0));
  EXPECT_EQ((size_t)XP_TEXT - 1, cut.size());
  EXPECT_EQ(0u, cut.find(Cls(10) + " \"aaa"));
  // the joining words of the other languages
  struct Join {
    SINT language;
    const char* having;
    const char* and_;
  };
  const Join joins[] = {{FR, " ayant ", " et "}, {DE, " mit ", " mit "}, {ES, " con ", " y "}, {IT, " con ", " e "}};
  for (const Join& j : joins) {
    Language(j.language);
    const std::string s = Describe(Buoy(true, true, true));
    // German joins both parts with the same word, so the search for the second starts behind the
    // first. With " mit " found at h, it goes on at h + 5; from h it would find the same word
    // twice. A failed first search is passed on as npos instead of having a length added to it.
    const size_t h = s.find(j.having), a = h == std::string::npos ? h : s.find(j.and_, h + strlen(j.having));
    EXPECT_NE(std::string::npos, h) << s;
    EXPECT_NE(std::string::npos, a) << s;
    EXPECT_NE(std::string::npos, s.find(". ", a)) << s;  // the topmark's sentence after the full stop
  }
}

// No row calls Group, so the relation info stays zero and each object is described by its own
// class rule. The engine adds the capital and the full stop around the rule's phrase:
// EveryClassReachesItsRule gets "light" from the rule where a row here expects "Light.", and a
// meta-object's empty phrase leaves the stop alone.
TEST_F(Descriptions, SingleObjectsThroughTheEngine)
{
  struct Row {
    const char* what;
    SINT language;
    Descr d;
    std::string text;
  };
  const Row rows[] = {
      {"a light", EN, Descr(LIGHTS).Enum(LITCHR, 2).List(COLOUR, {1, 3}).Real(SIGPER, 5).Real(VALNMR, 10),
       "White-red flashing light with a period of 5 seconds and a range of 10 miles."},
      {"a fixed light without COLOUR", EN, Descr(LIGHTS).Enum(LITCHR, 1), "Fixed light."},
      {"a fixed light with an empty COLOUR: its name", EN, Descr(LIGHTS).Enum(LITCHR, 1).List(COLOUR, {}).Named(),
       Cls(LIGHTS) + " \"Harbour\"."},
      {"no LITCHR: slot 20 whatever else", EN, Descr(LIGHTS).List(COLOUR, {1}).Real(SIGPER, 5).Real(VALNMR, 3), "Light."},
      {"a fog signal without CATFOG", EN, Descr(FOGSIG).Named(), "Fog signal."},
      {"a lone topmark ends with one full stop", EN, Descr(TOPMAR).List(COLOUR, {2}).Enum(TOPSHP, 1), "Black topmark; shape: cone, point up."},
      {"a lone topmark, French", FR, Descr(TOPMAR).List(COLOUR, {2}).Enum(TOPSHP, 1), "Voyant noir; forme: c\xf4ne, pointe en haut."},
      {"a topmark without a shape: its name", EN, Descr(TOPMAR).List(COLOUR, {2}), Cls(TOPMAR) + "."},
      {"a lateral buoy with an empty COLOUR: its name", EN, Descr(BOYLAT).List(COLOUR, {}).Named(), Cls(BOYLAT) + " \"Harbour\"."},
      {"a meta-object: only the full stop", EN, Descr(M_QUAL).Named(), "."},
      {"an unnamed object: its class text", EN, Descr(10), Cls(10) + "."},
      {"a name already quoted", EN, Descr(10).Named(QUOTED), Cls(10) + " \"Q\"."},
      {"class 0", EN, Descr(0).Named(), Cls(0) + " \"Harbour\"."},
      {"class 215", EN, Descr(215).Named(), "Panoramic Photo \"Harbour\"."},
      {"class 216", EN, Descr(216).Named(), Cls(216) + " \"Harbour\"."},
      {"a depth area", EN, Descr(DEPARE).Named().Real(DRVAL1, 5, 2).Real(DRVAL2, 10, 2), Cls(DEPARE) + " \"Harbour\" (5-10 m)."},
      {"a depth area with DUNITS", EN, Descr(DEPARE).Real(DRVAL1, 5, 2).Real(DRVAL2, 10, 2).Enum(DUNITS, 1), Cls(DEPARE) + " (5-10 metres m)."},
      {"a depth area in feet, shown in metres", EN, Descr(DEPARE).Real(DRVAL1, 5, 3), Cls(DEPARE) + " (1.52 m)."},
      {"rocks always dry", EN, Descr(UWTROC).Enum(WATLEV, 2), "Rocks."},
      {"rocks always under water", EN, Descr(UWTROC).Enum(WATLEV, 3), "Rocks (always under water/submerged)."},
      {"rocks, French", FR, Descr(UWTROC).Enum(WATLEV, 2), "Rochers."},
      {"rocks, German", DE, Descr(UWTROC).Enum(WATLEV, 2), "Steine."},
      {"rocks, Italian", IT, Descr(UWTROC).Enum(WATLEV, 2), "Scogli."},
      {"rocks, Spanish", ES, Descr(UWTROC).Enum(WATLEV, 2), "Rocas."},
      {"a port-service guide object with its name", EN, Descr(PSG).Named(), "Harbour ."},
      {"... and a telephone and a city", EN, Descr(PSG).Named().Str(221, "555 12").Str(224, "Brest"), "Harbour 555 12 - Brest ."},
  };
  for (const Row& w : rows) {
    Language(w.language);
    EXPECT_EQ(w.text, Describe(w.d)) << w.what;
  }
}

TEST_F(Descriptions, TemplatesKeepTheirTexts)
{
  char out[XP_TEXT + 1];
  // a name of 1,100 characters: the text is cut at 1,020 and the closing quotation mark follows
  const char* boy = xp_ch2_GetS57CodeTextShortDescription(BOYLAT);
  std::string name(1100, 'n');
  xp_lang_idependent_phrase09(BOYLAT, 1, name.c_str(), out);
  EXPECT_EQ(1021u, strlen(out));
  // The 2 stands for the space and the opening quotation mark. A class text of 12 characters would
  // leave room for 1,006 of the name: 12 + 2 + 1,006 = 1,020, and the closing mark makes 1,021.
  EXPECT_EQ(std::string(boy) + " \"" + std::string(1020 - strlen(boy) - 2, 'n') + "\"", out);
  name = "\"" + name;
  // A name that already starts with a quotation mark gets none added, so the cut at 1,020 is also
  // the end.
  xp_lang_idependent_phrase09(BOYLAT, 1, name.c_str(), out);
  EXPECT_EQ(1020u, strlen(out));
  // The flag decides, not the string: an empty name passed with 1 still gets its pair of quotation
  // marks.
  xp_lang_idependent_phrase09(BOYLAT, 1, "", out);
  EXPECT_EQ(std::string(boy) + " \"\"", out);
  // template 06 with only its second item: no comma
  XP_VALUE_ITEM none{}, restrn{1, 120, {}};
  restrn.sValue.ucAttributeType = CH2_ATTR_LIST;
  restrn.sValue.unAttributeValue.sList.iNoInList = 1;
  restrn.sValue.unAttributeValue.sList.ucAttributeListValue[0] = 1;
  xp_lang_idependent_phrase06(1, 0, "", none, restrn, out);
  EXPECT_EQ(Cls(1) + " (anchoring prohibited)", out);
  out[0] = 'x';
  xp_lang_idependent_phrase08(out);
  EXPECT_STREQ("", out);
  // a long name with every part of template 01: cut after the last whole part that fits
  Descr w(159);
  w.Enum(70, 1).Real(143, 12, 2).Enum(WATLEV, 3);
  // The indexes follow the order of the puts: class 159 at 0, attribute 70 at 1, 143 at 2 and
  // WATLEV at 3. A put added in between shifts them. sou holds no depth, so the 12 m must be read
  // from the descriptor passed along.
  XP_VALUE_ITEM cat{1, 70, w.d.unObjValue[1]}, lev{1, WATLEV, w.d.unObjValue[3]};
  XP_MEASURE_ITEM sou{1, 143, 2};
  xp_lang_idependent_phrase01(159, &w.d, 0, "", cat, sou, lev, out);
  EXPECT_EQ(Cls(159) + " (" + "non-dangerous wreck" + ", Value of sounding:12 m, always under water/submerged)", out);
  // The name with its space and two quotation marks takes 1,003 of 1,023 characters. The 20 left
  // cannot hold "Value of sounding:12 m", which is 22 long, even before the class text is counted.
  name.assign(1000, 'n');
  xp_lang_idependent_phrase01(159, &w.d, 1, name.c_str(), cat, sou, lev, out);
  EXPECT_LE(strlen(out), (size_t)XP_TEXT - 1);
  EXPECT_EQ(std::string(out).find("Value"), std::string::npos);  // the parts that no longer fit are left out
}

// The rule each class reaches, checked by what it writes for an object of that class with the
// attributes its rule reads.
TEST_F(Descriptions, EveryClassReachesItsRule)
{
  struct Family {
    std::vector<UCHAR> classes;
    // When there is more than one attribute, entry i belongs to class i, so both lists must be
    // changed together.
    std::vector<UINT16> attributes;  // one for each class, or one for all
    char form;  // what the rule writes
  };
  const Family families[] = {
      {{12, 13, 14, 15, 16}, {COLOUR}, 'b'},
      {{6, 7, 8, 9}, {COLOUR}, 'c'},
      {{40}, {COLOUR}, 'd'},
      {{11, 5}, {11}, 'k'},
      {{19, 101, 131}, {89, 47, 62}, '5'},
      {{94, 97}, {39, 43}, '4'},
      {{4, 18, 39, 43, 44, 59, 62, 65, 66, 67, 107, 108, 112, 123, 124, 125, 128, 129, 130, 134},
       {8, 10, 20, 21, 23, 24, 29, 30, 31, 32, 48, 49, 51, 54, 55, 56, 59, 60, 61, 57}, '4'},
      {{2, 3, 22, 24, 28, 29, 33, 35, 45, 52, 68, 69, 77, 95, 98, 100, 102, 106, 118, 126, 127, 132, 133, 137, 144, 148, 149, 150, 155,
        157, 158},
       {7, 99, 12, 120, 14, 15, 18, 19, 22, 120, 120, 120, 37, 41, 44, 45, 120, 120, 5, 108, 58, 63, 63, 120, 6, 120, 120, 120, 67, 68, 69},
       '5'},
      {{30}, {16}, '4'},
      {{1, 92, 93, 99, 120}, {7, 38, 40, 48, 52}, '6'},
      {{96, 159}, {42, 70}, '1'},
      {{17, 25, 103}, {146}, '2'},
      {{26, 41, 46, 104}, {DRVAL1}, '3'},
      {{42, 75, 141}, {138, 85, DRVAL1}, '7'},
      {{81, 82, 83, 84, 85, 86, 87, 88, 89, 90}, {}, '8'},
      {{76}, {36}, 'L'},
      {{LIGHTS}, {}, 'l'},
      {{FOGSIG}, {}, 'f'},
      {{UWTROC}, {}, 'r'},
      {{PSG}, {}, 'p'},
  };
  std::vector<bool> seen(215, false);
  for (const Family& f : families) {
    for (size_t i = 0; i < f.classes.size(); i++) {
      const UCHAR c = f.classes[i];
      // 0 means the rule gets no attribute. Classes 17, 25 and 103 share the single 146, while
      // class 18, second in its family, gets the second attribute, 10.
      const UINT16 a = f.attributes.empty() ? 0 : f.attributes[f.attributes.size() == 1 ? 0 : i];
      seen[c] = true;
      Descr d(c);
      d.Named();
      if (a == COLOUR)
        d.List(COLOUR, {1});
      else if (a != 0 && f.form == '7')
        d.Real(a, 3, 2);
      else if (a != 0 && (f.form == '2' || f.form == '3'))
        d.Real(a, 3, 2);
      else if (a != 0)
        d.Enum(a, 1);
      // COLOUR is left out because its forms are compared with a phrase further down. A null text
      // becomes an empty string, as std::string must not be built from null.
      const std::string value = a != 0 && a != COLOUR && ch2_GetAttributeEnumText(a, 1) ? ch2_GetAttributeEnumText(a, 1) : "";
      std::string v = value;
      if (!v.empty() && v[0] >= 'A' && v[0] <= 'Z') v[0] = (char)(v[0] - 'A' + 'a');
      const std::string n = " \"Harbour\"", k = Cls(c);
      std::string want;
      // Forms b, c, d and k are not here: they leave want empty and are checked against their
      // phrase. Forms 4 and L put the value before the name; 5, 6 and 1 put it in parentheses
      // after.
      switch (f.form) {
        case '5': want = k + n + " (" + v + ")"; break;
        case '4': want = v + n; break;
        case '6': want = k + n + " (" + v + ")"; break;
        case '1': want = k + n + " (" + v + ")"; break;
        case '2': want = k + n + " (" + xp_GetExtendS57AttributeEncodingText(a) + ":3 m)"; break;
        case '3': want = k + n + " (3 m)"; break;
        case '7': want = k + n + " (3 m)"; break;
        case '8': want = ""; break;
        case 'L': want = v + n; break;
        case 'l': want = "light"; break;
        case 'f': want = "fog signal"; break;
        case 'r': want = "Rocks"; break;
        case 'p': want = "Harbour "; break;
        default: break;
      }
      char out[XP_TEXT] = "";
      EXPECT_EQ(XP_SUCCESS, xp_IdentifyTextStringRule(c, &d.d, out)) << (int)c;
      if (f.form == 'b' || f.form == 'c' || f.form == 'd' || f.form == 'k') {
        // the phrase of the language's slot
        const SINT slot = f.form == 'b' ? 1 : f.form == 'c' ? 2 : f.form == 'd' ? 11 : c == 11 ? 12 : 13;
        char phrase[XP_TEXT] = "";
        xp_GetPhraseConstr()[slot](&d.d, phrase);
        EXPECT_STREQ(phrase, out) << (int)c;
        // Equal texts alone would also pass if both had fallen back to class text and name, so
        // that result is ruled out.
        EXPECT_NE(k + n, std::string(out)) << (int)c;
      } else {
        EXPECT_EQ(want, std::string(out)) << (int)c;
      }
    }
  }
  // every other class is described by its class text and name
  for (SINT c = 1; c <= 214; c++) {
    if (c < 215 && seen[c]) continue;
    Descr d((UCHAR)c);
    d.Named();
    char out[XP_TEXT] = "";
    xp_IdentifyTextStringRule((UCHAR)c, &d.d, out);
    EXPECT_EQ(Cls((UCHAR)c) + " \"Harbour\"", std::string(out)) << c;
  }
}

}  // namespace ch2_descriptions_test

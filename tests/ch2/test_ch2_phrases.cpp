// The phrase rules of the five languages over descriptors made by hand, the engine's full stop
// and capital, the master/slave dispatch and names from the chart's texts.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "ch2_catalogue.h"
#include "ch2_reader.h"
#include "xp_nlstr.h"

namespace ch2_phrases_test {

using namespace ch2_test;
using namespace vendorchart;

// These are the attribute codes handed to xp_store_attributes; class codes appear as bare numbers
// in the cases, such as 71 for the light descriptors and 14 for the lateral buoys.
enum : UINT16 { BCNSHP = 1, BOYSHP = 2, CATCAM = 11, CATFOG = 26, COLOUR = 72, LITCHR = 101, OBJNAM = 109, SIGPER = 128,
                TOPSHP = 135, VALNMR = 142 };

// A descriptor of one object: its class entry, then attributes.
struct Descr {
  // Left open to the tests because some facts have no builder method: the unit bits in ucObjType
  // and the whole of sMasterRelationInfo are written straight into it once the entries are stored.
  XP_OBJ_DESCR d;
  explicit Descr(UINT16 cls)
  {
    // The descriptor must be zero before the first store, as xp_store_attributes adds its entry to
    // whatever the structure already holds.
    memset(&d, 0, sizeof d);
    // Storing the class first makes it entry 0, so attributes count from 1 in the order of the
    // calls. ucObjType[1] and the entry numbers in DetailedLinesOfEntries depend on that order.
    Class(cls);
  }
  Descr& Class(UINT16 cls)
  {
    XP_OBJECT_VALUE v{};
    xp_store_attributes(&d, XP_KIND_CLASS, cls, &v);
    return *this;
  }
  // The builder methods return the object itself so that calls chain, and a chained temporary can
  // be copied straight into a case table. A method that returned nothing would break those tables.
  Descr& Enum(UINT16 code, UCHAR e)
  {
    XP_OBJECT_VALUE v{};
    // The type byte says which member of the value union is filled, so the two lines must change
    // together; a number stored under another type would be read through the wrong member.
    v.ucAttributeType = CH2_ATTR_ENUM;
    v.unAttributeValue.ucEnum = e;
    xp_store_attributes(&d, XP_KIND_VALUE, code, &v);
    return *this;
  }
  Descr& List(UINT16 code, std::initializer_list<UCHAR> values)
  {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_LIST;
    // The count doubles as the write index and relies on v{} starting it at 0. For {1, 3} this
    // puts 1 at index 0 and 3 at index 1, and leaves a count of 2.
    for (UCHAR x : values) v.unAttributeValue.sList.ucAttributeListValue[v.unAttributeValue.sList.iNoInList++] = x;
    xp_store_attributes(&d, XP_KIND_VALUE, code, &v);
    return *this;
  }
  Descr& Real(UINT16 code, FLOAT f)
  {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_REAL;
    v.unAttributeValue.fFloat = f;
    xp_store_attributes(&d, XP_KIND_VALUE, code, &v);
    return *this;
  }
  Descr& Id(UINT16 code, ULONG id)
  {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_RESOURCE_ID;
    // Just the number of the text is stored here. The words are looked up when a phrase or line is
    // built, so the same descriptor gives a name or an empty string depending on the texts loaded
    // by then.
    v.unAttributeValue.ulUnsignedInteger = id;
    xp_store_attributes(&d, XP_KIND_VALUE, code, &v);
    return *this;
  }
};

// Runs one rule by its index in the current language's table, without the engine's own choice of
// rule and without the full stop and capital. The caller must therefore pair a rule with a
// descriptor that suits it.
std::string Rule(SINT language, SINT rule, const XP_OBJ_DESCR& d)
{
  // The language has to be set before the table is fetched, because xp_GetPhraseConstr returns the
  // table of the language in force at that moment.
  xp_SetLanguage(language);
  static char out[XP_TEXT];
  // The fill makes a rule that writes nothing, or forgets its terminator, show up as a run of x in
  // the comparison; the zero in the last byte keeps that run inside the buffer.
  memset(out, 'x', sizeof out);
  out[XP_TEXT - 1] = 0;
  xp_GetPhraseConstr()[rule](&d, out);
  // The return type copies the characters out, so the next call may overwrite the static buffer
  // without changing an earlier result.
  return out;
}

class Phrases : public ::testing::Test {
 protected:
  // Language, text tables and depth unit are state shared by the whole process. Putting them back
  // keeps one test's Spanish, feet or chart texts from reaching the next.
  void TearDown() override { xp_Init(XP_LANG_ENGLISH, nullptr, nullptr, nullptr, PL_METERS); }
};

const SINT EN = XP_LANG_ENGLISH, FR = XP_LANG_FRENCH, ES = XP_LANG_SPANISH, DE = XP_LANG_GERMAN, IT = XP_LANG_ITALIAN;

TEST_F(Phrases, LightsInEveryLanguage)
{
  Descr light(71);
  // One descriptor with character, colours, period and range serves the five languages, so
  // differences in word order and agreement come from the rules alone.
  light.Enum(LITCHR, 2).List(COLOUR, {1, 3}).Real(SIGPER, 5).Real(VALNMR, 10);
  struct Row {
    SINT language;
    const char* text;  // ISO 8859-1
  };
  // Some literals are split after an escape because a hex escape takes in each hex digit that
  // follows: "\xe9" "clats" must stay in two pieces, or the c would become part of the character
  // code.
  const Row rows[] = {
      {EN, "white-red flashing light with a period of 5 seconds and a range of 10 miles"},
      {DE, "weissem-rotem Blitzfeuer alle 5 Sekunden sichtbar auf 10 Meilen"},
      {FR, "un feu \xe0 \xe9" "clats blanc-rouge avec une p\xe9riode de 5 secondes et une port\xe9" "e de 10 milles"},
      {IT, "luce lampeggiante bianca-rossa di periodo 5 secondi e portata 10 miglia"},
      {ES, "una luz de destellos blanca-roja con periodo de 5 segundos y alcance de 10 millas"},
  };
  // The left side is a char pointer and the right a std::string, so the comparison is by
  // characters and not by address.
  for (const Row& r : rows) EXPECT_EQ(r.text, Rule(r.language, 3, light.d)) << r.language;

  struct Case {
    const char* what;
    SINT language, rule;
    Descr d;
    const char* text;
  };
  // The rule number follows from what the light carries: with colours, 4 has a period, 5 a range
  // and 6 neither; 7 is a fixed light with range; 17 and 18 lack colours, 19 is fixed without
  // colour and 20 has no LITCHR. A range of 0 is still a value and is spoken as "0 miles".
  const Case cases[] = {
      {"a period of 2.5", EN, 4, Descr(71).Enum(LITCHR, 2).List(COLOUR, {1}).Real(SIGPER, 2.5),
       "white flashing light with a period of 2.5 seconds"},
      {"a range of 0", EN, 5, Descr(71).Enum(LITCHR, 2).List(COLOUR, {4}).Real(VALNMR, 0), "green flashing light with a range of 0 miles"},
      {"three colours", EN, 6, Descr(71).Enum(LITCHR, 7).List(COLOUR, {1, 3, 4}), "white-red-green isophase light"},
      {"LITCHR 25", EN, 6, Descr(71).Enum(LITCHR, 25).List(COLOUR, {1}), "white quick-flashing plus long flashing light"},
      {"a fixed light with its range", EN, 7, Descr(71).Enum(LITCHR, 1).List(COLOUR, {3}).Real(VALNMR, 4), "red fixed light with a range of 4 miles"},
      {"a fixed light, Italian", IT, 7, Descr(71).Enum(LITCHR, 1).List(COLOUR, {3}).Real(VALNMR, 4),
       "luce fissa rossa di portata 4 miglia"},
      {"a fixed light without colour", EN, 19, Descr(71).Enum(LITCHR, 1), "fixed light"},
      {"a fixed light without colour, French", FR, 19, Descr(71).Enum(LITCHR, 1), "un feu fixe"},
      {"a fixed light without colour, Italian", IT, 19, Descr(71).Enum(LITCHR, 1), "luce fissa"},
      {"no LITCHR", EN, 20, Descr(71), "light"},
      {"no LITCHR, French", FR, 20, Descr(71), "un feu"},
      {"no LITCHR, German", DE, 20, Descr(71), "Feuer"},
      {"no LITCHR, Italian", IT, 20, Descr(71), "luce"},
      {"no LITCHR, Spanish", ES, 20, Descr(71), "una luz"},
      {"German without colours and period", DE, 18, Descr(71).Enum(LITCHR, 2), "Blitzfeuer"},
      {"without colours, with a period", EN, 17, Descr(71).Enum(LITCHR, 2).Real(SIGPER, 3), "flashing light with a period of 3 seconds"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, Rule(c.language, c.rule, c.d.d)) << c.what;
}

TEST_F(Phrases, MarksFogSignalsAndJoiningWords)
{
  struct Case {
    const char* what;
    SINT language, rule;
    Descr d;
    const char* text;
  };
  // The two colour cases with row numbers show the word's row as the value plus 80, held in 8
  // bits: 120 gives row 200, which has no word, and 200 gives 280, which wraps to 24, "amber". An
  // empty colour word still leaves its separating space, hence " daymark".
  const Case cases[] = {
      {"a topmark", EN, 10, Descr(143).List(COLOUR, {2}).Enum(TOPSHP, 1), "black topmark; shape: cone, point up."},
      {"a topmark, French", FR, 10, Descr(143).List(COLOUR, {2}).Enum(TOPSHP, 1), "Voyant noir; forme: c\xf4ne, pointe en haut."},
      {"a topmark, Italian", IT, 10, Descr(143).List(COLOUR, {2}).Enum(TOPSHP, 1), "Miraglio nero; forma: cono con punta verso l'alto."},
      {"a topmark, German", DE, 10, Descr(143).List(COLOUR, {2}).Enum(TOPSHP, 1), "schwarzes Toppzeichen;Spitzform: Spitze nach oben."},
      {"a fog signal", EN, 9, Descr(56).Enum(CATFOG, 3), "a siren as fog signal"},
      {"a fog signal, German", DE, 9, Descr(56).Enum(CATFOG, 3), "einer Sirene als Nebelsignal"},
      {"a fog signal, French", FR, 9, Descr(56).Enum(CATFOG, 3), "un signal de brume \xe0 sir\xe8" "ne"},
      {"a fog signal without CATFOG", EN, 21, Descr(56), "fog signal"},
      {"a cardinal buoy", EN, 12, Descr(11).Enum(CATCAM, 1), "North cardinal buoy"},
      {"a cardinal buoy, French", FR, 12, Descr(11).Enum(CATCAM, 1), "bou\xe9" "e cardinale Nord"},
      {"a cardinal buoy, Italian", IT, 12, Descr(11).Enum(CATCAM, 1), "boa cardinale nord"},
      {"a cardinal beacon", EN, 13, Descr(5).Enum(CATCAM, 4), "West cardinal beacon"},
      {"a beacon", EN, 2, Descr(9).List(COLOUR, {6}).Enum(BCNSHP, 3), "yellow special purpose beacon (shape: tower)"},
      {"a beacon, Spanish", ES, 2, Descr(9).List(COLOUR, {6}).Enum(BCNSHP, 3), "baliza especial (forma: torre) amarilla"},
      {"a daymark", EN, 11, Descr(40).List(COLOUR, {3, 1}), "red-white daymark"},
      {"a daymark, Italian", IT, 11, Descr(40).List(COLOUR, {2}), "segnalamento diurno nero"},
      {"a lateral buoy", EN, 1, Descr(14).List(COLOUR, {3, 1}).Enum(BOYSHP, 2), "red-white lateral buoy (can, i.e. cylindrical shape)"},
      {"a lateral buoy, French", FR, 1, Descr(14).List(COLOUR, {3, 1}).Enum(BOYSHP, 2),
       "bou\xe9" "e lat\xe9rale (forme: cylindrique) rouge-blanche"},
      {"a colour value to row 200: no word", EN, 11, Descr(40).List(COLOUR, {120}), " daymark"},
      {"a colour value to row 280: row 24 (modulo 256)", EN, 11, Descr(40).List(COLOUR, {200}), "amber daymark"},
      {"rule 14", EN, 14, Descr(14), "having"},
      {"rule 14, German", DE, 14, Descr(14), "mit"},
      {"rule 14, Italian", IT, 14, Descr(14), "con"},
      {"rule 15", EN, 15, Descr(14), "and"},
      {"rule 15, German", DE, 15, Descr(14), "mit"},
      {"rule 15, Italian", IT, 15, Descr(14), "e"},
      {"rule 16", ES, 16, Descr(14), "."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, Rule(c.language, c.rule, c.d.d)) << c.what;
  // rule 09 without CATFOG leaves the output as it was
  xp_SetLanguage(EN);
  // Rule() cannot serve here, since it overwrites the buffer first. The text must survive the call
  // unchanged; a fog signal that lacks CATFOG gets its words from rule 21 instead.
  char out[XP_TEXT] = "as it was";
  const Descr fog(56);
  xp_GetPhraseConstr()[9](&fog.d, out);
  EXPECT_STREQ("as it was", out);
}

TEST_F(Phrases, NamesFromTheChartsTexts)
{
  // a chart with text 10 "Harbour", 11 "\"Q\"", 12 empty and 13 of 1,100 characters
  File f;
  f.Signature();
  // The offset is taken before the record is written, so it is the start of the text block; the
  // language directory below points there.
  const uint32_t first = f.Here();
  f.Record(48, TextBlockBody(9, 20, {{10, Bytes{'H', 'a', 'r', 'b', 'o', 'u', 'r'}}, {11, Bytes{'"', 'Q', '"'}}, {12, Bytes{}},
                                     {13, Bytes(1100, 'a')}}), 2);
  f.Record(0, B32(0xFFFFFFFF));
  // The same number must go to Use and to the resource context, or the loader would ask for a
  // chart that has no bytes behind it.
  const SINT CHART = 8;
  Use({{CHART, f.bytes}});
  // Static because xp_Init is given its address and TearDown replaces that only after the test
  // body, with its locals, has ended.
  static RESOURCECONTEXT2 r;
  memset(&r, 0, sizeof r);
  r.iChartDeviceId = CHART;
  r.sLanguageDirectory.iNumOfLanguages = 1;
  r.sLanguageDirectory.sLanglist[0] = LANGUAGEDIRECTORYITEM2{{'E', 'N'}, 0, first};
  // The table has to be loaded before xp_Init hands the context to the engine, and a failure here
  // ends the test because each name below depends on it.
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadTextResourceTable(&r));
  xp_Init(EN, &r, nullptr, nullptr, PL_METERS);
  struct Case {
    ULONG id;
    const char* text;
  };
  // Text 11 brings its own quotation marks and the phrase does not double them. An empty text and
  // an id that is not in the chart, 4000, read the same: a pair of quotes with nothing between.
  const Case cases[] = {{10, "red-white lateral buoy \"Harbour\""}, {11, "red-white lateral buoy \"Q\""}, {12, "red-white lateral buoy \"\""},
                        {4000, "red-white lateral buoy \"\""}};
  for (const Case& c : cases) {
    Descr d(14);
    d.List(COLOUR, {3, 1}).Id(OBJNAM, c.id);
    EXPECT_EQ(c.text, Rule(EN, 1, d.d)) << c.id;
  }
  // a name of 1,100 characters: the text keeps 1,023 and the phrase stays within its text
  Descr longName(14);
  // The words before the name, with the opening quote, take 24 characters, so of the 1,023 the
  // phrase can hold at most 999 are left for the name.
  longName.List(COLOUR, {3, 1}).Id(OBJNAM, 13);
  const std::string phrase = Rule(EN, 1, longName.d);
  EXPECT_EQ((size_t)XP_TEXT - 1, phrase.size());
  EXPECT_EQ(0u, phrase.find("red-white lateral buoy \"aaa"));
  char text[XP_TEXT];
  EXPECT_EQ(CH2_SUCCESS, xp_GetResourceText(14, 13, text));
  EXPECT_EQ((size_t)XP_TEXT - 1, strlen(text));
  EXPECT_EQ(CH2_SUCCESS, xp_GetResourceText(14, 10, text));
  EXPECT_STREQ("Harbour", text);
  // Id 5 lies in the reserved range 0 to 8: the call reports that and leaves an empty string,
  // whereas xp_ch2_GetResourceText returns the system text along with the same code.
  EXPECT_EQ(CH2_WARN_RESERVED_TEXT_ID, xp_GetResourceText(14, 5, text));
  EXPECT_STREQ("", text);
  // Id 10 was found for class 14 just above, so the class takes part in choosing the table that is
  // searched.
  EXPECT_EQ(CH2_WARN_TEXT_NOT_FOUND, xp_GetResourceText(214, 10, text));  // no port-service guide
}

TEST_F(Phrases, TheEngine)
{
  // the single-object path: the rule's sentence, the full stop, the capital
  Descr d(71);
  // No rule number is passed this time: the engine has to find the rule from the attributes.
  // LITCHR without colours or period gives the words "flashing light", to which it adds the stop
  // and the capital.
  d.Enum(LITCHR, 2);
  char out[XP_TEXT] = "";
  // Starts at 1 so that the 0 checked below can only have been written by the call.
  SINT flag = 1;
  EXPECT_EQ(XP_SUCCESS, xp_GetNaturalLanguageString(&d.d, out, &flag));
  EXPECT_STREQ("Flashing light.", out);
  EXPECT_EQ(0, flag);
  struct Cap {
    const char* in;
    const char* out;
  };
  // The capital applies to a plain letter at the start: a digit stays, and so does the accented
  // letter 0xE9, which lies outside ASCII.
  const Cap caps[] = {{"white light.", "White light."}, {"5 m.", "5 m."}, {"\xe9t\xe9.", "\xe9t\xe9."}};
  for (const Cap& c : caps) {
    // Copied into the buffer first because xp_FormatTextString changes its argument in place and
    // must not be given a literal.
    strcpy(out, c.in);
    xp_FormatTextString(out);
    EXPECT_STREQ(c.out, out);
  }
  // the master/slave dispatch
  struct Row {
    UCHAR slaves, light, fog, topmark;
    SINT rule;
  };
  // A rule is found when the slave count equals the number of kinds present: two slaves, light and
  // topmark, give 2. One slave of none of the three kinds is rule 9 and no slaves rule 8. Counts
  // that disagree, such as one slave with both light and fog signal, or four with three kinds,
  // give 0.
  const Row rows[] = {{0, 0, 0, 0, 8}, {1, 1, 0, 0, 5}, {1, 0, 1, 0, 6}, {1, 0, 0, 1, 7}, {1, 0, 0, 0, 9}, {2, 1, 0, 1, 2},
                      {2, 0, 1, 1, 3}, {2, 1, 1, 0, 4}, {3, 1, 1, 1, 1}, {1, 1, 1, 0, 0}, {2, 1, 1, 1, 0}, {4, 1, 1, 1, 0}};
  for (const Row& r : rows) {
    Descr m(14);
    m.d.sMasterRelationInfo = XP_MASTER_RELATION_INFO{1, r.slaves, r.light, r.fog, r.topmark};
    EXPECT_EQ(r.rule, xp_MasterSlaveRuleNumber(&m.d)) << (int)r.slaves << r.light << r.fog << r.topmark;
    // Emptied for each row, since a master without a rule must leave nothing and an earlier
    // sentence would otherwise still stand here.
    out[0] = 0;
    EXPECT_EQ(XP_SUCCESS, xp_GetNaturalLanguageString(&m.d, out, &flag));
    if (r.rule == 0) {
      EXPECT_STREQ("", out) << (int)r.slaves << r.light << r.fog << r.topmark;  // no rule: nothing
    }
  }
  // languages 0, 5 and 255 select English
  for (SINT l : {0, 5, 255, -1}) {
    // Feet is passed along with the odd language numbers so that the later check on the unit shows
    // it was kept although the language was replaced.
    xp_Init(l, nullptr, nullptr, nullptr, PL_FEET);
    EXPECT_EQ(Eng_PhraseConstr, xp_GetPhraseConstr()) << l;
  }
  EXPECT_EQ(PL_FEET, xp_GetDepthUnit());
  // One call switches both the phrase table and the word table; the word fetched by number below
  // proves the second.
  xp_Init(XP_LANG_SPANISH, nullptr, nullptr, nullptr, PL_METERS);
  EXPECT_EQ(Spa_PhraseConstr, xp_GetPhraseConstr());
  EXPECT_STREQ("una", xp_GetLangString(15));
}

}  // namespace ch2_phrases_test

namespace ch2_units_test {

using ch2_phrases_test::Descr;
using ch2_phrases_test::BCNSHP;
using ch2_phrases_test::COLOUR;
using ch2_phrases_test::OBJNAM;

class Units : public ::testing::Test {
 protected:
  // Needed here as well: the last row of ValuesInTheDepthUnit leaves an unknown depth unit set,
  // and another test leaves German.
  void TearDown() override { xp_Init(XP_LANG_ENGLISH, nullptr, nullptr, nullptr, PL_METERS); }
};

TEST_F(Units, ValuesInTheDepthUnit)
{
  struct Row {
    const char* what;
    UCHAR unit;  // of the entry
    FLOAT value;
    PL_DEPTHUNIT to;
    const char* text;
    const char* label;
  };
  // Units 2, 3 and 4 are metres, feet and fathoms and follow the depth unit; others keep value and
  // label. For example, 10.5 m is about 34.45 ft, and a sixth of that is 5.74 fathoms. Whole
  // results print without decimals, though 6 ft comes out as "1.00". An unknown depth unit still
  // returns success, with "0" and no label.
  const Row rows[] = {
      {"10 m in metres", 2, 10, PL_METERS, "10", "m"},
      {"10.5 m in fathoms", 2, 10.5, PL_FATHOMS, "5.74", "fms"},
      {"10 m in feet", 2, 10, PL_FEET, "32.81", "ft"},
      {"6 ft in fathoms", 3, 6, PL_FATHOMS, "1.00", "fms"},
      {"2 fms in feet", 4, 2, PL_FEET, "12", "ft"},
      {"3 fms in metres", 4, 3, PL_METERS, "5.49", "m"},
      {"12 kt: unchanged", 8, 12, PL_FEET, "12", "kt"},
      {"a bearing", 5, 270.5, PL_FEET, "270.50", "\xb0"},
      {"no unit", 0, 3, PL_METERS, "3", ""},
      {"an unknown depth unit", 2, 10, (PL_DEPTHUNIT)7, "0", ""},
  };
  for (const Row& r : rows) {
    xp_Init(XP_LANG_ENGLISH, nullptr, nullptr, nullptr, r.to);
    Descr d(42);
    d.Real(83, r.value);
    // The low half of the byte holds the kind and the high half the unit, so unit 2 adds 0x20. It
    // must come after Real(), which stores the entry with a kind and no unit.
    d.d.ucObjType[1] = (UCHAR)(XP_KIND_VALUE | r.unit << 4);
    char value[64], label[16];
    EXPECT_EQ(XP_SUCCESS, xp_ConvertUnits(&d.d, 1, value, label)) << r.what;
    EXPECT_STREQ(r.text, value) << r.what;
    EXPECT_STREQ(r.label, label) << r.what;
  }
  const char* labels[] = {"", "'", "m", "ft", "fms", "\xb0", "", "NM", "kt", "t", "s", "mm", "Hz", ""};
  for (SINT u = 0; u < 14; u++) EXPECT_STREQ(labels[u], xp_GetsPlUnitLabel(u)) << u;
  EXPECT_DOUBLE_EQ(6.0, xp_ConvertFathomstoFeet(1));
  // This is 3.28084 rounded to single precision and then widened, so a factor kept in double
  // precision would miss the expected value.
  EXPECT_DOUBLE_EQ(3.2808399200439453, xp_ConvertMetertoFeet(1));
}

TEST_F(Units, OneDetailedLine)
{
  struct Row {
    const char* label;
    const char* text;
    SINT indent, capacity;
    const char* line;
  };
  // The indent gives that many spaces, and a label adds one more in front and ": " behind: indent
  // 1 with "Colour" starts with two spaces, while indent 2 without a label also gives two. A null
  // label and an empty one are treated alike.
  const Row rows[] = {
      {"Colour", "red", 1, 64, "  Colour: red"},
      {nullptr, "Lateral buoy", 0, 64, "Lateral buoy"},
      {"", "x", 2, 64, "  x"},
      {"Name", "0123456789", 1, 15, "  Name: 012345"},  // 1 + 3 + 10 < 15: laid out, cut to the capacity
      {"Name", "0123456789", 1, 14, ""},                // 1 + 3 + 10 reaches 14
      {"Name", "0123456789", 2, 15, ""},
  };
  for (const Row& r : rows) {
    char out[64];
    // With the buffer full of x, even the empty results prove that the function wrote a
    // terminator.
    memset(out, 'x', sizeof out);
    xp_FormatLineString(r.label, r.text, r.indent, out, r.capacity);
    EXPECT_STREQ(r.line, out) << r.text << " " << r.capacity;
  }
}

TEST_F(Units, SystemAndEnumerationTexts)
{
  // ids 0 to 8 are system texts, cut to the length asked
  UCHAR text[64];
  memset(text, 'x', sizeof text);
  // The length works both ways: the room offered on entry, the characters written on return. No
  // terminator is added, so the text is compared by length and the fourth byte must still be x.
  UINT16 len = 3;
  EXPECT_EQ(CH2_WARN_RESERVED_TEXT_ID, xp_ch2_GetResourceText(5, nullptr, text, &len));
  EXPECT_EQ(3, len);
  EXPECT_EQ("Bea", std::string((const char*)text, 3));
  EXPECT_EQ('x', text[3]);
  len = 64;
  EXPECT_EQ(CH2_WARN_RESERVED_TEXT_ID, xp_ch2_GetResourceText(1, nullptr, text, &len));
  EXPECT_EQ("Data not available", std::string((const char*)text, len));
  EXPECT_STREQ("ERROR TEXT (ENGLISH)", xp_ch2_GetResourceTextSystem(0));
  EXPECT_STREQ("Unknown", xp_ch2_GetResourceTextSystem(2));
  EXPECT_STREQ("", xp_ch2_GetResourceTextSystem(100000));
  // enumerated values: 254 and 255 and above the fixed texts, 0 none, types other than E and L none
  EXPECT_STREQ("Stake, pole, perch, post", xp_ch2_GetAttributeEnumText(BCNSHP, 1));
  EXPECT_STREQ("Data not available", xp_ch2_GetAttributeEnumText(BCNSHP, 254));
  EXPECT_STREQ("Unknown", xp_ch2_GetAttributeEnumText(BCNSHP, 255));
  EXPECT_STREQ("Unknown", xp_ch2_GetAttributeEnumText(COLOUR, 300));
  EXPECT_EQ(nullptr, xp_ch2_GetAttributeEnumText(BCNSHP, 0));
  EXPECT_EQ(nullptr, xp_ch2_GetAttributeEnumText(OBJNAM, 1));
  EXPECT_EQ(nullptr, xp_ch2_GetAttributeEnumText(9999, 1));
  // the current tables replaced, and the language's own again with the language
  static std::vector<const char*> texts(CH2_ENUM_TEXTS, "T"), names(XP_ATTRIBUTE_NAMES, "N");
  xp_SetLngSystemTextResourcesTable(texts.data());
  xp_SetLngAttributeTable(names.data());
  EXPECT_STREQ("T", xp_ch2_GetAttributeEnumText(BCNSHP, 1));
  EXPECT_STREQ("N", xp_GetExtendS57AttributeEncodingText(COLOUR));
  // Choosing a language installs its own tables again and drops the replacements. The German ones
  // hold the same English words for these two entries.
  xp_SetLanguage(XP_LANG_GERMAN);
  EXPECT_STREQ("Stake, pole, perch, post", xp_ch2_GetAttributeEnumText(BCNSHP, 1));
  EXPECT_STREQ("Colour", xp_GetExtendS57AttributeEncodingText(COLOUR));
  EXPECT_STREQ("", xp_GetExtendS57AttributeEncodingText(0));
  EXPECT_STREQ("", xp_GetExtendS57AttributeEncodingText(228));
  EXPECT_STREQ("State Name", xp_GetExtendS57AttributeEncodingText(226));
  EXPECT_STREQ("", xp_GetLangAttributeString(0));
  EXPECT_STREQ("", xp_GetLangSystemTextResourcesString(CH2_ENUM_TEXTS + 1));
  EXPECT_STREQ("Unknown", xp_GetLangSystemTextResourcesTerminatedString(3));
  // a class's short and detailed descriptions: classes 200 and above follow class 159
  EXPECT_EQ(1332u, xp_ClassDescriptionId(0, FALSE));
  EXPECT_EQ(1650u, xp_ClassDescriptionId(159, FALSE));
  EXPECT_EQ(1651u, xp_ClassDescriptionId(159, TRUE));
  // The id is 1332 plus twice the class's place, plus 1 for the detailed text. Class 159 gives
  // 1332 + 318 = 1650. Class 200 takes place 160 and so 1652, and class 216 takes place 176: 1332
  // + 352 + 1 = 1685.
  EXPECT_EQ(1652u, xp_ClassDescriptionId(200, FALSE));
  EXPECT_EQ(1685u, xp_ClassDescriptionId(216, TRUE));  // the last of the 1,686
  // chart layers of classes
  const std::pair<UCHAR, UCHAR> layers[] = {{1, 12}, {2, 12}, {3, 8}, {0, 255}, {216, 255}, {255, 255}, {14, 88}, {71, 88},
                                            {41, 36}, {136, 140}, {159, 176}, {170, 255}, {200, 4}};
  for (const auto& [cls, layer] : layers) EXPECT_EQ(layer, xp_GetLayerCodeFromS57Code(cls)) << (int)cls;
}

TEST_F(Units, DetailedLinesOfEntries)
{
  Descr d(41);
  // The order fixes the entry numbers used below: 1 the depth, 2 the colours, 3 the name. There is
  // no xp_Init here, so the lines rely on English, metres and no chart texts, as TearDown leaves
  // them.
  d.Real(82, 5).List(COLOUR, {3, 1}).Id(OBJNAM, 4000);
  d.d.ucObjType[1] = (UCHAR)(XP_KIND_VALUE | 2 << 4);  // DRVAL1 in metres
  XP_OBJECT_VALUE unknown{};
  unknown.unAttributeValue.ulUnsignedInteger = 1;
  // The kind decides, not the value: although a 1 is stored, an entry of the unknown kind reads
  // "Data not available".
  xp_store_attributes(&d.d, XP_KIND_UNKNOWN, 143, &unknown);
  struct Row {
    SINT entry, item;
    const char* line;
  };
  // Items count from 0, so item 1 of the colours {3, 1} is 1, White. With -99 no list member is
  // picked and a list shows its label alone, while a single value such as the depth is still
  // printed.
  const Row rows[] = {
      {0, -99, "Depth area"},
      {1, -99, "  Depth range value 1: 5 m"},
      {2, 1, "  Colour: White"},
      {2, -99, "  Colour: "},
      {2, 5, "  Colour: Data not available"},  // past the list
      {3, -99, "  Object name: "},             // no chart texts
      {4, -99, "  Value of sounding: Data not available"},
  };
  for (const Row& r : rows) {
    char out[XP_TEXT] = "";
    EXPECT_EQ(XP_SUCCESS, xp_GetDetailedLanguageStrings(&d.d, r.entry, r.item, out));
    EXPECT_STREQ(r.line, out) << r.entry << " " << r.item;
  }
  // the port-service guide's lines have no label
  Descr p(214);
  XP_OBJECT_VALUE tel{};
  tel.ucAttributeType = CH2_ATTR_TEXT;
  tel.unAttributeValue.sString.iNoOfCharsInString = 3;
  // The three characters are copied without a terminator; the count set above is what bounds the
  // string.
  memcpy(tel.unAttributeValue.sString.cString, "555", 3);
  xp_store_attributes(&p.d, XP_KIND_VALUE, 221, &tel);
  char out[XP_TEXT] = "";
  xp_GetDetailedLanguageStrings(&p.d, 1, -99, out);
  EXPECT_STREQ(" 555", out);
}

}  // namespace ch2_units_test

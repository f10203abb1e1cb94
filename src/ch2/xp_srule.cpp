// The single-object description rules (a rule chosen by the object's class hands the object's
// attributes and name to a phrase of the current language or to a language-independent
// phrase) and the master/slave rules that join a master's description with its slaves'.
#include <string.h>

#include "xp_nlstr.h"

namespace {

// Chooses the wording for an object by its class and joins the parts of a master with its slaves.
// xp_IdentifyTextStringRule sends a class to a rule, which looks up the attributes under that
// class code in the record and passes them to a phrase. When the deciding attribute is absent,
// most rules fall back to a phrase with just the name. xp_masterslave_object_rule calls the same
// dispatcher once for each part and adds the joining words. The full-stop flag is shared state
// that describes the latest dispatcher call only.
enum : UINT16 {
  CALSGN = 5, CAT_TS = 6, CATACH = 7, CATAIR = 8, CATBUA = 10, CATCAM = 11, CATCAN = 12, CATCHP = 14, CATCOA = 15,
  CATCON = 16, CATCRN = 18, CATCTR = 19, CATDAM = 20, CATDIS = 21, CATDOC = 22, CATDPG = 23, CATFIF = 24, CATFOG = 26,
  CATGAT = 29, CATHAF = 30, CATHLK = 31, CATICE = 32, CATLMK = 36, CATLND = 37, CATMFA = 38, CATMOR = 39, CATMPA = 40,
  CATNAV = 41, CATOBS = 42, CATOFP = 43, CATOLB = 44, CATPIL = 45, CATPLE = 47, CATPRA = 48, CATPYL = 49, CATRAS = 51,
  CATREA = 52, CATRSC = 54, CATRTB = 55, CATRUN = 56, CATSCF = 57, CATSEA = 58, CATSIL = 59, CATSIT = 60, CATSIW = 61,
  CATSLC = 62, CATSLO = 63, CATVEG = 67, CATWAT = 68, CATWED = 69, CATWRK = 70, COLOUR = 72, DRVAL1 = 82, DRVAL2 = 83,
  DUNITS = 84, ELEVAT = 85, FUNCTN = 89, HORCLR = 92, HUNITS = 96, JRSDTN = 99, NATION = 106, NATSUR = 108, OBJNAM = 109,
  RESTRN = 120, TOPSHP = 135, VALDCO = 138, VALSOU = 143, VERCLR = 146, WATLEV = 151, ZIPCDE = 202, TELNUM = 221,
  STRNAM = 223, CITYNM = 224, COUNTY = 225, STANAM = 226
};
enum : UCHAR { CONVYR = 30, FOGSIG = 56, LIGHTS = 71, TOPMAR = 143, UWTROC = 154, PSG = 214, POIWRK = 213 };

// Reset at the start of each xp_IdentifyTextStringRule call, so it must be read before another
// rule runs; the master/slave rules also change it.
BOOL s_bEndedWithFullStop = FALSE;

// An absent attribute comes back as flag 0 with a zeroed value, so the item can be handed to a
// phrase without a further check.
XP_VALUE_ITEM s_value(UCHAR c, UINT16 code, const XP_OBJ_DESCR* d)
{
  XP_VALUE_ITEM v{};
  SINT at = 0;
  v.usCode = code;
  xp_search_attrib_code(c, code, d, &at, &v.iFlag);
  if (v.iFlag) v.sValue = d->unObjValue[at];
  return v;
}

// Keeps the entry's position instead of its value, because the phrases convert the measurement
// from the record itself. The position means nothing when the flag is 0.
XP_MEASURE_ITEM s_measure(UCHAR c, UINT16 code, const XP_OBJ_DESCR* d)
{
  XP_MEASURE_ITEM m{};
  m.usCode = code;
  xp_search_attrib_code(c, code, d, &m.iPosition, &m.iFlag);
  return m;
}

// The object's name: its flag, and its text in name (1,024 bytes; empty when absent).
SINT s_name(UCHAR c, const XP_OBJ_DESCR* d, char* name)
{
  memset(name, 0, XP_TEXT);
  const XP_VALUE_ITEM v = s_value(c, OBJNAM, d);
  if (v.iFlag) xp_GetResourceText(c, v.sValue.unAttributeValue.ulUnsignedInteger, name);
  return v.iFlag;
}

// A colour attribute with an empty list counts as no colour, since a phrase would have no colour
// word to write.
bool s_colours(const XP_VALUE_ITEM& v) { return v.iFlag && v.sValue.unAttributeValue.sList.iNoInList > 0; }

// The slot is an index from 0 to 21 into the current language's rules. The rule's own code is
// dropped, so the result is XP_SUCCESS whatever the phrase found.
ERRORCODE s_phrase(SINT slot, const XP_OBJ_DESCR* d, char* out)
{
  xp_GetPhraseConstr()[slot](d, out);
  return XP_SUCCESS;
}

// The common fallback: the class and the name, if there is one, with no other attribute.
ERRORCODE rule36(UCHAR c, const XP_OBJ_DESCR* d, char* out)
{
  char name[XP_TEXT];
  const SINT nf = s_name(c, d, name);
  return xp_lang_idependent_phrase09(c, nf, name, out);
}

// A phrase of the language when the object shows colours, else its name.
ERRORCODE s_coloured(UCHAR c, const XP_OBJ_DESCR* d, SINT slot, char* out)
{
  return s_colours(s_value(c, COLOUR, d)) ? s_phrase(slot, d, out) : rule36(c, d, out);
}

// Picks the phrase slot from the light attributes that are present. The choice must agree with the
// templates, because the words around a period or range stand outside the optional groups: slot 3
// without a period would still write its rows 4 and 5. The attributes are looked up under the
// LIGHTS class; the class argument serves only the fallback.
ERRORCODE rule06_15(UCHAR c, const XP_OBJ_DESCR* d, char* out)
{
  SINT lf = 0, cf = 0, sf = 0, vf = 0;
  UCHAR litchr = 0;
  XP_OBJECT_VALUE colour{};
  FLOAT sigper = 0, valnmr = 0;
  xp_get_light_attrib_values(&lf, &litchr, &cf, &colour, &sf, &sigper, &vf, &valnmr, d);
  if (!lf) return s_phrase(20, d, out);
  // A colour attribute that is present but lists nothing drops the light wording and leaves the
  // name.
  if (cf && colour.unAttributeValue.sList.iNoInList <= 0) return rule36(c, d, out);
  // LITCHR 1 has slots of its own, which never show a period. Without a colour the range is left
  // out too.
  if (litchr == 1) return s_phrase(!cf ? 19 : vf ? 7 : 8, d, out);
  if (!cf) return s_phrase(sf ? 17 : 18, d, out);
  // With LITCHR 2 and a colour, a period and a range give slot 3, a period alone 4, a range alone
  // 5 and neither 6.
  return s_phrase(sf ? (vf ? 3 : 4) : (vf ? 5 : 6), d, out);
}

// A name and one attribute, by phrase 04 or 05; phrase 09 without the attribute.
ERRORCODE s_named_attribute(UCHAR c, const XP_OBJ_DESCR* d, UINT16 a, bool phrase04, char* out)
{
  char name[XP_TEXT];
  const SINT nf = s_name(c, d, name);
  const XP_VALUE_ITEM v = s_value(c, a, d);
  if (!v.iFlag) return xp_lang_idependent_phrase09(c, nf, name, out);
  return phrase04 ? xp_lang_idependent_phrase04(c, nf, name, v, out) : xp_lang_idependent_phrase05(c, nf, name, v, out);
}

// The category, when present, leads the phrase, and the function follows it. Without a category
// phrase 05 is used even if the function is absent too; it then receives flag 0, as there is no
// fallback to phrase 09 here.
ERRORCODE rule19_20(UCHAR c, const XP_OBJ_DESCR* d, char* out)
{
  char name[XP_TEXT];
  const SINT nf = s_name(c, d, name);
  const XP_VALUE_ITEM f = s_value(c, FUNCTN, d), l = s_value(c, CATLMK, d);
  return l.iFlag ? xp_lang_idependent_phrase10(c, l, nf, name, f, out) : xp_lang_idependent_phrase05(c, nf, name, f, out);
}

// The vertical clearance decides: an object with only a horizontal clearance is described by name
// alone.
ERRORCODE rule23_24_29(UCHAR c, const XP_OBJ_DESCR* d, char* out)
{
  char name[XP_TEXT];
  const SINT nf = s_name(c, d, name);
  const XP_MEASURE_ITEM v = s_measure(c, VERCLR, d);
  if (!v.iFlag) return xp_lang_idependent_phrase09(c, nf, name, out);
  return xp_lang_idependent_phrase02(c, d, nf, name, v, s_measure(c, HORCLR, d), out);
}

// The first depth decides. The second depth and the unit are passed on with their own flags, so
// either may be missing, but a record with only the second depth gets the name phrase.
ERRORCODE rule30(UCHAR c, const XP_OBJ_DESCR* d, char* out)
{
  char name[XP_TEXT];
  const SINT nf = s_name(c, d, name);
  const XP_MEASURE_ITEM m1 = s_measure(c, DRVAL1, d), m2 = s_measure(c, DRVAL2, d);
  if (!m1.iFlag) return xp_lang_idependent_phrase09(c, nf, name, out);
  return xp_lang_idependent_phrase03(c, d, nf, name, m1, m2, s_value(c, DUNITS, d), out);
}

// The category decides; a sounding or a water level without it is not shown.
ERRORCODE rule28(UCHAR c, const XP_OBJ_DESCR* d, UINT16 category, char* out)
{
  char name[XP_TEXT];
  const SINT nf = s_name(c, d, name);
  const XP_VALUE_ITEM cat = s_value(c, category, d);
  if (!cat.iFlag) return xp_lang_idependent_phrase09(c, nf, name, out);
  return xp_lang_idependent_phrase01(c, d, nf, name, cat, s_measure(c, VALSOU, d), s_value(c, WATLEV, d), out);
}

// One of the two attributes is enough. Phrase 06 gets both items in the order restriction,
// category, and tells a missing one by its flag.
ERRORCODE rule33(UCHAR c, const XP_OBJ_DESCR* d, UINT16 category, char* out)
{
  char name[XP_TEXT];
  const SINT nf = s_name(c, d, name);
  const XP_VALUE_ITEM r = s_value(c, RESTRN, d), cat = s_value(c, category, d);
  if (!r.iFlag && !cat.iFlag) return xp_lang_idependent_phrase09(c, nf, name, out);
  return xp_lang_idependent_phrase06(c, nf, name, r, cat, out);
}

// The value decides and the unit may be missing. One rule serves depths and elevations because the
// caller names both attribute codes.
ERRORCODE rule34(UCHAR c, const XP_OBJ_DESCR* d, UINT16 value, UINT16 unit, char* out)
{
  char name[XP_TEXT];
  const SINT nf = s_name(c, d, name);
  const XP_MEASURE_ITEM m = s_measure(c, value, d);
  if (!m.iFlag) return xp_lang_idependent_phrase09(c, nf, name, out);
  return xp_lang_idependent_phrase07(c, d, nf, name, m, s_value(c, unit, d), out);
}

// The port-service-guide object: its name and a blank, then its address and telephone.
ERRORCODE rule38(UCHAR c, const XP_OBJ_DESCR* d, char* out)
{
  out[0] = 0;
  size_t n = 0;
  // A piece that does not fit is dropped whole, and a later, shorter piece may still be added.
  const auto add = [&](const char* s) {
    const size_t k = strlen(s);
    if (n + k > XP_TEXT - 1) return;
    memcpy(out + n, s, k);
    n += k;
    out[n] = 0;
  };
  char name[XP_TEXT];
  // The test is on the flag, not the text, so a name whose resource is not found still adds its
  // blank.
  if (s_name(c, d, name)) {
    add(name);
    add(" ");
  }
  // This is the order of the output, not of the record. With a name N, telephone T, street S and
  // postal code Z the result is "N T - S Z", each letter being the text written for that value.
  static const UINT16 order[] = {TELNUM, STRNAM, CITYNM, STANAM, COUNTY, NATION, ZIPCDE};
  ERRORCODE e = XP_SUCCESS;
  for (UINT16 a : order) {
    const XP_VALUE_ITEM v = s_value(c, a, d);
    if (!v.iFlag) continue;
    char work[XP_TEXT] = "";
    e = xp_lang_idependent_phrase12(c, v, work);
    add(work);
    add(a == TELNUM ? " - " : a == ZIPCDE ? "" : " ");
  }
  // The code belongs to the last attribute that was present; an earlier one is overwritten. With
  // none present it is XP_SUCCESS.
  return e;
}

// Pairs a class with the one attribute its rule shows. No class stands in two of the tables below,
// so the order in which the dispatcher searches them does not matter; a new row should keep to
// that.
struct ClassArgument {
  UCHAR ucClass;
  UINT16 usAttribute;
};
// These classes use phrase 04.
const ClassArgument s_rule31[] = {{4, CATAIR},   {18, CATBUA},  {39, CATDAM},  {43, CATDIS},  {44, CATDPG},
                                  {59, CATFIF},  {62, CATGAT},  {65, CATHAF},  {66, CATHLK},  {67, CATICE},
                                  {107, CATPRA}, {108, CATPYL}, {112, CATRAS}, {123, CATRSC}, {124, CATRTB},
                                  {125, CATRUN}, {128, CATSIL}, {129, CATSIT}, {130, CATSIW}, {134, CATSCF}};
// These classes use phrase 05, apart from CONVYR, which the dispatcher sends to phrase 04.
const ClassArgument s_rule32[] = {{2, CATACH},   {3, JRSDTN},   {22, CATCAN},  {24, RESTRN},  {28, CATCHP},  {29, CATCOA},
                                  {30, CATCON},  {33, CATCRN},  {35, CATCTR},  {45, CATDOC},  {52, RESTRN},  {68, RESTRN},
                                  {69, RESTRN},  {77, CATLND},  {95, CATNAV},  {98, CATOLB},  {100, CATPIL}, {102, RESTRN},
                                  {106, RESTRN}, {118, CALSGN}, {126, NATSUR}, {127, CATSEA}, {132, CATSLO}, {133, CATSLO},
                                  {137, RESTRN}, {144, CAT_TS}, {148, RESTRN}, {149, RESTRN}, {150, RESTRN}, {155, CATVEG},
                                  {157, CATWAT}, {158, CATWED}};
const ClassArgument s_rule21_22[] = {{19, FUNCTN}, {101, CATPLE}, {131, CATSLC}};
const ClassArgument s_rule25_26[] = {{94, CATMOR}, {97, CATOFP}, {214, 204}};
const ClassArgument s_rule28[] = {{96, CATOBS}, {159, CATWRK}};
const ClassArgument s_rule33[] = {{1, CATACH}, {92, CATMFA}, {93, CATMPA}, {99, CATPRA}, {120, CATREA}};

// The array is taken by reference so that its length comes from its type, and rows can be added
// without changing a count. A class not in the table gives null.
template <size_t N>
const ClassArgument* s_find(const ClassArgument (&table)[N], UCHAR c)
{
  for (const ClassArgument& a : table)
    if (a.ucClass == c) return &a;
  return nullptr;
}

}  // namespace

BOOL xp_RuleEndedWithFullStop(void) { return s_bEndedWithFullStop; }

// Classes with a rule of their own are settled in the switch, then the range 81 to 90, then the
// tables; whatever is left gets the name phrase. The class is an argument and not read from the
// record, so the master/slave rules can describe each slave in the same record.
ERRORCODE xp_IdentifyTextStringRule(UCHAR c, const XP_OBJ_DESCR* d, char* out)
{
  s_bEndedWithFullStop = FALSE;
  // Class 0 is what callers pass for a record without entries.
  if (c == 0 || c > PSG) return rule36(c, d, out);
  const ClassArgument* a = nullptr;
  switch (c) {
    case 12: case 13: case 14: case 15: case 16: return s_coloured(c, d, 1, out);
    case 6: case 7: case 8: case 9: return s_coloured(c, d, 2, out);
    case 40: return s_coloured(c, d, 11, out);
    case 11: return s_value(c, CATCAM, d).iFlag ? s_phrase(12, d, out) : rule36(c, d, out);
    case 5: return s_value(c, CATCAM, d).iFlag ? s_phrase(13, d, out) : rule36(c, d, out);
    case LIGHTS: return rule06_15(c, d, out);
    // Slot 9 leaves the output as it was when CATFOG is absent, so slot 21, which needs no
    // category, must be chosen then.
    case FOGSIG: return s_phrase(s_value(c, CATFOG, d).iFlag ? 9 : 21, d, out);
    case TOPMAR:
      // Shape and colours are both needed, as only then is the phrase used that ends with a full
      // stop.
      if (s_value(c, TOPSHP, d).iFlag && s_colours(s_value(c, COLOUR, d))) {
        s_bEndedWithFullStop = TRUE;  // the topmark phrase writes its own
        return s_phrase(10, d, out);
      }
      return rule36(c, d, out);
    case 76: return rule19_20(c, d, out);
    case 17: case 25: case 103: return rule23_24_29(c, d, out);
    case 72: case 73: return rule36(c, d, out);
    case 26: case 41: case 46: case 104: return rule30(c, d, out);
    case 42: return rule34(c, d, VALDCO, DUNITS, out);
    case 75: return rule34(c, d, ELEVAT, HUNITS, out);
    case 141: return rule34(c, d, DRVAL1, DUNITS, out);
    case UWTROC: return xp_lang_idependent_phrase11(c, d, out);
    case PSG: return rule38(c, d, out);
    default: break;
  }
  // Neither the class nor the record goes to the phrase, so these ten classes are not told apart.
  if (c >= 81 && c <= 90) return xp_lang_idependent_phrase08(out);
  if ((a = s_find(s_rule21_22, c)) != nullptr) return s_named_attribute(c, d, a->usAttribute, false, out);
  if ((a = s_find(s_rule25_26, c)) != nullptr) return s_named_attribute(c, d, a->usAttribute, true, out);
  if ((a = s_find(s_rule28, c)) != nullptr) return rule28(c, d, a->usAttribute, out);
  if ((a = s_find(s_rule31, c)) != nullptr) return s_named_attribute(c, d, a->usAttribute, true, out);
  if ((a = s_find(s_rule32, c)) != nullptr) return s_named_attribute(c, d, a->usAttribute, c == CONVYR, out);
  if ((a = s_find(s_rule33, c)) != nullptr) return rule33(c, d, a->usAttribute, out);
  return rule36(c, d, out);
}

// Walks the rule's letters and builds the sentence in a local buffer, which reaches the output
// only when every part was accepted. Rule 2, "M_h_Ls_T", gives the master, the joining word of
// slot 14, the light, a full stop, then the topmark as a sentence of its own.
ERRORCODE xp_masterslave_object_rule(SINT iRule, const XP_OBJ_DESCR* d, char* out)
{
  // the parts of each rule: M master, L light, F fog signal, T topmark, X the class-213 slave;
  // h "having", a "and", s "." (each joining word with its blanks as the sentence needs)
  static const char* const rules[10] = {nullptr, "M_h_L_a_Fs_T", "M_h_Ls_T", "M_h_Fs_T", "M_h_L_a_Fs", "M_h_Ls",
                                        "M_h_Fs",  "Ms_T",         "Ms",       "Ms_X"};
  // Rule 5 returns the light's code and rule 8 the master's; rules with 0 here return XP_SUCCESS
  // once all parts are accepted.
  static const char returns[10] = {0, 0, 0, 0, 'F', 'L', 'F', 0, 'M', 0};  // the part whose code is returned
  if (iRule < 1 || iRule > 9) return XP_SUCCESS;
  char sentence[XP_TEXT] = "";
  size_t n = 0;
  const auto add = [&](const char* s) {
    const size_t k = strlen(s);
    const size_t take = k < XP_TEXT - 1 - n ? k : XP_TEXT - 1 - n;  // cut at 1,023 characters
    memcpy(sentence + n, s, take);
    n += take;
    sentence[n] = 0;
  };
  ERRORCODE result = XP_SUCCESS;
  for (const char* p = rules[iRule]; *p; p++) {
    char scratch[XP_TEXT];
    // Cleared for each part, so a phrase that writes nothing adds nothing, instead of repeating
    // the part before it.
    memset(scratch, 0, sizeof scratch);
    UCHAR cls = 0;
    switch (*p) {
      case '_': add(" "); continue;
      case 'h': xp_GetPhraseConstr()[14](d, scratch); add(scratch); continue;
      case 'a': xp_GetPhraseConstr()[15](d, scratch); add(scratch); continue;
      case 's': xp_GetPhraseConstr()[16](d, scratch); add(scratch); continue;
      // The master is the record's first entry; slaves are found by their fixed class codes.
      case 'M': cls = d->iMaxLines > 0 ? (UCHAR)(d->uiObjCode[0] & 0xFF) : 0; break;
      case 'L': cls = LIGHTS; break;
      case 'F': cls = FOGSIG; break;
      case 'T': cls = TOPMAR; break;
      default: cls = POIWRK; break;
    }
    const ERRORCODE e = xp_IdentifyTextStringRule(cls, d, scratch);
    if (!ch2_bAccepted(e)) return e;  // the output untouched
    // In the rules above these two parts follow a full stop, so each is formatted as the start of
    // a new sentence.
    if (*p == 'T' || *p == 'X') xp_FormatTextString(scratch);
    if (*p == returns[iRule]) result = e;
    add(scratch);
  }
  // The extra byte is the terminator.
  memcpy(out, sentence, n + 1);
  return result;
}

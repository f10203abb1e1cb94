// The 22 phrase rules of each language, written as templates over the phrase vocabulary:
// adjective-first (English, German) and noun-first (French, Spanish, Italian).
//
// Template words, separated by blanks: "sp" a blank; "S<n>" row n; "K<b>" the colour words of
// block base b joined by hyphens; "CH" the light characteristic; "P" the period; "R" the
// range; "N" a blank and the quoted name; "SC117"/"SC129" the row of the class code plus 117 or
// 129; "SBOY", "SBCN", "STOP", "SFOG", "SDIR" the rows of BOYSHP + 149, BCNSHP + 157, TOPSHP +
// 164, CATFOG + 117 and CATCAM + 138. Words between "(" and ")" are written only when every
// value they show is present.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "gp_util.h"
#include "xp_nlstr.h"

namespace {

enum : UINT16 { BCNSHP = 1, BOYSHP = 2, CATCAM = 11, CATFOG = 26, COLOUR = 72, OBJNAM = 109, TOPSHP = 135 };
enum : UCHAR { BCNCAR = 5, BOYCAR = 11, DAYMAR = 40, FOGSIG = 56, TOPMAR = 143 };

// The values a rule shows, each with its presence.
struct Values {
  UCHAR ucClass;  // the record's first entry
  SINT litchrFlag, colourFlag, sigperFlag, valnmrFlag;
  UCHAR ucLitchr;
  XP_OBJECT_VALUE colour;
  FLOAT fSigper, fValnmr;
  SINT nameFlag;
  ULONG ulName;
  UCHAR ucNameClass;
  SINT enumFlag[5];  // BOYSHP, BCNSHP, TOPSHP, CATFOG, CATCAM
  UCHAR ucEnum[5];
};
enum { E_BOY, E_BCN, E_TOP, E_FOG, E_DIR };

// Appends within the 1,023 characters of an output text.
void s_append(char* out, const char* s)
{
  const size_t have = strlen(out);
  if (have >= XP_TEXT - 1) return;
  size_t n = strlen(s);
  if (n > XP_TEXT - 1 - have) n = XP_TEXT - 1 - have;
  memcpy(out + have, s, n);
  out[have + n] = 0;
}

// A vocabulary row, copied as the rules copy it (at most 50 characters).
void s_row(char* out, SINT n)
{
  char scratch[51];
  ut_strncpy(scratch, xp_GetLangString(n & 0xFF), 50);
  s_append(out, scratch);
}

void s_number(char* out, FLOAT x)
{
  char t[64] = "";
  if (x == floor(x) && fabs(x) < 2147483647.0)
    ut_itoa((SLONG)x, t, 10);
  else
    ut_sprintf(t, "% 3.1f", x);
  s_append(out, t);
}

void s_name(char* out, const Values& v)
{
  static thread_local char s_text[XP_TEXT];
  s_text[0] = 0;
  xp_GetResourceText(v.ucNameClass, v.ulName, s_text);
  s_append(out, " ");
  if (s_text[0] == '"') {
    s_append(out, s_text);
    return;
  }
  s_append(out, "\"");
  s_append(out, s_text);
  s_append(out, "\"");
}

void s_colours(char* out, const Values& v, SINT base)
{
  const auto& l = v.colour.unAttributeValue.sList;
  const SINT n = l.iNoInList < 0 ? 0 : l.iNoInList > XP_VALUE_TEXT ? XP_VALUE_TEXT : l.iNoInList;
  for (SINT i = 0; i < n; i++) {
    if (i > 0) s_append(out, "-");
    s_row(out, l.ucAttributeListValue[i] + base);
  }
}

// Whether a template word's value is present, and its writing.
bool s_present(const char* w, const Values& v)
{
  if (w[0] == 'K') return v.colourFlag != 0;
  if (!strcmp(w, "CH")) return v.litchrFlag != 0;
  if (!strcmp(w, "P")) return v.sigperFlag != 0;
  if (!strcmp(w, "R")) return v.valnmrFlag != 0;
  if (!strcmp(w, "N")) return v.nameFlag != 0;
  if (!strcmp(w, "SBOY")) return v.enumFlag[E_BOY] != 0;
  if (!strcmp(w, "SBCN")) return v.enumFlag[E_BCN] != 0;
  if (!strcmp(w, "STOP")) return v.enumFlag[E_TOP] != 0;
  if (!strcmp(w, "SFOG")) return v.enumFlag[E_FOG] != 0;
  if (!strcmp(w, "SDIR")) return v.enumFlag[E_DIR] != 0;
  return true;
}

void s_word(char* out, const char* w, const Values& v)
{
  if (!strcmp(w, "sp")) s_append(out, " ");
  else if (w[0] == 'K') s_colours(out, v, atoi(w + 1));
  else if (!strcmp(w, "CH")) s_row(out, v.ucLitchr + (v.ucLitchr <= 20 ? XP_ROW_LITCHR : XP_ROW_LITCHR_HIGH));
  else if (!strcmp(w, "P")) s_number(out, v.fSigper);
  else if (!strcmp(w, "R")) s_number(out, v.fValnmr);
  else if (!strcmp(w, "N")) s_name(out, v);
  else if (!strcmp(w, "SC117")) s_row(out, v.ucClass + XP_ROW_BUOY_CLASS);
  else if (!strcmp(w, "SC129")) s_row(out, v.ucClass + XP_ROW_BEACON_CLASS);
  else if (!strcmp(w, "SBOY")) s_row(out, v.ucEnum[E_BOY] + XP_ROW_BOYSHP);
  else if (!strcmp(w, "SBCN")) s_row(out, v.ucEnum[E_BCN] + XP_ROW_BCNSHP);
  else if (!strcmp(w, "STOP")) s_row(out, v.ucEnum[E_TOP] + XP_ROW_TOPSHP);
  else if (!strcmp(w, "SFOG")) s_row(out, v.ucEnum[E_FOG] + XP_ROW_CATFOG);
  else if (!strcmp(w, "SDIR")) s_row(out, v.ucEnum[E_DIR] + XP_ROW_CATCAM);
  else if (w[0] == 'S') s_row(out, atoi(w + 1));
}

// Runs a template into the output.
void s_template(const char* t, const Values& v, char* out)
{
  out[0] = 0;
  char words[40][8];
  SINT n = 0;
  for (const char* p = t; *p && n < 40;) {
    while (*p == ' ') p++;
    SINT k = 0;
    while (*p && *p != ' ' && k < 7) words[n][k++] = *p++;
    words[n][k] = 0;
    if (k > 0) n++;
  }
  for (SINT i = 0; i < n; i++) {
    if (!strcmp(words[i], "(")) {
      SINT j = i + 1;
      bool all = true;
      for (; j < n && strcmp(words[j], ")"); j++) all = all && s_present(words[j], v);
      if (all)
        for (SINT k = i + 1; k < j; k++) s_word(out, words[k], v);
      i = j;
      continue;
    }
    s_word(out, words[i], v);
  }
}

// The values of a rule over the record: a light's through the light getter, the others'
// through the attribute search of the rule's class (0: the record's first entry).
Values s_values(const XP_OBJ_DESCR* d, bool bLight, UCHAR ucClass)
{
  Values v;
  memset(&v, 0, sizeof v);
  v.ucClass = d->iMaxLines > 0 ? (UCHAR)(d->uiObjCode[0] & 0xFF) : 0;
  const UCHAR c = ucClass != 0 ? ucClass : v.ucClass;
  v.ucNameClass = c;
  SINT at = 0;
  if (bLight) {
    xp_get_light_attrib_values(&v.litchrFlag, &v.ucLitchr, &v.colourFlag, &v.colour, &v.sigperFlag, &v.fSigper,
                               &v.valnmrFlag, &v.fValnmr, d);
  } else {
    xp_search_attrib_code(c, COLOUR, d, &at, &v.colourFlag);
    if (v.colourFlag) v.colour = d->unObjValue[at];
  }
  xp_search_attrib_code(c, OBJNAM, d, &at, &v.nameFlag);
  if (v.nameFlag) v.ulName = d->unObjValue[at].unAttributeValue.ulUnsignedInteger;
  const UINT16 codes[5] = {BOYSHP, BCNSHP, TOPSHP, CATFOG, CATCAM};
  for (int i = 0; i < 5; i++) {
    xp_search_attrib_code(c, codes[i], d, &at, &v.enumFlag[i]);
    if (v.enumFlag[i]) v.ucEnum[i] = d->unObjValue[at].unAttributeValue.ucEnum;
  }
  return v;
}

// The templates of the two families, and where the others differ.
struct Rule {
  const char* pcTemplate;
  bool bLight;
  UCHAR ucClass;  // whose attributes (0: the record's first entry)
};

const Rule s_english[XP_PHRASE_RULES] = {
    {"", false, 0},
    {"( K41 sp ) SC117 ( sp SBOY ) ( N )", false, 0},
    {"( K54 sp ) SC129 ( sp SBCN ) ( N )", false, 0},
    {"( K28 sp ) ( CH ) sp S3 sp S13 sp S4 ( sp P ) sp S5 sp S14 sp S6 ( sp R ) sp S7", true, 0},
    {"( K28 sp ) ( CH ) sp S3 sp S13 sp S4 ( sp P ) sp S5", true, 0},
    {"( K28 sp ) ( CH ) sp S3 sp S13 sp S6 ( sp R ) sp S7", true, 0},
    {"( K28 sp ) ( CH ) sp S3", true, 0},
    {"( K15 sp ) S8 sp S13 sp S6 ( sp R ) sp S7", true, 0},
    {"( K15 sp ) S8", true, 0},
    {"SFOG sp S9", false, FOGSIG},
    {"( K67 sp ) S11 ( STOP ) S1", false, TOPMAR},
    {"( K80 sp ) S10 ( N )", false, DAYMAR},
    {"( SDIR ) sp S128 ( N )", false, BOYCAR},
    {"( SDIR ) sp S134 ( N )", false, BCNCAR},
    {"S12", false, 0},
    {"S14", false, 0},
    {"S1", false, 0},
    {"( CH sp ) S3 sp S13 sp S4 ( sp P ) sp S5", true, 0},
    {"( CH sp ) S3", true, 0},
    {"S8", true, 0},
    {"S3", true, 0},
    {"S9", false, FOGSIG},
};

Rule s_german[XP_PHRASE_RULES];
Rule s_french[XP_PHRASE_RULES];
Rule s_italian[XP_PHRASE_RULES];

const Rule s_frenchBase[XP_PHRASE_RULES] = {
    {"", false, 0},
    {"SC117 ( sp SBOY ) ( sp K41 ) ( N )", false, 0},
    {"SC129 ( sp SBCN ) ( sp K54 ) ( N )", false, 0},
    {"S15 sp S3 ( sp CH ) ( sp K28 ) sp S13 sp S4 ( sp P ) sp S5 sp S14 sp S6 ( sp R ) sp S7", true, 0},
    {"S15 sp S3 ( sp CH ) ( sp K28 ) sp S13 sp S4 ( sp P ) sp S5", true, 0},
    {"S15 sp S3 ( sp CH ) ( sp K28 ) sp S13 sp S6 ( sp R ) sp S7", true, 0},
    {"S15 sp S3 ( sp CH ) ( sp K28 )", true, 0},
    {"S15 sp S8 ( sp K15 ) sp S13 sp S6 ( sp R ) sp S7", true, 0},
    {"S15 sp S8 ( sp K15 )", true, 0},
    {"S9 sp SFOG", false, FOGSIG},
    {"S11 ( sp K67 ) ( STOP ) S1", false, TOPMAR},
    {"S10 ( sp K80 ) ( N )", false, DAYMAR},
    {"S128 ( sp SDIR ) ( N )", false, BOYCAR},
    {"S134 ( sp SDIR ) ( N )", false, BCNCAR},
    {"S12", false, 0},
    {"S14", false, 0},
    {"S1", false, 0},
    {"S15 sp S3 ( sp CH ) sp S13 sp S4 ( sp P ) sp S5", true, 0},
    {"S15 sp S3 ( sp CH )", true, 0},
    {"S15 sp S8", true, 0},
    {"S15 sp S3", true, 0},
    {"S9", false, FOGSIG},
};

struct Families {
  Families()
  {
    memcpy(s_german, s_english, sizeof s_german);
    s_german[3].pcTemplate = "( K28 sp ) ( CH ) sp S4 ( sp P ) sp S5 sp S6 ( sp R ) sp S7";
    s_german[4].pcTemplate = "( K28 sp ) ( CH ) sp S4 ( sp P ) sp S5";
    s_german[5].pcTemplate = "( K28 sp ) ( CH ) sp S6 ( sp R ) sp S7";
    s_german[6].pcTemplate = "( K28 sp ) ( CH )";
    s_german[7].pcTemplate = "( K15 sp ) S8 sp S6 ( sp R ) sp S7";
    s_german[14].pcTemplate = "S13";
    s_german[15].pcTemplate = "S13";
    s_german[17].pcTemplate = "( CH sp ) S4 ( sp P ) sp S5";
    s_german[18].pcTemplate = "( CH )";
    memcpy(s_french, s_frenchBase, sizeof s_french);
    memcpy(s_italian, s_frenchBase, sizeof s_italian);
    s_italian[3].pcTemplate = "S3 ( sp CH ) ( sp K28 ) sp S15 sp S4 ( sp P ) sp S5 sp S14 sp S6 ( sp R ) sp S7";
    s_italian[4].pcTemplate = "S3 ( sp CH ) ( sp K28 ) sp S15 sp S4 ( sp P ) sp S5";
    s_italian[5].pcTemplate = "S3 ( sp CH ) ( sp K28 ) sp S15 sp S6 ( sp R ) sp S7";
    s_italian[6].pcTemplate = "S3 ( sp CH ) ( sp K28 )";
    s_italian[7].pcTemplate = "S8 ( sp K15 ) sp S15 sp S6 ( sp R ) sp S7";
    s_italian[8].pcTemplate = "S8 ( sp K15 )";
    s_italian[14].pcTemplate = "S13";
    s_italian[17].pcTemplate = "S3 ( sp CH ) sp S15 sp S4 ( sp P ) sp S5";
    s_italian[18].pcTemplate = "S3 ( sp CH )";
    s_italian[19].pcTemplate = "S8";
    s_italian[20].pcTemplate = "S3";
  }
};
const Families s_families;

ERRORCODE s_rule(const Rule* family, SINT k, const XP_OBJ_DESCR* d, char* out)
{
  const Rule& r = family[k];
  if (k == 0) {
    out[0] = 0;  // the class's short description comes with the system texts
    return XP_SUCCESS;
  }
  const Values v = s_values(d, r.bLight, r.ucClass);
  if (k == 9 && !v.enumFlag[E_FOG]) return XP_SUCCESS;  // no CATFOG: the output as it was
  s_template(r.pcTemplate, v, out);
  return XP_SUCCESS;
}

template <int K>
ERRORCODE eng(const XP_OBJ_DESCR* d, char* o) { return s_rule(s_english, K, d, o); }
template <int K>
ERRORCODE ger(const XP_OBJ_DESCR* d, char* o) { return s_rule(s_german, K, d, o); }
template <int K>
ERRORCODE fre(const XP_OBJ_DESCR* d, char* o) { return s_rule(s_french, K, d, o); }
template <int K>
ERRORCODE ita(const XP_OBJ_DESCR* d, char* o) { return s_rule(s_italian, K, d, o); }

}  // namespace

#define XP_RULES(f)                                                                                                      \
  {f<0>, f<1>, f<2>, f<3>, f<4>, f<5>, f<6>, f<7>, f<8>, f<9>, f<10>, f<11>, f<12>, f<13>, f<14>, f<15>, f<16>, f<17>, \
   f<18>, f<19>, f<20>, f<21>}
const XP_PHRASE_CONSTR Eng_PhraseConstr[XP_PHRASE_RULES] = XP_RULES(eng);
const XP_PHRASE_CONSTR Ger_PhraseConstr[XP_PHRASE_RULES] = XP_RULES(ger);
const XP_PHRASE_CONSTR Fre_PhraseConstr[XP_PHRASE_RULES] = XP_RULES(fre);
const XP_PHRASE_CONSTR Spa_PhraseConstr[XP_PHRASE_RULES] = XP_RULES(fre);  // French rules, Spanish words
const XP_PHRASE_CONSTR Ita_PhraseConstr[XP_PHRASE_RULES] = XP_RULES(ita);

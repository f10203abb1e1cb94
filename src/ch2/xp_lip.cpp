// The language-independent phrases: class texts, names, value texts and measurements with
// fixed punctuation. A text is built part by part; a part that would pass 1,023 characters is
// left out with every part after it.
#include <string.h>

#include "xp_nlstr.h"

namespace {

// Builds object descriptions in a bounded local buffer and copies the result to the caller. The
// phrase functions differ in which parts they take and how they punctuate them; most append to
// this buffer, while a few write straight to the output. The caller's output therefore needs room
// for XP_TEXT characters, terminator included. Measurement conversions do not interrupt a phrase:
// the text is completed and the conversion's code is returned beside it.
struct Text {
  char t[XP_TEXT] = "";
  size_t n = 0;
  // Once set it stays set, so a short later part cannot slip in after a longer one was left out.
  bool full = false;
  void Add(const char* s)
  {
    const size_t k = strlen(s);
    if (full || n + k > XP_TEXT - 1) {
      full = true;
      return;
    }
    // Copies the terminator too, which keeps t a valid string after each part.
    memcpy(t + n, s, k + 1);
    n += k;
  }
  // a blank, then the name quoted unless it already starts with a quotation mark
  void Name(SINT flag, const char* name)
  {
    if (!flag) return;
    if (name[0] == '"') {
      Add(" ");
      Add(name);
      return;
    }
    // Tests the blank, both quotation marks and the name together, so no lone quotation mark is
    // left behind. At 1,000 characters a name of 20 just fits (1,023) and one of 21 does not.
    if (full || n + 3 + strlen(name) > XP_TEXT - 1) {
      full = true;
      return;
    }
    Add(" \"");
    Add(name);
    Add("\"");
  }
  void Value(UCHAR c, const XP_VALUE_ITEM& v)
  {
    char s[XP_TEXT];
    xp_getstring_from_attrib_value(c, &v.usCode, &v.sValue, s);
    Add(s);
  }
  void To(char* out) const { memcpy(out, t, n + 1); }
};

// A measurement's number and unit label in the depth unit; its conversion's code.
ERRORCODE s_measure(const XP_OBJ_DESCR* d, const XP_MEASURE_ITEM& m, char* value, char* unit)
{
  // Emptied first, so callers may append both strings even when the measurement is absent.
  value[0] = unit[0] = 0;
  return m.iFlag ? xp_ConvertUnits(d, m.iPosition, value, unit) : XP_SUCCESS;
}

}  // namespace

// Gives: class "name" (value, attribute:number unit, value). The parentheses are written even with
// no item between them.
ERRORCODE xp_lang_idependent_phrase01(UCHAR c, const XP_OBJ_DESCR* d, SINT nf, const char* name, XP_VALUE_ITEM v1,
                                      XP_MEASURE_ITEM m2, XP_VALUE_ITEM v3, char* out)
{
  Text t;
  t.Add(xp_ch2_GetS57CodeTextShortDescription(c));
  t.Name(nf, name);
  t.Add(" (");
  if (v1.iFlag) t.Value(c, v1);
  ERRORCODE e = XP_SUCCESS;
  if (m2.iFlag) {
    char value[64], unit[16];
    // The code is kept for the return only; whatever the conversion put in the two strings is
    // still appended.
    e = s_measure(d, m2, value, unit);
    t.Add(", ");
    t.Add(xp_GetExtendS57AttributeEncodingText(m2.usCode));
    t.Add(":");
    t.Add(value);
    t.Add(" ");
    t.Add(unit);
  }
  if (v3.iFlag) {
    t.Add(", ");
    t.Value(c, v3);
  }
  t.Add(")");
  t.To(out);
  return e;
}

// Like phrase 01 but with two labelled measurements, each carrying its own unit.
ERRORCODE xp_lang_idependent_phrase02(UCHAR c, const XP_OBJ_DESCR* d, SINT nf, const char* name, XP_MEASURE_ITEM m1,
                                      XP_MEASURE_ITEM m2, char* out)
{
  Text t;
  t.Add(xp_ch2_GetS57CodeTextShortDescription(c));
  t.Name(nf, name);
  t.Add(" (");
  ERRORCODE e = XP_SUCCESS;
  const XP_MEASURE_ITEM* items[2] = {&m1, &m2};
  for (SINT i = 0; i < 2; i++) {
    if (!items[i]->iFlag) continue;
    char value[64], unit[16];
    e = s_measure(d, *items[i], value, unit);
    if (i == 1) t.Add(", ");
    t.Add(xp_GetExtendS57AttributeEncodingText(items[i]->usCode));
    t.Add(":");
    t.Add(value);
    t.Add(" ");
    t.Add(unit);
  }
  t.Add(")");
  t.To(out);
  return e;
}

// Shows a range such as 5-10 without attribute names: the numbers, then the value text, then the
// unit.
ERRORCODE xp_lang_idependent_phrase03(UCHAR c, const XP_OBJ_DESCR* d, SINT nf, const char* name, XP_MEASURE_ITEM m1,
                                      XP_MEASURE_ITEM m2, XP_VALUE_ITEM v3, char* out)
{
  Text t;
  t.Add(xp_ch2_GetS57CodeTextShortDescription(c));
  t.Name(nf, name);
  t.Add(" (");
  char value1[64], unit1[16], value2[64], unit2[16];
  ERRORCODE e = s_measure(d, m1, value1, unit1);
  if (m1.iFlag) t.Add(value1);
  if (m2.iFlag) {
    e = s_measure(d, m2, value2, unit2);
    t.Add("-");
    t.Add(value2);
  }
  if (v3.iFlag) {
    t.Add(" ");
    t.Value(c, v3);
  }
  t.Add(" ");
  // One unit serves both numbers, taken from the first measurement; the second's label is not
  // printed.
  t.Add(unit1);
  t.Add(")");
  t.To(out);
  return e;
}

// Has no class text: the value text takes its place in front of the name.
ERRORCODE xp_lang_idependent_phrase04(UCHAR c, SINT nf, const char* name, XP_VALUE_ITEM v1, char* out)
{
  Text t;
  if (v1.iFlag) t.Value(c, v1);
  t.Name(nf, name);
  t.To(out);
  return XP_SUCCESS;
}

ERRORCODE xp_lang_idependent_phrase05(UCHAR c, SINT nf, const char* name, XP_VALUE_ITEM v1, char* out)
{
  Text t;
  t.Add(xp_ch2_GetS57CodeTextShortDescription(c));
  t.Name(nf, name);
  if (v1.iFlag) {
    char s[XP_TEXT];
    xp_getstring_from_attrib_value(c, &v1.usCode, &v1.sValue, s);
    // The 3 counts the blank and the two parentheses. Checking the sum first avoids an opening
    // parenthesis whose text was then left out.
    if (!t.full && t.n + 3 + strlen(s) <= XP_TEXT - 1) {  // the parenthesis whole or not at all
      t.Add(" (");
      t.Add(s);
      t.Add(")");
    }
  }
  t.To(out);
  return XP_SUCCESS;
}

ERRORCODE xp_lang_idependent_phrase06(UCHAR c, SINT nf, const char* name, XP_VALUE_ITEM v1, XP_VALUE_ITEM v2, char* out)
{
  Text t;
  t.Add(xp_ch2_GetS57CodeTextShortDescription(c));
  t.Name(nf, name);
  t.Add(" (");
  if (v1.iFlag) t.Value(c, v1);
  if (v2.iFlag) {
    // The comma only separates, so it is added when both values are present.
    if (v1.iFlag) t.Add(", ");
    t.Value(c, v2);
  }
  t.Add(")");
  t.To(out);
  return XP_SUCCESS;
}

// The one-number form of phrase 03, with the value text again between number and unit.
ERRORCODE xp_lang_idependent_phrase07(UCHAR c, const XP_OBJ_DESCR* d, SINT nf, const char* name, XP_MEASURE_ITEM m1,
                                      XP_VALUE_ITEM v2, char* out)
{
  Text t;
  t.Add(xp_ch2_GetS57CodeTextShortDescription(c));
  t.Name(nf, name);
  t.Add(" (");
  char value[64], unit[16];
  const ERRORCODE e = s_measure(d, m1, value, unit);
  if (m1.iFlag) t.Add(value);
  if (v2.iFlag) {
    t.Add(" ");
    t.Value(c, v2);
  }
  t.Add(" ");
  t.Add(unit);
  t.Add(")");
  t.To(out);
  return e;
}

ERRORCODE xp_lang_idependent_phrase08(char* out)
{
  out[0] = 0;
  return XP_SUCCESS;
}

// Unlike the buffered phrases, this one shortens a long name instead of leaving it out.
ERRORCODE xp_lang_idependent_phrase09(UCHAR c, SINT nf, const char* name, char* out)
{
  // Leaves room for the closing quotation mark and the terminator: at most 1,020 characters, then
  // the mark at index 1,020 and the zero at 1,021.
  enum { LIMIT = 1020 };
  const char* cls = xp_ch2_GetS57CodeTextShortDescription(c);
  size_t n = strnlen(cls, LIMIT);
  memcpy(out, cls, n);
  if (nf) {
    const bool quoted = name[0] == '"';
    const char* open = quoted ? " " : " \"";
    const size_t lead = strlen(open), len = strlen(name);
    if (n + lead <= LIMIT) {
      memcpy(out + n, open, lead);
      n += lead;
      // With a class text of 1,000 characters and an unquoted name, n is 1,002 here, so 18
      // characters of the name are kept.
      const size_t room = LIMIT - n, take = len < room ? len : room;
      memcpy(out + n, name, take);
      n += take;
    }
    if (!quoted) out[n++] = '"';
  }
  out[n] = 0;
  return XP_SUCCESS;
}

// The first value text leads in place of the class text; the second follows the name in
// parentheses, under the same all-or-nothing check as in phrase 05.
ERRORCODE xp_lang_idependent_phrase10(UCHAR c, XP_VALUE_ITEM v1, SINT nf, const char* name, XP_VALUE_ITEM v2, char* out)
{
  Text t;
  if (v1.iFlag) t.Value(c, v1);
  t.Name(nf, name);
  if (v2.iFlag) {
    char s[XP_TEXT];
    xp_getstring_from_attrib_value(c, &v2.usCode, &v2.sValue, s);
    if (!t.full && t.n + 3 + strlen(s) <= XP_TEXT - 1) {
      t.Add(" (");
      t.Add(s);
      t.Add(")");
    }
  }
  t.To(out);
  return XP_SUCCESS;
}

// Finds its attribute in the object itself instead of being handed an item, and starts with the
// translated word for rocks instead of the class text.
ERRORCODE xp_lang_idependent_phrase11(UCHAR c, const XP_OBJ_DESCR* d, char* out)
{
  enum : UINT16 { WATLEV = 151 };
  Text t;
  t.Add(xp_RocksText());
  SINT at = 0, flag = 0;
  xp_search_attrib_code(c, WATLEV, d, &at, &flag);
  // The index is used only when the search reports a hit.
  if (flag == 1) {
    const XP_OBJECT_VALUE& v = d->unObjValue[at];
    const UCHAR w = v.unAttributeValue.ucEnum;
    // Only an enumerated value of 3, 4 or 5 is put in parentheses; with other values the word
    // stands alone.
    if (v.ucAttributeType == CH2_ATTR_ENUM && w >= 3 && w <= 5) {
      const XP_VALUE_ITEM item{1, WATLEV, v};
      t.Add(" (");
      t.Value(c, item);
      t.Add(")");
    }
  }
  t.To(out);
  return XP_SUCCESS;
}

ERRORCODE xp_lang_idependent_phrase12(UCHAR c, XP_VALUE_ITEM v, char* out)
{
  // Makes the result an empty string when the item is absent. Otherwise the value text goes
  // directly into out, without the buffer's length check.
  out[0] = 0;
  if (v.iFlag) xp_getstring_from_attrib_value(c, &v.usCode, &v.sValue, out);
  return XP_SUCCESS;
}

// libFuzzer target of the object descriptions: any bytes as an object descriptor (its entry
// kinds, codes and values, any entry count and list or text counts), described by every phrase
// rule and by the engine in every language, every entry's value as text, in the depth unit and
// as its detailed line, and the rule of every class and every master/slave rule. Every phrase
// must stay within its 1,024-byte text, and nothing may read outside a table or the descriptor.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "xp_nlstr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static XP_OBJ_DESCR d;
  memset(&d, 0, sizeof d);
  if (size < 1) return 0;
  // the first byte the entry count (signed), the rest over the entries from their start
  d.iMaxLines = (int8_t)data[0];
  uint8_t* entries = (uint8_t*)&d.ucObjType;
  const size_t room = sizeof d - offsetof(XP_OBJ_DESCR, ucObjType) - sizeof d.sMasterRelationInfo;
  memcpy(entries, data + 1, size - 1 < room ? size - 1 : room);
  if (size > 1) d.sMasterRelationInfo = XP_MASTER_RELATION_INFO{(UCHAR)(data[1] & 1), (UCHAR)(data[size - 1] & 3), 1, 0, 1};
  static char out[XP_TEXT + 1];
  for (SINT language = 0; language <= 4; language++) {
    xp_Init(language, nullptr, nullptr, nullptr, PL_METERS);
    for (SINT rule = 0; rule < XP_PHRASE_RULES; rule++) {
      memset(out, 0, sizeof out);
      out[XP_TEXT] = 0x55;  // a guard past the text
      xp_GetPhraseConstr()[rule](&d, out);
      if (strnlen(out, XP_TEXT) >= XP_TEXT || out[XP_TEXT] != 0x55) __builtin_trap();
    }
    for (SINT k = 0; k < XP_MAX_ENTRIES; k++) {
      out[XP_TEXT] = 0x55;
      xp_getstring_from_attrib_value((UCHAR)d.uiObjCode[0], &d.uiObjCode[k], &d.unObjValue[k], out);
      if (strnlen(out, XP_TEXT) >= XP_TEXT || out[XP_TEXT] != 0x55) __builtin_trap();
      char unit[16];
      xp_ConvertUnits(&d, k, out, unit);
      out[0] = 0;
      xp_GetDetailedLanguageStrings(&d, k, k % 2 ? -99 : k % 17 - 1, out);
      if (strnlen(out, XP_TEXT) >= XP_TEXT || out[XP_TEXT] != 0x55) __builtin_trap();
    }
    // every class's rule and every master/slave rule over the same entries, in one language an
    // input
    if (language == (size > 2 ? data[2] : 0) % 5) {
      for (SINT c = 0; c < 256; c++) {
        memset(out, 0x7F, XP_TEXT);
        out[XP_TEXT - 1] = 0;
        out[XP_TEXT] = 0x55;
        xp_IdentifyTextStringRule((UCHAR)c, &d, out);
        if (strnlen(out, XP_TEXT) >= XP_TEXT || out[XP_TEXT] != 0x55) __builtin_trap();
      }
      for (SINT rule = 0; rule <= 10; rule++) {
        memset(out, 0, sizeof out);
        out[XP_TEXT] = 0x55;
        xp_masterslave_object_rule(rule, &d, out);
        if (strnlen(out, XP_TEXT) >= XP_TEXT || out[XP_TEXT] != 0x55) __builtin_trap();
      }
    }
    memset(out, 0, sizeof out);
    SINT flag = 1;
    xp_GetNaturalLanguageString(&d, out, &flag);
    if (strnlen(out, XP_TEXT) >= XP_TEXT) __builtin_trap();
  }
  return 0;
}

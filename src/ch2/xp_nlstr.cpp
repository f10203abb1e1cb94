// The description engine: its contexts, resource texts, and one object's sentence by the
// single-object path or the master/slave dispatch.
#include <string.h>

#include "xp_nlstr.h"

namespace {

// Turns one object record into a finished description. xp_Init stores the text sources and the
// depth unit process-wide; until it runs, resource lookups find nothing.
// xp_GetNaturalLanguageString takes the master/slave or the single-object path, both of which get
// their wording from the class rules, and then runs xp_FormatTextString over the result. A code
// that ch2_bAccepted refuses ends the work and goes back to the caller.
const RESOURCECONTEXT2* s_pChart = nullptr;
const RESOURCECONTEXT2* s_pPortServiceGuide = nullptr;
const RESOURCECONTEXT2* s_pPanoramicPhoto = nullptr;
PL_DEPTHUNIT s_eDepthUnit = PL_METERS;

void s_append(char* out, const char* s)
{
  // Stopping at 1,023 characters keeps the subtraction below from wrapping, even if the buffer
  // holds no terminator.
  const size_t have = strnlen(out, XP_TEXT - 1);
  size_t n = strlen(s);
  if (n > XP_TEXT - 1 - have) n = XP_TEXT - 1 - have;
  memcpy(out + have, s, n);
  out[have + n] = 0;
}

}  // namespace

const XP_PHRASE_CONSTR* xp_GetPhraseConstr(void)
{
  switch (xp_GetLanguage()) {
    case XP_LANG_FRENCH: return Fre_PhraseConstr;
    case XP_LANG_SPANISH: return Spa_PhraseConstr;
    case XP_LANG_GERMAN: return Ger_PhraseConstr;
    case XP_LANG_ITALIAN: return Ita_PhraseConstr;
    default: return Eng_PhraseConstr;
  }
}

ERRORCODE xp_Init(SINT iLanguage, const RESOURCECONTEXT2* pChart, const RESOURCECONTEXT2* pPsg, const RESOURCECONTEXT2* pPanpho,
                  PL_DEPTHUNIT eDepthUnit)
{
  s_pChart = pChart;
  s_pPortServiceGuide = pPsg;
  s_pPanoramicPhoto = pPanpho;
  s_eDepthUnit = eDepthUnit;
  return xp_SetLanguage(iLanguage);
}

PL_DEPTHUNIT xp_GetDepthUnit(void) { return s_eDepthUnit; }

ERRORCODE xp_GetResourceText(UCHAR ucClass, ULONG ulId, char* out)
{
  memset(out, 0, XP_TEXT);
  const RESOURCECONTEXT2* r = ucClass == 214 ? s_pPortServiceGuide : ucClass == 215 ? s_pPanoramicPhoto : s_pChart;
  // The range check must come before the cast to 16 bits: 65,546 would otherwise be looked up as
  // id 10.
  if (r == nullptr || ulId > 0xFFFF) return CH2_WARN_TEXT_NOT_FOUND;
  if (ulId <= CH2_RESERVED_TEXT_IDS) return CH2_WARN_RESERVED_TEXT_ID;  // the system texts' ids
  UINT16 len = XP_TEXT - 1;
  const ERRORCODE e = ch2_GetResourceText((UINT16)ulId, r, (UCHAR*)out, &len);
  // Only CH2_SUCCESS keeps the text; any other code, even an accepted warning, leaves an empty
  // string.
  out[e == CH2_SUCCESS && len < XP_TEXT ? len : 0] = 0;
  return e;
}

ERRORCODE xp_GetNaturalLanguageString_SingleObject(const XP_OBJ_DESCR* d, char* out)
{
  const UCHAR cls = d->iMaxLines > 0 ? (UCHAR)(d->uiObjCode[0] & 0xFF) : 0;
  const ERRORCODE e = xp_IdentifyTextStringRule(cls, d, out);
  if (!ch2_bAccepted(e) || xp_RuleEndedWithFullStop()) return e;  // a lone topmark ends with its own
  char work[XP_TEXT];
  memset(work, 0, sizeof work);
  xp_GetPhraseConstr()[16](d, work);
  s_append(out, work);
  return e;
}

SINT xp_MasterSlaveRuleNumber(const XP_OBJ_DESCR* d)
{
  const XP_MASTER_RELATION_INFO& r = d->sMasterRelationInfo;
  struct Row {
    UCHAR slaves, light, fog, topmark;
    SINT rule;
  };
  static const Row rows[] = {{0, 0, 0, 0, 8}, {1, 1, 0, 0, 5}, {1, 0, 1, 0, 6}, {1, 0, 0, 1, 7}, {1, 0, 0, 0, 9},
                             {2, 1, 0, 1, 2}, {2, 0, 1, 1, 3}, {2, 1, 1, 0, 4}, {3, 1, 1, 1, 1}};
  // The slave count must agree as well as the kinds: two slaves with a light and a topmark give
  // rule 2, while two slaves with only a light match no row and give 0.
  for (const Row& w : rows)
    if (w.slaves == r.ucNoofSlaves && w.light == (r.isLightPresent != 0) && w.fog == (r.isFogSignalPresent != 0) &&
        w.topmark == (r.isTopMarkPresent != 0))
      return w.rule;
  return 0;
}

ERRORCODE xp_GetNaturalLanguageString_MasterSlaveObject(const XP_OBJ_DESCR* d, char* out)
{
  const SINT rule = xp_MasterSlaveRuleNumber(d);
  return rule != 0 ? xp_masterslave_object_rule(rule, d, out) : XP_SUCCESS;  // any other combination: nothing
}

ERRORCODE xp_GetNaturalLanguageString(const XP_OBJ_DESCR* d, char* out, SINT* piFlag)
{
  const ERRORCODE e = d->sMasterRelationInfo.isMaster ? xp_GetNaturalLanguageString_MasterSlaveObject(d, out)
                                                      : xp_GetNaturalLanguageString_SingleObject(d, out);
  if (!ch2_bAccepted(e)) return e;
  const ERRORCODE f = xp_FormatTextString(out);
  // The caller's flag stays as it was on any other outcome, so it must be set before the call.
  if (f == XP_SUCCESS) *piFlag = 0;
  return f;
}

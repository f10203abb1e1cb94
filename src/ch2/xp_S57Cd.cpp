// S-57 texts of the object descriptions: system texts by id, enumerated values, the resource
// texts of small ids, the ids of a class's descriptions and the chart layer of a class.
//
// The system texts of this build are the chart catalogue's (ch2_catalogue.h): id 0 the error
// text, 1 "Data not available", 2 "Unknown", then the meanings of enumerated values at each
// attribute's first text index. They are English in every language until translated.
#include <string.h>

#include "ch2_catalogue.h"
#include "xp_nlstr.h"

static const char* const* s_ppcAttributeTable = xp_EnglishAttributeTable;
static const char* const* s_ppcSystemTexts = ch2_apcEnumTexts;

ERRORCODE xp_SetLngAttributeTable(const char* const* t)
{
  s_ppcAttributeTable = t != nullptr ? t : xp_EnglishAttributeTable;  // the names of every language, until translated
  return XP_SUCCESS;
}

ERRORCODE xp_SetLngSystemTextResourcesTable(const char* const* t)
{
  s_ppcSystemTexts = t != nullptr ? t : ch2_apcEnumTexts;
  return XP_SUCCESS;
}

const char* xp_GetLangAttributeString(SINT i) { return i >= 1 && i <= XP_ATTRIBUTE_NAMES ? s_ppcAttributeTable[i - 1] : ""; }

const char* xp_GetLangSystemTextResourcesString(SINT i) { return i >= 1 && i <= CH2_ENUM_TEXTS ? s_ppcSystemTexts[i - 1] : ""; }

const char* xp_GetLangSystemTextResourcesTerminatedString(SINT i) { return xp_GetLangSystemTextResourcesString(i); }

const char* xp_ch2_GetResourceTextSystem(ULONG ulId)
{
  return ulId < CH2_ENUM_TEXTS ? xp_GetLangSystemTextResourcesString((SINT)ulId + 1) : "";
}

const char* xp_ch2_GetAttributeEnumText(UINT16 usCode, UINT32 ulValue)
{
  if (ch2_GetAttributeEnumText(usCode, ulValue) == nullptr) return nullptr;  // no text for the value
  if (ulValue >= 254) return xp_ch2_GetResourceTextSystem(ulValue == 254 ? 1 : 2);
  for (SINT i = 0; i < CH2_ATTRIBUTE_ENTRIES; i++)  // the value's row in the current system texts
    if (ch2_asAttributes[i].usCode == usCode) return xp_ch2_GetResourceTextSystem((ULONG)(ch2_asAttributes[i].sDivisorOrText + ulValue - 1));
  return nullptr;
}

ERRORCODE xp_ch2_GetResourceText(UINT16 usId, const RESOURCECONTEXT2* pResource, UCHAR* pucOut, UINT16* pusLength)
{
  if (usId > CH2_RESERVED_TEXT_IDS) return ch2_GetResourceText(usId, pResource, pucOut, pusLength);
  const char* t = xp_ch2_GetResourceTextSystem(usId);
  const size_t n = strnlen(t, *pusLength);
  memcpy(pucOut, t, n);
  *pusLength = (UINT16)n;
  return CH2_WARN_RESERVED_TEXT_ID;
}

ULONG xp_ClassDescriptionId(UCHAR ucClass, BOOL bDetailed)
{
  // classes 200 and above follow class 159 directly
  const ULONG first = ucClass < 200 ? 1332u + 2u * ucClass : 1252u + 2u * ucClass;
  return first + (bDetailed ? 1 : 0);
}

// The chart layer (a layer code with its type bits clear) of classes 1 to 215, by their themes;
// the vendor's undefined classes 160 to 199 have none (255).
static const UCHAR s_aucLayerOfClass[215] = {
      12, 12, 8, 32, 88, 88, 88, 88, 88, 104, 88, 88, 88, 88, 88, 88, 32, 132, 20, 52,
      52, 172, 32, 24, 24, 24, 104, 28, 60, 32, 8, 8, 104, 116, 28, 116, 144, 8, 32, 88,
      36, 36, 160, 168, 104, 36, 104, 148, 148, 136, 8, 148, 44, 104, 32, 88, 32, 116, 48, 48,
      48, 136, 104, 104, 104, 104, 160, 116, 148, 56, 88, 88, 88, 60, 112, 64, 60, 68, 104, 104,
      76, 76, 76, 76, 76, 76, 76, 76, 76, 76, 68, 48, 80, 104, 148, 92, 96, 96, 96, 104,
      104, 100, 100, 100, 136, 116, 32, 32, 148, 88, 148, 88, 108, 172, 148, 148, 88, 88, 148, 116,
      88, 172, 104, 88, 32, 84, 160, 32, 88, 88, 136, 112, 112, 104, 84, 140, 116, 172, 8, 116,
      180, 8, 88, 144, 148, 148, 148, 148, 148, 148, 32, 148, 156, 124, 164, 172, 160, 164, 176, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 4,
      16, 20, 32, 40, 88, 72, 116, 120, 132, 148, 152, 76, 88, 128, 160,
};

UCHAR xp_GetLayerCodeFromS57Code(UCHAR ucClass) { return ucClass == 0 || ucClass > 215 ? 255 : s_aucLayerOfClass[ucClass - 1]; }

const char* xp_ch2_GetS57CodeTextShortDescription(UCHAR ucClass)
{
  return ucClass < XP_CLASS_TEXTS ? xp_apcClassShortText[ucClass] : "Unknown code";
}

const char* xp_GetExtendS57AttributeEncodingText(UINT16 usCode)
{
  return usCode < XP_ATTRIBUTE_NAMES ? xp_GetLangAttributeString(usCode + 1) : "";  // codes past 227 have no name
}

const char* xp_ch2_GetS57CodeTextDetailedDescription(UCHAR) { return ""; }  // no class has one

const char* xp_RocksText(void)
{
  switch (xp_GetLanguage()) {
    case XP_LANG_FRENCH: return "Rochers";
    case XP_LANG_GERMAN: return "Steine";
    case XP_LANG_ITALIAN: return "Scogli";
    case XP_LANG_SPANISH: return "Rocas";
    default: return "Rocks";
  }
}

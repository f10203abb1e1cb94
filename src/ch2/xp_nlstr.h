// The object descriptions: one sentence a listed object (xp_store.h) in the current language,
// built by the language's 22 phrase rules from its phrase vocabulary (xp_mlang.h). The
// language, the text-resource contexts and the depth unit are process-wide (set by xp_Init).
#pragma once

#include "pl_sounding.h"  // PL_DEPTHUNIT
#include "xp_mlang.h"
#include "xp_store.h"

enum { XP_TEXT = 1024, XP_PHRASE_RULES = 22 };

// A phrase rule: writes its phrase into the 1,024-byte output (replacing what was there).
typedef ERRORCODE (*XP_PHRASE_CONSTR)(const XP_OBJ_DESCR* pDescr, char* pcOut);
extern const XP_PHRASE_CONSTR Eng_PhraseConstr[XP_PHRASE_RULES], Fre_PhraseConstr[XP_PHRASE_RULES],
    Spa_PhraseConstr[XP_PHRASE_RULES], Ger_PhraseConstr[XP_PHRASE_RULES], Ita_PhraseConstr[XP_PHRASE_RULES];
// The current language's rules (xp_SetLanguage sets them with the vocabulary).
const XP_PHRASE_CONSTR* xp_GetPhraseConstr(void);

// Stores the contexts (the last two may be null) and the depth unit, then xp_SetLanguage.
ERRORCODE xp_Init(SINT iLanguage, const RESOURCECONTEXT2* pChart, const RESOURCECONTEXT2* pPortServiceGuide,
                  const RESOURCECONTEXT2* pPanoramicPhoto, PL_DEPTHUNIT eDepthUnit);
PL_DEPTHUNIT xp_GetDepthUnit(void);
// The text of a resource id for an object class (214 from the port-service guide, 215 from the
// panoramic photos, else the chart), at most 1,023 characters and terminated; empty when not
// found.
ERRORCODE xp_GetResourceText(UCHAR ucClass, ULONG ulId, char* pcOut);

// S-57 texts: system texts by id (0 the error text, 1 "Data not available", 2 "Unknown", then
// the value texts; empty past them), the text of an enumerated value (null for none), a
// resource text whose ids 0 to 8 are system texts (cut to *pusLength, 0x10008115), the
// system-text ids of a class's short and detailed descriptions, and the chart layer of a class
// (255 for none).
enum { XP_CLASS_TEXTS = 217, XP_ATTRIBUTE_NAMES = 228 };
extern const char* const xp_apcClassShortText[XP_CLASS_TEXTS];  // by class code (xp_S57texts.cpp)
extern const char* const xp_EnglishAttributeTable[XP_ATTRIBUTE_NAMES];  // by attribute code; 0 empty
const char* xp_ch2_GetResourceTextSystem(ULONG ulId);
const char* xp_ch2_GetAttributeEnumText(UINT16 usCode, UINT32 ulValue);
ERRORCODE xp_ch2_GetResourceText(UINT16 usId, const RESOURCECONTEXT2* pResource, UCHAR* pucOut, UINT16* pusLength);
ULONG xp_ClassDescriptionId(UCHAR ucClass, BOOL bDetailed);
// The class's short description; an attribute's name in the current language (empty past 227);
// the word for rocks (system text 1408) in the current language.
const char* xp_ch2_GetS57CodeTextShortDescription(UCHAR ucClass);
const char* xp_ch2_GetS57CodeTextDetailedDescription(UCHAR ucClass);  // empty for every class
const char* xp_GetExtendS57AttributeEncodingText(UINT16 usCode);
const char* xp_RocksText(void);
UCHAR xp_GetLayerCodeFromS57Code(UCHAR ucClass);

// Units: the label of a unit-of-measure code (0 empty, 1 "'", 2 "m", 3 "ft", 4 "fms", 5 the
// degree sign, 7 "NM", 8 "kt", 9 "t", 10 "s", 11 "mm", 12 "Hz"; others empty), the six
// converters, and an entry's value in the depth unit with its label.
const char* xp_GetsPlUnitLabel(SINT iUnit);
FLOAT xp_ConvertMetertoFeet(FLOAT x);
FLOAT xp_ConvertMetertoFathoms(FLOAT x);
FLOAT xp_ConvertFeettoMeter(FLOAT x);
FLOAT xp_ConvertFeettoFathoms(FLOAT x);
FLOAT xp_ConvertFathomstoMeter(FLOAT x);
FLOAT xp_ConvertFathomstoFeet(FLOAT x);
ERRORCODE xp_ConvertUnits(const XP_OBJ_DESCR* pDescr, SINT iEntry, char* pcValue, char* pcUnit);
// One line: n blanks, then (with a label) a blank, the label and ": ", then the text, cut to the
// capacity; empty when n + 3 + the text's length reaches the capacity.
void xp_FormatLineString(const char* pcLabel, const char* pcText, SINT n, char* pcOut, SINT iCapacity);
// The detailed line of entry k (a class's short description; an attribute's name and value text,
// indented by one; list item iItem of a list, -99 for none) into a 1,024-byte output.
ERRORCODE xp_GetDetailedLanguageStrings(const XP_OBJ_DESCR* pDescr, SINT k, SINT iItem, char* pcOut);

// Appends the object's description to the output; *piFlag 0 on success.
ERRORCODE xp_GetNaturalLanguageString(const XP_OBJ_DESCR* pDescr, char* pcOut, SINT* piFlag);
ERRORCODE xp_GetNaturalLanguageString_SingleObject(const XP_OBJ_DESCR* pDescr, char* pcOut);
ERRORCODE xp_GetNaturalLanguageString_MasterSlaveObject(const XP_OBJ_DESCR* pDescr, char* pcOut);
// The single-object rule of a class: the object's description without the full stop.
ERRORCODE xp_IdentifyTextStringRule(UCHAR ucClass, const XP_OBJ_DESCR* pDescr, char* pcOut);
// Whether the last single-object rule ended its text with the topmark phrase's own full stop.
BOOL xp_RuleEndedWithFullStop(void);

// Items of the language-independent phrases: a value (its code and value) or a measurement
// (its code and the entry's position, converted to the depth unit).
typedef struct {
  SINT iFlag;
  UINT16 usCode;
  XP_OBJECT_VALUE sValue;
} XP_VALUE_ITEM;
typedef struct {
  SINT iFlag;
  UINT16 usCode;
  SINT iPosition;
} XP_MEASURE_ITEM;
// The twelve phrases over the chart's own texts; each replaces the output (1,024 bytes).
ERRORCODE xp_lang_idependent_phrase01(UCHAR c, const XP_OBJ_DESCR* d, SINT iNameFlag, const char* pcName, XP_VALUE_ITEM v1,
                                      XP_MEASURE_ITEM m2, XP_VALUE_ITEM v3, char* pcOut);
ERRORCODE xp_lang_idependent_phrase02(UCHAR c, const XP_OBJ_DESCR* d, SINT iNameFlag, const char* pcName, XP_MEASURE_ITEM m1,
                                      XP_MEASURE_ITEM m2, char* pcOut);
ERRORCODE xp_lang_idependent_phrase03(UCHAR c, const XP_OBJ_DESCR* d, SINT iNameFlag, const char* pcName, XP_MEASURE_ITEM m1,
                                      XP_MEASURE_ITEM m2, XP_VALUE_ITEM v3, char* pcOut);
ERRORCODE xp_lang_idependent_phrase04(UCHAR c, SINT iNameFlag, const char* pcName, XP_VALUE_ITEM v1, char* pcOut);
ERRORCODE xp_lang_idependent_phrase05(UCHAR c, SINT iNameFlag, const char* pcName, XP_VALUE_ITEM v1, char* pcOut);
ERRORCODE xp_lang_idependent_phrase06(UCHAR c, SINT iNameFlag, const char* pcName, XP_VALUE_ITEM v1, XP_VALUE_ITEM v2, char* pcOut);
ERRORCODE xp_lang_idependent_phrase07(UCHAR c, const XP_OBJ_DESCR* d, SINT iNameFlag, const char* pcName, XP_MEASURE_ITEM m1,
                                      XP_VALUE_ITEM v2, char* pcOut);
ERRORCODE xp_lang_idependent_phrase08(char* pcOut);
ERRORCODE xp_lang_idependent_phrase09(UCHAR c, SINT iNameFlag, const char* pcName, char* pcOut);
ERRORCODE xp_lang_idependent_phrase10(UCHAR c, XP_VALUE_ITEM v1, SINT iNameFlag, const char* pcName, XP_VALUE_ITEM v2, char* pcOut);
ERRORCODE xp_lang_idependent_phrase11(UCHAR c, const XP_OBJ_DESCR* d, char* pcOut);
ERRORCODE xp_lang_idependent_phrase12(UCHAR c, XP_VALUE_ITEM v, char* pcOut);
// The master/slave rule (1 to 9) of a master's slaves and their kinds; 0 for none.
SINT xp_MasterSlaveRuleNumber(const XP_OBJ_DESCR* pDescr);
// The master/slave rules by their numbers 1 to 9 (any other writes nothing).
ERRORCODE xp_masterslave_object_rule(SINT iRule, const XP_OBJ_DESCR* pDescr, char* pcOut);

// The start-up task's menu items: language lists by model and mode, the "Language" selector and
// the quick set-up menu of a unit just reset to its factory settings.
#include "t_startup_quick.h"

#include <initializer_list>

#include "h_database.h"
#include "model.h"
#include "t_screen_seam.h"
#include "u_menu.h"
#include "u_wstring.h"

// Offers settings as menu selectors: every registration pairs a list of names with a list of
// values in the same order, so a name and the value it stands for share a position.
// T_STARTUP_u32ModelLanguages decides the language choices, and both the lasting selector and the
// quick menu build their names from its answer. Ice mode changes the quick menu: it adds the two
// time items and replaces the transducer choices with a fixed pair. Lists built at run time are
// filled first and registered afterwards, from static tables that outlive the call.
#define T27(s) U_WSTRING_TEXT27(s)

static const ARRAY_OF_STRING_PTRS s_txtLanguage = T27("Language");

// Language names, indexed by LANGUAGE.
static const ARRAY_OF_STRING_PTRS s_txtLanguages[NUMBER_OF_LANGUAGES] = {
    T27("English"),    T27("Danish"),     T27("Dutch"),     T27("Finnish"),
    T27("French"),     T27("German"),     T27("Greek"),     T27("Hungarian"),
    T27("Italian"),    T27("Norwegian"),  T27("Polish"),    T27("Portuguese"),
    T27("Spanish"),    T27("Swedish"),    T27("Czech"),     T27("Croatian"),
    T27("Russian"),    T27("Bulgarian"),  T27("Estonian"),  T27("Latvian"),
    T27("Lithuanian"), T27("Turkish"),    T27("Japanese"),  T27("Korean"),
    T27("Chinese (Simplified)"), T27("Chinese (Traditional)"), T27("English (Unicode)"),
};

// English leads the Asian list, as the way back to the international mode; English (Unicode)
// ends the full one, as the way into the Asian mode.
static const U32 s_pLanguageListAsian[] = {LANGUAGE_ENGLISH,           LANGUAGE_JAPANESE,
                                           LANGUAGE_KOREAN,            LANGUAGE_CHINESE_SIMPLIFIED,
                                           LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_ENGLISH_UNICODE};
// 0 to 21 run from English to Turkish in s_txtLanguages, so the Asian languages at 22 to 25 are
// left out; with English (Unicode) that makes 23 entries.
static const U32 s_pLanguageListAll[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         12, 13, 14, 15, 16, 17, 18, 19, 20, 21, LANGUAGE_ENGLISH_UNICODE};
static const U32 s_pDomesticLanguageList[] = {LANGUAGE_ENGLISH, LANGUAGE_SPANISH};

// The compiler deduces N from the array itself, so the count returned follows the list when a
// language is added or removed.
template <size_t N>
static U32 s_list(const U32 (&values)[N], const U32** ppValues)
{
  *ppValues = values;
  return (U32)N;
}

// The mode is tested before the model: a stored 1 gives the Asian list even on a domestic unit.
// u32Set starts at 0, so a value that the fetch leaves unwritten leads to the model's own list.
// The caller gets a pointer to a static list and must not free it.
U32 T_STARTUP_u32ModelLanguages(const U32** ppValues)
{
  U32 u32Set = 0;
  H_DATABASE_bFetchU32(FCC("SLNS"), &u32Set, nullptr, nullptr);
  if (u32Set == 1) return s_list(s_pLanguageListAsian, ppValues);
  if (MODEL_bInternationalModel1()) return s_list(s_pLanguageListAll, ppValues);
  return s_list(s_pDomesticLanguageList, ppValues);
}

// Searches the list in force now, so the same language can be accepted in one mode and refused in
// the other: Japanese passes when 'SLNS' is 1 and fails otherwise.
BOOLEAN T_STARTUP_bIsModelLanguage(U32 u32Language)
{
  const U32* values = nullptr;
  const U32 n = T_STARTUP_u32ModelLanguages(&values);
  for (U32 i = 0; i < n; i++)
    if (values[i] == u32Language) return TRUE;
  return FALSE;
}

// The names of the model's languages, in the order of their values.
static U32 s_languageChoices(DB_TEXT_TABLE* pNames, const U32** ppValues)
{
  const U32 n = T_STARTUP_u32ModelLanguages(ppValues);
  // The values serve as indexes into s_txtLanguages, so each must be below NUMBER_OF_LANGUAGES.
  // pNames needs room for n entries; both tables passed in have one place for every language.
  for (U32 i = 0; i < n; i++) pNames[i] = s_txtLanguages[(*ppValues)[i]];
  return n;
}

// The menu task keeps the tables it is given: the lists live as long as the program.
static DB_TEXT_TABLE s_languageNames[NUMBER_OF_LANGUAGES], s_quickLanguageNames[NUMBER_OF_LANGUAGES];

// Uses its own name table, separate from that of the quick menu, so filling one never rewrites the
// other while it is registered.
void T_STARTUP_vRegisterLanguageSelector(void)
{
  const U32* values = nullptr;
  const U32 n = s_languageChoices(s_languageNames, &values);
  U_MENU_bRegisterMainSelectorMenu(s_txtLanguage, Setup, MENU_SET_LANGUAGE, FCC("SLNG"), n, s_languageNames,
                                   values, M_BASIC);
}

// ---- the quick set-up items

static const ARRAY_OF_STRING_PTRS s_txtWaterType = T27("Water Type");
static const ARRAY_OF_STRING_PTRS s_txtFresh = T27("Fresh");
static const ARRAY_OF_STRING_PTRS s_txtSaltShallow = T27("Salt (shallow)");
static const ARRAY_OF_STRING_PTRS s_txtSaltDeep = T27("Salt (deep)");
static const DB_TEXT_TABLE s_waterTypes[] = {s_txtFresh, s_txtSaltShallow, s_txtSaltDeep};
// The values follow the order of the names, not their size: "Salt (shallow)" is second and stores
// 2, "Salt (deep)" is third and stores 1. Sorting this list alone would swap the two salt modes.
static const U32 s_waterTypeValues[] = {0, 2, 1};  // 1 is the deep-water mode of the ping task

static const ARRAY_OF_STRING_PTRS s_txtConnectedTransducer = T27("Connected Transducer");
static const ARRAY_OF_STRING_PTRS s_txtStandard = T27("QZ 83/200 kHz");
static const ARRAY_OF_STRING_PTRS s_txtIce = T27("PZ 4 7830");
static const U32 TRANSDUCER_STANDARD = 1, TRANSDUCER_ICE = 27, TRANSDUCER_MSS_1600 = 16;
static const U32 s_optionalTransducers[] = {29, 4, 19, 20, 21, 22, 24};
// Room for the standard transducer and all seven optional ones, 8 in total. The choice list is
// filled without a bounds check, so this sum has to grow with any further fixed entry outside ice
// mode.
enum { MAX_TRANSDUCER_CHOICES = 1 + sizeof s_optionalTransducers / sizeof s_optionalTransducers[0] };
static DB_TEXT_TABLE s_transducerNames[MAX_TRANSDUCER_CHOICES];
static U32 s_transducerValues[MAX_TRANSDUCER_CHOICES];

static const ARRAY_OF_STRING_PTRS s_txtTimeZone = T27("Local Time Zone");
static const ARRAY_OF_STRING_PTRS s_txtDst = T27("Daylight Saving Time");
static const ARRAY_OF_STRING_PTRS s_txtOff = T27("Off");
static const ARRAY_OF_STRING_PTRS s_txtOn = T27("On");
static const DB_TEXT_TABLE s_dstChoices[] = {s_txtOff, s_txtOn};
static const U32 s_dstValues[] = {0, 1};

// The 35 zones, their offsets from UTC in minutes.
static const ARRAY_OF_STRING_PTRS s_txtZones[] = {
    T27("UTC-11"),        T27("HST (UTC-10)"),   T27("AKST (UTC-9)"),   T27("PST (UTC-8)"),
    T27("MST (UTC-7)"),   T27("CST (UTC-6)"),    T27("EST (UTC-5)"),    T27("AST (UTC-4)"),
    T27("NST (UTC-3:30)"), T27("UTC-3"),         T27("UTC-2"),          T27("UTC-1"),
    T27("GMT (UTC)"),     T27("CET (UTC+1)"),    T27("EET (UTC+2)"),    T27("MSK (UTC+3)"),
    T27("UTC+3:30"),      T27("UTC+4"),          T27("UTC+4:30"),       T27("UTC+5"),
    T27("UTC+5:30"),      T27("UTC+5:45"),       T27("UTC+6"),          T27("UTC+6:30"),
    T27("UTC+7"),         T27("AWST (UTC+8)"),   T27("UTC+9"),          T27("ACST (UTC+9:30)"),
    T27("AEST (UTC+10)"), T27("UTC+11"),         T27("NFT (UTC+11:30)"), T27("NZST (UTC+12)"),
    T27("CHAST (UTC+12:45)"), T27("UTC+13"),     T27("UTC+14"),
};
static const S32 s_zoneMinutes[] = {-660, -600, -540, -480, -420, -360, -300, -240, -210, -180, -120, -60,
                                    0,    60,   120,  180,  210,  240,  270,  300,  330,  345,  360, 390,
                                    420,  480,  540,  570,  600,  660,  690,  720,  765,  780,  840};
enum { ZONES = sizeof s_zoneMinutes / sizeof s_zoneMinutes[0] };
// Names and minutes are matched by index alone, so a missing entry in either would shift the zones
// after it; this stops the build if the counts differ. The order still has to be kept by hand.
static_assert(ZONES == 35 && sizeof s_txtZones / sizeof s_txtZones[0] == ZONES, "one name per zone");
static DB_TEXT_TABLE s_zoneNames[ZONES];
static U32 s_zoneValues[ZONES];  // the minutes as the selector stores them (two's complement)

// Refills the shared tables from the start and returns how many entries count; entries beyond that
// may be left from an earlier call.
static U32 s_transducerChoices(BOOLEAN bIceMode)
{
  U32 n = 0;
  auto add = [&n](U32 id, DB_TEXT_TABLE name) {
    s_transducerValues[n] = id;
    s_transducerNames[n++] = name;
  };
  // Ice mode offers exactly two transducers, with the ice one leading.
  if (bIceMode) {
    add(TRANSDUCER_ICE, s_txtIce);
    add(TRANSDUCER_STANDARD, s_txtStandard);
    return n;
  }
  add(TRANSDUCER_STANDARD, s_txtStandard);
  for (U32 id : s_optionalTransducers) {
    const ARRAY_OF_STRING_PTRS* name = T_SCREEN_SEAM_pasTransducerName(id);
    // An optional transducer without a name is skipped, so the list closes up and names and values
    // stay paired.
    if (name != nullptr && id != TRANSDUCER_MSS_1600) add(id, *name);
  }
  return n;
}

// Fills each run-time table before handing it over. The registration calls run in a fixed order,
// with the time items between water type and transducer.
void T_STARTUP_vRegisterQuickItems(BOOLEAN bIceMode)
{
  const U32* values = nullptr;
  const U32 n = s_languageChoices(s_quickLanguageNames, &values);
  U_MENU_bRegisterQuickSelectorMenu(s_txtLanguage, MENU_SET_LANGUAGE, FCC("SLNG"), n, s_quickLanguageNames, values,
                                    M_BASIC);
  U_MENU_bRegisterQuickSelectorMenu(s_txtWaterType, MENU_WATER_TYPE, FCC("SSWA"), 3, s_waterTypes, s_waterTypeValues,
                                    M_BASIC);
  if (bIceMode) {
    // The cast keeps the bit pattern of negative offsets: NST, at -210 minutes, is stored as
    // 0xFFFFFF2E and reads back as -210 when taken as signed.
    for (U32 i = 0; i < ZONES; i++) s_zoneNames[i] = s_txtZones[i], s_zoneValues[i] = (U32)s_zoneMinutes[i];
    U_MENU_bRegisterQuickSelectorMenu(s_txtTimeZone, MENU_TIME_ZONE, FCC("SLTZ"), ZONES, s_zoneNames, s_zoneValues,
                                      M_BASIC);
    U_MENU_bRegisterQuickSelectorMenu(s_txtDst, MENU_DST, FCC("SDST"), 2, s_dstChoices, s_dstValues, M_BASIC);
  }
  const U32 t = s_transducerChoices(bIceMode);
  U_MENU_bRegisterQuickSelectorMenu(s_txtConnectedTransducer, MENU_TRANSDUCER_SELECT, FCC("LSTS"), t,
                                    s_transducerNames, s_transducerValues, M_BASIC);
}

// Items are removed by their title table, so these must be the same tables used to register them.
// All five are listed because the mode is not passed in; outside ice mode the two time items were
// not added by the registration above.
void T_STARTUP_vUnregisterQuickItems(void)
{
  for (DB_TEXT_TABLE name : {s_txtLanguage, s_txtWaterType, s_txtTimeZone, s_txtDst, s_txtConnectedTransducer})
    U_MENU_bUnregisterQuickMenuItem(name);
}

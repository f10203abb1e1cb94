// The unit's network sources: the lists of offers, their selection and its publication (see the
// header). Entries are built on the stack and allocated only when a list takes a new one.
#include "t_ethernet_sources.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "h_memory.h"
#include "h_tick.h"
#include "hp_path.h"
#include "l_utils.h"
#include "model.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_int.h"
#include "t_slp_client.h"
#include "t_startup.h"
#include "u_wstring.h"

// ---------------------------------------------------------------------------------------------
// Texts and tables

static const char* const kNone[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("None");
static const char* const kTransducerInput[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Transducer");
static const char* const kAuxInput[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Aux. Temperature");
static const char* const kInternal[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Int.");
static const char* const kExternal[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Ext.");
static const char* const kNmea2k[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("NMEA2K");
static const char* const kFix[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Fix");

// The row number is the tab number. The four sonar kinds stand first because TabOfKind casts a
// sonar kind straight to its tab, and the four temperature rows must stay together. A row's third
// key is 0 where the kind has no column 4 item to publish; the Status row has no keys at all.
static const eth::TabSpec kTabs[NETSRC_TABS] = {
    {FCC("SN2D"), FCC("S0NS"), FCC("S4NS"), "SEN", NETSRC_SONAR_2D},
    {FCC("SNDI"), FCC("S1NS"), FCC("S5NS"), "SDI", NETSRC_SONAR_DI},
    {FCC("SNSI"), FCC("S2NS"), FCC("S6NS"), "SSD", NETSRC_SONAR_SI},
    {FCC("S360"), FCC("S3NS"), FCC("S7NS"), "SMS", NETSRC_SONAR_360},
    {FCC("SNT1"), FCC("ST1D"), 0, "ST1", NETSRC_TEMP},
    {FCC("SNT2"), FCC("ST2D"), 0, "ST2", NETSRC_TEMP},
    {FCC("SNT3"), FCC("ST3D"), 0, "ST3", NETSRC_TEMP},
    {FCC("SNT4"), FCC("ST4D"), 0, "ST4", NETSRC_TEMP},
    {FCC("SNGP"), FCC("SDNG"), 0, "SGN", NETSRC_GPS},
    {0, 0, 0, "SUN", NETSRC_STATUS},
};

// The 'SNN' items of the chosen NMEA 2000 GPS: four bytes each, 'SNNE' left out.
static const FOURCHARID kNmea2kItems[16] = {FCC("SNN0"), FCC("SNN1"), FCC("SNN2"), FCC("SNN3"), FCC("SNN4"), FCC("SNN5"),
                                            FCC("SNN6"), FCC("SNN7"), FCC("SNN8"), FCC("SNN9"), FCC("SNNA"), FCC("SNNB"),
                                            FCC("SNNC"), FCC("SNND"), FCC("SNNF"), FCC("SNNG")};

static const U32 CHIRP_BEAMS = 0x7C8040F0u;
static const U32 DEVICE_NAME_ROWS = 82;  // 0..80 units, 81 "Unknown"
// Entry models are clamped to this, so that s_descriptor can shift one into the top byte: 119 <<
// 24 is 0x77000000.
static const U32 MAX_MODEL = 119;

// ---------------------------------------------------------------------------------------------
// State

struct List {
  U32 numMenuItems;
  NETSOURCE_ITEM* pHeadItem;
  NETSOURCE_ITEM* pTailItem;
};

// What was last published for a tab. pSavedItem points into the tab's list and owns nothing, so it
// has to be cleared whenever the entries are freed.
struct TabState {
  U32 u32SelectedValue = NETSRC_UNSET;
  NETSOURCE_ITEM* pSavedItem = nullptr;
  BOOLEAN bActive = FALSE;
};

static List s_lists[NETSRC_LIST_TABS];
static TabState s_tabs[NETSRC_TABS];
static eth::Dialog s_dialogs[NETSRC_LIST_TABS];
static U32 s_u32ActiveTab = NETSRC_STATUS_TAB;
// Transducer and unit of the last SI selection, needed to retire the DI entry derived from it once
// the stored items hold a newer choice. An unset unit is read as this unit.
static U32 s_u32LastSI = 0, s_u32MacLastSI = NETSRC_UNSET;
static U32 s_u32Nmea2kCounter = 0;
// One flag for all lists: the first full list logs, and the rest stay quiet until the lists are
// emptied.
static bool s_bFullLogged = false;

// ---------------------------------------------------------------------------------------------
// Shared helpers

namespace eth {

const TabSpec& Spec(U32 tab) { return kTabs[tab < NETSRC_TABS ? tab : (U32)NETSRC_STATUS_TAB]; }
bool IsSonarKind(U32 type) { return type <= NETSRC_SONAR_360; }

// For temperatures this gives the first of four tabs, so a caller that needs all of them has to go
// on from there. Kinds without a list give -1.
int TabOfKind(U32 type)
{
  if (IsSonarKind(type)) return (int)type;
  if (type == NETSRC_TEMP) return NETSRC_FIRST_TEMP_TAB;
  if (type == NETSRC_GPS) return NETSRC_GPS_TAB;
  return -1;
}

// The fallback covers both a failed fetch and an item marked not valid, so the caller can't tell a
// missing item from one that holds the fallback value.
U32 Get(FOURCHARID key, U32 fallback)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, &v, &valid, nullptr) && valid ? v : fallback;
}

// Unlike a comparison with Get, a missing or invalid item never matches, whatever value is asked
// for.
bool Holds(FOURCHARID key, U32 value)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, &v, &valid, nullptr) && valid && v == value;
}

bool Flag(FOURCHARID key) { return Get(key, 0) != 0; }
void Put(FOURCHARID key, U32 value) { H_DATABASE_bUpdateValueU32(key, value, P_NORMAL); }
void PutFlag(FOURCHARID key, BOOLEAN value) { H_DATABASE_bUpdateValueBoolean(key, value, P_NORMAL); }

// A stored 0 counts as no address. pMac is written in that case too, so check the result before
// using it.
bool LocalMac(U32* pMac)
{
  const U32 mac = Get(FCC("SMAC"), 0);
  if (pMac) *pMac = mac;
  return mac != 0;
}

U32 LocalId(void) { return Get(FCC("SMAC"), 0) & 0xFFFFFFu; }
// Units are compared by their low 24 bits. The address test comes first because without it an id
// of 0 would match the missing address.
bool IsLocal(U32 id) { return LocalMac(nullptr) && (id & 0xFFFFFFu) == LocalId(); }

// Joins three items of four characters each, most significant byte first, up to the first zero
// byte: 0x41420000 in the first item gives "AB" and the other two are not read. A full name has 12
// characters and no stored terminator.
std::string StoredName(const char* prefix)
{
  std::string name;
  for (int i = 0; i < 3; ++i) {
    const U32 v = Get(FOURCC(prefix[0], prefix[1], prefix[2], '0' + i), 0);
    for (int shift = 24; shift >= 0; shift -= 8) {
      const char c = (char)(v >> shift);
      if (c == '\0') return name;
      name += c;
    }
  }
  return name;
}

std::string UnitName(void) { return StoredName("SUN"); }
U32 LocalModel(void) { return T_SLP_CLIENT_u32GetDeviceModelNameEnum(); }
std::string LocalModelText(void) { return MODEL_pcFetchModelText(MODEL_eFromU32(Get(FCC("SMDL"), 0))); }

// Low 24 bits all set mean "no unit named" and stand for this unit: 0xFFFFFFFF gives LocalId(),
// 0x01123456 gives 0x123456. The result has its upper byte cleared, so compare it with masked ids.
U32 UnitOrLocal(FOURCHARID key)
{
  const U32 v = Get(key, NETSRC_UNSET);
  return (v & 0xFFFFFFu) == 0xFFFFFFu ? LocalId() : v & 0xFFFFFFu;
}

static bool s_in(U32 t, std::initializer_list<U32> set)
{
  for (U32 x : set)
    if (x == t) return true;
  return false;
}

// The sets overlap: 26, 31, 36 and 37 look both down and to the side. The DerivesDI numbers are
// all side-looking and none of them down-looking, which is what lets the SI rules tell a derived
// DI picture from a real one.
bool DownLooking(U32 t) { return s_in(t, {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37}); }
bool SideLooking(U32 t) { return s_in(t, {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38}); }
bool DerivesDI(U32 t) { return s_in(t, {5, 9, 10, 25, 34}); }

static U32 s_localMask = 0, s_networkMask = 0;

void ReloadMasks(void)
{
  s_localMask = Get(FCC("ELPM"), 0);
  s_networkMask = Get(FCC("ENPM"), 0);
}

// Reads, changes and writes back the stored mask in separate steps, then refreshes the cached
// copies so that they follow the stored items.
void SetMaskBit(FOURCHARID key, U32 type, bool on)
{
  U32 mask = Get(key, 0);
  mask = on ? mask | KindBit(type) : mask & ~KindBit(type);
  Put(key, mask);
  ReloadMasks();
}

// bNoSource and bNotFound are left alone, so a pending "not found" can still be raised by
// ReraiseNotFound.
void ResetDialog(U32 tab)
{
  if (tab < NETSRC_LIST_TABS) s_dialogs[tab].bShown = s_dialogs[tab].bConfirmed = FALSE;
}

// bNoSource is used up before the dialog is raised, so one setting of it raises one dialog.
// Temperature kinds are excluded, as their kind does not name a single tab.
void ReraiseNotFound(U32 type)
{
  const int tab = TabOfKind(type);
  if (tab < 0 || !(IsSonarKind(type) || type == NETSRC_GPS) || !s_dialogs[tab].bNoSource) return;
  s_dialogs[tab].bNoSource = FALSE;
  s_dialogs[tab].bNotFound = TRUE;
  RaiseNotFound((U32)tab);
}

// A tab out of range yields the dialog of tab 0, so a caller that writes through the reference has
// to check the range itself.
Dialog& DialogOf(U32 tab) { return s_dialogs[tab < NETSRC_LIST_TABS ? tab : 0]; }

NETSOURCE_ITEM* First(U32 tab) { return tab < NETSRC_LIST_TABS ? s_lists[tab].pHeadItem : nullptr; }
U32& LastSI(void) { return s_u32LastSI; }
U32& MacLastSI(void) { return s_u32MacLastSI; }

}  // namespace eth

using namespace eth;

static const T_ETHERNET_CALLS& C(void) { return *T_ETHERNET_pCalls(); }

static const char* s_lang(const char* const* table) { return table ? table[nCurrentLanguage()] : ""; }

// A language text into a 62-byte column, bounded and terminated in both text forms.
static void s_column(char* out, const char* text)
{
  memset(out, 0, NETSRC_TEXT_BYTES);
  if (text) U_WSTRING_vw_strncpy(out, text, NETSRC_TEXT_BYTES - 1, FALSE);
}

// Plain text bounded into a field of `size` bytes.
static void s_copy(char* out, size_t size, const char* text)
{
  memset(out, 0, size);
  if (text) strncpy(out, text, size - 1);
}

// The upper byte is ignored because it can carry more than the unit: temperature entries keep
// their tab's number in the top two bits.
static bool s_sameUnit(U32 a, U32 b) { return (a & 0xFFFFFFu) == (b & 0xFFFFFFu); }

// ---------------------------------------------------------------------------------------------
// Entries and their columns

const char* T_ETHERNET_vGetModelFromEnum(U32 u32Model)
{
  // Each row is filled on first use and kept, so the returned pointers stay valid. Model 12 gives
  // "Unit 12"; 81 and above give "Unknown".
  static char names[DEVICE_NAME_ROWS - 1][12];
  if (u32Model >= DEVICE_NAME_ROWS - 1) return "Unknown";
  if (names[u32Model][0] == '\0') snprintf(names[u32Model], sizeof names[u32Model], "Unit %u", (unsigned)u32Model);
  return names[u32Model];
}

static bool s_byTransducer2D(U32 t) { return (t >= 28 && t <= 31) || (t >= 33 && t <= 37); }

static void s_sonarColumns(NETSOURCE_ITEM* e)
{
  const ARRAY_OF_STRING_PTRS* name = C().pfnTransducerName ? C().pfnTransducerName(e->eCol3Val) : nullptr;
  s_column(e->col3Str, name ? (*name)[nCurrentLanguage()] : nullptr);
  // Column 4 of 0 reads "None" before any lookup. Otherwise a 360 entry, and a 2D entry with one
  // of the transducers above, is described by its transducer number; the others go by their column
  // 4 value.
  if (e->eCol4Val == 0) {
    s_column(e->col4Str, s_lang(kNone));
    return;
  }
  bool byTransducer = e->eType == NETSRC_SONAR_360 || (e->eType == NETSRC_SONAR_2D && s_byTransducer2D(e->eCol3Val));
  const U32 value = byTransducer ? e->eCol3Val : e->eCol4Val;
  s_column(e->col4Str, C().pfnFrequencyText ? C().pfnFrequencyText(value, e->eType, byTransducer) : nullptr);
}

// The language-dependent columns of an entry as at insertion.
static void s_columns(NETSOURCE_ITEM* e)
{
  // The NMEA 2000 test has to come first: such an entry has the GPS type, and its column 3 holds
  // the model number, which the GPS branch would show as "Ext.".
  if (e->eModel == NETSRC_MODEL_NMEA2K) {
    s_column(e->col3Str, s_lang(kNmea2k));
    s_column(e->col4Str, s_lang(kFix));
  } else if (IsSonarKind(e->eType)) {
    s_sonarColumns(e);
  } else if (e->eType == NETSRC_TEMP) {
    s_column(e->col3Str, s_lang(e->eCol3Val == 1 ? kAuxInput : kTransducerInput));
  } else if (e->eType == NETSRC_GPS) {
    s_column(e->col3Str, s_lang(e->eCol3Val == 1 ? kInternal : kExternal));
    DB_TEXT_TABLE fix = C().pfnFixText ? C().pfnFixText(e->eCol4Val) : nullptr;
    s_column(e->col4Str, fix ? fix[nCurrentLanguage()] : nullptr);
  }
}

// The stored NMEA 2000 choice ('SNN' items, first byte least significant).
static void s_storedNmea2k(U8 out[NETSRC_NMEA2K_INFO_BYTES])
{
  // Missing items read as zero bytes, the same as the padding behind a shorter text, so the result
  // can be compared with an entry over all 64 bytes.
  for (int i = 0; i < 16; ++i) {
    const U32 v = Get(kNmea2kItems[i], 0);
    for (int b = 0; b < 4; ++b) out[4 * i + b] = (U8)(v >> (8 * b));
  }
}

static void s_storeNmea2k(const char* info)
{
  for (int i = 0; i < 16; ++i) {
    U32 v = 0;
    // The cast to U8 keeps a character above 0x7F from being sign-extended and setting the higher
    // bytes of the item.
    for (int b = 0; b < 4; ++b) v |= (U32)(U8)info[4 * i + b] << (8 * b);
    Put(kNmea2kItems[i], v);
  }
}

// An NMEA 2000 GPS entry from the gateway's source text: FALSE for a text that does not end
// within 64 characters, lacks two line feeds or has an empty model part.
static bool s_nmea2kEntry(const NETSRC_OFFER* o, NETSOURCE_ITEM* e)
{
  // The text has three parts divided by line feeds: "A\nGPS 5\n12" gives the model "GPS 5" and the
  // serial "12", which becomes the entry's name. The serial part may be empty. The whole text is
  // kept as the entry's identity.
  const char* text = o->pcName;
  if (!text || o->u32Col3 == 0 || o->eType == NETSRC_INVALID) return false;
  const size_t length = strnlen(text, NETSRC_NMEA2K_INFO_BYTES);
  // A length of 64 means that no terminator was found. At most 63 characters pass, so the entry's
  // copy ends with at least one zero byte.
  if (length >= NETSRC_NMEA2K_INFO_BYTES) return false;
  const char* first = (const char*)memchr(text, '\n', length);
  const char* second = first ? (const char*)memchr(first + 1, '\n', length - (size_t)(first + 1 - text)) : nullptr;
  if (!second || second == first + 1) return false;
  const std::string model(first + 1, (size_t)(second - first - 1));
  const std::string serial(second + 1, text + length);
  s_copy(e->sourceName, sizeof e->sourceName, serial.c_str());
  s_copy(e->modelStr, 16, model.c_str());  // the model part keeps 15 characters
  memcpy(e->nmea2kSourceInfo, text, length);
  e->eModel = e->eCol3Val = NETSRC_MODEL_NMEA2K;
  e->eCol4Val = o->u32Col4;
  e->eType = NETSRC_GPS;
  s_columns(e);
  // "12AB" gives 12. strtoul would also skip spaces and accept a sign, so the call below passes 0
  // unless the first character is a digit.
  const U32 number = (U32)strtoul(serial.c_str(), nullptr, 10);  // the digits that begin the serial part
  if (C().pfnAddGatewayGPS)
    C().pfnAddGatewayGPS(e->nmea2kSourceInfo, serial.empty() || serial[0] < '0' || serial[0] > '9' ? 0 : number,
                         (U8)o->u32Col4);
  U8 stored[NETSRC_NMEA2K_INFO_BYTES];
  s_storedNmea2k(stored);
  // Selected when the stored choice is an NMEA 2000 GPS and all 64 bytes agree. This needs an
  // entry that was zeroed before the text was copied in, since the bytes behind the text are
  // compared too.
  e->bSelected = Flag(FCC("SGPD")) && memcmp(stored, e->nmea2kSourceInfo, sizeof stored) == 0;
  return true;
}

// This unit's own entries take the stored unit name instead of the one in the offer. An offer
// flagged bSaved starts out as not available.
static void s_offerEntry(const NETSRC_OFFER* o, U32 tab, NETSOURCE_ITEM* e)
{
  const bool local = IsLocal(o->u32UniqueID);
  s_copy(e->sourceName, sizeof e->sourceName, local ? UnitName().c_str() : o->pcName);
  e->eModel = o->u32Model > MAX_MODEL ? MAX_MODEL : o->u32Model;
  s_copy(e->modelStr, sizeof e->modelStr, o->pcModelText ? o->pcModelText : T_ETHERNET_vGetModelFromEnum(o->u32Model));
  e->eCol3Val = o->u32Col3;
  e->eCol4Val = o->u32Col4;
  e->id = o->u32UniqueID;
  e->eType = o->eType;
  e->bGrayed = o->bSaved;
  e->bChirpCapable = o->bExtra;
  e->bChirpOn = o->eType != NETSRC_SONAR_360 && (o->u32Col4 & CHIRP_BEAMS) != 0;
  s_columns(e);
  // Puts the input number into the top two bits, so one unit has a different id in each
  // temperature tab: for tab 6, 0x00123456 becomes 0x80123456. The low 24 bits stay, so s_sameUnit
  // still recognises the unit.
  if (o->eType == NETSRC_TEMP) e->id = (e->id & 0x3FFFFFFFu) | (tab % 4) << 30;
}

// ---------------------------------------------------------------------------------------------
// The lists

static void s_unlinkAll(U32 tab)
{
  // The next pointer is read before the entry is freed. Clearing the saved pointer and value keeps
  // the tab from referring to freed memory; the published items are not touched.
  for (NETSOURCE_ITEM* e = s_lists[tab].pHeadItem; e;) {
    NETSOURCE_ITEM* next = e->pNextItem;
    H_MEMORY_vFree(e);
    e = next;
  }
  s_lists[tab] = List{};
  s_tabs[tab].pSavedItem = nullptr;
  s_tabs[tab].u32SelectedValue = NETSRC_UNSET;
}

// Before the first entry whose name sorts after it; among equal names the larger transducer first.
static void s_insertSorted(U32 tab, NETSOURCE_ITEM* e)
{
  // With "A"/20 and "A"/10 listed, "A"/15 goes between them; an entry equal in both goes behind
  // the one already there. A walk that reaches the end appends, and the head and tail are set when
  // there is no neighbour on that side.
  List& l = s_lists[tab];
  NETSOURCE_ITEM* at = l.pHeadItem;
  while (at) {
    const int c = strncmp(at->sourceName, e->sourceName, NETSRC_NAME_BYTES);
    if (c > 0 || (c == 0 && at->eCol3Val < e->eCol3Val)) break;
    at = at->pNextItem;
  }
  e->pNextItem = at;
  e->pPrevItem = at ? at->pPrevItem : l.pTailItem;
  if (e->pPrevItem)
    e->pPrevItem->pNextItem = e;
  else
    l.pHeadItem = e;
  if (at)
    at->pPrevItem = e;
  else
    l.pTailItem = e;
  ++l.numMenuItems;
}

// Column 3 is compared by the caller. Availability is left out on purpose of the match: s_addToTab
// handles it for duplicates.
static bool s_sameContents(const NETSOURCE_ITEM* a, const NETSOURCE_ITEM* b)
{
  return strncmp(a->sourceName, b->sourceName, NETSRC_NAME_BYTES) == 0 && strncmp(a->col4Str, b->col4Str, 61) == 0 &&
         a->bChirpOn == b->bChirpOn && strncmp(a->modelStr, b->modelStr, NETSRC_TEXT_BYTES) == 0 &&
         (a->eType != NETSRC_GPS || a->eCol4Val == b->eCol4Val);
}

enum Match { NEW_ENTRY, DUPLICATE, REPLACEMENT };

// The result tells s_addToTab what to do, with *pOld the entry concerned. An NMEA 2000 offer is
// new without a search, and NMEA 2000 entries are passed over when other offers are matched.
static Match s_match(U32 tab, const NETSOURCE_ITEM* e, NETSOURCE_ITEM** pOld)
{
  if (e->eModel == NETSRC_MODEL_NMEA2K) return NEW_ENTRY;
  for (NETSOURCE_ITEM* old = s_lists[tab].pHeadItem; old; old = old->pNextItem) {
    *pOld = old;
    if (old->eModel == NETSRC_MODEL_NMEA2K) continue;
    // Autopilots match by model alone, so a second one takes over the entry of the first even if
    // its unit differs.
    if (old->eModel == NETSRC_MODEL_AUTOPILOT && e->eModel == NETSRC_MODEL_AUTOPILOT) return REPLACEMENT;
    if (!s_sameUnit(old->id, e->id)) continue;
    const bool sameSonar = IsSonarKind(e->eType) && old->eType == e->eType;
    // A unit can have several GPS or temperature entries that differ in column 3, such as an
    // internal and an external receiver, so a different value there goes on searching. For a sonar
    // kind it means a replacement.
    if (old->eCol3Val == e->eCol3Val) return s_sameContents(old, e) ? DUPLICATE : REPLACEMENT;
    if (sameSonar) return REPLACEMENT;  // the unit changed its transducer
  }
  *pOld = nullptr;
  return NEW_ENTRY;
}

static bool s_takenAsNew(U32 tab, const NETSOURCE_ITEM* e)
{
  if (e->eType == NETSRC_SONAR_360 && e->eCol3Val == 16)
    for (const NETSOURCE_ITEM* x = s_lists[tab].pHeadItem; x; x = x->pNextItem)
      if (x->eCol3Val == 38) return false;  // the Ethernet 360 accessory yields to a 360 unit
  // Refreshing an entry is still possible in a full list, because this test is reached by new
  // entries alone.
  if (s_lists[tab].numMenuItems >= NETSRC_MAX_ENTRIES) {
    if (!s_bFullLogged) log_me("T_ETHERNET_vAddNetSource: list %u is full, further offers are dropped", (unsigned)tab);
    s_bFullLogged = true;
    return false;
  }
  return true;
}

// An offer met in a tab's list: refreshed in place, or inserted. The entry taken, NULL when the
// offer changed nothing in the list.
static NETSOURCE_ITEM* s_addToTab(U32 tab, NETSOURCE_ITEM* e, bool* pInserted)
{
  NETSOURCE_ITEM* old = nullptr;
  const Match m = s_match(tab, e, &old);
  if (m != NEW_ENTRY) {
    if (m == REPLACEMENT) {
      // The copy overwrites the whole entry, so the selection and both links are saved first and
      // put back; without that the list would be cut. The entry keeps its place and its address,
      // so pointers to it stay good.
      const BOOLEAN selected = old->bSelected;
      NETSOURCE_ITEM* next = old->pNextItem;
      NETSOURCE_ITEM* prev = old->pPrevItem;
      *old = *e;
      old->bSelected = selected;
      old->pNextItem = next;
      old->pPrevItem = prev;
    } else if (!e->bGrayed) {
      // An available duplicate makes the entry available again. A saved duplicate does not mark a
      // live entry as not available.
      old->bGrayed = FALSE;
    }
    // A selected source that is available again settles its dialog. New contents are published at
    // once, as the stored name, model and column values would otherwise be those of the old entry.
    if (old->bSelected && !old->bGrayed) {
      ResetDialog(tab);
      if (m == REPLACEMENT) T_ETHERNET_vSaveNetSource((U8)tab);
    }
    // A selected 2D, DI or SI source of another unit that has just been replaced and is available
    // needs no "not found" dialog; in the other cases a pending one is raised.
    const bool back = m == REPLACEMENT && old->bSelected && !old->bGrayed && old->eType <= NETSRC_SONAR_SI &&
                      !IsLocal(old->id);
    if (!back) ReraiseNotFound(old->eType);
    return old;
  }
  if (!s_takenAsNew(tab, e)) return nullptr;
  // Offers come from the network: a full allocator drops this one rather than wait.
  NETSOURCE_ITEM* fresh = (NETSOURCE_ITEM*)H_MEMORY_pvMallocNoWait(sizeof(NETSOURCE_ITEM));
  if (!fresh) return nullptr;
  *fresh = *e;
  s_insertSorted(tab, fresh);
  *pInserted = true;
  return fresh;
}

// Used both when the stored choice turns up in an offer and when the user picks such an entry. The
// choice is stored first, then handed to the gateway calls, each of which is optional.
static void s_makeNmea2kTheGps(const NETSOURCE_ITEM* e)
{
  s_storeNmea2k(e->nmea2kSourceInfo);
  if (C().pfnSelectNMEA2kGPS) C().pfnSelectNMEA2kGPS(e->nmea2kSourceInfo, TRUE);
  if (C().pfnSwitchGatewayGPS) C().pfnSwitchGatewayGPS();
  if (C().pfnUnregisterToNMEA2kView) C().pfnUnregisterToNMEA2kView(0);
  PutFlag(FCC("SGPD"), TRUE);
  Put(FCC("SGPP"), 11);
}

// A DI offer from a side-looking transducer counts only from the unit selected for SI.
static bool s_acceptedDI(const NETSRC_OFFER* o)
{
  // Transducer 18 is taken from any unit. Transducer 9 is side-looking, so its DI offer passes
  // only if the unit is the one stored in 'SNSI', where an unset item means this unit.
  if (o->eType != NETSRC_SONAR_DI || DownLooking(o->u32Col3)) return true;
  return s_sameUnit(o->u32UniqueID, UnitOrLocal(FCC("SNSI")));
}

// A temperature offer goes into all four temperature lists, the other kinds into one. Each list
// gets its own copy, built from the zeroed stack entry, so the offer's texts need to live only for
// the call.
void T_ETHERNET_vAddNetSource(const NETSRC_OFFER* pOffer)
{
  if (!pOffer) return;
  // The lock has to allow a second entry by its holder: s_selectSI calls this function while
  // T_ETHERNET_bSelectNetSource already holds it.
  Lock hold;
  if (!s_acceptedDI(pOffer)) return;
  bool anyInserted = false;
  const NETSOURCE_ITEM* nmea2kSelected = nullptr;
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab) {
    if (kTabs[tab].type != pOffer->eType) continue;
    NETSOURCE_ITEM e = {};
    if (pOffer->u32Model == NETSRC_MODEL_NMEA2K) {
      if (!s_nmea2kEntry(pOffer, &e)) return;
      // These sources have no unit id, so a counter supplies one from 0xFF00 to 0xFFFF. It wraps:
      // the 257th gets 0xFF00 again, so such an id does not identify a source for good; the
      // 64-byte text does.
      e.id = 0xFF00u | (s_u32Nmea2kCounter++ & 0xFF);
    } else {
      s_offerEntry(pOffer, tab, &e);
    }
    bool inserted = false;
    NETSOURCE_ITEM* taken = s_addToTab(tab, &e, &inserted);
    if (taken && taken->eModel == NETSRC_MODEL_NMEA2K && taken->bSelected) nmea2kSelected = taken;
    if (inserted) {
      anyInserted = true;
      AfterInsert(taken, tab);
    }
  }
  if (nmea2kSelected) s_makeNmea2kTheGps(nmea2kSelected);
  if (anyInserted) {
    ReraiseNotFound(pOffer->eType);
    if (pOffer->eType == NETSRC_TEMP) AfterTempInsert();
  }
  // Also runs when nothing was inserted.
  T_ETHERNET_vUpdateNetworkSourceTabs(pOffer->eType);
}

// ---------------------------------------------------------------------------------------------
// Publishing

static void s_putName(const char* prefix, const char* name)
{
  // The reverse of StoredName: "GPS12" becomes 0x47505331, 0x32000000 and 0. All three items are
  // written, so nothing of a longer earlier name remains; characters after the twelfth are
  // dropped.
  const size_t length = strnlen(name, 12);
  for (int i = 0; i < 3; ++i) {
    U32 v = 0;
    for (int b = 0; b < 4; ++b) {
      const size_t at = (size_t)(4 * i + b);
      if (at < length) v |= (U32)(U8)name[at] << (24 - 8 * b);
    }
    Put(FOURCC(prefix[0], prefix[1], prefix[2], '0' + i), v);
  }
}

static void s_writeModelFile(U32 tab, const char* model)
{
  const std::string dir = HP_Path("/usr/korvel/networkTab");
  // An existing directory is the normal case after the first save; any other failure skips the
  // file.
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return;
  const std::string path = dir + "/" + std::to_string(tab);
  FILE* f = fopen(path.c_str(), "wt");
  if (!f) return;  // a failed open skips the file
  fputs(model, f);
  fclose(f);
}

// 'MST1'..'MST4': 1 for a selected sonar of the newer device names whose model text is not one
// of the older models that share them.
static void s_updateTVGType(U32 tab, const NETSOURCE_ITEM* e)
{
  // Valid for the four sonar tabs, where '1' + tab gives the digits 1 to 4. Device 80 with a model
  // text found as 588 gives 0, with one found as 600 it gives 1.
  const S32 model = MODEL_s32FindModel(e->modelStr);
  const U32 type = e->eModel >= 74 && !(model >= 586 && model <= 591) ? 1 : 0;
  Put(FOURCC('M', 'S', 'T', '1' + tab), type);
}

// Packs model, transducer and kind: model 10 with transducer 9 as SI (kind 2) gives 0x0A090002. An
// NMEA 2000 source with column 4 of 5 gives 0xFF00050B.
static U32 s_descriptor(const NETSOURCE_ITEM* e)
{
  if (e->eModel == NETSRC_MODEL_NMEA2K) return 0xFF000000u | (e->eCol4Val & 0xFF) << 8 | 0x0Bu;
  return (e->eModel << 24) + ((e->eCol3Val & 0xFF) << 16) + e->eType;
}

// Compares 25 bits, one more than s_sameUnit, so that this unit's first and second id can be told
// apart: 6 for the first, 7 for the second. Other units give 10 for an autopilot and 4 otherwise;
// 14 is used while this unit has no address.
static U32 s_gpsOverride(const NETSOURCE_ITEM* e)
{
  U32 mac = 0;
  if (!LocalMac(&mac)) return 14;
  if ((e->id & 0x1FFFFFFu) == (mac & 0xFFFFFFu)) return 6;
  if ((e->id & 0x1FFFFFFu) == ((mac & 0xFFFFFFu) | NETSRC_SECOND_ID)) return 7;
  return e->eModel == NETSRC_MODEL_AUTOPILOT ? 10 : 4;
}

static void s_publishNone(U32 tab)
{
  Put(kTabs[tab].fcid, NETSRC_UNSET);
  Put(kTabs[tab].info, NETSRC_UNSET);
  s_tabs[tab].u32SelectedValue = NETSRC_UNSET;
  s_tabs[tab].pSavedItem = nullptr;
}

// Publishes the first selected entry, so the callers must leave at most one selected. With none
// selected, the tab's id and info items become unset.
void T_ETHERNET_vSaveNetSource(U8 u8Tab)
{
  if (u8Tab >= NETSRC_LIST_TABS) return;
  Lock hold;
  NETSOURCE_ITEM* e = s_lists[u8Tab].pHeadItem;
  while (e && !e->bSelected) e = e->pNextItem;
  if (!e) return s_publishNone(u8Tab);
  const bool gps = kTabs[u8Tab].type == NETSRC_GPS, nmea2k = e->eModel == NETSRC_MODEL_NMEA2K;
  // For an NMEA 2000 source the 'SNN' items carry the choice, and the tab's id item is not
  // written.
  if (gps && nmea2k) {
    s_makeNmea2kTheGps(e);
  } else if (gps) {
    Put(kTabs[u8Tab].fcid, e->id);
    if (C().pfnRegisterToNMEA2kView) C().pfnRegisterToNMEA2kView(0, 3);
    PutFlag(FCC("SGPD"), FALSE);
    Put(FCC("SGPP"), s_gpsOverride(e));
    if (C().pfnSwitchGatewayGPS) C().pfnSwitchGatewayGPS();
  } else {
    Put(kTabs[u8Tab].fcid, e->id);
  }
  s_putName(kTabs[u8Tab].prefix, e->sourceName);
  s_writeModelFile(u8Tab, e->modelStr);
  if (IsSonarKind(kTabs[u8Tab].type)) s_updateTVGType(u8Tab, e);
  Put(kTabs[u8Tab].info, s_descriptor(e));
  if (kTabs[u8Tab].caps) Put(kTabs[u8Tab].caps, e->eCol4Val);
  s_tabs[u8Tab].u32SelectedValue = e->id;
  s_tabs[u8Tab].pSavedItem = e;
  // The name has the last word over the ids: an entry whose name differs from the stored unit name
  // counts as another unit's, and 4 or 10 replaces a 6, 7 or 14 written above.
  if (gps && !nmea2k && UnitName() != e->sourceName) Put(FCC("SGPP"), e->eModel == NETSRC_MODEL_AUTOPILOT ? 10 : 4);
}

// ---------------------------------------------------------------------------------------------
// Marking not available and available again

// In every tab of the kind, the first entry of that unit, transducer or input and kind.
static void s_grayFirst(U32 uniqueId, U32 intExt, U32 eType)
{
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab) {
    if (kTabs[tab].type != eType) continue;
    for (NETSOURCE_ITEM* e = s_lists[tab].pHeadItem; e; e = e->pNextItem)
      if (s_sameUnit(e->id, uniqueId) && e->eCol3Val == intExt && e->eType == eType) {
        e->bGrayed = TRUE;
        break;
      }
  }
}

// Nothing is removed: the entry stays listed and selected but is marked not available, so the
// entry count and the active tabs do not change.
void T_ETHERNET_vDeleteNetSource(U32 uniqueId, U32 intExt, U32 eType)
{
  Lock hold;
  s_grayFirst(uniqueId, intExt, eType);
  T_ETHERNET_vUpdateNetworkSourceTabs(eType);
}

void T_ETHERNET_vNetsourceConnected(U32 u32fcid, U32 u32Mac)
{
  Lock hold;
  int tab = -1;
  for (U32 k = 0; k < NETSRC_LIST_TABS; ++k)
    if (kTabs[k].fcid == u32fcid) tab = (int)k;
  if (tab < 0) return;
  // An unset address stands for this unit. All entries of the unit in that tab become available,
  // whatever their transducer or input.
  const U32 unit = u32Mac == NETSRC_UNSET ? LocalId() : u32Mac;
  for (NETSOURCE_ITEM* e = s_lists[tab].pHeadItem; e; e = e->pNextItem)
    if (e->bGrayed && s_sameUnit(e->id, unit)) e->bGrayed = FALSE;
}

// ---------------------------------------------------------------------------------------------
// Selecting

// The selected sonar entry's particulars, for the side-looking rules.
struct Chosen {
  // Holds its own copies of the texts, so that s_selectSI can build an offer from them while the
  // lists change.
  U32 transducer, beams, model, unit;
  BOOLEAN bExtra;
  std::string name, modelText;
};

// The transducer is stored before the composite mode is set.
static void s_setDI(U32 transducer)
{
  Put(FCC("YST2"), transducer);
  if (C().pfnSetCompositeDIMode) C().pfnSetCompositeDIMode();
}

// A DI picture derived from the side-looking transducer ends.
static void s_endDerivedDI(void)
{
  // Does nothing if the current DI transducer looks down, as that picture does not depend on SI.
  // With 'YST3' 9 and 'YST2' 9 the DI is ended; with 'YST2' 18 it stays. It reads the old 'YST3',
  // so it must run before that item is changed.
  const U32 si = Get(FCC("YST3"), 0);
  if (!SideLooking(si) || DownLooking(Get(FCC("YST2"), 0))) return;
  s_setDI(0);
  s_grayFirst(UnitOrLocal(FCC("SNDI")), si, NETSRC_SONAR_DI);
  SetMaskBit(FCC("ELPM"), NETSRC_SONAR_DI, false);
  SetMaskBit(FCC("ENPM"), NETSRC_SONAR_DI, false);
}

static void s_selectSI(const Chosen& c)
{
  // The old selection is wound up first: both steps need the previous 'YST3' and s_u32LastSI,
  // which are overwritten below.
  s_endDerivedDI();
  if (DerivesDI(s_u32LastSI))
    s_grayFirst(s_u32MacLastSI == NETSRC_UNSET ? LocalId() : s_u32MacLastSI, s_u32LastSI, NETSRC_SONAR_DI);
  Put(FCC("YST3"), c.transducer);
  // T_ETHERNET_vSaveNetSource has already stored the new unit in 'SNSI', so this is the unit just
  // selected. The DI offer below depends on the same order, as s_acceptedDI checks it against
  // 'SNSI'.
  s_u32MacLastSI = UnitOrLocal(FCC("SNSI"));
  if (DerivesDI(c.transducer)) {
    const NETSRC_OFFER di = {c.name.c_str(), c.model, c.transducer, c.beams, c.unit, NETSRC_SONAR_DI, FALSE, c.bExtra,
                             c.modelText.c_str()};
    T_ETHERNET_vAddNetSource(&di);
    // The derived DI becomes active only if no DI transducer is in use and the stored DI unit, or
    // this unit if none is stored, is the SI unit. A DI chosen from another unit is left alone.
    if (Get(FCC("YST2"), 0) == 0 && UnitOrLocal(FCC("SNDI")) == s_u32MacLastSI) {
      s_setDI(c.transducer);
      SetMaskBit(IsLocal(c.unit) ? FCC("ELPM") : FCC("ENPM"), NETSRC_SONAR_DI, true);
    }
  }
  s_u32LastSI = c.transducer;
}

static void s_select360(const Chosen& c)
{
  Put(FCC("YST4"), c.transducer);
  const U32 si = Get(FCC("SNSI"), NETSRC_UNSET), sweep = Get(FCC("S360"), NETSRC_UNSET);
  const bool siUnset = (si & 0xFFFFFFu) == 0xFFFFFFu;
  // An unset SI together with a local 360 source counts as the same unit. With SI from 0x111111,
  // 360 from 0x222222 and 'YST3' 38, the SI choice is cleared; with another SI transducer than 38
  // or 16 it stays.
  const bool differ = (si & 0xFFFFFFu) != (sweep & 0xFFFFFFu) && !(siUnset && IsLocal(sweep));
  const U32 yst3 = Get(FCC("YST3"), 0);
  if (differ && (yst3 == 38 || yst3 == 16)) {
    Put(FCC("YST3"), 0);
    Put(FCC("SNSI"), NETSRC_UNSET);
    Put(FCC("S2NS"), NETSRC_UNSET);
  }
}

static void s_switchPing(U32 kind, const NETSOURCE_ITEM* e)
{
  if (IsLocal(e->id)) {
    if (T_STARTUP_bIsSonarTransducerDetected() && C().pfnSwitchToLocalSonar) C().pfnSwitchToLocalSonar((U16)kind);
    return;
  }
  if (!C().pfnSwitchToNetworkSonar) return;
  C().pfnSwitchToNetworkSonar((U16)kind, e->eCol3Val, e->id);
  // The fallbacks differ so that two missing items do not look like one unit. When both kinds come
  // from the same unit, its SI is switched over along with the 360.
  if (kind == NETSRC_SONAR_360 && s_sameUnit(Get(FCC("S360"), NETSRC_UNSET), Get(FCC("SNSI"), 0)))
    C().pfnSwitchToNetworkSonar(NETSRC_SONAR_SI, 38, e->id);
}

static BOOLEAN s_newSelection(U32 tab, NETSOURCE_ITEM* e)
{
  e->bSelected = TRUE;
  const U32 kind = kTabs[tab].type;
  // Copied before anything is published or offered, so the rules below work on the entry as it was
  // chosen.
  const Chosen c = {e->eCol3Val, e->eCol4Val, e->eModel, e->id, e->bChirpCapable, e->sourceName, e->modelStr};
  ResetDialog(tab);
  // Has to precede the sonar steps, which read the stored unit items 'SNSI' and 'S360' to learn
  // the new choice.
  T_ETHERNET_vSaveNetSource((U8)tab);
  if (!IsSonarKind(kind)) return TRUE;
  s_switchPing(kind, e);
  ReloadMasks();
  static const FOURCHARID yst[4] = {FCC("YST1"), FCC("YST2"), FCC("YST3"), FCC("YST4")};
  // An entry that is not available can be selected and is published, but its transducer item is
  // set to 0.
  if (e->bGrayed) {
    if (kind == NETSRC_SONAR_DI)
      s_setDI(0);
    else
      Put(yst[kind], 0);
    return TRUE;
  }
  switch (kind) {
    case NETSRC_SONAR_2D: Put(FCC("YST1"), c.transducer); break;
    case NETSRC_SONAR_DI: s_setDI(c.transducer); break;
    case NETSRC_SONAR_SI: s_selectSI(c); break;
    default: s_select360(c); break;
  }
  return TRUE;
}

static void s_turnOffSonar(U32 kind, const NETSOURCE_ITEM* e)
{
  if (IsLocal(e->id)) {
    // For a local source the dependent kinds are touched only if this kind was switched on in the
    // local mask.
    if (Get(FCC("ELPM"), 0) & KindBit(kind)) {
      SetMaskBit(FCC("ELPM"), kind, false);
      if (kind == NETSRC_SONAR_SI) {
        // Must come before 'YST3' is set to 0 below, because s_endDerivedDI does nothing once no
        // side-looking transducer is stored.
        s_endDerivedDI();
        SetMaskBit(FCC("ELPM"), NETSRC_SONAR_DI, false);
      }
      // Transducer 38 serves the 360 and the SI picture, so the SI part goes off with it.
      if (kind == NETSRC_SONAR_360 && Get(FCC("YST3"), 0) == 38) {
        Put(FCC("YST3"), 0);
        SetMaskBit(FCC("ELPM"), NETSRC_SONAR_SI, false);
      }
    }
  } else {
    SetMaskBit(FCC("ENPM"), kind, false);
  }
  switch (kind) {
    case NETSRC_SONAR_2D: Put(FCC("YST1"), 0); break;
    case NETSRC_SONAR_DI: s_setDI(0); break;
    case NETSRC_SONAR_SI:
      Put(FCC("YST3"), 0);
      // The four numbers are those that also look down, so their DI can stand without SI. After
      // another SI transducer, such as 9, the DI is marked and turned off if it comes from the
      // same unit.
      if (!(s_u32LastSI == 26 || s_u32LastSI == 31 || s_u32LastSI == 36 || s_u32LastSI == 37) &&
          UnitOrLocal(FCC("SNDI")) == (s_u32MacLastSI == NETSRC_UNSET ? LocalId() : s_u32MacLastSI)) {
        s_grayFirst(UnitOrLocal(FCC("SNDI")), s_u32LastSI, NETSRC_SONAR_DI);
        s_setDI(0);
      }
      break;
    default:
      Put(FCC("YST4"), 0);
      s_grayFirst(e->id, e->eCol3Val, NETSRC_SONAR_SI);
      break;
  }
}

// The selected entry pressed again: the kind is turned off.
static BOOLEAN s_turnOff(U32 tab, NETSOURCE_ITEM* e)
{
  // The entry stays in the list, and the name items and the model file keep their last contents;
  // the id and info items become unset and the column 4 item 0.
  e->bSelected = FALSE;
  ResetDialog(tab);
  const U32 kind = kTabs[tab].type;
  if (kind == NETSRC_GPS) Put(FCC("SGPP"), 14);
  if (IsSonarKind(kind)) s_turnOffSonar(kind, e);
  Put(kTabs[tab].fcid, NETSRC_UNSET);
  Put(kTabs[tab].info, NETSRC_UNSET);
  if (kTabs[tab].caps) Put(kTabs[tab].caps, 0);
  s_tabs[tab].u32SelectedValue = NETSRC_UNSET;
  s_tabs[tab].pSavedItem = nullptr;
  return TRUE;
}

// pItem must be an entry of that tab's list; this is not checked. A selected entry is turned off
// by a user's press but left as it is by a program call, which then returns FALSE. The other
// entries are deselected in either case.
BOOLEAN T_ETHERNET_bSelectNetSource(S32 s32Tab, NETSOURCE_ITEM* pItem, BOOLEAN bUserPressed)
{
  if (s32Tab < 0 || s32Tab >= NETSRC_LIST_TABS || !pItem) return FALSE;
  Lock hold;
  const U32 tab = (U32)s32Tab;
  if (!s_lists[tab].pHeadItem) return FALSE;
  const BOOLEAN wasSelected = pItem->bSelected;
  for (NETSOURCE_ITEM* e = s_lists[tab].pHeadItem; e; e = e->pNextItem)
    if (e != pItem) e->bSelected = FALSE;
  if (!wasSelected) return s_newSelection(tab, pItem);
  if (!bUserPressed) return FALSE;
  return s_turnOff(tab, pItem);
}

// Unlike T_ETHERNET_bSelectNetSource this neither switches the sonar nor writes the transducer
// items: it sets or clears the kind's mask bit and publishes. Toggling the selected entry off
// leaves none, so the tab is published as unset.
BOOLEAN T_ETHERNET_bToggleNetSource(S32 s32Tab, NETSOURCE_ITEM* pItem)
{
  if (s32Tab < 0 || s32Tab >= NETSRC_LIST_TABS || !pItem) return FALSE;
  Lock hold;
  const U32 tab = (U32)s32Tab;
  BOOLEAN changed = FALSE;
  for (NETSOURCE_ITEM* e = s_lists[tab].pHeadItem; e; e = e->pNextItem)
    if (e != pItem && e->bSelected) e->bSelected = FALSE, changed = TRUE;
  pItem->bSelected = !pItem->bSelected;
  changed = TRUE;
  if (pItem->bSelected) ResetDialog(tab);
  const U32 kind = kTabs[tab].type;
  if (IsSonarKind(kind)) SetMaskBit(IsLocal(pItem->id) ? FCC("ELPM") : FCC("ENPM"), kind, pItem->bSelected);
  if (changed) T_ETHERNET_vSaveNetSource((U8)tab);
  return changed;
}

BOOLEAN T_ETHERNET_bSetNetSource(U32 eType, U32 u32Index, U32 u32UniqueID, U32 u32Col3)
{
  int tab = -1;
  if (IsSonarKind(eType)) tab = (int)eType;
  if (eType == NETSRC_TEMP && u32Index <= 3) tab = NETSRC_FIRST_TEMP_TAB + (int)u32Index;
  if (eType == NETSRC_GPS) tab = NETSRC_GPS_TAB;
  if (tab < 0) return FALSE;
  Lock hold;
  // For 2D, DI and 360 the unit alone identifies the entry. For SI, temperatures and GPS column 3
  // must agree too. FALSE means no such entry or one that is already selected.
  const bool byInput = eType == NETSRC_SONAR_SI || eType == NETSRC_TEMP || eType == NETSRC_GPS;
  for (NETSOURCE_ITEM* e = s_lists[tab].pHeadItem; e; e = e->pNextItem)
    if (s_sameUnit(e->id, u32UniqueID) && (!byInput || e->eCol3Val == u32Col3))
      return T_ETHERNET_bSelectNetSource(tab, e, FALSE);
  return FALSE;
}

BOOLEAN T_ETHERNET_bGetSelectedTransducer(U32 tabIndex, char* pcText)
{
  if (tabIndex >= NETSRC_LIST_TABS || !pcText) return FALSE;
  Lock hold;
  for (const NETSOURCE_ITEM* e = s_lists[tabIndex].pHeadItem; e; e = e->pNextItem)
    if (e->bSelected) {
      // The caller's buffer must hold T_ETHERNET_SELECTED_TEXT_BYTES. The text has at most 61 + 1
      // + 15 = 77 characters.
      snprintf(pcText, T_ETHERNET_SELECTED_TEXT_BYTES, "%.61s %.15s", e->modelStr, e->sourceName);
      return TRUE;
    }
  return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Tabs, the NMEA 2000 gateway and the dialogs' counts

static void s_yieldToStatus(U32 tab)
{
  if (s_u32ActiveTab == tab) s_u32ActiveTab = NETSRC_STATUS_TAB;
}

void T_ETHERNET_vUpdateNetworkSourceTabs(U32 eType)
{
  const int tab = TabOfKind(eType);
  if (tab < 0) return;
  // Each temperature offer is put to all four lists, so the count of the first stands for them:
  // two entries activate the first two temperature tabs. The lock is not taken here; the callers
  // in this code hold it.
  const U32 n = s_lists[tab].numMenuItems > 4 ? 4 : s_lists[tab].numMenuItems;
  if (eType != NETSRC_TEMP) {
    s_tabs[tab].bActive = n > 0;
    if (n == 0) s_yieldToStatus((U32)tab);
    return;
  }
  for (U32 k = 0; k < NETSRC_TEMP_TABS; ++k) {
    const U32 t = NETSRC_FIRST_TEMP_TAB + k;
    s_tabs[t].bActive = k < n;
    if (k >= n) s_yieldToStatus(t);
  }
}

static BOOLEAN s_bNmea2kPrevious = FALSE;

void T_ETHERNET_vHandleNMEA2kNetSourceStatus(BOOLEAN bConnected, U8 u8col4)
{
  Lock hold;
  // Acts on a change of the connection; a repeated report returns here. It starts as not
  // connected, so a first report of FALSE does nothing.
  if (bConnected == s_bNmea2kPrevious) return;
  s_bNmea2kPrevious = bConnected;
  for (NETSOURCE_ITEM* e = s_lists[NETSRC_GPS_TAB].pHeadItem; e; e = e->pNextItem) {
    // A column 4 value of 255 addresses every NMEA 2000 entry, another value just those that carry
    // it.
    if (e->eModel != NETSRC_MODEL_NMEA2K || (u8col4 != 255 && e->eCol4Val != u8col4)) continue;
    e->bGrayed = !bConnected;
    if (!e->bSelected) continue;
    if (bConnected && C().pfnRegisterToNMEA2kView) C().pfnRegisterToNMEA2kView(0, 3);
    if (!bConnected && C().pfnUnregisterToNMEA2kView) C().pfnUnregisterToNMEA2kView(0);
  }
}

// Counts the available sources of other units up to this unit's own entry, which ends the search
// and is not itself counted. A local entry, or a single remote one, is returned with its id and
// column 3; two remote ones give 2 and an unset id.
int T_ETHERNET_nGetSourceCount(int nTab, BOOLEAN* pbLocal, U32* pu32UniqueID, U32* pu32Col3)
{
  *pbLocal = FALSE;
  *pu32UniqueID = NETSRC_UNSET;
  *pu32Col3 = 0;
  if (nTab < 0 || nTab >= NETSRC_LIST_TABS || !LocalMac(nullptr)) return 0;
  Lock hold;
  int count = 0;
  for (const NETSOURCE_ITEM* e = s_lists[nTab].pHeadItem; e; e = e->pNextItem) {
    if (e->bGrayed) continue;
    // This unit's 2D, DI and SI entries count only while a transducer is detected.
    if (IsLocal(e->id) && nTab <= 2 && !T_STARTUP_bIsSonarTransducerDetected()) continue;
    *pu32UniqueID = e->id;
    *pu32Col3 = e->eCol3Val;
    if (IsLocal(e->id)) {
      *pbLocal = TRUE;
      break;
    }
    ++count;
  }
  if (!*pbLocal && count != 1) {
    *pu32UniqueID = NETSRC_UNSET;
    *pu32Col3 = 0;
  }
  return count;
}

// Rebuilds the texts from the stored values after a language change. The order is by source name,
// so no sorting is needed.
void T_ETHERNET_vUpdateDisplayStrings(void)
{
  Lock hold;
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab)
    for (NETSOURCE_ITEM* e = s_lists[tab].pHeadItem; e; e = e->pNextItem) s_columns(e);
}

// The GPS list is kept while 'IPIP' is not 0. Entry pointers obtained earlier are invalid
// afterwards for the emptied lists.
void T_ETHERNET_vEmptyLists(void)
{
  Lock hold;
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab)
    if (tab != NETSRC_GPS_TAB || Get(FCC("IPIP"), 0) == 0) s_unlinkAll(tab);
  s_bFullLogged = false;
}

void T_ETHERNET_vResetTabs(void)
{
  Lock hold;
  for (U32 tab = 0; tab < NETSRC_TABS; ++tab) s_tabs[tab].bActive = tab == NETSRC_STATUS_TAB;
  s_u32ActiveTab = NETSRC_STATUS_TAB;
  // Clears pending "not found" marks as well as shown dialogs; the lists and their selections
  // stay.
  for (Dialog& d : s_dialogs) d = Dialog{};
}

// Takes no lock, and the entry can be freed by T_ETHERNET_vEmptyLists, so hold the source lock
// while using the pointer.
const NETSOURCE_ITEM* T_ETHERNET_pFirstEntry(U32 u32Tab) { return First(u32Tab); }
U32 T_ETHERNET_u32EntryCount(U32 u32Tab) { return u32Tab < NETSRC_LIST_TABS ? s_lists[u32Tab].numMenuItems : 0; }
BOOLEAN T_ETHERNET_bTabActive(U32 u32Tab) { return u32Tab < NETSRC_TABS && s_tabs[u32Tab].bActive; }
U32 T_ETHERNET_u32ActiveTab(void) { return s_u32ActiveTab; }
void T_ETHERNET_vSetActiveTab(U32 u32Tab)
{
  if (u32Tab < NETSRC_TABS) s_u32ActiveTab = u32Tab;
}

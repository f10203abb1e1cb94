// Chart layer settings (see the header).
#include "t_chart_layer.h"

#include <string.h>

#include "h_profile_seam.h"
#include "model.h"
#include "t_chart_key.h"
#include "t_chart_readb.h"
#include "u_chart_vendor_nbr.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

// Turns a detail level, or the user's own choice in 'SLAY', into two byte lists, group numbers and
// layer numbers, that the two getters hand out. A changed row item goes through
// T_CHART_LAYER_vProcessLayerChange, which updates its mask bit and marks the lists as stale. The
// next T_CHART_LAYERS_vSetupLayers then rebuilds them through s_build. The lists are static and
// rewritten in place, so a caller sets the level first and reads the lists before another build.
// Rows 16 and 17 add nothing to the lists and act through the pl_ switches instead.
enum { ROW_CREEK_BEDS = 16, ROW_NATURE_OF_SEABED = 17, MENU_ROWS = 27 };

// A group list: the vendor's group number, then its layer numbers, zero-terminated.
static const UCHAR nv_g_ISOLATED_DANGERS[] = {1, 144, 145, 146, 96, 97, 98, 136, 137, 138, 124, 93, 92, 94, 45, 46, 0};
static const UCHAR nv_g_NAVIGABLE_CANALS[] = {2, 173, 174, 0};
static const UCHAR nv_g_BOUNDARIES[] = {3, 181, 182, 148, 149, 150, 0};
static const UCHAR nv_g_DRYING_LINES[] = {4, 37, 38, 0};
static const UCHAR nv_g_COASTLINE[] = {5, 60, 61, 62, 16, 58, 0};
static const UCHAR nv_g_BRIDGES_OVH[] = {6, 25, 26, 100, 101, 102, 32, 33, 34, 65, 66, 0};
static const UCHAR nv_g_NAVAIDS[] = {7, 88, 89, 90, 28, 68, 69, 70, 176, 42, 41, 178, 0};
static const UCHAR nv_g_ROUTING_SYSTEMS[] = {9, 148, 149, 150, 192, 0};
static const UCHAR nv_g_RECOM_ROUTES[] = {10, 148, 149, 150, 0};
static const UCHAR nv_g_CONSP_FEAT[] = {11, 20, 22, 132, 0};
// The first byte is the group even when it equals a layer number: here group 13 brings layers 12,
// 13 and 14.
static const UCHAR nv_g_ANCHORAGE_AREAS[] = {13, 12, 13, 14, 0};
static const UCHAR nv_g_ANCHPROHIB_AREA[] = {14, 12, 13, 14, 0};
static const UCHAR nv_g_RESTRICTED_AREA[] = {15, 116, 117, 118, 168, 169, 170, 157, 158, 0};
// A group without layers still counts: s_appendLists writes 16 to the group list and adds nothing
// to the layer list.
static const UCHAR nv_g_REGULATED_AREA[] = {16, 0};
static const UCHAR nv_g_MILITARY_PRACTICE[] = {17, 80, 82, 0};
static const UCHAR nv_g_INTERN_BOUNDARIES[] = {18, 9, 10, 0};
static const UCHAR nv_g_OTHER_ELEMENTS[] = {20, 188, 190, 25, 26, 104, 105, 106, 128, 130, 0};
static const UCHAR nv_g_ELEVATION_PEAK[] = {21, 112, 0};
static const UCHAR nv_g_SKI_TRAILS[] = {22, 148, 149, 150, 121, 196, 0};
static const UCHAR nv_g_SKI_LIFTS[] = {24, 25, 26, 0};
static const UCHAR nv_g_SKI_POI[] = {25, 0};
static const UCHAR nv_g_LIFTS[] = {31, 0};
static const UCHAR nv_g_OTHER_TRAILS[] = {23, 148, 149, 150, 121, 0};
static const UCHAR nv_g_HIKING_TRAILS[] = {30, 0};
static const UCHAR nv_g_OTHER_POI[] = {26, 48, 64, 152, 160, 184, 185, 186, 0};
static const UCHAR nv_g_ROADS[] = {27, 120, 121, 109, 0};
static const UCHAR nv_g_LAND_COVERAGE[] = {28, 181, 182, 80, 82, 84, 85, 86, 164, 165, 166, 124, 117, 0};
static const UCHAR nv_g_HYDROGRAPHY[] = {29, 173, 174, 172, 56, 58, 49, 50, 0};
static const UCHAR nv_g_OUTDOOR_POI[] = {32, 0};
// Hangs on row 27, not on the "Nature Of Seabed" row 17, which works through pl_NatureOfSeabedOn.
static const UCHAR nv_g_NATURE_OF_SEABED[] = {19, 84, 85, 86, 0};

typedef const UCHAR* GROUP_LIST;

// Row r: its title, its group lists and its item 'JLrr'; its bit in 'SLAY' is 1 << r.
static const char* const s_aTitles[CHART_LAYER_ROWS][27] = {
    U_WSTRING_TEXT27("Isolated Dangers"), U_WSTRING_TEXT27("Navigable Canals"), U_WSTRING_TEXT27("Boundaries"),
    U_WSTRING_TEXT27("Drying Lines"),     U_WSTRING_TEXT27("Coastline"),        U_WSTRING_TEXT27("Bridges"),
    U_WSTRING_TEXT27("Navaids"),          U_WSTRING_TEXT27("Routing Systems"),  U_WSTRING_TEXT27("Recom. Routes"),
    U_WSTRING_TEXT27("Conspicuous Features"), U_WSTRING_TEXT27("Anchorage Areas"), U_WSTRING_TEXT27("Anchorage Prohibited"),
    U_WSTRING_TEXT27("Restricted Areas"), U_WSTRING_TEXT27("Regulated Areas"),  U_WSTRING_TEXT27("Military Practice"),
    U_WSTRING_TEXT27("Int. Boundaries"),  U_WSTRING_TEXT27("Creek Beds"),       U_WSTRING_TEXT27("Nature Of Seabed"),
    U_WSTRING_TEXT27("Other Elements"),   U_WSTRING_TEXT27("Elevation Peak"),   U_WSTRING_TEXT27("Ski"),
    U_WSTRING_TEXT27("Trails"),           U_WSTRING_TEXT27("Other POI"),        U_WSTRING_TEXT27("Roads"),
    U_WSTRING_TEXT27("Land Coverage"),    U_WSTRING_TEXT27("Hydrography"),      U_WSTRING_TEXT27("Outdoor POI"),
    U_WSTRING_TEXT27("Outdoor POI"),  // row 27 carries row 26's title and has no menu entry
};

// Just the end mark, so that s_appendLists can walk rows 16 and 17 like the others and stop at
// once without a null test.
static const GROUP_LIST s_aNone[] = {nullptr};
// Each array ends in null, which stops s_appendLists. One row may switch several vendor groups:
// row 20 joins four lists and row 21 two.
static const GROUP_LIST s_r0[] = {nv_g_ISOLATED_DANGERS, nullptr}, s_r1[] = {nv_g_NAVIGABLE_CANALS, nullptr},
                        s_r2[] = {nv_g_BOUNDARIES, nullptr}, s_r3[] = {nv_g_DRYING_LINES, nullptr},
                        s_r4[] = {nv_g_COASTLINE, nullptr}, s_r5[] = {nv_g_BRIDGES_OVH, nullptr},
                        s_r6[] = {nv_g_NAVAIDS, nullptr}, s_r7[] = {nv_g_ROUTING_SYSTEMS, nullptr},
                        s_r8[] = {nv_g_RECOM_ROUTES, nullptr}, s_r9[] = {nv_g_CONSP_FEAT, nullptr},
                        s_r10[] = {nv_g_ANCHORAGE_AREAS, nullptr}, s_r11[] = {nv_g_ANCHPROHIB_AREA, nullptr},
                        s_r12[] = {nv_g_RESTRICTED_AREA, nullptr}, s_r13[] = {nv_g_REGULATED_AREA, nullptr},
                        s_r14[] = {nv_g_MILITARY_PRACTICE, nullptr}, s_r15[] = {nv_g_INTERN_BOUNDARIES, nullptr},
                        s_r18[] = {nv_g_OTHER_ELEMENTS, nullptr}, s_r19[] = {nv_g_ELEVATION_PEAK, nullptr},
                        s_r20[] = {nv_g_SKI_TRAILS, nv_g_SKI_LIFTS, nv_g_SKI_POI, nv_g_LIFTS, nullptr},
                        s_r21[] = {nv_g_OTHER_TRAILS, nv_g_HIKING_TRAILS, nullptr}, s_r22[] = {nv_g_OTHER_POI, nullptr},
                        s_r23[] = {nv_g_ROADS, nullptr}, s_r24[] = {nv_g_LAND_COVERAGE, nullptr},
                        s_r25[] = {nv_g_HYDROGRAPHY, nullptr}, s_r26[] = {nv_g_OUTDOOR_POI, nullptr},
                        s_r27[] = {nv_g_NATURE_OF_SEABED, nullptr};
// The position is the row number, so it must stay in step with the titles, the 'JLrr' items and
// the mask bits; moving an entry would make a menu switch act on other features.
static const GROUP_LIST* const s_aRowLists[CHART_LAYER_ROWS] = {
    s_r0,  s_r1,  s_r2,  s_r3,  s_r4,  s_r5,  s_r6,  s_r7,  s_r8,  s_r9,  s_r10, s_r11, s_r12, s_r13,
    s_r14, s_r15, s_aNone, s_aNone, s_r18, s_r19, s_r20, s_r21, s_r22, s_r23, s_r24, s_r25, s_r26, s_r27,
};

static const GROUP_LIST s_pChartNavigationGroups[] = {
    nv_g_ANCHORAGE_AREAS, nv_g_ANCHPROHIB_AREA, nv_g_MILITARY_PRACTICE, nv_g_NAVAIDS,           nv_g_BRIDGES_OVH,
    nv_g_BOUNDARIES,      nv_g_RECOM_ROUTES,    nv_g_ROUTING_SYSTEMS,   nv_g_COASTLINE,         nv_g_ISOLATED_DANGERS,
    nv_g_RESTRICTED_AREA, nv_g_OTHER_ELEMENTS,  nullptr};
// The twelve lists of the navigation level, with five more in front of them.
static const GROUP_LIST s_pChartUnderwaterGroups[] = {
    nv_g_HYDROGRAPHY,     nv_g_OTHER_POI,       nv_g_LAND_COVERAGE,     nv_g_DRYING_LINES,      nv_g_NAVIGABLE_CANALS,
    nv_g_ANCHORAGE_AREAS, nv_g_ANCHPROHIB_AREA, nv_g_MILITARY_PRACTICE, nv_g_NAVAIDS,           nv_g_BRIDGES_OVH,
    nv_g_BOUNDARIES,      nv_g_RECOM_ROUTES,    nv_g_ROUTING_SYSTEMS,   nv_g_COASTLINE,         nv_g_ISOLATED_DANGERS,
    nv_g_RESTRICTED_AREA, nv_g_OTHER_ELEMENTS,  nullptr};
static const GROUP_LIST s_pChartBasicGroups[] = {nv_g_COASTLINE, nv_g_ISOLATED_DANGERS, nv_g_RESTRICTED_AREA,
                                                 nv_g_OTHER_ELEMENTS, nullptr};
static const GROUP_LIST s_pChartDeclutterGroups[] = {nv_g_COASTLINE, nullptr};

static const char* const s_txtCustom[27] = U_WSTRING_TEXT27("Custom Chart Layers");
static const char* const s_txtOff[27] = U_WSTRING_TEXT27("Off");
static const char* const s_txtOn[27] = U_WSTRING_TEXT27("On");

static UCHAR s_u8VavudizizGroups[CHART_LAYER_GROUP_BYTES + 1];  // with room for the 0xFF that ends a full list
static UCHAR s_u8VavudizizLayers[CHART_LAYER_LAYER_BYTES + 1];  // and for the 0 that ends a full one
// The render gets a null-terminated array of list pointers, here with one list in it.
static UCHAR* s_apGroups[2] = {s_u8VavudizizGroups, nullptr};
static UCHAR* s_apLayers[2] = {s_u8VavudizizLayers, nullptr};
// TRUE at the start, so the first call builds whatever the token is.
static BOOLEAN s_bListUpdateRequired = TRUE;
// -1 is no layer token and -2 stands for the declutter list, so after either value the next
// T_CHART_LAYERS_vSetupLayers has to build.
static S32 s_eLastToken = -1;
static U32 s_u32LastMask = 0;  // the mask of the last custom build: any other 'SLAY' rebuilds
static BOOLEAN s_bMenuRegistered = FALSE;

// The initialiser runs during static initialisation and hands the defaults function to the profile
// module, which can then call it without including this one. The comma expression merely gives the
// variable a value.
[[maybe_unused]] static const bool s_bInstalled = (H_PROFILE_vSetChartLayerItems(T_CHART_LAYER_vSetupDatabaseItems), true);

// ---- the mask

static FOURCHARID s_rowKey(int row)
{
  // Two decimal digits with a leading zero: row 7 gives 'JL07' and row 16 gives 'JL16'.
  const char k[5] = {'J', 'L', (char)('0' + row / 10), (char)('0' + row % 10), 0};
  return T_CHART_Key(k);
}

// Every row is on for a domestic model. Otherwise bits 16 and 17 are cleared, which gives
// 0xFFFCFFFF. Bits 28 to 31 are set too, but no row reads them.
static U32 s_defaultMask(void) { return MODEL_bDomesticModel() ? 0xFFFFFFFFu : ~((1u << ROW_CREEK_BEDS) | (1u << ROW_NATURE_OF_SEABED)); }

static U32 s_mask(void)
{
  // A missing or invalid item answers the default mask. A valid 0 is kept, as it means that the
  // user switched every row off.
  U32 u = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(FCC("SLAY"), &u, &bValid, nullptr) && bValid ? u : s_defaultMask();
}

static void s_presentationSwitches(U32 u32Mask)
{
  pl_CreekBedsOn((u32Mask >> ROW_CREEK_BEDS) & 1 ? TRUE : FALSE);
  pl_NatureOfSeabedOn((u32Mask >> ROW_NATURE_OF_SEABED) & 1 ? TRUE : FALSE);
}

// ---- public

void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce)
{
  BOOLEAN bValid = FALSE;
  U32 u = 0;
  // An existing valid choice survives unless the caller forces the defaults.
  if (!H_DATABASE_bFetchU32(FCC("SLAY"), &u, &bValid, nullptr) || !bValid || bForce) {
    H_DATABASE_bUpdateEverythingU32(FCC("SLAY"), s_defaultMask(), P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    s_bListUpdateRequired = TRUE;
  }
  // Read again after the possible write, so that the row items mirror the mask that now counts, be
  // it the old one or the default.
  const U32 mask = s_mask();
  for (int row = 0; row < CHART_LAYER_ROWS; row++)
    H_DATABASE_bUpdateEverythingBoolean(s_rowKey(row), (mask >> row) & 1 ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NEVER_STALE);
  s_presentationSwitches(mask);
}

void T_CHART_LAYER_vRegisterForDatabaseItems(MBOX mbox)
{
  for (int row = 0; row < CHART_LAYER_ROWS; row++) H_DATABASE_bRegisterForDataWithConditions(s_rowKey(row), mbox, TRUE, FALSE, FALSE);
}

void T_CHART_LAYER_vProcessLayerChange(FOURCHARID fcid, U8 bNewState)
{
  // With no valid 'SLAY' the change starts from the default mask, so the other rows keep their
  // default state.
  U32 mask = s_mask();
  int row = 0;
  while (row < CHART_LAYER_ROWS && s_rowKey(row) != fcid) row++;
  if (row == CHART_LAYER_ROWS) return;
  // Switching row 3 off in 0xFFFFFFFF gives 0xFFFFFFF7; setting a bit that is already set changes
  // nothing.
  mask = bNewState ? mask | (1u << row) : mask & ~(1u << row);
  if (row == ROW_CREEK_BEDS) pl_CreekBedsOn(bNewState ? TRUE : FALSE);
  if (row == ROW_NATURE_OF_SEABED) pl_NatureOfSeabedOn(bNewState ? TRUE : FALSE);
  // Forces a rebuild at the next set-up call even if its token is the same as last time.
  s_bListUpdateRequired = TRUE;
  H_DATABASE_bUpdateEverythingU32(FCC("SLAY"), mask, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

void T_CHART_LAYER_vSetupCustomChartLayerMenu(BOOLEAN bAddMenu)
{
  // Static, so that the pointers given to the menu stay valid after this call returns.
  static const DB_TEXT_TABLE s_offOn[2] = {s_txtOff, s_txtOn};
  static const U32 s_values[2] = {0, 1};
  // The flag makes repeated calls harmless: adding twice registers once, and removing without a
  // menu does nothing.
  if (bAddMenu && !s_bMenuRegistered) {
    U_MENU_bRegisterMainSubMenu(s_txtCustom, Chart, MENU_CUSTOM_DETAIL_SETUP, nullptr, nullptr, nullptr, 0, M_BASIC);
    const U32 mask = s_mask();
    // Stops at row 26, so row 27 can change through its item or the mask but not from the menu.
    for (int row = 0; row < MENU_ROWS; row++) {
      if (row == ROW_CREEK_BEDS) pl_CreekBedsOn((mask >> row) & 1 ? TRUE : FALSE);
      if (row == ROW_NATURE_OF_SEABED) pl_NatureOfSeabedOn((mask >> row) & 1 ? TRUE : FALSE);
      U_MENU_bRegisterSubMenuSelectorMenu(s_aTitles[row], s_txtCustom, nullptr, (MENU_PRIORITY)(MENU_PRIORITY_0 + row + 3),
                                          s_rowKey(row), 2, s_offOn, s_values, M_BASIC);
    }
    s_bMenuRegistered = TRUE;
  } else if (!bAddMenu && s_bMenuRegistered) {
    // The entries go before the sub-menu that holds them.
    for (int row = 0; row < CHART_LAYER_ROWS; row++) U_MENU_bUnregisterSubMenuItem(s_txtCustom, s_aTitles[row]);
    U_MENU_bUnregisterMainMenuItem(s_txtCustom, Chart);
    s_bMenuRegistered = FALSE;
  }
}

BOOLEAN T_CHART_LAYER_bIsCustomNeeded(void)
{
  U32 u32Selection = 0;
  S32 s32Kind = -1;
  H_DATABASE_bFetchU32(FCC("SCSL"), &u32Selection, nullptr, nullptr);
  // On automatic selection a known map kind in slot 0 (1 or more) makes the custom layers
  // unneeded; a missing 'CSL0' leaves them needed.
  if (u32Selection == 0) return H_DATABASE_bFetchS32(FCC("CSL0"), &s32Kind, nullptr, nullptr) && s32Kind >= 1 ? FALSE : TRUE;
  if (u32Selection == 2 || u32Selection == 3 || u32Selection == 6) return T_CHART_READB_bIsChartCard(0);
  return TRUE;
}

// The counters belong to the caller and run on from call to call, so several rows fill one list.
// Bytes beyond the capacity are dropped. With all 28 rows on, the lists take 30 groups and 131
// layers, within the limits of 32 and 200.
static void s_appendLists(const GROUP_LIST* pLists, size_t* pnGroups, size_t* pnLayers)
{
  for (; *pLists; pLists++) {
    const UCHAR* p = *pLists;
    if (*pnGroups < CHART_LAYER_GROUP_BYTES) s_u8VavudizizGroups[(*pnGroups)++] = p[0];
    // Layers shared by several groups are copied each time, so 148 can stand in the list more than
    // once.
    for (p++; *p; p++)
      if (*pnLayers < CHART_LAYER_LAYER_BYTES) s_u8VavudizizLayers[(*pnLayers)++] = *p;
  }
}

static void s_build(S32 eToken, const GROUP_LIST* pLevel)
{
  s_eLastToken = eToken;
  s_bListUpdateRequired = FALSE;
  // Filling the whole buffer first also sets the end mark, since appending stops one byte before
  // the end.
  memset(s_u8VavudizizGroups, 0xFF, sizeof s_u8VavudizizGroups);
  memset(s_u8VavudizizLayers, 0, sizeof s_u8VavudizizLayers);
  size_t nGroups = 0, nLayers = 0;
  // A null level means the custom choice, which is put together from the mask below.
  if (pLevel) {
    s_appendLists(pLevel, &nGroups, &nLayers);
    return;
  }
  const U32 mask = s_mask();
  // Kept for the comparison in T_CHART_LAYERS_vSetupLayers, which finds mask changes made
  // elsewhere.
  s_u32LastMask = mask;
  // Done on the custom level alone; a fixed level leaves both switches as they were.
  s_presentationSwitches(mask);
  for (int row = 0; row < CHART_LAYER_ROWS; row++)
    if ((mask >> row) & 1) s_appendLists(s_aRowLists[row], &nGroups, &nLayers);
}

void T_CHART_LAYERS_vSetupLayers(LAYER_TOKENS eLayerToken)
{
  // 'SLAY' may also change without this module (a profile, the defaults)
  const bool bMaskChanged = eLayerToken == GRP_CUSTOM && s_mask() != s_u32LastMask;
  if ((S32)eLayerToken == s_eLastToken && !s_bListUpdateRequired && !bMaskChanged) return;
  // Tokens without a set of their own, such as GRP_WEATHER, get the basic groups.
  const GROUP_LIST* pLevel = eLayerToken == GRP_NAVIGATION   ? s_pChartNavigationGroups
                             : eLayerToken == GRP_UNDERWATER ? s_pChartUnderwaterGroups
                             : eLayerToken == GRP_CUSTOM     ? nullptr
                                                             : s_pChartBasicGroups;
  s_build(eLayerToken, pLevel);
}

// Builds on each call without looking at the last token. Storing -2 makes the next normal level
// rebuild, even if it was the one in use before.
void T_CHART_LAYERS_vSetupChartDeclutterLayer(void) { s_build(-2, s_pChartDeclutterGroups); }

UCHAR** T_CHART_LAYERS_pu8GetGroupListPointer(void) { return s_apGroups; }
UCHAR** T_CHART_LAYERS_pu8GetLayerListPointer(void) { return s_apLayers; }

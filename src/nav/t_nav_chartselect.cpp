// The chart-select handshake of the navigation task (see the header).
#include "t_nav_chartselect.h"

#include "l_utils.h"
#include "t_nav_chart_info.h"
#include "u_chart_generic.h"
#include "u_chart_generic_catalogue.h"

// Rebuilds the chart catalogue from the card kinds in the two slots. T_NAV_bHandleChartSelectItem
// filters for 'CSLR' and runs s_rebuild on a nonzero value; that reads both slots, sets up the
// catalogue, adds the cards, then answers through database items. The request is taken down before
// 'CLMR' is raised, and the base layer items are brought into line last.
static S32 s_slotKind(FOURCHARID id)
{
  // Stays LK_UNKNOWN if the fetch stores nothing.
  S32 s32Kind = LK_UNKNOWN;
  H_DATABASE_bFetchS32(id, &s32Kind, nullptr, nullptr);
  return s32Kind;
}

// The base layer's group follows its index; without any chart card the choice starts again.
static void s_layerItems(bool bAnyCard)
{
  if (!bAnyCard) {
    H_DATABASE_bUpdateEverythingU32(FCC("CLMB"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingS32(FCC("CLMO"), -1, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
    return;
  }
  U32 u32Base = 0;
  H_DATABASE_bFetchU32(FCC("CLMB"), &u32Base, nullptr, nullptr);
  H_DATABASE_bUpdateEverythingU32(FCC("CLGB"), U_CHART_GENERIC_u32GetGroupingFromIndex(u32Base), P_NORMAL, D_UNKNOWN,
                                  nullptr, DB_NEVER_STALE);
}

static void s_rebuild(void)
{
  const S32 kinds[2] = {s_slotKind(FCC("CSL0")), s_slotKind(FCC("CSL1"))};
  BOOLEAN bCS0 = FALSE, bCS1 = FALSE, bSS0 = FALSE, bSS1 = FALSE;
  // An unknown slot is set up as if it held LK_PLOTVAULT, but the loop below adds no card for
  // LK_PLOTVAULT or for kinds of 0 and less.
  U_CHART_GENERIC_vSetupPlotvault(kinds[0] == LK_PLOTVAULT || kinds[0] == LK_UNKNOWN,
                                  kinds[1] == LK_PLOTVAULT || kinds[1] == LK_UNKNOWN, &bCS0, &bCS1, &bSS0, &bSS1);
  T_NAV_bLoadHotSpotLakeList();
  for (U32 slot = 0; slot < 2; slot++)
    if (kinds[slot] > 0 && kinds[slot] != LK_PLOTVAULT) U_CHART_GENERIC_vAddCard((LK_MAP_CARD_TYPE)kinds[slot], slot);
  log_me("[%d]%s: slots %d %d, chart-select %d %d", __LINE__, __func__, (int)kinds[0], (int)kinds[1], (int)bCS0,
         (int)bCS1);
  H_DATABASE_bUpdateEverythingS32(FCC("CSLR"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("CLMR"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  s_layerItems(kinds[0] >= 1 || kinds[1] >= 1);
}

BOOLEAN T_NAV_bHandleChartSelectItem(FOURCHARID id, U32 u32Value)
{
  if (id != FCC("CSLR")) return FALSE;
  // Writing 0 is how s_rebuild takes the request down, so a zero must not start another rebuild.
  if (u32Value != 0) s_rebuild();
  return TRUE;
}

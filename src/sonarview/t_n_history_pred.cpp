// Sonar view predicates: which panes of which views use the sonar cursor, show side- or
// down-looking imaging, take the 2-D ZOOM and INFO keys, and hold the imaging or 360 picture.
#include <stddef.h>

#include "h_database.h"
#include "t_n_history.h"
#include "t_n_history_fetch.h"
#include "t_n_history_nbr.h"

// Which panes of a view a predicate holds for.
typedef enum : U8 { P_NO = 0, P_ANY, P_L, P_R, P_LR } PANES;

typedef struct {
  LAYER_ID eView;
  PANES cursor, side, down, zoomKeys, checkKeys;
  bool bDownAny, bSideAny, b2DAny;
  FOURCHARID probeKey;  // or 0
  FOURCHARID splitKey;  // or 0
  SPLIT_WINDOW_TYPE eSplitPane;
} VIEW_TRAITS;

#define V(id) (LAYER_ID) id
static const VIEW_TRAITS s_aTraits[] = {
    {V(21), P_ANY, P_NO, P_NO, P_ANY, P_ANY, false, false, true, FCC("SCH0"), 0, NO_SPLIT_WINDOW},
    {V(22), P_ANY, P_NO, P_NO, P_ANY, P_ANY, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(23), P_ANY, P_NO, P_ANY, P_NO, P_NO, true, false, false, FCC("SCH1"), 0, NO_SPLIT_WINDOW},
    {V(24), P_ANY, P_ANY, P_NO, P_NO, P_NO, false, true, false, 0, 0, NO_SPLIT_WINDOW},
    {V(25), P_ANY, P_NO, P_NO, P_NO, P_NO, false, false, false, 0, 0, NO_SPLIT_WINDOW},
    {V(26), P_ANY, P_NO, P_R, P_L, P_L, true, false, true, FCC("SCH2"), 0, NO_SPLIT_WINDOW},
    {V(29), P_LR, P_R, P_NO, P_L, P_L, false, true, true, FCC("SCH3"), FCC("SZS2"), SPLIT_RIGHT_WINDOW},
    {V(30), P_ANY, P_NO, P_NO, P_L, P_L, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(31), P_ANY, P_NO, P_NO, P_L, P_L, false, false, true, FCC("SCH4"), FCC("SZP2"), SPLIT_RIGHT_WINDOW},
    {V(32), P_ANY, P_NO, P_L, P_NO, P_NO, false, false, false, FCC("SCH7"), FCC("SZP4"), SPLIT_RIGHT_WINDOW},
    {V(33), P_ANY, P_NO, P_L, P_NO, P_NO, false, false, false, 0, FCC("SZP5"), SPLIT_RIGHT_WINDOW},
    {V(34), P_ANY, P_NO, P_NO, P_NO, P_ANY, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(35), P_ANY, P_NO, P_NO, P_ANY, P_NO, false, false, false, 0, 0, NO_SPLIT_WINDOW},
    {V(36), P_ANY, P_R, P_L, P_NO, P_NO, true, true, false, 0, FCC("SZDS"), SPLIT_RIGHT_WINDOW},
    {V(38), P_ANY, P_ANY, P_NO, P_NO, P_NO, false, true, false, 0, 0, NO_SPLIT_WINDOW},
    {V(39), P_ANY, P_R, P_L, P_NO, P_NO, true, true, false, 0, FCC("SZDZ"), SPLIT_RIGHT_WINDOW},
    {V(41), P_ANY, P_L, P_R, P_NO, P_NO, true, true, false, 0, FCC("SZDH"), SPLIT_LEFT_WINDOW},
    {V(42), P_ANY, P_L, P_R, P_NO, P_NO, true, true, false, 0, FCC("SZD3"), SPLIT_LEFT_WINDOW},
    {V(55), P_L, P_NO, P_NO, P_L, P_L, false, false, true, FCC("SCH5"), 0, NO_SPLIT_WINDOW},
    {V(56), P_L, P_NO, P_L, P_NO, P_NO, true, false, false, FCC("SCH6"), 0, NO_SPLIT_WINDOW},
    {V(58), P_L, P_L, P_NO, P_NO, P_NO, false, true, false, 0, FCC("SZCS"), SPLIT_LEFT_WINDOW},
    {V(59), P_R, P_NO, P_NO, P_NO, P_NO, false, false, false, 0, FCC("SZPC"), SPLIT_RIGHT_WINDOW},
    {V(61), P_R, P_NO, P_R, P_NO, P_NO, true, false, false, 0, 0, NO_SPLIT_WINDOW},
    {V(62), P_R, P_R, P_NO, P_NO, P_NO, false, true, false, 0, FCC("SZC2"), SPLIT_RIGHT_WINDOW},
    {V(64), P_R, P_R, P_R, P_NO, P_NO, true, true, false, 0, FCC("SZC4"), SPLIT_RIGHT_WINDOW},
    {V(66), P_L, P_NO, P_NO, P_L, P_L, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(72), P_R, P_NO, P_NO, P_R, P_ANY, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(73), P_R, P_NO, P_NO, P_NO, P_ANY, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(74), P_NO, P_NO, P_NO, P_NO, P_ANY, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(75), P_ANY, P_NO, P_NO, P_ANY, P_ANY, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(76), P_ANY, P_NO, P_NO, P_NO, P_ANY, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(77), P_NO, P_NO, P_NO, P_ANY, P_ANY, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(78), P_ANY, P_NO, P_NO, P_ANY, P_NO, false, false, false, 0, 0, NO_SPLIT_WINDOW},
    {V(80), P_NO, P_NO, P_NO, P_NO, P_L, false, false, true, 0, 0, NO_SPLIT_WINDOW},
    {V(81), P_L, P_NO, P_NO, P_L, P_L, false, false, true, 0, 0, NO_SPLIT_WINDOW},
};
#undef V

static const U32 SIDE_BEAM_ONLY_TRANSDUCER = 3;  // its side view has no sonar cursor

static const VIEW_TRAITS* s_pTraits(LAYER_ID eView)
{
  if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
  for (const VIEW_TRAITS& t : s_aTraits)
    if (t.eView == eView) return &t;
  return nullptr;
}

static bool s_bInPane(PANES panes, SPLIT_WINDOW_TYPE eSplit)
{
  if (eSplit == UNKNOWN_SPLIT) eSplit = U_VIEW_eCurrentSplit();
  switch (panes) {
    case P_ANY: return true;
    case P_L: return eSplit == SPLIT_LEFT_WINDOW;
    case P_R: return eSplit == SPLIT_RIGHT_WINDOW;
    case P_LR: return eSplit == SPLIT_LEFT_WINDOW || eSplit == SPLIT_RIGHT_WINDOW;
    default: return false;
  }
}

BOOLEAN T_N_HISTORY_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const VIEW_TRAITS* t = s_pTraits(eView);
  if (t == nullptr || !s_bInPane(t->cursor, eSplit)) return FALSE;
  if (t->eView != SONAR_SIDEVIEW) return TRUE;
  return T_N_HISTORY_u32Fetch(FCC("YST3")) != SIDE_BEAM_ONLY_TRANSDUCER;
}

BOOLEAN T_N_HISTORY_bIsSideImageView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const VIEW_TRAITS* t = s_pTraits(eView);
  return t && s_bInPane(t->side, eSplit);
}

BOOLEAN T_N_HISTORY_bIsDownImageView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const VIEW_TRAITS* t = s_pTraits(eView);
  return t && s_bInPane(t->down, eSplit);
}

BOOLEAN T_N_HISTORY_bIs2DZoomKeyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const VIEW_TRAITS* t = s_pTraits(eView);
  return t && s_bInPane(t->zoomKeys, eSplit);
}

BOOLEAN T_N_HISTORY_bIs2DCheckKeyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const VIEW_TRAITS* t = s_pTraits(eView);
  return t && s_bInPane(t->checkKeys, eSplit);
}

BOOLEAN T_N_HISTORY_bIsDownImageViewWithoutSplit(LAYER_ID eView)
{
  const VIEW_TRAITS* t = s_pTraits(eView);
  return t && t->bDownAny;
}

BOOLEAN T_N_HISTORY_bIsSideImageViewWithoutSplit(LAYER_ID eView)
{
  const VIEW_TRAITS* t = s_pTraits(eView);
  return t && t->bSideAny;
}

BOOLEAN T_N_HISTORY_bIs2DiewWithoutSplit(LAYER_ID eView)
{
  const VIEW_TRAITS* t = s_pTraits(eView);
  return t && t->b2DAny;
}

BOOLEAN T_N_HISTORY_bInSideImageView(void) { return T_N_HISTORY_bIsSideImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT); }

BOOLEAN T_N_HISTORY_bInDownImageView(void) { return T_N_HISTORY_bIsDownImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT); }

static bool s_bAnyDownriggerConnected(void)
{
  bool any = false;
  for (int label = '1'; label <= '4'; label++)
    if (T_N_HISTORY_bDownriggerConnected(T_N_HISTORY_u32DownriggerOfLabel(label))) any = true;
  return any;
}

BOOLEAN T_N_HISTORY_bIsProbrixDataEnabled(LAYER_ID eView)
{
  if (eView == UNKNOWN_VIEW) return FALSE;  // this one never stands for the current view
  const VIEW_TRAITS* t = s_pTraits(eView);
  if (t == nullptr || t->probeKey == 0) return FALSE;
  const bool connected = s_bAnyDownriggerConnected();
  U32 on = 0, probe = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(t->probeKey, &on, &valid, nullptr) || !valid || on == 0) return FALSE;
  if (!H_DATABASE_bFetchU32(FCC("OFBT"), &probe, nullptr, nullptr)) return FALSE;
  return connected && probe == 2;
}

void T_N_HISTORY_vGetCurrentViewInfo(U32* pu32Fcid, SPLIT_WINDOW_TYPE* peSplit)
{
  const VIEW_TRAITS* t = s_pTraits(U_VIEW_eCurrentView());
  if (t == nullptr || t->splitKey == 0) return;
  if (pu32Fcid) *pu32Fcid = t->splitKey;
  if (peSplit) *peSplit = t->eSplitPane;
}

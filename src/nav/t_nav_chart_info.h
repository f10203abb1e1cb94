// The chart menus of particular chart sources and the chart look-ups: the outside vendor's
// "Chart" items, the items its cards share with the lake-chart cards, the lake-chart card's base
// and overlay menus with the floating "Overlay Options", the lake lists that move the chart
// cursor to a lake (the lake-chart card's and the fishing-hot-spot card's), and "Chart Info" of
// the info key. Overlay and base indices of the chart front end outside its records become -1.
// The setups run in the navigation task, the actions in the menu task.
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "u_menu.h"

void T_NAV_vSetupVavudizizChartMenu(BOOLEAN bEnable);
void T_NAV_vSetupTarnvaleVavudiziZhareMenu(BOOLEAN bEnable, BOOLEAN bTarnvale);
void T_NAV_vSetupTarnvaleMenus(BOOLEAN bEnable);
// Action of the right pane's "Overlay Options".
void T_NAV_vRegisterTKFloatingMenus(void);
// "Lake List" registered or removed by the list's records, while the lake list is offered.
void T_NAV_vRegisterLakeList(void);
// The lake list is offered: 'SCSL' 5, or 0 with a lake-chart card and no vector card.
BOOLEAN T_NAV_bLakeListOffered(void);
void T_NAV_vSelectLakeListToCursorTo(void);
void T_NAV_vCursorToLakeList(U32 nIndex);
void T_NAV_vSelectQWLake(void);
void T_NAV_vSelectQWLakeListToCursorTo(void);
void T_NAV_vCursorToQWLakeList(S32 s32Index);
// u32VuskCardIn: a hot-spot card in slot 0 and slot 1 (1 = yes).
void T_NAV_vLoadVuskLakelist(const U32 u32VuskCardIn[2]);
void T_NAV_vSetupChartInfo(void);
// The info key.
void T_NAV_vHandleInfo(void);

// "Base/Overlay Reset" under "QZ Chart" ('SCB1' at least 0).
void T_NAV_vRegisterBaseOverlayReset(void);
extern const ARRAY_OF_STRING_PTRS T_NAV_txtBaseOverlayReset;
// 'SCHD' / 'SCRZ': the floating sliders that follow the right pane's check marks.
void T_NAV_vFollowOverlayOption(FOURCHARID id, BOOLEAN bOn);
// A hot-spot card was found and its lake list loaded (until no present card is one).
BOOLEAN T_NAV_bQuarrowAvailable(void);
// 'CSD0'/'CSD1' changed: the live-map save locations follow the cards present (once the live-map
// menus exist), and the hot-spot lake list is loaded from the present hot-spot cards, or, when
// none is left, fish search is cleared.
void T_NAV_vCardsPresentChanged(void);
// A present card ('CSD0'/'CSD1' 1) that is a hot-spot card gives the hot-spot lake list, unless the
// language is shown with 16-bit characters; TRUE when it was loaded.
BOOLEAN T_NAV_bLoadHotSpotLakeList(void);
// Fish search without a lake list: its keys, chart layer and menu state go.
void T_NAV_vClearFishSearch(void);

// Tests: the hot-spot flag back to its start.
void T_NAV_CHART_INFO_vResetForTest(void);

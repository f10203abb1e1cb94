// The information view of the navigation screens as the chart information task needs it: not
// built yet. Weak least forms in t_nav_info_nbr.cpp log their calls; each goes when the
// navigation screens build the real one.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "gp_navig.h"
#include "t_nav_info.h"

void T_NAV_INFO_vOpenPilotBook(const POINT* pptMM);
void T_NAV_INFO_vOpenPanoramicPhoto(const POINT* pptMM, const POSITION* ppos, BOOLEAN bIsPortPos);
BOOLEAN T_NAV_INFO_bGetPortAtCursor(const POINT* pptMM, const POSITION* ppos, POINT* pptPort, U32* pu32Code);
BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(U32 u32Code);
BOOLEAN T_NAV_INFO_bSearchForPhoto(const POINT* pptMM, BOOLEAN bPort);

// The information view's pilot book, photos and port at the cursor as the chart information
// task calls them (t_nav_info_chart.cpp, t_nav_info_photo.cpp).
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

// The chart panes that carry the navigation hot menus, walked one registration per pane.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "u_menu.h"

void T_NAV_VIEWS_vRegisterHotAction(DB_TEXT_TABLE pText, const ICON* pIcon, MENU_PRIORITY priority,
                                    MENU_FUNCTION pfnAction, BOOLEAN bConfirm);
void T_NAV_VIEWS_vUnregisterHot(DB_TEXT_TABLE pText);

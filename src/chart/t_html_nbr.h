// The pilot-book view's button artwork, until the icons are drawn.
#pragma once

#include "g_icon.h"

extern const ICON previous_arrow_icon, previous_arrow_unavail_icon, previous_arrow_sel_icon;
extern const ICON Home_icon, Home_unavail_icon, Home_sel_icon;
extern const ICON next_arrow_icon, next_arrow_unavail_icon, next_arrow_sel_icon;

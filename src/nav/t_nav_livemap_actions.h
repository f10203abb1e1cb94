// Live-mapping actions: the ice-mode mark of the "Mark" menu and of the remote's mark button,
// and clearing the contour chosen for follow-the-contour. ("Delete": t_nav_livemap.h.)
#pragma once

#include "l_types.h"

// What the chart-select catalogue, the lake list and the in-house chart data take from their
// neighbours: the fish search's lake list through the calls it installs (t_chart_fish_seam.h);
// the lake-map library's object texts and contour selection are its own (ChartLib.h); the
// in-house engine's chart files and object search are its flat interface.
#pragma once

#include "l_types.h"
#include "TavSarnovaInterface.h"
#include "TavSarnovaInterfaceSearch.h"
#include "ChartLib.h"
#include "t_chart_fish_seam.h"

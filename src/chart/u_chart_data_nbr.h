// Calls of the chart-select catalogue, the lake list and the in-house chart data into
// subsystems not built yet: the fish-search lake data. Least forms in u_chart_data_nbr.cpp are
// weak; each goes when its owner builds the real one. The lake-map library's object texts and
// contour selection are its own (ChartLib.h). The in-house engine's chart files and object search are its flat
// interface.
#pragma once

#include "l_types.h"
#include "TavSarnovaInterface.h"
#include "TavSarnovaInterfaceSearch.h"
#include "ChartLib.h"

// ---- Fish search (28): no hot-spot card, an empty fish-search lake list
BOOLEAN U_VUSK_bIsQuarrowCard(U32 u32Slot);
U32 U_VUSK_u32NumberOfRecords(void);
BOOLEAN U_VUSK_bIsRecordValid(U32 u32Index);
char* U_VUSK_pGetLakeName(U32 u32Index);

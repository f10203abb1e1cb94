// Calls of the chart-select catalogue, the lake list and the in-house chart data into
// subsystems not built yet: the fish-search lake data and the lake-map library's object texts
// and contour selection. Least forms in u_chart_data_nbr.cpp are weak; each goes when its owner
// builds the real one. The in-house engine's chart files and object search are its flat
// interface.
#pragma once

#include "l_types.h"
#include "TavSarnovaInterface.h"
#include "TavSarnovaInterfaceSearch.h"
#include "u_chart_tarnvale_nbr.h"

// ---- Fish search (28): no hot-spot card, an empty fish-search lake list
BOOLEAN U_VUSK_bIsQuarrowCard(U32 u32Slot);
U32 U_VUSK_u32NumberOfRecords(void);
BOOLEAN U_VUSK_bIsRecordValid(U32 u32Index);
char* U_VUSK_pGetLakeName(U32 u32Index);

// ---- Lake-map library (17): no object texts, no contour selection
int ClBeginEnumObjectsText(ClInstanceHandle hInstance, double dLatitude, double dLongitude, double dRadius,
                           double dMetresPerPixel, ClEnumTextHandle* phEnum);
int ClEnumNextObjectText(ClEnumTextHandle hEnum, char* pcBuffer, int nSize);
void ClEndEnumObjectsText(ClEnumTextHandle hEnum);
int ClTVMPilotInit(ClInstanceHandle hInstance, double dLatitude, double dLongitude, double dRange, int maxTrackPoints,
                   double trackPointSpacing, char* pickText, int* pnPickDepth, int* pnazimuthFromStart,
                   int* pndeeperFlag, int* pnuserPicked);

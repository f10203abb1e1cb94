// The AIS target table: the vessels heard in VDM sentences (decoded by the AIS decoder into
// the rows of one table), their closest point of approach (CPA, nautical miles) and time to it
// (TCPA, minutes), the collision-alarm rule, the removal of silent targets and the ship-type
// texts. RES_AIS_DATA guards the table: the NMEA task decodes and recomputes under it,
// T_NMEA_s32GetAisIndex takes it itself, every other accessor expects its caller to hold it.
#pragma once

#include "ais.h"
#include "g_bmp.h"
#include "l_types.h"

// The table (its rows are contiguous from index 0).
extern AISPOOL* const g_NMEA_pAisTable;

// Empties the table and registers the removal of a row that gives way to a new target.
void T_NMEA_vAisInit(void);
// One VDM sentence as the receive path holds it (the text after its "!", checksum included):
// decoded into the table while 'SAIS' is TRUE, with the collision values recomputed when the
// table changed. The counters belong to the caller (sentences taken, sentences dropped).
void T_NMEA_vAisDecodeSentence(const char* pBody, U32* pu32Taken, U32* pu32Dropped);

// TRUE and the row when 0 <= nIndex < the number of targets.
BOOLEAN T_NMEA_bScanAisPoints(S32 nIndex, ais_DeviceInfo** ppRow);
U32 T_NMEA_u32GetAisNumOfTargets(void);
// The index of the first row of that MMSI, -1 for none.
S32 T_NMEA_s32GetAisIndex(ULONG MMSI);
// The text of the ship and cargo type in that language (a blank for types without one).
void T_NMEA_vGetShipTypeStr(ULONG u32ShipType, U32 u32Language, char* pOut);
// Removes the row when it was last heard 960 s or more ago ('IDTM') and tells the target lists;
// TRUE when removed.
BOOLEAN T_NMEA_bAisCheckTimeout(ais_DeviceInfo* pRow, UINT u32Index);
// TRUE when the target violates the CPA ('SCPA', nautical miles) and TCPA ('STCP', minutes)
// limits.
BOOLEAN T_NMEA_bAisHasAlarm(ais_DeviceInfo* pRow);
// Recomputes CPA and TCPA of every target from the own position, speed and course.
void T_NMEA_vAisCalculateCollisionValue(void);
// The next calculation computes every row afresh (whoever writes rows other than by the
// decoder, e.g. tests, or changes the navigation maths).
void T_NMEA_vAisForgetCollisionInputs(void);
// Dead-reckons a map position for dMinutes at dKnots on dCourse (degrees true).
void T_NMEA_vCalFuturePos(const POINT* pFrom, POINT* pFuture, double dKnots, double dCourse, double dMinutes);

// The NMEA 2000 GPS adaptor: values of the selected NMEA 2000 GPS become mail to the NMEA task
// (which builds GGA and RMC from them), its satellites become GSA and GSV bodies, and the NMEA
// task's own values go to the gauge pages.
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "u_convert.h"
#include "u_dataid.h"


enum { NMEA_ADAPTOR_BODY = 100 };

// The NMEA 2000 GPS drives the position path (the GNSS satellites are forgotten) / another does.
void U_NMEA_Adaptor_vUnregisterToNMEA2kView(U32 device);
void U_NMEA_Adaptor_vRegisterToNMEA2kView(U32 device, U32 source);
BOOLEAN U_NMEA_Adaptor_bNMEA2kGPSSelected(void);
// bToNMEA2k: a local value for the gauge pages under TargetFcid; otherwise a value of the
// selected NMEA 2000 GPS by its data id.
void U_NMEA_Adaptor_vDataAdapt(BOOLEAN bToNMEA2k, U32 TargetDI, FOURCHARID TargetFcid, U32* pu32RawData,
                               DATA_TYPE eType, const char* pcSourceBlock);
// GSA and up to five GSV bodies (NMEA_ADAPTOR_BODY bytes each, "*55" for a checksum) of the
// satellites reported within 5 s; at most once per 1500 ms (FALSE, bodies untouched, sooner).
// FALSE when none is listed.
BOOLEAN U_NMEA_Adaptor_bFetchSatellites(char* pGSA, char* pGSV1, char* pGSV2, char* pGSV3, char* pGSV4,
                                        char* pGSV5);
// Tests only: the table and the rate limit as at start.
void U_NMEA_Adaptor_vResetForTest(void);

// Least forms of the live mapping and card calls of the live depth-map overlay (see the header).
// Weak: a real definition linked anywhere replaces each (src/standins.txt lists them).
#include "t_nav_livemap_nbr.h"

#include <string.h>

#define LEAST_FORM __attribute__((weak))

#define s_answers (*T_NAV_pLiveMapAnswers())

LEAST_FORM BOOLEAN U_LIVEMAPPER_bRawDataCloseToCursor(double dLat, double dLon, double dDiameter)
{
  s_answers.adRawQuery[0] = dLat, s_answers.adRawQuery[1] = dLon, s_answers.adRawQuery[2] = dDiameter;
  return s_answers.bRawClose;
}

LEAST_FORM void U_LIVEMAPPER_vDeleteDataAndRefresh(double dLat, double dLon, double dDiameter)
{
  s_answers.adDelete[0] = dLat, s_answers.adDelete[1] = dLon, s_answers.adDelete[2] = dDiameter;
  s_answers.u32Deletes++;
}

LEAST_FORM void T_DEPTHORA_LIVE_vAddMessage(U32 u32Message)
{
  s_answers.u32LastMessage = u32Message;
  s_answers.u32Messages++;
}

LEAST_FORM void T_DEPTHORA_LIVE_vIceModeRecord(void) { s_answers.u32IceRecords++; }

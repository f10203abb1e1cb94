/*
 * Keeps the readout slots of the four gauge pages as constant tables and fills a page's slots from
 * the settings. N2K_pPageOfLayer finds a page's row by its layer number; N2K_vLoadSlots walks that
 * row's slot list, reads each slot's item and hands the data id to the page's SetSource. An
 * entry's place in its list is the slot index on the page, so reordering entries moves readouts.
 */
#include "nmea2k_pages.h"

static const N2K_PAGE_SLOT s_dataSlots[] = {
    {FCC("SR52"), DI_DEPTH},         {FCC("SR54"), DI_AIR_TEMPERATURE_OUTSIDE},
    {FCC("SR56"), DI_SPEED_OVER_GROUND_GPS_SPEED}, {FCC("SR58"), DI_COURSE_OVER_GROUND_TRUE},
    {FCC("SR60"), DI_POSITION_1},    {FCC("SR62"), DI_SPEED_THROUGH_WATER},
    {FCC("SR64"), DI_PITCH},         {FCC("SR66"), DI_ROLL},
    {FCC("SR68"), DI_CURRENT_LOCAL_TIME},
};
// Slots 6 and 7 have item 0, so N2K_vLoadSlots passes over them and the two speed dials keep their
// data ids.
static const N2K_PAGE_SLOT s_twoEngineSlots[] = {
    {FCC("SR22"), DI_TANK_FUEL0_LEVEL},    {FCC("SR24"), DI_AIR_TEMPERATURE_OUTSIDE},
    {FCC("SR26"), DI_SPEED_OVER_GROUND_GPS_SPEED}, {FCC("SR28"), DI_ENGINE0_TEMPERATURE},
    {FCC("SR30"), DI_ENGINE1_TEMPERATURE}, {FCC("SR32"), DI_SPEED_THROUGH_WATER},
    {0, DI_ENGINE0_RPM},                   {0, DI_ENGINE1_RPM},
};
static const N2K_PAGE_SLOT s_gaugeSlots[] = {
    {FCC("SR02"), DI_DEPTH},           {FCC("SR04"), DI_CURRENT_LOCAL_TIME},
    {FCC("SR06"), DI_CURRENT_LOCAL_DATE}, {FCC("SR08"), DI_UTC_TIME},
    {FCC("SR10"), DI_SPEED_OVER_GROUND_GPS_SPEED}, {FCC("SR12"), DI_SPEED_THROUGH_WATER},
    {FCC("SR14"), DI_AIR_TEMPERATURE_OUTSIDE}, {FCC("SR16"), DI_SEA_TEMPERATURE},
    {FCC("SR18"), DI_COURSE_OVER_GROUND_TRUE}, {FCC("SR20"), DI_HEADING_TRUE},
};
static const N2K_PAGE_SLOT s_oneEngineSlots[] = {
    {FCC("SR38"), DI_TANK_FUEL0_LEVEL},    {FCC("SR40"), DI_AIR_TEMPERATURE_OUTSIDE},
    {FCC("SR42"), DI_SPEED_OVER_GROUND_GPS_SPEED}, {FCC("SR44"), DI_ENGINE0_TEMPERATURE},
    {FCC("SR46"), DI_ENGINE0_OIL_TEMPERATURE}, {FCC("SR48"), DI_SPEED_THROUGH_WATER},
    {0, DI_ENGINE0_RPM},
};

#define N2K_COUNT(a) (U32)(sizeof a / sizeof a[0])
// Rows stand in the order of the N2K_PAGE_ indices, from data 0 to one-engine 3.
const N2K_PAGE g_aN2kPages[N2K_PAGE_COUNT] = {
    {NMEA2K_DATA_VIEW, FCC("IVND"), FCC("SVND"), N2K_COUNT(s_dataSlots), s_dataSlots},
    {NMEA2K_ENGINE_VIEW, FCC("IVNE"), FCC("SVNE"), N2K_COUNT(s_twoEngineSlots), s_twoEngineSlots},
    {NMEA2K_GAGUE_VIEW, FCC("IVNG"), FCC("SVNG"), N2K_COUNT(s_gaugeSlots), s_gaugeSlots},
    {NMEA2K_ONEENGINE_VIEW, FCC("IVN1"), FCC("SVN1"), N2K_COUNT(s_oneEngineSlots), s_oneEngineSlots},
};
#undef N2K_COUNT

const N2K_PAGE* N2K_pPageOfLayer(U32 layer)
{
  for (const N2K_PAGE& p : g_aN2kPages)
    if (p.layer == layer) return &p;
  return nullptr;
}

void N2K_vLoadSlots(CView* pView, const N2K_PAGE* pPage, U32 count)
{
  if (pView == nullptr || pPage == nullptr) return;
  for (U32 k = 0; k < count && k < pPage->count; k++) {
    if (pPage->slots[k].item == 0) continue;
    U32 id = 0;
    BOOLEAN bValid = FALSE;
    // Ids run below the bound of 333 that the per-id tables use: 332 is taken, while 0 or 333
    // leaves the slot as it was.
    if (H_DATABASE_bFetchU32(pPage->slots[k].item, &id, &bValid, nullptr) && bValid && id >= 1 && id <= 332)
      pView->SetSource((DATA_ID)id, k);
  }
}




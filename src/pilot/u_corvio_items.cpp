#include "u_corvio_items.h"

// 50 feet and 528 feet in metres; 2.5 miles per hour in metres per second.
static const F32 kFiftyFeet = 15.24f, kBacktrack = 160.9344f, kCruise = 1.1176f;

static const CORVIO_ITEM_DEFAULT s_items[] = {
    {FCC("IDWP"), D_UNKNOWN, 0, 0xFFFF}, {FCC("IPSL"), D_UNKNOWN, 0, 0xFFFF}, {FCC("TRLX"), D_HEADING, 0, 0},
    {FCC("IPAH"), D_UNKNOWN, 0, 0},      {FCC("IPAO"), D_UNKNOWN, 0, 0},      {FCC("IPCA"), D_UNKNOWN, 0, 0},
    {FCC("IPCD"), D_UNKNOWN, 0, 0},      {FCC("IPNE"), D_UNKNOWN, 0, 0},      {FCC("IPMD"), D_UNKNOWN, 0, 0},
    {FCC("IPMH"), D_UNKNOWN, 0, 0},      {FCC("IPMS"), D_UNKNOWN, 0, 0},      {FCC("IPMT"), D_UNKNOWN, 0, 0},
    {FCC("IPNO"), D_UNKNOWN, 0, 0},      {FCC("IPPL"), D_UNKNOWN, 0, 0},      {FCC("IPPT"), D_UNKNOWN, 0, 0},
    {FCC("IPRA"), D_UNKNOWN, 0, 0},      {FCC("IPRP"), D_UNKNOWN, 0, 0},      {FCC("IPUF"), D_UNKNOWN, 0, 0},
    {FCC("IPHS"), D_UNKNOWN, 0, 0},      {FCC("IPJG"), D_UNKNOWN, 0, 0},      {FCC("IPVR"), D_UNKNOWN, 0, 0},
    {FCC("IP30"), D_UNKNOWN, 0, 0},      {FCC("IPTA"), D_UNKNOWN, 0, 0},      {FCC("IPFO"), D_DISTANCE, 0, 0},
    {FCC("SPCR"), D_DISTANCE, 0, 0},     {FCC("SPCN"), D_DISTANCE, 0, 0},     {FCC("SATO"), D_UNKNOWN, 0, 1},
    {FCC("SIAU"), D_UNKNOWN, 0, 0},      {FCC("SIHL"), D_UNKNOWN, 0, 1},      {FCC("SIID"), D_UNKNOWN, 0, 0},
    {FCC("SINC"), D_UNKNOWN, 0, 1},      {FCC("SINE"), D_UNKNOWN, 0, 0},      {FCC("SIUF"), D_UNKNOWN, 0, 0},
    {FCC("SIAA"), D_DISTANCE, kFiftyFeet, 0}, {FCC("SIOC"), D_DISTANCE, kFiftyFeet, 0},
    {FCC("SIAP"), D_UNKNOWN, 0, 0},      {FCC("SIBT"), D_DISTANCE, kBacktrack, 0},
    {FCC("IPCT"), D_SPEED, kCruise, 0},  {FCC("STIF"), D_UNKNOWN, 0, 0},      {FCC("SANT"), D_UNKNOWN, 0, 0},
};

// Items whose default the navigation task writes at start (the circle's planned radius, by the
// unit's model) at P_DEFAULT_SETTING: made here no stronger, so that its default lands whichever
// task starts first, while a stored value still stays.
static const FOURCHARID s_navDefaulted[] = {FCC("SPCR")};

// Kept by the link itself, never by the motor's word: whether a motor is connected.
static const FOURCHARID s_linkOwned[] = {FCC("IPUF")};
// Settings the unit and the motor keep alike beside the autopilot's own items.
static const FOURCHARID s_synchronised[] = {FCC("SWID"), FCC("SICT")};

// The float items: the distances and speeds, and the propeller speed (0 to 10 by halves).
static bool s_isFloat(const CORVIO_ITEM_DEFAULT& i) { return i.type == D_DISTANCE || i.type == D_SPEED || i.key == FCC("IPPT"); }

const CORVIO_ITEM_DEFAULT* U_CORVIO_ITEMS_pDefaults(U32* pn)
{
  *pn = (U32)(sizeof s_items / sizeof s_items[0]);
  return s_items;
}

static U32 s_priority(FOURCHARID key)
{
  for (FOURCHARID k : s_navDefaulted)
    if (k == key) return P_DEFAULT_SETTING;
  return P_NORMAL;
}

void U_CORVIO_ITEMS_vCreate(void)
{
  for (const CORVIO_ITEM_DEFAULT& i : s_items) {
    const DB_ATTRIBUTES a = {i.type, nullptr, DB_NEVER_STALE};
    if (s_isFloat(i)) {
      F32 f = i.fDefault;
      H_DATABASE_vReadOrSetDefaultFloat(i.key, &f, s_priority(i.key), &a);
      continue;
    }
    DB_DATA_TYPE v = {};
    v.u32Val = i.u32Default;
    H_DATABASE_vReadOrSetDefault(i.key, &v, s_priority(i.key), &a);
  }
}

BOOLEAN U_CORVIO_ITEMS_bMotorMayWrite(FOURCHARID key)
{
  for (FOURCHARID k : s_linkOwned)
    if (k == key) return FALSE;
  for (FOURCHARID k : s_synchronised)
    if (k == key) return TRUE;
  for (const CORVIO_ITEM_DEFAULT& i : s_items)
    if (i.key == key) return TRUE;
  return FALSE;
}

// Least forms of the neighbouring subsystems' calls (see the header). Each is weak: the
// owner's module replaces it when it is linked.
#include "t_n_ping_nbr.h"

#include "h_database.h"
#include "model.h"
#include "t_startup.h"

#define LEAST_FORM __attribute__((weak))

static const float METRES_PER_FOOT = 0.3048f;
static const U32 TRANSDUCER_STANDARD = 1, TRANSDUCER_ICE = 27;

LEAST_FORM U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void)
{
  F32 metres = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchFloat(FCC("YSLD"), &metres, &valid, nullptr) || !valid) return 0;
  if (!(metres > 0)) return 0;
  F32 feet = metres / METRES_PER_FOOT + 0.5f;
  return feet >= 4294967040.0f ? 0xFFFFFF00u : (U32)feet;
}

LEAST_FORM BOOLEAN S_TRANSDUCER_bIsDefaultTransducer(void)
{
  U32 selected = 0, stored = 0, state = 0;
  if (!H_DATABASE_bFetchU32(FCC("SSTS"), &selected, nullptr, nullptr)) return TRUE;
  if (H_DATABASE_bFetchU32(FCC("SSTD"), &stored, nullptr, nullptr)) return selected == stored;
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  // The store demonstration of an open-water model runs on the standard transducer.
  H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr);
  if (state == STATE_POINT_OF_SALE && !MODEL_bIceModel()) ice = FALSE;
  return ice ? selected == TRANSDUCER_ICE : selected == TRANSDUCER_STANDARD;
}

LEAST_FORM U32 S_TRANSDUCER_u32LFBeamFrequencyHertz(void)
{
  U32 kHz = 0;
  H_DATABASE_bFetchU32(FCC("CSFL"), &kHz, nullptr, nullptr);
  return kHz * 1000;
}

LEAST_FORM BOOLEAN T_ETHERNET_bIsAddressReady(void) { return FALSE; }

// Least forms of the Bluetooth remote's scan flag and the unit's identity texts; each goes when
// its owner's module is built.
#include "u_misc_bluetooth.h"

#include <stdio.h>

#include "h_database.h"
#include "model.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_BTREMOTE_vScanEnable(BOOLEAN bEnable)
{
  H_DATABASE_bUpdateValueU32(FCC("IBTS"), bEnable ? 1 : 0, 2);
}

LEAST_FORM const char* U_MISC_BLUETOOTH_pcFetchModelName(void)
{
  U32 u32Model = MODEL_DEFAULT;
  H_DATABASE_bFetchU32(FCC("SMDL"), &u32Model, nullptr, nullptr);
  MODEL_TYPE model = MODEL_eFromU32(u32Model);
  return MODEL_pcFetchModelText(model == MODEL_NONE ? MODEL_DEFAULT : model);
}

// A part the factory never stored (all ones) counts as 0.
static unsigned s_identityPart(FOURCHARID id)
{
  U32 v = 0;
  if (!H_DATABASE_bFetchU32(id, &v, nullptr, nullptr) || v == 0xFFFFFFFFu) return 0;
  return (unsigned)v;
}

LEAST_FORM const char* U_MISC_BLUETOOTH_pcFetchSerialNumber(void)
{
  static thread_local char s_text[32];  // three parts of up to 10 digits each
  snprintf(s_text, sizeof s_text, "%05u%02u%04u", s_identityPart(FCC("SEDU")), s_identityPart(FCC("SEIU")),
           s_identityPart(FCC("SENU")));
  return s_text;
}

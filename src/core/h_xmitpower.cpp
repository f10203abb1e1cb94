#include "h_xmitpower.h"

TXPOWER H_XMITPOWER_eSelectTransmitPower(float fDepthInMetres, BOOLEAN bIceMode) {
  // Ice holes are shallow: 10 ft and 60 ft bound the bands there, 15 m and 55 m on open water.
  const float fLowBelow = bIceMode ? 3.048f : 15.0f;
  const float fMedUpTo = bIceMode ? 18.288f : 55.0f;
  if (fDepthInMetres < fLowBelow) return TXPOWER_LOW;
  if (fDepthInMetres <= fMedUpTo) return TXPOWER_MED;
  return TXPOWER_HI;
}

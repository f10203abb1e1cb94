// Least forms of the neighbouring calls and state of the 2-D sonar views (see the header).
// Weak so that a test or the real module supplies its own; whoever builds the real one
// deletes its least form here.
#include "t_n_history_view_nbr.h"

#include "g_bmp.h"
#include "l_mutex.h"
#include "t_n_history_view.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void vTotalScreenUpdate(SONAR_WINDOW*, U32, U32, POST_PROCESS_MODE, BOOLEAN) {}

// Newest column at x = u32XOffset, older ones to its left, wrapping at the ring's start.
LEAST_FORM void vCopyHistoryToBitmap(BITMAP* pBmp, SONAR_HISTORY* pHistory, U32 u32Width, U32 u32XOffset)
{
  BITMAP* src = pHistory->pBmp;
  if (src == nullptr || u32Width == 0 || u32XOffset + 1 < u32Width) return;
  L_MUTEX_LockWait((MUTEX)pHistory->Resource);
  const U32 ring = (U32)src->pixels_wide;
  const U32 newest = pHistory->u16NextFreeColumn == 0 ? ring : pHistory->u16NextFreeColumn;
  const U32 n = newest < u32Width ? newest : u32Width;
  G_BMP_vCopyRegion(src, pBmp, (PIXEL)(newest - n), (PIXEL)(u32XOffset + 1 - n), n);
  if (n < u32Width && u32Width - n <= ring)
    G_BMP_vCopyRegion(src, pBmp, (PIXEL)(ring - (u32Width - n)), (PIXEL)(u32XOffset + 1 - u32Width), u32Width - n);
  L_MUTEX_Unlock((MUTEX)pHistory->Resource);
}

// The weight depth item 'RDLC' of downrigger n as 'RDL1'..'RDL4'.
LEAST_FORM FOURCHARID U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(U32 u32DeviceId, FOURCHARID fcidItem)
{
  return FOURCC(FCC_cChar(fcidItem, 0), FCC_cChar(fcidItem, 1), FCC_cChar(fcidItem, 2), (char)('0' + u32DeviceId % 10));
}

// Settings state of the views until the sonar settings items set it.
LEAST_FORM BOOLEAN s_bFrequencyLabelOn = TRUE;
LEAST_FORM BOOLEAN s_bCorvioRemoteViewOn = FALSE;
LEAST_FORM BOOLEAN s_bImagingSIChirpable = FALSE;
LEAST_FORM BOOLEAN s_bImagingDIChirpable = FALSE;
LEAST_FORM U32 s_u32MSSIconYoffset = 0;

// Water temperature history until the column insertion keeps it: no reading yet.
LEAST_FORM float fTemperatureReading[TEMPERATURE_READINGS];
LEAST_FORM float fMaxTemperatureReading = 0, fMinTemperatureReading = 0;
LEAST_FORM BOOLEAN bInitialTemperatureCycle = TRUE;
LEAST_FORM U32 u32TemperatureRange = 10;
LEAST_FORM S32 s32UpperRange = 0, s32LowerRange = 0;

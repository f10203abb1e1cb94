// Least forms of the phone and chart calls of the message boxes: no phone messages, no
// base-map data and no update running.
#include "t_messagebox_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM U32 T_BTNC_u32GetTextMessage(const char** ppSender, const char** ppText, U8* pu8Attachment)
{
  if (ppSender) *ppSender = nullptr;
  if (ppText) *ppText = nullptr;
  if (pu8Attachment) *pu8Attachment = 0;
  return 0;
}

LEAST_FORM U32 T_BTNC_u32GetNextMessage(void) { return 0; }

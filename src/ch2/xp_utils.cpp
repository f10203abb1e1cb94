// Text helpers of the object descriptions.
#include "xp_store.h"

ERRORCODE xp_FormatTextString(char* t)
{
  if (t[0] >= 'a' && t[0] <= 'z') t[0] = (char)(t[0] - 'a' + 'A');
  return XP_SUCCESS;
}

ERRORCODE xp_MakeStringLowerCase(char* t)
{
  if (t[0] >= 'A' && t[0] <= 'Z') t[0] = (char)(t[0] - 'A' + 'a');
  return XP_SUCCESS;
}

// Small helpers the readout modules share.
#include "t_info_util.h"

U32 T_INFO_u32Setting(FOURCHARID id, U32 u32Fallback)
{
  U32 v = u32Fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

BOOLEAN T_INFO_bIsOneOf(S32 v, std::initializer_list<S32> set)
{
  for (S32 s : set)
    if (s == v) return TRUE;
  return FALSE;
}

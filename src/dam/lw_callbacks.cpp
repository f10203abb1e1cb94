// JPEG 2000 decoder callbacks of the image toolkit (see the header).
#include "lw_callbacks.h"

#include "CJp2Codec_LW.h"
#include "dam_int.h"

void* Lw_Malloc(size_t size) { return DAM_Alloc(size); }

S32 Lw_Free(void* p)
{
  DAM_Free(p);
  return 0;
}

S32 Lw_Decomp_MemRead(U8* dst, U32 offset, U32 length, void* input)
{
  const LwMemInput* in = (const LwMemInput*)input;
  if (in == nullptr) return 0;
  // Lura_Decomp_Read takes its own descriptor type, so size and address are repacked for the
  // length of the call.
  LuraDecompInput same = {in->size, in->address};
  return Lura_Decomp_Read(dst, offset, length, &same);
}

S32 Lw_Decomp_Read(U8* dst, U32 offset, U32 length, void* input)
{
  FILE* f = (FILE*)input;
  if (f == nullptr || fseeko(f, (off_t)offset, SEEK_SET) != 0) return 0;
  return (S32)fread(dst, 1, length, f);
}

S32 Lw_Decomp_Write(const U8* samples, S32 component, U32 row, U32 col, U32 count, void* output)
{
  const LwOutput* out = (const LwOutput*)output;
  if (out == nullptr || out->data == nullptr) return -3;
  if (count == 0) return 0;
  // col + count is summed in 64 bits, so it cannot wrap back inside the row.
  if (out->depth < 1 || component < 0 || component >= out->depth || row >= (U32)out->height ||
      (U64)col + count > (U64)out->width)
    return -3;
  const U64 n = (U64)out->depth;
  // Components are interleaved: with width 4 and depth 3, row 1, col 2, component 1 starts at 3 *
  // (4 * 1 + 2) + 1 = 19, and the next pixel's sample goes 3 bytes on, to 22.
  U8* p = out->data + n * ((U64)out->width * row + col) + (U64)component;
  for (U32 j = 0; j < count; j++) p[n * j] = samples[j];
  return 0;
}

// JPEG 2000 glue of tile textures (see the header).
#include "CJp2Codec_LW.h"

#include <string.h>

#include "dam_int.h"

// Decodes one JPEG 2000 picture at a time, with its whole state in three globals. Jp2_DecodeImage
// starts the decoder over data in memory, which it reads through Lura_Decomp_Read, and records
// width, height and component count. Jp2_GetImage then completes the output record with the target
// buffer, registers Lura_Decomp_Write, runs the decode and ends it. Only the address of the
// encoded data is kept, so that memory must stay valid until the decode has ended.
LuraDecompInput gLuraDecompInput;
JP2_Decomp* gLuraDecompHandle;
LuraDecompOutput gLuraDecompOutput;

void* Lura_Malloc(size_t size) { return DAM_Alloc(size); }

S32 Lura_Free(void* p)
{
  DAM_Free(p);
  return 0;
}

// A read that runs past the end is filled up with zeros, but the result counts only real bytes:
// with size 100, offset 90 and length 20, ten bytes are copied, ten are zero and 10 comes back.
S32 Lura_Decomp_Read(U8* dst, U32 offset, U32 length, void* input)
{
  const LuraDecompInput* in = (const LuraDecompInput*)input;
  if (in == nullptr || in->address == nullptr) return 0;
  // The sum is formed in 64 bits, as offset + length could wrap around in 32.
  if ((U64)offset + length <= in->size) {
    memcpy(dst, in->address + offset, length);
    return (S32)length;
  }
  if (offset < in->size) {
    memset(dst, 0, length);
    memcpy(dst, in->address + offset, in->size - offset);
    return (S32)(in->size - offset);
  }
  return 0;
}

S32 Lura_Decomp_Write(const U8* samples, S32 component, U32 row, U32 col, U32 count, void* output)
{
  const LuraDecompOutput* out = (const LuraDecompOutput*)output;
  if (out == nullptr || out->buffer == nullptr) return -3;
  if (count == 0) return 0;
  const U64 n = (U64)out->components;
  if (component < 0 || (U64)component >= n || row >= (U32)out->height || (U64)col + count > (U64)out->width) return -3;
  // Samples of one component lie n bytes apart: with 3 components, width 10, row 2, col 4 and
  // component 1, first is 3 x 24 + 1 = 73, followed by 76 and 79.
  const U64 first = n * ((U64)out->width * row + col) + (U64)component;
  if (first + n * (count - 1) >= out->capacity) return -3;
  for (U32 j = 0; j < count; j++) out->buffer[first + n * j] = samples[j];
  return 0;
}

void Jp2_EndDecode(void)
{
  JP2_Decompress_End(gLuraDecompHandle);
  gLuraDecompHandle = nullptr;
}

int Jp2_DecodeImage(const U8* data, U32 size, S32* width, S32* height)
{
  Jp2_EndDecode();
  gLuraDecompInput = LuraDecompInput{size, data};
  if (JP2_Decompress_Start(&gLuraDecompHandle, Lura_Malloc, Lura_Free, Lura_Decomp_Read, &gLuraDecompInput, size) != JP2_OK)
    return gLuraDecompHandle = nullptr, 0;
  intptr_t w = 0, h = 0, c = 0;
  if (JP2_Decompress_GetProp(gLuraDecompHandle, JP2_PROP_COMPONENTS, &c, 0, 0) != JP2_OK ||
      JP2_Decompress_GetProp(gLuraDecompHandle, JP2_PROP_HEIGHT, &h, 0, 0) != JP2_OK ||
      JP2_Decompress_GetProp(gLuraDecompHandle, JP2_PROP_WIDTH, &w, 0, 0) != JP2_OK) {
    Jp2_EndDecode();
    return 0;
  }
  // Without a buffer Lura_Decomp_Write refuses samples with -3; Jp2_GetImage supplies buffer and
  // capacity.
  gLuraDecompOutput = LuraDecompOutput{nullptr, (S32)w, (S32)h, (S32)c, 0};
  if (width) *width = (S32)w;
  if (height) *height = (S32)h;
  return 1;
}

int Jp2_GetImage(U8* buffer, U32 capacity, S32 reduction)
{
  if (gLuraDecompHandle == nullptr) return 0;
  LuraDecompOutput& o = gLuraDecompOutput;
  // A power of two has a single bit set: 4 & 3 is 0, while 6 & 5 is 4 and is refused.
  bool ok = reduction >= 1 && (reduction & (reduction - 1)) == 0;
  if (ok) {
    // the decoded picture is the reduced one: its rows are that wide
    o.width = (S32)(((S64)o.width + reduction - 1) / reduction);
    // Rounded up, so a partial last row counts: height 101 at reduction 4 gives 26.
    o.height = (S32)(((S64)o.height + reduction - 1) / reduction);
    o.buffer = buffer, o.capacity = capacity;
    ok = buffer != nullptr && (U64)o.width * o.height * o.components <= capacity;
  }
  ok = ok && (reduction == 1 || JP2_Decompress_SetProp(gLuraDecompHandle, JP2_PROP_REDUCTION, reduction) == JP2_OK);
  ok = ok && JP2_Decompress_SetProp(gLuraDecompHandle, JP2_PROP_WRITE_FN, (intptr_t)Lura_Decomp_Write) == JP2_OK &&
       JP2_Decompress_SetProp(gLuraDecompHandle, JP2_PROP_WRITE_PARAM, (intptr_t)&gLuraDecompOutput) == JP2_OK;
  ok = ok && JP2_Decompress_Image(gLuraDecompHandle) == JP2_OK;
  // Ends the decode on success and failure alike, so a second picture or a retry needs
  // Jp2_DecodeImage again.
  Jp2_EndDecode();
  return ok ? 1 : 0;
}

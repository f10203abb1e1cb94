// The JPEG 2000 adapter of the image toolkit (see the header).
#include "lw_interface.h"

#include <string.h>

#include "hp_path.h"

// Keeps one JPEG 2000 decoder open in gLwHandle, fed from the load buffer or straight from a file,
// and serves its properties and decoded regions. LwMemOpen or LwFileOpen must succeed before
// LwGetInfo and LwDecompress, which return 0 without a handle. These two end the decoder through
// LwMemClose when a call fails, so the picture must then be opened again. All state is global, so
// opening a picture ends the one before it.
U8* gIITLoadBuffer;
U32 gIITLoadBufferSize;
JP2_Decomp* gLwHandle;
FILE* gDecompInput;
LwMemInput gDecompMemInput;

void LwMemClose(void)
{
  // Only the decoder and the memory input are dropped. A file opened by LwFileOpen stays in
  // gDecompInput until LwFileClose.
  JP2_Decompress_End(gLwHandle);
  gLwHandle = nullptr;
  gDecompMemInput = LwMemInput{0, nullptr};
}

int LwMemOpen(const char* fileName)
{
  LwMemClose();
  if (fileName == nullptr || fileName[0] == 0 || gIITLoadBuffer == nullptr) return 0;
  FILE* f = fopen(HP_Path(fileName).c_str(), "rb");
  if (f == nullptr) return 0;
  off_t size = -1;
  if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
  // size is still -1 when the seek failed, so this test catches that too. Once it passes, the size
  // fits U32.
  if (size <= 0 || (U64)size > gIITLoadBufferSize || fseeko(f, 0, SEEK_SET) != 0) {
    fclose(f);
    return 0;
  }
  // A 300000-byte file in a 1000000-byte buffer starts at 700000, leaving the space before it for
  // decoded pixels.
  U8* at = gIITLoadBuffer + (gIITLoadBufferSize - (U32)size);
  const bool whole = fread(at, 1, (size_t)size, f) == (size_t)size;
  fclose(f);
  if (!whole) return 0;
  // The decoder is given this variable's address, so it is a global that outlives the call.
  gDecompMemInput = LwMemInput{(U32)size, at};
  if (JP2_Decompress_Start(&gLwHandle, Lw_Malloc, Lw_Free, Lw_Decomp_MemRead, &gDecompMemInput, (U32)size) != JP2_OK) {
    LwMemClose();
    return 0;
  }
  return 1;
}

int LwFileClose(void)
{
  // The decoder goes first because it reads from the file that is closed next.
  JP2_Decompress_End(gLwHandle);
  gLwHandle = nullptr;
  const int rc = gDecompInput != nullptr ? fclose(gDecompInput) : 0;
  gDecompInput = nullptr;
  return rc;
}

int LwFileOpen(const char* fileName)
{
  LwFileClose();
  if (fileName == nullptr || fileName[0] == 0) return 0;
  gDecompInput = fopen(HP_Path(fileName).c_str(), "rb");
  if (gDecompInput == nullptr) return 0;
  off_t size = -1;
  if (fseeko(gDecompInput, 0, SEEK_END) == 0) size = ftello(gDecompInput);
  // Sizes above 2147483647 are refused. LwFileClose then cleans up after a bad size and a failed
  // start alike.
  if (size <= 0 || size > 0x7FFFFFFF ||
      JP2_Decompress_Start(&gLwHandle, Lw_Malloc, Lw_Free, Lw_Decomp_Read, gDecompInput, (U32)size) != JP2_OK) {
    LwFileClose();
    return 0;
  }
  return 1;
}

static bool s_prop(int prop, S32* out)
{
  intptr_t v = 0;
  if (JP2_Decompress_GetProp(gLwHandle, prop, &v, 0, 0) != JP2_OK) return false;
  *out = (S32)v;
  return true;
}

int LwGetInfo(LwImageInfo* info)
{
  if (gLwHandle == nullptr) return 0;
  // Collected in a local copy, so the caller's record is unchanged on failure.
  LwImageInfo i = {};
  bool ok = s_prop(JP2_PROP_WIDTH, &i.width) && s_prop(JP2_PROP_HEIGHT, &i.height) &&
            s_prop(JP2_PROP_COMPONENTS, &i.components) && s_prop(JP2_PROP_BITDEPTH, &i.bitDepth) &&
            s_prop(JP2_PROP_SIGNED, &i.componentFlag) && s_prop(JP2_PROP_COLOURSPACE, &i.colourSpace) &&
            s_prop(JP2_PROP_TILES, &i.tileCount);
  // A picture reporting no tiles is described as a single tile of its full size.
  if (ok && i.tileCount == 0) {
    i.tileCount = 1, i.tileWidth = i.width, i.tileHeight = i.height;
  } else if (ok) {
    ok = s_prop(JP2_PROP_TILE_WIDTH, &i.tileWidth) && s_prop(JP2_PROP_TILE_HEIGHT, &i.tileHeight);
  }
  if (!ok) {
    LwMemClose();
    return 0;
  }
  *info = i;
  return 1;
}

int LwCompatible(const LwImageInfo* info)
{
  return info->bitDepth == 8 && info->componentFlag != 1 &&
         (info->colourSpace == JP2_COLOUR_GREY || info->colourSpace == JP2_COLOUR_SRGB);
}

int LwDecompress(ItlImage* output, const ItlRect* region, S32 reduction)
{
  if (gLwHandle == nullptr || output == nullptr || output->data == nullptr || region == nullptr) return 0;
  // Static because the decoder is handed its address as a property; each call overwrites it.
  static LwOutput out;
  out = LwOutput{output->width, output->height, output->depth, output->data};
  // The output and the reduction must be set before the region is decoded, and the first failure
  // skips the rest. The region goes as two corners: left 64 and width 128 are passed as 64 and
  // 192.
  const bool ok = JP2_Decompress_SetProp(gLwHandle, JP2_PROP_WRITE_PARAM, (intptr_t)&out) == JP2_OK &&
                  JP2_Decompress_SetProp(gLwHandle, JP2_PROP_WRITE_FN, (intptr_t)Lw_Decomp_Write) == JP2_OK &&
                  JP2_Decompress_SetProp(gLwHandle, JP2_PROP_REDUCTION, reduction) == JP2_OK &&
                  JP2_Decompress_Region(gLwHandle, region->left, region->top, (S32)((S64)region->left + region->width),
                                        (S32)((S64)region->top + region->height)) == JP2_OK;
  if (!ok) LwMemClose();
  return ok ? 1 : 0;
}

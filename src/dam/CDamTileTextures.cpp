// Textures and the validity map of terrain tiles (see CDamTile.h). Encoded images go through
// the shared load buffer; no image is decoded into more than the caller's buffer holds.
#include <string.h>

#include "CDamTile.h"
#include "CDatasetMgr.h"
#include "CJp2Codec_LW.h"
#include "CZipper.h"
#include "DamLib.h"
#include "JpegSupport.h"
#include "dam_int.h"

// Reads a tile's encoded images and its validity map from the tile's file and decodes them into
// pixels or a bitmap. Textures pass through gLoadBuffer, which later requests overwrite, while the
// validity map has its own static buffer and stays on the tile once loaded. File paths come from
// gDatasetMgr, so the tile's index must belong to it. Point queries and the map's export load the
// map on first need.
static U8 sBufferValMap[DAM_MAX_COMPRESSED_VALIDITY];

static bool s_readEncoded(const DamTile* tile, U32 offset, U32 size, U8* dst)
{
  char path[DAM_PATH];
  U64 record = 0;
  DatasetMgr_GetTileFileInfo(&gDatasetMgr, tile->tileIndex, path, &record);
  FILE* f = DAM_Open(path, "rb");
  if (f == nullptr) return false;
  const bool ok = DAM_ReadAt(f, record + offset, dst, size);
  fclose(f);
  return ok;
}

// One encoded image into w x w pixels of bpp bytes.
static bool s_decode(U16 codec, const U8* enc, U32 size, U8* out, S32 w, S32 bpp)
{
  // Counted in 64 bits, then refused when it exceeds the 32-bit size handed to the decoders.
  const U64 cap = (U64)w * w * bpp;
  if (w <= 0 || cap > UINT32_MAX) return false;
  if (codec == DAM_CODEC_JPEG) {
    JpegJob job = {w, w, bpp, 0, enc, size, out, (U32)cap, 0};
    return JpegDecompress(&job) == 1;
  }
  if (codec != DAM_CODEC_JP2) return false;
  S32 full = 0, high = 0;
  if (!Jp2_DecodeImage(enc, size, &full, &high)) return false;
  // From here on a refusal must close the open decode with Jp2_EndDecode.
  if (gLuraDecompOutput.components != bpp) {
    Jp2_EndDecode();
    return false;
  }
  // Whole-number reduction: a 1024 pixel image for a 256 pixel target gives 4, while an image
  // smaller than the target gives 0 and is refused.
  const S32 r = w == full ? 1 : full / w;
  if (r < 1) {
    Jp2_EndDecode();
    return false;
  }
  return Jp2_GetImage(out, (U32)cap, r) == 1;
}

static int s_readSingle(DamTile* tile, U32 offset, U32 size, U16 codec, int bpp, DamTexture* tex)
{
  if (codec == DAM_CODEC_NONE || tex->bytesPerPixel != bpp || tex->image == nullptr || tex->width != tex->height) return 0;
  if (gLoadBuffer == nullptr || size > gLoadBufferSize || !s_readEncoded(tile, offset, size, gLoadBuffer)) return 0;
  return s_decode(codec, gLoadBuffer, size, tex->image, tex->width, bpp) ? 1 : 0;
}

static int s_readComposite(DamTile* tile, DamTexture* tex)
{
  if (tile->heightMapCodec == DAM_CODEC_NONE || tile->shadingCodec == DAM_CODEC_NONE || tex->bytesPerPixel != 3 ||
      tex->image == nullptr || tex->width != tex->height || tex->width <= 0)
    return 0;
  // The load buffer holds four parts in a row: encoded heights, encoded shading, decoded heights,
  // decoded shades. At width 256 the decoded parts add 131072 bytes to the encoded sizes.
  const U64 w2 = (U64)tex->width * tex->width;
  const U64 need = (U64)tile->heightMapSize + tile->shadingSize + 2 * w2;
  if (gLoadBuffer == nullptr || need > gLoadBufferSize) return 0;
  U8* hEnc = gLoadBuffer;
  U8* sEnc = hEnc + tile->heightMapSize;
  U8* heights = sEnc + tile->shadingSize;
  U8* shades = heights + w2;
  if (!s_readEncoded(tile, tile->heightMapOffset, tile->heightMapSize, hEnc) ||
      !s_readEncoded(tile, tile->shadingOffset, tile->shadingSize, sEnc) ||
      !s_decode(tile->heightMapCodec, hEnc, tile->heightMapSize, heights, tex->width, 1) ||
      !s_decode(tile->shadingCodec, sEnc, tile->shadingSize, shades, tex->width, 1))
    return 0;
  for (U64 i = 0; i < w2; i++) {
    // The colour table is read backwards: height 255 takes its first triple, height 0 the one at
    // byte 765.
    const U8* colour = gHeightColorMap + 3 * (255 - heights[i]);
    // The shade scales by (shade + 1) / 256, rounded: colour 200 with shade 127 gives 25600 >> 7 =
    // 200, then 201 >> 1 = 100. Shade 255 leaves the colour as it is.
    const U32 s = shades[i] + 1u;
    for (int k = 0; k < 3; k++) tex->image[3 * i + k] = (U8)((((colour[k] * s) >> 7) + 1) >> 1);
  }
  return 1;
}

int DamTile_ReadTexture(DamTile* tile, int type, DamTexture* tex)
{
  if (tex == nullptr) return 0;
  switch (type) {
    case DAM_TEX_RGB: return s_readSingle(tile, tile->rgbOffset, tile->rgbSize, tile->rgbCodec, 3, tex);
    case DAM_TEX_HEIGHT: return s_readSingle(tile, tile->heightMapOffset, tile->heightMapSize, tile->heightMapCodec, 1, tex);
    case DAM_TEX_SHADING: return s_readSingle(tile, tile->shadingOffset, tile->shadingSize, tile->shadingCodec, 1, tex);
    case DAM_TEX_COMPOSITE: return s_readComposite(tile, tex);
    default: return 0;
  }
}

// Returns 1 for a known type even when its image is absent; the last member of info tells whether
// it is there.
int DamTile_GetTextureInfo(const DamTile* tile, int type, DamTextureInfo* info)
{
  bool present;
  int bpp, dim;
  switch (type) {
    case DAM_TEX_RGB: present = tile->rgbCodec != 0, bpp = 3, dim = tile->rgbDim; break;
    case DAM_TEX_HEIGHT: present = tile->heightMapCodec != 0, bpp = 1, dim = tile->heightMapDim; break;
    case DAM_TEX_SHADING: present = tile->shadingCodec != 0, bpp = 1, dim = tile->shadingDim; break;
    case DAM_TEX_COMPOSITE:
      present = tile->heightMapCodec != 0 && tile->shadingCodec != 0, bpp = 3, dim = tile->heightMapDim;
      break;
    default: return 0;
  }
  *info = DamTextureInfo{dim, dim, bpp, present ? 1 : 0};
  return 1;
}

int DamTile_GetHMapMinMax(const DamTile* tile, F32* min, F32* max)
{
  if (tile->heightMapCodec == 0 || tile->heightMapMin == tile->heightMapMax) return 0;
  *min = tile->heightMapMin, *max = tile->heightMapMax;
  return 1;
}

static U64 s_mapBytes(const DamTile* tile)
{
  // The map has one bit per grid cell. A grid of 257 points has 256 x 256 cells, so 8192 bytes;
  // cells beyond the last whole byte are left out.
  const U64 cells = tile->gridSize > 1 ? (U64)(tile->gridSize - 1) * (tile->gridSize - 1) : 0;
  return cells / 8;
}

void DamTile_ReleaseValidityMap(DamTile* tile)
{
  DAM_Free(tile->validityMap);
  tile->validityMap = nullptr;
}

int DamTile_LoadValidityMap(DamTile* tile)
{
  // DAM_OK also covers a tile without a map, where validityMap stays null, so callers test
  // validityOffset before using it.
  if (tile->validityOffset == 0 || tile->validityMap != nullptr) return DAM_OK;
  if (tile->validitySize > sizeof sBufferValMap) return DAM_ERR_VALIDITY_SIZE;
  const U64 bytes = s_mapBytes(tile);
  if (bytes == 0 || bytes > H_MEMORY_LARGEST_BLOCK) return DAM_ERR_DATA;
  tile->validityMap = (U8*)DAM_Alloc((size_t)bytes);
  if (tile->validityMap == nullptr) return DAM_ERR_DATA;
  // Cells the decoded data does not reach stay 0, that is invalid.
  memset(tile->validityMap, 0, (size_t)bytes);
  char path[DAM_PATH];
  U64 record = 0;
  DatasetMgr_GetTileFileInfo(&gDatasetMgr, tile->tileIndex, path, &record);
  FILE* f = DAM_Open(path, "rb");
  int rc = f == nullptr ? DAM_ERR_OPEN : DAM_OK;
  if (rc == DAM_OK && !DAM_ReadAt(f, record + tile->validityOffset, sBufferValMap, tile->validitySize)) rc = DAM_ERR_DATA;
  if (f != nullptr) fclose(f);
  U32 out = (U32)bytes;
  if (rc == DAM_OK && Zipper_DecodeData(sBufferValMap, tile->validitySize, tile->validityMap, &out) != 0) rc = DAM_ERR_DATA;
  if (rc != DAM_OK) DamTile_ReleaseValidityMap(tile);
  return rc;
}

int DamTile_IsValidPoint(DamTile* tile, int col, int row)
{
  // Without a map each point counts as valid, even one outside the grid; a map that fails to load
  // makes them invalid.
  if (tile->validityOffset == 0) return 1;
  if (DamTile_LoadValidityMap(tile) != DAM_OK) return 0;
  const S64 side = tile->gridSize - 1;
  if (col < 0 || row < 0 || col >= side || row >= side) return 0;
  // Rows follow one another with the highest bit first: at side 256, column 3 of row 2 is cell
  // 515, which is bit 4 of byte 64.
  const U64 cell = (U64)col + (U64)row * side;
  if (cell / 8 >= s_mapBytes(tile)) return 0;
  return (tile->validityMap[cell / 8] >> (7 - cell % 8)) & 1;
}

int DamTile_GetValidityMap(DamTile* tile, DamTexture* target)
{
  if (tile->validityOffset == 0 || DamTile_LoadValidityMap(tile) != DAM_OK) return 0;
  if (target == nullptr || target->image == nullptr || target->width + 1 != tile->gridSize || target->height != target->width)
    return 0;
  const int bpp = target->bytesPerPixel;
  if (bpp < 1 || bpp > 3) return 0;
  const U64 bytes = s_mapBytes(tile);
  U8* out = target->image;
  // Each map byte becomes eight pixels, so 24 bytes of output at three bytes per pixel.
  for (U64 i = 0; i < bytes; i++) {
    const U8 m = tile->validityMap[i];
    if (m == 0x00 || m == 0xFF) {  // a whole byte in one step
      memset(out, m, 8u * bpp);
    } else {
      for (int b = 7; b >= 0; b--) memset(out + (7 - b) * bpp, (m >> b) & 1 ? 0xFF : 0, bpp);
    }
    out += 8u * bpp;
  }
  return 1;
}

// libFuzzer target of tiled pictures: any bytes as a tiled picture file, opened, every tile
// decoded at reductions 1 and 4, regions over all of it and a corner at 1, 2 and 8 into 16- and
// 24-bit images of the exact size, and its metadata section read.
#include <stdio.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hp_path.h"
#include "tpg_metadata.h"
#include "tpglib.h"

// The bytes are written to one file and reach the library by three routes: the opened picture's
// shared decoder, a FILE handle for the metadata, and a path for the image information. The last
// two run even when TpgOpen refuses the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string root = fuzz_support::MakeRoot("tpg");
  const std::string path = HP_Path("/mnt/fz.tpg");
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  if (TpgOpen("/mnt/fz.tpg")) {
    TpgInfo info;
    if (!TpgGetInfo(&info) || info.tileSize < 1 || info.tileSize > TPG_MAX_TILE) __builtin_trap();
    const size_t tileBytes = (size_t)info.tileSize * info.tileSize * 3;
    std::vector<U8> tile(tileBytes);
    int has = 0;
    // The 8 by 8 cap bounds the work at 128 decodes however many tiles the header claims.
    for (int row = 0; row < info.tilesDown && row < 8; row++)
      for (int col = 0; col < info.tilesAcross && col < 8; col++)
        for (int k : {1, 4}) Tpg_DecodeTile(&gTpgDecomp, col, row, tile.data(), (U32)tile.size(), k, &has);
    for (int k : {1, 2, 8}) {
      const int w = info.width / k, h = info.height / k;
      // Output above 4 MiB at three bytes a pixel is skipped, corner included: 2048 x 1024 is
      // passed over at k = 1 but decoded at k = 2.
      if (w < 1 || h < 1 || (size_t)w * h * 3 > (4u << 20)) continue;
      for (int depth : {2, 3}) {
        std::vector<U8> px((size_t)w * h * depth);
        ItlImage out = {px.data(), w, h, depth, (unsigned)px.size()};
        const ItlRect all = {0, 0, w * k, h * k};
        TpgDecompress(&out, &all, k, &has);
      }
      const int cw = w / 2 > 0 ? w / 2 : 1, ch = h / 2 > 0 ? h / 2 : 1;
      std::vector<U8> px((size_t)cw * ch * 3);
      ItlImage out = {px.data(), cw, ch, 3, (unsigned)px.size()};
      // Flush with the right and bottom edges, so its origin need not be a multiple of k: width
      // 101 at k = 8 gives cw = 6 and x = 53.
      const ItlRect corner = {info.width - cw * k, info.height - ch * k, cw * k, ch * k};
      TpgDecompress(&out, &corner, k, &has);
    }
  }
  TpgClose();
  FILE* m = fopen(path.c_str(), "rb");
  if (m) {
    TpgMetadataSection s;
    TpgMetadata_Read(m, &s);
    for (int i = 0; i < s.count; i++) {
      int es = 0, ec = 0;
      U8 buf[64];
      // The 64-bit product keeps two large ints from wrapping below the buffer size.
      if (TpgMetadata_GetKeyInfo(&s, s.keys[i]->key, &es, &ec) == 0 && (S64)es * ec <= (S64)sizeof buf)
        TpgMetadata_GetValue(&s, s.keys[i]->key, 0, (U32)ec, buf);
    }
    TpgMetadata_ReleaseMetadataSection(&s);
    fclose(m);
  }
  int w, h, t;
  Tpg_GetImageInfo("/mnt/fz.tpg", &w, &h, &t);
  return 0;
}

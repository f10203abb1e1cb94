// libFuzzer target of the image toolkit's codec adapters: a kind byte, then a JPEG stream
// (decoded whole, as a tile at 1/1 to 1/16, its header read, from memory and from a file) or a
// JPEG 2000 file (opened in the load buffer, its properties read, regions decoded at reductions
// 1 to 8 into an exactly sized image).
#include <stdio.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hp_path.h"
#include "jpeg_interface.h"
#include "lw_interface.h"

static void s_jpeg(const uint8_t* data, size_t size)
{
  static std::vector<U8> out(512 * 512 * 3);
  JpegJob info = {};
  info.input = data, info.inputSize = (U32)size;
  if (!TJpegGetInfo(&info)) return;
  JpegJob job = info;
  job.output = out.data(), job.outputCapacity = (U32)out.size();
  JpegMemDecompress(&job);
  TJpegDecompress(&job);
  for (int denom : {1, 2, 4, 8, 16}) TJpegDecompressScale(&job, 1, denom);
  FILE* f = fopen(HP_Path("/mnt/fz/a.jpg").c_str(), "wb");
  if (!f) return;
  fwrite(data, 1, size, f);
  fclose(f);
  JpegJob fileInfo = {};
  if (JpegGetFileInfo("/mnt/fz/a.jpg", &fileInfo)) {
    fileInfo.output = out.data(), fileInfo.outputCapacity = (U32)out.size();
    JpegFileDecompress("/mnt/fz/a.jpg", &fileInfo);
  }
}

static void s_jp2(const uint8_t* data, size_t size)
{
  FILE* f = fopen(HP_Path("/mnt/fz/a.j2k").c_str(), "wb");
  if (!f) return;
  fwrite(data, 1, size, f);
  fclose(f);
  if (!LwMemOpen("/mnt/fz/a.j2k")) return;
  LwImageInfo info;
  if (LwGetInfo(&info) && LwCompatible(&info) && info.components >= 1 && info.components <= 3) {
    for (int r : {1, 2, 4, 8}) {
      const int w = (info.width + r - 1) / r, h = (info.height + r - 1) / r;
      const ItlRect region = {w / 4, h / 4, w / 2 > 0 ? w / 2 : 1, h / 2 > 0 ? h / 2 : 1};
      if ((S64)region.width * region.height * info.components > 4 << 20) continue;
      std::vector<U8> px((size_t)region.width * region.height * info.components);
      ItlImage image = {px.data(), region.width, region.height, info.components, (unsigned)px.size()};
      if (!LwDecompress(&image, &region, r)) break;
    }
  }
  LwMemClose();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string root = fuzz_support::MakeRoot("iit-jpeg");
  static std::vector<U8> load(1 << 20);
  gIITLoadBuffer = load.data(), gIITLoadBufferSize = (U32)load.size();
  if (size < 1) return 0;
  if (data[0] & 1)
    s_jp2(data + 1, size - 1);
  else
    s_jpeg(data + 1, size - 1);
  return 0;
}

// libFuzzer target of the fish search's readers of card input: the first byte chooses the lake
// list's line parser, the grid reader, the preview reader, the condition parser, the cell
// record walk (two bytes of grid width, then records placed on the result bitmap, read from
// memory and from a stream that refills its buffer) or the package's stream unpacked (bounded).
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

#include "FishSearch.h"
#include "u_vusk.h"

namespace {

CFishSearch& Engine()
{
  static CFishSearch* engine = new CFishSearch();
  return *engine;
}

void ListLines(const uint8_t* data, size_t size)
{
  const std::string text((const char*)data, size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    QWLakeListItem item;
    if (U_VUSK_bParseLakeLine(text.substr(start, end - start).c_str(), &item) && item.cLakeName[127] != 0)
      __builtin_trap();
    start = end + 1;
  }
}

void Walk(const uint8_t* data, size_t size)
{
  if (size < 2) return;
  const uint64_t width = (uint64_t)(data[0] | data[1] << 8) % VUSK_MAX_COLUMNS + 1, height = VUSK_MAX_ROWS;
  CFishSearch& engine = Engine();
  std::unique_ptr<CVuskRecordWalker> fromMemory(new CVuskRecordWalker(data + 2, size - 2));
  FILE* f = fmemopen((void*)(data + 2), size - 2 ? size - 2 : 1, "rb");
  std::unique_ptr<CVuskRecordWalker> fromFile(f ? new CVuskRecordWalker(f) : nullptr);
  CVuskCellRecord a, b;
  uint64_t ia, ib;
  while (fromMemory->bNext(&a, &ia)) {
    if (fromFile && size > 2 && (!fromFile->bNext(&b, &ib) || ia != ib || memcmp(a.raw, b.raw, sizeof a.raw) != 0))
      __builtin_trap();  // both sources walk alike
    if (ia / width >= height) break;
    FISH_INFO_SPECIES_SINGLE_SEARCH_INFO row = {0, 100, 0, 15, 0, 15, 0, 15, a.raw[0] % 14, a.raw[1] % 16, 0, 15};
    if (CFishSearch::bRowPasses(row, a)) engine.s32WriteMatchPixel((int)(ia % width), (int)(height - 1 - ia / width));
    (void)a.u8SunExposure(a.raw[2] % 5, a.raw[3] % 5);
  }
  if (f) fclose(f);
  engine.vClearSearchResult();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  const uint8_t kind = data[0] % 6;
  data++, size--;
  CFishSearch& engine = Engine();
  switch (kind) {
    case 0:
      ListLines(data, size);
      break;
    case 1: {
      CReadGridFile reader;
      CReadGridFile::Lake_Data grid;
      reader.vParseGridText((const char*)data, size, grid);
      break;
    }
    case 2: {
      if (engine.bLoadBmpMemory(data, size)) {
        int w, h;
        unsigned char* px;
        engine.bGetPreViewIcon(&w, &h, &px);
        if ((long)w * h > VUSK_PREVIEW_PIXELS) __builtin_trap();
      }
      break;
    }
    case 3: {
      engine.bParseXmlFile("/nonexistent/fish.xml");  // empties the store
      engine.vParseFishSearchInfoMemory((const char*)data, (int)size);
      const VUSK_FISH_SEARCH_INFO* s = engine.pGetSearchCondition();
      if (s->s32MaxFishInfo < 0 || s->s32MaxFishInfo > FISH_MAX_SPECIES) __builtin_trap();
      for (int i = 0; i < s->s32MaxFishInfo; i++)
        if (!memchr(s->sFishInfo[i].cFishSpeciesName, 0, FISH_SPECIES_NAME_SIZE)) __builtin_trap();
      break;
    }
    case 4:
      Walk(data, size);
      break;
    default: {
      FILE* in = fmemopen((void*)data, size ? size : 1, "rb");
      FILE* out = fopen("/dev/null", "wb");
      if (in && out && engine.s32DecodeLakeFile(in, out, 1u << 20) > 0) __builtin_trap();  // 0 or an error
      if (in) fclose(in);
      if (out) fclose(out);
    }
  }
  return 0;
}

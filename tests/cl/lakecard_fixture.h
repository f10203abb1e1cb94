// Generated lake-map cards for the card, tile and render tests: each variant written once per
// run under the test root, opened through an instance whose work picture the render paints.
#pragma once

#include <map>
#include <string>

#include "ChartLibInt.h"
#include "TvmCard.h"
#include "TvmColors.h"
#include "TvmConvert.h"
#include "TvmRender.h"
#include "TvmTiles.h"
#include "cl_fixture.h"
#include "gen_lakecard.h"

namespace cl_test {

// The board path of a card directory written with these options (key names the variant).
inline std::string LakeCard(const std::string& key, const lakecard::Options& o = {})
{
  static std::map<std::string, std::string>& made = *new std::map<std::string, std::string>;
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  const std::string dir = NewDir("card-" + key) + "TvaleMap/";
  std::string error;
  EXPECT_TRUE(lakecard::Write(Real(dir), o, &error)) << error;
  made[key] = dir;
  return dir;
}

class Card : public Heap {
 protected:
  Card() : Heap(32u << 20) {}
  void SetUp() override
  {
    Heap::SetUp();
    TVMResetParmsForTest();
    g_eLayerType = g_bRenderingOverlay = g_eUnitType = 0;
    DepthOffset = 0;
    CorvioCreateSelectionImage = nullptr;
    BmInit(&inst.bitmap);
  }
  void TearDown() override
  {
    BmDestroy(&inst.bitmap);
    TVMToQZClose();
    g_eLayerType = g_bRenderingOverlay = g_eUnitType = 0;
    DepthOffset = 0;
    Heap::TearDown();
  }
  int Open(const std::string& dir)
  {
    snprintf(inst.szPath, sizeof inst.szPath, "%s", dir.c_str());
    memset(name, 0, sizeof name);
    return TVMToQZInit(&inst, name);
  }
  // A work picture of w x h whose palette starts with white (index 0, the background).
  void Picture(int w, int h)
  {
    BmDestroy(&inst.bitmap);
    ClPalette p{};
    int index;
    PaletteColorAdd(&p, ClPackColor(255, 255, 255), &index);
    ASSERT_EQ(1, BmCreate(&inst.bitmap, w, h, &p));
    BmClear(&inst.bitmap, 0);
  }
  // The colour at screen pixel (x, y from the top) of the work picture, as 0xRRGGBB.
  U32 At(int x, int y) const
  {
    const ClPalBitmap& b = inst.bitmap;
    const U8 i = b.pData[(size_t)(b.iHeight - 1 - y) * b.iWidth + x];
    const ClColor& c = b.palette.colors[i];
    return (U32)c.ucRed << 16 | (U32)c.ucGreen << 8 | c.ucBlue;
  }
  ClInstance inst{};
  char name[16];
};

// The library's colours (blue | green << 8 | red << 16) read as 0xRRGGBB, as At gives them.

}  // namespace cl_test

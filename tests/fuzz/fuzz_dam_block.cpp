// libFuzzer target of the terrain blocks and codec glue: a kind byte, then the bytes as a block
// of node records (0; 1 in a tile with normals) walked from its first record, a JPEG picture (2)
// or a JPEG 2000 codestream (3) decoded at every scale, a zlib block (4) inflated into a block
// and a smaller buffer, or first-generation records (5).
#include <string.h>

#include <vector>

#include "CDamNode.h"
#include "CDamTile.h"
#include "CJp2Codec_LW.h"
#include "CZipper.h"
#include "JpegSupport.h"
#include "fuzz_support.h"

namespace {

// The records of one block: children in other blocks are looked for in the same bytes.
struct BlockWalk {
  const U8* data;
  S32 size;
  int budget;
  bool first;

  void Visit(DamNode* n, const DamNode* parent, int child, S32 offset)
  {
    if (budget-- <= 0 || (parent != nullptr && parent->level + 1 >= DAM_NODE_STACK)) return;
    const int rc = first ? DamNode_InitNode(n, parent, child, data, size, offset, 0)
                         : DamNode_InitBlockNode(n, parent, child, data, size, offset, 0);
    if (rc != 1) return;
    DamNode kid;
    for (int c = 0; c < 2; c++) {
      if (n->childRec[c] >= 0) Visit(&kid, n, c, n->childRec[c]);
      if (n->extBlock[c] >= 0) Visit(&kid, n, c, n->extOffset[c]);
    }
  }
};

void Nodes(const U8* data, size_t size, bool normals, bool first)
{
  static DamTile tile;
  static bool made = false;
  if (!made) DamTile_DamTile(&tile, 0), made = true;
  tile.hasNormals = normals;
  tile.blockCount = 8;
  for (int i = 0; i < DAM_RADII; i++) tile.radii[i] = 1000 - i;
  DamTree* t = &tile.trees[0];
  t->ax = 0, t->ay = 0, t->lx = 64, t->ly = 0, t->rx = 0, t->ry = 64;
  t->az = 0, t->lz = -80, t->rz = 40;
  DamNode root;
  DamTree_SetupRoot(t, &root);
  BlockWalk{data, (S32)(size < 16384 ? size : 16384), 4000, first}.Visit(&root, nullptr, 0, 0);
}

void Jpeg(const U8* data, size_t size)
{
  JpegJob job = {0, 0, 0, 0, data, (U32)size, nullptr, 0, 0};
  if (!JpegGetInfo(&job) || job.width <= 0 || job.height <= 0) return;
  const S32 w = job.width, h = job.height, comps = job.components;
  for (int scale : {1, 2, 4, 8}) {
    const U64 px = (U64)((w + scale - 1) / scale) * ((h + scale - 1) / scale) * comps;
    if (px > (1u << 22)) continue;
    std::vector<U8> out((size_t)px);
    JpegJob d = {(w + scale - 1) / scale, (h + scale - 1) / scale, comps, 0, data, (U32)size, out.data(), (U32)px, 0};
    JpegDecompress(&d);
    if (px > 0) {  // a buffer one byte short
      d.outputCapacity = (U32)px - 1;
      JpegDecompress(&d);
    }
  }
}

void Jp2(const U8* data, size_t size)
{
  for (S32 r : {1, 2, 4, 3}) {
    S32 w = 0, h = 0;
    if (!Jp2_DecodeImage(data, (U32)size, &w, &h)) return;
    const S32 comps = gLuraDecompOutput.components;
    const U64 px = (U64)((w + r - 1) / r) * ((h + r - 1) / r) * (comps > 0 ? comps : 1);
    if (px == 0 || px > (1u << 22)) {
      Jp2_EndDecode();
      continue;
    }
    std::vector<U8> out((size_t)px);
    Jp2_GetImage(out.data(), (U32)(r == 2 ? px / 2 : px), r);  // reduction 2 into half the room
  }
}

void Zlib(const U8* data, size_t size)
{
  static U8 out[4096];
  for (U32 room : {4096u, 64u}) {
    U32 n = room;
    Zipper_DecodeData(data, (U32)size, out, &n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string root = fuzz_support::MakeRoot("dam-block");
  if (size < 1) return 0;
  const U8* body = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 6) {
    case 0: Nodes(body, n, false, false); break;
    case 1: Nodes(body, n, true, false); break;
    case 2: Jpeg(body, n); break;
    case 3: Jp2(body, n); break;
    case 4: Zlib(body, n); break;
    default: Nodes(body, n, data[0] & 8, true); break;
  }
  return 0;
}

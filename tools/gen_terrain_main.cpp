// ornax-gen-terrain <charts directory> [name] [--supertiles] [--texture-side N] [--wide-tile]:
// writes a terrain dataset there (the 3-D chart view's cards take 512 texels a texture side);
// --wide-tile adds a tile east of the lake reaching 20 km north and south.
// ornax-gen-terrain --block-seeds <directory>: writes inputs of the terrain block fuzz target
// there, each a kind byte (0 node records, 1 node records with normals, 2 JPEG, 3 JPEG 2000,
// 4 zlib, 5 first-generation records) and its bytes.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "gen_terrain.h"
#include "tool_args.h"

namespace {

typedef std::vector<uint8_t> Bytes;

bool Seed(const std::string& dir, const char* name, int kind, const Bytes& b)
{
  FILE* f = fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return false;
  fputc(kind, f);
  const bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
  return fclose(f) == 0 && ok;
}

bool BlockSeeds(const std::string& dir)
{
  gen_terrain::Options o;
  const std::vector<Bytes> plain = gen_terrain::TreeBlocks(o, 2, 0), normals = gen_terrain::TreeBlocks(o, 1, 0);
  Bytes z(compressBound(plain[0].size()));
  uLongf n = z.size();
  compress2(z.data(), &n, plain[0].data(), plain[0].size(), 9);
  z.resize(n);
  const Bytes rgb = gen_terrain::TexturePixels(2, 1, 0, 64), grey = gen_terrain::TexturePixels(2, 1, 1, 64);
  // first generation: height 100, error 6, child 0 inline (subtree 7 bytes), child 1 after it
  const Bytes first = {0x24, 100, 0, 6, 0, 7, 0x92, 0x00, 0x20, 50, 0, 2, 0, 0x00, 40, 0, 1, 0, 0};
  return Seed(dir, "nodes_first", 0, plain.front()) && Seed(dir, "nodes_last", 0, plain.back()) &&
         Seed(dir, "nodes_normals", 1, normals.front()) &&
         Seed(dir, "jpeg_rgb", 2, gen_terrain::EncodeJpeg(rgb, 64, 64, 3, 80)) &&
         Seed(dir, "jpeg_grey", 2, gen_terrain::EncodeJpeg(grey, 64, 64, 1, 80)) &&
         Seed(dir, "j2k_rgb", 3, gen_terrain::EncodeJ2k(rgb, 64, 64, 3, 4)) &&
         Seed(dir, "j2k_grey", 3, gen_terrain::EncodeJ2k(grey, 64, 64, 1, 3)) && Seed(dir, "zlib", 4, z) &&
         Seed(dir, "first", 5, first);
}

}  // namespace

static const char USAGE[] =
    "usage: ornax-gen-terrain CHARTS_DIR [NAME] [--supertiles] [--texture-side N] [--wide-tile]\n"
    "       ornax-gen-terrain --block-seeds DIR\n"
    "Writes a terrain dataset into CHARTS_DIR (a texture side of 8 to 512 texels, 512 on the 3-D chart\n"
    "view's cards), or the terrain block fuzz target's inputs into DIR.\n";

int main(int argc, char** argv)
{
  if (tool_args::Help(argc, argv, USAGE)) return 0;
  if (argc == 3 && strcmp(argv[1], "--block-seeds") == 0) {
    if (BlockSeeds(argv[2])) return 0;
    fprintf(stderr, "cannot write the seeds into %s\n", argv[2]);
    return 1;
  }
  if (argc < 2) return tool_args::Usage(USAGE);
  if (tool_args::IsOption(argv[1])) return tool_args::Unknown("ornax-gen-terrain", argv[1], USAGE);
  gen_terrain::Options o;
  for (int i = 2; i < argc; i++) {
    if (strcmp(argv[i], "--supertiles") == 0) {
      o.supertiles = true;
    } else if (strcmp(argv[i], "--wide-tile") == 0) {
      o.wideTile = true;
    } else if (strcmp(argv[i], "--texture-side") == 0 && i + 1 < argc) {
      o.textureSide = atoi(argv[++i]);
      if (o.textureSide < 8 || o.textureSide > 512) {
        fprintf(stderr, "a texture side of 8 to 512\n");
        return 2;
      }
    } else if (tool_args::IsOption(argv[i])) {
      return tool_args::Unknown("ornax-gen-terrain", argv[i], USAGE);
    } else {
      o.name = argv[i];
    }
  }
  std::string error;
  if (!gen_terrain::Write(argv[1], o, &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

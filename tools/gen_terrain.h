// Terrain datasets of 3-D chart cards, written from the terrain Parts' file layout alone: a
// lake bottom with an island and a channel as a descriptor ("<name>.DDS"), tile records in
// "3D/" (one ".dam" file a tile, or ".tdm" supertile files holding several), their triangle
// trees in fixed-size, plain variable-size and zlib blocks with children inline and in other
// blocks, and JPEG and JPEG 2000 colour, height and shading textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen_terrain {

constexpr int kGridSize = 65;        // vertices a tile side
constexpr int kLevels = 12;          // tree levels: 2 x log2(kGridSize - 1)
constexpr double kGridStep = 8.0;    // metres between grid columns
constexpr double kTileMetres = 512;  // (kGridSize - 1) x kGridStep
constexpr double kOriginX = 1200000, kOriginY = 6700000;  // world (chart metres)
constexpr double kMargin = 256;      // of the dataset extents beyond the tiles
constexpr int kBlockSize = 4096;
constexpr int kTextureSide = 128;
// the height images' range: the water level (0.5 m) falls between levels 128 and 129
constexpr double kHeightMapMin = -29.5, kHeightMapMax = 30.5;
constexpr double kWaterLevel = 0.5;  // metres, at every corner
constexpr int kStages = 2;

struct Options {
  std::string name = "LAKE";  // the descriptor's base name
  int tilesX = 8, tilesY = 4;
  bool supertiles = false;  // tiles in ".tdm" files grouped by 2 x 2 quarters, after an empty supertile
  int textureSide = kTextureSide;  // texels of a tile texture's side (the 3-D view's are 512)
  // One more tile (number tilesX x tilesY, after the lake's, its record and links those of tile
  // (0, 0)): a strip just east of the lake (kWideTileEast metres beyond its east edge, 100 m
  // wide), reaching kWideTileReach metres north and south of the lake's middle, so that a view
  // centre over the lake lies beyond the far rings of the tile order from both its ends. Not with
  // supertiles.
  bool wideTile = false;
};
constexpr double kWideTileReach = 20480, kWideTileEast = 100;

// Height of the lake in metres at dataset coordinates, and as the tiles hold it (damFixed,
// 1/8 m, at grid points).
double HeightMetres(double x, double y);
int32_t HeightFixed(double x, double y);
// The tile number of tile column tx, row ty (row 0 south) in a dataset written with o.
int TileNumber(const Options& o, int tx, int ty);
// Per tile: 0 fixed-size blocks, 1 zlib variable-size, 2 plain variable-size.
int BlockMode(int tile);
bool HasNormals(int tile);
bool HasValidityMap(int tile);
// The colour texture's codec (1 JPEG 2000, 2 JPEG); height and shading take the other one.
int ColourCodec(int tile);
// The normal-table index of the lake surface at a point.
uint16_t NormalIndex(double x, double y);

// The texture links of "<name>.D2T": levels 1 and 2 of a photo name and the tile's rectangle
// in it (rows counted from the photo's top, north).
constexpr int kLinkSide = 128;
struct TextureLink {
  std::string photo;
  int left = 0, top = 0, width = 0, height = 0;
};
TextureLink LinkOf(const Options& o, int level, int tx, int ty);
std::vector<uint8_t> TextureLinks(const Options& o);

// Writes "<name>.DDS", "<name>.D2T" and "3D/..." into chartsDir (made when missing). False with *error set.
bool Write(const std::string& chartsDir, const Options& o, std::string* error);

// Encoders of the textures (rows top first; components 1 or 3).
std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& pixels, int w, int h, int components, int quality);
std::vector<uint8_t> EncodeJ2k(const std::vector<uint8_t>& pixels, int w, int h, int components, int resolutions);
// A texture of a tile: 0 colour (3 bytes, rows north first), 1 height map, 2 shading (1 byte, rows
// south first).
std::vector<uint8_t> TexturePixels(int tx, int ty, int type, int side);

// The triangle-tree blocks of a tile as its record holds them before compression or padding.
std::vector<std::vector<uint8_t>> TreeBlocks(const Options& o, int tx, int ty);

// A descriptor of n tiles of 1 x 1 m in a row (for the limits of the tables): version tag, n.
std::vector<uint8_t> RowDescriptor(const char* version, int n);

}  // namespace gen_terrain

// Terrain dataset writer (see the header). Everything here follows the file layout of the
// terrain records; it shares no code with the terrain library it feeds.
#include "gen_terrain.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <jpeglib.h>
#include <openjpeg.h>
#include <zlib.h>

namespace gen_terrain {

namespace {

typedef std::vector<uint8_t> Bytes;

void Put8(Bytes& b, uint32_t v) { b.push_back((uint8_t)v); }
void Put16(Bytes& b, uint32_t v) { Put8(b, v), Put8(b, v >> 8); }
void Put24(Bytes& b, uint32_t v) { Put16(b, v), Put8(b, v >> 16); }
void Put32(Bytes& b, uint32_t v) { Put16(b, v), Put16(b, v >> 16); }
void PutF32(Bytes& b, float f)
{
  uint32_t u;
  memcpy(&u, &f, 4);
  Put32(b, u);
}
void PutF64(Bytes& b, double d)
{
  uint64_t u;
  memcpy(&u, &d, 8);
  Put32(b, (uint32_t)u), Put32(b, (uint32_t)(u >> 32));
}
void PutText(Bytes& b, const std::string& s, size_t n)
{
  for (size_t i = 0; i < n; i++) Put8(b, i < s.size() ? (uint8_t)s[i] : 0);
}
void Set32(Bytes& b, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

bool WriteFile(const std::string& path, const Bytes& b)
{
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
  return fclose(f) == 0 && ok;
}

bool MakeDir(const std::string& d)
{
  std::error_code e;
  std::filesystem::create_directories(d, e);
  return std::filesystem::is_directory(d, e);
}

// ---- the lake ----

constexpr int N = kGridSize - 1;

double Smooth(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t); }

}  // namespace

double HeightMetres(double x, double y)
{
  // a basin over the middle of the tiles, rising to land at their edges
  const double dx = (x - 2048) / 1750, dy = (y - 1024) / 820;
  const double d2 = dx * dx + dy * dy;
  double h = d2 < 1 ? 24 * (d2 - 1) + 1 : 1 + 7 * Smooth((sqrt(d2) - 1) * 2.5);
  // the island, a round hill east of the middle
  const double ix = x - 2650, iy = y - 1150, ir = sqrt(ix * ix + iy * iy);
  h = fmax(h, 6 - 28 * Smooth(ir / 260));
  // a channel cut across the bottom from south-west to north-east
  const double along = (x - 300) * 0.8944 + (y - 200) * 0.4472, across = -(x - 300) * 0.4472 + (y - 200) * 0.8944;
  if (along > 0 && along < 4000) h -= 5 * exp(-(across * across) / (70.0 * 70.0)) * Smooth(-h / 3);
  return h;
}

int32_t HeightFixed(double x, double y) { return (int32_t)lround(HeightMetres(x, y) * 8); }

int TileNumber(const Options& o, int tx, int ty)
{
  if (!o.supertiles) return tx + ty * o.tilesX;
  const int qx = tx * 2 / o.tilesX, qy = ty * 2 / o.tilesY, q = qx + 2 * qy;
  const int w = o.tilesX / 2, lx = tx - qx * w, ly = ty - qy * (o.tilesY / 2);
  return q * (w * (o.tilesY / 2)) + lx + ly * w;
}

int BlockMode(int tile) { return tile % 3; }
bool HasNormals(int tile) { return tile % 2 == 1; }
bool HasValidityMap(int tile) { return tile == 0 || tile == 5; }
int ColourCodec(int tile) { return tile % 2 == 0 ? 2 : 1; }

uint16_t NormalIndex(double x, double y)
{
  const double e = kGridStep;
  const double gx = (HeightMetres(x + e, y) - HeightMetres(x - e, y)) / (2 * e);
  const double gy = (HeightMetres(x, y + e) - HeightMetres(x, y - e)) / (2 * e);
  const double len = sqrt(gx * gx + gy * gy + 1);
  const double nx = -gx / len, ny = -gy / len, nz = 1 / len;
  const double turn = 512 / (2 * M_PI);
  int a = (int)lround(atan2(ny, nx) * turn) % 512;
  if (a < 0) a += 512;
  int p = (int)lround(acos(nz) * turn);
  if (p > 127) p = 127;
  return (uint16_t)(a * 128 + p);
}

// ---- textures ----

namespace {

double Shade(double x, double y)
{
  const double e = kGridStep;
  const double gx = (HeightMetres(x + e, y) - HeightMetres(x - e, y)) / (2 * e);
  const double gy = (HeightMetres(x, y + e) - HeightMetres(x, y - e)) / (2 * e);
  const double len = sqrt(gx * gx + gy * gy + 1);
  const double lx = -0.5, ly = 0.5, lz = 0.7071;  // light from the north-west
  const double v = (-gx * lx - gy * ly + lz) / len;
  return fmin(1, fmax(0, v));
}

void Ramp(double h, uint8_t* rgb)
{
  static const struct {
    double h;
    uint8_t c[3];
  } stops[] = {{-30, {10, 30, 90}}, {-10, {30, 90, 170}}, {0, {110, 190, 220}},
               {1.5, {210, 200, 150}}, {4, {90, 150, 70}}, {15, {70, 110, 60}}};
  int i = 0;
  while (i < 4 && h > stops[i + 1].h) i++;
  const double t = fmin(1, fmax(0, (h - stops[i].h) / (stops[i + 1].h - stops[i].h)));
  for (int k = 0; k < 3; k++) rgb[k] = (uint8_t)lround(stops[i].c[k] + t * (stops[i + 1].c[k] - stops[i].c[k]));
}

}  // namespace

std::vector<uint8_t> TexturePixels(int tx, int ty, int type, int side)
{
  const int comps = type == 0 ? 3 : 1;
  Bytes px((size_t)side * side * comps);
  for (int j = 0; j < side; j++)
    for (int i = 0; i < side; i++) {
      // the colour image's rows run north first, the height and shading images' south first
      const double x = tx * kTileMetres + (i + 0.5) * kTileMetres / side;
      const double y = type == 0 ? (ty + 1) * kTileMetres - (j + 0.5) * kTileMetres / side
                                 : ty * kTileMetres + (j + 0.5) * kTileMetres / side;
      uint8_t* p = &px[((size_t)j * side + i) * comps];
      const double h = HeightMetres(x, y);
      if (type == 0) {
        uint8_t c[3];
        Ramp(h, c);
        const double s = 0.55 + 0.45 * Shade(x, y);
        for (int k = 0; k < 3; k++) p[k] = (uint8_t)lround(c[k] * s);
      } else if (type == 1) {
        p[0] = (uint8_t)lround(255 * fmin(1, fmax(0, (h - kHeightMapMin) / (kHeightMapMax - kHeightMapMin))));
      } else {
        p[0] = (uint8_t)lround(255 * Shade(x, y));
      }
    }
  return px;
}

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& pixels, int w, int h, int components, int quality)
{
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = (JDIMENSION)w, c.image_height = (JDIMENSION)h;
  c.input_components = components;
  c.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = (JSAMPROW)&pixels[(size_t)c.next_scanline * w * components];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes b(out, out + size);
  free(out);
  return b;
}

namespace {

struct Sink {
  Bytes bytes;
  size_t pos = 0;
};

OPJ_SIZE_T J2kWrite(void* buffer, OPJ_SIZE_T n, void* user)
{
  Sink* s = (Sink*)user;
  if (s->pos + n > s->bytes.size()) s->bytes.resize(s->pos + n);
  memcpy(&s->bytes[s->pos], buffer, n);
  s->pos += n;
  return n;
}
OPJ_OFF_T J2kSkip(OPJ_OFF_T n, void* user)
{
  Sink* s = (Sink*)user;
  s->pos += (size_t)n;
  if (s->pos > s->bytes.size()) s->bytes.resize(s->pos);
  return n;
}
OPJ_BOOL J2kSeek(OPJ_OFF_T to, void* user)
{
  Sink* s = (Sink*)user;
  s->pos = (size_t)to;
  if (s->pos > s->bytes.size()) s->bytes.resize(s->pos);
  return OPJ_TRUE;
}
void Quiet(const char*, void*) {}

}  // namespace

std::vector<uint8_t> EncodeJ2k(const std::vector<uint8_t>& pixels, int w, int h, int components, int resolutions)
{
  opj_cparameters_t p;
  opj_set_default_encoder_parameters(&p);
  p.numresolution = resolutions;
  p.tcp_numlayers = 1;
  p.tcp_rates[0] = 0;  // lossless
  p.cp_disto_alloc = 1;
  p.tcp_mct = components == 3 ? 1 : 0;
  opj_image_cmptparm_t cp[3];
  for (int c = 0; c < components; c++) {
    memset(&cp[c], 0, sizeof cp[c]);
    cp[c].dx = cp[c].dy = 1, cp[c].w = (OPJ_UINT32)w, cp[c].h = (OPJ_UINT32)h, cp[c].prec = 8;
  }
  opj_image_t* img = opj_image_create((OPJ_UINT32)components, cp, components == 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
  img->x1 = (OPJ_UINT32)w, img->y1 = (OPJ_UINT32)h;
  for (int c = 0; c < components; c++)
    for (size_t i = 0; i < (size_t)w * h; i++) img->comps[c].data[i] = pixels[i * components + c];
  opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
  opj_set_info_handler(codec, Quiet, nullptr);
  opj_set_warning_handler(codec, Quiet, nullptr);
  opj_set_error_handler(codec, Quiet, nullptr);
  Sink out;
  opj_stream_t* s = opj_stream_create(65536, OPJ_FALSE);
  opj_stream_set_write_function(s, J2kWrite);
  opj_stream_set_skip_function(s, J2kSkip);
  opj_stream_set_seek_function(s, J2kSeek);
  opj_stream_set_user_data(s, &out, nullptr);
  const bool ok = opj_setup_encoder(codec, &p, img) && opj_start_compress(codec, img, s) && opj_encode(codec, s) &&
                  opj_end_compress(codec, s);
  opj_stream_destroy(s);
  opj_destroy_codec(codec);
  opj_image_destroy(img);
  if (!ok) out.bytes.clear();
  return out.bytes;
}

// ---- triangle trees ----

namespace {

struct Tri {
  int ax, ay, lx, ly, rx, ry;
};

struct GNode {
  Tri t;
  int level;
  int32_t delta;  // split height minus the mean of the base corners (damFixed)
  int32_t err;    // largest |delta| of the subtree
  int child[2];   // node indices, -1 none
  uint16_t normal;
  bool water;     // the record repeats the water level
};

struct TileGeo {
  int tx, ty, tile;
  bool normals;
};

class TreeBuilder {
 public:
  TreeBuilder(const TileGeo& g) : g_(g) {}

  int32_t H(int col, int row) const { return HeightFixed(g_.tx * kTileMetres + col * kGridStep, g_.ty * kTileMetres + row * kGridStep); }

  // A node and its subtree; children whose subtree is flat (every delta 0) are left out.
  int Build(const Tri& t, int level)
  {
    const int sx = (t.lx + t.rx) >> 1, sy = (t.ly + t.ry) >> 1;
    GNode n = {t, level, H(sx, sy) - ((H(t.lx, t.ly) + H(t.rx, t.ry)) >> 1), 0, {-1, -1}, 0, false};
    n.err = n.delta < 0 ? -n.delta : n.delta;
    if (g_.normals) n.normal = NormalIndex(g_.tx * kTileMetres + sx * kGridStep, g_.ty * kTileMetres + sy * kGridStep);
    n.water = level == 3;
    const int at = (int)nodes.size();
    nodes.push_back(n);
    if (level < kLevels) {
      for (int c = 0; c < 2; c++) {
        const bool apexLeft = ((c + level) & 1) == 0;
        Tri k = apexLeft ? Tri{sx, sy, t.ax, t.ay, t.lx, t.ly} : Tri{sx, sy, t.rx, t.ry, t.ax, t.ay};
        const int ci = Build(k, level + 1);
        if (nodes[ci].err == 0 && SubtreeFlat(ci)) {
          nodes.resize(ci);  // the last node built was this child's subtree
          continue;
        }
        nodes[at].child[c] = ci;
        if (nodes[ci].err > nodes[at].err) nodes[at].err = nodes[ci].err;
      }
    }
    return at;
  }

  bool SubtreeFlat(int i) const { return nodes[i].err == 0; }

  std::vector<GNode> nodes;

 private:
  TileGeo g_;
};

// Encodes the records of one tree into blocks.
class Packer {
 public:
  // spread: a lone child at level 4 goes to a block of its own even when it would fit
  Packer(const std::vector<GNode>& nodes, bool normals, bool spread, std::vector<Bytes>& blocks)
      : n_(nodes), normals_(normals), spread_(spread), blocks_(blocks)
  {
  }

  void PackTree(int root)
  {
    const int b = NewBlock();
    Pack(root, b, -1);
  }

 private:
  const std::vector<GNode>& n_;
  bool normals_;
  bool spread_;
  std::vector<Bytes>& blocks_;
  mutable std::vector<std::pair<int, size_t>> full_;  // by node: the parent's bound and the bytes

  int NewBlock()
  {
    blocks_.emplace_back();
    return (int)blocks_.size() - 1;
  }

  // The parts of a record before its references: at most nine bytes, made on the stack, as the
  // packing asks for them many times over to measure subtrees.
  struct HeadBytes {
    uint8_t b[9];
    size_t n = 0;
    void Put(uint32_t v, int bytes)
    {
      for (int k = 0; k < bytes; k++) b[n++] = (uint8_t)(v >> (8 * k));
    }
    size_t size() const { return n; }
  };
  HeadBytes Head(int i, int parentErr, int layout) const
  {
    const GNode& g = n_[i];
    const bool coarse = !g.water && g.delta % 4 == 0 && g.err % 4 == 0 && g.level % 3 == 0 && g.delta != 0;
    const int32_t delta = coarse ? g.delta / 4 : g.delta * 2;
    const int32_t err = coarse ? g.err / 4 : g.err * 2;
    uint8_t flags = (uint8_t)layout;
    if (coarse) flags |= 0x80;
    const bool shortDelta = delta >= -128 && delta <= 127;
    if (shortDelta) flags |= 0x10;
    HeadBytes b;
    b.Put(0, 1);
    if (g.water) {
      flags |= 0x60;
      b.Put((uint32_t)(int32_t)lround(kWaterLevel * 16), 2);
    }
    b.Put((uint32_t)delta, shortDelta ? 1 : 2);
    if (!g.water && parentErr >= 0 && g.err == parentErr) {
      flags |= 0x40;  // the parent's bound
    } else if (!g.water && err <= 255) {
      flags |= 0x20;
      b.Put((uint32_t)err, 1);
    } else {
      b.Put((uint32_t)err, 2);
    }
    if (normals_) b.Put(g.normal, 2);
    b.b[0] = flags;
    return b;
  }

  size_t RefBytes(int layout) const { return layout == 3 ? 2 : layout == 15 ? 6 : (layout >= 5 ? 3 : 0); }

  // The bytes of a subtree kept whole in one block; each node's figure is kept once found (a
  // node is always measured with its parent's bound), since every level above asks for it again.
  size_t Full(int i, int parentErr) const
  {
    if (full_.empty()) full_.assign(n_.size(), {-2, 0});
    if (full_[i].first == parentErr) return full_[i].second;
    const size_t s = Measure(i, parentErr);
    full_[i] = {parentErr, s};
    return s;
  }
  size_t Measure(int i, int parentErr) const
  {
    const GNode& g = n_[i];
    const int kids = (g.child[0] >= 0) + (g.child[1] >= 0);
    const int layout = kids == 2 ? 3 : g.child[0] >= 0 ? 1 : g.child[1] >= 0 ? 2 : 0;
    size_t s = Head(i, parentErr, layout).size() + RefBytes(layout);
    for (int c : g.child)
      if (c >= 0) s += Full(c, g.err);
    return s;
  }

  static uint32_t Ref(int block, size_t offset) { return (uint32_t)block << 14 | (uint32_t)offset; }

  void Pack(int i, int b, int parentErr)
  {
    const GNode& g = n_[i];
    const size_t room = kBlockSize - blocks_[b].size();
    const int c0 = g.child[0], c1 = g.child[1];
    auto head = [&](int layout) { return Head(i, parentErr, layout).size() + RefBytes(layout); };
    auto emit = [&](int layout, std::initializer_list<uint32_t> refs) {
      const HeadBytes h = Head(i, parentErr, layout);
      blocks_[b].insert(blocks_[b].end(), h.b, h.b + h.n);
      for (uint32_t r : refs) Put24(blocks_[b], r);
    };
    if (c0 < 0 && c1 < 0) {
      emit(0, {});
    } else if (c0 < 0 || c1 < 0) {
      const int c = c0 >= 0 ? c0 : c1;
      if (head(c0 >= 0 ? 1 : 2) + Full(c, g.err) <= room && !(spread_ && g.level == 4)) {
        emit(c0 >= 0 ? 1 : 2, {});
        Pack(c, b, g.err);
      } else {
        const int nb = NewBlock();
        emit(c0 >= 0 ? 5 : 10, {Ref(nb, 0)});
        Pack(c, nb, g.err);
      }
    } else if (head(3) + Full(c0, g.err) + Full(c1, g.err) <= room) {
      const HeadBytes h = Head(i, parentErr, 3);
      blocks_[b].insert(blocks_[b].end(), h.b, h.b + h.n);
      const size_t at = blocks_[b].size();
      Put16(blocks_[b], 0);
      const size_t start = blocks_[b].size();
      Pack(c0, b, g.err);
      const size_t skip = blocks_[b].size() - start;
      blocks_[b][at] = (uint8_t)skip, blocks_[b][at + 1] = (uint8_t)(skip >> 8);
      Pack(c1, b, g.err);
    } else if (head(11) + Full(c0, g.err) <= room) {
      const int nb = NewBlock();
      emit(11, {Ref(nb, 0)});
      Pack(c0, b, g.err);
      Pack(c1, nb, g.err);
    } else if (head(7) + Full(c1, g.err) <= room) {
      const int nb = NewBlock();
      emit(7, {Ref(nb, 0)});
      Pack(c1, b, g.err);
      Pack(c0, nb, g.err);
    } else {
      const int n0 = NewBlock(), n1 = NewBlock();
      emit(15, {Ref(n0, 0), Ref(n1, 0)});
      Pack(c0, n0, g.err);
      Pack(c1, n1, g.err);
    }
  }
};

// ---- tile records ----

struct Texture {
  uint32_t offset = 0, size = 0;
  uint16_t dim = 0, codec = 0;
};

Bytes EncodeTexture(int tx, int ty, int type, int codec, int side)
{
  const Bytes px = TexturePixels(tx, ty, type, side);
  const int comps = type == 0 ? 3 : 1;
  return codec == 2 ? EncodeJpeg(px, side, side, comps, 90) : EncodeJ2k(px, side, side, comps, 5);
}

Bytes ValidityMap(int tile)
{
  Bytes bits((size_t)N * N / 8, 0);
  for (int row = 0; row < N; row++)
    for (int col = 0; col < N; col++) {
      const bool valid = tile == 0 ? col >= 8 : (col + row) % 5 != 0;
      const size_t cell = (size_t)col + (size_t)row * N;
      if (valid) bits[cell / 8] |= (uint8_t)(0x80 >> (cell % 8));
    }
  uLongf n = compressBound(bits.size());
  Bytes z(n);
  compress2(z.data(), &n, bits.data(), bits.size(), 9);
  z.resize(n);
  return z;
}

struct Record {
  Bytes bytes;
  int32_t zMin, zMax;
};

// The trees of a tile in blocks (uncompressed, unpadded): tree 0's first.
std::vector<Bytes> Blocks(TreeBuilder& tb, const TileGeo& geo, int* tree0Blocks)
{
  const int root0 = tb.Build(Tri{0, 0, N, 0, 0, N}, 1);
  const int root1 = tb.Build(Tri{N, N, 0, N, N, 0}, 1);
  std::vector<Bytes> blocks;
  const bool spread = geo.tile % 4 == 3;
  Packer(tb.nodes, geo.normals, spread, blocks).PackTree(root0);
  *tree0Blocks = (int)blocks.size();
  Packer(tb.nodes, geo.normals, spread, blocks).PackTree(root1);
  return blocks;
}

Record TileRecord(int tx, int ty, int tile, const std::string& name, int textureSide)
{
  const TileGeo geo = {tx, ty, tile, HasNormals(tile)};
  TreeBuilder tb(geo);
  // corners counter-clockwise from the south-west: tree 0 apex 0, base 1 and 3; tree 1 apex 2
  const int cc[4][2] = {{0, 0}, {N, 0}, {N, N}, {0, N}};
  int tree0Blocks = 0;
  std::vector<Bytes> blocks = Blocks(tb, geo, &tree0Blocks);
  const int tree1Blocks = (int)blocks.size() - tree0Blocks;
  int32_t zMin = INT32_MAX, zMax = INT32_MIN;
  for (int r = 0; r <= N; r++)
    for (int c = 0; c <= N; c++) {
      const int32_t h = tb.H(c, r);
      zMin = h < zMin ? h : zMin, zMax = h > zMax ? h : zMax;
    }

  Bytes r(192, 0);
  // stage table: stage 0 the first block of each tree, stage 1 the rest
  const uint32_t stageAt = (uint32_t)r.size();
  const uint32_t w[2][6] = {{0, 0, 1, (uint32_t)tree0Blocks, 0, 1},
                            {1, 0, (uint32_t)tree0Blocks - 1, (uint32_t)tree0Blocks + 1, 0, (uint32_t)tree1Blocks - 1}};
  for (const auto& s : w) {
    Put32(r, s[0]), Put32(r, 0), Put32(r, s[2]), Put32(r, s[3]), Put32(r, 0), Put32(r, s[5]), Put32(r, 0);
  }
  // auxiliary directory: an entry of another kind on each side of the corner water levels
  const uint32_t auxAt = (uint32_t)r.size();
  Put32(r, 3);
  const size_t waterEntry = r.size() + 12;
  for (uint32_t type : {7u, 1u, 9u}) Put32(r, type), Put32(r, 0), Put32(r, 0);
  Set32(r, waterEntry + 4, (uint32_t)r.size());
  for (int i = 0; i < 4; i++) Put32(r, (uint32_t)lround(kWaterLevel * 16));
  // blocks
  const int mode = BlockMode(tile);
  const uint32_t tableAt = (uint32_t)r.size();
  if (mode == 0) {
    Put32(r, 0);
    const uint32_t area = (uint32_t)r.size();
    Set32(r, tableAt, area);
    for (Bytes& b : blocks) {
      b.resize(kBlockSize, 0);
      r.insert(r.end(), b.begin(), b.end());
    }
  } else {
    std::vector<Bytes> stored;
    for (const Bytes& b : blocks) {
      if (mode == 2) {
        stored.push_back(b);
        continue;
      }
      uLongf n = compressBound(b.size());
      Bytes z(n);
      compress2(z.data(), &n, b.data(), b.size(), 9);
      z.resize(n);
      stored.push_back(z);
    }
    const size_t table = r.size();
    r.resize(table + 4 * (stored.size() + 1));
    uint32_t at = (uint32_t)r.size();
    for (size_t i = 0; i < stored.size(); i++) {
      Set32(r, table + 4 * i, at);
      r.insert(r.end(), stored[i].begin(), stored[i].end());
      at = (uint32_t)r.size();
    }
    Set32(r, table + 4 * stored.size(), at);
  }
  // textures: colour, height map, shading, validity map
  Texture tex[3];
  for (int type = 0; type < 3; type++) {
    const int codec = type == 0 ? ColourCodec(tile) : 3 - ColourCodec(tile);
    const Bytes e = EncodeTexture(tx, ty, type, codec, textureSide);
    tex[type] = Texture{(uint32_t)r.size(), (uint32_t)e.size(), (uint16_t)textureSide, (uint16_t)codec};
    r.insert(r.end(), e.begin(), e.end());
  }
  uint32_t validityAt = 0, validitySize = 0;
  if (HasValidityMap(tile)) {
    const Bytes v = ValidityMap(tile);
    validityAt = (uint32_t)r.size(), validitySize = (uint32_t)v.size();
    r.insert(r.end(), v.begin(), v.end());
  }

  Bytes h;
  PutText(h, name, 40);
  PutF64(h, zMin / 8.0), PutF64(h, zMax / 8.0);
  for (const auto& c : cc) Put32(h, (uint32_t)c[0]), Put32(h, (uint32_t)c[1]), PutF32(h, (float)(tb.H(c[0], c[1]) / 8.0));
  Put16(h, kGridSize);
  Put8(h, kLevels), Put8(h, geo.normals ? 1 : 0);
  for (const auto& c : cc)
    Put16(h, geo.normals ? NormalIndex(tx * kTileMetres + c[0] * kGridStep, ty * kTileMetres + c[1] * kGridStep) : 0);
  Put16(h, (uint32_t)tree0Blocks), Put16(h, (uint32_t)tree1Blocks);
  Put32(h, tableAt);
  Put16(h, kBlockSize);
  Put8(h, mode == 0 ? 1 : mode == 1 ? 2 : 0);
  Put8(h, kStages);
  Put32(h, stageAt), Put32(h, auxAt);
  Put32(h, tex[0].offset), Put32(h, tex[0].size), Put16(h, tex[0].dim), Put16(h, tex[0].codec);
  Put32(h, validityAt), Put32(h, validitySize);
  Put32(h, tex[1].offset), Put32(h, tex[1].size), Put16(h, tex[1].dim), Put16(h, tex[1].codec);
  PutF32(h, (float)kHeightMapMin), PutF32(h, (float)kHeightMapMax);
  Put32(h, 0);
  Put32(h, tex[2].offset), Put32(h, tex[2].size), Put16(h, tex[2].dim), Put16(h, tex[2].codec);
  memcpy(r.data(), h.data(), 192);
  return Record{r, zMin, zMax};
}

// ---- the descriptor ----

struct TileRow {
  std::string name;
  double west, south, east, north;
  float minZ, maxZ;
  double gridStep;
  int gridSize, stages, dataSize;
  int supertile;
  uint32_t recordOffset;
};

struct SuperRow {
  double west, south, east, north;
  std::string name;
  float minZ, maxZ;
  int tileStart, tileCount, tileBase;
};

Bytes Descriptor(const char* version, double west, double south, double east, double north, double resolution,
                 const std::vector<TileRow>& tiles, const std::vector<SuperRow>& supers, int count1, int count2)
{
  Bytes d;
  Put32(d, 0x3144414C), Put32(d, 1);
  PutF64(d, west), PutF64(d, south), PutF64(d, east), PutF64(d, north);
  PutText(d, version, 8);
  PutF64(d, kOriginX), PutF64(d, kOriginY);
  PutF32(d, (float)kHeightMapMin), PutF32(d, (float)kHeightMapMax);
  PutF32(d, 0), PutF32(d, 0);
  PutF64(d, resolution);
  Put32(d, (uint32_t)tiles.size());
  Put16(d, 0x0102), Put16(d, 0x0014);  // format bits 1 and 8; content bits 2 and 4
  Put16(d, (uint32_t)count1), Put16(d, (uint32_t)count2);
  const uint32_t tileTable = 112, refTable = tileTable + 80 * (uint32_t)tiles.size(),
                 superTable = refTable + 8 * (uint32_t)tiles.size();
  Put32(d, tileTable), Put32(d, refTable), Put32(d, supers.empty() ? 0 : superTable);
  for (const TileRow& t : tiles) {
    PutText(d, t.name, 16);
    Put32(d, 0), Put32(d, 0);
    PutF64(d, t.west), PutF64(d, t.south), PutF64(d, t.east), PutF64(d, t.north);
    PutF32(d, t.minZ), PutF32(d, t.maxZ);
    PutF64(d, t.gridStep);
    Put16(d, (uint32_t)t.gridSize), Put16(d, (uint32_t)t.stages);
    Put32(d, (uint32_t)t.dataSize);
  }
  for (const TileRow& t : tiles) Put16(d, 0), Put16(d, (uint32_t)t.supertile), Put32(d, t.recordOffset);
  for (const SuperRow& s : supers) {
    Put32(d, 0), Put32(d, 0);
    PutF64(d, s.west), PutF64(d, s.south), PutF64(d, s.east), PutF64(d, s.north);
    PutText(d, s.name, 8);
    PutF32(d, s.minZ), PutF32(d, s.maxZ);
    Put16(d, (uint32_t)s.tileStart), Put16(d, (uint32_t)s.tileCount);
    Put32(d, (uint32_t)s.tileBase);
  }
  return d;
}

std::string TileName(int tile)
{
  if (tile == 0) return "LAKETILE00000000";  // all 16 characters, no terminator
  char n[17];
  snprintf(n, sizeof n, "T%03d", tile);
  return n;
}

}  // namespace

std::vector<std::vector<uint8_t>> TreeBlocks(const Options& o, int tx, int ty)
{
  const int tile = TileNumber(o, tx, ty);
  const TileGeo geo = {tx, ty, tile, HasNormals(tile)};
  TreeBuilder tb(geo);
  int tree0Blocks = 0;
  return Blocks(tb, geo, &tree0Blocks);
}

std::vector<uint8_t> RowDescriptor(const char* version, int n)
{
  std::vector<TileRow> tiles((size_t)n);
  for (int i = 0; i < n; i++) tiles[(size_t)i] = TileRow{TileName(i + 1), (double)i, 0, (double)i + 1, 1, 0, 0, 1, 2, 1, 0, 0, 0};
  return Descriptor(version, kOriginX - 1, kOriginY - 1, kOriginX + n + 1, kOriginY + 2, 1.0, tiles, {}, 0, 0);
}

bool Write(const std::string& chartsDir, const Options& o, std::string* error)
{
  const std::string dir3d = chartsDir + "/3D/";
  if (!MakeDir(chartsDir) || !MakeDir(dir3d)) return *error = "cannot make " + dir3d, false;
  if (o.wideTile && o.supertiles) return *error = "no wide tile with supertiles", false;
  const int count = o.tilesX * o.tilesY;
  std::vector<TileRow> tiles((size_t)count);
  std::vector<SuperRow> supers;
  std::vector<Bytes> superFiles;
  const double W = o.tilesX * kTileMetres, H = o.tilesY * kTileMetres;
  if (o.supertiles) {
    supers.push_back(SuperRow{-kMargin, -kMargin, W + kMargin, H + kMargin, "EMPTY", 0, 0, 0, 0, 0});
    const int per = count / 4;
    for (int q = 0; q < 4; q++) {
      const double qw = (q % 2) * W / 2, qs = (q / 2) * H / 2;
      const int base = q % 2 == 0 ? 0 : -1;  // tileStart + tileBase is the first tile either way
      const std::string nm = "ST0" + std::to_string(q);
      supers.push_back(SuperRow{qw, qs, qw + W / 2, qs + H / 2, nm, (float)kHeightMapMin, (float)kHeightMapMax,
                                q * per - base, per, base});
      superFiles.emplace_back();
    }
  }
  for (int ty = 0; ty < o.tilesY; ty++)
    for (int tx = 0; tx < o.tilesX; tx++) {
      const int t = TileNumber(o, tx, ty);
      const Record rec = TileRecord(tx, ty, t, TileName(t), o.textureSide);
      TileRow& row = tiles[(size_t)t];
      row = TileRow{TileName(t), tx * kTileMetres, ty * kTileMetres, (tx + 1) * kTileMetres, (ty + 1) * kTileMetres,
                    (float)(rec.zMin / 8.0), (float)(rec.zMax / 8.0), kGridStep, kGridSize, kStages,
                    (int)rec.bytes.size(), 0, 0};
      if (!o.supertiles) {
        if (!WriteFile(dir3d + row.name + ".dam", rec.bytes)) return *error = "cannot write " + row.name, false;
        continue;
      }
      const int q = t / (count / 4);
      row.supertile = q + 1;
      row.recordOffset = (uint32_t)superFiles[(size_t)q].size();
      superFiles[(size_t)q].insert(superFiles[(size_t)q].end(), rec.bytes.begin(), rec.bytes.end());
    }
  if (o.wideTile) {
    const Record rec = TileRecord(0, 0, count, TileName(count), o.textureSide);
    TileRow row = tiles[0];
    row.name = TileName(count), row.dataSize = (int)rec.bytes.size();
    row.west = W + kWideTileEast, row.east = W + kWideTileEast + 100, row.south = H / 2 - kWideTileReach, row.north = H / 2 + kWideTileReach;
    tiles.push_back(row);
    if (!WriteFile(dir3d + row.name + ".dam", rec.bytes)) return *error = "cannot write " + row.name, false;
  }
  for (size_t q = 0; q < superFiles.size(); q++)
    if (!WriteFile(dir3d + supers[q + 1].name + ".tdm", superFiles[q])) return *error = "cannot write a supertile", false;
  const Bytes d = Descriptor("DNV200a0", kOriginX - kMargin, kOriginY - kMargin, kOriginX + W + kMargin,
                             kOriginY + H + kMargin, kGridStep, tiles, supers, o.supertiles ? 5 : 0, o.supertiles ? 1 : 0);
  if (!WriteFile(chartsDir + "/" + o.name + ".DDS", d)) return *error = "cannot write the descriptor", false;
  if (!WriteFile(chartsDir + "/" + o.name + ".D2T", TextureLinks(o))) return *error = "cannot write the links", false;
  return true;
}

TextureLink LinkOf(const Options& o, int level, int tx, int ty)
{
  TextureLink l;
  if (level == 1) {  // one photo of the whole lake, kLinkSide pixels a tile
    l.photo = o.name + "PHOTO";
    l.left = tx * kLinkSide, l.top = (o.tilesY - 1 - ty) * kLinkSide, l.width = kLinkSide, l.height = kLinkSide;
  } else {  // a photo of 2 x 2 tiles, twice as fine
    l.photo = o.name + "Q" + std::to_string(tx / 2) + "_" + std::to_string(ty / 2);
    l.left = (tx % 2) * 2 * kLinkSide, l.top = (1 - ty % 2) * 2 * kLinkSide, l.width = l.height = 2 * kLinkSide;
  }
  return l;
}

Bytes TextureLinks(const Options& o)
{
  const int lake = o.tilesX * o.tilesY, count = lake + (o.wideTile ? 1 : 0), levels = 2;
  Bytes b;
  Put32(b, levels), Put32(b, count);
  for (int l = 1; l <= 5; l++) Put32(b, l <= levels ? 28 + (uint32_t)(l - 1) * count * 32 : 0);
  for (int l = 1; l <= levels; l++) {
    const size_t table = b.size();
    b.resize(table + (size_t)count * 32, 0);
    for (int ty = 0; ty < o.tilesY; ty++)
      for (int tx = 0; tx < o.tilesX; tx++) {
        const TextureLink k = LinkOf(o, l, tx, ty);
        const size_t at = table + (size_t)TileNumber(o, tx, ty) * 32;
        memcpy(&b[at], k.photo.data(), k.photo.size() < 16 ? k.photo.size() : 16);
        Bytes rect;
        for (int v : {k.left, k.top, k.width, k.height}) Put32(rect, (uint32_t)v);
        memcpy(&b[at + 16], rect.data(), 16);
        if (o.wideTile && tx == 0 && ty == 0) memcpy(&b[table + (size_t)lake * 32], &b[at], 32);
      }
  }
  return b;
}

}  // namespace gen_terrain

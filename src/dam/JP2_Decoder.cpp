// JPEG 2000 decoding over OpenJPEG (see the header). Every decode makes a codec of its own over
// the read function: OpenJPEG's codec serves one decode area only.
#include "JP2_Decoder.h"
#include "l_bytes.h"

#include <string.h>

#include <openjpeg.h>

// The decoder keeps a coding record of some kilobytes for every tile of the grid from the header
// on, so a header that declares tens of thousands of tiles costs a hundred megabytes zeroed at
// each read of it: a picture the unit reads has a few tiles at most.
enum { MAX_SIDE = 65536, MAX_TILES = 1024, MAX_COMPONENTS = 4 };
// OpenJPEG holds every decoded sample as 32 bits: regions are bounded to what a texture or a
// load buffer could take.
static const U64 MAX_REGION_SAMPLES = (U64)16 << 20;

// What a handle remembers between calls: the caller's functions, the picture's description taken
// once at the start, and the settings for the next decode. No codec or samples are kept here. The
// block comes from mallocFn and goes back through freeFn.
struct JP2_Decomp {
  JP2_MallocFn mallocFn;
  JP2_FreeFn freeFn;
  JP2_ReadFn readFn;
  void* readParam;
  U32 size;
  OPJ_CODEC_FORMAT format;
  // Edges on the JPEG 2000 reference grid, x1 and y1 exclusive; the origin need not be 0, so the
  // width is x1 - x0.
  U32 x0, y0, x1, y1;
  U32 components;
  U32 prec[MAX_COMPONENTS];
  U32 sgnd[MAX_COMPONENTS];
  S32 colour;
  U32 tdx, tdy, tw, th;
  // The fewest resolutions of any component, so that a permitted reduction exists in all of them.
  U32 levels;
  // A divisor (1, 2, 4, ...), not an exponent.
  S32 reduction;
  JP2_WriteFn writeFn;
  void* writeParam;
};

typedef struct {
  JP2_ReadFn readFn;
  void* param;
  U32 size;
  U64 pos;
} Source;

static bool s_readAt(const JP2_Decomp* h, U64 offset, U8* dst, U32 n)
{
  // The sum is formed in 64 bits, so an offset near the 32-bit limit cannot wrap past the test.
  if (offset + n > h->size) return false;
  return h->readFn(dst, (U32)offset, n, h->readParam) == (S32)n;
}

// Where the codestream begins: 0 for a codestream, the contents of the jp2c box of a JP2 file.
static bool s_codestream(JP2_Decomp* h, U64* at)
{
  U8 b[16];
  if (!s_readAt(h, 0, b, 12)) return false;
  static const U8 jp2[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
  if (b[0] == 0xFF && b[1] == 0x4F && b[2] == 0xFF && b[3] == 0x51) {
    h->format = OPJ_CODEC_J2K, *at = 0;
    return true;
  }
  if (memcmp(b, jp2, 12) != 0) return false;
  h->format = OPJ_CODEC_JP2;
  U64 off = 0;
  // Walks the boxes by their lengths: the 12-byte signature box at 0 leads to the next header at
  // 12. The box limit bounds the number of reads on a file made of tiny boxes.
  for (int box = 0; box < 256 && off + 8 <= h->size; box++) {
    if (!s_readAt(h, off, b, 8)) return false;
    // A length of 1 means that a 64-bit length follows the type, making the header 16 bytes; 0
    // means that the box runs to the end of the data.
    U64 len = L_BYTES_u32GetBE(b), head = 8;
    if (len == 1) {
      if (!s_readAt(h, off + 8, b + 8, 8)) return false;
      len = (U64)L_BYTES_u32GetBE(b + 8) << 32 | L_BYTES_u32GetBE(b + 12), head = 16;
    } else if (len == 0) {
      len = h->size - off;
    }
    if (memcmp(b + 4, "jp2c", 4) == 0) {
      *at = off + head;
      return true;
    }
    // A length shorter than its own header would set the next step inside this header.
    if (len < head) return false;
    off += len;
  }
  return false;
}

// The picture's size, tiling and components from its SIZ marker, before OpenJPEG sees it.
static bool s_checkSiz(JP2_Decomp* h, U64 at)
{
  // Covers the start marker (2 bytes), the SIZ marker, its length and capabilities (6), eight
  // 32-bit fields from offset 8 and the component count at 40.
  U8 s[42];
  if (!s_readAt(h, at, s, sizeof s) || L_BYTES_u16GetBE(s) != 0xFF4F || L_BYTES_u16GetBE(s + 2) != 0xFF51) return false;
  const U32 xsiz = L_BYTES_u32GetBE(s + 8), ysiz = L_BYTES_u32GetBE(s + 12), xo = L_BYTES_u32GetBE(s + 16), yo = L_BYTES_u32GetBE(s + 20);
  const U32 xt = L_BYTES_u32GetBE(s + 24), yt = L_BYTES_u32GetBE(s + 28), xto = L_BYTES_u32GetBE(s + 32), yto = L_BYTES_u32GetBE(s + 36);
  const U32 csiz = L_BYTES_u16GetBE(s + 40);
  // The ordering tests come first so that the unsigned subtractions after them cannot wrap.
  if (xsiz <= xo || ysiz <= yo || xsiz - xo > MAX_SIDE || ysiz - yo > MAX_SIDE) return false;
  if (xt == 0 || yt == 0 || xto > xo || yto > yo || csiz < 1 || csiz > MAX_COMPONENTS) return false;
  // Tiles are counted from the tile origin and rounded up: 5000 columns in tiles of 1024 give
  // (5000 + 1023) / 1024 = 5. Each count stays below 2^32, so their product fits 64 bits.
  const U64 tw = ((U64)xsiz - xto + xt - 1) / xt, th = ((U64)ysiz - yto + yt - 1) / yt;
  return tw * th <= MAX_TILES;
}

static void s_quiet(const char*, void*) {}

static OPJ_SIZE_T s_read(void* buffer, OPJ_SIZE_T n, void* user)
{
  Source* s = (Source*)user;
  // OpenJPEG takes -1, not 0, as the end of the stream.
  if (s->pos >= s->size || n == 0) return (OPJ_SIZE_T)-1;
  const U64 want = n < s->size - s->pos ? n : s->size - s->pos;
  const S32 got = s->readFn((U8*)buffer, (U32)s->pos, (U32)want, s->param);
  if (got <= 0) return (OPJ_SIZE_T)-1;
  // A short read is accepted here, unlike in s_readAt; the position moves only by what arrived.
  s->pos += (U32)got;
  return (OPJ_SIZE_T)got;
}

static OPJ_OFF_T s_skip(OPJ_OFF_T n, void* user)
{
  Source* s = (Source*)user;
  if (n < 0 && (U64)(-n) > s->pos) return -1;
  const U64 to = (U64)((OPJ_OFF_T)s->pos + n);
  // A skip past the end parks at the end but still reports the full distance; the next s_read then
  // returns -1.
  s->pos = to > s->size ? s->size : to;
  return n;
}

static OPJ_BOOL s_seek(OPJ_OFF_T to, void* user)
{
  Source* s = (Source*)user;
  // Seeking exactly to the end is allowed.
  if (to < 0 || (U64)to > s->size) return OPJ_FALSE;
  s->pos = (U64)to;
  return OPJ_TRUE;
}

typedef struct {
  // The stream holds a pointer to this member, so a Session must not be copied or moved between
  // s_open and s_close.
  Source src;
  opj_stream_t* stream;
  opj_codec_t* codec;
  opj_image_t* image;
} Session;

// Accepts a partly opened or zeroed session and clears the pointers, so a second close does
// nothing. JP2_Decompress_Start relies on this when s_open has already cleaned up.
static void s_close(Session* s)
{
  if (s->image) opj_image_destroy(s->image);
  if (s->codec) opj_destroy_codec(s->codec);
  if (s->stream) opj_stream_destroy(s->stream);
  s->image = nullptr, s->codec = nullptr, s->stream = nullptr;
}

// A codec over the data with its header read.
static bool s_open(const JP2_Decomp* h, Session* s)
{
  *s = Session{{h->readFn, h->readParam, h->size, 0}, nullptr, nullptr, nullptr};
  s->stream = opj_stream_create(65536, OPJ_TRUE);
  s->codec = opj_create_decompress(h->format);
  if (!s->stream || !s->codec) return s_close(s), false;
  opj_stream_set_read_function(s->stream, s_read);
  opj_stream_set_skip_function(s->stream, s_skip);
  opj_stream_set_seek_function(s->stream, s_seek);
  // No release function is given because the source belongs to the Session, not to the stream.
  opj_stream_set_user_data(s->stream, &s->src, nullptr);
  opj_stream_set_user_data_length(s->stream, h->size);
  opj_set_info_handler(s->codec, s_quiet, nullptr);
  opj_set_warning_handler(s->codec, s_quiet, nullptr);
  opj_set_error_handler(s->codec, s_quiet, nullptr);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  if (!opj_setup_decoder(s->codec, &params) || !opj_read_header(s->stream, s->codec, &s->image)) return s_close(s), false;
  return true;
}

// Only labels the colour space; samples are delivered without conversion here.
static S32 s_colour(const opj_image_t* img)
{
  switch (img->color_space) {
    case OPJ_CLRSPC_GRAY: return JP2_COLOUR_GREY;
    case OPJ_CLRSPC_SRGB: return JP2_COLOUR_SRGB;
    case OPJ_CLRSPC_UNKNOWN:
    case OPJ_CLRSPC_UNSPECIFIED:  // a bare codestream: by its components, as viewers take it
      return img->numcomps <= 2 ? JP2_COLOUR_GREY : JP2_COLOUR_SRGB;
    default: return JP2_COLOUR_OTHER;
  }
}

static bool s_describe(JP2_Decomp* h, Session* s)
{
  const opj_image_t* img = s->image;
  if (img->numcomps < 1 || img->numcomps > MAX_COMPONENTS || img->x1 <= img->x0 || img->y1 <= img->y0) return false;
  h->x0 = img->x0, h->y0 = img->y0, h->x1 = img->x1, h->y1 = img->y1;
  h->components = img->numcomps;
  for (U32 c = 0; c < img->numcomps; c++) {
    // Keeps the shifts in s_deliver within range.
    if (img->comps[c].prec < 1 || img->comps[c].prec > 16) return false;
    h->prec[c] = img->comps[c].prec, h->sgnd[c] = img->comps[c].sgnd;
  }
  h->colour = s_colour(img);
  opj_codestream_info_v2_t* info = opj_get_cstr_info(s->codec);
  if (!info) return false;
  h->tdx = info->tdx, h->tdy = info->tdy, h->tw = info->tw, h->th = info->th;
  // 32 stands for "no component seen": if the coding details are absent it survives the loop and
  // the last test refuses the picture.
  h->levels = 32;
  for (U32 c = 0; c < info->nbcomps && info->m_default_tile_info.tccp_info; c++)
    if (info->m_default_tile_info.tccp_info[c].numresolutions < h->levels)
      h->levels = info->m_default_tile_info.tccp_info[c].numresolutions;
  opj_destroy_cstr_info(&info);
  return h->levels >= 1 && h->levels < 32;
}

int JP2_Decompress_Start(JP2_Decomp** handle, JP2_MallocFn mallocFn, JP2_FreeFn freeFn, JP2_ReadFn readFn,
                         void* readParam, U32 size)
{
  *handle = nullptr;
  if (!mallocFn || !freeFn || !readFn) return JP2_ERROR;
  JP2_Decomp* h = (JP2_Decomp*)mallocFn(sizeof(JP2_Decomp));
  if (!h) return JP2_ERROR;
  // Leaves writeFn null, which makes s_decode refuse until the caller has set one.
  memset(h, 0, sizeof *h);
  h->mallocFn = mallocFn, h->freeFn = freeFn, h->readFn = readFn, h->readParam = readParam, h->size = size;
  h->reduction = 1;
  U64 at = 0;
  Session s = {};
  // The order matters: the box walk finds the codestream, the size check bounds it, and only then
  // does OpenJPEG read the header.
  bool ok = s_codestream(h, &at) && s_checkSiz(h, at) && s_open(h, &s);
  ok = ok && s_describe(h, &s);
  s_close(&s);
  if (!ok) {
    freeFn(h);
    return JP2_ERROR;
  }
  *handle = h;
  return JP2_OK;
}

int JP2_Decompress_GetProp(JP2_Decomp* h, int prop, intptr_t* value, int component, int)
{
  if (!h || !value) return JP2_ERROR;
  const bool comp = component >= 0 && (U32)component < h->components;
  // A picture held in one tile that covers it reports 0 tiles; one split into two reports 2.
  const bool tiled = h->tw * h->th > 1 || h->tdx < h->x1 - h->x0 || h->tdy < h->y1 - h->y0;
  switch (prop) {
    // Width and height are those of the full picture, whatever reduction is set.
    case JP2_PROP_WIDTH: *value = h->x1 - h->x0; break;
    case JP2_PROP_HEIGHT: *value = h->y1 - h->y0; break;
    case JP2_PROP_COMPONENTS: *value = h->components; break;
    case JP2_PROP_BITDEPTH:
      if (!comp) return JP2_ERROR;
      *value = h->prec[component];
      break;
    case JP2_PROP_SIGNED:
      if (!comp) return JP2_ERROR;
      *value = h->sgnd[component];
      break;
    case JP2_PROP_TILE_WIDTH: *value = h->tdx; break;
    case JP2_PROP_TILE_HEIGHT: *value = h->tdy; break;
    case JP2_PROP_TILES: *value = tiled ? (intptr_t)(h->tw * h->th) : 0; break;
    case JP2_PROP_COLOURSPACE: *value = h->colour; break;
    case JP2_PROP_REDUCTION: *value = h->reduction; break;
    case JP2_PROP_LEVELS: *value = h->levels; break;
    default: return JP2_ERROR;
  }
  return JP2_OK;
}

int JP2_Decompress_SetProp(JP2_Decomp* h, int prop, intptr_t value)
{
  if (!h) return JP2_ERROR;
  switch (prop) {
    case JP2_PROP_REDUCTION:
      // Only the range is checked here; a value such as 3 is stored and refused later by s_decode.
      if (value < 1 || value > (1 << 30)) return JP2_ERROR;
      h->reduction = (S32)value;
      return JP2_OK;
    case JP2_PROP_WRITE_FN: h->writeFn = (JP2_WriteFn)value; return JP2_OK;
    case JP2_PROP_WRITE_PARAM: h->writeParam = (void*)value; return JP2_OK;
    default: return JP2_ERROR;
  }
}

static U32 s_ceilDiv(U32 a, U32 b) { return (U32)(((U64)a + b - 1) / b); }

// Hands every decoded row of every component to the write function as bytes.
static bool s_deliver(const JP2_Decomp* h, const opj_image_t* img)
{
  U8* row = nullptr;
  U32 rowCap = 0;
  bool ok = true;
  for (U32 c = 0; c < img->numcomps && ok; c++) {
    const opj_image_comp_t& cp = img->comps[c];
    if (!cp.data) return h->freeFn(row), false;
    // Components may differ in width, so the buffer grows when a wider one comes.
    if (cp.w > rowCap) {
      h->freeFn(row);
      row = (U8*)h->mallocFn(cp.w);
      rowCap = row ? cp.w : 0;
      if (!row) return false;
    }
    // Signed samples are moved up to start at 0: at 12 bits, -2048 becomes 0 and 2047 becomes
    // 4095, which the shift by 4 turns into 255. Depths below 8 bits are not stretched, so a 1-bit
    // sample stays 0 or 1.
    const S32 adjust = cp.sgnd ? 1 << (cp.prec - 1) : 0;
    const U32 shift = cp.prec > 8 ? cp.prec - 8 : 0;
    for (U32 y = 0; y < cp.h && ok; y++) {
      const OPJ_INT32* in = cp.data + (U64)y * cp.w;
      for (U32 x = 0; x < cp.w; x++) {
        const S32 v = (in[x] + adjust) >> shift;
        row[x] = (U8)(v < 0 ? 0 : v > 255 ? 255 : v);
      }
      ok = h->writeFn(row, (S32)c, y, 0, cp.w, h->writeParam) == 0;
    }
  }
  h->freeFn(row);
  return ok;
}

// The rectangle is in pixels of the reduced picture, relative to its top left corner, with right
// and bottom exclusive.
static int s_decode(JP2_Decomp* h, S32 left, S32 top, S32 right, S32 bottom, bool whole)
{
  const S32 r = h->reduction;
  // The bit test passes powers of two only, so the trailing zero count below is the exact number
  // of halvings: 4 gives 2.
  if (!h->writeFn || r < 1 || (r & (r - 1)) != 0) return JP2_ERROR;
  const U32 level = (U32)__builtin_ctz((U32)r);
  // With 6 resolutions the largest divisor is 32, level 5.
  if (level >= h->levels) return JP2_ERROR;
  // Both edges are rounded up separately, as the format does: from 1 to 10 at divisor 4 this gives
  // 3 - 1 = 2 columns, where rounding the width 9 would give 3.
  const U32 rw = s_ceilDiv(h->x1, (U32)r) - s_ceilDiv(h->x0, (U32)r), rh = s_ceilDiv(h->y1, (U32)r) - s_ceilDiv(h->y0, (U32)r);
  if (whole) left = 0, top = 0, right = (S32)rw, bottom = (S32)rh;
  if (left < 0 || top < 0 || right <= left || bottom <= top || (U32)right > rw || (U32)bottom > rh) return JP2_ERROR;
  // Checked before a codec is made, so an oversized request costs no decoding.
  if ((U64)(right - left) * (U64)(bottom - top) * h->components > MAX_REGION_SAMPLES) return JP2_ERROR;
  Session s = {};
  if (!s_open(h, &s)) return JP2_ERROR;
  bool ok = opj_set_decoded_resolution_factor(s.codec, level);
  if (ok && !whole) {
    // The decode area is wanted in full-size grid coordinates, so the reduced ones are scaled back
    // up.
    const U64 fx0 = h->x0 + (U64)left * r, fy0 = h->y0 + (U64)top * r;
    // Rounding can overshoot: 1001 columns at divisor 4 make 251, and 251 * 4 = 1004 is cut back
    // to 1001.
    const U64 fx1 = h->x0 + (U64)right * r < h->x1 ? h->x0 + (U64)right * r : h->x1;
    const U64 fy1 = h->y0 + (U64)bottom * r < h->y1 ? h->y0 + (U64)bottom * r : h->y1;
    ok = opj_set_decode_area(s.codec, s.image, (OPJ_INT32)fx0, (OPJ_INT32)fy0, (OPJ_INT32)fx1, (OPJ_INT32)fy1);
  }
  ok = ok && opj_decode(s.codec, s.stream, s.image) && opj_end_decompress(s.codec, s.stream);
  // Delivery starts after the whole decode has succeeded, so a decoding error hands over no rows;
  // a refusal by the write function can leave some already delivered.
  ok = ok && s_deliver(h, s.image);
  s_close(&s);
  return ok ? JP2_OK : JP2_ERROR;
}

int JP2_Decompress_Image(JP2_Decomp* h) { return h ? s_decode(h, 0, 0, 0, 0, true) : JP2_ERROR; }

int JP2_Decompress_Region(JP2_Decomp* h, S32 left, S32 top, S32 right, S32 bottom)
{
  return h ? s_decode(h, left, top, right, bottom, false) : JP2_ERROR;
}

int JP2_Decompress_End(JP2_Decomp* h)
{
  if (h) h->freeFn(h);
  return JP2_OK;
}

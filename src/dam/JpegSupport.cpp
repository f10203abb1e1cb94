// JPEG over memory buffers (see the header).
#include "JpegSupport.h"

#include <string.h>

// The library keeps a whole progressive picture's coefficients in memory: larger pictures than
// any card texture or tile are refused before it asks for them.
static const U64 JPEG_MAX_PIXELS = 4096u * 4096u;

// The library expects error_exit never to return, so this jumps to the setjmp of the JpegCompress
// or JpegSupport_Decompress call in progress, which destroys the codec and reports 0. The cast
// holds because pub is the first member of JpegErrorMgr.
static void s_errorExit(j_common_ptr cinfo)
{
  JpegErrorMgr* err = (JpegErrorMgr*)cinfo->err;
  longjmp(err->jump, 1);
}

// Nothing is printed, and since the library's own emit_message keeps the warning count,
// num_warnings stays 0 too.
static void s_noMessage(j_common_ptr) {}
static void s_noEmit(j_common_ptr, int) {}

struct jpeg_error_mgr* JpegSupport_ErrorMgr(JpegErrorMgr* err)
{
  // The defaults go in first: jpeg_std_error fills these handlers as well and would undo the three
  // set below.
  jpeg_std_error(&err->pub);
  err->pub.error_exit = s_errorExit;
  err->pub.output_message = s_noMessage;
  err->pub.emit_message = s_noEmit;
  return &err->pub;
}

static void s_srcInit(j_decompress_ptr) {}
static void s_srcTerm(j_decompress_ptr) {}

// Called when the data has run out. It returns TRUE with the two-byte end marker each time, so the
// library never suspends here; the bytes live in the source record, which must outlast the decode.
static boolean s_srcFill(j_decompress_ptr cinfo)
{
  JpegMemSource* src = (JpegMemSource*)cinfo->src;
  src->eoi[0] = 0xFF, src->eoi[1] = JPEG_EOI;
  src->pub.next_input_byte = src->eoi;
  src->pub.bytes_in_buffer = 2;
  return TRUE;
}

static void s_srcSkip(j_decompress_ptr cinfo, long n)
{
  if (n <= 0) return;
  jpeg_source_mgr* pub = cinfo->src;
  // A skip past the end stops at it: 500 bytes asked with 120 left consume 120, and the next read
  // gets the marker from s_srcFill.
  const size_t k = (size_t)n < pub->bytes_in_buffer ? (size_t)n : pub->bytes_in_buffer;
  pub->next_input_byte += k;
  pub->bytes_in_buffer -= k;
}

void jpeg_mem_src(j_decompress_ptr cinfo, JpegMemSource* src)
{
  src->pub.init_source = s_srcInit;
  src->pub.fill_input_buffer = s_srcFill;
  src->pub.skip_input_data = s_srcSkip;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = s_srcTerm;
  src->pub.next_input_byte = src->data;
  src->pub.bytes_in_buffer = src->data != nullptr ? src->size : 0;
  cinfo->src = &src->pub;
}

static void s_destInit(j_compress_ptr) {}
// FALSE asks the library to suspend, as the buffer can be neither emptied nor grown.
static boolean s_destFull(j_compress_ptr) { return FALSE; }

static void s_destTerm(j_compress_ptr cinfo)
{
  JpegMemDest* d = (JpegMemDest*)cinfo->dest;
  d->written = d->capacity - d->pub.free_in_buffer;
}

void jpeg_to_mem_dest(j_compress_ptr cinfo, JpegMemDest* dest)
{
  dest->pub.init_destination = s_destInit;
  dest->pub.empty_output_buffer = s_destFull;
  dest->pub.term_destination = s_destTerm;
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = dest->capacity;
  dest->written = 0;
  cinfo->dest = &dest->pub;
}

int JpegCompress(JpegJob* job)
{
  if (job->width <= 0 || job->height <= 0 || (job->components != 1 && job->components != 3)) return 0;
  // Computed in 64 bits so that huge sizes cannot wrap in the input check; 640 x 480 in 3
  // components has rows of 1920 bytes and needs 921600 in all.
  const U64 row = (U64)job->width * (U64)job->components;
  if (job->input == nullptr || row * (U64)job->height > job->inputSize || job->output == nullptr) return 0;
  jpeg_compress_struct cinfo;
  // Zeroed before anything can fail, since jpeg_destroy_compress may run before
  // jpeg_create_compress has finished.
  memset(&cinfo, 0, sizeof cinfo);
  JpegErrorMgr err;
  JpegMemDest dest = {};
  cinfo.err = JpegSupport_ErrorMgr(&err);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return 0;
  }
  jpeg_create_compress(&cinfo);
  cinfo.image_width = (JDIMENSION)job->width;
  cinfo.image_height = (JDIMENSION)job->height;
  cinfo.input_components = job->components;
  cinfo.in_color_space = job->components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // Picks its defaults from in_color_space, so that must be set first; the settings below then
  // override them.
  jpeg_set_defaults(&cinfo);
  cinfo.data_precision = 8;
  cinfo.optimize_coding = TRUE;
  cinfo.dct_method = JDCT_FLOAT;
  jpeg_default_colorspace(&cinfo);
  jpeg_set_quality(&cinfo, job->quality, TRUE);
  dest.buffer = (U8*)job->output;
  dest.capacity = job->outputCapacity;
  jpeg_to_mem_dest(&cinfo, &dest);
  jpeg_start_compress(&cinfo, TRUE);
  const U8* in = (const U8*)job->input;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = (JSAMPROW)(in + (U64)cinfo.next_scanline * row);
    if (jpeg_write_scanlines(&cinfo, &r, 1) != 1) {  // the buffer is full: it never empties
      jpeg_destroy_compress(&cinfo);
      return 0;
    }
  }
  // With optimised Huffman tables the coded data is written here, after all rows are in. A buffer
  // that fills now is a fatal library error and comes back through setjmp as 0.
  jpeg_finish_compress(&cinfo);
  job->outputSize = (U32)dest.written;
  jpeg_destroy_compress(&cinfo);
  return 1;
}

// The job's input as the decompressor's source, and the stream's header read.
static void s_readHeader(j_decompress_ptr cinfo, const JpegJob* job, JpegMemSource* src)
{
  src->data = (const U8*)job->input;
  src->size = job->inputSize;
  jpeg_mem_src(cinfo, src);
  jpeg_read_header(cinfo, TRUE);
}

int JpegDecompress(JpegJob* job)
{
  if (job->width <= 0 || job->output == nullptr) return 0;
  return JpegSupport_Decompress([job](j_decompress_ptr cinfo) {
    JpegMemSource src = {};
    s_readHeader(cinfo, job, &src);
    if (cinfo->num_components != job->components || cinfo->image_width == 0 ||
        (U64)cinfo->image_width * cinfo->image_height > JPEG_MAX_PIXELS)
      return 0;
    // Asks for job width over stream width: 256 from a 1024-wide picture is 1/4. The library
    // settles on a scale it supports, so the capacity check uses its computed size and not
    // job->width.
    cinfo->scale_num = (unsigned)job->width;
    cinfo->scale_denom = cinfo->image_width;
    cinfo->dither_mode = JDITHER_NONE;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = TRUE;
    cinfo->do_block_smoothing = TRUE;
    jpeg_calc_output_dimensions(cinfo);
    const U64 line = (U64)cinfo->output_width * (U64)cinfo->output_components;
    if (line * cinfo->output_height > job->outputCapacity) return 0;
    return JpegSupport_ReadLines(cinfo, (U8*)job->output, line);
  });
}

int JpegSupport_ReadLines(j_decompress_ptr cinfo, U8* out, U64 line)
{
  jpeg_start_decompress(cinfo);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW r = out + (U64)cinfo->output_scanline * line;
    if (jpeg_read_scanlines(cinfo, &r, 1) != 1) break;
  }
  jpeg_finish_decompress(cinfo);
  return 1;
}

int JpegGetInfo(JpegJob* job)
{
  return JpegSupport_Decompress([job](j_decompress_ptr cinfo) {
    JpegMemSource src = {};
    s_readHeader(cinfo, job, &src);
    // Reached only once the header was read; on failure the job keeps its old values.
    job->width = (S32)cinfo->image_width;
    job->height = (S32)cinfo->image_height;
    job->components = cinfo->num_components;
    return 1;
  });
}

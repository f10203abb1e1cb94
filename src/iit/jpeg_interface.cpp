// JPEG adapters of the image toolkit (see the header).
#include "jpeg_interface.h"

#include <stdio.h>
#include <string.h>

#include "hp_path.h"

namespace {

// Pictures whose coefficients the library would hold beyond this are refused at the header.
const U64 kMaxPixels = 8192u * 8192u;

// Reads JPEG headers and decodes whole or scaled pictures from a file or from memory into the
// job's buffer. The public functions differ mainly in the Settings they choose: file forms go
// through s_file, which opens and closes the file, and memory forms call s_decode or s_info
// directly. s_decode checks the header against the job, applies the scale, and compares the output
// size with the capacity before it reads a line.
struct Settings {
  bool matchSize;   // the header's width and height must be the job's
  bool fullCheck;   // capacity against the header's whole size, else the library's output size
  int num, denom;   // scale, 0: none
  bool smoothing;
};

// The decompressor reads the file f, or the job's input when there is none.
void s_source(j_decompress_ptr cinfo, FILE* f, const JpegJob* job, JpegMemSource* src)
{
  if (f != nullptr) {
    jpeg_stdio_src(cinfo, f);
  } else {
    src->data = (const U8*)job->input;
    // A null input counts as empty, whatever inputSize says.
    src->size = job->input != nullptr ? job->inputSize : 0;
    jpeg_mem_src(cinfo, src);
  }
}

// One decode from a file (f) or the job's input; 1 or 0.
int s_decode(FILE* f, JpegJob* job, const Settings& s)
{
  if (job->output == nullptr) return 0;
  return JpegSupport_Decompress([f, job, &s](j_decompress_ptr cinfo) {
    JpegMemSource src = {};
    s_source(cinfo, f, job, &src);
    jpeg_read_header(cinfo, TRUE);
    // job->components must be set before decoding, for instance by one of the info calls. The
    // pixel limit applies to the header's size, so a small scale does not get a larger picture
    // through.
    bool ok = cinfo->num_components == job->components && cinfo->image_width > 0 &&
              (U64)cinfo->image_width * cinfo->image_height <= kMaxPixels;
    if (ok && s.matchSize) ok = (S64)cinfo->image_width == job->width && (S64)cinfo->image_height == job->height;
    // A denominator of 0 or less means no scaling, while a numerator of 0 or less with a real
    // denominator is refused.
    if (ok && s.denom > 0) {
      if (s.num <= 0) {
        ok = false;
      } else {
        cinfo->scale_num = (unsigned)s.num;
        // The ratio stops at one eighth, the library's smallest reduction: 1/16 becomes 1/8, and
        // 2/32 becomes 2/16.
        cinfo->scale_denom = (unsigned)(s.denom > 8 * s.num ? 8 * s.num : s.denom);
      }
    }
    if (!ok) return 0;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = TRUE;
    cinfo->do_block_smoothing = s.smoothing ? TRUE : FALSE;
    if (!s.smoothing) cinfo->dither_mode = JDITHER_NONE;
    // Works out the output size from the scale set above, so it must follow the scale and come
    // before the capacity test.
    jpeg_calc_output_dimensions(cinfo);
    const U64 line = (U64)cinfo->output_width * (U64)cinfo->output_components;
    const U64 need =
        s.fullCheck ? (U64)cinfo->image_width * cinfo->image_height * cinfo->num_components : line * cinfo->output_height;
    // At half scale a 1000 x 600 picture with 3 components needs 1500 x 300 = 450000 bytes; with
    // fullCheck the header's whole size counts. The second test covers output whose components
    // differ from the header's.
    if (need > job->outputCapacity || line * cinfo->output_height > job->outputCapacity) return 0;
    return JpegSupport_ReadLines(cinfo, (U8*)job->output, line);
  });
}

int s_info(FILE* f, JpegJob* job)
{
  return JpegSupport_Decompress([f, job](j_decompress_ptr cinfo) {
    JpegMemSource src = {};
    s_source(cinfo, f, job, &src);
    const int rc = jpeg_read_header(cinfo, TRUE) == JPEG_HEADER_OK;
    // The job is filled only once the header has been read, so a failure leaves its old values.
    if (rc) job->width = (S32)cinfo->image_width, job->height = (S32)cinfo->image_height, job->components = cinfo->num_components;
    return rc;
  });
}

int s_file(const char* fileName, JpegJob* job, const Settings* s)
{
  if (fileName == nullptr || fileName[0] == 0) return 0;
  FILE* f = fopen(HP_Path(fileName).c_str(), "rb");
  if (f == nullptr) return 0;
  // Without settings only the header is read. Both paths return here, so the file is closed once.
  const int rc = s != nullptr ? s_decode(f, job, *s) : s_info(f, job);
  fclose(f);
  return rc;
}

const Settings kWhole = {true, true, 0, 0, true};

}  // namespace

int JpegGetFileInfo(const char* fileName, JpegJob* job) { return s_file(fileName, job, nullptr); }
int JpegFileDecompress(const char* fileName, JpegJob* job) { return s_file(fileName, job, &kWhole); }

int JpegFileDecompressScale(const char* fileName, JpegJob* job, int num, int denom)
{
  // The job's width and height are not compared, as the scaled output has a size of its own.
  const Settings s = {false, false, num, denom, true};
  return s_file(fileName, job, &s);
}

int JpegMemGetInfo(JpegJob* job) { return s_info(nullptr, job); }
int JpegMemDecompress(JpegJob* job) { return s_decode(nullptr, job, kWhole); }

int JpegMemDecompressScale(JpegJob* job, int num, int denom)
{
  const Settings s = {false, false, num, denom, true};
  return s_decode(nullptr, job, s);
}

void iit_jpeg_mem_src(j_decompress_ptr cinfo, JpegMemSource* src) { jpeg_mem_src(cinfo, src); }

int TJpegDecompressScale(JpegJob* job, int num, int denom)
{
  const Settings s = {false, false, num, denom, false};
  return s_decode(nullptr, job, s);
}

int TJpegDecompress(JpegJob* job)
{
  // The size must match as in JpegMemDecompress, but block smoothing is off and the capacity is
  // held against the library's output size.
  const Settings s = {true, false, 0, 0, false};
  return s_decode(nullptr, job, s);
}

int TJpegGetInfo(JpegJob* job) { return s_info(nullptr, job); }
int TJpegCompress(JpegJob* job) { return JpegCompress(job); }
void tpg_jpeg_mem_src(j_decompress_ptr cinfo, JpegMemSource* src) { jpeg_mem_src(cinfo, src); }
void tpg_jpeg_to_mem_dest(j_compress_ptr cinfo, JpegMemDest* dest) { jpeg_to_mem_dest(cinfo, dest); }

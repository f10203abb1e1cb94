// JPEG adapters of the image toolkit over the terrain library's codec glue: the JPEG reader's
// whole-picture decoding from a file (board path) or memory, the tiled-picture decoder's scaled
// decoding of a tile's stream, header reading and compressing. Every failure of the library
// (a damaged stream, a header that does not match the job, too small an output) gives 0 with the
// library's state destroyed and the file closed; a cut stream ends as a whole picture.
#pragma once

#include "JpegSupport.h"
#include "l_types.h"

// The JPEG reader: header into width, height and components; the whole picture, which must
// have the job's width, height and components and fit outputCapacity. Scale forms check only
// the components.
int JpegGetFileInfo(const char* fileName, JpegJob* job);
int JpegFileDecompress(const char* fileName, JpegJob* job);
int JpegFileDecompressScale(const char* fileName, JpegJob* job, int num, int denom);
int JpegMemGetInfo(JpegJob* job);
int JpegMemDecompress(JpegJob* job);
int JpegMemDecompressScale(JpegJob* job, int num, int denom);
// The memory source of the decoders above: an end-of-image marker once the data is used up.
void iit_jpeg_mem_src(j_decompress_ptr cinfo, JpegMemSource* src);

// The tiled-picture decoder: a tile's stream at num / denom (denominators above 8 decode at
// 8), no block smoothing; 0 when its components differ from the job's or the library's output
// does not fit outputCapacity.
int TJpegDecompressScale(JpegJob* job, int num, int denom);
int TJpegDecompress(JpegJob* job);
// 0 when the header cannot be read.
int TJpegGetInfo(JpegJob* job);
// 0 for a zero size or a full output buffer; outputSize is the stream's length.
int TJpegCompress(JpegJob* job);
void tpg_jpeg_mem_src(j_decompress_ptr cinfo, JpegMemSource* src);
void tpg_jpeg_to_mem_dest(j_compress_ptr cinfo, JpegMemDest* dest);

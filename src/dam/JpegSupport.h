// JPEG over memory buffers for the terrain library and the image toolkit: the job record,
// compression and decompression with the JPEG library, its memory source and destination, and
// the error manager both use (a fatal error of the library returns to the call in progress,
// which reports failure; warnings and messages are not shown).
#pragma once

#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <jpeglib.h>

#include "l_types.h"

typedef struct {
  S32 width, height, components;
  S32 quality;              // compression, 0 to 100
  const void* input;        // stream (decoding) or pixels (compressing)
  U32 inputSize;
  void* output;             // pixels (decoding) or stream (compressing)
  U32 outputCapacity;
  U32 outputSize;           // bytes of the stream written by compression
} JpegJob;

// The library's error record followed by the way back out of it. Every call that installs it
// sets the jump with setjmp(err.jump) before calling into the library.
typedef struct {
  struct jpeg_error_mgr pub;
  jmp_buf jump;
} JpegErrorMgr;
struct jpeg_error_mgr* JpegSupport_ErrorMgr(JpegErrorMgr* err);

// Memory source: once the data is used up it supplies an end-of-image marker, so a cut stream
// ends as a whole picture and nothing beyond inputSize is read.
typedef struct {
  struct jpeg_source_mgr pub;
  const U8* data;
  U8 eoi[2];
  size_t size;
} JpegMemSource;
void jpeg_mem_src(j_decompress_ptr cinfo, JpegMemSource* src);

// Memory destination: the buffer must hold the whole stream (a full buffer suspends).
typedef struct {
  struct jpeg_destination_mgr pub;
  U8* buffer;
  size_t capacity;
  size_t written;
} JpegMemDest;
void jpeg_to_mem_dest(j_compress_ptr cinfo, JpegMemDest* dest);

// 1 or 3 components of job.width x job.height from input into output; 0 for a zero size, other
// component counts, an input shorter than the picture or a full output buffer.
int JpegCompress(JpegJob* job);
// Decodes input scaled to job.width over the stream's width (the scales the library has); 0
// when the stream's components differ from the job's, the library's output size exceeds the
// capacity or the stream is damaged beyond decoding.
int JpegDecompress(JpegJob* job);
// Width, height and components of the stream; 0 when its header cannot be read.
int JpegGetInfo(JpegJob* job);

// A decompressor with the error manager installed, handed to body(cinfo) and destroyed after
// it: body's result, or 0 when the library met a fatal error within it (it leaves body by
// longjmp, so body holds nothing whose destructor matters).
template <typename Body>
int JpegSupport_Decompress(Body body)
{
  jpeg_decompress_struct cinfo;
  memset(&cinfo, 0, sizeof cinfo);
  JpegErrorMgr err;
  cinfo.err = JpegSupport_ErrorMgr(&err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  const int rc = body(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rc;
}

// The rest of a decoding in JpegSupport_Decompress whose output size is set: the picture into
// out, a row every `line` bytes (a row the library cannot give ends it early); 1.
int JpegSupport_ReadLines(j_decompress_ptr cinfo, U8* out, U64 line);

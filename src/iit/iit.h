// The image toolkit's front end: JPEG, JPEG 2000 and tiled pictures, chosen by extension, drawn
// from a source rectangle (picture pixels) into a destination rectangle of the caller's image,
// decoded at the power-of-two reduction the scale allows and resampled in the copy. Pictures are
// decoded into the load buffer the caller lends; tiles are kept in the tile caches. The caller
// holds the toolkit's lock around every call.
#pragma once

#include "iitcache.h"
#include "itl.h"
#include "l_types.h"

typedef struct {
  int width, height, depth;
} ImageInfo;

typedef struct {
  int factor, shift;
  float scaleX, scaleY;
} ScalePlan;

enum {
  IIT_OK = 0,
  IIT_ERR_NO_BUFFER = -1,
  IIT_ERR_OPEN = -2,
  IIT_ERR_TYPE = -3,
  IIT_ERR_NOTHING_DRAWN = -18,
  IIT_ERR_JPEG_HEADER = -20,
};
enum { IIT_TYPE_NONE = 0, IIT_TYPE_JPEG = 1, IIT_TYPE_JP2 = 2, IIT_TYPE_TPG = 3 };

extern int gIITInterpMethod;
extern float gIITResamplingThresh;

int iitInitToolkit(U8* loadBuffer, U32 loadBufferSize, int cacheCount, const int* tileSizes, const int* tileCounts,
                   U8* const* cacheBuffers);
void iitShutdown(void);
void iitForceFileClose(void);
// 1.0 to 2.0: the previous threshold; other values change nothing and give -1.
float iitSetResamplingThreshold(float threshold);
int iitSetInterpolationMethod(int method);
int TypeFromExtension(const char* fileName);
// The plan of a read from the clipped rectangles.
ScalePlan iitScalePlan(const ItlRect* source, const ItlRect* dest);
int iitReadImage(const char* fileName, ItlImage* image, const ItlRect* source, const ItlRect* dest);
int iitGetImageInfo(const char* fileName, ImageInfo* info);
// A new image of width x height x depth read from the source rectangle; none when it cannot be
// had (sizes beyond the allocator's largest block) or read. Freed with H_MEMORY_vFree (pixels,
// then the record).
ItlImage* iitGetImage(const char* fileName, const ItlRect* source, int width, int height, int depth);
int ReadJPGInfo(const char* fileName, ImageInfo* info);
int ReadJPGImage(const char* fileName, ItlImage* image, const ItlRect* source, const ItlRect* dest);
int ReadJP2Image(const char* fileName, ItlImage* image, const ItlRect* source, const ItlRect* dest);
int ReadTpgImage(const char* fileName, ItlImage* image, const ItlRect* source, const ItlRect* dest);
int ReadTpgInfo(const char* fileName, TpgInfo* info);

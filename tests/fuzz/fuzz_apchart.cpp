// libFuzzer target of the aerial-photo catalogue: any bytes as a chart file's record stream, read
// through read callbacks over the bytes (a read past the end leaves through a jump, as the chart
// code's reads do); the view walks at several scales with their continuations, the handle walks,
// the chart header and record finding.
#include <setjmp.h>
#include <string.h>

#include <cstdint>
#include <vector>

#include "gp_apchart.h"
#include "gp_appriv.h"

namespace {
const uint8_t* s_data;
size_t s_size;
jmp_buf s_jump;
long s_reads;

void s_take(void* out, SINT n, CHARTCONTEXT2* c)
{
  // reads past the file, or an endless walk, leave as the chart code's read error does
  if (n < 0 || (uint64_t)c->Address + (uint64_t)n > s_size || ++s_reads > 200000) longjmp(s_jump, 1);
  memcpy(out, s_data + c->Address, (size_t)n);
  c->Address += (UINT32)n;
}
}  // namespace

void ch2_ReadBlock(void* pBuffer, SINT nBytes, CHARTCONTEXT2* c) { s_take(pBuffer, nBytes, c); }
SINT ch2_ReadByte(CHARTCONTEXT2* c)
{
  uint8_t b;
  s_take(&b, 1, c);
  return b;
}
SINT ch2_ReadWord(CHARTCONTEXT2* c)
{
  uint8_t b[2];
  s_take(b, 2, c);
  return b[0] | b[1] << 8;
}
UINT32 ch2_ReadLong(CHARTCONTEXT2* c)
{
  uint8_t b[4];
  s_take(b, 4, c);
  return b[0] | b[1] << 8 | b[2] << 16 | (UINT32)b[3] << 24;
}
BOOL ap_CheckFile(SINT, const char* pcName) { return pcName[0] != 0 && (pcName[0] & 1); }

namespace {
AP_TOPDOWN_INFO_PHOTOS s_photos;
AP_CHARTINFO s_info;

void s_walks(int variant)
{
  AP_CHARTCONFIG cfg = {0, {0, 0}};
  if (variant == 5) cfg.sAddressBlock = {0, (UINT32)s_size};
  AP_SECTIONCONTEXT sec = {0, 0};
  AP_TOPDOWN_INFO_PHOTOS& photos = s_photos;
  BOOL first = TRUE;
  for (int call = 0; call < 20; call++, first = FALSE) {
    SINT r;
    switch (variant) {
      case 0: r = ap_GetBestTopdownPhotosInfoInViewInDevice(0, &cfg, first, 1.0, -100000, -100000, 100000, 100000, &sec, &photos); break;
      case 1: r = ap_GetBestTopdownPhotosInfoInView(0, &cfg, first, 0.25, 0, 0, 1 << 20, 1 << 20, &sec, &photos); break;
      case 2: r = ap_GetTopdownPhotosInfoInView(0, &cfg, first, 20000000, 0, -20000000, 1000, &sec, &photos); break;
      case 3: r = ap_GetTopDownHandlesInDevice(0, &cfg, 25, first, &sec, &photos); break;
      case 4: r = ap_GetAllTopDownHandles(0, &cfg, 1000, first, &sec, &photos); break;
      default: r = ap_GetTopdownPhotosInfoInViewInDevice(0, &cfg, first, -(1 << 30), -(1 << 30), 1 << 30, 1 << 30, &sec, &photos); break;
    }
    if (photos.iNoOfPhotos > AP_MAX_PHOTOS) __builtin_trap();
    for (int k = 0; k < photos.iNoOfPhotos; k++)
      if (memchr(photos.sAp_TopDown_Info[k].ucFilePath, 0, 256) == nullptr) __builtin_trap();
    if (r != AP_MORE_PHOTOS) break;
  }
}

void s_records()
{
  RECORDCONTEXT2 c;
  ap_SetRecordContext(&c, 0, 0);
  for (int type : {16, 17, 19, 4}) {
    ap_SetRecordPointer(&c, 0);
    ap_FindRecord(&c, type);
  }
}

// Runs one step; a read past the end comes back here.
void s_try(void (*step)(int), int arg)
{
  s_reads = 0;
  if (setjmp(s_jump) == 0) step(arg);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  s_data = data, s_size = size;
  for (int variant = 0; variant < 6; variant++) s_try(s_walks, variant);
  s_try([](int) { ap_ChartInfo(0, &s_info); }, 0);
  s_try([](int) { s_records(); }, 0);
  return 0;
}

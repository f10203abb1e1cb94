// libFuzzer target of the radar data task's spoke mail: any bytes, cut at each 0x0D 0x0A pair
// into mails, read one after the other. A mail's first byte chooses a pulse sweep mail, a chirp
// spoke mail, a sector blank mail or one of the radar items the task follows (view, state,
// range, mode, pause, timed transmission, model code), and whether a picture cycle follows (the
// first mail's byte also the radar family the input starts with); the rest fills the mail's fields (little-endian) and its data. Every store and picture write must
// stay inside the task's arrays whatever the lengths, counts and positions claim.
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_radar_data.h"
#include "u_view.h"

static void s_drainData(void)
{
  while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_DATA)) {
    T_RADAR_DATA_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

static void s_setUpData(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::InitServices();
  fuzz_support::MakeRoot("radar-data");
  H_DATABASE_vInit();
  T_RADAR_DATA_vStart();
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SRMC"), 6, P_NORMAL);
  s_drainData();
}

// Reads little-endian words and bytes off the input, zeros past its end.
struct Reader {
  const U8* p;
  size_t n;
  U32 u32()
  {
    U32 v = 0;
    for (int i = 0; i < 4; ++i) v |= (U32)u8() << 8 * i;
    return v;
  }
  U8 u8()
  {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  void rest(U8* out, size_t cap)
  {
    const size_t k = n < cap ? n : cap;
    memcpy(out, p, k);
    p += k, n -= k;
  }
};

static void s_pulse(Reader& r)
{
  MSG_RADAR_DATA* m = (MSG_RADAR_DATA*)malloc(sizeof *m);
  memset(m, 0, sizeof *m);
  m->header.Cmd = CMD_ID_RADAR_DATA;
  m->u32Step = r.u32(), m->u32SweepPosition = r.u32(), m->u32DataLen = r.u32();
  m->u32SweepsPerRevolution = r.u32(), m->u32SweepsPerPacket = r.u32(), m->u32RangeIdx = r.u32();
  m->u32Gain = r.u32();
  r.rest(m->u32Data, sizeof m->u32Data);
  T_RADAR_DATA_vHandleMail(&m->header);
  free(m);
}

static void s_chirp(Reader& r)
{
  MSG_RADAR_DATA_CHIRP* m = (MSG_RADAR_DATA_CHIRP*)malloc(sizeof *m);
  memset(m, 0, sizeof *m);
  m->header.Cmd = CMD_ID_RADAR_DATA_CHIRP;
  m->u32SweepPosition = r.u32(), m->u32DataLen = r.u32(), m->u32SweepsPerRevolution = r.u32();
  m->u32SweepsPerPacket = r.u32(), m->u32RangeIdx = r.u32(), m->u32Gain = r.u32();
  m->u32SamplesPerSweep = r.u32(), m->u8BitsPerSample = r.u8(), m->u32SamplesForRange = r.u32();
  m->u8CompressionFormat = r.u8();
  r.rest(m->u8Data, sizeof m->u8Data);
  T_RADAR_DATA_vHandleMail(&m->header);
  free(m);
}

static void s_sector(Reader& r)
{
  MSG_SECTOR_BLANK_DATA m = {};
  m.header.Cmd = CMD_ID_SECTOR_BLANK_DATA;
  m.u32SectorBlankStart = r.u32(), m.u32SectorBlankEnd = r.u32();
  T_RADAR_DATA_vHandleMail(&m.header);
}

static void s_item(Reader& r)
{
  static const FOURCHARID keys[] = {FCC("CVEW"), FCC("CRSE"), FCC("CRRG"), FCC("SRMO"),
                                    FCC("CRTP"), FCC("CRXT"), FCC("SRMC")};
  const FOURCHARID key = keys[r.u8() % (sizeof keys / sizeof keys[0])];
  U32 v = r.u32();
  if (key == FCC("SRMC")) v = v & 1 ? 6 : (v & 2 ? (U32)RADAR_MODEL_CHIRP : 0u);  // the families, or none
  H_DATABASE_bUpdateValueU32(key, v, P_NORMAL);
  s_drainData();
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_setUpData();
  // Each input starts in a radar view, with the family its first byte's bit 3 chooses.
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SRMC"), size && data[0] & 8 ? (U32)RADAR_MODEL_CHIRP : 6u, P_NORMAL);
  s_drainData();
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && !(i + 1 < size && data[i] == 0x0D && data[i + 1] == 0x0A)) continue;
    Reader r = {data + start, i - start};
    const U8 what = r.u8();
    switch (what & 3) {
      case 0: s_pulse(r); break;
      case 1: s_chirp(r); break;
      case 2: s_sector(r); break;
      default: s_item(r); break;
    }
    if (what & 4) T_RADAR_DATA_vPictureCycle();
    start = i + 2;
  }
  return 0;
}

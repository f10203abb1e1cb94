// Test support for the history columns: a column provider that stands for the processing
// task's accumulators (one ping per beam, handed over once, then "no new data"), a grey-scale
// table with one distinct colour per sample value, and the 2-D view laid out with a fixed range.
#pragma once

#include <string.h>

#include <vector>

#include "g_bmp.h"
#include "s_fresamp.h"
#include "sonarview_fixture.h"
#include "t_n_history_insert.h"
#include "t_n_history_redraw.h"
#include "u_ping.h"

namespace columns_test {

struct Ping {
  std::vector<U8> samples;  // empty: the beam never had data
  float depth = 0;
  BOOLEAN noise = FALSE;
  U32 stamp = 0;
  bool fresh = false;  // handed over at the next call
};

inline Ping g_ping[NUM_DATA_BEAMS];
inline int g_calls = 0;

inline void Cut(const Ping& p, U8* dest, U32 offset, U32 count, U32 len)
{
  if (dest == nullptr || len == 0) return;
  const U32 size = (U32)p.samples.size();
  const U32 extent = size > offset ? size - offset : 0;
  S_FRESAMPLE_vFastResample(p.samples.data() + (offset < size ? offset : 0), count, extent, dest, len);
}

inline ACCUMULATOR_STATUS Provide(BEAM beam, TSU_STORE_COLUMN* col, U8* main, U32 off, U32 n, U8* zoom, U32 zoff,
                                  U32 zn, U8* down, U32 doff, U32 dn, FISH_TARGET_LIST* fish, U32 mainLen, U32 zoomLen,
                                  U32 downLen, BOOLEAN, BOOLEAN* noise, U8* lower, U32 lowerLen, U8* upper,
                                  U32 upperLen)
{
  g_calls++;
  Ping& p = g_ping[beam];
  *noise = p.noise;
  if (fish) fish->u8NumberOfTargets = 0;
  if (!p.fresh) return p.samples.empty() ? ACCUMULATOR_HAD_NO_DATA : ACCUMULATOR_HAD_NO_NEW_DATA;
  p.fresh = false;
  const U32 size = (U32)p.samples.size() < col->u32TSUDataLength ? (U32)p.samples.size() : col->u32TSUDataLength;
  col->u8SampleFactor = 1;
  col->u32SamplesInStore = size;
  memcpy(col->au8Data, p.samples.data(), size);
  col->fDepthMetres = p.depth;
  col->bNoiseTooHighForBlend = p.noise;
  col->u32TimeStamp = p.stamp;
  Cut(p, main, off, n, mainLen);
  Cut(p, zoom, zoff, zn, zoomLen);
  Cut(p, down, doff, dn, downLen);
  Cut(p, lower, off, n, lowerLen);
  Cut(p, upper, off, n, upperLen);
  return ACCUMULATOR_HAD_NEW_DATA;
}

// A ping of `size` samples, zero but for `value` from sample `from` up to `to`.
inline void Echo(BEAM beam, U32 from, U32 to, U8 value, U32 size = 960)
{
  Ping& p = g_ping[beam];
  p.samples.assign(size, 0);
  for (U32 i = from; i < to && i < size; i++) p.samples[i] = value;
  p.fresh = true;
}

// Sample value v shows as colour 0x0800 | v; 0 is the empty-history colour.
inline COLOR Shade(U32 v) { return v == 0 ? (COLOR)0 : (COLOR)(0x0800 | v); }

inline void SetRange(SONAR_WINDOW* w, U32 lowerSample, float lowerMetres)
{
  w->fUpperDisplayedMetres = 0;
  w->fLowerDisplayedMetres = lowerMetres;
  w->u32UpperSample = 0;
  w->u32LowerSample = lowerSample;
  w->bManualDepthRange = TRUE;
}

// Pixel of element i (0 = the window's top edge) in bitmap column x of window w.
inline COLOR Px(U32 w, U32 x, U32 i)
{
  const BITMAP* b = SonarViewInfo.Window[w].ScreenHistory.pBmp;
  return *G_BMP_pLogical(b, (PIXEL)x, b->pixels_high_full_screen - 1 - (PIXEL)i);
}

// The model, the test provider and the table; then `view` laid out with every beam pinging,
// window 0 showing 0..960 samples over 480 pixels, stores and rings empty.
inline void Start(int view, U32 beamSelect)
{
  sonarview_test::InitOnce();
  static bool model = false;
  if (!model) T_N_HISTORY_vInitSonarViewModel();
  model = true;
  T_N_HISTORY_vSetColumnProviderForTest(Provide);
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  T_N_HISTORY_vSetReverseScroll(FALSE, FALSE);
  BackGroundColor = 0;
  for (U32 i = 0; i < 256; i++) StandardBeamGrayScaleTable.acColor[i] = Shade(i);
  StandardBeamGrayScaleTable.ePostProcessMode = POST_PROCESS_NONE;
  SonarViewInfo.BottomView = POST_PROCESS_NONE;
  SonarViewInfo.bFloorholdZoom = FALSE;
  s_bCursorActive = FALSE;
  s_beamSelect = beamSelect;
  CurrentView = (LAYER_ID)view;
  vSetupSonarWindows();
  T_N_HISTORY_vPrepareForPlayback();
  for (U32 b = 0; b < NUM_BEAMS; b++) s_sBeamInfo[b].bPinging = TRUE;
  for (Ping& p : g_ping) p = Ping{};
  SetRange(&SonarViewInfo.Window[0], 960, 20.0f);
  g_calls = 0;
}

}  // namespace columns_test

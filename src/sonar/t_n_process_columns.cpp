// History column scheduling: the chart speed (with the playback speed and ice mode) turns
// processed pings into history columns; a beam missing from one of two ping sequences gets
// its columns repeated so that every beam's history advances at the same pace.
#include "t_n_process_columns.h"

#include <string.h>

#include "h_database.h"
#include "s_transducer.h"
#include "t_n_process_copies.h"
#include "t_n_process_nbr.h"
#include "t_startup.h"
#include "u_view.h"
#include "t_view_review.h"

static constexpr U32 BEAMS = 5;
static constexpr U16 NOT_SEEN = 0xFF;

static U32 su32PingCnt[BEAMS], su32ColumnCnt[BEAMS];
static U32 s_u32ChartSpeed;
static U16 bBeamSeq1[BEAMS], bBeamSeq2[BEAMS];
static U8 u8SequenceCnt, u8SeqStartBeam;
static BOOLEAN bFirst = TRUE;
static COLUMN_SINK* s_pfnSink;

static U32 s_fetchU32(FOURCHARID key)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

static BOOLEAN s_fetchBoolean(FOURCHARID key)
{
  BOOLEAN v = FALSE;
  H_DATABASE_bFetchBoolean(key, &v, nullptr, nullptr);
  return v;
}

static void s_resetSequences(void)
{
  for (U32 b = 0; b < BEAMS; b++) bBeamSeq1[b] = bBeamSeq2[b] = NOT_SEEN;
  u8SequenceCnt = 0;
}

void T_N_PROCESS_vSetColumnSinkForTest(COLUMN_SINK* pfnSink) { s_pfnSink = pfnSink; }

static void s_addColumns(U32 u32NumColumns, BEAM Beam, U8 u8Transducer)
{
  (s_pfnSink ? s_pfnSink : T_N_HISTORY_vAddColumns)(u32NumColumns, Beam, u8Transducer);
}

void T_N_PROCESS_vInitColumnScheduling(void)
{
  s_resetSequences();
  memset(su32PingCnt, 0, sizeof su32PingCnt);
  memset(su32ColumnCnt, 0, sizeof su32ColumnCnt);
  s_u32ChartSpeed = 0;
  u8SeqStartBeam = 0;
  bFirst = TRUE;
}

BOOLEAN bCheckAddColumns(BEAM Beam, U8, U8)
{
  FOURCHARID key;
  U32 source;
  if (Beam <= BEAM_HIGH_FREQUENCY) key = FCC("YST1"), source = SONAR_SOURCE_2D;
  else if (Beam <= BEAM_SIDE_RIGHT) key = FCC("YST3"), source = SONAR_SOURCE_SI;
  else if (Beam == BEAM_DOWN_IMAGING) key = FCC("YST2"), source = SONAR_SOURCE_DI;
  else return FALSE;
  if (s_fetchU32(key) == 0) return FALSE;
  if (s_fetchBoolean(FCC("ISEN"))) return TRUE;
  return S_TRANSDUCER_u32GetElementBit(s_fetchU32(FCC("ENPM")), source) != 0;
}

static U32 s_effectiveChartSpeed(void)
{
  U32 speed = s_fetchU32(FCC("SSSP"));
  if (s_fetchU32(FCC("CCST")) != STATE_PLAYBACK) return speed;
  switch (T_N_PROCESS_tCopies.u32PlaybackMode) {
    case PLAYBACK_MODE_4XREVERSE:
    case PLAYBACK_MODE_4XFORWARD: return speed * 4;
    case PLAYBACK_MODE_2XREVERSE:
    case PLAYBACK_MODE_2XFORWARD: return speed * 2;
    default: return speed;
  }
}

// The 2-D transducers whose pictures take no extra column, and those that take none in the
// beam selections 1 and 13 outside the dual-beam views.
static BOOLEAN s_extraColumn(void)
{
  if (s_fetchU32(FCC("ENPM")) & 0x7) return FALSE;
  switch (S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D)) {
    case 19: case 20: case 21: case 27: case 28: case 30: case 33: case 35: return FALSE;
    case 1: case 4: case 22: case 24: {
      U32 sel = T_N_PROCESS_tCopies.u32BeamSelection;
      LAYER_ID view = U_VIEW_eCurrentView();
      BOOLEAN dual = view == SONAR_DUAL_BEAM_VIEW_PRIORITY || view == SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY;
      return !((sel == 1 || sel == 13) && !dual);
    }
    default: return TRUE;
  }
}

void vAddNewColumns(BEAM Beam, U8 u8Transducer)
{
  if (Beam >= BEAMS) return;
  U32 speed = s_effectiveChartSpeed();
  if (speed != s_u32ChartSpeed) {
    memset(su32PingCnt, 0, sizeof su32PingCnt);
    memset(su32ColumnCnt, 0, sizeof su32ColumnCnt);
    s_u32ChartSpeed = speed;
  }
  U32 pings = ++su32PingCnt[Beam];
  BOOLEAN ice = speed == 1 && s_fetchBoolean(FCC("SICE"));
  U32 step = ice ? 10 : 5;
  float divisor = ice ? 2.0f : 1.0f;
  int count = (int)((float)pings * (float)speed * 0.2f / divisor - (float)su32ColumnCnt[Beam]);
  if (count > 0) {
    if ((pings * speed) % step == 0) su32PingCnt[Beam] = su32ColumnCnt[Beam] = 0;
    else su32ColumnCnt[Beam] += (U32)count;
    if (s_extraColumn()) count++;
    s_addColumns((U32)count, Beam, u8Transducer);
  }
  if (!s_fetchBoolean(FCC("YJIG"))) vDuplicatePingSequence(Beam, count, u8Transducer);
}

void vDuplicatePingSequence(BEAM Beam, int iNewColumns, U8 u8Transducer)
{
  if (Beam >= BEAMS) return;
  if (bFirst) {
    u8SeqStartBeam = Beam;
  } else if (Beam == u8SeqStartBeam) {
    u8SequenceCnt++;
  } else if (u8SequenceCnt == 0) {
    if (bBeamSeq1[Beam] == Beam) {
      u8SequenceCnt = 1;
      bBeamSeq2[Beam] = Beam;
    } else {
      bBeamSeq1[Beam] = Beam;
    }
    return;
  } else if (bBeamSeq2[Beam] == Beam) {
    u8SequenceCnt++;
  }
  if (u8SequenceCnt == 0) {
    bBeamSeq1[Beam] = Beam;
  } else if (u8SequenceCnt == 1) {
    bBeamSeq2[Beam] = Beam;
  } else {
    // A non-positive count adds nothing; it must not become a huge unsigned one.
    U32 columns = iNewColumns > 0 ? (U32)iNewColumns : 0;
    for (U32 b = 0; b < BEAMS; b++)
      if (bBeamSeq1[b] != bBeamSeq2[b]) s_addColumns(columns, (BEAM)b, u8Transducer);
    s_resetSequences();
    bBeamSeq1[Beam] = Beam;
  }
  bFirst = FALSE;
}

// The ping cycles. The coprocessor keeps repeating the last order it was sent; a cycle sends a
// new order only after the last return of the current one has been read, and only when a
// parameter changed. Each cycle reads one return (or plays one simulated ping), fills a
// descriptor and hands it to the data director.
#include "t_n_ping_cycles.h"

#include <math.h>
#include <string.h>

#include <vector>

#include "h_coproc.h"
#include "h_database.h"
#include "h_ppi_motor.h"
#include "h_tick.h"
#include "h_xmitpower.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_queue.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_bottom.h"
#include "s_coproc.h"
#include "s_demultiplex.h"
#include "s_synthsim.h"
#include "s_txcycles.h"
#include "s_transducer.h"
#include "t_n_history.h"
#include "t_n_ping_cycles_nbr.h"
#include "t_n_ping_depth.h"
#include "t_n_ping_director.h"
#include "t_n_ping_int.h"
#include "t_n_ping_list.h"
#include "u_ping.h"

// Times for the cycle's early exits. A cycle that finds nothing to do sleeps instead of returning
// at once, so the caller's loop does not spin.
static const TICKS PAUSED_SLEEP_TICKS = 250, EMPTY_LIST_SLEEP_TICKS = 100, NO_SOURCE_SLEEP_TICKS = 100;
static const TICKS NO_RETURN_SLEEP_TICKS = 40;
static const U16 NOISE_BYTES = 50;
static const U8 ICE_NOISE_LEVEL = 20;
// Tolerances for the three float inputs. Exact comparison would turn tiny jitter in depth or range
// into a new order nearly every time, so these values stay out of the compared vector and are
// tested with fabsf instead.
static const float DEPTH_CHANGE_METRES = 0.05f, LISTEN_CHANGE_ICE_METRES = 0.5f, RANGE_CHANGE_METRES = 0.05f;
static const float HIGH_BEAM_MAX_LISTEN_METRES = 350.0f;
static const float CLIENT_DEFAULT_DEPTH_METRES = 10.0f;
// The same period converts depth to samples when an order is built and is written into the
// descriptor of a real return, so both sides must use this one constant.
static const U32 SAMPLE_PERIOD_US = 26;
static const U32 TRANSDUCER_360_SI = 38, TRANSDUCER_SIDE_31 = 31;

// The last order of one performer and where it is in its sequences.
namespace {
// One record exists for each performer and lives between cycles. s_orderDue compares against it
// and counts it down, s_sendOrder refills it, and s_receive sets its failure flag.
struct OrderRecord {
  // Cycles left before the settings are compared again; a new order can be decided only when this
  // is 0.
  S8 s8BeamSequenceCountDown;
  // Number of sequences in the last order, read back from the built block. It reloads the
  // countdown.
  S8 s8BeamSequenceSave;
  std::vector<U32> values;  // every compared whole value, in the performer's order
  float fLastDepthPinged, fLastDepthListened, fPreviousRangeToAcquire;
  // Set from the return's own failure flag and cleared when an order goes out. While set, it makes
  // an order due at the next comparison even if no setting changed.
  BOOLEAN bTxFail;
  // Flips on each call of s_findDepths that alternates, to switch between the found depth and the
  // modified one.
  BOOLEAN bIceClearModePingStateDeep;
};

// The inputs of one cycle.
struct CycleInputs {
  U8 bwHigh, bwLow, bwImaging;
  U32 lowerRangeFeet;
  // Read from SSSR first; an imaging cycle replaces it with CSIR when that is above zero.
  float range;  // side-looking range to acquire
  LAYER_ID view;
  U32 f2, fl;   // 2-D frequencies, kHz
  U32 sideFreq, downFreq;
  float depthPing, depthListen;
  BOOLEAN lowClient;
  U32 startHigh, endHigh, startLow, endLow;
  U32 startSide, endSide, startDown, endDown;
  U32 sources;  // local OR client mask
  BEAM list[PING_LIST_MAX];
  U8 listSize;
};
}  // namespace

// Zero at start, so the first comparison meets an empty values vector and always finds an order
// due.
static OrderRecord s_AltDown, s_SideScan, s_Zorb;
// Position in the ping list, counted from 1; 0 means the list was empty. Shared by all performers.
static U8 s_u8CurrentPingIndex;
static U8 au8NoiseData[NOISE_BYTES];
// The transducer the last order was built for. Returns are decoded against this, not the current
// selection, which may change while returns of the old order still arrive.
static U32 s_CurrentTransducer;
// Set when a return's channel maps to no beam. It is also one of the compared values, so a change
// in it leads to a new order.
static BOOLEAN s_bBadPing;

static BOOLEAN s_isSimState(void)
{
  const SYSTEM_STATE s = U_PING_eGetSystemState();
  return s == STATE_SIMULATION || s == STATE_POINT_OF_SALE;
}

// The fetch result is not checked: v is preloaded, so the fallback stands whenever the fetch
// leaves v untouched.
static U32 s_fetchU32(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

static float s_fetchFloat(FOURCHARID id, float fallback)
{
  F32 v = fallback;
  H_DATABASE_bFetchFloat(id, &v, nullptr, nullptr);
  return v;
}

static BOOLEAN s_listed(const CycleInputs& in, BEAM b)
{
  for (U8 i = 0; i < in.listSize; ++i)
    if (in.list[i] == b) return TRUE;
  return FALSE;
}

// Two-way travel time to a depth in whole 26 us samples, to the nearest. Kept within the
// descriptor's buffer: a count cut to 16 bits would wrap past about 1,690 m.
static U32 s_samplesFor(float metres)
{
  // The factor 2,000,000 covers the way down and back and turns seconds into microseconds. With a
  // speed of 1500, 10 m gives 13,333 us.
  const double us = floor((double)metres * 2000000.0 / g_u32SpeedOfSoundInWater);
  // Adding 13, half a period, makes the later cut to U32 round to the nearest: (13,333 + 13) / 26
  // is 513.3, so 513 samples. The limit is tested while the value is still a double, before any
  // narrowing.
  const double n = (us + 13) / SAMPLE_PERIOD_US;
  return n >= (double)COPROC_MAX_SAMPLES ? (U32)COPROC_MAX_SAMPLES : (U32)n;
}

// Steps 1 to 4 of a cycle: bandwidths, pause, the ping list position and the settings read.
static void s_readInputs(CycleInputs& in, BOOLEAN imaging)
{
  in.bwHigh = u8FetchBandwidth(1);
  in.bwLow = u8FetchBandwidth(0);
  in.bwImaging = imaging ? u8FetchBandwidth(3) : 0;
  // Zero bandwidths are replaced by fixed values: 1 for high, 2 for low and imaging.
  if (!in.bwHigh) in.bwHigh = 1;
  if (!in.bwLow) in.bwLow = 2;
  if (imaging && !in.bwImaging) in.bwImaging = 2;
  // The pause only delays the cycle, it does not end it. The 2-D cycle sleeps before copying the
  // list and the imaging cycles sleep after.
  if (!imaging && s_bSystemPausePinging) L_CLOCK_Sleep(PAUSED_SLEEP_TICKS);
  in.listSize = T_N_PING_u8CopyPingList(in.list);
  // Steps through 1 to listSize and wraps: with three beams, 1, 2, 3, 1. The remainder is taken on
  // the old index, so a list that shrank still gives a valid position: index 3 with two beams
  // becomes 2. The test for an empty list avoids division by zero.
  s_u8CurrentPingIndex = in.listSize ? (U8)(s_u8CurrentPingIndex % in.listSize + 1) : 0;
  if (imaging && s_bSystemPausePinging) L_CLOCK_Sleep(PAUSED_SLEEP_TICKS);
  if (!in.listSize) L_CLOCK_Sleep(EMPTY_LIST_SLEEP_TICKS);
  in.lowerRangeFeet = T_N_HISTORY_u32GetDisplayedLowerRangeInFeet();
  in.range = s_fetchFloat(FCC("SSSR"), 0);
  in.view = (LAYER_ID)s_fetchU32(FCC("CVEW"), 0);
  in.f2 = s_fetchU32(FCC("CSF2"), 200);
  in.fl = s_fetchU32(FCC("CSFL"), 83);
  in.sources = s_u32LocalPingMask | s_u32ClientPingMask;
}

// Step 6: a descriptor, unless in standby or no wanted source is asked for.
static PING_DESCRIPTOR* s_takeDescriptor(U32 wantedSources)
{
  PING_DESCRIPTOR* p = nullptr;
  L_QUEUE_GetWait(Q_PING, &p);
  // Tested after the wait, because standby or the masks may have changed while the queue was
  // empty.
  if (s_bInStandByMode || ((s_u32LocalPingMask | s_u32ClientPingMask) & wantedSources) == 0) {
    L_QUEUE_PutWait(Q_PING, &p);
    L_CLOCK_Sleep(NO_SOURCE_SLEEP_TICKS);
    return nullptr;
  }
  return p;
}

// A descriptor starts each ping clean: a pooled one still carries the previous ping's noise
// levels, fish and simulation flag.
static void s_prepare(PING_DESCRIPTOR* p)
{
  p->u32PingIndex = 0;
  p->bReversePing = FALSE;
  p->bSimulated = FALSE;
  p->u8NoiseLevel = p->u8PeakNoiseLevel = 0;
  p->SimulatedFishList.u8NumberOfTargets = 0;
  p->SimulatedFishList.bSimulatedFishList = FALSE;
  p->bIsLocal = FALSE;
}

// Step 7: the depth to ping and to listen (this unit's search, or the client's last request).
static void s_findDepths(CycleInputs& in, OrderRecord& r, BOOLEAN alternate)
{
  if ((s_u32LocalPingMask & 1u) || !(s_u32ClientPingMask & 1u)) {
    in.depthPing = fLocalFindDepthToPing(&in.depthListen);
  } else {
    in.depthPing = in.depthListen = CLIENT_DEFAULT_DEPTH_METRES;
  }
  T_N_PING_bIsBeamUsed(in.view, in.depthPing);
  if (alternate) {
    // The flag flips first, so with alternation on, the first call keeps the depth as found, the
    // second passes it to T_N_PING_vModifyPingDepth, and so on in turn. Without alternation every
    // call goes through the modification.
    r.bIceClearModePingStateDeep = !r.bIceClearModePingStateDeep;
    if (r.bIceClearModePingStateDeep) return;
  }
  T_N_PING_vModifyPingDepth(&in.depthPing, &in.depthListen);
}

// Both edges start at the plain frequency, which means a single tone unless the chirp settings
// widen them.
static void s_chirpEdges(CycleInputs& in)
{
  in.startHigh = in.endHigh = in.f2;
  in.startLow = in.endLow = in.fl;
  T_N_PING_vSetChirpSettings(&in.startHigh, &in.endHigh, &in.startLow, &in.endLow);
}

// Collects every whole-number setting whose change must cause a new order. The vector is compared
// in one go, so a new setting that affects the order has to be pushed here, or a change in it goes
// unnoticed until something else changes.
static void s_push2DCompared(std::vector<U32>& v, const CycleInputs& in, BOOLEAN withBandwidths)
{
  const ChirpInfo& c = s_ChirpSettings;
  v.push_back(U_PING_beamGetBeamSelected());
  v.push_back(s_db_u32TransmitPower);
  v.push_back(s_db_u32TransmitCycles);
  if (withBandwidths) v.push_back(in.bwHigh), v.push_back(in.bwLow);
  v.push_back(s_bSimulateCoprocessor);
  v.push_back(in.view);
  v.push_back(s_bBurnInMode);
  v.push_back(in.f2), v.push_back(in.fl);
  v.push_back(s_db_TransducerSelect);
  v.push_back(in.lowClient);
  v.push_back(in.listSize);
  v.push_back(in.lowerRangeFeet);
  v.push_back(c.bLocalChirpOn);
  // Limits count only while CHIRP is on, so editing them with CHIRP off causes no order. Switching
  // it on changes both the flag and the vector's length, so it is always noticed.
  if (c.bLocalChirpOn)
    for (U32 x : {c.u32LowFreqLowLimit, c.u32LowFreqUpperLimit, c.u32MedFreqLowLimit, c.u32MedFreqUpperLimit,
                  c.u32HighFreqLowLimit, c.u32HighFreqUpperLimit, c.u32ChirpGain})
      v.push_back(x);
  v.push_back(s_bBadPing);
  v.push_back(s_u32NoiseFilterValue);
}

// The flag goes in ahead of the limits, so that side and down lists pushed one after the other
// cannot be confused when only one of them has CHIRP on.
static void s_pushImagingLimits(std::vector<U32>& v, const ImagingInfo& i)
{
  v.push_back(i.bLocalChirpOn);
  if (i.bLocalChirpOn)
    for (U32 x : {i.u32Imaging262kHzLowLimit, i.u32Imaging262kHzUpperLimit, i.u32Imaging455kHzLowLimit,
                  i.u32Imaging455kHzUpperLimit, i.u32Imaging800kHzLowLimit, i.u32Imaging800kHzUpperLimit,
                  i.u32Imaging1200kHzLowLimit, i.u32Imaging1200kHzUpperLimit})
      v.push_back(x);
}

// Step 11: TRUE when a new order is due. Counts the returns of the current order down.
static BOOLEAN s_orderDue(OrderRecord& r, const std::vector<U32>& now, const CycleInputs& in, BOOLEAN ice2D,
                          BOOLEAN imaging)
{
  BOOLEAN due = FALSE;
  if (r.s8BeamSequenceCountDown == 0) {
    // From a last depth of 10.00 m, 10.04 m is ignored and 10.06 m causes an order. The difference
    // is taken from the last depth sent, so slow drift adds up until it passes the tolerance.
    due = now != r.values || fabsf(in.depthPing - r.fLastDepthPinged) > DEPTH_CHANGE_METRES || r.bTxFail;
    // In ice mode the listening depth can move without the pinging depth, so it gets its own,
    // coarser test.
    if (ice2D) due = due || fabsf(in.depthListen - r.fLastDepthListened) > LISTEN_CHANGE_ICE_METRES;
    if (imaging) {
      due = due || fabsf(in.range - r.fPreviousRangeToAcquire) > RANGE_CHANGE_METRES;
      // These flags stay set until s_performImaging has sent an order, so a change that arrives in
      // the middle of the countdown is acted on when it reaches 0.
      due = due || s_bPingMaskChanged || s_bSwitchToLocalPing;
    }
  }
  if (r.s8BeamSequenceCountDown > 0)
    --r.s8BeamSequenceCountDown;
  else if (r.s8BeamSequenceSave > 0)
    r.s8BeamSequenceCountDown = (S8)(r.s8BeamSequenceSave - 1);
  return due;
}

// Burn-in overrides the user's setting, and the user's setting overrides the choice by depth.
static TXPOWER s_2DPower(float depthPing)
{
  if (s_bBurnInMode) return TXPOWER_MED;
  if (s_db_u32TransmitPower != TXPOWER_AUTO) return (TXPOWER)s_db_u32TransmitPower;
  return H_XMITPOWER_eSelectTransmitPower(depthPing, s_bFlasherICEOn);
}

// Automatic power means high for the side beams, whatever the depth.
static TXPOWER s_sidePower(void)
{
  if (s_bBurnInMode) return TXPOWER_MED;
  return s_db_u32TransmitPower != TXPOWER_AUTO ? (TXPOWER)s_db_u32TransmitPower : TXPOWER_HI;
}

// Cuts the cycles to a third in burn-in: 9 becomes 3 and 3 becomes 1. Counts of 1 and 2 are left
// alone, as dividing them would give 0.
static U8 s_burnIn(U8 cycles) { return s_bBurnInMode && cycles > 2 ? (U8)(cycles / 3) : cycles; }

// A nonzero user setting wins; zero means the count is calculated from beam, depth and transducer.
static U8 s_cycles(BEAM beam, float depthPing)
{
  U8 c = s_db_u32TransmitCycles ? (U8)s_db_u32TransmitCycles
                                : S_TXCYCLES_u8CalculateTxCycles(beam, depthPing, 0, s_db_TransducerSelect);
  return s_burnIn(c);
}

static void s_writeDepthItems(float depthPing, float range)
{
  H_DATABASE_bUpdateValueFloat(FCC("CSPD"), depthPing, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("CSSD"), range, P_NORMAL);
}

// Sub-step 7 and 8 of a new order: send it unless the returns are simulated, and remember.
static void s_sendOrder(OrderRecord& r, const std::vector<U32>& now, const CycleInputs& in)
{
  MULTI_TX order;
  S_COPROC_vGetMultiTx(gpu8NonCachedDataBlock, &order);
  r.s8BeamSequenceSave = (S8)order.u8NumberOfSequences;
  if (!s_bSimulateCoprocessor) H_COPROC_s32Transfer(gpu8NonCachedDataBlock, MULTI_TX_BYTES, SEND_TO_COPROC);
  r.values = now;
  r.fLastDepthPinged = in.depthPing;
  r.fLastDepthListened = in.depthListen;
  r.fPreviousRangeToAcquire = in.range;
  r.bTxFail = FALSE;
  // Changes only together with an order, so that decoding matches what the coprocessor is working
  // on.
  s_CurrentTransducer = s_db_TransducerSelect;
}

static void s_build2DOrder(const CycleInputs& in)
{
  // The block is shared with reception and still holds the last return, so it is cleared before
  // building.
  memset(gpu8NonCachedDataBlock, 0, MULTI_TX_BYTES);
  const TXPOWER power = s_2DPower(in.depthPing);
  const U8 cHigh = s_cycles(BEAM_HIGH_FREQUENCY, in.depthPing), cLow = s_cycles(BEAM_LOW_FREQUENCY, in.depthPing);
  s_writeDepthItems(in.depthPing, in.range);
  // A beam that is not in the ping list gets 0 samples. The high beam listens to at most 350 m,
  // while the low beam keeps the full listening depth.
  const U32 nHigh = s_listed(in, BEAM_HIGH_FREQUENCY) ? s_samplesFor(fminf(in.depthListen, HIGH_BEAM_MAX_LISTEN_METRES)) : 0;
  const U32 nLow = s_listed(in, BEAM_LOW_FREQUENCY) ? s_samplesFor(in.depthListen) : 0;
  // The zeros after the two 2-D beams leave the side and down beams out of this order.
  S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(gpu8NonCachedDataBlock, cHigh, nHigh, (U16)in.startHigh,
                                               (U16)in.endHigh, power, cLow, nLow, (U16)in.startLow, (U16)in.endLow,
                                               power, 0, 0, 0, 0, TXPOWER_AUTO, 0, 0, 0, 0, TXPOWER_AUTO, BOTH,
                                               s_db_TransducerSelect, s_bFlasherICEOn, (U8)s_u32NoiseFilterValue);
}

static void s_stampPosition(PING_DESCRIPTOR* p)
{
  S32 lat = 0, lon = 0;
  BOOLEAN vLat = FALSE, vLon = FALSE;
  BOOLEAN hLat = H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &vLat, nullptr);
  BOOLEAN hLon = H_DATABASE_bFetchS32(FCC("ILON"), &lon, &vLon, nullptr);
  p->Location.s32LatitudeMM = lat;
  p->Location.s32LongitudeMM = lon;
  // Valid only when both items were found and both are flagged valid; one good coordinate is not
  // enough. The time stamp is set either way.
  p->Location.bPositionValid = hLat && hLon && vLat && vLon;
  p->u32TimeStampMilliSeconds = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

// Takes kHz and snaps the 2-D bands to nominal values, so a chirped pulse reports its band rather
// than its edge. For transducer 31, 180 gives 200000, 90 gives 83000, 60 gives 50000, and 455 is
// above the bands and gives 455000.
static U32 s_frequencyHertz(U32 f)
{
  // Transducers below 19 take the borders of the high band from the chirp settings; the others use
  // fixed borders.
  if (s_CurrentTransducer < 19) {
    if (f > T_N_PING_u32GetChirpHighFreqUpperLimit()) return f * 1000;
    if (f >= T_N_PING_u32GetChirpHighFreqLowerLimit()) return 200000;
    return f > 74 ? 83000 : 50000;
  }
  if (f > 250) return f * 1000;
  if (f > 129) return 200000;
  return f > 74 ? 83000 : 50000;
}

// Channel 0 carries both 2-D beams, told apart by frequency: 1 for the upper band, 0 for the
// lower. Channel 3 is down imaging only for the transducers listed; for others the return counts
// as bad.
static BEAM s_beamOfChannel(U8 channel, U32 f)
{
  switch (channel) {
    case 0:
      if (s_CurrentTransducer < 19) return f >= T_N_PING_u32GetChirpHighFreqLowerLimit() ? 1 : 0;
      if (s_CurrentTransducer == 20) return 0;
      return f > 129 ? 1 : 0;
    case 1: return BEAM_SIDE_LEFT;
    case 2: return BEAM_SIDE_RIGHT;
    case 3: {
      const U32 t = s_CurrentTransducer;
      if (t == 26 || t == 30 || t == 31 || t == 36 || t == 37) return BEAM_DOWN_IMAGING;
      return BEAM_NONE;
    }
    default: return BEAM_NONE;
  }
}

// Expects the sequence already converted to this processor's byte order. On a channel without a
// beam it sets Beam to BEAM_NONE and s_bBadPing and leaves the other fields unset, so the caller
// must test Beam before using them.
void vConvertSideScanTxSequenceToPingDescriptor(TX_SEQUENCE* pTxSequence, PING_DESCRIPTOR* pPing)
{
  s_bBadPing = FALSE;
  const U32 f = pTxSequence->TxPulse.u16TxFreq;
  BEAM beam = s_beamOfChannel(pTxSequence->TxPulse.u8ChannelId, f);
  pPing->Beam = beam;
  if (beam == BEAM_NONE) {
    s_bBadPing = TRUE;
    return;
  }
  // Orientation 1 swaps left and right. The frequency below does not depend on the side, so the
  // order of the two steps is free.
  if (s_u32SIOrientation == 1 && (beam == BEAM_SIDE_LEFT || beam == BEAM_SIDE_RIGHT))
    pPing->Beam = beam == BEAM_SIDE_LEFT ? BEAM_SIDE_RIGHT : BEAM_SIDE_LEFT;
  pPing->u32TransmitFrequencyHertz = s_frequencyHertz(f);
  pPing->u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  // The count comes from the block itself, so it is limited to what the descriptor's buffer holds;
  // s_receive then limits it to the bytes that arrived.
  pPing->u32NumberOfSamples = pTxSequence->u32Samples < (U32)COPROC_MAX_SAMPLES ? pTxSequence->u32Samples : (U32)COPROC_MAX_SAMPLES;
  // The descriptor has 8 bits here: 300 cycles are stored as 255, where a plain cast would give
  // 44.
  pPing->u8TransmitCycles = (U8)(pTxSequence->TxPulse.u16TxCycles < 255 ? pTxSequence->TxPulse.u16TxCycles : 255);
  pPing->u8TransmitPower = 1;
  pPing->u8Transducer = (U8)s_db_TransducerSelect;
}

// Step 14: one real return block into the descriptor. FALSE: the descriptor is back in the
// queue (no return, or a bad or failed one).
static BOOLEAN s_receive(OrderRecord& r, PING_DESCRIPTOR* p, U8 listSize, BOOLEAN dropTxFail)
{
  // Starting at -1 sends the cases with no transfer, an empty list or no order yet, down the same
  // path as a short read.
  S32 got = -1;
  if (listSize && r.s8BeamSequenceSave)
    got = H_COPROC_s32Transfer(gpu8NonCachedDataBlock, COPROC_TRANSFER_BYTES, RECEIVE_FROM_COPROC);
  // A block too short for its header cannot be decoded. This test also keeps the later subtraction
  // for avail from going below zero.
  if (got < COPROC_BLOCK_DATA_OFFSET) {
    L_QUEUE_PutWait(Q_PING, &p);
    L_CLOCK_Sleep(NO_RETURN_SLEEP_TICKS);
    return FALSE;
  }
  TX_SEQUENCE echo;
  U8* data = nullptr;
  S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, &echo, &data);
  S_COPROC_vCopyAndConvertEndianTxSequence(&echo, &echo);
  vConvertSideScanTxSequenceToPingDescriptor(&echo, p);
  // Recorded before the return may be dropped, so that a failed ping still makes an order due.
  // Imaging cycles drop such a return, while the 2-D cycle passes it on.
  r.bTxFail = echo.bTxFail != 0;
  if (p->Beam == BEAM_NONE || (dropTxFail && r.bTxFail)) {
    L_QUEUE_PutWait(Q_PING, &p);
    return FALSE;
  }
  // Never read past what the block brought.
  const U32 avail = (U32)got - COPROC_BLOCK_DATA_OFFSET;
  // Two separate noise counts: at most 50 bytes are kept for the levels, but all the noise present
  // must be skipped to reach the samples. With 80 noise bytes, 50 are kept and the sonar data
  // starts after 80.
  const U16 noise = echo.u16NoiseSamples < NOISE_BYTES ? echo.u16NoiseSamples : NOISE_BYTES;
  const U32 noiseIn = echo.u16NoiseSamples < avail ? echo.u16NoiseSamples : avail;
  U32 samples = p->u32NumberOfSamples;
  // noiseIn is at most avail, so the unsigned difference cannot wrap. With 1,000 bytes available,
  // 50 of noise and 2,000 samples announced, 950 are taken.
  if (samples > avail - noiseIn) samples = avail - noiseIn;
  p->u32NumberOfSamples = samples;
  // The average always divides by 50, so bytes left from an earlier ping would distort it when
  // fewer noise bytes arrive.
  memset(au8NoiseData, 0, sizeof au8NoiseData);
  S_DEMULTIPLEX_vGetExtractRxData(data, 0, (U16)(noise < noiseIn ? noise : noiseIn), 0, au8NoiseData, nullptr);
  S_DEMULTIPLEX_vGetExtractRxData(data, 0, (U16)noiseIn, samples, nullptr, p->pu8RawSonarData);
  return TRUE;
}

// Ice mode uses a fixed level for both values. Otherwise the peak and the mean of all 50 bytes are
// used, missing ones counting as 0: 25 bytes of 40 give a mean of 20.
static void s_noiseLevels(PING_DESCRIPTOR* p)
{
  if (s_bFlasherICEOn) {
    p->u8NoiseLevel = p->u8PeakNoiseLevel = ICE_NOISE_LEVEL;
    return;
  }
  U32 sum = 0;
  U8 peak = 0;
  for (U8 b : au8NoiseData) sum += b, peak = b > peak ? b : peak;
  p->u8PeakNoiseLevel = peak;
  p->u8NoiseLevel = (U8)(sum / NOISE_BYTES);
}

// Packs the sweep state: position from bit 16 up, direction in bit 7, step factor below. Position
// 5, clockwise, factor 8 gives 0x00050088. The factor has to stay under 128 to leave the direction
// bit alone.
static U32 s_ppiWord(void)
{
  return (U32)s_s32PPIStepperPosition << 16 | (U32)(s_bPPIClockwise ? 1 : 0) << 7 | s_u16PPISectorStepFactor;
}

// Moves the sweep only in simulation or point of sale. It runs at the end of each cycle that got a
// descriptor, even when no return came, so the sweep keeps turning.
static void s_step360(void)
{
  if (s_isSimState()) s_s32PPIStepperPosition = H_PPI_MOTOR_s32Step(s_u16PPISectorStepFactor, &s_bPPIClockwise);
}

// A sweep record of the simulation files played in simulation or point of sale: a ping of the
// 360 transducer, whichever transducer's cycle played it, since simulation shows the 360 views
// with every transducer.
static BOOLEAN s_simulatedSweep(PING_DESCRIPTOR* p)
{
  const BOOLEAN side = p->Beam == BEAM_SIDE_LEFT || p->Beam == BEAM_SIDE_RIGHT;
  if (!side || !s_isSimState() || p->u32PPIPositionInfo == PPI_NOT_A_SWEEP_PING) return FALSE;
  p->u8Transducer = TRANSDUCER_360_SI;
  return TRUE;
}

// Step 15: one simulated ping; FALSE when none could be played (the descriptor is back).
static BOOLEAN s_simulate(PING_DESCRIPTOR* p)
{
  S_SYNTHSIM_fSynthesizeReturn(p);
  if (!S_SYNTHSIM_bLastReturnFilled()) {
    L_QUEUE_PutWait(Q_PING, &p);
    L_CLOCK_Sleep(NO_RETURN_SLEEP_TICKS);
    return FALSE;
  }
  p->u8NoiseLevel = p->u8PeakNoiseLevel = 0;
  return TRUE;
}

// Waits as long as the samples would have taken to record, so simulated pings keep a natural pace:
// 1,000 samples at 26 us give 26 ms. Under 1 ms there is no wait.
static void s_simulatedDelay(const PING_DESCRIPTOR* p)
{
  const U32 ms = p->u32SamplePeriodMicroSeconds * p->u32NumberOfSamples / 1000;
  if (ms) L_CLOCK_Sleep(ms);
}

void vPerformAltDownPing(void)
{
  OrderRecord& r = s_AltDown;
  CycleInputs in{};
  s_readInputs(in, FALSE);
  PING_DESCRIPTOR* p = s_takeDescriptor(1u << SONAR_SOURCE_2D);
  if (!p) return;
  s_prepare(p);
  s_findDepths(in, r, s_bFlasherICEOn);
  in.lowClient = T_N_PING_pNextNetworkDestination(nullptr) != nullptr;
  // For transducers 19 and 20 the high bandwidth follows the low one.
  if (s_db_TransducerSelect == 19 || s_db_TransducerSelect == 20) in.bwHigh = in.bwLow;
  s_chirpEdges(in);
  std::vector<U32> now;
  s_push2DCompared(now, in, TRUE);
  // The order goes out before reception below, so the shared block is free to be overwritten by
  // the return.
  if (s_orderDue(r, now, in, s_bFlasherICEOn, FALSE)) {
    s_build2DOrder(in);
    s_sendOrder(r, now, in);
  }
  s_stampPosition(p);
  if (!s_bSimulateCoprocessor) {
    // On FALSE the descriptor is already back in the queue, so p must not be touched again.
    if (!s_receive(r, p, in.listSize, FALSE)) return s_step360();
    s_noiseLevels(p);
    if (s_isSimState()) p->u32PPIPositionInfo = s_ppiWord();
    X_pingDataDirector(T_N_PING_eGetNetSourceType(p->Beam), FALSE, NETWORK_SONAR_PROCESS, p);
  } else {
    if (!s_simulate(p)) return s_step360();
    // Decided here because the position word is replaced two steps later, and the result is needed
    // again to choose the source.
    const BOOLEAN sweep = s_simulatedSweep(p);
    if (!sweep) p->u8Transducer = (U8)s_db_TransducerSelect;  // as a return of the coprocessor
    if (s_isSimState()) p->u32PPIPositionInfo = s_ppiWord();
    const PING_DESCRIPTOR copy = *p;  // the director may hand the descriptor on at once
    X_pingDataDirector(sweep ? SONAR_SOURCE_360 : T_N_PING_eGetNetSourceType(p->Beam), FALSE, NETWORK_SONAR_PROCESS, p);
    s_simulatedDelay(&copy);
  }
  s_step360();
}

// ----- imaging cycles -----

// The band of an imaging frequency from a direction's limits (CHIRP on), else a single tone.
static void s_imagingBand(const ImagingInfo& i, U32 f, U32* pStart, U32* pEnd)
{
  *pStart = *pEnd = f;
  // Without CHIRP both edges stay at f. With it, a frequency other than 812, 262 or 1210 takes the
  // 455 kHz limits, including the default 462.
  if (!i.bLocalChirpOn) return;
  if (f == 812)
    *pStart = i.u32Imaging800kHzLowLimit, *pEnd = i.u32Imaging800kHzUpperLimit;
  else if (f == 262)
    *pStart = i.u32Imaging262kHzLowLimit, *pEnd = i.u32Imaging262kHzUpperLimit;
  else if (f == 1210)
    *pStart = i.u32Imaging1200kHzLowLimit, *pEnd = i.u32Imaging1200kHzUpperLimit;
  else
    *pStart = i.u32Imaging455kHzLowLimit, *pEnd = i.u32Imaging455kHzUpperLimit;
}

// A lookup in two steps: the first item holds the identifier of a second item, which holds the
// frequency. The defaults are SSF4 and 462.
static U32 s_frequencyOfKey(FOURCHARID keyItem)
{
  const FOURCHARID key = s_fetchU32(keyItem, FCC("SSF4"));
  return s_fetchU32(key, 462);
}

// Fixed bands of transducer 31 (and 'YST3' 36) without a maximum down-looking setting.
static BOOLEAN s_fixedZorbBands(CycleInputs& in, FOURCHARID key)
{
  if (!((s_db_TransducerSelect == TRANSDUCER_SIDE_31 || s_fetchU32(FCC("YST3"), 0) == 36) && s_u32MaxDI == 0))
    return FALSE;
  if (key == FCC("SSF1"))
    in.startSide = 1025, in.endSide = 1125, in.startDown = 1075, in.endDown = 1175;
  else if (key == FCC("SSF4"))
    in.startSide = 400, in.endSide = 500, in.startDown = 420, in.endDown = 520;
  else if (key == FCC("SSF5"))
    in.startSide = in.startDown = 790, in.endSide = in.endDown = 850;
  else
    return FALSE;
  return TRUE;
}

static void s_imagingInputs(CycleInputs& in, OrderRecord& r, BOOLEAN zorb)
{
  const float csir = s_fetchFloat(FCC("CSIR"), 0);
  // A positive CSIR takes precedence over the range read from SSSR; zero or a missing item leaves
  // that one in place.
  if (csir > 0) in.range = csir;
  in.sideFreq = s_frequencyOfKey(FCC("SSIF"));
  s_imagingBand(s_ChirpSettings.ImagingSI, in.sideFreq, &in.startSide, &in.endSide);
  if (zorb) {
    in.downFreq = s_frequencyOfKey(FCC("SDIF"));
    s_imagingBand(s_ChirpSettings.ImagingDI, in.downFreq, &in.startDown, &in.endDown);
    s_fixedZorbBands(in, s_fetchU32(FCC("SSIF"), FCC("SSF4")));
  }
  const BOOLEAN iceModes = s_bJiggingModeOn || s_bFlasherICEOn;
  s_findDepths(in, r, iceModes);
  // In the ice and jigging modes an imaging ping must reach at least the range asked for: a depth
  // of 12 m with a range of 30 m sets both depths to 30 m.
  if (iceModes && (in.sources & ((1u << SONAR_SOURCE_DI) | (1u << SONAR_SOURCE_SI))) && in.depthPing < in.range)
    in.depthPing = in.depthListen = in.range;
  in.lowClient = T_N_PING_pNextNetworkDestination(nullptr) != nullptr;
  if (s_db_TransducerSelect == 19 || s_db_TransducerSelect == 20) in.bwHigh = in.bwLow;
  s_chirpEdges(in);
}

// Bandwidths are left out, so a change in them alone does not cause an imaging order. The range is
// not here either, since s_orderDue compares it with a tolerance.
static void s_pushImagingCompared(std::vector<U32>& v, const CycleInputs& in, BOOLEAN zorb)
{
  s_push2DCompared(v, in, FALSE);
  v.push_back(in.sideFreq);
  v.push_back(in.sources);
  if (!zorb) return s_pushImagingLimits(v, s_ChirpSettings.ImagingSI);
  v.push_back(in.downFreq);
  v.push_back(s_u32MaxDI);
  s_pushImagingLimits(v, s_ChirpSettings.ImagingSI);
  s_pushImagingLimits(v, s_ChirpSettings.ImagingDI);
  v.push_back(s_bSIBackgroundPinging);
}

// Side beams are switched off only when nobody needs them: no client asks for them, background
// pinging is off, and the current view is not a side image view.
static BOOLEAN s_sideSamplesOff(void)
{
  const U32 t = s_fetchU32(FCC("YST3"), 0);
  return (t == 31 || t == 36 || t == 37) && !(s_u32ClientPingMask & (1u << SONAR_SOURCE_SI)) &&
         !s_bSIBackgroundPinging && !T_N_HISTORY_bIsSideImageViewWithoutSplit(U_VIEW_eCurrentView());
}

static void s_buildImagingOrder(const CycleInputs& in, BOOLEAN zorb)
{
  memset(gpu8NonCachedDataBlock, 0, MULTI_TX_BYTES);
  const TXPOWER power = s_2DPower(in.depthPing), side = s_sidePower();
  const U8 cHigh = s_cycles(BEAM_HIGH_FREQUENCY, in.depthPing), cLow = s_cycles(BEAM_LOW_FREQUENCY, in.depthPing);
  const U8 cSide = s_cycles(BEAM_SIDE_LEFT, in.depthPing);
  s_writeDepthItems(in.depthPing, in.range);
  const U32 id = s_db_TransducerSelect;
  const U8 noise = (U8)s_u32NoiseFilterValue;
  // The side-scan performer takes its beams from the ping list, the other one from the source
  // masks. One side beam in the list is enough to give samples to the pair, and the down beam is
  // left out here.
  if (!zorb) {
    const U32 nHigh = s_listed(in, 1) ? s_samplesFor(fminf(in.depthListen, HIGH_BEAM_MAX_LISTEN_METRES)) : 0;
    const U32 nLow = s_listed(in, 0) ? s_samplesFor(in.depthListen) : 0;
    const U32 nSide = (s_listed(in, 2) || s_listed(in, 3)) ? s_samplesFor(in.range) : 0;
    S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(gpu8NonCachedDataBlock, cHigh, nHigh, (U16)in.startHigh,
                                                 (U16)in.endHigh, power, cLow, nLow, (U16)in.startLow,
                                                 (U16)in.endLow, power, cSide, nSide, (U16)in.startSide,
                                                 (U16)in.endSide, side, 0, 0, 0, 0, TXPOWER_AUTO, BOTH, id,
                                                 s_bFlasherICEOn, noise);
    return;
  }
  const BOOLEAN want2D = in.sources & (1u << SONAR_SOURCE_2D);
  const U32 nHigh = want2D ? s_samplesFor(fminf(in.depthListen, HIGH_BEAM_MAX_LISTEN_METRES)) : 0;
  // The low beam must also be used by the view at this depth; asking for 2-D alone is not enough.
  const U32 nLow = want2D && T_N_PING_bIsBeamUsed(in.view, in.depthPing) ? s_samplesFor(in.depthListen) : 0;
  U32 nSide = (in.sources & (1u << SONAR_SOURCE_SI)) ? s_samplesFor(in.range) : 0;
  if (s_sideSamplesOff()) nSide = 0;
  const U32 nDown =
      (in.sources & (1u << SONAR_SOURCE_DI)) ? s_samplesFor(fminf(in.depthListen, HIGH_BEAM_MAX_LISTEN_METRES)) : 0;
  const U8 cDown = s_burnIn((U8)s_db_u32TransmitCycles);
  S_COPROC_vBuildTxSequenceForAllBeams(gpu8NonCachedDataBlock, cHigh, nHigh, (U16)in.startHigh, (U16)in.endHigh,
                                       power, cLow, nLow, (U16)in.startLow, (U16)in.endLow, power, cSide, nSide,
                                       (U16)in.startSide, (U16)in.endSide, side, cDown, nDown, (U16)in.startDown,
                                       (U16)in.endDown, side, BOTH, id, s_u32MaxDI, noise);
}

// Besides choosing the source, this may change the descriptor's transducer and position word, so
// it must run before the descriptor is handed on. In simulation, side pings of the second
// performer go out as 360 sweeps or as pings of transducer 31.
static NET_SOURCE_TYPE s_imagingSource(PING_DESCRIPTOR* p, BOOLEAN zorb)
{
  const BOOLEAN side = p->Beam == BEAM_SIDE_LEFT || p->Beam == BEAM_SIDE_RIGHT;
  if (zorb && s_isSimState() && side) {
    if (!s_simulatedSweep(p)) {
      p->u8Transducer = TRANSDUCER_SIDE_31;
      return SONAR_SOURCE_SI;
    }
    p->u32PPIPositionInfo = s_ppiWord();
    return SONAR_SOURCE_360;
  }
  return T_N_PING_eGetNetSourceType(p->Beam);
}

// One simulated imaging ping; FALSE when none was handed on (the descriptor is back).
static BOOLEAN s_simulateImaging(PING_DESCRIPTOR* p, BOOLEAN zorb)
{
  if (opt_sleeper) L_CLOCK_Sleep((TICKS)(opt_sleeper / 1000));
  if (!s_simulate(p)) return FALSE;
  // Set before s_imagingSource, which may replace it for side pings.
  p->u8Transducer = (U8)s_db_TransducerSelect;  // as a return of the coprocessor, not the descriptor's last
  // A simulated ping does not pass through vConvertSideScanTxSequenceToPingDescriptor, so the swap
  // of sides is repeated here.
  if (s_u32SIOrientation == 1 && (p->Beam == BEAM_SIDE_LEFT || p->Beam == BEAM_SIDE_RIGHT))
    p->Beam = p->Beam == BEAM_SIDE_LEFT ? BEAM_SIDE_RIGHT : BEAM_SIDE_LEFT;
  // The side-scan performer has no down beam, so such a simulated ping is put back instead of
  // being shown.
  if (p->Beam == BEAM_DOWN_IMAGING && !zorb) {
    L_QUEUE_PutWait(Q_PING, &p);
    return FALSE;
  }
  const PING_DESCRIPTOR copy = *p;
  X_pingDataDirector(s_imagingSource(p, zorb), FALSE, NETWORK_SONAR_PROCESS, p);
  s_simulatedDelay(&copy);
  return TRUE;
}

static void s_performImaging(OrderRecord& r, BOOLEAN zorb)
{
  CycleInputs in{};
  s_readInputs(in, TRUE);
  const U32 wanted = (1u << SONAR_SOURCE_2D) | (1u << SONAR_SOURCE_DI) | (1u << SONAR_SOURCE_SI);
  PING_DESCRIPTOR* p = s_takeDescriptor(wanted);
  if (!p) return;
  s_prepare(p);
  s_imagingInputs(in, r, zorb);
  std::vector<U32> now;
  s_pushImagingCompared(now, in, zorb);
  if (s_orderDue(r, now, in, FALSE, TRUE)) {
    s_buildImagingOrder(in, zorb);
    s_sendOrder(r, now, in);
    // Cleared only after the order is sent; clearing them in each cycle would lose a change made
    // during the countdown.
    s_bSwitchToLocalPing = s_bPingMaskChanged = s_bNewSIRange = FALSE;
  }
  s_stampPosition(p);
  if (!s_bSimulateCoprocessor) {
    if (s_receive(r, p, in.listSize, TRUE)) {
      s_noiseLevels(p);
      X_pingDataDirector(s_imagingSource(p, zorb), FALSE, NETWORK_SONAR_PROCESS, p);
    }
  } else {
    // In simulation the second performer plays up to three pings per cycle instead of one.
    const int channels = zorb && s_isSimState() ? 3 : 1;
    for (int c = 0; c < channels; ++c) {
      // The first round uses the descriptor taken at the start. Later rounds fetch their own
      // without waiting, and each must be cleaned and stamped again.
      if (c > 0) {
        if (L_QUEUE_Get(Q_PING, &p) != 0) break;  // no free descriptor: fewer channels this time
        s_prepare(p);
        s_stampPosition(p);
      }
      s_simulateImaging(p, zorb);
    }
  }
  s_step360();
}

void vPerformSideScanPing(void) { s_performImaging(s_SideScan, FALSE); }

void vPerformZorbImagingPing(void) { s_performImaging(s_Zorb, TRUE); }

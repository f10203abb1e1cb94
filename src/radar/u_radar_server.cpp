// The pulse radar's command protocol (see the header). Only the server task builds and sends
// commands, so the out buffer has no lock.
#include "u_radar_server.h"

#include <string.h>

#include <atomic>
#include <initializer_list>

#include "gmsg.h"
#include "l_bytes.h"
#include "l_mbox.h"
#include "u_gmsg.h"
#include "u_radar.h"

enum : U8 { CR = 0x0D, ON = 0x11, OFF = 0x00 };

static U8 s_sOutMsg[RADAR_OUT_BUFFER_BYTES + 1];  // a NUL after the message, never sent
static U32 s_u32MsgLength;
static std::atomic<U_RADAR_SERVER_SEND_FP> s_pfnSendForTest{nullptr};

const U8* U_RADAR_SERVER_pu8OutBuffer(void) { return s_sOutMsg; }
U32 U_RADAR_SERVER_u32MsgLength(void) { return s_u32MsgLength; }
void U_RADAR_SERVER_vSetSendForTest(U_RADAR_SERVER_SEND_FP pfnSend) { s_pfnSendForTest.store(pfnSend); }

// Prefix, code, parameter bytes, CR; returns the length.
static int s_build(U8 prefix, U8 code, std::initializer_list<U8> params)
{
  int n = 0;
  s_sOutMsg[n++] = prefix;
  s_sOutMsg[n++] = code;
  for (U8 b : params) s_sOutMsg[n++] = b;
  s_sOutMsg[n++] = CR;
  s_sOutMsg[n] = 0;
  return n;
}
static int s_byte(U8 prefix, U8 code, U32 v) { return s_build(prefix, code, {(U8)v}); }
static int s_word(U8 prefix, U8 code, U32 v)
{
  U8 w[2];
  L_BYTES_vPut16BE(w, v);
  return s_build(prefix, code, {w[0], w[1]});
}
static U8 s_onOff(U32 v) { return v ? ON : OFF; }
static bool s_oneOf(U32 v, std::initializer_list<U32> allowed)
{
  for (U32 a : allowed)
    if (a == v) return true;
  return false;
}

int U_RADAR_SERVER_nGainAdjustment(U32 v) { return v <= 255 ? s_byte('$', 'G', v) : 0; }
int U_RADAR_SERVER_nSerialNumber(void) { return s_byte('$', 'N', ON); }
int U_RADAR_SERVER_nAutoGainPreset(U32 v) { return v <= 50 ? s_byte('&', 0x81, v) : 0; }
int U_RADAR_SERVER_nManualGainPreset(U32 v) { return s_byte('&', 0x82, v); }
int U_RADAR_SERVER_nAutoSTCPreset(U32 v) { return v <= 50 ? s_byte('&', 0x83, v) : 0; }
int U_RADAR_SERVER_nManualSTCPreset(U32 v) { return s_byte('&', 0x84, v); }
int U_RADAR_SERVER_nHarborSTCPreset(U32 v) { return s_byte('&', 0x87, v); }
int U_RADAR_SERVER_nSTCCurvePreset(U32 v) { return v <= 8 ? s_byte('&', 0x88, v) : 0; }
int U_RADAR_SERVER_nSweepResolution(U32 v) { return s_oneOf(v, {256, 512, 1024}) ? s_word('&', 0xA0, v) : 0; }
int U_RADAR_SERVER_nSweepsPerRotation(U32 v) { return s_oneOf(v, {1024, 2048, 4096}) ? s_word('&', 0xA1, v) : 0; }
int U_RADAR_SERVER_nVideoLevel(U32 v) { return s_oneOf(v, {2, 4}) ? s_byte('&', 0xA2, v) : 0; }
int U_RADAR_SERVER_nSweepsPerPacket(U32 v) { return s_oneOf(v, {2, 4, 8}) ? s_byte('&', 0xA3, v) : 0; }
int U_RADAR_SERVER_nTransferMode(U32 v) { return s_oneOf(v, {0, 17, 34}) ? s_byte('&', 'i', v) : 0; }
int U_RADAR_SERVER_nRadarImageSizeX(U32 v) { return s_oneOf(v, {240, 480}) ? s_word('&', 'x', v) : 0; }
int U_RADAR_SERVER_nRadarImageSizeY(U32 v) { return s_oneOf(v, {240, 480}) ? s_word('&', 'y', v) : 0; }
int U_RADAR_SERVER_nPulseWidth(U32 v) { return v <= 1 ? s_byte('&', 0xA4, v) : 0; }
int U_RADAR_SERVER_nAntennaRotationSpeed(U32 v) { return v <= 1 ? s_byte('&', 0xA5, v) : 0; }
int U_RADAR_SERVER_nOperationRange(U32 id, U32 metres)
{
  if (id > 2) return 0;
  U8 w[2];
  L_BYTES_vPut16BE(w, metres);
  return s_build('&', (U8)(0x20 + 4 * id + (metres >> 16 & 3)), {w[0], w[1]});
}
int U_RADAR_SERVER_nFineTuning(U32 v) { return v <= 255 ? s_byte('$', 'T', v) : 0; }
int U_RADAR_SERVER_nCoarseTuning(U32 v) { return v <= 255 ? s_byte('$', 'U', v) : 0; }
int U_RADAR_SERVER_nManualTuning(U32 v) { return s_byte('$', 'A', v); }
int U_RADAR_SERVER_nAutoTuning(void) { return s_byte('&', 'M', OFF); }
int U_RADAR_SERVER_nAutoTuneDoneResp(U32 v) { return s_byte('#', 'A', v); }
int U_RADAR_SERVER_nInterferenceRejection(U32 v) { return s_byte('&', 'I', v); }
int U_RADAR_SERVER_nEXPOnOff(U32 v) { return s_byte('&', 'E', s_onOff(v)); }
int U_RADAR_SERVER_nDirectionMode(U32 v) { return s_byte('&', 'R', v); }
int U_RADAR_SERVER_nBearing(U32 v) { return s_word('&', 0x10, v); }
int U_RADAR_SERVER_nTrailSetting(U32 v) { return s_byte('&', 's', v); }
int U_RADAR_SERVER_nBroadcastSetting(U32 v) { return s_byte('&', 0xFF, s_onOff(v)); }
int U_RADAR_SERVER_nAutoGain(U32 v) { return s_byte('$', 'g', s_onOff(v)); }
int U_RADAR_SERVER_nAutoSTC_FTC(U32 v) { return s_byte('$', 0x80, s_onOff(v)); }
int U_RADAR_SERVER_nSTCAdjustment(U32 v) { return v <= 255 ? s_byte('$', 'S', v) : 0; }
int U_RADAR_SERVER_nFTCAdjustment(U32 v) { return v <= 136 ? s_byte('&', 'F', v) : 0; }
int U_RADAR_SERVER_nUnknown1(U32 v) { return s_byte('&', 0xB8, v); }
int U_RADAR_SERVER_nDemoMode(U32 v) { return s_byte('&', 0xAC, v); }
int U_RADAR_SERVER_nUnknown3(U32 v) { return s_word('&', 'X', v); }
int U_RADAR_SERVER_nUnknown4(U32 v) { return s_word('&', 'Y', v); }
int U_RADAR_SERVER_nUnknown5(U32 v) { return s_byte('$', 'c', v); }
int U_RADAR_SERVER_nSubnetMaskSetting(U32 m0, U32 m1, U32 m2, U32 m3)
{
  return s_build('&', 0xFE, {(U8)m0, (U8)m1, (U8)m2, (U8)m3});
}
int U_RADAR_SERVER_nMainBangSuppression(U32 v) { return s_byte('&', 0x86, v); }
int U_RADAR_SERVER_nHeadingLineAdjustment(U32 v) { return s_word('&', '0', v); }
int U_RADAR_SERVER_nSectorTransmissionOff(U32 start, U32 end)
{
  U8 w[4];
  L_BYTES_vPut16BE(w, start);
  L_BYTES_vPut16BE(w + 2, end);
  return s_build('&', 0x9C, {w[0], w[1], w[2], w[3]});
}
int U_RADAR_SERVER_nParkPosition(U32 v) { return s_word('&', 0xAA, v); }
int U_RADAR_SERVER_nTriggerDelay(U32 v) { return s_byte('&', 'D', v); }
int U_RADAR_SERVER_nDefaultUnknown_62(void) { return s_byte('&', 'b', OFF); }
int U_RADAR_SERVER_nDefaultUnknown_9b(void) { return s_build('&', 0x9B, {OFF, OFF}); }

BOOLEAN U_RADAR_SERVER_bSendMessageToRadar(void)
{
  if (U_RADAR_SERVER_SEND_FP send = s_pfnSendForTest.load()) return send(s_sOutMsg, s_u32MsgLength);
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, 0xFFFFFFFFu, RADAR_PULSE_PORT);
  return U_GMSG_bSendUdpMsgNoReply(M_RADAR_SERVER, &to, GMSG_ID_DEFAULT_UNKNOWN, nullptr, s_sOutMsg, 0, s_u32MsgLength);
}

// Stores the built length (0: refused, an empty datagram) and sends.
static BOOLEAN s_send(int n)
{
  s_u32MsgLength = (U32)n;
  return U_RADAR_SERVER_bSendMessageToRadar();
}

BOOLEAN U_RADAR_SERVER_vSendHeartBeat(void) { return s_send(s_byte('&', 0xAB, ON)); }
BOOLEAN U_RADAR_SERVER_vSendReadStatusMessage(void) { return s_send(s_byte('&', 0x9A, ON)); }
BOOLEAN U_RADAR_SERVER_vOnStatusRequest(void) { return U_RADAR_SERVER_vSendReadStatusMessage(); }
BOOLEAN U_RADAR_SERVER_vOnIPRequest(void) { return s_send(s_byte('&', 0xA9, ON)); }
void U_RADAR_SERVER_vPresetValuesRequest(void)
{
  U_RADAR_SERVER_vOnIPRequest();
  s_send(s_byte('&', 0xFD, ON));
  s_send(s_byte('&', 0xA7, ON));
  s_send(s_byte('&', 'r', 0xFF));
  s_send(U_RADAR_SERVER_nSerialNumber());
}
void U_RADAR_SERVER_vOnPresetValuesRequest(void) { U_RADAR_SERVER_vPresetValuesRequest(); }
BOOLEAN U_RADAR_SERVER_vOnStartTransmission(void) { return s_send(s_byte('&', 't', ON)); }
BOOLEAN U_RADAR_SERVER_vStartTransmission(void) { return U_RADAR_SERVER_vOnStartTransmission(); }
BOOLEAN U_RADAR_SERVER_bStopTransmission(void) { return s_send(s_byte('&', 't', OFF)); }
BOOLEAN U_RADAR_SERVER_vOnSetOpRange(U32 u32RangeIdx)
{
  if (u32RangeIdx >= RADAR_PULSE_RANGES) return s_send(0);
  return s_send(U_RADAR_SERVER_nOperationRange(0, (U32)s_aOpRangeValues[u32RangeIdx]));
}
BOOLEAN U_RADAR_SERVER_vOnSetGain(U32 v) { return s_send(U_RADAR_SERVER_nGainAdjustment(v)); }
BOOLEAN U_RADAR_SERVER_vOnSetSTC(U32 v) { return s_send(U_RADAR_SERVER_nSTCAdjustment(v)); }
BOOLEAN U_RADAR_SERVER_vOnSetFTC(U32 u32Step) { return s_send(s_byte('&', 'F', u32Step <= 8 ? 17 * u32Step : 0)); }
BOOLEAN U_RADAR_SERVER_vOnSetIR(U32 v) { return s_send(U_RADAR_SERVER_nInterferenceRejection(v)); }
BOOLEAN U_RADAR_SERVER_bAutoTuneStart(void) { return s_send(U_RADAR_SERVER_nAutoTuning()); }
BOOLEAN U_RADAR_SERVER_vAutoTuneDone(const U8* pu8Notice) { return s_send(U_RADAR_SERVER_nAutoTuneDoneResp(pu8Notice[2])); }
BOOLEAN U_RADAR_SERVER_vManualTuneStart(void) { return s_send(U_RADAR_SERVER_nManualTuning(0x00)); }
BOOLEAN U_RADAR_SERVER_vOnCoarseTuneSet(U32 v) { return s_send(U_RADAR_SERVER_nCoarseTuning(v)); }
BOOLEAN U_RADAR_SERVER_vOnFineTuneSet(U32 v) { return s_send(U_RADAR_SERVER_nFineTuning(v)); }
BOOLEAN U_RADAR_SERVER_vOnManualTuneEnd(void) { return s_send(U_RADAR_SERVER_nManualTuning(0x22)); }
BOOLEAN U_RADAR_SERVER_vOnAutoGainPreset(void) { return s_send(s_byte('&', 0x81, 0x0B)); }
BOOLEAN U_RADAR_SERVER_vOnManualGainPreset(void) { return s_send(s_byte('&', 0x82, 0x0B)); }
BOOLEAN U_RADAR_SERVER_vOnAutoSTCPreset(void) { return s_send(s_byte('&', 0x83, 0x00)); }
BOOLEAN U_RADAR_SERVER_vOnManualSTCPreset(void) { return s_send(s_byte('&', 0x84, 0x00)); }
BOOLEAN U_RADAR_SERVER_vOnHarborSTCPreset(void) { return s_send(s_byte('&', 0x87, 0x00)); }
BOOLEAN U_RADAR_SERVER_vOnSTCCurvePreset(void) { return s_send(s_byte('&', 0x88, 0x04)); }
BOOLEAN U_RADAR_SERVER_vOnAutoGain(void) { return s_send(U_RADAR_SERVER_nAutoGain(0)); }
BOOLEAN U_RADAR_SERVER_vOnAutoSTC_FTC(void) { return s_send(U_RADAR_SERVER_nAutoSTC_FTC(0)); }
BOOLEAN U_RADAR_SERVER_vOnDirectionMode(U32 v) { return s_send(U_RADAR_SERVER_nDirectionMode(v)); }
BOOLEAN U_RADAR_SERVER_vOnEXPOnOff(U32 v) { return s_send(U_RADAR_SERVER_nEXPOnOff(v)); }
BOOLEAN U_RADAR_SERVER_vOnBearing(U32 v) { return s_send(U_RADAR_SERVER_nBearing(v)); }
BOOLEAN U_RADAR_SERVER_vOnTrailSetting(U32 v) { return s_send(U_RADAR_SERVER_nTrailSetting(v)); }
BOOLEAN U_RADAR_SERVER_vOnBroadcastSetting(U32 v) { return s_send(U_RADAR_SERVER_nBroadcastSetting(v)); }
BOOLEAN U_RADAR_SERVER_vOnSetPulseWidth(U32 v) { return s_send(U_RADAR_SERVER_nPulseWidth(v)); }
void U_RADAR_SERVER_vOnSetImageSize(U32 v)
{
  s_send(U_RADAR_SERVER_nRadarImageSizeX(v));
  s_send(U_RADAR_SERVER_nRadarImageSizeY(v));
}
BOOLEAN U_RADAR_SERVER_vOnSetTransferMode(U32 v) { return s_send(U_RADAR_SERVER_nTransferMode(v)); }
void U_RADAR_SERVER_vOnRadarData(U32 u32Resolution, U32 u32SweepsPerRotation, U32 u32Level, U32 u32SweepsPerPacket)
{
  s_send(U_RADAR_SERVER_nSweepResolution(u32Resolution));
  s_send(U_RADAR_SERVER_nSweepsPerRotation(u32SweepsPerRotation));
  s_send(U_RADAR_SERVER_nVideoLevel(u32Level));
  s_send(U_RADAR_SERVER_nSweepsPerPacket(u32SweepsPerPacket));
}
BOOLEAN U_RADAR_SERVER_vOnUnknown1(void) { return s_send(U_RADAR_SERVER_nUnknown1(0x06)); }
BOOLEAN U_RADAR_SERVER_vOnDefaultUnknown_62(void) { return s_send(U_RADAR_SERVER_nDefaultUnknown_62()); }
BOOLEAN U_RADAR_SERVER_vOnDefaultUnknown_9b(void) { return s_send(U_RADAR_SERVER_nDefaultUnknown_9b()); }
BOOLEAN U_RADAR_SERVER_vOnDefaultUnknown_fb(void) { return s_send(s_byte('&', 0xFB, 0x00)); }
BOOLEAN U_RADAR_SERVER_vOnDefaultUnknown_fc(void) { return s_send(s_byte('&', 0xFC, 0x01)); }
BOOLEAN U_RADAR_SERVER_vOnAntennaRotationSpeed(U32 v) { return s_send(U_RADAR_SERVER_nAntennaRotationSpeed(v)); }
BOOLEAN U_RADAR_SERVER_vOnDemoMode(U32 v) { return s_send(U_RADAR_SERVER_nDemoMode(v)); }

static U32 s_turn(S64 p)
{
  p %= 1024;
  return (U32)(p < 0 ? p + 1024 : p);
}

BOOLEAN U_RADAR_SERVER_vOnSectorTransmissionOff(U32 u32Start, U32 u32End, S32 s32Offset)
{
  const S64 shift = s32Offset == 1024 ? 0 : 2 * (S64)s32Offset;
  return s_send(U_RADAR_SERVER_nSectorTransmissionOff(s_turn((S64)u32Start + shift), s_turn((S64)u32End + shift)));
}
BOOLEAN U_RADAR_SERVER_vWarmupACK(void) { return s_send(s_byte('#', 'a', ON)); }
BOOLEAN U_RADAR_SERVER_vOnTriggerDelay(U32 v) { return s_send(U_RADAR_SERVER_nTriggerDelay(v)); }
BOOLEAN U_RADAR_SERVER_vOnMainBangSuppression(U32 v) { return s_send(U_RADAR_SERVER_nMainBangSuppression(v)); }
BOOLEAN U_RADAR_SERVER_vOnHeadingLineAdjustment(U32 v) { return s_send(U_RADAR_SERVER_nHeadingLineAdjustment(v)); }
BOOLEAN U_RADAR_SERVER_vOnParkPosition(U32 v) { return s_send(U_RADAR_SERVER_nParkPosition(v)); }
void U_RADAR_SERVER_vOnTimedTransmissionTimer(void) {}

RADAR_MSG_KIND U_RADAR_SERVER_eClassify(const U8* p, U32 n, RADAR_IMAGE_HEADER* h)
{
  if (!p || n < 2) return RADAR_MSG_IGNORED;
  switch (p[0]) {
    case '$': case '&': return n >= 3 ? RADAR_MSG_NOTICE : RADAR_MSG_IGNORED;
    case '#': return RADAR_MSG_REPLY;
    case '{': break;
    default: return RADAR_MSG_IGNORED;
  }
  if (n < RADAR_IMAGE_HEADER_BYTES) return RADAR_MSG_IGNORED;
  RADAR_IMAGE_HEADER r;
  r.u8ImageError = p[15];
  r.u32SweepsInPacket = p[37];
  r.u32SamplesPerSweep = L_BYTES_u16GetLE(p + 38);
  r.u32SweepsPerRotation = L_BYTES_u16GetLE(p + 40);
  r.u32FirstSweep = L_BYTES_u16GetLE(p + 42);
  r.u32DataLen = r.u32SweepsInPacket * (r.u32SamplesPerSweep >> 1) + RADAR_IMAGE_HEADER_BYTES;
  // Checked before anything divides by the sweeps per rotation.
  if (r.u32SweepsPerRotation == 0 || r.u32FirstSweep >= r.u32SweepsPerRotation || r.u32DataLen > n)
    return RADAR_MSG_IGNORED;
  if (h) *h = r;
  return RADAR_MSG_IMAGE;
}

U32 U_RADAR_SERVER_u32SectorFromRadar(U32 u32Value, U32 u32HeadingAdjust)
{
  return (U32)(((U64)u32Value + 2 * (U64)u32HeadingAdjust) % 1024);
}

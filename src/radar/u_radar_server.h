// The pulse radar's command protocol: the encoders that build one command in the out buffer,
// the senders that build and broadcast one to the radar on UDP port 10001, and the reader of
// the radar's datagrams (notices, replies, image packets).
#pragma once

#include "l_types.h"

enum : U32 {
  RADAR_OUT_BUFFER_BYTES = 2100,
  RADAR_IMAGE_HEADER_BYTES = 44,
};

// ---- Encoders: the message's length (4, 5 or 7), or 0 for a refused value (buffer kept) ----
int U_RADAR_SERVER_nGainAdjustment(U32 v);
int U_RADAR_SERVER_nSerialNumber(void);
int U_RADAR_SERVER_nAutoGainPreset(U32 v);
int U_RADAR_SERVER_nManualGainPreset(U32 v);
int U_RADAR_SERVER_nAutoSTCPreset(U32 v);
int U_RADAR_SERVER_nManualSTCPreset(U32 v);
int U_RADAR_SERVER_nHarborSTCPreset(U32 v);
int U_RADAR_SERVER_nSTCCurvePreset(U32 v);
int U_RADAR_SERVER_nSweepResolution(U32 v);
int U_RADAR_SERVER_nSweepsPerRotation(U32 v);
int U_RADAR_SERVER_nVideoLevel(U32 v);
int U_RADAR_SERVER_nSweepsPerPacket(U32 v);
int U_RADAR_SERVER_nTransferMode(U32 v);
int U_RADAR_SERVER_nRadarImageSizeX(U32 v);
int U_RADAR_SERVER_nRadarImageSizeY(U32 v);
int U_RADAR_SERVER_nPulseWidth(U32 v);
int U_RADAR_SERVER_nAntennaRotationSpeed(U32 v);
int U_RADAR_SERVER_nOperationRange(U32 id, U32 metres);
int U_RADAR_SERVER_nFineTuning(U32 v);
int U_RADAR_SERVER_nCoarseTuning(U32 v);
int U_RADAR_SERVER_nManualTuning(U32 v);
int U_RADAR_SERVER_nAutoTuning(void);
int U_RADAR_SERVER_nAutoTuneDoneResp(U32 v);
int U_RADAR_SERVER_nInterferenceRejection(U32 v);
int U_RADAR_SERVER_nEXPOnOff(U32 v);
int U_RADAR_SERVER_nDirectionMode(U32 v);
int U_RADAR_SERVER_nBearing(U32 v);
int U_RADAR_SERVER_nTrailSetting(U32 v);
int U_RADAR_SERVER_nBroadcastSetting(U32 v);
int U_RADAR_SERVER_nAutoGain(U32 v);
int U_RADAR_SERVER_nAutoSTC_FTC(U32 v);
int U_RADAR_SERVER_nSTCAdjustment(U32 v);
int U_RADAR_SERVER_nFTCAdjustment(U32 v);
int U_RADAR_SERVER_nUnknown1(U32 v);
int U_RADAR_SERVER_nDemoMode(U32 v);
int U_RADAR_SERVER_nUnknown3(U32 v);
int U_RADAR_SERVER_nUnknown4(U32 v);
int U_RADAR_SERVER_nUnknown5(U32 v);
int U_RADAR_SERVER_nSubnetMaskSetting(U32 m0, U32 m1, U32 m2, U32 m3);
int U_RADAR_SERVER_nMainBangSuppression(U32 v);
int U_RADAR_SERVER_nHeadingLineAdjustment(U32 v);
int U_RADAR_SERVER_nSectorTransmissionOff(U32 start, U32 end);
int U_RADAR_SERVER_nParkPosition(U32 v);
int U_RADAR_SERVER_nTriggerDelay(U32 v);
int U_RADAR_SERVER_nDefaultUnknown_62(void);
int U_RADAR_SERVER_nDefaultUnknown_9b(void);

// The out buffer and the length of the message the last sender built.
const U8* U_RADAR_SERVER_pu8OutBuffer(void);
U32 U_RADAR_SERVER_u32MsgLength(void);
// Broadcasts the out buffer's stored length from mailbox M_RADAR_SERVER; TRUE when sent.
BOOLEAN U_RADAR_SERVER_bSendMessageToRadar(void);

// Where the commands go instead of the network (tests, benchmarks); null restores the network.
typedef BOOLEAN (*U_RADAR_SERVER_SEND_FP)(const U8* pu8Bytes, U32 u32Length);
void U_RADAR_SERVER_vSetSendForTest(U_RADAR_SERVER_SEND_FP pfnSend);

// ---- Senders: build (an empty datagram for a refused value) and send ----
BOOLEAN U_RADAR_SERVER_vSendHeartBeat(void);
BOOLEAN U_RADAR_SERVER_vSendReadStatusMessage(void);
BOOLEAN U_RADAR_SERVER_vOnStatusRequest(void);
void U_RADAR_SERVER_vPresetValuesRequest(void);
void U_RADAR_SERVER_vOnPresetValuesRequest(void);
BOOLEAN U_RADAR_SERVER_vOnIPRequest(void);
BOOLEAN U_RADAR_SERVER_vOnStartTransmission(void);
BOOLEAN U_RADAR_SERVER_vStartTransmission(void);
BOOLEAN U_RADAR_SERVER_bStopTransmission(void);
BOOLEAN U_RADAR_SERVER_vOnSetOpRange(U32 u32RangeIdx);
BOOLEAN U_RADAR_SERVER_vOnSetGain(U32 v);
BOOLEAN U_RADAR_SERVER_vOnSetSTC(U32 v);
BOOLEAN U_RADAR_SERVER_vOnSetFTC(U32 u32Step);
BOOLEAN U_RADAR_SERVER_vOnSetIR(U32 v);
BOOLEAN U_RADAR_SERVER_bAutoTuneStart(void);
BOOLEAN U_RADAR_SERVER_vAutoTuneDone(const U8* pu8Notice);
BOOLEAN U_RADAR_SERVER_vManualTuneStart(void);
BOOLEAN U_RADAR_SERVER_vOnCoarseTuneSet(U32 v);
BOOLEAN U_RADAR_SERVER_vOnFineTuneSet(U32 v);
BOOLEAN U_RADAR_SERVER_vOnManualTuneEnd(void);
BOOLEAN U_RADAR_SERVER_vOnAutoGainPreset(void);
BOOLEAN U_RADAR_SERVER_vOnManualGainPreset(void);
BOOLEAN U_RADAR_SERVER_vOnAutoSTCPreset(void);
BOOLEAN U_RADAR_SERVER_vOnManualSTCPreset(void);
BOOLEAN U_RADAR_SERVER_vOnHarborSTCPreset(void);
BOOLEAN U_RADAR_SERVER_vOnSTCCurvePreset(void);
BOOLEAN U_RADAR_SERVER_vOnAutoGain(void);
BOOLEAN U_RADAR_SERVER_vOnAutoSTC_FTC(void);
BOOLEAN U_RADAR_SERVER_vOnDirectionMode(U32 v);
BOOLEAN U_RADAR_SERVER_vOnEXPOnOff(U32 v);
BOOLEAN U_RADAR_SERVER_vOnBearing(U32 v);
BOOLEAN U_RADAR_SERVER_vOnTrailSetting(U32 v);
BOOLEAN U_RADAR_SERVER_vOnBroadcastSetting(U32 v);
BOOLEAN U_RADAR_SERVER_vOnSetPulseWidth(U32 v);
void U_RADAR_SERVER_vOnSetImageSize(U32 v);
BOOLEAN U_RADAR_SERVER_vOnSetTransferMode(U32 v);
void U_RADAR_SERVER_vOnRadarData(U32 u32Resolution, U32 u32SweepsPerRotation, U32 u32Level, U32 u32SweepsPerPacket);
BOOLEAN U_RADAR_SERVER_vOnUnknown1(void);
BOOLEAN U_RADAR_SERVER_vOnDefaultUnknown_62(void);
BOOLEAN U_RADAR_SERVER_vOnDefaultUnknown_9b(void);
BOOLEAN U_RADAR_SERVER_vOnDefaultUnknown_fb(void);
BOOLEAN U_RADAR_SERVER_vOnDefaultUnknown_fc(void);
BOOLEAN U_RADAR_SERVER_vOnAntennaRotationSpeed(U32 v);
BOOLEAN U_RADAR_SERVER_vOnDemoMode(U32 v);
// Positions in 1/1024 of a turn, shifted by twice the offset (1024: no shift).
BOOLEAN U_RADAR_SERVER_vOnSectorTransmissionOff(U32 u32Start, U32 u32End, S32 s32Offset);
BOOLEAN U_RADAR_SERVER_vWarmupACK(void);
BOOLEAN U_RADAR_SERVER_vOnTriggerDelay(U32 v);
BOOLEAN U_RADAR_SERVER_vOnMainBangSuppression(U32 v);
BOOLEAN U_RADAR_SERVER_vOnHeadingLineAdjustment(U32 v);
BOOLEAN U_RADAR_SERVER_vOnParkPosition(U32 v);
void U_RADAR_SERVER_vOnTimedTransmissionTimer(void);

// ---- The radar's datagrams ----
typedef enum {
  RADAR_MSG_IGNORED = 0,  // too short, or a first byte other than '$', '&', '#', '{'
  RADAR_MSG_NOTICE,       // '$' or '&': code, value
  RADAR_MSG_REPLY,        // '#': code, answer
  RADAR_MSG_IMAGE,        // '{' with a whole header and its stated sweeps
} RADAR_MSG_KIND;

typedef struct {
  U32 u32SweepsInPacket;
  U32 u32SamplesPerSweep;
  U32 u32SweepsPerRotation;
  U32 u32FirstSweep;
  U32 u32DataLen;  // sweeps x (samples >> 1) + 44: the packet's useful part
  U8 u8ImageError;
} RADAR_IMAGE_HEADER;

// The kind of a datagram; an image packet's header is read into *pHeader and checked: shorter
// than its header or its stated sweeps, no sweeps per rotation, or a first sweep not below them
// give RADAR_MSG_IGNORED.
RADAR_MSG_KIND U_RADAR_SERVER_eClassify(const U8* pu8Data, U32 u32Length, RADAR_IMAGE_HEADER* pHeader);
// A received sector position back in the unit's count: (v + 2 x SRHA) modulo 1024.
U32 U_RADAR_SERVER_u32SectorFromRadar(U32 u32Value, U32 u32HeadingAdjust);

// The radar helpers shared by the server, client, data and view modules (see the header).
#include "u_radar.h"

#include <stdio.h>
#include <string.h>

#include <mutex>

#include "h_memory.h"
#include "l_bytes.h"
#include "model.h"

// Turns radar settings and data records into bytes and back, translates range indices into
// distances and keeps the radar's network addresses as text. The model code decides nearly
// everything: 6, 10 and 14 use the pulse table, RADAR_MODEL_CHIRP the chirp table, and other codes
// get a fixed fallback. The address texts are the only state that changes, and one lock guards
// both. Writing and reading a data record rely on the same byte offsets, so the two must change
// together.
static const G_DATA_TYPE* const s_settingMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_BOOLEAN,
                                                      nullptr};
static const G_DATA_TYPE* const s_requestMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_RADAR_SETTING_CHANGE =
    G_DATATYPE_STRUCT(DT_RADAR_SETTING_CHANGE, RADAR_SETTING_CHANGE, s_settingMembers);
const G_DATA_TYPE DT_RADAR_REQUEST_DATA = G_DATATYPE_STRUCT(DT_RADAR_REQUEST_DATA, radarRequestDataType, s_requestMembers);
// The setting travels as its raw bytes, so a change of size has to stop the build.
static_assert(sizeof(RADAR_SETTING_CHANGE) == 16 && sizeof(radarRequestDataType) == 8);

// Each value is an exact binary fraction, which lets the search below compare with ==. The order
// is that of the range indices.
const F32 s_RadarRangeInNMTable[RADAR_PULSE_RANGES] = {0.125f, 0.25f, 0.5f, 0.75f, 1.0f,  1.5f,  2.0f,  3.0f, 4.0f,
                                                       6.0f,   8.0f,  12.0f, 16.0f, 24.0f, 32.0f, 36.0f, 48.0f};
const F32 s_RadarRangeInNMTable_Chirp[RADAR_CHIRP_RANGES] = {0.0625f, 0.125f, 0.25f, 0.375f, 0.5f, 0.75f,
                                                             1.0f,    1.5f,   2.0f,  3.0f,   4.0f, 6.0f,
                                                             8.0f,    12.0f,  16.0f, 24.0f};
// The pulse ranges in metres by the same index, at 1852 m per nautical mile with the fraction
// dropped: 0.125 nm is 231.5 and becomes 231.
const S32 s_aOpRangeValues[RADAR_PULSE_RANGES] = {231,   463,   926,   1389,  1852,  2778,  3704,  5556, 7408,
                                                  11112, 14816, 22224, 29632, 44448, 59264, 66672, 88896};

// Hands the caller a newly allocated block and its length; nothing here frees it.
void U_RADAR_vSerializeSettingMessage(RADAR_SETTING_CHANGE* pMsg, void** ppvSerialized, U32* pu32Len)
{
  *pu32Len = sizeof *pMsg;
  void* p = H_MEMORY_pvMalloc(sizeof *pMsg);
  memset(p, 0, sizeof *pMsg);
  memcpy(p, pMsg, sizeof *pMsg);
  *ppvSerialized = p;
}

// The buffer must hold a whole setting, as no length is passed. It is neither freed nor changed.
void U_RADAR_vDeSerializeSettingMessage(RADAR_SETTING_CHANGE* pMsg, void** ppvSerialized)
{
  memcpy(pMsg, *ppvSerialized, sizeof *pMsg);
}

BOOLEAN U_RADAR_SERVER_bIsKorvanRadar(U32 u32ModelCode)
{
  return u32ModelCode == 6 || u32ModelCode == 10 || u32ModelCode == 14 ? TRUE : FALSE;
}

BOOLEAN U_RADAR_SERVER_CHIRP_bIsQarvelRadar(U32 u32ModelCode) { return u32ModelCode == RADAR_MODEL_CHIRP ? TRUE : FALSE; }

// The result is an index into the pulse table, not a distance: 13 is 24 nm, 15 is 36 nm and 16 is
// 48 nm.
U32 U_RADAR_u32MaxOperationalRange(U32 u32Model)
{
  switch (u32Model) {
    case 10: return 16;
    case 14: return 15;
    default: return 13;  // 11, 12, 13, 6 and any other: 24 nm
  }
}

// The same index means different distances: 5 is 1.5 nm for pulse and 0.75 nm for chirp. An index
// past the end gives the family's longest range, 48 or 24 nm, and an unknown model 0.125 nm.
F32 U_RADAR_fConvertIdxToRange(U8 u8ModelCode, U32 u32Idx)
{
  if (U_RADAR_SERVER_bIsKorvanRadar(u8ModelCode))
    return s_RadarRangeInNMTable[u32Idx < RADAR_PULSE_RANGES ? u32Idx : RADAR_PULSE_RANGES - 1];
  if (U_RADAR_SERVER_CHIRP_bIsQarvelRadar(u8ModelCode))
    return s_RadarRangeInNMTable_Chirp[u32Idx < RADAR_CHIRP_RANGES ? u32Idx : RADAR_CHIRP_RANGES - 1];
  return 0.125f;
}

// Searches the pulse table only and for an exact match. A distance that is not in it, such as
// 0.0625, gives RADAR_PULSE_RANGES, one past the end, so check the result before using it as an
// index.
U32 U_RADAR_SERVER_u32ConvertRangeToIdx(F32 fRangeInNM)
{
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i)
    if (s_RadarRangeInNMTable[i] == fRangeInNM) return i;
  return RADAR_PULSE_RANGES;
}

// The limit is the pulse table's, also for an index meant for a chirp radar.
U32 U_RADAR_u32ClampRangeIdx(U32 u32Idx) { return u32Idx < RADAR_PULSE_RANGES ? u32Idx : RADAR_PULSE_RANGES - 1; }

// The unit models that play the pulse recording in simulation: the large-screen families.
static const U32 s_au32PulseSimulationModels[18] = {
    MODEL_GANNET_9_SONAR,          MODEL_GANNET_9_GPS,           MODEL_GANNET_9_SI_GPS,
    MODEL_GANNET_9_DI_GPS,         MODEL_GANNET_9_CHIRP_SI_GPS,  MODEL_GANNET_9_CHIRP_DI_GPS,
    MODEL_SKUA_10_SI_GPS,          MODEL_SKUA_10_DI_GPS,         MODEL_SKUA_10_CHIRP_SI_GPS,
    MODEL_SKUA_10_CHIRP_DI_GPS,    MODEL_SKUA_10_CHIRP_MEGA_SI_GPS, MODEL_SKUA_10_CHIRP_MEGA_DI_GPS,
    MODEL_SKUA_12_SI_GPS,          MODEL_SKUA_12_DI_GPS,         MODEL_SKUA_12_CHIRP_SI_GPS,
    MODEL_SKUA_12_CHIRP_DI_GPS,    MODEL_SKUA_12_CHIRP_MEGA_SI_GPS, MODEL_SKUA_12_CHIRP_MEGA_DI_GPS,
};

BOOLEAN U_RADAR_bUseKorvanSimulation(void)
{
  U32 model = 0;
  H_DATABASE_bFetchU32(FCC("SMDL"), &model, nullptr, nullptr);
  for (U32 m : s_au32PulseSimulationModels)
    if (m == model) return TRUE;
  return FALSE;
}

// The complement of the test above, so a unit that is not in the table uses this simulation.
BOOLEAN U_RADAR_bUseQarvelSimulation(void) { return U_RADAR_bUseKorvanSimulation() ? FALSE : TRUE; }

// Written by the server task, read by the unit list in the Ethernet task.
static std::mutex s_addressLock;
// Room for four three-digit numbers, three dots and the terminator; the next one holds six hex
// pairs with five colons. Both are empty until the first update.
static char s_cRadarIpAddress[16];
static char s_cRadarMacAddress[18];

// Copies the whole arrays, so the caller's buffers need 16 and 18 bytes whatever the length of the
// text.
void U_RADAR_SERVER_vRadarIpAndMac(char* pIp, char* pMac)
{
  std::lock_guard<std::mutex> hold(s_addressLock);
  memcpy(pIp, s_cRadarIpAddress, sizeof s_cRadarIpAddress);
  memcpy(pMac, s_cRadarMacAddress, sizeof s_cRadarMacAddress);
}

// The highest byte of the word is the first number of the text.
void U_RADAR_SERVER_vUpdateIpAddress(U32 u32IpAddress)
{
  std::lock_guard<std::mutex> hold(s_addressLock);
  snprintf(s_cRadarIpAddress, sizeof s_cRadarIpAddress, "%u.%u.%u.%u", (unsigned)(u32IpAddress >> 24),
           (unsigned)(u32IpAddress >> 16 & 0xFF), (unsigned)(u32IpAddress >> 8 & 0xFF), (unsigned)(u32IpAddress & 0xFF));
}

void U_RADAR_SERVER_vUpdateMacAddress(const U8* m)
{
  std::lock_guard<std::mutex> hold(s_addressLock);
  snprintf(s_cRadarMacAddress, sizeof s_cRadarMacAddress, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4],
           m[5]);
}

BOOLEAN U_RADAR_bRadarIpAndMacAddress(U8 u8ModelCode, char* pIp, char* pMac)
{
  // Cleared first, so an unknown model leaves two empty strings along with FALSE. TRUE means that
  // the model's family is known; the strings may still be empty.
  memset(pIp, 0, 16);
  memset(pMac, 0, 18);
  if (U_RADAR_SERVER_bIsKorvanRadar(u8ModelCode)) {
    U_RADAR_SERVER_vRadarIpAndMac(pIp, pMac);
    return TRUE;
  }
  if (U_RADAR_SERVER_CHIRP_bIsQarvelRadar(u8ModelCode)) {
    U_RADAR_SERVER_CHIRP_vRadarIpAndMac(pIp, pMac);
    return TRUE;
  }
  return FALSE;
}

// The length is checked before anything is written, so a refused record leaves *m untouched. The
// caller must supply the 48 header bytes and the data that the length announces.
BOOLEAN U_RADAR_bReadDataRecord(const U8* r, MSG_RADAR_DATA* m)
{
  const U32 len = L_BYTES_u32GetLE(r + 28);
  if (len > RADAR_DATA_BYTES) return FALSE;
  m->header.Cmd = CMD_ID_RADAR_DATA;
  m->u32Step = L_BYTES_u32GetLE(r + 20);
  m->u32SweepPosition = L_BYTES_u32GetLE(r + 24);
  m->u32DataLen = len;
  m->u32SweepsPerRevolution = L_BYTES_u32GetLE(r + 32);
  m->u32SweepsPerPacket = L_BYTES_u32GetLE(r + 36);
  m->u32RangeIdx = L_BYTES_u32GetLE(r + 40);
  m->u32Gain = L_BYTES_u32GetLE(r + 44);
  memcpy(m->u32Data, r + 48, len);
  return TRUE;
}

void U_RADAR_vWriteDataRecord(const MSG_RADAR_DATA* m, U8* r)
{
  // Bytes 0 to 15 and the unused end of the data stay zero.
  memset(r, 0, RADAR_DATA_RECORD_BYTES);
  L_BYTES_vPut32LE(r + 16, CMD_ID_RADAR_DATA);
  const U32 fields[] = {m->u32Step,           m->u32SweepPosition, m->u32DataLen, m->u32SweepsPerRevolution,
                        m->u32SweepsPerPacket, m->u32RangeIdx,      m->u32Gain};
  // Seven words from offset 20 on, in the order the reader expects: the third, the data length,
  // lands at 28.
  for (int i = 0; i < 7; ++i) L_BYTES_vPut32LE(r + 20 + 4 * i, fields[i]);
  // Copies no more than the record's data area holds.
  memcpy(r + 48, m->u32Data, m->u32DataLen < RADAR_DATA_BYTES ? m->u32DataLen : RADAR_DATA_BYTES);
}

// The chirp radar's messages and senders (see the header). The senders run in the chirp server
// task or a radar menu handler; the address texts are also read by the Ethernet task.
#include "u_radar_server_chirp.h"

#include <arpa/inet.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <mutex>

#include "gmsg.h"
#include "l_bytes.h"
#include "l_mbox.h"
#include "u_gmsg.h"
#include "u_radar.h"

static U32 s_u32ControlAddress = 0;  // first octet lowest, as the socket layer takes it
static U16 s_u16ControlPort = 0;
static U32 s_u32WAAddress = 0;
static U16 s_u16WAPort = 0;
static BOOLEAN s_bInSimulation = FALSE;
static U32 s_u32ModelCode = 0;
static U8 s_au8SerialNumber[16];
static std::mutex s_textLock;
static char s_cRadarIpAddress[16];
static char s_cRadarMacAddress[18];
static std::atomic<U_RADAR_SERVER_CHIRP_SEND_FP> s_pfnSendForTest{nullptr};

void U_RADAR_SERVER_CHIRP_vSetSendForTest(U_RADAR_SERVER_CHIRP_SEND_FP f) { s_pfnSendForTest.store(f); }

void U_RADAR_SERVER_CHIRP_vResetForTest(void)
{
  s_u32ControlAddress = s_u32WAAddress = 0;
  s_u16ControlPort = s_u16WAPort = 0;
  s_bInSimulation = FALSE;
  s_u32ModelCode = 0;
}

// An address whose most significant byte is the first dotted number, as text.
static void s_addressText(U32 u32Address, char* pOut)
{
  snprintf(pOut, 16, "%d.%d.%d.%d", (int)(u32Address >> 24 & 0xFF), (int)(u32Address >> 16 & 0xFF),
           (int)(u32Address >> 8 & 0xFF), (int)(u32Address & 0xFF));
}

void U_RADAR_SERVER_CHIRP_vUpdateQarvelControlInfo(U32 u32ControlAddress, U16 u16ControlPort)
{
  s_u16ControlPort = u16ControlPort;
  s_u32ControlAddress = htonl(u32ControlAddress);
  std::lock_guard<std::mutex> lock(s_textLock);
  s_addressText(u32ControlAddress, s_cRadarIpAddress);
}

void U_RADAR_SERVER_CHIRP_vUpdateQarvelWiredAdaptorInfo(U32 u32Address, U16 u16Port)
{
  s_u32WAAddress = htonl(u32Address);
  s_u16WAPort = u16Port;
}

void U_RADAR_SERVER_CHIRP_vUpdateIpAddress(U32 u32IpAddress)
{
  std::lock_guard<std::mutex> lock(s_textLock);
  s_addressText(u32IpAddress, s_cRadarIpAddress);
}

void U_RADAR_SERVER_CHIRP_vUpdateMacAddress(const U8* m)
{
  std::lock_guard<std::mutex> lock(s_textLock);
  snprintf(s_cRadarMacAddress, sizeof s_cRadarMacAddress, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4],
           m[5]);
}

void U_RADAR_SERVER_CHIRP_vRadarIpAndMac(char* pIp, char* pMac)
{
  std::lock_guard<std::mutex> lock(s_textLock);
  memcpy(pIp, s_cRadarIpAddress, sizeof s_cRadarIpAddress);
  memcpy(pMac, s_cRadarMacAddress, sizeof s_cRadarMacAddress);
}

void U_RADAR_SERVER_CHIRP_vUpdateSimulationMode(BOOLEAN bSimulation) { s_bInSimulation = bSimulation; }
void U_RADAR_SERVER_CHIRP_vUpdateModelCode(U32 u32ModelCode) { s_u32ModelCode = u32ModelCode; }
void U_RADAR_SERVER_CHIRP_vUpdateSerialNumber(const U8* p) { memcpy(s_au8SerialNumber, p, sizeof s_au8SerialNumber); }

BOOLEAN U_RADAR_SERVER_CHIRP_bGetRadarInfo(U8* pSerialNumber)
{
  memset(pSerialNumber, 0, sizeof s_au8SerialNumber);
  if (!U_RADAR_SERVER_CHIRP_bIsQarvelRadar(s_u32ModelCode)) return FALSE;
  memcpy(pSerialNumber, s_au8SerialNumber, sizeof s_au8SerialNumber);
  return TRUE;
}

U8 U_RADAR_SERVER_CHIRP_u8ConvertRangeToIdx(F32 fRangeInNM)
{
  for (U8 i = 0; i < RADAR_CHIRP_RANGES; ++i)
    if (s_RadarRangeInNMTable_Chirp[i] == fRangeInNM) return i;
  return 17;
}

// ---- Sending ----
static void s_send(BOOLEAN bWiredAdaptor, const U8* pu8Bytes, U32 u32Length)
{
  if (s_bInSimulation) return;
  const U32 address = bWiredAdaptor ? s_u32WAAddress : s_u32ControlAddress;
  const U16 port = bWiredAdaptor ? s_u16WAPort : s_u16ControlPort;
  if (address == 0 || port == 0) return;
  char hex[3 * 32 + 1] = "";
  for (U32 i = 0; i < u32Length && i < 32; ++i) snprintf(hex + 3 * i, 4, "%02x,", pu8Bytes[i]);
  if (bWiredAdaptor)
    printf("wdx ======>>>>  [%d] %s  0x%08x(%d) msg=%s\n", 160, "U_RADAR_SERVER_CHIRP_bSendMessageToWA", (unsigned)address,
           (int)port, hex);
  else
    printf("wdx =========>>>>  [%d] %s  0x%08x(%d) msg=%s\n", 106, "U_RADAR_SERVER_CHIRP_bSendMessageToQarvelRadar",
           (unsigned)address, (int)port, hex);
  if (U_RADAR_SERVER_CHIRP_SEND_FP f = s_pfnSendForTest.load()) return f(bWiredAdaptor, address, port, pu8Bytes, u32Length);
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, address, port);
  U8 copy[32];
  memcpy(copy, pu8Bytes, u32Length);
  U_GMSG_bSendUdpMsgNoReply(M_CHIRP_RADAR_SERVER, &to, GMSG_ID_DEFAULT_UNKNOWN, nullptr, copy, 0, u32Length);
}

static void s_control(U32 u32Code, const U8* pu8Data, U32 u32DataLength)
{
  U8 m[8];
  L_BYTES_vPut32LE(m, QARVEL_CLASS + u32Code);
  memcpy(m + 4, pu8Data, u32DataLength);
  s_send(FALSE, m, 4 + u32DataLength);
}

static void s_one(U32 u32Code, U8 v) { s_control(u32Code, &v, 1); }
static void s_channel(U32 u32Code, U8 u8Channel, U8 v)
{
  const U8 d[2] = {u8Channel, v};
  s_control(u32Code, d, 2);
}

void U_RADAR_SERVER_CHIRP_vSendQarvelHeartBeat(void)
{
  static const U8 m[12] = {0x00, 0x00, 0x28, 0x00, 'R', 'a', 'd', 'a', 'r', 0, 0, 0};
  s_send(FALSE, m, sizeof m);
}

void U_RADAR_SERVER_CHIRP_vSendQarvelMode(QARVEL_MODE e) { s_one(0x10, (U8)e); }
void U_RADAR_SERVER_CHIRP_vSendQarvelTimedTransmitParameters(U8 u8Mins, U8 u8Scans) { s_channel(0x11, u8Mins, u8Scans); }
void U_RADAR_SERVER_CHIRP_vSendQarvelRadarRange(U8 c, U8 v) { s_channel(0x101, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelGainMode(U8 c, U8 v) { s_channel(0x301, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelGainValue(U8 c, U8 v) { s_channel(0x302, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelColorGainMode(U8 c, U8 v) { s_channel(0x303, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelColorGainValue(U8 c, U8 v) { s_channel(0x304, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelSeaMode(U8 c, U8 v) { s_channel(0x305, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelSeaValue(U8 c, U8 v) { s_channel(0x306, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelRainMode(U8 c, U8 v) { s_channel(0x30B, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelRainValue(U8 c, U8 v) { s_channel(0x30C, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelTargetExpansionMode(U8 c, U8 v) { s_channel(0x30F, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelInterferenceRejection(U8 v) { s_one(0x311, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelSeaClutterCurve(U8 c, U8 v) { s_channel(0x312, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelPresetMode(U8 c, U8 v) { s_channel(0x314, c, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelScannerCommand(U8 v) { s_one(0x404, v); }
void U_RADAR_SERVER_CHIRP_vSendQarvelTxFreq(U8 v) { s_one(0x409, v); }

void U_RADAR_SERVER_CHIRP_vSendQarvelBearingAlignment(S16 s16Tenths)
{
  U8 d[2];
  L_BYTES_vPut16LE(d, (U16)s16Tenths);
  s_control(0x401, d, 2);
}

static void s_nvmRead(QARVEL_NVM_INTERFACE_T u32Device, U32 u32Id)
{
  U8 m[13] = {};
  L_BYTES_vPut32LE(m, 0x00280706u);
  L_BYTES_vPut32LE(m + 4, u32Device);
  L_BYTES_vPut32LE(m + 8, u32Id);
  s_send(FALSE, m, sizeof m);
}

void U_RADAR_SERVER_CHIRP_vSendReadToWA_NVM(void)
{
  s_nvmRead(QARVEL_NVM_MAIN, QARVEL_NVM_MAIN_ID);
  s_nvmRead(QARVEL_NVM_PSU, QARVEL_NVM_PSU_ID);
}

static void s_nvmWrite(QARVEL_NVM_INTERFACE_T u32Device, U32 u32Id, const U8* pu8Code)
{
  U8 m[22] = {};
  L_BYTES_vPut32LE(m, 0x00280705u);
  L_BYTES_vPut32LE(m + 4, u32Device);
  L_BYTES_vPut32LE(m + 8, u32Id);
  m[13] = 8;
  memcpy(m + 14, pu8Code, 8);
  s_send(FALSE, m, sizeof m);
}

void U_RADAR_SERVER_CHIRP_vSendWriteToWA_NVM(BOOLEAN bVeltrane)
{
  static const U8 display[8] = {'4', '1', '8', '2', '0', '6', 0, 0};
  static const U8 radar[8] = {'E', '7', '0', '2', '1', '0', ' ', 0};
  const U8* code = bVeltrane ? display : radar;
  s_nvmWrite(QARVEL_NVM_MAIN, QARVEL_NVM_MAIN_ID, code);
  s_nvmWrite(QARVEL_NVM_PSU, QARVEL_NVM_PSU_ID, code);
}

void U_RADAR_SERVER_CHIRP_vSendTelnetToWA(BOOLEAN bAllow)
{
  U8 m[4];
  L_BYTES_vPut32LE(m, bAllow ? 0x0029100Au : 0x0029100Bu);
  s_send(TRUE, m, sizeof m);
}

void U_RADAR_SERVER_CHIRP_vSendSetIP(BOOLEAN bDHCP)
{
  U8 m[24];
  L_BYTES_vPut32LE(m, 0x00291009u);
  L_BYTES_vPut32LE(m + 4, 0x28000011u);
  L_BYTES_vPut32LE(m + 8, 0);
  L_BYTES_vPut32LE(m + 12, 8);
  static const U8 fixed[8] = {192, 168, 31, 1, 255, 255, 255, 0};
  if (bDHCP) memset(m + 16, 0xFF, 8);
  else memcpy(m + 16, fixed, 8);
  s_send(TRUE, m, sizeof m);
}

// ---- Membership report ----
static U16 s_checksum(const U8* p, U32 n)
{
  U32 sum = 0;
  for (U32 i = 0; i + 1 < n; i += 2) sum += (U32)p[i] << 8 | p[i + 1];
  if (n & 1) sum += (U32)p[n - 1] << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return (U16)~sum;
}

U32 U_RADAR_SERVER_CHIRP_u32BuildJoinFrame(const U8 au8Mac[6], U32 u32InterfaceIp, U8* f)
{
  memset(f, 0, QARVEL_JOIN_FRAME_BYTES);
  static const U8 dest[6] = {0x01, 0x00, 0x5E, 0x00, 0x00, 0x01};
  memcpy(f, dest, 6);
  memcpy(f + 6, au8Mac, 6);
  f[12] = 0x08;
  f[14] = 0x46;
  f[15] = 0xC0;
  f[17] = 40;
  f[20] = 0x40;
  f[22] = 1;
  f[23] = 2;
  memcpy(f + 26, &u32InterfaceIp, 4);  // first octet lowest: the wire's order
  static const U8 tail[] = {224, 0, 0, 22, 0x94, 0x04, 0x00, 0x00, 0x22, 0x00, 0xF9, 0xFC, 0x00, 0x00,
                            0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 224,  0,    0,    1};
  memcpy(f + 30, tail, sizeof tail);
  const U16 c = s_checksum(f + 14, 24);
  L_BYTES_vPut16BE(f + 24, c);
  return QARVEL_JOIN_FRAME_BYTES;
}

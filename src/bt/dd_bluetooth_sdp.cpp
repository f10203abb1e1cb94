// Bluetooth driver: the unit's service records with their server sockets, the lookup of a
// remote service's RFCOMM channel, and the RFCOMM connect to the phone.
#include <bluetooth/bluetooth.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "dd_bluetooth_int.h"
#include "h_tick.h"
#include "hp_bt.h"
#include "l_bytes.h"

// The project's own texts of the records.
static const char s_acProvider[] = "Korvel";
static const char s_acHfpName[] = "HFP";
static const char s_acHfpDescription[] = "Hands Free Profile";
static const char s_acIAP2Name[] = "Apple iAP2";
static const char s_acIAP2Description[] = "Apple Bluetooth SPP";
static const char s_acAppName[] = "com.korvel.anglora";
static const char s_acAppDescription[] = "SPP server to interface with Anglora mobile app";

static const U8 s_au8HfpClass[16] = {0x00, 0x00, 0x11, 0x1E, 0x00, 0x00, 0x10, 0x00,
                                     0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
static const U8 s_au8IAP2Accessory[16] = {0x00, 0x00, 0x00, 0x00, 0xDE, 0xCA, 0xFA, 0xDE,
                                          0xDE, 0xCA, 0xDE, 0xAF, 0xDE, 0xCA, 0xCA, 0xFF};
static const U8 s_au8IAP2Device[16] = {0x00, 0x00, 0x00, 0x00, 0xDE, 0xCA, 0xFA, 0xDE,
                                       0xDE, 0xCA, 0xDE, 0xAF, 0xDE, 0xCA, 0xCA, 0xFE};
static const U8 s_au8Base[16] = {0, 0, 0, 0, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
static const U8 s_au8AppClass[16] = {0xC1, 0x7D, 0xBF, 0x5C, 0x1D, 0x02, 0x41, 0xBF,
                                     0xBD, 0xE3, 0xD9, 0x2F, 0x7A, 0x38, 0x17, 0x00};
enum { LOOKUP_BUDGET_MS = 3000, LOOKUP_RETRY_MS = 100, MAX_CHANNEL = 30 };

int s_bHFPListenSocket = -1, s_HFPListenPort = -1, s_bMFIListenSocket = -1, s_MFIListenPort = -1;

struct RECORD {
  U32 handle;  // 0: not registered
  U8 pdu[512];
  int len;
};
static RECORD s_hfpRecord, s_iapRecord;
static pthread_mutex_t s_recordLock = PTHREAD_MUTEX_INITIALIZER;
static pthread_mutex_t s_SPD_lock = PTHREAD_MUTEX_INITIALIZER;

static int s_setProtocols(sdp_record_t* rec, U8 channel)
{
  uuid_t l2cap, rfcomm;
  sdp_uuid16_create(&l2cap, L2CAP_UUID);
  sdp_uuid16_create(&rfcomm, RFCOMM_UUID);
  sdp_data_t* ch = sdp_data_alloc(SDP_UINT8, &channel);
  sdp_list_t* l2 = sdp_list_append(nullptr, &l2cap);
  sdp_list_t* rf = sdp_list_append(sdp_list_append(nullptr, &rfcomm), ch);
  sdp_list_t* proto = sdp_list_append(sdp_list_append(nullptr, l2), rf);
  sdp_list_t* access = sdp_list_append(nullptr, proto);
  int r = sdp_set_access_protos(rec, access);
  sdp_data_free(ch);
  sdp_list_free(l2, nullptr);
  sdp_list_free(rf, nullptr);
  sdp_list_free(proto, nullptr);
  sdp_list_free(access, nullptr);
  return r;
}

// Browse groups and profile descriptors: serial port, then the public browse group.
static int s_setGroupsAndProfiles(sdp_record_t* rec)
{
  uuid_t spp, pub;
  sdp_uuid16_create(&spp, SERIAL_PORT_SVCLASS_ID);
  sdp_uuid16_create(&pub, PUBLIC_BROWSE_GROUP);
  sdp_list_t* groups = sdp_list_append(sdp_list_append(nullptr, &spp), &pub);
  int r = sdp_set_browse_groups(rec, groups);
  sdp_profile_desc_t d1, d2;
  d1.uuid = spp;
  d1.version = 0x0100;
  d2.uuid = pub;
  d2.version = 0x0100;
  sdp_list_t* profiles = sdp_list_append(sdp_list_append(nullptr, &d1), &d2);
  if (r == 0) r = sdp_set_profile_descs(rec, profiles);
  sdp_list_free(groups, nullptr);
  sdp_list_free(profiles, nullptr);
  return r;
}

int DD_BT_iBuildRecordPdu(int which, int channel, U8* out, int size)
{
  const U8* cls = which == 0 ? s_au8HfpClass : which == 1 ? s_au8IAP2Accessory : s_au8AppClass;
  sdp_record_t* rec = sdp_record_alloc();
  if (!rec) return -1;
  uuid_t u;
  sdp_uuid128_create(&u, cls);
  sdp_list_t* classes = sdp_list_append(nullptr, &u);
  int r = sdp_set_service_classes(rec, classes);
  sdp_list_free(classes, nullptr);
  if (r == 0) r = s_setGroupsAndProfiles(rec);
  if (r == 0) r = s_setProtocols(rec, (U8)channel);
  if (r == 0)
    sdp_set_info_attr(rec, which == 0 ? s_acHfpName : which == 1 ? s_acIAP2Name : s_acAppName, s_acProvider,
                      which == 0 ? s_acHfpDescription : which == 1 ? s_acIAP2Description : s_acAppDescription);
  int len = -1;
  sdp_buf_t buf;
  memset(&buf, 0, sizeof buf);
  if (r == 0 && sdp_gen_record_pdu(rec, &buf) == 0 && (int)buf.data_size <= size) {
    memcpy(out, buf.data, buf.data_size);
    len = (int)buf.data_size;
  }
  free(buf.data);
  sdp_record_free(rec);
  return len;
}

int DD_BT_iBindFreeChannel(int* channel)
{
  for (int c = 1; c <= MAX_CHANNEL; ++c) {
    int fd = HP_BT_iRfcommBind(c);
    if (fd >= 0) {
      *channel = c;
      return fd;
    }
    if (errno != EADDRINUSE) DD_BT_vLog("Bluetooth: RFCOMM channel %d cannot be bound (%s): the next is tried", c, strerror(errno));
  }
  *channel = -1;
  return -1;
}

static int s_register(int which, RECORD* record, int* sock, int* port)
{
  int fd = DD_BT_iBindFreeChannel(port);
  if (fd < 0) {
    // a record naming a channel nobody listens on would send the phone nowhere
    DD_BT_vLog("Bluetooth: no free RFCOMM channel 1..30: no %s record registered", which == 0 ? "HFP" : "iAP2");
    *sock = -1;
    return -1;
  }
  pthread_mutex_lock(&s_recordLock);
  record->len = DD_BT_iBuildRecordPdu(which, *port, record->pdu, (int)sizeof record->pdu);
  int result = -1;
  if (record->len > 0) {
    record->handle = HP_BT_u32RegisterRecord(record->pdu, record->len);
    result = *port;
  }
  pthread_mutex_unlock(&s_recordLock);
  if (result < 0) {
    HP_BT_vRfcommCloseServer(fd, *port);
    fd = -1;
  }
  *sock = fd;
  return result;
}

int bRegisterHFPProfile(void)
{
  return s_register(0, &s_hfpRecord, &s_bHFPListenSocket, &s_HFPListenPort);
}

int bRegisteriAPProfile(void)
{
  return s_register(1, &s_iapRecord, &s_bMFIListenSocket, &s_MFIListenPort);
}

static void s_unregister(RECORD* record, int* sock, int port)
{
  pthread_mutex_lock(&s_recordLock);
  if (record->handle && HP_BT_iUnregisterRecord(record->handle, record->pdu, record->len) != 0)
    DD_BT_vLog("Service record unregistration failed.");
  record->handle = 0;
  pthread_mutex_unlock(&s_recordLock);
  HP_BT_vRfcommCloseServer(*sock, port);
  *sock = -1;
}

void DD_BLUETOOTH_vUnregisterHFP(void)
{
  s_unregister(&s_hfpRecord, &s_bHFPListenSocket, s_HFPListenPort);
}

void DD_BLUETOOTH_vUnregisterIAP2(void)
{
  s_unregister(&s_iapRecord, &s_bMFIListenSocket, s_MFIListenPort);
}

void DD_BT_vReRegisterHfpAndListen(void)
{
  DD_BLUETOOTH_vUnregisterHFP();
  if (bRegisterHFPProfile() >= 0) DD_BT_vStartThread("hfp accept", vWaitOnHFPConnectionThread, nullptr);
}

void DD_BT_vReRegisterIAP2AndListen(void)
{
  DD_BLUETOOTH_vUnregisterIAP2();
  if (bRegisteriAPProfile() >= 0) DD_BT_vStartThread("iap accept", vWaitOnIAPConnectionThread, nullptr);
}

int bOpeniAPPortAndWaitForConnection(void)
{
  DD_BT_vReRegisterIAP2AndListen();
  return 1;
}

static std::atomic<int>* s_cacheFor(const U8 uuid[16])
{
  U8 hfp[16], map[16];
  memcpy(hfp, s_au8Base, 16);
  L_BYTES_vPut16BE(hfp + 2, 0x111E);
  memcpy(map, s_au8Base, 16);
  L_BYTES_vPut16BE(map + 2, 0x1132);
  if (memcmp(uuid, hfp, 16) == 0) return &g_ddBt.hfpPort;
  if (memcmp(uuid, map, 16) == 0) return &g_ddBt.mapPort;
  if (memcmp(uuid, s_au8IAP2Device, 16) == 0) return &g_ddBt.iapPort;
  return nullptr;
}

static int s_search(const U8 uuid[16], const char* bdaddr)
{
  U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  for (;;) {
    int channel = -2;
    if (HP_BT_iSdpSearch(bdaddr, uuid, &channel) == 0) return channel;
    U32 spent = H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - start;
    U32 budget = DD_BT_u32ScaledMs(LOOKUP_BUDGET_MS);
    if (spent >= budget) return -1;
    DD_BT_vLog("SDP connect to %s failed, %u ms left", bdaddr, (unsigned)(budget - spent));
    DD_BT_vSleepMs(LOOKUP_RETRY_MS);
  }
}

int DD_BLUETOOTH_iGetPortFromUUID128(const U8 uuid128[16], const char* bdaddr)
{
  std::atomic<int>* cache = s_cacheFor(uuid128);
  if (cache && *cache >= 0) return *cache;
  pthread_mutex_lock(&s_SPD_lock);
  int result = s_search(uuid128, bdaddr);
  pthread_mutex_unlock(&s_SPD_lock);
  if (cache) *cache = result;
  return result;
}

int DD_BLUETOOTH_iGetPortFromUUID16(U16 uuid16, const char* bdaddr)
{
  U8 u[16];
  memcpy(u, s_au8Base, 16);
  L_BYTES_vPut16BE(u + 2, uuid16);
  return DD_BLUETOOTH_iGetPortFromUUID128(u, bdaddr);
}

int DD_BT_iProbeIAP2(const char* addr)
{
  return DD_BLUETOOTH_iGetPortFromUUID128(s_au8IAP2Device, addr);
}

int DD_Bluetooth_rfcomm_connect(U8 channel)
{
  char addr[18];
  DD_BT_vGetConnected(addr);
  bool interrupted = false;
  for (;;) {
    int fd = HP_BT_iRfcommConnect(addr, channel);
    if (fd >= 0) return fd;
    if (errno == EINTR) {
      interrupted = true;
      continue;
    }
    if (errno == EINPROGRESS) {
      if (!interrupted) {
        DD_BT_vLog("RFCOMM Connect: Just had a EINPROG error... about to reconnect");
        DD_BT_vSleepMs(5000);
      }
      interrupted = false;
      continue;
    }
    DD_BT_vLog("[%d]%s: connect failed errno %d(%s)", __LINE__, __func__, errno, strerror(errno));
    return -1;
  }
}

// Bluetooth driver, inside its folder only: the link state its module files share and the calls
// they make of one another.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <string>

#include "dd_bluetooth.h"
#include "hp_bt.h"
#include "u_acc_seam.h"

// The phone link state: flags written by one thread and polled by others.
struct DD_BT_STATE {
  char connectedBdaddr[18];  // guarded by lock
  char pairedPhone[18];      // the phone paired with the unit ("" none); guarded by lock
  std::atomic<int> phoneStillConnected{0};
  std::atomic<int> hasIAP{0};
  std::atomic<int> hfpRunning{0}, mapRunning{0}, iap2Running{0}, fspRunning{0};
  std::atomic<int> listeningHfp{0}, listeningIAP2{0}, listeningFsp{0};
  std::atomic<int> keepListeningIAP2{1};
  std::atomic<int> hfpReconnecting{0}, mapReconnecting{0}, iapReconnecting{0};
  std::atomic<int> triedHfp{0}, triedMap{0}, triedIAP2{0};
  std::atomic<int> sdpThreadRunning{0};
  std::atomic<int> iapPort{-1}, hfpPort{-1}, mapPort{-1};
  std::atomic<int> keepListeningForPair{0};
  std::atomic<int> phonePairedToUs{0};
  std::atomic<U32> justPairedLow{0}, justPairedHigh{0};
  std::atomic<int> varekScanning{0}, quandelScanning{0};
  std::atomic<int> discoverable{0};  // discoverable periods the user opened that run
  std::atomic<pid_t> agentPid{-1}, mapPid{-1};
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;  // texts, lists and indicators below
};
extern DD_BT_STATE g_ddBt;

// The accessories' table of calls up into this layer, installed on the first call: each module
// fills its own members while the program starts, before any thread runs.
U_ACC_BLUETOOTH_CALLS& DD_BT_rAccessoryCalls(void);

// Board paths of the driver's files.
#define DD_BT_MARKER_FILE "/usr/korvel/sbin/.DONT_RECONNECT"
#define DD_BT_SBIN "/usr/korvel/sbin"

// Waits ms milliseconds (shortened by the tests' divisor).
void DD_BT_vSleepMs(unsigned ms);
// A time-out or budget of ms milliseconds as the driver runs it (shortened by the same divisor).
unsigned DD_BT_u32ScaledMs(unsigned ms);
void DD_BT_vLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A peer's bytes as the log shows them: the first DD_BT_PEER_TEXT_MAX, printable ASCII as it is,
// line ends as \r and \n, every other byte (and the backslash) escaped, the length behind a cut.
constexpr size_t DD_BT_PEER_TEXT_MAX = 80;
std::string DD_BT_sPeerText(const void* bytes, size_t len);
// The log of what one peer channel sends, within a bound a peer cannot push: one line per peer
// line (a read that continues a line already begun is not logged) and at most
// DD_BT_PEER_LINES_PER_S lines a second. What is not logged is counted, and the count is logged in
// one line once its second is over (at the channel's next read or line, or at vFlush).
constexpr int DD_BT_PEER_LINES_PER_S = 8;
class DD_BT_PEER_LOG {
 public:
  explicit DD_BT_PEER_LOG(const char* channel) : channel_(channel) {}
  // Bytes read from the peer: "From CHANNEL: TEXT" (DD_BT_sPeerText) from the first line they
  // begin, where the bound allows.
  void vRead(const void* bytes, size_t len, U64 nowMs);
  void vRead(const void* bytes, size_t len);
  // Whether a line about one of the peer's messages (of len bytes) may be logged now: false when
  // this second's lines are spent (the message is then counted).
  bool bTake(size_t len, U64 nowMs);
  bool bTake(size_t len);
  // The count of what was not logged, if any (the link ended or went quiet).
  void vFlush(void);

 private:
  // guarded by lock_
  bool s_take(size_t len, U64 nowMs);
  void s_roll(U64 nowMs);
  void s_count(void);
  const char* channel_;
  pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
  U64 secondStart_ = 0;
  int lines_ = 0;
  bool inLine_ = false;  // the last read ended inside a line
  size_t unloggedReads_ = 0, unloggedBytes_ = 0;
};
bool DD_BT_bMarkerExists(void);
void DD_BT_vRemoveMarker(void);
// Address text of the two-word form and back.
void DD_BT_vAddrFromWords(U32 low, U32 high, char out[18]);
void DD_BT_vWordsFromAddr(const char* addr, U32* low, U32* high);
void DD_BT_vSetConnected(const char* addr);
void DD_BT_vGetConnected(char out[18]);
// The phone paired with the unit: the stored one at start, the one a pairing completed with ("":
// none, after a start without one or a phone forgotten).
void DD_BT_vSetPairedPhone(const char* addr);
// Whether the phone's channels (hands-free, iAP2, the phone app) take a link from peer, as the
// board's stack takes one only over a bonded link: from the paired phone, or while a
// discoverable period the owner opened runs, from the device that asked to pair in it. A refusal
// is logged with the channel's name.
bool DD_BT_bPhoneMayLink(const char* peer, const char* channel);
void DD_BT_vStartThread(const char* name, void* (*entry)(void*), void* arg);
void DD_BT_vSetPairedName(const char* name);
void DD_BT_vSetPairCode(const char* code);
// The inquiry data's hex text for a model name.
std::string DD_BT_sInquiryHex(const char* name);
// The address of a scan result line ("NEW" and "Device ADDR"), else empty.
std::string DD_BT_sDeviceLineAddress(const char* line);
// The address of a scan result line whose name after the address begins with "Quandel", else empty.
std::string DD_BT_sQuandelControllerOnLine(const char* line);

// Records (dd_bluetooth_sdp.cpp).
// The server socket of the first RFCOMM channel of 1..30 that binds, its channel in *channel
// (-1 and -1 when none does). A channel in use is passed over without a word: the records and the
// app server take the free ones in turn. Any other failure is logged with its channel.
int DD_BT_iBindFreeChannel(int* channel);
void DD_BT_vReRegisterHfpAndListen(void);
void DD_BT_vReRegisterIAP2AndListen(void);
int DD_BT_iProbeIAP2(const char* addr);
// The PDU bytes of a record (0 hands-free, 1 iAP2, 2 phone app) as built for channel (tests and the fuzz seeds read them).
int DD_BT_iBuildRecordPdu(int which, int channel, U8* out, int size);

// Hands-free (dd_bluetooth_hfp.cpp): the accept thread body and a connect-and-start for addr.
void* vWaitOnHFPConnectionThread(void* arg);
bool DD_BT_bConnectHandsFree(const char* addr);
// The phone's "+CIND: (...)" indicator list (false for an unclosed quote) and "+CIND: v,v" values.
bool DD_BT_bParseIndicatorList(const char* reply);
void DD_BT_vParseIndicatorValues(const char* reply);
extern int s_bHFPListenSocket, s_HFPListenPort, s_bMFIListenSocket, s_MFIListenPort;

// Message access (dd_bluetooth_map.cpp).
void DD_BT_vStartMap(const char* addr, int port);
// Handles the message client's lines from fd until the session ends: 2 when it ended by "No".
int DD_BT_iRunMapSession(int fd);
// Reads the phone-book client's contact files: false when one cannot be opened.
bool DD_BT_bImportPhoneBook(void);
// Name of the first contact matching the digits into out (size bytes): true when found.
bool DD_BT_bPhoneBookName(const char* digits, char* out, int size);

// Management events and agent lines (dd_bluetooth_mgmt.cpp).
void* vManagerSocket(void* arg);
void* vListenForPairingThreadLanding(void* arg);
// Handles the management events in buf[0..len); events past the bytes are logged, skipped.
void DD_BT_vHandleMgmtBytes(const U8* buf, int len);
// One agent output line: 0 go on reading, 1 end the agent. reply receives what to write back
// to the agent ("" for nothing).
int DD_BT_iHandleAgentLine(const char* line, char* reply, int size);

// The iAP2 session (dd_bluetooth_iap2.cpp). The accept thread body on the iAP2 server socket.
void* vWaitOnIAPConnectionThread(void* arg);
// Detection, negotiation of the link without acknowledgements and the receive loop's start on a
// linked socket: TRUE with the loop running; FALSE with the socket closed.
BOOLEAN DD_BLUETOOTH_bBringUpIAP2Link(int socket);
// Ends the session: the loop, the link and the external-accessory session id.
void DD_BLUETOOTH_vCloseiAPSession(void);
// 1 negotiated, 0 the phone refused or went, -1 the link cannot be written.
int DD_BLUETOOTH_iInitializeAcklessiAP2Profile(void);
BOOLEAN DD_BLUETOOTH_bStartAcklessNegotiation(void);
// The ackless values of the two synchronisation packets agree (bytes 9 and 13 to 18).
BOOLEAN DD_BLUETOOTH_bNegotiationSuccessful(const U8* pcSent, const U8* pcRecv);
// One payload of a link packet of link session `session`: a control message answered, or the
// app's bytes of the started session queued. TRUE when handled.
BOOLEAN DD_BLUETOOTH_biAP2ReceivedDataReadyCallBack(const U8* data, int dataLen, U8 session);
BOOLEAN DD_BLUETOOTH_biAP2SendAccessoryData(U8 session);
BOOLEAN DD_BLUETOOTH_biAP2SendCertificateData(U8 session);
BOOLEAN DD_BLUETOOTH_biAP2SendCertificateChallengeData(U8 session, const U8* data, int len);
void DD_BLUETOOTH_vProcessStartSessionMessage(const U8* u8Data, int len);
void DD_BLUETOOTH_vProcessStopSessionMessage(const U8* u8Data, int len);
// The link checksum: the two's complement of the byte sum.
U8 DD_BT_u8IAP2Checksum(const U8* bytes, int len);
// A link packet (both checksums filled; no payload for len 0) into out: its length, or -1.
int DD_BT_iBuildIAP2Packet(U8* out, int size, U8 control, U8 seq, U8 ack, U8 session, const U8* payload, int len);
// The length a 9-byte header announces, -1 for a bad start or header checksum, -2 for a length
// outside 9..2060 (or 10, a payload of nothing).
int DD_BT_iIAP2PacketLength(const U8* header);
// One whole packet of len bytes as the receive loop got it: 0 go on, -1 end the link.
int DD_BT_iIAP2HandlePacket(const U8* packet, int len);
// The app's reply text and its NUL over the started session (in as many packets as it takes):
// false without a session or when a write failed.
bool DD_BT_bIAP2SendAppText(const char* text, size_t len);
// The authentication coprocessor's register access on I2C bus 1 (address 0x11), retried while
// the chip is busy: 0, or -1 when every try failed.
int DD_BLUETOOTH_nReadMFIRegs(int fd, U8 addr, U8 reg, int count, U8* buf);
int DD_BLUETOOTH_nWriteMFIRegs(int fd, U8 addr, U8 reg, int count, const U8* buf);
// The bus under the register access: open gives a descriptor or -1; transfer writes wn bytes
// then reads rn bytes in one combined transfer: 0 or -1. Tests put a register map in its place
// (null: the bus again).
struct DD_BT_I2C {
  int (*open)(void);
  int (*transfer)(int fd, U8 addr, const U8* w, int wn, U8* r, int rn);
};
void DD_BT_vSetI2CForTest(const DD_BT_I2C* bus);
// The certificate read from the coprocessor at start-up into out: its length (0 without one).
int DD_BT_iCertificate(U8* out, int size);

// The phone app's serial-port server (dd_bluetooth_app.cpp): the thread body, the app record
// for a channel, the receive loop on a link.
void* DD_Bluetooth_StartAndroidProfile(void* ptr);
void DD_BLUETOOTH_register_service(int rfcomm_channel);
void DD_BLUETOOTH_vAndroidProfileLoop(int fd);
// The log bound of the phone app's channel (its requests and the replies they make).
DD_BT_PEER_LOG& DD_BT_rAppLog(void);
// One received chunk of the phone app into queue 13 for the Bluetooth task (waits while full;
// dropped, logged, without memory).
void DD_BT_vPutJsonChunk(const U8* bytes, int len);
// A new app session (a link accepted, an iAP2 session started): queued before its first chunk,
// so that the task forgets what the last session left of a request (a record of no bytes).
void DD_BT_vPutJsonSessionStart(void);

// Bluetooth driver: the iAP2 session of an Apple phone, in the link's mode without
// acknowledgements or retransmissions (RFCOMM already delivers reliably). The driver frames the
// link packets itself, answers the phone's identification and authentication (the challenge
// through the authentication coprocessor on I2C) and carries the phone app's bytes in the
// external-accessory session: received into queue 13, replies framed back on the same session.
#include <errno.h>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "dd_bluetooth_int.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_sema.h"
#include "u_misc_bluetooth.h"

// Brings up a phone's link on a connected RFCOMM socket and serves it until one side ends it. The
// accept thread hands its socket to the bring-up, which exchanges the detection bytes, negotiates
// the link values and starts the receive thread. That thread reads a header, then the bytes it
// announces, and passes the whole packet on to be checked and dispatched as a control message or
// app bytes. Control answers are assembled in s_message and, like app replies, framed in one
// transmit buffer under s_txLock. Atomic exchanges on the socket and the running mark decide which
// thread closes the one and settles the other.
enum {
  HEADER = 9,
  MAX_PACKET = 2060,          // the negotiated maximum
  TX_BYTES = 8192,            // one framed packet
  RX_BYTES = 4108,
  ANSWER_BYTES = 128,
  SYNC_TRIES = 3,
  DETECT_WRITE_FAILURES = 7,
  POLL_MS = 2000,
  SLICE_MS = 100,
  MFI_ADDR = 0x11,
  MFI_TRIES = 1000,
  MFI_STATUS_TRIES = 2000,    // about 2 s for a challenge answer
  MFI_RESPONSE_MAX = 256,
};

// The phone agrees by sending back exactly these six bytes, so the same array is both the request
// and the expected answer.
static const U8 s_acDetect[6] = {0xFF, 0x55, 0x02, 0x00, 0xEE, 0x10};
// This lands at packet offset 9, so the bytes compared at 9 and 13 to 18 of the answer are entries
// 0 and 4 to 9 here.
static const U8 s_acSyncPayload[16] = {0x01, 0x01, 0x08, 0x0C, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x01, 0x00, 0x01, 0x03, 0x02, 0x01};
static const U8 s_u8FirstSeq = 0x74;

// The link. Written by the set-up and the close; the receive loop is the only reader.
static std::atomic<int> s_iAP2rfcommSocket{-1};
// The close request stays set after a close until the next bring-up clears it; while it is set,
// the waits in s_waitReadable end with -1.
static std::atomic<int> s_bAcklessiAP{0}, s_bAcklessNegotiationInProgress{0}, s_bCloseSessionVar{0};
static std::atomic<int> s_biAPConnecting{0}, s_biAPConnectionReset{0}, s_bThreadRunning{0};
// s_u16SessionID comes from the phone's start message and heads each app payload. s_u8LinkSessID
// is taken from the app data that arrives, so replies go out on the link session last used.
static std::atomic<int> s_u16SessionID{0}, s_bSessionInProgress{0}, s_u8LinkSessID{0};
static pthread_t s_iAP2_thread;
// One packet built and sent at a time, from the loop's thread or the Bluetooth task's: the
// buffer and both sequence numbers are kept under this lock.
static std::mutex s_txLock;
static U8 s_pReadyToSendBuffer[TX_BYTES];
static U8 s_iAP2seqNumber = s_u8FirstSeq, s_iAP2lastPacketNumber = 0;
// What the phone's messages make the log say, within the peer bound.
static DD_BT_PEER_LOG s_peerLog("iAP2");
// The do-while makes the macro one statement, so it can stand in an if/else chain without braces.
// The arguments after len are evaluated only when the line may be logged.
#define S_PEER_LOG(len, ...)                                   \
  do {                                                         \
    if (s_peerLog.bTake((size_t)(len))) DD_BT_vLog(__VA_ARGS__); \
  } while (0)

// ---- the coprocessor's bus (a test puts a register map of its own in its place)

static int s_i2cOpen(void) { return open(HP_Path("/dev/i2c-1").c_str(), O_RDWR | O_CLOEXEC); }

// Both messages go to the kernel in one I2C_RDWR call, so the register number and the read behind
// it form one combined transfer. A register read fills two entries, a register write one.
static int s_i2cTransfer(int fd, U8 addr, const U8* w, int wn, U8* r, int rn)
{
  i2c_msg msgs[2];
  int n = 0;
  if (wn > 0) msgs[n++] = {addr, 0, (__u16)wn, (__u8*)w};
  if (rn > 0) msgs[n++] = {addr, I2C_M_RD, (__u16)rn, r};
  i2c_rdwr_ioctl_data data = {msgs, (__u32)n};
  return ioctl(fd, I2C_RDWR, &data) < 0 ? -1 : 0;
}

static const DD_BT_I2C s_realBus = {s_i2cOpen, s_i2cTransfer};
static std::atomic<const DD_BT_I2C*> s_bus{&s_realBus};

// Only the pointer is kept, so the table must outlive its use. Swap it only between challenges: a
// challenge opens through the table it loaded first, while each register access loads the pointer
// again.
void DD_BT_vSetI2CForTest(const DD_BT_I2C* bus) { s_bus = bus ? bus : &s_realBus; }

// Register number and data travel in one message. A dead chip costs at least a second here, 1000
// tries with a millisecond between them.
int DD_BLUETOOTH_nWriteMFIRegs(int fd, U8 addr, U8 reg, int count, const U8* buf)
{
  U8 msg[1 + MFI_RESPONSE_MAX];
  // msg has room for the register byte and 256 data bytes; a larger count would overrun it.
  if (count < 0 || count > MFI_RESPONSE_MAX) return -1;
  msg[0] = reg;
  memcpy(msg + 1, buf, (size_t)count);
  for (int i = 0; i < MFI_TRIES; ++i) {
    if (s_bus.load()->transfer(fd, addr, msg, count + 1, nullptr, 0) == 0) return 0;
    usleep(1000);  // the chip does not answer while busy
  }
  DD_BT_vLog("iAP2: coprocessor write failed: address 0x%02x, register 0x%02x", addr, reg);
  return -1;
}

// The register number is written again on each try, since write and read are one transfer. buf
// must hold count bytes; its content is meaningful only after a 0.
int DD_BLUETOOTH_nReadMFIRegs(int fd, U8 addr, U8 reg, int count, U8* buf)
{
  for (int i = 0; i < MFI_TRIES; ++i) {
    if (s_bus.load()->transfer(fd, addr, &reg, 1, buf, count) == 0) return 0;
    usleep(1000);
  }
  DD_BT_vLog("iAP2: coprocessor read failed: address 0x%02x, register 0x%02x", addr, reg);
  return -1;
}

// ---- packets

U8 DD_BT_u8IAP2Checksum(const U8* bytes, int len)
{
  U8 sum = 0;
  for (int i = 0; i < len; ++i) sum = (U8)(sum + bytes[i]);
  // Adding the result to the byte sum gives 0 modulo 256. For FF 5A the sum 0x159 is kept as 0x59
  // and the result is 0xA7; a sum of 0 gives 0x100, cut to 0.
  return (U8)(0x100 - sum);
}

int DD_BT_iBuildIAP2Packet(U8* out, int size, U8 control, U8 seq, U8 ack, U8 session, const U8* payload, int len)
{
  // A payload brings one checksum byte of its own: 16 bytes make a packet of 26, an empty payload
  // only the 9-byte header.
  const int total = HEADER + (len > 0 ? len + 1 : 0);
  if (len < 0 || total > size) return -1;
  out[0] = 0xFF;
  out[1] = 0x5A;
  L_BYTES_vPut16BE(out + 2, total);
  out[4] = control;
  out[5] = seq;
  out[6] = ack;
  out[7] = session;
  // Covers the eight bytes before it, so it has to be computed after all of them are set.
  out[8] = DD_BT_u8IAP2Checksum(out, 8);
  if (len > 0) {
    memcpy(out + HEADER, payload, (size_t)len);
    out[total - 1] = DD_BT_u8IAP2Checksum(out + HEADER, len);
  }
  return total;
}

int DD_BT_iIAP2PacketLength(const U8* header)
{
  // The length field is read only once the start bytes and checksum match, so noise on the link is
  // reported as a bad header rather than a bad length.
  if (header[0] != 0xFF || header[1] != 0x5A || DD_BT_u8IAP2Checksum(header, 8) != header[8]) return -1;
  const int len = L_BYTES_u16GetBE(header + 2);
  // The upper bound also keeps the packet inside the loop's 4108-byte buffer. Length 10 would be a
  // payload checksum without a payload, which the builder does not produce either.
  return len < HEADER || len > MAX_PACKET || len == HEADER + 1 ? -2 : len;
}

static bool s_writeAll(int fd, const U8* bytes, int len)
{
  for (int done = 0; done < len;) {
    // MSG_NOSIGNAL turns a write to a closed link into an error return; without it SIGPIPE could
    // end the process. A partial send is continued from where it stopped.
    const ssize_t n = send(fd, bytes + done, (size_t)(len - done), MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += (int)n;
  }
  return true;
}

// One message framed as an acknowledged packet of the link session and written whole.
static bool s_sendMessage(U8 session, const U8* msg, int len)
{
  // Held over building and sending, so packets of two threads can neither mix in the buffer nor
  // leave out of sequence order.
  std::lock_guard<std::mutex> hold(s_txLock);
  const int total = DD_BT_iBuildIAP2Packet(s_pReadyToSendBuffer, (int)sizeof s_pReadyToSendBuffer, 0x40, s_iAP2seqNumber,
                                           s_iAP2lastPacketNumber, session, msg, len);
  // The buffer takes payloads up to 8192 - 9 - 1 = 8182 bytes. A message refused here uses up no
  // sequence number.
  if (total < 0) {
    DD_BT_vLog("iAP2: a message of %d bytes does not fit a packet: dropped", len);
    return false;
  }
  // Advances even if the write then fails, and wraps from 255 to 0.
  ++s_iAP2seqNumber;
  const bool ok = s_writeAll(s_iAP2rfcommSocket, s_pReadyToSendBuffer, total);
  if (!ok) DD_BT_vLog("iAP2: write of %d bytes failed: %s", total, strerror(errno));
  return ok;
}

bool DD_BT_bIAP2SendAppText(const char* text, size_t len)
{
  if (!g_ddBt.hasIAP || !s_bSessionInProgress) return false;
  // the text and its NUL, in packets of the session that each fit the negotiated length
  const size_t room = MAX_PACKET - HEADER - 1 - 2;
  U8 msg[MAX_PACKET];
  L_BYTES_vPut16BE(msg, s_u16SessionID);
  bool ok = true;
  for (size_t at = 0; ok && at < len + 1; at += room) {
    const size_t n = len + 1 - at < room ? len + 1 - at : room;
    // The last copy includes text[len], so the caller's buffer must have a readable byte there;
    // the next line sets the NUL whatever that byte was.
    memcpy(msg + 2, text + at, n);
    if (at + n == len + 1) msg[2 + n - 1] = 0;
    ok = s_sendMessage((U8)s_u8LinkSessID.load(), msg, (int)n + 2);
  }
  return ok;
}

// ---- waits on the link

// Waits for readable bytes up to ms, in slices so that a close or a release ends it soon:
// 1 readable, 0 nothing, -1 the link failed or the loop must end.
static int s_waitReadable(int fd, int ms)
{
  for (int waited = 0; waited < ms; waited += SLICE_MS) {
    // Looked at before each slice, so a close or release is noticed after about 100 ms instead of
    // the full wait.
    if (s_bCloseSessionVar || !g_ddBt.phoneStillConnected) return -1;
    pollfd p = {fd, POLLIN, 0};
    const int r = poll(&p, 1, SLICE_MS);
    if (r < 0 && errno != EINTR) return -1;
    // A hang-up also counts as readable, and the recv that follows reports it. POLLNVAL means the
    // descriptor is no longer open.
    if (r == 1) return (p.revents & POLLNVAL) ? -1 : 1;
  }
  return 0;
}

// One read of at most size bytes within ms: the count, 0 for none, -1 for a failed link.
static int s_readSome(int fd, U8* buf, int size, int ms)
{
  pollfd p = {fd, POLLIN, 0};
  const int r = poll(&p, 1, ms);
  if (r != 1 || (p.revents & POLLNVAL)) return r < 0 ? -1 : 0;
  const ssize_t n = recv(fd, buf, (size_t)size, 0);
  // A read of 0 bytes is the peer's hang-up and becomes -1, which keeps it apart from the 0 of a
  // time-out.
  return n > 0 ? (int)n : -1;
}

// Reads exactly len bytes: false on a hang-up, a close request or the phone's release.
static bool s_readExactly(int fd, U8* buf, int len)
{
  // A len of 0 returns true at once, which header-only packets rely on.
  for (int have = 0; have < len;) {
    const int w = s_waitReadable(fd, POLL_MS);
    if (w < 0) return false;
    // Silence is no failure: an idle link waits here for as long as the phone stays and no close
    // is asked.
    if (w == 0) continue;
    const ssize_t n = recv(fd, buf + have, (size_t)(len - have), 0);
    if (n <= 0) {
      DD_BT_vLog("iAP2: Looks like the other side closed connection.");
      return false;
    }
    have += (int)n;
  }
  return true;
}

// ---- negotiation

BOOLEAN DD_BLUETOOTH_bNegotiationSuccessful(const U8* pcSent, const U8* pcRecv)
{
  // Both buffers need at least 19 bytes. Bytes 10 to 12 and those from 19 on may differ without
  // spoiling the match.
  return pcSent[9] == pcRecv[9] && memcmp(pcSent + 13, pcRecv + 13, 6) == 0 ? TRUE : FALSE;
}

// Runs on the accept thread during bring-up, and on the receive thread when the phone sends a
// packet with bit 0x20 set. Each of the three tries sends the synchronisation again and waits up
// to 3 s for one read.
BOOLEAN DD_BLUETOOTH_bStartAcklessNegotiation(void)
{
  s_bAcklessNegotiationInProgress = 1;
  const int fd = s_iAP2rfcommSocket;
  U8 sync[HEADER + sizeof s_acSyncPayload + 1];
  DD_BT_iBuildIAP2Packet(sync, (int)sizeof sync, 0x80, s_u8FirstSeq, 0, 0, s_acSyncPayload, (int)sizeof s_acSyncPayload);
  BOOLEAN ok = FALSE;
  for (int i = 0; i < SYNC_TRIES && !ok; ++i) {
    U8 answer[ANSWER_BYTES];
    if (!s_writeAll(fd, sync, (int)sizeof sync)) {
      DD_BT_vLog("iAP2: synchronisation write failed");
      continue;
    }
    const int n = s_readSome(fd, answer, (int)sizeof answer, (int)DD_BT_u32ScaledMs(3000));
    // An answer shorter than the 26 bytes sent is refused before the comparison, which would
    // otherwise read bytes that never arrived.
    if (n < (int)sizeof sync || !DD_BLUETOOTH_bNegotiationSuccessful(sync, answer)) {
      DD_BT_vLog("iAP2: the phone did not take the ackless values (%d bytes)", n);
      continue;
    }
    U8 ack[HEADER];
    // Keeps another thread's message from going out between the acknowledgement and the new
    // numbers.
    std::lock_guard<std::mutex> hold(s_txLock);
    DD_BT_iBuildIAP2Packet(ack, (int)sizeof ack, 0x40, s_u8FirstSeq, answer[5], 0, nullptr, 0);
    if (!s_writeAll(fd, ack, (int)sizeof ack)) continue;
    s_bAcklessiAP = 1;
    s_iAP2lastPacketNumber = answer[5];
    // The acknowledgement repeats 0x74, so the first message after it carries 0x75.
    s_iAP2seqNumber = s_u8FirstSeq + 1;
    ok = TRUE;
  }
  s_bAcklessNegotiationInProgress = 0;
  return ok;
}

// Repeats the detection about once a second without a limit on unanswered tries; it ends on an
// answer, a hang-up, a close, the phone's release or the seventh failed write. Failed writes are
// counted in total, not in a row.
int DD_BLUETOOTH_iInitializeAcklessiAP2Profile(void)
{
  const int fd = s_iAP2rfcommSocket;
  int failedWrites = 0;
  for (;;) {
    if (!g_ddBt.phoneStillConnected || s_bCloseSessionVar) return 0;
    if (!s_writeAll(fd, s_acDetect, (int)sizeof s_acDetect)) {
      if (++failedWrites == DETECT_WRITE_FAILURES) return -1;
    } else {
      U8 got[ANSWER_BYTES];
      const int n = s_readSome(fd, got, (int)sizeof got, (int)DD_BT_u32ScaledMs(1000));
      if (n == (int)sizeof s_acDetect && memcmp(got, s_acDetect, sizeof s_acDetect) == 0) break;
      // Three characters a byte and one final NUL; each snprintf is given 4 so that its own NUL
      // fits and the next byte overwrites it. With n of -1 the text stays empty.
      char hex[3 * ANSWER_BYTES + 1] = "";
      for (int i = 0; i < n; ++i) snprintf(hex + 3 * i, 4, "%02x ", got[i]);
      DD_BT_vLog("iAP2: detection answer of %d bytes: %s", n, hex);
      if (n < 0) return 0;  // hung up
    }
    DD_BT_vSleepMs(1000);
  }
  if (DD_BLUETOOTH_bStartAcklessNegotiation()) return 1;
  // The close also gives up the socket, so the bring-up's exchange then finds -1 and does not
  // close it a second time.
  DD_BLUETOOTH_vCloseiAPSession();
  DD_BT_vSleepMs(1000);
  return 0;
}

// ---- control messages

static U8 s_message[TX_BYTES];  // messages of the loop's thread

// Starts a message of id in s_message: the offset after its header.
static int s_beginMessage(int id)
{
  // Bytes 2 and 3 stay open for the length, which s_endMessage fills in once it is known.
  s_message[0] = s_message[1] = 0x40;
  L_BYTES_vPut16BE(s_message + 4, id);
  return 6;
}

// Appends one parameter: length, id, data, where the length counts its own 4 header bytes. Text
// "ABC" with its NUL has length 8 and moves the offset by 8. The offset passed in is not checked
// for -1, so a chain has to stop at the first failure.
static int s_addParam(int at, int id, const void* data, int len)
{
  if (len < 0 || at + 4 + len > (int)sizeof s_message) return -1;
  L_BYTES_vPut16BE(s_message + at, len + 4);
  L_BYTES_vPut16BE(s_message + at + 2, id);
  if (len > 0) memcpy(s_message + at + 4, data, (size_t)len);
  return at + 4 + len;
}

static bool s_endMessage(U8 session, int len)
{
  if (len < 0) {
    DD_BT_vLog("iAP2: message does not fit: not sent");
    return false;
  }
  L_BYTES_vPut16BE(s_message + 2, len);
  return s_sendMessage(session, s_message, len);
}

BOOLEAN DD_BLUETOOTH_biAP2SendAccessoryData(U8 session)
{
  int at = s_beginMessage(0x1D01);
  auto text = [&](int id, const char* t) {
    // Once a parameter has not fitted, at stays -1 and the rest are skipped; s_endMessage then
    // refuses the whole message, so no partial identification goes out.
    if (at >= 0) at = s_addParam(at, id, t, (int)strlen(t) + 1);
  };
  auto block = [&](int id, const U8* (*fetch)(int*)) {
    int n = 0;
    const U8* b = fetch(&n);
    if (at >= 0) at = s_addParam(at, id, b, n);
  };
  text(0, U_MISC_BLUETOOTH_pcFetchModelName());
  text(1, U_MISC_BLUETOOTH_pcFetchModelName());
  text(2, U_MISC_BLUETOOTH_pcFetchManufacturerName());
  text(3, U_MISC_BLUETOOTH_pcFetchSerialNumber());
  text(4, U_MISC_BLUETOOTH_pcFetchFirmwareVersion());
  text(5, U_MISC_BLUETOOTH_pcFetchHardwareVersion());
  block(6, U_MISC_BLUETOOTH_pu8FetchExternalAccessoryMessageIDs);
  block(7, U_MISC_BLUETOOTH_pu8FetchDeviceMessageIDs);
  block(8, U_MISC_BLUETOOTH_pu8FetchPowerProvidingCapability);
  block(9, U_MISC_BLUETOOTH_pu8MaximumCurrentDrawnFromDevice);
  block(10, U_MISC_BLUETOOTH_pu8SupportedExternalAccessoryProtocol);
  text(12, U_MISC_BLUETOOTH_pcFetchCurrentLanguage());
  text(13, U_MISC_BLUETOOTH_pcFetchSupportedLanguages());
  block(17, U_MISC_BLUETOOTH_pu8BluetoothTransportComponent);
  return s_endMessage(session, at) ? TRUE : FALSE;
}

BOOLEAN DD_BLUETOOTH_biAP2SendCertificateData(U8 session)
{
  U8 cert[1280];
  const int n = DD_BT_iCertificate(cert, (int)sizeof cert);
  // With no certificate n is 0, and the message still goes out with an empty parameter, 10 bytes
  // in all.
  return s_endMessage(session, s_addParam(s_beginMessage(0xAA01), 0, cert, n)) ? TRUE : FALSE;
}

// Runs on the receive thread, so no further packet is read until the coprocessor has answered or
// the tries are spent.
BOOLEAN DD_BLUETOOTH_biAP2SendCertificateChallengeData(U8 session, const U8* data, int len)
{
  // The parameter's length stands at 6 and its data at 10. A 20-byte challenge has parameter
  // length 24 and needs a message of at least 30 bytes. Testing len first keeps the length read
  // inside the message.
  if (len < 10 || L_BYTES_u16GetBE(data + 6) < 4 || 6 + L_BYTES_u16GetBE(data + 6) > len) {
    S_PEER_LOG(len, "iAP2: challenge message without its challenge");
    return FALSE;
  }
  const int clen = L_BYTES_u16GetBE(data + 6) - 4;
  if (clen > MFI_RESPONSE_MAX) return FALSE;
  const DD_BT_I2C* bus = s_bus.load();
  const int fd = bus->open();
  if (fd < 0) {
    S_PEER_LOG(len, "iAP2: could not open the coprocessor's bus");
    return FALSE;
  }
  BOOLEAN sent = FALSE;
  U8 lenBytes[2], start = 1, status = 0, rlen[2];
  L_BYTES_vPut16BE(lenBytes, (U32)clen);
  U8 response[MFI_RESPONSE_MAX];
  // The order matters: length, challenge, then the start. The first failure skips the rest, so the
  // chip is not started on an incomplete challenge.
  if (DD_BLUETOOTH_nWriteMFIRegs(fd, MFI_ADDR, 0x20, 2, lenBytes) != 0 ||
      DD_BLUETOOTH_nWriteMFIRegs(fd, MFI_ADDR, 0x21, clen, data + 10) != 0 ||
      DD_BLUETOOTH_nWriteMFIRegs(fd, MFI_ADDR, 0x10, 1, &start) != 0) {
    S_PEER_LOG(len, "iAP2: challenge: a write to the coprocessor failed");
  } else {
    int tries = 0;
    for (; tries < MFI_STATUS_TRIES; ++tries) {
      if (DD_BLUETOOTH_nReadMFIRegs(fd, MFI_ADDR, 0x10, 1, &status) == 0 && status != 0) break;
      usleep(1000);
    }
    int n = -1;
    // tries reaches the limit only if no try broke out of the loop. Otherwise the response length
    // is read first and held to 256 before that many bytes go into response.
    if (tries == MFI_STATUS_TRIES) S_PEER_LOG(len, "iAP2: challenge: the coprocessor gave no result");
    else if (DD_BLUETOOTH_nReadMFIRegs(fd, MFI_ADDR, 0x11, 2, rlen) != 0 || (n = L_BYTES_u16GetBE(rlen)) > MFI_RESPONSE_MAX ||
             DD_BLUETOOTH_nReadMFIRegs(fd, MFI_ADDR, 0x12, n, response) != 0)
      S_PEER_LOG(len, "iAP2: challenge: the response could not be read");
    else sent = s_endMessage(session, s_addParam(s_beginMessage(0xAA03), 0, response, n)) ? TRUE : FALSE;
  }
  // Reached on success and failure alike once the bus is open. A bus put in by a test must
  // therefore return a descriptor that may be closed.
  close(fd);
  return sent;
}

// The session start and stop: the data of the first parameter 0x0001.
static int s_sessionParam(const U8* msg, int len)
{
  // Takes the smaller of the announced and the received length, so neither a long announcement nor
  // trailing bytes are walked. An announced length below 6 leaves the loop nothing. The caller
  // guarantees len of at least 6.
  const int end = 6 + (L_BYTES_u16GetBE(msg + 2) - 6 < len - 6 ? L_BYTES_u16GetBE(msg + 2) - 6 : len - 6);
  for (int at = 6; end - at > 4;) {
    const int plen = L_BYTES_u16GetBE(msg + at);
    // A length below 4 could not cover its own header, and 0 would keep the loop on the same spot
    // for ever.
    if (plen < 4 || at + plen > end) break;
    if (L_BYTES_u16GetBE(msg + at + 2) == 0x0001 && plen >= 6) return L_BYTES_u16GetBE(msg + at + 4);
    at += plen;
  }
  return -1;
}

void DD_BLUETOOTH_vProcessStartSessionMessage(const U8* u8Data, int len)
{
  const int id = s_sessionParam(u8Data, len);
  if (id < 0) return;
  // Queued before the session is marked, ahead of any chunk of it. A repeated start with the id
  // already running queues nothing, so a request half received is kept.
  if (!s_bSessionInProgress || s_u16SessionID != id) DD_BT_vPutJsonSessionStart();  // a new session
  s_u16SessionID = id;
  s_bSessionInProgress = 1;
  S_PEER_LOG(len, "iAP2: external-accessory session %d started", id);
}

void DD_BLUETOOTH_vProcessStopSessionMessage(const U8* u8Data, int len)
{
  S_PEER_LOG(len, "iAP2: external-accessory session %d stopped", s_sessionParam(u8Data, len));
}

// Control messages are told from app data by their first two bytes, 0x40 0x40; app data has the
// external-accessory session id there. Control needs 6 bytes for its id to be read.
BOOLEAN DD_BLUETOOTH_biAP2ReceivedDataReadyCallBack(const U8* data, int dataLen, U8 session)
{
  if (dataLen >= 2 && data[0] == 0x40 && data[1] == 0x40) {
    if (dataLen < 6) return FALSE;
    switch (L_BYTES_u16GetBE(data + 4)) {
      case 0x1D00: return DD_BLUETOOTH_biAP2SendAccessoryData(session);
      case 0xAA00: return DD_BLUETOOTH_biAP2SendCertificateData(session);
      case 0xAA02: return DD_BLUETOOTH_biAP2SendCertificateChallengeData(session, data, dataLen);
      case 0xEA00: DD_BLUETOOTH_vProcessStartSessionMessage(data, dataLen); return TRUE;
      case 0xEA01: DD_BLUETOOTH_vProcessStopSessionMessage(data, dataLen); return TRUE;
      case 0x1D02: S_PEER_LOG(dataLen, "iAP2: identification accepted"); return TRUE;
      case 0x1D05: S_PEER_LOG(dataLen, "iAP2: identification rejected"); return TRUE;
      case 0xAA04: S_PEER_LOG(dataLen, "iAP2: authentication failed"); return TRUE;
      case 0xAA05: S_PEER_LOG(dataLen, "iAP2: authentication succeeded"); return TRUE;
      default: return FALSE;
    }
  }
  if (dataLen < 2 || !s_bSessionInProgress || L_BYTES_u16GetBE(data) != s_u16SessionID) {
    S_PEER_LOG(dataLen, "iAP2: data of %d bytes for no started session: dropped", dataLen);
    return FALSE;
  }
  // Set only after the session id has matched, so dropped data cannot redirect the replies.
  s_u8LinkSessID = session;
  if (dataLen > 2) DD_BT_vPutJsonChunk(data + 2, dataLen - 2);
  return TRUE;
}

int DD_BT_iIAP2HandlePacket(const U8* packet, int len)
{
  // Comes before the payload check: such a packet's payload is ignored and the negotiation starts
  // anew on this thread.
  if (packet[4] & 0x20) return DD_BLUETOOTH_bStartAcklessNegotiation() ? 0 : -1;
  if (len <= HEADER) return 0;  // no payload: nothing to deliver
  // For a packet of 15 bytes, bytes 9 to 13 are summed and compared with byte 14.
  if (DD_BT_u8IAP2Checksum(packet + HEADER, len - HEADER - 1) != packet[len - 1]) {
    DD_BT_vLog("iAP2: Bad Packet Checksum");
    return -1;
  }
  {
    // The number goes into the acknowledgement field of the next packet sent. The block ends
    // before the dispatch because answers take the same non-recursive lock; holding it on would
    // deadlock.
    std::lock_guard<std::mutex> hold(s_txLock);
    s_iAP2lastPacketNumber = packet[5];
  }
  // The result is not used: an unknown message or a failed answer does not end the link by itself.
  DD_BLUETOOTH_biAP2ReceivedDataReadyCallBack(packet + HEADER, len - HEADER - 1, packet[7]);
  return 0;
}

// ---- the receive loop

void* DD_BLUETOOTH_viAP2ProfileLoop(void*)
{
  static U8 buf[RX_BYTES];
  g_ddBt.iap2Running = 1;
  s_biAPConnecting = 0;
  const int fd = s_iAP2rfcommSocket;
  while (g_ddBt.phoneStillConnected && !s_bCloseSessionVar) {
    if (s_bAcklessNegotiationInProgress) {
      DD_BT_vSleepMs(250);
      continue;
    }
    if (!s_readExactly(fd, buf, HEADER)) break;
    const int len = DD_BT_iIAP2PacketLength(buf);
    if (len == -1) DD_BT_vLog("iAP2: Bad Header Checksum");
    else if (len < 0) DD_BT_vLog("iAP2: packet length %d out of range", L_BYTES_u16GetBE(buf + 2));
    if (len < 0 || !s_readExactly(fd, buf + HEADER, len - HEADER) || DD_BT_iIAP2HandlePacket(buf, len) < 0) break;
  }
  s_peerLog.vFlush();
  g_ddBt.iap2Running = 0;
  g_ddBt.triedIAP2 = 1;
  // Read once, so the clean-up and the reconnect below act on the same answer. When a close was
  // asked for, the socket is left to the closing thread.
  const bool asked = s_bCloseSessionVar != 0;
  if (!asked) {  // ended from the phone's side: nothing is sent on this link any more
    s_bSessionInProgress = 0;
    g_ddBt.hasIAP = 0;
    // The exchange gives the descriptor to only one of this loop and a close running at the same
    // time, so it is closed once.
    const int old = s_iAP2rfcommSocket.exchange(-1);
    if (old >= 0) close(old);
  }
  // whoever takes the running mark first settles the thread: a close joins it, else it detaches
  if (s_bThreadRunning.exchange(0) == 1) pthread_detach(pthread_self());
  if (!asked && g_ddBt.phoneStillConnected) {
    g_ddBt.iapReconnecting = 1;
    DD_BT_vSleepMs(7000);
    L_SEMA_Signal(SEMA_BT_IAP_DISC);
  }
  return nullptr;
}

BOOLEAN DD_BLUETOOTH_bBringUpIAP2Link(int socket)
{
  // Must come first, as a request left from the last close would end the detection at once.
  s_bCloseSessionVar = 0;
  s_iAP2rfcommSocket = socket;
  s_biAPConnecting = 1;
  if (DD_BLUETOOTH_iInitializeAcklessiAP2Profile() < 1) {
    s_biAPConnecting = 0;
    if (s_iAP2rfcommSocket.exchange(-1) >= 0) close(socket);
    return FALSE;
  }
  s_bAcklessiAP = 1;
  g_ddBt.hasIAP = 1;
  // Set before the thread exists, because the loop takes the mark when it ends; set afterwards, it
  // could stand for a thread already gone.
  s_bThreadRunning = 1;
  if (pthread_create(&s_iAP2_thread, nullptr, DD_BLUETOOTH_viAP2ProfileLoop, nullptr) != 0) {
    DD_BT_vLog("iAP2: could not start the receive loop");
    // Cleared before the close, which would otherwise join a thread that was never created.
    s_bThreadRunning = 0;
    DD_BLUETOOTH_vCloseiAPSession();
    return FALSE;
  }
  pthread_setname_np(s_iAP2_thread, "iAP2 Ackless");
  return TRUE;
}

void DD_BLUETOOTH_vCloseiAPSession(void)
{
  // Set before the link is shut, so the loop sees its end as asked for and does not signal a
  // reconnect.
  s_bCloseSessionVar = 1;
  const int fd = s_iAP2rfcommSocket;
  const U8 probe = 0x0A;
  if (fd >= 0 && send(fd, &probe, 1, MSG_NOSIGNAL) != 1) s_biAPConnectionReset = 1;
  s_u16SessionID = 0;
  s_bSessionInProgress = 0;
  // The loop's own thread must not join itself. For others the exchange tells whether the thread
  // is still to be joined or has already detached.
  if (!pthread_equal(pthread_self(), s_iAP2_thread) && s_bThreadRunning.exchange(0) == 1) {
    // Wakes a loop blocked on the socket. The descriptor is closed only after the join, so its
    // number cannot be reused while the loop still reads from it.
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
    if (pthread_join(s_iAP2_thread, nullptr) != 0) DD_BT_vLog("pthread_join() error");
  }
  if (s_iAP2rfcommSocket.exchange(-1) >= 0 && close(fd) != 0) DD_BT_vLog("iAP2: Error closing socket");
  g_ddBt.hasIAP = 0;
  s_biAPConnecting = 0;
  s_bAcklessiAP = 0;
}

// ---- the accept thread

void* vWaitOnIAPConnectionThread(void*)
{
  const int server = s_bMFIListenSocket;
  if (server < 0 || HP_BT_iRfcommListen(server) != 0) {
    DD_BT_vLog("Error setting timeout on IAP2 socket: %s", strerror(errno));
    g_ddBt.iapReconnecting = 0;
    return nullptr;
  }
  g_ddBt.keepListeningIAP2 = 1;
  g_ddBt.listeningIAP2 = 1;
  g_ddBt.iapReconnecting = 0;
  char peer[18];
  int fd = -1;
  for (;;) {
    // The accept returns regularly without a link, which lets the stop flags be checked. A refused
    // peer's socket is closed, and listening goes on while the flags allow it.
    fd = HP_BT_iRfcommAccept(server, 1000, peer);
    if (fd >= 0 && DD_BT_bPhoneMayLink(peer, "iAP2")) break;
    if (fd >= 0) close(fd);
    if (!g_ddBt.keepListeningIAP2 || !g_ddBt.phoneStillConnected) {
      DD_BT_vLog("Stopped listening for IAP2 connection");
      g_ddBt.listeningIAP2 = 0;
      return nullptr;
    }
  }
  g_ddBt.listeningIAP2 = 0;
  DD_BT_vRemoveMarker();
  // On failure the bring-up has already closed fd, so only the reconnect is requested here. On
  // success this thread ends and the receive thread carries the link.
  if (!DD_BLUETOOTH_bBringUpIAP2Link(fd)) {
    g_ddBt.iapReconnecting = 1;
    L_SEMA_Signal(SEMA_BT_IAP_DISC);
  }
  return nullptr;
}

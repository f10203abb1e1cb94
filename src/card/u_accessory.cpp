// Accessory code download over Modbus register frames (see the header).
#include "u_accessory.h"

#include <string.h>

#include <atomic>

#include "h_database.h"
#include "h_memory.h"
#include "l_bytes.h"
#include "l_timer.h"

// Builds Modbus register frames, mails them to the accessory task and runs a program-image
// download as a state machine. U_ACCESSORY_pvStartCodeDownload allocates the control record and
// sends the switch to program mode. From then on the host passes each returned mail to
// U_ACCESSORY_eProcessProgramming, which judges the reply, frees the mail, and sends the next
// frame or repeats the current one. One frame is outstanding at a time, and the state names the
// frame last sent. The image is not copied, so it must stay readable until the download ends.
typedef enum {
  SENDING_SWITCH_TO_PROGRAM_MODE = 1,
  SENDING_RECORD_0 = 2,
  SENDING_DATA = 3,
  SENDING_LAST_RECORD = 4,
} I_STATUS;

// pu8Current and u32BytesLeft describe the block in flight and move only after its good reply, so
// u32BytesLeft still includes that block.
typedef struct {
  MBOX mboxAccComm;
  MBOX mboxHost;
  const U8* pu8CodeStart;
  const U8* pu8Current;
  U32 u32FirstWord;
  U16 u16Sequence;
  I_STATUS eInternalStatus;
  U32 u32ImageSize;
  U32 u32BytesLeft;
  U8 u8AccessoryAddress;
  U32 u32RetryCount;
  U32 u32LastTransmitSize;
  U32 u32ResponseCode1;
  DESTINATION_ENDIAN_MODE eEndian;
} ACCESSORY_CODE_UPDATE;

// RETRIES counts repeats after the first attempt, so one frame goes out at most three times.
enum : U32 {
  POLL_MS = 8,
  RETRY_MS = 250,
  PROGRAM_MODE_MS = 2000,
  RETRIES = 2,
  MODE_REGISTER = 5,
  MODE_PROGRAM = 2,
  BLOCK_REGISTER = 16,
  LAST_BLOCK_BIT = 0x8000,
  EXCEPTION_BIT = 0x80,
};

// Never 0, because the setter stores 1 for 0; s_vWait divides by it unchecked.
static std::atomic<U32> s_u32DelayDivisor{1};

static void s_vWait(U32 u32Ms) { L_CLOCK_Sleep(u32Ms / s_u32DelayDivisor.load()); }

// ---- frames and registers

MBOX U_ACCESSORY_mboxFetchAccessoryTaskMailbox(void)
{
  for (;;) {
    U32 mbox = 0;
    BOOLEAN bValid = FALSE;
    // An entry that is found but not marked valid counts as not yet published. There is no
    // timeout.
    if (H_DATABASE_bFetchU32(FCC("TACC"), &mbox, &bValid, nullptr) && bValid) return (MBOX)mbox;
    L_CLOCK_Sleep(POLL_MS);
  }
}

U8* U_ACCESSORY_pu8GetTxMessageBuffer(S32 s32Registers, U8 u8Address)
{
  const U32 n = s32Registers > 0 ? (U32)s32Registers : 0;
  U8* f = (U8*)H_MEMORY_pvMalloc(2 * n + ACCESSORY_PRESET_HEADER_BYTES);
  f[0] = u8Address;
  f[1] = ACCESSORY_PRESET_MULTIPLE_REGISTERS;
  // Start register 0 is a placeholder that the mode and block frames overwrite.
  L_BYTES_vPut16BE(f + 2, 0);
  L_BYTES_vPut16BE(f + 4, (U16)n);
  // This one-byte field can state at most 127 registers. The download's largest frame has 33,
  // giving 66.
  f[6] = (U8)(2 * n);
  return f;
}

void U_ACCESSORY_vInsertRegister(U8* pu8Frame, U32 u32Index, U16 u16Value)
{
  L_BYTES_vPut16BE(pu8Frame + ACCESSORY_PRESET_HEADER_BYTES + 2 * u32Index, u16Value);
}

void U_ACCESSORY_vInsertRegister32(U8* pu8Frame, U32 u32Index, U32 u32Value)
{
  // The high word takes the lower register: 0x12345678 puts 0x1234 at the index and 0x5678 after
  // it.
  U_ACCESSORY_vInsertRegister(pu8Frame, u32Index, (U16)(u32Value >> 16));
  U_ACCESSORY_vInsertRegister(pu8Frame, u32Index + 1, (U16)u32Value);
}

void U_ACCESSORY_vInsertRegisterFloat(U8* pu8Frame, U32 u32Index, const F32* pf32Value)
{
  U32 bits;
  // Copies the bit pattern without converting the value: 1.0 is 0x3F800000, sent as 0x3F80 then
  // 0x0000.
  memcpy(&bits, pf32Value, sizeof bits);
  U_ACCESSORY_vInsertRegister32(pu8Frame, u32Index, bits);
}

U16 U_ACCESSORY_vExtractRegister(const U8* pu8Reply, U32 u32Index)
{
  // A read reply has three bytes before its data, not the seven of a preset frame, so the insert
  // and extract offsets differ.
  return L_BYTES_u16GetBE(pu8Reply + 3 + 2 * u32Index);
}

U32 U_ACCESSORY_vExtractRegister32(const U8* pu8Reply, U32 u32Index)
{
  return (U32)U_ACCESSORY_vExtractRegister(pu8Reply, u32Index) << 16 | U_ACCESSORY_vExtractRegister(pu8Reply, u32Index + 1);
}

F32 U_ACCESSORY_vExtractRegisterFloat(const U8* pu8Reply, U32 u32Index)
{
  const U32 bits = U_ACCESSORY_vExtractRegister32(pu8Reply, u32Index);
  F32 f;
  memcpy(&f, &bits, sizeof f);
  return f;
}

void U_ACCESSORY_vStuffBuffer(U8* pu8Frame, const U8* pu8Source, U32 u32Start, U32 u32Words,
                              DESTINATION_ENDIAN_MODE eEndian)
{
  U8* out = pu8Frame + ACCESSORY_PRESET_HEADER_BYTES + 2 * u32Start;
  const bool swap = eEndian == DESTINATION_LITTLE_ENDIAN;
  for (U32 i = 0; i < u32Words; i++) {
    // For a little-endian accessory the source bytes 12 34 go out as 34 12; otherwise the order is
    // kept.
    out[2 * i] = pu8Source[2 * i + (swap ? 1 : 0)];
    out[2 * i + 1] = pu8Source[2 * i + (swap ? 0 : 1)];
  }
}

U32 U_ACCESSORY_u32CalculateLRC(const U8* pu8Bytes, U32 u32Length)
{
  U8 sum = 0;
  for (U32 i = 0; i < u32Length; i++) sum = (U8)(sum + pu8Bytes[i]);
  // The sum wraps at 8 bits before it is negated: bytes 01 02 give 0xFFFFFFFD, low byte FD.
  return u32Length == 0 ? 0 : (U32)(-(S32)sum);
}

// ---- mails

void U_ACCESSORY_vSend2Accessory(MSG_SEND_2_ACCESSORY* pMsg, MBOX mboxDestination, MBOX mboxReply)
{
  pMsg->header.Cmd = CMD_ID_SEND_2_ACCESSORY;
  // Has to be set explicitly: ERROR_NO_ERROR is 9, so a zeroed field would read as a failure in
  // U_ACCESSORY_bTransmitGood.
  pMsg->error = ERROR_NO_ERROR;
  pMsg->replyMailbox = mboxReply;
  L_MBOX_Send(mboxDestination, &pMsg->header.msghdr, NORMAL_PRIORITY, 0);
}

static MSG_SEND_2_ACCESSORY* s_pNewMail(U8* pu8Frame, U32 u32Tx, U32 u32Rx, U32 u32Private1, U32 u32Private2)
{
  MSG_SEND_2_ACCESSORY* m = (MSG_SEND_2_ACCESSORY*)H_MEMORY_pvMalloc(sizeof *m);
  memset(m, 0, sizeof *m);
  // Both pointers name the same buffer, so freeing pu8Receive releases the frame, and pu8Transmit
  // must not be freed as well.
  m->pu8Transmit = pu8Frame;
  m->u32TxCount = u32Tx;
  m->pu8Receive = pu8Frame;
  m->u32RxCount = u32Rx;
  m->private1 = u32Private1;
  m->private2 = u32Private2;
  return m;
}

void U_ACCESSORY_vSendTransmitMessage(U8* pu8Frame, U32 u32Private1, U32 u32Private2, MBOX mboxDestination,
                                      MBOX mboxReply)
{
  // The length comes from the frame's own byte count: 33 registers give 66 + 7 = 73 bytes.
  const U32 n = (U32)pu8Frame[6] + ACCESSORY_PRESET_HEADER_BYTES;
  U_ACCESSORY_vSend2Accessory(s_pNewMail(pu8Frame, n, n, u32Private1, u32Private2), mboxDestination, mboxReply);
}

void U_ACCESSORY_vSendReceiveMessage(U32 u32Private1, U32 u32Private2, MBOX mboxDestination, MBOX mboxReply,
                                     U16 u16StartRegister, S32 s32Registers, U8 u8Address)
{
  const U32 n = s32Registers > 0 ? (U32)s32Registers : 0;
  // Sized for the reply rather than the 6-byte request, because the answer lands in the same
  // buffer: 10 registers take 27 bytes.
  U8* f = (U8*)H_MEMORY_pvMalloc(2 * n + ACCESSORY_PRESET_HEADER_BYTES);
  f[0] = u8Address;
  f[1] = ACCESSORY_READ_HOLDING_REGISTERS;
  L_BYTES_vPut16BE(f + 2, u16StartRegister);
  L_BYTES_vPut16BE(f + 4, (U16)n);
  U_ACCESSORY_vSend2Accessory(
      s_pNewMail(f, ACCESSORY_READ_REQUEST_BYTES, 2 * n + ACCESSORY_PRESET_HEADER_BYTES, u32Private1, u32Private2),
      mboxDestination, mboxReply);
}

BOOLEAN U_ACCESSORY_bTransmitGood(const MSG_SEND_2_ACCESSORY* pMsg)
{
  if (pMsg == nullptr || pMsg->error != ERROR_NO_ERROR) return FALSE;
  // The count check comes first so that the function byte at index 1 is read only when it exists.
  return pMsg->pu8Receive != nullptr && pMsg->u32RxCount >= 2 && (pMsg->pu8Receive[1] & EXCEPTION_BIT) == 0 ? TRUE
                                                                                                           : FALSE;
}

// ---- the download's frames

static void s_vSend(ACCESSORY_CODE_UPDATE* c, U8* pu8Frame)
{
  U_ACCESSORY_vSendTransmitMessage(pu8Frame, c->u32ResponseCode1, 0, c->mboxAccComm, c->mboxHost);
}

static U8* s_pu8BlockFrame(const ACCESSORY_CODE_UPDATE* c, U32 u32Registers)
{
  U8* f = U_ACCESSORY_pu8GetTxMessageBuffer((S32)u32Registers, c->u8AccessoryAddress);
  L_BYTES_vPut16BE(f + 2, BLOCK_REGISTER);
  return f;
}

static void s_vSendShiftToProgramMode(ACCESSORY_CODE_UPDATE* c)
{
  U8* f = U_ACCESSORY_pu8GetTxMessageBuffer(1, c->u8AccessoryAddress);
  L_BYTES_vPut16BE(f + 2, MODE_REGISTER);
  U_ACCESSORY_vInsertRegister(f, 0, MODE_PROGRAM);
  s_vSend(c, f);
}

static void s_vSendBlock0(ACCESSORY_CODE_UPDATE* c)
{
  // Three registers precede the image: sequence 0 and the two halves of the first word. With 30
  // image words that makes 33 registers, as many as a full later block.
  U8* f = s_pu8BlockFrame(c, 3 + ACCESSORY_BLOCK0_IMAGE_BYTES / 2);
  U_ACCESSORY_vInsertRegister(f, 0, 0);
  U_ACCESSORY_vInsertRegister32(f, 1, c->u32FirstWord);
  U_ACCESSORY_vStuffBuffer(f, c->pu8CodeStart, 3, ACCESSORY_BLOCK0_IMAGE_BYTES / 2, c->eEndian);
  // s_vAdvance uses this to step past block 0.
  c->u32LastTransmitSize = ACCESSORY_BLOCK0_IMAGE_BYTES;
  s_vSend(c, f);
}

static void s_vSendBlock(ACCESSORY_CODE_UPDATE* c, U16 u16Sequence)
{
  // u32LastTransmitSize must already hold this block's size; 64 bytes give 32 words plus the
  // sequence register.
  const U32 words = c->u32LastTransmitSize / 2;
  U8* f = s_pu8BlockFrame(c, words + 1);
  U_ACCESSORY_vInsertRegister(f, 0, u16Sequence);
  U_ACCESSORY_vStuffBuffer(f, c->pu8Current, 1, words, c->eEndian);
  s_vSend(c, f);
}

static void s_vSendCurrentBlock(ACCESSORY_CODE_UPDATE* c) { s_vSendBlock(c, c->u16Sequence); }
static void s_vSendLastBlock(ACCESSORY_CODE_UPDATE* c) { s_vSendBlock(c, (U16)(c->u16Sequence | LAST_BLOCK_BIT)); }

// ---- the download

void* U_ACCESSORY_pvStartCodeDownload(U8 u8Address, const U8* pu8Image, U32 u32Size, MBOX mboxHost,
                                      U32 u32FirstWord, U32 u32ResponseCode, DESTINATION_ENDIAN_MODE eEndian)
{
  // block 0 reads 60 bytes, and blocks carry whole words: anything else would not arrive whole
  if (pu8Image == nullptr || u32Size < ACCESSORY_BLOCK0_IMAGE_BYTES || (u32Size & 1) != 0) return nullptr;
  ACCESSORY_CODE_UPDATE* c = (ACCESSORY_CODE_UPDATE*)H_MEMORY_pvMalloc(sizeof *c);
  memset(c, 0, sizeof *c);
  c->mboxAccComm = U_ACCESSORY_mboxFetchAccessoryTaskMailbox();
  c->mboxHost = mboxHost;
  c->u8AccessoryAddress = u8Address;
  c->pu8CodeStart = c->pu8Current = pu8Image;
  c->u32ImageSize = c->u32BytesLeft = u32Size;
  c->u32ResponseCode1 = u32ResponseCode;
  c->eEndian = eEndian;
  // Only the two halves change places here, 0x12345678 becoming 0x56781234; the bytes inside each
  // register are not exchanged, unlike those of the image.
  c->u32FirstWord = eEndian == DESTINATION_LITTLE_ENDIAN ? (u32FirstWord << 16 | u32FirstWord >> 16) : u32FirstWord;
  c->eInternalStatus = SENDING_SWITCH_TO_PROGRAM_MODE;
  c->u32RetryCount = RETRIES;
  s_vSendShiftToProgramMode(c);
  return c;
}

// Builds the frame afresh, because the earlier buffer was freed with its mail. State and position
// are unchanged, so the same block goes out.
static void s_vResend(ACCESSORY_CODE_UPDATE* c)
{
  switch (c->eInternalStatus) {
    case SENDING_SWITCH_TO_PROGRAM_MODE: s_vSendShiftToProgramMode(c); break;
    case SENDING_RECORD_0: s_vSendBlock0(c); break;
    case SENDING_DATA: s_vSendCurrentBlock(c); break;
    case SENDING_LAST_RECORD: s_vSendLastBlock(c); break;
  }
}

static E_STATUS s_eRetry(ACCESSORY_CODE_UPDATE* c)
{
  // The pause also comes before giving up, so the third bad reply in a row reports failure 250 ms
  // late.
  s_vWait(RETRY_MS);
  if (c->u32RetryCount == 0) return DOWNLOAD_FAIL;
  c->u32RetryCount--;
  s_vResend(c);
  return DOWNLOAD_RUNNING;
}

// Moves past the acknowledged block and sends the next. A 200-byte image goes as 60 bytes in block
// 0, 64 with sequence 1, 64 with sequence 2, and the last 12 with 0x8003.
static void s_vAdvance(ACCESSORY_CODE_UPDATE* c)
{
  c->u32BytesLeft -= c->u32LastTransmitSize;
  c->u16Sequence++;
  c->pu8Current += c->u32LastTransmitSize;
  c->u32RetryCount = RETRIES;
  // Exactly 64 bytes left go as the last block. A 60-byte image leaves 0, so its last block
  // carries only the sequence register, 0x8001.
  if (c->u32BytesLeft > ACCESSORY_BLOCK_IMAGE_BYTES) {
    c->u32LastTransmitSize = ACCESSORY_BLOCK_IMAGE_BYTES;
    c->eInternalStatus = SENDING_DATA;
    s_vSendCurrentBlock(c);
  } else {
    c->u32LastTransmitSize = c->u32BytesLeft;
    c->eInternalStatus = SENDING_LAST_RECORD;
    s_vSendLastBlock(c);
  }
}

static E_STATUS s_eStep(ACCESSORY_CODE_UPDATE* c, bool bGood)
{
  if (!bGood) return c->eInternalStatus >= SENDING_SWITCH_TO_PROGRAM_MODE && c->eInternalStatus <= SENDING_LAST_RECORD
                         ? s_eRetry(c)
                         : DOWNLOAD_FAIL;
  switch (c->eInternalStatus) {
    case SENDING_SWITCH_TO_PROGRAM_MODE:
      // The wait must come before block 0 is sent, and it holds up the calling thread.
      s_vWait(PROGRAM_MODE_MS);
      c->eInternalStatus = SENDING_RECORD_0;
      c->u32RetryCount = RETRIES;
      s_vSendBlock0(c);
      return DOWNLOAD_RUNNING;
    case SENDING_RECORD_0:
    case SENDING_DATA: s_vAdvance(c); return DOWNLOAD_RUNNING;
    case SENDING_LAST_RECORD: return DOWNLOAD_SUCCESS;
  }
  return DOWNLOAD_FAIL;
}

E_STATUS U_ACCESSORY_eProcessProgramming(void* pvControl, MSG_SEND_2_ACCESSORY* pMsg)
{
  ACCESSORY_CODE_UPDATE* c = (ACCESSORY_CODE_UPDATE*)pvControl;
  // Judged before the frees below, since it reads the reply buffer.
  const bool good = U_ACCESSORY_bTransmitGood(pMsg) != FALSE;
  if (pMsg) {
    H_MEMORY_vFree(pMsg->pu8Receive);
    H_MEMORY_vFree(pMsg);
  }
  if (c == nullptr) return DOWNLOAD_FAIL;
  const E_STATUS e = s_eStep(c, good);
  // After a final status pvControl is no longer valid and must not be passed in again.
  if (e != DOWNLOAD_RUNNING) H_MEMORY_vFree(c);
  return e;
}

void U_ACCESSORY_vSetDelayDivisorForTest(U32 u32Divisor) { s_u32DelayDivisor.store(u32Divisor ? u32Divisor : 1); }

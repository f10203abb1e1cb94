// libFuzzer target of the PC-connect line: any bytes on serial port 2's receive queue through
// the line receiver and its commands (the first byte even), or through the XMODEM receiver
// into a buffer or a block callback (odd), with or without a keeper of what came that now and
// then refuses it. Nothing may read or write out of bounds, hang or leak; a transfer the bytes
// start ends when they run out.
#include <stdint.h>
#include <string.h>

#include "fuzz_support.h"
#include "h_database.h"
#include "l_queue.h"
#include "model.h"
#include "t_pcc.h"
#include "u_xmodem.h"

static void s_noExit(int) {}

static BOOLEAN s_block(U32 u32Count, U8* pu8Data, void* pParam)
{
  U32* sum = (U32*)pParam;
  for (U32 i = 0; i < u32Count; i++) *sum += pu8Data[i];
  return (*sum & 0xFF) != 0x42 ? TRUE : FALSE;  // now and then the caller refuses a block
}

static void s_setUp(void)
{
  fuzz_support::InitServices();
  fuzz_support::MakeRoot("pcc");
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), MODEL_GANNET_7_GPS, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  L_QUEUE_Define(Q_RECEIVE_UART2, 1, 1 << 14, nullptr, 0);
  L_QUEUE_Define(Q_TRANSMIT_UART2, 1, 1 << 20, nullptr, 0);
  U_XMODEM_vSetTimeScaleForTest(1000);
  T_PCC_vSetTimeScaleForTest(1000);  // no serial-port task drains the transmit queue here
  T_PCC_vSetExitForTest(s_noExit);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool once = (s_setUp(), true);
  (void)once;
  if (size == 0 || size > (1 << 14)) return 0;
  L_QUEUE_Purge(Q_RECEIVE_UART2);
  L_QUEUE_Purge(Q_TRANSMIT_UART2);
  for (size_t i = 1; i < size; i++) L_QUEUE_Put(Q_RECEIVE_UART2, &data[i]);
  if ((data[0] & 1) == 0) {
    T_PCC_vResetForTest();
    T_PCC_vSetPCConnectMode();
    while (L_QUEUE_Inquire(Q_RECEIVE_UART2) > 0) T_PCC_bReceiveBytes();
  } else {
    static U8 buffer[4096];
    S32 n = (data[0] & 2) ? (S32)sizeof buffer : XMODEM_BLOCK_BYTES;
    U32 sum = 0;
    if (data[0] & 4)
      U_XMODEM_bReceiveAndKeep(2, buffer, &n, (data[0] & 2) ? nullptr : s_block,
                               [](void* p) -> BOOLEAN { return (*(U32*)p & 1) ? TRUE : FALSE; }, &sum);
    else
      U_XMODEM_bReceive(2, buffer, &n, (data[0] & 2) ? nullptr : s_block, &sum);
  }
  return 0;
}

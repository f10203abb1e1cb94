// libFuzzer target of what the motor keeps in step with the unit: the input is a run of
// messages, each a selector byte (configuration item, configuration list, GPS fix, heading,
// circle pattern, screen-picture step), a length byte and that many body bytes, rebuilt with the
// message map's descriptor and handed to the autopilot task's handler as the unit network would,
// so that a picture transfer runs across messages. Pictures mailed to the card task are taken
// and freed. Nothing may read or write out of bounds, and nothing may be left allocated.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "corviotypes.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "t_corvio.h"
#include "t_corvio_config.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_mmc_nbr.h"
#include "temp_dir.h"
#include "u_convert.h"

static TASK_PARAM s_tasks[NUM_TASKS];
static const U32 kMotor = 127u | 82u << 8 | 9u << 24;

static BOOLEAN s_compose(const GMSG_ADDRESS*, GMSG_ID_TYPE, const G_DATA_TYPE* d, void* body, U64)
{
  void* out = nullptr;
  int room = 0, written = 0;
  if (d && body) d->pfSerialize(body, &out, &room, &written, d);
  if (out) H_MEMORY_vFree(out);
  return TRUE;
}
static void s_disconnect(const GMSG_ADDRESS*) {}

static void s_drainMail(void)
{
  while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
    T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MMC)) {
    if (g->Cmd == CMD_ID_CORVIO_SCREENSHOT) H_MEMORY_vFree(((MSG_CORVIO_SCREENSHOT*)g)->pData);
    H_MEMORY_vDumpMail(&g->msghdr);
  }
}

static void s_deliver(GMSG_ID_TYPE id, std::vector<U8>& body)
{
  GMSG_HEADER h = {};
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = id;
  h.u32MsgSize = (U32)body.size();
  GMSG_vMakeSocketAddress(&h.SrcAddress, kMotor, 50990);
  GMSG_INFO info = {};
  info.pMsgHeader = &h;
  info.bReceived = TRUE;
  info.u32PeerAddress = kMotor;
  if (!T_CORVIO_bTakesMessage(&info)) return;
  const GMSG_MAP_INFO* e = T_CORVIO_pMsgMap();
  while (e->MsgIdType && e->MsgIdType != id) e++;
  if (!e->MsgIdType) return;
  info.pRawMsg = body.empty() ? nullptr : body.data();
  void* rebuilt = nullptr;
  if (e->pDataType) {
    int remaining = (int)body.size(), size = 0;
    if (e->pDataType->pfDeserialize(&rebuilt, info.pRawMsg, &remaining, &size, e->pDataType) < 0) {
      if (rebuilt) e->pDataType->pfDeallocate(rebuilt, TRUE, e->pDataType);
      return;
    }
    info.pStructMsg = rebuilt;
  }
  e->pfHandler(M_CORVIO, &info, e->pvParam1, e->pvParam2);
  if (rebuilt) e->pDataType->pfDeallocate(rebuilt, TRUE, e->pDataType);
}

static void s_setUp(void)
{
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(s_tasks);
  static test_support::TempDir root("fuzz-corvio-sync");
  HP_SetRoot(root.c_str());
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_CORVIO_vSetLinkForTest(s_compose, s_disconnect);
  T_CORVIO_vInit();
  std::vector<U8> reg = {1, 0, 0, 0, 0, 0, 2, 2, 0x2E, 0xC7, 0, 0};
  s_deliver(GMSG_ID_CORVIO_REGISTER, reg);
  s_drainMail();
  T_CORVIO_pLink()->bNavEnabled = T_CORVIO_pLink()->bNavAllowed = TRUE;  // the pattern is heard
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool s_ready = (s_setUp(), true);
  (void)s_ready;
  static const GMSG_ID_TYPE ids[] = {GMSG_ID_CORVIO_CONFIG_ITEM, GMSG_ID_CORVIO_CONFIG_LIST, GMSG_ID_CRVO_GPS_DATA,
                                     GMSG_ID_CRVO_HDG_DATA,      GMSG_ID_CRVO_PATTERN_MODE,  GMSG_ID_CORVIO_SCREENSHOT};
  size_t at = 0;
  while (at + 2 <= size) {
    const GMSG_ID_TYPE id = ids[data[at] % (sizeof ids / sizeof ids[0])];
    const size_t n = data[at + 1] <= size - at - 2 ? data[at + 1] : size - at - 2;
    std::vector<U8> body(data + at + 2, data + at + 2 + n);
    at += 2 + n;
    s_deliver(id, body);
    s_drainMail();
  }
  T_CORVIO_CONFIG_vResetForTest();  // an unfinished picture is not kept past the input
  T_CORVIO_CALLS_Take();
  return 0;
}

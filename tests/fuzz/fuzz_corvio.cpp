// libFuzzer target of the autopilot link task's received bodies: the first byte chooses the
// message (registration, status report, extended status, motor initialisation, configuration
// list, software version, authentication, command, an encrypted Trailix, a status change, an
// operation status), the second whether it comes from the registered motor's address; the rest
// is the body, rebuilt with the map's descriptor and handed to the task's handler as the unit
// network would. The task's mail and every answer it composes
// are run too. Nothing may read or write out of bounds.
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
#include "t_corvio_nbr.h"
#include "temp_dir.h"
#include "u_kxcrypt.h"

static TASK_PARAM s_tasks[NUM_TASKS];
static const U32 kMotor = 127u | 82u << 8 | 9u << 24, kStranger = 127u | 82u << 8 | 7u << 24;

// Every answer is composed as the unit network would, then thrown away.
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
  static test_support::TempDir root("fuzz-corvio");  // the key file is looked for under it (there is none)
  HP_SetRoot(root.c_str());
  H_DATABASE_vInit();
  T_CORVIO_vSetLinkForTest(s_compose, s_disconnect);
  T_CORVIO_vInit();
  static const U8 key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  U_KXCRYPT_vSetDataKey(key);
  s_drainMail();
}

static void s_deliver(GMSG_ID_TYPE id, U32 from, std::vector<U8>& body)
{
  GMSG_HEADER h = {};
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = id;
  h.u32MsgSize = (U32)body.size();
  GMSG_vMakeSocketAddress(&h.SrcAddress, from, 50990);
  GMSG_INFO info = {};
  info.pMsgHeader = &h;
  info.bReceived = TRUE;
  info.u32PeerAddress = from;
  if (!T_CORVIO_bTakesMessage(&info)) return;
  const GMSG_MAP_INFO* e = T_CORVIO_pMsgMap();
  while (e->MsgIdType && e->MsgIdType != id) e++;
  if (!e->MsgIdType) return;
  info.pRawMsg = body.empty() ? nullptr : body.data();
  void* rebuilt = nullptr;
  if (e->pDataType) {
    int remaining = (int)body.size(), size = 0;
    const int r = e->pDataType->pfDeserialize(&rebuilt, info.pRawMsg, &remaining, &size, e->pDataType);
    if (r < 0) {
      if (rebuilt) e->pDataType->pfDeallocate(rebuilt, TRUE, e->pDataType);
      return;
    }
    info.pStructMsg = rebuilt;
  }
  e->pfHandler(M_CORVIO, &info, e->pvParam1, e->pvParam2);
  if (rebuilt) e->pDataType->pfDeallocate(rebuilt, TRUE, e->pDataType);
}

// A registered motor to start from, so that its other messages are heard.
static void s_register(void)
{
  std::vector<U8> body = {1, 0, 0, 0, 0, 0, 2, 2, 0x2E, 0xC7, 0, 0};
  s_deliver(GMSG_ID_CORVIO_REGISTER, kMotor, body);
  s_drainMail();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool s_ready = (s_setUp(), s_register(), true);
  (void)s_ready;
  static const GMSG_ID_TYPE ids[] = {GMSG_ID_CORVIO_REGISTER,    GMSG_ID_CORVIO_STATUS_REPORT,
                                     GMSG_ID_CORVIO_EXT_STATUS,  GMSG_ID_CRVO_MOTORINIT_ACK,
                                     GMSG_ID_CORVIO_CONFIG_LIST, GMSG_ID_CORVIO_SWUPDATE,
                                     GMSG_ID_CORVIO_AUTH,        GMSG_ID_CORVIO_COMMAND,
                                     GMSG_ID_CRVO_U_STORE_TRAILIX, GMSG_ID_CORVIO_STATUS_CHANGE,
                                     GMSG_ID_CORVIO_OPERATION_STATUS};
  if (size < 2) return 0;
  std::vector<U8> body(data + 2, data + size);
  s_deliver(ids[data[0] % (sizeof ids / sizeof ids[0])], data[1] & 1 ? kStranger : kMotor, body);
  s_drainMail();
  if (data[0] & 0x80) T_CORVIO_vTick();
  T_CORVIO_CALLS_Take();
  return 0;
}

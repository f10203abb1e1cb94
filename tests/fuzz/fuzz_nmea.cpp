// libFuzzer target of the NMEA task's input: any bytes through the receive state machine of a
// serial port (the first byte chooses the port and the system state), and the same bytes as
// one sentence text for the parser. Nothing may read or write out of bounds.
#include <stdlib.h>
#include <string.h>

#include <vector>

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
#include "t_nmea.h"
#include "t_startup.h"
#include "u_convert.h"
#include "temp_dir.h"

static TASK_PARAM s_tasks[NUM_TASKS];

static void s_noSleep(TICKS) {}

static void s_drainMail(void)
{
  while (RTXCMSG* m = L_MBOX_Receive(M_NMEA)) {
    T_NMEA_vHandleMail((GENERIC_MESSAGE*)m);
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
  HP_SetRoot(test_support::MakeTempDir("fuzz-nmea").c_str());
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  H_DATABASE_bUpdateEverythingS32(FCC("SDTM"), 0, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SAIS"), TRUE, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  for (QUEUE q : {Q_RECEIVE_UART1, Q_RECEIVE_UART2}) L_QUEUE_Define(q, 2, 4096, NULL, 0);
  for (QUEUE q : {Q_TRANSMIT_UART1, Q_TRANSMIT_UART2}) L_QUEUE_Define(q, 1, 65536, NULL, 0);
  T_NMEA_vInit();
  T_NMEA_vSetSleepForTest(s_noSleep);
  s_drainMail();
}

static void s_state(U32 state)
{
  H_DATABASE_bUpdateEverythingU32(FCC("CCST"), state, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  s_drainMail();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (s_setUp(), true);
  (void)ready;
  if (size == 0) return 0;
  static const U32 states[] = {STATE_NORMAL_RUN, STATE_SIMULATION, STATE_POINT_OF_SALE, STATE_PLAYBACK};
  s_state(states[data[0] & 3]);
  NMEA_PORT_INFO* port = T_NMEA_pGetPortInfo(data[0] & 4 ? ID_EXTERNAL_GPS : ID_INTERNAL_GPS);
  if (port && port->pSerialInfo) {
    // Bytes as 16-bit receive elements; bit 3 of the first byte puts driver errors on some.
    for (size_t i = 1; i < size; i++) {
      U16 e = (U16)(data[i] | ((data[0] & 8) && (data[i] & 0x80) == 0x80 && data[i] % 7 == 0 ? 0x0100 : 0));
      L_QUEUE_Put(port->pSerialInfo->RxDataQueue, &e);
    }
    while (L_QUEUE_Inquire(port->pSerialInfo->RxDataQueue) > 0) T_NMEA_vHandleReceive(FALSE, port);
  }
  // The bytes as one sentence text, for every kind of port.
  std::vector<char> text(data + 1, data + size);
  text.push_back(0);
  static const GPS_SOURCE_ID ids[] = {ID_INTERNAL_GPS, ID_EXTERNAL_GPS, ID_NETWORK_GPS, ID_NMEA2K_GPS};
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(ids[(data[0] >> 4) & 3]);
  if (p) T_NMEA_vParseSentence(text.data(), p);
  for (QUEUE q : {Q_TRANSMIT_UART1, Q_TRANSMIT_UART2}) L_QUEUE_Purge(q);
  s_drainMail();
  return 0;
}

/*
 * Logs its thread id once, then loops forever, passing every message from mailbox M_ADC unread to
 * H_MEMORY_vDumpMail.
 */
#include "t_adc.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_utils.h"

void T_ADC_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  for (;;) {
    RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(M_ADC, 1000);
    while (mail) {
      H_MEMORY_vDumpMail(mail);
      mail = L_MBOX_Receive(M_ADC);
    }
  }
}

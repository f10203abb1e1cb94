// libFuzzer target of the phone app's serial-port server as the app reaches it: the server thread
// offers its channel, the target connects as the phone (its address line first), writes the bytes
// cut at each 0xFF as chunks of their own and closes; the server queues what it receives, and the
// Bluetooth task's drain (here the target's thread) hands the chunks to the JSON channel and to an
// upload that a request started, its replies going back over the link. Nothing may read or write
// out of bounds, leak or wedge, whatever the app sends.
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

#include "bt_upload_fuzz.h"
#include "dd_bluetooth_int.h"

// Reads and drops the replies the unit sent so far.
static void s_appFuzzDropReplies(int fd)
{
  char buf[4096];
  while (recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
  }
}

// Until the server has read everything written to fd (at most 5 s), draining its queue.
static void s_appFuzzWaitRead(int fd)
{
  for (int i = 0; i < 5000; ++i) {
    T_BTNC_vHandleRxJson();
    s_appFuzzDropReplies(fd);
    int unread = 0;
    if (ioctl(fd, SIOCOUTQ, &unread) == 0 && unread == 0) return;
    usleep(1000);
  }
}

static int s_appFuzzConnect(void)
{
  for (int i = 0; i < 5000 && g_ddBt.listeningFsp.load() == 0; ++i) usleep(1000);
  sockaddr_un sa = {};
  sa.sun_family = AF_UNIX;
  snprintf(sa.sun_path, sizeof sa.sun_path, "%s/dev/bt/rfcomm/self.1", HP_Root());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, (sockaddr*)&sa, sizeof sa) != 0) __builtin_trap();  // the server must listen
  return fd;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (bt_upload_fuzz::SetUp("bt-app"), DD_BLUETOOTH_vSetTimeDivisorForTest(100),
                       DD_BT_vSetPairedPhone("AA:BB:CC:DD:EE:FF"), true);
  (void)ready;
  g_ddBt.phoneStillConnected = 1;
  std::thread server([] { DD_Bluetooth_StartAndroidProfile(nullptr); });
  const int fd = s_appFuzzConnect();
  if (write(fd, "AA:BB:CC:DD:EE:FF\n", 18) != 18) __builtin_trap();
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0xFF) continue;
    if (i > start && write(fd, data + start, i - start) != (ssize_t)(i - start)) break;
    s_appFuzzWaitRead(fd);
    start = i + 1;
  }
  close(fd);  // the app ends its session: the server's loop ends at its next probe
  server.join();
  g_ddBt.phoneStillConnected = 0;
  DD_BLUETOOTH_vSendAP2linkStopSession();
  L_SEMA_SetPending(SEMA_ANGLORA_DISCON);
  T_BTNC_vHandleRxJson();
  bt_upload_fuzz::Reset();
  return 0;
}

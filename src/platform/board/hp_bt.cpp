// Board Bluetooth seam: the kernel's RFCOMM and HCI sockets, BlueZ's SDP client and the stack's
// helper programs.
#include "hp_bt.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <bluetooth/hci_lib.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

int HP_BT_iRfcommConnect(const char* addr, int channel)
{
  int fd = socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
  if (fd < 0) return -1;
  struct sockaddr_rc sa;
  memset(&sa, 0, sizeof sa);
  sa.rc_family = AF_BLUETOOTH;
  sa.rc_channel = (uint8_t)channel;
  str2ba(addr, &sa.rc_bdaddr);
  if (connect(fd, (struct sockaddr*)&sa, sizeof sa) != 0 && errno != EISCONN) {
    int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

int HP_BT_iRfcommBind(int channel)
{
  int fd = socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
  if (fd < 0) return -1;
  struct sockaddr_rc sa;
  memset(&sa, 0, sizeof sa);
  sa.rc_family = AF_BLUETOOTH;
  bdaddr_t any = {{0, 0, 0, 0, 0, 0}};
  bacpy(&sa.rc_bdaddr, &any);
  sa.rc_channel = (uint8_t)channel;
  if (bind(fd, (struct sockaddr*)&sa, sizeof sa) != 0) {
    int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

int HP_BT_iRfcommListen(int fd)
{
  return listen(fd, 1);
}

int HP_BT_iRfcommAccept(int fd, int timeoutMs, char* peer)
{
  struct pollfd p = {fd, POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  if (r == 0) errno = EAGAIN;
  if (r <= 0) return -1;
  struct sockaddr_rc sa;
  socklen_t len = sizeof sa;
  int c = accept4(fd, (struct sockaddr*)&sa, &len, SOCK_CLOEXEC);
  if (c >= 0 && peer) ba2str(&sa.rc_bdaddr, peer);
  return c;
}

void HP_BT_vRfcommCloseServer(int fd, int)
{
  if (fd >= 0) close(fd);
}

static int s_walkChannels(sdp_list_t* records)
{
  int found = -2;
  for (sdp_list_t* r = records; r; r = r->next) {
    sdp_record_t* rec = (sdp_record_t*)r->data;
    sdp_list_t* protos = nullptr;
    if (sdp_get_access_protos(rec, &protos) == 0) {
      for (sdp_list_t* p = protos; p; p = p->next) {
        for (sdp_list_t* seq = (sdp_list_t*)p->data; seq; seq = seq->next) {
          int proto = 0;
          for (sdp_data_t* d = (sdp_data_t*)seq->data; d; d = d->next) {
            if (d->dtd == SDP_UUID16 || d->dtd == SDP_UUID32 || d->dtd == SDP_UUID128) proto = sdp_uuid_to_proto(&d->val.uuid);
            else if (d->dtd == SDP_UINT8 && proto == RFCOMM_UUID) found = d->val.uint8;
          }
          sdp_list_free((sdp_list_t*)seq->data, nullptr);
        }
        sdp_list_free((sdp_list_t*)p->data, nullptr);
      }
      sdp_list_free(protos, nullptr);
    }
    sdp_record_free(rec);
  }
  return found;
}

int HP_BT_iSdpSearch(const char* addr, const uint8_t uuid[16], int* lastChannel)
{
  bdaddr_t any = {{0, 0, 0, 0, 0, 0}}, target;
  str2ba(addr, &target);
  sdp_session_t* s = sdp_connect(&any, &target, SDP_RETRY_IF_BUSY);
  if (!s) return -1;
  uuid_t u;
  sdp_uuid128_create(&u, uuid);
  uint32_t range = 0x0000ffff;
  sdp_list_t* search = sdp_list_append(nullptr, &u);
  sdp_list_t* attrs = sdp_list_append(nullptr, &range);
  sdp_list_t* records = nullptr;
  int found = -2;
  if (sdp_service_search_attr_req(s, search, SDP_ATTR_REQ_RANGE, attrs, &records) == 0) found = s_walkChannels(records);
  sdp_list_free(records, nullptr);
  sdp_list_free(search, nullptr);
  sdp_list_free(attrs, nullptr);
  sdp_close(s);
  if (lastChannel) *lastChannel = found;
  return 0;
}

int HP_BT_iRemoteName(const char* addr, char* name, int size, int timeoutMs)
{
  int dev = hci_get_route(nullptr);
  int sock = dev < 0 ? -1 : hci_open_dev(dev);
  if (sock < 0) return -1;
  bdaddr_t target;
  str2ba(addr, &target);
  int r = hci_read_remote_name(sock, &target, size, name, timeoutMs);
  close(sock);
  return r < 0 ? -1 : 0;
}

static pthread_mutex_t s_localLock = PTHREAD_MUTEX_INITIALIZER;
static sdp_session_t* s_local;

static sdp_session_t* s_localSession(void)
{
  if (!s_local) {
    bdaddr_t any = {{0, 0, 0, 0, 0, 0}}, local = {{0, 0, 0, 0xff, 0xff, 0xff}};
    s_local = sdp_connect(&any, &local, SDP_RETRY_IF_BUSY);
  }
  return s_local;
}

uint32_t HP_BT_u32RegisterRecord(const uint8_t* pdu, int len)
{
  pthread_mutex_lock(&s_localLock);
  uint32_t handle = 0;
  bdaddr_t any = {{0, 0, 0, 0, 0, 0}};
  sdp_session_t* s = s_localSession();
  if (s && sdp_device_record_register_binary(s, &any, (uint8_t*)pdu, len, 0, &handle) != 0) handle = 0;
  pthread_mutex_unlock(&s_localLock);
  return handle;
}

int HP_BT_iUnregisterRecord(uint32_t handle, const uint8_t*, int)
{
  pthread_mutex_lock(&s_localLock);
  bdaddr_t any = {{0, 0, 0, 0, 0, 0}};
  sdp_session_t* s = s_localSession();
  int r = s ? sdp_device_record_unregister_binary(s, &any, handle) : -1;
  pthread_mutex_unlock(&s_localLock);
  return r < 0 ? -1 : 0;
}

int HP_BT_iOpenMgmt(void)
{
  int fd = socket(PF_BLUETOOTH, SOCK_RAW | SOCK_CLOEXEC, BTPROTO_HCI);
  if (fd < 0) return -1;
  struct sockaddr_hci sa;
  memset(&sa, 0, sizeof sa);
  sa.hci_family = AF_BLUETOOTH;
  sa.hci_dev = HCI_DEV_NONE;
  sa.hci_channel = HCI_CHANNEL_CONTROL;
  if (bind(fd, (struct sockaddr*)&sa, sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Starts argv with its standard output on *fromChild and, when toChild is given, its standard
// input on *toChild.
static pid_t s_spawnPiped(const char* const argv[], int* toChild, int* fromChild)
{
  int out[2], in[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  if (toChild && pipe2(in, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    if (toChild) dup2(in[0], 0);
    execv(argv[0], (char* const*)argv);
    _exit(127);
  }
  close(out[1]);
  if (toChild) close(in[0]);
  if (pid < 0) {
    close(out[0]);
    if (toChild) close(in[1]);
    return -1;
  }
  *fromChild = out[0];
  if (toChild) *toChild = in[1];
  return pid;
}

pid_t HP_BT_iStartAgent(int* toAgent, int* fromAgent)
{
  static const char* const argv[] = {"/usr/bin/bluetoothctl", nullptr};
  return s_spawnPiped(argv, toAgent, fromAgent);
}

pid_t HP_BT_iStartMapClient(const char* addr, int channel, const char* bodyDir, int* fromClient)
{
  std::string ch = std::to_string(channel);
  const char* const argv[] = {"/usr/bin/python", "-u", "/usr/korvel/sbin/mapclient.py", addr, ch.c_str(), bodyDir, nullptr};
  return s_spawnPiped(argv, nullptr, fromClient);
}

void HP_BT_vEndChild(pid_t pid)
{
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The adapter that holds a connection to the address: its device id, or -1.
static int s_adapterWithLink(const bdaddr_t* peer)
{
  const int sock = socket(AF_BLUETOOTH, SOCK_RAW | SOCK_CLOEXEC, BTPROTO_HCI);
  if (sock < 0) return -1;
  struct hci_dev_list_req* dl = (struct hci_dev_list_req*)calloc(1, HCI_MAX_DEV * sizeof(struct hci_dev_req) + sizeof(uint16_t));
  int found = -1;
  if (dl) {
    dl->dev_num = HCI_MAX_DEV;
    if (ioctl(sock, HCIGETDEVLIST, dl) == 0) {
      for (int i = 0; i < dl->dev_num && found < 0; ++i) {
        if (!hci_test_bit(HCI_UP, &dl->dev_req[i].dev_opt)) continue;
        struct hci_conn_list_req* cl = (struct hci_conn_list_req*)calloc(1, 10 * sizeof(struct hci_conn_info) + sizeof(*cl));
        if (!cl) break;
        cl->dev_id = dl->dev_req[i].dev_id;
        cl->conn_num = 10;
        if (ioctl(sock, HCIGETCONNLIST, cl) == 0)
          for (int c = 0; c < cl->conn_num; ++c)
            if (bacmp(&cl->conn_info[c].bdaddr, peer) == 0) found = cl->dev_id;
        free(cl);
      }
    }
    free(dl);
  }
  close(sock);
  return found;
}

int HP_BT_iReadRssi(const char* addr, int* rssi)
{
  bdaddr_t peer;
  if (!addr || str2ba(addr, &peer) < 0) return -1;
  const int dev = s_adapterWithLink(&peer);
  if (dev < 0) return -1;
  const int dd = hci_open_dev(dev);
  if (dd < 0) return -1;
  struct hci_conn_info_req* cr = (struct hci_conn_info_req*)calloc(1, sizeof(*cr) + sizeof(struct hci_conn_info));
  int result = -1;
  if (cr) {
    bacpy(&cr->bdaddr, &peer);
    cr->type = ACL_LINK;
    int8_t value = 0;
    if (ioctl(dd, HCIGETCONNINFO, cr) == 0 && hci_read_rssi(dd, htobs(cr->conn_info->handle), &value, 1000) == 0) {
      *rssi = value;
      result = 0;
    }
    free(cr);
  }
  hci_close_dev(dd);
  return result;
}

bool HP_BT_bOwnAddress(uint8_t addr[6])
{
  int dev = hci_get_route(nullptr);
  bdaddr_t a;
  memset(addr, 0, 6);
  if (dev < 0 || hci_devba(dev, &a) < 0) return false;
  memcpy(addr, a.b, 6);
  return true;
}

int HP_BT_iListDevices(uint16_t* ids, int max)
{
  int sock = socket(AF_BLUETOOTH, SOCK_RAW | SOCK_CLOEXEC, BTPROTO_HCI);
  if (sock < 0) return -1;
  std::vector<uint8_t> buf(sizeof(hci_dev_list_req) + (size_t)max * sizeof(hci_dev_req));
  auto* dl = reinterpret_cast<hci_dev_list_req*>(buf.data());
  dl->dev_num = (uint16_t)max;
  int n = -2;
  if (ioctl(sock, HCIGETDEVLIST, dl) == 0) {
    n = dl->dev_num < max ? dl->dev_num : max;
    for (int i = 0; i < n; ++i) ids[i] = dl->dev_req[i].dev_id;
  }
  close(sock);
  return n;
}

int HP_BT_iDeviceInfo(uint16_t id, uint32_t* flags, uint8_t addr[6])
{
  int sock = socket(AF_BLUETOOTH, SOCK_RAW | SOCK_CLOEXEC, BTPROTO_HCI);
  if (sock < 0) return -1;
  hci_dev_info di{};
  di.dev_id = id;
  int rc = ioctl(sock, HCIGETDEVINFO, &di);
  close(sock);
  if (rc < 0) return -1;
  *flags = di.flags;
  memcpy(addr, di.bdaddr.b, 6);
  return 0;
}

int HP_BT_iReadAddressByCommand(uint16_t id, uint8_t addr[6], int timeoutMs)
{
  int dd = hci_open_dev(id);
  if (dd < 0) return -1;
  bdaddr_t a;
  int rc = hci_read_bd_addr(dd, &a, timeoutMs);
  hci_close_dev(dd);
  if (rc < 0) return -1;
  memcpy(addr, a.b, 6);
  return 0;
}

pid_t HP_BT_iStartRemoteDaemon(int* toDaemon, int* fromDaemon)
{
  int events[2], commands[2];
  if (pipe2(events, O_CLOEXEC) != 0) return -1;
  if (pipe2(commands, O_CLOEXEC) != 0) {
    close(events[0]);
    close(events[1]);
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // dup2 clears close-on-exec on the copies; every other pipe end closes at exec.
    if (dup2(commands[0], 0) < 0 || dup2(events[1], 1) < 0) _exit(1);
    prctl(PR_SET_PDEATHSIG, SIGINT);
    const char* const argv[] = {"hid_remote_daemon.py", nullptr};
    execv("/usr/korvel/sbin/hid_remote_daemon.py", (char* const*)argv);
    _exit(1);
  }
  close(events[1]);
  close(commands[0]);
  if (pid < 0) {
    close(events[0]);
    close(commands[1]);
    return -1;
  }
  fcntl(events[0], F_SETFL, O_NONBLOCK);
  fcntl(commands[1], F_SETFL, O_NONBLOCK);
  *fromDaemon = events[0];
  *toDaemon = commands[1];
  return pid;
}

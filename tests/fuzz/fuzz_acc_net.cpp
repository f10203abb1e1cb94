// libFuzzer target of the anchor and downrigger networking tasks' four message handlers each:
// the first byte picks the handler, the second this unit's role and the sender; the rest is the
// payload as it comes off the wire, rebuilt by the message's own descriptor and handed over as
// the unit network does.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_quandel_networking.h"
#include "t_varek_networking.h"
#include "u_acc_net.h"

static const U_ACC_NET s_net = {
    []() -> BOOLEAN { return TRUE; },
    [](char* ip) { strcpy(ip, "10.0.0.1"); },
    [](char* ip) -> BOOLEAN {
      strcpy(ip, "10.0.0.1");
      return TRUE;
    },
    [] {},
    [](U16) -> BOOLEAN { return TRUE; },
    [] {},
    [](const GMSG_ADDRESS*, GMSG_ID_TYPE, const G_DATA_TYPE*, void*) -> BOOLEAN { return TRUE; },
    [](const GMSG_ADDRESS*) {},
};

typedef BOOLEAN (*HANDLER)(MBOX, GMSG_INFO*, void*, void*);
static const struct {
  HANDLER handler;
  const G_DATA_TYPE* type;
} s_handlers[] = {
    {T_VAREK_NETWORKING_bHandleSettingChange, &DT_VAREK_NETWORKING_SETTING_CHANGE},
    {T_VAREK_NETWORKING_bHandleDeviceInfo, &DT_VAREK_NETWORKING_DEVICE_INFO},
    {T_VAREK_NETWORKING_bHandleNewRegisterRequest, &DT_VAREK_REQUEST_DATA},
    {T_VAREK_NETWORKING_bHandleForgetDevice, &DT_VAREK_NETWORKING_DEVICE_INFO},
    {T_QUANDEL_NETWORKING_bHandleDbItem, &DT_QUANDEL_DB_ITEM},
    {T_QUANDEL_NETWORKING_bHandleDeviceInfo, &DT_QUANDEL_DEVICE_INFO},
    {T_QUANDEL_NETWORKING_bHandleRegisterDbItems, &DT_QUANDEL_REGISTER_DB_ITEMS},
    {T_QUANDEL_NETWORKING_bHandleNetworkCommand, &DT_QUANDEL_NETWORK_COMMAND},
};

static void s_drain(MBOX box)
{
  while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool s_ready = false;
  if (!s_ready) {
    fuzz_support::InitServices();
    fuzz_support::MakeRoot("acc-net");
    H_DATABASE_vInit();
    T_VAREK_NETWORKING_vSetNetForTest(&s_net);
    T_QUANDEL_NETWORKING_vSetNetForTest(&s_net);
    H_DATABASE_bUpdateEverythingU32(FCC("CCST"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    s_ready = true;
  }
  if (size < 2) return 0;
  const auto& h = s_handlers[data[0] % (sizeof s_handlers / sizeof s_handlers[0])];
  const bool master = data[1] & 1, recorded = data[1] & 2;
  T_VAREK_NETWORKING_vResetForTest();
  T_QUANDEL_NETWORKING_vResetForTest();
  T_VAREK_NETWORKING_vStart();
  if (master) {
    // this unit holds the links: master of both, with the sender a recorded client
    H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), TRUE, P_NORMAL);
    MESSAGE_NEW_DATA up = {};
    up.Header.Cmd = CMD_ID_NEW_DATA;
    up.FourCharId = FCC("IBTT");
    up.dbValue.u32Val = 1;
    up.bValid = TRUE;
    T_VAREK_NETWORKING_vHandleMail(&up.Header);
    T_VAREK_NETWORKING_vTick();
  }
  // the sender: 10.0.0.2, the connection the same or another
  GMSG_HEADER header = {};
  GMSG_vMakeSocketAddress(&header.SrcAddress, HP_UDP_u32ParseAddress("10.0.0.2"), 51009);
  std::vector<U8> wire(data + 2, data + size);
  void* record = nullptr;
  int remaining = (int)wire.size(), used = 0;
  const int rc = h.type->pfDeserialize(&record, wire.data(), &remaining, &used, h.type);
  if (rc == 0 && record) {
    GMSG_INFO info = {};
    info.pMsgHeader = &header;
    info.pStructMsg = record;
    info.bReceived = TRUE;
    info.u32PeerAddress = recorded ? header.SrcAddress.uAddr.Socket.u32Address : HP_UDP_u32ParseAddress("10.0.0.66");
    h.handler(0, &info, nullptr, nullptr);
  }
  if (record) h.type->pfDeallocate(record, TRUE, h.type);
  s_drain(M_VAREK_NETWORKING);
  s_drain(M_QUANDEL_NETWORKING);
  s_drain(M_BTNC);
  return 0;
}

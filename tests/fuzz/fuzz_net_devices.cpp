// libFuzzer target of the unit list: any bytes as the attribute lists of the global service
// directory (one a line) and as the answers the units give, through the list's rebuild and every
// reader. Names, models and MACs from the network are copied bounded, never read as formats; a
// MAC that does not parse is skipped; the list never grows past its 40 units.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "h_database.h"
#include "hp_path.h"
#include "t_slp_client_devices.h"
#include "temp_dir.h"
#include "u_service_directory.h"

static const U8* s_answers = nullptr;
static size_t s_answerBytes = 0;

static void s_setUpDevices(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::InitServices();
  HP_SetRoot(test_support::MakeTempDir("fuzz-net-devices").c_str());
  H_DATABASE_vInit();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123456, P_NORMAL);
  T_SLP_CLIENT_vSetDevicePacingForTest(0);
}

// Each question is answered from the input's tail: four bytes of value for the asked unit.
static void s_answer(FOURCHARID fcid, U32 ip)
{
  if (s_answerBytes < 4) return;
  U32 v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | s_answers[i];
  s_answers += 4;
  s_answerBytes -= 4;
  T_SLP_CLIENT_vSetRemoteDeviceInfo(fcid, (v & 1) ? ip : v, v);
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_setUpDevices();
  T_SLP_CLIENT_vResetDevicesForTest();
  T_SLP_CLIENT_vSetDeviceRequesterForTest(s_answer);
  const std::string text((const char*)data, size);
  const size_t split = text.find('\x01');
  const std::string lists = text.substr(0, split);
  s_answers = split == std::string::npos ? nullptr : data + split + 1;
  s_answerBytes = split == std::string::npos ? 0 : size - split - 1;
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  for (size_t at = 0; at <= lists.size();) {
    const size_t end = lists.find('\n', at);
    const std::string one = lists.substr(at, end == std::string::npos ? std::string::npos : end - at);
    U_SERVICE_DIRECTORY_bAddElement(d, one.c_str());
    if (end == std::string::npos) break;
    at = end + 1;
  }
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);
  for (int round = 0; round < 2; ++round) T_SLP_CLIENT_vFindConnectedDevices();
  const U32 count = T_SLP_CLIENT_u32TotalConnectedDevices();
  if (count > SLP_CLIENT_MAX_DEVICES) abort();
  for (U32 i = 0; i <= count; ++i) {
    char model[SLP_CLIENT_MODEL_BYTES], mac[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES];
    char name[SLP_CLIENT_TEXT_BYTES], serial[SLP_CLIENT_SERIAL_BYTES], small[SLP_CLIENT_TIME_BYTES];
    U32 n = 0;
    T_SLP_CLIENT_vFindDeviceInfoByIndex(i, model, mac, ip, name, &n);
    T_SLP_CLIENT_bFindRemoteDeviceVersion(small, i, &n);
    T_SLP_CLIENT_bFindRemoteDeviceSerial(serial, i);
    T_SLP_CLIENT_bFindRemoteControlHeadVoltage(small, i);
    T_SLP_CLIENT_bFindRemoteControlHeadTotalTime(small, i);
    T_SLP_CLIENT_vFindDeviceInfoByName(model, mac, ip);
  }
  char server[16], group[16];
  U32 state = 0;
  T_SLP_CLIENT_bFindRadarMasterService(server, group, &state);
  T_SLP_CLIENT_bFindVarekMasterService(server);
  T_SLP_CLIENT_bFindQuandelMasterService(server);
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  T_SLP_CLIENT_vSetDeviceRequesterForTest(nullptr);
  return 0;
}

// libFuzzer target of the Bluetooth driver's other outside input, chosen by the first byte:
// management events as one read of the management channel, pairing-agent output lines,
// message-client lines (with body files in and out of the client's directory), scan result
// lines (and the downrigger controllers among them) and an SDP answer file. Nothing may read or write out of bounds or hang.
#include <fcntl.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "dd_bluetooth_int.h"
#include "fuzz_support.h"

static void s_lines(const std::string& text, void (*each)(const std::string&))
{
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) each(line);
}

static void s_mapSession(const std::string& text)
{
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return;
  if (write(p[1], text.data(), text.size()) < 0) {
  }
  close(p[1]);
  DD_BT_iRunMapSession(p[0]);
  close(p[0]);
  while (TEXT_MESSAGE_LIST* m = DD_Bluetooth_vGetTextList()) DD_Bluetooth_vFreeFirstItemInTextList(m);
}

static void s_sdpAnswer(const std::string& root, const std::string& text)
{
  const char addr[] = "AA:BB:CC:DD:EE:FF";
  std::string path = root + "/dev/bt/sdp/" + addr;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (write(fd, text.data(), text.size()) < 0) {
  }
  close(fd);
  static const U8 hfp[16] = {0, 0, 0x11, 0x1E, 0, 0, 0x10, 0, 0x80, 0, 0, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
  int channel;
  HP_BT_iSdpSearch(addr, hfp, &channel);
  char name[32];
  DD_BLUETOOTH_iGetDeviceName(addr, name);
  unlink(path.c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static std::string root;
  static bool ready = (fuzz_support::InitServices(), root = fuzz_support::MakeRoot("bt-events"),
                       DD_BLUETOOTH_vSetTimeDivisorForTest(1000), g_ddBt.phoneStillConnected = 1, true);
  (void)ready;
  if (size == 0) return 0;
  std::string text((const char*)data + 1, size - 1);
  switch (data[0] % 5) {
    case 0: DD_BT_vHandleMgmtBytes(data + 1, (int)size - 1); break;
    case 1:
      s_lines(text, [](const std::string& l) {
        char reply[8];
        DD_BT_iHandleAgentLine(l.c_str(), reply, sizeof reply);
      });
      break;
    case 2: s_mapSession(text); break;
    case 3:
      s_lines(text, [](const std::string& l) {
        DD_BT_sDeviceLineAddress(l.c_str());
        DD_BT_sQuandelControllerOnLine(l.c_str());
      });
      break;
    default: s_sdpAnswer(root, text); break;
  }
  return 0;
}

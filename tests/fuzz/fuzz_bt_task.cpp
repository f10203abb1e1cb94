// libFuzzer target of what reaches the Bluetooth task from the phone, chosen by the first byte:
// the caller's number, a text message's sender and text (banner and pop-up), the pairing code
// and the paired phone's name, and a name put into a message template. Nothing may read or
// write out of bounds, whatever the phone sends.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "messagebox_fuzz.h"
#include "t_btnc_int.h"

static void s_call(const std::string& number)
{
  const std::string line = "\r\n+CLIP: \"" + number + "\",145\r\n";
  DD_Bluetooth_vHandleHfpText(line.c_str(), (int)line.size());
  T_BTNC_vDispatch(SEMA_BT_PHONE_CALL);
  DD_Bluetooth_vHandleHfpText("\r\n+CIEV: 3,1\r\n", 14);
  T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
  DD_Bluetooth_vHandleHfpText("\r\n+CIEV: 3,0\r\n", 14);
  T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
  char out[BTNC_CALLER_BYTES];
  T_BTNC_vFormatCaller(number.c_str(), out, sizeof out);
}

static void s_message(const std::string& sender, const std::string& text, U32 mode)
{
  auto* m = (TEXT_MESSAGE_LIST*)calloc(1, sizeof(TEXT_MESSAGE_LIST));
  m->number = strdup(sender.c_str());
  m->msg = strdup(text.c_str());
  DD_Bluetooth_vSetTextList(m);
  g_btnc.u32MsgNotification = mode;
  T_BTNC_vDispatch(SEMA_BT_TEXT_MESSAGE);
  const char *s = nullptr, *t = nullptr;
  U8 a = 0;
  T_BTNC_u32GetTextMessage(&s, &t, &a);
  T_BTNC_u32GetNextMessage();
  T_BTNC_vClearNotification();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (fuzz_support::InitServices(), fuzz_support::MakeRoot("bt-task"),
                       DD_BT_bParseIndicatorList("+CIND: (\"service\",(0,1)),(\"call\",(0,1)),(\"callsetup\",(0-3))"),
                       true);
  (void)ready;
  if (size == 0) return 0;
  const std::string rest((const char*)data + 1, size - 1);
  const std::string text(rest.c_str());  // the driver's texts end at their first zero byte
  const size_t cut = text.find('\n');
  const std::string first = text.substr(0, cut), second = cut == std::string::npos ? "" : text.substr(cut + 1);
  switch (data[0] % 4) {
    case 0: s_call(text); break;
    case 1: s_message(first, second, 1 + data[0] / 4 % 2); break;
    case 2:
      DD_BT_vSetPairCode(first.c_str());
      DD_BT_vSetPairedName(second.c_str());
      T_BTNC_vDispatch(SEMA_BT_PAIR_CODE);
      T_BTNC_vDispatch(SEMA_BT_PAIRED);
      break;
    default: {
      char out[256];
      T_BTNC_vReplaceDeviceName(out, sizeof out, first.c_str(), second.c_str());
      char banner[BTNC_BANNER_BYTES];
      T_BTNC_vBuildBanner(first.c_str(), second.c_str(), banner);
      break;
    }
  }
  messagebox_fuzz::ClearBoxes();
  return 0;
}

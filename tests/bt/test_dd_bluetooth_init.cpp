// The adapter's initialisation without an adapter: its name and inquiry data as the journalled
// tool calls carry them, the inquiry data dissected by tshark, and the time it takes.
#include <time.h>

#include "bt_fixture.h"
#include "dd_bluetooth_int.h"
#include "model.h"

using namespace bt_test;

namespace {

// The journal line (with its time) that holds text.
bool FindJournalled(const std::string& text, long long* ms, std::string* line)
{
  std::istringstream in(ReadFile(Root() + "/tmp/host-commands.log"));
  for (std::string l; std::getline(in, l);) {
    if (l.find(text) == std::string::npos) continue;
    *ms = std::stoll(l.substr(0, l.find(' ')));
    *line = l;
    return true;
  }
  return false;
}

}  // namespace

TEST(BtInit, NamesTheAdapterTenSecondsInThenSetsItsInquiryData)
{
  Root();
  H_DATABASE_bUpdateValueU32(FCC("SMDL"), MODEL_TERN_35_DI_GPS, 2);
  ASSERT_STREQ(MODEL_pcFetchModelText(MODEL_TERN_35_DI_GPS), "TERN 35 DI GPS");
  long long start = NowMs();
  DD_Bluetooth_vInit();
  EXPECT_GE(NowMs() - start, 12000);

  long long nameMs = 0, inqMs = 0;
  std::string nameLine, inqLine;
  ASSERT_TRUE(FindJournalled("journal /usr/bin/hciconfig hci0 name TERN 35 DI GPS", &nameMs, &nameLine));
  ASSERT_TRUE(FindJournalled("journal /usr/bin/hciconfig hci0 inqdata ", &inqMs, &inqLine));
  EXPECT_GE(nameMs - start, 10000);
  EXPECT_GT(inqMs, nameMs);
  std::string hex = inqLine.substr(inqLine.rfind(' ') + 1);
  EXPECT_EQ(hex.substr(0, 4), "0f09");
  std::string name;
  for (char c : std::string("TERN 35 DI GPS")) {
    char b[3];
    snprintf(b, sizeof b, "%02x", (unsigned char)c);
    name += b;
  }
  EXPECT_EQ(hex, "0f09" + name + "1107ffcacadeafdecadedefacade00000000");

  // The bytes as a phone would read them: an HCI Write Extended Inquiry Response.
  std::vector<U8> eir = FromHex(hex);
  eir.resize(240, 0);
  std::vector<U8> cmd = {0x01, 0x52, 0x0C, 0xF1, 0x00};
  cmd.insert(cmd.end(), eir.begin(), eir.end());
  std::string capture = Root() + "/tmp/eir.btsnoop";
  WriteBtsnoop(capture, {{false, cmd}});
  std::string out = Tshark(capture);
  unlink(capture.c_str());
  EXPECT_NE(out.find("Device Name: TERN 35 DI GPS"), std::string::npos) << out;
  EXPECT_NE(out.find("00000000-deca-fade-deca-deafdecacaff"), std::string::npos) << out;
}

TEST(BtInit, ALongNameIsCutToFitTheInquiryData)
{
  std::string hex = DD_BT_sInquiryHex(std::string(300, 'A').c_str());
  EXPECT_EQ(hex.size(), 2u * 240u);
  EXPECT_EQ(hex.substr(0, 4), "dd09") << "220 name bytes";
  EXPECT_EQ(hex.substr(hex.size() - 36), "1107ffcacadeafdecadedefacade00000000");
  EXPECT_EQ(DD_BT_sInquiryHex("ORNAX 7").substr(0, 4), "0809") << "two length digits for a short name";
}

// The PC-connect task on the queues of serial port 2, as the serial-port task passes them: its
// line commands, the mode's entry and end, and software loads by XMODEM, which go ahead only for
// a file that carries a valid signature of the card update's format.
#include "t_pcc.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <filesystem>
#include <string>

#include "card_fixture.h"
#include "h_database.h"
#include "model.h"
#include "source_path.h"
#include "t_mmc_update.h"
#include "t_startup.h"
#include "update_files.h"
#include "version.h"
#include "xmodem_peer.h"

using xmodem_test::Block;
using xmodem_test::Give;
using xmodem_test::ResetQueues;
using xmodem_test::Take;
using update_test::Bytes;
namespace fs = std::filesystem;

namespace pcc_test {

const U32 kModel = MODEL_GANNET_7_GPS;

void SetItem(const char (&k)[5], U32 v) { H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

U32 ItemOf(const char (&k)[5], U32 missing = 0xDEAD)
{
  U32 v = missing;
  H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
  return v;
}

std::string ModelName()
{
  char name[UPDATE_MODEL_NAME_BYTES] = {};
  EXPECT_TRUE(T_MMC_bUpdateModelName(kModel, name));
  return name;
}

std::atomic<int> g_exitStatus{-1};
std::string g_named;
Bytes g_handedOver;

void OnExit(int nStatus)
{
  const Bytes named = update_test::ReadFile(card_test::Real("/tmp/up_fname.txt"));
  g_named.assign(named.begin(), named.end());
  g_handedOver = g_named.empty() ? Bytes() : update_test::ReadFile(card_test::Real(g_named));
  g_exitStatus.store(nStatus);
}

// Signs in process with the test key (or another PEM key): a caller looking for a signature of
// a given shape tries many bodies.
Bytes SignedFile(const Bytes& body, const Bytes& trailer, const std::string& key = update_test::TestKey())
{
  Bytes part = body;
  part.insert(part.end(), trailer.begin(), trailer.end());
  FILE* f = fopen(key.c_str(), "r");
  EVP_PKEY* pkey = f ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : nullptr;
  if (f) fclose(f);
  EXPECT_NE(nullptr, pkey);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  size_t n = 128;
  Bytes sig(n);
  EXPECT_EQ(1, EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, pkey));
  EXPECT_EQ(1, EVP_DigestSign(ctx, sig.data(), &n, part.data(), part.size()));
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(pkey);
  part.insert(part.end(), sig.begin(), sig.begin() + (long)n);
  return part;
}

Bytes Update(U32 version, size_t n = 3000, const std::string& model = "", const std::string& key = update_test::TestKey())
{
  Bytes body(n);
  for (size_t i = 0; i < n; i++) body[i] = (U8)(i * 13 + 5);
  return SignedFile(body,
                    update_test::Trailer({"model=" + (model.empty() ? ModelName() : model), "version=" + std::to_string(version)}),
                    key);
}

// Sends a file as lrzsz's sender does: 1,024-byte blocks, the last filled with 0x1A; TRUE when
// every block and the end were acknowledged.
bool SendFile(const Bytes& file)
{
  if (Take(1, 5000) != "C") return false;
  U8 number = 1;
  for (size_t at = 0; at < file.size(); at += 1024, number++) {
    std::string data((const char*)file.data() + at, std::min<size_t>(1024, file.size() - at));
    data.resize(1024, '\x1A');
    Give(Block(number, data));
    if (Take(1) != xmodem_test::Byte(XMODEM_ACK)) return false;
  }
  Give(xmodem_test::Byte(XMODEM_EOT));
  if (Take(1) != xmodem_test::Byte(XMODEM_NAK)) return false;
  Give(xmodem_test::Byte(XMODEM_EOT));
  return Take(1) == xmodem_test::Byte(XMODEM_ACK);
}

class PcConnect : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    card_test::FreshCards();
    ResetQueues();
    L_QUEUE_DefineSema(Q_RECEIVE_UART2, SEMA_QUEUE_RX2, QNE);
    T_PCC_vSetExitForTest(OnExit);
    display_test::StartTask(PCCTASK, M_PCCOM, SEMA_MBOX_PCC, T_PCC_vMain, FCC("TPCC"));
  }
  static void TearDownTestSuite() { T_PCC_vSetExitForTest(nullptr); }

  void SetUp() override
  {
    L_QUEUE_Purge(Q_TRANSMIT_UART2);
    SetItem("SMDL", kModel);
    SetItem("SLNG", 1);
    SetItem("CCST", STATE_NORMAL_RUN);
    SetItem("CVEW", 1);
    H_DATABASE_vDeleteEntry(FCC("SSRD"));
    H_DATABASE_vDeleteEntry(FCC("SDBV"));
    fs::remove(card_test::Real("/tmp/up_fname.txt"));
    g_exitStatus.store(-1);
    g_named.clear();
    g_handedOver.clear();
  }
  void TearDown() override { Leave(); }

  static void Enter()
  {
    L_SEMA_Signal(SEMA_PC_CONNECT);  // the serial-port task saw "#" at a line start
    // the view is the last the entry sets
    ASSERT_TRUE(test_support::Eventually(
        [] { return ItemOf("CCST") == STATE_PC_CONNECT && ItemOf("CVEW") == PC_CONNECT_VIEW; }));
  }
  static void Leave()
  {
    if (ItemOf("CCST") != STATE_PC_CONNECT) return;
    Give("#Q\r");
    EXPECT_EQ("#ACK\n\r", Take(6));
    test_support::Eventually([] { return ItemOf("CCST") != STATE_PC_CONNECT; });
  }
  static std::string Ask(const std::string& line, size_t n, TICKS ms = 3000)
  {
    Give(line);
    return Take(n, ms);
  }
};

}  // namespace pcc_test

using namespace pcc_test;

TEST_F(PcConnect, LineCommandsAndTheirReplies)
{
  Enter();
  struct Case {
    std::string line, reply;
  };
  char model[32];
  snprintf(model, sizeof model, "#%08X\r\n", (unsigned)kModel);
  const std::vector<Case> cases = {
      {"\r\n#T\r", "#1234567890\r\n"},
      {"junk before #C\n", "#2\r\n"},
      {"#c\r", "#3,3,3\r\n"},
      {"#Z\r", "#NAK\n\r"},
      {"#M\r", model},
      {"#Mx#T\r", "#1234567890\r\n"},  // a letter after "M" drops it
      {"#RSLNG\r", "#SLNG0x00000001\r\n"},
      {"#RSLNGextra\r", "#SLNG0x00000001\r\n"},
      {"#RQQQQ\r", "#NAK\n\r"},
      {"#sSLNG0x00000003,SUNT0x00000001\r", "#ACK\n\r#ACK\n\r"},
      {"#sSLNG\r", "#SLNG0x00000003\r\n"},
      {"#sTPCC0x00000005CCST0x00000001\r", "#NAK\n\r#NAK\n\r"},
      {"#sSSRD0x00000001\r", "#NAK\n\r"},
      {"#sSUNTzz000002\r", "#NAK\n\r"},
      {"#G\r", "#NAK\n\r"},
      {"#A\r", "#NAK\n\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.reply, Ask(c.line, c.reply.size())) << c.line;
  EXPECT_EQ(3u, ItemOf("SLNG"));
  EXPECT_EQ(1u, ItemOf("SUNT"));
  EXPECT_EQ((U32)M_PCCOM, ItemOf("TPCC")) << "a task's mailbox is not written from outside";
  EXPECT_EQ((U32)STATE_PC_CONNECT, ItemOf("CCST"));
  EXPECT_EQ(0xDEADu, ItemOf("SSRD")) << "no restore of the factory defaults asked from outside";
  EXPECT_EQ("", Take(1, 200)) << "nothing more";

  // Every 'S' item in one line, in the store's order.
  std::string all;
  MULTI_FETCH_CONTROL_STRUCTURE ctrl = {};
  ctrl.cMatch = 'S';
  while (H_DATABASE_bFetchNextBeginningWith(&ctrl)) {
    char item[16];
    snprintf(item, sizeof item, "%c%c%c%c0x%08X", (char)ctrl.id, (char)(ctrl.id >> 8), (char)(ctrl.id >> 16),
             (char)(ctrl.id >> 24), (unsigned)ctrl.data.RawData);
    all += (all.empty() ? "" : ",") + std::string(item);
  }
  EXPECT_EQ("#" + all + "\r\n", Ask("#R\r", all.size() + 3));

  SetItem("XX05", 1);
  SetItem("XX01", 1);
  EXPECT_EQ("#01,05\r\n", Ask("#A\r", 8));
  H_DATABASE_vDeleteEntry(FCC("XX01"));
  H_DATABASE_vDeleteEntry(FCC("XX05"));
  const std::string version = Ask("#V\r", 9);
  EXPECT_EQ("#Ver.2.32", version);
  Take(200, 300);
}

TEST_F(PcConnect, LongArgumentsAndStrayBytes)
{
  Enter();
  // the 512th character ends the argument: the rest of the line is ignored up to the next "#"
  EXPECT_EQ("#SLNG0x00000001\r\n", Ask("#RSLNG" + std::string(700, 'x') + "\r", 17));
  std::string noise;
  for (int i = 0; i < 2000; i++) noise += (char)(i * 37 % 251 + 1 == '#' ? 'y' : i * 37 % 251 + 1);
  Give(noise);
  EXPECT_EQ("#1234567890\r\n", Ask("\r#T\r", 13, 5000));
}

TEST_F(PcConnect, QuitRestoresTheStateAndView)
{
  Enter();
  EXPECT_EQ((U32)PC_CONNECT_VIEW, ItemOf("CVEW"));
  EXPECT_EQ((U32)TRUE, ItemOf("SVPC"));
  Give("#Q\r");
  EXPECT_EQ("#ACK\n\r", Take(6));
  // the previous state and view back, and the view's switch off
  EXPECT_TRUE(test_support::Eventually(
      [] { return ItemOf("CCST") == STATE_NORMAL_RUN && ItemOf("CVEW") == 1 && ItemOf("SVPC") == FALSE; }));
  // bytes without a new entry go nowhere
  Give("#T\r");
  EXPECT_EQ("", Take(1, 300));
  L_QUEUE_Purge(Q_RECEIVE_UART2);
}

TEST_F(PcConnect, SoftwareLoadOfASignedFileIsHandedOver)
{
  Enter();
  const Bytes file = Update(VERSION_NUMBER + 1, 2500);
  EXPECT_EQ("#ACK\n\r", Ask("#B\r", 6));
  ASSERT_TRUE(SendFile(file));
  ASSERT_TRUE(test_support::Eventually([] { return g_exitStatus.load() >= 0; }));
  EXPECT_EQ(PCC_UPDATE_EXIT_STATUS, g_exitStatus.load());
  EXPECT_EQ("/tmp/korvel_update.bin", g_named);
  EXPECT_EQ(file, g_handedOver) << "the padding is cut, nothing of the file";
  EXPECT_EQ((U32)TRUE, ItemOf("SSRD"));
  EXPECT_EQ((U32)TRUE, ItemOf("SDBV")) << "factory defaults restored";
  EXPECT_EQ(PCC_UPDATE_REFLASH, T_PCC_eUpdateState());
  EXPECT_EQ(0600u, (unsigned)(fs::status(card_test::Real("/tmp/korvel_update.bin")).permissions() & fs::perms::all));
  fs::remove(card_test::Real("/tmp/korvel_update.bin"));
  T_PCC_vResetForTest();
  SetItem("CCST", STATE_NORMAL_RUN);
}

TEST_F(PcConnect, ASignatureEndingInPaddingBytesKeepsThem)
{
  // A body whose signature ends in 0x1A: the file then ends in a run the padding continues.
  Bytes file;
  for (U32 salt = 0; salt < 5000; salt++) {
    Bytes body(1100, 0x33);
    memcpy(body.data(), &salt, sizeof salt);
    file = SignedFile(body, update_test::Trailer({"model=" + ModelName(), "version=2400"}));
    if (file.back() == 0x1A) break;
  }
  ASSERT_EQ(0x1A, file.back());
  Enter();
  EXPECT_EQ("#ACK\n\r", Ask("#d\r", 6));
  ASSERT_TRUE(SendFile(file));
  ASSERT_TRUE(test_support::Eventually([] { return g_exitStatus.load() >= 0; }));
  EXPECT_EQ(file, g_handedOver);
  fs::remove(card_test::Real("/tmp/korvel_update.bin"));
  T_PCC_vResetForTest();
  SetItem("CCST", STATE_NORMAL_RUN);
}

TEST_F(PcConnect, RefusedLoadsChangeNothing)
{
  const std::string dir = test_support::MakeTempDir("pcc-keys");
  const std::string other = update_test::OtherKey(dir);
  Bytes altered = Update(2400);
  altered[100] ^= 1;
  Bytes unsigned_ = Update(2400);
  std::fill(unsigned_.end() - 128, unsigned_.end(), 0);
  // Each refused for its own reason, as the log line names it.
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"unsigned", unsigned_, "fails its signature check"},
      {"altered", altered, "fails its signature check"},
      {"another key", Update(2400, 3000, "", other), "fails its signature check"},
      {"another model", Update(2400, 3000, "OTHER7"), "is for another model: refused"},
      {"own version", Update(VERSION_NUMBER), "none or the unit's own: refused"},
  };
  Enter();
  for (const Case& c : cases) {
    // What is seen while the log is captured is checked after it: a failure's message goes to
    // the captured output too.
    testing::internal::CaptureStdout();
    const std::string ack = Ask("#B\r", 6);
    const bool sent = SendFile(c.file);
    const std::string refusal = Take(6);
    const PCC_UPDATE shown = T_PCC_eUpdateState();
    const std::string test = Ask("#T\r", 13);
    const PCC_UPDATE after = T_PCC_eUpdateState();
    const std::string log = testing::internal::GetCapturedStdout();  // the load's lines come before that reply
    EXPECT_EQ("#ACK\n\r", ack) << c.what;
    EXPECT_EQ("#NAK\n\r", refusal) << c.what << ": the refusal after XMODEM's own";
    EXPECT_EQ(PCC_UPDATE_REFUSED, shown) << c.what << ": the screen says the load failed when the PC is told";
    EXPECT_EQ(-1, g_exitStatus.load()) << c.what;
    EXPECT_EQ(0xDEADu, ItemOf("SSRD")) << c.what;
    EXPECT_EQ(0xDEADu, ItemOf("SDBV")) << c.what;
    EXPECT_FALSE(fs::exists(card_test::Real("/tmp/up_fname.txt"))) << c.what;
    EXPECT_FALSE(fs::exists(card_test::Real("/tmp/korvel_update.bin"))) << c.what;
    EXPECT_EQ("#1234567890\r\n", test) << c.what << ": still in PC-connect";
    EXPECT_EQ(PCC_UPDATE_NONE, after) << c.what << ": the next command takes the message away";
    EXPECT_FALSE(sent) << c.what << ": the sender is told the transfer failed";
    EXPECT_NE(log.find(c.reason), std::string::npos) << c.what << " refused for another reason:\n" << log;
  }
  test_support::RemoveTree(dir);
}

TEST_F(PcConnect, ALoadIntoAPlantedLinkReplacesTheLink)
{
  const std::string victim = card_test::Real("/tmp/victim");
  update_test::WriteFile(victim, Bytes{1, 2, 3});
  fs::remove(card_test::Real("/tmp/korvel_update.bin"));
  fs::create_symlink(victim, card_test::Real("/tmp/korvel_update.bin"));
  Enter();
  EXPECT_EQ("#ACK\n\r", Ask("#B\r", 6));
  Give(xmodem_test::Byte(XMODEM_CAN) + xmodem_test::Byte(XMODEM_CAN));  // the PC gives up at once
  EXPECT_EQ("C", Take(1));
  EXPECT_EQ("#1234567890\r\n", Ask("#T\r", 13, 5000));
  EXPECT_EQ((Bytes{1, 2, 3}), update_test::ReadFile(victim)) << "the link was not followed";
  EXPECT_FALSE(fs::exists(card_test::Real("/tmp/korvel_update.bin")));
  fs::remove(victim);
}

// After a transfer the PC gave up on or ended, the line answers the PC's next command at once:
// an import refused at its end (the unit's own export cut at 140 bytes, in a block filled with
// 0x1A as sx sends it) is answered "#NAK" and then the "#C" sent right after it; rx's refusal to
// take the unit's data (a path it will not write: CANs and backspaces) ends the transmission,
// and "#C" gets its answer, not an XMODEM block.
TEST_F(PcConnect, TheLineAnswersTheNextCommandAfterARefusedTransfer)
{
  Enter();
  EXPECT_EQ("#ACK\n\r", Ask("#E\r", 6));
  EXPECT_EQ("C", Take(1));
  const Bytes cut = update_test::ReadFile(source_path::Source("tests/fixtures/twr/navdata-cut-140.dat"));
  ASSERT_EQ(140u, cut.size());
  std::string data(cut.begin(), cut.end());
  data.resize(128 * 2, '\x1A');
  Give(xmodem_test::Block(1, data.substr(0, 128), XMODEM_SOH) + xmodem_test::Block(2, data.substr(128), XMODEM_SOH));
  EXPECT_EQ(xmodem_test::Byte(XMODEM_ACK) + xmodem_test::Byte(XMODEM_ACK), Take(2));
  Give(xmodem_test::Byte(XMODEM_EOT));
  EXPECT_EQ(xmodem_test::Byte(XMODEM_NAK), Take(1));
  Give(xmodem_test::Byte(XMODEM_EOT));
  EXPECT_EQ(xmodem_test::Byte(XMODEM_NAK), Take(1)) << "the cut stream refused";
  Give("#C\r");
  EXPECT_EQ("#NAK\n\r#2\r\n", Take(10, 5000));

  EXPECT_EQ("#ACK\n\r", Ask("#e\r", 6));
  Give(std::string(10, (char)XMODEM_CAN) + std::string(10, '\b'));
  EXPECT_EQ("#2\r\n", Ask("#C\r", 4, 5000));
}

TEST_F(PcConnect, AStartInPcConnectOnlyAcknowledgesQuit)
{
  SetItem("CCST", STATE_PC_CONNECT);
  Enter();
  Give("#Q\r");
  EXPECT_EQ("#ACK\n\r", Take(6));
  EXPECT_EQ("#2\r\n", Ask("#C\r", 4)) << "still in PC-connect";
  EXPECT_EQ((U32)STATE_PC_CONNECT, ItemOf("CCST"));
  EXPECT_EQ((U32)TRUE, ItemOf("SVPC"));
  T_PCC_vResetForTest();
  SetItem("CCST", STATE_NORMAL_RUN);
}

// XMODEM transfers against a scripted peer on the queues of serial port 2.
// Compiled alone: its helper Byte has the name of another file's of the folder.
#include "u_xmodem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "lsvc_fixture.h"
#include "u_crc16.h"
#include "xmodem_peer.h"

using namespace xmodem_test;

namespace {

class Xmodem : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override { ResetQueues(); }
};

// Reception into a callback that records every block handed on.
struct Received {
  std::vector<std::string> blocks;
  int finalCalls = 0;
  bool refuse = false;
};

BOOLEAN Record(U32 n, U8* p, void* param)
{
  Received* r = (Received*)param;
  if (n == 0) {
    r->finalCalls++;
    return TRUE;
  }
  r->blocks.emplace_back((const char*)p, n);
  return r->refuse ? FALSE : TRUE;
}

struct RxResult {
  BOOLEAN ok;
  S32 size;
};

std::future<RxResult> StartReceive(Received* r)
{
  return std::async(std::launch::async, [r] {
    static U8 buffer[XMODEM_BLOCK_BYTES];
    S32 size = sizeof buffer;
    BOOLEAN ok = U_XMODEM_bReceive(2, buffer, &size, Record, r);
    return RxResult{ok, size};
  });
}

std::string Pattern(size_t n, U8 seed)
{
  std::string s(n, 0);
  for (size_t i = 0; i < n; i++) s[i] = (char)(seed + i * 7);
  return s;
}

}  // namespace

TEST(XmodemCrc, CheckValueAndTheAugmentedRegisterAgree)
{
  EXPECT_EQ(0x31C3, U_XMODEM_u16Crc((const U8*)"123456789", 9));
  EXPECT_EQ(0, U_XMODEM_u16Crc(nullptr, 0));
  std::mt19937 rng(7);
  for (size_t n : {1u, 7u, 8u, 9u, 128u, 1023u, 1024u, 4099u}) {
    std::vector<U8> data(n);
    for (U8& b : data) b = (U8)rng();
    U16 augmented = 0;
    U_CRC16_vCrc16(&augmented, data.data(), (U16)n, TRUE);
    const U8 zeros[2] = {0, 0};
    U_CRC16_vCrc16(&augmented, zeros, 2, FALSE);
    EXPECT_EQ(augmented, U_XMODEM_u16Crc(data.data(), n)) << n;
    const size_t half = n / 3;
    EXPECT_EQ(augmented, U_XMODEM_u16CrcUpdate(U_XMODEM_u16Crc(data.data(), half), data.data() + half, n - half)) << n;
  }
}

TEST_F(Xmodem, TransmitPadsTheLastBlockAndEndsWithEot)
{
  std::string file = Pattern(1025, 3);
  auto done = std::async(std::launch::async,
                         [&] { return U_XMODEM_bTransmit(2, (U8*)file.data(), (S32)file.size(), nullptr, nullptr); });
  Give("xC");  // a stray byte before the request is skipped
  EXPECT_EQ(Block(1, file.substr(0, 1024)), Take(1029));
  Give(Byte(XMODEM_ACK));
  EXPECT_EQ(Block(2, file.substr(1024) + std::string(1023, '\x1A')), Take(1029));
  Give(Byte(XMODEM_ACK));
  EXPECT_EQ(Byte(XMODEM_EOT), Take(1));
  Give(Byte(XMODEM_ACK));
  EXPECT_TRUE(done.get());
}

TEST_F(Xmodem, TransmitRepeatsANakedBlockAndGivesUpAfterTenAttempts)
{
  std::string file = Pattern(300, 9);
  const std::string block = Block(1, file + std::string(724, '\x1A'));
  auto done = std::async(std::launch::async,
                         [&] { return U_XMODEM_bTransmit(2, (U8*)file.data(), (S32)file.size(), nullptr, nullptr); });
  Give("C");
  for (int attempt = 0; attempt < 10; attempt++) {
    ASSERT_EQ(block, Take(1029)) << attempt;
    Give(Byte(XMODEM_NAK));
  }
  EXPECT_FALSE(done.get());
  EXPECT_EQ("", Take(1, 300)) << "nothing after the tenth attempt";

  // A second NAK-ed end of transmission is sent again; the receiver then acknowledges it.
  auto second = std::async(std::launch::async,
                           [&] { return U_XMODEM_bTransmit(2, (U8*)file.data(), (S32)file.size(), nullptr, nullptr); });
  Give("C");
  ASSERT_EQ(block, Take(1029));
  Give(Byte(XMODEM_NAK));
  ASSERT_EQ(block, Take(1029));
  Give(Byte(XMODEM_ACK));
  EXPECT_EQ(Byte(XMODEM_EOT), Take(1));
  Give(Byte(XMODEM_NAK));
  EXPECT_EQ(Byte(XMODEM_EOT), Take(1));
  Give(Byte(XMODEM_ACK));
  EXPECT_TRUE(second.get());
}

TEST_F(Xmodem, TransmitFromAFillCallbackAndACancelledOne)
{
  struct Source {
    int left = 3;
  } source;
  auto fill = [](U8* p, void* param) -> U32 {
    Source* s = (Source*)param;
    if (s->left == 0) return 0;
    memset(p, '0' + s->left--, 1024);
    return 1024;
  };
  auto done = std::async(std::launch::async, [&] {
    static U8 buffer[XMODEM_BLOCK_BYTES];
    return U_XMODEM_bTransmit(2, buffer, sizeof buffer, fill, &source);
  });
  Give("C");
  for (U8 n = 1; n <= 3; n++) {
    ASSERT_EQ(Block(n, std::string(1024, (char)('0' + 4 - n))), Take(1029));
    Give(Byte(XMODEM_ACK));
  }
  EXPECT_EQ(Byte(XMODEM_EOT), Take(1));
  Give(Byte(XMODEM_ACK));
  EXPECT_TRUE(done.get());

  source.left = 2;
  auto cancelled = std::async(std::launch::async, [&] {
    static U8 buffer[XMODEM_BLOCK_BYTES];
    return U_XMODEM_bTransmit(2, buffer, sizeof buffer, fill, &source);
  });
  Give("C");
  ASSERT_EQ(1029u, Take(1029).size());
  Give(Byte(XMODEM_CAN));
  EXPECT_FALSE(cancelled.get());
}

TEST_F(Xmodem, ReceiveHandsOnEachBlockOnceAcknowledgingARepeat)
{
  Received r;
  auto done = StartReceive(&r);
  EXPECT_EQ("C", Take(1));
  const std::string a = Pattern(1024, 1), b = Pattern(128, 2);
  Give(Block(1, a));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  Give(Block(1, a));  // its ACK was lost
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  Give(Block(2, b, XMODEM_SOH));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  RxResult res = done.get();
  EXPECT_TRUE(res.ok);
  EXPECT_EQ(128, res.size) << "the last block's size";
  ASSERT_EQ(2u, r.blocks.size());
  EXPECT_EQ(a, r.blocks[0]);
  EXPECT_EQ(b, r.blocks[1]);
  EXPECT_EQ(1, r.finalCalls);
}

TEST_F(Xmodem, ReceiveIntoTheBufferAndEotAtOnce)
{
  auto done = std::async(std::launch::async, [] {
    std::vector<U8> buffer(4096);
    S32 size = (S32)buffer.size();
    BOOLEAN ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr);
    return std::make_pair(ok, std::string((const char*)buffer.data(), (size_t)size));
  });
  EXPECT_EQ("C", Take(1));
  Give(Block(1, Pattern(1024, 5)) + Block(2, Pattern(1024, 6)));
  EXPECT_EQ(Byte(XMODEM_ACK) + Byte(XMODEM_ACK), Take(2));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  auto [ok, data] = done.get();
  EXPECT_TRUE(ok);
  EXPECT_EQ(Pattern(1024, 5) + Pattern(1024, 6), data);

  Received r;
  auto empty = StartReceive(&r);
  EXPECT_EQ("C", Take(1));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  RxResult res = empty.get();
  EXPECT_TRUE(res.ok);
  EXPECT_EQ(0, res.size);
  EXPECT_TRUE(r.blocks.empty());
  EXPECT_EQ(1, r.finalCalls);
}

// The sender is told of success only once what came is kept: the keeper runs after the second
// EOT and before its ACK, with every block handed on and the end call still to come. What it
// could not keep has every EOT the sender repeats answered with NAK, and the reception fails.
TEST_F(Xmodem, TheEndIsAcknowledgedOnlyOnceWhatCameIsKept)
{
  for (const bool keep : {true, false}) {
    struct Keeper {
      Received r;
      bool keep;
      size_t blocksThen = 0;
      int finalCallsThen = -1;
      S32 unsentThen = -1;
    } k{{}, keep};
    auto done = std::async(std::launch::async, [&k] {
      static U8 buffer[XMODEM_BLOCK_BYTES];
      S32 size = sizeof buffer;
      return U_XMODEM_bReceiveAndKeep(2, buffer, &size, Record, [](void* p) -> BOOLEAN {
        Keeper* kp = (Keeper*)p;
        kp->blocksThen = kp->r.blocks.size();
        kp->finalCallsThen = kp->r.finalCalls;
        kp->unsentThen = L_QUEUE_Inquire(Q_TRANSMIT_UART2);
        return kp->keep ? TRUE : FALSE;
      }, &k.r);
    });
    EXPECT_EQ("C", Take(1));
    Give(Block(1, Pattern(1024, 1)) + Block(2, Pattern(1024, 2)));
    EXPECT_EQ(Byte(XMODEM_ACK) + Byte(XMODEM_ACK), Take(2));
    Give(Byte(XMODEM_EOT));
    EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
    EXPECT_EQ(-1, k.finalCallsThen) << "not yet asked";
    Give(Byte(XMODEM_EOT));
    if (keep) {
      EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
    } else {
      EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
      for (int i = 0; i < 3; i++) {  // the sender tries again
        Give(Byte(XMODEM_EOT));
        EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
      }
    }
    EXPECT_EQ(keep ? TRUE : FALSE, done.get()) << keep;
    EXPECT_EQ(2u, k.blocksThen);
    EXPECT_EQ(0, k.finalCallsThen);
    EXPECT_EQ(0, k.unsentThen) << "nothing answered the second EOT before the keeper";
    EXPECT_EQ(1, k.r.finalCalls);
    EXPECT_EQ("", Take(1, 200)) << "no answer more";
  }
}

// The PC's line goes back to commands when it gives up on a transfer or is done with it: a
// receiver that refused to start (rx's CANs and backspaces on a path it will not write) ends the
// transmission's wait for "C" at once; the "#" of the PC's next command ends a wait to start or
// to end and is left for the line, with the rest of the command in the queue and no CAN sent.
TEST_F(Xmodem, ThePcsNextCommandEndsAWaitAndIsLeftForTheLine)
{
  std::string file = Pattern(100, 5);
  const auto transmit = [&] {
    return std::async(std::launch::async, [&] { return U_XMODEM_bTransmit(2, (U8*)file.data(), (S32)file.size(), nullptr, nullptr); });
  };
  auto refused = transmit();
  Give(std::string(10, (char)XMODEM_CAN) + std::string(10, '\b'));
  ASSERT_EQ(std::future_status::ready, refused.wait_for(std::chrono::seconds(5))) << "not the 120 s wait";
  EXPECT_FALSE(refused.get());
  EXPECT_EQ(-1, U_XMODEM_nTakeStrayByte());
  ResetQueues();

  auto command = transmit();
  Give("#C\r");
  ASSERT_EQ(std::future_status::ready, command.wait_for(std::chrono::seconds(5)));
  EXPECT_FALSE(command.get());
  EXPECT_EQ("", Take(1, 200)) << "no block for the command's C";
  EXPECT_EQ('#', U_XMODEM_nTakeStrayByte());
  EXPECT_EQ(-1, U_XMODEM_nTakeStrayByte()) << "taken once";
  U8 rest[2] = {};
  EXPECT_EQ(2, L_QUEUE_GetMany(Q_RECEIVE_UART2, rest, 2));
  EXPECT_EQ(0, memcmp(rest, "C\r", 2));

  {
    bool keep = false;
    auto done = std::async(std::launch::async, [&keep] {
      static U8 buffer[XMODEM_BLOCK_BYTES];
      S32 size = sizeof buffer;
      return U_XMODEM_bReceiveAndKeep(2, buffer, &size, nullptr, [](void* p) -> BOOLEAN { return *(bool*)p ? TRUE : FALSE; },
                                      &keep);
    });
    EXPECT_EQ("C", Take(1));
    Give(Block(1, Pattern(1024, 1)));
    EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
    Give(Byte(XMODEM_EOT));
    EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
    Give(Byte(XMODEM_EOT));  // refused at the second EOT; the sender gives up
    EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
    Give("#C\r");
    EXPECT_FALSE(done.get());
    EXPECT_EQ("", Take(1, 300)) << "no CAN before the command's answer";
    EXPECT_EQ('#', U_XMODEM_nTakeStrayByte());
    ResetQueues();
  }

  // a sender that cancels as it gives up on a refused end is let go until the line is silent:
  // the caller's next words reach the PC, not the leaving program
  bool keep = false;
  auto cancelled = std::async(std::launch::async, [&keep] {
    static U8 buffer[XMODEM_BLOCK_BYTES];
    S32 size = sizeof buffer;
    return U_XMODEM_bReceiveAndKeep(2, buffer, &size, nullptr, [](void* p) -> BOOLEAN { return *(bool*)p ? TRUE : FALSE; },
                                    &keep);
  });
  EXPECT_EQ("C", Take(1));
  Give(Block(1, Pattern(1024, 1)) + Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_ACK) + Byte(XMODEM_NAK), Take(2));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
  Give(std::string(10, (char)XMODEM_CAN) + std::string(10, '\b'));
  EXPECT_EQ(std::future_status::timeout, cancelled.wait_for(std::chrono::milliseconds(300))) << "still letting it go";
  EXPECT_FALSE(cancelled.get());
  EXPECT_EQ(-1, U_XMODEM_nTakeStrayByte());
  ResetQueues();

  Received r;
  auto start = StartReceive(&r);  // a sender that never started
  EXPECT_EQ("C", Take(1));
  Give("#T\r");
  EXPECT_FALSE(start.get().ok);
  EXPECT_EQ('#', U_XMODEM_nTakeStrayByte());
}

// A transfer ends as XMODEM ends one: at the second EOT, acknowledged once what came is kept.
// A sender that cancels after the first EOT, falls silent there or gives way to the PC's next
// command never learned the end was taken: nothing is kept and the reception fails. Only the
// silent one is cancelled (a sender that is still there stops); the others are gone.
TEST_F(Xmodem, NothingIsKeptWithoutTheSecondEot)
{
  const struct {
    const char* name;
    std::string after;
    std::string sent;
    int stray;
  } rows[] = {
      {"CAN CAN", Byte(XMODEM_CAN) + Byte(XMODEM_CAN), "", -1},
      {"silence", "", std::string(8, (char)XMODEM_CAN), -1},
      {"the PC's command", "#C\r", "", '#'},
  };
  U_XMODEM_vSetTimeScaleForTest(5);  // the ten answers' wait after the first EOT: 2 s
  for (const auto& row : rows) {
    struct Keeper {
      Received r;
      int asked = 0;
    } k;
    auto done = std::async(std::launch::async, [&k] {
      static U8 buffer[XMODEM_BLOCK_BYTES];
      S32 size = sizeof buffer;
      return U_XMODEM_bReceiveAndKeep(2, buffer, &size, Record, [](void* p) -> BOOLEAN {
        ((Keeper*)p)->asked++;
        return TRUE;
      }, &k);
    });
    EXPECT_EQ("C", Take(1)) << row.name;
    Give(Block(1, Pattern(1024, 1)) + Block(2, Pattern(1024, 2)));
    EXPECT_EQ(Byte(XMODEM_ACK) + Byte(XMODEM_ACK), Take(2)) << row.name;
    Give(Byte(XMODEM_EOT));
    EXPECT_EQ(Byte(XMODEM_NAK), Take(1)) << row.name;
    Give(row.after);
    EXPECT_FALSE(done.get()) << row.name;
    EXPECT_EQ(0, k.asked) << row.name << ": nothing kept";
    EXPECT_EQ(2u, k.r.blocks.size()) << row.name;
    EXPECT_EQ(1, k.r.finalCalls) << row.name;
    EXPECT_EQ(row.sent, Take(8, 300)) << row.name;
    EXPECT_EQ(row.stray, U_XMODEM_nTakeStrayByte()) << row.name;
    ResetQueues();
  }
  U_XMODEM_vSetTimeScaleForTest(0);
}

// A sender that stops, between blocks or within one, while the PC types its next command once
// in a while (faster than any per-byte limit): the reception ends within a bound, without a
// CAN before the command's answer, and the command's "#" is left for the line.
TEST_F(Xmodem, ASenderThatStopsWhileThePcTypesEndsTheTransfer)
{
  U_XMODEM_vSetTimeScaleForTest(5);  // a block's 5 s and the header's 5 s become 1 s each
  for (const size_t sent : {(size_t)0, (size_t)500}) {
    Received r;
    auto done = StartReceive(&r);
    EXPECT_EQ("C", Take(1)) << sent;
    Give(Block(1, Pattern(1024, 1)));
    EXPECT_EQ(Byte(XMODEM_ACK), Take(1)) << sent;
    Give(Block(2, Pattern(1024, 2)).substr(0, sent));
    const auto begun = std::chrono::steady_clock::now();
    std::future_status status = std::future_status::timeout;
    while (status != std::future_status::ready && std::chrono::steady_clock::now() - begun < std::chrono::seconds(20)) {
      Give("\r\n#T\r");
      status = done.wait_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(std::future_status::ready, status) << sent << ": still receiving the PC's commands";
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(8)) << sent;
    EXPECT_FALSE(done.get().ok) << sent;
    EXPECT_EQ(1u, r.blocks.size()) << sent;
    const std::string answers = Take(20, 100);
    EXPECT_EQ(std::string::npos, answers.find((char)XMODEM_CAN)) << sent;
    EXPECT_EQ('#', U_XMODEM_nTakeStrayByte()) << sent;
    ResetQueues();
  }
  U_XMODEM_vSetTimeScaleForTest(0);
}

TEST_F(Xmodem, ReceiveCancelledByTwoCansNotByOne)
{
  Received r;
  auto done = StartReceive(&r);
  EXPECT_EQ("C", Take(1));
  Give(Block(1, Pattern(1024, 1)));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  Give(Byte(XMODEM_CAN) + Block(2, Pattern(1024, 2)));  // a CAN and another byte
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  Give(Byte(XMODEM_CAN) + Byte(XMODEM_CAN));
  RxResult res = done.get();
  EXPECT_FALSE(res.ok);
  EXPECT_EQ(2u, r.blocks.size());
  EXPECT_EQ(1, r.finalCalls) << "the end call comes after a failure too";
}

TEST_F(Xmodem, ReceiveDrainsABlockWithABadNumberBeforeItsNak)
{
  Received r;
  auto done = StartReceive(&r);
  EXPECT_EQ("C", Take(1));
  // Block 5 where 1 is expected; its data holds EOT and CAN CAN, which must not end anything.
  std::string stray = Pattern(1024, 0);
  stray[10] = XMODEM_EOT;
  stray[20] = stray[21] = XMODEM_CAN;
  Give(Block(5, stray));
  EXPECT_EQ(Byte(XMODEM_NAK), Take(1, 5000));
  std::string bad = Block(1, Pattern(1024, 1));
  bad[500] ^= 1;  // a CRC mismatch
  Give(bad);
  EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
  Give(Block(1, Pattern(1024, 1)));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_NAK), Take(1));
  Give(Byte(XMODEM_EOT));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  RxResult res = done.get();
  EXPECT_TRUE(res.ok);
  ASSERT_EQ(1u, r.blocks.size());
  EXPECT_EQ(Pattern(1024, 1), r.blocks[0]);
}

TEST_F(Xmodem, ReceiveCancelsWhenTheCallbackRefusesOrTheBufferIsFull)
{
  Received r;
  r.refuse = true;
  auto refused = StartReceive(&r);
  EXPECT_EQ("C", Take(1));
  Give(Block(1, Pattern(1024, 1)));
  EXPECT_EQ(std::string(8, (char)XMODEM_CAN), Take(8));
  EXPECT_FALSE(refused.get().ok);

  auto full = std::async(std::launch::async, [] {
    U8 buffer[1500];
    S32 size = sizeof buffer;
    return U_XMODEM_bReceive(2, buffer, &size, nullptr, nullptr);
  });
  EXPECT_EQ("C", Take(1));
  Give(Block(1, Pattern(1024, 1)));
  EXPECT_EQ(Byte(XMODEM_ACK), Take(1));
  Give(Block(2, Pattern(1024, 2)));
  EXPECT_EQ(std::string(8, (char)XMODEM_CAN), Take(8));
  EXPECT_FALSE(full.get());
}

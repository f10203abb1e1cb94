// The coprocessor device against the host's stand-in processor: firmware download, orders,
// return blocks of the scene, read sizes and the analogue inputs.
#include <gtest/gtest.h>

#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include "h_coproc.h"
#include "l_options.h"
#include "s_coproc.h"
#include "s_demultiplex.h"
#include "sonar_fixture.h"

namespace {

// The fixture takes its host root as a member, so the device files exist before SetUp resets the
// driver. Tests may still change that tree before calling H_COPROC_vInitialize, and the
// missing-device tests depend on doing so. Orders and return blocks share gpu8NonCachedDataBlock.
class Coproc : public ::testing::Test {
 protected:
  sonar_test::HostRoot root;
  void SetUp() override
  {
    L_OPTIONS_vReset();
    H_COPROC_vResetForTest();
    // The settings database is set up once per program, so readings stored by an earlier test
    // would survive into this one. NoAdcLeavesTheInputsUnread needs AD05 to be truly absent, not
    // merely old.
    for (FOURCHARID id : {FCC("AD05"), FCC("AD02"), FCC("AD00")}) H_DATABASE_vDeleteEntry((FOURCHARID)id);
  }
  void TearDown() override { H_COPROC_vResetForTest(); }

  // An order of one sequence per (samples, noise) pair, channel = index.
  static void Order(std::initializer_list<std::pair<U32, U16>> seqs)
  {
    // This is the buffer Receive fills as well, so building an order destroys the last return
    // block. Read what is needed from Echo before the next Order, and call H_COPROC_vInitialize
    // before the first.
    U8* p = gpu8NonCachedDataBlock;
    memset(p, 0, MULTI_TX_BYTES);
    U8 n = 0;
    for (auto [samples, noise] : seqs) {
      TX_SEQUENCE s = {};
      s.TxPulse.u8ChannelId = n;
      s.TxPulse.u16TxFreq = 200;
      s.u32Samples = samples;
      s.u16NoiseSamples = noise;
      S_COPROC_vPutTxSequence(p + n * TX_SEQUENCE_BYTES, &s);
      ++n;
    }
    p[MTX_COUNT] = n;
    // A send gives -1 here although it succeeds, and also when the data device is missing, so the
    // result cannot tell the two apart. The tests judge a send by the blocks that follow.
    EXPECT_EQ(H_COPROC_s32Transfer(p, MULTI_TX_BYTES, SEND_TO_COPROC), -1);
  }
  static S32 Receive()
  {
    return H_COPROC_s32Transfer(gpu8NonCachedDataBlock, COPROC_TRANSFER_BYTES, RECEIVE_FROM_COPROC);
  }
  // Parses the sequence header at the front of the last block received. The extraction result is
  // ignored, so call it after a Receive that brought back a whole header.
  static TX_SEQUENCE Echo()
  {
    TX_SEQUENCE s;
    U8* data;
    S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, &s, &data);
    return s;
  }
};

}  // namespace

TEST_F(Coproc, FirmwareIsDownloadedOnceWhileTheDataDeviceIsOpen)
{
  testing::internal::CaptureStdout();
  H_COPROC_vInitialize();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Downloaded to Blackfin all 22908 bytes\n"), std::string::npos);
  EXPECT_EQ(root.Size("/dev/sonar1"), SONAR_FW_IMAGE_BYTES);
  EXPECT_TRUE(H_COPROC_bCoprocessorReady());
  U8* buffer = gpu8NonCachedDataBlock;
  // Emptying the firmware file makes a second download visible, as it would bring the size back to
  // SONAR_FW_IMAGE_BYTES.
  root.Write("/dev/sonar1", "");
  H_COPROC_vInitialize();
  EXPECT_EQ(root.Size("/dev/sonar1"), 0) << "no second download";
  EXPECT_EQ(gpu8NonCachedDataBlock, buffer) << "no second buffer";
}

TEST_F(Coproc, ReturnBlocksAnswerTheSequencesOfTheLastOrderInTurn)
{
  H_COPROC_vInitialize();
  Order({{100, 50}, {300, 10}});
  // The read size joins the largest sample count and the largest noise count even when they come
  // from different sequences: 38 + 300 + 50 = 388, while the blocks themselves are 188 and 348
  // bytes long.
  EXPECT_EQ(H_COPROC_u32ReceiveSizeForTest(), 38u + 300 + 50);
  EXPECT_EQ(Receive(), 38 + 50 + 100);
  EXPECT_EQ(Echo().TxPulse.u8ChannelId, 0);
  EXPECT_EQ(Receive(), 38 + 10 + 300);
  EXPECT_EQ(Echo().TxPulse.u8ChannelId, 1);
  EXPECT_EQ(Echo().bTxFail, 0);
  EXPECT_EQ(Receive(), 38 + 50 + 100) << "the order keeps running";
  // The ring-down of a connected transducer stands over the noise.
  U8* data = gpu8NonCachedDataBlock + COPROC_BLOCK_DATA_OFFSET;
  // The order asked for 50 noise samples, which come first in the block. Index 0 is therefore
  // plain noise and index 50 the first sample of the ping itself.
  EXPECT_LT(data[0], 40);
  EXPECT_GT(data[50], 150);
}

TEST_F(Coproc, ReadSizeKeepsTheLargestNoiseAndIgnoresEmptyOrders)
{
  H_COPROC_vInitialize();
  EXPECT_EQ(H_COPROC_u32ReceiveSizeForTest(), 0u) << "before any send";
  EXPECT_EQ(Receive(), 0);
  Order({{100, 50}});
  // This order has a noise count of 10, yet the size below still carries the 50 of the order
  // before it: 38 + 200 + 50 = 288.
  Order({{200, 10}});
  EXPECT_EQ(H_COPROC_u32ReceiveSizeForTest(), 38u + 200 + 50);
  Order({});
  EXPECT_EQ(H_COPROC_u32ReceiveSizeForTest(), 38u + 200 + 50);
  EXPECT_EQ(Receive(), 0) << "the processor has no sequence to answer";
}

TEST_F(Coproc, AReadNeverAsksForMoreThanTheTransferBuffer)
{
  H_COPROC_vInitialize();
  root.Scene("transducer=1 truncate=64");
  Order({{100000, 50}});  // above 89,000 and above 16 bits: clamped, not wrapped
  EXPECT_EQ(H_COPROC_u32ReceiveSizeForTest(), (U32)COPROC_TRANSFER_BYTES);
  // Added up in 32 bits, 0xFFFFFFF0 + 0xFFFF + 38 wraps to 65557, a plausible size. Expecting the
  // full buffer size shows that the limit holds even where the plain sum would overflow.
  Order({{0xFFFFFFF0u, 0xFFFF}});
  EXPECT_EQ(H_COPROC_u32ReceiveSizeForTest(), (U32)COPROC_TRANSFER_BYTES);
  EXPECT_EQ(Receive(), 64);
}

TEST_F(Coproc, APulseThatIsNotTransmittedComesBackWithChannel255)
{
  H_COPROC_vInitialize();
  U8* p = gpu8NonCachedDataBlock;
  memset(p, 0, MULTI_TX_BYTES);
  // None of these arguments is 50, so the 50 noise samples in the length expected below are not
  // set by this call.
  S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(p, 11, 100, 0, 200, TXPOWER_HI, 0, 0, 0, 0, TXPOWER_AUTO, 0, 0, 0, 0,
                                               TXPOWER_AUTO, 0, 0, 0, 0, TXPOWER_AUTO, BOTH, 4, 0, 1);
  H_COPROC_s32Transfer(p, MULTI_TX_BYTES, SEND_TO_COPROC);
  EXPECT_EQ(Receive(), 38 + 50 + 100);
  EXPECT_EQ(Echo().TxPulse.u8ChannelId, TX_CHANNEL_NONE);
}

TEST_F(Coproc, SceneChangesAreSeenAtTheNextRead)
{
  H_COPROC_vInitialize();
  Order({{64, 8}});
  root.Scene("transducer=1 txfail=1");
  Receive();
  EXPECT_NE(Echo().bTxFail, 0);
  // The order is not sent again. A new scene replaces the old one entirely, so txfail falls back
  // to 0, and words that cannot be parsed are skipped without losing noise=30.
  root.Scene("transducer=0 noise=30 garbage ===  depth_m=x");
  Receive();
  EXPECT_EQ(Echo().bTxFail, 0);
  // Steps over the 8 noise samples of the order, leaving its 64 ping samples.
  U8* samples = gpu8NonCachedDataBlock + COPROC_BLOCK_DATA_OFFSET + 8;
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(samples[i], 30, 2) << i;
}

// Every receive samples the inputs, at most every 500 ms, whether a block came back or not.
TEST_F(Coproc, AnalogueInputsAreSampledOnEveryReceiveAtMostEvery500ms)
{
  root.WriteRaw12("/dev/ainput0", 2168);
  root.WriteRaw12("/dev/ainput2", 2400);
  H_COPROC_vInitialize();
  Order({{16, 0}});
  // Eight bytes are less than the 38-byte header, so this receive brings no usable block and must
  // sample the inputs all the same.
  root.Scene("transducer=1 truncate=8");
  Receive();
  // The 12-bit reading is stored shifted up to 16 bits: 2168 becomes 34688. AD00 belongs to an
  // input this test leaves at its full-scale 4095.
  EXPECT_EQ(sonar_test::FetchU32(FCC("AD05")), 2168u << 4) << "a short block samples too";
  EXPECT_EQ(sonar_test::FetchU32(FCC("AD02")), 2400u << 4);
  EXPECT_EQ(sonar_test::FetchU32(FCC("AD00")), 4095u << 4);
  root.WriteRaw12("/dev/ainput0", 1000);
  root.Scene("transducer=1");
  // A fresh sampling would store 1000 << 4 = 16000. The check holds as long as both receives run
  // within 500 ms.
  Receive();
  EXPECT_EQ(sonar_test::FetchU32(FCC("AD05")), 2168u << 4) << "within 500 ms of the last reading";
}

// A unit pinging with no coprocessor still measures its supply, so the low-voltage power-off works.
TEST_F(Coproc, WithoutTheDataDeviceAReceiveStillSamplesTheInputs)
{
  unlink(root.Path("/dev/sonar2").c_str());
  root.WriteRaw12("/dev/ainput0", 1500);
  H_COPROC_vInitialize();
  EXPECT_EQ(Receive(), -1);
  EXPECT_EQ(sonar_test::FetchU32(FCC("AD05")), 1500u << 4);
}

TEST_F(Coproc, NoAdcLeavesTheInputsUnread)
{
  // Must come after SetUp, whose L_OPTIONS_vReset clears the option again for the next test.
  opt_noadc = TRUE;
  H_COPROC_vInitialize();
  Order({{16, 0}});
  Receive();
  H_COPROC_vReadAdcInputs();
  EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("AD05"), nullptr, nullptr, nullptr));
}

TEST_F(Coproc, AMissingInputSwitchesTheReadingsOff)
{
  unlink(root.Path("/dev/ainput1").c_str());
  H_COPROC_vInitialize();
  // One missing input file is enough to set the global option that turns the readings off.
  EXPECT_TRUE(opt_noadc);
}

TEST_F(Coproc, WithoutTheDataDeviceEveryTransferFails)
{
  unlink(root.Path("/dev/sonar2").c_str());
  H_COPROC_vInitialize();
  EXPECT_FALSE(H_COPROC_bCoprocessorReady());
  EXPECT_EQ(H_COPROC_s32Transfer(gpu8NonCachedDataBlock, MULTI_TX_BYTES, SEND_TO_COPROC), -1);
  EXPECT_EQ(Receive(), -1);
  EXPECT_EQ(H_COPROC_s32Transfer(gpu8NonCachedDataBlock, 0, COPROC_INVALID), -1);
}

TEST_F(Coproc, AShortFirmwareWriteIsReportedAndNotFatal)
{
  // The threadsafe style runs the test again in a new process, so the file size limit and the
  // redirected output below never reach the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto shortWrite = [] {
    struct rlimit lim;
    // A write crossing the limit stores the bytes that still fit, here 1000 of 22908, and returns
    // that short count. A further write at the limit would raise SIGXFSZ, which by default ends
    // the process.
    lim.rlim_cur = lim.rlim_max = 1000;
    setrlimit(RLIMIT_FSIZE, &lim);
    // EXPECT_EXIT matches its pattern against standard error, while the download message is
    // printed on standard output.
    dup2(2, 1);
    H_COPROC_vInitialize();
    // Exit code 0 stands for a coprocessor that still counts as ready after the short download.
    exit(H_COPROC_bCoprocessorReady() ? 0 : 1);
  };
  EXPECT_EXIT(shortWrite(), ::testing::ExitedWithCode(0), "Downloaded to Blackfin 1000 of 22908 bytes only");
}

TEST_F(Coproc, NoFirmwareDeviceIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  unlink(root.Path("/dev/sonar1").c_str());
  auto init = [] {
    dup2(2, 1);  // the fatal-error record goes to the log on standard output
    H_COPROC_vInitialize();
  };
  EXPECT_EXIT(init(), ::testing::ExitedWithCode(10), "No bfin coprocessor device present");
}

// Accessory code download: the register frames, the LRC, and whole downloads against a
// stand-in of the accessory communication task that records every frame.
#include "u_accessory.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "empty_database.h"
#include "lsvc_fixture.h"

namespace {

typedef std::vector<U8> Frame;

// The accessory task stand-in: answers every frame with the error the script gives for its
// position (the frame itself back, as an accessory echoes a preset request).
class AccessoryTask {
 public:
  explicit AccessoryTask(std::function<ACC_COMM_ERROR(size_t)> script) : m_script(std::move(script))
  {
    m_thread = std::thread([this] { Run(); });
  }
  ~AccessoryTask()
  {
    m_stop = true;
    m_thread.join();
  }
  std::vector<Frame> frames;

 private:
  void Run()
  {
    while (!m_stop) {
      RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(M_ACC_COMM, 20);
      if (mail == nullptr) continue;
      MSG_SEND_2_ACCESSORY* m = (MSG_SEND_2_ACCESSORY*)mail;
      EXPECT_EQ(CMD_ID_SEND_2_ACCESSORY, m->header.Cmd);
      EXPECT_EQ(ERROR_NO_ERROR, m->error);
      EXPECT_EQ(0x5AA5u, m->private1);
      frames.emplace_back(m->pu8Transmit, m->pu8Transmit + m->u32TxCount);
      m->error = m_script(frames.size() - 1);
      L_MBOX_Send(m->replyMailbox, mail, NORMAL_PRIORITY, 0);
    }
  }
  std::function<ACC_COMM_ERROR(size_t)> m_script;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
};

class Accessory : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    db_test::EmptyDatabase();
    H_DATABASE_bUpdateEverythingU32(FCC("TACC"), M_ACC_COMM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    U_ACCESSORY_vSetDelayDivisorForTest(50);
  }
  static void TearDownTestSuite() { U_ACCESSORY_vSetDelayDivisorForTest(0); }
};

std::vector<U8> Image(size_t n)
{
  std::vector<U8> v(n);
  for (size_t i = 0; i < n; i++) v[i] = (U8)(i + 1);
  return v;
}

// Runs a download to its end as the host task does; the steps' results in order.
E_STATUS Download(const std::vector<U8>& image, DESTINATION_ENDIAN_MODE endian, int* pSteps = nullptr)
{
  void* c = U_ACCESSORY_pvStartCodeDownload(0x21, image.data(), (U32)image.size(), M_ACCESSORY, 0xA1B2C3D4, 0x5AA5,
                                            endian);
  if (c == nullptr) return DOWNLOAD_FAIL;
  E_STATUS e = DOWNLOAD_RUNNING;
  int steps = 0;
  while (e == DOWNLOAD_RUNNING) {
    RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(M_ACCESSORY, 5000);
    if (mail == nullptr) return DOWNLOAD_RUNNING;  // the record stays: the test fails anyway
    e = U_ACCESSORY_eProcessProgramming(c, (MSG_SEND_2_ACCESSORY*)mail);
    steps++;
  }
  if (pSteps) *pSteps = steps;
  return e;
}

U16 Word(const Frame& f, size_t register_) { return (U16)(f[7 + 2 * register_] << 8 | f[8 + 2 * register_]); }

}  // namespace

TEST(AccessoryFrames, RegistersLrcAndRequests)
{
  U8* f = U_ACCESSORY_pu8GetTxMessageBuffer(4, 0x11);
  EXPECT_EQ((Frame{0x11, 16, 0, 0, 0, 4, 8}), Frame(f, f + 7));
  U_ACCESSORY_vInsertRegister32(f, 0, 0x12345678);
  EXPECT_EQ((Frame{0x12, 0x34, 0x56, 0x78}), Frame(f + 7, f + 11));
  F32 one = 1.0f;
  U_ACCESSORY_vInsertRegisterFloat(f, 2, &one);
  EXPECT_EQ((Frame{0x3F, 0x80, 0x00, 0x00}), Frame(f + 11, f + 15));
  H_MEMORY_vFree(f);

  const U8 reply[] = {0x11, 3, 6, 0xAB, 0xCD, 0x40, 0x49, 0x0F, 0xDB};
  EXPECT_EQ(0xABCD, U_ACCESSORY_vExtractRegister(reply, 0));
  EXPECT_EQ(0x40490FDBu, U_ACCESSORY_vExtractRegister32(reply, 1));
  EXPECT_FLOAT_EQ(3.14159265f, U_ACCESSORY_vExtractRegisterFloat(reply, 1));

  const U8 lrcBytes[] = {0x01, 0x03, 0x00};
  EXPECT_EQ(0xFFFFFFFCu, U_ACCESSORY_u32CalculateLRC(lrcBytes, 3));
  EXPECT_EQ(0u, U_ACCESSORY_u32CalculateLRC(lrcBytes, 0));
}

TEST(AccessoryFrames, LrcMatchesPymodbus)
{
  // The bus side's own check value, from the Modbus library of the PC side.
  const char* cmd =
      "/usr/bin/python3 -c 'import sys\n"
      "try:\n from pymodbus.utilities import computeLRC as f\n"
      "except ImportError:\n from pymodbus.framer.ascii import FramerAscii; f = FramerAscii.compute_LRC\n"
      "for h in sys.argv[1:]: print(f(bytes.fromhex(h)))' 010300 11100010002102 ff 2>&1";
  FILE* p = popen(cmd, "r");
  ASSERT_NE(nullptr, p);
  std::vector<Frame> inputs = {{0x01, 0x03, 0x00}, {0x11, 0x10, 0x00, 0x10, 0x00, 0x21, 0x02}, {0xFF}};
  char line[256];
  for (const Frame& in : inputs) {
    ASSERT_NE(nullptr, fgets(line, sizeof line, p)) << "python3-pymodbus missing?";
    EXPECT_EQ((unsigned)atoi(line), U_ACCESSORY_u32CalculateLRC(in.data(), (U32)in.size()) & 0xFF) << line;
  }
  EXPECT_EQ(0, pclose(p));
}

TEST_F(Accessory, BlocksOfEachImageLength)
{
  struct Case {
    size_t size;
    std::vector<size_t> blockBytes;  // image bytes of each block after block 0; the last is the last block
  };
  for (const Case& k : {Case{60, {0}}, Case{124, {64}}, Case{126, {64, 2}}, Case{200, {64, 64, 12}}}) {
    AccessoryTask task([](size_t) { return ERROR_NO_ERROR; });
    const std::vector<U8> image = Image(k.size);
    ASSERT_EQ(DOWNLOAD_SUCCESS, Download(image, DESTINATION_BIG_ENDIAN)) << k.size;
    const std::vector<Frame>& f = task.frames;
    ASSERT_EQ(2 + k.blockBytes.size(), f.size()) << k.size;
    EXPECT_EQ((Frame{0x21, 16, 0, 5, 0, 1, 2, 0, 2}), f[0]) << "the switch to program mode";
    EXPECT_EQ((Frame{0x21, 16, 0, 16, 0, 33, 66}), Frame(f[1].begin(), f[1].begin() + 7));
    EXPECT_EQ(0, Word(f[1], 0));
    EXPECT_EQ(0xA1B2, Word(f[1], 1));
    EXPECT_EQ(0xC3D4, Word(f[1], 2));
    EXPECT_EQ(Frame(image.begin(), image.begin() + 60), Frame(f[1].begin() + 13, f[1].end()));
    size_t at = 60;
    for (size_t b = 0; b < k.blockBytes.size(); b++) {
      const Frame& blk = f[2 + b];
      const size_t n = k.blockBytes[b];
      const bool last = b + 1 == k.blockBytes.size();
      ASSERT_EQ(7 + 2 + n, blk.size()) << k.size << " block " << b;
      EXPECT_EQ(n / 2 + 1, (size_t)(blk[4] << 8 | blk[5])) << "register count";
      EXPECT_EQ((U16)((b + 1) | (last ? 0x8000 : 0)), Word(blk, 0)) << k.size << " block " << b;
      EXPECT_EQ(Frame(image.begin() + at, image.begin() + at + n), Frame(blk.begin() + 9, blk.end()));
      at += n;
    }
  }
}

TEST_F(Accessory, LittleEndianAccessoryGetsItsWordsSwapped)
{
  AccessoryTask task([](size_t) { return ERROR_NO_ERROR; });
  const std::vector<U8> image = Image(64);
  ASSERT_EQ(DOWNLOAD_SUCCESS, Download(image, DESTINATION_LITTLE_ENDIAN));
  ASSERT_EQ(3u, task.frames.size());
  const Frame& b0 = task.frames[1];
  EXPECT_EQ(0xC3D4, Word(b0, 1)) << "the first word's halves exchanged";
  EXPECT_EQ(0xA1B2, Word(b0, 2));
  EXPECT_EQ((Frame{2, 1, 4, 3}), Frame(b0.begin() + 13, b0.begin() + 17));
  EXPECT_EQ((Frame{0x3E, 0x3D, 0x40, 0x3F}), Frame(task.frames[2].begin() + 9, task.frames[2].end()));
}

TEST_F(Accessory, FramesAreTriedThreeTimesThenTheDownloadFails)
{
  {
    // The first two tries of block 0 fail: the third goes.
    AccessoryTask task([](size_t i) { return i == 1 || i == 2 ? ERROR_TIMEOUT : ERROR_NO_ERROR; });
    ASSERT_EQ(DOWNLOAD_SUCCESS, Download(Image(60), DESTINATION_BIG_ENDIAN));
    ASSERT_EQ(5u, task.frames.size());
    EXPECT_EQ(task.frames[1], task.frames[2]);
    EXPECT_EQ(task.frames[1], task.frames[3]);
  }
  {
    AccessoryTask task([](size_t i) { return i >= 2 ? ERROR_LRC : ERROR_NO_ERROR; });
    int steps = 0;
    EXPECT_EQ(DOWNLOAD_FAIL, Download(Image(126), DESTINATION_BIG_ENDIAN, &steps));
    EXPECT_EQ(5u, task.frames.size()) << "switch, block 0, and the data block three times";
    EXPECT_EQ(5, steps);
  }
}

TEST_F(Accessory, ImagesThatCannotGoWholeAreRefusedAtTheStart)
{
  AccessoryTask task([](size_t) { return ERROR_NO_ERROR; });
  const std::vector<U8> image = Image(200);
  EXPECT_EQ(nullptr, U_ACCESSORY_pvStartCodeDownload(1, image.data(), 58, M_ACCESSORY, 0, 0x5AA5, DESTINATION_BIG_ENDIAN));
  EXPECT_EQ(nullptr, U_ACCESSORY_pvStartCodeDownload(1, image.data(), 125, M_ACCESSORY, 0, 0x5AA5, DESTINATION_BIG_ENDIAN));
  EXPECT_EQ(nullptr, L_MBOX_ReceiveWaitTicks(M_ACC_COMM, 50));
  EXPECT_TRUE(task.frames.empty());
}

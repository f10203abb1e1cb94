// A whole screen snapshot as the card task saves it: the 800 x 480 PNG written by the card
// module's own encoder over zlib (level 1, window bits 12, memory level 5, 16,384-byte IDAT
// chunks) and the 200 x 120 thumbnail beside it, onto a card directory of a private host root
// in /tmp (BM_Snapshot), against libpng writing the same page at level 1 with no filter into
// memory (BM_LibpngPeer). Goal: the snapshot under 100 ms on one core.
// Sonar recording and playback of 4,000-sample pings on the same card: one ping record and its
// index entry saved (BM_RecordPing; goal: at least 2 MB/s of pings, so that none is dropped) and
// one ping read back, index, record, tags and samples (BM_PlaybackRead; goal: under 50 us).
// A 64 MB software update file of the card, signed with the OpenSSL command line, copied into
// the unit's private copy while it is hashed and verified (BM_UpdateCopyVerify), beside
// OpenSSL's SHA-1 over the same bytes in memory (BM_Sha1Peer). Goal: the copy and check at no
// less than half the speed of the in-memory SHA-1.
// XMODEM reception of 1 MB as 1,024 blocks through the serial port's queue pair, handed block
// by block to a callback (BM_XmodemReceive1MB; goal: under 20 ms of processor time), and the
// block check CRC-16 over 1 MB (BM_XmodemCrc1MB) beside zlib's crc32 over the same bytes
// (BM_Crc32Peer; goal: no less than a third of its speed).
// A 16 MB accessory update file of the card served to a gateway of the benchmark's own over
// loopback, in packets of 65,536 bytes each answered before the next (BM_AccessoryServe16MB),
// beside a plain loop that sends the same packets and waits for the same answers
// (BM_AccessorySendPeer). Goal: the serving within 1.5 times the plain loop's time.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "empty_database.h"
#include "g_bmp.h"
#include "h_database.h"
#include "hp_path.h"
#include "hp_png.h"
#include "lsvc_fixture.h"
#include "t_mmc_nbr.h"
#include "t_mmc_record.h"
#include "t_mmc_snapshot.h"
#include "t_read_record_pingdata.h"
#include "t_view_review.h"
#include "u_mmc.h"
#include "u_update_verify.h"
#include "u_xmodem.h"
#include "l_queue.h"
#include "t_eth_updater.h"
#include <zlib.h>

namespace {

std::string g_card;

// A page of a busy screen: a chart-like gradient with fine detail, every row different.
BITMAP* Page()
{
  static BITMAP* b = [] {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
      U16* row = (U16*)p->pBuffer + (size_t)y * p->__u32PixelWidthOfBuffer;
      for (int x = 0; x < SCREEN_WIDTH; x++) row[x] = (U16)((x / 3) << 11 | ((y + x / 7) & 0x3F) << 5 | ((x * y) >> 9 & 0x1F));
    }
    return p;
  }();
  return b;
}

void Unit()
{
  static bool once = [] {
    lsvc_test::InitServiceLayer();
    char tmpl[] = "/tmp/ornax-bench-card-XXXXXX";
    static std::string root = mkdtemp(tmpl);
    std::atexit([] { std::filesystem::remove_all(root); });
    HP_SetRoot(root.c_str());
    db_test::EmptyDatabase();
    g_card = root + "/mnt/mmc0";
    std::filesystem::create_directories(g_card);
    U_MMC_vSetCardFlags(0, CARD_PRESENT_BIT | CARD_WRITE_ENABLED);
    T_MMC_vPrepareCompressor();
    return true;
  }();
  (void)once;
}

void BM_Snapshot(benchmark::State& state)
{
  Unit();
  BITMAP* page = Page();
  for (auto _ : state) {
    H_DATABASE_bUpdateValueS32(FCC("SFID"), 0, P_NORMAL);
    T_MMC_vSaveScreenDump(page);
    state.PauseTiming();
    std::filesystem::remove_all(g_card + "/SNAPSHOT");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

void BM_LibpngPeer(benchmark::State& state)
{
  BITMAP* page = Page();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png =
        HP_PNG_vEncodeRGB565((const uint16_t*)page->pBuffer, SCREEN_WIDTH, SCREEN_HEIGHT, page->__u32PixelWidthOfBuffer * 2);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = (double)bytes;
}
BENCHMARK(BM_LibpngPeer)->Unit(benchmark::kMillisecond);

// A 4,000-sample ping of beam 0, its time stamp moving on by 50 ms a ping.
struct BenchPing {
  std::vector<U8> samples = std::vector<U8>(4000, 0x55);
  PING_DESCRIPTOR d = {};
  BenchPing()
  {
    d.u8Transducer = 1;
    d.u32NumberOfSamples = (U32)samples.size();
    d.pu8RawSonarData = samples.data();
    d.u8TransmitCycles = 5;
  }
};

void BM_RecordPing(benchmark::State& state)
{
  Unit();
  BenchPing p;
  U32 n = 0;
  if (!T_MMC_bOpenSonarMMCFiles()) state.SkipWithError("no recording started");
  for (auto _ : state) {
    p.d.u32TimeStampMilliSeconds = 50 * n++;
    T_MMC_vSaveRawDataToMMC(&p.d);
    if (n % 2000 == 0) {  // a new recording every 8 MB
      state.PauseTiming();
      T_MMC_vCloseSonarMMCFiles(TRUE);
      T_MMC_bOpenSonarMMCFiles();
      state.ResumeTiming();
    }
  }
  T_MMC_vCloseSonarMMCFiles(TRUE);
  state.SetBytesProcessed((int64_t)state.iterations() * (SONAR_PING_HEADER_BYTES + 4000));
}
BENCHMARK(BM_RecordPing)->Unit(benchmark::kMicrosecond);

void BM_PlaybackRead(benchmark::State& state)
{
  Unit();
  BenchPing p;
  if (!T_MMC_bOpenSonarMMCFiles()) state.SkipWithError("no recording started");
  for (U32 i = 0; i < 500; i++) {
    p.d.u32TimeStampMilliSeconds = 50 * i;
    T_MMC_vSaveRawDataToMMC(&p.d);
  }
  char folder[160];
  snprintf(folder, sizeof folder, "%s.DAT", T_MMC_pcRecordingFolder());
  T_MMC_vCloseSonarMMCFiles(FALSE);
  if (!T_MMC_bOpenPlaybackFile(TRUE, folder)) state.SkipWithError("the recording does not open");
  std::vector<U8> buffer(PING_SAMPLE_BUFFER_BYTES);
  PING_DESCRIPTOR d = {};
  U32 pings = 0;
  for (auto _ : state) {
    d.pu8RawSonarData = buffer.data();
    S32 delay = 0;
    BOOLEAN seek = FALSE;
    if (T_MMC_u32ReadPingFromMMC(&d, &delay, PLAYBACK_MODE_FORWARD, &seek) == RECORD_READ_PING) {
      pings++;
    } else {  // the end: from the start again
      state.PauseTiming();
      T_MMC_bOpenPlaybackFile(TRUE, folder);
      state.ResumeTiming();
    }
  }
  T_MMC_bOpenPlaybackFile(FALSE, nullptr);
  state.counters["pings"] = (double)pings;
}
BENCHMARK(BM_PlaybackRead)->Unit(benchmark::kMicrosecond);
const size_t kUpdateBytes = 64u << 20;

// The signed update file on the card (made once) and its bytes.
const std::vector<uint8_t>& UpdateFile()
{
  static std::vector<uint8_t> bytes = [] {
    Unit();
    std::vector<uint8_t> part(kUpdateBytes - 128);
    for (size_t i = 0; i < part.size(); i++) part[i] = (uint8_t)(i * 2654435761u >> 13);
    const std::string texts = std::string("model=all") + '\0' + "version=9999";
    std::copy(texts.begin(), texts.end(), part.end() - 512);
    const std::string path = g_card + "/UP.BIN";
    std::ofstream(path + ".part", std::ios::binary).write((const char*)part.data(), (std::streamsize)part.size());
    const std::string cmd = std::string("openssl dgst -sha1 -sign '") + ORNAX_UPDATE_TEST_KEY + "' -out '" + path +
                            ".sig' '" + path + ".part'";
    if (system(cmd.c_str()) != 0) return std::vector<uint8_t>();
    std::ifstream sig(path + ".sig", std::ios::binary);
    part.resize(kUpdateBytes);
    sig.read((char*)part.data() + kUpdateBytes - 128, 128);
    std::ofstream(path, std::ios::binary).write((const char*)part.data(), (std::streamsize)part.size());
    std::filesystem::remove(path + ".part");
    std::filesystem::create_directories(std::string(HP_Root()) + "/tmp/korvel_update");
    return part;
  }();
  return bytes;
}

void BM_UpdateCopyVerify(benchmark::State& state)
{
  if (UpdateFile().size() != kUpdateBytes) return state.SkipWithError("no signed update file");
  const std::string path = g_card + "/UP.BIN";
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    U8 trailer[UPDATE_TRAILER_BYTES];
    const UPDATE_CHECK e = U_UPDATE_eCopyAndVerify(fd, "/tmp/korvel_update/update.bin", trailer);
    close(fd);
    if (e != UPDATE_VERIFIED) return state.SkipWithError("the update file did not verify");
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kUpdateBytes);
}
BENCHMARK(BM_UpdateCopyVerify)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha1Peer(benchmark::State& state)
{
  const std::vector<uint8_t>& bytes = UpdateFile();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  for (auto _ : state) {
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha1(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}
BENCHMARK(BM_Sha1Peer)->Unit(benchmark::kMillisecond)->UseRealTime();

const size_t kXmodemBytes = 1u << 20;

const std::vector<uint8_t>& Megabyte()
{
  static std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(kXmodemBytes);
    for (size_t i = 0; i < b.size(); i++) b[i] = (uint8_t)(i * 2654435761u >> 11);
    return b;
  }();
  return bytes;
}

// The sender's whole side of a transfer: every block, then EOT twice (the receiver NAKs the
// first), all waiting on the receive queue before the receiver starts.
const std::vector<uint8_t>& SenderStream()
{
  static std::vector<uint8_t> stream = [] {
    std::vector<uint8_t> s;
    const std::vector<uint8_t>& data = Megabyte();
    for (size_t at = 0, n = 1; at < data.size(); at += XMODEM_BLOCK_BYTES, n++) {
      s.push_back(XMODEM_STX);
      s.push_back((uint8_t)n);
      s.push_back((uint8_t)(255 - n));
      s.insert(s.end(), data.begin() + (long)at, data.begin() + (long)at + XMODEM_BLOCK_BYTES);
      const U16 crc = U_XMODEM_u16Crc(&data[at], XMODEM_BLOCK_BYTES);
      s.push_back((uint8_t)(crc >> 8));
      s.push_back((uint8_t)crc);
    }
    s.push_back(XMODEM_EOT);
    s.push_back(XMODEM_EOT);
    return s;
  }();
  return stream;
}

BOOLEAN CountBlock(U32 u32Count, U8*, void* pParam)
{
  *(size_t*)pParam += u32Count;
  return TRUE;
}

void BM_XmodemReceive1MB(benchmark::State& state)
{
  lsvc_test::InitServiceLayer();
  const std::vector<uint8_t>& stream = SenderStream();
  L_QUEUE_Define(Q_RECEIVE_UART2, 1, (U32)stream.size() + 16, nullptr, 0);
  L_QUEUE_Define(Q_TRANSMIT_UART2, 1, 4096, nullptr, 0);
  for (auto _ : state) {
    state.PauseTiming();
    L_QUEUE_Purge(Q_RECEIVE_UART2);
    L_QUEUE_Purge(Q_TRANSMIT_UART2);
    for (uint8_t b : stream) L_QUEUE_Put(Q_RECEIVE_UART2, &b);
    state.ResumeTiming();
    static U8 buffer[XMODEM_BLOCK_BYTES];
    S32 size = sizeof buffer;
    size_t received = 0;
    if (!U_XMODEM_bReceive(2, buffer, &size, CountBlock, &received) || received != kXmodemBytes)
      return state.SkipWithError("the transfer failed");
    state.PauseTiming();
    L_QUEUE_Purge(Q_TRANSMIT_UART2);  // the answers: an ACK a block
    state.ResumeTiming();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kXmodemBytes);
}
BENCHMARK(BM_XmodemReceive1MB)->Unit(benchmark::kMillisecond);

void BM_XmodemCrc1MB(benchmark::State& state)
{
  const std::vector<uint8_t>& data = Megabyte();
  for (auto _ : state) benchmark::DoNotOptimize(U_XMODEM_u16Crc(data.data(), data.size()));
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_XmodemCrc1MB)->Unit(benchmark::kMicrosecond);

void BM_Crc32Peer(benchmark::State& state)
{
  const std::vector<uint8_t>& data = Megabyte();
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, data.data(), (uInt)data.size()));
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_Crc32Peer)->Unit(benchmark::kMicrosecond);

// ---- accessory update serving

const size_t kServeBytes = 16u << 20, kServePacket = 65536;
int g_serveListener = -1;
U16 g_servePort = 0;

int ServeListener()
{
  const int fd = g_serveListener;
  g_serveListener = -1;
  return fd;
}

bool OpenServeListener()
{
  g_serveListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (bind(g_serveListener, (sockaddr*)&a, sizeof a) != 0 || listen(g_serveListener, 4) != 0) return false;
  getsockname(g_serveListener, (sockaddr*)&a, &n);
  g_servePort = ntohs(a.sin_port);
  return true;
}

bool Full(int fd, uint8_t* p, size_t n)
{
  while (n > 0) {
    const ssize_t k = recv(fd, p, n, 0);
    if (k <= 0) return false;
    p += k, n -= (size_t)k;
  }
  return true;
}

int ConnectLoopback(U16 port)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, (sockaddr*)&a, sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The gateway's side: every request answered, each packet taken whole and acknowledged.
void Gateway(U16 port, size_t* pReceived)
{
  const int fd = ConnectLoopback(port);
  if (fd < 0) return;
  std::vector<uint8_t> packet(kServePacket);
  for (;;) {
    uint8_t m[8];
    if (!Full(fd, m, 8)) break;
    uint8_t answer[4] = {'A', 'C', 'K', ' '};
    if (memcmp(m, "RPKS", 4) == 0) memcpy(answer, "\0\0\1\0", 4);  // 65,536
    if (memcmp(m, "RSTA", 4) == 0) memcpy(answer, "DONE", 4);
    send(fd, answer, 4, MSG_NOSIGNAL);
    if (memcmp(m, "RSTA", 4) == 0) break;
    if (memcmp(m, "WSWD", 4) != 0) continue;
    for (size_t got = 0; got < kServeBytes;) {
      const size_t n = std::min(kServePacket, kServeBytes - got);
      if (!Full(fd, packet.data(), n)) break;
      got += n;
      send(fd, "ACK ", 4, MSG_NOSIGNAL);
    }
    *pReceived = kServeBytes;
  }
  close(fd);
}

const T_ETH_UPDATER_SLP_CALLS kNoSlp = {nullptr, nullptr, nullptr};

void BM_AccessoryServe16MB(benchmark::State& state)
{
  Unit();
  std::vector<uint8_t> file(kServeBytes);
  for (size_t i = 0; i < file.size(); i++) file[i] = (uint8_t)(i * 2654435761u >> 9);
  memcpy(&file[300], "XYZZY\x6e\0\0\0", 9);
  std::ofstream(g_card + "/GATEWAY.BIN", std::ios::binary).write((const char*)file.data(), (std::streamsize)file.size());
  T_ETH_UPDATER_vSetSlpForTest(&kNoSlp);
  T_ETH_UPDATER_vSetListenForTest(ServeListener);
  T_ETH_UPDATER_vSetWaitsForTest(10000, 0);
  for (auto _ : state) {
    state.PauseTiming();
    T_ETH_UPDATER_vResetForTest();
    T_ETH_UPDATER_s32CheckForUpdateFiles(0);
    if (!OpenServeListener()) return state.SkipWithError("no loopback listener");
    size_t received = 0;
    std::thread gateway(Gateway, g_servePort, &received);
    state.ResumeTiming();
    T_ETH_UPDATER_bLookForClientsCallback(nullptr, "service:ethacc.vornalith:0001:x", 0, SLP_OK, nullptr);
    gateway.join();
    if (received != kServeBytes || T_ETH_UPDATER_eState() != FINISHED_UPDATING) return state.SkipWithError("not served");
  }
  T_ETH_UPDATER_vResetForTest();
  T_ETH_UPDATER_vSetListenForTest(nullptr);
  T_ETH_UPDATER_vSetSlpForTest(nullptr);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kServeBytes);
}
BENCHMARK(BM_AccessoryServe16MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AccessorySendPeer(benchmark::State& state)
{
  std::vector<uint8_t> packet(kServePacket, 0x5A);
  for (auto _ : state) {
    state.PauseTiming();
    if (!OpenServeListener()) return state.SkipWithError("no loopback listener");
    const int listener = ServeListener();
    std::thread receiver([&] {
      const int fd = accept(listener, nullptr, nullptr);
      std::vector<uint8_t> in(kServePacket);
      for (size_t got = 0; fd >= 0 && got < kServeBytes; got += kServePacket) {
        if (!Full(fd, in.data(), kServePacket)) break;
        send(fd, "ACK ", 4, MSG_NOSIGNAL);
      }
      if (fd >= 0) close(fd);
    });
    const int fd = ConnectLoopback(g_servePort);
    state.ResumeTiming();
    for (size_t sent = 0; fd >= 0 && sent < kServeBytes; sent += kServePacket) {
      uint8_t answer[4];
      if (send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) != (ssize_t)packet.size() || !Full(fd, answer, 4)) break;
    }
    state.PauseTiming();
    if (fd >= 0) close(fd);
    receiver.join();
    close(listener);
    state.ResumeTiming();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kServeBytes);
}
BENCHMARK(BM_AccessorySendPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

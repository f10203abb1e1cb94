// No heap allocation per ping: the processing task running as a task, each ping lent through
// its mailbox and taken back from Q_PING, with the sonar history adding the ping's column to the
// full-screen 2-D window in the same thread. After the first pings (trackers locked, settings
// items created) every malloc, calloc, realloc and operator new of the whole program is counted
// over many pings, which must be none.
#include <gtest/gtest.h>
#include <stddef.h>

#include <atomic>
#include <string>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "process_fixture.h"
#include "sonar_fixture.h"
#include "t_n_history_int.h"
#include "t_n_process.h"
#include "u_convert.h"

static std::atomic<long> g_allocations{0};

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer its allocator serves every allocation: its hook sees them all.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
static void s_onMalloc(const volatile void*, size_t) { g_allocations.fetch_add(1, std::memory_order_relaxed); }
static void s_onFree(const volatile void*) {}
static const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(s_onMalloc, s_onFree) != 0;
#else
// Otherwise the C allocator is wrapped (operator new of the C++ library calls malloc).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* malloc(size_t n) noexcept
{
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t count, size_t size) noexcept
{
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t n) noexcept
{
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
}
static const bool g_hooked = true;
#endif

namespace {

using process_test::Fill;
using process_test::SampleOfDepth;
using process_test::SyntheticPing;

class ProcessAllocations : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    process_test::DefineProcessTaskPlumbing();
    H_DATABASE_bUpdateValueU32(FCC("SSSP"), 5, P_NORMAL);  // one column a ping
    H_DATABASE_bUpdateValueU32(FCC("YST1"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), TRUE, P_NORMAL);
    SetUpTwoDView();
    ASSERT_TRUE(process_test::StartProcessTask());
  }

  // The sonar history with the full-screen 2-D view of the 200 kHz beam, 0 to 20 m.
  static void SetUpTwoDView()
  {
    T_N_HISTORY_vInitSonarViewModel();
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), SONAR_VIEW_PRIORITY, P_HIGHEST);
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_FULL_WINDOW, P_HIGHEST);
    CurrentView = SONAR_VIEW_PRIORITY;
    s_beamSelect = BEAM_HIGH_FREQUENCY;
    vVerifyAndUpdateWindowSettings(SONAR_VIEW_PRIORITY);
    SONAR_WINDOW& w = SonarViewInfo.Window[0];
    w.fUpperDisplayedMetres = 0, w.fLowerDisplayedMetres = 20;
    w.u32UpperSample = 0, w.u32LowerSample = 1050;
    w.bManualDepthRange = TRUE;
    for (BEAM_INFO& b : s_sBeamInfo) b.bPinging = TRUE;
  }

  // Lends the ping and takes it back; FALSE when it did not come back.
  static bool Process(SyntheticPing& p)
  {
    auto* m = (PING_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(PING_MESSAGE));
    m->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
    m->pReturnDescriptor = &p.d;
    if (L_MBOX_Send(M_PROCESS, &m->Header.msghdr, NORMAL_PRIORITY, 0) != 0) return false;
    PING_DESCRIPTOR* back = nullptr;
    return L_QUEUE_GetWaitSeconds(Q_PING, &back, 5) == 0 && back == &p.d;
  }
};

}  // namespace

// The processing task adds the columns after it has returned the descriptor, so a ping's whole
// work is over only when the next ping has come back: the count runs from before the first
// counted ping to the return of one ping more.
TEST_F(ProcessAllocations, NonePerPingOnceRunning)
{
  ASSERT_TRUE(g_hooked);
  const long probe = g_allocations.load();
  void* volatile block = malloc(64);
  free(block);
  delete new std::string(100, 'x');
  ASSERT_GE(g_allocations.load() - probe, 2) << "the count sees malloc and operator new";
  struct Case {
    const char* what;
    U32 samples;
    float bottomMetres;
  } cases[] = {
      {"2-D ping of 4,000 samples", 4000, 12.0f},
      {"largest ping", PING_SAMPLE_BUFFER_BYTES, 500.0f},
  };
  const FULL_SCREEN_TSU* store = s_sBeamInfo[BEAM_HIGH_FREQUENCY].pTSUStore;
  ASSERT_NE(store, nullptr);
  U32 stamp = 1000;
  for (const Case& c : cases) {
    SyntheticPing p;
    p.d.Beam = BEAM_HIGH_FREQUENCY;
    p.d.u32TransmitFrequencyHertz = 200000;
    p.d.u8Transducer = 1;
    p.d.u8NoiseLevel = 40, p.d.u8PeakNoiseLevel = 80;
    auto next = [&] {
      p.d.u32TimeStampMilliSeconds = stamp += 25;
      p.d.u8TransmitCycles = 8;
      Fill(p, c.samples, SampleOfDepth(c.bottomMetres), 60, 250, 60, stamp);
      return Process(p);
    };
    for (int i = 0; i < 30; i++) ASSERT_TRUE(next()) << c.what;
    const U32 columnsBefore = store->u32ColumnsInUse;
    const long before = g_allocations.load();
    int returned = 0;
    const int pings = 60;
    for (int i = 0; i <= pings; i++) returned += next() ? 1 : 0;
    const long allocations = g_allocations.load() - before;
    EXPECT_EQ(returned, pings + 1) << c.what;
    EXPECT_EQ(allocations, 0) << c.what << ": heap allocations over " << pings << " pings";
    EXPECT_GT(store->u32ColumnsInUse, columnsBefore) << c.what << ": the history took the pings' columns";
    F32 depth = 0;
    H_DATABASE_bFetchFloat(FCC("IDE2"), &depth, nullptr, nullptr);
    EXPECT_NEAR(depth, c.bottomMetres, c.bottomMetres * 0.05f) << c.what << ": the pings were processed";
  }
}

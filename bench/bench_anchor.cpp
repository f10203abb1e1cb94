// The anchors' receive path and authentication answer: a state notification parsed and executed
// with the pending table full, and the challenge answered with a 64-bit modulus, beside
// OpenSSL's BN_mod_exp on a small-modulus pair giving the same result. Counters: the callbacks
// reached and the answers that agreed, so that a benchmark whose work vanished shows it.
#include <benchmark/benchmark.h>
#include <openssl/bn.h>

#include <string>

#include "u_bluetooth_anchor.h"
#include "u_modularmath.h"

namespace {

const varekAddress kBenchAnchor = {{1, 2, 3, 4, 5, 6}, 1};
int g_calls = 0;

int OnState(varekAddress*, U32, varekMsgType, varekMethod, varekResultCode, varekStateType, varekStateType, void*)
{
  return ++g_calls;
}

void BM_AnchorStateNotification(benchmark::State& state)
{
  U_BLUETOOTH_ANCHOR_vResetForTest();
  for (U32 i = 0; i < VAREK_PENDING_ENTRIES - 1; i++)
    U_BLUETOOTH_ANCHOR_nAddCallback(&kBenchAnchor, 2000 + i, varekMethodGetVarekMode, varekCallbackTypeMode, nullptr,
                                    nullptr, 0, TRUE);
  U_BLUETOOTH_ANCHOR_nAddCallback(&kBenchAnchor, 1001, varekMethodNotifyVarekState, varekCallbackTypeState,
                                  (void*)OnState, nullptr, 0, FALSE);
  const std::string text = R"({"apiver":2,"id":1001,"type":"varekMsgNotify","method":"notifyVarekState",)"
                           R"("notify":{"leftState":"varekStateDeploying","rightState":"varekStateHome"}})";
  g_calls = 0;
  for (auto _ : state) {
    varekMessage msg;
    U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
    if (U_BLUETOOTH_ANCHOR_nParseVarekMessage(&kBenchAnchor, (const U8*)text.c_str(), (int)text.size(), &msg) == 0)
      U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&msg);
  }
  state.counters["callbacks"] = benchmark::Counter((double)g_calls, benchmark::Counter::kAvgIterations);
  U_BLUETOOTH_ANCHOR_vResetForTest();
}
BENCHMARK(BM_AnchorStateNotification);

// A 64-bit modulus (a product of two primes near 2^32) and an exponent of 64 bits.
constexpr U64 kN = 18446744030759878681ull, kD = 0xD3C21BCECCEDA100ull, kC = 0x0123456789ABCDEFull;

void BM_AnchorChallengeAnswer64(benchmark::State& state)
{
  U64 answer = 0;
  for (auto _ : state) {
    answer = U_MODULARMATH_ullFastModularExponentiate(kC, kD, kN);
    benchmark::DoNotOptimize(answer);
  }
  state.counters["answer_low_bits"] = (double)(answer & 0xFFFF);
}
BENCHMARK(BM_AnchorChallengeAnswer64);

// The textbook pair, where no product wraps: both give 65.
void BM_AnchorChallengeAnswerSmall(benchmark::State& state)
{
  U64 answer = 0;
  for (auto _ : state) {
    answer = U_MODULARMATH_ullFastModularExponentiate(2790, 2753, 3233);
    benchmark::DoNotOptimize(answer);
  }
  state.counters["agrees"] = answer == 65 ? 1 : 0;
}
BENCHMARK(BM_AnchorChallengeAnswerSmall);

void BM_OpenSslModExpSmall(benchmark::State& state)
{
  BN_CTX* ctx = BN_CTX_new();
  BIGNUM *r = BN_new(), *c = BN_new(), *d = BN_new(), *n = BN_new();
  BN_set_word(c, 2790);
  BN_set_word(d, 2753);
  BN_set_word(n, 3233);
  for (auto _ : state) BN_mod_exp(r, c, d, n, ctx);
  state.counters["agrees"] = BN_get_word(r) == 65 ? 1 : 0;
  BN_free(r), BN_free(c), BN_free(d), BN_free(n);
  BN_CTX_free(ctx);
}
BENCHMARK(BM_OpenSslModExpSmall);

}  // namespace

BENCHMARK_MAIN();

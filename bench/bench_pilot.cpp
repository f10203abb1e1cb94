// The autopilot link's cryptography: a motor command composed into its encrypted body and read
// back as the motor's answer would be, and single AES blocks enciphered beside OpenSSL's own
// AES-128-ECB over the same bytes. Counters: the bytes enciphered, so that vanished work shows.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string.h>

#include <vector>

#include "corviotypes.h"
#include "h_memory.h"
#include "u_aes.h"
#include "u_kxcrypt.h"

namespace {

const U8 kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

void BM_CommandRoundTrip(benchmark::State& state)
{
  U_KXCRYPT_vSetDataKey(kKey);
  const U8 block[16] = {9};
  U_KXCRYPT_vSetIVector(block);
  GMSG_CORVIO_CMD cmd = {36, 1, 0};
  U8 wire[64];
  int bytes = 0;
  U32 sum = 0;
  for (auto _ : state) {
    void* out = wire;
    int room = sizeof wire, size = 0;
    bytes = DT_CORVIO_COMMAND.pfSerialize(&cmd, &out, &room, &size, &DT_CORVIO_COMMAND);
    GMSG_CORVIO_CMD back = {};
    void* pBack = &back;
    int remaining = bytes, got = 0;
    DT_CORVIO_COMMAND.pfDeserialize(&pBack, wire, &remaining, &got, &DT_CORVIO_COMMAND);
    sum += back.u32Command;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["wire_bytes"] = bytes;
  state.counters["commands_read"] = benchmark::Counter((double)sum / 36, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CommandRoundTrip);

constexpr size_t kBlocks = 4096;

void BM_AesEncryptBlocks(benchmark::State& state)
{
  U32 rk[60];
  const int rounds = U_AES_nSetupEncrypt(rk, kKey, 128);
  std::vector<U8> data(16 * kBlocks, 0x5A);
  for (auto _ : state) {
    for (size_t b = 0; b < kBlocks; b++) U_AES_vEncrypt(rk, rounds, &data[16 * b], &data[16 * b]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_AesEncryptBlocks);

// The peer: one EVP call per block too, as the link enciphers block by block.
void BM_EvpAes128EcbBlocks(benchmark::State& state)
{
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  std::vector<U8> data(16 * kBlocks, 0x5A);
  for (auto _ : state) {
    int n = 0;
    for (size_t b = 0; b < kBlocks; b++) EVP_EncryptUpdate(ctx, &data[16 * b], &n, &data[16 * b], 16);
    benchmark::ClobberMemory();
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_EvpAes128EcbBlocks);

}  // namespace

BENCHMARK_MAIN();

// AIS decoder speed: VDM sentences decoded a second into a table of 150 targets (the goal is at
// least 100,000 a second), position reports and two-sentence static reports.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "ais.h"

namespace {

struct BitWriter {
  std::string bits;
  BitWriter& Put(unsigned long long v, int n)
  {
    for (int i = n - 1; i >= 0; i--) bits += (v >> i & 1) ? '1' : '0';
    return *this;
  }
};

std::string Sentence(const std::string& payload, int total, int part, int fill)
{
  std::string body = "AIVDM," + std::to_string(total) + "," + std::to_string(part) + "," +
                     (total > 1 ? "1" : "") + ",A," + payload + "," + std::to_string(fill);
  unsigned sum = 0;
  for (char c : body) sum ^= (unsigned char)c;
  char tail[8];
  snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "!" + body + tail;
}

std::vector<std::string> Sentences(const BitWriter& w, size_t perPart)
{
  std::string payload;
  for (size_t i = 0; i < w.bits.size(); i += 6) {
    int x = 0;
    for (size_t j = i; j < i + 6; j++) x = x << 1 | (j < w.bits.size() && w.bits[j] == '1');
    payload += (char)(x < 40 ? x + '0' : x + '0' + 8);
  }
  int fill = (int)((6 - w.bits.size() % 6) % 6), parts = (int)((payload.size() + perPart - 1) / perPart);
  std::vector<std::string> out;
  for (int p = 0; p < parts; p++)
    out.push_back(Sentence(payload.substr(p * perPart, perPart), parts, p + 1, p + 1 == parts ? fill : 0));
  return out;
}

std::vector<std::string> PositionReports(void)
{
  std::vector<std::string> out;
  for (unsigned i = 0; i < AIS_MAX_TARGETS; i++) {
    BitWriter w;
    w.Put(1, 6).Put(0, 2).Put(366000000 + i, 30).Put(0, 4).Put(0, 8).Put(100 + i, 10).Put(1, 1);
    w.Put(-73000000LL - i * 1000, 28).Put(22000000 + i * 1000, 27).Put(i * 20, 12).Put(i, 9).Put(30, 6).Put(0, 25);
    out.push_back(Sentences(w, 60)[0]);
  }
  return out;
}

std::vector<std::string> StaticReports(void)
{
  std::vector<std::string> out;
  for (unsigned i = 0; i < AIS_MAX_TARGETS; i++) {
    BitWriter w;
    w.Put(5, 6).Put(0, 2).Put(366000000 + i, 30).Put(0, 2).Put(9000000 + i, 30);
    for (int c = 0; c < 27; c++) w.Put(1 + (c + i) % 26, 6);  // call sign and name
    w.Put(70, 8).Put(100, 9).Put(50, 9).Put(10, 6).Put(10, 6).Put(1, 4).Put(3, 4).Put(15, 5).Put(12, 5).Put(0, 6);
    w.Put(55, 8);
    for (int c = 0; c < 20; c++) w.Put(c < 8 ? 1 + c : 0, 6);  // destination
    w.Put(0, 2);
    for (auto& s : Sentences(w, 60)) out.push_back(s);
  }
  return out;
}

void Decode(benchmark::State& state, const std::vector<std::string>& sentences)
{
  static AISPOOL table;
  ais_InitStruct(&table);
  U32 taken = 0, dropped = 0;
  S32 now = 1000;
  for (auto& s : sentences) ais_DecodeVDM(&table, &taken, &dropped, s.c_str(), &now);
  size_t i = 0;
  for (auto _ : state) {
    now++;
    benchmark::DoNotOptimize(ais_DecodeVDM(&table, &taken, &dropped, sentences[i].c_str(), &now));
    if (++i == sentences.size()) i = 0;
  }
  if (dropped != 0 || table.NumOfTargets != AIS_MAX_TARGETS) state.SkipWithError("sentences dropped");
  state.SetItemsProcessed((int64_t)state.iterations());
}

void BM_AisPositionReports(benchmark::State& state) { Decode(state, PositionReports()); }
void BM_AisStaticReportsTwoSentences(benchmark::State& state) { Decode(state, StaticReports()); }

}  // namespace

BENCHMARK(BM_AisPositionReports);
BENCHMARK(BM_AisStaticReportsTwoSentences);
BENCHMARK_MAIN();

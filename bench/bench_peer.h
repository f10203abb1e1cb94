// Ratio of the project's code to its peer measured in the same program: the two are called in
// turn, so both see the same machine load, and the ratio of their median times is reported as
// the "ratio" counter (below 1: the project is faster).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

template <class Ours, class Peer>
double BENCH_dMedianRatio(Ours ours, Peer peer, int rounds = 15)
{
  std::vector<double> a, b;
  auto time = [](auto& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  for (int i = 0; i < rounds; i++) {
    a.push_back(time(ours));
    b.push_back(time(peer));
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a[a.size() / 2] / b[b.size() / 2];
}

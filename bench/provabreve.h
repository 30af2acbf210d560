// A short run of a benchmark binary: with TARIVOX_BENCH_PROVA set (the test
// suite's smoke run sets it) every benchmark runs one iteration at its
// smallest size, without warm-up or minimum time, only to show that it still
// runs. Without it a benchmark measures as its registration says.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace tarivox::bench {

inline bool ProvaBreve() {
  const char* e = std::getenv("TARIVOX_BENCH_PROVA");
  return e && *e;
}

// The warm-up and the minimum time (seconds) of a measuring run; one
// iteration in a short one.
// Given to the registration's Apply: ->Apply(tarivox::bench::Tempi<1, 3>).
template <int Riscaldamento, int Minimo>
void Tempi(benchmark::internal::Benchmark* b) {
  if (ProvaBreve())
    b->Iterations(1);
  else
    b->MinWarmUpTime(Riscaldamento)->MinTime(Minimo);
}

// A fixed number of iterations of a measuring run; one in a short one.
template <int N>
void Iterazioni(benchmark::internal::Benchmark* b) {
  b->Iterations(ProvaBreve() ? 1 : N);
}

}  // namespace tarivox::bench

// Windows-1252 to UTF-8 over price-list texts: mostly ASCII with accented
// letters, the euro sign and measure signs here and there, and a text with
// no ASCII at all. Reported against a copy of the same bytes into a fresh
// string, timed in the same run (over_copy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Platform/codepage.h"

namespace {

using namespace tarivox;

std::string Testo(long byte, bool soloAccenti) {
  static const std::string riga =
      "Fornitura e posa in opera di tubazione in polietilene ad alta densit\xE0, compresi i pezzi speciali, "
      "m\xB2 12,50 \x80 - op\xE9rations de d\xE9molition \x96 \x93voce\x94\r\n";
  std::string s;
  while (static_cast<long>(s.size()) < byte) {
    if (soloAccenti)
      s += "\xE0\xE8\xE9\xEC\xF2\xF9\x80\xB2";
    else
      s += riga;
  }
  s.resize(static_cast<std::size_t>(byte));
  return s;
}

void Misura(benchmark::State& state, bool soloAccenti) {
  const std::string s = Testo(state.range(0), soloAccenti);
  double conversione = 1e300, copia = 1e300;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string u = Cp1252ToUtf8(s);
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(u.data());
    std::string c(s);
    auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(c.data());
    conversione = std::min(conversione, std::chrono::duration<double>(t1 - t0).count());
    copia = std::min(copia, std::chrono::duration<double>(t2 - t1).count());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["MB_per_s"] = static_cast<double>(state.range(0)) / conversione / 1e6;
  state.counters["over_copy"] = conversione / copia;
}

void BM_Cp1252ToUtf8(benchmark::State& state) { Misura(state, false); }
void BM_Cp1252ToUtf8_SoloAccenti(benchmark::State& state) { Misura(state, true); }
BENCHMARK(BM_Cp1252ToUtf8)->Arg(200)->Arg(1 << 20);
BENCHMARK(BM_Cp1252ToUtf8_SoloAccenti)->Arg(200)->Arg(1 << 20);

}  // namespace

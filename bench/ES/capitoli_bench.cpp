// The chapter table's two walks on hostile shapes, at two sizes each, so
// that a flat items_per_second (rows per second) shows they stay linear:
// the numbering of a table where one chapter is used n times and holds n
// chapters, and the tree that the chapter fragments read for a chain of n
// nested chapters.
#include <benchmark/benchmark.h>

#include <string>

#include "ES/bc3frammenti.h"
#include "ES/bc3loader.h"

namespace {

using namespace tarivox;

const char* const kV = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n";

// R## uses C1# n times; C1# holds the chapters X1#..Xn#.
std::string UsatoMoltoVolte(size_t n) {
  std::string t = kV;
  t += "~C|R##||Raiz|\r\n~C|C1#||Capitulo|\r\n~D|R##|";
  for (size_t i = 0; i < n; ++i) t += "C1#\\1\\1\\";
  t += "|\r\n~D|C1#|";
  for (size_t i = 1; i <= n; ++i) t += "X" + std::to_string(i) + "#\\1\\1\\";
  t += "|\r\n";
  for (size_t i = 1; i <= n; ++i) t += "~C|X" + std::to_string(i) + "#||Sub|\r\n";
  return t;
}

// R## holds C1#, C1# holds C2#, ... down to Cn#.
std::string Catena(size_t n) {
  std::string t = kV;
  t += "~C|R##||Raiz|\r\n~D|R##|C1#\\1\\1\\|\r\n";
  for (size_t i = 1; i <= n; ++i) {
    t += "~C|C" + std::to_string(i) + "#||Nivel|\r\n";
    if (i < n) t += "~D|C" + std::to_string(i) + "#|C" + std::to_string(i + 1) + "#\\1\\1\\|\r\n";
  }
  return t;
}

// Rows per second: the same figure at both sizes means linear work.
void PerRiga(benchmark::State& s, size_t righe) {
  s.counters["righe"] = static_cast<double>(righe);
  s.SetItemsProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(righe));
}

void BM_NumeraCapitoliUsatoMoltoVolte(benchmark::State& s) {
  DatabaseBC3 db = ElaboraBC3(UsatoMoltoVolte(static_cast<size_t>(s.range(0))), {}, ControlloCaricamento{});
  for (auto _ : s) {
    db.NumeraCapitoli();
    benchmark::DoNotOptimize(db.CDS_Capitoli.data());
  }
  PerRiga(s, db.CDS_Capitoli.size());
}
BENCHMARK(BM_NumeraCapitoliUsatoMoltoVolte)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_AlberoCapitoliCatena(benchmark::State& s) {
  DatabaseBC3 db = ElaboraBC3(Catena(static_cast<size_t>(s.range(0))), {}, ControlloCaricamento{});
  for (auto _ : s) benchmark::DoNotOptimize(AlberoCapitoli(db));
  PerRiga(s, db.CDS_Capitoli.size());
}
BENCHMARK(BM_AlberoCapitoliCatena)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace


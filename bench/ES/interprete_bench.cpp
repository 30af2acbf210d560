// The parametric interpreter against the size of one statement:
//   - Quantita/N: the analysis of a family whose one row has a quantity of N
//     terms ("1+2*3-4+..."), evaluated once: linear in N;
//   - Opzioni/N: building the parameter tree of a family whose parameter
//     lists N options (refused past 26, after the line is read): linear in N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ES/bc3interprete.h"
#include "ES/bc3loader.h"
#include "provabreve.h"

using namespace tarivox;

namespace {

DatabaseBC3 Elabora(std::string testo) {
  return ElaboraBC3("~V|Bench|FIEBDC-3/2020|bench||ANSI|\r\n" + testo, {}, ControlloCaricamento{});
}

std::string Quantita(int termini) {
  static const char* const kOperatori[] = {"+", "*", "-", "/"};
  std::string q = "1";
  for (int k = 1; k < termini; ++k) q += std::string(kOperatori[k % 4]) + std::to_string(1 + k % 7);
  return q;
}

void QuantitaLunga(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DatabaseBC3 db = Elabora("~C|ABCDEF$|u|Familia|\r\n~P|ABCDEF$|\\Tipo\\uno\\dos\\\r\nMAT01:" + Quantita(n) +
                                 "\r\n|\r\n~C|MAT01|kg|Cemento|10|\r\n");
  const Concetto* c = db.CercaCodice("ABCDEF$");
  if (!c) {
    state.SkipWithError("family missing");
    return;
  }
  const std::vector<std::string> righe = RigheConcetto(db, *c);
  InterpreteBC3 in(db);
  for (auto _ : state) {
    in.AzzeraPrezziCalcolati();
    AnalisiBC3 a = in.CaricaRighiAnalisi("ABCDEFa", righe);
    if (!a.Completa() || a.Righe.size() != 1) {
      state.SkipWithError(a.Completa() ? "no row" : a.Errore.c_str());
      return;
    }
    benchmark::DoNotOptimize(a.Prezzo);
  }
  state.SetComplexityN(n);
}
BENCHMARK(QuantitaLunga)
    ->Arg(20000)
    ->Arg(80000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Apply(tarivox::bench::Iterazioni<3>);

void Opzioni(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string riga = "\\Tipo\\";
  for (int k = 0; k < n; ++k) riga += "opcion " + std::to_string(k) + "\\";
  const DatabaseBC3 db = Elabora("~C|ABCDEF$|u|Familia|\r\n~P|ABCDEF$|" + riga + "\r\nMAT01:1\r\n|\r\n");
  InterpreteBC3 in(db);
  for (auto _ : state) {
    in.CostruisciAlberoParametri("ABCDEF$");
    if (in.Parametri().Errore.empty()) {
      state.SkipWithError("the family was not refused");
      return;
    }
    benchmark::DoNotOptimize(in.Parametri().Opzioni[0].size());
  }
  state.SetComplexityN(n);
}
BENCHMARK(Opzioni)
    ->Arg(25000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Apply(tarivox::bench::Iterazioni<3>);

}  // namespace

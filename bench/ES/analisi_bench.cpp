// The analysis and price of an item of a generated database of 100 000
// concepts, against the size of the item's decomposition. Components are
// priced once per item (memoised), so the time grows with the number of
// distinct concepts below the item, not with the number of paths to them:
//   - Larga/N: an item of N components, each decomposed into three leaves;
//   - Profonda/N: a chain of N levels where each level reaches the one below
//     twice (directly and through a helper), 2^N paths over 2N concepts;
//   - Frammento/N: the drag fragment of the item of N components (the
//     analysis, then every component and row written): linear in N;
//   - FrammentoRighe/N: the drag fragment of an item of N rows over plain
//     components (ten to a chapter, N/10 chapters met) and a percentage
//     row over all of them: linear in N;
//   - Righe/N: the analysis alone of that item: linear in N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ES/bc3frammenti.h"
#include "ES/bc3interprete.h"
#include "ES/bc3loader.h"

using namespace tarivox;

namespace {

constexpr int kConcetti = 100000;
constexpr int kLargaMassima = 10000;
constexpr int kProfondaMassima = 400;
constexpr int kRigheMassime = 40000;

const DatabaseBC3& Database() {
  static std::unique_ptr<DatabaseBC3> db = [] {
    std::string t = "~V|Bench|FIEBDC-3/2020|bench||ANSI|\r\n~K|\\2\\2\\3\\2\\2\\2\\2\\EUR\\|\r\n";
    int concetti = 0;
    auto concetto = [&](const std::string& codice, const std::string& prezzo) {
      t += "~C|" + codice + "|u|Concepto " + codice + "|" + prezzo + "|010124|0|\r\n";
      ++concetti;
    };
    // Wide items: W<n> has n components C<k>, each made of three leaves.
    for (int k = 0; k < kLargaMassima; ++k) {
      concetto("C" + std::to_string(k), "0");
      t += "~D|C" + std::to_string(k) + "|F" + std::to_string(3 * k) + "\\1\\2\\F" + std::to_string(3 * k + 1) +
           "\\1\\0.5\\F" + std::to_string(3 * k + 2) + "\\1\\1.25\\|\r\n";
      for (int j = 0; j < 3; ++j) concetto("F" + std::to_string(3 * k + j), std::to_string(1 + (3 * k + j) % 97) + ".5");
    }
    for (int n = 10; n <= kLargaMassima; n *= 10) {
      concetto("W" + std::to_string(n), "0");
      std::string d = "~D|W" + std::to_string(n) + "|";
      for (int k = 0; k < n; ++k) d += "C" + std::to_string(k) + "\\1\\1.5\\";
      t += d + "|\r\n";
    }
    // The chain: L<k> = L<k-1> + H<k>, H<k> = L<k-1> + a leaf.
    concetto("L0", "3.25");
    for (int k = 1; k <= kProfondaMassima; ++k) {
      std::string l = "L" + std::to_string(k), h = "H" + std::to_string(k), p = "L" + std::to_string(k - 1);
      concetto(l, "0");
      concetto(h, "0");
      t += "~D|" + l + "|" + p + "\\1\\0.5\\" + h + "\\1\\0.25\\|\r\n";
      t += "~D|" + h + "|" + p + "\\1\\1\\F0\\1\\1\\|\r\n";
    }
    // Long items: R<n> has n rows over the plain concepts X<k>, then a
    // percentage row over all of them. The X<k> stand ten to a chapter, so
    // that the rows of the longer item meet more chapters.
    concetto("%CI", "0");
    concetto("RAIZ##", "0");
    std::string raiz = "~D|RAIZ##|";
    for (int j = 0; j < kRigheMassime / 10; ++j) {
      const std::string cap = "K" + std::to_string(j) + "#";
      concetto(cap, "0");
      raiz += cap + "\\1\\1\\";
      std::string d = "~D|" + cap + "|";
      for (int k = 10 * j; k < 10 * j + 10; ++k) d += "X" + std::to_string(k) + "\\1\\1\\";
      t += d + "|\r\n";
    }
    t += raiz + "|\r\n";
    for (int n : {10000, kRigheMassime}) {
      concetto("R" + std::to_string(n), "0");
      std::string d = "~D|R" + std::to_string(n) + "|";
      for (int k = 0; k < n; ++k) d += "X" + std::to_string(k) + "\\1\\" + std::to_string(1 + k % 7) + "\\";
      t += d + "%CI\\1\\0.03\\|\r\n";
    }
    // Filled up to the database's size with plain priced concepts.
    for (int k = 0; concetti < kConcetti; ++k) concetto("X" + std::to_string(k), "7.5");
    return std::make_unique<DatabaseBC3>(ElaboraBC3(std::move(t), {}, ControlloCaricamento{}));
  }();
  return *db;
}

void Analizza(benchmark::State& state, const std::string& codice, int64_t dimensione) {
  const DatabaseBC3& db = Database();
  InterpreteBC3 in(db);
  const Concetto* c = db.CercaCodice(codice);
  if (!c) {
    state.SkipWithError("item missing");
    return;
  }
  const std::vector<std::string> righe = RigheConcetto(db, *c);
  for (auto _ : state) {
    in.AzzeraPrezziCalcolati();
    AnalisiBC3 a = in.CaricaRighiAnalisi(codice, righe);
    if (!a.Completa()) {
      state.SkipWithError(a.Errore.c_str());
      return;
    }
    benchmark::DoNotOptimize(a.Prezzo);
  }
  state.SetComplexityN(dimensione);
}

void Larga(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Analizza(state, "W" + std::to_string(n), 4 * static_cast<int64_t>(n));
}
BENCHMARK(Larga)->RangeMultiplier(10)->Range(10, kLargaMassima)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void Profonda(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Analizza(state, "L" + std::to_string(n), 2 * static_cast<int64_t>(n));
}
BENCHMARK(Profonda)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void Righe(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Analizza(state, "R" + std::to_string(n), n);
}
BENCHMARK(Righe)->Arg(10000)->Arg(kRigheMassime)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The fragment of the item `prefisso` + n, built anew each iteration.
void FrammentoDi(benchmark::State& state, const char* prefisso) {
  const int n = static_cast<int>(state.range(0));
  const DatabaseBC3& db = Database();
  const std::string codice = prefisso + std::to_string(n);
  const VoceEP* voce = nullptr;
  for (const auto& v : db.Cds_EP)
    if (v.Tariffa() == codice) voce = &v;
  if (!voce) {
    state.SkipWithError("item missing");
    return;
  }
  InterpreteBC3 in(db);
  for (auto _ : state) {
    FrammentiBC3 f(db, in);
    std::string fr = f.FrammentoVoce(f.Pannello(*voce));
    benchmark::DoNotOptimize(fr);
  }
  state.SetComplexityN(n);
}

void Frammento(benchmark::State& state) { FrammentoDi(state, "W"); }
BENCHMARK(Frammento)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void FrammentoRighe(benchmark::State& state) { FrammentoDi(state, "R"); }
BENCHMARK(FrammentoRighe)->Arg(10000)->Arg(kRigheMassime)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

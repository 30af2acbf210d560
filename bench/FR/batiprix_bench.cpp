// A whole Batiprix import and document at two sizes, from tables made in
// memory: every work looks up its family, its materials, a sub-work and its
// trade, so the time per work must not grow with the size of the edition.
#include <benchmark/benchmark.h>

#include <string>

#include "FR/WFR_Batiprix.h"
#include "Shared/core/contestoconversione.h"

namespace {

using namespace tarivox;

struct Edizione {
  std::string ce, mateFami, mate, ouvrFami, ouvrOuvr, listMat, compo, textFami;
};

// Ten trades; a family tree of three levels per hundred works; three
// materials per work out of a list as long as the works; every work but the
// first has the previous one as its sub-work.
Edizione Genera(long opere) {
  Edizione e;
  for (int t = 0; t < 10; ++t)
    e.ce += "T" + std::to_string(t) + "|Corps " + std::to_string(t) + "|40|35|1.3|x|1.15|1.05\r\n";
  e.mateFami = "M|-|Materiaux|1|0\r\nM1|M|Famille|2|0\r\nM2|M1|Sous-famille|3|0\r\nM3|M2|Genre|4|0\r\n";
  for (long i = 0; i < opere; ++i) {
    const std::string n = std::to_string(i);
    const std::string t = "T" + std::to_string(i % 10);
    if (i % 100 == 0) {
      const std::string f = "F" + n;
      e.ouvrFami += f + "|" + t + "|-1|Chapitre " + n + "|2\r\n" + f + "S|" + t + "|" + f + "|Sous-chapitre|3\r\n" +
                    f + "SF|" + t + "|" + f + "S|Famille " + n + "|4\r\n";
      e.textFami += f + "SF|Texte de la famille " + n + "\r\n";
    }
    const std::string fam = "F" + std::to_string(i / 100 * 100) + "SF";
    e.mate += "MA" + n + "|M3|MAT" + n + "|kg|Materiau " + n + "|1|1.5|01/01/2012\r\n";
    e.ouvrOuvr += "W" + n + "|" + fam + "|OUV" + n + "|" + (i ? "1" : "0") + "|m2|Ouvrage " + n +
                  "|Ouvrage numero " + n + "|x|x|0.5|0.25|" + std::to_string(10 + i % 90) + "|01/01/2012\r\n";
    for (long k = 0; k < 3; ++k)
      e.listMat += "W" + n + "|MA" + std::to_string((i * 7 + k) % opere) + "|0.125\r\n";
    if (i) e.compo += "W" + n + "|W" + std::to_string(i - 1) + "|1\r\n";
  }
  return e;
}

void BM_ImportazioneBatiprix(benchmark::State& state) {
  const Edizione e = Genera(state.range(0));
  LottoBatiprix lotto{"LOT", {}};
  for (int t = 0; t < 10; ++t) lotto.codici.push_back("T" + std::to_string(t));
  for (auto _ : state) {
    ContestoConversione ctx;
    TabelleBatiprix t;
    t.CE = TabellaBatiprix::DaTesto(e.ce);
    t.MATE_FAMI = TabellaBatiprix::DaTesto(e.mateFami);
    t.MATE = TabellaBatiprix::DaTesto(e.mate);
    t.OUVR_FAMI = TabellaBatiprix::DaTesto(e.ouvrFami);
    t.OUVR_OUVR = TabellaBatiprix::DaTesto(e.ouvrOuvr);
    t.OUVR_LIST_MAT = TabellaBatiprix::DaTesto(e.listMat);
    t.OUVR_COMPO = TabellaBatiprix::DaTesto(e.compo);
    t.TEXT_FAMI = TabellaBatiprix::DaTesto(e.textFami);
    ImportazioneBatiprix imp;
    ImportaBatiprix(t, {&lotto}, false, imp, ctx);
    benchmark::DoNotOptimize(TestoXQXEBatiprix(imp, "LOT", ctx));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportazioneBatiprix)->Arg(5000)->Arg(50000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

}  // namespace

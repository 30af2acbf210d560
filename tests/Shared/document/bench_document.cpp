// Building and saving price lists of growing size: time per item must stay
// flat (linear growth), both for building through the kept list handle and
// for walking the list by index.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "Shared/document/XMLQxe.h"

namespace tarivox {
namespace {

// Builds a document whose price list holds voci items, each with the same set of texts, a flags
// rewrite and a three-row analysis, so the work per item stays constant.
TXMLQxeDocumentoType Elenco(int voci) {
  auto doc = NewQxeDocumento();
  doc.SetTipoFormato(TipoFormatoXQXE);
  doc.SetVersione(VersioneFormatoXQXETesto);
  auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
  const std::string lunga(180, 'l');
  for (int i = 0; i < voci; ++i) {
    const std::string n = std::to_string(i);
    auto item = ep.Add();
    item.SetTariffa("01.A." + n);
    item.SetDesRidotta("Voce " + n);
    item.SetDesEstesa(lunga + n);
    item.SetUnMisura("m\xB3");
    item.SetPrezzo1("123.45");
    item.SetIDCap("2");
    item.SetFlags("512");
    // Reads Flags back and writes it again: 512 | 131072 gives "131584", so each item also pays a
    // read and a longer rewrite of a text it already holds.
    item.SetFlags(std::to_string(std::stoi(item.Flags()) | 131072));
    item.SetID(std::to_string(i + 2));
    item.SetAdrInternet("");
    auto an = item.QxeEPAnalisi();
    an.SetSpese("15");
    for (int r = 1; r <= 3; ++r) {
      auto rigo = an.QxeEPAR().Add();
      rigo.SetID(std::to_string(r));
      rigo.SetDescrizione("Operaio qualificato");
      rigo.SetQt("1.5");
      rigo.SetPrezzo("30.2");
    }
  }
  return doc;
}

void BM_CostruisciESalva(benchmark::State& state) {
  // The process id in the name keeps runs in distinct processes from sharing one file.
  const std::string path = "/tmp/bench_document_" + std::to_string(::getpid()) + ".XQXE";
  for (auto _ : state) {
    // Building happens inside the timed loop, so the measured time covers both building and
    // saving.
    auto doc = Elenco(static_cast<int>(state.range(0)));
    doc.SaveToFile(path);
  }
  ::unlink(path.c_str());
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Multiplier 4 from 1<<12 to 1<<17 runs 4096, 16384, 65536 and 131072 items; oN fits the times
// against N.
BENCHMARK(BM_CostruisciESalva)->RangeMultiplier(4)->Range(1 << 12, 1 << 17)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ScorriPerIndice(benchmark::State& state) {
  // The list is built once, outside the timed loop, so only the walk through Count and Items is
  // measured.
  auto doc = Elenco(static_cast<int>(state.range(0)));
  auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
  for (auto _ : state) {
    std::size_t n = 0;
    for (int i = 0; i < ep.Count(); ++i) n += ep.Items(i).Tariffa().size();
    // Keeps the summed lengths alive so the walk is not optimised away.
    benchmark::DoNotOptimize(n);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScorriPerIndice)->RangeMultiplier(4)->Range(1 << 12, 1 << 17)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tarivox

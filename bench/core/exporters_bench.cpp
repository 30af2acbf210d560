// Writing large price lists: every item with a two-row analysis, a chapter
// every hundred items, then the general data and the save. Reports the bytes
// written and the peak resident memory of the run, which must stay within
// five times the file's size, and a time that grows linearly with the items.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "Platform/fileutil.h"
#include "Shared/core/exportqxe.h"
#include "Shared/core/exportxqxe.h"

namespace tarivox {
namespace {

// Peak resident memory since the last reset, in bytes.
long PiccoMemoria() {
  std::ifstream f("/proc/self/status");
  std::string riga;
  while (std::getline(f, riga))
    if (riga.rfind("VmHWM:", 0) == 0) return std::stol(riga.substr(6)) * 1024;
  return 0;
}

// Starts a new peak measurement at the present resident size, after giving
// back to the system what earlier runs freed.
void AzzeraPicco() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

long DimensioneFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  return f ? static_cast<long>(f.tellg()) : 0;
}

std::string Cartella() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/tarivox-bench-XXXXXX";
    return std::string(::mkdtemp(tmpl)) + "/";
  }();
  return dir;
}

template <class Export>
void RiempiVoce(Export& e, long i) {
  TRecEP& r = e.RecEP;
  r.Tariffa = "01.A." + std::to_string(i);
  r.DesRidotta = "Scavo di sbancamento n. " + std::to_string(i);
  r.DesEstesa = "Scavo di sbancamento in terreno di qualsiasi natura e consistenza, compreso il carico "
                "su automezzo e il trasporto a rifiuto, voce " + std::to_string(i);
  r.UnMisura = "m3";
  r.Prezzo1 = 12.5 + i * 0.01;
  r.Analisi = true;
}

template <class Export>
void RighiAnalisi(Export& e, long i) {
  e.AzzeraRecord(1);
  e.RecAN.IDVoce = static_cast<std::int32_t>(i);
  e.RecAN.Descrizione = "Operaio comune";
  e.RecAN.Misura = "h";
  e.RecAN.Qt = "0.5";
  e.RecAN.Prezzo = "30.15";
  e.ScriviRigoAnalisi();
  e.RecAN.Tipo = 1;
  e.RecAN.Descrizione = "Escavatore cingolato";
  e.RecAN.Qt = "0.1";
  e.RecAN.Prezzo = "55";
  e.ScriviRigoAnalisi();
}

// Counters of a run: bytes written, peak memory against the file's size
// (over five times is an error), and the time per run against the smallest
// size of the same benchmark (time_ratio; for ten times the items it must
// stay at most 12).
void Riporta(benchmark::State& state, const std::string& nome, const std::string& file, long picco, double secondi) {
  static std::map<std::string, std::pair<long, double>> primo;
  const long byte = DimensioneFile(file);
  const double medio = secondi / static_cast<double>(state.iterations());
  auto [it, nuovo] = primo.try_emplace(nome, state.range(0), medio);
  state.counters["bytes"] = static_cast<double>(byte);
  state.counters["peak_rss_MB"] = static_cast<double>(picco) / (1024.0 * 1024.0);
  const double suFile = byte > 0 ? static_cast<double>(picco) / static_cast<double>(byte) : 0;
  state.counters["peak_over_file"] = suFile;
  state.counters["time_ratio"] = medio / it->second.second;
  state.counters["size_ratio"] = static_cast<double>(state.range(0)) / static_cast<double>(it->second.first);
  state.SetBytesProcessed(state.iterations() * byte);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  if (suFile > 5) state.SkipWithError("peak memory over five times the written file");
}

void BM_ExportXQXE(benchmark::State& state) {
  const long voci = state.range(0);
  ProprietarioExportStandard form;
  const std::string file = Cartella() + "Bench.XQXE";
  long picco = 0;
  double secondi = 0;
  for (auto _ : state) {
    std::remove(file.c_str());
    AzzeraPicco();
    const auto inizio = std::chrono::steady_clock::now();
    auto e = NuovoExportFormatoXQXE(&form, Cartella(), "Bench", "");
    if (!e->ApriDocumento(0, 0)) state.SkipWithError("open failed");
    for (long i = 0; i < voci; ++i) {
      if (i % 100 == 0) e->RecEP.IDCap = e->AggiungiCapitolo(std::to_string(i / 100), "", "Capitolo di prova");
      RighiAnalisi(*e, i);
      RiempiVoce(*e, i);
      e->ScriviVoceEP(e->RecEP);
    }
    e->ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
    e->RecDG.DesTarif = "Prezzario di prova";
    e->ScriviDatiGenerali();
    if (!e->SalvaDocumento()) state.SkipWithError("save failed");
    e->ChiudiDocumento();
    e.reset();
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    picco = std::max(picco, PiccoMemoria());
  }
  Riporta(state, "XQXE", file, picco, secondi);
}
BENCHMARK(BM_ExportXQXE)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportQXE(benchmark::State& state) {
  const long voci = state.range(0);
  ProprietarioExportStandard form;
  const std::string file = Cartella() + "Bench.qxe";
  long picco = 0;
  double secondi = 0;
  for (auto _ : state) {
    std::remove(file.c_str());
    AzzeraPicco();
    const auto inizio = std::chrono::steady_clock::now();
    TExportQXE e(&form);
    e.PathRisultato = Cartella();
    e.NomeRisultato = "Bench";
    if (!e.ApriDocumento(0, 0)) state.SkipWithError("open failed");
    for (long i = 0; i < voci; ++i) {
      if (i % 100 == 0) e.RecEP.IDCap = e.AggiungiCapitolo("Capitolo di prova " + std::to_string(i / 100));
      RiempiVoce(e, i);
      e.ScriviVoceEP(e.RecEP);
      RighiAnalisi(e, i);
    }
    e.ScriviDatiGenerali();
    e.ChiudiDocumento();
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    picco = std::max(picco, PiccoMemoria());
  }
  Riporta(state, "QXE", file, picco, secondi);
}
BENCHMARK(BM_ExportQXE)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tarivox

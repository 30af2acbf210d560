// Writing large price lists: every item with a two-row analysis, a chapter
// every hundred items, then the general data and the save. Reports the bytes
// written, the peak resident memory of the run (at most three times the
// file's size), the time against the smallest size (for ten times the items
// at most twelve times the time), and the time against a plain write of the
// same number of bytes to a file, timed in the same iteration, so that the
// figure holds on a busy machine (the XQXE writer within five times it for
// 100 000 items). The XQXE writer is timed with its items kept to the save
// and with its items written as they come.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "Platform/fileutil.h"
#include "Shared/core/exportqxe.h"
#include "Shared/core/exportxqxe.h"
#include "provabreve.h"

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

// The run's own folder, emptied and removed when the program ends.
class CartellaBench {
 public:
  CartellaBench() {
    char tmpl[] = "/tmp/tarivox-bench-XXXXXX";
    if (::mkdtemp(tmpl)) path_ = std::string(tmpl) + "/";
  }
  ~CartellaBench() {
    for (const char* f : {"Bench.XQXE", "Bench.qxe", "Piano.bin"}) std::remove((path_ + f).c_str());
    ::rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string Cartella() {
  static CartellaBench dir;
  return dir.Path();
}

// The reference: the same number of bytes written to a file in large blocks
// and put in place as the exporters put theirs (temporary file, sync,
// rename). Seconds taken.
double ScritturaPiana(long byte) {
  static const std::string blocco(1 << 20, 'x');
  const auto inizio = std::chrono::steady_clock::now();
  AtomicFile f(Cartella() + "Piano.bin");
  f.Open();
  for (long resto = byte; resto > 0; resto -= static_cast<long>(blocco.size()))
    f.Write(std::string_view(blocco).substr(0, static_cast<std::size_t>(std::min<long>(resto, blocco.size()))));
  f.Commit();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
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

// The times of the iterations of a run: the writer's and the plain write's.
// The fastest iteration of each is the one least disturbed by whatever else
// the machine runs, and the figures below are taken from it.
struct Tempi {
  double totale = 0;
  double minimo = 1e300;
  double pianoMinimo = 1e300;
  void Aggiungi(double scrittore, double piano) {
    totale += scrittore;
    minimo = std::min(minimo, scrittore);
    pianoMinimo = std::min(pianoMinimo, piano);
  }
};

// Counters of a run: bytes written and MB/s; peak memory against the file's
// size (over three times is an error); the time against the smallest size of
// the same benchmark (time_ratio; over 1.2 times the size ratio is an error,
// so 12 for ten times the items); the time against the plain write of the
// same bytes (over_plain_write; over massimoSuPiano is an error, when given,
// for the large runs).
void Riporta(benchmark::State& state, const std::string& nome, const std::string& file, long picco, const Tempi& t,
             double massimoSuPiano) {
  static std::map<std::string, std::pair<long, double>> primo;
  const long byte = DimensioneFile(file);
  auto [it, nuovo] = primo.try_emplace(nome, state.range(0), t.minimo);
  state.counters["bytes"] = static_cast<double>(byte);
  state.counters["MB_per_s"] = static_cast<double>(byte) / t.minimo / 1e6;
  state.counters["plain_MB_per_s"] = static_cast<double>(byte) / t.pianoMinimo / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(picco) / (1024.0 * 1024.0);
  const double suFile = byte > 0 ? static_cast<double>(picco) / static_cast<double>(byte) : 0;
  state.counters["peak_over_file"] = suFile;
  const double tempi = t.minimo / it->second.second;
  const double dimensioni = static_cast<double>(state.range(0)) / static_cast<double>(it->second.first);
  state.counters["time_ratio"] = tempi;
  state.counters["size_ratio"] = dimensioni;
  const double suPiano = t.minimo / t.pianoMinimo;
  state.counters["over_plain_write"] = suPiano;
  state.SetBytesProcessed(state.iterations() * byte);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The error hides the counters: its text carries the figure.
  std::string errore;
  if (suFile > 3) errore = "peak memory " + std::to_string(suFile) + " times the written file (at most 3)";
  if (dimensioni > 1 && tempi > 1.2 * dimensioni)
    errore = "time " + std::to_string(tempi) + " times the smallest size's for " + std::to_string(dimensioni) +
             " times the items";
  // Against the plain write only from 100 000 items on: on smaller files the
  // fixed costs of both (the sync above all) swing too much on a busy
  // machine for a limit to mean anything; the figure is still reported.
  if (massimoSuPiano > 0 && state.range(0) >= 100000 && suPiano > massimoSuPiano)
    errore = "time " + std::to_string(suPiano) + " times a plain write of the same bytes (at most " +
             std::to_string(massimoSuPiano) + ")";
  if (!errore.empty()) state.SkipWithError(errore.c_str());
}

// definitive: the writer gives its word that no item changes once handed
// over, so the items are written as they come.
void ExportXQXE(benchmark::State& state, bool definitive) {
  const long voci = state.range(0);
  ProprietarioExportStandard form;
  const std::string file = Cartella() + "Bench.XQXE";
  long picco = 0;
  Tempi tempi;
  for (auto _ : state) {
    std::remove(file.c_str());
    AzzeraPicco();
    const auto inizio = std::chrono::steady_clock::now();
    auto e = NuovoExportFormatoXQXE(&form, Cartella(), "Bench", "");
    if (!e->ApriDocumento(0, 0)) state.SkipWithError("open failed");
    if (definitive) e->VociDefinitive();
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
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    picco = std::max(picco, PiccoMemoria());
    state.PauseTiming();
    tempi.Aggiungi(secondi, ScritturaPiana(DimensioneFile(file)));
    state.ResumeTiming();
  }
  Riporta(state, definitive ? "XQXE definitive" : "XQXE", file, picco, tempi, 5);
}
void BM_ExportXQXE(benchmark::State& state) { ExportXQXE(state, false); }
void BM_ExportXQXEVociDefinitive(benchmark::State& state) { ExportXQXE(state, true); }
BENCHMARK(BM_ExportXQXE)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(tarivox::bench::Iterazioni<5>);
BENCHMARK(BM_ExportXQXEVociDefinitive)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(tarivox::bench::Iterazioni<5>);

void BM_ExportQXE(benchmark::State& state) {
  const long voci = state.range(0);
  ProprietarioExportStandard form;
  const std::string file = Cartella() + "Bench.qxe";
  long picco = 0;
  Tempi tempi;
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
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    picco = std::max(picco, PiccoMemoria());
    state.PauseTiming();
    tempi.Aggiungi(secondi, ScritturaPiana(DimensioneFile(file)));
    state.ResumeTiming();
  }
  Riporta(state, "QXE", file, picco, tempi, 0);
}
BENCHMARK(BM_ExportQXE)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(tarivox::bench::Iterazioni<5>);

}  // namespace
}  // namespace tarivox

// A whole conversion of a Bergamo-shaped folder (code layout, levels, price
// records, items) at two sizes: each item looks its price record and its
// levels up, so the time per item must not grow with the size of the list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "IT/WCCIAABergamo95.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox;

// One folder per process and per size, so the two sizes' files never share a name and a run never
// reads another process's files.
fs::path Cartella(long voci) {
  fs::path d = fs::temp_directory_path() / ("tarivox-bench-bergamo-" + std::to_string(getpid())) /
               std::to_string(voci);
  fs::create_directories(d);
  return d;
}

// Seven-digit codes cut 2, 2, 3: a super-chapter every 10000 items, a
// chapter every 1000, a sub-chapter and a heading every 10.
std::string Sorgente(long voci) {
  // Each size is written once per process; the second run of the same size gets the same folder
  // path back without touching the disk.
  static std::map<long, std::string> fatte;
  if (auto it = fatte.find(voci); it != fatte.end()) return it->second;
  fs::path d = Cartella(voci);
  // The layout file holds the widths 2, 2 and 3 of the code's parts, then two further values.
  std::ofstream(d / "CODI.DAT", std::ios::binary) << "2\r\n2\r\n3\r\n0\r\n46\r\n";
  std::ofstream capi(d / "CAPI.DAT", std::ios::binary), rife(d / "RIFE.DAT", std::ios::binary),
      spar(d / "SPAR.DAT", std::ios::binary), prez(d / "PREZ.DAT", std::ios::binary),
      vociF(d / "VOCI.DAT", std::ios::binary);
  auto codice = [](long i) {
    char b[16];
    // For i = 12345: 12345 / 10000 % 100 = 1 gives "01", 12345 / 100 % 100 = 23 gives "23", 12345
    // % 100 * 10 = 450 gives "450", so the code is "0123450"; the last part is always a multiple
    // of ten.
    std::snprintf(b, sizeof b, "%02ld%02ld%03ld", i / 10000 % 100, i / 100 % 100, i % 100 * 10);
    return std::string(b);
  };
  for (long i = 0; i < voci; ++i) {
    std::string c = codice(i);
    std::string p0 = c.substr(0, 2), p1 = c.substr(2, 2), p2 = c.substr(4, 3);
    if (i % 10000 == 0) capi << "'" << p0 << "','Opere " << i << "'\r\n";
    // A level record is written whenever its part of the code changes: the first part every 10000
    // items, the second every 100 and the third every 10.
    if (i % 100 == 0) rife << "'" << p0 << "','" << p1 << "','Capitolo " << i << "'\r\n";
    if (i % 10 == 0) {
      spar << "'" << p0 << "','" << p1 << "','" << p2 << "','Sottocapitolo " << i << "'\r\n";
      // Every tenth item also gets a group line marked 'P', with the same code, before its own 'V'
      // line.
      vociF << "'" << c << "','P','Lavorazioni del gruppo " << i << "'\r\n";
    }
    prez << "'" << c << "','m\xB2',,,'" << 1000 + i % 997 << "','" << 2000 + i % 991 << "'\r\n";
    vociF << "'" << c << "','V','Voce di elenco prezzi numero " << i << " con descrizione estesa'\r\n";
  }
  // The streams are closed when this function returns, before the caller reads the folder.
  return fatte[voci] = d.string();
}

void BM_ConversioneBergamo95(benchmark::State& state) {
  long voci = state.range(0);
  std::string sorgente = Sorgente(voci);
  SetMessageSink([](const std::string&, const std::string&, unsigned) { return id::OK; });
  for (auto _ : state) {
    // Built inside the loop, so every timed pass includes loading the substitution tables and
    // opening a fresh document named "uscita" in the source folder.
    ProprietarioExportStandard proprietario;
    proprietario.CaricaTabSostituzioni();
    TExportFormatoXQXE exp(&proprietario);
    exp.PathRisultato = sorgente + "/";
    exp.NomeRisultato = "uscita";
    exp.FileSorgente = sorgente;
    ContestoConversione ctx;
    EsitoConversione esito = EseguiConversioneExport(
        exp, 0, 0,
        [&] { LeggiPrezzarioCCIAABergamo95(OpzioniCCIAABergamo95{"verona"}, sorgente, exp, ctx); }, ctx);
    // A failed conversion marks the run as skipped rather than stopping the process.
    if (esito != EsitoConversione::Riuscita) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(ctx.VociScritte());
  }
  state.SetItemsProcessed(state.iterations() * voci);
  // The item count divided by the time, then inverted: the time spent per item.
  state.counters["ns_per_voce"] = benchmark::Counter(
      static_cast<double>(voci) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(voci);
}
// The two sizes are fitted to a linear curve.
BENCHMARK(BM_ConversioneBergamo95)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

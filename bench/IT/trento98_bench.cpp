// A Trento 1998 list whose one article's description runs over thousands of
// continuation and bullet lines, converted whole (reader, XQXE exporter,
// save) at two sizes: the text grows by each line, so the time per line must
// not grow with the length of the description.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "IT/WTrento98.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox;

// Made afresh on each call: the cleaning at exit may run after the
// function's statics are gone.
fs::path Cartella() {
  const fs::path d = fs::temp_directory_path() / ("tarivox-bench-trento98-" + std::to_string(getpid()));
  fs::create_directories(d);
  return d;
}

// A super-chapter, a chapter, one article heading (four code parts: every
// line after it is its description) with `righe` lines of text, every third
// one a bullet, a dash now and then; then its two items.
std::string Sorgente(long righe) {
  static std::map<long, std::string> fatte;
  if (auto it = fatte.find(righe); it != fatte.end()) return it->second;
  const std::string path = (Cartella() / ("trento98-" + std::to_string(righe) + ".txt")).string();
  std::ofstream f(path, std::ios::binary);
  f << "A\tOPERE EDILI\r\nB.72\tMurature\r\nB.72.64.27\tMuratura di mattoni pieni\r\n";
  for (long i = 0; i < righe; ++i) {
    if (i % 3 == 2)
      f << "\xB7\tspessore " << i << " cm\r\n";
    else if (i % 50 == 49)
      f << "-\tcon malta " << i << "\r\n";
    else
      f << "riga di testo numero " << i << "\r\n";
  }
  f << "B.72.64.27.1\t in malta bastarda\t\tm\xB3\t150.000\t77,47\r\n";
  f << "B.72.64.27.2\t in malta di cemento\t\tm\xB3\t160.000\t82,63\r\n";
  return fatte[righe] = path;
}

void BM_DescrizioneLungaTrento98(benchmark::State& state) {
  const long righe = state.range(0);
  const std::string sorgente = Sorgente(righe);
  SetMessageSink([](const std::string&, const std::string&, unsigned) { return id::OK; });
  OpzioniTrento98 o;
  o.Lire = false;
  o.Sintetica = state.range(1) != 0;
  for (auto _ : state) {
    ProprietarioExportStandard proprietario;
    proprietario.CaricaTabSostituzioni();
    TExportFormatoXQXE exp(&proprietario);
    exp.PathRisultato = Cartella().string() + "/";
    exp.NomeRisultato = "uscita";
    exp.FileSorgente = sorgente;
    ContestoConversione ctx;
    const EsitoConversione esito =
        EseguiConversioneExport(exp, 0, 0, [&] { LeggiPrezzarioTrento98(o, sorgente, exp, ctx); }, ctx);
    if (esito != EsitoConversione::Riuscita) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(ctx.VociScritte());
  }
  state.counters["ns_per_riga"] = benchmark::Counter(static_cast<double>(righe) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(righe);
}
// Without and with "Crea Sintetica", which keeps a third text of the lines.
BENCHMARK(BM_DescrizioneLungaTrento98)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

// The generated lists go with the process.
struct Pulizia {
  ~Pulizia() {
    std::error_code e;
    fs::remove_all(fs::temp_directory_path() / ("tarivox-bench-trento98-" + std::to_string(getpid())), e);
  }
} pulizia;

}  // namespace

// A whole run of a Turin-shaped list at two sizes, into its two QXE files:
// records are read line by line and written at once, so the time per item
// must not grow with the size of the list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "IT/WTorino.h"
#include "Platform/messagesink.h"
#include "Shared/core/WTarivox.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox;

fs::path Radice() { return fs::temp_directory_path() / ("tarivox-bench-torino-" + std::to_string(getpid())); }

// A group every ten sub-items; every other group is a material.
std::string Sorgente(long voci) {
  static std::map<long, std::string> fatte;
  if (auto it = fatte.find(voci); it != fatte.end()) return it->second;
  const fs::path d = Radice() / std::to_string(voci);
  fs::create_directories(d);
  std::ofstream f(d / "PREZZI.TO", std::ios::binary);
  for (long i = 0; i < voci; ++i) {
    char g[8], s[8];
    std::snprintf(g, sizeof g, "%03ld", i / 10 % 1000);
    std::snprintf(s, sizeof s, "%03ld", i % 10);
    const std::string k = (i / 10 % 2 ? "P" : "A") + std::to_string(10 + i / 10000 % 90);
    if (i % 10 == 0)
      f << k << g << " 000\r\nGRUPPO  " << i << "\r\nDescrizione del gruppo di ter-\r\nmine\r\n\r\n0\r\n01.01.1991\r\n";
    f << k << g << " " << s << " A\r\nVoce " << i << "\r\nDescrizione estesa della voce\r\nsu due righe\r\nm2\r\n"
      << 1000 + i % 997 << "\r\n01.01.1991\r\n";
  }
  return fatte[voci] = (d / "PREZZI.TO").string();
}

void BM_ConversioneTorino(benchmark::State& state) {
  const long voci = state.range(0);
  const std::string sorgente = Sorgente(voci);
  const std::string cartella = fs::path(sorgente).parent_path().string() + "/";
  SetMessageSink([](const std::string&, const std::string&, unsigned) { return id::OK; });
  for (auto _ : state) {
    ProprietarioExportStandard proprietario;
    proprietario.CaricaTabSostituzioni();
    ContestoConversione ctx;
    RichiestaLettura r{"Listini CITTA' di TORINO", sorgente, {{"materiali", "si"}}};
    if (EseguiTorino(r, DestinazioneDocumento{cartella, "uscita", &proprietario}, ctx) != EsitoConversione::Riuscita)
      state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(ctx.VociScritte());
  }
  state.SetItemsProcessed(state.iterations() * voci);
  state.counters["ns_per_voce"] = benchmark::Counter(
      static_cast<double>(voci) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(voci);
}
BENCHMARK(BM_ConversioneTorino)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The generated lists go with the process.
struct Pulizia {
  ~Pulizia() {
    std::error_code e;
    fs::remove_all(Radice(), e);
  }
} pulizia;

}  // namespace

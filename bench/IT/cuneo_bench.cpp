// A whole conversion of a Cuneo-shaped source (reader, XQXE exporter, save)
// at two sizes; the time per line must not grow with the size of the source.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "IT/WCCIAACuneo.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox;

// Made afresh on each call: the cleaning at exit may run after the
// function's statics are gone.
fs::path Cartella() {
  const fs::path d = fs::temp_directory_path() / ("tarivox-bench-it-" + std::to_string(getpid()));
  fs::create_directories(d);
  return d;
}

// Lines as the chamber's file has them: a chapter now and then, sub-chapters,
// items with prices, descriptions continued by "segue..." and taken up by
// their sub-items, with a new second code part (a super-chapter) every few
// hundred lines.
std::string Sorgente(long righe) {
  static std::map<long, std::string> fatte;
  auto it = fatte.find(righe);
  if (it != fatte.end()) return it->second;
  std::string path = (Cartella() / ("cuneo-" + std::to_string(righe) + ".txt")).string();
  std::ofstream f(path, std::ios::binary);
  f << "Capitolo\tGruppo\tVoce\tArt.\tSub\tDescrizione\tU.M.\tPrezzo\r\n";
  for (long i = 0; i < righe; ++i) {
    std::string f1 = "G" + std::to_string(i / 400);
    std::string f2 = std::to_string(i / 40 % 100);
    // Lines 2 to 6 of each block are one article: its description, the
    // line that goes on with it and its sub-items, which take it up.
    std::string f3 = std::to_string(i % 40 >= 2 && i % 40 <= 6 ? 12 : i % 40 + 10);
    switch (i % 40) {
      case 0: f << "\t\t\t\t\tOPERE " << i / 400 << " - Capitolo " << i / 40 << "\r\n"; break;
      case 1: f << "01\t" << f1 << "\t" << f2 << "\tA\t\tSottocapitolo " << i << "\t\t\r\n"; break;
      case 2:
        f << "01\t" << f1 << "\t" << f2 << "\t" << f3 << "\t\tLavorazione di prova numero " << i
          << "\tsegue\x85\t\t\r\n";
        break;
      case 3: f << "01\t" << f1 << "\t" << f2 << "\t" << f3 << "\t\tcontinuazione del testo\t\t0\r\n"; break;
      case 4: case 5: case 6:
        f << "01\t" << f1 << "\t" << f2 << "\t" << f3 << "\t" << char('a' + i % 40 - 4) << "\tmisura " << i
          << "\tm\xB2\t1.234,5" << i % 10 << "\r\n";
        break;
      default:
        f << "01\t" << f1 << "\t" << f2 << "\t" << f3 << "\t\tVoce di elenco prezzi numero " << i
          << " con descrizione estesa del lavoro\tm\xB3\t" << i % 1000 << "," << i % 100 << "\r\n";
    }
  }
  return fatte[righe] = path;
}

void BM_ConversioneCuneo(benchmark::State& state) {
  long righe = state.range(0);
  std::string sorgente = Sorgente(righe);
  SetMessageSink([](const std::string&, const std::string&, unsigned) { return id::OK; });
  for (auto _ : state) {
    // Each conversion writes a new document, as a user's usually does: the
    // one before is removed, and the disk's work for that done, untimed.
    state.PauseTiming();
    std::error_code nessuno;
    fs::remove(Cartella() / "uscita.XQXE", nessuno);
    ::sync();
    state.ResumeTiming();
    ProprietarioExportStandard proprietario;
    proprietario.CaricaTabSostituzioni();
    TExportFormatoXQXE exp(&proprietario);
    exp.PathRisultato = Cartella().string() + "/";
    exp.NomeRisultato = "uscita";
    exp.FileSorgente = sorgente;
    ContestoConversione ctx;
    EsitoConversione esito = EseguiConversioneExport(
        exp, 0, 0, [&] { LeggiPrezzarioCCIAACuneo(OpzioniCCIAACuneo{}, sorgente, exp, ctx); }, ctx);
    if (esito != EsitoConversione::Riuscita) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(ctx.VociScritte());
  }
  state.SetItemsProcessed(state.iterations() * righe);
  state.counters["ns_per_riga"] = benchmark::Counter(
      static_cast<double>(righe) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(righe);
}
BENCHMARK(BM_ConversioneCuneo)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// An exporter that only counts, to time the reader apart from the document.
class ExportConta : public TExportLivelli {
 public:
  ExportConta() : TExportLivelli(nullptr) {}
  long voci = 0, livelli = 0;
  bool ApriDocumento(std::int16_t, FlagsRicalcolo) override { return true; }
  bool SalvaDocumento() override { return true; }
  std::int32_t ScriviVoceEP(const TRecEP& r) override {
    benchmark::DoNotOptimize(r.DesEstesa.data());
    return static_cast<std::int32_t>(++voci + 1);
  }
  void ScriviDatiGeneraliAnalisi() override {}
  void ScriviRigoAnalisi() override {}
  void ScriviDatiGenerali() override {}
  void ScriviVoceComputo() override {}
  void AnnullaDocumento() override {}
  void ChiudiDocumento() override {}
  std::int32_t Livello(const std::string&, const std::string&, const std::string&) {
    return static_cast<std::int32_t>(++livelli);
  }
  std::int32_t AggiungiSuperCapitolo(const std::string& c, const std::string& s, const std::string& e) override {
    return Livello(c, s, e);
  }
  std::int32_t AggiungiCapitolo(const std::string& c, const std::string& s, const std::string& e) override {
    return Livello(c, s, e);
  }
  std::int32_t AggiungiSubCapitolo(const std::string& c, const std::string& s, const std::string& e) override {
    return Livello(c, s, e);
  }
  std::int32_t AggiungiSuperCategoria(const std::string& c, const std::string& s, const std::string& e) override {
    return Livello(c, s, e);
  }
  std::int32_t AggiungiCategoria(const std::string& c, const std::string& s, const std::string& e) override {
    return Livello(c, s, e);
  }
  std::int32_t AggiungiSubCategoria(const std::string& c, const std::string& s, const std::string& e) override {
    return Livello(c, s, e);
  }
  RecSupCap* UltimoSuperCapitolo() override { return nullptr; }
  RecCap* UltimoCapitolo() override { return nullptr; }
  void ImpostaValoreDG(ElementoDG, const std::string&, const std::string&) override {}
  void NuovaVoceComputo() override {}
};

void BM_LetturaCuneo(benchmark::State& state) {
  long righe = state.range(0);
  std::string sorgente = Sorgente(righe);
  for (auto _ : state) {
    ExportConta exp;
    ContestoConversione ctx;
    LeggiPrezzarioCCIAACuneo(OpzioniCCIAACuneo{}, sorgente, exp, ctx);
    benchmark::DoNotOptimize(exp.voci);
  }
  state.SetItemsProcessed(state.iterations() * righe);
  state.counters["ns_per_riga"] = benchmark::Counter(
      static_cast<double>(righe) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(righe);
}
BENCHMARK(BM_LetturaCuneo)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The generated sources and the documents written go with the process.
struct Pulizia {
  ~Pulizia() {
    std::error_code e;
    fs::remove_all(fs::temp_directory_path() / ("tarivox-bench-it-" + std::to_string(getpid())), e);
  }
} pulizia;

}  // namespace

// What a run through the window costs beyond the run itself: the same
// Cuneo-shaped source converted by the reader and the exporter alone (as the
// test driver runs it) and through the converter form, with its progress
// bar, item counter and cancel checks, offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <string>

#include "IT/WCCIAACuneo.h"
#include "IT/forms/WCCIAACuneo.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/forms/WTarivox.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "provabreve.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox;

fs::path Cartella() {
  // Built and created once; later calls return the same path.
  static fs::path p = [] {
    fs::path d = fs::temp_directory_path() / ("tarivox-bench-finestra-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return p;
}

// Items with prices under a chapter and a sub-chapter every few hundred lines.
std::string Sorgente(long righe) {
  const std::string path = (Cartella() / ("cuneo-" + std::to_string(righe) + ".txt")).string();
  // A size already written in this process is reused from the disk.
  if (fs::exists(path)) return path;
  std::ofstream f(path, std::ios::binary);
  f << "Capitolo\tGruppo\tVoce\tArt.\tSub\tDescrizione\tU.M.\tPrezzo\r\n";
  // Each block of 40 lines opens with a chapter line whose code fields are empty, then a
  // sub-chapter, then 38 items whose article number is i % 40 + 10, from 12 to 49.
  for (long i = 0; i < righe; ++i) {
    const std::string f1 = "G" + std::to_string(i / 400), f2 = std::to_string(i / 40 % 100),
                      f3 = std::to_string(i % 40 + 10);
    if (i % 40 == 0)
      f << "\t\t\t\t\tOPERE " << i / 400 << " - Capitolo " << i / 40 << "\r\n";
    else if (i % 40 == 1)
      f << "01\t" << f1 << "\t" << f2 << "\tA\t\tSottocapitolo " << i << "\t\t\r\n";
    else
      f << "01\t" << f1 << "\t" << f2 << "\t" << f3 << "\t\tVoce di elenco prezzi numero " << i
        << " con descrizione estesa del lavoro\tm\xB3\t" << i % 1000 << "," << i % 100 << "\r\n";
  }
  return path;
}

QApplication& App() {
  // Static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char nome[] = "bench_finestra";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = [] {
    // Set before the application exists, since the platform is chosen when it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

void BM_CuneoDriver(benchmark::State& state) {
  const std::string sorgente = Sorgente(state.range(0));
  SetMessageSink([](const std::string&, const std::string&, unsigned) { return id::OK; });
  long voci = 0;
  for (auto _ : state) {
    ProprietarioExportStandard proprietario;
    proprietario.CaricaTabSostituzioni();
    TExportFormatoXQXE exp(&proprietario);
    exp.PathRisultato = Cartella().string() + "/";
    exp.NomeRisultato = "driver";
    exp.FileSorgente = sorgente;
    ContestoConversione ctx;
    if (EseguiConversioneExport(exp, 0, 0, [&] { LeggiPrezzarioCCIAACuneo(OpzioniCCIAACuneo{}, sorgente, exp, ctx); },
                                ctx) != EsitoConversione::Riuscita)
      state.SkipWithError("conversion failed");
    // Overwritten on every pass, so the counter below reports the last pass's item count.
    voci = ctx.VociScritte();
  }
  state.counters["voci"] = static_cast<double>(voci);
}

void BM_CuneoFinestra(benchmark::State& state) {
  // The application must exist before any widget is made.
  App();
  const std::string sorgente = Sorgente(state.range(0));
  SetMessageSink([](const std::string&, const std::string&, unsigned) { return id::OK; });
  QString esito;
  // Result messages are caught into the string instead of shown; the previous handler is given
  // back and put back after the loop.
  const auto box = ImpostaBoxRisultato([&](QWidget*, const QString& testo, const std::optional<ColoriForm>&) { esito = testo; });
  for (auto _ : state) {
    TWinCCIAACuneo f(nullptr, "Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO");
    f.show();
    // Pending events are handled before the fields are filled.
    QApplication::processEvents();
    f.EdtFileToConv->setText(QString::fromStdString(sorgente));
    f.EdtPathCalcora->setText(QString::fromStdString(Cartella().string() + "/"));
    f.EdtFileResult->setText(QStringLiteral("finestra"));
    f.BtnAvanti->click();  // to the conversion page
    f.BtnAvanti->click();  // the run
    // Only the first five characters of the success text are compared.
    if (!esito.startsWith(QTesto(TestoConversioneRiuscitaXQXE(false, "")).left(5)))
      state.SkipWithError("conversion failed");
  }
  ImpostaBoxRisultato(box);
}

// 300 000 rows; a short run reads 3 000.
const long kRighe = tarivox::bench::ProvaBreve() ? 3000 : 300000;
BENCHMARK(BM_CuneoDriver)->Arg(kRighe)->Unit(benchmark::kMillisecond)->Apply(tarivox::bench::Iterazioni<3>);
BENCHMARK(BM_CuneoFinestra)->Arg(kRighe)->Unit(benchmark::kMillisecond)->Apply(tarivox::bench::Iterazioni<3>);

}  // namespace

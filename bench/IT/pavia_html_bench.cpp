// Whole conversions of the Pavia chamber's web pages (the 2013 page and the
// older 2012 one: scanner, row builder, XQXE exporter, save) at two sizes;
// the time per row must not grow with the size of the page, which is read
// once and walked in place.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "IT/WPavia.h"
#include "IT/WPavia2013_2.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox;

// The pages and documents of this run, removed when it ends.
struct Cartella {
  // Named after the process id, so runs side by side never share files.
  fs::path p = fs::temp_directory_path() / ("tarivox-bench-pavia-" + std::to_string(getpid()));
  Cartella() { fs::create_directories(p); }
  ~Cartella() {
    std::error_code ec;
    // Errors are ignored, so a failed removal at exit throws nothing.
    fs::remove_all(p, ec);
  }
};
const fs::path& Lavoro() {
  // Made on first use and destroyed at exit, which removes the folder with every page and document
  // in it.
  static Cartella c;
  return c.p;
}

// A chapter every 100 rows, a parent every 10 with nine children.
std::string Codice(long i) {
  char b[48];
  std::snprintf(b, sizeof b, "E%ld.%ld.%ld", i / 10000 + 1, i / 100 % 100 + 1, i / 10 % 10 + 1);
  std::string c = b;
  if (i % 100 == 0) return "E" + std::to_string(i / 10000 + 1) + "." + std::to_string(i / 100 % 100 + 1);
  if (i % 10 == 0) return c;
  return c + "." + std::to_string(i % 10);
}

std::string Pagina2013(long righe) {
  static std::map<long, std::string> fatte;
  // Each size is written once per process and its path reused.
  if (auto it = fatte.find(righe); it != fatte.end()) return it->second;
  const fs::path f = Lavoro() / ("pavia2013-" + std::to_string(righe) + ".html");
  std::ofstream o(f, std::ios::binary);
  o << "<HTML><BODY><TABLE><TBODY>\r\n";
  for (long i = 0; i < righe; ++i) {
    const std::string c = Codice(i);
    const bool voce = i % 10 != 0;
    // One table row per code: the code with an anchor, the description, the unit and the price;
    // chapters and parents have non-breaking spaces for unit and price.
    o << "<TR>\r\n<TD>" << c << "<A NAME=\"aCod" << c << "\"></A></TD>\r\n<TD>"
      << (i % 100 == 0 ? "OPERE MURARIE in genere" : voce ? "spessore della muratura in cm" : "Muratura in mattoni")
      << "</TD>\r\n<TD align=\"center\">" << (voce ? "m&#178;" : "&nbsp;") << "</TD>\r\n<TD align=\"right\">"
      << (voce ? "1.234,56" : "&nbsp;") << "</TD>\r\n</TR>\r\n";
  }
  o << "</TBODY></TABLE></BODY></HTML>\r\n";
  return fatte[righe] = f.string();
}

std::string Pagina2012(long righe) {
  static std::map<long, std::string> fatte;
  if (auto it = fatte.find(righe); it != fatte.end()) return it->second;
  const fs::path f = Lavoro() / ("pavia2012-" + std::to_string(righe) + ".html");
  std::ofstream o(f, std::ios::binary);
  auto nobr = [](const std::string& t) { return "<td><nobr>" + t + "</nobr></td>"; };
  // The older page opens with a header row of column names, each cell wrapped in nobr.
  o << "<html><body><table>\r\n<tr>" << nobr("CODICE") << nobr("DESCRIZIONE") << nobr("U.M.") << nobr("PREZZO")
    << "</tr>\r\n";
  for (long i = 0; i < righe; ++i) {
    const std::string c = Codice(i);
    const bool voce = i % 10 != 0;
    o << "<tr>" << nobr(c);
    if (i % 100 == 0)
      o << "<td><span>OPERE MURARIE</span><span>in genere</span></td></tr>\r\n<tr>" << nobr("&nbsp;")
        << nobr("&nbsp;");
    else
      o << nobr(voce ? "spessore della muratura in cm" : "Muratura in mattoni") << nobr(voce ? "m\xC2\xB2" : "&nbsp;")
        << nobr(voce ? "1.234,56" : "(Euro&nbsp;)");
    o << "</tr>\r\n";
  }
  o << "</table></body></html>\r\n";
  return fatte[righe] = f.string();
}

// Shared by both pages; the caller's function chooses the reader.
void Converti(benchmark::State& state, const std::string& sorgente,
              const std::function<void(const std::string&, TExportLivelli&, ContestoConversione&)>& leggi) {
  SetMessageSink([](const std::string&, const std::string&, unsigned) { return id::OK; });
  for (auto _ : state) {
    ProprietarioExportStandard proprietario;
    proprietario.CaricaTabSostituzioni();
    // Set after the standard tables are loaded, for both readers, the 2012 one included.
    proprietario.TabSostituzioni0 = TabSostituzioniPavia2013_2();
    TExportFormatoXQXE exp(&proprietario);
    exp.PathRisultato = Lavoro().string() + "/";
    exp.NomeRisultato = "uscita";
    exp.FileSorgente = sorgente;
    ContestoConversione ctx;
    EsitoConversione esito =
        EseguiConversioneExport(exp, 0, 0, [&] { leggi(sorgente, exp, ctx); }, ctx);
    if (esito != EsitoConversione::Riuscita) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(ctx.VociScritte());
  }
  // Read after the loop, as the size is only needed for the counters.
  const long righe = state.range(0);
  state.SetItemsProcessed(state.iterations() * righe);
  // The row count divided by the time, then inverted: the time spent per row.
  state.counters["ns_per_riga"] = benchmark::Counter(static_cast<double>(righe) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(righe);
}

void BM_ConversionePavia2013(benchmark::State& state) {
  // The page is made, or found in the cache, before timing starts.
  Converti(state, Pagina2013(state.range(0)), [](const std::string& s, TExportLivelli& e, ContestoConversione& c) {
    LeggiPrezzarioPavia2013_2(OpzioniPavia2013_2{}, s, e, c);
  });
}
// Linear fit over the two sizes, in milliseconds.
BENCHMARK(BM_ConversionePavia2013)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ConversionePavia2012(benchmark::State& state) {
  // Same loop as the 2013 page, with the older page and its reader.
  Converti(state, Pagina2012(state.range(0)), [](const std::string& s, TExportLivelli& e, ContestoConversione& c) {
    LeggiPrezzarioPavia(OpzioniPavia{}, s, e, c);
  });
}
BENCHMARK(BM_ConversionePavia2012)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

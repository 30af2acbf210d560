// A whole conversion of an STR bill of quantities at two sizes: every bill
// line finds its item, the item's ancestors and chapters, its class prices
// and its categories, so the time per line must not grow with the bill.
// The tables come from the SQLite test backend, whose reading of a table
// takes most of the time at both sizes.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "IT/WSTRLin32SoftXML.h"
#include "Platform/messagesink.h"
#include "Platform/tables/tablesource.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"

namespace {

using namespace tarivox;

// An EPU of `voci` items in groups of 10 under chapters of 1000, a bill line
// per item (every tenth line reusing an earlier item) with three measurement
// rows, lots of 1000 lines, parcels of 100, works parts of 10.
std::string Script(long voci) {
  std::string s =
      "CREATE TABLE W1_COMPUTI (CODICE TEXT, EPUCOR TEXT); INSERT INTO W1_COMPUTI VALUES ('1', '1');"
      "CREATE TABLE W1_UME1 (CODICE TEXT, DESCR TEXT, DECIMALI INTEGER); INSERT INTO W1_UME1 VALUES ('MQ', 'm2', 2);"
      "CREATE TABLE W1_CLE1 (CODICE TEXT, DESCR TEXT); INSERT INTO W1_CLE1 VALUES ('R', 'Ribassato');"
      "CREATE TABLE W1_EPU1 (CODICE TEXT, CODICEPAD TEXT, LIVELLO INTEGER, SUCCINTA TEXT, BREVE TEXT, ESTESA TEXT, "
      "UM TEXT, PREZZO REAL, VALIDITA DATETIME, QH REAL, PERC_INCIDENZA REAL, PERC_SICUREZZA REAL);"
      "CREATE TABLE W1_PRE1 (ARTICOLO TEXT, CLASSE TEXT, PREZZO REAL);"
      "CREATE TABLE W1_CMP1 (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, ARTICOLO TEXT, MISURE REAL, "
      "DATA DATETIME);"
      "CREATE TABLE W1_MIS1 (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, SERIALE INTEGER, RIGA INTEGER, "
      "COMMENTO TEXT, SIMILI TEXT, LUNGHEZZA TEXT, ALTEZZA TEXT, SPESSORE TEXT, TIPOCOM INTEGER);"
      "CREATE TABLE W1_LOT1 (CODICE TEXT, DESCR TEXT); CREATE TABLE W1_MAP1 (CODICE TEXT, DESCR TEXT);"
      "CREATE TABLE W1_OPE1 (CODICE TEXT, DESCR TEXT);";
  auto n = [](long i) { return std::to_string(i); };
  for (long i = 0; i < voci; ++i) {
    const std::string cap = n(i / 1000), gruppo = cap + "." + n(i / 10 % 100), voce = gruppo + "." + n(i % 10);
    const std::string pad = std::string(8 - std::min<size_t>(8, n(i).size()), '0') + n(i);
    if (i % 1000 == 0)
      s += "INSERT INTO W1_EPU1 VALUES ('" + cap + "', '" + pad + "', 0, 'CAP " + cap + "', 'Cap', 'Capitolo " + cap +
           "', '', 0, NULL, 0, 0, 0);";
    if (i % 10 == 0)
      s += "INSERT INTO W1_EPU1 VALUES ('" + gruppo + "', '" + pad + "a', 1, 'Gruppo', 'Gruppo', 'Gruppo " + gruppo +
           "', '', 0, NULL, 0, 0, 0);";
    s += "INSERT INTO W1_EPU1 VALUES ('" + voce + "', '" + pad + "b', 2, 'Voce', 'Voce', 'Voce di elenco " + voce +
         "', 'MQ', 12.5, '2006-01-01', 0, 0, 1);";
    s += "INSERT INTO W1_PRE1 VALUES ('" + voce + "', 'R', 11);";
    const std::string lotto = "L" + n(i / 1000), mappale = "P" + n(i / 100), opera = "O" + n(i / 10);
    const std::string articolo = i % 10 == 9 ? cap + "." + n(i / 10 % 100) + ".0" : voce;
    s += "INSERT INTO W1_CMP1 VALUES ('" + lotto + "', '" + mappale + "', '" + opera + "', " + n(i) + ", '" +
         articolo + "', 1, '2006-10-02');";
    for (int r = 1; r <= 3; ++r)
      s += "INSERT INTO W1_MIS1 VALUES ('" + lotto + "', '" + mappale + "', '" + opera + "', " + n(i) + ", 1, " +
           n(r) + ", 'Riga', '1', '2,5', '30%', '', " + (r == 3 ? "5" : "0") + ");";
    if (i % 1000 == 0) s += "INSERT INTO W1_LOT1 VALUES ('" + lotto + "', 'Lotto');";
    if (i % 100 == 0) s += "INSERT INTO W1_MAP1 VALUES ('" + mappale + "', 'Mappale');";
    if (i % 10 == 0) s += "INSERT INTO W1_OPE1 VALUES ('" + opera + "', 'Opera');";
  }
  return s;
}

TableSource& Database(long voci) {
  static std::map<long, std::unique_ptr<TableSource>> fatti;
  auto& db = fatti[voci];
  if (!db) db = OpenSqliteScript(Script(voci));
  return *db;
}

void BM_ComputoSTR(benchmark::State& state) {
  const long voci = state.range(0);
  TableSource& db = Database(voci);
  const DocumentiSTR documenti = ElencaDocumentiSTR(db, nullptr);
  OpzioniSTR o;
  o.ramo = RamoSTR::Lavori;
  // The bill as the form's tree names it.
  if (documenti.computi.empty()) {
    state.SkipWithError("the database lists no bill");
    return;
  }
  o.documento = TestoNodo(documenti.computi.front());
  o.livelli[0] = o.livelli[1] = true;
  o.superCapitolo = 1;
  o.capitolo = 2;
  o.prezzi = {"R"};
  SetMessageSink([](const std::string&, const std::string&, unsigned) { return id::OK; });
  for (auto _ : state) {
    ProprietarioExportStandard proprietario;
    TExportFormatoXQXE exp(&proprietario);
    exp.PathRisultato = "/nonexistent-folder/";
    exp.NomeRisultato = "uscita";
    ContestoConversione ctx;
    // The document is read and built; the save is not what is measured.
    exp.ApriDocumento(1, 0);
    LeggiDocumentoSTR(o, db, documenti, exp, ctx);
    exp.ChiudiDocumento();
    benchmark::DoNotOptimize(ctx.VociScritte());
  }
  state.SetItemsProcessed(state.iterations() * voci);
  state.SetComplexityN(voci);
}
BENCHMARK(BM_ComputoSTR)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

// The fragments a drag of an item with its analysis hands over: one EPARItem
// for every row of the analysis, each naming the row's own component.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ES/bc3frammenti.h"
#include "ES/bc3loader.h"
#include "Platform/tarivoxerror.h"
#include "support/testsupport.h"

using namespace tarivox;

namespace {

DatabaseBC3 Elabora(const std::string& testo) {
  return ElaboraBC3("~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n" + testo, {}, ControlloCaricamento{});
}

// The dragged item's element (the one marked as shown) and its analysis rows.
std::string ElementoEvidenziato(const std::string& frammento) {
  const size_t i = frammento.find("<IsEvidenziato>-1</IsEvidenziato>");
  if (i == std::string::npos) return {};
  const size_t inizio = frammento.rfind("<EPItem ", i);
  const size_t fine = frammento.find("</EPItem>", i);
  return frammento.substr(inizio, fine - inizio);
}

size_t Conta(const std::string& s, const std::string& cosa) {
  size_t n = 0;
  for (size_t p = s.find(cosa); p != std::string::npos; p = s.find(cosa, p + 1)) ++n;
  return n;
}

// The code of the EPItem whose ID the row names.
std::string CodiceDi(const std::string& frammento, const std::string& id) {
  const size_t i = frammento.find("<EPItem ID=\"" + id + "\">");
  if (i == std::string::npos) return "(nessuno)";
  const size_t t = frammento.find("<Tariffa>", i) + 9;
  return frammento.substr(t, frammento.find("</Tariffa>", t) - t);
}

// Tariffa of the item each EPARItem of the dragged item names, in order.
std::vector<std::string> ComponentiRighe(const std::string& frammento) {
  std::vector<std::string> v;
  const std::string e = ElementoEvidenziato(frammento);
  for (size_t p = e.find("<IDEP>"); p != std::string::npos; p = e.find("<IDEP>", p + 1)) {
    const size_t a = p + 6;
    v.push_back(CodiceDi(frammento, e.substr(a, e.find("</IDEP>", a) - a)));
  }
  return v;
}

}  // namespace

TEST(FrammentiBC3, PercentageRowsKeepTheirCodesAndEveryRowIsCarried) {
  // A prefix percentage, two percentages of the running total whose codes
  // begin with "%" and a bare "%" side by side; the database's first
  // percentage concept (%BAJA3) is none of the rows' own. With a concept "%"
  // the bare row is that concept's; without one it has no concept at all.
  const std::string comune =
      "~C|A|m2|Partida|0|\r\n"
      "~D|A|MO1\\1\\2\\MT1\\1\\1\\MO%\\1\\0.1\\%CI\\1\\0.03\\%\\1\\0.05\\%MA\\1\\0.02\\|\r\n"
      "~C|MO1|h|Oficial|50|\r\n~C|MT1|kg|Cemento|7|\r\n~C|MO%|%|Medios auxiliares de mano de obra|0|\r\n"
      "~C|%CI|%|Costes indirectos|0|\r\n~C|%MA|%|Medios auxiliares|0|\r\n"
      "~C|%BAJA3|%|Baja|0|\r\n~C|BOMBA|u|Bomba de agua|300|\r\n";
  for (const std::string& database : {comune + "~C|%|%|Porcentaje|0|\r\n", comune}) {
    SCOPED_TRACE(database.size());
    DatabaseBC3 db = Elabora(database);
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    const VoceEP* voce = nullptr;
    for (const auto& v : db.Cds_EP)
      if (v.Tariffa() == "A") voce = &v;
    ASSERT_NE(voce, nullptr);
    const PannelloVoce p = f.Pannello(*voce);
    std::vector<std::string> codici;
    for (const auto& r : p.Righe) codici.push_back(r.Tariffa);
    EXPECT_EQ(codici, (std::vector<std::string>{"MO1", "MT1", "MO%", "%CI", "%0500", "%MA"}));
    // 100 + 7 + 10 = 117; then 3 % of 117 (1.17 x 3), 5 % of 120.51 (1.21 x 5)
    // and 2 % of 126.56 (1.27 x 2), quantities with two decimals.
    EXPECT_EQ(p.Prezzo, "129.10");
    const std::string fr = f.FrammentoVoce(p);
    EXPECT_EQ(Conta(ElementoEvidenziato(fr), "<EPARItem "), p.Righe.size());
    EXPECT_EQ(ComponentiRighe(fr), codici);
    // No other concept rides along.
    EXPECT_EQ(fr.find("BAJA3"), std::string::npos);
    EXPECT_EQ(fr.find("BOMBA"), std::string::npos);
    EXPECT_NE(fr.find("<Tariffa>%CI</Tariffa><DesRidotta>Costes indirectos</DesRidotta>"), std::string::npos);
    // Each percentage item is priced at its rate: with a quantity of the
    // base over 100, the row's amount is the percentage of its base.
    for (const auto& [codice, tasso] : std::vector<std::pair<std::string, std::string>>{
             {"MO%", "10"}, {"%CI", "3"}, {"%0500", "5"}, {"%MA", "2"}}) {
      const size_t t = fr.find("<Tariffa>" + codice + "</Tariffa>");
      ASSERT_NE(t, std::string::npos) << codice;
      const size_t p1 = fr.find("<Prezzo1>", t) + 9;
      EXPECT_EQ(fr.substr(p1, fr.find("</Prezzo1>", p1) - p1), tasso) << codice;
    }
  }
}

// Every decomposed item of the public databases: its fragment has one
// EPARItem for each row of its analysis.
TEST(FrammentiBC3, EveryDecomposedItemOfThePublicDatabasesCarriesEveryRow) {
  size_t viste = 0;
  for (const char* nome : {"disid_testfull.bc3", "pycost_puebla-oc.bc3", "pycost_test_file_05.bc3",
                           "pycost_test_file_06.bc3", "pycost_test_file_11.bc3"}) {
    OpzioniCaricamentoBC3 o;
    o.usaCache = false;
    DatabaseBC3 db = CaricatoreBC3(o).Carica(test::FixtureCondivisa(std::string("bc3/") + nome));
    for (const auto& v : db.Cds_EP) {
      if (v.IsPar || v.Origine->IndiceD < 0) continue;
      InterpreteBC3 in(db);
      FrammentiBC3 f(db, in);
      PannelloVoce p;
      try {
        p = f.Pannello(v);
      } catch (const TarivoxError& e) {
        ADD_FAILURE() << nome << " " << v.Tariffa() << ": " << e.Messaggio();
        continue;
      }
      const std::string fr = f.FrammentoVoce(p);
      ++viste;
      std::vector<std::string> codici;
      for (const auto& r : p.Righe) codici.push_back(r.Tariffa);
      EXPECT_EQ(ComponentiRighe(fr), codici) << nome << " " << v.Tariffa();
    }
  }
  // Those with an analysis of items (not only of chapters) have a few hundred.
  EXPECT_GT(viste, 200u);
}

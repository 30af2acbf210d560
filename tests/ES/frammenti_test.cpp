// The fragments a drag of an item with its analysis hands over: one EPARItem
// for every row of the analysis, each naming the row's own component.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ES/bc3frammenti.h"
#include "ES/bc3loader.h"
#include "ES/bc3testo.h"
#include "Shared/core/routines.h"
#include "Platform/tarivoxerror.h"
#include "support/testsupport.h"

using namespace tarivox;
using tarivox::bc3::Taglia;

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

// The item of the database with code `codice`, or nullptr.
const VoceEP* VoceDi(const DatabaseBC3& db, const std::string& codice) {
  for (const auto& v : db.Cds_EP)
    if (v.Tariffa() == codice) return &v;
  return nullptr;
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
    const VoceEP* voce = VoceDi(db, "A");
    ASSERT_NE(voce, nullptr);
    const PannelloVoce p = f.Pannello(*voce);
    std::vector<std::string> codici;
    for (const auto& r : p.Righe) codici.push_back(r.Tariffa);
    EXPECT_EQ(codici, (std::vector<std::string>{"MO1", "MT1", "MO%", "%CI", "%0500", "%MA"}));
    // 100 + 7 + 10 = 117; then 3 % of 117 = 3.51, 5 % of 120.51 = 6.03 and
    // 2 % of 126.54 = 2.53: each share of the whole base, at the amount decimals.
    EXPECT_EQ(p.Prezzo, "129.07");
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

namespace {

// The price of a decomposed concept worked from its "~D" record the way the
// FIEBDC-3 format gives it: each row's quantity is factor x yield (both 1
// when empty) at the yield decimals; a row's amount is quantity x price at
// the amount decimals (a number with more decimals than the record gives is
// first rounded to them); a percentage row ("%" or "&" in its code) takes its
// share of the amounts of the rows before it whose code begins with its
// prefix; the total at the price decimals. Decimals from the "~K" record
// (3 for yields, 2 for amounts and prices when it gives none).
struct PrezzoStandard {
  const DatabaseBC3& db;
  int DR = 3, DI = 2, DC = 2;
  std::map<std::string, double> fatti;

  explicit PrezzoStandard(const DatabaseBC3& d) : db(d) {
    for (const auto& k : db.RegK) {
      std::vector<std::string> campi, sotto;
      DividiStringa(k + "|", "|", campi);
      if (campi.size() < 2) continue;
      DividiStringa(campi[1] + "\\", "\\", sotto);
      auto leggi = [&](size_t i, int predefinito) {
        if (i >= sotto.size() || sotto[i].empty()) return predefinito;
        return std::abs(std::stoi(sotto[i]));
      };
      DR = leggi(3, 3);
      DI = leggi(4, 2);
      DC = leggi(6, 2);
    }
  }
  static double Arrotonda(int n, double x) {
    const double f = std::pow(10.0, n);
    return std::round(x * f + (x >= 0 ? 1e-9 : -1e-9)) / f;
  }
  static double Numero(std::string s) {
    for (char& c : s)
      if (c == ',') c = '.';
    s = Taglia(s);
    return s.empty() ? 1.0 : std::stod(s);
  }
  struct Riga {
    std::string codice;
    double q;
  };
  std::vector<Riga> Righe(const Concetto& c) const {
    std::vector<Riga> out;
    const RegistroD* d = db.Decomposizione(c);
    if (!d) return out;
    std::vector<std::string> campi;
    DividiStringa(EstraiCampo(std::string(d->Testo) + "|", 2, "|"), "\\", campi);
    for (size_t i = 0; i + 2 < campi.size(); i += 3) {
      std::string codice = Taglia(campi[i]);
      if (codice.empty()) continue;
      const bool perc = codice.find_first_of("%&") != std::string::npos;
      const double f = Numero(campi[i + 1]), r = Numero(campi[i + 2]);
      out.push_back({codice, perc ? f * r : Arrotonda(DR, Arrotonda(DR, f) * Arrotonda(DR, r))});
    }
    return out;
  }
  double Prezzo(const std::string& codice) {
    auto it = fatti.find(codice);
    if (it != fatti.end()) return it->second;
    const Concetto* c = db.CercaCodice(codice);
    if (!c) return 0;
    if (c->IndiceD < 0) {
      std::string p = Taglia(std::string(c->Prezzo));
      p = p.substr(0, p.find('\\'));
      return fatti[codice] = p.empty() ? 0 : Numero(p);
    }
    fatti[codice] = 0;  // a decomposition that contains itself
    std::vector<std::pair<std::string, double>> importi;
    double totale = 0;
    for (const Riga& r : Righe(*c)) {
      double importo = 0;
      const size_t perc = r.codice.find_first_of("%&");
      if (perc != std::string::npos) {
        const std::string prefisso = r.codice.substr(0, perc);
        double base = 0;
        for (const auto& [k, v] : importi)
          if (k.rfind(prefisso, 0) == 0) base += v;
        importo = Arrotonda(DI, Arrotonda(DI, base) * r.q);
      } else {
        importo = Arrotonda(DI, r.q * Prezzo(r.codice));
      }
      importi.push_back({r.codice, importo});
      totale += importo;
    }
    return fatti[codice] = Arrotonda(DC, totale);
  }
};

std::string TagIn(const std::string& s, const std::string& tag, size_t da = 0) {
  const size_t a = s.find("<" + tag + ">", da);
  if (a == std::string::npos) return {};
  const size_t b = a + tag.size() + 2;
  return s.substr(b, s.find("</" + tag + ">", b) - b);
}

}  // namespace

// Every decomposed item of the public databases: the fragment's price is the
// one the format's computation gives from the file (or the price the file
// states for the item), no row is written at quantity 0 where the file's is
// not, and every percentage row carries the rate the file gives.
TEST(FrammentiBC3, EveryDecomposedItemOfThePublicDatabasesIsPricedAsTheFileGivesIt) {
  size_t viste = 0;
  for (const char* nome : {"disid_testfull.bc3", "pycost_puebla-oc.bc3", "pycost_test_file_05.bc3",
                           "pycost_test_file_06.bc3", "pycost_test_file_11.bc3"}) {
    OpzioniCaricamentoBC3 o;
    o.usaCache = false;
    DatabaseBC3 db = CaricatoreBC3(o).Carica(test::FixtureCondivisa(std::string("bc3/") + nome));
    PrezzoStandard standard(db);
    for (const auto& v : db.Cds_EP) {
      if (v.IsPar || v.Origine->IndiceD < 0) continue;
      const std::string codice(v.Tariffa());
      InterpreteBC3 in(db);
      FrammentiBC3 f(db, in);
      std::string fr;
      try {
        fr = f.FrammentoVoce(f.Pannello(v));
      } catch (const TarivoxError& e) {
        ADD_FAILURE() << nome << " " << codice << ": " << e.Messaggio();
        continue;
      }
      ++viste;
      const std::string e = ElementoEvidenziato(fr);
      const double prezzo = std::stod(TagIn(e, "Prezzo1"));
      const double atteso = standard.Prezzo(codice);
      std::string scritto = Taglia(std::string(v.Origine->Prezzo));
      scritto = scritto.substr(0, scritto.find('\\'));
      const double dichiarato = scritto.empty() ? atteso : PrezzoStandard::Numero(scritto);
      auto vicino = [&](double a) { return std::abs(prezzo - a) <= std::max(0.01 + 1e-9, std::abs(a) * 0.01); };
      EXPECT_TRUE(vicino(atteso) || vicino(dichiarato))
          << nome << " " << codice << ": " << prezzo << " against " << atteso << " (file: " << dichiarato << ")";
      // The rows, in order, against the file's.
      const auto righe = standard.Righe(*v.Origine);
      std::vector<std::pair<std::string, std::string>> scritte;  // Qt, and the rate of a percentage row
      for (size_t p = e.find("<EPARItem "); p != std::string::npos; p = e.find("<EPARItem ", p + 1)) {
        const std::string id = TagIn(e, "IDEP", p);
        const size_t item = fr.find("<EPItem ID=\"" + id + "\">");
        scritte.push_back({TagIn(e, "Qt", p), item == std::string::npos ? "" : TagIn(fr, "Prezzo1", item)});
      }
      if (scritte.size() != righe.size()) {
        ADD_FAILURE() << nome << " " << codice << ": " << scritte.size() << " rows, the file has " << righe.size();
        continue;
      }
      for (size_t k = 0; k < righe.size(); ++k) {
        if (righe[k].codice.find_first_of("%&") != std::string::npos) {
          EXPECT_NEAR(std::stod(scritte[k].second), righe[k].q * 100, 1e-6) << nome << " " << codice << " row " << k + 1;
        } else {
          EXPECT_NEAR(std::stod(scritte[k].first), righe[k].q, 1e-9) << nome << " " << codice << " row " << k + 1;
        }
      }
    }
  }
  EXPECT_GT(viste, 200u);
}

// A combination of a family whose last statements are escaped percentage
// rows: its fragment carries every row, the percentage items at their rates
// in per cent, and the panel's price.
TEST(FrammentiBC3, EscapedPercentageRowsOfAFamilyReachTheFragment) {
  DatabaseBC3 db = Elabora(
      "~C|FAM001$|m3|Muro|\r\n~P|FAM001$|\\Tipo\\uno\\dos\\\r\n%T(2)=0.5,1.5\r\nMO01:%T(%A)\r\nMAT01:2\r\n"
      "%%VOL:0.20*(%A=b)\r\n%%CIND:0.06\r\n"
      "~C|MAT01|kg|Cemento|10|\r\n~C|MO01|h|Oficial|20|\r\n~C|%CIND|%|Costes indirectos|0|\r\n~C|%VOL|%|Volumen|0|\r\n");
  InterpreteBC3 in(db);
  FrammentiBC3 f(db, in);
  in.CostruisciAlberoParametri("FAM001$");
  ASSERT_TRUE(in.SelezionaLettere("b"));
  const PannelloVoce p = f.PannelloParametrico();
  // 1.5 x 20 + 2 x 10 = 50; 20 % = 10; 6 % of 60 = 3.60.
  EXPECT_EQ(p.Prezzo, "63.60");
  const std::string fr = f.FrammentoVoce(p);
  EXPECT_EQ(ComponentiRighe(fr), (std::vector<std::string>{"MO01", "MAT01", "%VOL", "%CIND"}));
  EXPECT_EQ(TagIn(ElementoEvidenziato(fr), "Prezzo1"), "63.60");
  for (const auto& [codice, tasso] : std::vector<std::pair<std::string, std::string>>{{"%VOL", "20"}, {"%CIND", "6"}}) {
    const size_t t = fr.find("<Tariffa>" + codice + "</Tariffa>");
    ASSERT_NE(t, std::string::npos) << codice;
    EXPECT_EQ(TagIn(fr, "Prezzo1", t), tasso) << codice;
  }
}

// With several price scopes shown, a decomposed item's price in each scope
// is worked from its rows in that scope: B x 1 + C x 2 is 5 + 22 = 27,
// 10 + 37 = 47 and 15 + 52 = 67; a nested decomposed component likewise.
TEST(FrammentiBC3, EachScopeOfADecomposedItemIsPricedFromItsRows) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\Tres\\|ANSI|\r\n"
      "~C|A|u|Partida|0\\0\\0|\r\n~D|A|B\\1\\1\\AUX\\1\\2\\|\r\n~C|B|u|B|5\\10\\15|\r\n"
      "~C|AUX|u|Auxiliar|0\\0\\0|\r\n~D|AUX|C\\1\\1\\|\r\n~C|C|u|C|11\\18.5\\26|\r\n";
  DatabaseBC3 db = ElaboraBC3(
      dati, [](const auto&, const auto&) { return std::optional<std::vector<int>>(std::vector<int>{1, 2, 3}); },
      ControlloCaricamento{});
  InterpreteBC3 in(db);
  FrammentiBC3 f(db, in);
  const VoceEP* voce = VoceDi(db, "A");
  ASSERT_NE(voce, nullptr);
  const std::string fr = f.FrammentoVoce(f.Pannello(*voce));
  const std::string e = ElementoEvidenziato(fr);
  EXPECT_EQ(TagIn(e, "Prezzo1") + "/" + TagIn(e, "Prezzo2") + "/" + TagIn(e, "Prezzo3"), "27.00/47.00/67.00");
  const size_t aux = fr.find("<Tariffa>AUX</Tariffa>");
  ASSERT_NE(aux, std::string::npos);
  EXPECT_EQ(TagIn(fr, "Prezzo1", aux) + "/" + TagIn(fr, "Prezzo2", aux) + "/" + TagIn(fr, "Prezzo3", aux), "11.00/18.50/26.00");
}

TEST(FrammentiBC3, LineEndsOfLongTextsAndSummariesAreKept) {
  // A text over three lines, one ending in a blank, and a summary over two.
  const std::string dati =
      "~C|A|u|Mortero de cemento\r\nM-5 amasado a mano|12.5|\r\n"
      "~T|A|Fraguado inicial < 3 horas\r\nCondiciones de suministro: \r\nen sacos|\r\n"
      "~C|B|u|Arena|3|\r\n";
  DatabaseBC3 db = Elabora(dati);
  InterpreteBC3 in(db);
  FrammentiBC3 f(db, in);
  const VoceEP* voce = VoceDi(db, "A");
  ASSERT_NE(voce, nullptr);
  const PannelloVoce p = f.Pannello(*voce);
  EXPECT_EQ(p.Riassunto, "Mortero de cemento\r\nM-5 amasado a mano");
  EXPECT_EQ(p.Testo, "Fraguado inicial < 3 horas\r\nCondiciones de suministro:\r\nen sacos");
  EXPECT_EQ(voce->DesRidotta(), p.Riassunto);
  const std::string fr = f.FrammentoVoce(p);
  const std::string e = ElementoEvidenziato(fr);
  EXPECT_NE(e.find("Fraguado inicial &lt; 3 horas"), std::string::npos) << e;
  EXPECT_EQ(e.find("horasCondiciones"), std::string::npos) << e;
  EXPECT_EQ(e.find("cementoM-5"), std::string::npos) << e;
  EXPECT_EQ(e.find("suministro:en"), std::string::npos) << e;
}

namespace {

// The fragment a drag of the item `codice` hands over, with the price
// scopes `ambiti` in the columns: an item with an analysis through its
// panel, any other as a row of the grid.
std::string Trascina(const std::string& dati, const std::string& codice, const std::vector<int>& ambiti = {1}) {
  DatabaseBC3 db = ElaboraBC3(
      dati, [&](const auto&, const auto&) { return std::optional<std::vector<int>>(ambiti); },
      ControlloCaricamento{});
  InterpreteBC3 in(db);
  FrammentiBC3 f(db, in);
  if (const VoceEP* v = VoceDi(db, codice))
    return Scomposto(db, *v->Origine) ? f.FrammentoVoce(f.Pannello(*v)) : f.FrammentoGriglia({v});
  ADD_FAILURE() << codice << " is no item";
  return {};
}

// The prices an item of the fragment carries in the columns shown, "/"-joined.
std::string PrezziDi(const std::string& fr, const std::string& codice, size_t colonne) {
  const size_t t = fr.find("<Tariffa>" + codice + "</Tariffa>");
  if (t == std::string::npos) return "(no item)";
  std::string s;
  for (size_t k = 1; k <= colonne; ++k) s += (k > 1 ? "/" : "") + TagIn(fr, "Prezzo" + std::to_string(k), t);
  return s;
}

}  // namespace

// A composite component is described in its parent's fragment by the same
// text as its own item: a "|" inside that text (the standard has no escape
// for it) does not cut it there, and a text emptied with "NUL" leaves the
// summary.
TEST(FrammentiBC3, AComponentKeepsTheTextItsOwnItemShows) {
  const std::string base =
      "~C|MAT01|kg|Cemento|2|\r\n~C|COMPX|u|Compuesto X||\r\n~D|COMPX|MAT01\\1\\1\\|\r\n"
      "~C|ITEMY|u|Usa X||\r\n~D|ITEMY|COMPX\\1\\1\\|\r\n";
  const struct {
    const char* testo;     // COMPX's "~T" field as written
    const char* atteso;    // the description both fragments give
  } casi[] = {
      {"uno | dos\r\ntres", "uno | dos\r\ntres"},
      {"uno dos", "uno dos"},
      {"NUL", "Compuesto X"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.testo);
    const std::string dati = base + "~T|COMPX|" + c.testo + "|\r\n";
    const std::string proprio = Trascina(dati, "COMPX");
    const std::string nelPadre = Trascina(dati, "ITEMY");
    const size_t t = nelPadre.find("<Tariffa>COMPX</Tariffa>");
    ASSERT_NE(t, std::string::npos) << nelPadre;
    EXPECT_EQ(TagIn(nelPadre, "DesEstesa", t), c.atteso) << nelPadre;
    EXPECT_EQ(TagIn(proprio, "DesEstesa", proprio.find("<Tariffa>COMPX</Tariffa>")), c.atteso) << proprio;
  }
}

// A component whose price field is empty has no price: it is written at 0,
// as its item's analysis priced it, whatever digits its code holds.
TEST(FrammentiBC3, AComponentWithoutPriceIsWrittenAtZero) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|P1|u|Partida|0|\r\n"
      "~C|E12345|u|Sin precio, codigo con cifras||\r\n~C|M4|u|Sin precio||\r\n~C|M2|u|Otro|2|\r\n"
      "~D|P1|E12345\\\\1\\M4\\\\1\\M2\\\\1\\|\r\n";
  const std::string fr = Trascina(dati, "P1");
  EXPECT_EQ(PrezziDi(fr, "P1", 1), "2.00");
  EXPECT_EQ(PrezziDi(fr, "E12345", 1), "0");
  EXPECT_EQ(PrezziDi(fr, "M4", 1), "0");
  EXPECT_EQ(PrezziDi(Trascina(dati, "E12345"), "E12345", 1), "0");
}

// A component's price is written as the number the browser priced it with,
// whatever spelling the file gives it.
TEST(FrammentiBC3, AComponentsPriceIsWrittenAsANumber) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|PRTOT|u|Partida|0|\r\n"
      "~C|PR09|u|Precio 1e3|1e3|\r\n~C|PR10|u|Precio .5|.5|\r\n~C|PR11|u|Precio 5.|5.|\r\n"
      "~C|PR12|u|Precio con coma|12,50|\r\n~C|PR13|u|Precio con blancos| 3 |\r\n"
      "~D|PRTOT|PR09\\\\1\\PR10\\\\1\\PR11\\\\1\\PR12\\\\1\\PR13\\\\1\\|\r\n";
  const std::string fr = Trascina(dati, "PRTOT");
  // 1000 + 0.5 + 5 + 12.5 + 3.
  EXPECT_EQ(PrezziDi(fr, "PRTOT", 1), "1021.00");
  for (const auto& [codice, prezzo] : std::vector<std::pair<std::string, std::string>>{
           {"PR09", "1000"}, {"PR10", "0.5"}, {"PR11", "5"}, {"PR12", "12.5"}, {"PR13", "3"}})
    EXPECT_EQ(PrezziDi(fr, codice, 1), prezzo) << codice;
}

// A concept with fewer prices than the database has scopes: the scopes past
// its last price take that price. Never a price text holding a "\".
TEST(FrammentiBC3, ScopesPastAConceptsLastPriceTakeThatPrice) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\Tres\\|ANSI|\r\n"
      "~C|P1|m2|Partida tres ambitos|0|\r\n~C|M1|kg|Material tres precios|10\\20\\30\\|\r\n"
      "~C|M2|h|Mano obra un precio|5|\r\n~C|M3|u|Maquina dos precios|1\\2\\|\r\n"
      "~C|S1|u|Simple dos precios|7\\8|\r\n~D|P1|M1\\\\1\\M2\\\\2\\M3\\\\3\\|\r\n";
  const struct {
    std::vector<int> ambiti;
    const char* codice;
    const char* trascinato;
    const char* prezzi;
  } casi[] = {
      // P1 in scope 3: 30 + 5 x 2 + 2 x 3 = 46.
      {{3, 1}, "P1", "P1", "46.00/23.00"},
      {{3, 1}, "P1", "M3", "2/1"},
      {{3}, "P1", "P1", "46.00"},
      {{3}, "P1", "M3", "2"},
      {{1, 2, 3}, "P1", "P1", "23.00/36.00/46.00"},
      {{1, 2, 3}, "P1", "M3", "1/2/2"},
      {{1, 2, 3}, "P1", "M2", "5/5/5"},
      {{1, 2, 3}, "S1", "S1", "7/8/8"},
      {{3}, "M3", "M3", "2"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.trascinato) + " in " + c.codice + ", scopes " + std::to_string(c.ambiti.size()));
    EXPECT_EQ(PrezziDi(Trascina(dati, c.codice, c.ambiti), c.trascinato, c.ambiti.size()), c.prezzi);
  }
}

// Each scope's simple prices are written at the decimals of that scope's
// currency group, as the items of that scope were priced with them: the
// rows of each scope add up to the item's price in that scope.
TEST(FrammentiBC3, EachScopeWritesSimplePricesAtItsOwnDecimals) {
  const std::string v = "~V|Prueba|FIEBDC-3/2020|test|\\A1\\A2\\A3\\|ANSI|\r\n";
  // Three currency groups with 2, 0 and 3 decimals for simple prices.
  const std::string tre = "~K|\\|0\\13\\6\\\\21|3\\2\\\\3\\3\\\\2\\2\\2\\2\\2\\2\\2\\2\\EUR\\3\\2\\\\3\\3\\\\2\\2\\0\\2\\2\\2\\2\\2\\EUR\\"
                          "3\\2\\\\3\\3\\\\2\\2\\3\\2\\2\\2\\2\\2\\EUR\\|\r\n";
  // The record's first field alone, two groups with 2 and 0 decimals.
  const std::string campo1 = "~K|2\\2\\2\\3\\2\\2\\2\\2\\EUR\\2\\2\\2\\3\\0\\0\\0\\2\\USD\\|0\\13\\6\\\\21|\r\n";
  const std::string pa = "~C|PA|u|Tres ambitos|\r\n~D|PA|MQ\\\\2\\|\r\n";
  const std::string tanti = "~C|MQ|u|Tres precios|1.2346\\5.5\\7.7777\\|\r\n" + pa;
  const std::string uno = "~C|MQ|u|Un precio|1.2346|\r\n" + pa;
  const struct {
    std::string dati;
    std::vector<int> ambiti;
    const char* codice;
    const char* trascinato;
    const char* prezzi;
  } casi[] = {
      // 2 x 1.23, 2 x 6, 2 x 7.778 = 15.556.
      {v + tre + tanti, {1, 2, 3}, "PA", "PA", "2.46/12.00/15.56"},
      {v + tre + tanti, {1, 2, 3}, "PA", "MQ", "1.23/6/7.778"},
      {v + tre + tanti, {3, 1}, "PA", "MQ", "7.778/1.23"},
      {v + tre + tanti, {1, 2, 3}, "MQ", "MQ", "1.23/6/7.778"},
      // One price for every scope, each at its own decimals.
      {v + tre + uno, {1, 2, 3}, "PA", "PA", "2.46/2.00/2.47"},
      {v + tre + uno, {1, 2, 3}, "PA", "MQ", "1.23/1/1.235"},
      {v + tre + uno, {3, 1}, "PA", "MQ", "1.235/1.23"},
      // The second group prices items at no decimals.
      {v + campo1 + tanti, {1, 2}, "PA", "PA", "2.46/12"},
      {v + campo1 + tanti, {1, 2}, "PA", "MQ", "1.23/6"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.trascinato) + " in " + c.codice + ", scopes " + std::to_string(c.ambiti.size()));
    EXPECT_EQ(PrezziDi(Trascina(c.dati, c.codice, c.ambiti), c.trascinato, c.ambiti.size()), c.prezzi);
  }
}

// A scope's price is rounded at its own currency group's decimals whatever
// column it stands in: the dragged item at the group's decimals for the cost
// of an item (DUO), a decomposed component at those of a composite in a row
// (DEC). Group EUR: DUO 1, DEC 3, DES 3, DI 3; group USD (scope 2 and, past
// the last group, scope 3): DUO 0, DEC 0, DES 0. K1 = 3 x 1.234 = 3.702,
// 3 x 2 = 6, 3 x 3 = 9; K2 = 0.25 x 20 + 1.234 = 6.234, 0.25 x 21 + 2 =
// 7.25, 0.25 x 30 + 3 = 10.5. In the second source one group serves both
// scopes with DEC 1 and DUO 3: AUXK is 3.702 dragged, 3.7 as K13's
// component, and K13 = 0.3 x 3.7 = 1.110.
TEST(FrammentiBC3, EachScopeIsRoundedAtItsOwnDecimalsInAnyColumn) {
  const std::string dueGruppi =
      "~V||FIEBDC-3/2020|prueba|Precios\\B-eur\\B-usd\\T-usd\\|ANSI|\r\n"
      "~K|\\\\\\\\\\\\\\\\\\|0\\0\\0\\0\\0|3\\2\\\\3\\3\\\\1\\3\\3\\2\\2\\2\\2\\3\\EUR\\3\\2\\\\3\\3\\\\0\\2\\0\\2\\2\\2\\2\\0\\USD\\|\r\n"
      "~C|MAT02|u|Precio decimal|1.234\\2\\3\\|\r\n~C|MO001|h|Oficial|20\\21\\30\\|\r\n"
      "~C|K1|u|Tres ambitos|\r\n~D|K1|MAT02\\\\3\\|\r\n~C|K2|u|Dos filas|\r\n~D|K2|MO001\\\\0.25\\MAT02\\\\1\\|\r\n";
  const std::string unGruppo =
      "~V||FIEBDC-3/2020|prueba|Precios\\A\\B\\|ANSI|\r\n"
      "~K|\\\\\\\\\\\\\\\\\\|0\\0\\0\\0\\0|3\\2\\\\3\\3\\\\3\\3\\3\\2\\2\\2\\2\\1\\EUR\\|\r\n"
      "~C|MAT02|u|Precio decimal|1.234\\1.234\\|\r\n~C|AUXK|u|Compuesto|\r\n~D|AUXK|MAT02\\\\3\\|\r\n"
      "~C|K13|u|Usa compuesto|\r\n~D|K13|AUXK\\\\0.3\\|\r\n";
  const struct {
    const std::string* dati;
    std::vector<int> ambiti;
    const char* voce;
    const char* codice;  // the item whose prices are read
    const char* prezzi;
  } casi[] = {
      {&dueGruppi, {1, 2, 3}, "K1", "K1", "3.7/6/9"},
      {&dueGruppi, {2, 1}, "K1", "K1", "6/3.7"},
      {&dueGruppi, {3, 1}, "K1", "K1", "9/3.7"},
      {&dueGruppi, {2, 1}, "K2", "K2", "7/6.2"},
      {&dueGruppi, {3, 1}, "K2", "K2", "11/6.2"},
      {&dueGruppi, {1, 3}, "K2", "K2", "6.2/11"},
      {&unGruppo, {1, 2}, "AUXK", "AUXK", "3.702/3.702"},
      {&unGruppo, {2, 1}, "K13", "K13", "1.110/1.110"},
      {&unGruppo, {2, 1}, "K13", "AUXK", "3.7/3.7"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.voce) + " " + c.codice + " " + std::to_string(c.ambiti[0]));
    EXPECT_EQ(PrezziDi(Trascina(*c.dati, c.voce, c.ambiti), c.codice, c.ambiti.size()), c.prezzi);
  }
}

// A percentage row with no row before it takes a share of nothing: its
// quantity is 0, not a sum of no terms.
TEST(FrammentiBC3, APercentageOfNoRowsHasQuantityZero) {
  const std::string comune =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|M1|u|Material|100|\r\n~C|%CI|%|Costes indirectos|0|\r\n"
      "~C|ZZ%A|%|Mascara sin filas|0|\r\n~C|P1|u|Partida|0|\r\n";
  for (const std::string& d : {std::string("~D|P1|%CI\\\\0.1\\M1\\\\1\\|\r\n"), std::string("~D|P1|M1\\\\1\\ZZ%A\\\\0.1\\|\r\n")}) {
    SCOPED_TRACE(d);
    const std::string e = ElementoEvidenziato(Trascina(comune + d, "P1"));
    EXPECT_EQ(TagIn(e, "Prezzo1"), "100.00");
    EXPECT_EQ(e.find("()"), std::string::npos);
    EXPECT_NE(e.find("<Qt>0</Qt>"), std::string::npos);
  }
}

// Two "~C" of a code, two "~D" of an item: the later fields and the later
// decomposition price the items.
TEST(FrammentiBC3, ALaterRecordOfACodePricesTheItems) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|DUP|m2|Primer resumen|10|\r\n~C|DUP||Segundo resumen||\r\n"
      "~C|DUP2|m2|Resumen A|10|\r\n~C|DUP2|kg|Resumen B|20|\r\n"
      "~C|P1|u|Usa DUP|0|\r\n~D|P1|DUP\\\\1\\DUP2\\\\1\\|\r\n"
      "~C|P2|u|Dos D|0|\r\n~D|P2|DUP\\\\1\\|\r\n~D|P2|DUP2\\\\1\\|\r\n";
  const std::string p1 = Trascina(dati, "P1");
  EXPECT_EQ(PrezziDi(p1, "P1", 1), "30.00");
  EXPECT_EQ(PrezziDi(p1, "DUP2", 1), "20");
  const std::string p2 = Trascina(dati, "P2");
  EXPECT_EQ(PrezziDi(p2, "P2", 1), "20.00");
  EXPECT_EQ(ComponentiRighe(p2), std::vector<std::string>{"DUP2"});
}

// A percentage row takes every row before it, an earlier row of the same
// percentage included: the rows as written sum to the item's price.
TEST(FrammentiBC3, ASecondRowOfAPercentageTakesTheFirst) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|MAT01|u|Uno|3|\r\n~C|MO01|h|Oficial|2|\r\n"
      "~C|%CI|%|Costes indirectos|0|\r\n~C|MO%A|%|Medios auxiliares|0|\r\n"
      "~C|F5|u|Dos porcentajes|0|\r\n~D|F5|MAT01\\\\10\\%CI\\\\0.1\\%CI\\\\0.1\\|\r\n"
      "~C|F6|u|Dos mascaras|0|\r\n~D|F6|MO01\\\\10\\MO%A\\\\0.1\\MAT01\\\\1\\MO%A\\\\0.1\\|\r\n";
  // 30 + 3 + 10 % of 33 = 36.30.
  std::string fr = Trascina(dati, "F5");
  EXPECT_EQ(PrezziDi(fr, "F5", 1), "36.30");
  EXPECT_NE(fr.find("<Qt>($T1$+$T2$)/100</Qt>"), std::string::npos) << fr;
  // 20 + 2 + 3 + 10 % of the MO rows (20 + 2) = 27.20.
  fr = Trascina(dati, "F6");
  EXPECT_EQ(PrezziDi(fr, "F6", 1), "27.20");
  EXPECT_NE(fr.find("<Qt>($T1$+$T2$)/100</Qt>"), std::string::npos) << fr;
}

// Rows added by "~Y" records are priced with those of the decomposition
// that stands when they are read: a later "~D" replaces the whole
// decomposition, the added rows too.
TEST(FrammentiBC3, AddedRowsArePricedWithTheDecomposition) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|MAT01|u|Uno|3|\r\n~C|MAT09|u|Nueve|5|\r\n~C|MO001|h|Oficial|20|\r\n"
      "~C|%A|%|Medios|\r\n"
      "~C|P14|u|Con Y|0|\r\n~D|P14|MAT01\\\\1\\|\r\n~Y|P14|MAT09\\\\2\\|\r\n"
      "~C|P15|u|Y sin D|0|\r\n~Y|P15|MAT01\\\\2\\|\r\n"
      "~C|A10|u|Y y luego D|\r\n~Y|A10|MO001\\\\1\\|\r\n~D|A10|MAT01\\\\2\\|\r\n"
      "~C|A20|u|D Y D|\r\n~D|A20|MAT01\\\\1\\|\r\n~Y|A20|MO001\\\\1\\|\r\n~D|A20|MAT01\\\\2\\|\r\n"
      "~C|A21|u|Y con porcentaje y D|\r\n~Y|A21|%A\\\\0.1\\|\r\n~D|A21|MAT01\\\\10\\|\r\n"
      "~C|A22|u|Y D Y|\r\n~Y|A22|MO001\\\\1\\|\r\n~D|A22|MAT01\\\\2\\|\r\n~Y|A22|MAT09\\\\1\\|\r\n";
  const struct {
    const char* voce;
    const char* prezzo;
    std::vector<std::string> righe;
  } casi[] = {
      {"P14", "13.00", {"MAT01", "MAT09"}},  // 1 x 3 + 2 x 5
      {"P15", "6.00", {"MAT01"}},            // 2 x 3
      {"A10", "6.00", {"MAT01"}},            // 2 x 3: the "~D" replaced the row of 20
      {"A20", "6.00", {"MAT01"}},
      {"A21", "30.00", {"MAT01"}},           // 10 x 3, no 10 %
      {"A22", "11.00", {"MAT01", "MAT09"}},  // 2 x 3 + 5: only the "~Y" after the "~D" adds
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.voce);
    const std::string fr = Trascina(dati, c.voce);
    EXPECT_EQ(PrezziDi(fr, c.voce, 1), c.prezzo);
    EXPECT_EQ(ComponentiRighe(fr), c.righe);
  }
}

// "&" marks a percentage as "%" does (one that adds to the quantities of
// the rows it covers): priced alike, over the rows before it that its
// prefix names.
TEST(FrammentiBC3, AccumulatingPercentagesArePercentages) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|MAT|u|Material|100|\r\n~C|MO1|h|Oficial|50|\r\n"
      "~C|&PER|%|Perdidas acumulable|0|\r\n~C|MA&P|%|Perdidas de material|0|\r\n"
      "~C|P3|u|Partida|0|\r\n~D|P3|MAT\\\\1\\&PER\\\\0.05\\|\r\n"
      "~C|P4|u|Partida|0|\r\n~D|P4|MAT\\\\1\\MO1\\\\1\\MA&P\\\\0.1\\|\r\n";
  const struct {
    const char* codice;
    const char* prezzo;
    const char* percentuale;
    const char* tasso;
    const char* qt;
  } casi[] = {
      {"P3", "105.00", "&amp;PER", "5", "($T1$)/100"},
      // 10 % of the material alone: 100 + 50 + 10.
      {"P4", "160.00", "MA&amp;P", "10", "($T1$)/100"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.codice);
    const std::string fr = Trascina(dati, c.codice);
    const std::string e = ElementoEvidenziato(fr);
    EXPECT_EQ(TagIn(e, "Prezzo1"), c.prezzo);
    EXPECT_EQ(PrezziDi(fr, c.percentuale, 1), c.tasso);
    EXPECT_NE(e.find(std::string("<Qt>") + c.qt + "</Qt>"), std::string::npos) << e;
  }
}

// The "~D" record's third field, where a file gives it, is read before the
// second: four sub-fields a row, the fourth naming the percentage concepts
// that apply to it. Such a percentage takes its share of the rows before it
// that name it, whatever its code.
TEST(FrammentiBC3, TheThirdFieldOfADecompositionIsRead) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|M1|u|Material|10|\r\n~C|M2|u|Material 2|20|\r\n"
      "~C|%X|%|Porcentaje explicito|0|\r\n~C|CI|%|Costes indirectos|0|\r\n"
      "~C|P3|u|Partida|0|\r\n~D|P3||M1\\1\\1\\%X;\\M2\\1\\1\\\\%X\\1\\0.1\\\\|\r\n"
      "~C|P5|u|Partida|0|\r\n~D|P5||M1\\1\\1\\CI;\\M2\\1\\1\\ CI ; %X\\CI\\1\\0.05\\\\|\r\n"
      "~C|P6|u|Partida|0|\r\n~D|P6|M1\\\\1\\|M1\\1\\2\\\\|\r\n";
  const struct {
    const char* codice;
    const char* prezzo;
    std::vector<std::string> righe;
    const char* percentuale;
    const char* tasso;
    const char* qt;
  } casi[] = {
      // 10 + 20 + 10 % of M1 alone.
      {"P3", "31.00", {"M1", "M2", "%X"}, "%X", "10", "($T1$)/100"},
      // 10 + 20 + 5 % of both.
      {"P5", "31.50", {"M1", "M2", "CI"}, "CI", "5", "($T1$+$T2$)/100"},
      {"P6", "20.00", {"M1"}, nullptr, nullptr, nullptr},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.codice);
    const std::string fr = Trascina(dati, c.codice);
    const std::string e = ElementoEvidenziato(fr);
    EXPECT_EQ(TagIn(e, "Prezzo1"), c.prezzo);
    EXPECT_EQ(ComponentiRighe(fr), c.righe);
    if (!c.percentuale) continue;
    EXPECT_EQ(PrezziDi(fr, c.percentuale, 1), c.tasso);
    EXPECT_NE(e.find(std::string("<Qt>") + c.qt + "</Qt>"), std::string::npos) << e;
  }
  // A decomposed component priced from its third field, inside another item.
  const std::string fr = Trascina(dati + "~C|Q|u|Usa P3|0|\r\n~D|Q|P3\\\\2\\|\r\n", "Q");
  EXPECT_EQ(TagIn(ElementoEvidenziato(fr), "Prezzo1"), "62.00");
  const size_t p3 = fr.find("<Tariffa>P3</Tariffa>");
  ASSERT_NE(p3, std::string::npos);
  EXPECT_EQ(TagIn(fr, "Prezzo1", p3), "31.00");
  EXPECT_NE(fr.find("<Qt>($T1$)/100</Qt>", p3), std::string::npos);
}

// A row of a family that names an instance of another family by the
// option's own character ("!b uno" is option a, written "b"): the fragment
// walks that instance's rows for the options its code names.
TEST(FrammentiBC3, AnInstanceNamedByOptionCharactersIsWalkedForItsOptions) {
  DatabaseBC3 db = Elabora(
      "~C|LADRIL$|u|Ladrillo|\r\n~P|LADRIL$|\\CLASE\\!b uno\\!a dos\\\r\nMORTER%A:2\r\n|\r\n"
      "~C|MORTER$|m3|Mortero|\r\n~P|MORTER$|\\TIPO\\!b uno\\!a dos\\\r\nMAT%A:1\r\n|\r\n"
      "~C|MATb|kg|Arena b|3|\r\n~C|MATa|kg|Arena a|5|\r\n");
  struct Caso {
    const char* lettere;
    const char* istanza;
    const char* prezzo;  // 2 x the instance's one row
    const char* riga;
    const char* altra;
  } casi[] = {
      {"a", "MORTERb", "6.00", "MATb", "MATa"},
      {"b", "MORTERa", "10.00", "MATa", "MATb"},
  };
  for (const auto& c : casi) {
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    in.CaricaFamiglia("LADRIL$");
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    const PannelloVoce p = f.PannelloParametrico();
    EXPECT_EQ(p.Prezzo, c.prezzo) << c.lettere;
    const std::string fr = f.FrammentoVoce(p);
    EXPECT_EQ(ComponentiRighe(fr), std::vector<std::string>{c.istanza}) << c.lettere;
    EXPECT_NE(fr.find(std::string("<Tariffa>") + c.riga + "</Tariffa>"), std::string::npos) << c.lettere;
    EXPECT_EQ(fr.find(std::string("<Tariffa>") + c.altra + "</Tariffa>"), std::string::npos) << c.lettere;
  }
}

// An instance written as a component of another item keeps its own summary
// and text, as when it is dragged alone: the summary from the family's
// "~C" or its summary section, the text from its "~T" or its text section.
TEST(FrammentiBC3, AnInstanceWrittenAsAComponentKeepsItsOwnSummaryAndText) {
  const std::string dati =
      "~C|MAT01|u|Ladrillo|3|\r\n"
      "~C|IN$|u|Interior $A|\r\n~T|IN$|Texto de $A.|\r\n~P|IN$|\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
      "~C|IP$|u|Interior fijo|\r\n~T|IP$|Texto fijo.|\r\n~P|IP$|\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
      "~C|IQ$|u|IQ$|\r\n~P|IQ$|\\TIPO\\uno\\dos\\\r\n\\RESUMEN\\Resumen $A\\\r\n\\TEXTO\\Texto $A.\\\r\nMAT01:%A\r\n|\r\n"
      // A summary section wins over the "~C" summary, also beside a "~T".
      "~C|IR$|u|Resumen C $A|\r\n~T|IR$|Texto T $A.|\r\n"
      "~P|IR$|\\TIPO\\uno\\dos\\\r\n\\RESUMEN\\Seccion $A\\\r\nMAT01:%A\r\n|\r\n"
      "~C|OU$|u|OU$|\r\n~P|OU$|\\X\\xa\\xb\\\r\nIN%A:1\r\n|\r\n"
      "~C|Y8|u|Usa instancias|\r\n~D|Y8|INb\\\\1\\IPb\\\\1\\IQb\\\\1\\IRb\\\\1\\|\r\n";
  const struct {
    const char* istanza;
    const char* riassunto;
    const char* testo;
  } attesi[] = {
      {"INb", "Interior dos", "Texto de dos."},
      {"IPb", "Interior fijo", "Texto fijo."},
      {"IQb", "Resumen dos", "Texto dos."},
      {"IRb", "Seccion dos", "Texto T dos."},
  };
  DatabaseBC3 db = Elabora(dati);
  auto verifica = [&](const std::string& fr, const auto& a) {
    SCOPED_TRACE(a.istanza);
    const size_t t = fr.find(std::string("<Tariffa>") + a.istanza + "</Tariffa>");
    ASSERT_NE(t, std::string::npos);
    EXPECT_EQ(TagIn(fr, "DesRidotta", t), a.riassunto);
    EXPECT_EQ(TagIn(fr, "DesEstesa", t), a.testo);
  };
  {
    // Named by an item's decomposition.
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    const VoceEP* y8 = VoceDi(db, "Y8");
    ASSERT_NE(y8, nullptr);
    const std::string fr = f.FrammentoVoce(f.Pannello(*y8));
    for (const auto& a : attesi) verifica(fr, a);
  }
  for (const auto& a : attesi) {
    // Dragged alone.
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    in.CaricaFamiglia(std::string(a.istanza, 2) + "$");
    ASSERT_TRUE(in.SelezionaCombinazione("b"));
    verifica(f.FrammentoVoce(f.PannelloParametrico()), a);
  }
  {
    // Named by another family's row.
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    in.CaricaFamiglia("OU$");
    ASSERT_TRUE(in.SelezionaCombinazione("b"));
    verifica(f.FrammentoVoce(f.PannelloParametrico()), attesi[0]);
  }
}

// A row naming a synonym of a concept, its code in another letter case, or
// a synonym in another letter case is a row of that concept: priced by it and
// written once under the concept's code; a decomposition keyed by a synonym,
// or by the concept's code with a chapter's mark (a code with and without
// its marks is one concept), is its concept's, without a warning where no
// other concept answers to it.
TEST(FrammentiBC3, RowsNamingASynonymAreRowsOfItsConcept) {
  const struct {
    const char* sorgente;
    const char* prezzo;
    std::vector<std::string> componenti;
    const char* scritto = "CODA";  // the code written once
    std::vector<std::string> avvisi = {};
  } casi[] = {
      // 1 x 7 + 2 x 7 + 1 x (3 x 7) = 42.
      {"~C|CODA\\CODB|u|Sinonimos|7|\r\n~D|P|CODB\\\\1\\CODA\\\\2\\AUXS\\\\1\\|\r\n"
       "~C|AUX\\AUXS|u|Auxiliar|0|\r\n~D|AUXS|CODB\\\\3\\|\r\n",
       "42.00", {"CODA", "CODA", "AUX"}},
      // 2 x 7.
      {"~C|CODA|u|Caso|7|\r\n~D|P|coda\\\\1\\Coda\\\\1\\|\r\n", "14.00", {"CODA", "CODA"}},
      // 2 x 7 + 1 x 7 + 3 x 7.
      {"~C|CODA\\CODB|u|Sinonimos|7|\r\n~D|P|codb\\\\2\\CODA\\\\1\\AUX\\\\1\\|\r\n~C|AUX|u|Auxiliar|0|\r\n"
       "~D|AUX#|CODA\\\\3\\|\r\n",
       "42.00", {"CODA", "CODA", "AUX"}},
      // Beside an item "c1" and a chapter "C1#", "C1" names the item in
      // another letter case, priced and written as the item: 2 x 6; the load
      // says which of the two the row was read as.
      {"~C|C1#||Cap|0|\r\n~C|c1|u|Item|6|\r\n~D|P|C1\\2\\1\\|\r\n", "12.00", {"c1"}, "c1",
       {"Il codice \"C1\" di una riga della scomposizione di \"P\" pu\xF2 nominare il concetto \"c1\" o \"C1#\": la "
        "riga \xE8 letta come di \"c1\"."}},
      // An item named with a chapter's mark is that item, with its factor
      // and its yield: 2 x 3 x 10.
      {"~C|MAT01|u|Item|10|\r\n~D|P|MAT01#\\2\\3\\|\r\n", "60.00", {"MAT01"}, "MAT01"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.sorgente);
    DatabaseBC3 db = Elabora(std::string("~C|P|u|Partida|0|\r\n") + c.sorgente);
    EXPECT_EQ(db.Avvisi, c.avvisi);
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    const VoceEP* v = VoceDi(db, "P");
    ASSERT_NE(v, nullptr);
    const PannelloVoce p = f.Pannello(*v);
    EXPECT_EQ(p.Prezzo, c.prezzo);
    const std::string fr = f.FrammentoVoce(p);
    EXPECT_EQ(ComponentiRighe(fr), c.componenti);
    EXPECT_EQ(Conta(fr, std::string("<Tariffa>") + c.scritto + "</Tariffa>"), 1u);
    EXPECT_EQ(Conta(fr, "<Tariffa>CODB</Tariffa>") + Conta(fr, "<Tariffa>codb</Tariffa>") +
                  Conta(fr, "<Tariffa>coda</Tariffa>") + Conta(fr, "<Tariffa>Coda</Tariffa>") +
                  Conta(fr, "<Tariffa>C1</Tariffa>") + Conta(fr, "<Tariffa>C1#</Tariffa>"),
              0u);
  }
}

// An item listed in a chapter's decomposition written in the third field is
// dragged with that chapter, as when the second field lists it.
TEST(FrammentiBC3, AnItemListedInAChaptersThirdFieldCarriesItsChapter) {
  const std::string testa = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|R##|u|Raiz|0|\r\n~C|A#|u|Uno|0|\r\n"
                            "~C|X|u|Equis|1|\r\n~D|R##|A#\\1\\1\\|\r\n";
  for (const char* d : {"~D|A#|X\\1\\2\\|\r\n", "~D|A#||X\\1\\2\\\\|\r\n"}) {
    const std::string fr = Trascina(testa + d, "X");
    EXPECT_NE(fr.find("<DesSintetica>Uno</DesSintetica>"), std::string::npos) << d;
  }
}

// The dragged item's price is its sum of direct costs at DP (0 here):
// 123.50 + 1.67 = 125.17 is 125, written with DC's 2 decimals.
TEST(FrammentiBC3, TheItemsPriceTakesTheDecimalsOfTheSumOfDirectCosts) {
  DatabaseBC3 db = Elabora("~K|2\\2\\2\\3\\2\\0\\2\\2\\EUR\\|\r\n~C|PK|u|Partida|0|\r\n~C|MAT10|u|Uno|100|\r\n"
                           "~C|MAT03|u|Dos|3.33|\r\n~D|PK|MAT10\\\\1.23456\\MAT03\\\\0.5\\|\r\n");
  InterpreteBC3 in(db);
  FrammentiBC3 f(db, in);
  const VoceEP* voce = VoceDi(db, "PK");
  ASSERT_NE(voce, nullptr);
  const PannelloVoce p = f.Pannello(*voce);
  EXPECT_EQ(p.Prezzo, "125.00");
  EXPECT_EQ(TagIn(ElementoEvidenziato(f.FrammentoVoce(p)), "Prezzo1"), "125.00");
}

namespace {

// The message of the error that refuses the drag of an item, or "no error".
std::string ErroreDelTrascinamento(FrammentiBC3& f, const VoceEP& voce) {
  try {
    f.FrammentoVoce(f.Pannello(voce));
  } catch (const TarivoxError& e) {
    return e.Messaggio();
  }
  return "no error";
}

}  // namespace

// The drag of an item one of whose components names a concept that does
// not exist is refused, naming the component whose row names it.
TEST(FrammentiBC3, AMissingComponentIsNamedWithTheItemWhoseRowNamesIt) {
  DatabaseBC3 db = Elabora("~C|A|u|Partida|0|\r\n~D|A|MAT01\\1\\1\\B\\1\\2\\|\r\n"
                           "~C|B|u|Auxiliar|0|\r\n~D|B|NADA\\1\\1\\|\r\n~C|MAT01|kg|Cemento|10|\r\n");
  InterpreteBC3 in(db);
  FrammentiBC3 f(db, in);
  const VoceEP* voce = VoceDi(db, "A");
  ASSERT_NE(voce, nullptr);
  EXPECT_EQ(ErroreDelTrascinamento(f, *voce),
            "Il componente \"NADA\" della scomposizione di \"B\" non esiste nella banca dati.");
}

// A price its rows compute past the largest number, in the first scope or
// in another one, is no price to write: the drag is refused, naming the
// row where it passed it.
TEST(FrammentiBC3, APriceBeyondTheLargestNumberIsRefused) {
  const std::string errore = "Dalla riga 1 (\"BIG\") della scomposizione di \"A\" il calcolo non d\xE0 pi\xF9 un numero "
                             "finito: il prezzo non si pu\xF2 calcolare.";
  const char* const casi[] = {
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|A|m2|Uno|0|\r\n~D|A|BIG\\1\\1e10\\|\r\n~C|BIG|u|Enorme|1e308|\r\n",
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|A|m2|Dos|0|\r\n~D|A|BIG\\-1\\1e10\\BIG\\1\\1e10\\|\r\n"
      "~C|BIG|u|Enorme|1e308|\r\n",
      "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\|ANSI|\r\n~C|A|m2|Uno|0\\0|\r\n~D|A|BIG\\1\\1e10\\|\r\n"
      "~C|BIG|u|Enorme|1\\1e308|\r\n",
  };
  for (const char* dati : casi) {
    SCOPED_TRACE(dati);
    DatabaseBC3 db = ElaboraBC3(
        dati, [](const auto&, const auto&) { return std::optional<std::vector<int>>(std::vector<int>{1, 2}); },
        ControlloCaricamento{});
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    const VoceEP* voce = VoceDi(db, "A");
    ASSERT_NE(voce, nullptr);
    EXPECT_EQ(ErroreDelTrascinamento(f, *voce), errore);
  }
}

namespace {

// The rows of the item element `e` of the fragment as written: each row's
// Qt times the first price of the item it names, at `di` decimals, summed.
// A Qt "($T1$+$T2$)/100" is the sum of those rows' amounts over 100.
double SommaRigheDi(const std::string& fr, const std::string& e, int di) {
  std::vector<double> importi;
  for (size_t p = e.find("<EPARItem "); p != std::string::npos; p = e.find("<EPARItem ", p + 1)) {
    const size_t item = fr.find("<EPItem ID=\"" + TagIn(e, "IDEP", p) + "\">");
    if (item == std::string::npos) return -1;
    const std::string qt = TagIn(e, "Qt", p);
    double q = 0;
    if (qt.rfind("(", 0) == 0) {
      if (qt.size() < 5 || qt.compare(qt.size() - 5, 5, ")/100") != 0) return -1;
      for (size_t t = qt.find("$T"); t != std::string::npos; t = qt.find("$T", qt.find('$', t + 2) + 1)) {
        const size_t n = std::stoul(qt.substr(t + 2));
        if (n < 1 || n > importi.size()) return -1;
        q += importi[n - 1];
      }
      q /= 100;
    } else {
      q = std::stod(qt);
    }
    importi.push_back(PrezzoStandard::Arrotonda(di, q * std::stod(TagIn(fr, "Prezzo1", item))));
  }
  double somma = 0;
  for (double x : importi) somma += x;
  return somma;
}

// The dragged item's rows as written, summed.
double SommaRighe(const std::string& fr, int di) { return SommaRigheDi(fr, ElementoEvidenziato(fr), di); }

}  // namespace

// What a row is worth: a chapter in a row is taken once (neither factor nor
// yield applies to it); a concept whose decomposition has no row is priced
// by its own price; a simple price with more decimals than the database
// gives simple prices is that price rounded, in the item's price and in
// the row written. The rows as written add up to the item's price.
TEST(FrammentiBC3, TheRowsAsWrittenAddUpToTheItemsPrice) {
  const std::string base = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n";
  const std::string capitolo =
      "~C|CAPX#||Capitulo|\r\n~D|CAPX#|MAT01\\\\1\\|\r\n~C|C5|u|Fila capitulo|\r\n~D|C5|MAT01\\\\1\\CAPX#\\2\\5\\|\r\n"
      "~C|C7|u|Usa C5|\r\n~D|C7|C5\\\\2\\|\r\n"
      // A code names a chapter with or without its "#".
      "~C|C6|u|Fila capitulo sin almohadilla|\r\n~D|C6|MAT01\\\\1\\CAPX\\2\\5\\|\r\n";
  const std::string vuote =
      "~C|X2|u|Precio y D vacio|7|\r\n~D|X2||\r\n~C|X3|u|D de una fila vacia|7|\r\n~D|X3|\\\\\\|\r\n"
      "~C|X5|u|D con el campo 3 vacio|7|\r\n~D|X5|||\r\n~C|X4|u|Usa X2|\r\n~D|X4|X2\\\\2\\MAT01\\\\1\\|\r\n"
      "~C|X6|u|Usa X3 y X5|\r\n~D|X6|X3\\\\1\\X5\\\\1\\|\r\n"
      // An update clears a decomposition with an empty record.
      "~C|X7|u|D borrada|9|\r\n~D|X7|MAT01\\\\1\\|\r\n~D|X7||\r\n";
  // One percentage code at a rate per decomposition: AUXP 30 + 10 % = 33;
  // P13 33 + 5 % = 34.65; P14 30 + 3 + 20 + 5 % of 53 = 55.65; P16 two
  // rows of AUXP (66) at 2 %: 67.32.
  const std::string tassi =
      "~C|%A|%|Medios|\r\n~C|AUXP|u|Auxiliar con 10 %|\r\n~D|AUXP|MAT01\\\\10\\%A\\\\0.1\\|\r\n"
      "~C|P13|u|Otra tasa|\r\n~D|P13|AUXP\\\\1\\%A\\\\0.05\\|\r\n"
      "~C|P14|u|Dos tasas|\r\n~D|P14|MAT01\\\\10\\%A\\\\0.1\\MO001\\\\1\\%A\\\\0.05\\|\r\n"
      "~C|P16|u|Dos veces el auxiliar|\r\n~D|P16|AUXP\\\\2\\%A\\\\0.02\\|\r\n";
  const std::string decimali =
      "~C|MAT02|u|Precio decimal|1.234|\r\n~C|D9|u|Tres decimales|\r\n~D|D9|MAT02\\\\3\\|\r\n"
      "~C|MA|u|a|1.2345|\r\n~C|MB|h|b|13.3333|\r\n~C|AUXA|u|Auxiliar|\r\n~D|AUXA|MA\\\\0.3333\\MB\\\\0.1234\\|\r\n"
      "~C|UO1|m2|Unidad de obra|\r\n~D|UO1|AUXA\\1.5\\2.0004\\MA\\\\7\\|\r\n";
  const struct {
    const char* nome;
    std::string dati;
    const char* voce;
    int di;
    const char* prezzo;
    std::vector<std::pair<std::string, std::string>> righe;  // component, its price as written
  } casi[] = {
      // 3 + the chapter's 3, once: not 3 + 2 x 5 x 3.
      {"a chapter in a row", base + capitolo, "C5", 2, "6.00", {{"MAT01", "3"}, {"CAPX#", "3.00"}}},
      {"a chapter in a component's row", base + capitolo, "C7", 2, "12.00", {{"C5", "6.00"}}},
      {"a chapter named without its mark in a row", base + capitolo, "C6", 2, "6.00", {{"MAT01", "3"}, {"CAPX#", "3.00"}}},
      // 2 x 7 + 3: the empty decomposition gives no amount.
      {"a component with an empty decomposition", base + vuote, "X4", 2, "17.00", {{"X2", "7"}, {"MAT01", "3"}}},
      {"components whose decomposition has only blank rows", base + vuote, "X6", 2, "14.00", {{"X3", "7"}, {"X5", "7"}}},
      {"an item with an empty decomposition", base + vuote, "X2", 2, "7", {}},
      {"an item whose decomposition an update cleared", base + vuote, "X7", 2, "9", {}},
      {"a percentage at another rate in a component", base + tassi, "P13", 2, "34.65", {{"AUXP", "33.00"}, {"%A (5)", "5"}}},
      {"a percentage twice at two rates", base + tassi, "P14", 2, "55.65",
       {{"MAT01", "3"}, {"%A", "10"}, {"MO001", "20"}, {"%A (5)", "5"}}},
      {"a percentage at one rate", base + tassi, "AUXP", 2, "33.00", {{"MAT01", "3"}, {"%A", "10"}}},
      {"a percentage at another rate below two rows of a component", base + tassi, "P16", 2, "67.32",
       {{"AUXP", "33.00"}, {"%A (2)", "2"}}},
      // A mask's share is what the item's price takes: "mo1#" is MO1's row
      // (20 + 5 + 5 + 10 % of 25); "X1" is its synonym's (20 + 5 + 10 % of
      // 20, letter case aside where no row begins with "mo" as written).
      {"a mask over a row written with a chapter's mark",
       "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|P1|m2|Partida|\r\n~D|P1|mo1#\\1\\2\\MO2\\1\\1\\MAT1\\1\\1\\MO%\\\\0.1\\|\r\n"
       "~C|MO1|h|Oficial|10|\r\n~C|MO2|h|Peon|5|\r\n~C|MAT1|u|Material|5|\r\n",
       "P1", 2, "32.50", {{"MO1", "10"}, {"MO2", "5"}, {"MAT1", "5"}, {"MO%", "10"}}},
      {"a mask in another letter case over a synonym's row",
       "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|P1|m2|Partida|\r\n~D|P1|X1\\1\\2\\MAT1\\1\\1\\mo%\\\\0.1\\|\r\n"
       "~C|MO1\\X1|h|Oficial|10|\r\n~C|MAT1|u|Material|5|\r\n",
       "P1", 2, "27.00", {{"MO1", "10"}, {"MAT1", "5"}, {"mo%", "10"}}},
      // "$" is a character of codes: without a parametric description the
      // concept is an ordinary one, with its own price, and the rows after
      // it stay (5 + 2 x 7 + 3 x 10).
      {"a row whose code holds a dollar sign",
       "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|P3|m2|Usa dolar|\r\n~D|P3|MAT1\\1\\1\\MAT$1\\1\\2\\MO1\\1\\3\\|\r\n"
       "~C|MAT$1|u|Dolar|7|\r\n~C|MAT1|u|Material|5|\r\n~C|MO1|h|Oficial|10|\r\n",
       "P3", 2, "49.00", {{"MAT1", "5"}, {"MAT$1", "7"}, {"MO1", "10"}}},
      {"a concept whose code holds a dollar sign, dragged alone",
       "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|MAT$1|u|Dolar|7|\r\n", "MAT$1", 2, "7", {}},
      // 1.234 is 1.23 at the two decimals of simple prices: 3 x 1.23.
      {"a simple price with three decimals", base + decimali, "D9", 2, "3.69", {{"MAT02", "1.23"}}},
      {"a simple price with three decimals, dragged alone", base + decimali, "MAT02", 2, "1.23", {}},
      // AUXA: 0.333 x 1.23 + 0.123 x 13.33 = 0.41 + 1.64 = 2.05;
      // UO1: 3 x 2.05 + 7 x 1.23 = 6.15 + 8.61.
      {"simple prices with four decimals, two levels", base + decimali, "UO1", 2, "14.76", {{"AUXA", "2.05"}, {"MA", "1.23"}}},
      // Simple prices at four decimals: 3 x 2.0517 (0.333 x 1.2345 +
      // 0.123 x 13.3333 = 0.41 + 1.64) + 7 x 1.2345 = 6.15 + 8.64.
      {"simple prices within the record's decimals",
       "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~K|\\2\\2\\2\\2\\2\\2\\2\\2\\EUR\\||3\\2\\\\3\\3\\\\2\\2\\4\\2\\2\\2\\2\\2\\EUR\\|\r\n" +
           decimali,
       "UO1", 2, "14.79", {{"AUXA", "2.05"}, {"MA", "1.2345"}}},
      // Field 1 alone: yields at 1 decimal, amounts at 1, prices at 0. MA
      // is 1 and MB 13: 0.3 x 1 + 1.0 x 13 = 13.3, the item 13.
      {"simple prices at the decimals of the record's first field",
       "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~K|2\\2\\2\\1\\1\\2\\0\\2\\EUR\\|0\\13\\6\\\\21|\r\n"
       "~C|MA|u|a|1.2345|\r\n~C|MB|h|b|13.3333|\r\n~C|K1|u|Campo 1|\r\n~D|K1|MA\\\\0.26\\MB\\\\1.04\\|\r\n",
       "K1", 1, "13", {{"MA", "1"}, {"MB", "13"}}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string fr = Trascina(c.dati, c.voce);
    const std::string prezzo = TagIn(ElementoEvidenziato(fr), "Prezzo1");
    EXPECT_EQ(prezzo, c.prezzo);
    std::vector<std::string> componenti;
    for (const auto& [codice, scritto] : c.righe) {
      componenti.push_back(codice);
      EXPECT_EQ(PrezziDi(fr, codice, 1), scritto) << codice;
    }
    EXPECT_EQ(ComponentiRighe(fr), componenti);
    if (!c.righe.empty()) {
      const size_t punto = prezzo.find('.');
      const int dp = punto == std::string::npos ? 0 : static_cast<int>(prezzo.size() - punto - 1);
      EXPECT_DOUBLE_EQ(PrezzoStandard::Arrotonda(dp, SommaRighe(fr, c.di)), std::stod(prezzo));
    }
  }
}

namespace {

// The element of the fragment's item `codice`, its rows with it.
std::string ElementoDi(const std::string& fr, const std::string& codice) {
  const size_t t = fr.find("<Tariffa>" + codice + "</Tariffa>");
  if (t == std::string::npos) return {};
  const size_t inizio = fr.rfind("<EPItem ", t);
  return fr.substr(inizio, fr.find("</EPItem>", t) - inizio);
}

}  // namespace

// A family instance in a decomposition brings its percentage rows at the
// rates of its own statements: every item of the fragment with rows, the
// instance's and the dragged item's, has rows that add up to its price.
// FRa 30 + 5 % = 31.50; FRb 30 + 10 % = 33.00; FSa 30 + 10 % of 30 + 20 +
// 5 % of 53 = 55.65.
TEST(FrammentiBC3, AFamilyInstancesPercentageRowsAddUpAtTheirOwnRate) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n"
      "~C|%AUX|%|Medios auxiliares|\r\n"
      "~C|FR$|u|Familia con porcentaje|\r\n~P|FR$|\\T1\\uno\\dos\\\r\nMAT01:10\r\n%%AUX:0.05*%A\r\n|\r\n"
      "~C|FS$|u|Familia dos porcentajes|\r\n"
      "~P|FS$|\\T1\\uno\\dos\\\r\nMAT01:10\r\n%%AUX:0.1\r\nMO001:1\r\n%%AUX:0.05*%A\r\n|\r\n"
      "~C|FX1|u|Instancia y otra tasa|\r\n~D|FX1|FRa\\\\1\\%AUX\\\\0.1\\|\r\n"
      "~C|FX2|u|Dos instancias|\r\n~D|FX2|FRa\\\\1\\FRb\\\\1\\|\r\n"
      "~C|FX3|u|Instancia con dos tasas|\r\n~D|FX3|FSa\\\\2\\|\r\n"
      // The instance's rate is the code's first in the fragment.
      "~C|FX4|u|Otra tasa y luego la instancia|\r\n~D|FX4|MAT01\\\\1\\%AUX\\\\0.2\\FRa\\\\1\\|\r\n";
  struct Voce {
    const char* codice;
    const char* prezzo;
    std::vector<std::string> righe;  // the components the rows name
  };
  const struct {
    const char* voce;
    std::vector<Voce> voci;
  } casi[] = {
      {"FX1", {{"FRa", "31.50", {"MAT01", "%AUX"}}, {"FX1", "34.65", {"FRa", "%AUX (10)"}}}},
      {"FX2",
       {{"FRa", "31.50", {"MAT01", "%AUX"}}, {"FRb", "33.00", {"MAT01", "%AUX (10)"}}, {"FX2", "64.50", {"FRa", "FRb"}}}},
      {"FX3", {{"FSa", "55.65", {"MAT01", "%AUX", "MO001", "%AUX (5)"}}, {"FX3", "111.30", {"FSa"}}}},
      // 3 + 20 % = 3.60; + 31.50.
      {"FX4", {{"FRa", "31.50", {"MAT01", "%AUX (5)"}}, {"FX4", "35.10", {"MAT01", "%AUX", "FRa"}}}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.voce);
    const std::string fr = Trascina(dati, c.voce);
    for (const Voce& v : c.voci) {
      SCOPED_TRACE(v.codice);
      const std::string e = ElementoDi(fr, v.codice);
      ASSERT_FALSE(e.empty());
      EXPECT_EQ(TagIn(e, "Prezzo1"), v.prezzo);
      std::vector<std::string> componenti;
      for (size_t p = e.find("<IDEP>"); p != std::string::npos; p = e.find("<IDEP>", p + 1))
        componenti.push_back(CodiceDi(fr, TagIn(e, "IDEP", p)));
      EXPECT_EQ(componenti, v.righe);
      EXPECT_DOUBLE_EQ(PrezzoStandard::Arrotonda(2, SommaRigheDi(fr, e, 2)), std::stod(v.prezzo));
    }
  }
}

// A family's percentage statement takes its share of the statements before
// it whose code as written, or whose concept's code, begins with its mask,
// as the price does: "mo1" (MO1's) and "mob1" under "mo%%", 20 + 5 + 5 +
// 10 % of 25 = 32.50, in the family's own fragment and as an instance in a
// row.
TEST(FrammentiBC3, AFamilysMaskTakesTheStatementsItsPriceTakes) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|MO1|h|Oficial|10|\r\n~C|mob1|u|Mueble|5|\r\n~C|MAT1|u|Material|5|\r\n"
      "~C|FAM001$|m2|Familia|\r\n~P|FAM001$|\\ANCHO\\a\\b\\\r\nmo1:2\r\nmob1:1\r\nMAT1:1\r\nmo%%:0.1\r\n|\r\n"
      "~C|FX|u|Usa la familia|\r\n~D|FX|FAM001a\\\\1\\|\r\n";
  DatabaseBC3 db = Elabora(dati);
  InterpreteBC3 in(db);
  FrammentiBC3 f(db, in);
  in.CaricaFamiglia("FAM001$");
  ASSERT_TRUE(in.SelezionaCombinazione("a"));
  const std::string propria = f.FrammentoVoce(f.PannelloParametrico());
  const std::string e = ElementoEvidenziato(propria);
  EXPECT_EQ(TagIn(e, "Prezzo1"), "32.50");
  EXPECT_DOUBLE_EQ(PrezzoStandard::Arrotonda(2, SommaRigheDi(propria, e, 2)), 32.50) << e;
  const std::string fr = Trascina(dati, "FX");
  const std::string istanza = ElementoDi(fr, "FAM001a");
  ASSERT_FALSE(istanza.empty()) << fr;
  EXPECT_EQ(TagIn(istanza, "Prezzo1"), "32.50");
  EXPECT_DOUBLE_EQ(PrezzoStandard::Arrotonda(2, SommaRigheDi(fr, istanza, 2)), 32.50) << istanza;
}

namespace {

// The chapter code a level of the dragged item's chapters names (IDSpCap,
// IDCap or IDSbCap), from the chapter lists of the fragment; empty for none.
std::string CapitoloDellaVoceTrascinata(const std::string& fr, int livello) {
  static const char* const id[] = {"IDSpCap", "IDCap", "IDSbCap"};
  static const char* const elemento[] = {"DGSuperCapitoliItem", "DGCapitoliItem", "DGSubCapitoliItem"};
  const std::string k = TagIn(ElementoEvidenziato(fr), id[livello]);
  if (k.empty() || k == "0") return {};
  const size_t p = fr.find(std::string("<") + elemento[livello] + " ID=\"" + k + "\">");
  return p == std::string::npos ? "(no item " + k + ")" : TagIn(fr, "Codice", p);
}

}  // namespace

// An instance of a family is placed in the chapter whose decomposition
// names the family, whatever the length of the family's code before "$";
// an instance a chapter names by its own code is placed there.
TEST(FrammentiBC3, AnInstanceTakesTheChapterOfItsFamily) {
  DatabaseBC3 db = Elabora(
      "~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n~C|OBRA##||Obra|\r\n"
      "~C|CAP1#||Cap 1|\r\n~C|CAP2#||Cap 2|\r\n~C|CAP3#||Cap 3|\r\n~C|CAP4#||Cap 4|\r\n~C|CAP5#||Cap 5|\r\n"
      "~C|CAP6#||Cap 6|\r\n~C|CAP7#||Cap 7|\r\n"
      "~D|OBRA##|CAP1#\\\\1\\CAP2#\\\\1\\CAP3#\\\\1\\CAP4#\\\\1\\CAP5#\\\\1\\CAP6#\\\\1\\CAP7#\\\\1\\|\r\n"
      "~D|CAP1#|EHM010$\\\\1\\|\r\n~D|CAP2#|EHM0101$\\\\1\\|\r\n~D|CAP3#|E04CM040$\\\\1\\|\r\n~D|CAP4#|AB$\\\\1\\|\r\n"
      "~D|CAP5#|INT$\\\\1\\|\r\n~D|CAP6#|INTab\\\\1\\|\r\n~D|CAP7#|ABCDEF$\\\\1\\|\r\n"
      "~C|EHM010$|u|Seis|\r\n~P|EHM010$|\\X\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
      "~C|EHM0101$|u|Siete|\r\n~P|EHM0101$|\\X\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
      "~C|E04CM040$|u|Ocho|\r\n~P|E04CM040$|\\X\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
      "~C|AB$|u|Dos|\r\n~P|AB$|\\X\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
      "~C|INT$|u|Interior|\r\n~P|INT$|\\TIPO\\ladrillo\\bloque\\\\CAPA\\una\\dos\\\r\nMAT01:%A\r\nMO001:%B\r\n|\r\n"
      "~C|ABCDEF$|u|Dos parametros|\r\n~P|ABCDEF$|\\TIPO\\uno\\dos\\\\CAPA\\una\\dos\\\r\nMAT01:%A+%B\r\n|\r\n");
  const struct {
    const char* famiglia;
    const char* lettere;
    const char* istanza;
    const char* capitolo;
  } casi[] = {
      {"EHM010$", "b", "EHM010b", "CAP1#"},
      // Its first six characters are EHM010$'s: still its own chapter.
      {"EHM0101$", "b", "EHM0101b", "CAP2#"},
      {"E04CM040$", "b", "E04CM040b", "CAP3#"},
      {"AB$", "b", "ABb", "CAP4#"},
      {"INT$", "bb", "INTbb", "CAP5#"},
      {"INT$", "ab", "INTab", "CAP6#"},
      {"ABCDEF$", "ba", "ABCDEFba", "CAP7#"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.istanza);
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    in.CaricaFamiglia(c.famiglia);
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    const PannelloVoce p = f.PannelloParametrico();
    ASSERT_EQ(p.Codice, c.istanza);
    const std::string fr = f.FrammentoVoce(p);
    EXPECT_EQ(CapitoloDellaVoceTrascinata(fr, 0), "OBRA##");
    EXPECT_EQ(CapitoloDellaVoceTrascinata(fr, 1), c.capitolo);
  }
}

// An item stands in the chapter whose decomposition as it stands lists it:
// not in one whose later "~D" no longer does, whether the earlier listing
// came from a "~D" or a "~Y"; a "~Y" after the "~D" adds its item.
TEST(FrammentiBC3, AnItemStandsInTheChapterThatStillListsIt) {
  const std::string testa =
      "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|R##||Raiz|\r\n~C|C1#||Uno|\r\n~C|C2#||Dos|\r\n"
      "~C|I1|u|Item uno|1|\r\n~C|I2|u|Item dos|2|\r\n~D|R##|C1#\\\\\\C2#\\\\\\|\r\n";
  const struct {
    const char* nome;
    const char* capitoli;
    const char* voce;
    const char* capitolo;
  } casi[] = {
      {"a later D of the chapter", "~D|C1#|I1\\\\\\|\r\n~D|C1#|I2\\\\\\|\r\n~D|C2#|I1\\\\\\|\r\n", "I1", "C2#"},
      {"the item the later D lists", "~D|C1#|I1\\\\\\|\r\n~D|C1#|I2\\\\\\|\r\n~D|C2#|I1\\\\\\|\r\n", "I2", "C1#"},
      {"a Y replaced by a later D", "~Y|C1#|I1\\\\\\|\r\n~D|C1#|I2\\\\\\|\r\n~D|C2#|I1\\\\\\|\r\n", "I1", "C2#"},
      {"a Y after the D", "~D|C1#|I2\\\\\\|\r\n~Y|C1#|I1\\\\\\|\r\n~D|C2#|I1\\\\\\|\r\n", "I1", "C1#"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string fr = Trascina(testa + c.capitoli, c.voce);
    EXPECT_EQ(CapitoloDellaVoceTrascinata(fr, 0), "R##");
    EXPECT_EQ(CapitoloDellaVoceTrascinata(fr, 1), c.capitolo);
  }
}

// Chapters that come back on themselves: an item stands under the chapters
// of the tree cut at the link that leads back, every level a chapter of
// the tree (never the none item's ID 0 for a chapter).
// An item stands under the chapter that lists it, whatever stands above:
// a chain the root never reaches, a file without a root, a chapter whose
// rows come from "~Y" alone, a row naming the item by a synonym or in
// another letter case.
TEST(FrammentiBC3, AnItemStandsUnderTheChapterThatListsIt) {
  const std::string v = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n";
  const std::string conceptos = "~C|R##||Raiz|\r\n~C|C1#||Uno|\r\n~C|C2#||Dos|\r\n~C|C3#||Tres|\r\n~C|P1|u|P1|1|\r\n"
                                "~C|P2|u|P2|2|\r\n";
  const struct {
    const char* nome;
    std::string sorgente;
    const char* voce;
    std::vector<std::string> capitoli;  // levels 0, 1, 2
    const char* id;                     // IDSpCap IDCap IDSbCap
  } casi[] = {
      {"a chain the root never reaches",
       conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n~D|C2#|C3#\\1\\1\\|\r\n~D|C3#|P2\\1\\1\\|\r\n", "P2",
       {"C2#", "C3#", ""}, "2 2 0"},
      {"the root's item beside it",
       conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n~D|C2#|C3#\\1\\1\\|\r\n~D|C3#|P2\\1\\1\\|\r\n", "P1",
       {"R##", "C1#", ""}, "1 1 0"},
      {"no root", conceptos + "~D|C1#|P1\\1\\1\\|\r\n~D|C2#|C3#\\1\\1\\|\r\n~D|C3#|P2\\1\\1\\|\r\n", "P2",
       {"C2#", "C3#", ""}, "2 1 0"},
      {"rows from ~Y alone", conceptos + "~D|R##|C1#\\1\\1\\|\r\n~Y|C1#|P1\\1\\1\\|\r\n", "P1", {"R##", "C1#", ""}, "1 1 0"},
      {"a decomposition given again in another letter case", conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|c1#|P2\\1\\1\\|\r\n"
       "~D|C1#|P1\\1\\1\\|\r\n", "P2", {"", "", ""}, "0 0 0"},
      {"rows from ~Y in field 3", conceptos + "~D|R##||C1#\\1\\1\\\\|\r\n~Y|R##||C2#\\1\\1\\\\|\r\n~Y|C2#||P2\\1\\1\\\\|\r\n",
       "P2", {"R##", "C2#", ""}, "1 2 0"},
      {"a synonym", "~C|R##||Raiz|\r\n~C|C1#||Uno|\r\n~C|P1\\PX1|u|P1|1|\r\n~D|R##|C1#\\1\\1\\|\r\n~D|C1#|PX1\\1\\1\\|\r\n",
       "P1", {"R##", "C1#", ""}, "1 1 0"},
      {"another letter case", "~C|R##||Raiz|\r\n~C|C1#||Uno|\r\n~C|P1|u|P1|1|\r\n~D|r##|c1#\\1\\1\\|\r\n~D|c1#|p1\\1\\1\\|\r\n",
       "P1", {"R##", "C1#", ""}, "1 1 0"},
      // A code with or without its marks names one concept, in any letter
      // case, and so does a synonym in another letter case.
      {"a synonym in another letter case",
       "~C|R##||Raiz|\r\n~C|C1#||Uno|\r\n~C|P1\\Q1|u|P1|1|\r\n~D|R##|C1#\\1\\1\\|\r\n~D|C1#|q1\\1\\1\\|\r\n", "P1",
       {"R##", "C1#", ""}, "1 1 0"},
      {"a chapter's synonym in another letter case",
       "~C|R##||Raiz|\r\n~C|C1#\\K1#||Uno|\r\n~C|P1|u|P1|1|\r\n~D|R##|k1#\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n", "P1",
       {"R##", "C1#", ""}, "1 1 0"},
      {"a key without its mark, in another letter case", conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|c1|P1\\1\\1\\|\r\n", "P1",
       {"R##", "C1#", ""}, "1 1 0"},
      {"a key with two marks", conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|C1##|P1\\1\\1\\|\r\n", "P1", {"R##", "C1#", ""},
       "1 1 0"},
      {"the root's key without its marks", conceptos + "~D|r|C1#\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n", "P1",
       {"R##", "C1#", ""}, "1 1 0"},
      {"a key without its mark given again with it",
       conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|C1|P2\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n", "P2", {"", "", ""}, "0 0 0"},
      {"a subchapter's key without its mark given again with it",
       conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|C1#|C3#\\1\\1\\|\r\n~D|C3|P1\\1\\1\\|\r\n~D|C3#|P2\\1\\1\\|\r\n", "P1",
       {"", "", ""}, "0 0 0"},
      {"the root given without its marks, then with them",
       conceptos + "~D|R|C1#\\1\\1\\|\r\n~D|R##|C2#\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n~D|C2#|P2\\1\\1\\|\r\n", "P1",
       {"C1#", "", ""}, "2 0 0"},
      {"a subchapter named without its mark, in another letter case",
       conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|C1#|c3\\1\\1\\|\r\n~D|C3#|P1\\1\\1\\|\r\n", "P1", {"R##", "C1#", "C3#"},
       "1 1 1"},
      {"an item named with a mark", conceptos + "~D|R##|C1#\\1\\1\\|\r\n~D|C1#|P1#\\1\\1\\P2\\1\\1\\|\r\n", "P1",
       {"R##", "C1#", ""}, "1 1 0"},
      // A code with its mark names the chapter in another letter case before
      // an item of the code without it.
      {"a chapter in another letter case beside an item of its code",
       "~C|R##||Raiz|\r\n~C|c1#||Uno|\r\n~C|C1|u|C1|6|\r\n~C|P1|u|P1|1|\r\n~D|R##|C1#\\1\\1\\|\r\n~D|c1#|P1\\1\\1\\|\r\n",
       "P1", {"R##", "c1#", ""}, "1 1 0"},
      // A chapter's synonym, in either letter case, beside an item of its
      // code without the mark: the chapter.
      {"a chapter's synonym beside an item of its code",
       "~C|R##||Raiz|\r\n~C|C1#\\K1#||Uno|\r\n~C|C2#||Dos|\r\n~C|K1|u|K1|6|\r\n~C|P1|u|P1|1|\r\n~C|P2|u|P2|2|\r\n"
       "~D|R##|C1#\\1\\1\\C2#\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n~D|C2#|k1\\1\\1\\P2\\1\\1\\|\r\n",
       "P1", {"R##", "C2#", "C1#"}, "1 2 1"},
      // Beside an item "C1" and a chapter "C1#", a chapter's row "C1" is the
      // chapter, as the tree takes it: it places no item.
      {"a chapter's row naming an item and a chapter: the chapter",
       conceptos + "~C|C1|u|C1|6|\r\n~D|R##|C1#\\1\\1\\C2#\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n~D|C2#|C1\\1\\1\\P2\\1\\1\\|\r\n",
       "P1", {"R##", "C2#", "C1#"}, "1 2 1"},
      {"a chapter's row naming an item and a chapter: no item",
       conceptos + "~C|C1|u|C1|6|\r\n~D|R##|C1#\\1\\1\\C2#\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n~D|C2#|C1\\1\\1\\P2\\1\\1\\|\r\n",
       "C1", {"", "", ""}, "0 0 0"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string fr = Trascina(v + c.sorgente, c.voce);
    for (int l = 0; l < 3; ++l) EXPECT_EQ(CapitoloDellaVoceTrascinata(fr, l), c.capitoli[static_cast<size_t>(l)]) << l;
    const std::string e = ElementoEvidenziato(fr);
    EXPECT_EQ(TagIn(e, "IDSpCap") + " " + TagIn(e, "IDCap") + " " + TagIn(e, "IDSbCap"), c.id);
  }
}

// A family's instance a chapter lists stands under it, its family's code
// in any letter case (the option letters are as written: they tell options
// apart by their case).
TEST(FrammentiBC3, AnInstanceStandsUnderTheChapterThatListsIt) {
  const std::string fonte = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|R##||Raiz|\r\n~C|C1#||Uno|\r\n"
                            "~C|MAT01|kg|Material|10|\r\n~C|FAM001$|m2|Familia|\r\n"
                            "~P|FAM001$|\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n~D|R##|C1#\\1\\1\\|\r\n";
  const struct {
    const char* righe;  // C1#'s rows
    const char* scelta;
    const char* id;  // IDSpCap IDCap IDSbCap
  } casi[] = {
      {"FAM001b\\1\\1\\", "b", "1 1 0"},
      {"fam001a\\1\\1\\", "a", "1 1 0"},
      {"Fam001b\\1\\1\\", "b", "1 1 0"},
      // Option A is no option a.
      {"FAM001A\\1\\1\\", "a", "0 0 0"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.righe);
    DatabaseBC3 db = Elabora(fonte + "~D|C1#|" + c.righe + "|\r\n");
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    in.CaricaFamiglia("FAM001$");
    ASSERT_TRUE(in.SelezionaCombinazione(c.scelta));
    const std::string e = ElementoEvidenziato(f.FrammentoVoce(f.PannelloParametrico()));
    EXPECT_EQ(TagIn(e, "IDSpCap") + " " + TagIn(e, "IDCap") + " " + TagIn(e, "IDSbCap"), c.id);
  }
}

TEST(FrammentiBC3, AnItemUnderChaptersThatComeBackStandsInTheCutTree) {
  const std::string testa = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|R##||Raiz|\r\n~C|C1#||Uno|\r\n~C|C2#||Dos|\r\n"
                            "~C|C3#||Tres|\r\n~C|C4#||Cuatro|\r\n~C|C5#||Cinco|\r\n"
                            "~C|I1|u|I1|1|\r\n~C|I2|u|I2|2|\r\n~C|I3|u|I3|3|\r\n";
  // C4# and C5# list each other; C2# lists itself.
  const std::string ciclo = "~D|R##|C1#\\\\\\C2#\\\\\\C4#\\\\\\|\r\n~D|C1#|C3#\\\\\\|\r\n~D|C2#|C2#\\\\\\I3\\\\\\|\r\n"
                            "~D|C4#|C5#\\\\\\I1\\\\\\|\r\n~D|C5#|C4#\\\\\\I2\\\\\\|\r\n";
  const struct {
    const char* voce;
    std::vector<std::string> capitoli;  // levels 0, 1, 2
    const char* id;                     // IDSpCap IDCap IDSbCap
  } casi[] = {
      {"I1", {"R##", "C4#", ""}, "1 3 0"},
      {"I2", {"R##", "C4#", "C5#"}, "1 3 2"},  // C5# after C3#
      {"I3", {"R##", "C2#", ""}, "1 2 0"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.voce);
    const std::string fr = Trascina(testa + ciclo, c.voce);
    for (int l = 0; l < 3; ++l) EXPECT_EQ(CapitoloDellaVoceTrascinata(fr, l), c.capitoli[static_cast<size_t>(l)]) << l;
    const std::string e = ElementoEvidenziato(fr);
    EXPECT_EQ(TagIn(e, "IDSpCap") + " " + TagIn(e, "IDCap") + " " + TagIn(e, "IDSbCap"), c.id);
  }
}

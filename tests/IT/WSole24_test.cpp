#include "IT/WSole24.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

std::string Sorgente() {
  return test::Dato("sole24_compon.dbf") + ";" + test::Dato("sole24_opfinite.dbf") + ";" +
         test::Dato("sole24_compopf.dbf");
}

// An output folder removed with the test.
struct Uscita {
  fs::path p = fs::temp_directory_path() / ("tarivox-sole24-" + std::to_string(::getpid()));
  Uscita() {
    fs::remove_all(p);
    fs::create_directories(p);
  }
  ~Uscita() { fs::remove_all(p); }
  std::string Cartella() const { return p.string() + "/"; }
};

EsitoConversione Esegui(const std::string& sorgente, const Uscita& u, ContestoConversione& ctx) {
  ProprietarioExportStandard proprietario;
  proprietario.CaricaTabSostituzioni();
  RichiestaLettura r{"Analisi e Prezzi in Edilizia - Il Sole 24 ORE - ", sorgente, {}};
  return EseguiSole24(r, DestinazioneDocumento{u.Cartella(), "sole24", &proprietario}, ctx);
}

// The whole file of the fixture (see data/genera_tabelle.cpp): components
// sorted by their codes under their heading items, the price taken from the
// column the eleventh field names ("SUD"); works with their analysis rows,
// the work without composition ("Intonaco") with its own price and no rows
// (it was once left out without a word); quantities in the file's one
// notation ("0;5" is 0.5); the element in neither table gives a placeholder
// row; the general data with 15 and 10. UPDATE_GOLDEN=1 rewrites golden/sole24.qxe.
TEST(Sole24, FileQxeComeIlGolden) {
  Uscita u;
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  ASSERT_EQ(Esegui(Sorgente(), u, ctx), EsitoConversione::Riuscita);
  EXPECT_TRUE(sink.Messaggi().empty());
  const std::string scritto = LeggiFile(u.Cartella() + "sole24.qxe");
  const std::string golden = std::string(TARIVOX_TEST_DATA) + "/golden/sole24.qxe";
  const char* agg = std::getenv("UPDATE_GOLDEN");
  if (agg && std::string(agg) == "1") std::ofstream(golden, std::ios::binary) << scritto;
  EXPECT_EQ(scritto, LeggiFile(golden));
  // The note of the missing element is the run's warning: it heads the
  // success box. The file is named as written, not upper-cased.
  const RisultatoConversione r = RisultatoDi(EsitoConversione::Riuscita, ctx, "/x/Sole24");
  EXPECT_EQ(r.scritti, std::vector<std::string>{u.Cartella() + "sole24.qxe"});
  EXPECT_EQ(TestoRiuscitaConAvvisi(r.avvisi, TestoConversioneRiuscitaSole24(false, "/x/Sole24", r)),
            "Analisi 005.002.001.A non \xE8 stato trovato l'elemento 009.009.009.X\r\n Ho creato il file /x/Sole24.qxe "
            "che dovr\xE0 essere importato con un programma della famiglia Calcora con l'opzione \"importa da formato "
            "QXE ...\".");
}

// The price line of the item `codice` in a written QXE file.
std::string PrezzoVoce(const std::string& qxe, const std::string& codice) {
  const size_t v = qxe.find("@V" + codice + "\r\n");
  if (v == std::string::npos) return "(voce assente)";
  const size_t p = qxe.find("@P", v);
  return qxe.substr(p, qxe.find("\r\n", p) - p);
}

// Prices in text fields are read the Italian way, ";" as ","; an empty one
// is 0. They were once all 0 but the empty one, as a decimal comma is no
// number to the program's own reading.
TEST(Sole24, PrezziInCampiDiTesto) {
  Uscita u;
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  ASSERT_EQ(Esegui(test::Dato("sole24_compon_testo.dbf") + ";" + test::Dato("sole24_opfinite.dbf") + ";" +
                       test::Dato("sole24_compopf.dbf"),
                   u, ctx),
            EsitoConversione::Riuscita);
  const std::string qxe = LeggiFile(u.Cartella() + "sole24.qxe");
  EXPECT_EQ(PrezzoVoce(qxe, "001.001.001.A"), "@P1.5|0|0|0|0");
  EXPECT_EQ(PrezzoVoce(qxe, "001.002.003.A"), "@P12.5|0|0|0|0");
  EXPECT_EQ(PrezzoVoce(qxe, "002.001.001.A"), "@P1234.5|0|0|0|0");
  EXPECT_EQ(PrezzoVoce(qxe, "002.001.001.B"), "@P0|0|0|0|0");
  // An analysis row gives its element's price as the field holds it.
  EXPECT_NE(qxe.find("@L12|1|5|di fiume||0.5|12,5|00000\r\n"), std::string::npos);
}

// A price that is no number is 0 and a warning names the item, the text,
// its table, row and field (the run once ended on it); named once, though
// the table is read twice.
TEST(Sole24, PrezzoCheNonEUnNumero) {
  Uscita u;
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  const std::string componenti = test::Dato("sole24_compon_errato.dbf");
  EXPECT_EQ(Esegui(componenti + ";" + test::Dato("sole24_opfinite.dbf") + ";" + test::Dato("sole24_compopf.dbf"),
                   u, ctx),
            EsitoConversione::Riuscita);
  EXPECT_TRUE(sink.Messaggi().empty());
  const std::string qxe = LeggiFile(u.Cartella() + "sole24.qxe");
  EXPECT_EQ(PrezzoVoce(qxe, "002.001.001.B"), "@P0|0|0|0|0");
  const std::vector<std::string>& avvisi = ctx.Avvisi();
  ASSERT_GE(avvisi.size(), 1u);
  EXPECT_EQ(avvisi[0], "Il prezzo \"a corpo\" della voce \"002.001.001.B\" non \xE8 un numero: la voce \xE8 scritta con "
                       "prezzo 0. (File: " + componenti + ", Tabella: sole24_compon_errato.dbf, Riga: 2, Campo: SUD)");
  EXPECT_EQ(std::count(avvisi.begin(), avvisi.end(), avvisi[0]), 1);
}

// A number field whose bytes are no number: the stars of a value too wide
// for its field were a silent 0, a "NaN" ended the run. Each is 0 and a
// warning names the item and the bytes as written.
TEST(Sole24, CampoNumericoIlleggibile) {
  Uscita u;
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  const std::string componenti = test::Dato("sole24_compon_illeggibile.dbf");
  ASSERT_EQ(Esegui(componenti + ";" + test::Dato("sole24_opfinite.dbf") + ";" + test::Dato("sole24_compopf.dbf"),
                   u, ctx),
            EsitoConversione::Riuscita);
  EXPECT_TRUE(sink.Messaggi().empty());
  const std::string qxe = LeggiFile(u.Cartella() + "sole24.qxe");
  const struct {
    std::string codice, prezzo, testo;
    int riga;
  } casi[] = {
      {"001.001.001.A", "@P1.5|0|0|0|0", "", 0},
      {"001.001.004.A", "@P0|0|0|0|0", "********", 2},
      {"002.001.001.B", "@P0|0|0|0|0", "NaN", 3},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(PrezzoVoce(qxe, c.codice), c.prezzo) << c.codice;
    if (c.testo.empty()) continue;
    const std::string avviso = "Il prezzo \"" + c.testo + "\" della voce \"" + c.codice +
                               "\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: " + componenti +
                               ", Tabella: sole24_compon_illeggibile.dbf, Riga: " + std::to_string(c.riga) +
                               ", Campo: SUD)";
    EXPECT_EQ(std::count(ctx.Avvisi().begin(), ctx.Avvisi().end(), avviso), 1) << avviso;
  }
}

// Composition rows over elements that are not what they should be: the row
// of an element whose price is no number gives the element's own 0 (it once
// gave the stars as written), and the rows of a work that is not among the
// works are named with the work's code and their row (once dropped without
// a word).
TEST(Sole24, RigheDiComposizioneFuoriPosto) {
  Uscita u;
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  const std::string composizione = test::Dato("sole24_compopf_casi.dbf");
  ASSERT_EQ(Esegui(test::Dato("sole24_compon_illeggibile.dbf") + ";" + test::Dato("sole24_opfinite.dbf") + ";" +
                       composizione,
                   u, ctx),
            EsitoConversione::Riuscita);
  const std::string qxe = LeggiFile(u.Cartella() + "sole24.qxe");
  EXPECT_NE(qxe.find("|Malta||2|1.5|00000\r\n"), std::string::npos) << qxe;
  EXPECT_NE(qxe.find("|troppo||1|0|00000\r\n"), std::string::npos) << qxe;
  EXPECT_EQ(qxe.find("********"), std::string::npos) << qxe;
  const std::string avviso = "Le righe di composizione dell'opera 005.001.009.A non trovano l'opera tra le opere "
                             "finite e non sono state scritte (File: " + composizione +
                             ", Tabella: sole24_compopf_casi.dbf, Riga: 3)";
  EXPECT_EQ(std::count(ctx.Avvisi().begin(), ctx.Avvisi().end(), avviso), 1)
      << ::testing::PrintToString(ctx.Avvisi());
}

TEST(Sole24, Codice3) {
  EXPECT_EQ(Codice3("7"), "007");
  EXPECT_EQ(Codice3("12"), "012");
  EXPECT_EQ(Codice3("1234"), "234");
  EXPECT_EQ(Codice3(" 3 "), "003");
}

// A table that is not there: the error is shown and no file is left, not
// even a partial one; nothing is written beside the tables.
TEST(Sole24, ErroreNonLasciaFile) {
  Uscita u;
  const auto prima = std::distance(fs::directory_iterator(TARIVOX_TEST_DATA "/data"), fs::directory_iterator{});
  const struct {
    std::string sorgente;
    std::string inizio;
  } casi[] = {
      {test::Dato("sole24_compon.dbf") + ";" + test::Dato("manca.dbf") + ";" + test::Dato("sole24_compopf.dbf"),
       "Il file \"" + test::Dato("manca.dbf") + "\" non esiste."},
      // The composition table in place of the works: fields missing.
      {test::Dato("sole24_compon.dbf") + ";" + test::Dato("sole24_compopf.dbf") + ";" +
           test::Dato("sole24_compopf.dbf"),
       "La tabella \"sole24_compopf.dbf\" non ha i campi"},
      {test::Dato("sole24_compon.dbf"), "Indicare le tre tabelle"},
  };
  for (const auto& c : casi) {
    ContestoConversione ctx;
    test::SinkRegistrato sink;
    EXPECT_EQ(Esegui(c.sorgente, u, ctx), EsitoConversione::Errore) << c.sorgente;
    ASSERT_EQ(sink.Messaggi().size(), 1u);
    EXPECT_EQ(sink.Messaggi()[0].testo.rfind(c.inizio, 0), 0u) << sink.Messaggi()[0].testo;
    EXPECT_TRUE(fs::is_empty(u.p));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(TARIVOX_TEST_DATA "/data"), fs::directory_iterator{}), prima);
}

TEST(Sole24, AnnullamentoNonLasciaFile) {
  Uscita u;
  ContestoConversione ctx;
  ctx.RichiediAnnullamento();
  EXPECT_EQ(Esegui(Sorgente(), u, ctx), EsitoConversione::Annullata);
  EXPECT_TRUE(fs::is_empty(u.p));
}

}  // namespace
}  // namespace tarivox

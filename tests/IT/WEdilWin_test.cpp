#include "IT/WEdilWin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

const std::string kNwind = tarivox::test::PercorsoFixtureCondivisa("mdb/nwind.mdb");

// The reader on an Access-shaped database held in SQLite.
void LeggiScript(const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
  LeggiPrezzarioEdilWin(OpzioniEdilWin{}, *db, exp, ctx);
}

// The reader on a database file, as the form and the driver run it.
void LeggiFileMdb(const std::string& path, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioEdilWin(OpzioniEdilWin{}, path, exp, ctx);
}

std::string Scrivi(const std::string& path, const std::string& byte) {
  std::ofstream(path, std::ios::binary) << byte;
  return path;
}

// data/edilwin.sql lists the rule each record exercises.
TEST(EdilWin, LivelliVociUnitaEPrezzi) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Without a short text the heading takes its long one; it has no code.
      "SuperCapitolo 1 Codice=\"\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      // No parent yet in this super-chapter: the texts begin with a blank;
      // the unit is trimmed.
      "VoceEP 2 Tariffa=\"A001.0000.1\" DesRidotta=\" Tracciamento\" DesEstesa=\" Tracciamento dell'area\" "
      "UnMisura=\"a\" Prezzo1=250 IDSpCap=1",
      // The parent's texts prefix its items; the first price row counts.
      "VoceEP 3 Tariffa=\"A001.0001.1\" DesRidotta=\"Scavo in terra\" DesEstesa=\"Scavo a sezione obbligata, in "
      "terra di qualsiasi natura, \\xE8 compreso il trasporto\" UnMisura=\"m\\xB3\" Prezzo1=12.5 IDSpCap=1",
      // No unit and no price row: none, not the previous item's.
      "VoceEP 4 Tariffa=\"A001.0001.2\" DesRidotta=\"Scavo in roccia\" DesEstesa=\"Scavo a sezione obbligata, in "
      "roccia da mina\" IDSpCap=1",
      "VoceEP 5 Tariffa=\"A001.0001.3\" DesRidotta=\"Scavo oneri\" DesEstesa=\"Scavo a sezione obbligata, oneri di "
      "discarica (Percentuale 10%)\" IDSpCap=1",
      // A unit the table lacks is no unit; the 7-character record after it
      // is not written.
      "VoceEP 6 Tariffa=\"A001.0001.4\" DesRidotta=\"Scavo a mano\" DesEstesa=\"Scavo a sezione obbligata, a mano\" "
      "Prezzo1=0.125 IDSpCap=1",
      // A new super-chapter forgets the parent.
      "SuperCapitolo 2 Codice=\"\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
      "VoceEP 7 Tariffa=\"B002.0000.1\" DesRidotta=\" Tubo\" DesEstesa=\" Tubo in rame\" UnMisura=\"m\" "
      "Prezzo1=3.2 IDSpCap=2",
      "DatiGenerali",
  };
  EXPECT_EQ(test::Traccia(LeggiScript, test::Dato("edilwin.sql")), attese);
}

// A price column held as text: read the Italian way, on the items alone; a
// text that is no number stops the run on its row of the price table.
TEST(EdilWin, PrezziDiTesto) {
  const std::string tabelle =
      "CREATE TABLE VoceFinita (lIDVoce INTEGER, sSiglaTot TEXT, sDesRidotta TEXT, sDesEstesa TEXT, lIDUdM INTEGER);"
      "INSERT INTO VoceFinita VALUES (1, 'A001', 'Opere', 'Opere', 0), (2, 'A001      0000      1', 'a', 'Uno', 0),"
      "  (3, 'A001      0000      2', 'b', 'Due', 0), (4, 'A001      0000      3', 'c', 'Tre', 0);"
      "CREATE TABLE UdM (lIDUdM INTEGER, sSigla TEXT);"
      "CREATE TABLE PrezzoVoceFin (lIDVoce INTEGER, lIDListino INTEGER, cPrezzo CURRENCY);";
  std::vector<std::string> avvisi;
  auto leggi = [&](const std::string& prezzi) {
    return test::Traccia(
        [&](const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
          std::unique_ptr<TableSource> db = OpenSqliteScript(script);
          LeggiPrezzarioEdilWin(OpzioniEdilWin{}, *db, exp, ctx);
        },
        tabelle + "INSERT INTO PrezzoVoceFin VALUES " + prezzi + ";", "VoceEP", &avvisi);
  };
  // The heading's price is never read.
  EXPECT_EQ(leggi("(1, 1, 'vedi'), (2, 1, '1.234,50'), (3, 1, ' '), (4, 1, '12.50')"),
            (Righe{"VoceEP 2 Tariffa=\"A001.0000.1\" DesRidotta=\" a\" DesEstesa=\" Uno\" Prezzo1=1234.5 IDSpCap=1",
                   "VoceEP 3 Tariffa=\"A001.0000.2\" DesRidotta=\" b\" DesEstesa=\" Due\" IDSpCap=1",
                   "VoceEP 4 Tariffa=\"A001.0000.3\" DesRidotta=\" c\" DesEstesa=\" Tre\" Prezzo1=12.5 IDSpCap=1"}));
  EXPECT_TRUE(avvisi.empty());
  // A price that is no number: the item at 0 and a warning on its place.
  EXPECT_EQ(leggi("(2, 1, '10'), (4, 1, '12'), (3, 1, 'n.d.')"),
            (Righe{"VoceEP 2 Tariffa=\"A001.0000.1\" DesRidotta=\" a\" DesEstesa=\" Uno\" Prezzo1=10 IDSpCap=1",
                   "VoceEP 3 Tariffa=\"A001.0000.2\" DesRidotta=\" b\" DesEstesa=\" Due\" IDSpCap=1",
                   "VoceEP 4 Tariffa=\"A001.0000.3\" DesRidotta=\" c\" DesEstesa=\" Tre\" Prezzo1=12 IDSpCap=1"}));
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("Il prezzo \"n.d.\" della voce \"A001.0000.2\" non \xE8 un numero"), std::string::npos);
  EXPECT_NE(avvisi[0].find("Tabella: PrezzoVoceFin, Riga: 3, Campo: cPrezzo"), std::string::npos) << avvisi[0];
}

// Records a rule by code length would pass over: sub-items numbered 10 and
// more, a priced group without items and a priced record of another length
// are items; a code with nothing to write is named.
TEST(EdilWin, NienteSiPerdeInSilenzio) {
  const std::string script =
      "CREATE TABLE VoceFinita (lIDVoce INTEGER, sSiglaTot TEXT, sDesRidotta TEXT, sDesEstesa TEXT, lIDUdM INTEGER);"
      "INSERT INTO VoceFinita VALUES (1, 'A001', 'Opere', 'Opere', 0),"
      "  (2, 'A001      0001', 'Scavo', 'Scavo', 0), (3, 'A001      0001      1', 'uno', 'uno', 1),"
      "  (4, 'A001      0001      10', 'dieci', 'dieci', 1), (5, 'A001      0001      112', 'cento', 'cento', 1),"
      "  (6, 'A001      0002', 'Rinterro', 'Rinterro', 1), (7, 'A001      03', 'Gruppo', 'Gruppo', 0),"
      "  (8, 'A001      04', 'Nolo', 'Nolo', 1);"
      "CREATE TABLE UdM (lIDUdM INTEGER, sSigla TEXT);"
      "INSERT INTO UdM VALUES (1, 'm');"
      "CREATE TABLE PrezzoVoceFin (lIDVoce INTEGER, lIDListino INTEGER, cPrezzo TEXT);"
      "INSERT INTO PrezzoVoceFin VALUES (3, 1, '1.250'), (4, 1, '-2,50'), (5, 1, '7'), (6, 1, '12.50'),"
      "  (8, 1, '3');";
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(
                [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
                  std::unique_ptr<TableSource> db = OpenSqliteScript(s);
                  LeggiPrezzarioEdilWin(OpzioniEdilWin{}, *db, exp, ctx);
                },
                script, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A001.0001.1\" DesRidotta=\"Scavo uno\" DesEstesa=\"Scavo uno\" UnMisura=\"m\" "
                   "Prezzo1=1250 IDSpCap=1",
                   "VoceEP 3 Tariffa=\"A001.0001.10\" DesRidotta=\"Scavo dieci\" DesEstesa=\"Scavo dieci\" "
                   "UnMisura=\"m\" Prezzo1=-2.5 IDSpCap=1",
                   "VoceEP 4 Tariffa=\"A001.0001.112\" DesRidotta=\"Scavo cento\" DesEstesa=\"Scavo cento\" "
                   "UnMisura=\"m\" Prezzo1=7 IDSpCap=1",
                   "VoceEP 5 Tariffa=\"A001.0002\" DesRidotta=\"Rinterro\" DesEstesa=\"Rinterro\" UnMisura=\"m\" "
                   "Prezzo1=12.5 IDSpCap=1",
                   "VoceEP 6 Tariffa=\"A001.04\" DesRidotta=\"Nolo\" DesEstesa=\"Nolo\" UnMisura=\"m\" Prezzo1=3 "
                   "IDSpCap=1"}));
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"A001.03\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Tabella: VoceFinita"), std::string::npos) << avvisi[0];
}

TEST(EdilWin, ProgressoContaSoloIRecordScritti) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  LeggiScript(test::Dato("edilwin.sql"), exp, ctx);
  // Ten records less the one parent; the bar moves for the two headings and
  // the six items, not for the record of another length.
  EXPECT_EQ(ctx.Massimo(), 9);
  EXPECT_EQ(ctx.VociScritte(), 6);
}

// A cancel asked while the reader runs stops it at the next record.
TEST(EdilWin, AnnullaDuranteLaLettura) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  ctx.AllaPosizione = [&](long posizione) {
    if (posizione == 3) ctx.RichiediAnnullamento();
  };
  EXPECT_THROW(LeggiScript(test::Dato("edilwin.sql"), exp, ctx), OperazioneAnnullata);
  // The heading and two items, nothing after the request.
  EXPECT_EQ(exp.Righe("VoceEP").size(), 2u);
  EXPECT_EQ(exp.Righe("DatiGenerali"), Righe{});
}

struct CasoErrore {
  const char* nome;
  std::string sorgente;
  std::string inizio;    // the message begins with this
  std::string contiene;  // and holds this
};

void VerificaErrori(const std::vector<CasoErrore>& casi) {
  for (const CasoErrore& c : casi) {
    SCOPED_TRACE(c.nome);
    ProprietarioExportStandard proprietario;
    TExportTraccia exp(&proprietario);
    exp.ApriDocumento(0, 0);
    ContestoConversione ctx;
    try {
      LeggiFileMdb(c.sorgente, exp, ctx);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().rfind(c.inizio, 0), 0u) << e.Messaggio();
      EXPECT_NE(e.TestoCompleto().find(c.contiene), std::string::npos) << e.TestoCompleto();
    }
    EXPECT_EQ(ctx.VociScritte(), 0);
  }
}

const std::string kApertura = "Errore durante l'apertura del file MDB\r\n";

TEST(EdilWin, FileCheNonSonoDatabaseSonoErroriChiari) {
  std::string dir = test::CartellaTemporanea("edilwin");
  VerificaErrori({
      {"file mancante", dir + "manca.mdb", kApertura, "manca.mdb"},
      {"file vuoto", Scrivi(dir + "vuoto.mdb", ""), kApertura, "vuoto.mdb"},
      {"file di altro tipo", Scrivi(dir + "testo.mdb", std::string(8192, 'x')), kApertura, "testo.mdb"},
  });
}

// Real Access databases, copied from the shared samples.
TEST(EdilWin, DatabaseAccessTroncatiInUsoODiAltraForma) {
  if (!fs::exists(kNwind)) GTEST_SKIP() << "shared samples not beside the project: " << kNwind;
  std::string dir = test::CartellaTemporanea("edilwin");
  std::string troncato = dir + "troncato.mdb";
  fs::copy_file(kNwind, troncato);
  fs::resize_file(troncato, 4096 * 3);
  // A database that another program holds has its lock file beside it.
  std::string inUso = dir + "inuso.mdb";
  fs::copy_file(kNwind, inUso);
  Scrivi(dir + "inuso.ldb", "");
  fs::copy_file(kNwind, dir + "intero.mdb");
  VerificaErrori({
      {"database troncato", troncato, kApertura, "danneggiato"},
      {"database in uso", inUso, "Operazione impossibile.\r\nDocumento gi\xE0 in uso.\r\n", "[CtrlTblOpened]."},
      {"database di altra forma", dir + "intero.mdb", "", "VoceFinita"},
  });
}

TEST(EdilWin, TabellaSenzaUnCampoRichiestoEUnErrore) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE VoceFinita (lIDVoce INTEGER, sSiglaTot TEXT, sDesRidotta TEXT, sDesEstesa TEXT, lIDUdM INTEGER);"
      "INSERT INTO VoceFinita VALUES (1, 'A001      0000      1', 'a', 'b', 0);"
      "CREATE TABLE UdM (lIDUdM INTEGER, sSigla TEXT);"
      "CREATE TABLE PrezzoVoceFin (lIDVoce INTEGER, lIDListino INTEGER, dPrezzo REAL);");
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  try {
    LeggiPrezzarioEdilWin(OpzioniEdilWin{}, *db, exp, ctx);
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(),
              "La tabella \"PrezzoVoceFin\" non ha il campo \"cPrezzo\": il file non \xE8 un listino EdilWin.");
  }
  EXPECT_EQ(exp.Righe("VoceEP"), Righe{});
}

}  // namespace
}  // namespace tarivox

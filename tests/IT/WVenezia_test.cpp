#include "IT/WVenezia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

// A run into the trace exporter with the form's substitution pairs loaded,
// as the reader cleans its texts itself.
Righe Traccia(const std::string& sorgente) {
  ProprietarioExportStandard proprietario;
  proprietario.TabSostituzioni0 = TabSostituzioniVenezia();
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  LeggiPrezzarioVenezia(OpzioniVenezia{}, sorgente, exp, ctx);
  return exp.Righe();
}

// The fixture holds one record of each kind (see data/genera_tabelle.cpp).
TEST(Venezia, LeggeCapitoliGruppiEVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"C01\" DesSintetica=\"OPERE MURARIE\" DesEstesa=\"OPERE MURARIE\"",
      // A chapter is also an item, with the IDs it just set.
      "VoceEP 2 Tariffa=\"C01\" DesRidotta=\"OPERE MURARIE\" DesEstesa=\"OPERE MURARIE\" IDSpCap=1",
      "Capitolo 1 Codice=\"S01\" DesSintetica=\"Intonaci\" DesEstesa=\"Intonaci\"",
      "VoceEP 3 Tariffa=\"S01\" DesRidotta=\"Intonaci\" DesEstesa=\"Intonaci\" IDSpCap=1 IDCap=1",
      // The "voce" record is not written: its text opens those of its sub-items.
      "VoceEP 4 Tariffa=\"V01a\" DesRidotta=\"Intonaco civile su pareti interne\" DesEstesa=\"Intonaco civile su "
      "pareti interne\" UnMisura=\"m\\xFD\" Prezzo1=12.5 Prezzo2=11.75 IDSpCap=1 IDCap=1",
      // The kind in capitals is the same kind; the DOS "a" grave is repaired
      // (units are not); an empty Venice price stays 0.
      "VoceEP 5 Tariffa=\"V01b\" DesRidotta=\"Intonaco civile su pareti esterne, qualit\\xE0 alta\" "
      "DesEstesa=\"Intonaco civile su pareti esterne, qualit\\xE0 alta\" UnMisura=\"m\\xFD\" Prezzo2=8 IDSpCap=1 "
      "IDCap=1",
      // A repeated code continues the group text.
      "VoceEP 6 Tariffa=\"V02a\" DesRidotta=\"Pittura murale lavabile\" DesEstesa=\"Pittura murale lavabile\" "
      "UnMisura=\"m\\xFD\" Prezzo1=3.2 Prezzo2=3.1 IDSpCap=1 IDCap=1",
      // Two records of one chapter code: the level takes the first text, the
      // item both; a new chapter clears the sub-chapter.
      "SuperCapitolo 2 Codice=\"C02\" DesSintetica=\"OPERE\" DesEstesa=\"OPERE\"",
      "VoceEP 7 Tariffa=\"C02\" DesRidotta=\"OPERE IN FERRO\" DesEstesa=\"OPERE IN FERRO\" IDSpCap=2",
      // Blanks inside the kind do not count.
      "VoceEP 8 Tariffa=\"X01\" DesRidotta=\"Ringhiera completa\" DesEstesa=\"Ringhiera completa\" "
      "UnMisura=\"kg\" Prezzo1=4.15 Prezzo2=4.05 IDSpCap=2",
      // "segue": no code; the priced record after it is an item of its own.
      "VoceEP 9 DesRidotta=\"Nota generale\" DesEstesa=\"Nota generale\" IDSpCap=2",
      "VoceEP 10 Tariffa=\"Z01\" DesRidotta=\"Riga saltata dopo la nota\" DesEstesa=\"Riga saltata dopo la "
      "nota\" Prezzo1=99 Prezzo2=99 IDSpCap=2",
      // Any other kind keeps its code.
      "VoceEP 11 Tariffa=\"Z02\" DesRidotta=\"Avvertenza\" DesEstesa=\"Avvertenza\" Prezzo1=1 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Venezia - Mestre\"",
  };
  EXPECT_EQ(Traccia(test::Dato("venezia.dbf")), attese);
}

// Prices in text fields are read the Italian way (they were once 0 with a
// decimal comma); an empty one is 0; a group's price is not read.
TEST(Venezia, PrezziInCampiDiTesto) {
  EXPECT_EQ(Traccia(test::Dato("venezia_testo.dbf")),
            (Righe{
                "ApriDocumento Tipo=0 Ricalcolo=0",
                "VoceEP 2 Tariffa=\"V01a\" DesRidotta=\"Intonaco civile su pareti interne\" DesEstesa=\"Intonaco "
                "civile su pareti interne\" UnMisura=\"m2\" Prezzo1=12.5 Prezzo2=1234.5",
                "VoceEP 3 Tariffa=\"V01b\" DesRidotta=\"Intonaco civile su pareti esterne\" DesEstesa=\"Intonaco "
                "civile su pareti esterne\" UnMisura=\"m2\" Prezzo1=12.5",
                "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
                "DatiGenerali DesTarif=\"Prezzario Venezia - Mestre\"",
            }));
}

// A price that is no number stops the run naming its table, row and field;
// it was once 0.
// A price that is no number: the item is written at 0 and a warning names it.
TEST(Venezia, PrezzoCheNonEUnNumeroEUnAvviso) {
  const std::string sorgente = test::Dato("venezia_prezzo_errato.dbf");
  ProprietarioExportStandard proprietario;
  proprietario.TabSostituzioni0 = TabSostituzioniVenezia();
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  LeggiPrezzarioVenezia(OpzioniVenezia{}, sorgente, exp, ctx);
  bool scritta = false;
  for (const std::string& v : exp.Righe("VoceEP")) scritta |= v.find("Tariffa=\"V01a\"") != std::string::npos;
  EXPECT_TRUE(scritta);
  ASSERT_EQ(ctx.Avvisi().size(), 1u);
  EXPECT_NE(ctx.Avvisi()[0].find("Il prezzo \"n.d.\" della voce \"V01a\" non \xE8 un numero"), std::string::npos);
  EXPECT_NE(ctx.Avvisi()[0].find("File: " + sorgente), std::string::npos);
  EXPECT_NE(ctx.Avvisi()[0].find("Riga: 2, Campo: PREZZO_ME"), std::string::npos) << ctx.Avvisi()[0];
}

// Every record with a code or a price is written once with its own prices
// and text (data/genera_tabelle.cpp, venezia_casi.dbf): a repeated code with
// prices of its own is a second item; the record after a "segue" one with
// no code and no price goes on with its text; a priced group is an item,
// and its text heads only its own sub-items. Prices in text fields the
// Italian way; one that is no number is 0 and a warning.
TEST(Venezia, OgniRecordConCodiceOPrezzoScritto) {
  ProprietarioExportStandard proprietario;
  proprietario.TabSostituzioni0 = TabSostituzioniVenezia();
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  LeggiPrezzarioVenezia(OpzioniVenezia{}, test::Dato("venezia_casi.dbf"), exp, ctx);
  EXPECT_EQ(exp.Righe("VoceEP"),
            (Righe{
                "VoceEP 2 Tariffa=\"V05\" DesRidotta=\"Malta\" DesEstesa=\"Malta\" UnMisura=\"m3\" Prezzo1=12.5 "
                "Prezzo2=1250",
                "VoceEP 3 Tariffa=\"V05\" DesRidotta=\"Malta bastarda di calce\" DesEstesa=\"Malta bastarda di calce\" "
                "UnMisura=\"m3\" Prezzo1=-2.5",
                "VoceEP 4 DesRidotta=\"Nota che continua\" DesEstesa=\"Nota che continua\"",
                "VoceEP 5 Tariffa=\"V06\" DesRidotta=\"Sabbia\" DesEstesa=\"Sabbia\" UnMisura=\"m3\" Prezzo1=30",
                "VoceEP 6 Tariffa=\"V06a\" DesRidotta=\"Sabbia lavata\" DesEstesa=\"Sabbia lavata\" UnMisura=\"m3\" "
                "Prezzo1=35",
                "VoceEP 7 Tariffa=\"W01\" DesRidotta=\"Ghiaia\" DesEstesa=\"Ghiaia\" UnMisura=\"m3\" Prezzo1=20",
            }));
  // The "segue" record with neither code nor price is written and named.
  ASSERT_EQ(ctx.Avvisi().size(), 2u) << ::testing::PrintToString(ctx.Avvisi());
  EXPECT_NE(ctx.Avvisi()[0].find("\"n.d.\" della voce \"V05\""), std::string::npos) << ctx.Avvisi()[0];
  EXPECT_NE(ctx.Avvisi()[0].find("Riga: 2, Campo: PREZZO_ME"), std::string::npos) << ctx.Avvisi()[0];
  EXPECT_NE(ctx.Avvisi()[1].find("\"segue\" \"Nota\" non ha codice"), std::string::npos) << ctx.Avvisi()[1];
  EXPECT_NE(ctx.Avvisi()[1].find("Riga: 4"), std::string::npos) << ctx.Avvisi()[1];
}

// A "tipo" takes the text of the group its code lies under, not of a group
// whose code is only the first digits of another number.
TEST(Venezia, TipoSoloSottoIlProprioGruppo) {
  EXPECT_EQ(Traccia(test::Dato("venezia_gruppo.dbf")),
            (Righe{"ApriDocumento Tipo=0 Ricalcolo=0",
                   "VoceEP 2 Tariffa=\"V1a\" DesRidotta=\"Gruppo uno tipo del gruppo\" DesEstesa=\"Gruppo uno tipo del "
                   "gruppo\" UnMisura=\"m2\" Prezzo1=10",
                   "VoceEP 3 Tariffa=\"V10a\" DesRidotta=\"tipo di un gruppo senza voce\" DesEstesa=\"tipo di un gruppo "
                   "senza voce\" UnMisura=\"m2\" Prezzo1=15",
                   "ValoreDG DGAnalisi SpeseUtili=\"-1\"", "DatiGenerali DesTarif=\"Prezzario Venezia - Mestre\""}));
}

TEST(Venezia, TabellaNonLeggibileOSenzaICampiEUnErrore) {
  std::string cartella = test::CartellaTemporanea("venezia");
  {
    std::ofstream f(cartella + "spazzatura.dbf", std::ios::binary);
    f << "questo non \xE8 un file dBASE, solo testo qualunque che riempie la testata";
  }
  std::filesystem::copy_file(test::Dato("venezia.dbf"), cartella + "tronca.dbf");
  std::filesystem::resize_file(cartella + "tronca.dbf", 100);
  struct Caso {
    const char* nome;
    std::string sorgente;
    std::string messaggio;  // empty: any message
  } casi[] = {
      {"file mancante", cartella + "manca.dbf", ""},
      {"file non dBASE", cartella + "spazzatura.dbf", ""},
      {"testata tronca", cartella + "tronca.dbf", ""},
      // Names are compared exactly: "Codice" is not "CODICE".
      {"campo con un altro nome", test::Dato("venezia_campi.dbf"),
       "La tabella non \xE8 un listino di Venezia - Mestre: mancano i campi CODICE."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    try {
      Traccia(c.sorgente);
      ADD_FAILURE() << "nessun errore";
    } catch (const TarivoxError& e) {
      if (c.messaggio.empty()) {
        EXPECT_FALSE(e.Messaggio().empty());
      } else {
        EXPECT_EQ(e.Messaggio(), c.messaggio);
      }
    }
  }
}

TEST(Venezia, TabellaVuotaNonScriveVoci) {
  Righe traccia = Traccia(test::Dato("venezia_vuota.dbf"));
  for (const std::string& r : traccia) EXPECT_NE(r.rfind("VoceEP", 0), 0u) << r;
}

TEST(Venezia, AnnullamentoFermaLaLettura) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  ctx.RichiediAnnullamento();
  EXPECT_THROW(LeggiPrezzarioVenezia(OpzioniVenezia{}, test::Dato("venezia.dbf"), exp, ctx), OperazioneAnnullata);
  EXPECT_TRUE(exp.Righe("VoceEP").empty());
}

TEST(Venezia, TestoDiConversioneRiuscita) {
  // Named as written, with the extension the document has.
  EXPECT_EQ(TestoConversioneRiuscitaVenezia("/tmp/uscita/listino_citt\xE0"),
            "Ho creato il file /tmp/uscita/listino_citt\xE0.XQXE che dovr\xE0 essere aperto con un programma della "
            "famiglia Calcora.");
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

// Every cut-short copy of the fixture ends in an error or in a read of the
// records it still holds; never in a crash (the sanitizer runs watch this).
TEST(Venezia, OgniTroncamentoDelFileEUnErroreOUnaLetturaCompleta) {
  std::ifstream f(test::Dato("venezia.dbf"), std::ios::binary);
  const std::string byte((std::istreambuf_iterator<char>(f)), {});
  const std::string copia = test::CartellaTemporanea("tronchi") + "venezia.dbf";
  // Every byte of the header and the field list, then steps through the records.
  for (size_t n = 0; n < byte.size(); n += n < 256 ? 1 : 7) {
    SCOPED_TRACE(n);
    std::ofstream(copia, std::ios::binary | std::ios::trunc).write(byte.data(), static_cast<std::streamsize>(n));
    try {
      Righe traccia = Traccia(copia);
      EXPECT_EQ(std::count_if(traccia.begin(), traccia.end(), [](const std::string& r) { return r.rfind("VoceEP", 0) == 0; }), 11)
          << "a table read without an error has all its records";
    } catch (const TarivoxError& e) {
      EXPECT_FALSE(e.Messaggio().empty());
    }
  }
}

}  // namespace
}  // namespace tarivox

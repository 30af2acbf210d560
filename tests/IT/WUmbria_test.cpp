// The Umbria folder: chapter files of tagged lines, whose records become
// items, levels and the group texts that head sub-items
// (data/genera_umbria.py lists the rule each line exercises).
#include "IT/WUmbria.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioUmbria(OpzioniUmbria{}, sorgente, exp, ctx);
}

void Scrivi(const std::string& path, const Righe& righe) {
  std::ofstream f(path, std::ios::binary);
  for (const std::string& r : righe) f << r << "\r\n";
}

TEST(Umbria, CartellaDiCapitoli) {
  const Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // A code without "." opens a super-chapter, one with one "." a
      // chapter; both are written as items too.
      "SuperCapitolo 1 Codice=\"04\" DesSintetica=\"\" DesEstesa=\"OPERE EDILI\"",
      "VoceEP 2 Tariffa=\"04\" DesEstesa=\"OPERE EDILI\" IDSpCap=1",
      "Capitolo 1 Codice=\"04.01\" DesSintetica=\"\" DesEstesa=\"MURATURE\"",
      "VoceEP 3 Tariffa=\"04.01\" DesEstesa=\"MURATURE\" IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"01.02.0003\" DesRidotta=\"Muratura\" DesEstesa=\"Muratura in mattoni pieni\" "
      "UnMisura=\"m2\" Prezzo1=12500 IDSpCap=1 IDCap=1",
      // The group is not written; its text heads the sub-items below it.
      "VoceEP 5 Tariffa=\"01.02.0003.04.01\" DesEstesa=\"Intonaco civile su pareti interne\" UnMisura=\"m2\" "
      "Prezzo1=850 IDSpCap=1 IDCap=1",
      // Four points and no price: an item of its own code (it once took the
      // code of the line before, two items of one code).
      "VoceEP 6 Tariffa=\"01.02.0003.04.02\" DesEstesa=\"Intonaco civile su soffitti\" UnMisura=\"m2\" "
      "IDSpCap=1 IDCap=1",
      "VoceEP 7 Tariffa=\"01.02.0003.05\" DesEstesa=\"Intonaco civile con rete porta intonaco\" UnMisura=\"-a\" "
      "IDSpCap=1 IDCap=1",
      "VoceEP 8 Tariffa=\"01.02.0004\" DesEstesa=\"Ferro tondo\" UnMisura=\"kg\" Prezzo1=1000 IDSpCap=1 IDCap=1",
      // The tagged line that ends the first file is a record of its own.
      "VoceEP 9 Tariffa=\"01.02.0005\" UnMisura=\"t\" Prezzo1=2000 IDSpCap=1 IDCap=1",
      // Lines before the second file's first tag are no record (once an
      // item with the first file's last code).
      "SuperCapitolo 2 Codice=\"05\" DesSintetica=\"\" DesEstesa=\"OPERE STRADALI\"",
      "VoceEP 10 Tariffa=\"05\" DesEstesa=\"OPERE STRADALI\" UnMisura=\"-\" Prezzo1=10 IDSpCap=2",
      "Capitolo 2 Codice=\"05.01\" DesSintetica=\"\" DesEstesa=\"Cordoli in calcestruzzo prefabbricato\"",
      // The file's last record, closed by its last line, is written.
      "VoceEP 11 Tariffa=\"05.01\" DesEstesa=\"Cordoli in calcestruzzo prefabbricato\" UnMisura=\"m\" Prezzo1=250 "
      "IDSpCap=2 IDCap=2",
      // leggimi.txt is no chapter file.
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Elenco prezzi della Regione UMBRIA\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("umbria")), attese);
}

TEST(Umbria, RigaFinaleETestoPrimaDelPrimoTag) {
  // Text before a file's first tag belongs to no record: no item and no
  // super-chapter of an empty code (as it once made). A tagged line that is
  // the very last line is a record of its own, with the group text still
  // heading it.
  const std::string cartella = test::CartellaTemporanea("umbria_bordi");
  Scrivi(cartella + "CAP1", {"Introduzione", "@G 1.2.3.4", "Scavi", "@S 1.2.3.4.1 m3 1.250"});
  const Righe t = test::Traccia(Leggi, cartella);
  const Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "VoceEP 2 Tariffa=\"01.02.0003.04.01\" DesEstesa=\"Scavi\" UnMisura=\"m3\" Prezzo1=1250",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Elenco prezzi della Regione UMBRIA\"",
  };
  EXPECT_EQ(t, attese);
}

// Prices are read the Italian way: a decimal comma (once read as 0), a
// decimal point before other than three digits, thousands points; a price
// that is still no number stops the run at its line.
TEST(Umbria, PrezziAllItaliana) {
  const std::string cartella = test::CartellaTemporanea("umbria_prezzi");
  Scrivi(cartella + "CAP1", {"@V 1.1 m 3,50", "Muro", "@V 1.2 m 3.50", "Muro", "@V 1.3 m 1.234,5", "Muro",
                             "@V 1.4 m 12.500", "Muro"});
  const Righe attese = {
      "VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=3.5 IDCap=1",
      "VoceEP 3 Tariffa=\"01.02\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=3.5 IDCap=2",
      "VoceEP 4 Tariffa=\"01.03\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=1234.5 IDCap=3",
      "VoceEP 5 Tariffa=\"01.04\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=12500 IDCap=4",
  };
  EXPECT_EQ(test::Traccia(Leggi, cartella, "VoceEP"), attese);

}

// The price is the rest of the tagged line: a text that is no number is 0
// and a warning names the item, the text and the line (the run once ended
// on it, or read "12,50 al kg" as 12.5); an item without unit has its price
// in the unit's place.
TEST(Umbria, PrezziCheNonSonoNumeriEVociSenzaUnita) {
  const struct {
    const char* nome;
    Righe righe;
    Righe voci;
    std::string avviso;  // the start of the one warning, "|", its place; empty for none
  } casi[] = {
      {"n.d.", {"@V 1.1 m 3,50", "Muro", "# nota", "@V 1.2 m n.d.", "Muro"},
       {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=3.5 IDCap=1",
        "VoceEP 3 Tariffa=\"01.02\" DesEstesa=\"Muro\" UnMisura=\"m\" IDCap=2"},
       "Il prezzo \"n.d.\" della voce \"01.02\" non \xE8 un numero|Riga: 4)"},
      {"a corpo", {"@V 1.1 m a corpo", "Muro"}, {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Muro\" UnMisura=\"m\" IDCap=1"},
       "Il prezzo \"a corpo\" della voce \"01.01\"|Riga: 1)"},
      {"12,50 al kg", {"@V 1.1 m 12,50 al kg", "Muro"},
       {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Muro\" UnMisura=\"m\" IDCap=1"},
       "Il prezzo \"12,50 al kg\" della voce \"01.01\"|Riga: 1)"},
      {"euro e segno", {"@V 1.1 m \x80 12,50", "Muro", "@V 1.2 m -2,50", "Muro"},
       {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=12.5 IDCap=1",
        "VoceEP 3 Tariffa=\"01.02\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=-2.5 IDCap=2"},
       ""},
      {"senza unita'", {"@V 4.1.6 3,00", "senza unita"},
       {"VoceEP 2 Tariffa=\"04.01.0006\" DesEstesa=\"senza unita\" Prezzo1=3"}, ""},
      {"sotto-voce oltre 99", {"@S 4.1.22.1.10 m 12,00", "dieci", "@S 4.1.22.1.100 m 13,00", "cento"},
       {"VoceEP 2 Tariffa=\"04.01.0022.01.10\" DesEstesa=\"dieci\" UnMisura=\"m\" Prezzo1=12",
        "VoceEP 3 Tariffa=\"04.01.0022.01.100\" DesEstesa=\"cento\" UnMisura=\"m\" Prezzo1=13"},
       ""},
      // A title or a note before the first tagged line holds no record: it
      // passes over without a warning.
      {"testo prima della prima riga di voce", {"ELENCO PREZZI REGIONE UMBRIA 2012", "Capitolo 1 - note", "@V 1.1 m 1", "Muro"},
       {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=1 IDCap=1"}, ""},
  };
  int n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string cartella = test::CartellaTemporanea("umbria_caso" + std::to_string(++n));
    Scrivi(cartella + "CAP1", c.righe);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Leggi, cartella, "VoceEP", &avvisi), c.voci);
    if (c.avviso.empty()) {
      EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
      continue;
    }
    ASSERT_EQ(avvisi.size(), 1u) << ::testing::PrintToString(avvisi);
    const size_t sbarra = c.avviso.find('|');
    EXPECT_EQ(avvisi[0].rfind(c.avviso.substr(0, sbarra), 0), 0u) << avvisi[0];
    EXPECT_NE(avvisi[0].find(c.avviso.substr(sbarra + 1)), std::string::npos) << avvisi[0];
  }
}

// Headings alone (levels without unit or price) are no list: no item is
// counted, and the run ends with the program's "no items" error.
TEST(Umbria, SoloIntestazioniNessunaVoce) {
  const std::string cartella = test::CartellaTemporanea("umbria_intestazioni");
  Scrivi(cartella + "CA01.txt", {"@V 4", "OPERE EDILI", "@V 4.1", "SCAVI"});
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  Leggi(cartella, exp, ctx);
  EXPECT_EQ(ctx.VociScritte(), 0);
}

TEST(Umbria, CodiceZeri) {
  const std::pair<std::string, std::string> casi[] = {
      {"1.2.3.4", "01.02.0003.04"},
      {"4", "04"},
      {"123.45678.9", "123.45678.0009"},  // longer parts stay whole: codes that differ stay different
      {"1.2.12345.6.7", "01.02.12345.06.07"},
      {"4.1.22.1.100", "04.01.0022.01.100"},
  };
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(CodiceZeriUmbria(codice), atteso) << codice;
}

TEST(Umbria, CartellaSenzaCapitoli) {
  const std::string vuota = test::CartellaTemporanea("umbria_vuota");
  Scrivi(vuota + "leggimi.txt", {"@V 1 m 1", "testo"});
  try {
    test::Traccia(Leggi, vuota);
    FAIL() << "a folder without chapter files was read";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(std::string(e.what()), kMsgFileMancantiUmbria);
    EXPECT_EQ(e.Caption(), Didascalia::Informazione);
  }
  EXPECT_THROW(test::Traccia(Leggi, vuota + "manca"), TarivoxError);
}

TEST(Umbria, CapitoloSenzaRigheDiVoceRifiutato) {
  // A chapter file without a single "@" line is another text (or binary
  // data): the run stops naming it instead of making a record of its lines.
  const std::string cartella = test::CartellaTemporanea("umbria_senza_tag");
  Scrivi(cartella + "CAP1", {"@V 1 m 1", "Scavi"});
  Scrivi(cartella + "CAP2", {"Questo non \xE8 un capitolo", "# solo testo"});
  try {
    test::Traccia(Leggi, cartella);
    FAIL() << "a chapter file without tagged lines was read";
  } catch (const TarivoxError& e) {
    EXPECT_NE(std::string(e.what()).find("\"CAP2\" non contiene righe di voce"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tarivox

#include "IT/WCCIAAFerrara2013.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioCCIAAFerrara2013(OpzioniCCIAAFerrara2013{}, sorgente, exp, ctx);
}

// data/genera_ferrara2013.py lists the rule each row exercises.
TEST(CCIAAFerrara2013, LivelliPadriEVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // The list is on the active sheet, the second one; the text row below
      // a heading is its long text.
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"Opere edili e affini\"",
      "Capitolo 1 Codice=\"A.01\" DesSintetica=\"SCAVI\" DesEstesa=\"\"",
      // The same sub-chapter code twice in a row adds one sub-chapter.
      "SubCapitolo 1 Codice=\"A.01.02\" DesSintetica=\"Scavi a sezione\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"A.01.02.01.01\" DesEstesa=\"Scavo a mano\" UnMisura=\"m\\xB3\" Prezzo1=10 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      // The parent's text prefixes its items; the euro sign is dropped.
      "VoceEP 3 Tariffa=\"A.01.02.03.01\" DesEstesa=\"Scavo di sbancamento: fino a 2 m\" UnMisura=\"m\\xB3\" "
      "Prezzo1=12.5 IDSpCap=1 IDCap=1 IDSbCap=1",
      // Parent, sub-parent and own text.
      "VoceEP 4 Tariffa=\"A.01.02.03.02.01\" DesEstesa=\"Scavo di sbancamento: oltre 2 m: in roccia\" "
      "UnMisura=\"m\\xB3\" Prezzo1=20 IDSpCap=1 IDCap=1 IDSbCap=1",
      // Outside the parent's code: its own text alone.
      "VoceEP 5 Tariffa=\"A.01.02.04.01\" DesEstesa=\"Reinterro\" UnMisura=\"m\\xB3\" Prezzo1=5 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "VoceEP 6 Tariffa=\"A.01.02.05.01\" DesEstesa=\"Oneri di sicurezza ( Percentuale del 3 % )\" UnMisura=\"0\" "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // The bold banner and its text row are skipped; the listed codes.
      "VoceEP 7 Tariffa=\"B.06.03.05.01\" DesEstesa=\"Voce senza prezzo\" UnMisura=\"-\" IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "VoceEP 8 Tariffa=\"C.05.01.02.01\" DesEstesa=\"Tubo in acciaio zincato\" UnMisura=\"m\" Prezzo1=7.5 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // Listed to lose its unit; priced, it is an item and keeps it.
      "VoceEP 9 Tariffa=\"D.09.04.01.10\" DesEstesa=\"Maggiorazione\" UnMisura=\"cad\" Prezzo1=4 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "VoceEP 10 Tariffa=\"B.10.01.01.01\" DesEstesa=\"Serramenti: in legno\" UnMisura=\"m\\xB2\" Prezzo1=150 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // A bold italic code is no heading.
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
      "VoceEP 11 Tariffa=\"B.01.01.01.01\" DesEstesa=\"Tubo in rame\" UnMisura=\"m\" Prezzo1=3.25 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Ferrara\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("ferrara2013.xls")), attese);
}

TEST(CCIAAFerrara2013, ModiDiRiconoscereUnPadre) {
  Righe attese = {
      // A text row after the parent joins its text, its blanks removed.
      "VoceEP 2 Tariffa=\"A.01.01.01.01\" DesEstesa=\"Massetto insabbiaecemento spessore 4 cm\" UnMisura=\"m\\xB2\" "
      "Prezzo1=12",
      // Its first item right after it.
      "VoceEP 3 Tariffa=\"A.01.02.01.01\" DesEstesa=\"Intonaco civile\" UnMisura=\"m\\xB2\" Prezzo1=9",
      // A next text whose second character is "-".
      "VoceEP 4 Tariffa=\"A.01.03.01.01\" DesEstesa=\"Tinteggiatura su intonaco\" UnMisura=\"m\\xB2\" Prezzo1=4",
      // A capitals text followed by a text ending with a colon.
      "VoceEP 5 Tariffa=\"A.01.04.01.01\" DesEstesa=\"COPERTURE incoppi: posa\" UnMisura=\"m\\xB2\" Prezzo1=30",
      // The listed parent with a unit, and the row that loses its unit.
      "VoceEP 6 Tariffa=\"B.04.02.02.02.01\" DesEstesa=\"Pavimento in cotto\" UnMisura=\"m\\xB2\" Prezzo1=40",
      "VoceEP 7 Tariffa=\"D.09.04.01.10.01\" DesEstesa=\"Maggiorazione per: altezza\" UnMisura=\"cad\" Prezzo1=2",
      // A banner heading followed by an item skips itself alone.
      "VoceEP 8 Tariffa=\"A.01.05.01.02\" DesEstesa=\"voce dopo il banner\" UnMisura=\"m\" Prezzo1=1",
      // Blanks and non-breaking blanks are taken out of the code.
      "VoceEP 9 Tariffa=\"A.01.06.01.01\" DesEstesa=\"codice con spazi\" UnMisura=\"m\" Prezzo1=2",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("ferrara2013_padri.xls"), "VoceEP"), attese);
}

// A thousands point and a decimal comma is a price like any other.
TEST(CCIAAFerrara2013, PrezzoConMigliaiaEVirgola) {
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("ferrara2013_prezzo_errato.xls"), "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A.01.01.01.01\" DesEstesa=\"Voce buona\" UnMisura=\"m\" Prezzo1=1.5",
                   "VoceEP 3 Tariffa=\"A.01.01.01.02\" DesEstesa=\"Voce cara\" UnMisura=\"m\" Prezzo1=1234.5"}));
  EXPECT_TRUE(avvisi.empty());
}

TEST(CCIAAFerrara2013, SoloIntestazioniNessunaVoce) {
  Righe traccia = test::Traccia(Leggi, test::Dato("ferrara2013_vuoto.xls"));
  EXPECT_EQ(traccia, (Righe{"ApriDocumento Tipo=0 Ricalcolo=0", "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
                            "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Ferrara\""}));
}

// A cancel asked while the reader runs stops it at the next row.
TEST(CCIAAFerrara2013, AnnullaDuranteLaLettura) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  ctx.AllaPosizione = [&](long posizione) {
    if (posizione == 2) ctx.RichiediAnnullamento();
  };
  EXPECT_THROW(Leggi(test::Dato("ferrara2013.xls"), exp, ctx), OperazioneAnnullata);
  EXPECT_EQ(exp.Righe("VoceEP").size(), 2u);
  EXPECT_EQ(exp.Righe("DatiGenerali"), Righe{});
}

// A missing, empty, garbage or cut-short workbook is an error before any
// row is read; no prefix of a real workbook crashes the reader.
TEST(CCIAAFerrara2013, CartelleIllegibiliSonoErrori) {
  std::string dir = test::CartellaTemporanea("ferrara");
  std::string intero = LeggiFile(test::Dato("ferrara2013.xls"));
  auto scrivi = [&](const std::string& nome, const std::string& byte) {
    std::ofstream(dir + nome, std::ios::binary) << byte;
    return dir + nome;
  };
  const std::string sorgenti[] = {dir + "manca.xls", scrivi("vuoto.xls", ""),
                                  scrivi("testo.xls", std::string(4096, 'x')),
                                  scrivi("meta.xls", intero.substr(0, intero.size() / 2))};
  for (const std::string& s : sorgenti) {
    SCOPED_TRACE(s);
    EXPECT_THROW(test::Traccia(Leggi, s), TarivoxError);
  }
  for (size_t n = 0; n < intero.size(); n += 97) {
    std::string s = scrivi("prefisso.xls", intero.substr(0, n));
    try {
      test::Traccia(Leggi, s);
    } catch (const TarivoxError&) {
    }
  }
}

}  // namespace
}  // namespace tarivox

#include "IT/WCCIAAPadovaXLS.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioCCIAAPadovaXLS(OpzioniCCIAAPadovaXLS{}, sorgente, exp, ctx);
}

TEST(CCIAAPadovaXLS, NormalizzaCodice) {
  const std::pair<const char*, const char*> casi[] = {
      {"1.2.3.4.5.6", "1.2.003.004.0005.006"},
      {"A.1.1.1.1.", "A.1.001.001.0001.000"},   // a trailing point gives an empty part of zeros
      {"A.1.1.1..1", "A.1.001.001.0000.001"},   // an empty part 4 is a run of zeros
      // Blanks out, a longer part kept whole (codes that differ stay
      // different), part 6 dropped.
      {"A. 1.12345.1.1.1.9", "A.1.12345.001.0001.001"},
  };
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(NormalizzaCodicePadova(codice), atteso) << codice;
}

// data/genera_listini_xls.py lists the rule each row exercises.
TEST(CCIAAPadovaXLS, LivelliEVociDaOgniWorkbook) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // The first workbook's active sheet is its second one.
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"A.1\" DesSintetica=\"SCAVI\" DesEstesa=\"OPERE EDILI\"",
      "SubCapitolo 1 Codice=\"A.1.1.01\" DesSintetica=\"Scavi a sezione\" DesEstesa=\"Scavi a sezione obbligata\"",
      "VoceEP 2 Tariffa=\"A.1.001.001.0001.001\" Articolo=\"A.1.1.1.1.1\" DesEstesa=\"Scavo a mano\" UnMisura=\"m\\xB3\" Prezzo1=10 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // "a" stays under super-chapter A.
      "VoceEP 3 Tariffa=\"a.1.001.001.0001.002\" Articolo=\"a.1.1.1.1.2\" DesEstesa=\"Scavo a macchina\" UnMisura=\"m\\xB3\" Prezzo1=4.5 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      "Capitolo 2 Codice=\"A.2\" DesSintetica=\"DEMOLIZIONI\" DesEstesa=\"\"",
      "SubCapitolo 2 Codice=\"A.2.1.02\" DesSintetica=\"Demolizioni totali\" DesEstesa=\"Demolizioni totali\"",
      "VoceEP 4 Tariffa=\"A.2.001.002.0001.000\" Articolo=\"A.2.1.2.1.\" DesEstesa=\"Demolizione di muri\" UnMisura=\"m\\xB3\" Prezzo1=30 "
      "IDSpCap=1 IDCap=2 IDSbCap=2",
      "VoceEP 5 Tariffa=\"A.2.001.002.0002.001\" Articolo=\"A.2.1.2.2.1\" DesEstesa=\"Oneri di discarica ( Percentuale del 12.5 % )\" "
      "IDSpCap=1 IDCap=2 IDSbCap=2",
      "VoceEP 6 Tariffa=\"A.2.001.002.0003.001\" Articolo=\"A.2.1.2.3.1\" DesEstesa=\"Maggiorazione notturna ( Percentuale del 3 % )\" "
      "IDSpCap=1 IDCap=2 IDSbCap=2",
      // After a gap of 20 rows, and after one of 21: the sheet is read to
      // its last used row.
      "VoceEP 7 Tariffa=\"A.2.001.002.0004.001\" Articolo=\"A.2.1.2.4.1\" DesEstesa=\"Trasporto a rifiuto\" UnMisura=\"m\\xB3\" Prezzo1=8 "
      "IDSpCap=1 IDCap=2 IDSbCap=2",
      "SuperCapitolo 2 Codice=\"Z\" DesSintetica=\"IN FONDO\" DesEstesa=\"\"",
      "Capitolo 3 Codice=\"Z.1\" DesSintetica=\"\" DesEstesa=\"IN FONDO\"",
      "SubCapitolo 3 Codice=\"Z.1.1.01\" DesSintetica=\" \" DesEstesa=\"\"",
      "VoceEP 8 Tariffa=\"Z.1.001.001.0001.001\" Articolo=\"Z.1.1.1.1.1\" DesEstesa=\"dopo il vuoto\" UnMisura=\"m\" Prezzo1=1 "
      "IDSpCap=2 IDCap=3 IDSbCap=3",
      // Row 2 of the next workbook adds its levels again.
      "SuperCapitolo 3 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      "Capitolo 4 Codice=\"A.2\" DesSintetica=\"DEMOLIZIONI\" DesEstesa=\"OPERE EDILI\"",
      "SubCapitolo 4 Codice=\"A.2.1.02\" DesSintetica=\"Demolizioni totali\" DesEstesa=\"\"",
      "VoceEP 9 Tariffa=\"A.2.001.002.0005.001\" Articolo=\"A.2.1.2.5.1\" DesEstesa=\"Rimozione di infissi\" UnMisura=\"cad\" Prezzo1=7 "
      "IDSpCap=3 IDCap=4 IDSbCap=4",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. PADOVA\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("padova")), attese);
}

// The list was read up to row 2000 only; a longer sheet is read to its end.
TEST(CCIAAPadovaXLS, OltreLaRiga2000) {
  Righe voci = test::Traccia(Leggi, test::Dato("padova_lunga"), "VoceEP");
  ASSERT_EQ(voci.size(), 101u);
  EXPECT_NE(voci.back().find("DesEstesa=\"Voce riga 2002\""), std::string::npos) << voci.back();
}

// Price 0 with an empty percentage column is a free item with its unit, not
// a percentage of nothing.
TEST(CCIAAPadovaXLS, VoceGratuitaConLaSuaUnita) {
  Righe voci = test::Traccia(Leggi, test::Dato("padova_gratuita"), "VoceEP");
  EXPECT_EQ(voci,
            (Righe{"VoceEP 2 Tariffa=\"A.1.001.001.0001.001\" Articolo=\"A.1.1.1.1.1\" DesEstesa=\"Voce gratuita\" "
                   "UnMisura=\"cad\" IDSpCap=1 IDCap=1 IDSbCap=1",
                   "VoceEP 3 Tariffa=\"A.1.001.001.0001.002\" Articolo=\"A.1.1.1.1.2\" DesEstesa=\"Voce gratuita con "
                   "zero\" UnMisura=\"cad\" IDSpCap=1 IDCap=1 IDSbCap=1",
                   "VoceEP 4 Tariffa=\"A.1.001.001.0001.003\" Articolo=\"A.1.1.1.1.3\" DesEstesa=\"Oneri di sicurezza ( "
                   "Percentuale del 2.5 % )\" IDSpCap=1 IDCap=1 IDSbCap=1"}));
}

TEST(CCIAAPadovaXLS, Errori) {
  const std::tuple<const char*, const char*, int> casi[] = {
      {"padova_vuota", "Nella cartella indicata non sono presenti files 'xls' da convertire.", 0},
      {"manca", "Impossibile leggere la cartella", 0},
  };
  for (const auto& [cartella, messaggio, riga] : casi) {
    try {
      test::Traccia(Leggi, test::Dato(cartella));
      ADD_FAILURE() << cartella << ": no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().rfind(messaggio, 0), 0u) << e.Messaggio();
      EXPECT_EQ(e.Dove().riga, riga);
    }
  }
}

// Prices written as texts are read the Italian way; one that is no number is
// 0 and a warning naming the item, its text and its cell.
TEST(CCIAAPadovaXLS, PrezziScrittiComeTesto) {
  const std::string file = test::Dato("padova_prezzo") + "/listino.xls";
  Righe avvisi;
  Righe prezzi;
  for (const std::string& v : test::Traccia(Leggi, test::Dato("padova_prezzo"), "VoceEP", &avvisi)) {
    size_t t = v.find("Tariffa=\""), p = v.find("Prezzo1=");
    std::string codice = v.substr(t + 9, v.find('"', t + 9) - t - 9);
    prezzi.push_back(codice + " " + (p == std::string::npos ? "0" : v.substr(p + 8, v.find(' ', p) - p - 8)));
  }
  EXPECT_EQ(prezzi, (Righe{"A.1.001.001.0001.001 10", "A.1.001.001.0001.002 4.5", "A.1.001.001.0001.003 12.5",
                           "A.1.001.001.0001.004 1250", "A.1.001.001.0001.005 -2.5", "A.1.001.001.0001.006 0",
                           "A.1.001.001.0001.12345 1", "A.1.001.001.0001.2345 2"}));
  EXPECT_EQ(avvisi, (Righe{"Il prezzo \"n.d.\" della voce \"A.1.001.001.0001.006\" non \xE8 un numero: la voce \xE8 "
                           "scritta con prezzo 0. (File: " + file + ", Tabella: Listino, Riga: 7, Campo: N)"}));
}

}  // namespace
}  // namespace tarivox

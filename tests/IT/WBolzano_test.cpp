#include "IT/WBolzano.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/routines.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore Con(int ordine, int ridotta, int breve = 0) {
  return [=](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
    OpzioniBolzano o;
    o.OrdineLingue = ordine;
    o.LinguaRidotta = ridotta;
    o.CaratteriBreve = breve;
    LeggiPrezzarioBolzano(o, s, exp, ctx);
  };
}

// The fixture walks the source's rules line by line (see data/genera_bolzano.py):
// "Italiano/Tedesco", Italian short texts. The byte 245 that joins the two
// languages goes through the DOS code-page conversion with the texts and is
// written as "\xA7".
TEST(Bolzano, ItalianoPrima) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"01\" DesSintetica=\"SCAVI\\xA7ERDARBEITEN\" "
      "DesEstesa=\"SCAVI\\xA7ERDARBEITEN\"",
      "VoceEP 2 Tariffa=\"01\" DesRidotta=\"SCAVI\" DesEstesa=\"SCAVI\\xA7ERDARBEITEN\" IDSpCap=1",
      "Capitolo 1 Codice=\"01.01\" DesSintetica=\"Scavo\\xA7Aushub\" DesEstesa=\" Scavo con mezzi "
      "meccanici\\xA7 Aushub mit Maschinen\"",
      "VoceEP 3 Tariffa=\"01.01\" DesRidotta=\"Scavo\" DesEstesa=\" Scavo con mezzi meccanici\\xA7 "
      "Aushub mit Maschinen\" IDSpCap=1 IDCap=1",
      "SubCapitolo 1 Codice=\"01.01.01\" DesSintetica=\"Scavo aperto\\xA7Offener Aushub\" "
      "DesEstesa=\"Scavo aperto\\xA7Offener Aushub\"",
      "VoceEP 4 Tariffa=\"01.01.01\" DesRidotta=\"Scavo aperto\" DesEstesa=\"Scavo aperto\\xA7Offener "
      "Aushub\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 5 Tariffa=\"01.01.01.01\" DesRidotta=\"Cls\" DesEstesa=\"Calcestruzzo C25 di "
      "qualit\\xE0\\xA7Beton C25\" UnMisura=\"m3\\xA7m3\" Prezzo1=1234 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"01.01.01.0501\" DesRidotta=\"Ghiaia lavata\" DesEstesa=\"Ghiaia "
      "lavata(Percentuale 5%)\\xA7Kies gewaschen(Prozent 5%)\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Elenco prezzi provincia di Bolzano\"",
  };
  EXPECT_EQ(test::Traccia(Con(1, 1), test::Dato("bolzano.fxt")), attese);
}
// "Tedesco/Italiano", both languages in the short texts, brief texts of 25
// characters. A sub-chapter whose description is only the separator takes
// its titles, as a level too.
TEST(Bolzano, TedescoPrimaEntrambeEBreve) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"01\" DesSintetica=\"ERDARBEITEN\\xA7SCAVI\" "
      "DesEstesa=\"ERDARBEITEN\\xA7SCAVI\"",
      "VoceEP 2 Tariffa=\"01\" DesRidotta=\"ERDARBEITEN\\xA7SCAVI\" "
      "DesEstesa=\"ERDARBEITEN\\xA7SCAVI\" IDSpCap=1 DesBreve=\"ERDARBEITEN\\xA7SCAVI\"",
      "Capitolo 1 Codice=\"01.01\" DesSintetica=\"Aushub\\xA7Scavo\" DesEstesa=\" Aushub mit "
      "Maschinen\\xA7 Scavo con mezzi meccanici\"",
      "VoceEP 3 Tariffa=\"01.01\" DesRidotta=\"Aushub\\xA7Scavo\" DesEstesa=\" Aushub mit "
      "Maschinen\\xA7 Scavo con mezzi meccanici\" IDSpCap=1 IDCap=1 DesBreve=\"Aushub mit "
      "Maschinen\\xA7Scavo con mezzi meccanici\"",
      "SubCapitolo 1 Codice=\"01.01.01\" DesSintetica=\"Offener Aushub\\xA7Scavo aperto\" "
      "DesEstesa=\"Offener Aushub\\xA7Scavo aperto\"",
      "VoceEP 4 Tariffa=\"01.01.01\" DesRidotta=\"Offener Aushub\\xA7Scavo aperto\" "
      "DesEstesa=\"Offener Aushub\\xA7Scavo aperto\" IDSpCap=1 IDCap=1 IDSbCap=1 DesBreve=\"Offener "
      "Aushub\\xA7Scavo aperto\"",
      "VoceEP 5 Tariffa=\"01.01.01.01\" DesRidotta=\"Beton\\xA7Cls\" DesEstesa=\"Beton "
      "C25\\xA7Calcestruzzo C25 di qualit\\xE0\" UnMisura=\"m3\\xA7m3\" Prezzo1=1234 IDSpCap=1 IDCap=1 "
      "IDSbCap=1 DesBreve=\"Beton C25\\xA7Calcestruz ... di qualit\\xE0\"",
      "VoceEP 6 Tariffa=\"01.01.01.0501\" DesRidotta=\"Kies gewaschen\\xA7Ghiaia lavata\" "
      "DesEstesa=\"Kies gewaschen(Prozent 5%)\\xA7Ghiaia lavata(Percentuale 5%)\" IDSpCap=1 IDCap=1 "
      "IDSbCap=1 DesBreve=\"Kies gewas ... rozent 5%)\\xA7Ghiaia lav ... ntuale 5%)\"",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Elenco prezzi provincia di Bolzano\"",
  };
  EXPECT_EQ(test::Traccia(Con(2, 3, 25), test::Dato("bolzano.fxt")), attese);
}
// The line after a group header's texts is taken as an item of the group
// only when it is one: a heading there is read as a heading. German short
// texts.
// A file that ends inside the line of an item record ("@$0501/" and no
// column letter after the slash): the record reads no line of its own and
// the reading still ends, with the item written once.
TEST(Bolzano, RecordTroncatoAFineFile) {
  const std::string intero = LeggiFile(test::Dato("bolzano.fxt"));
  const size_t taglio = intero.find("@$0501/");
  ASSERT_NE(taglio, std::string::npos);
  const std::string sorgente = test::CartellaTemporanea("bolzano-tronco") + "tronco.fxt";
  std::ofstream(sorgente, std::ios::binary) << intero.substr(0, taglio + 7);
  std::vector<std::string> traccia = test::Traccia(Con(1, 1), sorgente);
  EXPECT_EQ(std::count_if(traccia.begin(), traccia.end(),
                          [](const std::string& r) { return r.find("Tariffa=\"01.01.01.0501\"") != std::string::npos; }),
            1);
}

TEST(Bolzano, DopoIlGruppoUnaIntestazione) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SubCapitolo 1 Codice=\"01.01.01\" DesSintetica=\"D\\xA7C\" DesEstesa=\"D\\xA7C\"",
      "VoceEP 2 Tariffa=\"01.01.01\" DesRidotta=\"C\" DesEstesa=\"D\\xA7C\" IDSbCap=1",
      "SubCapitolo 2 Codice=\"01.01.02\" DesSintetica=\"F\\xA7E\" DesEstesa=\"F\\xA7E\"",
      "VoceEP 3 Tariffa=\"01.01.02\" DesRidotta=\"E\" DesEstesa=\"F\\xA7E\" IDSbCap=2",
      "VoceEP 4 Tariffa=\"01.01.02.01\" DesRidotta=\"x\" DesEstesa=\"y\\xA7x\" UnMisura=\"m\\xA7m\" "
      "Prezzo1=1 IDSbCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Elenco prezzi provincia di Bolzano\"",
  };
  EXPECT_EQ(test::Traccia(Con(1, 2), test::FileTemporaneo("b.fxt", {"@@01.01.01", "C", "@;", "D", "@$05. Gruppo.",
                                                                    "Kies", "@;", "Ghiaia", "@@01.01.02", "E", "@;",
                                                                    "F", "@#01", "x", "@;", "y", "@Um;m", "@P1"})),
            attese);
}

// A group with a unit and a price of its own is an item under the group's
// code, and its items keep that code in front of theirs (the group's code was
// once taken from its unit line, "01.01.01.m;01", and its price lost).
TEST(Bolzano, GruppoConUnitaEPrezzo) {
  Righe avvisi;
  const Righe voci = test::Traccia(
      Con(1, 2),
      test::FileTemporaneo("b.fxt", {"@@01.01.01", "C", "@;", "D", "@$05. Gruppo.", "Kies", "@;", "Ghiaia", "@Um;m",
                                     "@P7", "@$0501/L", "gew", "@;", "lavata", "@Um;m", "@P8", "@$0502/L", "fein",
                                     "@;", "fine", "@Um;m", "@P9"}),
      "VoceEP", &avvisi);
  ASSERT_EQ(voci.size(), 4u) << ::testing::PrintToString(voci);
  EXPECT_NE(voci[1].find("Tariffa=\"01.01.01.05\""), std::string::npos) << voci[1];
  EXPECT_NE(voci[1].find("Ghiaia"), std::string::npos) << voci[1];
  EXPECT_NE(voci[1].find("Prezzo1=7 "), std::string::npos) << voci[1];
  EXPECT_NE(voci[2].find("Tariffa=\"01.01.01.0501\""), std::string::npos) << voci[2];
  EXPECT_NE(voci[2].find("Ghiaia lavata"), std::string::npos) << voci[2];
  EXPECT_NE(voci[2].find("Prezzo1=8 "), std::string::npos) << voci[2];
  EXPECT_NE(voci[3].find("Tariffa=\"01.01.01.0502\""), std::string::npos) << voci[3];
  EXPECT_NE(voci[3].find("Prezzo1=9 "), std::string::npos) << voci[3];
  EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
}

// Headings alone are no list: no item is counted, so the run ends with the
// program's "no items" error and nothing is written.
TEST(Bolzano, SoloIntestazioniNessunaVoce) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  Con(1, 2)(test::FileTemporaneo("b.fxt", {"@@01", "ERD", "@;", "SCAVI", "@@01.01", "Aus", "@;", "Scavo"}), exp, ctx);
  EXPECT_EQ(ctx.VociScritte(), 0);
}

// The price line read the Italian way: a decimal comma (once 0) and a
// decimal point (once 1250) both give 12.5, a thousands point is left out,
// a lone "-" is no price while "-" before digits is a sign (once 0); a price
// that is still no number is 0 and a warning names the item, the text and
// the line.
TEST(Bolzano, PrezziAllItaliana) {
  const struct {
    const char* prezzo;
    const char* atteso;
    const char* avviso;
  } casi[] = {{"@P12,50", " Prezzo1=12.5", ""},
              {"@P12.50", " Prezzo1=12.5", ""},
              {"@P1.234,5;", " Prezzo1=1234.5", ""},
              {"@P12.500", " Prezzo1=12500", ""},
              {"@P1.250", " Prezzo1=1250", ""},
              {"@P-12,50", " Prezzo1=-12.5", ""},
              {"@P-2,50;", " Prezzo1=-2.5", ""},
              {"@P-", "", ""},
              {"@P", "", ""},
              {"@Pn.d.", "", "Il prezzo \"n.d.\" della voce \"01.01.01.01\" non \xE8 un numero: la voce \xE8 scritta "
                             "con prezzo 0. (File: @, Riga: 10)"},
              {"@P12,50,1", "", "Il prezzo \"12,50,1\" della voce \"01.01.01.01\" non \xE8 un numero: la voce \xE8 "
                                "scritta con prezzo 0. (File: @, Riga: 10)"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.prezzo);
    const std::string file =
        test::FileTemporaneo("b.fxt", {"@@01.01.01", "C", "@;", "D", "@#01", "x", "@;", "y", "@Um;m", c.prezzo});
    Righe avvisi;
    const Righe voci = test::Traccia(Con(1, 2), file, "VoceEP", &avvisi);
    ASSERT_EQ(voci.size(), 2u);
    EXPECT_EQ(voci[1], std::string("VoceEP 3 Tariffa=\"01.01.01.01\" DesRidotta=\"x\" DesEstesa=\"y\\xA7x\" "
                                   "UnMisura=\"m\\xA7m\"") + c.atteso + " IDSbCap=1");
    std::string atteso = c.avviso;
    if (const size_t k = atteso.find('@'); k != std::string::npos) atteso.replace(k, 1, file);
    EXPECT_EQ(avvisi, atteso.empty() ? Righe{} : Righe{atteso});
  }
}

// A heading whose code has no length of the list's codes is named; the
// items around it stay.
TEST(Bolzano, IntestazioneDiAltraLunghezza) {
  Righe avvisi;
  const Righe voci = test::Traccia(Con(1, 2),
                                   test::FileTemporaneo("b.fxt", {"@@01.01.01", "C", "@;", "D", "@#01", "x", "@;", "y",
                                                                  "@Um;m", "@P1", "@@011", "@#02", "z", "@;", "w",
                                                                  "@Um;m", "@P2"}),
                                   "VoceEP", &avvisi);
  EXPECT_EQ(voci.size(), 3u);
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"011\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 11"), std::string::npos) << avvisi[0];
}

// An item with a unit line but no price line is written at 0, and the
// next item is read as itself (its line was once taken for the price); item
// numbers past 99 stay whole.
TEST(Bolzano, VoceSenzaPrezzoENumeriOltre99) {
  Righe avvisi;
  const Righe voci = test::Traccia(
      Con(1, 2),
      test::FileTemporaneo("b.fxt", {"@@01.01.01", "C", "@;", "D", "@#01/L", "x", "@;", "y", "@Um;m", "@#02/L", "z",
                                     "@;", "w", "@Um;m", "@P2", "@#100/L", "c", "@;", "d", "@Um;m", "@P3", "@#10/L",
                                     "e", "@;", "f", "@Um;m", "@P4", "@#11/L", "g", "@;", "h", "@P5", "@#12/L",
                                     "i", "@;", "j", "@Um;m", "@P6"}),
      "VoceEP", &avvisi);
  EXPECT_EQ(voci, (Righe{"VoceEP 2 Tariffa=\"01.01.01\" DesRidotta=\"C\" DesEstesa=\"D\\xA7C\" IDSbCap=1",
                         "VoceEP 3 Tariffa=\"01.01.01.01\" DesRidotta=\"x\" DesEstesa=\"y\\xA7x\" UnMisura=\"m\\xA7m\" "
                         "IDSbCap=1",
                         "VoceEP 4 Tariffa=\"01.01.01.02\" DesRidotta=\"z\" DesEstesa=\"w\\xA7z\" UnMisura=\"m\\xA7m\" "
                         "Prezzo1=2 IDSbCap=1",
                         "VoceEP 5 Tariffa=\"01.01.01.100\" DesRidotta=\"c\" DesEstesa=\"d\\xA7c\" UnMisura=\"m\\xA7m\" "
                         "Prezzo1=3 IDSbCap=1",
                         "VoceEP 6 Tariffa=\"01.01.01.10\" DesRidotta=\"e\" DesEstesa=\"f\\xA7e\" UnMisura=\"m\\xA7m\" "
                         "Prezzo1=4 IDSbCap=1",
                         // No unit line: the closing "@P" line is still its price.
                         "VoceEP 7 Tariffa=\"01.01.01.11\" DesRidotta=\"g\" DesEstesa=\"h\\xA7g\" Prezzo1=5 IDSbCap=1",
                         "VoceEP 8 Tariffa=\"01.01.01.12\" DesRidotta=\"i\" DesEstesa=\"j\\xA7i\" UnMisura=\"m\\xA7m\" "
                         "Prezzo1=6 IDSbCap=1"}));
  EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
}

// "@" inside a text is text: only a line that opens with "@" ends a block
// of texts (a text holding "@P" once took the record's text, unit and
// price away). Lines of a record after it has closed (a second "@;" block,
// a second unit and price) are named with the code they follow.
TEST(Bolzano, ChiocciolaNelTestoERigheFuoriRecord) {
  const Righe testa = {"@@01.01.01", "C", "@;", "D"};
  const struct {
    const char* nome;
    Righe righe;
    std::string voce;  // the item 01.01.01.01
    std::string avviso;  // the start of the one warning, "|", its place; empty for none
  } casi[] = {
      {"@P nel testo", {"@#01/L", "De", "@;", "uno con @P5 nel testo", "@Um;m", "@P1.234,56"},
       "VoceEP 3 Tariffa=\"01.01.01.01\" DesRidotta=\"De\" DesEstesa=\"uno con @P5 nel testo\\xA7De\" "
       "UnMisura=\"m\\xA7m\" Prezzo1=1234.56 IDSbCap=1",
       ""},
      {"due blocchi \"@;\"", {"@#01/L", "De", "@;", "undici", "@Um;m", "@;", "dodici", "@Um;m", "@PL. 1.500"},
       "VoceEP 3 Tariffa=\"01.01.01.01\" DesRidotta=\"De\" DesEstesa=\"undici\\xA7De\" UnMisura=\"m\\xA7m\" "
       "IDSbCap=1",
       "Le righe \"@; dodici @Um;m @PL. 1.500\" dopo la voce \"01.01.01.01\"|Riga: 10)"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe righe = testa;
    righe.insert(righe.end(), c.righe.begin(), c.righe.end());
    righe.insert(righe.end(), {"@#02/L", "z", "@;", "w", "@Um;m", "@P2"});
    Righe avvisi;
    const Righe voci = test::Traccia(Con(1, 2), test::FileTemporaneo("b.fxt", righe), "VoceEP", &avvisi);
    ASSERT_EQ(voci.size(), 3u) << ::testing::PrintToString(voci);
    EXPECT_EQ(voci[1], c.voce);
    EXPECT_EQ(voci[2], "VoceEP 4 Tariffa=\"01.01.01.02\" DesRidotta=\"z\" DesEstesa=\"w\\xA7z\" "
                       "UnMisura=\"m\\xA7m\" Prezzo1=2 IDSbCap=1");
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

// CR LF, LF, CR alone: the same document. (The list is in the DOS code
// page: a UTF-8 byte-order mark would say otherwise of its bytes.)
TEST(Bolzano, FineRiga) {
  const std::string intero = LeggiFile(test::Dato("bolzano.fxt"));
  Righe righe;
  DividiStringa(intero, "\n", righe);
  for (std::string& r : righe)
    if (!r.empty() && r.back() == '\r') r.pop_back();
  const Righe base = test::Traccia(Con(1, 1), test::Dato("bolzano.fxt"));
  for (const char* fine : {"\r\n", "\n", "\r"})
    {
      std::string testo;
      for (const std::string& r : righe) testo += r + fine;
      const std::string file = test::CartellaTemporanea("bolzano-fine") + "f.fxt";
      std::ofstream(file, std::ios::binary) << testo;
      EXPECT_EQ(test::Traccia(Con(1, 1), file), base) << int(fine[1] ? 0 : fine[0]);
    }
}

TEST(Bolzano, TestoBreve) {
  // 40 characters in 25: the first 10, " ... ", the last 10.
  EXPECT_EQ(TestoBreveBolzano("Tedesco\xF5" + std::string("0123456789abcdefghijklmnopqrstuvwxyzABCD"), 25),
            "Tedesco\xF5" "0123456789 ... uvwxyzABCD");
  // Without the separator the text is the second part.
  EXPECT_EQ(TestoBreveBolzano("breve", 25), "\xF5" "breve");
}

TEST(Bolzano, OpzioniDelRegistro) {
  const OpzioniBolzano o = OpzioniBolzanoDa("tedesco/italiano", "entrambe", "40");
  EXPECT_EQ(o.OrdineLingue, 2);
  EXPECT_EQ(o.LinguaRidotta, 3);
  EXPECT_EQ(o.CaratteriBreve, 40);
  EXPECT_THROW(OpzioniBolzanoDa("italiano/tedesco", "italiano", "dieci"), TarivoxError);
  EXPECT_THROW(OpzioniBolzanoDa("italiano/tedesco", "italiano", "-1"), TarivoxError);
}

}  // namespace
}  // namespace tarivox

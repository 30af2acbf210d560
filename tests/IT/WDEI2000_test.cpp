#include "IT/WDEI2000.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/codepage.h"
#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioDei2000(OpzioniDei2000{}, sorgente, exp, ctx);
}

// Chapters and groups are folded into the items' texts; no level is added.
TEST(Dei2000, CapitoliEGruppiNelTestoDelleVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // A chapter written in capitals is not repeated in the items.
      "VoceEP 2 Tariffa=\"A01001\" DesEstesa=\"Scavo generico\" UnMisura=\"m\\xB3\" Prezzo1=12500",
      "VoceEP 3 Tariffa=\"B01001\" DesEstesa=\"Scavi e rinterri Rinterro\" UnMisura=\"m\\xB3\" Prezzo1=12.5",
      // Items whose code holds the group's code take the group's text.
      "VoceEP 4 Tariffa=\"B01002a\" DesEstesa=\"Scavi e rinterri Demolizioni di muratura\" UnMisura=\"m\\xB3\" "
      "Prezzo1=10",
      "VoceEP 5 Tariffa=\"B01002b\" DesEstesa=\"Scavi e rinterri Demolizioni di calcestruzzo\" "
      "UnMisura=\"m\\xB3\" Prezzo1=10",
      "VoceEP 6 Tariffa=\"B01003\" DesEstesa=\"Scavi e rinterri Maggiorazione (percentuale 5.5%)\"",
      // Three fields: the unit, price 0.
      "VoceEP 7 Tariffa=\"C00001\" DesEstesa=\"Scavi e rinterri Voce senza prezzo\" UnMisura=\"cad\"",
      // A chapter clears the group's text but not its code.
      "VoceEP 8 Tariffa=\"B01002c\" DesEstesa=\"dopo il capitolo\" UnMisura=\"m\" Prezzo1=1",
      "VoceEP 9 Tariffa=\"Z00099\" DesEstesa=\"Altre opere Tubo \\xDD 20\" UnMisura=\"m\" Prezzo1=3",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario DEI\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("dei2000.txt")), attese);
}

TEST(Dei2000, TestiDeiPrezzi) {
  struct {
    const char* testo;
    const char* prezzo1;  // as the trace shows it; "" for 0
  } casi[] = {
      {"L. 12.500", "12500"},     {"euro 12,50", "12.5"},   {"EURO 1.234,56", "1234.56"},
      {"min. \x80 10,00", "10"},  {"min \x80 7,5", "7.5"},  {"max \x80 9,00", "9"},
      {"\x80 4,25", "4.25"},      {"min. 10,00", "10"},     {"max. 11,00", "11"},
      {"", ""},                   {"  ", ""},               {"12.50", "12.5"},
      {"1.250", "1250"},          {"-2,50", "-2.5"},        {"euro 12.500,5", "12500.5"},
  };
  Righe sorgente;
  for (const auto& c : casi) sorgente.push_back(std::string("X00001\tVoce\tm\t") + c.testo);
  Righe voci = test::Traccia(Leggi, test::FileTemporaneo("dei.txt", sorgente), "VoceEP");
  ASSERT_EQ(voci.size(), std::size(casi));
  for (size_t i = 0; i < voci.size(); ++i) {
    SCOPED_TRACE(casi[i].testo);
    std::string atteso = *casi[i].prezzo1 ? std::string(" Prezzo1=") + casi[i].prezzo1 : "";
    EXPECT_EQ(voci[i], "VoceEP " + std::to_string(i + 2) + " Tariffa=\"X00001\" DesEstesa=\"Voce\" UnMisura=\"m\"" +
                           atteso);
  }
}

// A price that is still no number once the currency marks are gone is 0,
// the item is written, and a warning quotes the text as the line has it
// with the item's code and line; the run goes on.
TEST(Dei2000, PrezzoCheNonEUnNumeroEUnAvviso) {
  struct Caso {
    const char* nome;
    Righe righe;
    std::string voce;    // the item written at 0
    std::string avviso;  // what the warning holds
  };
  const Caso casi[] = {
      {"testo", {"CAP. 1\tScavi", "A01001\tScavo\tm\tL. 12.500", "A01002\tRinterro\tm\ta corpo"},
       "VoceEP 3 Tariffa=\"A01002\" DesEstesa=\"Scavi Rinterro\" UnMisura=\"m\"",
       "\"a corpo\" della voce \"A01002\""},
      {"n.d.", {"A01001\tScavo\tm\tn.d."}, "VoceEP 2 Tariffa=\"A01001\" DesEstesa=\"Scavo\" UnMisura=\"m\"",
       "\"n.d.\" della voce \"A01001\""},
      {"numero seguito da un testo", {"A01001\tScavo\tkg\teuro 12,50 al kg"},
       "VoceEP 2 Tariffa=\"A01001\" DesEstesa=\"Scavo\" UnMisura=\"kg\"", "\"euro 12,50 al kg\" della voce \"A01001\""},
      {"due virgole", {"A01001\tScavo\tm\t1,2,3"}, "VoceEP 2 Tariffa=\"A01001\" DesEstesa=\"Scavo\" UnMisura=\"m\"",
       "\"1,2,3\" della voce \"A01001\""},
      {"percentuale", {"A01001\tScavo\tm\t1", "", "A01002\tMaggiorazione\t%\tvedi"},
       "VoceEP 3 Tariffa=\"A01002\" DesEstesa=\"Maggiorazione (percentuale vedi%)\"",
       "\"vedi\" della voce \"A01002\""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe avvisi;
    const std::string file = test::FileTemporaneo("dei.txt", c.righe);
    Righe voci = test::Traccia(Leggi, file, "VoceEP", &avvisi);
    ASSERT_FALSE(voci.empty());
    EXPECT_EQ(voci.back(), c.voce);
    ASSERT_EQ(avvisi.size(), 1u) << ::testing::PrintToString(avvisi);
    EXPECT_NE(avvisi[0].find(c.avviso), std::string::npos) << avvisi[0];
    EXPECT_NE(avvisi[0].find("Riga: " + std::to_string(c.righe.size())), std::string::npos) << avvisi[0];
  }
}

// The same document whatever the line ends (CR LF, LF, CR alone) and with
// a UTF-8 byte-order mark (the file then in UTF-8).
TEST(Dei2000, FineRigaEMarcaUtf8) {
  const Righe righe = {"CAP. 2\tScavi e rinterri", "B01002\tDemolizioni", "B01002a\tdi muratura\tm\xB3\tmin. \x80 10,00",
                       "Z00099\tTubo \xDD 20\tm\tmax \x80 3,00"};
  auto scrivi = [&](const std::string& fine, bool utf8) {
    const std::string path = test::CartellaTemporanea("dei-fine-riga") + "dei.txt";
    std::ofstream f(path, std::ios::binary);
    if (utf8) f << "\xEF\xBB\xBF";
    for (const std::string& r : righe) f << (utf8 ? Cp1252ToUtf8(r) : r) << fine;
    return path;
  };
  const Righe attese = test::Traccia(Leggi, scrivi("\r\n", false), "VoceEP");
  ASSERT_EQ(attese.size(), 2u);
  EXPECT_EQ(attese[0], "VoceEP 2 Tariffa=\"B01002a\" DesEstesa=\"Scavi e rinterri Demolizioni di muratura\" "
                       "UnMisura=\"m\\xB3\" Prezzo1=10");
  for (const char* fine : {"\r\n", "\n", "\r"})
    for (bool utf8 : {false, true}) {
      SCOPED_TRACE(std::string(utf8 ? "UTF-8 " : "") + (fine[0] == '\n' ? "LF" : fine[1] ? "CR LF" : "CR"));
      EXPECT_EQ(test::Traccia(Leggi, scrivi(fine, utf8), "VoceEP"), attese);
    }
}

// A priced row whose code holds "CAP" is an item, not a chapter; a group
// that no item of its code follows is an item of its own.
TEST(Dei2000, RigheConCodiceOPrezzoScritte) {
  Righe voci = test::Traccia(Leggi,
                             test::FileTemporaneo("dei.txt", {"CAP. 1\tScavi e rinterri", "C01CAP1\tVoce con CAP\tm\t13,00",
                                                              "A12345\tGruppo", "A12345a\tfiglio\tm\t1",
                                                              "X99999\tGruppo senza figli", "B00001\tAltra\tm\t2",
                                                              "Y99999\tUltimo gruppo"}),
                             "VoceEP");
  EXPECT_EQ(voci, (Righe{
                      "VoceEP 2 Tariffa=\"C01CAP1\" DesEstesa=\"Scavi e rinterri Voce con CAP\" UnMisura=\"m\" Prezzo1=13",
                      "VoceEP 3 Tariffa=\"A12345a\" DesEstesa=\"Scavi e rinterri Gruppo figlio\" UnMisura=\"m\" Prezzo1=1",
                      "VoceEP 4 Tariffa=\"X99999\" DesEstesa=\"Scavi e rinterri Gruppo senza figli\"",
                      "VoceEP 5 Tariffa=\"B00001\" DesEstesa=\"Scavi e rinterri Altra\" UnMisura=\"m\" Prezzo1=2",
                      "VoceEP 6 Tariffa=\"Y99999\" DesEstesa=\"Scavi e rinterri Ultimo gruppo\"",
                  }));
}

// A line that is only a code is a record with an empty text; a line of TABs
// only is nothing; a priced row without a code is written and named.
TEST(Dei2000, RigheSoloCodiceOSenzaCodice) {
  Righe avvisi;
  Righe voci = test::Traccia(Leggi,
                             test::FileTemporaneo("dei.txt", {"CAP. 1\tScavi", "D01001", "\tRiga senza codice\tm\t3,00",
                                                              "D01002\tGruppo uno", "D01002a\tfiglio a\tm\t1,00",
                                                              "\t\t\t", "D0100Z9", "solo", "D01003\tSpazio\tm\t2,00"}),
                             "VoceEP", &avvisi);
  EXPECT_EQ(voci, (Righe{
                      "VoceEP 2 Tariffa=\"D01001\" DesEstesa=\"Scavi\"",
                      "VoceEP 3 DesEstesa=\"Scavi Riga senza codice\" UnMisura=\"m\" Prezzo1=3",
                      "VoceEP 4 Tariffa=\"D01002a\" DesEstesa=\"Scavi Gruppo uno figlio a\" UnMisura=\"m\" Prezzo1=1",
                      "VoceEP 5 Tariffa=\"D0100Z9\" DesEstesa=\"Scavi\"",
                      "VoceEP 6 Tariffa=\"D01003\" DesEstesa=\"Scavi Spazio\" UnMisura=\"m\" Prezzo1=2",
                  }));
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"Riga senza codice\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 3"), std::string::npos) << avvisi[0];
}

// Lines without a code after an item still without price go on with its
// text and bring its unit and price; after a priced item such a line is an
// item of its own, named.
TEST(Dei2000, TestoSuPiuRigheSenzaCodice) {
  Righe avvisi;
  Righe voci = test::Traccia(Leggi,
                             test::FileTemporaneo("dei.txt", {"CAP. 1\tScavi", "E01001\tVoce con testo\tm",
                                                              "\tseconda riga", "\tterza riga", "\tquarta riga\t\t",
                                                              "\tquinta riga\tm\t5,00", "\tdopo il prezzo\tm\t6,00",
                                                              "E01002\tAltra\tkg\t2,00"}),
                             "VoceEP", &avvisi);
  EXPECT_EQ(voci, (Righe{
                      "VoceEP 2 Tariffa=\"E01001\" DesEstesa=\"Scavi Voce con testo seconda riga terza riga quarta riga "
                      "quinta riga\" UnMisura=\"m\" Prezzo1=5",
                      "VoceEP 3 DesEstesa=\"Scavi dopo il prezzo\" UnMisura=\"m\" Prezzo1=6",
                      "VoceEP 4 Tariffa=\"E01002\" DesEstesa=\"Scavi Altra\" UnMisura=\"kg\" Prezzo1=2",
                  }));
  ASSERT_EQ(avvisi.size(), 1u) << ::testing::PrintToString(avvisi);
  EXPECT_NE(avvisi[0].find("\"dopo il prezzo\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 7"), std::string::npos) << avvisi[0];
}

TEST(Dei2000, SostituisceYAccentataConIlDiametro) {
  auto tabella = TabSostituzioniDei2000();
  ASSERT_EQ(tabella.size(), 1u);
  ProprietarioExportStandard proprietario;
  proprietario.TabSostituzioni0 = tabella;
  EXPECT_EQ(proprietario.PulisciTesto("Tubo \xDD 20  mm"), "Tubo \xD8 20 mm");
}

TEST(Dei2000, SorgenteMancanteEUnErrore) {
  EXPECT_THROW(test::Traccia(Leggi, test::CartellaTemporanea("vuota") + "manca.txt"), TarivoxError);
}

}  // namespace
}  // namespace tarivox

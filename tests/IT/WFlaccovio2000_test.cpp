#include "IT/WFlaccovio2000.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioFlaccovio2000(OpzioniFlaccovio2000{}, sorgente, exp, ctx);
}

// The fixture walks the list's rules line by line (see data/genera_listini_gruppo1.py).
TEST(Flaccovio2000, LeggeIntestazioniEVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Before any heading: the item's own text after a blank (trimmed by the writer).
      "VoceEP 2 Tariffa=\"F01\" DesEstesa=\" Scavo a mano\" UnMisura=\"m\\xB3\" Prezzo1=12500",
      // The text repeats the heading: the rest keeps the item's own capitals.
      "VoceEP 3 Tariffa=\"F02\" DesEstesa=\"Intonaco civile:  per interni\" UnMisura=\"m\\xB2\" Prezzo1=20000 "
      "Prezzo2=22000 Prezzo3=25000",
      // The empty line was passed over; same first word; a decimal comma.
      "VoceEP 4 Tariffa=\"F03\" DesEstesa=\"Intonaco civile:  rustico\" UnMisura=\"m\\xB2\" Prezzo1=12.5",
      // The number before the dash is dropped; different first words.
      "VoceEP 5 Tariffa=\"F04\" DesEstesa=\"Tinteggiatura Pittura lavabile\" UnMisura=\"m\\xB2\" Prezzo1=8000",
      // A percentage keeps its unit; the rate goes into the text.
      "VoceEP 6 Tariffa=\"F05\" DesEstesa=\"Tinteggiatura Maggiorazione (in percentuale 10%)\" UnMisura=\"%\"",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario informativo Ed. FLACCOVIO\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("flaccovio.tab")), attese);
}

TEST(Flaccovio2000, UnioneDiIntestazioneETesto) {
  struct Caso {
    const char *intestazione, *testo, *atteso;
  } casi[] = {
      {"Intonaco civile:", "Intonaco civile per interni", "Intonaco civile:  per interni"},
      {"Intonaco civile:", "INTONACO CIVILE Per Esterni", "Intonaco civile:  Per Esterni"},
      {"Massetto in calcestruzzo", "Massetto alleggerito", "Massetto in calcestruzzo  alleggerito"},
      {"Tinteggiatura", "Pittura lavabile", "Tinteggiatura Pittura lavabile"},
      {"", "Scavo A Mano", " Scavo A Mano"},
      // Accented capitals compare in the list's code page.
      {"\xC8" "DILIZIA:", "\xE8" "dilizia civile", "\xC8" "DILIZIA:  civile"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    EXPECT_EQ(UnisciIntestazioneFlaccovio(c.intestazione, c.testo), c.atteso);
  }
}

// Only a leading number and its dash leave the item text; a dash inside the
// text keeps what stands before it.
TEST(Flaccovio2000, SoloIlNumeroInizialeConIlTrattinoCade) {
  struct Caso {
    const char *testo, *atteso;
  } casi[] = {
      {"12 - fornitura e posa", "Tubi fornitura e posa"},
      {"3-fornitura", "Tubi fornitura"},
      {"Tubo in PVC - diametro 100 mm", "Tubi Tubo in PVC - diametro 100 mm"},
      {"Raccordo a T - 90\xB0", "Tubi Raccordo a T - 90\\xB0"},
      {"12 tubi - PVC", "Tubi 12 tubi - PVC"},
      {"- senza numero", "Tubi - senza numero"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    Righe voci = test::Traccia(Leggi, test::FileTemporaneo("f.tab", {"\tTubi", std::string("F01\t") + c.testo + "\tm\t1\t\t"}),
                               "VoceEP");
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_EQ(voci[0], std::string("VoceEP 2 Tariffa=\"F01\" DesEstesa=\"") + c.atteso + "\" UnMisura=\"m\" Prezzo1=1");
  }
}

// Prices read by the one Italian routine; a line short of fields is still
// its item; a price that is no number is 0 and named; a heading with a price
// is named. `%F` in a warning stands for the file's path.
TEST(Flaccovio2000, PrezziRigheCorteEAvvisi) {
  struct Caso {
    const char* nome;
    Righe sorgente;
    Righe voci;
    Righe avvisi;
  } casi[] = {
      {"punto decimale", {"F01\tScavo\tm3\t12.50\t\t"}, {"VoceEP 2 Tariffa=\"F01\" DesEstesa=\" Scavo\" UnMisura=\"m3\" Prezzo1=12.5"}, {}},
      {"migliaia", {"F01\tScavo\tm3\tL. 1.250\tL 2.500\t1.250,5"},
       {"VoceEP 2 Tariffa=\"F01\" DesEstesa=\" Scavo\" UnMisura=\"m3\" Prezzo1=1250 Prezzo2=2500 Prezzo3=1250.5"}, {}},
      {"segno", {"F01\tScavo\tm3\t-2,50\t\t"}, {"VoceEP 2 Tariffa=\"F01\" DesEstesa=\" Scavo\" UnMisura=\"m3\" Prezzo1=-2.5"}, {}},
      {"n.d.", {"F01\tScavo\tm3\tn.d.\t\t"}, {"VoceEP 2 Tariffa=\"F01\" DesEstesa=\" Scavo\" UnMisura=\"m3\""},
       {"Il prezzo \"n.d.\" della voce \"F01\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: %F, Riga: 1, "
        "Campo: prezzo 1)"}},
      {"voce con un solo prezzo e senza campi vuoti", {"F01\tScavo\tm3\t100"},
       {"VoceEP 2 Tariffa=\"F01\" DesEstesa=\" Scavo\" UnMisura=\"m3\" Prezzo1=100"}, {}},
      {"percentuale senza tasso", {"F01\tOneri\t%"},
       {"VoceEP 2 Tariffa=\"F01\" DesEstesa=\" Oneri (in percentuale %)\" UnMisura=\"%\""}, {}},
      {"titolo e riga con il solo codice", {"PREZZARIO FLACCOVIO 2000", "F01", "F02\tScavo\tm3\t1"},
       {"VoceEP 2 Tariffa=\"F02\" DesEstesa=\" Scavo\" UnMisura=\"m3\" Prezzo1=1"},
       {"La riga \"F01\" non ha il testo e l'unit\xE0 di una voce: non \xE8 scritta. (File: %F, Riga: 2)"}},
      // A line of words after an item goes on with its text (it was once
      // dropped as a title); a title before the list still passes over.
      {"riga di testo dopo una voce", {"PREZZARIO 2000", "F06\tsu due righe\tm\t3,00\t\t", "seguito del testo",
                                       "e altro", "F07\tvoce\tm\t4,00"},
       {"VoceEP 2 Tariffa=\"F06\" DesEstesa=\" su due righe seguito del testo e altro\" UnMisura=\"m\" Prezzo1=3",
        "VoceEP 3 Tariffa=\"F07\" DesEstesa=\" voce\" UnMisura=\"m\" Prezzo1=4"},
       {}},
      // A line holding a number alone goes on with the text too (it was once
      // taken for a code line, and the line after it lost).
      {"numero solo nel testo", {"F11\triga uno\tm\t5,00\t\t", "riga due", "150", "riga quattro",
                                 "F12\tvoce\tm\t4,00"},
       {"VoceEP 2 Tariffa=\"F11\" DesEstesa=\" riga uno riga due 150 riga quattro\" UnMisura=\"m\" Prezzo1=5",
        "VoceEP 3 Tariffa=\"F12\" DesEstesa=\" voce\" UnMisura=\"m\" Prezzo1=4"},
       {}},
      {"intestazione con un prezzo", {"\tScavi\tm3\t5,00", "F01\tScavi a mano\tm3\t7,00"},
       {"VoceEP 2 Tariffa=\"F01\" DesEstesa=\"Scavi  a mano\" UnMisura=\"m3\" Prezzo1=7"},
       {"La riga senza codice \"Scavi\" ha il prezzo \"5,00\": \xE8 letta come intestazione e il prezzo non \xE8 "
        "scritto. (File: %F, Riga: 1)"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string file = test::FileTemporaneo("f.tab", c.sorgente);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Leggi, file, "VoceEP", &avvisi), c.voci);
    EXPECT_EQ(avvisi, test::ConIlFile(c.avvisi, file));
  }
}

// CR LF, LF, CR alone and a UTF-8 byte-order mark give the same document.
TEST(Flaccovio2000, FineRigheEMarcaBOM) {
  const Righe righe = {"\tIntonaco civile:", "F01\tIntonaco civile per interni\tm2\t20.000\t\t", "",
                       "F02\tIntonaco rustico\tm2\t12.500\t\t", "\tTinteggiatura", "F03\tPittura\tm2\t8.000\t\t"};
  auto scrivi = [&](const std::string& nome, const std::string& inizio, const std::string& fine) {
    std::string testo = inizio;
    for (const std::string& r : righe) testo += r + fine;
    std::string path = test::CartellaTemporanea("flaccovio_fine") + "/" + nome;
    std::ofstream(path, std::ios::binary) << testo;
    return path;
  };
  Righe attese = test::Traccia(Leggi, scrivi("crlf.tab", "", "\r\n"), "VoceEP");
  ASSERT_EQ(attese.size(), 3u);
  EXPECT_EQ(test::Traccia(Leggi, scrivi("lf.tab", "", "\n"), "VoceEP"), attese);
  EXPECT_EQ(test::Traccia(Leggi, scrivi("cr.tab", "", "\r"), "VoceEP"), attese);
  EXPECT_EQ(test::Traccia(Leggi, scrivi("bom.tab", "\xEF\xBB\xBF", "\r\n"), "VoceEP"), attese);
}

}  // namespace
}  // namespace tarivox

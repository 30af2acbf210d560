#include "IT/WFlaccovio2000.h"

#include <gtest/gtest.h>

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

TEST(Flaccovio2000, RigheSenzaCampiEPrezziNonNumericiSonoErrori) {
  const std::vector<test::CasoErrore> casi = {
      {"voce senza prezzi", {"F01\tScavo\tm3\t100"}, "La riga della voce \"F01\" non ha tutti i campi dei prezzi.", 1},
      {"percentuale senza tasso", {"F01\tOneri\t%"}, "La riga della voce \"F01\" non ha tutti i campi dei prezzi.", 1},
      {"prezzo non numerico", {"F01\tScavo\tm3\tL. 12a\t\t"}, "Il prezzo \"L. 12a\" non \xE8 un numero valido.", 1},
  };
  test::VerificaErrori(Leggi, "f.tab", casi);
}

}  // namespace
}  // namespace tarivox

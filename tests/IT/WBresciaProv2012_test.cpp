#include "IT/WBresciaProv2012.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBresciaProv2012(OpzioniBresciaProv2012{}, sorgente, exp, ctx);
}

const std::string kIntestazione = "Codice    Descrizione                       Umis     Prezzo";

// The fixture walks the printed list's rules line by line (see data/genera_brescia.py).
TEST(BresciaProv2012, LeggeLeVociDellePagine) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Nothing before the first column header line.
      "VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo di sbancamento\" UnMisura=\"m\\xB3\" Prezzo1=12.5",
      "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Scavo a mano in terreno di qualsiasi natura\" "
      "UnMisura=\"m\\xB3\" Prezzo1=1234.5",
      // The note stays at the end over two continuation lines and a page
      // break; the "%" unit keeps its price. Double blanks are halved once.
      "VoceEP 4 Tariffa=\"01.02.03.04.a\" DesEstesa=\"Maggiorazione per notturno  eseguito in orario "
      "continuazione due della voce sopra (Percentuale del % 10.00)\" Prezzo1=10",
      // The line after the footer was not an item; a code without unit
      // keeps the unit column in its description.
      "VoceEP 5 Tariffa=\"01.03.07.06\" DesEstesa=\"Compenso a corpo\" Prezzo1=150",
      "VoceEP 6 Tariffa=\"01.04.01.01\" DesEstesa=\"Oneri di sicurezza (Percentuale del importo lavori 3%)\"",
      // The last item of the file is written.
      "VoceEP 7 Tariffa=\"01.05.01.01\" DesEstesa=\"Ultima voce della lista\" UnMisura=\"kg\" Prezzo1=2.01",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario opere edili della Provincia di BRESCIA\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("brescia2012.txt")), attese);
}

TEST(BresciaProv2012, NormalizzaCodice) {
  const std::pair<const char*, const char*> casi[] = {
      {"1.3.7.6", "01.03.07.06"},
      {"1.7.8.1.c", "01.07.08.01.c"},
      {"12.345.6", "12.45.06"},
      {"1. 2.3.14.5.9", "01.02.03.14.05"},  // blanks go, a sixth part too
      {"1.2.3.ab.7", "01.02.03.ab.07"},
      {"1.2", "01.02"},
  };
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(NormalizzaCodiceBresciaProv2012(codice), atteso) << codice;
}

TEST(BresciaProv2012, RigheAiMarginiDellaTabella) {
  struct Caso {
    const char* nome;
    Righe sorgente;
    Righe voci;
  } casi[] = {
      {"testo prima di ogni voce: nessuna voce senza codice",
       {kIntestazione, "  testo sciolto", "1.1.1.1 Voce   m   1,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1"}},
      {"una sola voce, ultima del file", {kIntestazione, "1.1.1.1 Voce   m   1,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1"}},
      {"righe di soli blank e righe vuote non toccano la descrizione",
       {kIntestazione, "1.1.1.1 Voce   m   1,00", "      ", "", "1.1.1.2 Altra   m   2"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Altra\" UnMisura=\"m\" Prezzo1=2"}},
      {"intestazione senza \"Umis\": la tabella non comincia",
       {"Codice   Descrizione   Prezzo", "1.1.1.1 Voce   m   1,00", kIntestazione, "1.1.1.2 Voce   m   2,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.02\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=2"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("brescia2012.txt", c.sorgente), "VoceEP"), c.voci);
  }
}

TEST(BresciaProv2012, PrezzoNonNumericoEUnErrore) {
  try {
    test::Traccia(Leggi, test::FileTemporaneo("brescia2012.txt",
                                              {kIntestazione, "1.1.1.1 Voce   m   1,00", "1.1.1.2 Voce   m   n.d."}));
    ADD_FAILURE() << "nessun errore";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il prezzo \"n.d.\" della voce \"01.01.01.02\" non \xE8 un numero valido.");
    EXPECT_EQ(e.Dove().riga, 3);
  }
}

}  // namespace
}  // namespace tarivox

#include "IT/WBresciaProv2014.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBresciaProv2014(OpzioniBresciaProv2014{}, sorgente, exp, ctx);
}

TEST(BresciaProv2014, NormalizzaCodice) {
  const std::pair<const char*, const char*> casi[] = {
      {"A.1.12.3", "0A.01.12.03"},         // the first part is padded too
      {"1.2.3.4.a", "01.02.03.04.a"},      // a letter part stays as it is
      {"1.2.3.4.5.6", "01.02.03.04.05"},   // parts past the fifth are dropped
      {" 1 .2. 345", "01.02.45"},          // blanks removed; a longer part keeps its last two
      {"1.2.3.abc", "01.02.03.abc"},
      {"7", "07"},
  };
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(NormalizzaCodiceBresciaProv2014(codice), atteso) << codice;
}

// data/genera_listini_xls.py lists the rule each row exercises.
TEST(BresciaProv2014, UnaVoceARigaDalPrimoFoglio) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "VoceEP 2 Tariffa=\"0A.01.12.03\" DesEstesa=\"Scavo a sezione\" UnMisura=\"m\\xB3\" Prezzo1=12.35",
      "VoceEP 3 Tariffa=\"01.02.03.04.a\" DesEstesa=\"Muratura in mattoni\" UnMisura=\"m\\xB2\" Prezzo1=0.13",
      "VoceEP 4 Tariffa=\"01.02.10.05.06\" DesEstesa=\"Intonaco\" UnMisura=\"m\\xB2\" Prezzo1=7.5",
      "VoceEP 5 Tariffa=\"0B.01\" DesEstesa=\"Oneri (Percentuale del 10% )\" UnMisura=\"%\" Prezzo1=3",
      "VoceEP 6 Tariffa=\"0B.02\" DesEstesa=\"Voce gratuita\" UnMisura=\"cad\"",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario opere edili della Provincia di BRESCIA\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("brescia2014.xls")), attese);
}

TEST(BresciaProv2014, SoloIntestazioneNessunaVoce) {
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("brescia2014_intestazione.xls")),
            (Righe{"ApriDocumento Tipo=0 Ricalcolo=0", "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
                   "DatiGenerali DesTarif=\"Prezzario opere edili della Provincia di BRESCIA\""}));
}

// A price that is missing or not a number with "." ends the read at its row.
TEST(BresciaProv2014, PrezzoNonNumericoFermaLaLettura) {
  const std::tuple<const char*, const char*, int> casi[] = {
      {"brescia2014_prezzo_errato.xls",
       "Il prezzo \"12,50\" della voce \"A.02\" non \xE8 un numero valido.", 3},
      {"brescia2014_senza_prezzo.xls", "Il prezzo \"\" della voce \"A.01\" non \xE8 un numero valido.", 2},
  };
  for (const auto& [file, messaggio, riga] : casi) {
    try {
      test::Traccia(Leggi, test::Dato(file));
      ADD_FAILURE() << file << ": no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), messaggio);
      EXPECT_EQ(e.Dove().riga, riga);
      EXPECT_EQ(e.Dove().tabella, "Prezzi");
    }
  }
}

}  // namespace
}  // namespace tarivox

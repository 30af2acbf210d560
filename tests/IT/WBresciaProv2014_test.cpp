#include "IT/WBresciaProv2014.h"

#include <gtest/gtest.h>

#include <algorithm>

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
      {"1.2.3.4.5.6", "01.02.03.04.05.06"},  // parts past the fifth are kept
      {" 1 .2. 345", "01.02.345"},           // blanks removed; a longer part stays whole
      {"3.9.107", "03.09.107"},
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
      "VoceEP 4 Tariffa=\"01.02.10.05.06.07\" DesEstesa=\"Intonaco\" UnMisura=\"m\\xB2\" Prezzo1=7.5",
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

// The title and note above the header are passed over; rows of text alone
// continue the item above them (also after the last item); a percentage
// written with its own "%" is not doubled.
TEST(BresciaProv2014, TitoliRigheDiSeguitoEPercentuale) {
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("brescia2014_righe.xls"), "VoceEP", &avvisi),
            (Righe{
                "VoceEP 2 Tariffa=\"0A.02.04\" DesEstesa=\"Testo su tre righe e cinque\" UnMisura=\"m\" Prezzo1=8",
                "VoceEP 3 Tariffa=\"0A.02.05\" DesEstesa=\"dopo\" UnMisura=\"m\" Prezzo1=5",
                "VoceEP 4 Tariffa=\"0A.02.08\" DesEstesa=\"percento (Percentuale del 10% )\" UnMisura=\"m\"",
                "VoceEP 5 Tariffa=\"00\" DesEstesa=\"senza codice\" UnMisura=\"m\" Prezzo1=7",
                "VoceEP 6 Tariffa=\"0A.02.09\" DesEstesa=\"ultima riga finale\" UnMisura=\"m\" Prezzo1=9",
            }));
  EXPECT_EQ(avvisi, Righe{});
}

// A price written as a text is read the Italian way ("12,50" once ended the
// run); a missing one is 0.
TEST(BresciaProv2014, PrezziScrittiComeTesto) {
  const std::pair<const char*, const char*> casi[] = {
      {"brescia2014_prezzo_errato.xls", "Tariffa=\"0A.02\" DesEstesa=\"Reinterro\" UnMisura=\"m\\xB3\" Prezzo1=12.5"},
      {"brescia2014_senza_prezzo.xls", "Tariffa=\"0A.01\" DesEstesa=\"Scavo\" UnMisura=\"m\\xB3\""},
  };
  for (const auto& [file, voce] : casi) {
    SCOPED_TRACE(file);
    Righe avvisi;
    const Righe voci = test::Traccia(Leggi, test::Dato(file), "VoceEP", &avvisi);
    EXPECT_TRUE(std::any_of(voci.begin(), voci.end(),
                            [&](const std::string& v) { return v.find(voce) != std::string::npos; }))
        << ::testing::PrintToString(voci);
    EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
  }
}

// A file the system cannot read is said in the program's words, with its name.
TEST(BresciaProv2014, ErroreDiLettura) {
  try {
    test::Traccia(Leggi, "/proc/self/mem");
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Dove().file, "/proc/self/mem");
    EXPECT_EQ(e.Messaggio().find("basic_filebuf"), std::string::npos) << e.Messaggio();
  }
}

}  // namespace
}  // namespace tarivox

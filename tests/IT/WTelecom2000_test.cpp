#include "IT/WTelecom2000.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

std::string Sorgente() { return test::Dato("telecom.db") + ";" + test::Dato("unita.db"); }

test::Lettore Lettore(bool sommaDescrizione) {
  return [sommaDescrizione](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
    OpzioniTelecom2000 o;
    o.SommaDescrizione = sommaDescrizione;
    LeggiPrezzarioTelecom2000(o, s, exp, ctx);
  };
}

// The fixture holds three branches under one level-1 record (see
// data/genera_tabelle.cpp). Every record is an item; no level is added.
TEST(Telecom2000, OgniRecordEUnaVoceConITestiDegliAntenati) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Levels 1 and 2 keep their own long text.
      "VoceEP 2 Tariffa=\"01\" Articolo=\"01\" DesRidotta=\"Impianti\" DesEstesa=\"Impianti telefonici\"",
      "VoceEP 3 Tariffa=\"0101\" Articolo=\"0101\" DesRidotta=\"Impianti idrici\" DesEstesa=\"Impianti idrici e "
      "sanitari\"",
      // From level 3 on, the texts of the ancestors down to level 3 come
      // first, trailing blanks dropped, a blank after each.
      "VoceEP 4 Tariffa=\"010101\" Articolo=\"010101\" DesRidotta=\"Tubazioni in acciaio\" DesEstesa=\"Tubazioni in "
      "acciaio zincato \"",
      "VoceEP 5 Tariffa=\"01010101\" Articolo=\"01010101\" DesRidotta=\"Tubazione in rame\" DesEstesa=\"Tubazioni in "
      "acciaio zincato Tubazione in rame da saldare \" UnMisura=\"metro lineare\" Prezzo1=12.5",
      // No short text: the alternative one, "|" as a blank; "N." is "ognuno".
      "VoceEP 6 Tariffa=\"01010102\" Articolo=\"01010102\" DesRidotta=\"Tubo breve\" DesEstesa=\"Tubazioni in acciaio "
      "zincato  \" UnMisura=\"ognuno\" Prezzo1=7",
      "VoceEP 7 Tariffa=\"0102\" Articolo=\"0102\" DesRidotta=\"Opere varie\" DesEstesa=\"Opere varie di "
      "completamento\"",
      "VoceEP 8 Tariffa=\"010201\" Articolo=\"010201\" DesRidotta=\"Lattoniere\" DesEstesa=\"Opere da lattoniere \"",
      // The nearest ancestor of its own branch; a unit the table does not
      // hold is written as the record has it.
      "VoceEP 9 Tariffa=\"01020101\" Articolo=\"01020101\" DesRidotta=\"Grondaia in rame\" DesEstesa=\"Opere da "
      "lattoniere Grondaia in rame \" UnMisura=\"XX\" Prezzo1=21",
      "VoceEP 10 Tariffa=\"0103\" Articolo=\"0103\" DesRidotta=\"Impianti elettrici\" DesEstesa=\"Impianti "
      "elettrici\"",
      // A record without long text lends its short one to the items below.
      "VoceEP 11 Tariffa=\"010301\" Articolo=\"010301\" DesRidotta=\"Tubazioni\" DesEstesa=\"Tubazioni \"",
      "VoceEP 12 Tariffa=\"01030101\" Articolo=\"01030101\" DesRidotta=\"Tubazione in pvc\" DesEstesa=\"Tubazioni "
      "Tubazione in pvc rigido \" UnMisura=\"metri quadri\" Prezzo1=3.75",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario TELECOM  R15 edizione 2000\"",
  };
  EXPECT_EQ(test::Traccia(Lettore(false), Sorgente()), attese);
}

// The short texts with "Somma descrizione" checked.
TEST(Telecom2000, SommaDescrizioneUnisceITestiBreviDegliAntenati) {
  Righe ridotte;
  for (const std::string& r : test::Traccia(Lettore(true), Sorgente(), "VoceEP")) {
    size_t da = r.find("DesRidotta=\"") + 12;
    ridotte.push_back(r.substr(0, r.find(' ', 7)) + " " + r.substr(da, r.find('"', da) - da));
  }
  EXPECT_EQ(ridotte, (Righe{
                         "VoceEP 2 Impianti",
                         "VoceEP 3 Impianti idrici",
                         "VoceEP 4 Impianti idrici Tubazioni in acciaio",
                         // "Tubazioni in acciaio" is left out: Tubazion is the stem of both first words.
                         "VoceEP 5 Impianti idrici Tubazione in rame",
                         "VoceEP 6 Impianti idrici Tubazioni in acciaio Tubo breve",
                         "VoceEP 7 Opere varie",
                         "VoceEP 8 Opere varie Lattoniere",
                         // "Lattoniere" stops the search; the item keeps its own text.
                         "VoceEP 9 Grondaia in rame",
                         "VoceEP 10 Impianti elettrici",
                         "VoceEP 11 Impianti elettrici Tubazioni",
                         // A one-word ancestor is always added.
                         "VoceEP 12 Impianti elettrici Tubazioni Tubazione in pvc",
                     }));
}

// The records of the table in the reverse order give the same texts: the
// ancestors are the nearest records one level up in code order.
TEST(Telecom2000, GliAntenatiSonoCercatiInOrdineDiCodice) {
  auto Testi = [](const std::string& dati) {
    Righe voci = test::Traccia(Lettore(true), dati + ";" + test::Dato("unita.db"), "VoceEP");
    for (std::string& v : voci) v = v.substr(v.find(' ', 7) + 1);  // without "VoceEP <ID> "
    std::sort(voci.begin(), voci.end());
    return voci;
  };
  Righe ordinate = Testi(test::Dato("telecom.db"));
  ASSERT_EQ(ordinate.size(), 11u);
  EXPECT_EQ(Testi(test::Dato("telecom_rovescia.db")), ordinate);
}

TEST(Telecom2000, TabelleMancantiOIllegibiliSonoUnErrore) {
  std::string cartella = test::CartellaTemporanea("telecom");
  {
    std::ofstream f(cartella + "spazzatura.db", std::ios::binary);
    for (int i = 0; i < 300; ++i) f << "non una tabella Paradox ";
  }
  const std::string unita = test::Dato("unita.db");
  struct Caso {
    const char* nome;
    std::string sorgente;
    std::string messaggio;  // empty: any message
  } casi[] = {
      {"solo la tabella dei dati", test::Dato("telecom.db"),
       "Indicare la tabella dei dati e quella delle unit\xE0 di misura (pulsanti \"Dati\" e \"Un. Misura\")."},
      {"unita' vuota", test::Dato("telecom.db") + ";", ""},
      {"dati mancanti", cartella + "manca.db;" + unita, ""},
      {"dati non Paradox", cartella + "spazzatura.db;" + unita, ""},
      {"unita' non Paradox", test::Dato("telecom.db") + ";" + cartella + "spazzatura.db", ""},
      {"tabella dei dati sbagliata", unita + ";" + unita,
       "La tabella \"unita.db\" non ha i campi \"CODICEPAD\", \"LIVELLO\", \"SUCCINTA\", \"BREVE\", \"ESTESA\", "
       "\"PREZZO\", \"UM\"."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    try {
      test::Traccia(Lettore(false), c.sorgente);
      ADD_FAILURE() << "nessun errore";
    } catch (const TarivoxError& e) {
      if (c.messaggio.empty()) {
        EXPECT_FALSE(e.Messaggio().empty());
      } else {
        EXPECT_EQ(e.Messaggio(), c.messaggio);
      }
    }
  }
}

// A price that is an infinity or a NaN in the table is never written as a
// price: the item is written at 0 and a warning names it and its field.
TEST(Telecom2000, PrezzoInfinitoONonNumeroEUnAvviso) {
  for (const char* nome : {"telecom_infinito.db", "telecom_nan.db"}) {
    SCOPED_TRACE(nome);
    Righe avvisi;
    Righe voci = test::Traccia(Lettore(false), test::Dato(nome) + ";" + test::Dato("unita.db"), "VoceEP", &avvisi);
    ASSERT_EQ(voci.size(), 2u);
    EXPECT_EQ(voci[1].find("Prezzo1"), std::string::npos) << voci[1];
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("\"0101\""), std::string::npos) << avvisi[0];
    EXPECT_NE(avvisi[0].find("Riga: 2, Campo: PREZZO"), std::string::npos) << avvisi[0];
  }
}

// A branch without its level-3 record: its level-4 record takes no text of
// the branch before; the next level-3 record of its own branch heads the
// records below it.
TEST(Telecom2000, RamoSenzaLivelloNonPrendeTestiAltrui) {
  Righe voci = test::Traccia(Lettore(true), test::Dato("telecom_ramo.db") + ";" + test::Dato("unita.db"), "VoceEP");
  ASSERT_EQ(voci.size(), 8u);
  EXPECT_EQ(voci[5], "VoceEP 7 Tariffa=\"01020101\" Articolo=\"01020101\" DesRidotta=\"Opere varie Grondaia\" "
                     "DesEstesa=\"Grondaia in rame \" UnMisura=\"metro lineare\" Prezzo1=21");
  EXPECT_EQ(voci[7], "VoceEP 9 Tariffa=\"01020301\" Articolo=\"01020301\" DesRidotta=\"Opere varie Pluviali "
                     "Pluviale\" DesEstesa=\"Pluviali Pluviale in rame \" UnMisura=\"metro lineare\" Prezzo1=-2.5");
}

// The ancestors are those of the record's own code: a record takes no text of
// another branch, of a later record sharing its parent's code, or of a record
// whose level field disagrees with its code.
TEST(Telecom2000, GliAntenatiSonoQuelliDelProprioCodice) {
  struct Caso {
    const char* codice;
    const char* ridotta;  // with "Somma descrizione"
    const char* estesa;
  } casi[] = {
      // The second "010101" comes after it: its parent is the one before.
      {"01010101", "Idrici Tubi Negativo", "Tubazioni in acciaio Tubo con prezzo negativo "},
      {"01010103", "Idrici Tubi Livello errato", "Tubazioni in acciaio Codice di quarto livello con LIVELLO 3 "},
      {"010101", "Idrici Tubi bis", "Stesso codice del padre "},
      // After the second "010101": that one; "01010103" (level 3) is no parent of it.
      {"01010104", "Idrici Tubi bis Dopo doppio", "Stesso codice del padre Figlio dopo padre doppio "},
      // No "010999": "010901" before it in code order is another branch.
      {"01099901", "Senza figli Orfano", "Voce senza padre livello 3 "},
      {"02010101", "Orfano due", "Voce senza padri "},
  };
  Righe voci = test::Traccia(Lettore(true), test::Dato("telecom_padri.db") + ";" + test::Dato("unita.db"), "VoceEP");
  ASSERT_EQ(voci.size(), 11u);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codice);
    const std::string tariffa = std::string("Tariffa=\"") + c.codice + "\"";
    const std::string atteso = tariffa + " Articolo=\"" + c.codice + "\" DesRidotta=\"" + c.ridotta +
                               "\" DesEstesa=\"" + c.estesa + "\"";
    auto v = std::find_if(voci.begin(), voci.end(), [&](const std::string& r) {
      return r.find(atteso) != std::string::npos;
    });
    EXPECT_NE(v, voci.end()) << ::testing::PrintToString(voci);
  }
}

TEST(Telecom2000, AnnullamentoFermaLaLettura) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  ctx.RichiediAnnullamento();
  EXPECT_THROW(LeggiPrezzarioTelecom2000(OpzioniTelecom2000{}, Sorgente(), exp, ctx), OperazioneAnnullata);
  EXPECT_TRUE(exp.Righe("VoceEP").empty());
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

// Cut-short copies of the data table end in an error or a full read, never
// in a crash.
TEST(Telecom2000, TabellaDeiDatiTroncaEUnErrore) {
  std::ifstream f(test::Dato("telecom.db"), std::ios::binary);
  const std::string byte((std::istreambuf_iterator<char>(f)), {});
  const std::string copia = test::CartellaTemporanea("tronchi") + "telecom.db";
  for (size_t n = 0; n < byte.size(); n += n < 2048 ? 11 : 61) {
    SCOPED_TRACE(n);
    std::ofstream(copia, std::ios::binary | std::ios::trunc).write(byte.data(), static_cast<std::streamsize>(n));
    try {
      Righe voci = test::Traccia(Lettore(true), copia + ";" + test::Dato("unita.db"), "VoceEP");
      EXPECT_EQ(voci.size(), 11u) << "a table read without an error has all its records";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().rfind("Impossibile aprire la tabella \"" + copia + "\".\r\n", 0), 0u) << e.Messaggio();
    }
  }
}

}  // namespace
}  // namespace tarivox

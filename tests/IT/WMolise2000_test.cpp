#include "IT/WMolise2000.h"

#include <gtest/gtest.h>

#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioMolise2000(OpzioniMolise2000{}, sorgente, exp, ctx);
}

Righe LivelliEVoci(const Righe& traccia) {
  Righe out;
  for (const std::string& r : traccia)
    if (r.rfind("VoceEP", 0) == 0 || r.rfind("SuperCapitolo", 0) == 0) out.push_back(r);
  return out;
}

// The fixture walks the list's rules line by line (see data/genera_listini_gruppo1.py).
TEST(Molise2000, LeggeCapitoliVociESottovoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"012\" DesSintetica=\"Opere murarie\" DesEstesa=\"Opere murarie\"",
      // Two description lines, a blank line, a sub-item and its price line without a unit.
      "VoceEP 2 Tariffa=\"012.0045.A\" DesEstesa=\"Muratura di mattoni e malta spessore 12 cm\" Prezzo1=45.2 IDSpCap=1",
      // A sub-item followed by another one is written without a price.
      "VoceEP 3 Tariffa=\"012.0045.B\" DesEstesa=\"Muratura di mattoni e malta spessore 25 cm\" IDSpCap=1",
      // A unit line before the price line gives the unit.
      "VoceEP 4 Tariffa=\"012.0045.C\" DesEstesa=\"Muratura di mattoni e malta spessore 38 cm\" UnMisura=\"m2\" "
      "Prezzo1=60 IDSpCap=1",
      // "001 - ": the label extends the code; a digit in the unit does not
      // move the price, which follows the currency mark.
      "VoceEP 5 Tariffa=\"012.0046.001\" DesEstesa=\"Scavo a mano\" UnMisura=\"m3\" Prezzo1=10 IDSpCap=1",
      "SuperCapitolo 2 Codice=\"013\" DesSintetica=\"Intonaci\" DesEstesa=\"Intonaci\"",
      // The price on the file's last line still writes its item.
      "VoceEP 6 Tariffa=\"013.0001\" DesEstesa=\"Intonaco civile\" UnMisura=\"m2\" Prezzo1=185 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario della Regione MOLISE\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("molise.txt")), attese);
}

TEST(Molise2000, FormeDelleRighe) {
  struct Caso {
    const char* nome;
    Righe sorgente;
    Righe attese;
  } casi[] = {
      {"prezzo in lire con unita' prima della marca",
       {"001.0001", "Scavo", "", "m2 - L. 12.500"},
       {"VoceEP 2 Tariffa=\"001.0001\" DesEstesa=\"Scavo\" UnMisura=\"m2\" Prezzo1=12500"}},
      {"riga di prezzo senza cifre: nessun prezzo",
       {"001.0001", "Scavo", "", "\x80 a corpo"},
       {"VoceEP 2 Tariffa=\"001.0001\" DesEstesa=\"Scavo\""}},
      {"sottovoce con etichetta di due lettere, ultima del file senza prezzo",
       {"001.0001", "Scavo", "", "AB) in roccia"},
       {"VoceEP 2 Tariffa=\"001.0001.AB\" DesEstesa=\"Scavo in roccia\""}},
      {"capitolo dentro una voce e righe vuote in fondo",
       {"001.0001", "Scavo", "", "002\tRinterri", "\x80 3,00", "", "  "},
       {"SuperCapitolo 1 Codice=\"002\" DesSintetica=\"Rinterri\" DesEstesa=\"Rinterri\"",
        "VoceEP 2 Tariffa=\"001.0001\" DesEstesa=\"Scavo\" Prezzo1=3 IDSpCap=1"}},
      // A price line is never a code line, though its thousands point
      // stands where a code has its point.
      {"prezzo in euro con punto delle migliaia",
       {"012.0001", "Muratura", "", "m3", "\x80 1.234,56", "012.0002", "Tramezzo", "", "\x80 2,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Muratura\" UnMisura=\"m3\" Prezzo1=1234.56",
        "VoceEP 3 Tariffa=\"012.0002\" DesEstesa=\"Tramezzo\" Prezzo1=2"}},
      {"prezzo in lire attaccato alla marca",
       {"012.0001", "Muratura", "", "L.1.500"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Muratura\" Prezzo1=1500"}},
      // The line after a one-line description is not joined to it when it
      // has a shape of its own.
      {"descrizione di una riga seguita dal prezzo",
       {"012.0002", "Tramezzo in forati", "\x80 25,00", "012.0003", "Tramezzo pieno", "\x80 30,00"},
       {"VoceEP 2 Tariffa=\"012.0002\" DesEstesa=\"Tramezzo in forati\" Prezzo1=25",
        "VoceEP 3 Tariffa=\"012.0003\" DesEstesa=\"Tramezzo pieno\" Prezzo1=30"}},
      {"descrizione di una riga seguita da una sottovoce",
       {"012.0002", "Tramezzo", "A) in forati", "\x80 25,00"},
       {"VoceEP 2 Tariffa=\"012.0002.A\" DesEstesa=\"Tramezzo in forati\" Prezzo1=25"}},
      {"righe prima del primo codice ignorate",
       {"PREZZARIO REGIONALE", "001.0001", "Scavo", "", "\x80 1,00"},
       {"VoceEP 2 Tariffa=\"001.0001\" DesEstesa=\"Scavo\" Prezzo1=1"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(LivelliEVoci(test::Traccia(Leggi, test::FileTemporaneo("m.txt", c.sorgente))), c.attese);
  }
}

// The digits of a price line must make a number, named with its line when
// they do not.
TEST(Molise2000, PrezzoCheNonENumero) {
  test::VerificaErrori(Leggi, "m.txt",
                       {{"testo dopo il prezzo", {"012.0001", "Muratura", "", "\x80 12,50 al m3"},
                         "Il prezzo \"12,50 al m3\" non \xE8 un numero.", 4},
                        {"due virgole", {"012.0001", "Muratura", "", "m2", "\x80 1,234,5"},
                         "Il prezzo \"1,234,5\" non \xE8 un numero.", 5}});
}

}  // namespace
}  // namespace tarivox

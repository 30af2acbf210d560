#include "IT/WMolise2000.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Shared/core/routines.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioMolise2000(OpzioniMolise2000{}, sorgente, exp, ctx);
}

// The warnings with the file named by its name only, not its full path.
Righe AvvisiSenzaCartella(const Righe& avvisi) {
  Righe nomi;
  for (std::string a : avvisi) {
    if (size_t f = a.find("File: "); f != std::string::npos) {
      size_t barra = a.rfind('/');
      if (barra != std::string::npos && barra > f) a.erase(f + 6, barra + 1 - (f + 6));
    }
    nomi.push_back(a);
  }
  return nomi;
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
      {"testo con la marca dell'euro e un numero in mezzo: testo, non prezzo",
       {"014.0003", "Testo con \x80 5 nel mezzo", "", "m2", "\x80 6,00"},
       {"VoceEP 2 Tariffa=\"014.0003\" DesEstesa=\"Testo con \\x80 5 nel mezzo\" UnMisura=\"m2\" Prezzo1=6"}},
      // A price on the sub-item's own line: the item's text still heads it
      // and the next sub-item's.
      {"sottovoce con il prezzo sulla stessa riga",
       {"012.0045", "Muratura", "di mattoni", "", "A) spessore 12 cm \x80 45,20", "B) spessore 25 cm", "\x80 60,00"},
       {"VoceEP 2 Tariffa=\"012.0045.A\" DesEstesa=\"Muratura di mattoni spessore 12 cm\" Prezzo1=45.2",
        "VoceEP 3 Tariffa=\"012.0045.B\" DesEstesa=\"Muratura di mattoni spessore 25 cm\" Prezzo1=60"}},
      {"sottovoci con etichette minuscole",
       {"012.0045", "Muratura", "", "a) spessore 12 cm", "\x80 45,20", "b) spessore 25 cm", "\x80 60,00"},
       {"VoceEP 2 Tariffa=\"012.0045.a\" DesEstesa=\"Muratura spessore 12 cm\" Prezzo1=45.2",
        "VoceEP 3 Tariffa=\"012.0045.b\" DesEstesa=\"Muratura spessore 25 cm\" Prezzo1=60"}},
      // "Art.", "Rif.", "Cfr." have their point where a code has it.
      {"testo con il punto al quarto carattere: prima riga",
       {"012.0001", "Art. 5 del capitolato", "", "m3", "\x80 7,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Art. 5 del capitolato\" UnMisura=\"m3\" Prezzo1=7"}},
      {"testo con il punto al quarto carattere: riga seguente",
       {"012.0001", "Scavo a sezione", "obbligata", "Rif. norma UNI 1234", "", "m3", "\x80 7,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Scavo a sezione obbligata Rif. norma UNI 1234\" "
        "UnMisura=\"m3\" Prezzo1=7"}},
      {"codici con il capitolo di due cifre",
       {"12.0001", "Scavo", "", "\x80 1,00", "012.0002", "Tramezzo", "", "\x80 2,00", "12.0003", "Intonaco", "",
        "\x80 3,00"},
       {"VoceEP 2 Tariffa=\"12.0001\" DesEstesa=\"Scavo\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"012.0002\" DesEstesa=\"Tramezzo\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"12.0003\" DesEstesa=\"Intonaco\" Prezzo1=3"}},
      // A code may end in letters ("12.0002a", "012.0003bis"); a number
      // with its thousands point in the fourth place that text follows
      // ("250.000 cicli") is no code.
      {"codici con lettere in fondo e numeri nel testo",
       {"012.0001", "Scavo", "", "\x80 1,00", "12.0002a", "Tramezzo", "", "\x80 2,00", "012.0003bis", "Prova di gelo",
        "250.000 cicli", "", "cad", "\x80 3,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Scavo\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"12.0002a\" DesEstesa=\"Tramezzo\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"012.0003bis\" DesEstesa=\"Prova di gelo 250.000 cicli\" UnMisura=\"cad\" Prezzo1=3"}},
      {"capitolo con il codice di due cifre e titolo con TAB",
       {"01\tOpere generali", "012\tOpere\tmurarie e affini", "012.0001", "Scavo", "", "\x80 1,00"},
       {"SuperCapitolo 1 Codice=\"01\" DesSintetica=\"Opere generali\" DesEstesa=\"Opere generali\"",
        "SuperCapitolo 2 Codice=\"012\" DesSintetica=\"Opere murarie e affini\" DesEstesa=\"Opere murarie e "
        "affini\"",
        "VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Scavo\" Prezzo1=1 IDSpCap=2"}},
      // A line of two digits and a TAB inside an item's text is text ("12<TAB>cm");
      // between items, or right before a code, it is a chapter.
      {"due cifre e TAB dentro il testo di una voce",
       {"012\tOpere", "012.0001", "Muratura di spessore", "12\tcm", "", "m2", "\x80 7,00", "012.0002", "Ultima", "",
        "\x80 1,00"},
       {"SuperCapitolo 1 Codice=\"012\" DesSintetica=\"Opere\" DesEstesa=\"Opere\"",
        "VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Muratura di spessore 12\\tcm\" UnMisura=\"m2\" Prezzo1=7 IDSpCap=1",
        "VoceEP 3 Tariffa=\"012.0002\" DesEstesa=\"Ultima\" Prezzo1=1 IDSpCap=1"}},
      {"capitolo di due cifre tra le voci",
       {"01\tOpere", "01.0001", "Scavo", "", "\x80 1,00", "02\tRinterri", "02.0001", "Rinterro", "03\tFinale",
        "03.0001", "Ultima", "", "\x80 3,00"},
       {"SuperCapitolo 1 Codice=\"01\" DesSintetica=\"Opere\" DesEstesa=\"Opere\"",
        "VoceEP 2 Tariffa=\"01.0001\" DesEstesa=\"Scavo\" Prezzo1=1 IDSpCap=1",
        "SuperCapitolo 2 Codice=\"02\" DesSintetica=\"Rinterri\" DesEstesa=\"Rinterri\"",
        "SuperCapitolo 3 Codice=\"03\" DesSintetica=\"Finale\" DesEstesa=\"Finale\"",
        "VoceEP 3 Tariffa=\"02.0001\" DesEstesa=\"Rinterro\" IDSpCap=3",
        "VoceEP 4 Tariffa=\"03.0001\" DesEstesa=\"Ultima\" Prezzo1=3 IDSpCap=3"}},
      {"righe prima del primo codice ignorate",
       {"PREZZARIO REGIONALE", "001.0001", "Scavo", "", "\x80 1,00"},
       {"VoceEP 2 Tariffa=\"001.0001\" DesEstesa=\"Scavo\" Prezzo1=1"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(LivelliEVoci(test::Traccia(Leggi, test::FileTemporaneo("m.txt", c.sorgente))), c.attese);
  }
}

// Prices read as the Italian lists write them; a price that is no number is
// 0 and a warning naming the item, its text and its line.
TEST(Molise2000, PrezziEAvvisi) {
  struct Caso {
    const char* prezzo;
    const char* voce;
    Righe avvisi;
  } casi[] = {
      {"\x80 12.50", "Prezzo1=12.5", {}},
      {"\x80 1.250", "Prezzo1=1250", {}},
      {"\x80 -2,50", "Prezzo1=-2.5", {}},
      {"m2 - L. 1.500", "UnMisura=\"m2\" Prezzo1=1500", {}},
      // The lire before the euro are the same price: the unit stays apart.
      {"L. 12.500 \x80 6,46", "Prezzo1=6.46", {}},
      {"m3 L. 12.500 \x80 6,46", "UnMisura=\"m3\" Prezzo1=6.46", {}},
      // A dash is no number either: warned like any other such text.
      {"\x80 -", "",
       {"Il prezzo \"-\" della voce \"012.0001\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: m.txt, Riga: 4)"}},
      {"\x80 n.d.", "", {"Il prezzo \"n.d.\" della voce \"012.0001\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: m.txt, Riga: 4)"}},
      // A unit of a few words before the mark, in lire or in euro.
      {"a corpo L. 1.500.000", "UnMisura=\"a corpo\" Prezzo1=1500000", {}},
      {"m2 x cm L. 2.500", "UnMisura=\"m2 x cm\" Prezzo1=2500", {}},
      {"L. 1.500 al m3", "",
       {"Il prezzo \"1.500 al m3\" della voce \"012.0001\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: m.txt, Riga: 4)"}},
      {"a corpo \x80 n.d.", "UnMisura=\"a corpo\"",
       {"Il prezzo \"n.d.\" della voce \"012.0001\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: m.txt, Riga: 4)"}},
      {"al m3 \x80 12,50 cad", "UnMisura=\"al m3\"",
       {"Il prezzo \"12,50 cad\" della voce \"012.0001\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: m.txt, Riga: 4)"}},
      {"\x80 12,50 al kg", "",
       {"Il prezzo \"12,50 al kg\" della voce \"012.0001\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: m.txt, Riga: 4)"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.prezzo);
    std::vector<std::string> avvisi;
    std::string file = test::FileTemporaneo("m.txt", {"012.0001", "Muratura", "", c.prezzo});
    Righe traccia = LivelliEVoci(test::Traccia(Leggi, file, "", &avvisi));
    std::string attesa = "VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Muratura\"";
    if (*c.voce) attesa += std::string(" ") + c.voce;
    EXPECT_EQ(traccia, Righe{attesa});
    EXPECT_EQ(AvvisiSenzaCartella(avvisi), c.avvisi);
  }
}

// A price on a sub-item's own line, in lire or in euro, or a single word
// that is no number: the text before the mark is the sub-item's.
TEST(Molise2000, PrezzoSullaRigaDellaSottovoce) {
  struct Caso {
    const char* riga;
    const char* voce;
    Righe avvisi;
  } casi[] = {
      {"A) spessore 12 cm L. 45.000", "DesEstesa=\"Muratura spessore 12 cm\" Prezzo1=45000", {}},
      {"A) spessore 12 cm \x80 7,00", "DesEstesa=\"Muratura spessore 12 cm\" Prezzo1=7", {}},
      {"A) spessore 12 cm \x80 n.d.",
       "DesEstesa=\"Muratura spessore 12 cm\"",
       {"Il prezzo \"n.d.\" della voce \"012.0001.A\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: m.txt, Riga: 4)"}},
      // A sum named inside the text is no price of the sub-item.
      {"A) compenso di \x80 5 a metro", "DesEstesa=\"Muratura compenso di \\x80 5 a metro\"", {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riga);
    std::vector<std::string> avvisi;
    std::string file = test::FileTemporaneo("m.txt", {"012.0001", "Muratura", "", c.riga});
    Righe traccia = LivelliEVoci(test::Traccia(Leggi, file, "", &avvisi));
    EXPECT_EQ(traccia, Righe{std::string("VoceEP 2 Tariffa=\"012.0001.A\" ") + c.voce});
    EXPECT_EQ(AvvisiSenzaCartella(avvisi), c.avvisi);
  }
}

// Texts keep every line in order; "L." in a text is no price line; a unit on
// its own line stays apart; an item without a price line is still written.
TEST(Molise2000, TestiUnitaEVociSenzaPrezzo) {
  struct Caso {
    const char* nome;
    Righe sorgente;
    Righe attese;
  } casi[] = {
      {"L. in una riga di testo: lunghezza",
       {"012.0001", "Tondino", "fornito in barre L. 6", "m", "\x80 12,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Tondino fornito in barre L. 6\" UnMisura=\"m\" Prezzo1=12"}},
      {"L. in una riga di testo: legge",
       {"012.0001", "Impianto elettrico", "conforme alla L. 46/90", "", "cad \x80 80,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Impianto elettrico conforme alla L. 46/90\" UnMisura=\"cad\" "
        "Prezzo1=80"}},
      {"descrizione di cinque righe, una con una cifra",
       {"012.0008", "Testo su", "tre", "righe 3,50 m", "e cinque", "righe finali", "", "m2", "\x80 5,00"},
       {"VoceEP 2 Tariffa=\"012.0008\" DesEstesa=\"Testo su tre righe 3,50 m e cinque righe finali\" "
        "UnMisura=\"m2\" Prezzo1=5"}},
      // A word on its own line right under the text goes on with it: only a
      // short sign (m, m2, cad) is a unit there.
      {"seconda riga di una parola prima del prezzo",
       {"012.0001", "Muratura in mattoni pieni e malta di", "cemento", "\x80 45,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Muratura in mattoni pieni e malta di cemento\" Prezzo1=45"}},
      {"seconda riga di una parola prima del codice seguente",
       {"012.0001", "Scavo a sezione", "obbligata", "012.0002", "Tramezzo", "", "\x80 3,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Scavo a sezione obbligata\"",
        "VoceEP 3 Tariffa=\"012.0002\" DesEstesa=\"Tramezzo\" Prezzo1=3"}},
      // Below the second line of text a longer unit stands alone again:
      // "a corpo", "mese", "q.le", also with no price line after it.
      {"unita' lunga sotto la seconda riga di testo",
       {"012.0001", "Scavo a sezione", "obbligata", "a corpo", "\x80 7,00", "012.0002", "Nolo di ponteggio",
        "tubolare", "mese", "\x80 8,00", "012.0003", "Sabbia di fiume", "lavata", "q.le", "012.0004",
        "Muratura", "A) spessore 12 cm", "in laterizio", "cad.", "\x80 9,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Scavo a sezione obbligata\" UnMisura=\"a corpo\" Prezzo1=7",
        "VoceEP 3 Tariffa=\"012.0002\" DesEstesa=\"Nolo di ponteggio tubolare\" UnMisura=\"mese\" Prezzo1=8",
        "VoceEP 4 Tariffa=\"012.0003\" DesEstesa=\"Sabbia di fiume lavata\" UnMisura=\"q.le\"",
        "VoceEP 5 Tariffa=\"012.0004.A\" DesEstesa=\"Muratura spessore 12 cm in laterizio\" UnMisura=\"cad.\" "
        "Prezzo1=9"}},
      // Lines "a) ...; b) ..." without a price of their own list what the
      // item holds: they stay its text.
      {"elenco con lettere minuscole nel testo",
       {"012.0001", "Muratura compresi:", "a) la fornitura dei materiali;", "b) la posa in opera;", "", "m2",
        "\x80 45,00", "012.0002", "Scavo", "a) a mano", "012.0003", "Ultima", "", "\x80 1,00"},
       {"VoceEP 2 Tariffa=\"012.0001\" DesEstesa=\"Muratura compresi: a) la fornitura dei materiali; b) la posa in "
        "opera;\" UnMisura=\"m2\" Prezzo1=45",
        "VoceEP 3 Tariffa=\"012.0002\" DesEstesa=\"Scavo a) a mano\"",
        "VoceEP 4 Tariffa=\"012.0003\" DesEstesa=\"Ultima\" Prezzo1=1"}},
      {"descrizione di una riga con l'unita' sotto",
       {"012.0009", "Ringhiera in ferro", "m", "\x80 12,00"},
       {"VoceEP 2 Tariffa=\"012.0009\" DesEstesa=\"Ringhiera in ferro\" UnMisura=\"m\" Prezzo1=12"}},
      {"voce senza prezzo prima di un'altra e in fondo al file",
       {"012.0010", "Senza prezzo", "012.0011", "Ultima senza prezzo", ""},
       {"VoceEP 2 Tariffa=\"012.0010\" DesEstesa=\"Senza prezzo\"",
        "VoceEP 3 Tariffa=\"012.0011\" DesEstesa=\"Ultima senza prezzo\""}},
      // The unit line with no price line after it is still the unit (it was
      // once joined to the text).
      {"riga dell'unita' senza riga del prezzo",
       {"014.0003", "Sottovoci", "A) prima", "m", "\x80 3,00", "B) seconda senza prezzo", "m", "", "014.0005",
        "Ultima senza prezzo", "", "m"},
       {"VoceEP 2 Tariffa=\"014.0003.A\" DesEstesa=\"Sottovoci prima\" UnMisura=\"m\" Prezzo1=3",
        "VoceEP 3 Tariffa=\"014.0003.B\" DesEstesa=\"Sottovoci seconda senza prezzo\" UnMisura=\"m\"",
        "VoceEP 4 Tariffa=\"014.0005\" DesEstesa=\"Ultima senza prezzo\" UnMisura=\"m\""}},
      {"due righe di prezzo per una voce: due voci",
       {"012.0012", "Scavo", "m3 \x80 10,00", "m3 \x80 11,00"},
       {"VoceEP 2 Tariffa=\"012.0012\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=10",
        "VoceEP 3 Tariffa=\"012.0012\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=11"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(LivelliEVoci(test::Traccia(Leggi, test::FileTemporaneo("m.txt", c.sorgente))), c.attese);
  }
}

// CR LF, LF, CR alone and a UTF-8 byte-order mark give the same document.
TEST(Molise2000, FineRigheEMarcaBOM) {
  const std::string righe[] = {"012\tOpere", "012.0001", "Muratura", "", "m2", "\x80 12,00", "012.0002", "Tramezzo",
                               "", "cad \x80 3,00"};
  // A file with the mark is UTF-8: its euro sign is three bytes.
  auto scrivi = [&](const std::string& nome, const std::string& inizio, const std::string& fine) {
    std::string testo = inizio;
    for (std::string r : righe) {
      if (!inizio.empty()) SostituisciTutto("\x80", "\xE2\x82\xAC", r);
      testo += r + fine;
    }
    std::string path = test::CartellaTemporanea("molise_fine") + "/" + nome;
    std::ofstream(path, std::ios::binary) << testo;
    return path;
  };
  Righe attese = test::Traccia(Leggi, scrivi("crlf.txt", "", "\r\n"));
  ASSERT_EQ(LivelliEVoci(attese).size(), 3u);
  EXPECT_EQ(test::Traccia(Leggi, scrivi("lf.txt", "", "\n")), attese);
  EXPECT_EQ(test::Traccia(Leggi, scrivi("cr.txt", "", "\r")), attese);
  EXPECT_EQ(test::Traccia(Leggi, scrivi("bom.txt", "\xEF\xBB\xBF", "\r\n")), attese);
}

}  // namespace
}  // namespace tarivox

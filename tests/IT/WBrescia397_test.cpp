#include "IT/WBrescia397.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "IT/recordcsv.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/textfile.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBrescia397(OpzioniBrescia397{}, sorgente, exp, ctx);
}

// The fixture walks the source's rules record by record (see data/genera_brescia.py).
TEST(Brescia397, LeggeVociELivelliPerTesto) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"\" DesSintetica=\"OPERE MURARIE\" DesEstesa=\"OPERE MURARIE\"",
      "Capitolo 1 Codice=\"\" DesSintetica=\"Murature in laterizio\" DesEstesa=\"Murature in laterizio\"",
      "VoceEP 2 Tariffa=\"03.09.07\" DesEstesa=\"Muratura in mattoni pieni\" UnMisura=\"m\\xB3\" Prezzo1=12.5 "
      "IDSpCap=1 IDCap=1",
      // Blanks in the code dropped, the unit trimmed, an empty price is 0.
      "VoceEP 3 Tariffa=\"03.09.08\" DesEstesa=\"Ferro tondo\" UnMisura=\"kg\" IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"03.09.09\" DesEstesa=\"Maggiorazione Percentuale (4.5)\" IDSpCap=1 IDCap=1",
      "SuperCapitolo 2 Codice=\"\" DesSintetica=\"IMPIANTI\" DesEstesa=\"IMPIANTI\"",
      "Capitolo 2 Codice=\"\" DesSintetica=\"Idraulica\" DesEstesa=\"Idraulica\"",
      // The description broken over two lines is rejoined with one blank.
      "VoceEP 5 Tariffa=\"04.01.01\" DesEstesa=\"Tubo in rame\" UnMisura=\"m\" Prezzo1=1234.5 IDSpCap=2 IDCap=2",
      // Texts met before give back their own levels.
      "VoceEP 6 Tariffa=\"03.09.10\" DesEstesa=\"Architrave\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1",
      // No chapter text, no chapter.
      "VoceEP 7 Tariffa=\"03.10.01\" DesEstesa=\"Soglia\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario opere edili della Provincia di BRESCIA\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("brescia397.txt")), attese);
}

TEST(Brescia397, PrezziEPercentuali) {
  struct Caso {
    const char* nome;
    std::string record;
    std::string voce;
  } casi[] = {
      {"prezzo vuoto o di soli blank: 0", "\"1\";\"m\";\"  \";\"Voce\";\"S\";\"C\"",
       "VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" IDSpCap=1 IDCap=1"},
      {"punto prima di due cifre: decimale", "\"1\";\"m\";\"12.50\";\"Voce\";\"S\";\"C\"",
       "VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=12.5 IDSpCap=1 IDCap=1"},
      {"punto prima di tre cifre: migliaia", "\"1\";\"m\";\"12.500\";\"Voce\";\"S\";\"C\"",
       "VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=12500 IDSpCap=1 IDCap=1"},
      {"percentuale con punto decimale: la nota dice il prezzo letto", "\"1\";\"%\";\"2.5\";\"Voce\";\"S\";\"C\"",
       "VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce Percentuale (2.5)\" IDSpCap=1 IDCap=1"},
      {"\"%\" nel prezzo", "\"1\";\"\";\"5%\";\"Voce\";\"S\";\"C\"",
       "VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce Percentuale (5%)\" IDSpCap=1 IDCap=1"},
      {"campi senza virgolette", "1;m;2,5;Voce;S;C",
       "VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=2.5 IDSpCap=1 IDCap=1"},
      {"virgolette raddoppiate dentro un campo", "\"1\";\"m\";\"1\";\"Tubo 1\"\"\";\"S\";\"C\"",
       "VoceEP 2 Tariffa=\"01\" DesEstesa=\"Tubo 1\\\"\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("brescia397.txt", {c.record}), "VoceEP"), Righe{c.voce});
  }
}

// Records that are not the common shape, and prices that are no number:
// every record with a code or a price is an item, or a warning names it;
// a title passes over without a word.
TEST(Brescia397, RecordFuoriFormaEPrezziNonNumeri) {
  const struct {
    const char* nome;
    Righe sorgente;
    Righe voci;
    Righe avvisi;  // the start of each warning, then its line
  } casi[] = {
      {"n.d. e' 0 con un avviso",
       {"\"1\";\"m\";\"1\";\"Uno\";\"S\";\"C\"", "\"2\";\"m\";\"n.d.\";\"Due\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Uno\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"02\" DesEstesa=\"Due\" UnMisura=\"m\" IDSpCap=1 IDCap=1"},
       {"Il prezzo \"n.d.\" della voce \"02\" non \xE8 un numero|Riga: 2)"}},
      {"due virgole, dopo un record su due righe",
       {"\"1\";\"m\";\"1\";\"Uno", "e mezzo\";\"S\";\"C\"", "\"3.1\";\"m\";\"1,2,3\";\"Tre\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Uno e mezzo\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"03.01\" DesEstesa=\"Tre\" UnMisura=\"m\" IDSpCap=1 IDCap=1"},
       {"Il prezzo \"1,2,3\" della voce \"03.01\" non \xE8 un numero|Riga: 3)"}},
      {"percentuale nell'unita' con un testo",
       {"\"1\";\"%\";\"vedi\";\"Uno\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Uno Percentuale (vedi)\" IDSpCap=1 IDCap=1"},
       {"Il prezzo \"vedi\" della voce \"01\" non \xE8 un numero|Riga: 1)"}},
      {"segno e migliaia",
       {"\"1\";\"m\";\"-2,50\";\"Uno\";\"S\";\"C\"", "\"2\";\"m\";\"1.250\";\"Due\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Uno\" UnMisura=\"m\" Prezzo1=-2.5 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"02\" DesEstesa=\"Due\" UnMisura=\"m\" Prezzo1=1250 IDSpCap=1 IDCap=1"},
       {}},
      {"titolo e data prima del primo record",
       {"Prezzario opere edili", "aggiornato al 1/3/1997", "\"1\";\"m\";\"1\";\"Voce\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1"},
       {}},
      {"record senza capitolo ne' super capitolo, con un campo in piu'",
       {"\"1\";\"m\";\"1\";\"Voce\"", "\"2\";\"m\";\"2\";\"Altra\";\"S\";\"C\";\"nota\""},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"02\" DesEstesa=\"Altra\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1"},
       {"Il testo \"nota\" dopo la colonna del capitolo|Riga: 2)"}},
      {"riga corta con un prezzo", {"\"1\";\"12,50\"", "\"2\";\"m\";\"2\";\"Altra\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"02\" DesEstesa=\"Altra\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1"},
       {"La riga \"1 12,50\" non \xE8 una voce del prezzario|Riga: 1)"}},
      // A record that holds a code is never passed over: a record broken
      // between two fields is joined with the line that completes it; one
      // that the next line does not complete is an item with what it has.
      {"record spezzato tra due campi",
       {"\"1.1.2\";\"m\"", "\"2,50\";\"Due\";\"S\";\"C\"", "\"1.1.3\";\"m\";\"3\";\"Tre\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"01.01.02\" DesEstesa=\"Due\" UnMisura=\"m\" Prezzo1=2.5 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"01.01.03\" DesEstesa=\"Tre\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1 IDCap=1"},
       {}},
      {"record spezzati in altri punti",
       {"\"1.1.2\";\"m\";\"2,50\"", "\"Due\";\"S\";\"C\"", "\"1.1.3\";\"m\";\"3\";\"Tre\"", "\"S\";\"C\"",
        "\"1.1.4\";\"m\";\"4\";\"Tubo\"", "zincato\";\"S\";\"C\"", "\"1.1.5\";\"m\";\"5\";\"Cinque\";\"S\"", "\"C\""},
       {"VoceEP 2 Tariffa=\"01.01.02\" DesEstesa=\"Due\" UnMisura=\"m\" Prezzo1=2.5 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"01.01.03\" DesEstesa=\"Tre\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"01.01.04\" DesEstesa=\"Tubo zincato\\\"\" UnMisura=\"m\" Prezzo1=4 IDSpCap=1 IDCap=1",
        "VoceEP 5 Tariffa=\"01.01.05\" DesEstesa=\"Cinque\" UnMisura=\"m\" Prezzo1=5 IDSpCap=1 IDCap=1"},
       {}},
      // Two short records one after the other are two items.
      {"due record corti", {"\"1.1.2\";\"m\";\"2\"", "\"1.1.3\";\"m\";\"3\"", "\"1.1.4\";\"m\"", "\"1.1.5\";\"m\";\"5\";\"Cinque\""},
       {"VoceEP 2 Tariffa=\"01.01.02\" UnMisura=\"m\" Prezzo1=2", "VoceEP 3 Tariffa=\"01.01.03\" UnMisura=\"m\" Prezzo1=3",
        "VoceEP 4 Tariffa=\"01.01.04\" UnMisura=\"m\"",
        "VoceEP 5 Tariffa=\"01.01.05\" DesEstesa=\"Cinque\" UnMisura=\"m\" Prezzo1=5"},
       {}},
      {"codice solo o con la sola unita'",
       {"\"1.1.1\";\"m\";\"1\";\"Uno\";\"S\";\"C\"", "\"1.1.2\"", "1.1.4", "\"1.1.5\";\"m\"",
        "\"1.1.7\";\"\"", "\"1.1.8\";\"m\";\"8\";\"Otto\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"01.01.01\" DesEstesa=\"Uno\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"01.01.02\"", "VoceEP 4 Tariffa=\"01.01.04\"", "VoceEP 5 Tariffa=\"01.01.05\" UnMisura=\"m\"",
        "VoceEP 6 Tariffa=\"01.01.07\"",
        "VoceEP 7 Tariffa=\"01.01.08\" DesEstesa=\"Otto\" UnMisura=\"m\" Prezzo1=8 IDSpCap=1 IDCap=1"},
       {}},
      // Codes that differ only past two characters stay different.
      {"codici 3.9.7 e 3.9.107",
       {"\"3.9.7\";\"m\";\"1\";\"Sette\";\"S\";\"C\"", "\"3.9.107\";\"m\";\"2\";\"Centosette\";\"S\";\"C\""},
       {"VoceEP 2 Tariffa=\"03.09.07\" DesEstesa=\"Sette\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"03.09.107\" DesEstesa=\"Centosette\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1"},
       {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("brescia397.txt", c.sorgente), "VoceEP", &avvisi), c.voci);
    ASSERT_EQ(avvisi.size(), c.avvisi.size());
    for (size_t k = 0; k < avvisi.size(); ++k) {
      const std::string a = c.avvisi[k];
      const size_t sbarra = a.find('|');
      EXPECT_EQ(avvisi[k].rfind(a.substr(0, sbarra), 0), 0u) << avvisi[k];
      EXPECT_NE(avvisi[k].find(a.substr(sbarra + 1)), std::string::npos) << avvisi[k];
    }
  }
}

// CR LF, LF, CR alone: the same items (CR alone once gave one item of six).
TEST(Brescia397, FineRiga) {
  const Righe righe = {"\"1\";\"m\";\"1\";\"Uno\";\"S\";\"C\"", "\"2\";\"m\";\"2\";\"Due", "e mezzo\";\"S\";\"C\"",
                       "\"3\";\"m\";\"3\";\"Tre\";\"S\";\"D\""};
  const Righe base = test::Traccia(Leggi, test::FileTemporaneo("brescia397.txt", righe));
  ASSERT_EQ(std::count_if(base.begin(), base.end(), [](const std::string& r) { return r.rfind("VoceEP", 0) == 0; }), 3);
  for (const char* fine : {"\n", "\r"}) {
    std::string testo;
    for (const std::string& r : righe) testo += r + fine;
    const std::string file = test::CartellaTemporanea("b397") + "b.txt";
    std::ofstream(file, std::ios::binary) << testo;
    EXPECT_EQ(test::Traccia(Leggi, file), base) << int(fine[0]);
  }
}

// An inch mark inside a description: four records give four items (the
// record after it was once swallowed into its text, and a record of seven
// fields refused).
TEST(Brescia397, VirgolettaSolaNelTesto) {
  const Righe sorgente = {
      "\"1.1.1\";\"m\";\"1\";\"Tubo 1/2\" zincato\";\"S\";\"C\"",
      "\"1.1.2\";\"m\";\"2\";\"Tubo 3/4\" zincato\";\"S\";\"C\"",
      "\"1.1.3\";\"m\";\"3\";\"Curva 1\" a 90\xB0\";\"S\";\"C\"",
      "\"1.1.4\";\"m\";\"4\";\"Manicotto\";\"S\";\"C\"",
  };
  const Righe attese = {
      "VoceEP 2 Tariffa=\"01.01.01\" DesEstesa=\"Tubo 1/2\\\" zincato\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
      "VoceEP 3 Tariffa=\"01.01.02\" DesEstesa=\"Tubo 3/4\\\" zincato\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"01.01.03\" DesEstesa=\"Curva 1\\\" a 90\\xB0\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"01.01.04\" DesEstesa=\"Manicotto\" UnMisura=\"m\" Prezzo1=4 IDSpCap=1 IDCap=1",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("brescia397.txt", sorgente), "VoceEP"), attese);
}

// The records of the semicolon files: what a real quoted-field reader gives.
TEST(RecordCsv, CampiTraVirgolette) {
  struct Caso {
    const char* nome;
    Righe righe;
    std::vector<Righe> record;
  } casi[] = {
      {"ultimo campo vuoto conservato", {"\"a\";\"b\";"}, {{"a", "b", ""}}},
      {"due separatori di fila", {"a;;b"}, {{"a", "", "b"}}},
      {"a capo tra virgolette: un blank", {"\"a\";\"b", "c\";d", "e"}, {{"a", "b c", "d"}, {"e"}}},
      {"virgolette mai chiuse: fino alla fine del file", {"\"a;b", "c"}, {{"a;b c"}}},
      {"riga vuota", {"x", "", "y"}, {{"x"}, {""}, {"y"}}},
      // A quote that neither opens a field nor stands before ";" or the end
      // of the line is text: an inch mark does not swallow the separators
      // and the lines after it.
      {"pollici tra virgolette", {"\"tubo 1/2\" zincato\";\"m\"", "\"x\""}, {{"tubo 1/2\" zincato", "m"}, {"x"}}},
      {"pollici senza virgolette", {"tubo 1/2\" zincato;m", "x"}, {{"tubo 1/2\" zincato", "m"}, {"x"}}},
      {"virgolette chiuse prima di blank e ;", {"\"a\"  ;\"b\""}, {{"a  ", "b"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TextFileReader file(test::FileTemporaneo("record.csv", c.righe));
    std::vector<Righe> letti;
    Righe campi;
    long righe = 0;
    while (LeggiRecordCsv(file, ';', campi, righe)) letti.push_back(campi);
    EXPECT_EQ(letti, c.record);
    EXPECT_EQ(righe, static_cast<long>(c.righe.size()));
  }
}

}  // namespace
}  // namespace tarivox

// The browser's item search and chapter filter.
#include "ES/bc3ricerca.h"

#include <gtest/gtest.h>

#include <numeric>

#include "ES/bc3loader.h"

using namespace tarivox;

namespace {

DatabaseBC3 Elabora(const std::string& testo) {
  return ElaboraBC3("~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n" + testo, {}, ControlloCaricamento{});
}

const char* const kVoci =
    "~C|E01AB010|m2|Muro|1|\r\n~T|E01AB010|Muro de ladrillo|\r\n"
    "~C|XE01|m2|Muro de bloque|1|\r\n"
    "~C|E02|u|Puerta \xE1spera|1|\r\n"
    "~C|E03|u|Ventana|1|\r\n"
    "~C|E04|u|Ca\xF1o de ping\xFCino|1|\r\n";

std::vector<std::string> Trova(const DatabaseBC3& db, const std::string& codice, ModoCodice mc, const std::string& des,
                               ModoDescrizione md) {
  std::vector<size_t> righe(db.Cds_EP.size());
  std::iota(righe.begin(), righe.end(), 0);
  std::vector<std::string> out;
  for (const auto& r : CercaVoci(db, righe, codice, mc, des, md)) out.push_back(r.Tariffa);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(RicercaBC3, CodeAndDescriptionModes) {
  DatabaseBC3 db = Elabora(kVoci);
  using C = ModoCodice;
  using D = ModoDescrizione;
  struct Caso {
    const char* codice;
    C mc;
    const char* des;
    D md;
    std::vector<std::string> attese;
  } casi[] = {
      {"e01", C::IniziaCon, "", D::InteraFrase, {"E01AB010"}},
      {"e01", C::Contiene, "", D::InteraFrase, {"E01AB010", "XE01"}},
      {" xe01 ", C::Uguale, "", D::InteraFrase, {"XE01"}},  // trimmed when the description is empty
      {"", C::Contiene, "muro ladrillo", D::TutteLeParole, {"E01AB010"}},
      {"", C::Contiene, "muro ladrillo", D::AlmenoUnaParola, {"E01AB010", "XE01"}},
      {"", C::Contiene, "muro ladrillo", D::InteraFrase, {}},
      {"", C::Contiene, "bloque", D::AlmenoUnaParola, {"XE01"}},  // one word: the phrase test
      {"", C::Contiene, "\xE1spera", D::InteraFrase, {"E02"}},
      // Accents and the case of accented letters are ignored, on both sides.
      {"", C::Contiene, "\xC1SPERA", D::InteraFrase, {"E02"}},
      {"", C::Contiene, "aspera", D::InteraFrase, {"E02"}},
      {"", C::Contiene, "puerta \xE0sp\xC9ra", D::TutteLeParole, {"E02"}},
      {"", C::Contiene, "pinguino", D::InteraFrase, {"E04"}},
      {"", C::Contiene, "CA\xD1O", D::InteraFrase, {"E04"}},
      {"", C::Contiene, "cano", D::InteraFrase, {}},  // "\xF1" is a letter, not an accented "n"
      {"x", C::IniziaCon, "muro", D::InteraFrase, {"XE01"}},  // both tests
      {"  ", C::Contiene, " ", D::InteraFrase, {}},          // nothing typed: nothing found
  };
  for (const auto& c : casi)
    EXPECT_EQ(Trova(db, c.codice, c.mc, c.des, c.md), c.attese) << c.codice << "/" << c.des;
}

// A concept is found by any of its codes, shown by its first.
TEST(RicercaBC3, ACodeSearchFindsAConceptByItsSynonyms) {
  DatabaseBC3 db = Elabora("~C|E05\\SIN05\\OTRO|u|Con sin\xF3nimos|1|\r\n~C|SIN06|u|Sin otros|1|\r\n");
  EXPECT_EQ(Trova(db, "SIN05", ModoCodice::Uguale, "", ModoDescrizione::InteraFrase), (std::vector<std::string>{"E05"}));
  EXPECT_EQ(Trova(db, "SIN", ModoCodice::IniziaCon, "", ModoDescrizione::InteraFrase),
            (std::vector<std::string>{"E05", "SIN06"}));
  EXPECT_EQ(Trova(db, "TRO", ModoCodice::Contiene, "sin", ModoDescrizione::InteraFrase), (std::vector<std::string>{"E05"}));
}

TEST(RicercaBC3, ChapterFilterByExactCodeThroughSubChapters) {
  DatabaseBC3 db = Elabora(std::string(kVoci) +
                           "~C|R##||Obra|\r\n~C|C1#||Uno|\r\n~C|C2#||Dos|\r\n~C|C21#||Dos.uno|\r\n"
                           "~C|E0|u|Prefijo de E01AB010|1|\r\n"
                           "~D|R|C1#\\1\\1\\C2#\\1\\1\\|\r\n"  // stored without the trailing "##"
                           "~D|C1#|E0\\1\\1\\C1#\\1\\1\\|\r\n"  // a chapter that contains itself
                           "~D|C2#|C21#\\1\\1\\E03\\1\\1\\|\r\n"
                           "~D|C21#|XE01\\1\\1\\C2#\\1\\1\\|\r\n");  // and a loop through a sub-chapter
  EXPECT_EQ(VociDelCapitolo(db, "R##"), (std::vector<std::string>{"E0", "XE01", "E03"}));
  EXPECT_EQ(VociDelCapitolo(db, "C2#"), (std::vector<std::string>{"XE01", "E03"}));
  EXPECT_TRUE(VociDelCapitolo(db, "NOHAY#").empty());
  FiltroCapitolo f;
  f.Imposta(db, "C1#");
  EXPECT_TRUE(f.Accetta("E0"));
  EXPECT_FALSE(f.Accetta("E01AB010"));  // a code merely beginning with a listed one
  EXPECT_EQ(f.Capitolo(), "C1#");
  // A chapter named without its mark in another letter case, an item named
  // with a mark and an item's synonym in another letter case: each is its
  // concept, gathered by its own code.
  DatabaseBC3 db2 = Elabora(std::string(kVoci) +
                            "~C|R##||Obra|\r\n~C|C1#||Uno|\r\n~C|E0\\SINE0|u|E|1|\r\n"
                            "~D|R##|c1\\1\\1\\E03#\\1\\1\\|\r\n~D|C1#|sine0\\1\\1\\|\r\n");
  EXPECT_EQ(VociDelCapitolo(db2, "R##"), (std::vector<std::string>{"E0", "E03"}));
  EXPECT_EQ(VociDelCapitolo(db2, "c1"), (std::vector<std::string>{"E0"}));
}

// A chapter that lists one above it in the tree: the load cuts that link
// and says so, and the filter follows the tree, not the cut link. A chapter
// shows no item of the chapters above it.
TEST(RicercaBC3, ChapterFilterStopsWhereTheTreeCutsALoop) {
  const std::string treCapitoli =
      "~C|R##||Raiz|0|\r\n~D|R##|A#\\1\\1\\|\r\n~C|A#||A|0|\r\n~D|A#|B#\\1\\1\\P1\\1\\1\\|\r\n"
      "~C|B#||B|0|\r\n~D|B#|C#\\1\\1\\P2\\1\\1\\|\r\n~C|C#||C|0|\r\n~D|C#|A#\\1\\1\\P3\\1\\1\\|\r\n"
      "~Y|C#|P4\\1\\1\\|\r\n~C|P1|m2|Uno|1|\r\n~C|P2|m2|Dos|1|\r\n~C|P3|m2|Tres|1|\r\n~C|P4|m2|Cuatro|1|\r\n";
  // Under no root the walk begins at B# (the first row of the tree, made
  // from A#'s decomposition): A# stands under B#, and B# at the root.
  const std::string senzaRadice =
      "~C|A#||A|0|\r\n~D|A#|B#\\1\\1\\P1\\1\\1\\|\r\n~C|B#||B|0|\r\n~D|B#|A#\\1\\1\\P2\\1\\1\\|\r\n"
      "~C|P1|m2|Uno|1|\r\n~C|P2|m2|Dos|1|\r\n";
  const struct {
    const std::string* database;
    const char* capitolo;
    std::vector<std::string> voci;
  } casi[] = {
      {&treCapitoli, "B#", {"P3", "P4", "P2"}},
      {&treCapitoli, "C#", {"P3", "P4"}},
      {&senzaRadice, "A#", {"P1"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.capitolo);
    DatabaseBC3 db = Elabora(*c.database);
    ASSERT_EQ(db.Avvisi.size(), 1u);  // the cut link, named
    EXPECT_EQ(VociDelCapitolo(db, c.capitolo), c.voci);
  }
}

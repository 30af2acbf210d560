#include "ES/bc3database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ES/bc3frammenti.h"
#include "ES/bc3loader.h"
#include "ES/bc3ricerca.h"
#include "Platform/tarivoxerror.h"
#include "support/testsupport.h"

using namespace tarivox;

namespace {

const char* const kV = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n";

DatabaseBC3 Elabora(const std::string& testo, const SceltaAmbiti& scelta = {}) {
  return ElaboraBC3(testo, scelta, ControlloCaricamento{});
}

const VoceEP* Voce(const DatabaseBC3& db, std::string_view tariffa) {
  for (const auto& v : db.Cds_EP)
    if (v.Tariffa() == tariffa) return &v;
  return nullptr;
}

const CapitoloBC3* Capitolo(const DatabaseBC3& db, std::string_view id, std::string_view padre) {
  for (const auto& c : db.CDS_Capitoli)
    if (c.ID == id && c.ID_Parent == padre) return &c;
  return nullptr;
}

}  // namespace

TEST(DatabaseBC3, ConceptGathersItsRecordsInOrder) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~T|A|Texto largo\r\nen dos l\xEDneas|\r\n"
                           "~C|A|m2|Resumen|12,5|260713|0|\r\n"
                           "~D|A|B\\1\\2\\|\r\n"
                           "~Y|A|B\\|\r\n"
                           "~L|A|pliego|\r\n"
                           "~C|B|kg|Material|1.25|0101|3|\r\n");
  const Concetto* a = db.CercaConcetto("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(db.TestoConcetto(*a),
            "A\r\nm2\r\nResumen\r\n12,5\r\n260713\r\n0\r\n\r\n~D|A|B\\1\\2\\B\\|\r\n"
            "~T|A|Texto largo\r\nen dos l\xEDneas|\r\n~Y|A|B\\|");
  EXPECT_EQ(a->TestoEsteso(), "Texto largo\r\nen dos l\xEDneas");
  ASSERT_NE(db.Decomposizione(*a), nullptr);
  EXPECT_EQ(db.Decomposizione(*a)->Chiave, "A");

  ASSERT_EQ(db.Cds_EP.size(), 2u);
  const VoceEP* va = Voce(db, "A");
  ASSERT_NE(va, nullptr);
  EXPECT_EQ(va->UnMisura(), "m2");
  EXPECT_EQ(va->DesRidotta(), "Resumen");
  EXPECT_EQ(va->DesEstesa(), "Texto largo\r\nen dos l\xEDneas");
  // With a decomposition only the first price column is set.
  EXPECT_EQ(va->Prezzo, (std::array<double, 5>{12.5, 0, 0, 0, 0}));
  EXPECT_EQ(va->Data, "26/07/13");
  EXPECT_EQ(va->Tipo, 0);
  const VoceEP* vb = Voce(db, "B");
  ASSERT_NE(vb, nullptr);
  EXPECT_EQ(vb->Prezzo, (std::array<double, 5>{1.25, 1.25, 1.25, 1.25, 1.25}));
  EXPECT_EQ(vb->Data, "01/01");
  EXPECT_EQ(vb->Tipo, 3);
}

// Concepts are kept in code order, letter case ignored and ties in byte
// order: codes that share their first eight or sixteen bytes, codes that are
// a prefix of another, and a code met twice (its first record holds).
TEST(DatabaseBC3, ConceptsInCodeOrderWhateverTheySharePrefix) {
  const char* const ordine[] = {"ABCDEFGH",           "ABCDEFGH1234567a",   "ABCDEFGH1234567Z",
                                "ABCDEFGHA",          "ABCDEFGHIJKLMNOP",   "ABCDEFGHIJKLMNOPq1",
                                "abcdefghijklmnopq1", "ABCDEFGHIJKLMNOPQ2", "b"};
  const int nelFile[] = {7, 3, 8, 0, 5, 2, 6, 1, 4};
  std::string testo = kV;
  for (int k : nelFile) testo += std::string("~C|") + ordine[k] + "|u|Concepto " + ordine[k] + "|1|010124|0|\r\n";
  testo += "~C|ABCDEFGHA|u|Repetido|2|010124|0|\r\n~D|ABCDEFGHIJKLMNOPQ2|b\\1\\2\\|\r\n";
  DatabaseBC3 db = Elabora(testo);
  ASSERT_EQ(db.Concetti.size(), std::size(ordine));
  for (size_t i = 0; i < std::size(ordine); ++i) {
    EXPECT_EQ(db.Concetti[i].Codice, ordine[i]) << i;
    const Concetto* c = db.CercaConcetto(ordine[i]);
    ASSERT_NE(c, nullptr) << ordine[i];
    EXPECT_EQ(c->Codice, ordine[i]);
  }
  // The later line of the code gives its summary to the one concept.
  EXPECT_EQ(db.CercaConcetto("ABCDEFGHA")->Riassunto, "Repetido");
  const Concetto* padre = db.CercaConcetto("ABCDEFGHIJKLMNOPQ2");
  ASSERT_NE(db.Decomposizione(*padre), nullptr);
  EXPECT_EQ(db.Decomposizione(*padre)->Chiave, "ABCDEFGHIJKLMNOPQ2");
}

// Many codes that share long beginnings, put in code order the same way:
// a large group of one beginning is ordered byte by byte, and codes equal
// in all the bytes the sort keys hold (twenty-four) are told apart by the
// rest. Letters of either case, "_" (between the capitals and the small
// letters), accented bytes, codes that are a prefix of others and codes
// equal but for letter case, in a scrambled file order.
TEST(DatabaseBC3, ManyCodesSharingLongBeginningsInCodeOrder) {
  const std::string prefissi[] = {"AB", "ab", "E0", "ABCDEFGHIJKLMNOPQRSTUVW", "ABCDEFGHIJKLMNOPQRSTUVWX",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ012"};
  const std::string lettere = "AaBbZz09_-.\xE1\xC1";
  std::vector<std::string> codici;
  uint32_t x = 12345;
  auto prossimo = [&] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7FFF; };
  for (const std::string& p : prefissi) {
    for (int i = 0; i < 300; ++i) {
      std::string c = p;
      const unsigned lunghezza = prossimo() % 5;
      for (unsigned j = 0; j < lunghezza; ++j) c += lettere[prossimo() % lettere.size()];
      codici.push_back(c);
    }
  }
  std::sort(codici.begin(), codici.end());
  codici.erase(std::unique(codici.begin(), codici.end()), codici.end());
  std::vector<std::string> nelFile = codici;
  for (size_t i = nelFile.size(); i > 1; --i) std::swap(nelFile[i - 1], nelFile[prossimo() % i]);
  std::string testo = kV;
  for (const std::string& c : nelFile) testo += "~C|" + c + "|u|Concepto " + c + "|1|010124|0|\r\n";
  // Letter case ignored (ASCII letters only), a prefix before the longer
  // code, codes equal but for case in byte order.
  auto minuscole = [](std::string s) {
    for (char& ch : s)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return s;
  };
  std::vector<std::string> attesi = codici;
  std::sort(attesi.begin(), attesi.end(), [&](const std::string& a, const std::string& b) {
    const std::string la = minuscole(a), lb = minuscole(b);
    return la != lb ? la < lb : a < b;
  });
  DatabaseBC3 db = Elabora(testo);
  ASSERT_EQ(db.Concetti.size(), attesi.size());
  for (size_t i = 0; i < attesi.size(); ++i) {
    ASSERT_EQ(db.Concetti[i].Codice, attesi[i]) << i;
    EXPECT_EQ(db.Concetti[i].Riassunto, "Concepto " + attesi[i]);
    EXPECT_EQ(db.Esatto(attesi[i]), &db.Concetti[i]);
  }
}

// Records of several concepts met in any order: each concept keeps the
// first record of each tag, listed in the fixed tag order, and sees only its own.
TEST(DatabaseBC3, RecordsOfInterleavedConceptsStayWithTheirConcept) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~F|B|fichero b|\r\n"
                           "~C|A|m2|Primero|1|010124|0|\r\n"
                           "~Y|A|y de a|\r\n"
                           "~C|B|kg|Segundo|2|010124|0|\r\n"
                           "~T|B|texto de b|\r\n"
                           "~E|A|e de a|\r\n"
                           "~T|A|texto de a|\r\n"
                           "~T|A|segundo texto de a|\r\n"
                           "~C|C|u|Sin registros|3|010124|0|\r\n"
                           "~Y|Z|de un c\xF3" "digo que no existe|\r\n");
  auto tags = [&](std::string_view codice) {
    std::string t;
    for (const auto& r : db.CercaConcetto(codice)->Registri) t += r.Tag;
    return t;
  };
  EXPECT_EQ(tags("A"), "TYE");
  EXPECT_EQ(tags("B"), "TF");
  EXPECT_EQ(tags("C"), "");
  // A later text of a code replaces the earlier one.
  EXPECT_EQ(db.CercaConcetto("A")->TestoEsteso(), "segundo texto de a");
  EXPECT_EQ(db.CercaConcetto("A")->Registro('Y')->Testo, "~Y|A|y de a|");
  EXPECT_EQ(db.CercaConcetto("B")->Registro('F')->Testo, "~F|B|fichero b|");
  EXPECT_EQ(db.CercaConcetto("B")->TestoEsteso(), "texto de b");
}

TEST(DatabaseBC3, ItemTableKeepsGoingPastBadFields) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|A|u|Precio malo|12|010124|x|\r\n"
                           "~C|B|u|Fecha corta|3|01012|0|\r\n"
                           "~C|C|u|Fecha larga|4|01012024|0|\r\n"
                           "~C|D|u|Sin precio||010124|0|\r\n"
                           "~C|A|u|Repetido|99|\r\n"
                           "~C|E\\SINONIMO|u|Con sin\xF3nimo|5|\r\n");
  ASSERT_EQ(db.Cds_EP.size(), 5u);
  // A later record of a code gives the fields it holds.
  EXPECT_EQ(Voce(db, "A")->Prezzo[0], 99);
  EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Repetido");
  EXPECT_FALSE(Voce(db, "A")->Tipo.has_value());
  EXPECT_EQ(Voce(db, "B")->Data, "");
  EXPECT_EQ(Voce(db, "C")->Data, "01/01/2024");
  EXPECT_EQ(Voce(db, "D")->Data, "");  // no price: no date nor type either
  EXPECT_FALSE(Voce(db, "D")->Tipo.has_value());
  EXPECT_EQ(Voce(db, "E")->Prezzo[0], 5);
}

TEST(DatabaseBC3, PriceScopesFillTheColumnsInTheChosenOrder) {
  const std::string testo =
      "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Madrid\\Sevilla\\Bilbao\\|ANSI|\r\n"
      "~C|A|u|Tres precios|1\\2,5\\3\\|010124|0|\r\n"
      "~C|B|u|Un precio|7|010124|0|\r\n";
  std::vector<std::string> offerte;
  DatabaseBC3 db = Elabora(testo, [&](const std::vector<std::string>& etichette, const std::vector<int>& scelti) {
    offerte = etichette;
    EXPECT_TRUE(scelti.empty());
    return std::optional<std::vector<int>>(std::vector<int>{3, 1});
  });
  EXPECT_EQ(offerte, (std::vector<std::string>{"Madrid", "Sevilla", "Bilbao"}));
  ASSERT_EQ(db.AmbitiPrezzo.size(), 3u);
  EXPECT_EQ(db.AmbitiPrezzo[1].Nome, "SEVILLA");
  EXPECT_EQ(db.AmbitiPrezzo[1].Indice, 2);
  EXPECT_EQ(db.IndiciPrezzi, (std::array<int, 5>{3, 1, 0, 0, 0}));
  EXPECT_EQ(Voce(db, "A")->Prezzo, (std::array<double, 5>{3, 1, 0, 0, 0}));
  EXPECT_EQ(Voce(db, "B")->Prezzo[0], 7);

  // No chooser: the first five scopes in their order.
  db = Elabora(testo);
  EXPECT_EQ(Voce(db, "A")->Prezzo, (std::array<double, 5>{1, 2.5, 3, 0, 0}));

  EXPECT_THROW(Elabora(testo, [](const auto&, const auto&) { return std::optional<std::vector<int>>(); }),
               OperazioneAnnullata);
}

TEST(DatabaseBC3, ScopeListEndsAtAnEmptyLabelAndOneLabelAsksNothing) {
  bool chiesto = false;
  SceltaAmbiti scelta = [&](const std::vector<std::string>& etichette, const std::vector<int>&) {
    chiesto = true;
    EXPECT_EQ(etichette, (std::vector<std::string>{"A", "B"}));
    return std::optional<std::vector<int>>(std::vector<int>{2});
  };
  Elabora("~V|x|FIEBDC-3/2020|p|Cab\\A\\B\\\\\\|ANSI|\r\n~C|X|u|x|1|\r\n", scelta);
  EXPECT_TRUE(chiesto);
  chiesto = false;
  // A header and one label, its closing "\" left out: one scope, named.
  DatabaseBC3 db = Elabora("~V|x|FIEBDC-3/2020|p|Cab\\Unico|ANSI|\r\n~C|X|u|x|4\\|\r\n", scelta);
  EXPECT_FALSE(chiesto);
  EXPECT_EQ(Voce(db, "X")->Prezzo[0], 4);
  EXPECT_EQ(db.EtichetteAmbiti, std::vector<std::string>{"Unico"});
  EXPECT_EQ(db.NumeroAmbiti(), 1);

  // A long list of labels is read in one walk along the field (reading each
  // label from the start of the field took minutes here).
  std::string v = "~V|x|FIEBDC-3/2020|p|Cab";
  for (int i = 1; i <= 60000; ++i) v += "\\L" + std::to_string(i);
  db = Elabora(v + "\\|ANSI|\r\n~C|X|u|x|1\\2\\|\r\n");
  ASSERT_EQ(db.AmbitiPrezzo.size(), 60000u);
  EXPECT_EQ(db.AmbitiPrezzo.back().Nome, "L60000");
  EXPECT_EQ(db.AmbitiPrezzo.back().Indice, 60000);
  EXPECT_EQ(db.EtichetteAmbiti[1], "L2");
  // Scopes 3 to 5 lie past the concept's last price: they take it.
  EXPECT_EQ(Voce(db, "X")->Prezzo, (std::array<double, 5>{1, 2, 2, 2, 2}));
}

// Without labels, the scopes are as many as the prices a concept gives at
// most, numbered; one price is one scope, and nothing to choose.
TEST(DatabaseBC3, WithoutLabelsTheScopesAreThePricesTheConceptsGive) {
  std::vector<std::string> offerte;
  SceltaAmbiti scelta = [&](const std::vector<std::string>& etichette, const std::vector<int>&) {
    offerte = etichette;
    return std::optional<std::vector<int>>(std::vector<int>{2});
  };
  DatabaseBC3 db = Elabora("~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|X|u|x|4\\5\\6\\|\r\n~C|Y|u|y|7|\r\n", scelta);
  EXPECT_EQ(offerte, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(db.NumeroAmbiti(), 3);
  EXPECT_EQ(Voce(db, "X")->Prezzo[0], 5);
  EXPECT_EQ(Voce(db, "Y")->Prezzo[0], 7);
  offerte.clear();
  db = Elabora("~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|X|u|x|4\\|\r\n~C|Y|u|y|7|\r\n", scelta);
  EXPECT_TRUE(offerte.empty());
  EXPECT_EQ(db.NumeroAmbiti(), 1);
  EXPECT_EQ(Voce(db, "X")->Prezzo[0], 4);
}

TEST(DatabaseBC3, FamiliesInstanceCodesAndPercentages) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|ABCDEF$|m|Familia param\xE9trica|99|010124|0|\r\n"
                           "~C|ABCDEF|u|Ordinario con el c\xF3" "digo ra\xEDz|3|\r\n"
                           "~C|%CI|%|Costes indirectos|0|\r\n"
                           "~C|%MA|%|Medios auxiliares|0|\r\n"
                           "~P|ABCDEF$|\\C\\Elija\\\\A\\uno\\\r\n"
                           "%A = 1 # tipo\r\n"
                           "MAT01 : 2.5\r\n"
                           "MAT02 : 1\r\n"
                           "|\r\n"
                           "~P|ABCDEF|\\C\\Elija\\\\A\\uno\\|\r\n");
  const Concetto* fam = db.CercaConcetto("ABCDEFab");
  ASSERT_NE(fam, nullptr);
  EXPECT_EQ(fam->Codice, "ABCDEF$");
  EXPECT_TRUE(fam->IsPar());
  EXPECT_EQ(fam->Parametrica,
            "\\C\\Elija\\\r\n\\A\\uno\\\r\n%A=1\r\n[RIGO_ANALISI]MAT01:2.5\r\n[RIGO_ANALISI]MAT02:1\r\n|");
  EXPECT_EQ(db.TestoConcetto(*fam), "ABCDEF$\r\nm\r\nFamilia param\xE9trica\r\n" + std::string(fam->Parametrica));
  // The ordinary concept whose code is the family's root is found by its own code.
  ASSERT_NE(db.CercaConcetto("ABCDEF"), nullptr);
  EXPECT_EQ(db.CercaConcetto("ABCDEF")->Riassunto, "Ordinario con el c\xF3" "digo ra\xEDz");
  // A one-line record (three "|") keeps its description.
  EXPECT_EQ(db.CercaConcetto("ABCDEF")->Parametrica, "\\C\\Elija\\\r\n\\A\\uno\\|");
  EXPECT_EQ(db.CercaConcetto(" abcdef$ ")->Codice, "ABCDEF$");
  EXPECT_EQ(db.CercaConcetto("%MA")->Codice, "%MA");
  EXPECT_EQ(db.CercaConcetto("%XX")->Codice, "%CI");
  EXPECT_EQ(db.CercaConcetto("XYZ"), nullptr);
  EXPECT_EQ(db.CercaConcetto(""), nullptr);

  const VoceEP* v = Voce(db, "ABCDEF$");
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->IsPar);
  EXPECT_EQ(v->Prezzo[0], 0);  // a family has no price of its own
  EXPECT_FALSE(Voce(db, "ABCDEF")->IsPar);
}

// "$" is a character of codes: a concept is a family when its code holds
// it and a "~P" describes it. A blank description, or the name of a library
// alone, describes nothing the program can read: such a concept, and one
// with no "~P", is an ordinary one with its own price. A family's own
// prices, which nothing shows, offer no price scope.
TEST(DatabaseBC3, ACodeHoldingADollarIsAFamilyOnlyWithADescription) {
  SceltaAmbiti scelta = [](const std::vector<std::string>&, const std::vector<int>&) {
    return std::optional<std::vector<int>>(std::vector<int>{1});
  };
  DatabaseBC3 db = Elabora(std::string(kV) +
                               "~C|MAT$1|u|Dolar|7|\r\n~C|FAM001$|m2|En blanco|8|\r\n~P|FAM001$| |\r\n"
                               "~C|FAM002$|m2|Biblioteca|9|\r\n~P|FAM002$||BASE.DLL|\r\n"
                               "~C|FAM003$|m2|Familia|7\\8\\9|\r\n~P|FAM003$|\\ANCHO\\a\\b\\\r\nMAT$1:2\r\n|\r\n"
                               // A line after the record's last "|" is no statement: it is named.
                               "~C|FAM004$|m2|Con nota|\r\n~P|FAM004$|\\ANCHO\\a\\b\\\r\nMAT$1:2\r\n|\r\nnota final\r\n"
                               // A field after the description that reads as a statement is
                               // named; a library's name (FAM002$) is not.
                               "~C|FAM005$|m2|Un campo|\r\n~P|FAM005$|\\ANCHO\\a\\b\\|\r\nMAT$1:2\r\n|\r\n"
                               // So is one after a record that describes nothing.
                               "~P|FAM001$| |\r\nMO1:3\r\n"
                               // A record that describes nothing, of a code no "~C" gives, is named too.
                               "~P|ZZFAM$||\r\n~P|ZZVACIA$| |\r\n",
                           scelta);
  const struct {
    const char* codice;
    bool famiglia;
    double prezzo;
  } casi[] = {{"MAT$1", false, 7}, {"FAM001$", false, 8}, {"FAM002$", false, 9}, {"FAM003$", true, 0}, {"FAM004$", true, 0}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.codice);
    const VoceEP* v = Voce(db, c.codice);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->IsPar, c.famiglia);
    EXPECT_EQ(v->Prezzo[0], c.prezzo);
  }
  EXPECT_EQ(db.NumeroAmbiti(), 1);
  EXPECT_EQ(db.Avvisi, (std::vector<std::string>{"Il testo del concetto \"FAM004$\" prosegue dopo l'ultima \"|\" del suo "
                                                 "record (\"nota final\"): quella parte non \xE8 letta.",
                                                 "Il campo \"MAT$1:2\" segue la descrizione parametrica di \"FAM005$\", "
                                                 "chiusa dalla sua \"|\": per il formato \xE8 il nome di una libreria, e "
                                                 "non \xE8 letto.",
                                                 "Il testo del concetto \"FAM001$\" prosegue dopo l'ultima \"|\" del suo "
                                                 "record (\"MO1:3\"): quella parte non \xE8 letta.",
                                                 "Il record \"~P\" del codice \"ZZFAM$\" non ha un concetto: nessun record "
                                                 "\"~C\" d\xE0 quel codice, e il record non \xE8 mostrato.",
                                                 "Il record \"~P\" del codice \"ZZVACIA$\" non ha un concetto: nessun record "
                                                 "\"~C\" d\xE0 quel codice, e il record non \xE8 mostrato."}));
  EXPECT_EQ(db.CercaCodice("FAM004$")->Parametrica.find("nota"), std::string_view::npos);
}

TEST(DatabaseBC3, ChapterTreeWithRootsAndRunningNumbers) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|R##||Obra uno|\r\n"
                           "~C|R2##||Obra dos|\r\n"
                           "~C|C1#||Cap\xEDtulo 1|\r\n"
                           "~C|C2#||Cap\xEDtulo 2|\r\n"
                           "~C|C3#||Cap\xEDtulo 3|\r\n"
                           "~C|S1#||Sub 1|\r\n"
                           "~C|S2#||Sub 2|\r\n"
                           "~C|S3#||Sub 3|\r\n"
                           "~C|T1#||Nivel 3|\r\n"
                           "~C|I1|m|Partida|1|\r\n"
                           "~C|%CI|%|Indirectos|0|\r\n"
                           "~D|R##|C1#\\1\\1\\C2#\\1\\1\\|\r\n"
                           "~D|R2|C3#\\1\\1\\|\r\n"
                           "~D|C1#|S1#\\1\\1\\I1\\1\\2\\NOEXISTE#\\1\\1\\|\r\n"
                           "~D|C2#|S2#\\1\\1\\|\r\n"
                           "~D|C3|S3#\\1\\1\\|\r\n"
                           "~D|S1#|T1\\1\\1\\|\r\n"
                           "~D|S2#|%CI\\1\\1\\S1#\\1\\1\\|\r\n");
  EXPECT_EQ(db.CDS_Capitoli.size(), 10u);
  const CapitoloBC3* r = Capitolo(db, "R##", "-1");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Descrizione, "[R##] Obra uno");
  EXPECT_EQ(r->IdxCap, 1);
  // A decomposition keyed without the marks finds its chapter's concept.
  ASSERT_NE(Capitolo(db, "R2##", "-1"), nullptr);
  EXPECT_EQ(Capitolo(db, "R2##", "-1")->IdxCap, 2);
  EXPECT_EQ(Capitolo(db, "C1#", "R##")->IdxCap, 1);
  EXPECT_EQ(Capitolo(db, "C2#", "R##")->IdxCap, 2);
  // Numbers run over the whole level, not per parent.
  EXPECT_EQ(Capitolo(db, "C3#", "R2##")->IdxCap, 3);
  EXPECT_EQ(Capitolo(db, "S1#", "C1#")->IdxCap, 1);
  EXPECT_EQ(Capitolo(db, "S2#", "C2#")->IdxCap, 2);
  EXPECT_EQ(Capitolo(db, "S3#", "C3#")->IdxCap, 3);
  EXPECT_EQ(Capitolo(db, "S3#", "C3#")->Descrizione, "[S3#] Sub 3");
  // A child written without "#" whose chapter exists; deeper levels get no number.
  ASSERT_NE(Capitolo(db, "T1#", "S1#"), nullptr);
  EXPECT_EQ(Capitolo(db, "T1#", "S1#")->IdxCap, 0);
  // Items and missing concepts add no rows; a percentage's row is none
  // either, and the chapters beside it stand where their parent lists them.
  EXPECT_EQ(Capitolo(db, "I1#", "C1#"), nullptr);
  EXPECT_EQ(Capitolo(db, "NOEXISTE#", "C1#"), nullptr);
  EXPECT_EQ(Capitolo(db, "%CI", "S2#"), nullptr);
  ASSERT_NE(Capitolo(db, "S1#", "S2#"), nullptr);
  // Chapters are not items.
  EXPECT_EQ(db.Cds_EP.size(), 2u);
}

// Chapters that contain each other, or a chapter that lists itself: the
// tree stops at the link that leads back, which the load names; every
// chapter stays in the tree, numbered in tree order.
TEST(DatabaseBC3, ChaptersThatContainEachOtherAreCutWhereTheyComeBack) {
  const struct {
    const char* nome;
    const char* registri;
    const char* righe;  // ID<parent:IdxCap of every row, in order
    std::vector<std::string> avvisi;
  } casi[] = {
      {"two chapters under the root", "~D|R##|A#\\1\\1\\|\r\n~D|A#|B#\\1\\1\\|\r\n~D|B#|A#\\1\\1\\|\r\n",
       "B#<A#:1 R##<-1:1 A#<R##:1 C#<-1:2 ",
       {"La scomposizione del capitolo \"B#\" elenca \"A#\", che nell'albero sta gi\xE0 sopra di esso (o \xE8 lo "
        "stesso capitolo): il legame \xE8 ignorato."}},
      {"a chapter that lists itself", "~D|R##|A#\\\\\\B#\\\\\\|\r\n~D|B#|B#\\\\\\I\\\\\\|\r\n",
       "R##<-1:1 A#<R##:1 B#<R##:2 C#<-1:2 ",
       {"La scomposizione del capitolo \"B#\" elenca \"B#\", che nell'albero sta gi\xE0 sopra di esso (o \xE8 lo "
        "stesso capitolo): il legame \xE8 ignorato."}},
      // Under no root, the first row's chapter stands at the root. (C#,
      // which no chapter lists, and the root, which lists none, stand at the
      // root after the rows, in every case.)
      {"two chapters under no root", "~D|A#|B#\\1\\1\\|\r\n~D|B#|A#\\1\\1\\|\r\n", "B#<-1:1 A#<B#:1 C#<-1:2 R##<-1:3 ",
       {"La scomposizione del capitolo \"A#\" elenca \"B#\", che nell'albero sta gi\xE0 sopra di esso (o \xE8 lo "
        "stesso capitolo): il legame \xE8 ignorato."}},
      // A chapter in two chapters is no cycle.
      {"a chapter in two chapters", "~D|R##|A#\\\\\\B#\\\\\\|\r\n~D|A#|C#\\\\\\|\r\n~D|B#|C#\\\\\\|\r\n",
       "C#<A#:1 C#<B#:2 R##<-1:1 A#<R##:1 B#<R##:2 ", {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseBC3 db = Elabora(std::string(kV) + "~C|R##||Obra|\r\n~C|A#||A|\r\n~C|B#||B|\r\n~C|C#||C|\r\n~C|I|u|I|1|\r\n" +
                             c.registri);
    std::string righe;
    for (const auto& r : db.CDS_Capitoli) righe += r.ID + "<" + r.ID_Parent + ":" + std::to_string(r.IdxCap) + " ";
    EXPECT_EQ(righe, c.righe);
    EXPECT_EQ(db.Avvisi, c.avvisi);
  }
}

// Every record ends with "|": a file whose last record does not may have
// been cut there. It is read as it stands and the load names the record; an
// end-of-file mark or blank lines after the last "|", and what follows the
// last separator of a record whose every field is closed, are no cut.
TEST(DatabaseBC3, AFileEndingInsideItsLastRecordIsSaid) {
  const std::string cut = "Il file finisce dentro il record \"";
  const std::string resto = "\", senza la \"|\" che lo chiude: il record \xE8 letto come sta, ma il file pu\xF2 essere tagliato.";
  const struct {
    const char* coda;
    const char* record;  // "" for no warning
  } casi[] = {
      {"~D|X|I\\1\\", "~D|X"},
      {"~D|X|I\\1\\2\\|\r\n\x1A", ""},
      {"~D|X|I\\1\\2\\|\r\n\r\n  \r\n", ""},
      {"~C|J|m|Otra|5", "~C|J"},
      {"~C|J|m|Otra|5|010124|0|resto", ""},
      {"~C|J|m|Otra|5|010124|0", "~C|J"},
      {"~T|I|Texto", "~T|I"},
      {"~D|X|I\\1\\2\\||resto", ""},
      {"~K|\\2\\2\\3\\|0\\0|\\3\\|1|texto", ""},
      {"~K|\\2\\2\\3\\|0\\0|\\3\\|1", "~K|\\2\\2\\3\\"},
      {"~C|MAT01|u|L|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|\\TIPO\\uno\\\r\nMAT01:%A\r\n", "~P|FAM$"},
      {"~C|MAT01|u|L|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|\\TIPO\\uno\\\r\nMAT01:%A\r\n|\r\n", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.coda);
    DatabaseBC3 db = Elabora(std::string(kV) + "~C|X||Obra|\r\n~C|I|m|Partida|1|\r\n" + c.coda);
    EXPECT_EQ(db.Avvisi, *c.record ? std::vector<std::string>{cut + c.record + resto} : std::vector<std::string>{});
  }
}

// A chapter whose rows come from "~Y" records alone, among chapters
// decomposed by "~D", and a root listed so: the tree is whole.
TEST(DatabaseBC3, ChaptersDecomposedByAdditionsAloneStandInTheTree) {
  const std::string conceptos = "~C|R##||Root|0|\r\n~C|C1#||Uno|0|\r\n~C|C2#||Dos|0|\r\n~C|P1|m2|P uno|1|\r\n"
                                "~C|P2|m2|P dos|2|\r\n";
  for (const char* registri : {"~D|R##|C1#\\1\\1\\C2#\\1\\1\\|\r\n~Y|C1#|P1\\1\\1\\|\r\n~D|C2#|P2\\1\\1\\|\r\n",
                               "~Y|R##|C1#\\1\\1\\C2#\\1\\1\\|\r\n~Y|C1#|P1\\1\\1\\|\r\n~D|C2#|P2\\1\\1\\|\r\n"}) {
    SCOPED_TRACE(registri);
    DatabaseBC3 db = Elabora(std::string(kV) + conceptos + registri);
    std::string righe;
    for (const auto& r : db.CDS_Capitoli) righe += r.ID + "<" + r.ID_Parent + ":" + std::to_string(r.IdxCap) + " ";
    EXPECT_EQ(righe, "R##<-1:1 C1#<R##:1 C2#<R##:2 ");
    EXPECT_EQ(VociDelCapitolo(db, "C1#"), std::vector<std::string>{"P1"});
    EXPECT_EQ(VociDelCapitolo(db, "C2#"), std::vector<std::string>{"P2"});
  }
}

// A record of a code no "~C" record gives, and a decomposition or text
// given again or replacing rows added before: the load says so (the last
// record stands, as the format has it).
TEST(DatabaseBC3, RecordsWithoutTheirConceptOrGivenAgainAreSaid) {
  auto senza = [](const char* tag, const char* codice) {
    return std::string("Il record \"~") + tag + "\" del codice \"" + codice +
           "\" non ha un concetto: nessun record \"~C\" d\xE0 quel codice, e il record non \xE8 mostrato.";
  };
  const std::string ripetuta =
      "La scomposizione del concetto \"A\" \xE8 data pi\xF9 volte: vale l'ultima, e le righe delle altre non sono lette.";
  const struct {
    const char* registri;
    std::vector<std::string> avvisi;
    const char* righe;  // A's rows as the load keeps them
  } casi[] = {
      {"~D|PX|B\\1\\1\\|\r\n~T|PT|Texto|\r\n~Y|PY|B\\1\\1\\|\r\n", {senza("D", "PX"), senza("T", "PT"), senza("Y", "PY")}, ""},
      {"~M|A\\B|1\\|5|\r\n", {}, ""},
      {"~D|A|B\\1\\2\\|\r\n~D|A|B\\1\\3\\|\r\n~D|A|B\\1\\4\\|\r\n", {ripetuta}, "~D|A|B\\1\\4\\|"},
      // The last one stands whatever the letter case of its key.
      {"~D|a|B\\1\\2\\|\r\n~D|A|B\\1\\3\\|\r\n", {ripetuta}, "~D|A|B\\1\\3\\|"},
      {"~D|A|B\\1\\2\\|\r\n~D|a|B\\1\\3\\|\r\n", {ripetuta}, "~D|a|B\\1\\3\\|"},
      {"~T|A|Uno|\r\n~T|A|Dos|\r\n", {"Il testo del concetto \"A\" \xE8 dato pi\xF9 volte: vale l'ultimo."}, ""},
      {"~Y|A|B\\1\\1\\|\r\n~D|A|B\\1\\2\\|\r\n",
       {"Le righe che un record \"~Y\" aggiungeva al concetto \"A\" sono sostituite da un \"~D\" che viene dopo."},
       "~D|A|B\\1\\2\\|"},
      {"~D|A|B\\1\\2\\|\r\n~Y|A|B\\1\\1\\|\r\n", {}, "~D|A|B\\1\\2\\B\\1\\1\\|"},
      // A short last row before the rows added: closed with its empty places.
      {"~D|A|B|\r\n~Y|A|B\\1\\2\\|\r\n", {}, "~D|A|B\\\\\\B\\1\\2\\|"},
      {"~Y|A|B\\1|\r\n~Y|A|B\\1\\3\\|\r\n", {}, "~D|A|B\\1\\\\B\\1\\3\\|"},
      // A record keyed in another letter case than its concept's code is
      // that concept's; entities, paragraphs and places name no concept.
      {"~D|a|B\\1\\2\\|\r\n", {}, "~D|a|B\\1\\2\\|"},
      {"~E|ENT|Empresa|\r\n~J|P1|Parrafo|\r\n~W|GEO|Madrid|\r\n", {}, ""},
      // Beside a chapter "a#", the key "a" names A in another letter case
      // before the chapter by its marks: the reading taken is said.
      {"~C|a#||Cap|\r\n~D|a|B\\1\\2\\|\r\n",
       {"Il codice \"a\" del record \"~D\" pu\xF2 nominare il concetto \"A\" o \"a#\": il record \xE8 letto come di "
        "\"A\"."},
       "~D|a|B\\1\\2\\|"},
      // So is a key that two codes differing in letter case alone answer.
      {"~C|Ab|u|x|0|\r\n~C|aB|u|y|0|\r\n~D|ab|B\\1\\2\\|\r\n",
       {"Il codice \"ab\" del record \"~D\" pu\xF2 nominare il concetto \"Ab\" o \"aB\": il record \xE8 letto come di "
        "\"Ab\"."},
       ""},
      // Each kind of record so keyed is named.
      {"~C|Ab|u|x|0|\r\n~C|aB|u|y|0|\r\n~D|ab|B\\1\\2\\|\r\n~T|ab|Texto|\r\n~D|ab|B\\1\\3\\|\r\n",
       {"Il codice \"ab\" del record \"~D\" pu\xF2 nominare il concetto \"Ab\" o \"aB\": il record \xE8 letto come di "
        "\"Ab\".",
        "Il codice \"ab\" del record \"~T\" pu\xF2 nominare il concetto \"Ab\" o \"aB\": il record \xE8 letto come di "
        "\"Ab\".",
        "La scomposizione del concetto \"Ab\" \xE8 data pi\xF9 volte: vale l'ultima, e le righe delle altre non sono "
        "lette."},
       ""},
      {"~C|Ab|u|x|0|\r\n~C|aB|u|y|0|\r\n~D|ab#|B\\1\\2\\|\r\n",
       {"Il codice \"ab#\" del record \"~D\" pu\xF2 nominare il concetto \"Ab\" o \"aB\": il record \xE8 letto come di "
        "\"Ab\"."},
       ""},
      {"~C|MAT07\\XY1|u|Mat|3|\r\n~C|xy1|u|Item|7|\r\n~D|Xy1|B\\1\\2\\|\r\n",
       {"Il codice \"Xy1\" del record \"~D\" pu\xF2 nominare il concetto \"xy1\" o \"MAT07\": il record \xE8 letto come "
        "di \"xy1\"."},
       ""},
      // A concept given again: said where a field changes.
      {"~C|A|u|Otro|0|\r\n", {"Il concetto \"A\" \xE8 dato pi\xF9 volte con campi diversi: valgono quelli dell'ultimo record "
                               "\"~C\" che li d\xE0."}, ""},
      {"~C|A|u|A|0|\r\n~C|A|||\r\n", {}, ""},
      // Rows of field 3 in either record: all go to field 3, four places each.
      {"~D|A||B\\1\\2\\\\|\r\n~Y|A|B\\1\\3\\|\r\n", {}, "~D|A||B\\1\\2\\\\B\\1\\3\\\\|"},
      {"~D|A|B\\1\\2\\|\r\n~Y|A||B\\1\\3\\C;\\|\r\n", {}, "~D|A|B\\1\\2\\|B\\1\\2\\\\B\\1\\3\\C;\\|"},
      {"~Y|A||B\\1\\3\\\\|\r\n", {}, "~D|A||B\\1\\3\\\\|"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.registri);
    DatabaseBC3 db = Elabora(std::string(kV) + "~C|A|u|A|0|\r\n~C|B|u|B|2|\r\n" + c.registri);
    EXPECT_EQ(db.Avvisi, c.avvisi);
    const Concetto* a = db.Esatto("A");
    ASSERT_NE(a, nullptr);
    const RegistroD* d = db.Decomposizione(*a);
    EXPECT_EQ(d ? std::string(d->Testo) : std::string(), c.righe);
  }
}

// Rows are read when an item is shown, after the load: a row whose code
// reaches its concept by another spelling, where another concept answers to
// it too, is named by the load, with the concept its item is priced by.
TEST(DatabaseBC3, RowsNamingTwoConceptsAreSaid) {
  auto detto = [](const char* codice, const char* padre, const char* preso, const char* altro) {
    return std::string("Il codice \"") + codice + "\" di una riga della scomposizione di \"" + padre +
           "\" pu\xF2 nominare il concetto \"" + preso + "\" o \"" + altro + "\": la riga \xE8 letta come di \"" +
           preso + "\".";
  };
  const std::string gemelli = "~C|Ab|u|x|1|\r\n~C|aB|u|y|2|\r\n";
  const std::string marche = "~C|c1|u|Item|1|\r\n~C|C1#||Cap|\r\n";
  const struct {
    std::string registri;
    std::vector<std::string> avvisi;
  } casi[] = {
      {gemelli + "~D|A|ab\\1\\2\\B\\1\\1\\|\r\n", {detto("ab", "A", "Ab", "aB")}},
      {gemelli + "~D|A||AB\\1\\2\\\\|\r\n", {detto("AB", "A", "Ab", "aB")}},
      {gemelli + "~D|A|Ab\\1\\2\\aB\\1\\1\\b\\1\\1\\|\r\n", {}},
      {gemelli + "~C|R##||Obra|\r\n~D|R##|ab\\1\\1\\|\r\n", {detto("ab", "R##", "Ab", "aB")}},
      // Only the decomposition that stands is read.
      {gemelli + "~D|A|ab\\1\\1\\|\r\n~D|A|B\\1\\1\\|\r\n",
       {"La scomposizione del concetto \"A\" \xE8 data pi\xF9 volte: vale l'ultima, e le righe delle altre non sono "
        "lette."}},
      {marche + "~D|A|C1\\1\\2\\|\r\n", {detto("C1", "A", "c1", "C1#")}},
      // A synonym in another letter case answers too.
      {"~C|MAT07\\XY1|u|Mat|3|\r\n~C|xy1|u|Item|7|\r\n~D|A|Xy1\\1\\2\\|\r\n", {detto("Xy1", "A", "xy1", "MAT07")}},
      {"~C|MAT07\\XY1|u|Mat|3|\r\n~C|xy1|u|Item|7|\r\n~D|A|xy1\\1\\2\\XY1\\1\\1\\|\r\n", {}},
      {marche + "~D|A|c1\\1\\2\\|\r\n", {}},
      // A chapter's row takes the chapter of its code before an item of its
      // exact code: said too.
      {marche + "~C|R##||Obra|\r\n~D|R##|c1\\1\\1\\|\r\n", {detto("c1", "R##", "C1#", "c1")}},
      {marche + "~C|R##||Obra|\r\n~D|R##|C1#\\1\\1\\|\r\n", {}},
      {"~D|A|b\\1\\2\\|\r\n", {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.registri);
    EXPECT_EQ(Elabora(std::string(kV) + "~C|A|u|A|0|\r\n~C|B|u|B|2|\r\n" + c.registri).Avvisi, c.avvisi);
  }
}

// Prices that no scope of the database takes, and a chapter's price where
// the chapter has no rows, are named by the load.
TEST(DatabaseBC3, PricesNoScopeTakesAndAChaptersPriceWithoutRowsAreSaid) {
  const struct {
    std::string testo;
    std::vector<std::string> avvisi;
  } casi[] = {
      {"~V|P|FIEBDC-3/2020|t|H\\A\\B\\|ANSI|\r\n~C|M|h|Mo|10\\20|\r\n~C|N|h|No|10\\20\\30|\r\n~C|O|h|Otro|1\\2\\3\\4\\|\r\n"
       "~C|Q|h|Q|1\\2\\\\|\r\n",
       {"Il concetto \"N\" d\xE0 i prezzi \"30\" oltre i 2 ambiti di prezzo della banca dati: nessun ambito li prende e non "
        "sono letti.",
        "Il concetto \"O\" d\xE0 i prezzi \"3\\4\" oltre i 2 ambiti di prezzo della banca dati: nessun ambito li prende e non "
        "sono letti."}},
      {"~V|P|FIEBDC-3/2020|t|H\\A\\B\\|ANSI|\r\n~C|M|h|Mo|10\\20|\r\n", {}},
      {std::string(kV) + "~C|R##||Obra|1500|\r\n",
       {"Il capitolo \"R##\" ha il prezzo 1500 e nessuna riga: il prezzo non \xE8 mostrato."}},
      {std::string(kV) + "~C|R##||Obra|1500|\r\n~D|R##||\r\n",
       {"Il capitolo \"R##\" ha il prezzo 1500 e nessuna riga: il prezzo non \xE8 mostrato."}},
      {std::string(kV) + "~C|R##||Obra|7|\r\n~C|C#||C|7|\r\n~C|I|u|I|7|\r\n~D|R##|C#\\1\\1\\|\r\n~D|C#|I\\1\\1\\|\r\n",
       {}},
      // The decomposition that stands is the later one: rows in an earlier
      // one do not keep the price from being named, nor does an earlier
      // empty one name it when the later lists rows.
      {std::string(kV) + "~C|R##||Obra|1500|\r\n~C|I|u|I|7|\r\n~D|R##|I\\1\\1\\|\r\n~D|R##| |\r\n",
       {"La scomposizione del concetto \"R##\" \xE8 data pi\xF9 volte: vale l'ultima, e le righe delle altre non sono lette.",
        "Il capitolo \"R##\" ha il prezzo 1500 e nessuna riga: il prezzo non \xE8 mostrato."}},
      {std::string(kV) + "~C|R##||Obra|1500|\r\n~C|I|u|I|7|\r\n~D|R##| |\r\n~D|R##|I\\1\\1\\|\r\n",
       {"La scomposizione del concetto \"R##\" \xE8 data pi\xF9 volte: vale l'ultima, e le righe delle altre non sono lette."}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.testo);
    EXPECT_EQ(Elabora(c.testo).Avvisi, c.avvisi);
  }
}

// A chapter whose rows hold a percentage (general expenses over the work)
// keeps its chapters under it: the percentage is no chapter and no item.
// A chapter's code may hold "$" as any other character.
TEST(DatabaseBC3, AChapterWhoseCodeHoldsADollarStandsUnderItsParent) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|R##||Raiz|\r\n~D|R##|C1#\\1\\1\\|\r\n~C|C1#||Cap uno|\r\n"
                           "~D|C1#|C$2#\\1\\1\\P2\\1\\1\\|\r\n~C|C$2#||Sub dolar|\r\n~D|C$2#|P1\\1\\1\\|\r\n"
                           "~C|P1|m2|Partida|3|\r\n~C|P2|m2|Partida dos|4|\r\n");
  std::set<std::string> righe;
  for (const auto& r : db.CDS_Capitoli) righe.insert(r.ID + "<" + r.ID_Parent);
  EXPECT_EQ(righe, (std::set<std::string>{"R##<-1", "C1#<R##", "C$2#<C1#"}));
  EXPECT_EQ(db.Avvisi, std::vector<std::string>{});
  EXPECT_EQ(VociDelCapitolo(db, "R##"), (std::vector<std::string>{"P1", "P2"}));
}

TEST(DatabaseBC3, AChapterWithAPercentageRowKeepsItsChapters) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|OBRA##||Obra|\r\n~C|CAP1#||Cap 1|\r\n~C|CAP2#||Cap 2|\r\n~C|P1|m|P1|10|\r\n"
                           "~C|P2|m|P2|20|\r\n~C|%GG|%|Gastos|\r\n~D|OBRA##|CAP1#\\1\\1\\CAP2#\\1\\1\\%GG\\1\\0.13\\|\r\n"
                           "~D|CAP1#|P1\\1\\1\\|\r\n~D|CAP2#|P2\\1\\1\\|\r\n");
  std::string righe;
  for (const auto& r : db.CDS_Capitoli) righe += r.ID + "<" + r.ID_Parent + " ";
  EXPECT_EQ(righe, "OBRA##<-1 CAP1#<OBRA## CAP2#<OBRA## ");
  EXPECT_EQ(db.Avvisi, std::vector<std::string>{});
  EXPECT_EQ(VociDelCapitolo(db, "OBRA##"), (std::vector<std::string>{"P1", "P2", "%GG"}));
}

// A chapter's row whose code names no concept of the file (no "~C" gives
// it, in any spelling) is named by the load: in an item's decomposition the
// same row is an error when the item is priced.
TEST(DatabaseBC3, AChaptersRowNamingNoConceptIsSaid) {
  auto detta = [](const char* riga, const char* capitolo) {
    return std::string("La riga \"") + riga + "\" del capitolo \"" + capitolo +
           "\" non nomina un concetto della banca dati: nessun record \"~C\" d\xE0 quel codice, e la riga non \xE8 "
           "mostrata.";
  };
  auto offerta = [](const char* riga, const char* capitolo) {
    return std::string("La riga \"") + riga + "\" del capitolo \"" + capitolo +
           "\" nomina un'istanza che la famiglia \"FAM001$\" non offre: la riga non \xE8 mostrata.";
  };
  const std::string familia = "~C|MAT01|kg|Mat|10|\r\n~C|FAM001$|m2|Familia|\r\n~P|FAM001$|\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n";
  const struct {
    std::string registri;
    std::vector<std::string> avvisi;
  } casi[] = {
      {"~D|C1#|P1\\1\\1\\PX\\1\\1\\P2\\1\\1\\|\r\n", {detta("PX", "C1#")}},
      {"~D|C1#|P1\\1\\1\\PX\\1\\1\\PX\\2\\1\\|\r\n", {detta("PX", "C1#")}},
      // A percentage's code names no concept but its own.
      {"~D|C1#|P1\\1\\1\\%CI\\1\\1\\MO%\\1\\1\\|\r\n~C|%X|%|Otro|\r\n", {detta("%CI", "C1#"), detta("MO%", "C1#")}},
      // An instance its family does not offer.
      {"~D|C1#|FAM001c\\1\\1\\FAM001ab\\1\\1\\FAM001a\\1\\1\\fam001b\\1\\1\\|\r\n" + familia,
       {offerta("FAM001c", "C1#"), offerta("FAM001ab", "C1#")}},
      {"~D|C1#||PX\\1\\1\\\\P2\\1\\1\\\\|\r\n", {detta("PX", "C1#")}},
      // Other spellings, synonyms and chapters are concepts of the file.
      {"~D|C1#|p1\\1\\1\\SIN\\1\\1\\C2\\1\\1\\|\r\n~C|P3\\SIN|m|Tres|3|\r\n~C|C2#||Dos|\r\n", {}},
      // A superseded decomposition lists nothing.
      {"~D|C1#|PX\\1\\1\\|\r\n~D|C1#|P1\\1\\1\\|\r\n",
       {"La scomposizione del concetto \"C1#\" \xE8 data pi\xF9 volte: vale l'ultima, e le righe delle altre non sono "
        "lette."}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.registri);
    DatabaseBC3 db = Elabora(std::string(kV) + "~C|R##||Obra|\r\n~C|C1#||Uno|\r\n~C|P1|m|Uno|1|\r\n~C|P2|m|Dos|2|\r\n"
                             "~D|R##|C1#\\1\\1\\|\r\n" + c.registri);
    EXPECT_EQ(db.Avvisi, c.avvisi);
    EXPECT_EQ(VociDelCapitolo(db, "C1#").empty(), false);
  }
}

// A chapter that lists chapters while no chapter lists it stands at the
// root after the file's own root, its chapters under it (a decomposition
// whose parent is no concept of the file lists nothing: its chapters stand
// at the root with those no chapter lists): every row is in the tree the
// browser shows, and the items under them keep their chapters.
TEST(DatabaseBC3, AChapterTheRootNeverReachesStandsAtTheRoot) {
  const struct {
    const char* nome;
    const char* registri;
    const char* righe;  // ID<parent:IdxCap of every row, in order
    const char* avviso = "";
  } casi[] = {
      {"a chain of two", "~D|R##|A#\\1\\1\\|\r\n~D|B#|C#\\1\\1\\|\r\n~D|C#|I\\1\\1\\|\r\n",
       "C#<B#:2 R##<-1:1 A#<R##:1 B#<-1:2 D#<-1:3 "},
      {"a chain of three", "~D|R##|A#\\1\\1\\|\r\n~D|B#|C#\\1\\1\\|\r\n~D|C#|D#\\1\\1\\|\r\n",
       "C#<B#:2 D#<C#:1 R##<-1:1 A#<R##:1 B#<-1:2 "},
      {"a parent of no concept", "~D|R##|A#\\1\\1\\|\r\n~D|X#|C#\\1\\1\\|\r\n",
       "R##<-1:1 A#<R##:1 B#<-1:2 C#<-1:3 D#<-1:4 ",
       "Il record \"~D\" del codice \"X#\" non ha un concetto: nessun record \"~C\" d\xE0 quel codice, e il record non "
       "\xE8 mostrato."},
      // A chapter of items alone that no chapter lists, and a file without
      // a root.
      // The root's decomposition given again in another letter case: the
      // last stands, once.
      {"a root given again", "~D|R##|A#\\1\\1\\|\r\n~D|r##|B#\\1\\1\\|\r\n", "R##<-1:1 B#<R##:1 A#<-1:2 C#<-1:3 D#<-1:4 ",
       "La scomposizione del concetto \"R##\" \xE8 data pi\xF9 volte: vale l'ultima, e le righe delle altre non sono lette."},
      {"a chapter of items", "~D|R##|A#\\1\\1\\|\r\n~D|B#|I\\1\\1\\|\r\n~D|C#|D#\\1\\1\\|\r\n",
       "D#<C#:2 R##<-1:1 A#<R##:1 B#<-1:2 C#<-1:3 "},
      // Keyed without its marks, then with them: one concept, whose last
      // decomposition stands, once.
      {"a root given without its marks, then with them", "~D|R|A#\\1\\1\\|\r\n~D|R##|B#\\1\\1\\|\r\n",
       "R##<-1:1 B#<R##:1 A#<-1:2 C#<-1:3 D#<-1:4 ",
       "La scomposizione del concetto \"R##\" \xE8 data pi\xF9 volte: vale l'ultima, e le righe delle altre non sono lette."},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseBC3 db = Elabora(std::string(kV) +
                             "~C|R##||Obra|\r\n~C|A#||A|\r\n~C|B#||B|\r\n~C|C#||C|\r\n~C|D#||D|\r\n~C|I|u|I|1|\r\n" +
                             c.registri);
    std::string righe;
    for (const auto& r : db.CDS_Capitoli) righe += r.ID + "<" + r.ID_Parent + ":" + std::to_string(r.IdxCap) + " ";
    EXPECT_EQ(righe, c.righe);
    EXPECT_EQ(AlberoCapitoli(db).size(), db.CDS_Capitoli.size());
    EXPECT_EQ(db.Avvisi, *c.avviso ? std::vector<std::string>{c.avviso} : std::vector<std::string>{});
  }
}

// The rows follow the decompositions in code order, each one's children in
// its own order, wherever the records stand in the file; the numbering
// follows the rows.
TEST(DatabaseBC3, ChapterRowsInCodeOrderWhateverTheFileOrder) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|R##||Obra|\r\n~C|A#||A|\r\n~C|B#||B|\r\n~C|C#||C|\r\n"
                           "~C|D#||D|\r\n~C|E#||E|\r\n~C|I|m|Partida|1|\r\n"
                           "~D|C#|E#\\1\\1\\D#\\1\\1\\|\r\n"
                           "~D|B#|I\\1\\1\\|\r\n"
                           "~D|A#|D#\\1\\1\\|\r\n"
                           "~D|R##|C#\\1\\1\\B#\\1\\1\\A#\\1\\1\\|\r\n");
  std::string righe;
  for (const auto& c : db.CDS_Capitoli) righe += c.ID + "<" + c.ID_Parent + ":" + std::to_string(c.IdxCap) + " ";
  EXPECT_EQ(righe, "D#<A#:3 E#<C#:1 D#<C#:2 R##<-1:1 C#<R##:1 B#<R##:2 A#<R##:3 ");
}

// A chapter's decomposition written in the third field (code, factor,
// yield and percentage codes) makes the same tree as in the second, and the
// third field is read where the record gives both or leaves its last field
// open.
TEST(DatabaseBC3, ChaptersWhoseDecompositionIsInTheThirdField) {
  const std::string conceptos = "~C|R##||Obra|\r\n~C|A#||A|\r\n~C|B#||B|\r\n~C|I|m|Partida|1|\r\n";
  const char* const registri[] = {
      "~D|R##|A#\\1\\1\\B#\\1\\1\\|\r\n~D|A#|I\\1\\2\\|\r\n",
      "~D|R##||A#\\1\\1\\\\B#\\1\\1\\\\|\r\n~D|A#||I\\1\\2\\\\|\r\n",
      "~D|R##|X#\\1\\1\\|A#\\1\\1\\\\B#\\1\\1\\\\|\r\n~D|A#||I\\1\\2\\\\\r\n",
  };
  for (const char* d : registri) {
    SCOPED_TRACE(d);
    DatabaseBC3 db = Elabora(std::string(kV) + conceptos + d);
    std::string righe;
    for (const auto& c : db.CDS_Capitoli) righe += c.ID + "<" + c.ID_Parent + " ";
    EXPECT_EQ(righe, "R##<-1 A#<R## B#<R## ");
    // Its items are the chapter's.
    EXPECT_EQ(VociDelCapitolo(db, "A#"), std::vector<std::string>{"I"});
  }
}

// A chapter's decomposition given twice (an update file restating it): the
// later one builds the tree, as it prices the rows; nothing twice.
TEST(DatabaseBC3, AChaptersLaterDecompositionBuildsTheTree) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|OBRA##||Obra|\r\n~C|CAPA#||A|\r\n~C|CAPC#||C|\r\n~C|P3|u|Partida|3|\r\n"
                           "~D|OBRA##|CAPA#\\\\1\\|\r\n~D|OBRA##|CAPA#\\\\1\\CAPC#\\\\1\\|\r\n"
                           "~D|CAPC#|P3\\\\1\\|\r\n");
  std::string righe;
  for (const auto& c : db.CDS_Capitoli) righe += c.ID + "<" + c.ID_Parent + " ";
  EXPECT_EQ(righe, "OBRA##<-1 CAPA#<OBRA## CAPC#<OBRA## ");
  EXPECT_EQ(VociDelCapitolo(db, "CAPC#"), std::vector<std::string>{"P3"});
}

// A chapter's decomposition row whose yield is no number (a row missing its
// factor field reads the next chapter's code as the yield) is said, naming
// the chapter, the row and the value: the chapter it hides stands at the
// root, not under it. Well-formed rows say nothing.
TEST(DatabaseBC3, AChaptersRowWhoseYieldIsNoNumberIsSaid) {
  const std::string resto = "~C|OBRA##||Obra|\r\n~C|CAP1#||Cap 1|\r\n~C|CAP2#||Cap 2|\r\n~C|Q9|u|En CAP2|3|\r\n"
                            "~D|CAP2#|Q9\\\\1\\|\r\n";
  const struct {
    const char* d;
    const char* righe;
    std::vector<std::string> avvisi;
  } casi[] = {
      {"~D|OBRA##|CAP1#\\1\\CAP2#\\1\\|\r\n", "OBRA##<-1 CAP1#<OBRA## CAP2#<-1 ",
       {"La riga 1 della scomposizione del capitolo \"OBRA##\" ha il rendimento \"CAP2#\", che non \xE8 un numero: la "
        "riga \xE8 scritta male e un capitolo che nomina pu\xF2 stare nell'albero fuori dal suo posto."}},
      {"~D|OBRA##|CAP1#\\\\1\\CAP2#\\\\1\\|\r\n", "OBRA##<-1 CAP1#<OBRA## CAP2#<OBRA## ", {}},
      {"~D|OBRA##|CAP1#\\\\\\CAP2#\\1\\\\|\r\n", "OBRA##<-1 CAP1#<OBRA## CAP2#<OBRA## ", {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.d);
    DatabaseBC3 db = Elabora(std::string(kV) + resto + c.d);
    std::string righe;
    for (const auto& r : db.CDS_Capitoli) righe += r.ID + "<" + r.ID_Parent + " ";
    EXPECT_EQ(righe, c.righe);
    EXPECT_EQ(db.Avvisi, c.avvisi);
  }
}

// A chapter reached from its parent by a synonym stands in the tree by its
// code, with its items, whichever code the parent names.
TEST(DatabaseBC3, AChapterNamedByASynonymStandsByItsCode) {
  for (const char* figlio : {"CAPB#", "CAPA#"}) {
    SCOPED_TRACE(figlio);
    DatabaseBC3 db = Elabora(std::string(kV) + "~C|OBRA##||Obra|\r\n~C|CAPA#\\CAPB#||Capitulo sinonimo|\r\n" +
                             "~C|P1|u|Partida|12|\r\n~D|OBRA##|" + figlio + "\\\\1\\|\r\n~D|CAPB#|P1\\\\1\\|\r\n");
    std::string righe;
    for (const auto& c : db.CDS_Capitoli) righe += c.ID + "<" + c.ID_Parent + " ";
    EXPECT_EQ(righe, "OBRA##<-1 CAPA#<OBRA## ");
    EXPECT_EQ(VociDelCapitolo(db, "CAPA#"), std::vector<std::string>{"P1"});
  }
}

TEST(DatabaseBC3, DecimalCountsFromTheKRecord) {
  struct Caso {
    const char* k;
    int prezzo, rendimento, importo;
  };
  const Caso casi[] = {
      // Without a count, yields and factors keep 3 decimals, prices and amounts 2.
      {"", 2, 3, 2},
      {"~K||\r\n", 2, 3, 2},
      {"~K|\\\\\\\\\\\\\\| 0|\r\n", 2, 3, 2},
      // A negative count is the most decimals a number may have.
      {"~K|2\\2\\2\\-4\\-3\\2\\-2\\EUR\\|\r\n", 2, 4, 3},
      {"~K|\\3\\4\\5\\6\\7\\8\\EUR\\|\r\n", 8, 5, 6},
      {"~K|\\3\\4\\5\\6\\7\\8\\|\r\n~K|-9\\1\\1\\0\\1\\1\\3\\|\r\n", 3, 0, 1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.k);
    DatabaseBC3 db = Elabora(std::string(kV) + c.k + "~C|A|u|x|1|\r\n");
    EXPECT_EQ(db.DecimaliPrezzo, c.prezzo);
    EXPECT_EQ(db.DecimaliRendimento, c.rendimento);
    EXPECT_EQ(db.DecimaliImporto, c.importo);
  }
  EXPECT_EQ(FormatoDecimali(0), ",0;-,0");
  EXPECT_EQ(FormatoDecimali(-9), ",0;-,0");
  EXPECT_EQ(FormatoDecimali(3), ",0.000;-,0.000");
}

// A count that is no integer keeps its default, whatever place it takes (a
// count the program does not use too), the others are read, and the load
// names it: its value, its name and its record.
TEST(DatabaseBC3, AKCountThatIsNoIntegerKeepsItsDefaultAndIsNamed) {
  struct Caso {
    const char* k;
    int rendimento, importo, prezzo;
    const char* valore;
    const char* nome;
  };
  const Caso casi[] = {
      {"~K|X\\2\\2\\2\\1\\1\\1\\2\\EUR\\|", 2, 1, 1, "X", "DN"},
      {"~K|X\\2\\2\\2\\1\\1\\1\\2\\|", 2, 1, 1, "X", "DN"},
      {"~K|2\\2\\2\\2.5\\1\\1\\1\\2\\EUR\\|", 3, 1, 1, "2.5", "DR"},
      {"~K|2\\2\\2\\X\\1\\1\\1\\2\\EUR\\|", 3, 1, 1, "X", "DR"},
      {"~K|2\\2\\2\\2\\1\\1\\1\\Y\\EUR\\|", 2, 1, 1, "Y", "DM"},
      {"~K|2\\2\\2\\1\\1\\1\\1\\2\\EUR\\||3\\2\\\\3\\4\\\\0\\2,5\\2\\|", 4, 1, 0, "2,5", "DI"},
      {"~K|2\\2\\2\\1\\1\\1\\1\\2\\EUR\\||3\\2\\3\\4\\0\\X\\2\\2\\2\\2\\2\\2\\EUR\\|", 4, 1, 0, "X",
       "DI"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.k);
    DatabaseBC3 db = Elabora(std::string(kV) + c.k + "\r\n~C|A|u|x|1|\r\n");
    EXPECT_EQ(db.DecimaliRendimento, c.rendimento);
    EXPECT_EQ(db.DecimaliImporto, c.importo);
    EXPECT_EQ(db.DecimaliPrezzo, c.prezzo);
    EXPECT_EQ(db.Avvisi, std::vector<std::string>{"Il valore \"" + std::string(c.valore) + "\" (" + c.nome +
                                                  ") del record \"" + c.k +
                                                  "\" non \xE8 un numero intero di decimali: vale il numero predefinito."});
  }
}

// Field 3 of "~K" is read before field 1, in either of its layouts; a
// count it lacks is field 1's.
TEST(DatabaseBC3, DecimalCountsFromTheThirdFieldOfTheKRecord) {
  struct Caso {
    const char* nome;
    const char* k;
    int fattore, rendimento, prezzo, importo, semplici, composti;
  };
  const Caso casi[] = {
      {"with its two empty places", "~K|\\2\\2\\2\\5\\2\\2\\2\\2\\EUR\\||3\\2\\\\1\\4\\\\0\\3\\5\\2\\2\\2\\2\\6\\EUR\\|\r\n",
       1, 4, 0, 3, 5, 6},
      {"without them, as in the example", "~K|\\2\\2\\2\\5\\2\\2\\2\\2\\EUR\\||3\\2\\1\\4\\0\\3\\5\\2\\2\\2\\2\\6\\EUR\\|\r\n",
       1, 4, 0, 3, 5, 6},
      {"an older record ending after DS",
       "~K|-9\\2\\3\\3\\2\\2\\4\\2\\EUR\\|2\\13\\6\\\\21|\\2\\\\\\3\\\\2\\2\\-3\\-9\\2\\3\\EUR\\||\r\n",
       3, 3, 2, 2, 3, 4},
      {"a second currency's group is not the first's",
       "~K|||3\\2\\\\1\\1\\\\1\\1\\1\\2\\2\\2\\2\\1\\EUR\\3\\2\\\\4\\4\\\\4\\4\\4\\2\\2\\2\\2\\4\\USD\\|\r\n",
       1, 1, 1, 1, 1, 1},
      {"an empty field 3: field 1", "~K|2\\2\\2\\5\\1\\2\\4\\2\\EUR\\||\\\\\\|\r\n", 5, 5, 4, 1, 4, 4},
      // The empty third place shows the layout of a group that stops early.
      {"with its empty places, stopping after DRS", "~K|||3\\2\\\\4\\1\\|\r\n", 4, 1, 2, 2, 2, 2},
      {"without them, stopping after DUO", "~K|||3\\2\\4\\1\\0\\|\r\n", 4, 1, 0, 2, 2, 2},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseBC3 db = Elabora(std::string(kV) + c.k + "~C|A|u|x|1|\r\n");
    EXPECT_EQ(db.DecimaliFattore, c.fattore);
    EXPECT_EQ(db.DecimaliRendimento, c.rendimento);
    EXPECT_EQ(db.DecimaliPrezzo, c.prezzo);
    EXPECT_EQ(db.DecimaliImporto, c.importo);
    EXPECT_EQ(db.DecimaliSemplici, c.semplici);
    EXPECT_EQ(db.DecimaliComposti, c.composti);
  }
  // So does each currency's group: the second one here.
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~K|||3\\2\\\\3\\3\\\\2\\2\\2\\2\\2\\2\\2\\2\\EUR\\3\\2\\\\4\\1\\|\r\n~C|A|u|x|1|\r\n");
  EXPECT_EQ(db.DecimaliAmbito(2).Fattore, 4);
  EXPECT_EQ(db.DecimaliAmbito(2).Rendimento, 1);
}

// A group of counts per currency, in both fields; the k-th price scope
// takes the k-th group, a scope past the last group the last one, and the
// counts in force are those of the first price column's scope.
TEST(DatabaseBC3, EachPriceScopeTakesItsCurrencysDecimalCounts) {
  const std::string dati =
      "~V|x|FIEBDC-3/2020|p|Ambitos\\A\\B\\C\\|ANSI|\r\n"
      "~K|2\\2\\2\\3\\2\\1\\2\\2\\EUR\\2\\2\\2\\3\\2\\0\\4\\2\\USD\\|"
      "|3\\2\\\\1\\1\\\\1\\1\\1\\2\\2\\2\\2\\1\\EUR\\3\\2\\\\4\\4\\\\4\\3\\4\\2\\2\\2\\2\\4\\USD\\|\r\n"
      "~C|A|u|x|1\\2\\3|\r\n";
  struct Caso {
    std::vector<int> scelti;
    int fattore, rendimento, prezzo, importo, semplici, composti, diretti;
  } casi[] = {
      {{1, 2, 3}, 1, 1, 1, 1, 1, 1, 1},
      {{2}, 4, 4, 4, 3, 4, 4, 3},
      {{3, 1}, 4, 4, 4, 3, 4, 4, 3},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.scelti.front());
    DatabaseBC3 db = ElaboraBC3(dati, [&](const auto&, const auto&) { return std::optional<std::vector<int>>(c.scelti); },
                                ControlloCaricamento{});
    EXPECT_EQ(db.DecimaliFattore, c.fattore);
    EXPECT_EQ(db.DecimaliRendimento, c.rendimento);
    EXPECT_EQ(db.DecimaliPrezzo, c.prezzo);
    EXPECT_EQ(db.DecimaliImporto, c.importo);
    EXPECT_EQ(db.DecimaliSemplici, c.semplici);
    EXPECT_EQ(db.DecimaliComposti, c.composti);
    EXPECT_EQ(db.DecimaliDiretti, c.diretti);
  }
  // Field 1 alone: its DP, group by group.
  DatabaseBC3 db = Elabora(std::string(kV) + "~K|2\\2\\2\\3\\2\\1\\2\\2\\EUR\\2\\2\\2\\3\\2\\0\\4\\2\\USD\\|\r\n~C|A|u|x|1|\r\n");
  EXPECT_EQ(db.DecimaliAmbito(1).Diretti, 1);
  EXPECT_EQ(db.DecimaliAmbito(2).Diretti, 0);
  EXPECT_EQ(db.DecimaliAmbito(2).Prezzo, 4);
  EXPECT_EQ(db.DecimaliAmbito(7).Prezzo, 4);
}

TEST(DatabaseBC3, DosCodePageDatabase) {
  // Declared 850: "Cami\xA2n" is "Camión" in the DOS page.
  DatabaseBC3 db = Elabora("~V|x|FIEBDC-3/2020|p||850|\r\n~C|A|u|Cami\xA2n peque\xA4o|1|\r\n");
  EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Cami\xF3n peque\xF1o");
  // Box-drawing lines in the DOS page never become field separators.
  db = Elabora("~V|x|FIEBDC-3/2020|p||850|\r\n~C|A|u|Tabla \xB3 uno|7|010124|0|\r\n"
               "~T|A|\xDA\xC4\xC4\xBF\r\n\xB3 1 \xB4 2 \xBA\r\n\xC0\xC4\xC4\xD9 fin|\r\n");
  EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Tabla \xA6 uno");
  EXPECT_EQ(Voce(db, "A")->Prezzo[0], 7);
  EXPECT_EQ(Voce(db, "A")->Data, "01/01/24");
  EXPECT_EQ(Voce(db, "A")->DesEstesa(), "+--+\r\n\xA6 1 \xA6 2 \xA6\r\n+--+ fin");
  // UTF-8 bytes win over any declaration.
  db = Elabora("~V|x|FIEBDC-3/2020|p||850|\r\n~C|A|u|Cami\xC3\xB3n|1|\r\n");
  EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Cami\xF3n");
}

TEST(DatabaseBC3, RecordsStartAtEveryTildeAndLinesEndAtAnyLineEnd) {
  const char* const registri[] = {"~V|x|FIEBDC-3/2020|p||ANSI|", "~C|A|m|Uno|1|", "~C|B|kg|Dos|2|",
                                  "~T|B|Texto de B\x01primera\x02segunda|"};
  struct Caso {
    const char* nome;
    std::string tra;     // between records
    std::string riga;    // inside the long text
  };
  const Caso casi[] = {
      {"records on one physical line", "", "\r\n"},
      {"CR LF", "\r\n", "\r\n"},
      {"LF", "\n", "\n"},
      {"lone CR", "\r", "\r"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    std::string testo;
    for (std::string r : registri) {
      for (size_t p; (p = r.find('\x01')) != std::string::npos;) r.replace(p, 1, c.riga);
      for (size_t p; (p = r.find('\x02')) != std::string::npos;) r.replace(p, 1, c.riga);
      testo += r + c.tra;
    }
    DatabaseBC3 db = Elabora(testo);
    ASSERT_EQ(db.Cds_EP.size(), 2u);
    EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Uno");
    EXPECT_EQ(Voce(db, "A")->DesEstesa(), "");
    EXPECT_EQ(Voce(db, "B")->Prezzo[0], 2);
    EXPECT_EQ(Voce(db, "B")->DesEstesa(), "Texto de B\r\nprimera\r\nsegunda");
  }
}

// The standard has no escape for "|" in a text: a "|" inside a "~T" text
// would cut it, so the text runs to the record's last separator; what
// follows that one is no part of the record.
TEST(DatabaseBC3, ATextHoldingABarIsReadWhole) {
  const struct {
    const char* registro;
    const char* testo;
  } casi[] = {
      {"~T|A|Longitud a|b y sigue\r\ncon otra linea|\r\n", "Longitud a|b y sigue\r\ncon otra linea"},
      {"~T|A|Medida a|b entre caras\\ejes|\r\n", "Medida a|b entre caras\\ejes"},
      {"~T|A|uno|dos|tres|\r\n", "uno|dos|tres"},
      {"~T|A|Texto||\r\n", "Texto"},
      {"~T|A|Texto|  |\r\n", "Texto"},
      {"~T|A|Texto|\r\n", "Texto"},
      {"~T|A|Texto|basura\r\n", "Texto"},
      {"~T|A|NUL|\r\n", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.registro);
    DatabaseBC3 db = Elabora(std::string(kV) + "~C|A|m|Uno|1|\r\n" + c.registro + "~C|B|m|Dos|2|\r\n");
    EXPECT_EQ(Voce(db, "A")->DesEstesa(), c.testo);
  }
  // A text that goes on after its record's last separator: the standard
  // leaves that part out, and the load says so.
  const std::string oltre = "Il testo del concetto \"A\" prosegue dopo l'ultima \"|\" del suo record (\"";
  const struct {
    const char* registro;
    const char* testo;
    std::string avviso;
    bool ultimo = false;  // the file's last record
  } aperti[] = {
      {"~T|A|Longitud a|b y sigue\r\ncon otra linea\r\n", "Longitud a", oltre + "b y sigue con otra linea\"): quella parte non \xE8 letta."},
      {"~T|A|Texto|basura\r\n", "Texto", oltre + "basura\"): quella parte non \xE8 letta."},
      {"~T|A|Texto|  \r\n", "Texto", ""},
      {"~T|A|Texto sin cerrar\r\n", "Texto sin cerrar", ""},
      // At the end of the file too, where the record is closed and so no cut.
      {"~T|A|Texto|basura", "Texto", oltre + "basura\"): quella parte non \xE8 letta.", true},
      {"~T|A|Longitud a|b y sigue\r\ncon otra linea", "Longitud a",
       oltre + "b y sigue con otra linea\"): quella parte non \xE8 letta.", true},
  };
  for (const auto& c : aperti) {
    SCOPED_TRACE(c.registro);
    DatabaseBC3 db = Elabora(std::string(kV) + "~C|A|m|Uno|1|\r\n~C|B|m|Dos|2|\r\n" + c.registro +
                             (c.ultimo ? "" : "~C|X|m|Otro|3|\r\n"));
    EXPECT_EQ(Voce(db, "A")->DesEstesa(), c.testo);
    EXPECT_EQ(db.Avvisi, c.avviso.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.avviso});
  }
}

TEST(DatabaseBC3, CodePageDeclaredByTheFirstVRecordWhereverItStands) {
  const char* const prima[] = {"", "# generado por un programa\r\n", "\r\n\r\n", "# nota\r\n\r\n"};
  for (const char* p : prima) {
    SCOPED_TRACE(p);
    DatabaseBC3 db = Elabora(std::string(p) + "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A|u|Cami\xF3n|1|\r\n");
    EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Cami\xF3n");
    EXPECT_EQ(db.RegV, "~V|x|FIEBDC-3/2020|p||ANSI|");
  }
  // Without any "~V" the bytes are read in the DOS page.
  DatabaseBC3 db = Elabora("# nota\r\n~C|A|u|Cami\xA2n|1|\r\n");
  EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Cami\xF3n");
}

// A UTF-8 text holding a few bytes that are not UTF-8 (a piece pasted from a
// program writing its own code page) is read as UTF-8, each such byte in the
// code page the file declares; the load names them, with the record of the
// first. A byte-order mark says UTF-8 whatever the bytes after it.
TEST(DatabaseBC3, BytesThatAreNotUtf8InAUtf8TextAreReadInTheDeclaredPageAndNamed) {
  const std::string ansi = "~V|x|FIEBDC-3/2020|p||ANSI|\r\n";
  const std::string dos = "~V|x|FIEBDC-3/2020|p||850|\r\n";
  const std::string bom = "\xEF\xBB\xBF";
  const std::string a = "~C|A|m2|Acero \xC3\xA0 \xC3\xB1 25\xC2\xB0 m\xC2\xB2 \xE2\x82\xAC fin|12||0|\r\n"
                        "~T|A|Texto \xC3\xB1" "and\xC3\xBA|\r\n";
  // The same in Windows-1252.
  const std::string a1252 = "~C|A|m2|Acero \xE0 \xF1 25\xB0 m\xB2 \x80 fin|12||0|\r\n~T|A|Texto \xF1" "and\xFA|\r\n";
  auto avviso = [](const char* quanti, const char* record, const char* pagina) {
    return "Byte non UTF-8 in un file UTF-8: " + std::string(quanti) + ", il primo nel record \"" + record +
           "\"; ognuno \xE8 letto nella codifica dichiarata (" + pagina + ").";
  };
  struct Caso {
    const char* nome;
    std::string testo;
    const char* ridottaB;
    const char* estesaB;
    std::string avviso;
  };
  const Caso casi[] = {
      {"one byte, declared ANSI", ansi + a + "~C|B|m2|Dos con grado \xB0 suelto|7||0|\r\n", "Dos con grado \xB0 suelto", "",
       avviso("1", "~C|B", "ANSI")},
      // A file that says UTF-8 was written by a Windows program.
      {"one byte, declared UTF-8", "~V|x|FIEBDC-3/2020|p||UTF-8|\r\n" + a + "~C|B|m2|Dos con grado \xB0 suelto|7||0|\r\n",
       "Dos con grado \xB0 suelto", "", avviso("1", "~C|B", "ANSI")},
      // As many such bytes as sequences: no majority for the declared page.
      {"as many bytes as sequences", ansi + a + "~T|B|Se\xF1" "al \xE1\xE9\xED\xF3\xFA\xB0|\r\n~C|B|m2|Dos|7||0|\r\n", "Dos",
       "Se\xF1" "al \xE1\xE9\xED\xF3\xFA\xB0", avviso("7", "~T|B", "ANSI")},
      {"one byte after a byte-order mark", bom + ansi + a + "~C|B|m2|Dos con grado \xB0 suelto|7||0|\r\n",
       "Dos con grado \xB0 suelto", "", avviso("1", "~C|B", "ANSI")},
      {"one byte, declared 850", dos + a + "~C|B|m2|Dos con grado \xF8 suelto|7||0|\r\n", "Dos con grado \xB0 suelto", "",
       avviso("1", "~C|B", "850")},
      {"three bytes, the first in a text", ansi + a + "~T|B|Se\xF1" "al y \xE1ngulo|\r\n~C|B|m2|Dos \xB0|7||0|\r\n", "Dos \xB0",
       "Se\xF1" "al y \xE1ngulo", avviso("3", "~T|B", "ANSI")},
      {"a byte-order mark and no UTF-8 sequence at all", bom + ansi + a1252 + "~C|B|m2|Dos con grado \xB0 suelto|7||0|\r\n",
       "Dos con grado \xB0 suelto", "", avviso("8", "~C|A", "ANSI")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseBC3 db = Elabora(c.testo);
    ASSERT_NE(Voce(db, "A"), nullptr);
    ASSERT_NE(Voce(db, "B"), nullptr);
    EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Acero \xE0 \xF1 25\xB0 m\xB2 \x80 fin");
    EXPECT_EQ(Voce(db, "A")->DesEstesa(), "Texto \xF1" "and\xFA");
    EXPECT_EQ(Voce(db, "B")->DesRidotta(), c.ridottaB);
    EXPECT_EQ(Voce(db, "B")->DesEstesa(), c.estesaB);
    EXPECT_EQ(db.Avvisi, std::vector<std::string>{c.avviso});
  }
}

// The "~V" record's code page: "1252" and its other names are what "ANSI"
// means, the DOS page's names what "850" means; a file that says UTF-8 and
// is not is read in ANSI, and said; any other value the format does not know
// is read as 850, and said.
TEST(DatabaseBC3, TheDeclaredCodePageNamesWindows1252OrIsSaidWhenUnknown) {
  const std::string dos = "Cami\xA2n peque\xA4o", ansi = "Cami\xF3n peque\xF1o";
  auto ignota = [](const char* valore) {
    return "La codifica \"" + std::string(valore) +
           "\" dichiarata nel record \"~V\" non \xE8 tra quelle del formato (850, 437, ANSI): il file \xE8 letto in 850.";
  };
  auto nonUtf8 = [](const char* valore) {
    return "La codifica \"" + std::string(valore) +
           "\" dichiarata nel record \"~V\" \xE8 UTF-8, ma i byte del file non lo sono: il file \xE8 letto in ANSI "
           "(Windows-1252).";
  };
  struct Caso {
    const char* valore;
    std::string riassunto;  // "Camión pequeño" in the page the file is read in
    std::string avviso;
  };
  const Caso casi[] = {
      {"1252", ansi, ""},
      {"CP1252", ansi, ""},
      {" windows-1252 ", ansi, ""},
      {"Windows-1252", ansi, ""},
      {"WINDOWS1252", ansi, ""},
      {" win1252 ", ansi, ""},
      {"CP850", dos, ""},
      {" cp437 ", dos, ""},
      {"IBM850", dos, ""},
      {"ibm437", dos, ""},
      {"8859-15", dos, ignota("8859-15")},
      {" XYZ ", dos, ignota("XYZ")},
      {"UTF-8", ansi, nonUtf8("UTF-8")},
      {" utf8 ", ansi, nonUtf8("utf8")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.valore);
    DatabaseBC3 db = Elabora("~V|x|FIEBDC-3/2020|p||" + std::string(c.valore) + "|\r\n~C|A|u|" + c.riassunto + "|1|\r\n");
    EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Cami\xF3n peque\xF1o");
    EXPECT_EQ(db.Avvisi, c.avviso.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.avviso});
  }
  // The bytes of a UTF-8 text decide, and a text of ASCII alone reads the
  // same in any page: neither names its declaration.
  for (const char* valore : {"UTF-8", "XYZ"}) {
    SCOPED_TRACE(valore);
    const std::string v = "~V|x|FIEBDC-3/2020|p||" + std::string(valore) + "|\r\n";
    DatabaseBC3 db = Elabora(v + "~C|A|u|Cami\xC3\xB3n|1|\r\n");
    EXPECT_EQ(Voce(db, "A")->DesRidotta(), "Cami\xF3n");
    EXPECT_TRUE(db.Avvisi.empty());
    EXPECT_TRUE(Elabora(v + "~C|A|u|Camion|1|\r\n").Avvisi.empty());
  }
}

// A text read in its declared page because its bytes that are not UTF-8
// outnumber its UTF-8 sequences: the sequences are named (each reads as the
// characters of its bytes), with both counts over the whole text and the
// record of the first sequence. A text in a code page with no sequence at
// all, as most are, says nothing.
TEST(DatabaseBC3, Utf8SequencesInATextReadInItsDeclaredPageAreNamed) {
  auto avviso = [](const char* sequenze, const char* record, const char* pagina, const char* spuri) {
    return "Sequenze UTF-8 in un file letto in " + std::string(pagina) + ", perch\xE9 ha pi\xF9 byte non UTF-8: " +
           sequenze + ", la prima nel record \"" + record + "\"; byte non UTF-8: " + spuri +
           ". Ogni sequenza resta come i caratteri dei suoi byte in " + pagina + ".";
  };
  struct Caso {
    const char* nome;
    std::string testo;
    const char* ridotta1;
    const char* ridotta2;
    std::vector<std::string> avvisi;
  };
  const std::string ansi = "~V|x|FIEBDC-3/2020|p||ANSI|\r\n";
  const std::string dos = "~V|x|FIEBDC-3/2020|p||850|\r\n";
  const Caso casi[] = {
      {"two bytes to one sequence", ansi + "~C|P1|m2|Uno \xF1 \xF1|7||0|\r\n~C|P2|m2|Dos \xC3\xA9|8||0|\r\n", "Uno \xF1 \xF1",
       "Dos \xC3\xA9", {avviso("1", "~C|P2", "ANSI", "2")}},
      {"declared 850", dos + "~C|P1|m2|Uno \xA4 \xA4|7||0|\r\n~C|P2|m2|Dos \xC3\xA9|8||0|\r\n", "Uno \xF1 \xF1", "Dos \xA6\xAE",
       {avviso("1", "~C|P2", "850", "2")}},
      // The reading gives up on UTF-8 early; the sequences after that point
      // are counted all the same.
      {"the first sequence after the reading gave up",
       ansi + "~C|P1|m2|A\xF1o \xE1\xE9\xED\xF3\xFA\xFC\xBA|7||0|\r\n~C|P2|m2|Dos \xC3\xA9 \xC3\xB1|8||0|\r\n"
              "~T|P2|Texto \xF1|\r\n",
       "A\xF1o \xE1\xE9\xED\xF3\xFA\xFC\xBA", "Dos \xC3\xA9 \xC3\xB1", {avviso("2", "~C|P2", "ANSI", "9")}},
      {"declared UTF-8", "~V|x|FIEBDC-3/2020|p||UTF-8|\r\n~C|P1|m2|Uno \xF1 \xF1|7||0|\r\n~C|P2|m2|Dos \xC3\xA9|8||0|\r\n",
       "Uno \xF1 \xF1", "Dos \xC3\xA9",
       {"La codifica \"UTF-8\" dichiarata nel record \"~V\" \xE8 UTF-8, ma i byte del file non lo sono: il file \xE8 letto in "
        "ANSI (Windows-1252).",
        avviso("1", "~C|P2", "ANSI", "2")}},
      {"Windows-1252 alone", ansi + "~C|P1|m2|A\xF1o \xE1\xE9\xED\xF3\xFA\xFC\xBA|7||0|\r\n~C|P2|m2|Dos \xE9|8||0|\r\n",
       "A\xF1o \xE1\xE9\xED\xF3\xFA\xFC\xBA", "Dos \xE9", {}},
      {"850 alone", dos + "~C|P1|m2|A\xA4o \xA0\x82\xA1\xA2\xA3\x81\xA7|7||0|\r\n~C|P2|m2|Dos \x82|8||0|\r\n",
       "A\xF1o \xE1\xE9\xED\xF3\xFA\xFC\xBA", "Dos \xE9", {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseBC3 db = Elabora(c.testo);
    ASSERT_NE(Voce(db, "P1"), nullptr);
    ASSERT_NE(Voce(db, "P2"), nullptr);
    EXPECT_EQ(Voce(db, "P1")->DesRidotta(), c.ridotta1);
    EXPECT_EQ(Voce(db, "P2")->DesRidotta(), c.ridotta2);
    EXPECT_EQ(db.Avvisi, c.avvisi);
  }
}

// A price that is no finite number never stops the load nor shows as an
// infinity: its concept is priced 0 and the load names it, once; every
// other concept loads as the file gives it.
TEST(DatabaseBC3, APriceThatIsNoNumberIsZeroWithAWarning) {
  struct Caso {
    const char* righe;
    const char* codice;
    const char* avviso;
  } casi[] = {
      {"~C|A|u|x|1E400|\r\n", "A", "Il prezzo \"1E400\" del concetto \"A\" non \xE8 un numero: il concetto vale 0."},
      {"~C|B|u|x|-1e999\r\n|\r\n", "B", "Il prezzo \"-1e999\" del concetto \"B\" non \xE8 un numero: il concetto vale 0."},
      {"~C|C|u|Precio malo|doce|010124|x|\r\n", "C",
       "Il prezzo \"doce\" del concetto \"C\" non \xE8 un numero: il concetto vale 0."},
      {"~C|D|u|x|nan|\r\n", "D", "Il prezzo \"nan\" del concetto \"D\" non \xE8 un numero: il concetto vale 0."},
      {"~C|E|u|x|1.234,5|\r\n", "E", "Il prezzo \"1.234,5\" del concetto \"E\" non \xE8 un numero: il concetto vale 0."},
      // A "|" inside a summary ends it: the rest is read as the price.
      {"~C|F|m|Resumen con | barra|4|\r\n", "F",
       "Il prezzo \"barra\" del concetto \"F\" non \xE8 un numero: il concetto vale 0."},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.righe);
    DatabaseBC3 db = Elabora(std::string(kV) + "~C|OK|u|x|3|\r\n" + c.righe + "~C|OK2|u|x|4,5|\r\n");
    ASSERT_NE(Voce(db, c.codice), nullptr);
    EXPECT_EQ(Voce(db, c.codice)->Prezzo[0], 0);
    EXPECT_EQ(Voce(db, "OK")->Prezzo[0], 3);
    EXPECT_EQ(Voce(db, "OK2")->Prezzo[0], 4.5);
    EXPECT_EQ(db.Avvisi, std::vector<std::string>{c.avviso});
  }
  // In a line of several scopes, the sub-field of each chosen scope: one
  // warning for the concept however many of its prices are wrong.
  DatabaseBC3 db = Elabora("~V|x|FIEBDC-3/2020|p|Cab\\S1\\S2\\|ANSI|\r\n~C|A|u|x|1E400\\abc\\|\r\n~C|B|u|x|1\\2|\r\n");
  EXPECT_EQ(Voce(db, "A")->Prezzo, (std::array<double, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(Voce(db, "B")->Prezzo, (std::array<double, 5>{1, 2, 0, 0, 0}));
  EXPECT_EQ(db.Avvisi, std::vector<std::string>{"Il prezzo \"1E400\" del concetto \"A\" non \xE8 un numero: il concetto vale 0."});
  // The same price in a scope that is not chosen is not read.
  db = Elabora("~V|x|FIEBDC-3/2020|p|Cab\\S1\\S2\\|ANSI|\r\n~C|A|u|x|2.5\\1E400\\|\r\n",
               [](const std::vector<std::string>&, const std::vector<int>&) {
                 return std::optional<std::vector<int>>(std::vector<int>{1});
               });
  EXPECT_EQ(Voce(db, "A")->Prezzo[0], 2.5);
  EXPECT_TRUE(db.Avvisi.empty());
}

// A concept with fewer prices than the "~V" record has scopes: the scopes
// past its last price take that price; an empty price between two is 0.
TEST(DatabaseBC3, ScopesPastTheLastPriceTakeIt) {
  const std::string testo =
      "~V|x|FIEBDC-3/2020|p|Cab\\S1\\S2\\S3\\|ANSI|\r\n"
      "~C|A|u|x|1\\2\\|\r\n~C|B|u|x|7\\8|\r\n~C|C|u|x|5|\r\n~C|D|u|x|4\\\\6\\|\r\n";
  DatabaseBC3 db = Elabora(testo);
  EXPECT_EQ(Voce(db, "A")->Prezzo, (std::array<double, 5>{1, 2, 2, 0, 0}));
  EXPECT_EQ(Voce(db, "B")->Prezzo, (std::array<double, 5>{7, 8, 8, 0, 0}));
  EXPECT_EQ(Voce(db, "C")->Prezzo, (std::array<double, 5>{5, 5, 5, 5, 5}));
  EXPECT_EQ(Voce(db, "D")->Prezzo, (std::array<double, 5>{4, 0, 6, 0, 0}));
  db = Elabora(testo, [](const auto&, const auto&) { return std::optional<std::vector<int>>(std::vector<int>{3, 1}); });
  EXPECT_EQ(Voce(db, "A")->Prezzo, (std::array<double, 5>{2, 1, 0, 0, 0}));
  EXPECT_TRUE(db.Avvisi.empty());
}

// Whatever a file holds up to where it was cut, it loads.
TEST(DatabaseBC3, EveryPrefixOfADatabaseLoads) {
  const std::string testo = std::string("~V|Prueba|FIEBDC-3/2020|test|Ambitos\\A\\B\\|ANSI|\r\n") +
                            "~K|\\3\\4\\5\\6\\7\\3\\EUR\\|\r\n"
                            "~C|R##||Obra|\r\n~C|C1#||Cap\xEDtulo|\r\n"
                            "~C|A|m2|Partida|10\\20\\|010124|0|\r\n"
                            "~C|ABCDEF$|m|Familia||\r\n"
                            "~P|ABCDEF$|\\C\\ Elija \\\r\n%A = 1 # x\r\nMAT01 : 2.5\r\nMAT02 : 1\r\n|\r\n"
                            "~D|R##|C1#\\1\\1\\|\r\n~D|C1#|A\\1\\1\\|\r\n"
                            "~T|A|Texto largo\r\nde la partida|\r\n";
  for (size_t n = 0; n <= testo.size(); ++n) {
    DatabaseBC3 db = Elabora(testo.substr(0, n));
    for (const auto& k : db.Concetti) EXPECT_EQ(db.CercaConcetto(k.Codice), &k) << n;
  }
}

// Records are read in file order: a later "~C" of a code replaces the
// fields it gives (an empty field gives nothing), a later "~D" of a concept
// replaces its decomposition.
TEST(DatabaseBC3, ALaterRecordOfACodeReplacesWhatItGives) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|DUP|m2|Primer resumen|10|010124|1|\r\n"
                           "~C|DUP||Segundo resumen||\r\n"
                           "~C|DUP2|m2|Resumen A|10|\r\n"
                           "~C|P2|u|Dos D|0|\r\n"
                           "~C|DUP2|kg|Resumen B|20|020224|\r\n"
                           "~D|P2|DUP\\\\1\\|\r\n"
                           "~D|P2|DUP2\\\\1\\|\r\n"
                           "~C|FAMILI$|m|Familia uno|\r\n~C|FAMILI$|m3||\r\n");
  ASSERT_NE(Voce(db, "DUP"), nullptr);
  EXPECT_EQ(Voce(db, "DUP")->UnMisura(), "m2");
  EXPECT_EQ(Voce(db, "DUP")->DesRidotta(), "Segundo resumen");
  EXPECT_EQ(Voce(db, "DUP")->Prezzo[0], 10);
  EXPECT_EQ(Voce(db, "DUP")->Data, "01/01/24");
  EXPECT_EQ(Voce(db, "DUP2")->UnMisura(), "kg");
  EXPECT_EQ(Voce(db, "DUP2")->DesRidotta(), "Resumen B");
  EXPECT_EQ(Voce(db, "DUP2")->Prezzo[0], 20);
  EXPECT_EQ(Voce(db, "DUP2")->Data, "02/02/24");
  EXPECT_EQ(Voce(db, "FAMILI$")->UnMisura(), "m3");
  EXPECT_EQ(Voce(db, "FAMILI$")->DesRidotta(), "Familia uno");
  const RegistroD* d = db.Decomposizione(*Voce(db, "P2")->Origine);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Testo, "~D|P2|DUP2\\\\1\\|");
  EXPECT_EQ(db.Cds_EP.size(), 4u);
}

// Texts and added rows read in sequence: a later "~T" replaces the text
// (one with no text gives nothing), "NUL" empties a field, "~Y" rows follow
// those of the decomposition or make one.
TEST(DatabaseBC3, LaterTextsNulFieldsAndAddedRows) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|T4|u|Texto en dos registros|1|\r\n~T|T4|Primero|\r\n~T|T4|Segundo|\r\n~T|T4||\r\n"
                           "~T|HUERFANO|Sin concepto|\r\n"
                           "~C|MAT06|u|Primero|5|\r\n~C|MAT06||NUL||\r\n~T|MAT06|Texto viejo|\r\n~T|MAT06|NUL|\r\n"
                           "~C|P14|u|Con Y|\r\n~D|P14|MAT01\\\\1\\|\r\n~Y|P14|MAT09\\\\2\\|\r\n~Y|P14|MAT06\\\\3|\r\n"
                           "~C|P15|u|Y sin D|\r\n~Y|P15|MAT01\\\\2\\|\r\n"
                           "~C|MAT01|u|Uno|3|\r\n~C|MAT09|u|Nueve|5|\r\n");
  EXPECT_EQ(Voce(db, "T4")->DesEstesa(), "Segundo");
  EXPECT_EQ(Voce(db, "MAT06")->DesRidotta(), "");
  EXPECT_EQ(Voce(db, "MAT06")->Prezzo[0], 5);
  EXPECT_EQ(Voce(db, "MAT06")->DesEstesa(), "");
  const RegistroD* d = db.Decomposizione(*Voce(db, "P14")->Origine);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Testo, "~D|P14|MAT01\\\\1\\MAT09\\\\2\\MAT06\\\\3|");
  d = db.Decomposizione(*Voce(db, "P15")->Origine);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Testo, "~D|P15|MAT01\\\\2\\|");
  // Every concept still finds its own decomposition.
  for (const auto& k : db.Concetti)
    if (const RegistroD* x = db.Decomposizione(k)) EXPECT_EQ(x->Chiave, k.Codice);
}

// A "~C" record whose last field lacks its closing "|" keeps that field.
TEST(DatabaseBC3, TheLastFieldOfAnUnclosedRecordIsKept) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|M3|u|Precio sin cierre|6\r\n"
                           "~C|M4|u|Resumen sin cierre\r\n"
                           "~C|M5|u|Resumen en dos\r\nlineas|7|010124\r\n"
                           "~C|M6|u|Cerrado|8|\r\n");
  ASSERT_NE(Voce(db, "M3"), nullptr);
  EXPECT_EQ(Voce(db, "M3")->Prezzo[0], 6);
  ASSERT_NE(Voce(db, "M4"), nullptr);
  EXPECT_EQ(Voce(db, "M4")->DesRidotta(), "Resumen sin cierre");
  ASSERT_NE(Voce(db, "M5"), nullptr);
  EXPECT_EQ(Voce(db, "M5")->Prezzo[0], 7);
  EXPECT_EQ(Voce(db, "M5")->Data, "01/01/24");
  EXPECT_EQ(Voce(db, "M6")->Prezzo[0], 8);
  EXPECT_TRUE(db.Avvisi.empty());
}

// Chapter codes end in "#" or "##"; a "#" inside a code joins an entity's
// code to a concept's, and the concept is an item.
TEST(DatabaseBC3, ACodeWithAHashInsideIsAnItem) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|R##||Obra|\r\n~C|C1#||Cap\xEDtulo|\r\n"
                           "~C|A#B|u|Codigo entidad#concepto|4|\r\n~D|C1#|A#B\\1\\1\\|\r\n");
  ASSERT_NE(Voce(db, "A#B"), nullptr);
  EXPECT_EQ(Voce(db, "A#B")->Prezzo[0], 4);
  EXPECT_EQ(Voce(db, "C1#"), nullptr);
  EXPECT_EQ(Voce(db, "R##"), nullptr);
  EXPECT_EQ(db.Cds_EP.size(), 1u);
}

// A "~C" record without a code makes no concept: when it holds anything,
// the load names it; a bare one is passed over.
TEST(DatabaseBC3, ARecordWithoutCodeThatHoldsSomethingIsNamed) {
  DatabaseBC3 db = Elabora(std::string(kV) + "~C||u|Sin codigo|3|\r\n~C|\r\n~C|||\r\n~C|A|u|x|2|\r\n");
  EXPECT_EQ(db.Cds_EP.size(), 1u);
  EXPECT_EQ(db.Avvisi, std::vector<std::string>{"Il record \"~C||u|Sin codigo|3|\" non ha codice: il concetto non si pu\xF2 mostrare."});
}

// A record of a type the format does not have that names a code (a
// lower-case "~c" with a price, "~Z") is named with its type; the records
// of the format's types and an unknown record without a code say nothing.
TEST(DatabaseBC3, ARecordOfAnUnknownTypeThatNamesACodeIsNamed) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|R1|u|Uno|6|\r\n~Z|R2|registro desconocido|\r\n~c|R3|u|minuscula|9|\r\n~Z||\r\n"
                           "~L||Pliego|\r\n~A|R1|clave|\r\n~X|R1|dato\\1\\|\r\n~I|R1|http://a|\r\n");
  EXPECT_EQ(db.Avvisi, (std::vector<std::string>{
                           "Il record \"~Z|R2|registro desconocido|\" \xE8 di un tipo sconosciuto (\"~Z\") ed \xE8 ignorato.",
                           "Il record \"~c|R3|u|minuscula|9|\" \xE8 di un tipo sconosciuto (\"~c\") ed \xE8 ignorato.",
                       }));
  EXPECT_EQ(db.Cds_EP.size(), 1u);
}

// A record is what lies between a "~" that opens it and the next: a "~"
// inside a text is part of it; blanks and line ends before a separator are
// no part of the field; the empty lines of a long text are kept.
TEST(DatabaseBC3, TextsKeepWhatTheRecordHolds) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~C|R##||Obra |\r\n~D|R##|A\\\\1\\|\r\n"
                           "~C|A|m2 |Resumen con blanco  |1|\r\n"
                           "~T|A|Primera l\xEDnea.\r\n\r\nTercera; con ~ tilde, con \"comillas\".\r\nFin \r\n|\r\n"
                           "~C|B|\t|Uno|2|\r\n"
                           "~T|B|Texto | con barra|\r\n");
  const VoceEP* a = Voce(db, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->UnMisura(), "m2");
  EXPECT_EQ(a->DesRidotta(), "Resumen con blanco");
  EXPECT_EQ(a->Prezzo[0], 1);
  EXPECT_EQ(a->DesEstesa(), "Primera l\xEDnea.\r\n\r\nTercera; con ~ tilde, con \"comillas\".\r\nFin");
  const VoceEP* b = Voce(db, "B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->UnMisura(), "");
  EXPECT_EQ(b->DesRidotta(), "Uno");
  EXPECT_EQ(b->DesEstesa(), "Texto | con barra");
  EXPECT_EQ(db.Cds_EP.size(), 2u);
  ASSERT_NE(Capitolo(db, "R##", "-1"), nullptr);
  EXPECT_EQ(Capitolo(db, "R##", "-1")->Descrizione, "[R##] Obra");
  // A line that opens with a statement of a parametric description is text
  // here: the summary keeps its price, the text its lines.
  db = Elabora(std::string(kV) + "~C|M|u|Resumen partido\r\n:: segunda linea|5|\r\n~T|M|Linea uno\r\n\\T\\ dos\r\n~ tres|\r\n");
  ASSERT_NE(Voce(db, "M"), nullptr);
  EXPECT_EQ(Voce(db, "M")->Prezzo[0], 5);
  EXPECT_EQ(Voce(db, "M")->DesRidotta(), "Resumen partido\r\n:: segunda linea");
  EXPECT_EQ(Voce(db, "M")->DesEstesa(), "Linea uno\r\n\\T\\ dos\r\n~ tres");
}

// A "~C" code field listing several codes: each finds the one concept, the
// records keyed by any of them are its records, and the concept is shown
// by its first code.
TEST(DatabaseBC3, EverySynonymFindsItsConcept) {
  DatabaseBC3 db = Elabora(std::string(kV) +
                           "~T|CODB|Texto del concepto|\r\n"
                           "~C|CODA\\CODB\\ CODC \\|u|Sinonimos|7|\r\n"
                           "~C|COMP\\COMPS|u|Compuesto|0|\r\n"
                           "~D|COMPS|CODC\\\\2\\|\r\n"
                           "~C|codc|u|Otro concepto|3|\r\n");
  const Concetto* a = db.CercaConcetto("CODA");
  ASSERT_NE(a, nullptr);
  for (const char* s : {"CODB", "CODC", " CODB "}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(db.CercaConcetto(s), a);
    EXPECT_EQ(db.CercaCodice(s), a);
  }
  // A code of its own wins over a synonym that differs in letter case.
  ASSERT_NE(db.CercaCodice("codc"), nullptr);
  EXPECT_EQ(db.CercaCodice("codc")->Riassunto, "Otro concepto");
  EXPECT_EQ(db.CercaCodice("codb"), a);
  EXPECT_EQ(a->TestoEsteso(), "Texto del concepto");
  EXPECT_EQ(Voce(db, "CODB"), nullptr);
  ASSERT_NE(Voce(db, "CODA"), nullptr);
  EXPECT_EQ(Voce(db, "CODA")->Prezzo[0], 7);
  const Concetto* comp = db.CercaConcetto("COMPS");
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(comp->Codice, "COMP");
  ASSERT_NE(db.Decomposizione(*comp), nullptr);
  EXPECT_EQ(db.SinonimiDi("CODA"), (std::vector<std::string_view>{"CODB", "CODC"}));
}

// The lines of a database whose "~C" lines list synonyms are read again once
// the records are keyed by their codes: the step's progress still ends at
// its total, and the records are read once.
TEST(DatabaseBC3, ProgressOfADatabaseWithSynonymsStaysWithinItsTotal) {
  std::string conSinonimi = std::string(kV) + "~C|CODA\\CODB|u|Sinonimos|7|\r\n~K|\\3\\3\\3\\3\\3\\3\\3\\EUR\\|\r\n";
  for (int i = 0; i < 40; ++i) {
    const std::string r = "~C|R" + std::to_string(i) + "|u|Recurso|1|\r\n~D|CODB|R" + std::to_string(i) + "\\1\\1\\|\r\n";
    conSinonimi += r;
  }
  std::vector<std::pair<size_t, size_t>> fuori;
  ControlloCaricamento c;
  c.progresso = [&](std::string_view fase, size_t fatto, size_t totale) {
    if (fase == "Riorganizza Dati" && fatto > totale) fuori.emplace_back(fatto, totale);
  };
  DatabaseBC3 db = ElaboraBC3(conSinonimi, {}, c);
  EXPECT_TRUE(fuori.empty()) << fuori.size() << " reports past the total, the first " << fuori.front().first << " of "
                             << fuori.front().second;
  const Concetto* a = db.CercaConcetto("CODB");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Codice, "CODA");
  ASSERT_NE(db.Decomposizione(*a), nullptr);
  EXPECT_EQ(db.Decomposizione(*a)->Chiave, "CODA");
  EXPECT_EQ(db.RegK.size(), 1u);
  // A decomposition that a later record of its code replaced: the last one.
  EXPECT_EQ(db.Decomposizione(*a)->Testo, "~D|CODA|R39\\1\\1\\|");
}

namespace {

// The whole loaded database as one text: every concept with its fields,
// decomposition and records, every "~D" record in its order, the scopes and
// decimals, the item table, the chapter tree and the warnings.
std::string TuttoIlDatabase(const DatabaseBC3& db) {
  std::string t;
  auto campo = [&](std::string_view s) {
    t += std::to_string(s.size());
    t += ':';
    t += s;
  };
  for (const Concetto& k : db.Concetti) {
    t += "C";
    for (std::string_view s : {k.Codice, k.Unita, k.Riassunto, k.Prezzo, k.Data, k.Tipo, k.Parametrica}) campo(s);
    t += "D" + std::to_string(k.IndiceD);
    for (const RegistroBC3& r : k.Registri) {
      t += r.Tag;
      campo(r.Testo);
    }
    t += '\n';
  }
  for (const RegistroD& d : db.RegD) {
    t += "D";
    campo(d.Chiave);
    campo(d.Testo);
  }
  t += "V";
  campo(db.RegV);
  for (const std::string& k : db.RegK) campo(k);
  for (const std::string& e : db.EtichetteAmbiti) campo(e);
  for (const AmbitoPrezzo& a : db.AmbitiPrezzo) campo(a.Nome + "=" + std::to_string(a.Indice));
  for (int i : db.IndiciPrezzi) t += std::to_string(i) + ",";
  t += std::to_string(db.DecimaliPrezzo) + "," + std::to_string(db.DecimaliRendimento) + "," +
       std::to_string(db.DecimaliImporto) + "," + std::to_string(db.DecimaliFattore) + "," +
       std::to_string(db.DecimaliSemplici) + "," + std::to_string(db.DecimaliComposti) + "\n";
  for (const auto& [sinonimo, codice] : db.Sinonimi) {
    t += "S";
    campo(sinonimo);
    campo(codice);
  }
  for (const VoceEP& v : db.Cds_EP) {
    t += "E";
    campo(v.Tariffa());
    t += v.IsPar ? "P" : "-";
    for (double p : v.Prezzo) {
      char b[40];
      std::snprintf(b, sizeof b, "%.17g,", p);
      t += b;
    }
    campo(v.Data);
    t += v.Tipo ? std::to_string(*v.Tipo) : "none";
    campo(v.CodCap);
    t += '\n';
  }
  for (const CapitoloBC3& c : db.CDS_Capitoli) {
    t += "K";
    campo(c.ID);
    campo(c.ID_Parent);
    campo(c.Descrizione);
    t += std::to_string(c.IdxCap) + "\n";
  }
  for (const std::string& a : db.Avvisi) campo(a);
  t += std::to_string(db.AvvisiRecord);
  return t;
}

}  // namespace

// Each loaded database whole, hashed against the digest of the load as it
// stands: any change in what a load makes (concepts, their records and
// decompositions, the order of the "~D" records, items, chapters, synonyms,
// decimal counts, warnings)
// shows here. The inline source holds what real files seldom do together:
// records before their concept and written without the chapter marks, tags
// met twice, a parametric record without its "~C", a code written twice,
// synonyms, a "~M" record, price scopes.
TEST(DatabaseBC3, LoadedDatabasesMatchTheirDigests) {
  const std::string inline_ = std::string("~V|Prueba|FIEBDC-3/2020|test|Precios\\Uno\\Dos\\|ANSI|\r\n") +
                              "~K|\\2\\3\\3\\2\\2\\2\\2\\EUR\\|\r\n"
                              "~T|B|Texto antes del concepto|\r\n"
                              "~D|R|C1#\\1\\1\\C2\\1\\1\\|\r\n"
                              "~C|R##||Obra|0|\r\n~C|C1#||Cap\xEDtulo uno|\r\n~C|C2#||Cap\xEDtulo dos|\r\n"
                              "~D|C1#|A\\1\\2\\B\\1\\1\\|\r\n~D|C2|C21#\\1\\1\\ABCDEF$\\1\\1\\|\r\n"
                              "~C|C21#||Subcap\xEDtulo|\r\n~D|C21#|A\\1\\1\\|\r\n"
                              "~C|a|m2|Partida a min\xFAscula|3\\4|010124|0|\r\n"
                              "~C|A\\SINONIMO|m2|Partida|12,5\\13|260713|0|\r\n~D|A|B\\1\\2\\|\r\n~D|A|B\\1\\9\\|\r\n"
                              "~T|A|Texto largo|\r\n~T|A|Otro texto|\r\n~Y|A|B\\|\r\n~M|C1#\\A|1\\|5|\r\n"
                              "~C|B|kg|Material|1.25|0101|3|\r\n~C|B|t|Repetido|9|\r\n~L|A|pliego|\r\n"
                              "~P|ABCDEF$|\\Espesor\\fino\\grueso\\\r\nB:1.5\r\n|\r\n";
  OpzioniCaricamentoBC3 o;
  o.usaCache = false;
  struct Caso {
    std::string nome;
    std::function<DatabaseBC3()> carica;
    std::string digest;
  };
  auto fixture = [&](const char* nome) {
    return [&o, nome] { return CaricatoreBC3(o).Carica(tarivox::test::FixtureCondivisa(std::string("bc3/") + nome)); };
  };
  const Caso casi[] = {
      {"inline", [&] { return Elabora(inline_); }, "993400510be1ba10"},
      {"disid_testfull.bc3", fixture("disid_testfull.bc3"), "ba99d6112db6fcb7"},
      {"pycost_pp.bc3", fixture("pycost_pp.bc3"), "d228cfd04bd39276"},
      {"pycost_puebla-oc.bc3", fixture("pycost_puebla-oc.bc3"), "c206cdd76b539a15"},
      {"pycost_test_file_05.bc3", fixture("pycost_test_file_05.bc3"), "dd38bfc6c22ba5c8"},
      {"pycost_test_file_06.bc3", fixture("pycost_test_file_06.bc3"), "49f8c5904dc26856"},
      {"pycost_test_file_11.bc3", fixture("pycost_test_file_11.bc3"), "1ce1b8b292f1dd9c"},
      {"frammenti.bc3", [&] { return CaricatoreBC3(o).Carica(std::string(TARIVOX_TEST_DATA) + "/data/frammenti.bc3"); }, "9dd7f0ece73599d4"},
  };
  for (const Caso& c : casi) {
    DatabaseBC3 db = c.carica();
    EXPECT_EQ(tarivox::test::Digest(TuttoIlDatabase(db)), c.digest) << c.nome;
  }
}

// The load notes, as it reads the records, which decompositions may be
// chapters' (a parent written with "#", or a chapter's code without its
// marks; none with "%" or "$"), so that the chapter walk reads only those.
// The walk over every concept and record, as for a database made
// otherwise, gives the same rows.
TEST(DatabaseBC3, ChapterRowsTheSameWithoutWhatTheLoadNoted) {
  const std::string inline_ = std::string(kV) +
                              "~D|R|C1#\\1\\1\\C2\\1\\1\\|\r\n~D|%C|X\\1\\1\\|\r\n~D|FAM$|C1\\1\\1\\|\r\n"
                              "~C|R##||Obra|\r\n~C|C1#||Uno|\r\n~C|C2##||Dos, una ra\xEDz escrita como cap\xEDtulo|\r\n"
                              "~C|c3#||Tres|\r\n~C|FAM$|u|Familia|\r\n~C|%C|%|Costes|\r\n~C|X|u|Partida|1|\r\n"
                              "~D|C1|X\\1\\1\\c3\\1\\1\\C3\\1\\1\\|\r\n~D|C2|C1\\1\\1\\|\r\n~D|c3#|X\\1\\1\\%\\1\\1\\|\r\n"
                              "~D|A#B|X\\1\\1\\|\r\n~D|C2##|R\\1\\1\\|\r\n";
  OpzioniCaricamentoBC3 o;
  o.usaCache = false;
  std::vector<std::pair<std::string, DatabaseBC3>> basi;
  basi.emplace_back("inline", Elabora(inline_));
  for (const char* f : {"disid_testfull.bc3", "pycost_puebla-oc.bc3", "pycost_test_file_05.bc3"})
    basi.emplace_back(f, CaricatoreBC3(o).Carica(tarivox::test::FixtureCondivisa(std::string("bc3/") + f)));
  auto righe = [](const DatabaseBC3& db) {
    std::string t;
    for (const auto& c : db.CDS_Capitoli) t += c.ID + "<" + c.ID_Parent + ":" + std::to_string(c.IdxCap) + " " + c.Descrizione + "\n";
    return t;
  };
  for (auto& [nome, db] : basi) {
    SCOPED_TRACE(nome);
    ASSERT_TRUE(db.PerCapitoli.has_value());
    EXPECT_FALSE(db.CDS_Capitoli.empty());
    const std::string noteDelCaricamento = righe(db);
    db.PerCapitoli.reset();
    db.CaricaCapitoli(ControlloCaricamento{});
    db.NumeraCapitoli();
    EXPECT_EQ(righe(db), noteDelCaricamento);
  }
  // "R" is R##, "C2" is C2## (whose last decomposition, keyed "C2##", lists
  // R: the tree comes back on itself there and is cut), "c3" and "C3" are
  // both c3#.
  EXPECT_EQ(righe(basi[0].second),
            "c3#<C1#:0 [c3#] Tres\nc3#<C1#:0 [c3#] Tres\nC2##<-1:1 [C2##] Dos, una ra\xEDz escrita como cap\xEDtulo\n"
            "R##<C2##:1 [R##] Obra\nR##<-1:2 [R##] Obra\nC1#<R##:1 [C1#] Uno\n");
}

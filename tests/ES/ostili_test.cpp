// Parametric families written to make the interpreter run away: each ends
// quickly with an error naming what could not be resolved, or with the
// right answer when the statements are sound after all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ES/bc3frammenti.h"
#include "ES/bc3interprete.h"
#include "ES/bc3loader.h"
#include "Platform/tarivoxerror.h"
#include "support/testsupport.h"

using namespace tarivox;

namespace {

const char* const kV = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n";

DatabaseBC3 Elabora(const std::string& testo) { return ElaboraBC3(std::string(kV) + testo, {}, ControlloCaricamento{}); }

// A family of one parameter with these statements and one component.
std::string Famiglia(const std::string& statement) {
  return "~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|\\Tipo\\uno\\dos\\\r\n" + statement + "MAT01:1\r\n|\r\n~C|MAT01|kg|Cemento|10|\r\n";
}

// The error a call ends with ("" when it ends without one).
template <class F>
std::string ErroreDi(F&& f) {
  try {
    f();
  } catch (const TarivoxError& e) {
    return e.Messaggio();
  }
  return {};
}

}  // namespace

TEST(OstiliBC3, TextsThatReferToThemselvesOrGrowWithoutEnd) {
  struct Caso {
    const char* nome;
    const char* statement;
    const char* errore;
  } casi[] = {
      {"doubles itself", "$G=$G$G\r\n\\TEXTO\\$G\\\r\n",
       "Riga \"\\TEXTO\\$G\\\": La definizione di \"$G\" rimanda a se stessa: la voce parametrica non si pu\xF2 risolvere."},
      {"a text around itself", "$G=\"a\"+$G\r\n\\TEXTO\\$G\\\r\n",
       "Riga \"\\TEXTO\\$G\\\": La definizione di \"$G\" rimanda a se stessa: la voce parametrica non si pu\xF2 risolvere."},
      {"two texts joined to each other", "$G=\"a\"+$H\r\n$H=\"b\"+$G\r\n\\TEXTO\\$G\\\r\n",
       "Riga \"\\TEXTO\\$G\\\": La definizione di \"$G\" rimanda a se stessa: la voce parametrica non si pu\xF2 risolvere."},
      // Neither refers to itself, but each round doubles the text.
      {"two that double each other", "$G=$H$H\r\n$H=$G$G\r\n\\RESUMEN\\$G\\\r\n",
       "Riga \"\\RESUMEN\\$G\\\": Espandendo \"$H\" il testo della voce parametrica supera 4 MB: la definizione non si pu\xF2 risolvere."},
  };
  // Each error names the section that was being expanded.
  for (const auto& c : casi) {
    DatabaseBC3 db = Elabora(Famiglia(c.statement));
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("ABCDEF$");
    VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, c.errore) << c.nome;
    EXPECT_TRUE(v.Prezzo.empty()) << c.nome;
    EXPECT_EQ(v.Codice, "ABCDEFa") << c.nome;
  }
}

TEST(OstiliBC3, VectorsAndVariablesThatReferToThemselves) {
  DatabaseBC3 db = Elabora(Famiglia(""));
  InterpreteBC3 in(db);
  const std::vector<std::string> righe = {"F$", "u", "r", "%T(3)=%T(1),%T(2),%T(3)", "%U(3)=1,%U(1),%U(2)",
                                          "%L=%M*10", "%M=2+1", "%S=%R+1", "%R=%S*2"};
  struct Caso {
    const char* testo;
    const char* errore;
  } errori[] = {
      {"%T(1)", "La definizione di \"%T(1)\" rimanda a se stessa: la voce parametrica non si pu\xF2 risolvere."},
      {"%T(3)+1", "La definizione di \"%T(3)\" rimanda a se stessa: la voce parametrica non si pu\xF2 risolvere."},
      {"%S", "La definizione di \"%S\" rimanda a se stessa: la voce parametrica non si pu\xF2 risolvere."},
  };
  for (const auto& c : errori)
    for (bool valuta : {true, false})
      EXPECT_EQ(ErroreDi([&] { in.RisolviVariabili(righe, c.testo, valuta, ""); }), c.errore) << c.testo;
  // Elements that use other elements of their own vector, and a name used
  // again after another one's definition needed it, are no self-reference.
  EXPECT_EQ(in.RisolviVariabili(righe, "%U(3)", true, ""), "1");
  EXPECT_EQ(in.RisolviVariabili(righe, "%U(2)*5", false, ""), "5");
  EXPECT_EQ(in.RisolviVariabili(righe, "%M+%L", false, ""), "33");
}

TEST(OstiliBC3, VectorIndexesThatNameNoElement) {
  DatabaseBC3 db = Elabora(Famiglia(""));
  InterpreteBC3 in(db);
  struct Caso {
    const char* definizione;
    const char* indici;
    const char* indice;  // the index the error names
  } casi[] = {
      {"%T(2)=1,2", "99999999999999999999", "99999999999999999999"},
      {"%T(2)=1,2", "1e300", "1e300"},
      {"%T(2)=1,2", "-3", "-3"},
      {"%T(2)=1,2", "0", "0"},
      {"%T(2)=1,2", "1.5", "1.5"},
      {"%P(2,3)=1,2,3,4,5,6", "2,-9223372036854775808", "-9223372036854775808"},
      {"%P(2,3)=1,2,3,4,5,6", "1e19,1", "1e19"},
      {"$T(1)=\"uno\",\"dos\"", "4294967297", "4294967297"},
  };
  for (const auto& c : casi) {
    std::string nome = std::string(c.definizione).substr(0, 2);
    EXPECT_EQ(ErroreDi([&] { in.LeggiVettore(c.definizione, c.indici); }),
              "L'indice \"" + std::string(c.indice) + "\" del vettore \"" + nome +
                  "\" non \xE8 un numero intero da 1 a 1000000: la voce parametrica non si pu\xF2 risolvere.")
        << c.indici;
  }
  // Dimensions written too large for an integer do not make an index past
  // the elements written name one; sound indexes still name theirs.
  EXPECT_EQ(ErroreDi([&] { in.LeggiVettore("%P(9223372036854775807,9223372036854775807)=1,2", "1000000,1000000"); }),
            "L'indice (1000000,1000000) del vettore \"%P\" va oltre i suoi 2 elementi: la voce parametrica non si "
            "pu\xF2 risolvere.");
  EXPECT_EQ(in.LeggiVettore("%P(2,3)=1,2,3,4,5,6", "2,3"), "6");
  // Through a family: the component's quantity names a huge index.
  DatabaseBC3 d2 = Elabora(
      "~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|\\Tipo\\uno\\dos\\\r\n%T(2)=1,2\r\nMAT01:%T(1e30)\r\n|\r\n"
      "~C|MAT01|kg|Cemento|10|\r\n");
  InterpreteBC3 i2(d2);
  i2.CostruisciAlberoParametri("ABCDEF$");
  EXPECT_EQ(i2.MostraVoceParametrica().Analisi.Errore,
            "Riga \"MAT01:%T(1e30)\": L'indice \"1e30\" del vettore \"%T\" non \xE8 un numero intero da 1 a 1000000: la voce parametrica non si "
            "pu\xF2 risolvere.");
}

// Calls written one inside another as deep as a line can hold: the item
// ends with an error naming the nesting, never by running the program out
// of stack; a sound depth is computed.
TEST(OstiliBC3, CallsNestedBeyondAnyDepth) {
  auto annidate = [](const std::string& apri, const std::string& dentro, const std::string& chiudi, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += apri;
    t += dentro;
    for (int i = 0; i < n; ++i) t += chiudi;
    return t;
  };
  for (const char* f : {"ABS(", "INT(", "SQRT(", "SIN(", "ATAN2(1,"}) {
    SCOPED_TRACE(f);
    DatabaseBC3 db = Elabora(Famiglia("MAT01:" + annidate(f, "1", ")", 50000) + "\r\n"));
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("ABCDEF$");
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_NE(v.Analisi.Errore.find("annidata oltre"), std::string::npos) << v.Analisi.Errore.substr(0, 200);
    EXPECT_FALSE(v.Analisi.Completa());
  }
  // Ten calls deep: 1 + 1 for the family's own row, priced at 10.
  DatabaseBC3 db = Elabora(Famiglia("MAT01:" + annidate("ABS(", "-1", ")", 10) + "\r\n"));
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  const VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Analisi.Errore, "");
  EXPECT_EQ(v.Prezzo, "20.00");
}

TEST(OstiliBC3, ExclusionOverFourParametersOfTwentySixOptions) {
  std::string opzioni;
  for (char c = 'a'; c <= 'z'; ++c) opzioni += std::string("o") + c + "\\";
  std::string parametri;
  for (const char* p : {"Uno", "Due", "Tre", "Quattro"}) parametri += std::string("\\") + p + "\\" + opzioni;
  struct Caso {
    const char* condizione;
    const char* selezione;  // the first admitted combination; "" when none
    size_t radici;
    size_t provate;  // at most this many tests to build the tree
  } casi[] = {
      {"%E=1", "", 0, 30},  // all excluded, whatever the options
      // Only the last option of D is admitted: every A has a completion.
      {"%E=(%D<26)", "aaaz", 26, 2000},
      // Every parameter named, the only admitted combination the last one.
      {"%E=(%A<26)+(%B<26)+(%C<26)+(%D<26)", "zzzz", 1, 26u * 26 * 26 * 26 + 26 * 26 * 26 + 26 * 26 + 26},
      // A condition reached through a variable counts as naming it.
      {"%E=(%V<26)", "aaaz", 26, 2000},
  };
  for (const auto& c : casi) {
    DatabaseBC3 db = Elabora("~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|" + parametri + "\r\n%V=%D\r\n" + c.condizione +
                             "\r\nMAT01:1\r\n|\r\n~C|MAT01|kg|Cemento|10|\r\n");
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("ABCDEF$");
    EXPECT_EQ(in.Radici().size(), c.radici) << c.condizione;
    EXPECT_EQ(in.LettereSelezione(), c.selezione) << c.condizione;
    EXPECT_LE(in.CombinazioniProvate(), c.provate) << c.condizione;
  }
}

TEST(OstiliBC3, ChapterTreeLeavesOutWhatWouldStandBelowItself) {
  struct Caso {
    const char* nome;
    const char* bc3;
    const char* albero;  // ID:level of each node, in tree order
  } casi[] = {
      // The link from B# back to A# is cut when the load walks the tree
      // from R##: B# and its other child C# stay below A#.
      {"a chapter used again below its own child",
       "~C|R##||R|\r\n~D|R##|A#\\1\\1\\X#\\1\\1\\|\r\n~D|A#|B#\\1\\1\\|\r\n"
       "~D|B#|A#\\1\\1\\C#\\1\\1\\|\r\n~C|A#||A|\r\n~C|B#||B|\r\n~C|C#||C|\r\n~C|X#||X|\r\n",
       "R##:0 A#:1 B#:2 C#:3 X#:1 "},
      {"two chapters holding each other",
       "~C|R##||R|\r\n~D|A#|B#\\1\\1\\|\r\n~D|B#|A#\\1\\1\\|\r\n~D|R##|A#\\1\\1\\|\r\n~C|A#||A|\r\n"
       "~C|B#||B|\r\n",
       "R##:0 A#:1 B#:2 "},
  };
  for (const auto& c : casi) {
    DatabaseBC3 db = Elabora(c.bc3);
    std::string albero;
    for (const NodoCapitolo& n : AlberoCapitoli(db))
      albero += db.CDS_Capitoli[n.riga].ID + ":" + std::to_string(n.livello) + " ";
    EXPECT_EQ(albero, c.albero) << c.nome;
  }
}

TEST(OstiliBC3, AFifoOrAFolderIsRefusedBeforeItIsOpened) {
  // Opening a FIFO for reading would wait for a writer for ever.
  const std::string cartella = tarivox::test::CartellaDiTest("bc3fifo");
  const std::string fifo = cartella + "banca.bc3";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Caso {
    std::string percorso;
    const char* cosa;
  } casi[] = {{fifo, "\xE8 una pipe"}, {cartella, "\xE8 una cartella"}};
  for (const auto& c : casi)
    for (bool cache : {false, true}) {
      OpzioniCaricamentoBC3 o;
      o.usaCache = cache;
      o.cartellaCache = cartella;
      CaricatoreBC3 caricatore(o);
      EXPECT_EQ(ErroreDi([&] { caricatore.Carica(c.percorso); }),
                "Il file \"" + c.percorso + "\" non pu\xF2 essere letto: " + c.cosa + ".")
          << c.percorso << " " << cache;
    }
}

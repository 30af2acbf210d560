// Analysis rows and prices of items on small hand-made databases.
#include <gtest/gtest.h>

#include "ES/bc3interprete.h"
#include "ES/bc3loader.h"

using namespace tarivox;

namespace {

const char* const kV = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n";

DatabaseBC3 Elabora(const std::string& testo, const SceltaAmbiti& scelta = {}) {
  return ElaboraBC3(std::string(kV) + testo, scelta, ControlloCaricamento{});
}

AnalisiBC3 Analisi(InterpreteBC3& in, const DatabaseBC3& db, const std::string& codice) {
  const Concetto* c = db.CercaCodice(codice);
  EXPECT_NE(c, nullptr) << codice;
  if (!c) return {};
  return in.CaricaRighiAnalisi(codice, RigheConcetto(db, *c));
}

std::string Righe(const AnalisiBC3& a) {
  std::string s;
  for (const auto& r : a.Righe)
    s += r.Tariffa + "|" + r.Descrizione + "|" + r.UnMisura + "|" + InterpreteBC3::Fmt(3, r.Quantita) + "|" +
         InterpreteBC3::Fmt(2, r.PrezzoUN) + "|" + InterpreteBC3::Fmt(2, r.Prezzo) + "\n";
  return s;
}

}  // namespace

TEST(AnalisiBC3, DecompositionsAndPercentages) {
  struct Caso {
    const char* nome;
    const char* database;
    const char* righe;
    const char* prezzo;
  } casi[] = {
      {"two components",
       "~C|A|m2|Partida|0|\r\n~D|A|B\\1\\2\\C\\1\\0.5\\|\r\n~C|B|kg|Cemento|10|\r\n~C|C|h|Oficial|4|\r\n",
       "B|Cemento|kg|2.000|10.00|20.00\nC|Oficial|h|0.500|4.00|2.00\n", "22.00"},
      {"bare percentage of the running total",
       "~C|A|m2|Partida|0|\r\n~D|A|B\\1\\20\\%\\1\\0.05\\|\r\n~C|B|kg|Cemento|10|\r\n~C|%|%|Costes indirectos|0|\r\n",
       "B|Cemento|kg|20.000|10.00|200.00\n%0500|Costes indirectos||2.000|5.00|10.00\n", "210.00"},
      {"prefix percentage of the rows of that prefix",
       "~C|A|m2|Partida|0|\r\n~D|A|MO1\\1\\2\\MT1\\1\\1\\MO%\\1\\0.1\\|\r\n~C|MO1|h|Oficial|50|\r\n"
       "~C|MT1|kg|Cemento|7|\r\n~C|MO%|%|Medios auxiliares|0|\r\n",
       "MO1|Oficial|h|2.000|50.00|100.00\nMT1|Cemento|kg|1.000|7.00|7.00\nMO%|Medios auxiliares||1.000|10.00|10.00\n",
       "117.00"},
      // The row names its concept in another letter case: the mask is the
      // concept's ("MO"), as the row written "MO%" would have it.
      {"prefix percentage written in another letter case",
       "~C|A|m2|Partida|0|\r\n~D|A|MO1\\1\\2\\MT1\\1\\1\\mo%\\1\\0.1\\|\r\n~C|MO1|h|Oficial|50|\r\n"
       "~C|MT1|kg|Cemento|7|\r\n~C|MO%|%|Medios auxiliares|0|\r\n",
       "MO1|Oficial|h|2.000|50.00|100.00\nMT1|Cemento|kg|1.000|7.00|7.00\nmo%|Medios auxiliares||1.000|10.00|10.00\n",
       "117.00"},
      // Without a concept the mask is the code's, letter case aside as
      // codes are.
      {"prefix percentage in another letter case without its concept",
       "~C|A|m2|Partida|0|\r\n~D|A|MO1\\1\\2\\MT1\\1\\1\\mo%\\1\\0.1\\|\r\n~C|MO1|h|Oficial|50|\r\n"
       "~C|MT1|kg|Cemento|7|\r\n",
       "MO1|Oficial|h|2.000|50.00|100.00\nMT1|Cemento|kg|1.000|7.00|7.00\nmo%|||1.000|10.00|10.00\n",
       "117.00"},
      // Where some row's code begins with the mask as written, the mask
      // covers those rows alone: "mo1" is a concept of its own beside "MO1".
      {"prefix percentage beside codes differing in letter case",
       "~C|A|m2|Partida|0|\r\n~D|A|MO1\\1\\1\\mo1\\1\\1\\MO%\\1\\0.1\\|\r\n~C|MO1|h|Oficial|50|\r\n"
       "~C|mo1|h|Otro|20|\r\n~C|MO%|%|Medios auxiliares|0|\r\n",
       "MO1|Oficial|h|1.000|50.00|50.00\nmo1|Otro|h|1.000|20.00|20.00\nMO%|Medios auxiliares||0.500|10.00|5.00\n",
       "75.00"},
      // A row naming its concept in another letter case is that concept's.
      {"prefix percentage over rows naming one concept in two letter cases",
       "~C|A|m2|Partida|0|\r\n~D|A|MO1\\1\\1\\mo1\\1\\1\\MO%\\1\\0.1\\|\r\n~C|MO1|h|Oficial|50|\r\n"
       "~C|MO%|%|Medios auxiliares|0|\r\n",
       "MO1|Oficial|h|1.000|50.00|50.00\nmo1|Oficial|h|1.000|50.00|50.00\nMO%|Medios auxiliares||1.000|10.00|10.00\n",
       "110.00"},
      // The row's code as written begins with the mask too: "mo1" (of MO1)
      // and "mob1" are both covered by "mo%".
      {"prefix percentage over codes written with its mask",
       "~C|A|m2|Partida|0|\r\n~D|A|mo1\\1\\1\\mob1\\1\\1\\MAT1\\1\\1\\mo%\\1\\0.1\\|\r\n~C|MO1|h|Oficial|20|\r\n"
       "~C|mob1|u|Mueble|5|\r\n~C|MAT1|u|Material|5|\r\n",
       "mo1|Oficial|h|1.000|20.00|20.00\nmob1|Mueble|u|1.000|5.00|5.00\nMAT1|Material|u|1.000|5.00|5.00\n"
       "mo%|||0.250|10.00|2.50\n",
       "32.50"},
      // No row's code begins with "mo" as written: letter case aside, the
      // row written "X1" is MO1's (its synonym), whose code begins with it.
      {"prefix percentage over a synonym's row, letter case aside",
       "~C|A|m2|Partida|0|\r\n~D|A|X1\\1\\2\\MAT1\\1\\1\\mo%\\1\\0.1\\|\r\n~C|MO1\\X1|h|Oficial|10|\r\n"
       "~C|MAT1|u|Material|5|\r\n",
       "X1|Oficial|h|2.000|10.00|20.00\nMAT1|Material|u|1.000|5.00|5.00\nmo%|||0.200|10.00|2.00\n", "27.00"},
      // A row written with a chapter's mark is the item's ("mo1#" is MO1's),
      // for the mask as for its amount.
      {"prefix percentage over a row written with a chapter's mark",
       "~C|A|m2|Partida|0|\r\n~D|A|mo1#\\1\\2\\MO2\\1\\1\\MAT1\\1\\1\\MO%\\1\\0.1\\|\r\n~C|MO1|h|Oficial|10|\r\n"
       "~C|MO2|h|Peon|5|\r\n~C|MAT1|u|Material|5|\r\n",
       "mo1#|Oficial|h|2.000|10.00|20.00\nMO2|Peon|h|1.000|5.00|5.00\nMAT1|Material|u|1.000|5.00|5.00\n"
       "MO%|||0.250|10.00|2.50\n",
       "32.50"},
      // "$" is a character of codes: a concept holding it that has no
      // parametric description is an ordinary row, priced by its own price,
      // and the rows after it stay.
      {"a row whose code holds a dollar sign",
       "~C|A|m2|Partida|0|\r\n~D|A|MAT1\\1\\1\\MAT$1\\1\\2\\MO1\\1\\3\\|\r\n~C|MAT$1|u|Dolar|7|\r\n"
       "~C|MAT1|u|Material|5|\r\n~C|MO1|h|Oficial|10|\r\n",
       "MAT1|Material|u|1.000|5.00|5.00\nMAT$1|Dolar|u|2.000|7.00|14.00\nMO1|Oficial|h|3.000|10.00|30.00\n", "49.00"},
      // "$B" in an ordinary item's row is no parameter's text.
      {"a row whose code holds a dollar sign before a parameter's letter",
       "~C|A|m2|Partida|0|\r\n~D|A|A$B\\1\\2\\MAT1\\1\\1\\|\r\n~C|A$B|u|Dolar|7|\r\n~C|MAT1|u|Material|5|\r\n",
       "A$B|Dolar|u|2.000|7.00|14.00\nMAT1|Material|u|1.000|5.00|5.00\n", "19.00"},
      // A family's description followed by a library's name: only the
      // description counts (2 x 7 for the instance).
      {"an instance of a family whose description a library's name follows",
       "~C|A|m2|Partida|0|\r\n~D|A|FAM001a\\1\\1\\|\r\n~C|MAT$1|u|Dolar|7|\r\n~C|FAM001$|m2|Familia|\r\n"
       "~P|FAM001$|\\ANCHO\\a\\b\\\r\nMAT$1:2\r\n|BASE.DLL|\r\n",
       "FAM001a|Familia|m2|1.000|14.00|14.00\n", "14.00"},
      // Any field after the description's closing "|", and any text after
      // the record's last "|", is no statement.
      {"an instance of a family whose description another field follows",
       "~C|A|m2|Partida|0|\r\n~D|A|FAM001a\\1\\1\\|\r\n~C|MAT$1|u|Dolar|7|\r\n~C|FAM001$|m2|Familia|\r\n"
       "~P|FAM001$|\\ANCHO\\a\\b\\\r\nMAT$1:2|NOTA||\r\n",
       "FAM001a|Familia|m2|1.000|14.00|14.00\n", "14.00"},
      {"an instance of a family whose description a library's name on lines of its own follows",
       "~C|A|m2|Partida|0|\r\n~D|A|FAM001a\\1\\1\\|\r\n~C|MAT$1|u|Dolar|7|\r\n~C|FAM001$|m2|Familia|\r\n"
       "~P|FAM001$|\\ANCHO\\a\\b\\\r\nMAT$1:2\r\n|\r\nBASE.DLL\r\n|\r\n",
       "FAM001a|Familia|m2|1.000|14.00|14.00\n", "14.00"},
      // A field after the description that reads like a statement is a
      // field all the same.
      {"an instance of a family whose description a field shaped like a statement follows",
       "~C|A|m2|Partida|0|\r\n~D|A|FAM001a\\1\\1\\|\r\n~C|MAT$1|u|Dolar|7|\r\n~C|MO1|h|Oficial|10|\r\n"
       "~C|FAM001$|m2|Familia|\r\n~P|FAM001$|\\ANCHO\\a\\b\\\r\nMAT$1:2\r\n|MO1:1|\r\n",
       "FAM001a|Familia|m2|1.000|14.00|14.00\n", "14.00"},
      // The last statement goes on over the line after its operator, which
      // the record's "|" closes: 2 + 1 of MAT$1.
      {"an instance of a family whose last statement goes on after an operator",
       "~C|A|m2|Partida|0|\r\n~D|A|FAM001a\\1\\1\\|\r\n~C|MAT$1|u|Dolar|7|\r\n~C|FAM001$|m2|Familia|\r\n"
       "~P|FAM001$|\\ANCHO\\a\\b\\\r\nMAT$1:2+\r\n1|\r\n",
       "FAM001a|Familia|m2|1.000|21.00|21.00\n", "21.00"},
      {"an instance of a family whose record a line follows",
       "~C|A|m2|Partida|0|\r\n~D|A|FAM001a\\1\\1\\|\r\n~C|MAT$1|u|Dolar|7|\r\n~C|FAM001$|m2|Familia|\r\n"
       "~P|FAM001$|\\ANCHO\\a\\b\\\r\nMAT$1:2\r\n|\r\nnota final\r\n",
       "FAM001a|Familia|m2|1.000|14.00|14.00\n", "14.00"},
      // An instance named in another letter case than its family, whose "$"
      // stands sixth: option b, 2 x 10.
      {"an instance in another letter case of a family whose dollar is not seventh",
       "~C|A|m2|Partida|0|\r\n~D|A|MO1\\1\\1\\fam07b\\1\\1\\|\r\n~C|MO1|h|Oficial|10|\r\n~C|FAM07$|u|Familia|\r\n"
       "~P|FAM07$|\\TIPO\\x\\y\\\r\nMO1:%A\r\n|\r\n",
       "MO1|Oficial|h|1.000|10.00|10.00\nfam07b|Familia|u|1.000|20.00|20.00\n", "30.00"},
      {"a first row whose code holds a dollar sign and has its own decomposition",
       "~C|A|m2|Partida|0|\r\n~D|A|MAT$1\\1\\2\\MO1\\1\\1\\|\r\n~C|MAT$1|u|Dolar|7|\r\n~D|MAT$1|MO1\\1\\1\\|\r\n"
       "~C|MO1|h|Oficial|10|\r\n",
       "MAT$1|Dolar|u|2.000|10.00|20.00\nMO1|Oficial|h|1.000|10.00|10.00\n", "30.00"},
      // A code that begins with "%" is a percentage of every row before it,
      // whatever "%" or "&" it holds further on.
      {"percentage whose code holds a later &",
       "~C|A|m2|Partida|0|\r\n~D|A|B\\1\\20\\%CI&\\1\\0.05\\|\r\n~C|B|kg|Cemento|10|\r\n~C|%CI&|%|Costes|0|\r\n",
       "B|Cemento|kg|20.000|10.00|200.00\n%CI&|Costes||2.000|5.00|10.00\n", "210.00"},
      {"a component priced from its own decomposition",
       "~C|A|m2|Partida|0|\r\n~D|A|B\\1\\2\\|\r\n~C|B|u|Auxiliar|999|\r\n~D|B|C\\1\\3\\|\r\n~C|C|kg|Arena|1.111|\r\n",
       "B|Auxiliar|u|2.000|3.33|6.66\n", "6.66"},
      // The row's quantity is factor x yield, each 1 when not given, at 3
      // decimals when the database gives no count: 0.5 x 2 = 1, 2 x 1,
      // 1 x 1 and 0.333 x 0.013 = 0.004329, that is 0.004 (at 2 decimals it
      // would be 0 and the row worth nothing).
      {"factor times yield",
       "~C|A|m2|Partida|0|\r\n~D|A|B\\.5\\2\\C\\2\\\\B\\\\\\E\\.333\\.013\\|\r\n~C|B|kg|Cemento|10|\r\n"
       "~C|C|h|Oficial|4|\r\n~C|E|u|Bomba|7000|\r\n",
       "B|Cemento|kg|1.000|10.00|10.00\nC|Oficial|h|2.000|4.00|8.00\nB|Cemento|kg|1.000|10.00|10.00\n"
       "E|Bomba|u|0.004|7000.00|28.00\n",
       "56.00"},
      // A percentage row's rate is its factor x yield with every decimal:
      // .13524 x .1 = 1.3524 % of 200 = 2.7048, amount 2.70.
      {"percentage row with a factor",
       "~C|A|m2|Partida|0|\r\n~D|A|B\\1\\20\\%CI\\.13524\\.1\\|\r\n~C|B|kg|Cemento|10|\r\n"
       "~C|%CI|%|Costes indirectos|0|\r\n",
       "B|Cemento|kg|20.000|10.00|200.00\n%CI|Costes indirectos||2.000|1.35|2.70\n", "202.70"},
      // Factor and yield default to 1 and the field's last "\" may be left
      // out: a last row that stops after its code or its factor is a row.
      {"a last row of its code alone",
       "~C|A|m2|Partida|0|\r\n~D|A|B\\1\\2\\C|\r\n~C|B|kg|Cemento|10|\r\n~C|C|h|Oficial|4|\r\n",
       "B|Cemento|kg|2.000|10.00|20.00\nC|Oficial|h|1.000|4.00|4.00\n", "24.00"},
      {"a last row of its code and factor", "~C|A|m2|Partida|0|\r\n~D|A|C\\2|\r\n~C|C|h|Oficial|4|\r\n",
       "C|Oficial|h|2.000|4.00|8.00\n", "8.00"},
      {"one row of its code alone, in field 3",
       "~C|A|m2|Partida|0|\r\n~D|A||C|\r\n~C|C|h|Oficial|4|\r\n", "C|Oficial|h|1.000|4.00|4.00\n", "4.00"},
      // A field 3 of separators alone gives no rows: field 2's stand.
      {"field 3 of one separator", "~C|A|m2|Partida|7|\r\n~D|A|C\\1\\2\\|\\|\r\n~C|C|h|Oficial|4|\r\n",
       "C|Oficial|h|2.000|4.00|8.00\n", "8.00"},
      {"field 3 of separators and blanks", "~C|A|m2|Partida|7|\r\n~D|A|C\\1\\2\\|\\ \\\\\\|\r\n~C|C|h|Oficial|4|\r\n",
       "C|Oficial|h|2.000|4.00|8.00\n", "8.00"},
      {"a component two levels down",
       "~C|A|m2|Partida|0|\r\n~D|A|B\\1\\1\\|\r\n~C|B|u|Aux|0|\r\n~D|B|C\\1\\2\\|\r\n~C|C|u|Aux2|0|\r\n"
       "~D|C|E\\1\\3\\|\r\n~C|E|kg|Arena|1.5|\r\n",
       "B|Aux|u|1.000|9.00|9.00\n", "9.00"},
  };
  for (const auto& c : casi) {
    DatabaseBC3 db = Elabora(c.database);
    InterpreteBC3 in(db);
    AnalisiBC3 a = Analisi(in, db, "A");
    EXPECT_TRUE(a.Completa()) << c.nome << ": " << a.Errore;
    EXPECT_EQ(Righe(a), c.righe) << c.nome;
    EXPECT_EQ(a.Prezzo, c.prezzo) << c.nome;
  }
}

TEST(AnalisiBC3, ErrorsAreReportedNotShownAsAResult) {
  struct Caso {
    const char* nome;
    const char* database;
    const char* errore;
    size_t righe;
  } casi[] = {
      {"contains itself", "~C|A|u|A|0|\r\n~D|A|B\\1\\1\\A\\1\\1\\|\r\n~C|B|u|B|2|\r\n",
       "La scomposizione di \"A\" contiene se stessa: il prezzo non si pu\xF2 calcolare.", 1},
      {"contains itself through a component",
       "~C|A|u|A|0|\r\n~D|A|B\\1\\1\\|\r\n~C|B|u|B|0|\r\n~D|B|C\\1\\1\\|\r\n~C|C|u|C|0|\r\n~D|C|B\\1\\1\\|\r\n",
       "La scomposizione di \"B\" contiene se stessa: il prezzo non si pu\xF2 calcolare.", 0},
      {"missing component", "~C|A|u|A|0|\r\n~D|A|Z\\1\\1\\|\r\n", "Il componente \"Z\" della scomposizione di \"A\" non esiste nella banca dati.", 0},
      // A family without a parametric description has no instances: its
      // own "~C" is an ordinary concept's.
      {"an instance of a family without a parametric description",
       "~C|A|u|A|0|\r\n~D|A|B\\1\\1\\FAM001a\\1\\1\\|\r\n~C|B|u|B|2|\r\n~C|FAM001$|u|Familia|7|\r\n",
       "Il componente \"FAM001a\" della scomposizione di \"A\" non esiste nella banca dati.", 1},
      // A factor or a yield that is no number names the concept whose
      // decomposition holds it, as B is a component of many.
      {"factor that is no number", "~C|A|u|A|0|\r\n~D|A|B\\x\\2\\|\r\n~C|B|u|B|2|\r\n",
       "Il valore \"x\" (fattore) del componente \"B\" della scomposizione di \"A\" non \xE8 un numero.", 0},
      {"yield that is no number in a component's decomposition",
       "~C|A|u|A|0|\r\n~D|A|B\\1\\1\\W7\\1\\1\\|\r\n~C|W7|u|W7|0|\r\n~D|W7|B\\\\dos\\|\r\n~C|B|u|B|2|\r\n",
       "Il valore \"dos\" (quantit\xE0) del componente \"B\" della scomposizione di \"W7\" non \xE8 un numero.", 1},
      // A row that gives a yield but no component: not dropped in silence.
      {"row without a component code", "~C|A|u|A|0|\r\n~D|A|B\\1\\1\\\\\\2\\B\\1\\1\\|\r\n~C|B|u|B|2|\r\n",
       "La riga 2 della scomposizione di \"A\" non ha il codice del componente (fattore \"\", rendimento \"2\"): il "
       "prezzo non si pu\xF2 calcolare.",
       0},
      {"row without a component code in a component's decomposition",
       "~C|A|u|A|0|\r\n~D|A|C\\1\\1\\|\r\n~C|C|u|C|0|\r\n~D|C|B\\1\\1\\\\0.5\\\\|\r\n~C|B|u|B|2|\r\n",
       "La riga 2 della scomposizione di \"C\" non ha il codice del componente (fattore \"0.5\", rendimento \"\"): il "
       "prezzo non si pu\xF2 calcolare.",
       0},
      // Every number read is a finite one, but a computed one may pass the
      // largest number (1e308 x 1e10, and then INF - INF is no number at
      // all): the row where it does is named, however the price goes on.
      {"an amount beyond the largest number", "~C|A|u|A|0|\r\n~D|A|BIG\\1\\1e10\\|\r\n~C|BIG|u|Enorme|1e308|\r\n",
       "Dalla riga 1 (\"BIG\") della scomposizione di \"A\" il calcolo non d\xE0 pi\xF9 un numero finito: il prezzo non si "
       "pu\xF2 calcolare.",
       0},
      {"two such amounts that would cancel",
       "~C|A|u|A|0|\r\n~D|A|BIG\\-1\\1e10\\BIG\\1\\1e10\\|\r\n~C|BIG|u|Enorme|1e308|\r\n",
       "Dalla riga 1 (\"BIG\") della scomposizione di \"A\" il calcolo non d\xE0 pi\xF9 un numero finito: il prezzo non si "
       "pu\xF2 calcolare.",
       0},
      {"a sum beyond it", "~C|A|u|A|0|\r\n~D|A|B\\1\\1\\BIG\\1\\1\\BIG\\1\\1\\|\r\n~C|BIG|u|Enorme|1e308|\r\n~C|B|u|B|2|\r\n",
       "Dalla riga 3 (\"BIG\") della scomposizione di \"A\" il calcolo non d\xE0 pi\xF9 un numero finito: il prezzo non si "
       "pu\xF2 calcolare.",
       2},
      {"a quantity beyond it", "~C|A|u|A|0|\r\n~D|A|B\\1e200\\1e200\\|\r\n~C|B|u|B|2|\r\n",
       "Dalla riga 1 (\"B\") della scomposizione di \"A\" il calcolo non d\xE0 pi\xF9 un numero finito: il prezzo non si "
       "pu\xF2 calcolare.",
       0},
      {"a percentage's rate beyond it",
       "~C|A|u|A|0|\r\n~D|A|B\\1\\1\\%Y\\1\\1e308\\|\r\n~C|B|u|B|2|\r\n~C|%Y|%|Costes|0|\r\n",
       "Dalla riga 2 (\"%Y\") della scomposizione di \"A\" il calcolo non d\xE0 pi\xF9 un numero finito: il prezzo non si "
       "pu\xF2 calcolare.",
       1},
      // A component's total passes it and a later row would bring it back
      // to a number.
      {"a component's total beyond it",
       "~C|A|u|A|0|\r\n~D|A|W\\1\\1\\|\r\n~C|W|u|W|0|\r\n~D|W|BIG\\1\\1e10\\B\\1\\1\\|\r\n"
       "~C|BIG|u|Enorme|1e308|\r\n~C|B|u|B|2|\r\n",
       "Dalla riga 1 (\"BIG\") della scomposizione di \"W\" il calcolo non d\xE0 pi\xF9 un numero finito: il prezzo non si "
       "pu\xF2 calcolare.",
       0},
  };
  for (const auto& c : casi) {
    DatabaseBC3 db = Elabora(c.database);
    InterpreteBC3 in(db);
    AnalisiBC3 a = Analisi(in, db, "A");
    EXPECT_EQ(a.Errore, c.errore) << c.nome;
    EXPECT_EQ(a.Righe.size(), c.righe) << c.nome;
  }
}

TEST(AnalisiBC3, ComponentsArePricedInTheItemsScope) {
  // Two scopes; the user shows the second in the first column: the item's
  // components and the components nested in them take the second price.
  const char* dati =
      "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\|ANSI|\r\n"
      "~C|A|u|A|0\\0|\r\n~D|A|B\\1\\1\\C\\1\\2\\|\r\n~C|B|u|B|10\\20|\r\n"
      "~C|C|u|C|0\\0|\r\n~D|C|B\\1\\1\\|\r\n";
  DatabaseBC3 db = ElaboraBC3(std::string(dati), [](const auto&, const auto&) { return std::optional<std::vector<int>>(std::vector<int>{2}); },
                              ControlloCaricamento{});
  InterpreteBC3 in(db);
  AnalisiBC3 a = Analisi(in, db, "A");
  EXPECT_TRUE(a.Completa()) << a.Errore;
  EXPECT_EQ(Righe(a), "B|B|u|1.000|20.00|20.00\nC|C|u|2.000|20.00|40.00\n");
  EXPECT_EQ(a.Prezzo, "60.00");
  // One scope only and no choice: the single price.
  DatabaseBC3 uno = Elabora("~C|A|u|A|0|\r\n~D|A|B\\1\\3\\|\r\n~C|B|u|B|1.5|\r\n");
  InterpreteBC3 i1(uno);
  EXPECT_EQ(Analisi(i1, uno, "A").Prezzo, "4.50");
}

TEST(AnalisiBC3, AFamilyInstanceIsPricedFromTheOptionsInItsCode) {
  // No combination chosen in a tree: "%A" is the number of the option the
  // instance code's letter names (a = 1, b = 2), in every price scope.
  const char* dati =
      "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\|ANSI|\r\n"
      "~C|B|kg|Cemento|10\\20|\r\n~C|C|h|Oficial|4.5\\5|\r\n~C|ABCDEF$|m2|Muro|\r\n"
      "~P|ABCDEF$|\\Espesor\\fino\\grueso\\|\r\nB:%A*2\r\nC:1.5\r\n|\r\n";
  DatabaseBC3 db = ElaboraBC3(std::string(dati), [](const auto&, const auto&) { return std::optional<std::vector<int>>(std::vector<int>{1, 2}); },
                              ControlloCaricamento{});
  struct Caso {
    const char* codice;
    int ambito;
    const char* prezzo;
  } casi[] = {
      {"ABCDEFa", 1, "26.75"},  // 2 x 10 + 1.5 x 4.5
      {"ABCDEFa", 2, "47.50"},  // 2 x 20 + 1.5 x 5
      {"ABCDEFb", 1, "46.75"},  // 4 x 10 + 1.5 x 4.5
      {"ABCDEFb", 2, "87.50"},  // 4 x 20 + 1.5 x 5
  };
  for (const auto& c : casi) {
    InterpreteBC3 in(db);
    in.ImpostaAmbito(c.ambito);
    std::string errore;
    auto d = in.DatiComponente(c.codice, "1", &errore);
    ASSERT_TRUE(d.has_value()) << c.codice << " " << c.ambito << ": " << errore;
    EXPECT_EQ(d->substr(d->rfind('|') + 1), c.prezzo) << c.codice << " " << c.ambito;
  }
}

TEST(AnalisiBC3, DecimalsOfTheKRecord) {
  // Prices with 3 decimals, quantities with 1, amounts with 2.
  DatabaseBC3 db = Elabora("~K|\\1\\2\\1\\2\\2\\3\\EUR\\|\r\n~C|A|u|A|0|\r\n~D|A|B\\1\\1.26\\|\r\n~C|B|u|B|1.2345|\r\n");
  InterpreteBC3 in(db);
  AnalisiBC3 a = Analisi(in, db, "A");
  ASSERT_EQ(a.Righe.size(), 1u);
  EXPECT_DOUBLE_EQ(a.Righe[0].Quantita, 1.3);
  EXPECT_DOUBLE_EQ(a.Righe[0].PrezzoUN, 1.235);
  EXPECT_DOUBLE_EQ(a.Righe[0].Prezzo, 1.61);
  // The price is the sum of the amounts as they are written.
  EXPECT_EQ(a.Prezzo, "1.610");
}

// Field 3 of "~K": factors at DFS, yields and their products at DRS,
// simple elements' prices at DES, composite elements' at DEC, amounts at
// DI, the item's cost at DUO.
TEST(AnalisiBC3, DecimalsOfSimpleAndCompositeElementsAndOfTheUnitOfWork) {
  // DRC 3, DC 2, DFS 1, DRS 2, DUO 1, DI 3, DES 3, DN DD DS DSP 2, DEC 2.
  DatabaseBC3 db = Elabora(
      "~K|\\2\\2\\2\\2\\2\\2\\2\\2\\EUR\\||3\\2\\\\1\\2\\\\1\\3\\3\\2\\2\\2\\2\\2\\EUR\\|\r\n"
      "~C|A|u|Partida|0|\r\n~D|A|B\\1.26\\1.234\\C\\1\\2\\|\r\n"
      "~C|B|kg|Simple|1.2346|\r\n"
      "~C|C|u|Compuesto|0|\r\n~D|C|D\\1\\1.5\\|\r\n"
      "~C|D|h|Simple|2.2222|\r\n");
  InterpreteBC3 in(db);
  AnalisiBC3 a = Analisi(in, db, "A");
  ASSERT_TRUE(a.Completa()) << a.Errore;
  ASSERT_EQ(a.Righe.size(), 2u);
  // B: 1.3 x 1.23 = 1.599 -> 1.60; its price 1.235; 1.60 x 1.235 = 1.976.
  EXPECT_DOUBLE_EQ(a.Righe[0].Quantita, 1.6);
  EXPECT_DOUBLE_EQ(a.Righe[0].PrezzoUN, 1.235);
  EXPECT_DOUBLE_EQ(a.Righe[0].Prezzo, 1.976);
  // C: 1.5 x 2.222 = 3.333, its cost 3.33; 2 x 3.33 = 6.660.
  EXPECT_DOUBLE_EQ(a.Righe[1].Quantita, 2);
  EXPECT_DOUBLE_EQ(a.Righe[1].PrezzoUN, 3.33);
  EXPECT_DOUBLE_EQ(a.Righe[1].Prezzo, 6.66);
  // 1.976 + 6.660 = 8.636 at one decimal.
  EXPECT_EQ(a.Prezzo, "8.6");
}

TEST(AnalisiBC3, ParametricRows) {
  const std::string famiglia =
      "~C|ABCDEF$|m2|Muro|\r\n"
      "~P|ABCDEF$|\\Espesor\\fino\\grueso\\\r\n"
      "%Z=1\r\n"
      "MAT01:%A*2\r\n"
      "MAT02:(%A-1)*3\r\n"
      "%:10\r\n"
      "|\r\n"
      "~C|MAT01|kg|Cemento|10|\r\n"
      "~C|MAT02|h|Oficial|4|\r\n";
  DatabaseBC3 db = Elabora(famiglia);
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  // Option a: the second row's quantity is 0 and adds no row; the bare
  // percentage takes 10 % of the total.
  VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_TRUE(v.Analisi.Completa()) << v.Analisi.Errore;
  EXPECT_EQ(Righe(v.Analisi), "MAT01|Cemento|kg|2.000|10.00|20.00\n%1000|||0.200|10.00|2.00\n");
  EXPECT_EQ(v.Prezzo, "22.00");
  in.SelezionaLettere("b");
  v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Prezzo, "57.20");  // 2 x 2 x 10 + 1 x 3 x 4 = 52, and 10 %
}

TEST(AnalisiBC3, PriceLineOfAFamilyAndNestedInstances) {
  const std::string dati =
      "~C|A|u|Partida|0|\r\n~D|A|ABCDEFb\\1\\2\\|\r\n"
      "~C|ABCDEF$|m2|Muro|\r\n"
      "~P|ABCDEF$|\\Espesor\\fino\\grueso\\\r\n"
      "%Z=1\r\n"
      "::%A*10+ROUND(1.234,1)\r\n"
      "|\r\n";
  DatabaseBC3 db = Elabora(dati);
  InterpreteBC3 in(db);
  AnalisiBC3 a = Analisi(in, db, "A");
  EXPECT_TRUE(a.Completa()) << a.Errore;
  EXPECT_EQ(Righe(a), "ABCDEFb|Muro|m2|2.000|21.20|42.40\n");
  in.CostruisciAlberoParametri("ABCDEF$");
  in.SelezionaLettere("b");
  EXPECT_EQ(in.MostraVoceParametrica().Prezzo, "21.20");
}

TEST(AnalisiBC3, MemoisedPricesAreForgottenOnANewSelection) {
  DatabaseBC3 db = Elabora("~C|A|u|A|0|\r\n~D|A|B\\1\\1\\B\\1\\2\\|\r\n~C|B|u|B|0|\r\n~D|B|C\\1\\1\\|\r\n~C|C|u|C|5|\r\n");
  InterpreteBC3 in(db);
  AnalisiBC3 a = Analisi(in, db, "A");
  EXPECT_EQ(a.Prezzo, "15.00");
  EXPECT_EQ(in.PrezziCalcolati(), 1u);  // B priced once for both rows
  in.AzzeraPrezziCalcolati();
  EXPECT_EQ(in.PrezziCalcolati(), 0u);
}

TEST(AnalisiBC3, NestingBeyondFiveHundredLevelsIsReported) {
  // A chain of 600 distinct decomposed concepts: no code repeats, yet the
  // pricing stops with its own message instead of exhausting the stack.
  std::string t = "~C|L0|u|Hoja|2|\r\n";
  for (int k = 1; k <= 600; ++k) {
    t += "~C|L" + std::to_string(k) + "|u|Nivel|0|\r\n";
    t += "~D|L" + std::to_string(k) + "|L" + std::to_string(k - 1) + "\\1\\1\\|\r\n";
  }
  DatabaseBC3 db = Elabora(t);
  InterpreteBC3 in(db);
  AnalisiBC3 a = Analisi(in, db, "L600");
  EXPECT_NE(a.Errore.find("annidata oltre 500 livelli"), std::string::npos) << a.Errore;
  // 400 levels are priced.
  in.AzzeraPrezziCalcolati();
  EXPECT_EQ(Analisi(in, db, "L400").Prezzo, "2.00");
}

TEST(AnalisiBC3, ARowOfQuantityZeroNeedsNoComponent) {
  // Quantities with two decimals; the component of option b's row does not
  // exist. Option a, whose quantity for it is 0, is priced, also as a
  // component of another item; option b says which component is missing.
  const std::string dati =
      "~K|\\2\\2\\2\\2\\2\\2\\EUR\\|\r\n"
      "~C|A|u|Partida|0|\r\n~D|A|ABCDEFa\\1\\2\\|\r\n"
      "~C|ABCDEF$|m2|Muro|\r\n"
      "~P|ABCDEF$|\\Tipo\\macizo\\hueco\\\r\n"
      "%Z=1\r\n"
      "MAT01:2\r\n"
      "NOHAY:(%A=2)*3\r\n"
      "|\r\n"
      "~C|MAT01|kg|Cemento|10|\r\n";
  DatabaseBC3 db = Elabora(dati);
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  in.SelezionaLettere("a");
  VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_TRUE(v.Analisi.Completa()) << v.Analisi.Errore;
  EXPECT_EQ(Righe(v.Analisi), "MAT01|Cemento|kg|2.000|10.00|20.00\n");
  EXPECT_EQ(v.Prezzo, "20.00");
  in.SelezionaLettere("b");
  EXPECT_EQ(in.MostraVoceParametrica().Analisi.Errore, "Riga \"NOHAY:(%A=2)*3\": Il componente \"NOHAY\" della scomposizione di \"ABCDEFb\" non esiste "
            "nella banca dati.");
  InterpreteBC3 i2(db);
  AnalisiBC3 a = Analisi(i2, db, "A");
  EXPECT_TRUE(a.Completa()) << a.Errore;
  EXPECT_EQ(a.Prezzo, "40.00");
}

// A family's amounts past the largest number: the family shown and the
// family as a component of an item give the same error, naming the
// statement where a row's amount or the sum passes it.
TEST(AnalisiBC3, AFamilysPriceBeyondTheLargestNumberIsAnError) {
  const std::string fine = ": Il calcolo del prezzo di \"ABCDEFa\" non d\xE0 un numero finito: il prezzo non si pu\xF2 calcolare.";
  struct Caso {
    const char* nome;
    const char* righe;
    std::string errore;
  } casi[] = {
      {"a row's amount", "MAT01:1e308\r\n", "Riga \"MAT01:1e308\"" + fine},
      {"the sum of two rows", "MAT02:1e307\r\nMAT03:1e307\r\n", "Riga \"MAT03:1e307\"" + fine},
      {"the auxiliary means", "MAT01:1\r\n%:1e308\r\n", fine.substr(2)},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseBC3 db = Elabora(std::string("~C|A|u|Partida|0|\r\n~D|A|ABCDEFa\\1\\1\\|\r\n~C|ABCDEF$|m2|Muro|\r\n"
                                         "~P|ABCDEF$|\\Espesor\\fino\\grueso\\\r\n") +
                             c.righe + "|\r\n~C|MAT01|kg|Cemento|1000|\r\n~C|MAT02|h|Oficial|10|\r\n~C|MAT03|h|Peon|10|\r\n");
    InterpreteBC3 in(db);
    EXPECT_EQ(Analisi(in, db, "A").Errore, c.errore);
    in.CostruisciAlberoParametri("ABCDEF$");
    EXPECT_EQ(in.MostraVoceParametrica().Analisi.Errore, c.errore);
  }
}

// The auxiliary means statements of the standard: "%:" in per cent, "%%:" per
// unit, one statement a family, wherever it stands among the others. It adds
// its share of the components to the price and shows as a row; the cleaning
// neither glues the next statement to it nor ends the rows there.
TEST(AnalisiBC3, AuxiliaryMeansStatements) {
  struct Caso {
    const char* nome;
    const char* descrizione;
  } casi[] = {
      {"per cent after the rows", "MAT01:1\r\nMO01:0.5\r\n%:2\r\n"},
      {"per unit after the rows", "MAT01:1\r\nMO01:0.5\r\n%%:0.02\r\n"},
      {"per unit between the rows", "MAT01:1\r\n%%:0.02\r\nMO01:0.5\r\n"},
      {"per cent before the rows", "%:2\r\nMAT01:1\r\nMO01:0.5\r\n"},
      {"per unit as an expression of a parameter", "MAT01:1\r\nMO01:0.5\r\n%%:0.01*%A\r\n"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseBC3 db = Elabora(std::string("~C|PBPO.2$|m3|Hormigon|\r\n"
                                         "~P|PBPO.2$|\\CONSISTENCIA\\pl\xE1stica\\fluida\\blanda\\\r\n"
                                         "\\RESISTENCIA\\H-125\\H-150\\\r\n") +
                             c.descrizione +
                             "\\RESUMEN\\\"Hormig\xF3n \"+$B+\" \"+$A+\"\"\\\r\n|\r\n"
                             "~C|MAT01|m3|Grava|50|\r\n~C|MO01|h|Oficial|20|\r\n");
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("PBPO.2$");
    ASSERT_TRUE(in.SelezionaLettere("ba"));
    VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_TRUE(v.Analisi.Completa()) << v.Analisi.Errore;
    // 50 + 10 = 60, and 2 % of it.
    EXPECT_EQ(Righe(v.Analisi), "MAT01|Grava|m3|1.000|50.00|50.00\nMO01|Oficial|h|0.500|20.00|10.00\n"
                                "%0200|||0.600|2.00|1.20\n");
    EXPECT_EQ(v.Prezzo, "61.20");
    EXPECT_EQ(v.Riassunto, "Hormig\xF3n H-125 fluida");
  }
}

// Up to ten parameters, named A, B, C, D, F, G, H, I, J and K in the order of
// their lines (E is the error condition): all are offered and evaluated.
TEST(AnalisiBC3, ParametersBeyondTheFourth) {
  DatabaseBC3 db = Elabora(
      "~C|ABCDEF$|u|Familia|\r\n"
      "~P|ABCDEF$|\\P1\\a1\\a2\\\r\n\\P2\\b1\\b2\\\r\n\\P3\\c1\\c2\\\r\n\\P4\\d1\\d2\\\r\n"
      "\\P5\\f1\\f2\\\r\n\\P6\\g1\\g2\\g3\\\r\n"
      "%E=(%F=2)&(%G=3)\r\n"
      "MAT01:%A+%B+%C+%D+%F*10+%G*100\r\n"
      "\\RESUMEN\\\"Con \"+$F+\" y \"+$G+\"\"\\\r\n|\r\n"
      "~C|MAT01|u|Material|1|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  EXPECT_EQ(in.Parametri().Numero(), 6);
  EXPECT_EQ(in.LettereSelezione(), "aaaaaa");
  EXPECT_FALSE(in.SelezionaLettere("aaaabc"));  // excluded by %E
  ASSERT_TRUE(in.SelezionaLettere("babbbb"));
  VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Codice, "ABCDEFbabbbb");
  EXPECT_EQ(v.Riassunto, "Con f2 y g2");
  EXPECT_EQ(v.Prezzo, "227.00");  // 2 + 1 + 2 + 2 + 20 + 200
}

// A statement whose quantity cannot be computed stops the analysis naming it,
// never prices the family without it.
TEST(AnalisiBC3, AStatementThatCannotBeComputedIsNamed) {
  DatabaseBC3 db = Elabora(
      "~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|\\Tipo\\macizo\\hueco\\\r\n%Z=1\r\nMAT01:2\r\nMAT02:%Q*2\r\n|\r\n"
      "~C|MAT01|kg|Cemento|10|\r\n~C|MAT02|kg|Arena|5|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Analisi.Errore,
            "La quantit\xE0 della riga \"MAT02:%Q*2\" di \"ABCDEFa\" non si pu\xF2 calcolare: \"%Q*2\".");
  // A price formula on the record's last line is named as written, without
  // the bar that closes the record.
  DatabaseBC3 db2 = Elabora("~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|\\Tipo\\macizo\\hueco\\\r\n::SQRT(1-%A*2)+1\r\n|\r\n");
  InterpreteBC3 in2(db2);
  in2.CostruisciAlberoParametri("ABCDEF$");
  EXPECT_EQ(in2.MostraVoceParametrica().Analisi.Errore,
            "La formula del prezzo \"SQRT(1-%A*2)+1\" non si pu\xF2 calcolare.");
  // A vector's index that gives no number names no element: never the
  // nought of a missing one.
  DatabaseBC3 db3 = Elabora("~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|\\Tipo\\macizo\\hueco\\\r\n%U(3)=10,20,30\r\n"
                            "MAT01:%U(SQRT(-%A)+1)\r\n|\r\n~C|MAT01|kg|Cemento|10|\r\n");
  InterpreteBC3 in3(db3);
  in3.CostruisciAlberoParametri("ABCDEF$");
  const VoceParametrica v3 = in3.MostraVoceParametrica();
  EXPECT_TRUE(v3.Analisi.Righe.empty());
  EXPECT_NE(v3.Analisi.Errore.find("SQRT(-1)+1"), std::string::npos) << v3.Analisi.Errore;
  // Nor does one that names a variable no line defines, in a row or a text.
  for (const char* riga : {"MAT01:%U(%Z+1)", "\\RESUMEN\\$V(%Z+1)\\\r\nMAT01:1"}) {
    DatabaseBC3 db4 = Elabora(std::string("~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|\\Tipo\\macizo\\hueco\\\r\n"
                                          "%U(3)=10,20,30\r\n$V(2)=\"p\",\"q\"\r\n") +
                              riga + "\r\n|\r\n~C|MAT01|kg|Cemento|10|\r\n");
    InterpreteBC3 in4(db4);
    in4.CostruisciAlberoParametri("ABCDEF$");
    const VoceParametrica v4 = in4.MostraVoceParametrica();
    EXPECT_NE(v4.Analisi.Errore.find("%Z+1"), std::string::npos) << riga << ": " << v4.Analisi.Errore;
  }
}

namespace {

// The item panel of a family's combination: the family is written with the
// components MAT01 (10), MAT02 (4) and MO01 (20) and the percentage
// concepts %CIND and %VOL.
VoceParametrica Combinazione(const std::string& famiglia, const std::string& lettere) {
  const std::string dati = famiglia +
                           "~C|MAT01|kg|Cemento|10|\r\n~C|MAT02|kg|Arena|4|\r\n~C|MO01|h|Oficial|20|\r\n"
                           "~C|%CIND|%|Costes indirectos|0|\r\n~C|%VOL|%|Volumen|0|\r\n";
  DatabaseBC3 db = Elabora(dati);
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("FAM001$");
  EXPECT_TRUE(in.SelezionaLettere(lettere)) << lettere;
  return in.MostraVoceParametrica();
}

}  // namespace

// A family in the shape of a public parametric price base: labour rows whose
// yields come from vectors of one and two dimensions indexed by the chosen
// options, a machinery row, then a percentage row that applies only to one
// option and the indirect costs over every row before them; the summary
// from a text vector of two dimensions. Prices worked by hand.
TEST(AnalisiBC3, AFamilyOfAPublicParametricPriceBase) {
  const std::string famiglia =
      "~C|FAM001$|m3|Muro|\r\n"
      "~P|FAM001$|\\Espesor\\fino\\grueso\\\\Acabado\\visto\\revestir\\\\Volumen\\normal\\grande\\\r\n"
      "%T(2)=0.5,1.5\r\n"
      "%U(2,2)=1,2,3,4\r\n"
      "$R(2,2)=\"ra\",\"rb\",\"rc\",\"rd\"\r\n"
      "\\RESUMEN\\Muro $R(%A,%B)\\\r\n"
      "MO01 : %T(%A)\r\n"
      "MAT02 : %U(%A,%B)\r\n"
      "MAT01 : 2\r\n"
      "%%VOL : 0.20*(%C=b)\r\n"
      "%%CIND : 0.06\r\n";
  struct Caso {
    const char* lettere;
    const char* riassunto;
    const char* righe;
    const char* prezzo;
  } casi[] = {
      // 0.5 x 20 + 1 x 4 + 2 x 10 = 34; no volume row (its yield is 0);
      // 6 % of 34 = 2.04.
      {"aaa", "Muro ra",
       "MO01|Oficial|h|0.500|20.00|10.00\nMAT02|Arena|kg|1.000|4.00|4.00\nMAT01|Cemento|kg|2.000|10.00|20.00\n"
       "%CIND|Costes indirectos||0.340|6.00|2.04\n",
       "36.04"},
      // 1.5 x 20 + 4 x 4 + 20 = 66; 20 % of 66 = 13.20; 6 % of 79.20 = 4.752.
      {"bbb", "Muro rd",
       "MO01|Oficial|h|1.500|20.00|30.00\nMAT02|Arena|kg|4.000|4.00|16.00\nMAT01|Cemento|kg|2.000|10.00|20.00\n"
       "%VOL|Volumen||0.660|20.00|13.20\n%CIND|Costes indirectos||0.792|6.00|4.75\n",
       "83.95"},
      // 10 + 2 x 4 + 20 = 38; 20 % = 7.60; 6 % of 45.60 = 2.736.
      {"abb", "Muro rb",
       "MO01|Oficial|h|0.500|20.00|10.00\nMAT02|Arena|kg|2.000|4.00|8.00\nMAT01|Cemento|kg|2.000|10.00|20.00\n"
       "%VOL|Volumen||0.380|20.00|7.60\n%CIND|Costes indirectos||0.456|6.00|2.74\n",
       "48.34"},
  };
  for (const auto& c : casi) {
    VoceParametrica v = Combinazione(famiglia, c.lettere);
    EXPECT_TRUE(v.Analisi.Completa()) << c.lettere << ": " << v.Analisi.Errore;
    EXPECT_EQ(v.Riassunto, c.riassunto) << c.lettere;
    EXPECT_EQ(Righe(v.Analisi), c.righe) << c.lettere;
    EXPECT_EQ(v.Prezzo, c.prezzo) << c.lettere;
    // The price is the sum of the rows' amounts as written.
    double somma = 0;
    for (const auto& r : v.Analisi.Righe) somma += r.Prezzo;
    EXPECT_EQ(InterpreteBC3::Fmt(2, somma), v.Prezzo) << c.lettere;
  }
}

// Each statement of a parametric description on a family of its own (one
// parameter, option a chosen), priced by hand.
TEST(AnalisiBC3, EveryStatementOfAParametricDescription) {
  struct Caso {
    const char* nome;
    const char* descrizione;
    const char* prezzo;
  } casi[] = {
      {"a row as the last statement", "MAT01:2\r\n", "20.00"},
      {"a row closing the record", "MAT01:2|\r\n", "20.00"},
      {"a negative quantity", "MAT01:3\r\nMAT02:-2\r\nMO01:0.5\r\n", "32.00"},
      {"a negative quantity first", "MAT02:-2\r\nMAT01:1\r\n", "2.00"},
      {"a quantity in parentheses", "MAT01:(2)\r\n", "20.00"},
      {"two yields", "MAT01:2:3\r\n", "60.00"},
      {"two yields, expressions", "MAT01:(1+1):%A*3\r\n", "60.00"},
      {"ROUND", "MAT01:ROUND(1.2345,2)\r\n", "12.30"},
      // A negative number of decimals rounds to tens: 10 x 10.
      // Trigonometric functions in sexagesimal degrees: each term is 1.
      {"SIN", "MAT01:SIN(30)*2\r\n", "10.00"},
      {"ATAN2", "MAT01:ATAN2(1,1)/45\r\n", "10.00"},
      {"every trigonometric function",
       "MAT01:SIN(30)*2+COS(60)*2+TAN(45)+ASIN(0.5)/30+ACOS(0.5)/60+ATAN(1)/45+ATAN2(1,1)/45\r\n", "70.00"},
      {"ROUND to tens", "MAT01:ROUND(12.3456,-1)\r\n", "100.00"},
      {"ROUND to tens, half away from zero", "MAT01:ROUND(%A*15,-1)-19\r\n", "10.00"},
      {"a price statement after the rows has priority", "MAT01:2\r\nMO01:1\r\n::15.5\r\n", "15.50"},
      {"a price statement before the rows has priority", "::7.25\r\nMAT01:2\r\n", "7.25"},
      {"\"%:\" as the last statement", "MAT01:2\r\n%:10\r\n", "22.00"},
      {"\"%%:\" as the last statement", "MAT01:2\r\n%%:0.1\r\n", "22.00"},
      {"ABS of a vector element", "%V(2)=-2,3\r\nMAT01:ABS(%V(1))\r\n", "20.00"},
      {"INT and SQRT of vector elements", "%V(2)=2.7,16\r\nMAT01:INT(%V(1))+SQRT(%V(2))\r\n", "60.00"},
      {"a vector of two dimensions indexed by option letters", "%T(2,2)=1,2,3,4\r\nMAT01:%T(b,a)\r\n", "30.00"},
      {"a vector indexed by a letter and a parameter", "%T(2,2)=1,2,3,4\r\nMAT01:%T(a,%A)\r\n", "10.00"},
      {"an escaped percentage row", "MAT01:2\r\n%%CIND:0.06\r\nMAT02:1\r\n", "25.20"},
  };
  for (const auto& c : casi) {
    const std::string famiglia =
        std::string("~C|FAM001$|u|Familia|\r\n~P|FAM001$|\\Tipo\\uno\\dos\\\r\n") + c.descrizione;
    VoceParametrica v = Combinazione(famiglia, "a");
    EXPECT_TRUE(v.Analisi.Completa()) << c.nome << ": " << v.Analisi.Errore;
    EXPECT_EQ(v.Prezzo, c.prezzo) << c.nome << "\n" << Righe(v.Analisi);
  }
}

// Nothing is dropped in silence: a statement that names no element, no
// option or no component stops the analysis with an error naming it.
TEST(AnalisiBC3, AStatementThatNamesNothingIsAnError) {
  struct Caso {
    const char* nome;
    const char* descrizione;
    std::vector<std::string> parole;  // the message names these
  } casi[] = {
      {"a vector index past the end", "%T(2)=1,2\r\nMAT01:%T(3)\r\n", {"MAT01:%T(3)", "%T"}},
      {"a vector index past a dimension", "%T(2,2)=1,2,3,4\r\nMAT01:%T(a,c)\r\n", {"MAT01:%T(a,c)", "%T"}},
      {"a code from a parameter the family lacks", "MAT0%B:1\r\n", {"MAT0%B:1"}},
      {"a code from a variable no line defines", "MAT0%Z:1\r\n", {"MAT0%Z:1"}},
      {"a code from a text no line defines", "MAT0$Z:1\r\n", {"MAT0$Z:1"}},
      {"a code with a single percent before a letter in lower case", "MAT01:2\r\nMAT0%z:1\r\n", {"MAT0%z:1", "\"%z\""}},
      {"a code from a vector without its index", "%V(2)=1,2\r\nMAT0%V:1\r\n", {"MAT0%V:1", "\"%V\""}},
      {"a code from a vector with two indexes", "%V(2)=1,2\r\nMAT0%V(%A,1):1\r\n", {"MAT0%V(%A,1):1"}},
      {"an index with a comma in its own brackets", "%V(2)=1,2\r\nMAT01:%V((2,1))\r\n", {"MAT01:%V((2,1))", "(2,1)"}},
      {"a code's index with a comma in its own brackets", "%V(2)=1,2\r\nMAT0%V((%A,1)):1\r\n", {"(1,1)"}},
      {"an unknown component", "MAT01:1\r\nMAT99:2\r\n", {"MAT99"}},
      // Statements no rule reads: never rows dropped after them or yields
      // glued to the next row. A statement goes on over the next line only
      // when it ends in an operator ("%Y=" takes the row after it); one no
      // rule reads is quoted as the file holds it, blanks and all.
      {"a line that is no statement", "MO01:1\r\n  esto no es nada\r\nMAT01:1\r\n", {"\"esto no es nada\""}},
      {"a number after a blank", "%Y 3\r\nMAT01:1\r\n", {"\"%Y 3\""}},
      {"a code without its colon", "MAT01 1\r\nMAT01:2\r\n", {"\"MAT01 1\""}},
      {"a yield on the line after its code", "MAT01\r\n:2\r\n", {"\"MAT01\""}},
      {"an assignment without a value", "MO01:1\r\n%Y=\r\nMAT01:1\r\n", {"%Y=MAT01:1"}},
      {"a quote never closed", "MO01:1\r\n$T=\"sin cerrar\r\nMAT01:1\r\n", {"$T=\"sin cerrar", "virgolette"}},
      {"three yields", "MO01:1:2:3\r\nMAT01:1\r\n", {"MO01:1:2:3", "3 rendimenti"}},
      {"a row without its yield", "MO01:\r\nMAT01:1\r\n", {"\"MO01:\""}},
      {"a vector without its values", "%V(2)\r\nMO01:1\r\n", {"%V(2)"}},
      // A parenthesis left open: a variable no row uses, a row. (An
      // exclusion left open is an error when the options are chosen.)
      {"a variable left open", "%Z=(2+3\r\nMAT01:1\r\n", {"%Z=(2+3", "parentesi"}},
      {"a row left open", "MAT01:(2\r\nMO01:1\r\n", {"MAT01:(2", "parentesi"}},
      {"a parenthesis closed before it opens", "MAT01:2)*(3\r\n", {"MAT01:2)*(3", "parentesi"}},
  };
  for (const auto& c : casi) {
    const std::string famiglia =
        std::string("~C|FAM001$|u|Familia|\r\n~P|FAM001$|\\Tipo\\uno\\dos\\\r\n") + c.descrizione;
    VoceParametrica v = Combinazione(famiglia, "a");
    EXPECT_FALSE(v.Analisi.Completa()) << c.nome << ": " << v.Prezzo << "\n" << Righe(v.Analisi);
    for (const auto& p : c.parole) EXPECT_NE(v.Analisi.Errore.find(p), std::string::npos) << c.nome << ": " << v.Analisi.Errore;
  }
}

// An option's text is a text: where a numeric statement computes with it
// ("$A" in a quantity, a numeric variable, a price), it is its number when
// it is one ("2"), else an error naming the statement; its letters are never
// read as the constants a to z ("a-b" is not 1-2, "h=10" not 8=10, "c" not
// 3). Compared with a text, it compares as a text. MO01 costs 20.
TEST(AnalisiBC3, AnOptionsTextIsATextInCalculations) {
  struct Caso {
    const char* descrizione;
    const char* lettera;
    const char* prezzo;                // when priced
    std::vector<std::string> parole;   // else the error names these
  } casi[] = {
      // (1 + 2) x 20.
      {"MO01:1+$A\r\n", "d", "60.00", {}},
      {"MO01:1+$A\r\n", "a", "", {"MO01:1+$A", "\"a-b\""}},
      {"MO01:1+$A\r\n", "b", "", {"MO01:1+$A", "\"h=10\""}},
      {"MO01:1+$A\r\n", "c", "", {"MO01:1+$A", "\"c\""}},
      // 2 x 2 x 20; the message names the assignment too.
      {"%Y=$A*2\r\nMO01:%Y\r\n", "d", "80.00", {}},
      {"%Y=$A*2\r\nMO01:%Y\r\n", "a", "", {"%Y=$A*2", "\"a-b\""}},
      {"%Y=$A*2\r\nMO01:%Y\r\n", "b", "", {"%Y=$A*2", "\"h=10\""}},
      // The price statement: 10 + 2.
      {"::10+$A\r\n", "d", "12.00", {}},
      {"::10+$A\r\n", "b", "", {"::10+$A", "\"h=10\""}},
      // ATOF reads the text itself.
      {"MO01:ATOF($A)+1\r\n", "d", "60.00", {}},
      {"MO01:ATOF($A)+1\r\n", "b", "", {"ATOF(\"h=10\")"}},
      // Compared with a quoted text: 1 + 2 = 3, 1 + 4 = 5, 1.
      {"MO01:1+2*($A=\"a-b\")+4*($A=\"h=10\")\r\n", "a", "60.00", {}},
      {"MO01:1+2*($A=\"a-b\")+4*($A=\"h=10\")\r\n", "b", "100.00", {}},
      {"MO01:1+2*($A=\"a-b\")+4*($A=\"h=10\")\r\n", "c", "20.00", {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.descrizione) + " " + c.lettera);
    const VoceParametrica v =
        Combinazione(std::string("~C|FAM001$|u|Familia|\r\n~P|FAM001$|\\Tipo\\a-b\\h=10\\c\\2\\\r\n") + c.descrizione,
                     c.lettera);
    if (*c.prezzo) {
      EXPECT_TRUE(v.Analisi.Completa()) << v.Analisi.Errore;
      EXPECT_EQ(v.Prezzo, c.prezzo) << Righe(v.Analisi);
    } else {
      EXPECT_FALSE(v.Analisi.Completa()) << v.Prezzo << "\n" << Righe(v.Analisi);
      for (const auto& p : c.parole) EXPECT_NE(v.Analisi.Errore.find(p), std::string::npos) << p << ": " << v.Analisi.Errore;
    }
  }
}

// A family without parameters has no "%A": a code or a quantity naming it
// is an error naming the statement and the family, never a code built
// from the family's own code.
TEST(AnalisiBC3, AFamilyWithoutParametersHasNoOptionLetters) {
  const struct {
    const char* descrizione;
    std::vector<std::string> parole;
  } casi[] = {
      {"\\TEXTO\\Texto largo\\\r\n\\RESUMEN\\Resumen\\\r\nLAD%A:1\r\nMO01:1\r\n", {"LAD%A:1", "parametro A"}},
      {"MO01:1\r\nLAD%B:1\r\n", {"LAD%B:1", "parametro B"}},
      {"\\TEXTO\\Texto largo\\\r\nMO01:%A\r\n", {"MO01:%A", "\"SINP02$\""}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|SINP02$|u|Sin parametros|\r\n~P|SINP02$|") + c.descrizione +
                             "|\r\n~C|LADS|u|Ladrillo|9|\r\n~C|MO01|h|Oficial|20|\r\n");
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("SINP02$");
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_FALSE(v.Analisi.Completa()) << v.Prezzo << "\n" << Righe(v.Analisi);
    for (const auto& p : c.parole) EXPECT_NE(v.Analisi.Errore.find(p), std::string::npos) << p << ": " << v.Analisi.Errore;
    EXPECT_EQ(v.Analisi.Errore.find("SINP02SINP02"), std::string::npos) << v.Analisi.Errore;
  }
}

// The description starts right after the family's code: a statement written
// on the record's own line is read like any other, whether a row, a price
// or an assignment, alone or followed by more lines.
TEST(AnalisiBC3, AStatementOnTheRecordsOwnLineIsRead) {
  const struct {
    const char* descrizione;  // what follows "~P|FAM$|"
    const char* prezzo;
    const char* voce;  // an item holding the family twice
  } casi[] = {
      {"MAT01:1\r\n|\r\n", "3.00", "6.00"},
      {"MAT01:1|\r\n", "3.00", "6.00"},
      {"MAT01:1\r\nMO001:1|\r\n", "23.00", "46.00"},  // 3 + 20
      {"MAT01 : 1\r\nMO001:1\r\n|\r\n", "23.00", "46.00"},
      {"::7\r\n|\r\n", "7.00", "14.00"},
      {"%Z=2\r\nMAT01:%Z\r\n|\r\n", "6.00", "12.00"},  // 2 x 3
      // A section closed on the record's line, then a row: the section
      // ends at its closing "\", the row is a statement of its own.
      {"\\RESUMEN\\Sin par\\MAT01:2\r\n|\r\n", "6.00", "12.00"},
      {"\\RESUMEN\\Sin par\\MAT01:2|\r\n", "6.00", "12.00"},
      {"\\RESUMEN\\Sin par\\MAT01:2\r\nMO001:1\r\n|\r\n", "26.00", "52.00"},
      {"\\TEXTO\\Sin par\\MAT01:2\r\n|\r\n", "6.00", "12.00"},
      {"\\COMENTARIO\\nota\\MAT01:2\r\n|\r\n", "6.00", "12.00"},
      {"\\PLIEGO\\uno\\MAT01:2\r\n|\r\n", "6.00", "12.00"},
      // Sections of several pieces, on the record's line or on their own.
      {"\\PLIEGO\\p1\\p2\\\r\nMAT01:2\r\n|\r\n", "6.00", "12.00"},
      {"\\CLAVES\\k1\\k2\\\r\nMAT01:2\r\n|\r\n", "6.00", "12.00"},
      {"\r\n\\COMERCIAL\\F1\\1\\\r\nMAT01:2\r\n|\r\n", "6.00", "12.00"},
      {"\r\n\\P\\p1\\p2\\\r\nMAT01:2\r\n|\r\n", "6.00", "12.00"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|") +
                             c.descrizione + "~C|Y6|u|Usa|\r\n~D|Y6|FAM\\\\2\\|\r\n");
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("FAM$");
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Prezzo, c.prezzo) << Righe(v.Analisi);
    InterpreteBC3 voce(db);
    const AnalisiBC3 a = Analisi(voce, db, "Y6");
    EXPECT_EQ(a.Errore, "");
    EXPECT_EQ(a.Prezzo, c.voce) << Righe(a);
  }
  // After the parameters, a text section and a row on the record's line:
  // 2 x 3 + 20 for "dos".
  for (const char* seccione : {"\\TEXTO\\T $A\\", "\\RESUMEN\\R $A\\", "\\COMENTARIO\\nota\\"}) {
    SCOPED_TRACE(seccione);
    DatabaseBC3 db = Elabora(std::string("~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n"
                                         "~P|FAM$|\\TIPO\\uno\\dos\\") +
                             seccione + "MAT01:%A\r\nMO001:1\r\n|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    ASSERT_TRUE(in.SelezionaCombinazione("b"));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Prezzo, "26.00") << Righe(v.Analisi);
  }
  // A row or an assignment written inside the option list, before a
  // section, is a statement of its own and the section a section: 'R dos',
  // 2 x 3 + 20 for "dos" (choosing "c" is refused: the list has two
  // options). Options that read like rows ("1:2") with no section after
  // them stay options: 2 x 3.
  const struct {
    const char* descrizione;  // what follows "~P|FAM$|"
    const char* riassunto;
    const char* prezzo;
    const char* scelta = "b";
    const char* rifiutata = "c";  // an option past the list's last one
  } dopoOpzioni[] = {
      {"\\TIPO\\uno\\dos\\MAT01:%A\\RESUMEN\\R $A\\\r\nMO001:1\r\n|\r\n", "R dos", "26.00"},
      {"\r\n\\TIPO\\uno\\dos\\MAT01:%A\\RESUMEN\\R $A\\\r\nMO001:1\r\n|\r\n", "R dos", "26.00"},
      {"\\TIPO\\uno\\dos\\MAT01 : %A \\ TEXTO \\T $A\\\r\nMO001:1\r\n|\r\n", "T dos", "26.00"},
      {"\\DOSIS\\1:1\\1:2\\\r\nMAT01:%A\r\n|\r\n", "Fam", "6.00"},
      // An assignment there whose quoted text holds a backslash: the text
      // is 'a\b', 2 x 3, and its backslash separates no options.
      {"\\TIPO\\uno\\dos\\$T=\"a\\b\"\r\n\\RESUMEN\\R $T\\\r\nMAT01:%A\r\n|\r\n", "R a\\b", "6.00"},
      {"\\TIPO\\uno\\dos\\$T=\"a\\b\"\\RESUMEN\\R $T\\\r\nMAT01:%A\r\n|\r\n", "R a\\b", "6.00"},
      // Statements one after another there, an assignment first: none of
      // them is an option, whatever its quoted text holds, and they end
      // before a section or with the line.
      {"\\TIPO\\uno\\dos\\$T=\"ab\"\\MAT01:%A\\RESUMEN\\R $T\\\r\n|\r\n", "R ab", "6.00"},
      {"\\TIPO\\uno\\dos\\$T=\"a\\b\"\\MAT01:%A\\RESUMEN\\R $T\\\r\n|\r\n", "R a\\b", "6.00"},
      {"\\TIPO\\uno\\dos\\$T=\"x\\y\\z\"\\MAT01:%A\\RESUMEN\\R $T $A\\\r\n|\r\n", "R x\\y\\z dos", "6.00"},
      {"\\TIPO\\uno\\dos\\$T=\"ab\"\\MAT01:%A\r\n\\RESUMEN\\R $T\\\r\n|\r\n", "R ab", "6.00"},
      // Options that read like rows, then a row before the section: the
      // row alone is the statement.
      {"\\TIPO\\1:3\\2:4\\MAT01:2\\RESUMEN\\R $A\\\r\n|\r\n", "R 2:4", "6.00"},
      // Rows and assignments in any order there, the line ending with a
      // "\\" or a section: all of them are statements, none an option
      // (2 x 3 + 20; 2 x 3).
      {"\\TIPO\\uno\\dos\\MAT01:%A\\MO001:1\\RESUMEN\\R $A\\\r\n|\r\n", "R dos", "26.00"},
      {"\\TIPO\\uno\\dos\\MAT01:%A\\$T=\"ab\"\\RESUMEN\\R $T\\\r\n|\r\n", "R ab", "6.00"},
      {"\\TIPO\\uno\\dos\\$T=\"ab\"\\MAT01:%A\\\r\n\\RESUMEN\\R $T\\\r\n|\r\n", "R ab", "6.00"},
      // Options named like rows, the list closed by its "\\": options all the
      // same, and the summary the concept's own (20).
      {"\\TIPO\\MAT01:1\\MAT01:2\\\r\nMO001:1\r\n|\r\n", "Fam", "20.00"},
      // Two parameters on the line, then the statements: (2 + 1) x 3 for
      // "dos" and "x".
      {"\\TIPO\\uno\\dos\\\\CLASE\\x\\y\\MAT01:%A+%B\\RESUMEN\\R $A $B\\\r\n|\r\n", "R dos x", "9.00", "ba", "bc"},
      {"\\TIPO\\uno\\dos\\\\CLASE\\x\\y\\$T=\"ab\"\\MAT01:%A+%B\\RESUMEN\\R $T $A $B\\\r\n|\r\n", "R ab dos x", "9.00",
       "ba", "bc"},
      // A code of digits alone (030101, 5.00) is a row where its quantity
      // names a parameter, wherever it stands among the statements, and
      // where it alone stands before the section: 2 x 5; 2 x 5 + 20;
      // 2 x 5 + 2 x 3.
      {"\\TIPO\\uno\\dos\\030101:%A\\RESUMEN\\R $A\\\r\n|\r\n", "R dos", "10.00"},
      {"\\TIPO\\uno\\dos\\$T=\"ab\"\\030101:%A\\RESUMEN\\R $T\\\r\n|\r\n", "R ab", "10.00"},
      {"\\TIPO\\uno\\dos\\030101:%A\\MO001:1\\RESUMEN\\R $A\\\r\n|\r\n", "R dos", "30.00"},
      {"\\TIPO\\uno\\dos\\030101:2\\RESUMEN\\R $A\\\r\nMAT01:%A\r\n|\r\n", "R dos", "16.00"},
      // A code of digits alone that is a concept of the file is a row before
      // other statements too (2 x 5 + 2 x 3); one that is no concept there
      // is an option ("2:4"), and so is a concept's row with an option after
      // it (2 x 3 for "030101:2"; four options refused).
      {"\\TIPO\\uno\\dos\\030101:2\\MAT01:%A\\RESUMEN\\R $A\\\r\n|\r\n", "R dos", "16.00"},
      {"\\TIPO\\1:3\\2:4\\MAT01:%A\\RESUMEN\\R $A\\\r\n|\r\n", "R 2:4", "6.00"},
      {"\\TIPO\\uno\\030101:2\\dos\\MAT01:%A\\RESUMEN\\R $A\\\r\n|\r\n", "R 030101:2", "6.00", "b", "d"},
      // Where the list's first option reads like a row, a ratio option stays
      // an option even where the file has a concept of its digits (3 x 3).
      {"\\DOSIS\\1:3\\1:4\\1:6\\MAT01:%A\\RESUMEN\\R $A\\|\r\n~C|1|u|Uno|7|\r\n", "R 1:6", "9.00", "c", "d"},
      // Rows closing a list of options in words are its statements, also
      // where the record's "|" follows at once or on the next line (2 x 3;
      // 2 x 5).
      {"\\TIPO\\uno\\dos\\MAT01:%A\\\r\n|\r\n", "Fam", "6.00"},
      {"\\TIPO\\uno\\dos\\MAT01:%A\\|\r\n", "Fam", "6.00"},
      {"\\TIPO\\uno\\dos\\030101:2\\|\r\n", "Fam", "10.00"},
      // A percentage statement among them: 10 % over 2 x 3.
      {"\\TIPO\\uno\\dos\\%:10\\MAT01:%A\\RESUMEN\\R $A\\|\r\n", "R dos", "6.60"},
      // Statements before the next parameter on the line: 20 + 4 x 3 for
      // "dos" and "y".
      {"\\TIPO\\uno\\dos\\MO001:1\\\\ANCHO\\x\\y\\MAT01:%A+%B\\RESUMEN\\R $A $B\\|\r\n", "R dos y", "32.00",
       "bb", "bc"},
      // A row left open at the end of the record's line, the list going on
      // on the next line with a statement: 20 + 2 x 3.
      {"\\TIPO\\uno\\dos\\MO001:1\r\n\\MAT01:%A\\RESUMEN\\R $A\\\r\n|\r\n", "R dos", "26.00"},
      // ... also where the record's "|" closes that line (20 + 2 x 3; 2 x 3),
      // or where it opens the next parameter (20 + 2 x 3 for "dos" and "y").
      {"\\TIPO\\uno\\dos\\MO001:1\r\n\\MAT01:%A\\|\r\n", "Fam", "26.00"},
      {"\\TIPO\\uno\\dos\r\n\\MAT01:%A\\|\r\n", "Fam", "6.00"},
      {"\\TIPO\\uno\\dos\\MO001:1\r\n\\\\ANCHO\\x\\y\\MAT01:%B\\RESUMEN\\R $A $B\\\r\n|\r\n", "R dos y", "26.00", "bb",
       "bc"},
      // A ratio whose left side is a short code of the file stays an option
      // where rows close a list of words (2 x 3).
      {"\\DOSIS\\M-5\\100:1\\\r\nMAT01:%A\r\n|\r\n~C|100|u|Cien|7|\r\n", "Fam", "6.00"},
      // After the statements, sections of one text each up to its closing
      // "\\", then a statement or the next parameter: 2 x 3 (+ 20).
      {"\\TIPO\\uno\\dos\\MAT01:%A\\RESUMEN\\R $A\\\\ANCHO\\x\\y\\MO001:1\\|\r\n", "R dos", "26.00", "bb", "bc"},
      {"\\TIPO\\uno\\dos\\MAT01:%A\\TEXTO\\T $A\\RESUMEN\\R $A\\|\r\n", "R dos", "6.00"},
      {"\\TIPO\\uno\\dos\\MAT01:%A\\RESUMEN\\R $A\\MO001:1\\|\r\n", "R dos", "26.00"},
      // ... also on a line going on with the open row of the line before.
      {"\\TIPO\\uno\\dos\\MO001:1\r\n\\RESUMEN\\R $A\\\\ANCHO\\x\\y\\MAT01:%B\\|\r\n", "R dos", "26.00", "bb",
       "bc"},
      // A section's text left open up to the record's "|" ends there.
      {"\\TIPO\\uno\\dos\\MO001:1\\MAT01:%A\\RESUMEN\\R $A|\r\n", "R dos", "26.00"},
      {"\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\n\\RESUMEN\\R $A|\r\n", "R dos", "6.00"},
      // A last option written without its closing "\\" is an option (2 x 3);
      // the record's "|" after a list closed on the next line is none.
      {"\\TIPO\\uno\\dos\r\nMAT01:%A\r\n|\r\n", "Fam", "6.00"},
      {"\\TIPO\\uno\\dos\r\nMAT01:%A\r\n\\RESUMEN\\R [$A]\\\r\n|\r\n", "R [dos]", "6.00"},
      // Rows on a line of their own, each closed by a "\\" as an option is,
      // after a list closed or not: rows (2 x 3; 2 x 3 + 20).
      {"\\TIPO\\uno\\dos\r\nMAT01:%A\\\r\n|\r\n", "Fam", "6.00"},
      {"\\TIPO\\uno\\dos\r\nMAT01:%A\\|\r\n", "Fam", "6.00"},
      {"\\TIPO\\uno\\dos\\\r\nMAT01:%A\\MO001:1\\\r\n|\r\n", "Fam", "26.00"},
      {"\\TIPO\\uno\r\n\\dos\\|\r\n", "Fam", "0.00"},
      {"\\TIPO\\uno\\T\\dos\r\nMAT01:%A\r\n|\r\n", "Fam", "9.00", "c", "d"},
      // A text section left open after the statements goes on on the next
      // line, and a row after it is a row (2 x 3 + 20).
      {"\\TIPO\\uno\\dos\\MAT01:%A\\RESUMEN\\R $A\r\ny mas\\MO001:1\\|\r\n", "R dos\ny mas", "26.00"},
      // A row naming a parameter closes the line: no option names one, so
      // it is a statement, the section on the next line a section (2 x 3).
      {"\\TIPO\\uno\\dos\\MAT01:%A\\\r\n\\RESUMEN\\R $A\\\r\n|\r\n", "R dos", "6.00"},
      // An option's text with a "$" and no name after it names no variable:
      // an option (2 x 3 for "a:$").
      {"\\TIPO\\x\\a:$\\MAT01:%A\\RESUMEN\\R $A\\\r\n|\r\n", "R a:$", "6.00"},
      // A price statement there is no option: the item's price, 7.
      {"\\TIPO\\uno\\dos\\::7\\RESUMEN\\R $A\\\r\n|\r\n", "R dos", "7.00"},
      {"\\TIPO\\uno\\dos\\MAT01:%A\\::7\\RESUMEN\\R $A\\\r\n|\r\n", "R dos", "7.00"},
  };
  for (const auto& c : dopoOpzioni) {
    SCOPED_TRACE(c.descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n~C|030101|u|Arena|5|\r\n"
                                         "~C|FAM$|u|Fam|\r\n~P|FAM$|") +
                             c.descrizione);
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    EXPECT_FALSE(in.SelezionaCombinazione(c.rifiutata));
    ASSERT_TRUE(in.SelezionaCombinazione(c.scelta));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Riassunto, c.riassunto);
    EXPECT_EQ(v.Prezzo, c.prezzo) << Righe(v.Analisi);
  }
  // An option after the first named like a section of several words, with
  // more written after it: the options are read as written (the summary
  // stays the concept's, 2 x 3 for "dos") and a load warning names the
  // parameter, the family and the option. A section, a last option or a
  // one-letter option so named gives no warning.
  const struct {
    const char* descrizione;
    const char* avviso;  // "" for none
    const char* scelta = "b";
  } nomiDiSezioni[] = {
      {"\\TIPO\\uno\\dos\\RESUMEN\\R $A\\\r\nMAT01:%A\r\n|\r\n",
       "Il parametro TIPO della famiglia \"FAM$\" ha un'opzione \"RESUMEN\", che porta il nome di una sezione: se la "
       "sezione comincia l\xEC, davanti le manca una \"\\\"; le opzioni sono lette come sono scritte."},
      {"\\TIPO\\uno\\dos\\texto\\x\\\r\nMAT01:%A\r\n|\r\n",
       "Il parametro TIPO della famiglia \"FAM$\" ha un'opzione \"texto\", che porta il nome di una sezione: se la "
       "sezione comincia l\xEC, davanti le manca una \"\\\"; le opzioni sono lette come sono scritte."},
      {"\\TIPO\\uno\\dos\\RESUMEN\\\r\nMAT01:%A\r\n|\r\n", ""},
      {"\\TIPO\\uno\\dos\\R\\x\\\r\nMAT01:%A\r\n|\r\n", ""},
      {"\\TIPO\\uno\\dos\\\r\n\\RESUMEN\\R $A\\\r\nMAT01:%A\r\n|\r\n", ""},
      // An option list left open at the end of the record's line goes on with a
      // next line that begins with "\": the options are read as written (here
      // uno, dos, ANCHO, x and y: "b" is 2 x 3) and a line shaped like another
      // parameter is said. A list closed on its line, a continuation holding one
      // option, a statement or a section of one text say nothing.
      {"\\TIPO\\uno\\dos\r\n\\ANCHO\\x\\y\\\r\nMAT01:%A\r\n|\r\n",
       "La riga delle opzioni del parametro TIPO della famiglia \"FAM$\" non finisce con \"\\\" e la riga dopo "
       "comincia con \"\\ANCHO\\\": le sue voci sono lette come altre opzioni di TIPO; se \"ANCHO\" comincia un altro "
       "parametro o una sezione, alla riga prima manca la \"\\\" finale."},
      {"\\TIPO\\uno\\dos\r\n\\ANCHO\\x\\y\r\nMAT01:%A\r\n|\r\n",
       "La riga delle opzioni del parametro TIPO della famiglia \"FAM$\" non finisce con \"\\\" e la riga dopo "
       "comincia con \"\\ANCHO\\\": le sue voci sono lette come altre opzioni di TIPO; se \"ANCHO\" comincia un altro "
       "parametro o una sezione, alla riga prima manca la \"\\\" finale."},
      {"\\TIPO\\uno\\dos\\\r\n\\ANCHO\\x\\y\\\r\nMAT01:%A\r\n|\r\n", "", "ba"},
      {"\\TIPO\\uno\r\n\\dos\\\r\nMAT01:%A\r\n|\r\n", ""},
      // So on a line of its own, after a section or as a second parameter.
      {"\\RESUMEN\\R [$A]\\\r\n\\TIPO\\uno\\dos\r\n\\ANCHO\\x\\y\\\r\nMAT01:%A\r\n|\r\n",
       "La riga delle opzioni del parametro TIPO della famiglia \"FAM$\" non finisce con \"\\\" e la riga dopo "
       "comincia con \"\\ANCHO\\\": le sue voci sono lette come altre opzioni di TIPO; se \"ANCHO\" comincia un altro "
       "parametro o una sezione, alla riga prima manca la \"\\\" finale."},
      {"\\TIPO\\uno\\dos\\\r\n\\ANCHO\\x\\y\r\n\\ALTO\\p\\q\\\r\nMAT01:%A\r\n|\r\n",
       "La riga delle opzioni del parametro ANCHO della famiglia \"FAM$\" non finisce con \"\\\" e la riga dopo "
       "comincia con \"\\ALTO\\\": le sue voci sono lette come altre opzioni di ANCHO; se \"ALTO\" comincia un altro "
       "parametro o una sezione, alla riga prima manca la \"\\\" finale.",
       "ba"},
      // Options written like ratios are options all the same.
      {"\\RESUMEN\\R\\\r\n\\MORTERO\\1:4\\1:6\r\n\\ANCHO\\x\\y\\\r\nMAT01:%A\r\n|\r\n",
       "La riga delle opzioni del parametro MORTERO della famiglia \"FAM$\" non finisce con \"\\\" e la riga dopo "
       "comincia con \"\\ANCHO\\\": le sue voci sono lette come altre opzioni di MORTERO; se \"ANCHO\" comincia un "
       "altro parametro o una sezione, alla riga prima manca la \"\\\" finale."},
      // A list left open on a line of its own and followed by a row ends at
      // the line's end, as on the record's own line: B is read after the row.
      {"\\RESUMEN\\R [$A]\\\r\n\\TIPO\\uno\\dos\r\nMAT01:%A\r\n\\ANCHO\\x\\y\\\r\n|\r\n", "", "ba"},
      // So before a row of a concept whose code is digits (2 x 3), and a
      // list of ratios before a row keeps its last ratio as an option.
      {"\\RESUMEN\\R\\\r\n\\TIPO\\uno\\dos\r\n030101:2\r\n\\ANCHO\\x\\y\\\r\n|\r\n~C|030101|u|Arena|3|\r\n", "", "ba"},
      {"\\RESUMEN\\R\\\r\n\\MORTERO\\1:4\\1:6\r\nMAT01:%A\r\n|\r\n", ""},
      {"\\RESUMEN\\R\\\r\n\\MORTERO\\M-5 1:4\\M-7.5 1:6\r\nMAT01:%A\r\n|\r\n", ""},
      {"MAT01:%A\r\n\\MORTERO\\M-5 1:4\\M-7.5 1:6|\r\n", ""},
      {"MAT01:%A\r\n\\MORTERO\\M-5 1:4\\M-7.5 1:6||\r\n", ""},
      // After a list of ratios, a row of a concept whose code is digits ends
      // it all the same (2 x 3).
      {"\\RESUMEN\\R\\\r\n\\MORTERO\\1:4\\1:6\r\n030101:2\r\n|\r\n~C|030101|u|Arena|3|\r\n", ""},
      {"\\RESUMEN\\R\\\r\n\\MORTERO\\1:4\\1:6\r\n123:2\r\n|\r\n~C|123|u|Ciento|3|\r\n", ""},
      // A row of digits that is no concept of four characters or more ends
      // the list all the same (2 x 3).
      {"\\RESUMEN\\R\\\r\n\\TIPO\\uno\\dos\r\n12:2\r\n\\ANCHO\\x\\y\\\r\n|\r\n~C|12|u|Doce|3|\r\n", "", "ba"},
      // A section of one text left open before a line shaped like a
      // parameter ends at its line's end, and the load says so.
      {"\\TIPO\\uno\\dos\\\r\n\\TEXTO\\Texto $A\r\n\\ANCHO\\x\\y\\\r\nMAT01:%A\r\n|\r\n",
       "La sezione TEXTO della famiglia \"FAM$\" non finisce con \"\\\" e la riga dopo comincia con \"\\ANCHO\\\": la "
       "sezione finisce a fine riga, e la riga dopo \xE8 letta da s\xE9.",
       "ba"},
      // An inch mark in it is no quote left open.
      {"\\TIPO\\uno\\dos\\\r\n\\TEXTO\\Tubo de 1/2\"\r\n\\ANCHO\\x\\y\\\r\nMAT01:%A\r\n|\r\n",
       "La sezione TEXTO della famiglia \"FAM$\" non finisce con \"\\\" e la riga dopo comincia con \"\\ANCHO\\\": la "
       "sezione finisce a fine riga, e la riga dopo \xE8 letta da s\xE9.",
       "ba"},

  };
  for (const auto& c : nomiDiSezioni) {
    SCOPED_TRACE(c.descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|") + c.descrizione);
    EXPECT_EQ(db.Avvisi, *c.avviso ? std::vector<std::string>{c.avviso} : std::vector<std::string>{});
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    ASSERT_TRUE(in.SelezionaCombinazione(c.scelta));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Prezzo, "6.00") << Righe(v.Analisi);
  }
  // A piece of the option list that reads like a row of a concept of the
  // file whose code is digits alone may be either: the reading taken is
  // said, with the family, the piece and the concept.
  const struct {
    const char* descrizione;
    const char* avviso;  // "" for none
  } cifre[] = {
      {"\\ESCALA\\normal\\1000:1\\\r\nMAT01:%A\r\n|\r\n~C|1000|u|Mil|5|\r\n",
       "Nella famiglia \"FAM$\" il pezzo \"1000:1\" della lista delle opzioni \xE8 letto come una riga del concetto "
       "\"1000\": se era un'opzione, la famiglia ne ha una in meno."},
      {"\\ESCALA\\normal\\100:1\\\r\nMAT01:%A\r\n|\r\n~C|100|u|Cien|5|\r\n",
       "Nella famiglia \"FAM$\" l'opzione \"100:1\" \xE8 scritta come una riga del concetto \"100\": \xE8 letta come "
       "un'opzione, e quella riga non \xE8 nell'analisi."},
      {"\\ESCALA\\normal\\100:1\\\r\nMAT01:%A\r\n|\r\n", ""},
      {"\\ESCALA\\normal\\fino\\\r\n1000:1\r\n|\r\n~C|1000|u|Mil|5|\r\n", ""},
  };
  for (const auto& c : cifre) {
    SCOPED_TRACE(c.descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|") + c.descrizione);
    EXPECT_EQ(db.Avvisi, *c.avviso ? std::vector<std::string>{c.avviso} : std::vector<std::string>{});
  }
  // A row whose quantity holds a text variable, written among the options
  // before a section: a statement all the same, refused by the error that
  // names it, never options made of it and of the section.
  for (const char* descrizione : {"\\TIPO\\uno\\dos\\030101:$T\\RESUMEN\\R $A\\\r\n|\r\n",
                                  "\\TIPO\\uno\\dos\\$T=\"2\"\\MAT01:$T\\RESUMEN\\R $A\\\r\n|\r\n",
                                  "\\TIPO\\uno\\dos\\MAT01:%A\\030101:$T1$\\RESUMEN\\R $A\\\r\n|\r\n"}) {
    SCOPED_TRACE(descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|MAT01|u|Ladrillo|3|\r\n~C|030101|u|Arena|5|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|") +
                             descrizione);
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    EXPECT_FALSE(in.SelezionaCombinazione("c"));
    ASSERT_TRUE(in.SelezionaCombinazione("a"));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_FALSE(v.Analisi.Completa()) << v.Prezzo;
    EXPECT_NE(v.Analisi.Errore.find(":$T"), std::string::npos) << v.Analisi.Errore;
  }
  // After a section of one text, a piece that is neither a statement nor a
  // section, with no doubled "\\" to open a parameter, is refused by the
  // error that names it: never a parameter that takes the row after it.
  const std::pair<const char*, const char*> nonLetti[] = {
      {"\\TIPO\\uno\\dos\\MAT01:%A\\RESUMEN\\R $A\\nota\\MO001:1\\|\r\n", "\"nota\\MO001:1\\\""},
      {"\\TIPO\\uno\\dos\\MAT01:%A\\RESUMEN\\R $A\\5*%A\\|\r\n", "\"5*%A\\\""}};
  for (const auto& [descrizione, citato] : nonLetti) {
    SCOPED_TRACE(descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|") +
                             descrizione);
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    ASSERT_TRUE(in.SelezionaCombinazione("b"));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_FALSE(v.Analisi.Completa()) << v.Prezzo;
    EXPECT_NE(v.Analisi.Errore.find(citato), std::string::npos) << v.Analisi.Errore;
  }
  // An assignment after the options on the record's line, and a section
  // on the next line that uses it: 'Rx', 2 x 3 for "dos".
  {
    DatabaseBC3 db = Elabora("~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|\\TIPO\\uno\\dos\\$R=\"R  x\"\r\n"
                             "\\RESUMEN\\$R\\\r\nMAT01:%A\r\n|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    ASSERT_TRUE(in.SelezionaCombinazione("b"));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Riassunto, "R  x");
    EXPECT_EQ(v.Prezzo, "6.00") << Righe(v.Analisi);
  }
  // Statements are read in order: a parameter after a row is the family's
  // parameter all the same (2 x 3 for "dos"), never the row dropped.
  DatabaseBC3 db = Elabora(
      "~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|MAT01:%A\r\n\\TIPO\\uno\\dos\\\r\n|\r\n");
  InterpreteBC3 in(db);
  in.CaricaFamiglia("FAM$");
  ASSERT_TRUE(in.SelezionaCombinazione("b"));
  const VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Analisi.Errore, "");
  EXPECT_EQ(v.Prezzo, "6.00") << Righe(v.Analisi);
}

// A parametric record whose family has no "~C" line is offered as a family
// all the same, under its own code, and priced from its rows.
TEST(AnalisiBC3, AFamilyWithoutItsConceptRecord) {
  DatabaseBC3 db = Elabora("~P|FAM002$|\\Tipo\\uno\\dos\\\r\nMAT01:%A*2\r\n~C|MAT01|kg|Cemento|10|\r\n");
  const VoceEP* famiglia = nullptr;
  for (const auto& v : db.Cds_EP)
    if (v.Tariffa() == "FAM002$") famiglia = &v;
  ASSERT_NE(famiglia, nullptr);
  EXPECT_TRUE(famiglia->IsPar);
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("FAM002$");
  ASSERT_TRUE(in.SelezionaLettere("b"));
  VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_TRUE(v.Analisi.Completa()) << v.Analisi.Errore;
  EXPECT_EQ(v.Prezzo, "40.00");
  // A "~P" keyed in another letter case than its family's "~C" is that
  // family's description: one family, with the unit and the summary of its
  // "~C", either way round.
  for (const char* sorgente : {"~C|FAM003$|m2|Familia|\r\n~P|fam003$|\\Tipo\\uno\\dos\\\r\nMAT01:%A*2\r\n",
                               "~C|fam003$|m2|Familia|\r\n~P|FAM003$|\\Tipo\\uno\\dos\\\r\nMAT01:%A*2\r\n"}) {
    SCOPED_TRACE(sorgente);
    DatabaseBC3 d = Elabora(std::string(sorgente) + "~C|MAT01|kg|Cemento|10|\r\n");
    ASSERT_EQ(d.Cds_EP.size(), 2u);
    const VoceEP* f = d.Cds_EP[0].IsPar ? &d.Cds_EP[0] : &d.Cds_EP[1];
    EXPECT_TRUE(f->IsPar);
    EXPECT_EQ(f->UnMisura(), "m2");
    EXPECT_EQ(f->DesRidotta(), "Familia");
    InterpreteBC3 i(d);
    i.CostruisciAlberoParametri(std::string(f->Tariffa()));
    ASSERT_TRUE(i.SelezionaLettere("b"));
    EXPECT_EQ(i.MostraVoceParametrica().Prezzo, "40.00");
  }
  // A family's description given twice, in one letter case or two: the
  // last stands (2 x 10 for "b", where the first gives 2 x 4), and the load
  // says so.
  for (const char* primo : {"FAM004$", "fam004$"}) {
    SCOPED_TRACE(primo);
    DatabaseBC3 d = Elabora(std::string("~C|FAM004$|m2|Familia|\r\n~P|") + primo +
                            "|\\Tipo\\uno\\dos\\tres\\\r\nMAT02:%A\r\n|\r\n~P|FAM004$|\\Tipo\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
                            "~C|MAT01|kg|Cemento|10|\r\n~C|MAT02|kg|Arena|4|\r\n");
    EXPECT_EQ(d.Avvisi, std::vector<std::string>{"La descrizione parametrica della famiglia \"FAM004$\" \xE8 data pi\xF9 "
                                                 "volte: vale l'ultima, e le altre non sono lette."});
    InterpreteBC3 i(d);
    i.CaricaFamiglia("FAM004$");
    EXPECT_FALSE(i.SelezionaCombinazione("c"));
    ASSERT_TRUE(i.SelezionaCombinazione("b"));
    EXPECT_EQ(i.MostraVoceParametrica().Prezzo, "20.00");
  }
}

// A statement "code : expression" is a row whatever its expression begins
// with: a constant, a negation, a function. One that cannot be computed is
// an error naming it, never a row dropped with every row after it.
TEST(AnalisiBC3, ARowIsARowWhateverItsQuantityBeginsWith) {
  const std::string comuni = "~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Material|3|\r\n";
  const struct {
    const char* famiglia;
    const char* descrizione;
    const char* lettere;
    const char* prezzo;
    const char* errore;  // a part of the error's text
  } casi[] = {
      // 3 + 3.142 x 20 + 2 x 3.
      {"PIFAM2$", "MAT01:1\r\nMO001:PI\r\nMAT01:2\r\n", "a", "71.84", nullptr},
      {"PIFAM1$", "MO001:PI\r\nMAT01:1\r\n", "a", "65.84", nullptr},
      // 2 x 20 + 1 x 3.
      {"LOGI01$", "MO001:(%A=a)*1+(%A=b)*2\r\nMAT01:!(%A=a)\r\n", "b", "43.00", nullptr},
      {"FOOFA2$", "MAT01:1\r\nMO001:FOO(2)\r\nMAT01:2\r\n", "a", nullptr, "MO001:FOO(2)"},
      // The constants "a" to "z" are the numbers 1 to 26: 20 + 2 x 3;
      // (2 x 2 + 3) x 3; "e" is 5, not an exponent; a variable of value c.
      {"CONS01$", "MO001:1\r\nMAT01:b\r\n", "a", "26.00", nullptr},
      {"CONS02$", "MAT01:2*b+(c)\r\n", "a", "21.00", nullptr},
      {"CONE01$", "MAT01:e\r\n", "a", "15.00", nullptr},
      {"LETB01$", "%Y=c\r\nMAT01:%Y\r\n", "b", "9.00", nullptr},
      // Texts compared in a quantity and in a variable: (1 + 2) x 20 + 3 x 3.
      {"TXTC01$", "%I=1+2*($A=\"dos\")\r\nMO001:%I\r\nMAT01:3*($A=\"dos\")\r\n", "b", "69.00", nullptr},
      {"TXTC02$", "%I=1+2*($A=\"dos\")\r\nMO001:%I\r\nMAT01:3*($A=\"dos\")\r\n", "a", "20.00", nullptr},
      // Rows go on after an assignment between them: 20 + 2 x 3.
      {"ROWS01$", "MO001:1\r\n%Y=2\r\nMAT01:%Y\r\n", "a", "26.00", nullptr},
      {"ROWS02$", "MO001:1\r\n\\RESUMEN\\Uno\\\r\nMAT01:2\r\n", "a", "26.00", nullptr},
      // "%%" inside a code is its "%": MO%AUX is 10 % of the MO rows,
      // 20 + 10 x 3 + 0.1 x 20.
      {"MASK02$", "MO001:1\r\nMAT01:10\r\nMO%%AUX:0.1*%A\r\n", "a", "52.00", nullptr},
      // A quoted text as a function's argument: 3 + 2.5 x 20 + 2 x 3.
      {"ATOF02$", "MAT01:1\r\nMO001:ATOF(\"2.5\")\r\nMAT01:2\r\n", "b", "59.00", nullptr},
      {"ATOF05$", "MO001:2*ATOF(\"1.5\")\r\n", "a", "60.00", nullptr},
      // 1.5 x 2 x 20.
      {"ATOF04$", "%Y=ATOF(\"1.5\")*%A\r\nMO001:%Y\r\n", "b", "60.00", nullptr},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.famiglia);
    DatabaseBC3 db = Elabora(comuni + "~C|" + c.famiglia + "|u|Familia|\r\n~P|" + c.famiglia + "|\\CLASE\\uno\\dos\\\r\n" +
                             c.descrizione + "|\r\n");
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri(c.famiglia);
    ASSERT_TRUE(in.SelezionaLettere(c.lettere));
    const VoceParametrica v = in.MostraVoceParametrica();
    if (c.prezzo) {
      EXPECT_EQ(v.Analisi.Errore, "");
      EXPECT_EQ(v.Prezzo, c.prezzo);
    } else {
      EXPECT_NE(v.Analisi.Errore.find(c.errore), std::string::npos) << v.Analisi.Errore << " / " << v.Prezzo;
    }
  }
}

// ATOF of an option's text: the number it begins with; a text written with
// a decimal comma or with no number at all is an error naming the statement
// that uses it, never a price read from its digits or from a nought.
TEST(AnalisiBC3, ATOFOfATextThatIsNoNumberIsAnError) {
  DatabaseBC3 db = Elabora(
      "~C|ATOF07$|u|Familia|\r\n~P|ATOF07$|\\ESPESOR\\2.5\\12 cm\\2,5\\1.000,5\\\r\n"
      "\\RESUMEN\\Espesor $A\\\r\n%Y=ATOF($A)\r\nMO001:%Y\r\n|\r\n"
      "~C|ATOF06$|u|Familia|\r\n~P|ATOF06$|\\CLASE\\uno\\\r\nMAT01:1\r\nMO001:ATOF(\"2,5\")\r\n|\r\n"
      "~C|ATOF05$|u|Familia|\r\n~P|ATOF05$|\\CLASE\\uno\\\r\nMAT01:1\r\nMO001:ATOF(\"abc\")+1\r\n|\r\n"
      "~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Material|3|\r\n");
  const struct {
    const char* famiglia;
    const char* lettere;
    const char* prezzo;  // nothing: an error naming these
    std::vector<std::string> parole;
  } casi[] = {
      {"ATOF07$", "a", "50.00", {}},   // 2.5 x 20
      {"ATOF07$", "b", "240.00", {}},  // 12 x 20
      {"ATOF07$", "c", nullptr, {"MO001:%Y", "2,5", "ATOF"}},
      {"ATOF07$", "d", nullptr, {"MO001:%Y", "1.000,5", "ATOF"}},
      {"ATOF06$", "a", nullptr, {"MO001:ATOF(\"2,5\")", "2,5"}},
      {"ATOF05$", "a", nullptr, {"MO001:ATOF(\"abc\")+1", "abc"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.famiglia) + c.lettere);
    InterpreteBC3 in(db);
    in.CaricaFamiglia(c.famiglia);
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    const VoceParametrica v = in.MostraVoceParametrica();
    if (c.prezzo) {
      EXPECT_EQ(v.Analisi.Errore, "");
      EXPECT_EQ(v.Prezzo, c.prezzo);
      continue;
    }
    EXPECT_FALSE(v.Analisi.Completa()) << v.Prezzo;
    for (const auto& p : c.parole) EXPECT_NE(v.Analisi.Errore.find(p), std::string::npos) << p << ": " << v.Analisi.Errore;
  }
}

// A component code built from a parameter ("LAD0%A") takes the character
// the chosen option names ("!p plastica" gives "p"), as the item's own code
// does; an option without one keeps the letter of its place. A component
// that is itself an instance of a family written with such characters is
// priced from the options they name.
TEST(AnalisiBC3, ComponentCodesTakeTheOptionsOwnCharacters) {
  DatabaseBC3 db = Elabora(
      "~C|LADRIL$|u|Ladrillo|\r\n"
      "~P|LADRIL$|\\CLASE\\!p pl\xE1stica\\!f fluida\\blanda\\\r\nLAD0%A:2\r\nMORTER%A:0.5\r\n|\r\n"
      "~C|LAD0p|u|Ladrillo p|5|\r\n~C|LAD0f|u|Ladrillo f|7|\r\n~C|LAD0c|u|Ladrillo c|9|\r\n"
      "~C|MORTER$|m3|Mortero|\r\n"
      "~P|MORTER$|\\TIPO\\!p uno\\!f dos\\tres\\\r\nMO001:%A\r\n|\r\n"
      "~C|MO001|h|Oficial|20|\r\n");
  struct Caso {
    const char* lettere;
    const char* righe;
    const char* prezzo;
  } casi[] = {
      // 2 x 5 + 0.5 x (1 x 20).
      {"a", "LAD0p|Ladrillo p|u|2.000|5.00|10.00\nMORTERp|Mortero|m3|0.500|20.00|10.00\n", "20.00"},
      // 2 x 7 + 0.5 x (2 x 20).
      {"b", "LAD0f|Ladrillo f|u|2.000|7.00|14.00\nMORTERf|Mortero|m3|0.500|40.00|20.00\n", "34.00"},
      // 2 x 9 + 0.5 x (3 x 20).
      {"c", "LAD0c|Ladrillo c|u|2.000|9.00|18.00\nMORTERc|Mortero|m3|0.500|60.00|30.00\n", "48.00"},
  };
  for (const auto& c : casi) {
    InterpreteBC3 in(db);
    in.CaricaFamiglia("LADRIL$");
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere)) << c.lettere;
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "") << c.lettere;
    EXPECT_EQ(Righe(v.Analisi), c.righe) << c.lettere;
    EXPECT_EQ(v.Prezzo, c.prezzo) << c.lettere;
  }
  // Two parameters, one with characters and one without, in either order.
  DatabaseBC3 db2 = Elabora(
      "~C|CHAR02$|u|Familia|\r\n~P|CHAR02$|\\FORMA\\recta\\curva\\\\TIPO\\!x equis\\!y ye\\\r\n"
      "LAD0%A%B:1\r\nLAD0%B%A:1\r\n|\r\n~C|LAD0ax|u|L|11|\r\n~C|LAD0xa|u|L|17|\r\n");
  InterpreteBC3 in(db2);
  in.CaricaFamiglia("CHAR02$");
  ASSERT_TRUE(in.SelezionaCombinazione("aa"));
  const VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Analisi.Errore, "");
  EXPECT_EQ(v.Codice, "CHAR02ax");
  EXPECT_EQ(v.Prezzo, "28.00");  // 11 + 17
}

// Sums compared without parentheses, in rows and in the exclusion
// condition: "%A*2+1>4" is "(%A*2+1)>4".
TEST(AnalisiBC3, SumsAreComparedWithoutParentheses) {
  DatabaseBC3 db = Elabora(
      "~C|PREC02$|u|Familia|\r\n~P|PREC02$|\\CLASE\\uno\\dos\\\r\nMO001:%A*2+1>4\r\nMAT01:%A+1<>3\r\n|\r\n"
      "~C|PREC03$|u|Familia|\r\n~P|PREC03$|\\CLASE\\uno\\dos\\tres\\\r\n$E=\"La suma debe ser 3\"\r\n%E=%A+1<>3\r\n"
      "MO001:%A\r\n|\r\n"
      "~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Material|3|\r\n");
  struct Caso {
    const char* famiglia;
    const char* lettere;
    const char* prezzo;  // empty: excluded
  } casi[] = {
      {"PREC02$", "a", "3.00"},   // 3 > 4 is 0: no MO001 row; 2 <> 3: 1 x 3
      {"PREC02$", "b", "20.00"},  // 5 > 4: 1 x 20; 3 <> 3 is 0: no MAT01 row
      {"PREC03$", "a", ""},
      {"PREC03$", "b", "40.00"},  // 2 + 1 = 3: admitted, 2 x 20
      {"PREC03$", "c", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.famiglia) + c.lettere);
    InterpreteBC3 in(db);
    in.CaricaFamiglia(c.famiglia);
    const bool ammessa = in.SelezionaCombinazione(c.lettere);
    EXPECT_EQ(ammessa, *c.prezzo != 0);
    if (!ammessa) {
      EXPECT_EQ(in.TestoEsclusione(c.lettere), "La suma debe ser 3");
      continue;
    }
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Prezzo, c.prezzo);
  }
}

// A family whose code does not follow the coding by parameters ("$" in the
// seventh place) is a family all the same: offered with its options, its
// combinations coded with the option characters in place of "$" and
// priced from its rows.
TEST(AnalisiBC3, AFamilyWhoseDollarIsNotSeventh) {
  for (const std::string codice : {"MURO$", "MURO12345$"}) {
    SCOPED_TRACE(codice);
    DatabaseBC3 db = Elabora("~C|" + codice + "|u|Familia de codigo corto|\r\n~P|" + codice +
                             "|\\CLASE\\uno\\dos\\\r\nMO001:%A\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
    const VoceEP* famiglia = nullptr;
    for (const auto& v : db.Cds_EP)
      if (v.Tariffa() == codice) famiglia = &v;
    ASSERT_NE(famiglia, nullptr);
    EXPECT_TRUE(famiglia->IsPar);
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri(codice);
    ASSERT_EQ(in.Radici().size(), 2u);
    ASSERT_TRUE(in.SelezionaLettere("b"));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Codice, codice.substr(0, codice.size() - 1) + "b");
    EXPECT_EQ(v.Prezzo, "40.00");  // 2 x 20
  }
}

// The same instance codes name the family's combinations from a "~D" row
// and from another family's row, whatever the place of the family's "$".
TEST(AnalisiBC3, AnInstanceOfAFamilyWhoseDollarIsNotSeventhIsAComponent) {
  for (const std::string famiglia : {"MURO", "MURO12345", "MURO01"}) {
    SCOPED_TRACE(famiglia);
    const std::string istanza = famiglia + "b";
    DatabaseBC3 db = Elabora("~C|" + famiglia + "$|u|Muro|\r\n~P|" + famiglia +
                             "$|\\CLASE\\uno\\dos\\\r\nMO001:%A\r\nMAT01:3\r\n|\r\n"
                             "~C|PARED1||Pared|\r\n~D|PARED1|" + istanza + "\\1\\2\\|\r\n"
                             "~C|NIDO04$|u|Nido|\r\n~P|NIDO04$|\\X\\uno\\\r\n" + istanza + ":1\r\nMAT01:1\r\n|\r\n"
                             "~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Material|3|\r\n");
    InterpreteBC3 in(db);
    const AnalisiBC3 a = Analisi(in, db, "PARED1");
    EXPECT_EQ(a.Errore, "");
    EXPECT_EQ(a.Prezzo, "98.00");  // 2 x (2 x 20 + 3 x 3)
    in.CaricaFamiglia("NIDO04$");
    ASSERT_TRUE(in.SelezionaCombinazione("a"));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Prezzo, "52.00");  // 49 + 3
  }
}

// An instance is priced by the family its code names: the longest family
// code before "$" that begins it and whose parameters its other characters
// name, one option character each, even where the first six characters and
// "$" are another family's code.
TEST(AnalisiBC3, AnInstanceIsPricedByTheFamilyItsCharactersName) {
  DatabaseBC3 db = Elabora(
      "~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n"
      "~C|EHM010$|u|Seis|\r\n~P|EHM010$|\\X\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
      "~C|EHM0101$|u|Siete|\r\n~P|EHM0101$|\\X\\uno\\dos\\\r\nMO001:%A\r\n|\r\n"
      "~C|EHM01012$|u|Ocho|\r\n~P|EHM01012$|\\X\\uno\\dos\\\\Y\\uno\\dos\\tres\\\r\nMO001:%A\r\nMAT01:%B\r\n|\r\n"
      "~C|Z1||Siete|\r\n~D|Z1|EHM0101b\\1\\|\r\n"
      "~C|Z2||Seis|\r\n~D|Z2|EHM010b\\1\\|\r\n"
      "~C|Z3||Ocho|\r\n~D|Z3|EHM01012ac\\1\\|\r\n"
      "~C|Z4||Fila de familia|\r\n~D|Z4|NIDO04a\\1\\|\r\n"
      "~C|NIDO04$|u|Nido|\r\n~P|NIDO04$|\\X\\uno\\\r\nEHM0101a:1\r\nEHM010a:1\r\n|\r\n");
  const struct {
    const char* item;
    const char* prezzo;
  } casi[] = {
      {"Z1", "40.00"},  // EHM0101$: 2 x 20
      {"Z2", "6.00"},   // EHM010$: 2 x 3
      {"Z3", "29.00"},  // EHM01012$: 1 x 20 + 3 x 3
      {"Z4", "23.00"},  // EHM0101a 20 + EHM010a 3
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.item);
    InterpreteBC3 in(db);
    const AnalisiBC3 a = Analisi(in, db, c.item);
    EXPECT_EQ(a.Errore, "");
    EXPECT_EQ(a.Prezzo, c.prezzo);
  }
}

// The sum of an item's direct costs (its rows before the first percentage)
// takes its own count of decimals: field 1's DP, or field 3's DI where
// field 3 gives it. MAT10 100 x 1.235 = 123.50, MAT03 3.33 x 0.5 = 1.665,
// that is 1.67: 125.17.
TEST(AnalisiBC3, TheSumOfTheDirectCostsTakesItsOwnDecimals) {
  const std::string concetti = "~C|PK|u|Partida|0|\r\n~C|MAT10|u|Uno|100|\r\n~C|MAT03|u|Dos|3.33|\r\n"
                               "~C|%CI|%|Costes indirectos|0|\r\n~C|MA|u|a|1.25|\r\n~C|MB|h|b|3.8|\r\n";
  struct Caso {
    const char* nome;
    const char* k;
    const char* righe;
    const char* prezzo;
    const char* padre;  // P2, whose one row is PK
  } casi[] = {
      // DP 0: 125, then DC 2.
      {"field 1's DP", "~K|2\\2\\2\\3\\2\\0\\2\\2\\EUR\\|\r\n", "MAT10\\\\1.23456\\MAT03\\\\0.5\\", "125.00",
       "125.00"},
      // 3 % of 125 = 3.75 (of 125.17 it would be 3.76): 128.75; P2's one
      // row of 128.75 is its sum of direct costs: 129.
      {"a percentage takes the rounded sum", "~K|2\\2\\2\\3\\2\\0\\2\\2\\EUR\\|\r\n",
       "MAT10\\\\1.23456\\MAT03\\\\0.5\\%CI\\\\0.03\\", "128.75", "129.00"},
      // A percentage row is no direct cost (the indirect costs are one), so
      // it is added to the rounded sum and the total is at DC: DI 3, DP 1,
      // 1.25 is 1.3, 10 % of it 0.13: 1.43. P2's one row of 1.43 is its sum
      // of direct costs: 1.4.
      {"field 1's DP below DI, with a percentage", "~K|2\\2\\2\\3\\3\\1\\2\\2\\EUR\\|\r\n",
       "MA\\\\1\\%CI\\\\0.1\\", "1.43", "1.40"},
      // 3.8 + 1.25 = 5.05, that is 5.1; + 0.51 = 5.61; P2: 5.6.
      {"field 1's DP below DI, two rows and a percentage", "~K|2\\2\\2\\3\\3\\1\\2\\2\\EUR\\|\r\n",
       "MB\\\\1\\MA\\\\1\\%CI\\\\0.1\\", "5.61", "5.60"},
      {"DP 2", "~K|2\\2\\2\\3\\2\\2\\2\\2\\EUR\\|\r\n", "MAT10\\\\1.23456\\MAT03\\\\0.5\\", "125.17", "125.17"},
      // Field 3's DI 2 is the count of that sum: field 1's DP 0 is not used.
      {"field 3's DI", "~K|2\\2\\2\\3\\2\\0\\2\\2\\EUR\\||3\\2\\\\3\\3\\\\2\\2\\2\\2\\2\\2\\2\\2\\EUR\\|\r\n",
       "MAT10\\\\1.23456\\MAT03\\\\0.5\\", "125.17", "125.17"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseBC3 db = Elabora(std::string(c.k) + concetti + "~D|PK|" + c.righe + "|\r\n~C|P2|u|Padre|0|\r\n~D|P2|PK\\\\1\\|\r\n");
    InterpreteBC3 in(db);
    // The item's own analysis (the panel and the fragment).
    AnalisiBC3 a = Analisi(in, db, "PK");
    ASSERT_TRUE(a.Completa()) << a.Errore;
    EXPECT_EQ(a.Prezzo, c.prezzo);
    // The item as a component of another, as the grid prices it.
    std::string errore;
    auto d = in.DatiComponente("PK", "1", &errore);
    ASSERT_TRUE(d.has_value()) << errore;
    EXPECT_EQ(d->substr(d->rfind('|') + 1), c.prezzo);
    AnalisiBC3 p = Analisi(in, db, "P2");
    ASSERT_TRUE(p.Completa()) << p.Errore;
    EXPECT_EQ(p.Prezzo, c.padre);
  }
}

// Each price scope takes the decimals of its currency's group of "~K", in
// the order the "~V" record lists the scopes; a scope past the last group
// takes the last. Scope 1 (EUR): DP 2, DC 2; scope 2 (USD): DP 0, DC 3.
TEST(AnalisiBC3, EachScopeIsPricedWithTheDecimalsOfItsCurrency) {
  const std::string dati =
      "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\EUR\\USD\\USD2\\|ANSI|\r\n"
      "~K|2\\2\\2\\3\\2\\2\\2\\2\\EUR\\2\\2\\2\\3\\2\\0\\3\\2\\USD\\|\r\n"
      "~C|PK|u|Partida|0\\0\\0|\r\n~C|MAT10|u|Uno|100\\200\\200|\r\n~C|MAT03|u|Dos|3.33\\6.66\\6.66|\r\n"
      "~D|PK|MAT10\\\\1.23456\\MAT03\\\\0.5\\|\r\n";
  // Scope 2 and 3: 1.235 x 200 = 247.00, 0.5 x 6.66 = 3.33; 250.33 at no
  // decimals is 250, written with 3.
  struct Caso {
    std::vector<int> scelti;
    const char* prezzo;
  } casi[] = {
      {{1}, "125.17"},
      {{2}, "250.000"},
      {{3}, "250.000"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.scelti.front());
    DatabaseBC3 db = ElaboraBC3(dati, [&](const auto&, const auto&) { return std::optional<std::vector<int>>(c.scelti); },
                                ControlloCaricamento{});
    InterpreteBC3 in(db);
    AnalisiBC3 a = Analisi(in, db, "PK");
    ASSERT_TRUE(a.Completa()) << a.Errore;
    EXPECT_EQ(a.Prezzo, c.prezzo);
  }
  // Both scopes shown: each column priced with its own group.
  DatabaseBC3 db = ElaboraBC3(dati, [](const auto&, const auto&) { return std::optional<std::vector<int>>(std::vector<int>{1, 2}); },
                              ControlloCaricamento{});
  InterpreteBC3 in(db);
  for (int ambito : {1, 2}) {
    in.ImpostaAmbito(ambito);
    std::string errore;
    auto d = in.DatiComponente("PK", "1", &errore);
    ASSERT_TRUE(d.has_value()) << errore;
    EXPECT_EQ(d->substr(d->rfind('|') + 1), ambito == 1 ? "125.17" : "250.000");
  }
}

// A component that does not exist is named with the item whose row names
// it, however deep that row lies, and a family's row with its statement.
TEST(AnalisiBC3, AMissingComponentIsNamedWithTheItemWhoseRowNamesIt) {
  const std::string dati =
      "~C|A|u|Partida|0|\r\n~D|A|MAT01\\1\\1\\B\\1\\2\\|\r\n"
      "~C|B|u|Auxiliar|0|\r\n~D|B|MAT01\\1\\1\\NADA\\1\\1\\|\r\n"
      "~C|P|u|Padre|0|\r\n~D|P|FAMILIa\\1\\1\\|\r\n"
      "~C|FAMILI$|u|Familia|\r\n~P|FAMILI$|\\Tipo\\uno\\|\r\nMAT01:2\r\nNOHAY : 3\r\n|\r\n"
      "~C|MAT01|kg|Cemento|10|\r\n";
  const char* const inB = "Il componente \"NADA\" della scomposizione di \"B\" non esiste nella banca dati.";
  const char* const inFamiglia =
      "Riga \"NOHAY:3\": Il componente \"NOHAY\" della scomposizione di \"FAMILIa\" non esiste nella banca dati.";
  struct Caso {
    const char* codice;
    bool comeComponente;  // priced as a row of another item (the grid's way)
    const char* errore;
  } casi[] = {
      {"B", false, inB},
      {"A", false, inB},
      {"A", true, inB},
      {"P", false, inFamiglia},
      {"FAMILIa", true, inFamiglia},
  };
  DatabaseBC3 db = Elabora(dati);
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + (c.comeComponente ? " as a component" : ""));
    InterpreteBC3 in(db);
    std::string errore;
    if (c.comeComponente) {
      EXPECT_FALSE(in.DatiComponente(c.codice, "1", &errore).has_value());
    } else {
      errore = Analisi(in, db, c.codice).Errore;
    }
    EXPECT_EQ(errore, c.errore);
  }
}

// A quoted text of a family written over two lines keeps its line end.
// Line ends inside the texts of a family are kept as line breaks, whether
// the text is quoted or a section over several lines, and wherever the
// section stands: on the record's own line, before the parameters or after.
TEST(AnalisiBC3, ATextOverSeveralLinesKeepsItsLineEnds) {
  struct Caso {
    const char* nome;
    const char* dichiarazioni;
    const char* testo;      // null: not looked at
    const char* riassunto;  // null: the family gives no summary of its own
    // What the "~P" line holds after the code, up to the statements above.
    const char* prima = "\\Tipo\\uno\\\r\n";
  };
  const Caso casi[] = {
      {"quoted text", "$T=\"texto uno con una\r\nsegunda linea\"\r\n\\TEXTO\\$T\\\r\n",
       "texto uno con una\nsegunda linea", nullptr},
      {"text section", "\\TEXTO\\i < 3 horas\r\nCondiciones\\\r\n", "i < 3 horas\nCondiciones", nullptr},
      {"summary and text sections, LF only", "\\RESUMEN\\Uno\nDos\\\n\\TEXTO\\Tres\nCuatro\\\n",
       "Tres\nCuatro", "Uno\nDos"},
      {"a line ending in an operator, a variable",
       "\\TEXTO\\Hormigon HA-\r\n25 de $A\r\ny fin.\\\r\n", "Hormigon HA-\n25 de uno\ny fin.", nullptr},
      {"short label, three lines", "\\T\\a\r\nb\r\nc\\\r\n", "a\nb\nc", nullptr},
      {"text on the record's line after the parameter", "", "i < 3 horas\nCondiciones", nullptr,
       "\\Tipo\\uno\\\\TEXTO\\i < 3 horas\r\nCondiciones\\\r\n"},
      {"text on the record's line before the parameter", "", "i < 3 horas\nCondiciones", nullptr,
       "\\TEXTO\\i < 3 horas\r\nCondiciones\\\r\n\\Tipo\\uno\\\r\n"},
      {"text before the parameter, the record's line empty", "", "i < 3 horas\nCondiciones", nullptr,
       "\r\n\\TEXTO\\i < 3 horas\r\nCondiciones\\\r\n\\Tipo\\uno\\\r\n"},
      {"summary on the record's line before the parameter", "", nullptr, "Uno\nDos",
       "\\RESUMEN\\Uno\r\nDos\\\r\n\\Tipo\\uno\\\r\n"},
      {"text on the record's line, no parameter", "", "i < 3 horas\nCondiciones", nullptr,
       "\\TEXTO\\i < 3 horas\r\nCondiciones\\\r\n"},
      {"text after a statement on the record's line", "", "i < 3 horas\nCondiciones", nullptr,
       "%Z=1\r\n\\TEXTO\\i < 3 horas\r\nCondiciones\\\r\n"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string famiglia =
        std::string("~C|FAM001$|u|Familia|\r\n~P|FAM001$|") + c.prima + c.dichiarazioni + "MAT01:2\r\n|\r\n";
    VoceParametrica v;
    if (std::string_view(c.prima).find("Tipo") != std::string_view::npos) {
      v = Combinazione(famiglia, "a");
    } else {
      DatabaseBC3 db = Elabora(famiglia + "~C|MAT01|kg|Cemento|10|\r\n");
      InterpreteBC3 in(db);
      in.CostruisciAlberoParametri("FAM001$");
      v = in.MostraVoceParametrica();
    }
    EXPECT_TRUE(v.Analisi.Completa()) << v.Analisi.Errore;
    if (c.testo) EXPECT_EQ(v.Testo, c.testo);
    if (c.riassunto) EXPECT_EQ(v.Riassunto, c.riassunto);
    EXPECT_EQ(v.Prezzo, "20.00");
  }
}

// An instance named from outside its family, by a "~D" row or by another
// family's row, passes the checks the family makes when its options are
// chosen: an excluded combination, a character no option carries (past
// the last option, or not one of the "!" characters), one character too
// many or too few, and the family's code itself are each an error naming
// the instance and where it is named, never a price.
TEST(AnalisiBC3, AnInstanceNamedFromOutsideItsFamilyPassesItsChecks) {
  DatabaseBC3 db = Elabora(
      "~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n"
      "~C|INT$|u|Interior|\r\n"
      "~P|INT$|\\TIPO\\ladrillo\\bloque\\\\CAPA\\una\\dos\\\r\n$E=\"bloque de dos capas no\"\r\n"
      "%E=(%A=b)&(%B=b)\r\nMAT01:%A\r\nMO001:%B\r\n|\r\n"
      "~C|PBPO.2$|M3|Hormigon|\r\n"
      "~P|PBPO.2$|\\ CONSISTENCIA \\ !p plastica \\ !f fluida \\ !b blanda \\\r\n"
      "\\ RESISTENCIA \\ !2 H-125 \\ !5 H-150 \\ !7 H-175 \\ !0 H-200 \\\r\nMAT01:%A+%B\r\n|\r\n"
      "~C|UNO$|u|Uno|\r\n~P|UNO$|\\X\\uno\\dos\\\r\nMAT01:%A\r\n|\r\n"
      "~C|U1|u|Excluida|\r\n~D|U1|INTbb\\\\1\\MAT01\\\\1\\|\r\n"
      "~C|U2|u|Opcion inexistente|\r\n~D|U2|INTcz\\\\1\\MAT01\\\\1\\|\r\n"
      "~C|U3|u|Corta|\r\n~D|U3|INTa\\\\1\\MAT01\\\\1\\|\r\n"
      "~C|U4|u|Buena|\r\n~D|U4|INTba\\\\1\\|\r\n"
      "~C|U7|u|Larga|\r\n~D|U7|INTabc\\\\1\\|\r\n"
      "~C|U8|u|Mayusculas|\r\n~D|U8|INTAB\\\\1\\|\r\n"
      "~C|Z2|u|Sin caracter|\r\n~D|Z2|PBPO.2aa\\\\1\\|\r\n"
      "~C|Z3|u|Con caracteres|\r\n~D|Z3|PBPO.2b0\\\\1\\|\r\n"
      "~C|Z4|u|La familia|\r\n~D|Z4|UNO$\\\\2\\MO001\\\\1\\|\r\n"
      "~C|OUT$|u|Exterior|\r\n~P|OUT$|\\X\\xa\\xb\\\r\nINT%A%A:1\r\n|\r\n"
      "~C|OUV$|u|Letra fija|\r\n~P|OUV$|\\X\\xa\\xb\\\r\nINT%Ac:1\r\n|\r\n"
      "~C|OUW$|u|Familia sin letras|\r\n~P|OUW$|\\X\\xa\\xb\\\r\nUNO$:2\r\nMO001:1\r\n|\r\n"
      // Exclusions that cannot be computed for some combination.
      "~C|EB$|u|Division|\r\n~P|EB$|\\TIPO\\uno\\dos\\\r\n$E=\"div\"\r\n%E=1/(%A-a)>5\r\nMAT01:1\r\n|\r\n"
      "~C|EC$|u|Vector|\r\n~P|EC$|\\TIPO\\uno\\dos\\tres\\\r\n%V(2)=1,2\r\n%E=%V(%A)>5\r\nMAT01:1\r\n|\r\n"
      "~C|Y2|u|Usa EBa|\r\n~D|Y2|EBa\\\\1\\|\r\n~C|Y4|u|Usa ECc|\r\n~D|Y4|ECc\\\\1\\|\r\n"
      "~C|OE$|u|Exterior EB|\r\n~P|OE$|\\X\\xa\\xb\\\r\nEB%A:1\r\n|\r\n");
  struct Caso {
    const char* codice;  // an item, or a family followed by its letters
    const char* lettere;
    const char* prezzo;  // empty: an error naming every word
    std::vector<std::string> parole;
  } casi[] = {
      {"U4", "", "26.00", {}},  // INTba: 2 x 3 + 1 x 20
      {"Z3", "", "21.00", {}},  // PBPO.2b0 is option 3 of A and 4 of B: 7 x 3
      {"OUT$", "a", "23.00", {}},  // INTaa: 1 x 3 + 1 x 20
      {"U1", "", "", {"\"INTbb\"", "\"U1\"", "bloque de dos capas no"}},
      {"U2", "", "", {"\"INTcz\"", "\"U2\"", "\"c\""}},
      {"U3", "", "", {"\"INTa\"", "\"U3\""}},
      {"U7", "", "", {"\"INTabc\"", "\"U7\""}},
      {"U8", "", "", {"\"INTAB\"", "\"U8\"", "\"A\""}},
      {"Z2", "", "", {"\"PBPO.2aa\"", "\"Z2\"", "\"a\""}},
      {"Z4", "", "", {"\"UNO$\"", "\"Z4\""}},
      {"OUT$", "b", "", {"\"INTbb\"", "INT%A%A:1", "bloque de dos capas no"}},
      {"OUV$", "a", "", {"\"INTac\"", "INT%Ac:1", "\"c\""}},
      {"OUW$", "a", "", {"\"UNO$\"", "UNO$:2"}},
      {"Y2", "", "", {"\"EBa\"", "\"Y2\"", "\"EB$\"", "%E=1/(%A-a)>5"}},
      {"Y4", "", "", {"\"ECc\"", "\"Y4\"", "\"EC$\"", "%E=%V(%A)>5", "(3)"}},
      {"OE$", "a", "", {"\"EBa\"", "\"EB$\"", "EB%A:1", "%E=1/(%A-a)>5"}},
      {"OE$", "b", "3.00", {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + c.lettere);
    InterpreteBC3 in(db);
    AnalisiBC3 a;
    if (*c.lettere) {
      in.CaricaFamiglia(c.codice);
      ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
      a = in.MostraVoceParametrica().Analisi;
    } else {
      a = Analisi(in, db, c.codice);
    }
    if (*c.prezzo) {
      EXPECT_EQ(a.Errore, "");
      EXPECT_EQ(a.Prezzo, c.prezzo);
      continue;
    }
    EXPECT_FALSE(a.Completa()) << a.Prezzo << "\n" << Righe(a);
    for (const auto& p : c.parole) EXPECT_NE(a.Errore.find(p), std::string::npos) << p << ": " << a.Errore;
  }
}

// A percentage row of no amount, one before every row or one whose prefix
// no row has, stays a row of the analysis: its rate shown, its amount nought.
TEST(AnalisiBC3, APercentageOfNoAmountIsARowAllTheSame) {
  const struct {
    const char* descrizione;
    const char* righe;
  } casi[] = {
      {"%%CIND:0.03\r\nMAT01:2\r\n", "%CIND|Costes indirectos||0.000|3.00|0.00\nMAT01|Cemento|kg|2.000|10.00|20.00\n"},
      {"MAT01:2\r\nMO%%:0.1\r\n", "MAT01|Cemento|kg|2.000|10.00|20.00\nMO%|||0.000|10.00|0.00\n"},
  };
  for (const auto& c : casi) {
    const VoceParametrica v =
        Combinazione(std::string("~C|FAM001$|u|Familia|\r\n~P|FAM001$|\\Tipo\\uno\\dos\\\r\n") + c.descrizione, "a");
    EXPECT_TRUE(v.Analisi.Completa()) << v.Analisi.Errore;
    EXPECT_EQ(Righe(v.Analisi), c.righe) << c.descrizione;
    EXPECT_EQ(v.Prezzo, "20.00");
  }
}

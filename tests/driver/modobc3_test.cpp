// The driver's BC3 mode: the fragments of each kind of drag compared byte for
// byte with golden files (UPDATE_GOLDEN=1 rewrites them), its refusals, and
// the real public databases whose items and chapters all build. The mode
// runs in this process (modobc3.cpp, what tarivox-run runs); the command
// line itself is tried by starting the program.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ES/bc3frammenti.h"
#include "ES/bc3loader.h"
#include "Platform/codepage.h"
#include "modobc3.h"
#include "support/testsupport.h"

namespace {

std::string Virgolette(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Uscita {
  int codice = -1;
  std::string out, err;
};

std::string Leggi(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A run of the mode in this process, as tarivox-run makes it.
Uscita Esegui(const std::vector<std::string>& argomenti) {
  std::ostringstream out, err;
  Uscita u;
  u.codice = tarivox::ModoBC3(argomenti, out, err);
  u.out = out.str();
  u.err = err.str();
  return u;
}

// A run of the program: stdout and stderr apart; stderr goes through a file
// under the build tree.
Uscita EseguiProgramma(const std::vector<std::string>& argomenti) {
  // One file per test process: ctest runs the tests side by side.
  const std::string errori = std::string(TARIVOX_BUILD_DIR) + "/modobc3-stderr-" + std::to_string(getpid()) + ".txt";
  std::string comando = TARIVOX_RUN;
  for (const std::string& a : argomenti) comando += " " + Virgolette(a);
  comando += " 2>" + Virgolette(errori);
  Uscita u;
  FILE* p = popen(comando.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) u.out.append(buf.data(), n);
  int stato = pclose(p);
  u.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  u.err = Leggi(errori);
  std::remove(errori.c_str());
  return u;
}

std::string Dato(const std::string& nome) { return std::string(TARIVOX_ES_DATA) + "/" + nome; }

std::string Fixture(const char* nome) {
  return tarivox::test::FixtureCondivisa(std::string("bc3/") + nome);
}

}  // namespace

TEST(ModoBC3, FragmentsOfEachKindOfDrag) {
  struct Caso {
    const char* golden;
    std::vector<std::string> argomenti;
    const char* formato;
  } casi[] = {
      {"griglia_due_ambiti", {"--prezzi", "1,2", "--frammento", "S"}, "XMLQxe_EP"},
      {"voce_con_analisi", {"--prezzi", "2", "--frammento", "A"}, "XMLQxe_EP"},
      {"componente_scomposto", {"--frammento", "AUX"}, "XMLQxe_EP"},
      {"combinazione_bb", {"--frammento", "ABCDEF$", "--parametri", "A=b,B=b"}, "XMLQxe_EP"},
      {"combinazione_propria", {"--prezzi", "1,2", "--frammento", "ABCDEF$"}, "XMLQxe_EP"},
      {"supercapitoli", {"--frammento-capitolo", "R##"}, "XMLSuperCapitoli"},
      {"capitoli", {"--frammento-capitolo", "C2#"}, "XMLCapitoli"},
      {"subcapitoli", {"--frammento-capitolo", "C11#"}, "XMLSubCapitoli"},
  };
  for (const auto& c : casi) {
    std::vector<std::string> a{"--bc3", Dato("frammenti.bc3")};
    a.insert(a.end(), c.argomenti.begin(), c.argomenti.end());
    Uscita u = Esegui(a);
    EXPECT_EQ(u.codice, 0) << c.golden << ": " << u.err;
    EXPECT_EQ(u.err, std::string("formato: ") + c.formato + "\n") << c.golden;
    const std::string file = Dato(std::string("frammenti/") + c.golden + ".xml");
    if (std::getenv("UPDATE_GOLDEN")) std::ofstream(file, std::ios::binary) << u.out;
    EXPECT_EQ(u.out, Leggi(file)) << c.golden;
  }
}

TEST(ModoBC3, RefusalsPrintNothing) {
  struct Caso {
    std::vector<std::string> argomenti;
    int codice;
    const char* messaggio;
  } casi[] = {
      {{"--frammento", "NOHAY"}, 1, "El c\xC3\xB3" "digo \"NOHAY\" no es una partida de la base de datos.\n"},
      {{"--frammento", "BUCLE"}, 1, "La descomposici\xC3\xB3n de \"BUCLE\" se contiene a s\xC3\xAD misma: el precio no se puede calcular.\n"},
      {{"--frammento", "ABCDEF$", "--parametri", "A=b,B=a"}, 1, "La combinaci\xC3\xB3n \"ba\" est\xC3\xA1 excluida de la familia.\n"},
      {{"--frammento", "ABCDEF$", "--parametri", "A=c,B=a"}, 1, "El par\xC3\xA1metro A no tiene la opci\xC3\xB3n \"c\".\n"},
      {{"--frammento", "ABCDEF$", "--parametri", "A=a"}, 1, "Falta la opci\xC3\xB3n del par\xC3\xA1metro B.\n"},
      {{"--frammento-capitolo", "C111#"}, 1, "Solo se pueden arrastrar los cap\xC3\xADtulos de los tres primeros niveles.\n"},
      {{"--frammento-capitolo", "C9#"}, 1, "El cap\xC3\xADtulo \"C9#\" no est\xC3\xA1 en el \xC3\xA1rbol de cap\xC3\xADtulos.\n"},
      {{"--prezzi", "3", "--frammento", "S"}, 1, "El \xC3\xA1mbito de precio 3 no existe: la base de datos tiene 2.\n"},
      {{"--prezzi", "1,2,1,2,1,2", "--frammento", "S"}, 1, "Se pueden elegir como m\xC3\xA1ximo 5 \xC3\xA1mbitos de precio.\n"},
      {{"--frammento", "S", "--frammento-capitolo", "R##"}, 2, nullptr},
      {{"--prezzi", "x", "--frammento", "S"}, 2, nullptr},
      // What the browser cannot be asked: a scope twice, parameters the
      // family does not have, parameters of an item that is no family.
      {{"--prezzi", "1,1", "--frammento", "S"}, 2, "--prezzi: el \xC3\xA1mbito 1 se ha elegido dos veces\n"},
      {{"--frammento", "ABCDEF$", "--parametri", "A=a,B=a,Z=a,E=b"}, 2, "--parametri: la familia no tiene Z=a, E=b\n"},
      {{"--frammento", "ABCDEF$", "--parametri", "A=a,B=a,A=b"}, 2, "--parametri: la familia no tiene A=b\n"},
      {{"--frammento", "S", "--parametri", "A=a"}, 2,
       "--parametri: \"S\" no es una familia param\xC3\xA9trica\n"},
      {{"--prezzi", "x", "--frammento", "S"}, 2, "--prezzi: \"x\" no es un n\xC3\xBAmero de \xC3\xA1mbito\n"},
      {{"--frammento"}, 2, "falta el valor de --frammento\n"},
      {{"--frammento", "S", "--otro"}, 2, "argumento no reconocido: --otro\n"},
      {{"--parametri", "A=a", "--frammento-capitolo", "R##"}, 2, "--parametri solo vale con --frammento\n"},
      {{"--bc3", "/no/existe.bc3", "--frammento", "S"}, 1,
       "No se puede abrir el archivo \"/no/existe.bc3\": No such file or directory\r\n(Archivo: /no/existe.bc3)\n"},
  };
  for (const auto& c : casi) {
    std::vector<std::string> a{"--bc3", Dato("frammenti.bc3")};
    a.insert(a.end(), c.argomenti.begin(), c.argomenti.end());
    Uscita u = Esegui(a);
    EXPECT_EQ(u.codice, c.codice) << c.argomenti[1];
    EXPECT_EQ(u.out, "") << c.argomenti[1];
    // A usage error is followed by the usage lines.
    if (c.messaggio && c.codice == 2) {
      EXPECT_EQ(u.err.rfind(std::string("tarivox-run: ") + c.messaggio, 0), 0u) << u.err;
      EXPECT_NE(u.err.find("\nuso: tarivox-run --bc3 <archivo>"), std::string::npos) << u.err;
    }
    if (c.messaggio && c.codice != 2) EXPECT_EQ(u.err, c.messaggio);
  }
}

// A price that is no number does not stop the load: the driver prints the
// load's warning, in Spanish, and every concept drags, the faulty one at 0.
TEST(ModoBC3, APriceThatIsNoNumberIsAWarningOfTheLoad) {
  const std::string file = std::string(TARIVOX_BUILD_DIR) + "/modobc3-precio-" + std::to_string(getpid()) + ".bc3";
  std::ofstream(file, std::ios::binary) << "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|M1|u|Precio malo|abc|\r\n"
                                           "~C|M2|u|Otro|2|\r\n~C|P1|u|Partida|0|\r\n~D|P1|M1\\\\1\\M2\\\\1\\|\r\n";
  const std::string avviso = "El precio \"abc\" del concepto \"M1\" no es un n\xC3\xBAmero: el concepto vale 0.\r\n";
  for (const char* codice : {"M2", "M1", "P1"}) {
    Uscita u = Esegui({"--bc3", file, "--frammento", codice});
    EXPECT_EQ(u.codice, 0) << codice << ": " << u.err;
    EXPECT_EQ(u.err, avviso + "formato: XMLQxe_EP\n") << codice;
    EXPECT_NE(u.out.find(std::string("<Tariffa>") + codice + "</Tariffa>"), std::string::npos) << codice;
  }
  Uscita u = Esegui({"--bc3", file, "--frammento", "P1"});
  EXPECT_NE(u.out.find("<Prezzo1>2.00</Prezzo1>"), std::string::npos) << u.out;
  std::remove(file.c_str());
}

// A database counts its scopes by its labels ("Madrid\Sevilla" a header and
// one label, its closing "\" left out), or where it has none by the prices
// its concepts give; a scope it does not have is refused, a scope it has is
// priced.
TEST(ModoBC3, AScopeTheDatabaseDoesNotHaveIsRefused) {
  struct Caso {
    const char* ambiti;
    const char* prezzi;
    const char* prezzo;  // the price line "--prezzi" asks for
    int codice;
    const char* prezzo1;  // P1's first price, or the refusal
  } casi[] = {
      {"", "10\\20\\30", "2", 0, "<Prezzo1>40.00</Prezzo1>"},
      {"", "10\\20\\30\\", "3,1", 0, "<Prezzo1>60.00</Prezzo1><Prezzo2>20.00</Prezzo2>"},
      {"", "10\\20\\30", "4", 1, "El \xC3\xA1mbito de precio 4 no existe: la base de datos tiene 3.\n"},
      {"", "10", "2", 1, "El \xC3\xA1mbito de precio 2 no existe: la base de datos tiene 1.\n"},
      {"Madrid\\Sevilla", "10\\20", "1,2", 1, "El \xC3\xA1mbito de precio 2 no existe: la base de datos tiene 1.\n"},
      {"Madrid\\Sevilla", "10\\20", "1", 0, "<Prezzo1>20.00</Prezzo1>"},
      {"A\\S1\\", "10\\20\\30", "2", 1, "El \xC3\xA1mbito de precio 2 no existe: la base de datos tiene 1.\n"},
  };
  const std::string file = std::string(TARIVOX_BUILD_DIR) + "/modobc3-ambiti-" + std::to_string(getpid()) + ".bc3";
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.ambiti) + " " + c.prezzi + " --prezzi " + c.prezzo);
    std::ofstream(file, std::ios::binary) << "~V|Prueba|FIEBDC-3/2020|test|" << c.ambiti
                                          << "|ANSI|\r\n~C|P1|m2|Partida|0|\r\n~D|P1|MO1\\1\\2\\|\r\n~C|MO1|h|Oficial|"
                                          << c.prezzi << "|\r\n";
    Uscita u = Esegui({"--bc3", file, "--prezzi", c.prezzo, "--frammento", "P1"});
    EXPECT_EQ(u.codice, c.codice) << u.err;
    if (c.codice == 0)
      EXPECT_NE(u.out.find(c.prezzo1), std::string::npos) << u.out;
    else
      EXPECT_EQ(u.err, c.prezzo1);
  }
  std::remove(file.c_str());
}

// A synonym code drags its concept, written under the concept's first code.
TEST(ModoBC3, ASynonymDragsItsConcept) {
  const std::string file = std::string(TARIVOX_BUILD_DIR) + "/modobc3-sinonimo-" + std::to_string(getpid()) + ".bc3";
  std::ofstream(file, std::ios::binary) << "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|CODA\\CODB|u|Sinonimos|7|\r\n"
                                           "~C|P2|u|Partida|0|\r\n~D|P2|CODB\\\\1\\|\r\n";
  for (const char* codice : {"CODB", "P2"}) {
    Uscita u = Esegui({"--bc3", file, "--frammento", codice});
    EXPECT_EQ(u.codice, 0) << codice << ": " << u.err;
    EXPECT_NE(u.out.find("<Tariffa>CODA</Tariffa>"), std::string::npos) << codice;
    EXPECT_EQ(u.out.find("<Tariffa>CODB</Tariffa>"), std::string::npos) << codice;
    EXPECT_NE(u.out.find("<Prezzo1>7</Prezzo1>"), std::string::npos) << codice << u.out;
  }
  std::remove(file.c_str());
}

// For each real public database, through the driver: its first plain item,
// its first decomposed item and the first chapter of each of the first three
// levels build their fragments.
TEST(ModoBC3, RealPublicDatabasesBuildTheirFragments) {
  for (const char* nome : {"disid_testfull.bc3", "pycost_puebla-oc.bc3", "pycost_test_file_05.bc3",
                           "pycost_test_file_06.bc3", "pycost_test_file_11.bc3"}) {
    tarivox::OpzioniCaricamentoBC3 o;
    o.usaCache = false;
    tarivox::DatabaseBC3 db = tarivox::CaricatoreBC3(o).Carica(Fixture(nome));
    std::vector<std::vector<std::string>> richieste;
    std::string semplice, scomposta;
    for (const auto& v : db.Cds_EP) {
      if (v.IsPar) continue;
      std::string& dove = v.Origine->IndiceD >= 0 ? scomposta : semplice;
      if (dove.empty()) dove = std::string(v.Tariffa());
    }
    for (const std::string& c : {semplice, scomposta})
      if (!c.empty()) richieste.push_back({"--frammento", tarivox::Cp1252ToUtf8(c)});
    bool livello[3] = {false, false, false};
    for (const auto& n : tarivox::AlberoCapitoli(db))
      if (n.livello < 3 && !livello[n.livello]) {
        livello[n.livello] = true;
        richieste.push_back({"--frammento-capitolo", tarivox::Cp1252ToUtf8(db.CDS_Capitoli[n.riga].ID)});
      }
    EXPECT_GE(richieste.size(), 2u) << nome;
    for (const auto& r : richieste) {
      std::vector<std::string> a{"--bc3", Fixture(nome)};
      a.insert(a.end(), r.begin(), r.end());
      Uscita u = Esegui(a);
      EXPECT_EQ(u.codice, 0) << nome << " " << r[1] << ": " << u.err;
      EXPECT_EQ(u.out.rfind("<QxeDocumento>", 0), 0u) << nome << " " << r[1];
    }
  }
}

// Through the driver, every decomposed item of the real public databases:
// the dragged item's fragment has one EPARItem for each row of its analysis.
TEST(ModoBC3, EveryDecomposedItemOfThePublicDatabasesCarriesEveryAnalysisRow) {
  size_t viste = 0;
  for (const char* nome : {"disid_testfull.bc3", "pycost_puebla-oc.bc3", "pycost_test_file_05.bc3",
                           "pycost_test_file_06.bc3", "pycost_test_file_11.bc3"}) {
    tarivox::OpzioniCaricamentoBC3 o;
    o.usaCache = false;
    tarivox::DatabaseBC3 db = tarivox::CaricatoreBC3(o).Carica(Fixture(nome));
    for (const auto& v : db.Cds_EP) {
      if (v.IsPar || v.Origine->IndiceD < 0) continue;
      tarivox::InterpreteBC3 in(db);
      const std::string codice(v.Tariffa());
      const tarivox::AnalisiBC3 a = in.CaricaRighiAnalisi(codice, tarivox::RigheConcetto(db, *v.Origine));
      Uscita u = Esegui({"--bc3", Fixture(nome), "--frammento", tarivox::Cp1252ToUtf8(codice)});
      ++viste;
      ASSERT_EQ(u.codice, 0) << nome << " " << codice << ": " << u.err;
      // The dragged item is the one marked as shown; its rows end with it.
      const size_t segno = u.out.find("<IsEvidenziato>-1</IsEvidenziato>");
      ASSERT_NE(segno, std::string::npos) << nome << " " << codice;
      const std::string elemento = u.out.substr(segno, u.out.find("</EPItem>", segno) - segno);
      size_t righe = 0;
      for (size_t p = elemento.find("<EPARItem "); p != std::string::npos; p = elemento.find("<EPARItem ", p + 1)) ++righe;
      EXPECT_EQ(righe, a.Righe.size()) << nome << " " << codice;
    }
  }
  EXPECT_GT(viste, 200u);
}

// A family of six parameters of 26 options each whose exclusion names all
// six: given every option, the driver prices that combination without a
// search; without options, the search answers or ends at its limit.
TEST(ModoBC3, FamiliesOfManyCombinationsAnswer) {
  std::string parametri;
  for (char X : std::string("ABCDFG")) {
    parametri += std::string("\\Param") + X + "\\";
    for (char o = 'a'; o <= 'z'; ++o) parametri += std::string("op") + o + "\\";
    parametri += "\r\n";
  }
  auto famiglia = [&](const std::string& nome, const std::string& esclusione) {
    const std::string p = std::string(TARIVOX_BUILD_DIR) + "/" + nome + "-" + std::to_string(getpid()) + ".bc3";
    std::ofstream(p, std::ios::binary) << "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|ABCDEF$|u|Familia|\r\n~P|ABCDEF$|"
                                       << parametri << esclusione << "MAT01:%A\r\n|\r\n~C|MAT01|u|Material|2|\r\n";
    return p;
  };
  const std::string somma = famiglia("somma", "%E=((%A+%B+%C+%D+%F+%G)<>156)\r\n");
  const std::string variabile = famiglia("variabile", "%S=%A+%B+%C+%D+%F+%G\r\n%E=((%S)<>156)\r\n");
  const std::string tutte = "A=z,B=z,C=z,D=z,F=z,G=z";
  struct Caso {
    std::string file;
    std::vector<std::string> parametri;
    int codice;
    const char* cerca;  // in the fragment, or the message
  } casi[] = {
      {somma, {"--parametri", tutte}, 0, "ABCDEFzzzzzz"},
      {variabile, {"--parametri", tutte}, 0, "ABCDEFzzzzzz"},
      {variabile, {"--parametri", "A=z,B=z,C=z,D=z,F=z,G=y"}, 1, "La combinaci\xC3\xB3n \"zzzzzy\" est\xC3\xA1 excluida de la familia.\n"},
      {somma, {}, 0, "ABCDEFzzzzzz"},
      {variabile, {}, 1,
       "La b\xC3\xBAsqueda de una combinaci\xC3\xB3n admitida de la familia \"ABCDEF$\" supera 50000 pruebas de la "
       "condici\xC3\xB3n de exclusi\xC3\xB3n: la b\xC3\xBAsqueda se interrumpe.\n"},
  };
  for (const auto& c : casi) {
    std::vector<std::string> a{"--bc3", c.file, "--frammento", "ABCDEF$"};
    a.insert(a.end(), c.parametri.begin(), c.parametri.end());
    Uscita u = Esegui(a);
    SCOPED_TRACE(c.file + " " + (c.parametri.empty() ? "" : c.parametri[1]));
    ASSERT_EQ(u.codice, c.codice) << u.err;
    if (c.codice == 0)
      EXPECT_NE(u.out.find(c.cerca), std::string::npos);
    else
      EXPECT_EQ(u.err, c.cerca);
  }
  std::remove(somma.c_str());
  std::remove(variabile.c_str());
}

// The command line: the fragment alone on stdout and its format on stderr
// with exit status 0; a usage error with status 2, nothing on stdout.
TEST(ModoBC3, TheProgramPrintsWhatTheModeBuilds) {
  const std::vector<std::string> frammento{"--bc3", Dato("frammenti.bc3"), "--prezzi", "1,2", "--frammento", "S"};
  const Uscita u = EseguiProgramma(frammento);
  EXPECT_EQ(u.codice, 0) << u.err;
  EXPECT_EQ(u.err, "formato: XMLQxe_EP\n");
  EXPECT_EQ(u.out, Leggi(Dato("frammenti/griglia_due_ambiti.xml")));

  const Uscita uso = EseguiProgramma({"--bc3", Dato("frammenti.bc3"), "--prezzi", "x", "--frammento", "S"});
  EXPECT_EQ(uso.codice, 2);
  EXPECT_EQ(uso.out, "");
  EXPECT_EQ(uso.err.rfind("tarivox-run: --prezzi: \"x\" no es un n\xC3\xBAmero de \xC3\xA1mbito\n", 0), 0u) << uso.err;
}

// Options are chosen by the character the family gives them ("!p plastica"),
// else by the letter of their place; a combination the family excludes is
// refused with the family's own text when it sets one (the $E written before
// the %E that excludes it). A condition that cannot be computed for the
// options chosen, or for one the search tries, is an error naming it:
// nothing is written.
TEST(ModoBC3, OptionCharactersAndTheFamilysOwnExclusionText) {
  const std::string file = std::string(TARIVOX_BUILD_DIR) + "/modobc3-caratteri-" + std::to_string(getpid()) + ".bc3";
  std::ofstream(file, std::ios::binary)
      << "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|MO001|h|Oficial|20|\r\n"
         "~C|HORMIG$|m3|Hormigon|\r\n~P|HORMIG$|\\CONSISTENCIA\\!p pl\xE1stica\\!f fluida\\\\RESISTENCIA\\!2 H-125\\!5 H-150\\\r\n"
         "\\RESUMEN\\M3 Hormig\xF3n $B $A\\\r\nMO001:1\r\n|\r\n"
         "~C|CONDIC$|u|Condicion|\r\n~P|CONDIC$|\\CLASE\\uno\\dos\\tres\\\r\n$E=\"La clase tres no existe\"\r\n%E=(%A=c)\r\n"
         "MO001:%A\r\n|\r\n"
         "~C|LLANOS$|u|Sin texto propio|\r\n~P|LLANOS$|\\CLASE\\uno\\dos\\\r\n%E=(%A=b)\r\nMO001:%A\r\n|\r\n"
         "~C|INCALC$|u|Incalculable|\r\n~P|INCALC$|\\CLASE\\uno\\dos\\tres\\\r\n$E=\"excluida\"\r\n%E=1/(%A-1)>0.7\r\n"
         "MO001:%A\r\n|\r\n"
         // The same combinations named by items' rows.
         "~C|PIEZA1|u|Pieza|\r\n~D|PIEZA1|CONDICc\\1\\1\\|\r\n"
         "~C|PIEZA2|u|Pieza|\r\n~D|PIEZA2|HORMIGa2\\1\\1\\|\r\n"
         "~C|PIEZA3|u|Pieza|\r\n~D|PIEZA3|CONDICb\\1\\2\\|\r\n";
  const struct {
    const char* codice;
    const char* parametri;
    int esito;
    const char* cerca;  // in the fragment, or the whole error
  } casi[] = {
      {"HORMIG$", "A=f,B=5", 0, "<Tariffa>HORMIGf5</Tariffa>"},
      {"HORMIG$", "A=p,B=2", 0, "M3 Hormig\xC3\xB3n H-125 pl\xC3\xA1stica"},
      {"HORMIG$", "A=a,B=2", 1, "no tiene la opci\xC3\xB3n"},
      {"CONDIC$", "A=b", 0, "<Tariffa>CONDICb</Tariffa>"},
      {"CONDIC$", "A=c", 1, "La clase tres no existe\n"},
      {"LLANOS$", "A=b", 1, "La combinaci\xC3\xB3n \"b\" est\xC3\xA1 excluida de la familia.\n"},
      // 1/0 for "uno"; "dos" excluded, "tres" admitted. Without options the
      // first level of the tree tests "uno".
      {"INCALC$", "A=a", 1,
       "L\xC3\xADnea \"%E=1/(%A-1)>0.7\": la condici\xC3\xB3n de exclusi\xC3\xB3n no se puede calcular para la "
       "combinaci\xC3\xB3n \"a\": \"1/(1-1)>0.7\".\n"},
      {"INCALC$", "", 1,
       "L\xC3\xADnea \"%E=1/(%A-1)>0.7\": la condici\xC3\xB3n de exclusi\xC3\xB3n no se puede calcular para la "
       "combinaci\xC3\xB3n \"a\": \"1/(1-1)>0.7\".\n"},
      {"INCALC$", "A=b", 1, "excluida\n"},
      {"INCALC$", "A=c", 0, "<Tariffa>INCALCc</Tariffa>"},
      {"PIEZA1", "", 1,
       "El componente \"CONDICc\" de \"PIEZA1\" no es una combinaci\xC3\xB3n que la familia \"CONDIC$\" ofrezca: "
       "La clase tres no existe\n"},
      {"PIEZA2", "", 1, "no tiene la opci\xC3\xB3n \"a\""},
      {"PIEZA3", "", 0, "<Prezzo1>80.00</Prezzo1>"},  // 2 x (2 x 20)
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + " " + c.parametri);
    std::vector<std::string> argomenti{"--bc3", file, "--frammento", c.codice};
    if (*c.parametri) argomenti.insert(argomenti.end(), {"--parametri", c.parametri});
    const Uscita u = Esegui(argomenti);
    ASSERT_EQ(u.codice, c.esito) << u.err;
    if (c.esito != 0) EXPECT_EQ(u.out, "");
    if (c.esito == 0)
      EXPECT_NE(u.out.find(c.cerca), std::string::npos) << u.out;
    else if (std::string(c.cerca).back() == '\n')
      EXPECT_EQ(u.err, c.cerca);
    else
      EXPECT_NE(u.err.find(c.cerca), std::string::npos) << u.err;
  }
  std::remove(file.c_str());
}

// The Volare importer: its four statements, the data module and the budget
// reading on a small SQLite budget database, the XQXE template writer, the
// run's messages and its care with the password.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "PTB/V2K_Constant.h"
#include "PTB/V2K_Funzioni.h"
#include "PTB/WPTB_Volare.h"
#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "volare_support.h"

namespace tarivox::v2k {
namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::volare;

// The script that each VolareDb test turns into its own database.
const std::string kScript = std::string(TARIVOX_TEST_DATA) + "/data/volare.sql";

// Records every message and answers with the scripted buttons (OK after).
struct Sink {
  // One recorded message: its text, its caption and the flags given to the sink.
  struct M {
    std::string testo, titolo;
    unsigned flags;
  };
  std::vector<M> messaggi;
  // Answers are used from the front. Once they run out, every message gets id::OK, so
  // Sink({id::NO}) declines the first question and confirms the rest.
  std::vector<int> risposte;
  MessageSink precedente;
  explicit Sink(std::vector<int> r = {}) : risposte(std::move(r)) {
    // SetMessageSink returns the sink it replaces. The destructor puts it back, so Sinks nest like
    // a stack and must end in reverse order of creation, as the inner scope in
    // DeclinedReplaceAndUnknownBudget does.
    precedente = SetMessageSink([this](const std::string& t, const std::string& ti, unsigned f) {
      messaggi.push_back({t, ti, f});
      if (risposte.empty()) return id::OK;
      int x = risposte.front();
      risposte.erase(risposte.begin());
      return x;
    });
  }
  ~Sink() { SetMessageSink(precedente); }
};

// The statements as the SQL Server reads them, for budget 7.
TEST(VolareSql, SqlServerTextsOfTheFourStatements) {
  // The statement is compared byte for byte, spacing and letter case included, so any change to
  // the text must change this expectation too.
  EXPECT_EQ(SQLOpere(),
            "Select OBRA.OBRA2_TIPO, ORCA.ORCA1_NOM, ORCA.ORCA1_REGI_REF, ORCA.ORCA1_MES_PRC, ESTR.ESTR1_NOM, "
            "ESTR.ESTR1_WBS, ESTR.ESTR1_NIV_ITEM, ORCA.ORCA1_COD, OBRA.OBRA2_COD, OBRA2_COD_OBRA, OBRA2_NOM, "
            "OBRA.ESTR1_COD, OBRA2_BASE, OBRA.REGI8_COD From TB2_OBRA OBRA Left JOin TV1_ORCA ORCA On "
            "OBRA.OBRA2_COD = ORCA.OBRA2_COD Left JOin TV1_ESTR ESTR On OBRA.ESTR1_COD = ESTR.ESTR1_COD Where "
            "OBRA.OBRA2_TIPO IN (1, 2)");
  // The shared body of the items statement for budget 7, including its double space and trailing
  // space. The two statements below are built on it.
  const std::string voci =
      "Select ITOR.ITOR1_DES, CLAS.CLAS1_ABR, UNIM.UNIM1_ABR, (Select Top 1 ITOR1_COD From TV1_COMP COMP WITH "
      "(NOLOCK) Where (COMP.ITOR1_COD0 = ITOR.ITOR1_COD) and (COMP.OBRA2_COD = 7) ) As IN_ANALISI, (Select Top 1 "
      "ITOR1_COD From TV1_COMP COMP2 WITH (NOLOCK) Where (COMP2.ITOR1_COD = ITOR.ITOR1_COD) and (COMP2.OBRA2_COD = "
      "7) ) As E_UN_RIGO_DI_ANALISI, ITOR.CLAS1_COD, ITOR.ITOR1_COD, ITOR.ITOR1_COD_ITEM, ITOR.ITOR1_PRC, "
      "ITOR.ITOR1_PRC_COMTAXA, ITOR.NIVE1_COD, ITOR.UNIM1_COD, PLOR.PLOR1_COD, PLOR.PLOR1_COD0, PLOR.PLOR1_ORD From "
      "TV1_ITOR ITOR  With (NOLOCK) Left Join TV1_PLOR PLOR On ITOR.ITOR1_COD = PLOR.ITOR1_COD Left Join TB1_CLAS "
      "CLAS On ITOR.CLAS1_COD = CLAS.CLAS1_COD Left Join TB1_UNIM UNIM On ITOR.UNIM1_COD = UNIM.UNIM1_COD WHERE "
      "ITOR.OBRA2_COD = 7 ";
  // `true` appends the descending PLOR1_ORD order after the body's trailing space.
  EXPECT_EQ(SQLVociOpera(7, true), voci + "Order by PLOR1_ORD DESC");
  // The compositions are the items statement wrapped as a subselect and kept where
  // E_UN_RIGO_DI_ANALISI is above zero, ordered by item code.
  EXPECT_EQ(SQLComposizioni(7),
            "Select * From (" + voci + ") As TBL Where (TBL.E_UN_RIGO_DI_ANALISI > 0) Order by TBL.ITOR1_COD_ITEM");
  EXPECT_EQ(SQLRighiComposizioni(7),
            "Select ITOR1.ITOR1_COD_ITEM As COD_ANALISI, ITOR.ITOR1_COD_ITEM, ITOR.itor1_des, UNIM.UNIM1_ABR, "
            "COMP.COMP1_COE, ITOR.CLAS1_COD, ITOR.ITOR1_PRC, COMP.ITOR1_COD As COMP_ITOR1_COD, COMP.ITOR1_COD0 As "
            "COMP_ITOR1_COD0, ITOR.OBRA2_COD As OBRA_COMPONENTE, (Select Top 1 COMP3.ITOR1_COD From TV1_COMP COMP3 "
            "WITH (NOLOCK) Where COMP3.ITOR1_COD = COMP.ITOR1_COD0 ) As COMPONENTE_COMPOSTO  From TV1_COMP COMP With (NOLOCK) Left Join TV1_ITOR ITOR "
            "On COMP.ITOR1_COD0 = ITOR.ITOR1_COD Left Join TV1_ITOR ITOR1 On COMP.ITOR1_COD = ITOR1.ITOR1_COD Left "
            "Join TB1_CLAS CLAS On ITOR.CLAS1_COD = CLAS.CLAS1_COD Left Join TB1_UNIM UNIM On ITOR.UNIM1_COD = "
            "UNIM.UNIM1_COD Where (ITOR.obra2_cod = 7) Order by COD_ANALISI");
  // The SQLite form has neither the row limit nor the hint.
  const DialettoVolare sqlite{false};
  // With sqlServer false, each of the four statements must lack both the SQL Server row limit and
  // the locking hint.
  for (const std::string& s : {SQLVociOpera(7, true, sqlite), SQLComposizioni(7, sqlite), SQLRighiComposizioni(7, sqlite),
                              SQLRighiSenzaComponente(7, sqlite)}) {
    EXPECT_EQ(s.find("Top 1"), std::string::npos) << s;
    EXPECT_EQ(s.find("NOLOCK"), std::string::npos) << s;
  }
  // A negative budget number is still just a number.
  EXPECT_NE(SQLVociOpera(-3, false).find("(COMP.OBRA2_COD = -3)"), std::string::npos);
}

TEST(VolareFunzioni, TextRoutines) {
  // Worked length: 60 + 2 + 61 = 123 characters. The result keeps 57 of the first run, a
  // 5-character " ... " and 58 of the second, 120 in all, with no line break left.
  const std::string lunga = std::string(60, 'a') + "\r\n" + std::string(61, 'b');
  const std::string ridotta = DescrizioneRidotta(lunga);
  EXPECT_EQ(ridotta.size(), 120u);
  EXPECT_EQ(ridotta, std::string(57, 'a') + " ... " + std::string(58, 'b'));
  // A text of exactly 120 characters comes back unchanged.
  EXPECT_EQ(DescrizioneRidotta(std::string(120, 'c')), std::string(120, 'c'));
  // The line breaks are dropped with no space in their place, and the outer blanks are trimmed.
  EXPECT_EQ(TestoSuUnaRiga("  due\r\nrighe \n"), "duerighe");
  // Quantities are fixed point with eight decimals and a '.' separator, and a negative value keeps
  // its sign.
  EXPECT_EQ(FormattaQuantita(1234.5), "1234.50000000");
  EXPECT_EQ(FormattaQuantita(0.25), "0.25000000");
  EXPECT_EQ(FormattaQuantita(-2), "-2.00000000");
  // An exact half of the last decimal rounds away from zero, as the
  // program's number formatting does.
  EXPECT_EQ(FormattaQuantita(0.001953125), "0.00195313");
  EXPECT_EQ(FormattaQuantita(-0.001953125), "-0.00195313");

  struct {
    const char* s;
    const char* codice;
    const char* descrizione;
  } divisioni[] = {{" 01|$|Funda\xE7\xF5" "es ", "01", "Funda\xE7\xF5" "es"}, {"INSUMO", "", "INSUMO"},
                   {"  ", "", ""}, {"a|$|b|$|c", "a", "b|$|c"}};
  // The text is split at the first "|$|" and both sides are trimmed: "a|$|b|$|c" gives "a" and
  // "b|$|c". Without the separator the whole text is the description and the code is empty, and an
  // all-blank text gives two empty strings.
  for (const auto& d : divisioni) {
    std::string c, des;
    DividiCodiceDescrizione(d.s, c, des);
    EXPECT_EQ(c, d.codice) << d.s;
    EXPECT_EQ(des, d.descrizione) << d.s;
  }

  // Class numbers map to resource kinds: 0 and 51 to 4, 3 to 2, 4 and 13 to 3, 8 to 1. Classes
  // outside the table, such as 14 or -1, give 0.
  const std::pair<long long, int> classi[] = {{0, 4}, {3, 2}, {4, 3}, {8, 1}, {13, 3}, {51, 4}, {14, 0}, {-1, 0}};
  for (auto [classe, tipo] : classi) EXPECT_EQ(TipoRisorsaClasse(classe), tipo) << classe;
}

// The importer's errors under its own caption, by their kind: its own
// messages as written (with their icon), any other failure, a std::exception
// too, under "Erro inesperado" with the text in brackets.
TEST(VolareFunzioni, ErrorsByTheirKind) {
  const struct {
    const char* caso;
    TarivoxError errore;
    std::string testo;
    unsigned flags;
  } casi[] = {
      {"own", TarivoxError("Selecione um Banco de Dados.").Proprio(mb::ICONWARNING), "Selecione um Banco de Dados.",
       mb::ICONWARNING},
      {"failure", TarivoxError("tabela ausente"), "Erro inesperado\r\n[tabela ausente]", mb::ICONERROR},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    // ErroVolare keeps an error marked Proprio as written, with its own icon flags. Any other
    // error becomes "Erro inesperado" with its text in brackets and the error icon. Both kinds are
    // captioned "ERRO" and rendered as Forma::Proprio.
    const TarivoxError e = v2k::ErroVolare(c.errore);
    EXPECT_EQ(e.TestoCompleto(), c.testo);
    EXPECT_STREQ(TestoDidascalia(e.Caption()), "ERRO");
    EXPECT_EQ(e.Resa(), Forma::Proprio);
    EXPECT_EQ(e.Flags(), c.flags);
  }
  // A standard exception is wrapped the same way, with its what() text in brackets.
  const TarivoxError memoria = v2k::ErroVolare(std::bad_alloc());
  EXPECT_EQ(memoria.TestoCompleto(), "Erro inesperado\r\n[std::bad_alloc]");
  EXPECT_STREQ(TestoDidascalia(memoria.Caption()), "ERRO");
}

TEST(VolareFunzioni, FileNamesAndOutputPath) {
  // Accented Portuguese letters pass (a budget's own name, "Orçamento", is
  // proposed as the file name); path separators and rare letters do not.
  for (const char* buono : {"Or\xE7" "amento 2012", "caf\xE9 (1)-a_b.c", "\xC0\xFF"})
    EXPECT_TRUE(NomeFileValido(buono)) << buono;
  // Refused names: both path separators, the colon, the tab and each of the single bytes listed.
  for (const char* cattivo : {"a/b", "a\\b", "\xC5", "\xDF", "a:b", "\xD7", "a\tb"})
    EXPECT_FALSE(NomeFileValido(cattivo)) << cattivo;

  // The typed name (code-page text) becomes a UTF-8 file name; ".XQXE" is
  // judged on the name's ending, never on the folder.
  struct {
    const char* cartella;
    const char* nome;
    const char* percorso;
  } percorsi[] = {
      {"/out", "Obra.XQXE", "/out/Obra.XQXE"},
      {"/out/", " obra.xqxe ", "/out/obra.xqxe.XQXE"},  // the check is case-sensitive
      {"/out/", "Or\xE7" "amento 2012", "/out/Or\xC3\xA7" "amento 2012.XQXE"},
      {"/out/", "Or\xE7" "amento 2012.XQXE", "/out/Or\xC3\xA7" "amento 2012.XQXE"},
      {"/dati/arquivo.XQXE/", "doc", "/dati/arquivo.XQXE/doc.XQXE"},
      {"/out/", "a.XQXE.b", "/out/a.XQXE.b.XQXE"},
  };
  for (const auto& c : percorsi) {
    std::string p;
    // PercorsoUscitaVolare returns "" on success and fills `p`. A folder without a trailing "/"
    // gets one. The name is trimmed, and ".XQXE" is appended unless the name already ends with it
    // in that exact case, so "a.XQXE.b" and "obra.xqxe" both get it.
    EXPECT_EQ(PercorsoUscitaVolare(c.cartella, c.nome, p), "") << c.nome;
    EXPECT_EQ(p, c.percorso) << c.nome;
  }
  // A fresh `p`: a refused name must leave it empty.
  std::string p;
  EXPECT_EQ(PercorsoUscitaVolare("/out/", "  ", p), "Especifique o nome de um arquivo existente.");
  EXPECT_EQ(p, "");
  // A relative part such as "../x" is refused with the invalid-name message; only its start is
  // compared.
  EXPECT_EQ(PercorsoUscitaVolare("/out/", "../x", p).rfind("O nome do arquivo/diret\xF3rio n\xE3o \xE9 v\xE1lido.\rS\xE3o", 0), 0u);
  // TestoPercorso turns a UTF-8 path back into code-page text, the reverse of the conversion
  // checked above.
  EXPECT_EQ(TestoPercorso("/out/Or\xC3\xA7" "amento.XQXE"), "/out/Or\xE7" "amento.XQXE");
}

TEST(VolareFunzioni, ConnectionStrings) {
  std::string driver;
  std::vector<odbc::Attribute> a;
  // DRIVER is taken out of the list, which leaves three attributes. Braces are removed, a braced
  // value may hold ';', and "}}" inside braces stands for one '}'. The blanks around the PWD pair
  // are dropped.
  DividiStringaConnessione("DRIVER={SQLite3};Database=/x/y.db; PWD={se;gr}}eto} ;UID=u", driver, a);
  EXPECT_EQ(driver, "SQLite3");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].key, "Database");
  EXPECT_EQ(a[0].value, "/x/y.db");
  EXPECT_EQ(a[1].value, "se;gr}eto");
  // The password attribute is marked secret and the user name is not.
  EXPECT_TRUE(a[1].secret);
  EXPECT_FALSE(a[2].secret);
  // A string without DRIVER, or with a brace never closed, throws instead of guessing.
  EXPECT_THROW(DividiStringaConnessione("Database=x", driver, a), TarivoxError);
  EXPECT_THROW(DividiStringaConnessione("DRIVER={x", driver, a), TarivoxError);

  // "host,port" is split at the comma into the server and a PORT attribute. The third attribute is
  // fixed, and the password comes last, marked secret.
  const auto s = AttributiServer("db.local,1433", "sa", "p}w");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].value, "db.local");
  EXPECT_EQ(s[1].key, "PORT");
  EXPECT_EQ(s[1].value, "1433");
  EXPECT_EQ(s[2].value, "PiniWeb");
  EXPECT_TRUE(s[4].secret);
  // A name without a comma, such as a backslash instance name, is kept whole as the server.
  EXPECT_EQ(AttributiServer("host\\SQLEXPRESS", "", "")[0].value, "host\\SQLEXPRESS");
}

class VolareDb : public ::testing::Test {
 protected:
  // Each test gets its own folder and a fresh database, and the budget list is opened before the
  // test body runs.
  void SetUp() override {
    cartella_ = CartellaLavoro(::testing::UnitTest::GetInstance()->current_test_info()->name());
    db_ = CreaDatabase(cartella_, kScript);
    dm_.ConnettiStringa(StringaSQLite(db_));
    dm_.ApriOpere();
  }
  void TearDown() override { fs::remove_all(cartella_); }

  // A linear search by budget number. It throws when the budget is missing, so the test fails
  // instead of using a bad reference. The reference points into dm_.Opere() and holds only while
  // that list is not reopened.
  const Opera& OperaN(long long n) {
    for (const Opera& o : dm_.Opere())
      if (o.obra2Cod == n) return o;
    throw std::runtime_error("no budget");
  }

  // The order matters. The composition rows are read after the compositions they belong to, and
  // IDs follow the reading order: compositions first from 10, then the elementary items after them
  // (15 onward for budget 7).
  ListeVolare Leggi(const Opera& o, ContestoConversione& ctx) {
    ListeVolare l;
    dm_.ApriVociOpera(int(o.obra2Cod));
    LeggiComposizioni(dm_, l, ctx);
    LeggiRighiComposizioni(dm_, l, ctx);
    LeggiVociElementari(dm_, o.estr1NivItem, l, ctx);
    dm_.ChiudiVociOpera();
    return l;
  }

  std::string cartella_, db_;
  TDMPrg_V2K dm_;
};

TEST_F(VolareDb, BudgetListAndItsDescriptions) {
  // SQLOpere keeps only OBRA2_TIPO 1 and 2, which is why the script's kind-3 budget is missing.
  ASSERT_EQ(dm_.Opere().size(), 2u);  // kind 3 is not listed
  // A SQLite connection selects the dialect without the SQL Server-only clauses.
  EXPECT_EQ(dm_.Dialetto().sqlServer, false);
  const Opera& o7 = OperaN(7);
  // The list description is the budget name followed by the structure's name and WBS levels in
  // brackets. The catalogue description is the name, region and price month.
  EXPECT_EQ(o7.descrCalc, "Or\xE7" "amento 2012 [Padr\xE3o(WBS:3 n\xEDveis)]");
  EXPECT_EQ(CalcolaDescrizioneCatalogo(o7), "Or\xE7" "amento 2012 - Regi\xE3o: SP - M\xEAs: 05/2012");
  EXPECT_EQ(OperaN(9).descrCalc, "Reforma [Simples(WBS:1 n\xEDvel)]");
  // Budget 9 has no region or month, so its catalogue description is the name alone.
  EXPECT_EQ(CalcolaDescrizioneCatalogo(OperaN(9)), "Reforma");
}

// One analysis row per "code:type/IDxquantity " block, so one string compares every field of every
// row.
std::string Righe(const TVoceEP& v) {
  std::string s;
  for (const TRigoAnalisi& r : v.Righi)
    s += r.Codice + ":" + std::to_string(r.Tipo) + "/" + std::to_string(r.IDVoce) + "x" + r.Quantita + " ";
  return s;
}

// The three level indices, where -1 means no level at that depth; C.003, at the top of the tree,
// gives "-1,-1,-1".
std::string Livelli(const TVoceEP& v) {
  return std::to_string(v.IdxLivelli[0]) + "," + std::to_string(v.IdxLivelli[1]) + "," +
         std::to_string(v.IdxLivelli[2]);
}

TEST_F(VolareDb, CompositionsRowsAndElementaryItems) {
  ContestoConversione ctx;
  ListeVolare l = Leggi(OperaN(7), ctx);

  // Compositions: IDs in the statement's order from 10, the list sorted with
  // case ignored; C.001 once although the tree holds it twice.
  struct Attesa {
    const char* codice;
    int id;
    const char* livelli;
    const char* righe;
  } composte[] = {
      {"c.000", 14, "2,-1,-1", "E.004:1/18x3.00000000 "},
      // The statement orders the rows by owner only; SQLite gives C.001's in this order.
      {"C.001", 10, "2,0,-1", "C.002:2/11x2.00000000 E.001:1/15x1234.50000000 E.002:1/16x0.25000000 "},
      {"C.002", 11, "2,0,0", "E.001:1/15x2.00000000 "},  // five levels deep: three used
      {"C.003", 12, "-1,-1,-1", "E.003:1/17x1.00000000 "},  // at the top of the tree
      {"C.004", 13, "3,1,-1", "E.002:1/16x1.00000000 "},    // below a loop that ends
  };
  // The count is checked first, so the indexed loop never reads past the list.
  ASSERT_EQ(l.VociComposte.size(), std::size(composte));
  for (size_t i = 0; i < std::size(composte); ++i) {
    // The list is sorted by code with case ignored, which puts "c.000" first. Its ID of 14 is set
    // by the statement's order, so ID and position differ.
    const TVoceEP& v = l.VociComposte[i];
    EXPECT_EQ(v.Codice, composte[i].codice);
    EXPECT_EQ(v.Tipo, 2);
    EXPECT_EQ(v.ID, composte[i].id) << v.Codice;
    EXPECT_EQ(Livelli(v), composte[i].livelli) << v.Codice;
    EXPECT_EQ(Righe(v), composte[i].righe) << v.Codice;
    // Compositions carry the price text "0".
    EXPECT_EQ(v.Prezzo, "0");
  }
  EXPECT_EQ(l.VociComposte[1].UnMisura, "m3");

  // Elementary items: components first (under INSUMO), then the other items
  // of the item level (under OUTRO); E.000 once although placed twice.
  struct {
    const char* codice;
    int id, superCap, tipoRisorsa;
    const char* prezzo;
  } elementari[] = {{"E.001", 15, 0, 1, "12.5"}, {"E.002", 16, 0, 2, "20"}, {"E.003", 17, 0, 0, "0.75"},
                    {"E.004", 18, 0, 4, "3"},    {"E.005", 19, 1, 1, "7.25"}, {"E.000", 20, 1, 1, "0.1"}};
  // IdxLivelli[0] is the item's place in Livelli[0]: 0 for INSUMO and 1 for OUTRO.
  ASSERT_EQ(l.VociElementari.size(), std::size(elementari));
  for (size_t i = 0; i < std::size(elementari); ++i) {
    const TVoceEP& v = l.VociElementari[i];
    EXPECT_EQ(v.Codice, elementari[i].codice);
    EXPECT_EQ(v.Tipo, 1);
    EXPECT_EQ(v.ID, elementari[i].id) << v.Codice;
    EXPECT_EQ(v.IdxLivelli[0], elementari[i].superCap) << v.Codice;
    EXPECT_EQ(v.TipoRisorsa, elementari[i].tipoRisorsa) << v.Codice;
    EXPECT_EQ(v.Prezzo, elementari[i].prezzo) << v.Codice;
  }

  // The first level starts with the two fixed groups INSUMO and OUTRO, then the tree's chapters as
  // "code|$|description".
  EXPECT_EQ(l.Livelli[0], (std::vector<std::string>{"INSUMO", "OUTRO", "01|$|FUNDA\xC7\xD5" "ES", "10|$|La\xE7o B"}));
  EXPECT_EQ(l.Livelli[1], (std::vector<std::string>{"01.01|$|Sapatas", "09|$|La\xE7o A"}));
  EXPECT_EQ(l.Livelli[2], (std::vector<std::string>{"01.01.01|$|Concreto"}));

  // Rows left out are reported by their keys, not lost silently: the row of
  // an owner outside the budget, of an owner in no table, and of a component
  // in no table (which the rows' statement does not even return).
  EXPECT_EQ(ctx.Avvisi(),
            (std::vector<std::string>{
                "La riga di TV1_COMP con ITOR1_COD 777 e ITOR1_COD0 301 non \xE8 scritta: la sua composizione non \xE8 in "
                "TV1_ITOR (componente \"E.001\").",
                "La riga di TV1_COMP con ITOR1_COD 400 e ITOR1_COD0 301 non \xE8 scritta: la sua composizione \"X.900\" "
                "non \xE8 tra quelle del preventivo (componente \"E.001\").",
                "La riga di TV1_COMP con ITOR1_COD 201 e ITOR1_COD0 999 non \xE8 scritta: il suo componente non \xE8 in "
                "TV1_ITOR.",
            }));
}

TEST_F(VolareDb, BudgetWithoutCompositions) {
  ContestoConversione ctx;
  ListeVolare l = Leggi(OperaN(9), ctx);
  // Budget 9 has no compositions, and each of its four items sits in OUTRO with no lower level.
  EXPECT_TRUE(l.VociComposte.empty());
  ASSERT_EQ(l.VociElementari.size(), 4u);  // X.900 belongs to this budget
  for (const TVoceEP& v : l.VociElementari) EXPECT_EQ(Livelli(v), "1,-1,-1") << v.Codice;
  // Items outside the tree come in no particular order: IDs from 10, in turn.
  std::vector<std::string> trovate;
  // Only the IDs are checked by position; descriptions and prices are sorted before comparing,
  // because the statement fixes no order.
  for (size_t i = 0; i < l.VociElementari.size(); ++i) {
    EXPECT_EQ(l.VociElementari[i].ID, int(i) + 10);
    trovate.push_back(l.VociElementari[i].Descrizione + "=" + l.VociElementari[i].Prezzo);
  }
  std::sort(trovate.begin(), trovate.end());
  // The item without a price costs 0.
  EXPECT_EQ(trovate, (std::vector<std::string>{"Alheio=0", "Demoli\xE7\xE3o=15", "Entulho=4.5", "Sem pre\xE7o=0"}));
}

// A price missing in the database is written as 0, never as an empty
// element the estimating product cannot read.
TEST_F(VolareDb, MissingPriceIsWrittenAsZero) {
  ContestoConversione ctx;
  const std::string out = cartella_ + "Reforma.XQXE";
  // A full run for budget 9, written straight to `out`.
  Converti(dm_, OperaN(9), "Reforma", out, ctx);
  const std::string scritto = LeggiTutto(out);
  // No empty price element anywhere in the document.
  EXPECT_EQ(scritto.find("<Prezzo1></Prezzo1>"), std::string::npos);
  const size_t voce = scritto.find("<Tariffa>R.003</Tariffa>");
  ASSERT_NE(voce, std::string::npos);
  // 20 characters is exactly "<Prezzo1>" (9) + "0" (1) + "</Prezzo1>" (10), the first price after
  // R.003's code.
  EXPECT_EQ(scritto.substr(scritto.find("<Prezzo1>", voce), 20), "<Prezzo1>0</Prezzo1>");
}

// The whole document against its reviewed golden file (UPDATE_GOLDEN=1
// rewrites it).
TEST_F(VolareDb, DocumentBytes) {
  ContestoConversione ctx;
  const std::string out = cartella_ + "Obra.XQXE";
  // "<&>" is appended to the description to check escaping; it must come out as "&lt;&amp;&gt;",
  // in UTF-8.
  Converti(dm_, OperaN(7), CalcolaDescrizioneCatalogo(OperaN(7)) + " <&>", out, ctx);
  const std::string scritto = LeggiTutto(out);
  const std::string golden = std::string(TARIVOX_TEST_DATA) + "/data/volare7.xqxe";
  // With UPDATE_GOLDEN set, the golden file is overwritten before the comparison, so that run
  // passes by construction.
  if (std::getenv("UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << scritto;
  EXPECT_EQ(scritto, LeggiTutto(golden));
  // The document starts with its processing instruction and root element, with nothing before
  // them.
  EXPECT_EQ(scritto.rfind("<?mso-application progid=\"Calcora.Document.XQXE\"?><QxeDocumento><CopyRight>", 0), 0u);
  // The quantity 1234.5 is written with the eight decimals of FormattaQuantita.
  EXPECT_NE(scritto.find("<Qt>1234.50000000</Qt>"), std::string::npos);
  EXPECT_NE(scritto.find("<EPARItem ID=\"11\" ><Tipo>1</Tipo><IDEP>18</IDEP>"), std::string::npos);
  EXPECT_NE(scritto.find("<DesTarif>Or\xC3\xA7" "amento 2012 - Regi\xC3\xA3o: SP - M\xC3\xAAs: 05/2012 &lt;&amp;&gt;</DesTarif>"),
            std::string::npos);
  EXPECT_NE(scritto.find("<DGSuperCapitoliItem ID=\"1\" ><DesSintetica>INSUMO</DesSintetica><Codice></Codice>"),
            std::string::npos);
  // Progress ends at its maximum, so every announced step was completed.
  EXPECT_EQ(ctx.Posizione(), ctx.Massimo());
  // Nothing but the document is left in the folder.
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(cartella_)) ++n;
  // Exactly two entries: no temporary file is left next to the document.
  EXPECT_EQ(n, 2);  // the database and the document
}

// A failed write keeps the file that was there, untouched, and says so in
// Portuguese.
TEST_F(VolareDb, WriteFailureKeepsTheExistingFile) {
  const std::string out = cartella_ + "Obra.XQXE";
  std::ofstream(out) << "vecchio";
  // YES answers the replace question, so the run goes on to the write.
  Sink sink({id::YES});
  // The failure switch is turned back off right after the run, so the tests after this one write
  // normally.
  ImpostaGuastoScrittura(1);
  ContestoConversione ctx;
  // The options the wizard passes: an ODBC string in place of a server login, budget "7" and an
  // empty description.
  RichiestaLettura r{"", "", {{"utente", ""}, {"password", ""}, {"odbc", StringaSQLite(db_)}, {"opera", "7"}, {"descrizione", ""}}};
  const EsitoConversione e = EseguiVolare(r, {cartella_, "Obra", nullptr}, ctx);
  ImpostaGuastoScrittura(0);
  EXPECT_EQ(e, EsitoConversione::Errore);
  EXPECT_EQ(LeggiTutto(out), "vecchio");
  // First the replace question under the information caption, then the write error under "ERRO".
  ASSERT_EQ(sink.messaggi.size(), 2u);
  EXPECT_EQ(sink.messaggi[0].titolo, kTitoloInformacao);
  EXPECT_EQ(sink.messaggi[0].testo, "ATEN\xC7\xC3O!!!\r\nO arquivo " + out + " j\xE1 existe: voc\xEA deseja substitu\xED-lo?");
  EXPECT_EQ(sink.messaggi[1].titolo, "ERRO");
  EXPECT_EQ(sink.messaggi[1].testo.rfind("Ocorreu um erro durante a grava\xE7\xE3o do documento XQXE.\r\n\r\n[", 0), 0u)
      << sink.messaggi[1].testo;
}

TEST_F(VolareDb, DeclinedReplaceAndUnknownBudget) {
  const std::string out = cartella_ + "Obra.XQXE";
  std::ofstream(out) << "vecchio";
  ContestoConversione ctx;
  RichiestaLettura r{"", "", {{"utente", ""}, {"password", ""}, {"odbc", StringaSQLite(db_)}, {"opera", "7"}, {"descrizione", ""}}};
  {
    // The inner scope ends this Sink before the next one is created, so the previous sink is
    // restored in order.
    Sink sink({id::NO});
    // Declining the replace ends the run as Rifiutata, with the old content untouched.
    EXPECT_EQ(EseguiVolare(r, {cartella_, "Obra", nullptr}, ctx), EsitoConversione::Rifiutata);
    EXPECT_EQ(LeggiTutto(out), "vecchio");
  }
  r.opzioni["opera"] = "8";  // of a kind not listed
  Sink sink;
  // The same context is reused from the declined run.
  EXPECT_EQ(EseguiVolare(r, {cartella_, "Nova", nullptr}, ctx), EsitoConversione::Errore);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "O Banco de Dados 8 n\xE3o foi encontrado.");
  // A budget that is not found stops the run before any file is created.
  EXPECT_FALSE(EsisteFile(cartella_ + "Nova.XQXE"));
}

// The entry announces its five steps through the context, names the
// document it wrote, and takes the catalogue description as given (empty
// included) or proposes it when not given.
TEST_F(VolareDb, EntryStepsDocumentAndDescription) {
  struct Caso {
    const char* nome;
    std::optional<std::string> descrizione;
    const char* desTarif;
  } casi[] = {
      {"NonData", std::nullopt, "<DesTarif>Or\xC3\xA7" "amento 2012 - Regi\xC3\xA3o: SP - M\xC3\xAAs: 05/2012</DesTarif>"},
      {"Data", "Cat\xC3\xA1logo", "<DesTarif>Cat\xC3\xA1logo</DesTarif>"},
      {"Vuota", "", "<DesTarif></DesTarif>"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Sink sink;
    ContestoConversione ctx;
    std::vector<std::string> passi;
    // The callback collects each step text as the run announces it.
    ctx.AlPasso = [&](const std::string& t) { passi.push_back(t); };
    RichiestaLettura r{"", "", {{"odbc", StringaSQLite(db_)}, {"opera", "7"}}};
    // The key is left out entirely when no description is given, which differs from an empty one:
    // left out, the proposal is written; empty, DesTarif is written empty.
    if (c.descrizione) r.opzioni["descrizione"] = *c.descrizione;
    ASSERT_EQ(EseguiVolare(r, {cartella_, c.nome, nullptr}, ctx), EsitoConversione::Riuscita);
    EXPECT_TRUE(sink.messaggi.empty());
    EXPECT_EQ(passi, (std::vector<std::string>{"Passo 1/5...", "Passo 2/5...", "Passo 3/5...", "Passo 4/5...",
                                               "Passo 5/5..."}));
    const std::string out = cartella_ + c.nome + ".XQXE";
    // Exactly one written document is recorded, at the path built from folder, name and ".XQXE".
    EXPECT_EQ(ctx.DocumentiScritti(), std::vector<std::string>{out});
    EXPECT_NE(LeggiTutto(out).find(c.desTarif), std::string::npos);
  }
}

// A destination its caller has settled is written as given: no name check,
// no question, an existing file replaced.
TEST_F(VolareDb, SettledDestinationAsksNothing) {
  const std::string out = cartella_ + "Obra & Cia.XQXE";  // a name the wizard's page 3 refuses
  std::ofstream(out) << "vecchio";
  Sink sink;
  ContestoConversione ctx;
  RichiestaLettura r{"", "", {{"odbc", StringaSQLite(db_)}, {"opera", "7"}}};
  DestinazioneDocumento dest{cartella_, "Obra & Cia", nullptr};
  // A confirmed destination skips the name check and the replace question.
  dest.confermata = true;
  ASSERT_EQ(EseguiVolare(r, dest, ctx), EsitoConversione::Riuscita);
  EXPECT_TRUE(sink.messaggi.empty());
  EXPECT_EQ(LeggiTutto(out).rfind("<?mso-application", 0), 0u);
  // Not settled, the same name is refused with the page's message.
  EXPECT_EQ(EseguiVolare(r, {cartella_, "Obra & Cia", nullptr}, ctx), EsitoConversione::Errore);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, TestoMessaggio(msg::ptb::NomeNonValido));
}

// Budget 7 of a database holding only what a case adds: a structure whose
// items are at level 4, and the chapter 01 (level 1).
const char* const kBaseCasi =
    "CREATE TABLE TB1_CLAS (CLAS1_COD INTEGER, CLAS1_ABR TEXT);\n"
    "CREATE TABLE TB1_UNIM (UNIM1_COD INTEGER, UNIM1_ABR TEXT);\n"
    "CREATE TABLE TV1_ESTR (ESTR1_COD INTEGER, ESTR1_NOM TEXT, ESTR1_WBS INTEGER, ESTR1_NIV_ITEM INTEGER);\n"
    "CREATE TABLE TB2_OBRA (OBRA2_COD INTEGER, OBRA2_TIPO INTEGER, OBRA2_COD_OBRA TEXT, OBRA2_NOM TEXT, "
    "ESTR1_COD INTEGER, OBRA2_BASE INTEGER, REGI8_COD INTEGER);\n"
    "CREATE TABLE TV1_ORCA (ORCA1_COD INTEGER, OBRA2_COD INTEGER, ORCA1_NOM TEXT, ORCA1_REGI_REF TEXT, "
    "ORCA1_MES_PRC TEXT);\n"
    "CREATE TABLE TV1_ITOR (ITOR1_COD INTEGER, ITOR1_COD_ITEM TEXT, ITOR1_DES TEXT, OBRA2_COD INTEGER, "
    "CLAS1_COD INTEGER, UNIM1_COD INTEGER, NIVE1_COD INTEGER, ITOR1_PRC DECIMAL(30,9), "
    "ITOR1_PRC_COMTAXA DECIMAL(30,9));\n"
    "CREATE TABLE TV1_PLOR (PLOR1_COD INTEGER, PLOR1_COD0 INTEGER, PLOR1_ORD INTEGER, ITOR1_COD INTEGER);\n"
    "CREATE TABLE TV1_COMP (ITOR1_COD INTEGER, ITOR1_COD0 INTEGER, COMP1_COE FLOAT, OBRA2_COD INTEGER);\n"
    "INSERT INTO TB1_UNIM VALUES (1, 'm3');\n"
    "INSERT INTO TV1_ESTR VALUES (1, 'S', 1, 4);\n"
    "INSERT INTO TB2_OBRA VALUES (7, 1, 'OB7', 'Obra 7', 1, 0, 0), (9, 2, 'OB9', 'Outra', 1, 0, 0);\n"
    "INSERT INTO TV1_ORCA VALUES (70, 7, 'Teste', '', ''), (90, 9, 'Outra', '', '');\n"
    "INSERT INTO TV1_ITOR VALUES (100, '01', 'Cap', 7, 0, 0, 1, 0, 0);\n"
    "INSERT INTO TV1_PLOR VALUES (1, NULL, 100, 100);\n";

// Every item of the lists as "code=price" (elementary, under INSUMO "i" or
// OUTRO "o") or "code[rows]" (composition), by ID.
std::string Sommario(const ListeVolare& l) {
  // Both lists are gathered and sorted by ID, so the summary reads in ID order across compositions
  // and elementary items.
  std::vector<const TVoceEP*> voci;
  for (const TVoceEP& v : l.VociComposte) voci.push_back(&v);
  for (const TVoceEP& v : l.VociElementari) voci.push_back(&v);
  std::sort(voci.begin(), voci.end(), [](const TVoceEP* a, const TVoceEP* b) { return a->ID < b->ID; });
  std::string s;
  for (const TVoceEP* v : voci) {
    s += std::to_string(v->ID) + ":";
    if (v->Tipo == 2) {
      s += v->Codice + "[";
      // Only the first four characters of each quantity are kept: "2.00000000" gives "2.00", and
      // "1234.50000000" would give "1234".
      for (const TRigoAnalisi& r : v->Righi) s += std::to_string(r.IDVoce) + "x" + r.Quantita.substr(0, 4) + ",";
      s += "] ";
    } else {
      // "i" marks an item in INSUMO (level index 0); any other index gives "o".
      s += v->Codice + "=" + v->Prezzo + (v->IdxLivelli[0] == 0 ? "i " : "o ");
    }
  }
  return s;
}

// Records of the budget the reading must neither lose nor merge, and values
// it must not take as they stand: each is in the lists, or a run warning
// names it by its code and its keys.
TEST(VolareCasi, EveryRecordWrittenOrNamed) {
  struct Caso {
    const char* nome;
    const char* righe;
    const char* voci;
    // Each inner list holds fragments that one warning must contain, and the warnings are matched
    // in order.
    std::vector<std::vector<std::string>> avvisi;  // the parts each warning holds, in order
  } casi[] = {
      {"two records, one code: two items, each row to its own",
       "INSERT INTO TV1_ITOR VALUES (201, 'K.1', 'Comp', 7, 0, 1, 4, 0, 0);\n"
       "INSERT INTO TV1_ITOR VALUES (311, 'E.DUP', 'primeiro', 7, 8, 1, 4, 4, 4), "
       "(312, 'E.DUP', 'segundo', 7, 8, 1, 4, 5, 5);\n"
       "INSERT INTO TV1_COMP VALUES (201, 311, 1, 7), (201, 312, 2, 7);\n",
       "10:K.1[11x1.00,12x2.00,] 11:E.DUP=4i 12:E.DUP=5i ",
       {}},
      {"two compositions, one code: each with its rows",
       "INSERT INTO TV1_ITOR VALUES (201, 'K.1', 'Comp', 7, 0, 1, 4, 0, 0);\n"
       "INSERT INTO TV1_ITOR VALUES (202, 'K.1', 'Comp bis', 7, 0, 1, 4, 0, 0), "
       "(311, 'E.1', 'e', 7, 8, 1, 4, 4, 4);\n"
       "INSERT INTO TV1_COMP VALUES (201, 311, 1, 7), (202, 311, 3, 7);\n",
       "10:K.1[12x1.00,] 11:K.1[12x3.00,] 12:E.1=4i ",
       {}},
      {"empty and NULL codes are three items",
       "INSERT INTO TV1_ITOR VALUES (301, '', 'vazio um', 7, 8, 1, 4, 1, 1), (302, '', 'vazio dois', 7, 8, 1, 4, 2, 2), "
       "(303, NULL, 'nulo', 7, 8, 1, 4, 3, 3);\n"
       "INSERT INTO TV1_PLOR VALUES (11, 1, 9, 301), (12, 1, 8, 302), (13, 1, 7, 303);\n",
       "10:=1o 11:=2o 12:=3o ",
       {}},
      {"codes differing in case stay two items",
       "INSERT INTO TV1_ITOR VALUES (201, 'K.1', 'Comp', 7, 0, 1, 4, 0, 0);\n"
       "INSERT INTO TV1_ITOR VALUES (313, 'e.caso', 'min', 7, 8, 1, 4, 6, 6), (314, 'E.CASO', 'mai', 7, 8, 1, 4, 7, 7);\n"
       "INSERT INTO TV1_COMP VALUES (201, 314, 1, 7);\n"
       "INSERT INTO TV1_PLOR VALUES (11, 1, 9, 313);\n",
       "10:K.1[11x1.00,] 11:E.CASO=7i 12:e.caso=6o ",
       {}},
      {"the same record placed twice is one item",
       "INSERT INTO TV1_ITOR VALUES (311, 'E.1', 'e', 7, 8, 1, 4, 4, 4);\n"
       "INSERT INTO TV1_PLOR VALUES (11, 1, 9, 311), (12, 1, 8, 311);\n",
       "10:E.1=4o ",
       {}},
      {"a component of another budget: the row with the component's own record",
       "INSERT INTO TV1_ITOR VALUES (201, 'K.1', 'Comp', 7, 0, 1, 4, 0, 0);\n"
       "INSERT INTO TV1_ITOR VALUES (900, 'X.ALHEIO', 'de outro', 9, 8, 1, 4, 11, 11), "
       "(311, 'E.1', 'e', 7, 8, 1, 4, 4, 4);\n"
       "INSERT INTO TV1_COMP VALUES (201, 311, 1, 7), (201, 900, 4, 7);\n",
       "10:K.1[11x1.00,12x4.00,] 11:E.1=4i 12:X.ALHEIO=11i ",
       {}},
      {"a priced record without a level is an item; at a chapter level it is named; unpriced chapters pass",
       "INSERT INTO TV1_ITOR VALUES (315, 'E.SEMNIVEL', 'sem nivel', 7, 8, 1, NULL, 8, 8), "
       "(316, 'E.NIVEL3', 'nivel 3', 7, 8, 1, 3, 9, 9), (317, '01.02', 'grupo', 7, 0, 0, 3, 0, 0), "
       "(318, '01.03', 'grupo', 7, 0, 0, 2, NULL, NULL);\n"
       "INSERT INTO TV1_PLOR VALUES (16, 1, 30, 316), (17, 1, 29, 317), (18, 1, 28, 318);\n",
       "10:E.SEMNIVEL=8o ",
       {{"\"E.NIVEL3\"", "ITOR1_COD 316", "9", " 3"}}},
      {"prices that are no number are 0 and named; numbers stay as the driver gives them",
       "INSERT INTO TV1_ITOR VALUES (201, 'K.1', 'Comp', 7, 0, 1, 4, 0, 0);\n"
       "INSERT INTO TV1_ITOR VALUES (304, 'E.TXT', 'texto', 7, 8, 1, 4, 'n.d.', 0), "
       "(305, 'E.VIRG', 'virgula', 7, 8, 1, 4, '12,50', 0), (306, 'E.INF', 'enorme', 7, 8, 1, 4, 1e400, 0), "
       "(303, 'E.NEG', 'negativo', 7, 8, 1, 4, -3.5, 0), (301, 'E.NULL', 'nulo', 7, 8, 1, 4, NULL, 0), "
       "(307, 'E.NAN', 'nan', 7, 8, 1, 4, 'nan', 0);\n"
       "INSERT INTO TV1_COMP VALUES (201, 304, 1, 7);\n"
       "INSERT INTO TV1_PLOR VALUES (11, 1, 9, 305), (12, 1, 8, 306), (13, 1, 7, 303), (14, 1, 6, 301), (15, 1, 5, 307);\n",
       "10:K.1[11x1.00,] 11:E.TXT=0i 12:E.VIRG=0o 13:E.INF=0o 14:E.NEG=-3.5o 15:E.NULL=0o 16:E.NAN=0o ",
       {{"\"n.d.\"", "\"E.TXT\"", "TV1_ITOR", "ITOR1_COD 304", "ITOR1_PRC"},
        {"\"12,50\"", "\"E.VIRG\"", "ITOR1_COD 305", "ITOR1_PRC"},
        {"\"Inf\"", "\"E.INF\"", "ITOR1_COD 306"},
        {"\"nan\"", "\"E.NAN\"", "ITOR1_COD 307"}}},
      {"a coefficient that is no number is 0 and named; NULL is 0",
       "INSERT INTO TV1_ITOR VALUES (201, 'K.1', 'Comp', 7, 0, 1, 4, 0, 0);\n"
       "INSERT INTO TV1_ITOR VALUES (311, 'E.1', 'e', 7, 8, 1, 4, 4, 4), (312, 'E.2', 'e', 7, 8, 1, 4, 4, 4), "
       "(313, 'E.3', 'e', 7, 8, 1, 4, 4, 4), (314, 'E.4', 'e', 7, 8, 1, 4, 4, 4);\n"
       "INSERT INTO TV1_COMP VALUES (201, 311, 'dois', 7), (201, 312, NULL, 7), (201, 313, 1e400, 7), "
       "(201, 314, 2.5, 7);\n",
       "10:K.1[11x0.00,12x0.00,13x0.00,14x2.50,] 11:E.1=4i 12:E.2=4i 13:E.3=4i 14:E.4=4i ",
       {{"\"dois\"", "ITOR1_COD 201", "ITOR1_COD0 311", "\"K.1\"", "\"E.1\"", "COMP1_COE"},
        {"\"Inf\"", "ITOR1_COD 201", "ITOR1_COD0 313", "\"E.3\""}}},
      {"a composition listing itself: named, no row that loops",
       "INSERT INTO TV1_ITOR VALUES (201, 'K.1', 'Comp', 7, 0, 1, 4, 0, 0);\n"
       "INSERT INTO TV1_ITOR VALUES (311, 'E.1', 'e', 7, 8, 1, 4, 4, 4);\n"
       "INSERT INTO TV1_COMP VALUES (201, 201, 1, 7), (201, 311, 2, 7);\n",
       "10:K.1[11x2.00,] 11:E.1=4i ",
       {{"ITOR1_COD 201", "ITOR1_COD0 201", "\"K.1\""}}},
      {"a cycle of two compositions: the row closing it is named and left out, the others written",
       "INSERT INTO TV1_ITOR VALUES (703, 'K.C1', 'ciclo um', 7, 0, 1, 4, 0, 0), "
       "(704, 'K.C2', 'ciclo dois', 7, 0, 1, 4, 0, 0), (730, 'E.A', 'elemento A', 7, 8, 1, 4, 10, 10);\n"
       "INSERT INTO TV1_COMP VALUES (703, 704, 2, 7), (704, 703, 3, 7), (704, 730, 1, 7);\n",
       "10:K.C1[11x2.00,] 11:K.C2[12x1.00,] 12:E.A=10i ",
       {{"ITOR1_COD 704", "ITOR1_COD0 703", "\"K.C2\"", "\"K.C1\"", "K.C1 > K.C2 > K.C1"}}},
      {"a cycle of three compositions: only the row closing it is left out",
       "INSERT INTO TV1_ITOR VALUES (401, 'K.T1', 't1', 7, 0, 1, 4, 0, 0), (402, 'K.T2', 't2', 7, 0, 1, 4, 0, 0), "
       "(403, 'K.T3', 't3', 7, 0, 1, 4, 0, 0), (311, 'E.1', 'e', 7, 8, 1, 4, 4, 4);\n"
       "INSERT INTO TV1_COMP VALUES (401, 402, 1, 7), (402, 403, 2, 7), (403, 401, 3, 7), (403, 311, 4, 7);\n",
       "10:K.T1[11x1.00,] 11:K.T2[12x2.00,] 12:K.T3[13x4.00,] 13:E.1=4i ",
       {{"ITOR1_COD 403", "ITOR1_COD0 401", "\"K.T3\"", "\"K.T1\"", "K.T1 > K.T2 > K.T3 > K.T1"}}},
      {"a composition reached along two paths is no cycle",
       "INSERT INTO TV1_ITOR VALUES (401, 'K.A', 'a', 7, 0, 1, 4, 0, 0), (402, 'K.B', 'b', 7, 0, 1, 4, 0, 0), "
       "(403, 'K.C', 'c', 7, 0, 1, 4, 0, 0), (311, 'E.1', 'e', 7, 8, 1, 4, 4, 4);\n"
       "INSERT INTO TV1_COMP VALUES (401, 402, 1, 7), (401, 403, 2, 7), (402, 403, 3, 7), (403, 311, 4, 7);\n",
       "10:K.A[11x1.00,12x2.00,] 11:K.B[12x3.00,] 12:K.C[13x4.00,] 13:E.1=4i ",
       {}},
      {"a composition of another budget as a component: an element without its rows, named",
       "INSERT INTO TV1_ITOR VALUES (701, 'K.7', 'usa composicao alheia', 7, 0, 1, 4, 0, 0), "
       "(730, 'E.A', 'elemento A', 7, 8, 1, 4, 10, 10), (950, 'K.9', 'composicao do 9', 9, 0, 1, 4, 6, 6), "
       "(951, 'E.NOVE', 'elemento do 9', 9, 8, 1, 4, 3, 3);\n"
       "INSERT INTO TV1_COMP VALUES (701, 950, 3, 7), (701, 730, 1, 7), (950, 951, 2, 9);\n",
       "10:K.7[11x1.00,12x3.00,] 11:E.A=10i 12:K.9=6i ",
       {{"ITOR1_COD 701", "ITOR1_COD0 950", "\"K.9\"", "\"K.7\"", "OBRA2_COD 9"}}},
      {"texts holding characters Windows-1252 lacks are named; its own accents are whole",
       // The script is Windows-1252: SQLite's char() puts in what it lacks (U+2265, U+2300).
       "INSERT INTO TV1_ITOR VALUES (201, 'K.1', 'Comp ' || char(8805) || ' 10', 7, 0, 1, 4, 0, 0);\n"
       "INSERT INTO TV1_ITOR VALUES (311, 'E.1', 'di\xE2metro', 7, 8, 1, 4, 4, 4), "
       "(312, 'E.SIMB', 'di\xE2metro ' || char(8960) || ' 10 mm', 7, 8, 1, 4, 5, 5);\n"
       "INSERT INTO TV1_COMP VALUES (201, 311, 1, 7);\n"
       "INSERT INTO TV1_PLOR VALUES (11, 1, 9, 312);\n",
       "10:K.1[11x1.00,] 11:E.1=4i 12:E.SIMB=5o ",
       {{"\"K.1\"", "ITOR1_COD 201", "Windows-1252"}, {"\"E.SIMB\"", "ITOR1_COD 312", "Windows-1252"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Every case reuses the "casi" folder, and CartellaLavoro empties it before each case.
    const std::string cartella = CartellaLavoro("casi");
    const std::string script = cartella + "casi.sql";
    // Written in binary, so the case's Windows-1252 bytes reach SQLite unchanged.
    std::ofstream(script, std::ios::binary) << kBaseCasi << c.righe;
    TDMPrg_V2K dm;
    dm.ConnettiStringa(StringaSQLite(CreaDatabase(cartella, script)));
    dm.ApriOpere();
    const Opera* o7 = nullptr;
    for (const Opera& o : dm.Opere())
      if (o.obra2Cod == 7) o7 = &o;
    // A missing budget fails this case only; its folder is left for the next case's CartellaLavoro
    // to clear.
    if (!o7) { ADD_FAILURE() << "no budget 7"; continue; }
    ContestoConversione ctx;
    ListeVolare l;
    // The same reading order as VolareDb::Leggi, so IDs are given the same way.
    dm.ApriVociOpera(7);
    LeggiComposizioni(dm, l, ctx);
    LeggiRighiComposizioni(dm, l, ctx);
    LeggiVociElementari(dm, o7->estr1NivItem, l, ctx);
    dm.ChiudiVociOpera();
    EXPECT_EQ(Sommario(l), c.voci);
    // On a count mismatch every warning is printed. The loop below stops at the shorter list, so
    // it never reads past either one.
    EXPECT_EQ(ctx.Avvisi().size(), c.avvisi.size()) << ::testing::PrintToString(ctx.Avvisi());
    for (size_t i = 0; i < c.avvisi.size() && i < ctx.Avvisi().size(); ++i)
      for (const std::string& parte : c.avvisi[i])
        EXPECT_NE(ctx.Avvisi()[i].find(parte), std::string::npos) << ctx.Avvisi()[i] << " lacks " << parte;
    fs::remove_all(cartella);
  }
}

// A refused connection: a closed port on this machine, through FreeTDS.
TEST(VolareConnessione, RefusedLoginGivesTheMessageNoFileAndNoPassword) {
  const std::string cartella = CartellaLavoro("rifiuto");
  const std::string password = "S3gr3d0;}{PWD=x";
  Sink sink;
  ContestoConversione ctx;
  // The ODBC string is empty, so the run connects to the server given, a closed port on this
  // machine.
  RichiestaLettura r{"", "127.0.0.1,1", {{"utente", "sa"}, {"password", password}, {"odbc", ""}, {"opera", ""}, {"descrizione", ""}}};
  EXPECT_EQ(EseguiVolare(r, {cartella, "Obra", nullptr}, ctx), EsitoConversione::Errore);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRO");
  EXPECT_EQ(sink.messaggi[0].flags & 0xF0, 0x10u);
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Ocorreu um erro ao tentar conectar ao Servidor SQL!\r\n[", 0), 0u)
      << sink.messaggi[0].testo;
  // The password holds connection-string punctuation, and none of it may appear in the message.
  EXPECT_EQ(sink.messaggi[0].testo.find("S3gr3d0"), std::string::npos);
  // The connection fails before anything is written.
  EXPECT_TRUE(fs::is_empty(cartella));
  fs::remove_all(cartella);
}

TEST(VolareIni, SavedOnRequestWithoutPasswordOwnerOnly) {
  std::string server, utente;
  // The file is removed first, so the first read must give two empty values.
  fs::remove(FileIniVolare());
  LeggiIniVolare(server, utente);
  EXPECT_EQ(server, "");
  EXPECT_EQ(utente, "");
  SalvaIniVolare("db.local\\SQLEXPRESS", "sa");
  LeggiIniVolare(server, utente);
  EXPECT_EQ(server, "db.local\\SQLEXPRESS");
  EXPECT_EQ(utente, "sa");
  // The saved file holds only the section and the two keys, with CR LF line ends and no password
  // line.
  EXPECT_EQ(LeggiTutto(FileIniVolare()), "[ServerSQL]\r\nServerName=db.local\\SQLEXPRESS\r\nUserName=sa\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(FileIniVolare().c_str(), &st), 0);
  // Only the owner may read or write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fs::remove(FileIniVolare());
}

// The login file is never readable by others, not even while it is being
// written: a watcher looks at every file of the folder whose name holds the
// INI's while the login is saved again and again.
TEST(VolareIni, NeverBrieflyReadableByOthers) {
  const fs::path cartella = fs::path(FileIniVolare()).parent_path();
  const std::string nome = fs::path(FileIniVolare()).filename().string();
  std::atomic<bool> fine{false};
  std::atomic<int> esposti{0};
  // The watcher scans the INI's folder again and again until the saves end. Any file whose name
  // contains the INI's name is checked, so a file written beside it under a longer name is watched
  // too.
  std::thread guardia([&] {
    while (!fine.load()) {
      std::error_code ec;
      for (fs::directory_iterator it(cartella, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().find(nome) == std::string::npos) continue;
        struct stat st {};
        // Any group or other permission bit counts as an exposure.
        if (::stat(it->path().c_str(), &st) == 0 && (st.st_mode & 077) != 0) ++esposti;
      }
    }
  });
  // 200 saves in a row give the watcher many chances to catch a file while it is being written.
  for (int i = 0; i < 200; ++i) SalvaIniVolare("db.local", "utente" + std::to_string(i));
  fine = true;
  guardia.join();
  // The count is read after join, so every increment by the watcher is seen.
  EXPECT_EQ(esposti.load(), 0);
  fs::remove(FileIniVolare());
}

}  // namespace
}  // namespace tarivox::v2k

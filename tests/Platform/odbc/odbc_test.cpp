// The ODBC layer through the SQLite driver, on a database each test makes.
#include "Platform/odbc/odbc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/settingsstore.h"
#include "Platform/tarivoxerror.h"

namespace tarivox::odbc {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, and every database it opens is a file inside it.
class OdbcTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test's name, so concurrent runs and different
  // tests never share a database file; remove_all first clears whatever a run that stopped before
  // TearDown left behind.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("tarivox-odbc-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Opens a connection through the SQLite3 driver, with the Database attribute pointing at a file
  // in the test's folder; BraceQuotedAttributes passes an odd file name here so that it reaches
  // the driver's own check.
  Connection OpenDb(const std::string& file = "prezzi.db") {
    return Connection::Open("SQLite3", {{"Database", (dir_ / file).string()}});
  }

  // A small budget database shaped like the one the importer reads.
  void MakeBudget(Connection& c) {
    // Item 2's description is in Windows-1252 bytes (0xE7, 0xE3), and it comes back unchanged in
    // ColumnsByNameAndTypes.
    c.Execute("CREATE TABLE TV1_ITOR (ITOR1_COD INTEGER, ITOR1_COD_ITEM TEXT, ITOR1_DES TEXT, "
              "ITOR1_PRC DECIMAL(30,9), OBRA2_COD INTEGER, DATA_AGG DATE)");
    c.Execute("CREATE TABLE TV1_COMP (ITOR1_COD INTEGER, ITOR1_COD0 INTEGER, COMP1_COE FLOAT, OBRA2_COD INTEGER)");
    // The std::monostate parameter is stored as NULL: item 2 has no DATA_AGG, which IsNull
    // confirms later.
    c.Execute("INSERT INTO TV1_ITOR VALUES (?, ?, ?, ?, ?, ?)",
              {1LL, std::string("01.001"), std::string("Cimento"), 12.5, 7LL, std::string("2013-05-17")});
    c.Execute("INSERT INTO TV1_ITOR VALUES (?, ?, ?, ?, ?, ?)",
              {2LL, std::string("02.001"), std::string("Composi\xE7\xE3o"), 0.0, 7LL, std::monostate{}});
    // This single component row puts item 1 (ITOR1_COD0) inside item 2 for job 7;
    // DialectFormsRun's subquery depends on it. The FLOAT 1234.5 is also what the Integer rounding
    // check reads back.
    c.Execute("INSERT INTO TV1_COMP VALUES (?, ?, ?, ?)", {2LL, 1LL, 1234.5, 7LL});
  }

  // Removed in TearDown together with every database made in it.
  fs::path dir_;
};

TEST_F(OdbcTest, ParametersAreValuesNeverSql) {
  Connection c = OpenDb();
  EXPECT_EQ(c.Dialect().kind, DialectKind::SQLite);
  c.Execute("CREATE TABLE T (ID INTEGER, NOME TEXT)");
  // Quotes, braces, separators and accents go in and come back as they are,
  // and the statement they try to close is never run.
  const std::vector<std::string> nasty = {
      "O'Reilly", "x'); DROP TABLE T; --", "a}b;PWD={c}}", "\"doppi\" apici", "citt\xE0 \x80 12,50", ""};
  long long id = 0;
  // The IDs run 1 to 6 in the order of `nasty`, so reading back ORDER BY ID lines up with the
  // vector. Execute returns the number of rows it touched, which is 1 for each insert.
  for (const auto& v : nasty) EXPECT_EQ(c.Execute("INSERT INTO T (ID, NOME) VALUES (?, ?)", {++id, v}), 1);
  // The query names its columns in lower case and they are read as NOME, and at the end "n" reads
  // the alias N: column lookups ignore case.
  Result r = c.Query("SELECT id, nome FROM T WHERE ID >= ? ORDER BY ID", {1LL});
  for (const auto& v : nasty) {
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.Text("NOME"), v);
  }
  EXPECT_FALSE(r.Next());
  // Once the rows are used up, Next keeps returning false on later calls.
  EXPECT_FALSE(r.Next());
  // A count of 1 shows the injection text was stored as plain data and table T is still there.
  Result one = c.Query("SELECT COUNT(*) AS N FROM T WHERE NOME = ?", {std::string("x'); DROP TABLE T; --")});
  ASSERT_TRUE(one.Next());
  EXPECT_EQ(one.Integer("n"), 1);
}

TEST_F(OdbcTest, ColumnsByNameAndTypes) {
  Connection c = OpenDb();
  MakeBudget(c);
  Result r = c.Query("SELECT * FROM TV1_ITOR ORDER BY ITOR1_COD");
  EXPECT_EQ(r.ColumnCount(), 6);
  EXPECT_TRUE(r.HasColumn("itor1_des"));
  EXPECT_FALSE(r.HasColumn("ITOR1_NOM"));
  ASSERT_TRUE(r.Next());
  EXPECT_EQ(r.Integer("itor1_cod"), 1);
  // Text on a numeric column gives its decimal digits with no trailing zeros: 1 gives "1", 12.5
  // gives "12.5" and 0.0 gives "0".
  EXPECT_EQ(r.Text("ITOR1_COD"), "1");
  EXPECT_EQ(r.Text("ITOR1_PRC"), "12.5");
  EXPECT_DOUBLE_EQ(r.Real("ITOR1_PRC"), 12.5);
  // Text writes a DATE as day/month/year, while Date returns its separate fields.
  EXPECT_EQ(r.Text("DATA_AGG"), "17/05/2013");
  auto d = r.Date("DATA_AGG");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->year, 2013);
  EXPECT_EQ(d->month, 5);
  EXPECT_EQ(d->day, 17);
  ASSERT_TRUE(r.Next());
  EXPECT_EQ(r.Text("ITOR1_DES"), "Composi\xE7\xE3o");
  EXPECT_EQ(r.Text("ITOR1_PRC"), "0");
  // A NULL date reads as IsNull true, an empty Text and an empty optional from Date, with no
  // error.
  EXPECT_TRUE(r.IsNull("DATA_AGG"));
  EXPECT_EQ(r.Text("DATA_AGG"), "");
  EXPECT_FALSE(r.Date("DATA_AGG").has_value());
  try {
    r.Text("ITOR1_NOM");
    FAIL() << "no error for a missing column";
  } catch (const TarivoxError& e) {
    // The message for an unknown column is fixed Italian text that quotes the column name.
    EXPECT_EQ(e.Messaggio(), "La colonna \"ITOR1_NOM\" non \xE8 nel risultato della query.");
  }
  Result comp = c.Query("SELECT COMP1_COE FROM TV1_COMP");
  ASSERT_TRUE(comp.Next());
  EXPECT_DOUBLE_EQ(comp.Real("COMP1_COE"), 1234.5);
  EXPECT_EQ(comp.Text("COMP1_COE"), "1234.5");
  // Integer rounds rather than truncates: 1234.5 gives 1235.
  EXPECT_EQ(comp.Integer("COMP1_COE"), 1235);
}

TEST_F(OdbcTest, LongTextsArriveWhole) {
  Connection c = OpenDb();
  c.Execute("CREATE TABLE M (TESTO TEXT)");
  std::string longText;
  // The ten one-digit lines take 10 bytes each, ninety take 11, nine hundred take 12 and two
  // thousand take 13, which makes 37,890 bytes, with CR LF pairs and the byte 0xE8 that must
  // survive the round trip.
  for (int i = 0; i < 3000; ++i) longText += "riga \xE8 " + std::to_string(i) + "\r\n";
  c.Execute("INSERT INTO M VALUES (?)", {longText});
  Result r = c.Query("SELECT TESTO FROM M");
  ASSERT_TRUE(r.Next());
  EXPECT_EQ(r.Text("TESTO"), longText);
}

// The statements of the budget import, written once through the dialect,
// run on SQLite as they run on SQL Server.
TEST_F(OdbcTest, DialectFormsRun) {
  // A dialect is built from its kind alone, with no connection needed.
  SqlDialect server{DialectKind::SqlServer}, lite{DialectKind::SQLite};
  // For SQL Server the row limit goes after Select as "Top 1" and NoLock adds " WITH (NOLOCK)";
  // for SQLite NoLock is empty and the limit moves to the end as "Limit 1".
  EXPECT_EQ(server.SelectTop(1, "ITOR1_COD", "From TV1_COMP COMP" + server.NoLock() + " Where X = 1"),
            "Select Top 1 ITOR1_COD From TV1_COMP COMP WITH (NOLOCK) Where X = 1");
  EXPECT_EQ(lite.SelectTop(1, "ITOR1_COD", "From TV1_COMP COMP" + lite.NoLock() + " Where X = 1"),
            "Select ITOR1_COD From TV1_COMP COMP Where X = 1 Limit 1");
  // The closing quote character of each dialect is doubled inside the name.
  EXPECT_EQ(server.QuoteName("Prezzi]1"), "[Prezzi]]1]");
  EXPECT_EQ(lite.QuoteName("Prezzi\"1"), "\"Prezzi\"\"1\"");

  Connection c = OpenDb();
  MakeBudget(c);
  // The dialect is taken from the connection, so the same code builds the statement for whichever
  // server is connected.
  const SqlDialect& d = c.Dialect();
  std::string sql = "Select ITOR.ITOR1_COD_ITEM, (" +
                    d.SelectTop(1, "ITOR1_COD", "From TV1_COMP COMP" + d.NoLock() +
                                                    " Where (COMP.ITOR1_COD0 = ITOR.ITOR1_COD) and (COMP.OBRA2_COD = ?)") +
                    ") As IN_ANALISI From TV1_ITOR ITOR" + d.NoLock() + " Where ITOR.OBRA2_COD = ? Order by ITOR1_COD_ITEM";
  // The two 7s fill the `?` marks in the order they appear: first the subquery's OBRA2_COD, then
  // the outer Where.
  Result r = c.Query(sql, {7LL, 7LL});
  ASSERT_TRUE(r.Next());
  EXPECT_EQ(r.Text("ITOR1_COD_ITEM"), "01.001");
  // Item 1 is ITOR1_COD0 of the only component row, so the subquery returns that row's ITOR1_COD,
  // 2. Item 2 appears in no row, so it gets NULL.
  EXPECT_EQ(r.Integer("IN_ANALISI"), 2);
  ASSERT_TRUE(r.Next());
  EXPECT_TRUE(r.IsNull("IN_ANALISI"));
  EXPECT_FALSE(r.Next());
}

TEST_F(OdbcTest, ListsTables) {
  Connection c = OpenDb();
  MakeBudget(c);
  auto tables = c.Tables();
  // Tables promises no order, so the list is sorted before it is compared.
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(tables, (std::vector<std::string>{"TV1_COMP", "TV1_ITOR"}));
}

// Values are brace-quoted with "}" doubled, so that ";", "=" and braces
// inside a value cannot end it or add attributes. The SQLite driver does not
// read braces: it gets plain values, and one that could break out is refused.
TEST_F(OdbcTest, BraceQuotedAttributes) {
  // Each "}" in a{...} is doubled and the whole value is wrapped in braces: a}b;c={d} becomes
  // {a}}b;c={d}}}.
  EXPECT_EQ(QuoteAttribute("PWD", "a}b;c={d}"), "PWD={a}}b;c={d}}}");
  std::string odd = "prezzi};DRIVER={x}.db";
  try {
    // The SQLite driver gets its values unbraced, so a value holding ";" or braces is refused
    // before any file is made; the next checks confirm that neither the cut-off name "prezzi}" nor
    // the full name was created.
    OpenDb(odd);
    FAIL() << "no error for a value the driver cannot take";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il valore dell'attributo Database contiene \";\" o parentesi graffe, che il driver SQLite3 non accetta.");
  }
  EXPECT_FALSE(fs::exists(dir_ / "prezzi}"));
  EXPECT_FALSE(fs::exists(dir_ / odd));
  // A server driver gets every value in braces: a password with "}" and ";"
  // reaches the server (here, none answers) instead of breaking the string.
  try {
    // Nothing listens on port 1 of the local host, so only the driver's own connect error can come
    // back. Getting it shows the braced password did not break the connection string, and the
    // message must not echo that password.
    Connection::Open("FreeTDS", {{"SERVER", "127.0.0.1"}, {"PORT", "1"}, {"UID", "sa"}, {"PWD", "x}};UID={y", true},
                                 {"DATABASE", "PiniWeb"}});
    FAIL() << "connected to nothing";
  } catch (const TarivoxError& e) {
    EXPECT_NE(e.Messaggio().find("Unable to connect"), std::string::npos) << e.Messaggio();
    EXPECT_EQ(e.Messaggio().find("x}"), std::string::npos);
  }
}

TEST_F(OdbcTest, ErrorsCarryTheDiagnosticButNeverThePassword) {
  const std::string password = "S3gr}eto;pw";
  // Runs an action that must throw TarivoxError and checks that neither Messaggio nor what()
  // contains the start of the password. It returns the message, or records a failure and returns
  // "" when nothing was thrown.
  auto message = [&](auto&& action) {
    try {
      action();
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().find("S3gr"), std::string::npos) << e.Messaggio();
      EXPECT_EQ(std::string(e.what()).find("S3gr"), std::string::npos);
      return e.Messaggio();
    }
    ADD_FAILURE() << "no error";
    return std::string();
  };
  std::string badDriver = message([&] {
    Connection::Open("NessunDriver", {{"SERVER", "srv"}, {"UID", "sa"}, {"PWD", password, true}});
  });
  EXPECT_NE(badDriver.find("NessunDriver"), std::string::npos) << badDriver;
  std::string badFolder = message([&] {
    // The folder "manca" does not exist, so SQLite cannot create the file; the test asks only for
    // a non-empty message without the secret.
    Connection::Open("SQLite3", {{"Database", (dir_ / "manca" / "x.db").string()}, {"PWD", "S3greto", true}});
  });
  EXPECT_FALSE(badFolder.empty());

  Connection c = OpenDb();
  // The password is passed as a query parameter here, and the driver's "no such table" diagnostic
  // must still leave it out.
  std::string badTable = message([&] { c.Query("SELECT * FROM NON_ESISTE WHERE A = ?", {password}); });
  EXPECT_NE(badTable.find("no such table"), std::string::npos) << badTable;
  std::string badSql = message([&] { c.Execute("SELEC 1"); });
  EXPECT_NE(badSql.find("syntax error"), std::string::npos) << badSql;
  c.Close();
  // After Close, any query throws this one fixed message.
  EXPECT_EQ(message([&] { c.Query("SELECT 1"); }), "La connessione al database \xE8 chiusa.");
}

TEST_F(OdbcTest, ServerListFromSettingsAndFreeTds) {
  fs::path conf = dir_ / "freetds.conf";
  // The file holds [global], a section name after leading spaces, a bracketed name on a ";"
  // comment line, and [produzione] repeating PRODUZIONE in another case.
  std::ofstream(conf) << "[global]\n  tds version = 7.4\n\n[PRODUZIONE]\n  host = 10.0.0.5\n"
                         "  ; [commento]\n [Volare2]\n  host = volare\n[produzione]\n";
  // Given names are trimmed and empty ones dropped; names from the files follow, skipping
  // [global], comment lines and names already listed, regardless of case; a file that does not
  // exist is skipped.
  EXPECT_EQ(ListSqlServers({"srv01\\SQLEXPRESS", " Volare2 ", ""}, {conf.string(), (dir_ / "manca.conf").string()}),
            (std::vector<std::string>{"srv01\\SQLEXPRESS", "Volare2", "PRODUZIONE"}));
}

// The list the user keeps in the settings comes first; FREETDSCONF, when
// set, names the one FreeTDS configuration file.
TEST_F(OdbcTest, ServerListFromTheUserSettings) {
  fs::path conf = dir_ / "tds.conf";
  std::ofstream(conf) << "[global]\n[Magazzino]\n";
  // The current value is saved so it can be restored. Pointing the variable at dir_ and calling
  // Reload makes the user settings live in the test's folder.
  const char* before = std::getenv("TARIVOX_CONFIG_DIR");
  std::string configBefore = before ? before : "";
  ::setenv("TARIVOX_CONFIG_DIR", dir_.c_str(), 1);
  ::setenv("FREETDSCONF", conf.c_str(), 1);
  SettingsStore& user = SettingsStore::Get(SettingsStore::Scope::User);
  user.Reload();
  // The stored list separates servers with ";", and it comes before the names found in the FreeTDS
  // file.
  user.WriteString("\\SOFTWARE\\Kavro\\Tarivox\\ServerSQL", "Elenco", "srv01;srv02\\SQLEXPRESS");
  EXPECT_EQ(FreeTdsConfFiles(), (std::vector<std::string>{conf.string()}));
  EXPECT_EQ(ListSqlServers(), (std::vector<std::string>{"srv01", "srv02\\SQLEXPRESS", "Magazzino"}));
  ::unsetenv("FREETDSCONF");
  if (before) {
    ::setenv("TARIVOX_CONFIG_DIR", configBefore.c_str(), 1);
  } else {
    ::unsetenv("TARIVOX_CONFIG_DIR");
  }
  // Reload again after restoring the variable, so later tests see the user's own settings.
  user.Reload();
}

}  // namespace
}  // namespace tarivox::odbc
